// The history viewer's detail side: the details of the selected order, the
// on-time indicator, the text tabs and floating panel, the zooms and date
// pop-ups, the links and buttons of the bottom row, deletion from history,
// re-opening from the pop-up menu, the list's keys and the resize layout.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/chart_hooks.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmDateDetail.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/frmArchiveViewer.h"
#include "history/frmSelWO.h"
#include "history/history_edit.h"
#include "history/shown_date.h"
#include "history/transfer.h"
#include "history/viewer_details.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "jet/error.h"
#include "queue/detail_pane.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmTools.h"
#include "workorders/max_hooks.h"
#include "workorders/printout.h"
#include "workorders/woparts.h"

namespace history {

namespace {

constexpr ui::Color kTeal = ui::RGB(0, 128, 128);
constexpr ui::Color kLateRed = ui::RGB(255, 0, 0);
constexpr ui::Color kDarkBlue = ui::RGB(0, 0, 64);

}  // namespace

// `span` is the number of days from closing to due date, so a negative one is late. With a
// tolerance of 2, a span of 0 gives ON TIME, 2 or -2 gives ON TIME*, and -5 gives LATE (3 DAYS).
OnTime OnTimeIndicator(long span, long tolerance) {
  if (span == 0) return {" ON TIME ", kTeal};
  const long size = std::labs(span);
  if (size <= tolerance) return {" ON TIME* ", kTeal};
  // Only the days past the tolerance are counted: three days late with a tolerance of 2 reads "1
  // DAY".
  const long beyond = size - tolerance;
  const std::string days = beyond == 1 ? "1 DAY" : std::to_string(beyond) + " DAYS";
  if (span < 0) return {" LATE (" + days + ") ", kLateRed};
  return {" EARLY (" + days + ") ", kDarkBlue};
}

// A list entry starts with the order number, ended by the first colon: "w123 : Pump" gives "W123".
// An entry without a colon is taken whole.
std::string EntryNumber(const std::string& entry) {
  const size_t colon = entry.find(':');
  return vb::UCase(vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon)));
}

// Turns a stored date into the form that DateShown later reads back from the label. Text that is
// no date is shown trimmed, as it was stored.
std::string ShownStoredDate(core::Program& p, const std::string& stored) {
  const std::string t = vb::Trim(stored);
  // Stored dates are read month first whatever the display format is: "03/04/2024" is 4 March.
  const std::optional<vb::Date> d = vb::ParseDate(t, vb::DateOrder::MonthFirst);
  if (!d) return t;
  return vb::Format(vb::Variant(*d), p.Flags.DateFmt);
}

// The type is compared without regard to case. Only equipment and inventory items have a
// description looked up; an item of another type is returned alone.
std::string ItemWithDescription(core::Program& p, const std::string& type,
                                const std::string& item) {
  const std::string kind = vb::UCase(vb::Trim(type));
  if (kind == "EQUIPMENT") return vb::Trim(item + " : " + core::GetEquipDesc(p, item));
  if (kind == "INVENTORY") return vb::Trim(item + " : " + core::GetItemDesc(p, item));
  return vb::Trim(item);
}

bool DeleteFromHistory(core::Program& p, const std::string& woNum) {
  static constexpr core::Failure kFail{"PV238", "Update Failed", "Could not update database."};
  const std::string n = vb::Trim(woNum);
  // The four deletes are one transaction: a failure leaves every table as
  // it was, so no part, log or attachment row outlives its order.
  return core::Retry(p, kFail, [&] {
    // The database is opened inside the attempt, so a retry starts with a fresh connection and
    // transaction.
    jet::Database db = p.OpenData(core::kQWoc);
    db.BeginTrans();
    try {
      for (const char* table : {"WOC", "CPARTS", "CATTACH", "CAUDIT"})
        db.Execute(std::string("Delete * from ") + table + " where WONum = ?", {n});
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      // The error is thrown on after the rollback, because Retry learns of a failed attempt only
      // through it.
      throw;
    }
    db.Close();
  });
}

}  // namespace history

namespace {

using history::ViewerState;

// This colour is also state: List1_Click compares the tab buttons' back colour with it to find the
// chosen tab. Painting a tab with it for another purpose would change which text is shown.
constexpr ui::Color kViewerDetailsPressed = ui::RGB(255, 255, 128);
using ui::kWhite;
constexpr ui::Color kViewerDetailsGrey = ui::RGB(224, 224, 224);
using ui::kBlue;
using ui::kNavy;

using vb::Blank;

// Takes the picture from the main window's control when that window is loaded, and from the
// program's picture file otherwise. `box` is a pointer to member, so one function serves different
// picture boxes.
ui::Picture ViewerDetailsMainPicture(core::Program& p, ui::PictureBox frmMain::*box,
                                     const char* file) {
  if (frmMain* m = p.IfLoaded<frmMain>()) return (m->*box).GetPicture();
  return core::ProgramPicture(p, file);
}

}  // namespace

