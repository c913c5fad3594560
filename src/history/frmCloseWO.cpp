// The Close Work Order window's design, its load and activation (the
// pictures, the code lists, the closing status and the timespan state) and
// its opener.
#include "history/frmCloseWO.h"

#include <cmath>

#include "core/failure.h"
#include "core/frmAbout.h"
#include "core/frmMain.h"
#include "core/log_window_hooks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "history/shown_date.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/order_codes.h"
#include "workorders/work_request.h"

namespace {

using ui::kNavy;
using ui::kWhite;
// Marks the downtime boxes while they are disabled; Form_Activate sets them back to white when it
// enables them again.
constexpr ui::Color kLocked = ui::RGB(224, 224, 224);

// A caption before a value, right-aligned against it.
void Prompt(ui::Label& label, ui::Control& panel, const char* text, int left, int top, int width) {
  // The right edge is left + width, and the value beside it starts 60 twips further on: "Date
  // Due:" ends at 2520 + 1380 = 3900 and its value stands at 3960. Moving one of the two means
  // moving the other.
  d(label).In(panel).Caption(text).Clear().Align(ui::vbRightJustify).At(left, top, width, 255);
}

// A value shown beside its caption.
void Value(ui::Label& label, ui::Control& panel, int left, int top, int width) {
  d(label).In(panel).Clear().Bold().Fore(kNavy).At(left, top, width, 255);
}

}  // namespace

// The design steps come before the binding, so setting captions, texts and pictures runs no
// handler of this window. Lists, dates and status are left to Form_Load and Form_Activate.
frmCloseWO::frmCloseWO(core::Program& p) : Form(p.Driver(), "frmCloseWO"), p_(p) {
  SetCaption("Close Work Order");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 10260, 8880);
  DesignHeader();
  DesignSummary();
  DesignEntry();
  DesignPanes();
  BindHandlers();
  BindKeys();
}

