// The main window's design state: every control's place, caption, tooltip
// and picture as the window first shows them. The frame's handlers and the
// layout that follows each resize are in frmMain_core.cpp.
#include "core/frmMain.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/failure.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace {

// Builds the main window as it stands before any work order is chosen. The constructor places the
// top strip and the main panel Picture3, then has the queue, the detail pane, the button rows and
// the menus designed in turn, stores the shared pictures and lastly binds the handlers. Positions
// are in twips and relative to the container a control is put in, so moving a container moves what
// it holds. Many controls start hidden at the place they will take when shown.
constexpr ui::Color kNavy = ui::RGB(29, 53, 87);
constexpr ui::Color kPanel = ui::RGB(236, 240, 245);
constexpr ui::Color kCaption = ui::RGB(85, 85, 85);

// One control's design on one line (ui/design.h).
// A caption of the detail pane, right-aligned before its value.
void FieldCaption(ui::Label& l, ui::Control& box, const char* text, int left, int top, int width,
                  bool right = true) {
  d(l).In(box).Caption(text).Clear().Fore(kCaption);
  // Captions of the left column end beside their values: one at 60 with a width of 1,560 ends at
  // 1,620, and its value starts at 1,680. Callers pass false for captions that start at a common
  // left edge instead.
  if (right) d(l).Align(ui::vbRightJustify);
  d(l).At(left, top, width, 255);
}

// Sets no text: a value stays blank until a work order is shown. The background is transparent, so
// a value that needs a colour behind it has to be made opaque afterwards, as Label46 and Label30
// are.
void FieldValue(ui::Label& l, ui::Control& box, int left, int top, int width) {
  d(l).In(box).Clear().Bold().At(left, top, width, 255);
}

// A button that shows its picture and says what it does in its tooltip.
// clang-format off
void IconButton(core::Program& p, ui::CommandButton& b, const char* role, const char* tip, int left,
                int top, int width, int height) {
  // Style 1 is the graphical button style, which a command button needs to show a picture. No
  // container is set here; callers whose button belongs in a panel set it afterwards.
  d(b).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture(role))).Tip(tip)
      .At(left, top, width, height);
}

void QuickButton(core::Program& p, ui::PictureBox& pic, ui::Label& label, ui::Control& panel,
                 const char* caption, const char* tip, int left, int top) {
  // The box starts unticked. Its caption follows 270 to the right, which is the picture's 240 and
  // a gap of 30, and sits 15 lower to line up with it.
  d(pic).In(panel).Border(0).Back(kPanel).Picture(core::ProgramPicture(p, core::kPicCheckNo))
      .Tip(tip).At(left, top, 240, 240);
  d(label).In(panel).Caption(caption).Clear().Bold().Tip(tip).At(left + 270, top + 15, 560, 240);
}

// Quick buttons on one row from `left` to `right` of their panel, each
// picture followed by its caption's letters, the room left between them
// spread evenly: on every screen each caption stands clear of the next
// picture, whatever its type's width there.
void SpreadQuickButtons(const ui::Driver& d,
                        std::initializer_list<std::pair<ui::PictureBox*, ui::Label*>> row,
                        int left, int right) {
  std::vector<int> widths;
  int used = 0;
  for (const auto& [pic, label] : row) {
    const double text = d.TextWidth(label->GetFont(), label->Caption());
    // The measured width is rounded up and two pixels are added, so the label is a little wider
    // than its text.
    widths.push_back(static_cast<int>(std::ceil(text)) + 2 * d.TwipsPerPixelX());
    used += 270 + widths.back();
  }
  const int gaps = static_cast<int>(row.size()) - 1;
  // Five captions of 300 twips at 15 twips per pixel take 330 each, so with their pictures 3,000
  // in all. From 120 to 3,610 there are 3,490, and the 490 left over make four gaps of 122. A
  // single button has no gap, and the test avoids dividing by zero; a row too full gets gaps of 0
  // and runs on past the right edge instead of overlapping.
  const int gap = gaps > 0 ? std::max(0, right - left - used) / gaps : 0;
  int at = left;
  size_t i = 0;
  for (const auto& [pic, label] : row) {
    pic->SetLeft(at);
    // The label keeps its top and height and changes its left and width. The index moves on in the
    // next statement, after both uses of this width.
    label->Move(at + 270, label->Top(), widths[i], label->Height());
    at += 270 + widths[i++] + gap;
  }
}