// clang-format off
void frmSelWO::DesignDetails() {
  d(Shape1).At(0, 0, 14255, 100);
  Shape1.SetVisible(false);
  d(Picture6).Border(0).At(11900, 40, 1455, 400);
  d(Picture8).Border(0).Hidden().At(0, 0, 10, 10);
  // The rows hold references, so the loop below sets up the form's own labels. Their order here is
  // their order on the panel.
  struct Row { ui::Label& caption; ui::Label& value; const char* text; const char* tip; };
  const Row rows[] = {
      {Label1, Label16, "Work Order #:", "Work order number."},
      {Label53, Label58, "Item Type:", "Item."},
      {Label20, Label19, "Item:", "Item."},
      {Label4, Label17, "Task #:", "Task number."},
      {Label5, Label18, "Routine #:", "Routine number."},
      {Label7, Label14, "Requested by:", "Requestor of work order."},
      {Label25, Label26, "Task Type:", "Task type."},
      {Label30, Label31, "Priority:", "Priority."},
      {Label32, Label33, "Project:", "Project."},
      {Label40, Label41, "Description:", "Description."},
      {Label6, Label15, "Work Order Generation Date:", "Work order generation date."},
      {Label27, Label28, "Work Order Due on:", "Work order due date."},
      {Label10, Label11, "Closed on:", "Closure date."},
      {Label8, Label13, "Closure method:", "Closure method."},
      {Label9, Label12, "Closed by:", "Closed by."},
      {Label44, Label45, "Days Ago:", "Days since closure."},
      {Label22, Label29, "Completion %:", "Completion percentage."},
      {Label34, Label37, "Time Estimate:", "Time estimate."},
      {Label35, Label38, "Actual Time:", "Actual time."},
      {Label36, Label39, "Downtime:", "Downtime."},
      {Label3, Label42, "Parts:", "Part count."},
      {Label23, Label43, "Attachments:", "Attachment count."},
  };
  // The item and the description take two lines, so that a long one
  // wraps in sight; the rows stand close enough for both above the line.
  constexpr int kPitch = 230;
  // The 22 rows take 24 lines, as two of them are double: 120 + 24 * 230 = 5640, which ends just
  // above Line1 at 5700. Another row would run into that line unless it is moved too.
  int top = 120;
  for (const Row& r : rows) {
    // The label is recognised by its address, not by its text.
    const int lines = &r.value == &Label19 || &r.value == &Label41 ? 2 : 1;
    d(r.caption).In(Picture1).Caption(r.text).Clear().Align(ui::vbRightJustify).Tip(r.tip)
        .At(60, top, 2400, 255);
    // The height is 255 for one line and 230 + 255 = 485 for two.
    d(r.value).In(Picture1).Clear().Bold().Tip(r.tip).At(2520, top, 3255, kPitch * (lines - 1) + 255);
    top += kPitch * lines;
  }
  // Blue marks the two values whose click opens the task or the routine; navy marks the three
  // dates whose click opens the date detail.
  for (ui::Label* link : {&Label17, &Label18}) link->SetForeColor(kBlue);
  for (ui::Label* date : {&Label15, &Label28, &Label11}) date->SetForeColor(kNavy);
  d(Label59).In(Picture1).Bold().Fore(kWhite).Back(ui::RGB(0, 128, 128)).Hidden()
      .At(3900, 120, 1560, 255);
  // The multi-item mark in its frame, two pixels around it, beside the
  // order's number and clear of the item type's row below.
  d(picMulti).In(Picture1).Border(0).Back(kWhite).Tip("Multi-item task").Hidden().AutoSize()
      .Picture(core::ProgramPicture(p_, core::kPicMultiItem)).At(3420, 90);
  // The frame is measured from picMulti after its picture has sized it. At 15 twips per pixel it
  // starts 30 twips further left and is 60 wider, which leaves two pixels on each side.
  const int px = p_.Driver().TwipsPerPixelX();
  d(Shape2).In(Picture1).Hidden().At(picMulti.Left() - 2 * px, picMulti.Top() - 2 * px,
                                     picMulti.Width() + 4 * px, picMulti.Height() + 4 * px);
  d(picProjReq).In(Picture1).Border(0).Hidden().At(3060, 90, 300, 300);
  // The closed/skipped mark at the end of the item type's row, clear of the
  // item below it.
  d(Picture3).In(Picture1).Border(0).Back(kWhite).Hidden().At(5535, 120 + kPitch, 240, 240);
  // Picture5 and Picture4 are never shown here; they hold the closed and the skipped mark, which
  // List1_Click copies into Picture3.
  d(Picture5).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicCheckYes))
      .At(0, 0, 300, 300);
  d(Picture4).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicCheckNo))
      .At(0, 0, 300, 300);
  // Form_Resize measures the room for the docked text from this line's Y1, so moving the line also
  // moves that text.
  Line1.SetX1(60);
  Line1.SetX2(5775);
  Line1.SetY1(5700);
  Line1.SetY2(5700);
  Line1.SetContainer(&Picture1);
  d(Picture24).In(Picture1).Border(0).Back(kWhite).Tip("Zoom.").AutoSize()
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("zoom"))).At(100, 6600);
  // The three tabs are 1880 wide with gaps of 35, so the last ends at 3830 + 1880 = 5710, inside
  // the 5715 of the box. Only the box's top changes when the window is resized.
  d(Picture21).In(Picture1).Border(0).At(60, 6870, 5715, 375);
  d(Command1).In(Picture21).Style(1).Caption("Work Instructions").Tip("View work instructions.")
      .Back(kWhite).At(0, 0, 1880, 375);
  d(Command4).In(Picture21).Style(1).Caption("Activity Log History")
      .Tip("View activity log history.").Back(kWhite).At(1915, 0, 1880, 375);
  d(Command5).In(Picture21).Style(1).Caption("Safety Instructions")
      .Tip("View safety instructions.").Back(kWhite).At(3830, 0, 1880, 375);

  // The floating panel is used when the window has no room for the docked text. Form_Resize
  // centres it, so the position given here is only a start.
  d(Picture9).Border(1).Hidden().At(3377, 1500, 7000, 4500);
  d(Picture23).In(Picture9).Border(0).Back(kNavy).At(0, 0, 7000, 375);
  d(Label24).In(Picture23).Clear().Bold().Fore(kWhite).At(360, 60, 4500, 255);
  d(Picture22).In(Picture23).Border(0).Tip("Grab (click and hold mouse) to move this form.")
      .At(30, 30, 300, 300);
  d(Command20).In(Picture23).Caption("Copy").Tip("Copy information to clipboard.")
      .At(5500, 30, 700, 315);
  d(Command19).In(Picture23).Caption("X").Tip("Close window.").At(6300, 30, 600, 315);
  // The three boxes lie on the same spot and start hidden; ShowTab makes one of them visible.
  // Being locked, their text can be read and selected but not typed over.
  for (ui::TextBox* t : {&Text1, &Text2, &Text3}) {
    d(*t).In(Picture9).Hidden().At(60, 435, 6880, 4000);
    t->SetMultiLine(true);
    t->SetScrollBars(ui::vbVertical);
    t->SetLocked(true);
  }
}
// clang-format on

