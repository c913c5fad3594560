// The zoom and edit window's design state, its load, layout, activation
// and unload, the "Maximize" box, the tab strip and the completion status.
#include "workorders/frmMax.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shading.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::kWhite;
constexpr ui::Color kBand = ui::RGB(0, 51, 102);
constexpr ui::Color kCaption = ui::RGB(85, 85, 85);
constexpr ui::Color kPanel = ui::RGB(245, 245, 240);
constexpr ui::Color kBlue = ui::RGB(0, 0, 192);
constexpr ui::Color kRed = ui::RGB(200, 0, 0);
constexpr ui::Color kMaxGrey = ui::RGB(0xE0, 0xE0, 0xE0);

// The designed window size in twips. Form_Resize treats a window narrower than kWidth as narrow,
// so this is also the width below which the rows are rearranged.
constexpr int kWidth = 12000;
constexpr int kHeight = 8700;
// The panels' place in the body, and the tabs' row and the priority row
// above them.
constexpr int kTabTop = 2450;
// The tabs are 330 high, so from 2450 they end at 2780, 20 above the panels.
constexpr int kPanelTop = 2800;
// The row is 420 high and ends at 2370, 80 above the tabs; LayOutBody moves the priority row, the
// tabs and the panels by the same amount to keep these distances.
constexpr int kPriorityTop = 1950;
constexpr int kDateRowHeight = 420;
// A body too short for panels of this height closes the rows above them up
// under the fields, by kCloseUp.
constexpr int kShortPanel = 1500;
// The fields' box ends at 1400; moved up by 470 the priority row starts at 1480, still clear of
// it.
constexpr int kCloseUp = 470;
// The multi-item banner's top, under the logo.
constexpr int kBannerTop = 760;

// Right-justified, so that a caption of any length ends next to the value placed after it.
void CaptionAt(ui::Label& l, ui::Control& box, const char* text, int left, int top, int width) {
  d(l).In(box)
      .Caption(text)
      .Clear()
      .Fore(kCaption)
      .Align(ui::vbRightJustify)
      .At(left, top, width, 255);
}

// The value starts empty; its caption's top is used for it too, so that both texts stand on one
// line.
void Value(ui::Label& l, ui::Control& box, int left, int top, int width) {
  d(l).In(box).Clear().Bold().At(left, top, width, 255);
}

// A small picture that acts as a button, whole in its box, on the
// fields' white.
void Marker(core::Program& p, ui::PictureBox& pic, ui::Control& box, const char* role,
            const char* tip, int left, int top) {
  // The box gets its size before the picture is made, because PictureToFit fits the picture to the
  // box it is given.
  d(pic).In(box).Border(0).Back(kWhite).Tip(tip).At(left, top, 285, 285);
  pic.SetPicture(core::PictureToFit(core::ProgramPicture(p, core::ButtonPicture(role)), pic));
}

void HoursMinutesRow(ui::Label& caption, const char* text, ui::TextBox& hours, ui::Label& hrs,
                     ui::TextBox& minutes, ui::Label& mins, ui::Control& box, int top) {
  // The labels sit 45 lower than the text boxes, which lines their text up with the text inside
  // the boxes.
  CaptionAt(caption, box, text, 120, top + 45, 2700);
  d(hours).In(box).Align(ui::vbRightJustify).At(2900, top, 600, 315);
  // Hours take three digits, up to 999, and minutes two; the length alone does not keep minutes
  // below 60.
  hours.SetMaxLength(3);
  d(hrs).In(box).Caption("Hrs.").Clear().At(3560, top + 45, 500, 255);
  d(minutes).In(box).Align(ui::vbRightJustify).At(4100, top, 480, 315);
  minutes.SetMaxLength(2);
  d(mins).In(box).Caption("Mins.").Clear().At(4640, top + 45, 600, 255);
}

using core::Step;

}  // namespace

frmMax::frmMax(core::Program& p) : Form(p.Driver(), "frmMax"), p_(p) {
  SetCaption("Work Order Zoom");
  SetBorderStyle(ui::vbSizable);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetShowInTaskbar(false);
  // The window is sized before BindHandlers sets Resize, so Form_Resize does not run for this move
  // and the design functions can place everything for the designed size.
  Move(0, 0, kWidth, kHeight);
  DesignHeader();
  DesignFields();
  DesignPanels();
  DesignButtons();
  BindHandlers();
  BindKeys();
}

