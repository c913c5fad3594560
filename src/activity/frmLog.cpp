// The activity log window's design, its load, its lists and its commands,
// and its opener.
#include "activity/frmLog.h"

#include <algorithm>
#include <map>
#include <vector>

#include "activity/frmTimer.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/shown_date.h"
#include "history/viewer_links.h"
#include "jet/database.h"
#include "jet/where.h"
#include "queue/views.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmTools.h"
#include "workorders/order_codes.h"
#include "workorders/request_hooks.h"
#include "workorders/woparts.h"
#include "workorders/work_request.h"

namespace {

using ui::kNavy;
// Builds the window in which a user logs work on an order, fills its lists and carries out its
// lesser commands. ShowLog is the way in: it fetches the form, applies the caller's presets, loads
// the item list for an order with several items and shows the window modally. Form_Load sets what
// is the same for each caller, such as the rights, staff and code lists. Several labels hold data
// as well as showing it, among them the order number and item, and the handlers read them back.
// The staff list is guarded by a shared busy flag that opening and unloading clear.
constexpr ui::Color kLogGrey = ui::RGB(224, 224, 224);
using ui::kWhite;
// Stands in the item label in place of a single item. Label22_Click compares with it to choose
// where the link leads, so the callers' text must match it exactly.
constexpr const char* kMultiItem = "MULTIPLE ITEM TASK";
// The middle dot of composed lines, U+00B7.
constexpr const char* kDot = "\xC2\xB7";

constexpr core::Failure kStaffFail{"PV186", "Retrieval Failure",
                                   "Could not retrieve data from database."};
constexpr core::Failure kItemsFail{"PV366", "Retrieval Failure",
                                   "Could not retrieve data from database."};

using vb::Blank;

void Prompt(ui::Label& label, ui::Control& panel, const char* text, int left, int top, int width) {
  d(label).In(panel).Caption(text).Clear().Align(ui::vbRightJustify).At(left, top, width, 255);
}

// Takes the identifier from a text such as "P-1 : Pump", giving "P-1". Without a colon the whole
// text counts, trimmed.
std::string LogBeforeColon(const std::string& text) {
  const size_t colon = text.find(':');
  return vb::Trim(colon == std::string::npos ? text : text.substr(0, colon));
}

// The descriptions of `items` (in capitals) in an add-in's file, by item;
// none when the add-in is not installed or its file cannot be read.
std::map<std::string, std::string> Descriptions(core::Program& p, const std::string& folder,
                                                const char* file, const char* select,
                                                const char* columnIn,
                                                const std::vector<std::string>& items) {
  std::map<std::string, std::string> out;
  // With no items there is nothing to ask for, so the add-in's file is not even opened.
  if (items.empty() || Blank(folder)) return out;
  core::Guard(p, [&] {
    jet::Where w;
    // The items go in as parameters, so quotes in an item cannot break the statement. The SQL and
    // the parameters must come from the same object to match.
    w.And(columnIn, items);
    jet::Database db = p.OpenFile(folder, file);
    jet::Recordset rs = db.OpenRecordset(select + w.Sql(), w.Params());
    // Keys are trimmed and put in capitals, the same way the caller prepares its items, or the
    // lookups would miss. When an item comes twice, its first description stays.
    for (; !rs.Eof(); rs.MoveNext())
      out.emplace(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))), core::FieldText(rs.Value(1)));
  });
  return out;
}

}  // namespace

// Sets the frame, designs the three parts and binds the handlers last, when the controls have
// their first values and can no longer set off a handler by being designed.
frmLog::frmLog(core::Program& p) : Form(p.Driver(), "frmLog"), p_(p) {
  SetCaption("Activity Log");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 11025, 8760);
  DesignHeader();
  DesignEntry();
  DesignPanels();
  BindHandlers();
  BindKeys();
}