// A switch of the title row: its check picture and its label, both of which
// toggle it.
void TitleSwitch(core::Program& p, ui::PictureBox& pic, ui::Label& label, ui::Control& panel,
                 const char* caption, int left, int labelWidth) {
  // Unlike the quick buttons, a title switch starts with the ticked picture.
  d(pic).In(panel).Border(0).Back(kPanel).Picture(core::ProgramPicture(p, core::kPicCheckYes))
      .At(left, 60, 240, 240);
  d(label).In(panel).Caption(caption).Clear().At(left + 270, 75, labelWidth, 240);
}
// clang-format on

}  // namespace

frmMain::frmMain(core::Program& p) : Form(p.Driver(), "frmMain"), p_(p) {
  SetCaption("Palveron");
  // With key preview on, the window sees a key before the control that has the focus.
  SetKeyPreview(true);
  SetBackColor(kPanel);
  Move(0, 0, 13875, 9360);

  // --- The top strip ---
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  d(Picture8).Border(0).Back(white).At(0, 0, 30000, 840);
  // The logo box gets a position but no size; AutoSize makes it take the size of its picture.
  d(Picture1).In(Picture8).Border(0).Back(white).AutoSize().Tip("About the Palveron.")
      .At(120, 60).Picture(core::ProgramPicture(p, core::kPicLogo));
  d(Label1).In(Picture8).Caption("List Order:").Clear().At(7500, 120, 900, 255);
  // Style 2 is a drop-down list, so an entry can be picked but no text typed.
  d(Combo1).In(Picture8).Style(2).Tip("Select work order listing format.")
      .At(8550, 75, 3840, 315);
  d(Label49).In(Picture8).Caption("List Format:").Clear().At(7500, 495, 900, 255);
  d(Combo2).In(Picture8).Style(2).Tip("Select display listing type.").At(8550, 450, 3840, 315);
  d(Image1).In(Picture8).Stretch().Border(1).Tip("Click to view image at normal size.")
      .At(12540, 45, 1080, 750).Picture(core::ProgramPicture(p, core::kPicNoImage));
  Shape1.SetShape(ui::vbShapeRectangle);
  // A rectangle 15 twips high serves as the line under the top strip. It starts at -100 and ends
  // at 13,975, so its short sides fall outside the window's 13,875.
  d(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 840, 14075, 15);

  // --- The main panel ---
  d(Picture3).Border(0).Back(kPanel).At(60, 870, 13595, 7465);
  d(Label2).In(Picture3).Caption("WORK ORDER QUEUE").Clear().Bold().Size(9).Fore(kNavy)
      .At(60, 60, 3670, 255);
  d(Label18).In(Picture3).Caption("WORK ORDER DETAILS").Clear().Bold().Size(9).Fore(kNavy)
      .At(3920, 60, 9525, 255);
  // clang-format on

  DesignQueue();
  DesignDetail();
  DesignBottomRow();
  DesignMenus();

  // Pictures other windows take.
  core::StorePicture(p, picFade, core::kPicFade);
  // These boxes act as a store of pictures. The first of them, picFade, is the one the data zoom
  // copies when it loads and shades again when it is resized.
  core::StorePicture(p, picHasAttach, core::kPicHasAttach);
  core::StorePicture(p, picNoAttach, core::kPicNoAttach);
  core::StorePicture(p, picViewWO, core::kPicViewWO);
  core::StorePicture(p, picViewProj, core::kPicViewPR);
  core::StorePicture(p, Picture23, core::kPicReqSystem);
  core::StorePicture(p, Picture24, core::kPicReqUserWO);
  core::StorePicture(p, Picture29, core::kPicReqUserPR);
  core::StorePicture(p, Picture25, core::kPicTimespanOwn);
  core::StorePicture(p, Picture26, core::kPicTimespanOther);
  core::StorePicture(p, picOR1, core::kPicCategories);
  core::StorePicture(p, picOR2, core::kPicOverride);
  core::StorePicture(p, picOR3, core::kPicCategoriesOverride);
  Image3.SetVisible(false);
  Image3.SetPicture(core::ProgramPicture(p, core::kPicNoImage));
  Image4.SetVisible(false);
  Image4.SetPicture(core::ProgramPicture(p, core::kPicBadImage));

  Timer1.SetInterval(10);
  // The timers have their interval but stay off, so no tick comes before the handlers below are
  // bound.
  Timer1.SetEnabled(false);
  Timer2.SetInterval(10);
  Timer2.SetEnabled(false);

  // The handlers: the frame's own (frmMain_core.cpp), then those of the
  // later subsystems, each from its own file.
  BindFrameHandlers();
  // The hooks get the window after all its controls are designed. They are called without a test,
  // so whatever they need has to be in place in the Program before the main window is built.
  core::MainWindowHooks& handlers = p.Get<core::MainWindowHooks>();
  handlers.queue(*this);
  handlers.workorders(*this);
  handlers.history(*this);
  handlers.activity(*this);
}

