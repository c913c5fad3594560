// The main window's design state: every control's place, caption, tooltip
// and picture as the window first shows them, and the handlers of its
// frame. The layout that follows each resize is in frmMain_layout.cpp.
#include "core/frmMain.h"

#include <string>

#include "core/failure.h"
#include "core/pictures.h"
#include "core/program.h"

namespace {

constexpr ui::Color kNavy = ui::RGB(29, 53, 87);
constexpr ui::Color kPanel = ui::RGB(236, 240, 245);
constexpr ui::Color kCaption = ui::RGB(85, 85, 85);

void Transparent(ui::Label& l) {
  l.SetBackStyle(0);
}

// A caption of the detail pane, right-aligned before its value.
void FieldCaption(ui::Label& l, ui::Control& box, const char* text, int left, int top, int width,
                  bool right = true) {
  l.SetContainer(&box);
  l.SetCaption(text);
  Transparent(l);
  l.SetForeColor(kCaption);
  if (right) l.SetAlignment(ui::vbRightJustify);
  l.Move(left, top, width, 255);
}

void FieldValue(ui::Label& l, ui::Control& box, int left, int top, int width) {
  l.SetContainer(&box);
  Transparent(l);
  l.SetFontBold(true);
  l.Move(left, top, width, 255);
}

// A button that shows its picture and says what it does in its tooltip.
void IconButton(core::Program& p, ui::CommandButton& b, const char* role, const char* tip, int left,
                int top, int width, int height) {
  b.SetStyle(1);
  b.SetPicture(core::ProgramPicture(p, core::ButtonPicture(role)));
  b.SetToolTipText(tip);
  b.Move(left, top, width, height);
}

void QuickButton(core::Program& p, ui::PictureBox& pic, ui::Label& label, ui::Control& panel,
                 const char* caption, const char* tip, int left, int top) {
  pic.SetContainer(&panel);
  pic.SetBorderStyle(0);
  pic.SetBackColor(kPanel);
  pic.SetPicture(core::ProgramPicture(p, core::kPicCheckNo));
  pic.SetToolTipText(tip);
  pic.Move(left, top, 240, 240);
  label.SetContainer(&panel);
  label.SetCaption(caption);
  Transparent(label);
  label.SetFontBold(true);
  label.SetToolTipText(tip);
  label.Move(left + 270, top + 15, 560, 240);
}

// A switch of the title row: its check picture and its label, both of which
// toggle it.
void TitleSwitch(core::Program& p, ui::PictureBox& pic, ui::Label& label, ui::Control& panel,
                 const char* caption, int left, int labelWidth) {
  pic.SetContainer(&panel);
  pic.SetBorderStyle(0);
  pic.SetBackColor(kPanel);
  pic.SetPicture(core::ProgramPicture(p, core::kPicCheckYes));
  pic.Move(left, 60, 240, 240);
  label.SetContainer(&panel);
  label.SetCaption(caption);
  Transparent(label);
  label.Move(left + 270, 75, labelWidth, 240);
}

}  // namespace