void frmSelWO::BindDetails() {
  Activate = [this] { Form_Activate(); };
  Resize = [this] { Form_Resize(); };
  lblFilter.Change = [this] { core::Guard(p_, [&] { PlaceFilterLabel(); }); };
  Command1.Click = [this] { ShowTab(1); };
  Command4.Click = [this] { ShowTab(2); };
  Command5.Click = [this] { ShowTab(3); };
  Command19.Click = [this] { Command19_Click(); };
  Command20.Click = [this] { Command20_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  Command21.Click = [this] { Command21_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command14.Click = [this] { Command14_Click(); };
  Command22.Click = [this] { Command22_Click(); };
  Command25.Click = [this] { Command25_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Label17.Click = [this] { Label17_Click(); };
  Label18.Click = [this] { Label18_Click(); };
  Label15.Click = [this] { DateClick(Label15); };
  Label28.Click = [this] { DateClick(Label28); };
  Label11.Click = [this] { DateClick(Label11); };
  menReOpen.Click = [this] { menReOpen_Click(); };
  List1.DblClick = [this] { Command3_Click(); };
  List1.KeyDown = [this](int& key, int) { List1_KeyDown(key); };
  List1.MouseDown = [this](int button, int, float, float) { List1_MouseDown(button); };

  // The caption zooms: each caption its value, but "Attachments:", which
  // zooms the work instructions.
  const std::pair<ui::Label*, ui::Label*> zooms[] = {
      {&Label1, &Label16},  {&Label53, &Label58}, {&Label20, &Label19}, {&Label4, &Label17},
      {&Label5, &Label18},  {&Label7, &Label14},  {&Label25, &Label26}, {&Label30, &Label31},
      {&Label32, &Label33}, {&Label40, &Label41}, {&Label6, &Label15},  {&Label27, &Label28},
      {&Label10, &Label11}, {&Label8, &Label13},  {&Label9, &Label12},  {&Label44, &Label45},
      {&Label22, &Label29}, {&Label34, &Label37}, {&Label35, &Label38}, {&Label36, &Label39},
      {&Label3, &Label42},
  };
  // The handler keeps a copy of the pointer to the label, not of the local array, which is gone
  // when the click comes. The caption is read at the click, so it is that of the order then shown.
  for (const auto& [caption, value] : zooms) {
    ui::Label* v = value;
    caption->Click = [this, v] { Zoom(v->Caption()); };
  }
  Label23.Click = [this] { Zoom(Text1.Text()); };
  // Text3 is the fallback when neither of the other two is visible; Command20_Click chooses in the
  // same order.
  Label24.Click = [this] {
    Zoom(Text1.Visible() ? Text1.Text() : Text2.Visible() ? Text2.Text() : Text3.Text());
  };
  Picture24.Click = [this] { Zoom(Text4.Text()); };

  // The floating panel is dragged by its body, its title bar or its grip.
  for (ui::PictureBox* grip : {&Picture9, &Picture23, &Picture22}) {
    // x and y are relative to the grip itself, so the point of the press is kept as the reference
    // for the whole drag.
    grip->MouseDown = [this](int, int, float x, float y) {
      dragging_ = true;
      dragX_ = static_cast<int>(x);
      dragY_ = static_cast<int>(y);
    };
    grip->MouseMove = [this](int, int, float x, float y) {
      // Mouse moves also arrive with no button held; without this test the panel would follow the
      // pointer.
      if (!dragging_) return;
      core::Guard(p_, [&] {
        // The panel moves by the distance from the pressed point: pressed at x 100 and now at 140,
        // it goes 40 to the right. The grip moves along, so the pointer is back at 100 within it
        // and the next move starts from there.
        Picture9.Move(Picture9.Left() + static_cast<int>(x) - dragX_,
                      Picture9.Top() + static_cast<int>(y) - dragY_);
      });
    };
    grip->MouseUp = [this](int, int, float, float) { dragging_ = false; };
  }
}

// The text is set before the window is shown, because a modal Show returns only when the window
// closes.
void frmSelWO::Zoom(const std::string& text) {
  frmDataZoom& z = p_.Form<frmDataZoom>();
  core::Guard(p_, [&] { z.Text1.SetText(text); });
  core::Guard(p_, [&] { z.Show(ui::vbModal, *this); });
}

// Emptying Label16 also disarms the print, delete, attachment and parts buttons, since their
// handlers return when it is blank.
void frmSelWO::ClearForm() {
  // Each label is cleared under its own guard, so a failure on one does not leave the rest showing
  // the former order.
  for (ui::Label* l :
       {&Label16, &Label17, &Label18, &Label19, &Label26, &Label31, &Label33, &Label37,
        &Label38, &Label39, &Label45, &Label42, &Label43, &Label59, &Label41, &Label29,
        &Label13, &Label14, &Label12, &Label15, &Label28, &Label11, &Label58})
    core::Guard(p_, [&] { l->SetCaption(""); });
  core::Guard(p_, [&] { Label59.SetVisible(false); });
  for (ui::TextBox* t : {&Text1, &Text2, &Text3, &Text4}) core::Guard(p_, [&] { t->SetText(""); });
  core::Guard(p_, [&] { Picture3.SetPicture({}); });
  core::Guard(p_, [&] { Picture3.SetVisible(false); });  // no order, no closed/skipped mark
}

// Fills the whole detail side from the selected entry: first the labels and texts from the WOC
// row, then the on-time mark from the date labels, then the counts of parts and attachments. Other
// handlers take the order number from Label16, which is set here.
void frmSelWO::List1_Click() {
  static constexpr core::Failure kFail{"PV148", "Retrieval Failure",
                                       "Could not retrieve information from database."};
  // Without a selection the entry is empty, so the tooltip is cleared and the details stay as they
  // are.
  const std::string entry = List1.ListIndex() >= 0 ? List1.Text() : "";
  core::Guard(p_, [&] { List1.SetToolTipText(entry); });
  if (Blank(entry)) return;
  const std::string number = history::EntryNumber(entry);
  // Cleared before the read, so a read that fails does not leave the former order's details under
  // the new selection.
  ClearForm();
  core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQWoc);
    {
      jet::Recordset rs = db.OpenRecordset("Select * from WOC where WONum = ?", {number});
      // A number that has no WOC row is thrown as an error and so takes the same path through
      // Retry as a failed read, under PV148.
      if (rs.Eof()) throw vb::Error(jet::kErrNoCurrentRecord, "No current record.");
      // Reads a column by name as trimmed text; the comparisons and conversions below rely on the
      // trimming.
      auto f = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
      Label16.SetCaption(f("WONum"));
      Label58.SetCaption(f("RoutType"));
      Label19.SetCaption(history::ItemWithDescription(p_, f("RoutType"), f("RoutItem")));
      Label17.SetCaption(f("TaskNum"));
      Label18.SetCaption(f("RoutNum"));
      Label14.SetCaption(f("ReqBy"));
      Label26.SetCaption(f("TaskType"));
      Label31.SetCaption(f("Priority"));
      Label33.SetCaption(f("Project").empty() ? "N/A" : f("Project"));
      Label41.SetCaption(f("TaskDesc"));
      Label15.SetCaption(history::ShownStoredDate(p_, f("WOGenDate")));
      Label28.SetCaption(history::ShownStoredDate(p_, f("DueOn")));
      Label11.SetCaption(history::ShownStoredDate(p_, f("CloseDate")));
      // Only "0" counts as closed; any other value, a blank one included, is shown as skipped.
      const bool closed = f("CloseType") == "0";
      Label13.SetCaption(closed ? "CLOSED" : "SKIPPED");
      Label12.SetCaption(f("ClosedBy"));
      const std::optional<vb::Date> closedOn =
          vb::ParseDate(f("CloseDate"), vb::DateOrder::MonthFirst);
      // The difference runs from today to the closing date and is negative for a past one: closed
      // ten days ago gives -10, shown as 10. It is taken from the stored date and not from the
      // label, so the display format plays no part.
      Label45.SetCaption(
          closedOn ? std::to_string(std::llabs(vb::DateDiff("d", vb::Today(), *closedOn))) : "");
      // Val drops what is not a number, so a blank percentage shows as "0%".
      Label29.SetCaption(vb::CStr(vb::Variant(vb::Val(f("PerComp")))) + "%");
      Label37.SetCaption(queue::HoursMinutes(vb::Val(f("EstTime"))));
      Label38.SetCaption(queue::HoursMinutes(vb::Val(f("CmpMin"))));
      Label39.SetCaption(queue::HoursMinutes(vb::Val(f("Downtime"))));
      // The multi-item mark depends on the length of the number alone: seven characters or more
      // show it, six do not.
      const bool multi = Label16.Caption().size() >= 7;
      picMulti.SetVisible(multi);
      Shape2.SetVisible(multi);
      picProjReq.SetVisible(vb::Val(f("NWOProj")) == 1);
      Picture3.SetPicture(closed ? Picture5.GetPicture() : Picture4.GetPicture());
      Picture3.SetVisible(true);
      Text1.SetText(f("WorkInst"));
      Text2.SetText(f("AuditTrail"));
      Text3.SetText(f("SafetyInst"));
      const ui::Color active = kViewerDetailsPressed;
      // The docked text follows the pressed tab, so the choice survives a change of order. When
      // neither the safety nor the log tab is pressed, it shows the work instructions.
      Text4.SetText(Command5.BackColor() == active   ? Text3.Text()
                    : Command4.BackColor() == active ? Text2.Text()
                                                     : Text1.Text());
    }
    // It reads the captions of Label11 and Label28, so it must come after both are set.
    SetOnTime();
    // The table name is joined into the SQL and comes only from the two literals below; the number
    // is bound.
    auto count = [&](const char* table) {
      jet::Recordset rs = db.OpenRecordset(
          std::string("Select count(*) as CNT from ") + table + " where WONum = ?", {number});
      return rs.Eof() ? std::string("0") : core::FieldText(rs.Value("CNT"));
    };
    Label42.SetCaption(count("CParts"));
    Label43.SetCaption(count("CAttach"));
    // The button's picture is chosen from the count just written to Label43, so the order of these
    // steps matters.
    Command13.SetPicture(
        vb::Val(Label43.Caption()) > 0
            ? ViewerDetailsMainPicture(p_, &frmMain::picHasAttach, core::kPicHasAttach)
            : ViewerDetailsMainPicture(p_, &frmMain::picNoAttach, core::kPicNoAttach));
    db.Close();
  });
}