// clang-format off
void frmLog::DesignHeader() {
  d(Picture12).Border(0).At(0, 0, 11025, 1260);
  d(Label1).In(Picture12).Caption("Work Order #").Clear().Bold().At(240, 150, 1380, 255);
  d(Label9).In(Picture12).Caption("000000").Clear().Bold().Size(14).Fore(kNavy).At(240, 420, 2160, 375);
  Prompt(Label2, Picture12, "Item Type:", 2520, 150, 1140);
  d(Label21).In(Picture12).Caption("--").Clear().Bold().Fore(kNavy).At(3720, 150, 3000, 255);
  Prompt(Label3, Picture12, "Item:", 2520, 450, 1140);
  d(Label22).In(Picture12).Caption("--").Clear().Fore(ui::RGB(0, 0, 255))
      .Tip("The item; click for its associations.").At(3720, 450, 5100, 255);
  // The underline marks the item as a link, as with the date further down.
  Label22.SetFontUnderline(true);
  // The history picture is see-through on the header's fading white.
  d(Picture6).In(Picture12).Border(0).Back(kWhite)
      .Tip("View the closed work orders of this item.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("history"))).At(3780, 840, 240, 240);
  // Hidden labels that carry values for the entry. ShowLog writes the task type here when the
  // caller gives one.
  d(lblTaskType).In(Picture12).Hidden().At(4200, 780, 1500, 255);
  // "0" stands for a plain entry. ShowLog sets it to "1" when the entry also closes the order.
  d(lblClose).In(Picture12).Caption("0").Hidden().At(5760, 780, 300, 255);
  d(Picture3).In(Picture12).Border(0).At(9100, 120, 1815, 780);
  d(Label25).In(Picture12).Caption("  M U L I T I P L E     I T E M   ").Clear().Bold()
      .Fore(ui::RGB(192, 0, 0)).Hidden().At(6960, 960, 3960, 255);
  d(Picture17).In(Picture12).Border(0).Hidden().Back(ui::RGB(192, 0, 0)).At(4200, 810, 2640, 360);
  d(Label17).In(Picture17).Caption("Multi-Item Work Order Closure").Clear().Bold()
      .Fore(kWhite).Align(ui::vbCenter).At(0, 60, 2640, 255);

  // Covers the right part of the entry box. That box starts at 120, so ShowLog must be given a
  // width of at most 6720 for the two not to overlap.
  d(picMulti).Border(1).Hidden().At(6840, 1320, 3945, 2820);
  d(Label16).In(picMulti).Caption("Apply this log to the following items:").Clear().Bold()
      .Hidden().At(60, 60, 3780, 255);
  d(List1).In(picMulti).Tip("The items this entry applies to.").At(60, 360, 3780, 1740);
  // Several items can be selected at a time, which the All, None and Invert buttons rely on.
  List1.SetMultiSelect(1);
  d(Command7).In(picMulti).Caption("All").Tip("Select every item.").At(60, 2160, 780, 315);
  d(Command8).In(picMulti).Caption("None").Tip("Clear the selection.").At(900, 2160, 780, 315);
  d(Command9).In(picMulti).Caption("Invert").Tip("Invert the selection.").At(1740, 2160, 780, 315);
  d(Check3).In(picMulti).Caption("Use Defined Estimate(s)")
      .Tip("Each item receives its defined estimate as time worked.").At(60, 2460, 3780, 285);
}

void frmLog::DesignEntry() {
  d(Picture5).Border(0).At(120, 1320, 10575, 2820);
  d(Label4).In(Picture5).Caption("Describe the work that was performed:").Clear().Bold()
      .At(0, 0, 6000, 255);
  d(txtWorkTrail).In(Picture5).Tip("The work performed.").At(0, 300, 10575, 2520);
  txtWorkTrail.SetMultiLine(true);
  txtWorkTrail.SetScrollBars(ui::vbVertical);

  d(Picture7).Border(1).At(120, 4260, 5220, 1860);
  Prompt(Label5, Picture7, "Enter time worked:", 60, 165, 2100);
  d(Text4).In(Picture7).Align(ui::vbRightJustify).Tip("Hours worked.").At(2220, 120, 600, 315);
  d(Label6).In(Picture7).Caption("hrs").Clear().At(2860, 165, 360, 255);
  d(Text5).In(Picture7).Align(ui::vbRightJustify).Tip("Minutes worked.").At(3240, 120, 480, 315);
  d(Label7).In(Picture7).Caption("min").Clear().At(3760, 165, 360, 255);
  Prompt(Label8, Picture7, "Downtime experienced:", 60, 525, 2100);
  d(Text1).In(Picture7).Align(ui::vbRightJustify).Tip("Hours of downtime.").At(2220, 480, 600, 315);
  d(Label14).In(Picture7).Caption("hrs").Clear().At(2860, 525, 360, 255);
  d(Text2).In(Picture7).Align(ui::vbRightJustify).Tip("Minutes of downtime.").At(3240, 480, 480, 315);
  d(Label19).In(Picture7).Caption("min").Clear().At(3760, 525, 360, 255);
  // Hidden strokes over the downtime fields: the first two run corner to corner across the boxes,
  // the third through their prompt.
  for (ui::Line* line : {&Line1, &Line2, &Line3}) d(*line).In(Picture7).Hidden();
  // The ends follow the hours box: 2220 + 600 = 2820 and 480 + 315 = 795. Whoever moves the box
  // must move the line.
  Line1.SetX1(2220); Line1.SetY1(480); Line1.SetX2(2820); Line1.SetY2(795);
  Line2.SetX1(3240); Line2.SetY1(480); Line2.SetX2(3720); Line2.SetY2(795);
  Line3.SetX1(60); Line3.SetY1(645); Line3.SetX2(2160); Line3.SetY2(645);
  d(Check1).In(Picture7).Caption("Set Downtime to equal time worked.")
      .Tip("Copies the time worked into the downtime.").At(240, 900, 4800, 285);
  d(Check2).In(Picture7).Caption("Mark work order status as FINISHED.")
      .Tip("Marks the work order finished.").At(240, 1230, 4800, 285);
  // Three digits for hours and two for minutes, for the time worked and the downtime alike.
  Text4.SetMaxLength(3);
  Text5.SetMaxLength(2);
  Text1.SetMaxLength(3);
  Text2.SetMaxLength(2);

  d(Picture8).Border(1).At(5460, 4260, 5325, 1095);
  Prompt(Label20, Picture8, "Failure Mode:", 60, 165, 1260);
  // Style 2 is a list to choose from without free typing, so the text is one of the loaded codes.
  d(Combo5).In(Picture8).Style(2).Tip("Failure mode (F2 opens the code lookup).").At(1380, 120, 3300, 315);
  d(Command11).In(Picture8).Caption("...").Tip("Failure mode lookup (F2).").At(4740, 120, 420, 315);
  Prompt(Label23, Picture8, "Root Cause:", 60, 585, 1260);
  d(Combo1).In(Picture8).Style(2).Tip("Root cause (F2 opens the code lookup).").At(1380, 540, 3300, 315);
  d(Command2).In(Picture8).Caption("...").Tip("Root cause lookup (F2).").At(4740, 540, 420, 315);
}

void frmLog::DesignPanels() {
  d(Picture14).Border(0).Hidden().At(5460, 5460, 5325, 660);
  Prompt(Label24, Picture14, "User:", 0, 45, 600);
  d(Combo12).In(Picture14).Style(2).Tip("The user the entry is for.").At(660, 0, 4620, 315);
  Prompt(Label26, Picture14, "Date:", 0, 405, 600);
  d(Label10).In(Picture14).Clear().Bold().Fore(ui::RGB(0, 0, 255))
      .Tip("The log date; click to change it.").At(660, 405, 1800, 255);
  Label10.SetFontUnderline(true);

  d(Picture13).Border(1).Hidden().At(120, 6180, 10665, 1020);
  d(Label11).In(Picture13).Caption("TIMESPAN DOWNTIME").Clear().Bold().At(60, 60, 2400, 255);
  d(Command4).In(Picture13).Caption("ACTIVATE").Tip("Start or end the item's downtime timespan.")
      .At(60, 420, 1500, 375);
  d(Label12).In(Picture13).Caption("Activated On:").Clear().Align(ui::vbRightJustify)
      .At(1620, 480, 1560, 255);
  d(txtTimeSpan).In(Picture13).Tip("The moment the timespan starts or ends.").At(3240, 435, 2580, 315);
  txtTimeSpan.SetMaxLength(19);
  d(Command5).In(Picture13).Caption("SET").Tip("Set the timespan's moment.").At(5880, 420, 900, 375);
  // Starts disabled, so the moment cannot be set straight from the design state.
  Command5.SetEnabled(false);
  d(Label13).In(Picture13).Caption("0").Hidden().At(6840, 480, 300, 255);
  // As large as the panel it lies in, so showing it covers the timespan controls with its message.
  d(Picture16).In(Picture13).Border(0).Hidden().Back(ui::RGB(255, 255, 192)).At(0, 0, 10665, 1020);
  d(Label15).In(Picture16).Clear().Bold().Wrap().Fore(ui::RGB(192, 0, 0)).At(120, 180, 10380, 660);

  d(Picture19).Border(0).Hidden().Back(ui::RGB(255, 255, 192)).At(3600, 3300, 3840, 600);
  d(Label18).In(Picture19).Caption("Processing... please wait.").Clear().Bold()
      .Align(ui::vbCenter).At(0, 180, 3840, 255);

  d(chkKeepVisible).Caption("Keep log form visible after saving.")
      .Tip("The window stays open for the next entry.").At(120, 7320, 4200, 285);
  d(Command1).Caption("&History").Tip("The activity log history of this work order.")
      .At(120, 7740, 1215, 435);
  d(Command10).Caption("T&imer").Tip("The log timer.").At(1440, 7740, 1215, 435);
  d(Command14).Caption("&Tools && Parts").Tip("Tools and parts of this work order.")
      .At(2760, 7740, 1515, 435);
  d(cmdSave).Caption("&Save").Tip("Record this entry.").At(8280, 7740, 1215, 435);
  d(cmdExit).Caption("E&xit").Tip("Leave without saving.").At(9570, 7740, 1215, 435);
}
// clang-format on

void frmLog::BindHandlers() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Command7.Click = [this] { Command7_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Check3.Click = [this] { Check3_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command14.Click = [this] { Command14_Click(); };
  Label22.Click = [this] { Label22_Click(); };
  Picture6.Click = [this] { Picture6_Click(); };
  Label10.Click = [this] { Label10_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdExit.Click = [this] { cmdExit_Click(); };
}

void frmLog::BindKeys() {
  // The four time boxes share one set of key rules, which get the save command as a callback.
  core::TimeBoxKeys(p_, Text4, Text5, Text1, Text2, [this] { cmdSave_Click(); });
  txtWorkTrail.KeyPress = [](int& key) {
    // Setting the key to 0 swallows the character before it reaches the text.
    if (key == '|') key = 0;
  };
  Combo5.KeyDown = [this](int& key, int) {
    // The same as the "..." button beside the list.
    if (key == ui::vbKeyF2) Command11_Click();
  };
  Combo1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command2_Click();
  };
}

// Fills in what does not depend on the caller. The steps are guarded one by one, so that a picture
// that fails does not cost the user the lists.
void frmLog::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  for (ui::PictureBox* shade : {&Picture12, &Picture7, &Picture8})
    core::Guard(p, [&] { shade->SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  core::Guard(p, [&] { txtWorkTrail.SetFontSize(vb::Val(s.MemoFontSize)); });
  const std::string level = p.UserInfo.AccessLevel;
  // Level 2 may mark an order finished. Level 1 may do so when the setting RegStatusEdit is 1. For
  // everyone else the box stays disabled.
  finishAllowed = level == "2" || (level == "1" && s.RegStatusEdit == 1);
  core::Guard(p, [&] { Check2.SetEnabled(finishAllowed); });
  // Finds this window through the program and not through a parameter, so it works on the loaded
  // form alone.
  activity::LoadLogStaff(p);
  core::Guard(p,
              [&] { Label10.SetCaption(vb::Format(vb::Variant(vb::Today()), p.Flags.DateFmt)); });
  // The user and date fields can be seen by those with the override. The others keep the preset
  // name and today's date.
  core::Guard(p, [&] { Picture14.SetVisible(p.UserOverride); });
  core::Guard(p, [&] {
    // 12 twips to the pixel are 120 dots per inch, the large font setting. Other screens keep the
    // designed place.
    if (p.Driver().TwipsPerPixelX() != 12) return;
    // The logo moves within the header; the header itself, which holds the
    // order's number and item, stays across the window's top.
    PlaceHeaderPicture(9030, 360, 9030 - 40);
  });
  core::Guard(p, [&] { core::SetDropWidth(Combo12, 250); });
  core::Guard(p, [&] { List1.SetHorizontalExtent(1000); });
  // The codes of the order in the main window are handed over as the lists' first choice. Without
  // that window both start blank.
  frmMain* m = p.IfLoaded<frmMain>();
  workorders::LoadCodeList(p, Combo5, "Select * from FailCode", "FailCode",
                           m ? m->lblFail.Caption() : "");
  workorders::LoadCodeList(p, Combo1, "Select * from RCFACode", "RCFACode",
                           m ? m->lblRCFA.Caption() : "");
  // Must follow both list loads, since it reads the texts they have just chosen.
  codes = workorders::PaneCodes(p, Combo5.Text(), Combo1.Text());
  // A new window has recorded nothing yet. cmdExit_Click uses this flag to decide whether the main
  // window needs a refresh.
  saved = false;
}

// The places that large fonts and the closing commands give put the
// picture over the banner's line and the banner past the header's right
// edge: the banner would show cut or not at all. The picture keeps the
// distance above that line it has at design, and its logo is drawn again
// on the ground of its new place.
void frmLog::PlaceHeaderPicture(int left, int top, int bannerLeft) {
  constexpr int kAboveBanner = 60;
  // The header reaches past the window's inside on the right.
  const int right = std::min(Picture12.Width(), ScaleWidth() - Picture12.Left());
  // Pulls the banner left until it fits. It is 3960 wide, so with a right edge of 10900 a wish for
  // 8990 becomes 6940. It does not go below 0.
  Label25.SetLeft(std::max(0, std::min(bannerLeft, right - Label25.Width())));
  // With the banner at 960 and a picture 780 high the limit is 960 - 60 - 780 = 120, so a wish for
  // 360 becomes 120. Without the banner the wish holds.
  if (Label25.Visible()) top = std::min(top, Label25.Top() - kAboveBanner - Picture3.Height());
  // Comes after the banner's move, which may be needed even when the picture stays. Returning here
  // spares a second drawing of the logo.
  if (left == Picture3.Left() && top == Picture3.Top()) return;
  Picture3.Move(left, top);
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
}

// Brings the timespan controls into line each time the window becomes active, as when a dialog
// over it closes.
void frmLog::Form_Activate() {
  ApplyTimespanState();
}

void frmLog::Form_Unload(bool&) {
  // Frees the flag that LoadLogStaff sets, so that the next window loads its staff list again.
  p_.Get<core::PickLists>().EmpListBusy = 0;
}

// --- The item list ---

void frmLog::Command7_Click() {
  // Selecting entries can move the list's current line. It is noted here and put back after the
  // loop, unless there was none.
  const int current = List1.ListIndex();
  for (int i = 0; i < List1.ListCount(); ++i) List1.SetSelected(i, true);
  if (current >= 0) core::Guard(p_, [&] { List1.SetListIndex(current); });
}

void frmLog::Command8_Click() {
  const int current = List1.ListIndex();
  for (int i = 0; i < List1.ListCount(); ++i) List1.SetSelected(i, false);
  if (current >= 0) core::Guard(p_, [&] { List1.SetListIndex(current); });
}

void frmLog::Command9_Click() {
  const int current = List1.ListIndex();
  // Reads and writes one entry at a time, so each is turned round exactly once.
  for (int i = 0; i < List1.ListCount(); ++i) List1.SetSelected(i, !List1.Selected(i));
  if (current >= 0) core::Guard(p_, [&] { List1.SetListIndex(current); });
}

// With estimates in use the time comes from the items, so the time worked boxes are emptied and
// locked in grey. Clearing the check opens them again but does not bring the old figures back.
void frmLog::Check3_Click() {
  const bool estimates = Check3.Value() == ui::vbChecked;
  for (ui::TextBox* box : {&Text4, &Text5}) {
    core::Guard(p_, [&] {
      if (estimates) box->SetText("");
      box->SetEnabled(!estimates);
      box->SetBackColor(estimates ? kLogGrey : kWhite);
    });
  }
}

void frmLog::Check1_Click() {
  // Copies at the moment of ticking. Clearing the check leaves the downtime as it is.
  if (Check1.Value() != ui::vbChecked) return;
  core::Guard(p_, [&] { Text1.SetText(Text4.Text()); });
  core::Guard(p_, [&] { Text2.SetText(Text5.Text()); });
}

// --- Lookups, zoom, timer, parts, links ---

void frmLog::Command11_Click() {
  core::Program& p = p_;
  // The helper gets the list and the way to open the lookup, so this and the root cause lookup
  // differ in the code kind alone.
  core::LookupIntoList(p, Combo5, [&p] { p.Get<core::AdminLookupHooks>().showLookup2("FAIL"); });
}

void frmLog::Command2_Click() {
  core::Program& p = p_;
  core::LookupIntoList(p, Combo1, [&p] { p.Get<core::AdminLookupHooks>().showLookup2("CAUSE"); });
}

void frmLog::Command1_Click() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    frmMain* m = p.IfLoaded<frmMain>();
    frmDataZoom& zoom = p.Form<frmDataZoom>();
    zoom.SetCaption("Activity Log History");
    // The history comes from the text in the main window and is not read anew. Without that window
    // the zoom opens empty.
    zoom.Text1.SetText(m ? m->Text3.Text() : "");
    zoom.Show(ui::vbModal);
  });
}