frmMain::~frmMain() = default;

// Fills the left column of Picture3 from top to bottom: the grid down to 5,835, the quick filters
// from 5,915 to 7,025, and the small buttons from 7,075.
void frmMain::DesignQueue() {
  core::Program& p = p_;
  auto pic = [&p](std::string_view file) { return core::ProgramPicture(p, file); };
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  d(Picture27).In(Picture3).Border(0).Back(kPanel).Hidden()
      .Picture(pic(core::ButtonPicture("worklists"))).At(60, 480, 420, 420);
  // This label and the picture before it lie where the grid stands, so they start hidden.
  d(lblWorkList).In(Picture3).Clear().Bold().Fore(ui::RGB(42, 111, 151)).Hidden()
      .At(520, 520, 3220, 255);

  d(Picture17).In(Picture3).Border(0).Back(white).At(60, 330, 3670, 5505);
  d(MF1).In(Picture17).At(0, 0, 3610, 5455);
  // clang-format on
  MF1.SetCols(4);
  // The one row is the fixed heading row, so the grid starts without any orders.
  MF1.SetRows(1);
  MF1.SetFixedRows(1);
  MF1.SetFixedCols(0);
  // Selection mode 1 selects whole rows, so a click anywhere in a line picks its work order.
  MF1.SetSelectionMode(1);
  MF1.SetScrollBars(ui::flexScrollBarVertical);
  MF1.SetFontSize(8);
  MF1.SetBackColorFixed(ui::RGB(51, 28, 95));
  MF1.SetBackColorBkg(ui::RGB(255, 255, 255));
  MF1.SetGridColor(ui::RGB(225, 228, 234));
  static const char* kHeads[] = {"W.O.#", "S", "C%", "Date Due"};
  static const ui::Color kHeadColors[] = {ui::RGB(255, 255, 255), ui::RGB(255, 255, 0),
                                          ui::RGB(180, 230, 255), ui::RGB(200, 200, 0)};
  // The last column is worked out from the grid's width of 3,610 and gets 2,165; a change of that
  // width has to be made here too. The three tables run in parallel, with one entry for each of
  // the four columns.
  static const int kWidths[] = {780, 200, 510, 3610 - 1445};
  for (int c = 0; c < 4; ++c) {
    MF1.SetColWidth(c, kWidths[c]);
    MF1.SetTextMatrix(0, c, kHeads[c]);
    // Width and text name their cell in the call, but the font and colour setters act on the
    // current cell, so row and column must be set before them.
    MF1.SetRow(0);
    MF1.SetCol(c);
    MF1.SetCellFontBold(true);
    MF1.SetCellForeColor(kHeadColors[c]);
  }
  MF1.SetCol(0);

  // clang-format off
  d(Picture10).In(Picture3).Border(0).Back(white).Hidden().At(1080, 2700, 1780, 620);
  d(Label85).In(Picture10).Caption("No work orders to list.").Clear().Align(ui::vbCenter)
      .Fore(kCaption).At(0, 180, 1780, 255);

  d(Picture13).In(Picture3).Border(0).Back(kPanel).At(60, 5915, 3670, 1110);
  d(Label73).In(Picture13).Caption("     WORK ORDER TYPES").Clear().Size(7).Fore(kCaption)
      .At(0, 30, 3000, 225);
  // The three buttons of this row stand 960 apart, enough for the 830 that a picture and its label
  // take, so they need no spreading.
  QuickButton(p, Picture32, Label75, Picture13, " ALL ", "View all work order types.", 120, 270);
  QuickButton(p, Picture33, Label76, Picture13, " W/R", "View all work requests.", 1080, 270);
  QuickButton(p, Picture34, Label77, Picture13, " SCHED", "View all scheduled work orders.",
              2040, 270);
  d(Label74).In(Picture13).Caption("     PURVIEW").Clear().Size(7).Fore(kCaption)
      .At(0, 570, 3000, 225);
  QuickButton(p, Picture35, Label78, Picture13, " ALL ", "View all open work orders.", 120, 810);
  QuickButton(p, Picture36, Label79, Picture13, "NOW", "View open work orders due today.",
              800, 810);
  QuickButton(p, Picture37, Label80, Picture13, "1W", "View work orders due in the upcoming week.",
              1480, 810);
  QuickButton(p, Picture38, Label81, Picture13, "2W",
              "View work orders due in the upcoming two weeks.", 2160, 810);
  QuickButton(p, Picture39, Label82, Picture13, "LATE", "View late work orders.", 2840, 810);
  // QuickButton has put these five 680 apart with labels that reach 830, so they would overlap as
  // they stand. This call gives each label its measured width and moves the buttons apart; it
  // comes last because it measures their captions and fonts. The right limit of 3,610 is also
  // where the hierarchy picture ends.
  SpreadQuickButtons(p.Driver(),
                     {{&Picture35, &Label78},
                      {&Picture36, &Label79},
                      {&Picture37, &Label80},
                      {&Picture38, &Label81},
                      {&Picture39, &Label82}},
                     120, 3610);
  d(Picture40).In(Picture13).Border(0).Back(kPanel).Tip("Open Work Order hierarchy.")
      .Picture(pic(core::ButtonPicture("hierarchy"))).At(3370, 270, 240, 240);
  // The arrow is drawn over the filter panel but belongs to Picture3, so hiding the panel does not
  // hide the arrow with it.
  d(Picture41).In(Picture3).Border(0).Back(kPanel).Tip("Minimize Menu")
      .Picture(pic(core::kPicArrowDown)).At(3490, 5960, 180, 180);

  d(Label51).In(Picture3).Clear().Bold().Fore(kNavy).At(60, 7105, 600, 255);
  // The filter button says whether a filter is on, in its caption and colour.
  d(cmdFilter).Style(1).Caption("FILTER: OFF").Size(7).Back(ui::RGB(224, 224, 224))
      .Tip("Enable/Disable display filter settings.").At(700, 7075, 1060, 330);
  IconButton(p, cmdTS, "timespans", "View Active Timespans", 1800, 7075, 405, 330);
  // Hidden, but its place from 1,800 to 2,205 stays free between the filter button and the
  // dashboard button.
  d(cmdTS).Hidden();
  IconButton(p, cmdDashboard, "dashboard", "View Dashboard.", 2240, 7075, 405, 330);
  IconButton(p, cmdFuture, "queue", "Analyze queue shown.", 2680, 7075, 405, 330);
  // IconButton leaves the container open, so the buttons are put into the main panel here. Their
  // positions were chosen for that panel.
  for (ui::CommandButton* b : {&cmdFilter, &cmdTS, &cmdDashboard, &cmdFuture}) d(*b).In(Picture3);
  d(picLock).In(Picture3).Border(0).Back(kPanel).Tip("Lock/Unlock details window.")
      .Picture(pic(core::kPicLockOpen)).At(3655, 7145, 240, 240);

  // The three boxes hold state only; the lock picture and the title row's
  // switches show them.
  d(Check1).In(Picture3).Caption("&Lock").Hidden().At(60, 20000, 1200, 255);
  d(Check3).In(Picture3).Caption("Show Activity Log History").Hidden().At(60, 20000, 2400, 255);
  d(Check4).In(Picture3).Caption("Show Safety").Hidden().At(60, 20000, 1400, 255);
  // clang-format on
}