// Works from the dates as the labels show them, so it depends on captions in the display format.
// If either is no date, the indicator is emptied and hidden.
void frmSelWO::SetOnTime() {
  core::Guard(p_, [&] {
    const std::optional<vb::Date> closed = history::DateShown(p_, Label11.Caption());
    const std::optional<vb::Date> due = history::DateShown(p_, Label28.Caption());
    if (!closed || !due) {
      Label59.SetCaption("");
      Label59.SetVisible(false);
      return;
    }
    // Counted from closing to due date: closed on 10 March and due on 12 March gives 2, which is
    // early; the other way round gives -2, which is late.
    const long span = static_cast<long>(vb::DateDiff("d", *closed, *due));
    const history::OnTime t = history::OnTimeIndicator(span, p_.Get<core::Settings>().OnTimeVar);
    Label59.SetCaption(t.caption);
    Label59.SetBackColor(t.color);
    Label59.SetVisible(!Blank(t.caption));
  });
}

// Shows one of the three texts in one of two places: in the docked Text4 when Form_Resize found
// room for it, else in the floating panel. Either way the pressed colour moves to the chosen tab.
void frmSelWO::ShowTab(int tab) {
  ui::CommandButton* buttons[] = {&Command1, &Command4, &Command5};
  ui::TextBox* texts[] = {&Text1, &Text2, &Text3};
  const char* titles[] = {"Work Instructions:", "Activity Log History:", "Safety Instructions:"};
  // Tabs count from 1 and the arrays from 0. A number out of range goes to the nearest tab, so the
  // index stays within 0 to 2.
  const int i = std::clamp(tab, 1, 3) - 1;
  core::Guard(p_, [&] {
    for (int k = 0; k < 3; ++k) buttons[k]->SetBackColor(k == i ? kViewerDetailsPressed : kWhite);
  });
  // The docked box holds a copy of the text, so the floating panel is not opened.
  if (Text4.Visible()) {
    core::Guard(p_, [&] { Text4.SetText(texts[i]->Text()); });
    return;
  }
  core::Guard(p_, [&] {
    for (int k = 0; k < 3; ++k) texts[k]->SetVisible(k == i);
    Label24.SetCaption(titles[i]);
    Picture9.SetVisible(true);
    Picture9.ZOrder(0);
    // While the panel is open, Escape closes it and not the window; Command19_Click gives the key
    // back to Command2.
    Command19.SetCancel(true);
  });
}