void frmLog::Command10_Click() {
  core::Guard(p_, [&] { p_.Form<frmTimer>().Show(ui::vbModal); });
}

void frmLog::Command14_Click() {
  core::Program& p = p_;
  const std::string n = vb::Trim(Label9.Caption());
  // This window can stay open for long while others work on the same order, so its existence is
  // checked at the moment of the click.
  if (!core::WOExists(p, n)) {
    core::Guard(p, [&] {
      p.Driver().MsgBox(
          "Another user has already closed this work order; most likely during the time you "
          "were creating this log. Cannot view tools/parts.",
          ui::vbOKOnly | ui::vbCritical, "Work Order Closed");
    });
    return;
  }
  core::Guard(p, [&] { SetMousePointer(ui::vbHourglass); });
  frmMain* m = p.IfLoaded<frmMain>();
  // Prefers the number in the main window and falls back to the one shown here. The tools window
  // opens if the load succeeds.
  const bool loaded = workorders::LoadParts(p, m ? vb::Trim(m->Label24.Caption()) : n, 1);
  // Stands before the test of the result, so that the pointer goes back to normal after a failed
  // load too.
  core::Guard(p, [&] { SetMousePointer(ui::vbDefault); });
  if (!loaded) return;
  // Anyone may look. Administrators and holders of right 7 may change the tools and parts.
  const bool edit = core::IsAdministrator(p) || core::HasRight(p, 7);
  workorders::ShowTools(p, {.readOnly = !edit, .canEdit = edit, .saveOrder = true});
}