// Builds a tall page inside a lower frame. Picture4 is the frame, 6,395 high, and Picture6 the
// page, 10,200 high, so part of the page is out of sight until it is scrolled. The page stacks the
// header band, the field area, the task description and three text panels without overlap, so a
// change in the height of one shifts the places of those below it.
void frmMain::DesignDetail() {
  core::Program& p = p_;
  auto pic = [&p](std::string_view file) { return core::ProgramPicture(p, file); };
  const ui::Color white = ui::RGB(255, 255, 255);
  const ui::Color grey = ui::RGB(224, 224, 224);
  const ui::Color blue = ui::RGB(0, 0, 200);
  // The top of a field row: row(0) is 45, row(6) is 1,665 and row(11) is 3,015. Labels are 255
  // high, which leaves 15 between rows, and twelve rows fit into the field area's 3,360.
  auto row = [](int i) { return 45 + i * 270; };
  // One control per line, as a design table reads.
  // clang-format off

  // Switches and the queue switch on the title row.
  TitleSwitch(p, Picture30, Label71, Picture3, "Show Activity Log History", 7020, 2100);
  // The first switch ends at 7,020 + 270 + 2,100 = 9,390, so this one starts 30 twips after it.
  TitleSwitch(p, Picture31, Label72, Picture3, "Show Safety", 9420, 1100);
  d(Label83).In(Picture3).Caption("*").Clear().Bold().Align(ui::vbRightJustify).Hidden()
      .At(11855, 75, 560, 240);
  d(Picture28).In(Picture3).Border(0).Back(kPanel)
      .Tip("Switch between work orders and project requests.").Picture(pic(core::kPicViewWO))
      .Hidden().At(12475, 0, 330, 330);
  d(cmdPageOne).In(Picture3).Caption("&1").Tip("View top of page.").At(12945, 45, 240, 255);
  d(cmdPageTwo).In(Picture3).Caption("&2").Tip("View bottom of page.").At(13195, 45, 240, 255);

  d(Picture4).In(Picture3).Border(1).Back(grey).At(3920, 330, 9525, 6395);
  // The prompt stands in the middle of the frame and shows as long as the page, Picture6, is
  // hidden.
  d(Picture9).In(Picture4).Border(0).Back(grey).At(2660, 2800, 4200, 600);
  d(Label86).In(Picture9).Caption("Select a work order in the queue to see its details here.")
      .Clear().Align(ui::vbCenter).Fore(ui::RGB(110, 110, 110)).At(0, 180, 4200, 255);
  // The height covers the last text panel, which ends at 4,920 + 3 * 1,748 = 10,164. The header
  // band and the field area end before the scroll bar at 9,210.
  d(Picture6).In(Picture4).Border(0).Back(white).Hidden().At(0, 0, 9525, 10200);
  d(VScroll1).In(Picture4).Hidden();
  VScroll1.SetSmallChange(150);
  VScroll1.SetLargeChange(1500);
  d(VScroll1).At(9210, 0, 255, 6345);  // on the inside of the pane's right border

  // The header band.
  d(Picture15).In(Picture6).Border(0).Picture(pic(core::kPicPanel)).At(0, 0, 9165, 600);
  IconButton(p, Command27, "reminder", "Create a reminder.", 60, 120, 360, 360);
  d(Command27).In(Picture15);
  d(Label8).In(Picture15).Caption("Work Order #").Clear().Bold().Fore(kCaption)
      .At(540, 180, 1200, 255);
  d(Label9).In(Picture15).Clear().Size(16).Bold().Fore(kNavy).At(1740, 60, 2200, 420);
  Shape6.SetShape(ui::vbShapeCircle);
  d(Shape6).In(Picture15).Line(ui::RGB(0, 120, 0)).Hidden().At(3900, 210, 120, 120);
  // Fill style 0 is solid; a shape is transparent by default and would not show its fill colour.
  Shape6.SetFillStyle(0);
  Shape6.SetFillColor(ui::RGB(0, 170, 0));
  // The frame runs from 4,085 to 7,085 and holds the schedule caption and its date, which ends at
  // 7,045.
  d(Shape4).In(Picture15).Line(ui::RGB(160, 170, 185)).At(4085, 120, 3000, 360);
  d(Label63).In(Picture15).Caption(" SCHEDULE DATE:").Clear().Bold().At(4165, 180, 1440, 255);
  d(Label66).In(Picture15).Clear().Bold().Fore(blue).At(5645, 180, 1400, 255);
  d(Label15).In(Picture15).Caption(" DUE ON: ").Clear().Bold().At(6880, 180, 760, 255);
  d(Label28).In(Picture15).Clear().Bold().Size(10).Fore(blue).At(7645, 165, 1500, 285);

  // The field area: two columns of captions and values.
  d(Picture5).In(Picture6).Border(0).Back(white).Picture(pic(core::kPicDetailWO))
      .At(0, 600, 9155, 3360);
  struct Pair {
    ui::Label& caption;
    const char* text;
    ui::Label& value;
  };
  // A pair's place in the table is its row on the pane. Other controls are placed by row number,
  // such as Picture22 on row 1 beside "Requested By:", so inserting or moving a pair means moving
  // those too.
  const Pair left[] = {{Label4, "Generated On:", Label23},  {Label5, "Requested By:", Label41},
                       {Label10, "Priority:", Label46},     {Label11, "Routine #", Label16},
                       {Label14, "Task #", Label24},        {Label27, "Task Type:", Label35},
                       {Label32, "Project:", Label47},      {Label33, "Class:", Label37},
                       {Label6, "Assigned To:", Label39},   {Label56, "Staff Quantity:", Label38},
                       {Label57, "Cost Center:", lblCost}};
  // The bound has to match the number of pairs in the table.
  for (int i = 0; i < 11; ++i) {
    FieldCaption(left[i].caption, Picture5, left[i].text, 60, row(i), 1560);
    FieldValue(left[i].value, Picture5, 1680, row(i), 2682);
  }
  // The first two values may be wider because the right column starts at 4,572 beside them: 1,680
  // + 2,822 ends at 4,502. From the third row on the right column starts at 4,432, and the usual
  // width ends at 4,362.
  Label23.SetWidth(2822);
  Label41.SetWidth(2822);
  // The priority shows on its class's colour, as wide as its padded text.
  Label46.SetBackStyle(1);
  Label46.SetAutoSize(true);
  d(Picture22).In(Picture5).Border(0).Back(white).Tip("Who requested this work order.")
      .At(90, row(1), 240, 240);
  d(Check2).In(Picture5).Caption("CONTRACTED").Back(white).Bold().At(60, row(11), 1560, 255);
  d(picContracted).In(Picture5).Border(0).Back(white).Picture(pic(core::kPicContracted)).Hidden()
      .At(1680, row(11), 240, 240);
  // The frame spans 1,980 to 4,320 and goes round the meter picture, its caption and the reading.
  // The four start hidden and make sense only together.
  d(Shape5).In(Picture5).Line(ui::RGB(205, 212, 222)).Hidden().At(1980, row(11) - 15, 2340, 285);
  d(picMeter).In(Picture5).Border(0).Back(white).Picture(pic(core::kPicMeterMark)).Hidden()
      .At(2010, row(11), 240, 240);
  d(Label67).In(Picture5).Caption("  Meter Reading:").Clear().Fore(kCaption).Hidden()
      .At(2250, row(11), 1150, 255);
  d(Label68).In(Picture5).Clear().Bold().Hidden().At(3400, row(11), 900, 255);
  FieldCaption(Label44, Picture5, "Date Last Performed:", 4572, row(0), 1560);
  FieldValue(Label45, Picture5, 6202, row(0), 2893);
  FieldCaption(Label42, Picture5, "Phone / Extension:", 4572, row(1), 1560);
  FieldValue(Label43, Picture5, 6202, row(1), 2893);
  FieldCaption(Label21, Picture5, "Type:", 4432, row(2), 600, false);
  FieldValue(Label17, Picture5, 5402, row(2), 3503);
  FieldCaption(Label12, Picture5, "Comp. %", 4432, row(3), 900, false);
  d(Picture18).In(Picture5).Border(1).Back(ui::RGB(245, 245, 245)).At(5402, row(3) + 15, 2893, 225);
  // The green bar is 5,000 wide and starts at -5,000, so its right edge is at 0 and nothing of it
  // shows. Moving it right uncovers it from the left: at -3,554 it fills 1,446 twips, about half
  // of the frame's 2,893. Being longer than the frame, it still reaches the left side when the
  // frame is full.
  d(Picture19).In(Picture18).Border(0).Back(ui::RGB(60, 154, 60)).At(-5000, 0, 5000, 225);
  FieldValue(Label30, Picture5, 8355, row(3), 700);
  // FieldValue made the label transparent; it has to be opaque for the blue behind the white
  // figure to show.
  Label30.SetBackStyle(1);
  d(Label30).Back(ui::RGB(0, 0, 192)).Fore(white).Align(ui::vbCenter);
  FieldCaption(Label13, Picture5, "Item:", 4432, row(4), 600, false);
  d(Picture14).In(Picture5).Border(0).Back(white).Tip("View the history of this item.")
      .Picture(pic(core::ButtonPicture("history"))).At(4932, row(4) + 20, 240, 240);
  FieldValue(Label26, Picture5, 5402, row(4), 3503);
  Label26.SetOneLine(true);  // an item's id may be one long word: "..." then, whole in its tooltip
  d(picMulti).In(Picture5).Border(0).Back(white).Picture(pic(core::kPicMultiItem)).Hidden()
      .At(7152, row(4), 240, 240);
  FieldCaption(Label7, Picture5, "Desc:", 4432, row(5), 600, false);
  FieldValue(Label50, Picture5, 5402, row(5), 3503);
  Label50.SetFontBold(false);
  Label50.SetOneLine(true);  // a long description ends in "...", whole in its tooltip
  const Pair right[] = {{Label34, "Time Estimate:", Label36},
                        {Label40, "Time Worked:", Label48},
                        {Label3, "Total Downtime:", Label52},
                        {Label60, "Activity Logs:", Label64},
                        {Label61, "Last Activity Date:", Label65}};
  // The five pairs take rows 6 to 10. Their values end at 5,972 + 2,933 = 8,905, level with the
  // item and description above.
  for (int i = 0; i < 5; ++i) {
    FieldCaption(right[i].caption, Picture5, right[i].text, 4432, row(6 + i), 1500, false);
    FieldValue(right[i].value, Picture5, 5972, row(6 + i), 2933);
  }
  // Row 9 is the "Activity Logs:" row, the fourth pair of the table above, so the picture has to
  // move if that pair does.
  d(picAuditHist).In(Picture5).Border(0).Back(white).Tip("View Activity Log History")
      .Picture(pic(core::ButtonPicture("history"))).Hidden().At(6600, row(9) + 20, 240, 240);
  FieldCaption(Label58, Picture5, "Parts:", 4432, row(11), 540, false);
  FieldValue(Label20, Picture5, 4982, row(11), 900);
  FieldCaption(Label59, Picture5, "Attachments:", 5972, row(11), 1200, false);
  FieldValue(Label29, Picture5, 7222, row(11), 900);
  // The box starts at 1,620, just above row 6, and is 1,650 high. It is wider than the field area,
  // so its right side falls out of view and the frame looks open there.
  d(Shape3).In(Picture5).Line(ui::RGB(205, 212, 222))
      .At(4327, row(6) - 45, 9525, row(12) - row(6) + 30);
  // When shown, this white panel lies over the left column from "Project:" down and lists the
  // associated items instead. Its width of 4,322 stops just short of the frame at 4,327.
  d(picMultiDetails).In(Picture5).Border(0).Back(white).Hidden()
      .At(0, row(6) - 45, 4322, row(12) - row(6));
  FieldCaption(Label69, picMultiDetails, "Associated Items:", 60, 45, 1560);
  FieldValue(Label70, picMultiDetails, 275, 330, 4047);
  d(Label70).Wrap();
  // FieldValue gives a label one line's height, so the wrapped list gets its own. It ends at 330 +
  // 1,200 = 1,530, inside the panel's 1,620.
  Label70.SetHeight(1200);
  d(Picture42).In(Picture5).Border(1).Back(ui::RGB(255, 248, 220))
      .Tip("Work orders of this item in history.").Hidden().At(8555, row(2), 500, 255);
  d(Label84).In(Picture42).Clear().Align(ui::vbCenter).Bold().At(0, 0, 440, 195);  // its inside

  // The task description.
  d(Picture11).In(Picture6).Border(0).Back(white).At(0, 3960, 9155, 900);
  FieldCaption(Label62, Picture11, "Task Description:", 60, 60, 1560);
  // The text ends at 7,180, clear of the four marks that start at 7,231. Each mark has a place of
  // its own, so any mix of them can show at once.
  d(Label22).In(Picture11).Clear().Wrap().Bold().Size(10).At(1680, 45, 5500, 810);
  d(picTS).In(Picture11).Border(0).Back(white).Tip("A downtime timespan is running for this item.").Hidden()
      .At(7231, 60, 480, 480);
  d(picOR).In(Picture11).Border(0).Back(white).Tip("Custom categories. Double-click to view them.").Hidden()
      .At(7721, 60, 480, 480);
  d(picReopened).In(Picture11).Border(0).Back(white).Tip("This work order was re-opened.")
      .Picture(pic(core::kPicCloseEarly)).Hidden().At(8211, 60, 480, 480);
  d(picBanner).In(Picture11).Border(0).Back(white).Picture(pic(core::ButtonPicture("worklists"))).Hidden()
      .At(8701, 60, 420, 420);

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
  // Each panel takes 1,748, so the tops are 4,920, 6,668 and 8,416. The order of the table is the
  // order on the page.
  int top = 4920;
  for (const Panel& pn : panels) {
    d(pn.box).In(Picture6).Border(0).Back(white).At(0, top, 9525, 1748);
    d(pn.caption).In(pn.box).Caption(pn.text).Clear().Bold().Fore(kNavy).At(60, 30, 3000, 255);
    d(pn.textBox).In(pn.box);
    pn.textBox.SetMultiLine(true);
    pn.textBox.SetScrollBars(2);
    // Locked boxes let the text be scrolled and selected, but not typed over.
    pn.textBox.SetLocked(true);
    // The box starts 300 down, below the caption, and is 1,418 high, which leaves 30 at the bottom
    // of the panel.
    d(pn.textBox).At(60, 300, 9155, 1748 - 330);
    top += 1748;
  }

  // Hidden fields that other windows read.
  for (ui::Label* l : {&lblAttachPrintNum, &lblFail, &lblRCFA, &lblVar, &Label53, &Label54,
                       &Label55}) {
    d(*l).In(Picture5).Hidden().At(0, 0, 1000, 255);
  }
  for (ui::TextBox* t : {&Text4, &Text5, &Text6, &Text7}) d(*t).In(Picture5).Hidden().At(0, 0, 1200, 285);
  // clang-format on
}