// clang-format off
void frmCloseWO::DesignHeader() {
  d(Picture12).Border(0).At(0, 0, 10260, 1080);
  d(Picture2).In(Picture12).Border(0).At(8160, 120, 1815, 780);
  d(Picture3).In(Picture2).Border(0).At(0, 0, 1815, 780);
  d(Label1).In(Picture12).Caption("Work Order #").Clear().Bold().At(240, 150, 1380, 255);
  d(Label9).In(Picture12).Clear().Bold().Size(14).Fore(kNavy).At(240, 420, 2160, 375);
  Prompt(Label2, Picture12, "Date Due:", 2520, 150, 1380);
  Value(Label27, Picture12, 3960, 150, 1500);
  Prompt(Label3, Picture12, "Today's Date:", 2520, 450, 1380);
  Value(Label29, Picture12, 3960, 450, 1500);
  Prompt(Label4, Picture12, "Closing Status:", 5460, 150, 1380);
  // The status and history pictures are see-through on the header's fading
  // white, so their boxes take white rather than the face colour.
  d(picCloseState).In(Picture12).Border(0).Back(kWhite).AutoSize().At(6960, 120, 480, 480);
  // Stays hidden until Form_Activate finds a number of days to show; an order that is on time or
  // within the tolerance leaves it hidden.
  d(Label32).In(Picture12).Clear().Bold().Fore(ui::RGB(192, 0, 0)).Hidden().At(6960, 660, 1140, 255);

  d(Picture9).Border(0).At(0, 1080, 10260, 705);
  Prompt(Label5, Picture9, "Item Type:", 120, 90, 1140);
  Value(Label21, Picture9, 1320, 90, 2400);
  Prompt(Label6, Picture9, "Item:", 120, 390, 1140);
  d(Label22).In(Picture9).Clear().Bold().Fore(ui::RGB(0, 0, 255))
      .Tip("The item; click for its associations.").At(1320, 390, 7800, 255);
  Label22.SetFontUnderline(true);
  d(Picture6).In(Picture9).Border(0).Back(kWhite)
      .Tip("View the closed work orders of this item.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("history"))).At(9540, 210, 240, 240);
  d(lblTaskType).In(Picture9).Hidden().At(4200, 90, 1500, 255);
}

void frmCloseWO::DesignSummary() {
  d(Picture1).Border(1).Back(ui::RGB(236, 240, 244)).At(120, 1890, 4920, 2535);
  Prompt(Label7, Picture1, "Parts to be consumed:", 60, 120, 2340);
  Value(Label12, Picture1, 2460, 120, 2340);
  Prompt(Label8, Picture1, "Project:", 60, 420, 2340);
  Value(Label19, Picture1, 2460, 420, 2340);
  Label19.SetToolTipText("Click to view the whole project name.");
  Prompt(Label10, Picture1, "Completion Percentage:", 60, 720, 2340);
  Value(Label17, Picture1, 2460, 720, 2340);
  Prompt(Label34, Picture1, "Estimated Time:", 60, 1020, 2340);
  Value(Label36, Picture1, 2460, 1020, 2340);
  Prompt(Label11, Picture1, "Actual Time Worked:", 60, 1320, 2340);
  Value(Label48, Picture1, 2460, 1320, 2340);
  Prompt(Label14, Picture1, "Total Downtime Recorded:", 60, 1620, 2340);
  Value(Label52, Picture1, 2460, 1620, 2340);
  d(Label13).In(Picture1).Clear().Wrap().Fore(ui::RGB(192, 0, 0))
      .Caption("             If any assigned parts were not used, remove them before closing work order.")
      .At(60, 1935, 4740, 495);
  for (ui::Label* total : {&Label23, &Label24, &Label25}) d(*total).In(Picture1).Hidden().At(0, 0, 600, 255);
}

void frmCloseWO::DesignEntry() {
  d(Picture5).Border(1).At(5160, 1890, 4860, 1380);
  Prompt(Label15, Picture5, "Enter time worked:", 60, 165, 2100);
  d(Text4).In(Picture5).Align(ui::vbRightJustify).Tip("Hours worked.").At(2220, 120, 600, 315);
  d(Label16).In(Picture5).Caption("hrs").Clear().At(2860, 165, 360, 255);
  d(Text5).In(Picture5).Align(ui::vbRightJustify).Tip("Minutes worked.").At(3240, 120, 480, 315);
  d(Label18).In(Picture5).Caption("min").Clear().At(3760, 165, 360, 255);
  Prompt(Label20, Picture5, "Downtime experienced:", 60, 525, 2100);
  d(Text1).In(Picture5).Align(ui::vbRightJustify).Tip("Hours of downtime.").At(2220, 480, 600, 315);
  d(Label26).In(Picture5).Caption("hrs").Clear().At(2860, 525, 360, 255);
  d(Text2).In(Picture5).Align(ui::vbRightJustify).Tip("Minutes of downtime.").At(3240, 480, 480, 315);
  d(Label28).In(Picture5).Caption("min").Clear().At(3760, 525, 360, 255);
  // Has no picture of its own yet. Form_Activate copies one in from picActive or picLink,
  // depending on the timespan state, before it shows the box.
  d(picTS).In(Picture5).Border(0).Hidden().Tip("A downtime timespan runs on this item.")
      .At(4260, 495, 285, 285);
  // These two boxes are never shown by the code here: they only hold the two timespan pictures,
  // loaded once so that each activation can copy from them.
  d(picActive).In(Picture5).Hidden();
  d(picLink).In(Picture5).Hidden();
  core::StorePicture(p_, picActive, core::kPicTimespanOwn);
  core::StorePicture(p_, picLink, core::kPicTimespanOther);
  d(Check1).In(Picture5).Caption("Set Downtime to equal time worked.")
      .Tip("Copies the time worked into the downtime.").At(240, 900, 4500, 315);
  // Only the minutes boxes are held to two characters; the hours boxes Text4 and Text1 get no
  // limit here.
  Text5.SetMaxLength(2);
  Text2.SetMaxLength(2);

  d(Picture10).Border(1).At(5160, 3330, 4860, 1095);
  Prompt(Label30, Picture10, "Failure Mode:", 60, 165, 1260);
  // Style 2 is a drop-down list without free typing, so the text can only be one of the loaded
  // entries or blank. The same holds for Combo1 and Combo12.
  d(Combo5).In(Picture10).Style(2).Tip("Failure mode (F2 opens the code lookup).").At(1380, 120, 2880, 315);
  d(Command11).In(Picture10).Caption("...").Tip("Failure mode lookup (F2).").At(4320, 120, 420, 315);
  Prompt(Label33, Picture10, "Root Cause:", 60, 585, 1260);
  d(Combo1).In(Picture10).Style(2).Tip("Root cause (F2 opens the code lookup).").At(1380, 540, 2880, 315);
  d(Command1).In(Picture10).Caption("...").Tip("Root cause lookup (F2).").At(4320, 540, 420, 315);
}

void frmCloseWO::DesignPanes() {
  // The closing comments show first: their tab is lit.
  d(Picture27).Border(0).Tip("Closing comments.")
      .Picture(core::ProgramPicture(p_, core::kPicTabLight)).At(120, 4560, 240, 240);
  d(Label39).Caption("Closing Comments").Clear().Bold().At(420, 4560, 1800, 255);
  d(Picture26).Border(0).Tip("The activity log of this work order.")
      .Picture(core::ProgramPicture(p_, core::kPicTabNoLight)).At(2340, 4560, 240, 240);
  d(Label42).Caption("Activity Log History").Clear().Bold().At(2640, 4560, 2100, 255);
  d(Label31).Caption("Describe the work performed to close this work order:").Clear()
      .Tip("Click to zoom the text.").At(120, 4890, 7800, 255);
  d(txtWorkTrail).Tip("The work performed.").At(120, 5160, 9900, 2220);
  txtWorkTrail.SetMultiLine(true);
  txtWorkTrail.SetScrollBars(ui::vbVertical);
  // Lies on exactly the same rectangle as txtWorkTrail, so only one of the two may be visible at a
  // time. It starts hidden to match the lit comments tab, and it is locked because the log is only
  // read here.
  d(Text3).Hidden().At(120, 5160, 9900, 2220);
  Text3.SetMultiLine(true);
  Text3.SetScrollBars(ui::vbVertical);
  Text3.SetLocked(true);
  d(Picture17).Border(0).Tip("Add the closure message to the comments.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("edit"))).At(9660, 4800, 360, 330);

  // The user list and the closing date sit inside this panel and appear or vanish with it.
  // Form_Load shows it to override users; Label35 is filled with a date even while the panel is
  // hidden.
  d(Picture14).Border(0).Hidden().At(120, 7470, 6000, 360);
  Prompt(Label37, Picture14, "User:", 0, 45, 600);
  d(Combo12).In(Picture14).Style(2).Tip("The user in whose name the work order is closed.")
      .At(660, 0, 3060, 315);
  Prompt(Label38, Picture14, "Date:", 3780, 45, 600);
  d(Label35).In(Picture14).Clear().Bold().Fore(ui::RGB(0, 0, 255))
      .Tip("The closing date; click to change it.").At(4440, 45, 1500, 255);
  Label35.SetFontUnderline(true);

  d(cmdLogWork).Caption("&Log").Tip("Log work against this work order.").At(120, 7920, 1215, 435);
  // A doubled ampersand shows as one, while a single one marks the access key: the button reads
  // "Tools & Parts" and answers to Alt+T.
  d(Command14).Caption("&Tools && Parts").Tip("Tools and parts of this work order.")
      .At(1440, 7920, 1515, 435);
  d(cmdSave).Caption("&Save").Tip("Close the work order.").At(7545, 7920, 1215, 435);
  d(cmdExit).Caption("E&xit").Tip("Leave without closing.").At(8805, 7920, 1215, 435);
}
// clang-format on

void frmCloseWO::BindHandlers() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  // Hours and minutes make up one duration, so both boxes of a pair run the same handler,
  // whichever was edited.
  Text4.Change = [this] { TimeWorked_Change(); };
  Text5.Change = [this] { TimeWorked_Change(); };
  Text1.Change = [this] { Downtime_Change(); };
  Text2.Change = [this] { Downtime_Change(); };
  Check1.Click = [this] { Check1_Click(); };
  // Each tab is a picture and a label, and both run the same method. A tab that is to be switched
  // off must therefore have both disabled, as ShowCloseWO does for the activity log.
  Label39.Click = [this] { ShowComments(); };
  Picture27.Click = [this] { ShowComments(); };
  Label42.Click = [this] { ShowActivity(); };
  Picture26.Click = [this] { ShowActivity(); };
  Label31.Click = [this] { Label31_Click(); };
  Label19.Click = [this] { Label19_Click(); };
  Picture17.Click = [this] { Picture17_Click(); };
  Label35.Click = [this] { Label35_Click(); };
  Label22.Click = [this] { Label22_Click(); };
  Picture6.Click = [this] { Picture6_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command14.Click = [this] { Command14_Click(); };
  cmdExit.Click = [this] { cmdExit_Click(); };
  cmdLogWork.Click = [this] { cmdLogWork_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
}

// Fills what stays the same while the window is open; whatever can change while another window is
// in front is refreshed in Form_Activate. The codes to preselect come from the main window's
// labels, not from the presets.
void frmCloseWO::Form_Load() {
  core::Program& p = p_;
  for (ui::PictureBox* shade : {&Picture9, &Picture5, &Picture10, &Picture12})
    core::Guard(p, [&] { shade->SetPicture(core::FadePicture(p)); });
  history::LoadCloseStaff(p);
  // Null when the main window is not loaded; both code lists are then loaded with an empty code to
  // select.
  frmMain* m = p.IfLoaded<frmMain>();
  workorders::LoadCodeList(p, Combo5, "Select * from FailCode", "FailCode",
                           m ? m->lblFail.Caption() : "");
  workorders::LoadCodeList(p, Combo1, "Select * from RCFACode", "RCFACode",
                           m ? m->lblRCFA.Caption() : "");
  // Must follow both list loads, as it takes the codes from what the lists now show. Taken
  // earlier, it would record other values, and the save would mistake an untouched code for one
  // the user changed.
  codes = workorders::PaneCodes(p, vb::Trim(Combo5.Text()), vb::Trim(Combo1.Text()));
  ShowClosureButton();
  core::Guard(p, [&] { Picture14.SetVisible(p.UserOverride); });
  // With large fonts the summary panel keeps its own light colour (a plain
  // grey there stood out from every other panel of the window); only the
  // logo's frame moves.
  core::Guard(p, [&] {
    // Twelve twips per pixel is 120 dots per inch (1440 / 12), the large-font setting.
    if (p.Driver().TwipsPerPixelX() != 12) return;
    Picture1.SetPicture(ui::Picture());
    // Shifts the frame 200 twips to the right of its designed place: 8360 + 1815 = 10175, still
    // inside the panel's width of 10260.
    Picture2.Move(8360, 370);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
}

// The message must be switched on, and if it is limited to administrators, the user must be an
// administrator or an approver. With CloseMsgOn = 1 and CloseMsgAdminOnly = 1, an ordinary user
// gets no button; with CloseMsgAdminOnly = 0, everyone does.
void frmCloseWO::ShowClosureButton() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  // Starts as false, so a failure while the settings or rights are read leaves the button hidden.
  bool shown = false;
  core::Guard(p, [&] {
    shown = s.CloseMsgOn != 0 &&
            (s.CloseMsgAdminOnly == 0 || core::IsAdministrator(p) || core::IsApprover(p));
  });
  core::Guard(p, [&] { Picture17.SetVisible(shown); });
}

// Runs whenever the window becomes active, also on the return from a window opened on top of it.
// Each step must therefore bear being repeated and must not overwrite what the user has entered.
void frmCloseWO::Form_Activate() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] {
    const double size = vb::Val(s.MemoFontSize);
    txtWorkTrail.SetFontSize(size);
    Text3.SetFontSize(size);
  });
  const std::string today = vb::Format(vb::Variant(vb::Today()), p.Flags.DateFmt);
  core::Guard(p, [&] { Label29.SetCaption(today); });
  // The closing date starts as today; a date the user picked stays when the
  // window comes back after another window.
  core::Guard(p, [&] {
    if (vb::Trim(Label35.Caption()).empty()) Label35.SetCaption(today);
  });

  core::Guard(p, [&] {
    // Both dates are read back from the captions, so Label29 has to be set before this point. The
    // status compares the due date with today, not with the closing date in Label35, so picking
    // another closing date does not change it.
    const history::ClosingStatus status =
        history::ClosingStatusOf(history::DateShown(p, Label29.Caption()),
                                 history::DateShown(p, Label27.Caption()), s.OnTimeVar);
    frmAbout& about = p.Form<frmAbout>();
    // The plain on-time picture is the default; each of the other three states replaces it below.
    ui::PictureBox* source = &about.picCloseOT;
    if (status.state == history::ClosingState::OnTimeStar) source = &about.picCloseOTStar;
    if (status.state == history::ClosingState::Late) source = &about.picCloseLate;
    if (status.state == history::ClosingState::Early) source = &about.picCloseEarly;
    picCloseState.SetPicture(source->GetPicture());
    Label32.SetCaption(status.days);
    Label32.SetVisible(!status.days.empty());
  });

  // The timespan state locks the downtime boxes.
  core::Guard(p, [&] {
    // The state is copied out of an inner block, so the recordset and the database are released
    // before the controls are changed.
    std::string state;
    {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs = db.OpenRecordset("Select TSActive from OpenWO where WONum = ?",
                                           {vb::Trim(Label9.Caption())});
      // An order without a row in OpenWO leaves the marker and the boxes as they are.
      if (rs.Eof()) return;
      state = vb::Trim(core::FieldText(rs.Value(0)));
    }
    // The boxes are enabled again explicitly, because an earlier activation may have locked them
    // for a timespan that has ended since. A state other than N, Y or A, such as a blank one,
    // changes nothing.
    if (state == "N") {
      picTS.SetVisible(false);
      for (ui::TextBox* box : {&Text1, &Text2}) {
        box->SetEnabled(true);
        box->SetBackColor(kWhite);
      }
    } else if (state == "Y" || state == "A") {
      // While a timespan runs, the downtime is not typed by hand. Y and A lock the boxes alike and
      // differ only in the marker: Y takes the picture in picActive, A the one in picLink.
      for (ui::TextBox* box : {&Text1, &Text2}) {
        box->SetEnabled(false);
        box->SetBackColor(kLocked);
      }
      picTS.SetPicture((state == "Y" ? picActive : picLink).GetPicture());
      picTS.SetVisible(true);
    }
  });
}

void frmCloseWO::Form_Unload(bool&) {
  // Without this reset the closed-by list would count as filled already, and the next opening
  // would not load it.
  p_.Get<core::PickLists>().EmpListBusy = 0;
}

namespace history {

// The days reported are those beyond the tolerance, not those since the due date. Due on the 10th,
// closed on the 13th with a tolerance of 1: d = -3, m = 3 - 1 = 2, so the order is Late with "+2
// DAYS".
ClosingStatus ClosingStatusOf(std::optional<vb::Date> today, std::optional<vb::Date> due,
                              int onTimeVar) {
  // Stays 0 when either date is missing or unreadable, so such an order counts as on time.
  long d = 0;
  // DateValue drops the time of day, so an order due later on the same day gives 0 and not a part
  // of a day.
  if (today && due)
    d = std::lround(vb::DateValue(vb::Variant(*due)).serial -
                    vb::DateValue(vb::Variant(*today)).serial);
  const long m = std::labs(d) - onTimeVar;
  // Has to come before the tolerance test: with d = 0 and a tolerance of 0 or more, m is below 1
  // as well, and an order closed on its very due date would get the star.
  if (d == 0) return {ClosingState::OnTime, ""};
  // Covers both directions, as m is built from the absolute difference. With a tolerance of 2, an
  // order two days early or two days late gives m = 0 and gets the star; at three days m is 1 and
  // it no longer does.
  if (m < 1) return {ClosingState::OnTimeStar, ""};
  if (d < 0) return {ClosingState::Late, m == 1 ? "+1 DAY" : "+" + std::to_string(m) + " DAYS"};
  return {ClosingState::Early, m == 1 ? "-1 DAY)" : "-" + std::to_string(m) + " DAYS"};
}

// All presets must be in place before Show: Form_Activate looks up the timespan by the number in
// Label9 and works out the status from the due date in Label27.
void ShowCloseWO(core::Program& p, const core::CloseWOPresets& c) {
  core::Guard(p, [&] { p.Get<core::LogWindowHooks>().unloadLog(); });
  frmCloseWO* f = nullptr;
  // A failure to create the window ends in the Guard and leaves the pointer null, so nothing below
  // touches a missing window.
  core::Guard(p, [&] { f = &p.Form<frmCloseWO>(); });
  if (!f) return;
  // Pairs each label with the preset of the same name. The table holds pointers into the caller's
  // presets, which is enough because it is used up before this function returns.
  const std::pair<ui::Label*, const std::string*> labels[] = {
      {&f->Label9, &c.Label9},   {&f->Label27, &c.Label27}, {&f->Label36, &c.Label36},
      {&f->Label48, &c.Label48}, {&f->Label52, &c.Label52}, {&f->Label17, &c.Label17},
      {&f->Label23, &c.Label23}, {&f->Label24, &c.Label24}, {&f->Label25, &c.Label25},
      {&f->Label19, &c.Label19}, {&f->Label12, &c.Label12}, {&f->Label21, &c.Label21},
      {&f->Label22, &c.Label22}};
  // One Guard for each label, so a caption that fails does not keep the rest from being set.
  for (const auto& [label, text] : labels) core::Guard(p, [&] { label->SetCaption(*text); });
  core::Guard(p, [&] { f->Text3.SetText(c.Text3); });
  if (c.noLogHistory) {
    core::Guard(p, [&] { f->Label42.SetEnabled(false); });
    core::Guard(p, [&] { f->Picture26.SetEnabled(false); });
  }
  // This preset is optional; without it the label keeps the caption it has.
  if (c.lblTaskType) core::Guard(p, [&] { f->lblTaskType.SetCaption(*c.lblTaskType); });
  if (c.hideEstimate) {
    core::Guard(p, [&] { f->Label34.SetVisible(false); });
    core::Guard(p, [&] { f->Label36.SetVisible(false); });
  }
  // Modal, so the call returns only when the window is closed or hidden; a preset set after this
  // line would come too late for the user.
  core::Guard(p, [&] { f->Show(ui::vbModal); });
}

}  // namespace history