void frmSelWO::Command19_Click() {
  core::Guard(p_, [&] {
    Picture9.SetVisible(false);
    Command2.SetCancel(true);
    // With the panel closed no tab is pressed any more, so the next order selected starts from the
    // work instructions.
    for (ui::CommandButton* b : {&Command1, &Command4, &Command5}) b->SetBackColor(kWhite);
  });
}

void frmSelWO::Command20_Click() {
  // Takes the text of the box that ShowTab made visible.
  const std::string text = Text1.Visible()   ? Text1.Text()
                           : Text2.Visible() ? Text2.Text()
                                             : Text3.Text();
  core::Guard(p_, [&] {
    p_.Driver().ClipboardClear();
    p_.Driver().ClipboardSetText(text);
  });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Information has been copied to your clipboard.",
                       ui::vbOKOnly | ui::vbInformation, "Copy to Clipboard");
  });
}

// Opens the date detail for one of the three date labels. The label is told by its address, and
// the starting values are those of Label15, the generation date.
void frmSelWO::DateClick(ui::Label& value) {
  const std::string shown = value.Caption();
  const std::optional<vb::Date> date = history::DateShown(p_, shown);
  int offset = 5720;
  core::DateDetailKind kind = core::DateDetailKind::Generated;
  const char* caption = "Generated on:";
  if (&value == &Label28) {
    offset = 5950;
    kind = core::DateDetailKind::Due;
    caption = "Due on:";
  } else if (&value == &Label11) {
    offset = 6190;
    kind = core::DateDetailKind::LastPerformed;
    caption = "Closed on:";
  }
  // Where the program does not use month first, the date is written day first: 4 March becomes
  // "04/03/" and the year. A caption that is no date is passed on as shown.
  const std::string text =
      p_.MonthFirst || !date ? shown : vb::Format(vb::Variant(*date), "DD/MM/YYYY");
  frmDateDetail* dd = nullptr;
  core::Guard(p_, [&] { dd = &core::FillDateDetail(p_, kind, shown, text, date); });
  // The pointer is still null when the fill failed under its guard, and then there is no window to
  // place or show.
  if (!dd) return;
  core::Guard(p_, [&] {
    // The captions are set after the fill, so these are the ones shown; for the closing date,
    // "Closed on:" stands with the LastPerformed kind.
    dd->lblDate.SetCaption(caption);
    dd->lblDUD.SetCaption("Days ago:");
    // Placed from the viewer's right edge, 2500 twips in, at the height chosen above for the
    // label.
    dd->Move(Left() + Width() - 2500, Top() + offset);
  });
  core::Guard(p_, [&] { dd->Show(ui::vbModal, *this); });
}