// Builds two rows of picture buttons from two tables of the same shape. The first acts on the
// chosen work order and lies in Picture3; the second opens the rest of the program and lies on the
// window itself.
void frmMain::DesignBottomRow() {
  core::Program& p = p_;
  // The work order's buttons, inside the main panel under the detail panel.
  struct Row {
    ui::CommandButton& b;
    const char* role;
    const char* tip;
    int left;
  };
  // Measured inside Picture3, so on the window the row is at 870 + 6,845 = 7,715. The detail frame
  // ends at 6,725, which leaves 120 above the buttons.
  const int rowTop = 6845;
  const Row row[] = {
      {Command18, "close", "Close the work order.", 3925},
      {Command19, "skip", "Skip the work order.", 4605},
      {Command21, "delete", "Delete the work order.", 5295},
      {Command11, "edit", "Edit the work order.", 5925},
      {cmdLogWork, "logwork", "Log work against the work order.", 6565},
      {cmdSnapshot, "snapshot", "View activity snapshot.", 7205},
      {Command22, "zoom", "Work order zoom.", 8645},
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
  // Command13 has an empty role in the table because its picture is not one of the button
  // pictures. This has to follow the loop, which would otherwise set the picture over it.
  Command13.SetPicture(core::ProgramPicture(p, core::kPicNoAttach));

  // The bottom row of the window.
  const int top = 8435;
  // Buttons are 615 wide and stand 660 apart, which leaves 45 between them. After the
  // Administrator's menu the next one starts 1,155 further on, at 6,495, and so splits the row
  // into two groups.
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
  // Hidden after the loop, with its place at 4,020 left free in the row.
  Command23.SetVisible(false);

  // clang-format off
  d(picAppCount).Border(0).Back(ui::RGB(192, 57, 43)).Hidden().At(2440, 8345, 330, 240);
  // The count fills a red badge that lies on the window, not in a button. From 2,440 to 2,770 and
  // from 8,345 down it covers the upper right corner of the approvals button, Command31.
  d(lblAppCount).In(picAppCount).Clear().Align(ui::vbCenter).Bold().Size(7)
      .Fore(ui::RGB(255, 255, 255)).At(0, 15, 330, 210);
  // clang-format on
}

// Gives the entries their captions; what they do is bound elsewhere. The name is no guide to the
// entry: menOpt2 marks IN WORK, menOpt4 FINISHED and menOpt1 HOLD, so go by the caption when
// binding or changing one.
void frmMain::DesignMenus() {
  menPopup.SetCaption("Popup");
  // Kept invisible so that it does not appear on the window's menu bar.
  menPopup.SetVisible(false);
  menRefresh.SetCaption("Refresh Listing");
  // A caption of a single hyphen makes the entry a separator line, here and in the menSep entries
  // below.
  menDash.SetCaption("-");
  menRemShortcut.SetCaption("(Clear Status Indicator)");
  // Three middle dots stand before each "Mark" entry and set these apart from the other commands.
  // The first carries ">", and the rest follow in the alphabetical order of their bracketed
  // letters, from A to W.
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