// clang-format off
void frmMax::DesignHeader() {
  d(Picture1).Border(0).Back(kBand).At(0, 0, kWidth + 200, 1000);
  d(Label8).In(Picture1).Caption("Work Order #").Clear().Fore(kWhite).At(120, 90, 1500, 255);
  d(Label9).In(Picture1).Clear().Bold().Size(16).Fore(kWhite).At(120, 330, 1800, 480);
  d(cmdReminder).In(Picture1).Style(1).Tip("Create a reminder.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("reminder"))).At(1620, 420, 330, 330);
  // Hidden until an order needs it. The left edge given here is provisional: the label takes the
  // width of its text, and PlaceMultiItemBanner works out the place from that width.
  d(Label52).In(Picture1).Caption("  M U L I T I P L E     I T E M   ").Bold().Fore(kWhite)
      .Back(ui::RGB(0, 0, 255)).Hidden().At(kWidth - 3030, kBannerTop, 1950, 225);
  Label52.SetAutoSize(true);  // one line, whole
  // The picture lies 1400 left of the logo's box Picture14, the same distance Form_Resize keeps
  // when the window changes width.
  d(imgLogo).In(Picture1).Stretch().Tip("Click to view image at normal size.")
      .Picture(core::ProgramPicture(p_, core::kPicNoImage)).At(kWidth - 4400, 60, 1300, 880);
  d(Picture14).In(Picture1).Border(0).Back(kBand).At(kWidth - 3000, 60, 1920, 700);
  // An empty decoration: hidden, so that it neither covers the logo beside it
  // nor, moved down with large fonts, shows over the date bar.
  d(Picture11).Border(0).Back(kBand).Hidden().At(kWidth - 1800, 120, 600, 600);

  d(Picture5).Border(0).Back(ui::RGB(230, 236, 245)).At(0, 1000, kWidth + 120, kDateRowHeight);
  CaptionAt(Label33, Picture5, "Generated On:", 0, 90, 1200);
  Value(Label23, Picture5, 1260, 90, 1300);
  CaptionAt(Label36, Picture5, "Due On:", 2600, 90, 800);
  Value(Label28, Picture5, 3460, 90, 1300);
  d(Command29).In(Picture5).Caption("...").Tip("Click to select a different due date.")
      .At(4800, 45, 360, 315);
  CaptionAt(Label37, Picture5, "Schedule Date:", 5220, 90, 1260);
  Value(Label50, Picture5, 6540, 90, 1300);
  d(Command4).In(Picture5).Caption("...").Tip("Click to select a different schedule date.")
      .At(7880, 45, 360, 315);
  CaptionAt(Label38, Picture5, "Last Performed:", 8300, 90, 1400);
  Value(Label45, Picture5, 9760, 90, 1500);
  // The underline marks the four dates as clickable; BindHandlers gives each a Click handler.
  for (ui::Label* date : {&Label23, &Label28, &Label50, &Label45}) date->SetFontUnderline(true);
  // Both date buttons start disabled, so a due or schedule date cannot be changed from here until
  // they are enabled.
  Command29.SetEnabled(false);
  Command4.SetEnabled(false);
}

void frmMax::DesignFields() {
  // The top is the date bar's end plus 60 (1000 + 420 + 60). Form_Resize works out the same place
  // from the controls, so a change here needs the same change there.
  d(Picture21).Border(0).At(160, 1480, kWidth - 320, kHeight - 1065 - 1800);
  d(Picture2).In(Picture21).Border(0).At(0, 0, kWidth, 1400);
  d(Shape1).In(Picture21).At(0, 0, kWidth - 335, 1400);
  Shape1.SetBorderColor(ui::RGB(160, 170, 190));

  CaptionAt(Label27, Picture2, "Requested By:", 0, 120, 1500);
  Value(Label41, Picture2, 1560, 120, 3000);
  Marker(p_, Picture20, Picture2, "edit", "Edit Requested By information.", 4600, 105);
  // The four edit marks (requester, task type, item, task description) start hidden, while the
  // history mark beside the item stays in view.
  Picture20.SetVisible(false);
  CaptionAt(Label42, Picture2, "Phone / Ext.:", 5000, 120, 1500);
  Value(Label43, Picture2, 6560, 120, 2400);

  CaptionAt(Label7, Picture2, "Routine #", 0, 420, 1500);
  Value(Label16, Picture2, 1560, 420, 1300);
  Label16.SetFontUnderline(true);
  CaptionAt(Label14, Picture2, "Task #", 2900, 420, 800);
  Value(Label24, Picture2, 3760, 420, 1100);
  Label24.SetFontUnderline(true);
  CaptionAt(Label15, Picture2, "Type:", 5000, 420, 1500);
  Value(Label17, Picture2, 6560, 420, 1600);
  CaptionAt(Label18, Picture2, "Task Type:", 8200, 420, 1100);
  Value(Label35, Picture2, 9360, 420, 1800);
  Marker(p_, picTypeEdit, Picture2, "edit", "Edit Task Type", 11180, 405);
  picTypeEdit.SetVisible(false);

  CaptionAt(Label20, Picture2, "Item:", 0, 720, 1500);
  Value(Label26, Picture2, 1560, 720, 6200);
  Label26.SetOneLine(true);  // a long item ends in "...", whole in its tooltip
  Marker(p_, Picture17, Picture2, "edit", "Edit Item.", 7800, 705);
  Picture17.SetVisible(false);
  Marker(p_, Picture12, Picture2, "history", "View work order history for this item.", 8140, 705);
  // The smaller box keeps the centre of the 285 wide one: 8140 + 142 and 8162 + 120 both give
  // 8282. It is moved after Marker has fitted the picture to the larger box.
  Picture12.Move(8162, 727, 240, 240);  // the history picture is smaller than the other marks
  // With large fonts the box is larger than its picture: the panel's white
  // shows beside it.
  Picture12.SetBackColor(kWhite);
  d(Command1).In(Picture2).Style(1).Tip("Click for details about the work order item.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("item"))).At(8480, 690, 330, 300);
  // Its visibility is also the window's record of a multi-item order: MultiItem() reads it, so
  // showing or hiding this picture changes more than the look.
  d(picMulti).In(Picture2).Border(0).Back(kWhite)
      .Picture(core::ProgramPicture(p_, core::kPicMultiItem)).Hidden().At(8860, 705, 285, 285);
  d(picOR).In(Picture2).Border(0).Back(kWhite).Hidden()
      .Tip("Custom categories or routine override; double-click to view them.")
      .At(9200, 705, 285, 285);

  CaptionAt(Label21, Picture2, "Task Description:", 0, 1060, 1200);
  Marker(p_, picTitleEdit, Picture2, "edit", "Edit Task Description", 1240, 1045);
  picTitleEdit.SetVisible(false);
  d(Shape2).In(Picture2).At(1580, 1000, kWidth - 1950, 380);
  Shape2.SetBorderColor(ui::RGB(160, 170, 190));
  // The text keeps 150 free inside the frame on both sides, hence a width 300 less than Shape2's;
  // Form_Resize applies the same difference.
  d(Label22).In(Picture2).Clear().At(1730, 1060, kWidth - 2250, 255);

  // The priority row lies on the body's light background.
  d(Picture10).In(Picture21).Border(0).Back(kWhite).At(0, kPriorityTop, kWidth - 335, 420);
  CaptionAt(Label29, Picture10, "Priority:", 0, 60, 1500);
  d(Combo2).In(Picture10).Style(2).Tip("Priority.").At(1560, 15, 2400, 315);
  CaptionAt(Label39, Picture10, "Project:", 4000, 60, 1000);
  d(Combo3).In(Picture10).Style(2).Tip("Project (Delete empties the choice).")
      .At(5060, 15, 3600, 315);
  // Disabling the box keeps input from both lists in it at once, without touching the lists' own
  // state.
  Picture10.SetEnabled(false);

  struct Tab {
    ui::PictureBox& pic;
    ui::Label& label;
    const char* caption;
  };
  // Five tabs of 2100 run from 120 to 10620. Their order is the index order that ShowTab,
  // LayOutBody and the click handlers use, so a tab added or moved here must change there too.
  int left = 120;
  for (const Tab& t : {Tab{Picture27, Label10, "Work Instructions"},
                       Tab{Picture26, Label11, "Activity Log History"},
                       Tab{Picture28, Label12, "Safety Instructions"},
                       Tab{Picture29, Label13, "Responsibility"}, Tab{Picture30, Label32, "Times"}}) {
    d(t.pic).In(Picture21).Border(0).At(left, kTabTop, 2100, 330);
    d(t.label).In(t.pic).Caption(t.caption).Clear().Bold().Align(ui::vbCenter).At(0, 45, 2100, 255);
    left += 2100;
  }
}

void frmMax::DesignPanels() {
  // These match what LayOutBody gets at the designed size: the body is 11680 by 5835, which gives
  // panels 11420 wide and, less the top of 2800 and 100 below, 2935 high.
  const int width = kWidth - 320 - 260;
  const int height = kHeight - 1065 - 1800 - 2900;
  // The five panels lie on the same place and start hidden; Picture23 is then shown to go with the
  // tab that DesignButtons lights.
  for (ui::PictureBox* panel : {&Picture23, &Picture25, &Picture24, &Picture22, &Picture7})
    d(*panel).In(Picture21).Border(1).Back(kPanel).Hidden().At(120, kPanelTop, width, height);
  Picture23.SetVisible(true);

  struct Memo {
    ui::PictureBox& panel;
    ui::Label& caption;
    const char* text;
    ui::TextBox& box;
  };
  for (const Memo& m : {Memo{Picture23, Label19, "Work Instructions:", Text1},
                        Memo{Picture25, Label31, "Activity Log History:", Text3},
                        Memo{Picture24, Label25, "Safety Instructions:", Text2}}) {
    d(m.caption).In(m.panel).Caption(m.text).Clear().Bold().Fore(kCaption).At(150, 90, 3000, 255);
    m.caption.SetFontUnderline(true);
    // The box leaves 400 above for the caption and 150 below, and 150 and 160 at the sides.
    // LayOutBody repeats the subtractions of 310 and 550.
    d(m.box).In(m.panel).At(150, 400, width - 310, height - 550);
    m.box.SetMultiLine(true);
    m.box.SetScrollBars(ui::vbVertical);
    // Locked rather than disabled, so that a long text can still be scrolled, selected and copied.
    m.box.SetLocked(true);
  }
  Marker(p_, picAuditHist, Picture25, "logwork", "View individual activity logs.", width - 500, 60);

  // Responsibility.
  d(Picture6).In(Picture22).Border(0).Back(kPanel).At(0, 0, width, height);
  d(Check2).In(Picture6).Caption("CONTRACTED").Back(kPanel).At(150, 150, 1800, 285);
  CaptionAt(Label44, Picture6, "Class:", 0, 555, 1500);
  d(Combo1).In(Picture6).Style(2).Tip("Responsible class.").At(1560, 510, 2400, 315);
  CaptionAt(Label6, Picture6, "Assigned To:", 0, 915, 1500);
  d(Combo4).In(Picture6).Tip("Assigned employee or contractor.").At(1560, 870, 3600, 315);
  CaptionAt(Label46, Picture6, "Staff Quantity:", 0, 1275, 1500);
  d(Text6).In(Picture6).Align(ui::vbRightJustify).At(1560, 1230, 600, 315);
  Text6.SetMaxLength(3);
  d(Picture16).In(Picture6).Border(0).Back(kPanel).At(kWidth - 2350, height - 1000, 600, 600);
  // The notice is a child of the panel itself and not of Picture6, so disabling Picture6 does not
  // affect it.
  d(picMultiResp).In(Picture22).Border(0).Back(kPanel).Hidden().At(5400, 150, 4200, 600);
  d(Label51).In(picMultiResp).Caption("Responsibilities are assigned to the associated items.")
      .Clear().Bold().Fore(ui::RGB(0, 0, 255)).Wrap().At(0, 0, 4200, 600);
  // Blocks all the responsibility fields through their common box; Text6 is locked separately
  // below, so enabling the box alone does not make it editable.
  Picture6.SetEnabled(false);

  // Times.
  d(Picture9).In(Picture7).Border(0).Back(kPanel).At(0, 0, width, height);
  d(Check4).In(Picture9).Caption("Project Request").Back(kPanel).At(150, 90, 2200, 285);
  HoursMinutesRow(Label49, "Cumulative Time Worked:", Text4, Label53, Text5, Label54, Picture9, 450);
  HoursMinutesRow(Label55, "Cumulative Downtime:", Text11, Label56, Text10, Label57, Picture9, 810);
  HoursMinutesRow(Label34, "Estimated Time to Complete:", Text12, Label47, Text13, Label48,
                  Picture9, 1170);
  d(Check1).In(Picture9).Caption("Set Downtime to equal cumulative time worked.").Back(kPanel)
      .At(5400, 840, 4500, 285);
  CaptionAt(Label58, Picture9, "Completion Percentage:", 120, 1575, 2700);
  d(Label30).In(Picture9).Caption(" 0% ").Bold().Fore(kWhite).Back(kBlue).Align(ui::vbCenter)
      .At(2900, 1530, 900, 315);
  // The progress bar is a filled box as wide as its frame, which cuts off what lies outside. At
  // -3000 the fill is wholly out of sight, meaning 0 percent; ShowCompletion slides it right.
  d(Picture18).In(Picture9).Border(1).Back(kWhite).At(3900, 1560, 3000, 255);
  d(Picture19).In(Picture18).Border(0).Back(ui::RGB(0, 160, 0)).At(-3000, 0, 3000, 255);
  d(Label40).In(Picture9).Caption("No Status.").Clear().At(2900, 1920, 6000, 255);
  d(Picture15).In(Picture7).Border(0).Back(kPanel).At(width - 700, height - 700, 600, 600);
  Picture9.SetEnabled(false);

  // The lock is a second barrier besides the disabled boxes: to let the user type, both the box
  // must be enabled and the field unlocked.
  for (ui::TextBox* t : {&Text4, &Text5, &Text6, &Text10, &Text11, &Text12, &Text13})
    t->SetLocked(true);
}

void frmMax::DesignButtons() {
  d(Picture3).Border(0).At(0, kHeight - 1065, kWidth, 600);
  struct Button {
    ui::CommandButton& b;
    const char* role;
    const char* tip;
  };
  // Buttons of 600 with a gap of 40 give the step of 640. LayOutButtons lists the same twelve in
  // the same order, and a button missing there would not move with the others.
  int left = 120;
  for (const Button& b : {Button{Command18, "close", "Close work order."},
                          Button{Command19, "skip", "Skip work order."},
                          Button{Command8, "delete", "Delete work order."},
                          Button{Command2, "logwork", "Create an activity log entry."},
                          Button{Command11, "edit", "Edit work order."},
                          Button{Command21, "setup", "Save work order."},
                          Button{Command13, "", "Attachments"},
                          Button{Command14, "tools", "Required Tools & Parts"},
                          Button{Command15, "costs", "Associated costs."},
                          Button{Command17, "print", "Print work order."},
                          Button{Command3, "clipboard", "Copy work order information to clipboard."},
                          Button{Command7, "reports", "Reports Menu"}}) {
    d(b.b).In(Picture3).Style(1).Tip(b.tip).At(left, 60, 600, 480);
    // The attachments button has an empty role and is skipped here, as its picture comes from a
    // different key below.
    if (*b.role) b.b.SetPicture(core::ProgramPicture(p_, core::ButtonPicture(b.role)));
    left += 640;
  }
  Command13.SetPicture(core::ProgramPicture(p_, core::kPicNoAttach));
  d(Command20).In(Picture3).Style(1).Tip("Close zoom window.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("exit"))).At(kWidth - 760, 60, 600, 480);
  // Makes Esc act as a click on this button.
  Command20.SetCancel(true);
  d(Check3).In(Picture3).Caption("Maximize").At(kWidth - 2060, 150, 1200, 285);

  for (ui::Control* c : std::initializer_list<ui::Control*>{&lblVar, &Text9, &Text8, &Text7, &Text14})
    c->SetVisible(false);
  // These two boxes only store the lit and the faded tab picture; ShowTab copies from them at each
  // switch, so they must be filled before a tab is clicked.
  core::StorePicture(p_, picLight, core::kPicPanel);
  core::StorePicture(p_, picNoLight, core::kPicFade);
  Picture27.SetPicture(picLight.GetPicture());
  for (ui::PictureBox* tab : {&Picture26, &Picture28, &Picture29, &Picture30})
    tab->SetPicture(picNoLight.GetPicture());

  menDate.SetCaption("Date");
  // The menu stays out of the menu bar and appears only as a pop-up, on a right click on the
  // schedule date button.
  menDate.SetVisible(false);
  menClear.SetCaption("Clear date");
}
// clang-format on

void frmMax::BindHandlers() {
  // The handlers are set after the controls are designed, and Load, Resize and Activate only come
  // into play once they are set here.
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Activate = [this] { Form_Activate(); };
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Check3.Click = [this] { Check3_Click(); };

  Command20.Click = [this] { Command20_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command14.Click = [this] { Command14_Click(); };
  Command15.Click = [this] { Command15_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  Command18.Click = [this] { Command18_Click(); };
  Command19.Click = [this] { Command19_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command21.Click = [this] { Command21_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  cmdReminder.Click = [this] { cmdReminder_Click(); };

  Command29.Click = [this] { Command29_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  // A right click offers to clear the schedule date, while the ordinary click goes to
  // Command4_Click to choose one.
  Command4.MouseUp = [this](int button, int, float, float) {
    if (button == ui::vbRightButton) core::Guard(p_, [&] { PopupMenu(menDate); });
  };
  menClear.Click = [this] { menClear_Click(); };
  Label23.Click = [this] { Label23_Click(); };
  Label28.Click = [this] { Label28_Click(); };
  Label50.Click = [this] { Label50_Click(); };
  Label45.Click = [this] { Label45_Click(); };
  Label16.Click = [this] { Label16_Click(); };
  Label24.Click = [this] { Label24_Click(); };
  Label26.Click = [this] { Label26_Click(); };
  Picture12.Click = [this] { Picture12_Click(); };
  imgLogo.Click = [this] { imgLogo_Click(); };
  picTitleEdit.Click = [this] { picTitleEdit_Click(); };
  picTypeEdit.Click = [this] { picTypeEdit_Click(); };
  Picture17.Click = [this] { Picture17_Click(); };
  Picture20.Click = [this] { Picture20_Click(); };
  Check2.Click = [this] { Check2_Click(); };
  Combo1.Click = [this] { Combo1_Click(); };
  Combo4.Click = [this] { Combo4_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  picAuditHist.Click = [this] { picAuditHist_Click(); };
  picOR.DblClick = [this] { picOR_DblClick(); };

  // The tab strip: a tab's picture runs its label's click.
  ui::PictureBox* tabs[] = {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30};
  ui::Label* labels[] = {&Label10, &Label11, &Label12, &Label13, &Label32};
  // The arrays are local, so the handlers copy the index and the label's pointer; a reference to
  // either would be dangling by the time of a click. A tab's picture reads the label's Click when
  // it is clicked, so a handler set later is followed.
  for (int i = 0; i < 5; ++i) {
    labels[i]->Click = [this, i] { ShowTab(i); };
    tabs[i]->Click = [this, label = labels[i]] { label->Fire(label->Click); };
  }
}

// Both arrays are indexed by tab: 0 instructions, 1 activity log, 2 safety, 3 responsibility, 4
// times. The chosen one is lit and shown and the other four faded and hidden, so a number outside
// 0 to 4 would leave no panel in view.
void frmMax::ShowTab(int tab) {
  ui::PictureBox* tabs[] = {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30};
  ui::PictureBox* panels[] = {&Picture23, &Picture25, &Picture24, &Picture22, &Picture7};
  for (int i = 0; i < 5; ++i) {
    Step(p_, [&] { tabs[i]->SetPicture((i == tab ? picLight : picNoLight).GetPicture()); });
    Step(p_, [&] { panels[i]->SetVisible(i == tab); });
  }
}

void frmMax::Form_Load() {
  const core::Settings& s = p_.Get<core::Settings>();
  Step(p_, [&] {
    const ui::Picture fade = core::FadePicture(p_);
    Picture21.SetPicture(fade);
    Picture2.SetPicture(fade);
  });
  struct DropSize {
    ui::ComboBox& list;
    int height;
  };
  // Inside this loop s is the list and its height, hiding the settings of the same name, which are
  // in use again after it.
  for (const DropSize& s : {DropSize{Combo3, 330}, DropSize{Combo1, 200}, DropSize{Combo4, 170}}) {
    Step(p_, [&] { s.list.SetDropHeight(s.height); });
    Step(p_, [&] { core::SetDropWidth(s.list, 260); });
  }
  // The font size is kept as text in the settings, hence Val.
  for (ui::TextBox* memo : {&Text1, &Text2, &Text3})
    Step(p_, [&] { memo->SetFontSize(vb::Val(s.MemoFontSize)); });
  // 1440 twips to the inch divided by 12 is 120 dots per inch, the "large fonts" setting; the
  // usual 96 dots give 15. Other scalings take the normal layout.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    for (ui::Label* l : {&Label10, &Label11, &Label12, &Label13, &Label32})
      Step(p_, [&] { l->SetFontSize(7); });
    // Each tab starts where the one before it really ends, since its width can differ from the
    // designed 2100 after rounding to pixels.
    int left = Picture27.Left();
    for (ui::PictureBox* tab : {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30}) {
      Step(p_, [&] { tab->Move(left, 2450); });
      left += tab->Width();
    }
    Step(p_, [&] { Picture11.SetTop(1200); });
    Step(p_, [&] { Picture14.SetTop(380); });
  }
  // The logo box takes its place first: moved down with large fonts it is
  // shortened to end inside the header band.
  Step(p_, [&] { core::ShowLogoIn(p_, Picture14); });
  // With IndLogging on, the worked time and downtime boxes turn grey, matching Check1, which
  // Form_Activate disables; the estimate's boxes keep their colour.
  const ui::Color back = s.IndLogging ? kMaxGrey : kWhite;
  for (ui::TextBox* t : {&Text4, &Text5, &Text10, &Text11})
    Step(p_, [&] { t->SetBackColor(back); });
  // The flag comes from the "Maximize" box of an earlier use. The box is set to agree with it
  // before the window takes its state.
  const bool maximize = core::GuardIf(p_, [&] { return core::RegFlagIsSet(p_, "PV_WOEditMax"); });
  Step(p_, [&] { Check3.SetValue(maximize ? ui::vbChecked : ui::vbUnchecked); });
  Step(p_, [&] { SetWindowState(maximize ? ui::vbMaximized : ui::vbNormal); });
}

void frmMax::Check3_Click() {
  // Only stores the choice: the window keeps its present state, and the flag is read at the next
  // load.
  Step(p_, [&] { core::SaveRegFlag(p_, "PV_WOEditMax", Check3.Value()); });
}

void frmMax::Form_Activate() {
  // Done at each activation and not once at the load, so it also overrules an enabling of Check1
  // that happened in between.
  if (p_.Get<core::Settings>().IndLogging) Step(p_, [&] { Check1.SetEnabled(false); });
}

void frmMax::Form_Unload(bool&) {
  // The busy mark is shared by the whole program and would outlast this window if it stayed set.
  // The cancel argument is left alone, so the unload is not refused here.
  p_.Get<core::PickLists>().EmpListBusy = 0;
}

// The order matters, as each step reads places set before it: the button bar, then the exit
// button, the "Maximize" box and the buttons; the logo's box, then the picture and the banner; the
// date bar's height, then the body, and the panels last.
void frmMax::Form_Resize() {
  const int w = Width(), h = Height();
  const bool large = p_.Driver().TwipsPerPixelX() == 12;
  const bool narrow = w < kWidth;
  Step(p_, [&] { Picture1.SetWidth(w + 200); });
  Step(p_, [&] {
    Picture14.SetLeft(w - (large ? 2400 : 3000));
    if (large) Picture14.SetTop(380);
  });
  Step(p_, [&] { Picture11.SetLeft(w - (large ? 1540 : 1800)); });
  Step(p_, [&] { Picture3.Move(Picture3.Left(), h - 1065, w); });
  Step(p_, [&] { Command20.SetLeft(Picture3.Width() - 760); });
  Step(p_, [&] { Check3.SetLeft(Command20.Left() - 1300); });
  LayOutButtons();
  Step(p_, [&] { imgLogo.SetLeft(Picture14.Left() - 1400); });
  PlaceMultiItemBanner();
  LayOutNarrow(narrow);
  Step(p_, [&] { Picture5.SetWidth(w + 120); });
  Step(p_, [&] {
    // Must follow LayOutNarrow, which sets the date bar's height. At 12000 by 8700 the top is 1480
    // and the height 7635 - 320 - 1480 = 5835; with the two date rows of a narrow window the top
    // becomes 1840 and the height 5475.
    const int top = Picture5.Top() + Picture5.Height() + 60;
    Picture21.Move(Picture21.Left(), top, w - 320, Picture3.Top() - 320 - top);
  });
  Step(p_, [&] { Shape1.SetWidth(Picture21.Width() - 15); });
  Step(p_, [&] { Picture2.SetWidth(w); });
  Step(p_, [&] { Picture10.SetWidth(Picture21.Width() - 15); });
  // The fields' background reaches across a window wider than its picture.
  for (ui::PictureBox* b : {&Picture21, &Picture2})
    Step(p_, [&] {
      // Drawn anew at every resize from the original fade, for the box's present size, so it has
      // to come after the widths are set; shading an already shaded picture would build up.
      b->SetPicture(core::ShadeOver(core::FadePicture(p_), *b, b->Width(), b->Height(), kWhite));
    });
  Step(p_, [&] { Shape2.SetWidth(w - 1950); });
  Step(p_, [&] { Label22.SetWidth(Shape2.Width() - 300); });
  LayOutBody(narrow);
  Step(p_, [&] {
    // Needs the height that LayOutBody has just given Picture6, to stay near the lower right
    // corner.
    Picture16.Move(w - (large ? 2040 : 2350),
                   Picture6.Height() - Picture16.Height() - (large ? 300 : 400));
  });
}

// The multi-item banner, one line as wide as its text: under the logo, at
// the band's right, where the logo's box leaves it room; with large fonts
// the box reaches down the band, and the banner goes left of the item's
// picture, at the band's foot.
void frmMax::PlaceMultiItemBanner() {
  Step(p_, [&] {
    // As designed the logo's box ends at 60 + 700 = 760, exactly the banner's top, so equality
    // must count as room. With large fonts the box starts at 380 and the other branch applies if
    // it still reaches below 760.
    if (Picture14.Top() + Picture14.Height() <= kBannerTop) {
      // The smaller of the two lefts wins, so a banner wider than the logo's box moves left
      // instead of running past the window's right edge.
      const int right = ScaleWidth() - 60;
      Label52.Move(std::min(Picture14.Left() - 30, right - Label52.Width()), kBannerTop);
    } else {
      Label52.Move(imgLogo.Left() - 60 - Label52.Width(),
                   Picture1.Height() - Label52.Height() - 30);
    }
  });
}

// Each place is a control with its left, top and width. The narrow flag is passed on in both
// cases, so this has to run on a widening as well as on a narrowing. The phone number's width
// follows the window: 2060 at 9000, held between 600 and 2400.
void frmMax::LayOutNarrow(bool narrow) {
  // clang-format off
  narrow_.Apply(p_, narrow, {
      // The dates in two rows: generated and due, last performed and scheduled.
      {&Label33, 0, 90, 1400}, {&Label23, 1460, 90, 1300}, {&Label36, 2900, 90, 1400},
      {&Label28, 4360, 90, 1300}, {&Command29, 5700, 45, 360},
      {&Label38, 0, 450, 1400}, {&Label45, 1460, 450, 1300}, {&Label37, 2900, 450, 1400},
      {&Label50, 4360, 450, 1300}, {&Command4, 5700, 405, 360},
      // The item's marks follow a shorter item name.
      {&Label26, 1560, 720, 5200}, {&Picture17, 6800, 705, 285}, {&Picture12, 7162, 727, 240},
      {&Command1, 7480, 690, 330}, {&picMulti, 7860, 705, 285}, {&picOR, 8200, 705, 285},
      // The phone number ends inside the fields' area.
      {&Label43, 6560, 120, std::clamp(Width() - 320 - 60 - 6560, 600, 2400)}});
  // clang-format on
  narrowRow_.Apply(p_, narrow, RoutineRowPlaces());
  // The second row of dates lies 360 below the first (450 against 90), so the bar grows from 420
  // to 780.
  Step(p_, [&] { Picture5.SetHeight(narrow ? 2 * kDateRowHeight - 60 : kDateRowHeight); });
}

// The routine's row closed up: each caption and value as wide as its text
// (a value at least as wide as a short number), the task type's value
// taking what is left before its edit mark at the fields' right.
std::vector<core::NarrowPlaces::Place> frmMax::RoutineRowPlaces() {
  // The widths come from the captions of the moment: after a routine, task or type text changes,
  // the row fits again only once the layout has run.
  const ui::Driver& d = p_.Driver();
  const int px = std::max(1, d.TwipsPerPixelX());
  // Measures in the label's own font, as the values are bold and the captions are not. Two spare
  // pixels keep rounding from cutting off the last letter.
  const auto fit = [&](const ui::Label& l, int least) {
    const double text = d.TextWidth(l.GetFont(), l.Caption());
    return std::max(least, static_cast<int>(std::ceil(text)) + 2 * px);
  };
  struct Part {
    ui::Label* label;
    int least, gap;  // the gap after it
  };
  // In the order they stand in the row. Label35 must stay last, because the code after the loop
  // takes the last place as the task type's value.
  const Part parts[] = {{&Label16, 600, 120}, {&Label14, 0, 60},    {&Label24, 600, 120},
                        {&Label15, 0, 60},    {&Label17, 800, 120}, {&Label18, 0, 60},
                        {&Label35, 800, 40}};
  std::vector<core::NarrowPlaces::Place> out;
  // Starts after the "Routine #" caption, which keeps its place and ends at 1500. A routine number
  // needing only 450 still gets 600, so the next caption starts at 1560 + 600 + 120 = 2280.
  int x = 1560;
  for (const Part& part : parts) {
    const int width = fit(*part.label, part.least);
    out.push_back({part.label, x, 420, width});
    x += width + part.gap;
  }
  // The furthest right the edit mark may stand: the body's width (the window less 320), less a
  // margin of 60 and the mark itself. At a width of 9000 and a mark of 285 that is 8335.
  const int markLeft = Width() - 320 - 60 - picTypeEdit.Width();
  // A long task type is cut to end 40 before that limit, but keeps at least 600. This comes before
  // the mark is added, while the last place is still the value's.
  out.back().width = std::max(600, std::min(out.back().width, markLeft - 40 - out.back().left));
  // The mark follows 40 behind a short value and stops at the limit behind a long one.
  out.push_back(
      {&picTypeEdit, std::min(markLeft, out.back().left + out.back().width + 40), 405, 285});
  return out;
}

// The priority row, the tabs and the panels below the fields: a body too
// short for useful panels closes them up, and the tabs share a width
// narrower than designed.
void frmMax::LayOutBody(bool narrow) {
  // At the designed height 2935 is left for the panels and nothing moves. A body of 4000 would
  // leave 1100, under 1500, so everything moves up 470 and the panels get 1570.
  const int up = Picture21.Height() - kPanelTop - 100 < kShortPanel ? kCloseUp : 0;
  Step(p_, [&] { Picture10.SetTop(kPriorityTop - up); });
  ui::PictureBox* tabs[] = {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30};
  ui::Label* labels[] = {&Label10, &Label11, &Label12, &Label13, &Label32};
  // A body of 8680 gives tabs of (8680 - 240) / 5 = 1688, ending at 8560, which leaves the same
  // 120 on the right as on the left.
  const int tab = narrow ? std::min(2100, (Picture21.Width() - 240) / 5) : 2100;
  for (int i = 0; i < 5; ++i) {
    Step(p_, [&] { tabs[i]->Move(120 + i * tab, kTabTop - up, tab, tabs[i]->Height()); });
    Step(p_, [&] { labels[i]->SetWidth(tab); });
  }
  const int top = kPanelTop - up;
  const int panelHeight = Picture21.Height() - top - 100, panelWidth = Picture21.Width() - 260;
  // Hidden panels are moved as well, so ShowTab only has to switch visibility.
  for (ui::PictureBox* panel : {&Picture7, &Picture22, &Picture23, &Picture24, &Picture25})
    Step(p_, [&] { panel->Move(panel->Left(), top, panelWidth, panelHeight); });
  // These two boxes fill their panels and hold the fields; left at the old size they would cut off
  // fields in a larger panel.
  for (ui::PictureBox* inside : {&Picture9, &Picture6})
    Step(p_, [&] { inside->Move(inside->Left(), inside->Top(), panelWidth, panelHeight); });
  Step(p_, [&] {
    Picture15.Move(Picture7.Width() - Picture15.Width(), Picture7.Height() - Picture15.Height());
  });
  for (ui::TextBox* memo : {&Text1, &Text2, &Text3}) {
    Step(p_, [&] { memo->Move(memo->Left(), memo->Top(), panelWidth - 310, panelHeight - 550); });
  }
}

// The row of buttons shares the room left of the "Maximize" box.
void frmMax::LayOutButtons() {
  ui::CommandButton* row[] = {&Command18, &Command19, &Command8,  &Command2,
                              &Command11, &Command21, &Command13, &Command14,
                              &Command15, &Command17, &Command3,  &Command7};
  // The room runs from 120 to 60 before the "Maximize" box, plus the gap the last button does not
  // need. At a window width of 9000 the box is at 6940, giving a step of 566 and buttons of 526,
  // the last ending at 6872. The 12 here and in the loop must equal the number of buttons in the
  // row.
  const int pitch = std::min(640, (Check3.Left() - 60 - 120 + 40) / 12);
  for (int i = 0; i < 12; ++i)
    Step(p_, [&] { row[i]->Move(120 + i * pitch, 60, pitch - 40, row[i]->Height()); });
}

bool frmMax::MultiItem() const {
  return picMulti.Visible();
}

// Sets the colour, the bar and, when asked, the status line; the percentage text in Label30 is not
// written here.
void frmMax::ShowCompletion(double percent, bool statusLine) {
  const bool over = percent > 100, reached = percent == 100;
  // The two uses differ at exactly 100: with the status line it still counts as reached and stays
  // blue, without it 100 is already red.
  Step(p_, [&] { Label30.SetBackColor(over || (!statusLine && percent >= 100) ? kRed : kBlue); });
  if (percent >= 100) {
    // From 100 up the fill stays at 0, covering the whole frame; a higher figure would push it out
    // to the right and uncover the left end.
    Step(p_, [&] { Picture19.SetLeft(0); });
  } else {
    Step(p_, [&] {
      // With a frame and fill of 3000, 25 percent gives 25 * 30 - 3000 = -2250, so 750 of the fill
      // shows.
      Picture19.SetLeft(static_cast<int>(
          std::nearbyint(percent * (Picture18.Width() / 100.0) - Picture19.Width())));
    });
  }
  // Without the status line, Label40 keeps whatever it said before.
  if (!statusLine) return;
  const char* text = over      ? "You have exceeded the time estimated for this task."
                     : reached ? "You have reached the estimate for this task."
                               : "Cumulative work time is below estimate.";
  Step(p_, [&] { Label40.SetCaption(text); });
}