void frmSelWO::Label17_Click() {
  const std::string task = vb::Trim(Label17.Caption());
  // A blank caption, "---" and "N/A" stand for no task, so there is nothing to open.
  if (task.empty() || task == "---" || task == "N/A") return;
  // When this option is checked, the task link works for administrators only; for others the click
  // does nothing.
  if (p_.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks) && !core::IsAdministrator(p_))
    return;
  core::Guard(p_, [&] { p_.Get<workorders::MaxHooks>().showTask(vb::UCase(task), false); });
}

void frmSelWO::Label18_Click() {
  core::Guard(p_, [&] {
    p_.Get<core::RoutineOpenerHooks>().openRoutine(vb::UCase(vb::Trim(Label18.Caption())),
                                                   core::RoutineCaller::HistoryViewer);
  });
}

void frmSelWO::Command17_Click() {
  // The number is that of the order whose details are shown, not the list's selection; it is blank
  // after ClearForm, and the button then does nothing.
  const std::string n = vb::Trim(Label16.Caption());
  if (n.empty()) return;
  core::Guard(p_, [&] { workorders::PrintWO(p_, n, 1); });
}

void frmSelWO::Command11_Click() {
  history::ShowHistoryEdit(p_);
}

void frmSelWO::Command13_Click() {
  const std::string n = vb::Trim(Label16.Caption());
  if (n.empty()) return;
  core::Guard(p_, [&] { SetMousePointer(ui::vbHourglass); });
  workorders::LoadAttachments(p_, n, 2);
  // The pointer is set back before the attachments window opens, so the hourglass covers only the
  // loading.
  core::Guard(p_, [&] { SetMousePointer(ui::vbDefault); });
  core::Guard(p_, [&] { p_.Get<history::ViewerHooks>().showAttachments(); });
}

void frmSelWO::Command14_Click() {
  const std::string n = vb::Trim(Label16.Caption());
  if (n.empty()) return;
  core::Guard(p_, [&] { SetMousePointer(ui::vbHourglass); });
  workorders::LoadParts(p_, n, 2);
  core::Guard(p_, [&] {
    workorders::ToolsOpening o;
    // The parts of an order in history are only looked at here, so the window opens read-only.
    o.readOnly = true;
    o.consumedCaptions = true;
    o.focusClose = true;
    workorders::ShowTools(p_, o);
  });
  core::Guard(p_, [&] { SetMousePointer(ui::vbDefault); });
}

void frmSelWO::Command22_Click() {
  core::Guard(p_, [&] {
    p_.Get<history::ViewerHooks>().showItemAnalyzer(vb::Trim(Label58.Caption()),
                                                    vb::Trim(Label19.Caption()));
  });
}

void frmSelWO::Command25_Click() {
  core::Guard(p_, [&] { p_.Get<core::ChartWindowHooks>().showPerformanceCharts(); });
}

void frmSelWO::Command6_Click() {
  history::ShowArchiveViewer(p_);
}

void frmSelWO::Command21_Click() {
  const std::string n = vb::Trim(Label16.Caption());
  if (n.empty()) return;
  // The answer starts as No, so a box that could not be shown deletes nothing. No is also the
  // default button, so a stray Enter key does not delete.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer =
        p_.Driver().MsgBox("Are you sure you want to delete Work Order #" + n + " from History?",
                           ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Confirmation");
  });
  if (answer == ui::vbYes) DeleteWOHist(n);
}