void frmLog::Label22_Click() {
  core::Program& p = p_;
  // Several items lead to the list of associations. A single item uses the main window's own link
  // by firing its button, so both places open the same thing.
  if (vb::Trim(Label22.Caption()) == kMultiItem) {
    frmMain* m = p.IfLoaded<frmMain>();
    const std::string routNum = m ? vb::Trim(m->Label16.Caption()) : "";
    core::Guard(p, [&] { p.Get<queue::QueueHooks>().showAssociations(routNum); });
    return;
  }
  frmMain* m = p.IfLoaded<frmMain>();
  if (!m) return;
  core::Guard(p, [&] { m->Command8.Fire(m->Command8.Click); });
}

void frmLog::Picture6_Click() {
  core::Program& p = p_;
  const std::string type = vb::Trim(Label21.Caption());
  // "--" is the text from the design, which means that no item type has been set.
  if (type.empty() || type == "--") return;
  if (!core::HasRight(p, 15)) return;
  // The label may hold the item with its description, and the history is looked up by the part
  // before the colon.
  history::ShowItemHistory(p, type, vb::UCase(LogBeforeColon(Label22.Caption())), true);
}

void frmLog::Label10_Click() {
  history::PickShownDate(p_, Label10, "PV289");
}

void frmLog::cmdExit_Click() {
  core::Program& p = p_;
  // More than 50 characters count as work worth asking about. Shorter texts are dropped without a
  // question.
  if (vb::Len(txtWorkTrail.Text()) > 50) {
    // Starts as No, so that the window stays open if the question cannot be shown.
    int answer = ui::vbNo;
    core::Guard(p, [&] {
      answer = p.Driver().MsgBox("Are you sure you want to exit without saving?",
                                 ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Abort Log?");
    });
    if (answer != ui::vbYes) return;
  }
  // Copied to a local before the unload, because the form's members should not be read after it.
  const bool wasSaved = saved;
  core::Guard(p, [&] { p.Get<workorders::RequestHooks>().closeMIRoutine(); });
  core::Guard(p, [&] { p.Get<workorders::RequestHooks>().unloadCloseWO(); });
  core::Guard(p, [&] { ui::Unload(*this); });
  if (!wasSaved) return;
  // Entries were saved from this window, so the order shown in the main one is out of date. The
  // row is marked again and then shown anew.
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] {
      m->MF1.SetCol(0);
      m->MF1.SetColSel(3);
    });
    core::Guard(p, [&] { core::ShowSelectedWO(p); });
  }
}