frmMain::frmMain(core::Program& p) : Form(p.Driver(), "frmMain"), p_(p) {
  SetCaption("Palveron");
  SetKeyPreview(true);
  SetBackColor(kPanel);
  Move(0, 0, 13875, 9360);

  // --- The top strip ---
  Picture8.SetBorderStyle(0);
  Picture8.SetBackColor(ui::RGB(255, 255, 255));
  Picture8.Move(0, 0, 30000, 840);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Picture1, &Label1, &Combo1, &Label49,
                                                            &Combo2, &Image1}) {
    c->SetContainer(&Picture8);
  }
  Picture1.SetBorderStyle(0);
  Picture1.SetBackColor(ui::RGB(255, 255, 255));
  Picture1.SetAutoSize(true);
  Picture1.SetToolTipText("About the Palveron.");
  Picture1.Move(120, 60);
  Picture1.SetPicture(core::ProgramPicture(p, core::kPicLogo));
  Label1.SetCaption("List Order:");
  Transparent(Label1);
  Label1.Move(7500, 120, 900, 255);
  Combo1.SetStyle(2);
  Combo1.SetToolTipText("Select work order listing format.");
  Combo1.Move(8550, 75, 3840, 315);
  Label49.SetCaption("List Format:");
  Transparent(Label49);
  Label49.Move(7500, 495, 900, 255);
  Combo2.SetStyle(2);
  Combo2.SetToolTipText("Select display listing type.");
  Combo2.Move(8550, 450, 3840, 315);
  Image1.SetStretch(true);
  Image1.SetBorderStyle(1);
  Image1.SetToolTipText("Click to view image at normal size.");
  Image1.Move(12540, 45, 1080, 750);
  Image1.SetPicture(core::ProgramPicture(p, core::kPicNoImage));
  Shape1.SetShape(ui::vbShapeRectangle);
  Shape1.SetBorderColor(ui::RGB(190, 200, 212));
  Shape1.Move(-100, 840, 14075, 15);

  // --- The main panel ---
  Picture3.SetBorderStyle(0);
  Picture3.SetBackColor(kPanel);
  Picture3.Move(60, 870, 13595, 7465);
  Label2.SetContainer(&Picture3);
  Label2.SetCaption("WORK ORDER QUEUE");
  Transparent(Label2);
  Label2.SetFontBold(true);
  Label2.SetFontSize(9);
  Label2.SetForeColor(kNavy);
  Label2.Move(60, 60, 3670, 255);
  Label18.SetContainer(&Picture3);
  Label18.SetCaption("WORK ORDER DETAILS");
  Transparent(Label18);
  Label18.SetFontBold(true);
  Label18.SetFontSize(9);
  Label18.SetForeColor(kNavy);
  Label18.Move(3920, 60, 9525, 255);

  DesignQueue();
  DesignDetail();
  DesignBottomRow();
  DesignMenus();

  // Pictures other windows take.
  core::StorePicture(p, picFade, core::kPicFade);
  core::StorePicture(p, picHasAttach, core::kPicHasAttach);
  core::StorePicture(p, picNoAttach, core::kPicNoAttach);
  core::StorePicture(p, picViewWO, core::kPicViewWO);
  core::StorePicture(p, picViewProj, core::kPicViewPR);
  Image3.SetVisible(false);
  Image3.SetPicture(core::ProgramPicture(p, core::kPicNoImage));
  Image4.SetVisible(false);
  Image4.SetPicture(core::ProgramPicture(p, core::kPicBadImage));

  Timer1.SetInterval(10);
  Timer1.SetEnabled(false);
  Timer2.SetInterval(10);
  Timer2.SetEnabled(false);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  QueryUnload = [this](bool&, int) { core::EndProgram(p_); };
  Unload = [this](bool&) { core::EndProgram(p_); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Command2.Click = [this] { Command2_Click(); };
  cmdPageOne.Click = [this] { cmdPageOne_Click(); };
  cmdPageTwo.Click = [this] { cmdPageTwo_Click(); };
  VScroll1.Change = [this] { VScroll1_Change(); };
  VScroll1.Scroll = [this] { VScroll1_Change(); };
  picLock.Click = [this] { picLock_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Check3.Click = [this] { Check3_Click(); };
  Check4.Click = [this] { Check4_Click(); };
  Picture30.Click = [this] { Check3.SetValue(Check3.Value() ? ui::vbUnchecked : ui::vbChecked); };
  Label71.Click = Picture30.Click.handler();
  Picture31.Click = [this] { Check4.SetValue(Check4.Value() ? ui::vbUnchecked : ui::vbChecked); };
  Label72.Click = Picture31.Click.handler();
  Command43.Click = [this] { Command43_Click(); };
  Image1.Click = [this] { Image1_Click(); };
  Picture1.Click = [this] { Picture1_Click(); };

  core::MainWindowHooks& handlers = p.Get<core::MainWindowHooks>();
  handlers.workorders(*this);
}

frmMain::~frmMain() = default;

void frmMain::DesignQueue() {
  core::Program& p = p_;
  Picture27.SetContainer(&Picture3);
  Picture27.SetBorderStyle(0);
  Picture27.SetBackColor(kPanel);
  Picture27.SetVisible(false);
  Picture27.SetPicture(core::ProgramPicture(p, core::ButtonPicture("worklists")));
  Picture27.Move(60, 480, 420, 420);
  lblWorkList.SetContainer(&Picture3);
  Transparent(lblWorkList);
  lblWorkList.SetFontBold(true);
  lblWorkList.SetForeColor(ui::RGB(42, 111, 151));
  lblWorkList.SetVisible(false);
  lblWorkList.Move(520, 520, 3220, 255);

  Picture17.SetContainer(&Picture3);
  Picture17.SetBorderStyle(0);
  Picture17.SetBackColor(ui::RGB(255, 255, 255));
  Picture17.Move(60, 330, 3670, 5505);
  MF1.SetContainer(&Picture17);
  MF1.Move(0, 0, 3610, 5455);
  MF1.SetCols(4);
  MF1.SetRows(1);
  MF1.SetFixedRows(1);
  MF1.SetFixedCols(0);
  MF1.SetSelectionMode(1);
  MF1.SetScrollBars(ui::flexScrollBarVertical);
  MF1.SetFontSize(8);
  MF1.SetBackColorFixed(ui::RGB(51, 28, 95));
  MF1.SetBackColorBkg(ui::RGB(255, 255, 255));
  MF1.SetGridColor(ui::RGB(225, 228, 234));
  static const char* kHeads[] = {"W.O.#", "S", "C%", "Date Due"};
  static const ui::Color kHeadColors[] = {ui::RGB(255, 255, 255), ui::RGB(255, 255, 0),
                                          ui::RGB(180, 230, 255), ui::RGB(200, 200, 0)};
  static const int kWidths[] = {780, 200, 510, 3610 - 1445};
  for (int c = 0; c < 4; ++c) {
    MF1.SetColWidth(c, kWidths[c]);
    MF1.SetTextMatrix(0, c, kHeads[c]);
    MF1.SetRow(0);
    MF1.SetCol(c);
    MF1.SetCellFontBold(true);
    MF1.SetCellForeColor(kHeadColors[c]);
  }
  MF1.SetCol(0);

  Picture10.SetContainer(&Picture3);
  Picture10.SetBorderStyle(0);
  Picture10.SetBackColor(ui::RGB(255, 255, 255));
  Picture10.SetVisible(false);
  Picture10.Move(1080, 2700, 1780, 620);
  Label85.SetContainer(&Picture10);
  Label85.SetCaption("No work orders to list.");
  Transparent(Label85);
  Label85.SetAlignment(ui::vbCenter);
  Label85.SetForeColor(kCaption);
  Label85.Move(0, 180, 1780, 255);

  Picture13.SetContainer(&Picture3);
  Picture13.SetBorderStyle(0);
  Picture13.SetBackColor(kPanel);
  Picture13.Move(60, 5915, 3670, 1110);
  Label73.SetContainer(&Picture13);
  Label73.SetCaption("     WORK ORDER TYPES");
  Transparent(Label73);
  Label73.SetFontSize(7);
  Label73.SetForeColor(kCaption);
  Label73.Move(0, 30, 3000, 225);
  QuickButton(p, Picture32, Label75, Picture13, " ALL ", "View all work order types.", 120, 270);
  QuickButton(p, Picture33, Label76, Picture13, " W/R", "View all work requests.", 1080, 270);
  QuickButton(p, Picture34, Label77, Picture13, " SCHED", "View all scheduled work orders.", 2040,
              270);
  Label74.SetContainer(&Picture13);
  Label74.SetCaption("     PURVIEW");
  Transparent(Label74);
  Label74.SetFontSize(7);
  Label74.SetForeColor(kCaption);
  Label74.Move(0, 570, 3000, 225);
  QuickButton(p, Picture35, Label78, Picture13, " ALL ", "View all open work orders.", 120, 810);
  QuickButton(p, Picture36, Label79, Picture13, "NOW", "View open work orders due today.", 800,
              810);
  QuickButton(p, Picture37, Label80, Picture13, "1W", "View work orders due in the upcoming week.",
              1480, 810);
  QuickButton(p, Picture38, Label81, Picture13, "2W",
              "View work orders due in the upcoming two weeks.", 2160, 810);
  QuickButton(p, Picture39, Label82, Picture13, "LATE", "View late work orders.", 2840, 810);
  for (ui::Label* l : {&Label79, &Label80, &Label81, &Label82}) l->SetWidth(480);
  Picture40.SetContainer(&Picture13);
  Picture40.SetBorderStyle(0);
  Picture40.SetBackColor(kPanel);
  Picture40.SetToolTipText("Open Work Order hierarchy.");
  Picture40.SetPicture(core::ProgramPicture(p, core::ButtonPicture("hierarchy")));
  Picture40.Move(3370, 270, 240, 240);
  Picture41.SetContainer(&Picture3);
  Picture41.SetBorderStyle(0);
  Picture41.SetBackColor(kPanel);
  Picture41.SetToolTipText("Minimize Menu");
  Picture41.SetPicture(core::ProgramPicture(p, core::kPicArrowDown));
  Picture41.Move(3490, 5960, 180, 180);

  Label51.SetContainer(&Picture3);
  Transparent(Label51);
  Label51.SetFontBold(true);
  Label51.SetForeColor(kNavy);
  Label51.Move(60, 7105, 1250, 255);
  IconButton(p, cmdFilter, "filter", "Enable/Disable display filter settings.", 1360, 7075, 405,
             330);
  IconButton(p, cmdTS, "timespans", "View Active Timespans", 1800, 7075, 405, 330);
  cmdTS.SetVisible(false);
  IconButton(p, cmdDashboard, "dashboard", "View Dashboard.", 2240, 7075, 405, 330);
  IconButton(p, cmdFuture, "queue", "Analyze queue shown.", 2680, 7075, 405, 330);
  for (ui::CommandButton* b : {&cmdFilter, &cmdTS, &cmdDashboard, &cmdFuture}) {
    b->SetContainer(&Picture3);
  }
  picLock.SetContainer(&Picture3);
  picLock.SetBorderStyle(0);
  picLock.SetBackColor(kPanel);
  picLock.SetToolTipText("Lock/Unlock details window.");
  picLock.SetPicture(core::ProgramPicture(p, core::kPicLockOpen));
  picLock.Move(3655, 7145, 240, 240);

  Check1.SetContainer(&Picture3);
  Check1.SetCaption("&Lock");
  Check1.Move(60, 20000, 1200, 255);
  Check3.SetContainer(&Picture3);
  Check3.SetCaption("Show Activity Log History");
  Check3.SetVisible(false);
  Check3.Move(60, 20000, 2400, 255);
  Check4.SetContainer(&Picture3);
  Check4.SetCaption("Show Safety");
  Check4.SetVisible(false);
  Check4.Move(60, 20000, 1400, 255);
}

void frmMain::DesignDetail() {
  core::Program& p = p_;
  // Switches and the queue switch on the title row.
  TitleSwitch(p, Picture30, Label71, Picture3, "Show Activity Log History", 7020, 2100);
  TitleSwitch(p, Picture31, Label72, Picture3, "Show Safety", 9420, 1100);
  Label83.SetContainer(&Picture3);
  Label83.SetCaption("*");
  Transparent(Label83);
  Label83.SetFontBold(true);
  Label83.SetAlignment(ui::vbRightJustify);
  Label83.SetVisible(false);
  Label83.Move(11855, 75, 560, 240);
  Picture28.SetContainer(&Picture3);
  Picture28.SetBorderStyle(0);
  Picture28.SetBackColor(kPanel);
  Picture28.SetToolTipText("Switch between work orders and project requests.");
  Picture28.SetPicture(core::ProgramPicture(p, core::kPicViewWO));
  Picture28.SetVisible(false);
  Picture28.Move(12475, 0, 330, 330);
  cmdPageOne.SetContainer(&Picture3);
  cmdPageOne.SetCaption("&1");
  cmdPageOne.SetToolTipText("View top of page.");
  cmdPageOne.Move(12945, 45, 240, 255);
  cmdPageTwo.SetContainer(&Picture3);
  cmdPageTwo.SetCaption("&2");
  cmdPageTwo.SetToolTipText("View bottom of page.");
  cmdPageTwo.Move(13195, 45, 240, 255);

  Picture4.SetContainer(&Picture3);
  Picture4.SetBorderStyle(1);
  Picture4.SetBackColor(ui::RGB(224, 224, 224));
  Picture4.Move(3920, 330, 9525, 6395);
  Picture9.SetContainer(&Picture4);
  Picture9.SetBorderStyle(0);
  Picture9.SetBackColor(ui::RGB(224, 224, 224));
  Picture9.Move(2660, 2800, 4200, 600);
  Label86.SetContainer(&Picture9);
  Label86.SetCaption("Select a work order in the queue to see its details here.");
  Transparent(Label86);
  Label86.SetAlignment(ui::vbCenter);
  Label86.SetForeColor(ui::RGB(110, 110, 110));
  Label86.Move(0, 180, 4200, 255);

  Picture6.SetContainer(&Picture4);
  Picture6.SetBorderStyle(0);
  Picture6.SetBackColor(ui::RGB(255, 255, 255));
  Picture6.SetVisible(false);
  Picture6.Move(0, 0, 9525, 10200);
  VScroll1.SetContainer(&Picture4);
  VScroll1.SetVisible(false);
  VScroll1.SetSmallChange(150);
  VScroll1.SetLargeChange(1500);
  VScroll1.Move(9240, 0, 255, 6345);

  // The header band.
  Picture15.SetContainer(&Picture6);
  Picture15.SetBorderStyle(0);
  Picture15.SetPicture(core::ProgramPicture(p, core::kPicPanel));
  Picture15.Move(0, 0, 9165, 600);
  IconButton(p, Command27, "reminder", "Create a reminder.", 60, 120, 360, 360);
  Command27.SetContainer(&Picture15);
  Label8.SetContainer(&Picture15);
  Label8.SetCaption("Work Order #");
  Transparent(Label8);
  Label8.SetFontBold(true);
  Label8.SetForeColor(kCaption);
  Label8.Move(540, 180, 1200, 255);
  Label9.SetContainer(&Picture15);
  Transparent(Label9);
  Label9.SetFontSize(16);
  Label9.SetFontBold(true);
  Label9.SetForeColor(kNavy);
  Label9.Move(1740, 60, 2200, 420);
  Shape4.SetContainer(&Picture15);
  Shape4.SetBorderColor(ui::RGB(160, 170, 185));
  Shape4.Move(4085, 120, 3000, 360);
  Label63.SetContainer(&Picture15);
  Label63.SetCaption(" SCHEDULE DATE:");
  Transparent(Label63);
  Label63.SetFontBold(true);
  Label63.Move(4165, 180, 1440, 255);
  Label66.SetContainer(&Picture15);
  Transparent(Label66);
  Label66.SetFontBold(true);
  Label66.SetForeColor(ui::RGB(0, 0, 200));
  Label66.Move(5645, 180, 1400, 255);
  Label15.SetContainer(&Picture15);
  Label15.SetCaption(" DUE ON: ");
  Transparent(Label15);
  Label15.SetFontBold(true);
  Label15.Move(6880, 180, 760, 255);
  Label28.SetContainer(&Picture15);
  Transparent(Label28);
  Label28.SetFontBold(true);
  Label28.SetFontSize(10);
  Label28.SetForeColor(ui::RGB(0, 0, 200));
  Label28.Move(7645, 165, 1500, 285);

  // The field area: two columns of captions and values.
  Picture5.SetContainer(&Picture6);
  Picture5.SetBorderStyle(0);
  Picture5.SetBackColor(ui::RGB(255, 255, 255));
  Picture5.SetPicture(core::ProgramPicture(p, core::kPicDetailWO));
  Picture5.Move(0, 600, 9155, 3360);
  auto row = [](int i) { return 45 + i * 270; };
  struct Pair {
    ui::Label& caption;
    const char* text;
    ui::Label& value;
  };
  const Pair left[] = {{Label4, "Generated On:", Label23}, {Label5, "Requested By:", Label41},
                       {Label10, "Priority:", Label46},    {Label11, "Routine #", Label16},
                       {Label14, "Task #", Label24},       {Label27, "Task Type:", Label35},
                       {Label32, "Project:", Label47},     {Label33, "Class:", Label37},
                       {Label6, "Assigned To:", Label39},  {Label56, "Staff Quantity:", Label38},
                       {Label57, "Cost Center:", lblCost}};
  for (int i = 0; i < 11; ++i) {
    FieldCaption(left[i].caption, Picture5, left[i].text, 60, row(i), 1560);
    FieldValue(left[i].value, Picture5, 1680, row(i), 2682);
  }
  Label23.SetWidth(2822);
  Label41.SetWidth(2822);
  Check2.SetContainer(&Picture5);
  Check2.SetCaption("CONTRACTED");
  Check2.SetBackColor(ui::RGB(255, 255, 255));
  Check2.SetFontBold(true);
  Check2.Move(60, row(11), 1560, 255);
  FieldCaption(Label44, Picture5, "Date Last Performed:", 4572, row(0), 1560);
  FieldValue(Label45, Picture5, 6202, row(0), 3003);
  FieldCaption(Label42, Picture5, "Phone / Extension:", 4572, row(1), 1560);
  FieldValue(Label43, Picture5, 6202, row(1), 3003);
  FieldCaption(Label21, Picture5, "Type:", 4432, row(2), 600, false);
  FieldValue(Label17, Picture5, 5402, row(2), 3503);
  FieldCaption(Label12, Picture5, "Comp. %", 4432, row(3), 900, false);
  Picture18.SetContainer(&Picture5);
  Picture18.SetBorderStyle(1);
  Picture18.SetBackColor(ui::RGB(245, 245, 245));
  Picture18.Move(5402, row(3) + 15, 2893, 225);
  Picture19.SetContainer(&Picture18);
  Picture19.SetBorderStyle(0);
  Picture19.SetBackColor(ui::RGB(60, 154, 60));
  Picture19.Move(-5000, 0, 5000, 225);
  FieldValue(Label30, Picture5, 8355, row(3), 700);
  FieldCaption(Label13, Picture5, "Item:", 4432, row(4), 600, false);
  Picture14.SetContainer(&Picture5);
  Picture14.SetBorderStyle(0);
  Picture14.SetBackColor(ui::RGB(255, 255, 255));
  Picture14.SetToolTipText("View the history of this item.");
  Picture14.SetPicture(core::ProgramPicture(p, core::ButtonPicture("history")));
  Picture14.Move(4932, row(4) + 20, 240, 240);
  FieldValue(Label26, Picture5, 5402, row(4), 3503);
  picMulti.SetContainer(&Picture5);
  picMulti.SetBorderStyle(0);
  picMulti.SetVisible(false);
  picMulti.Move(7152, row(4), 240, 240);
  FieldCaption(Label7, Picture5, "Desc:", 4432, row(5), 600, false);
  FieldValue(Label50, Picture5, 5402, row(5), 3503);
  Label50.SetFontBold(false);
  const Pair right[] = {{Label34, "Time Estimate:", Label36},
                        {Label40, "Time Worked:", Label48},
                        {Label3, "Total Downtime:", Label52},
                        {Label60, "Activity Logs:", Label64},
                        {Label61, "Last Activity Date:", Label65}};
  for (int i = 0; i < 5; ++i) {
    FieldCaption(right[i].caption, Picture5, right[i].text, 4432, row(6 + i), 1500, false);
    FieldValue(right[i].value, Picture5, 5972, row(6 + i), 2933);
  }
  picAuditHist.SetContainer(&Picture5);
  picAuditHist.SetBorderStyle(0);
  picAuditHist.SetBackColor(ui::RGB(255, 255, 255));
  picAuditHist.SetToolTipText("View Activity Log History");
  picAuditHist.SetPicture(core::ProgramPicture(p, core::ButtonPicture("history")));
  picAuditHist.SetVisible(false);
  picAuditHist.Move(6600, row(9) + 20, 240, 240);
  FieldCaption(Label58, Picture5, "Parts:", 4432, row(11), 540, false);
  FieldValue(Label20, Picture5, 4982, row(11), 900);
  FieldCaption(Label59, Picture5, "Attachments:", 5972, row(11), 1200, false);
  FieldValue(Label29, Picture5, 7222, row(11), 900);
  Shape3.SetContainer(&Picture5);
  Shape3.SetBorderColor(ui::RGB(205, 212, 222));
  Shape3.Move(4327, row(6) - 45, 9525, row(12) - row(6) + 30);
  picMultiDetails.SetContainer(&Picture5);
  picMultiDetails.SetBorderStyle(0);
  picMultiDetails.SetBackColor(ui::RGB(255, 255, 255));
  picMultiDetails.SetVisible(false);
  picMultiDetails.Move(0, row(6) - 45, 4322, row(12) - row(6));
  FieldCaption(Label69, picMultiDetails, "Associated Items:", 60, 45, 1560);
  FieldValue(Label70, picMultiDetails, 275, 330, 4047);
  Label70.SetWordWrap(true);
  Label70.SetHeight(1200);
  Picture42.SetContainer(&Picture5);
  Picture42.SetBorderStyle(1);
  Picture42.SetBackColor(ui::RGB(255, 248, 220));
  Picture42.SetToolTipText("Work orders of this item in history.");
  Picture42.SetVisible(false);
  Picture42.Move(8555, row(2), 500, 255);
  Label84.SetContainer(&Picture42);
  Transparent(Label84);
  Label84.SetAlignment(ui::vbCenter);
  Label84.SetFontBold(true);
  Label84.Move(0, 0, 470, 225);

  // The task description.
  Picture11.SetContainer(&Picture6);
  Picture11.SetBorderStyle(0);
  Picture11.SetBackColor(ui::RGB(255, 255, 255));
  Picture11.Move(0, 3960, 9155, 900);
  FieldCaption(Label62, Picture11, "Task Description:", 60, 60, 1560);
  Label22.SetContainer(&Picture11);
  Transparent(Label22);
  Label22.SetWordWrap(true);
  Label22.SetFontBold(true);
  Label22.SetFontSize(10);
  Label22.Move(1680, 45, 7295, 810);
  picReopened.SetContainer(&Picture11);
  picReopened.SetBorderStyle(0);
  picReopened.SetToolTipText("This work order was re-opened.");
  picReopened.SetPicture(core::ProgramPicture(p, core::kPicCloseEarly));
  picReopened.SetVisible(false);
  picReopened.Move(8211, 60, 480, 480);
  picBanner.SetContainer(&Picture11);
  picBanner.SetBorderStyle(0);
  picBanner.SetPicture(core::ProgramPicture(p, core::ButtonPicture("worklists")));
  picBanner.SetVisible(false);
  picBanner.Move(8701, 60, 420, 420);

  // The three text panels.
  struct Panel {
    ui::PictureBox& box;
    ui::Label& caption;
    const char* text;
    ui::TextBox& textBox;
  };
  const Panel panels[] = {{Picture7, Label19, "Work Instructions:", Text1},
                          {Picture16, Label31, "Activity Log History:", Text3},
                          {Picture12, Label25, "Safety Instructions:", Text2}};
  int top = 4920;
  for (const Panel& pn : panels) {
    pn.box.SetContainer(&Picture6);
    pn.box.SetBorderStyle(0);
    pn.box.SetBackColor(ui::RGB(255, 255, 255));
    pn.box.Move(0, top, 9525, 1748);
    pn.caption.SetContainer(&pn.box);
    pn.caption.SetCaption(pn.text);
    Transparent(pn.caption);
    pn.caption.SetFontBold(true);
    pn.caption.SetForeColor(kNavy);
    pn.caption.Move(60, 30, 3000, 255);
    pn.textBox.SetContainer(&pn.box);
    pn.textBox.SetMultiLine(true);
    pn.textBox.SetScrollBars(2);
    pn.textBox.SetLocked(true);
    pn.textBox.Move(60, 300, 9155, 1748 - 330);
    top += 1748;
  }
}

void frmMain::DesignBottomRow() {
  core::Program& p = p_;
  // The work order's buttons, inside the main panel under the detail panel.
  struct Row {
    ui::CommandButton& b;
    const char* role;
    const char* tip;
    int left;
  };
  const int rowTop = 6845;
  const Row row[] = {
      {Command18, "close", "Close the work order.", 3925},
      {Command19, "skip", "Skip the work order.", 4605},
      {Command21, "delete", "Delete the work order.", 5295},
      {Command11, "edit", "Edit the work order.", 5925},
      {cmdLogWork, "logwork", "Log work against the work order.", 6565},
      {cmdSnapshot, "snapshot", "View activity snapshot.", 7205},
      {Command22, "zoom", "Zoom in on the work order.", 8645},
      {Command8, "item", "Click for details about the work order item.", 9285},
      {Command20, "clipboard", "Copy work order information to your clipboard.", 9925},
      {Command15, "costs", "View work order costs.", 10565},
      {Command14, "tools", "View tools & parts.", 11205},
      {cmdMail, "mail", "E-Mail work order.", 11845},
      {Command13, "", "View attachments.", 12485},
      {Command17, "print", "Print work order.", 12845},
  };
  for (const Row& r : row) {
    IconButton(p, r.b, r.role, r.tip, r.left, rowTop, 600, 480);
    r.b.SetContainer(&Picture3);
  }
  Command13.SetPicture(core::ProgramPicture(p, core::kPicNoAttach));

  // The bottom row of the window.
  const int top = 8435;
  const Row bottom[] = {
      {Command2, "exit", "Exit the Palveron.", 60},
      {Command10, "new", "Create a new work request / log entry.", 720},
      {Command5, "meter", "Record meter readings.", 1380},
      {Command31, "approvals", "Approve work orders in queue.", 2040},
      {Command24, "balance", "View/balance workload.", 2700},
      {Command28, "scheduler", "Visual scheduler.", 3360},
      {Command23, "worklists", "Work lists.", 4020},
      {Command29, "predictive", "Predictive Analysis.", 4680},
      {Command16, "admin", "Click for the Administrator's menu.", 5340},
      {Command12, "refresh", "Refresh work orders.", 6495},
      {Command26, "calendar", "View calendar.", 7155},
      {Command4, "tasks", "Task Manager.", 7815},
      {Command25, "charts", "Performance Charts.", 8475},
      {Command9, "routines", "Routine Manager.", 9135},
      {Command6, "setup", "Scheduler configuration.", 9795},
      {Command7, "reports", "Reports Menu", 10455},
      {Command30, "analyzer", "Item Analyzer.", 11115},
      {Command1, "bulkprint", "Bulk print work orders.", 11775},
      {Command3, "search", "Perform a detailed SEARCH.", 12435},
      {Command43, "help", "Click for additional help.", 13095},
  };
  for (const Row& r : bottom) IconButton(p, r.b, r.role, r.tip, r.left, top, 615, 495);
  Command23.SetVisible(false);

  picAppCount.SetBorderStyle(0);
  picAppCount.SetBackColor(ui::RGB(192, 57, 43));
  picAppCount.SetVisible(false);
  picAppCount.Move(2440, 8345, 330, 240);
  lblAppCount.SetContainer(&picAppCount);
  Transparent(lblAppCount);
  lblAppCount.SetAlignment(ui::vbCenter);
  lblAppCount.SetFontBold(true);
  lblAppCount.SetFontSize(7);
  lblAppCount.SetForeColor(ui::RGB(255, 255, 255));
  lblAppCount.Move(0, 15, 330, 210);
}

void frmMain::DesignMenus() {
  menPopup.SetCaption("Popup");
  menPopup.SetVisible(false);
  menRefresh.SetCaption("Refresh Listing");
  menDash.SetCaption("-");
  menRemShortcut.SetCaption("(Clear Status Indicator)");
  const std::string dots = "\u00B7\u00B7\u00B7";
  menOpt2.SetCaption(dots + " [>] Mark IN WORK (Work has Begun)");
  menOptAudit.SetCaption(dots + " [A] Mark AUDIT");
  menOptResource.SetCaption(dots + " [C] Mark WAITING FOR RESOURCE");
  menOptDown.SetCaption(dots + " [D] Mark FOR DELETION");
  menOpt4.SetCaption(dots + " [F] Mark FINISHED");
  menOpt1.SetCaption(dots + " [H] Mark HOLD");
  menSkip.SetCaption(dots + " [K] Mark FOR SKIPPING");
  menWFV.SetCaption(dots + " [M] Mark WAITING FOR VENDOR/MFGR");
  menNeedInfo.SetCaption(dots + " [N] Mark NEED INFORMATION");
  menOpt3.SetCaption(dots + " [P] Mark PRINTED");
  menOpt5.SetCaption(dots + " [R] Mark IN REVIEW");
  menParts.SetCaption(dots + " [W] Mark WAITING FOR PARTS");
  menSep1.SetCaption("-");
  menOWO.SetCaption("Snap Indicators");
  menHealth.SetCaption("Show Activity Health");
  menSNWA.SetCaption("Show Non-Working Assets");
  menSep2.SetCaption("-");
  menVAL.SetCaption("View Activity Log History");
  menPrintPrev.SetCaption("Print Preview Work Order");
  menUnapprove.SetCaption("Unapprove Work Order");
  menMultiDelete.SetCaption("Multi-Selection Delete");
  menSep3.SetCaption("-");
  menDetails.SetCaption("View Status Details");
  menStatInd.SetCaption("Clear Status Indicator");
  menClearAll.SetCaption("Clear ALL Status Indicators");
  menSep4.SetCaption("-");
  menReset.SetCaption("Reset All Filters");
  menSep5.SetCaption("-");
  menDelta.SetCaption("Delta");
  menShowdays.SetCaption("Delta: Show in Days");
  menShowWeeks.SetCaption("Delta: Show in Weeks");
}