void frmSelWO::DeleteWOHist(const std::string& woNum) {
  const std::string n = vb::Trim(woNum);
  const bool deleted = history::DeleteFromHistory(p_, n);
  // After a failed delete the list and the details stay as they were, matching the rows that are
  // still there.
  if (!deleted) return;
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Work Order successfully deleted.", ui::vbOKOnly | ui::vbInformation,
                         "Success");
    });
  }
  // The list is loaded again without the deleted order, then the details are cleared, and only
  // then is the first entry selected, so that the clearing cannot wipe out its details.
  Form_Load();
  ClearForm();
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmSelWO::menReOpen_Click() {
  // The index is kept from before the move, because the same row is taken out of the list
  // afterwards.
  const int index = List1.ListIndex();
  if (index < 0 || Blank(List1.Text())) return;
  const std::string number = history::EntryNumber(List1.Text());
  // Handed to ReopenWO, which decides when to ask. The answer starts as No at every call, so a box
  // that fails counts as a refusal.
  auto confirm = [&] {
    int answer = ui::vbNo;
    core::Guard(p_, [&] {
      answer = p_.Driver().MsgBox("Are you sure you want to re-open work order #" + number + "?",
                                  ui::vbYesNo | ui::vbQuestion, "Re-Open Work Order?");
    });
    return answer == ui::vbYes;
  };
  // Every result but Reopened leaves the list untouched, a number found to be open already or
  // absent from history included.
  if (history::ReopenWO(p_, number, confirm) != history::ReopenResult::Reopened) return;
  // Only this entry is removed and the list is not loaded again, so the other entries keep their
  // order.
  core::Guard(p_, [&] { List1.RemoveItem(index); });
  core::Guard(p_, [&] {
    if (List1.ListCount() == 0) return;
    // The entry above the removed one is selected: after removing index 5 it is 4, and after
    // removing 0 it is the new first entry. An emptied list has returned already.
    List1.SetListIndex(index > 0 ? index - 1 : 0);
  });
}

void frmSelWO::List1_KeyDown(int& keyCode) {
  if (keyCode == 13) {
    Command3_Click();
  } else if (keyCode == 46 && Command21.Enabled()) {
    Command21_Click();
  }
}

void frmSelWO::List1_MouseDown(int button) {
  if (button != ui::vbRightButton) return;
  // The menu, and with it the re-opening, is offered to approvers and to users with access level
  // "1"; for others the right click does nothing.
  if (!core::IsApprover(p_) && p_.UserInfo.AccessLevel != "1") return;
  core::Guard(p_, [&] { PopupMenu(menPopup); });
}

void frmSelWO::Form_Activate() {
  core::Guard(p_,
              [&] { SetPicture(ViewerDetailsMainPicture(p_, &frmMain::picFade, core::kPicFade)); });
  // The window is activated again each time the user comes back to it. The background picture is
  // set every time; the logo and the first selection come once, so a later activation does not
  // move the user's selection.
  if (activated_) return;
  // Set before the steps below, so an activation that arrives while they run does not repeat them.
  activated_ = true;
  // On the window's fading picture, which it has only now.
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture6); });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

// The filter label is as wide as its caption in the screen's font (a large
// font takes more than the design's width), and ends where the listing does;
// the sort box fills the room before it.
void frmSelWO::PlaceFilterLabel() {
  const ui::Driver& d = GetDriver();
  // At least 1, so the margin below does not vanish if the driver reports 0.
  const int px = std::max(1, d.TwipsPerPixelX());
  // The measured width is rounded up, so no part of a twip is cut off, and eight pixels are added
  // as a margin.
  const int caption =
      static_cast<int>(std::ceil(d.TextWidth(lblFilter.GetFont(), lblFilter.Caption()))) + 8 * px;
  // The label may reach left as far as `least`, which keeps 720 twips for the sort box, and right
  // as far as `end`, just short of the details.
  const int least = Combo1.Left() + 720, end = Picture1.Left() - 100;
  // With `least` at 3000 and `end` at 8000, a caption of 6000 is held to 5000, provided
  // kFilterWidth is no larger; a short caption still gets kFilterWidth.
  lblFilter.SetWidth(std::max(kFilterWidth, std::min(caption, end - least)));
  // Uses the width set on the line before, so the two cannot change places.
  lblFilter.SetLeft(std::max(least, end - lblFilter.Width()));
  Combo1.SetWidth(std::max(600, lblFilter.Left() - 120 - Combo1.Left()));
}