namespace activity {

// Writes one line of the item list in the form that ParseItemLine takes apart, so the two must
// change together. Item P-1, description Pump, resp "0", class MECH and assignee J give "P-1 :
// Pump (IH·MECH·J) - EQUIPMENT".
std::string MultiItemLine(const std::string& type, const std::string& item,
                          const std::string& description, const std::string& resp,
                          const std::string& cls, const std::string& assignee,
                          const std::string& contractor) {
  // Any number other than 0 means contracted work, marked CW with the contractor. Zero or a blank
  // means IH, with class and assignee.
  const bool contracted = vb::Val(resp) != 0;
  const std::string who = contracted ? std::string("(CW") + kDot + contractor
                                     : std::string("(IH") + kDot + cls + kDot + assignee;
  const std::string t = vb::UCase(vb::Trim(type));
  if (t == "EQUIPMENT" || t == "INVENTORY")
    return vb::Trim(item + " : " + description) + " " + who + ") - " + type;
  // Other types have no description to look up, so the bracket follows the colon directly, as in
  // "R-2 : (CW·X) - AREA".
  return item + " : " + who + ") - " + type;
}

// Gets the item, type and responsibility back from a line of the list, so the list needs no second
// store beside it.
ItemLine ParseItemLine(const std::string& line) {
  ItemLine l;
  l.item = LogBeforeColon(line);
  // Searches from the end, since items like P-1 hold dashes of their own. The last dash is the one
  // before the type.
  const size_t dash = line.rfind('-');
  l.type = vb::Trim(dash == std::string::npos ? line : line.substr(dash + 1));
  // Looks for the bracket together with the dot, so that the letters IH in a description are not
  // taken for the mark. Lines without it count as contracted.
  l.resp = line.find(std::string("(IH") + kDot) != std::string::npos ? "0" : "1";
  return l;
}

// Fills the user list once for each opening. ShowLog and Form_Unload clear the flag, and until
// then further calls return without reading.
void LoadLogStaff(core::Program& p) {
  frmLog* f = p.IfLoaded<frmLog>();
  if (!f) return;
  int& busy = p.Get<core::PickLists>().EmpListBusy;
  if (busy == 1) return;
  // Set before the read, so that a call arriving while the list is being filled does not start a
  // second fill.
  busy = 1;
  core::Retry(p, kStaffFail, [&] {
    // Clearing belongs inside the retried step, so that running it again does not list the names
    // twice.
    f->Combo12.Clear();
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = core::OpenEmployees(p, users);
    for (; !rs.Eof(); rs.MoveNext()) f->Combo12.AddItem(vb::UCase(core::FieldText(rs.Value(0))));
  });
  // After the names are in, the current user is chosen as the entry's owner.
  core::Guard(p, [&] { f->Combo12.SetText(p.UserInfo.FullName); });
  core::Guard(p, [&] {
    // With no names at all, after a failed read for instance, the list still offers one entry.
    if (f->Combo12.ListCount() > 0) return;
    f->Combo12.AddItem("SYSTEM");
  });
}

// Reads the order's items, then looks up the descriptions for equipment and inventory, and last
// builds the lines for the list.
void LoadLogMultiItems(core::Program& p, const std::string& routNum) {
  frmLog* f = p.IfLoaded<frmLog>();
  if (!f) return;
  core::Retry(p, kItemsFail, [&] {
    struct Row {
      std::string type, item, resp, cls, assignee, contractor;
    };
    // The rows are gathered first, and the block around the read closes the database before the
    // add-ins' files are opened.
    std::vector<Row> rows;
    {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs = db.OpenRecordset(
          "Select miRoutType, miRoutItem, miResp, miClass, miAssignTo, miContractor from "
          "rMultiItem where miRoutNum = ?",
          {vb::Trim(routNum)});
      for (; !rs.Eof(); rs.MoveNext()) {
        Row r;
        // Stands in the order of the selected columns. Adding a column means changing the
        // statement, this array and the loop's limit together.
        std::string* fields[] = {&r.type, &r.item, &r.resp, &r.cls, &r.assignee, &r.contractor};
        for (int i = 0; i < 6; ++i) *fields[i] = core::FieldText(rs.Value(i));
        rows.push_back(std::move(r));
      }
    }
    // The descriptions of the equipment and inventory lines, one read per
    // add-in's file.
    std::vector<std::string> equipment, inventory;
    // Sorts the keys by add-in, so that each file is read once for all its items and not once per
    // line.
    for (const Row& r : rows) {
      const std::string t = vb::UCase(vb::Trim(r.type));
      if (t == "EQUIPMENT") equipment.push_back(vb::UCase(vb::Trim(r.item)));
      if (t == "INVENTORY") inventory.push_back(vb::UCase(vb::Trim(r.item)));
    }
    const std::map<std::string, std::string> equipDesc = Descriptions(
        p, p.EquipDLOC, core::kEquipDb, "Select e_ID, e_Desc from Equip", "e_ID in", equipment);
    const std::map<std::string, std::string> itemDesc = Descriptions(
        p, p.InvDLOC, core::kInvDb, "Select Item, Desc from qItems", "Item in", inventory);
    // Cleared after all reads, so that a failure in them leaves the list untouched and a new try
    // does not double the lines.
    f->List1.Clear();
    for (const Row& r : rows) {
      const std::string t = vb::UCase(vb::Trim(r.type));
      const std::string key = vb::UCase(vb::Trim(r.item));
      std::string description;
      // Null for types without descriptions. These, and items not found in their file, get a line
      // with an empty description.
      const std::map<std::string, std::string>* descs = t == "EQUIPMENT"   ? &equipDesc
                                                        : t == "INVENTORY" ? &itemDesc
                                                                           : nullptr;
      if (descs && descs->count(key)) description = descs->at(key);
      f->List1.AddItem(
          MultiItemLine(r.type, r.item, description, r.resp, r.cls, r.assignee, r.contractor));
    }
  });
}

// Applies the presets step by step, each guarded, and shows the window last. The order counts: the
// flag and timespan state come before the form is fetched, and the banner's visibility before the
// header picture is placed.
void ShowLog(core::Program& p, const core::LogPresets& c) {
  p.Get<core::PickLists>().EmpListBusy = 0;
  frmMain* m = p.IfLoaded<frmMain>();
  // Whether the selected order shows the timespan indicator (true when it
  // cannot be read).
  bool tsActive = true;
  if (m) core::Guard(p, [&] { tsActive = m->picTS.Visible(); });
  // Stored in shared state before the form exists, so that it is there when the form's handlers
  // run.
  p.Get<LogState>().LogTSActive = tsActive;
  frmLog* f = nullptr;
  core::Guard(p, [&] { f = &p.Form<frmLog>(); });
  // Without a form nothing can be preset or shown.
  if (!f) return;
  core::Guard(p, [&] { f->Label9.SetCaption(c.Label9); });
  core::Guard(p, [&] { f->Label21.SetCaption(c.Label21); });
  core::Guard(p, [&] { f->Label22.SetCaption(c.Label22); });
  core::Guard(p, [&] { f->Label22.SetFontBold(c.itemBold); });
  if (c.lblTaskType) core::Guard(p, [&] { f->lblTaskType.SetCaption(*c.lblTaskType); });
  // An order with several items gets the item panel and banner. The history and tools buttons,
  // which serve a single item, are hidden instead.
  core::Guard(p, [&] {
    f->picMulti.SetVisible(c.multiItem);
    f->Label16.SetVisible(c.multiItem);
    f->Label25.SetVisible(c.multiItem);
    f->Picture6.SetVisible(!c.multiItem);
    f->Command14.SetVisible(!c.multiItem);
  });
  core::Guard(p, [&] {
    // The text box and its panel get the same width, as the box starts at the panel's left edge. A
    // narrower one makes room for the item panel.
    f->txtWorkTrail.SetWidth(c.workTrailWidth);
    f->Picture5.SetWidth(c.workTrailWidth);
  });
  core::Guard(p,
              [&] { f->chkKeepVisible.SetValue(c.keepVisible ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] { f->chkKeepVisible.SetEnabled(c.keepVisibleEnabled); });
  if (c.closeOrder) {
    core::Guard(p, [&] { f->lblClose.SetCaption("1"); });
    core::Guard(p, [&] { f->Picture17.SetVisible(true); });
    // Unless the caller says where, the picture goes by the window's width
    // and the banner just left of it.
    core::Guard(p, [&] {
      // With the designed sizes this is 11025 - 1815 - 250 = 8960, and the banner is asked for at
      // 8920. PlaceHeaderPicture then pulls the banner back inside the header.
      const int left = c.closePictureLeft.value_or(f->Width() - f->Picture3.Width() - 250);
      const int top = c.closePictureTop.value_or(p.Driver().TwipsPerPixelX() == 12 ? 390 : 340);
      f->PlaceHeaderPicture(left, top, c.bannerLeft.value_or(left - 40));
    });
  }
  // Asks for the places in force now, for entries that close nothing too. The banner has only just
  // been made visible, so its limit on the picture's top could not be applied before.
  core::Guard(
      p, [&] { f->PlaceHeaderPicture(f->Picture3.Left(), f->Picture3.Top(), f->Label25.Left()); });
  // Needs the form loaded and the main window for the number, and must be done before the modal
  // call below, which returns after the window has closed.
  if (c.multiItem && m) LoadLogMultiItems(p, m->Label16.Caption());
  core::Guard(p, [&] { f->Show(ui::vbModal); });
}

}  // namespace activity