// Lays the window out from its right and bottom edges. Picture1 is placed first, because the list,
// the filter label and the sort box are measured from it; each group has its own guard, so a
// failure in one does not stop the others.
void frmSelWO::Form_Resize() {
  const int w = Width(), h = Height();
  core::Guard(p_, [&] {
    Shape1.SetWidth(w + 500);
    Picture1.SetLeft(w - Picture1.Width() - 200);
    Label21.SetLeft(Picture1.Left());
    Picture6.SetLeft(w - Picture6.Width() - 200);
    // The floor of 600 keeps a narrow window from asking for a negative width; the other floors
    // here serve the same end.
    List1.SetWidth(std::max(600, Picture1.Left() - 100 - List1.Left()));
  });
  core::Guard(p_, [&] {
    const int top = h - 980;
    int left = w - Command2.Width() - 200;
    // The buttons are placed from right to left in this order, starting with Command2 at the right
    // edge and going 660 twips further left for each. Leaving one out of the list closes the gap.
    for (ui::CommandButton* b : {&Command2, &Command17, &Command21, &Command11, &Command14,
                                 &Command13, &Command25, &Command22, &Command15}) {
      b->Move(left, top);
      left -= 660;
    }
    for (ui::CommandButton* b :
         {&Command3, &Command7, &cmdShowFilterOptions, &Command18, &Command6})
      b->SetTop(top);
  });
  core::Guard(p_, [&] {
    // This must precede the next line only in so far as both rest on Combo1, whose left edge stays
    // put while its width changes.
    PlaceFilterLabel();
    Label47.SetLeft(Combo1.Left() - 720);
  });
  core::Guard(p_, [&] {
    const int rowTop = h - 980;
    // The strip under the list is placed first, and the list's height is then whatever remains
    // above it.
    Picture17.SetTop(rowTop - 1030);
    Picture17.SetWidth(std::max(600, List1.Left() + List1.Width() - Picture17.Left()));
    Label51.SetTop(Picture17.Top());
    List1.SetHeight(std::max(600, Picture17.Top() - List1.Top()));
    // The labels are chained from right to left, each placed from the one before it, so their
    // order must be kept.
    Label50.SetLeft(Picture17.Left() + Picture17.Width() - Label50.Width());
    Label48.SetLeft(Label50.Left() - 840);
    Label49.SetLeft(Label48.Left() - 1080);
    lblInfo.SetLeft(Label49.Left() - 720);
    for (ui::Label* l : {&Label50, &Label48, &Label49, &lblInfo, &lblSearchOffset})
      l->SetTop(rowTop - 330);
    Label46.SetWidth(List1.Width());
    Label46.SetTop((List1.Top() + List1.Height()) / 2);
  });
  core::Guard(p_, [&] {
    // The details end above the bottom row of buttons, their tabs in sight.
    Picture1.SetHeight(std::max(2000, h - 980 - 100 - Picture1.Top()));
    // The tabs stand inside the panel's border, as far from its bottom as
    // from its sides.
    Picture21.SetTop(static_cast<int>(Picture1.ScaleHeight()) - Picture21.Height() - 60);
    // Picture21 has just been moved, so this is the free height between the line and the tabs.
    // Above 615 the docked text is shown, with a height of at least 616 - 180 = 436.
    const int room = Picture21.Top() - Line1.Y1();
    if (room > 615) {
      // The zoom picture stands left of the text's last line.
      Text4.Move(Text4.Left(), Line1.Y1() + 100, Text4.Width(), Picture21.Top() - Line1.Y1() - 180);
      Text4.SetVisible(true);
      Command1.SetBackColor(kViewerDetailsPressed);
      Picture24.Move(Text4.Left() - Picture24.Width() - 40,
                     Text4.Top() + Text4.Height() - Picture24.Height());
      Picture24.SetVisible(true);
    } else {
      // Hiding Text4 is also what makes ShowTab use the floating panel.
      Text4.SetVisible(false);
      Picture24.SetVisible(false);
    }
  });
  core::Guard(p_, [&] {
    Picture9.Move((w - Picture9.Width()) / 2, (h - Picture9.Height()) / 2);
    picFilterRefresh.Move((w - picFilterRefresh.Width()) / 2, (h - picFilterRefresh.Height()) / 2);
    // Stands 150 twips above its button, but never above the window's top edge.
    Picture14.SetTop(std::max(0, cmdShowFilterOptions.Top() - 150 - Picture14.Height()));
  });
}

namespace history {

// Opens the viewer with a report's filters already chosen. The selections go into the shared
// ViewerState before the form is fetched; the form's own labels are then coloured to show which
// filters are in force.
void OpenViewerForReport(core::Program& p, const ReportViewerPresets& presets) {
  ViewerState& h = p.Get<ViewerState>();
  // Earlier selections are dropped first, so a preset left empty means no filter and not the one
  // used last time.
  ClearHistorySelections(h);
  h.HistViewMode = presets.mode;
  h.HistItemTypeByLink = false;
  if (!presets.itemType.empty()) h.HistSelItemType = presets.itemType;
  if (!presets.item.empty()) h.HistSelItem = {presets.item};
  h.HistSelDates = presets.dates;
  frmSelWO* f = nullptr;
  core::Guard(p, [&] { f = &p.Form<frmSelWO>(); });
  // Without the form there is nothing to set up or show, and the steps below would use a null
  // pointer.
  if (!f) return;
  // Editing history is open only to access level "2".
  core::Guard(p, [&] { f->Command11.SetEnabled(p.UserInfo.AccessLevel == "2"); });
  if (!presets.item.empty()) core::Guard(p, [&] { f->lblItem.SetForeColor(ui::RGB(255, 0, 0)); });
  if (presets.dates) {
    core::Guard(p, [&] { f->lblTimeframe.SetForeColor(ui::RGB(255, 0, 0)); });
    core::Guard(p, [&] {
      // The chosen range is shown as the report's own two texts with an arrow between them, and is
      // not formatted again.
      f->Label57.SetCaption(" " + presets.fromText + " -> " + presets.toText);
      f->Label57.SetVisible(true);
    });
  }
  // Modal, so the call returns only once the viewer is closed.
  core::Guard(p, [&] { f->Show(ui::vbModal); });
}

}  // namespace history
