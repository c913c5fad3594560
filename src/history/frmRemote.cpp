// The associated-orders window and the views that fill it.
#include "history/frmRemote.h"

#include <cstdlib>

#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/startup.h"
#include "history/remote_views.h"
#include "history/viewer_details.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "jet/error.h"
#include "queue/detail_pane.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmTools.h"
#include "workorders/woparts.h"

namespace {

// Shows the work orders tied to one item or part, open or closed, with the details of the selected
// one. A Show function of the history namespace sets the date format and data folder through
// OpenView, puts its search values into hidden labels, fills the list and shows the window. Those
// labels are the state shared by the form and the loading functions: SwitchList refills the list
// from them, and List1_Click picks the open or closed tables by Label33.
constexpr ui::Color kRemotePressed = ui::RGB(255, 255, 128);
using ui::kWhite;
constexpr const char* kOpenHeading = " OPEN WORK ORDERS ";
constexpr const char* kClosedHeading = " CLOSED WORK ORDERS ";

ui::Picture MainPicture(core::Program& p, ui::PictureBox frmMain::*box, const char* file) {
  if (frmMain* m = p.IfLoaded<frmMain>()) return (m->*box).GetPicture();
  return core::ProgramPicture(p, file);
}

}  // namespace

// clang-format off
frmRemote::frmRemote(core::Program& p) : Form(p.Driver(), "frmRemote"), p_(p) {
  SetCaption("Associated Work Orders");
  SetBorderStyle(ui::vbFixedSingle);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMaxButton(false);
  Move(0, 0, 11520, 8400);
  // These hold state, not text for the user. Label33 is "1" for the closed list and "0" for the
  // open one, Label34 and Label32 are the RoutType and RoutItem to search for, lblRemote tells an
  // item search ("0") from a part search ("1"), and lblInvPart keeps the part.
  for (ui::Label* hidden : {&Label34, &Label32, &Label33, &lblRemote, &lblInvPart})
    d(*hidden).Hidden().At(0, 0, 100, 100);
  d(Picture3).Border(0).At(9840, 120, 1455, 735);
  d(Label43).Caption(kOpenHeading).Bold().Fore(kWhite).Back(ui::RGB(0, 0, 128))
      .At(120, 240, 4200, 255);
  d(List1).At(120, 540, 4200, 6180);
  d(Label51).Clear().Bold().Tip("Number of work orders.").At(120, 6780, 1200, 255);
  d(Label3).Clear().Wrap().Caption("(Open multi-item work orders do not appear in the work order listing.)")
      .At(1380, 6780, 2940, 480);
  d(Command1).Caption("Closed").Tip("Click to view closed work orders.").At(120, 7320, 1500, 375);
  d(Command3).Caption("Open").Tip("Click to view open work orders.").Hidden()
      .At(120, 7320, 1500, 375);
  d(Picture1).Border(1).Back(kWhite).At(4440, 960, 6855, 5880);
  struct Row { ui::Label& caption; ui::Label& value; const char* text; };
  const Row rows[] = {
      {Label4, Label16, "Work Order #:"}, {Label5, Label17, "Task #:"},
      {Label6, Label41, "Description:"}, {Label8, Label18, "Routine #:"},
      {Label9, Label19, "Item:"}, {Label10, Label7, "Project:"},
      {Label20, Label15, "Work Order Generation Date:"}, {Label21, Label14, "Requested by:"},
      {Label22, Label29, "Completion %:"}, {Label23, Label31, "Priority:"},
      {Label25, Label26, "Task Type:"}, {Label27, Label28, "Work Order Due on:"},
      {Label30, Label37, "Time Estimate:"}, {Label35, Label38, "Actual Time:"},
      {Label36, Label39, "Downtime:"}, {Label40, Label13, "Closure method:"},
      {Label44, Label12, "Closed by:"}, {Label46, Label11, "Closed on:"},
      {Label47, Label45, "Days Ago:"}, {Label48, Label42, "Parts:"},
      {Label49, Label1, "Attachments:"},
  };
  // Rows are 270 twips apart: the first stands at 90, the second at 360 and the twenty-first at 90
  // + 20 * 270 = 5490. That one ends at 5745, inside Picture1's height of 5880; one more row would
  // not fit.
  int top = 90;
  for (const Row& r : rows) {
    d(r.caption).In(Picture1).Caption(r.text).Clear().Align(ui::vbRightJustify)
        .At(60, top, 2600, 255);
    d(r.value).In(Picture1).Clear().Bold().At(2720, top, 4000, 255);
    // The click handler keeps this pointer to the member label, not r, because the rows array is
    // gone once the constructor returns.
    ui::Label* value = &r.value;
    r.caption.Click = [this, value] { Zoom(value->Caption()); };
    top += 270;
  }
  // The open list hides what only a closed order has.
  for (ui::Label* l : {&Label46, &Label44, &Label40, &Label47, &Label11, &Label12, &Label13})
    l->SetVisible(false);
  d(Picture8).In(Picture1).Border(0).Hidden().At(6360, 90, 300, 300);
  d(Picture6).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicCheckYes))
      .At(0, 0, 300, 300);
  d(Picture7).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicCheckNo))
      .At(0, 0, 300, 300);
  d(Command13).Style(1).Tip("View attachments.").At(4440, 6960, 495, 495);
  d(Command14).Style(1).Tip("View tools & parts.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("tools"))).At(5000, 6960, 495, 495);
  d(Command6).Caption("Work Instructions").Back(kWhite).At(4440, 7560, 2235, 375);
  d(Command4).Caption("Activity Log History").Back(kWhite).At(6750, 7560, 2235, 375);
  d(Command5).Caption("Safety Instructions").Back(kWhite).At(9060, 7560, 2235, 375);
  d(Command2).Caption("Close").Tip("Close screen.").At(10320, 6960, 975, 375);
  d(Picture9).Border(1).Hidden().At(2400, 1800, 6600, 4200);
  d(Label24).In(Picture9).Clear().Bold().At(120, 90, 4800, 255);
  for (ui::TextBox* t : {&Text1, &Text2, &Text3}) {
    d(*t).In(Picture9).Hidden().At(120, 390, 6315, 3195);
    t->SetMultiLine(true);
    t->SetScrollBars(ui::vbVertical);
    t->SetLocked(true);
  }
  d(Command7).In(Picture9).Caption("Close").At(5415, 3690, 1020, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  Activate = [this] {
    core::Guard(p_, [&] {
      if (List1.ListCount() > 0) List1.SetListIndex(0);
    });
  };
  List1.Click = [this] { List1_Click(); };
  Command1.Click = [this] { SwitchList(true); };
  Command3.Click = [this] { SwitchList(false); };
  Command13.Click = [this] { Command13_Click(); };
  Command14.Click = [this] { Command14_Click(); };
  Command6.Click = [this] { ShowPanel(Command6, Text1, "Work Instructions:"); };
  Command4.Click = [this] { ShowPanel(Command4, Text2, "Activity Log History:"); };
  Command5.Click = [this] { ShowPanel(Command5, Text3, "Safety Instructions:"); };
  Command7.Click = [this] { Command7_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Label24.Click = [this] {
    Zoom(Text1.Visible() ? Text1.Text() : Text2.Visible() ? Text2.Text() : Text3.Text());
  };
  Label3.Click = [this] { Zoom(Text3.Text()); };
  // The grab point is kept in panel coordinates. Grabbed at x 100 and moved to x 150, a panel with
  // Left 2400 goes to 2400 + 150 - 100 = 2450, which puts the grab point back under the pointer.
  Picture9.MouseDown = [this](int, int, float x, float y) {
    dragging_ = true;
    dragX_ = x;
    dragY_ = y;
  };
  Picture9.MouseMove = [this](int, int, float x, float y) {
    if (!dragging_) return;
    core::Guard(p_, [&] {
      Picture9.Move(static_cast<int>(Picture9.Left() + x - dragX_),
                    static_cast<int>(Picture9.Top() + y - dragY_));
    });
  };
  Picture9.MouseUp = [this](int, int, float, float) { dragging_ = false; };
}

void frmRemote::Form_Load() {
  // The details name equipment and inventory items by their add-ins'
  // descriptions, which a view call before start-up has not found yet.
  core::Guard(p_, [&] { core::DetectAddIns(p_); });
  ClearForm();
  core::Guard(p_, [&] {
    // 12 twips per pixel means 1440 / 12 = 120 dots per inch. At that setting the logo is placed
    // 200 twips in from the window's right edge: with widths 11520 and 1455 its left is 9865.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture3.Move(Width() - Picture3.Width() - 200, 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  core::Guard(p_, [&] {
    Command13.SetPicture(MainPicture(p_, &frmMain::picNoAttach, core::kPicNoAttach));
  });
}

// Empties the shown order but leaves the hidden search labels and the list alone, because
// SwitchList and List1_Click still need them. Separate guards keep one failure from stopping the
// rest.
void frmRemote::ClearForm() {
  for (ui::Label* l : {&Label16, &Label17, &Label18, &Label19, &Label26, &Label31, &Label42,
                       &Label37, &Label38, &Label39, &Label29, &Label13, &Label14, &Label12,
                       &Label15, &Label28, &Label11, &Label41, &Label7,  &Label1,  &Label45})
    core::Guard(p_, [&] { l->SetCaption(""); });
  for (ui::TextBox* t : {&Text1, &Text2, &Text3}) core::Guard(p_, [&] { t->SetText(""); });
  core::Guard(p_, [&] { Picture8.SetPicture({}); });
  core::Guard(p_, [&] { Picture8.SetVisible(false); });  // no order, no closed/skipped mark
}

// Clears the old details first, so an order that cannot be read does not leave the previous one on
// screen. Then it reads one row from WOC or OpenWO, as Label33 says, and counts parts and
// attachments.
void frmRemote::List1_Click() {
  static constexpr core::Failure kFail{"PV240", "Retrieval Failure", "Could not update database.",
                                       core::kReportNoLog};
  ClearForm();
  const std::string entry = List1.ListIndex() >= 0 ? List1.Text() : "";
  // A row reads "WONum : TaskDesc", or is the bare number when ShowOneWO filled the list; the
  // queries below need the number alone.
  const std::string number = history::EntryNumber(entry);
  const bool closed = Label33.Caption() == "1";
  core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(closed ? core::kQWoc : core::kQTasks);
    {
      // The recordset has a block of its own so that it is gone before the counting queries run
      // and before the database is closed.
      jet::Recordset rs = db.OpenRecordset(
          closed ? "Select * from WOC where WONum = ?" : "Select * from OpenWO where WONum = ?",
          {number});
      // An order may have left the table since the list was filled. Throwing hands that case to
      // Retry with kFail, where a plain return would leave blank details with no failure raised.
      if (rs.Eof()) throw vb::Error(jet::kErrNoCurrentRecord, "No current record.");
      auto f = [&](const char* column) { return vb::Trim(core::FieldText(rs.Value(column))); };
      Label16.SetCaption(f("WONum"));
      Label17.SetCaption(f("TaskNum"));
      Label41.SetCaption(f("TaskDesc"));
      Label18.SetCaption(f("RoutNum"));
      Label19.SetCaption(history::ItemWithDescription(p_, f("RoutType"), f("RoutItem")));
      Label7.SetCaption(f("Project").empty() ? "N/A" : f("Project"));
      Label15.SetCaption(history::ShownStoredDate(p_, f("WOGenDate")));
      Label14.SetCaption(f("ReqBy"));
      Label29.SetCaption(f("PerComp") + "%");
      Label31.SetCaption(f("Priority"));
      Label26.SetCaption(f("TaskType"));
      Label28.SetCaption(history::ShownStoredDate(p_, f("DueOn")));
      Label37.SetCaption(queue::HoursMinutes(vb::Val(f("EstTime"))));
      Label38.SetCaption(queue::HoursMinutes(vb::Val(f("CmpMin"))));
      Label39.SetCaption(queue::HoursMinutes(vb::Val(f("Downtime"))));
      if (closed) {
        // CloseType "0" is a closed order; any other value, a blank one included, is shown as
        // skipped.
        const bool wasClosed = f("CloseType") == "0";
        Label13.SetCaption(wasClosed ? "CLOSED" : "SKIPPED");
        Label12.SetCaption(f("ClosedBy"));
        Label11.SetCaption(history::ShownStoredDate(p_, f("CloseDate")));
        Picture8.SetPicture(wasClosed ? Picture6.GetPicture() : Picture7.GetPicture());
        Picture8.SetVisible(true);
        // The stored date is read month first whatever format is displayed. DateDiff counts from
        // today to the closing day, giving -10 for an order closed ten days ago; llabs makes it
        // 10. A date that cannot be parsed leaves the field blank.
        const std::optional<vb::Date> on = vb::ParseDate(f("CloseDate"), vb::DateOrder::MonthFirst);
        Label45.SetCaption(on ? std::to_string(std::llabs(vb::DateDiff("d", vb::Today(), *on)))
                              : "");
      } else {
        Label13.SetCaption("N/A");
        Label12.SetCaption("N/A");
      }
      Text1.SetText(f("WorkInst"));
      Text2.SetText(f("AuditTrail"));
      Text3.SetText(f("SafetyInst"));
    }
    auto count = [&](const char* table) {
      jet::Recordset rs = db.OpenRecordset(
          std::string("Select count(*) as CNT from ") + table + " where WONum = ?", {number});
      return rs.Eof() ? std::string("0") : core::FieldText(rs.Value("CNT"));
    };
    Label42.SetCaption(count(closed ? "CParts" : "WOParts"));
    Label1.SetCaption(count(closed ? "CAttach" : "WOAttach"));
    db.Close();
    Command13.SetPicture(vb::Val(Label1.Caption()) >= 1
                             ? MainPicture(p_, &frmMain::picHasAttach, core::kPicHasAttach)
                             : MainPicture(p_, &frmMain::picNoAttach, core::kPicNoAttach));
  });
}

// Sets labels and buttons for the other list, clears the old details, then reloads the list and
// selects its first order. Command1 and Command3 lie on the same spot, so one is shown at a time.
void frmRemote::SwitchList(bool closed) {
  core::Guard(p_, [&] {
    for (ui::Label* l : {&Label46, &Label44, &Label40, &Label47, &Label11, &Label12, &Label13})
      l->SetVisible(closed);
    if (!closed) {
      Label13.SetCaption("N/A");
      Picture8.SetPicture({});
      Picture8.SetVisible(false);
    }
    Command3.SetVisible(closed);
    Command1.SetVisible(!closed);
    Label33.SetCaption(closed ? "1" : "0");
    Label43.SetCaption(closed ? kClosedHeading : kOpenHeading);
  });
  ClearForm();
  const int mode = closed ? 1 : 0;
  // The source chosen at opening is reused: "0" searches again by Label34 and Label32, "1" by the
  // part in lblInvPart. With any other value the list stays as it was.
  const std::string source = lblRemote.Caption();
  if (source == "0") history::LoadItemWOs(p_, mode);
  if (source == "1") history::LoadPartWOs(p_, lblInvPart.Caption(), mode);
  core::Guard(p_, [&] { List1.SetFocus(); });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

// A blank Label16 means no order is on display, and the click does nothing. The mode passed to
// LoadAttachments follows the list: 4 for closed orders, 3 for open ones. A hook in ViewerHooks
// then opens the window.
void frmRemote::Command13_Click() {
  if (vb::Trim(Label16.Caption()).empty()) return;
  core::Guard(p_, [&] { SetMousePointer(ui::vbHourglass); });
  workorders::LoadAttachments(p_, "", Label33.Caption() == "1" ? 4 : 3);
  core::Guard(p_, [&] { SetMousePointer(ui::vbDefault); });
  core::Guard(p_, [&] { p_.Get<history::ViewerHooks>().showAttachments(); });
}

void frmRemote::Command14_Click() {
  if (vb::Trim(Label16.Caption()).empty()) return;
  core::Guard(p_, [&] { SetMousePointer(ui::vbHourglass); });
  workorders::LoadParts(p_, "", Label33.Caption() == "1" ? 4 : 3);
  core::Guard(p_, [&] {
    workorders::ToolsOpening o;
    o.readOnly = true;
    o.consumedCaptions = true;
    workorders::ShowTools(p_, o);
  });
  core::Guard(p_, [&] { SetMousePointer(ui::vbDefault); });
}

// One panel serves three buttons: the box passed in is shown, the other two are hidden, and the
// pressed button is coloured. ZOrder(0) brings the panel forward, as it overlaps the list and the
// details.
void frmRemote::ShowPanel(ui::CommandButton& pressed, ui::TextBox& text, const char* title) {
  core::Guard(p_, [&] {
    for (ui::TextBox* t : {&Text1, &Text2, &Text3}) t->SetVisible(t == &text);
    Label24.SetCaption(title);
    for (ui::CommandButton* b : {&Command6, &Command4, &Command5})
      b->SetBackColor(b == &pressed ? kRemotePressed : kWhite);
    Picture9.SetVisible(true);
    Picture9.ZOrder(0);
  });
}

void frmRemote::Command7_Click() {
  core::Guard(p_, [&] {
    Picture9.SetVisible(false);
    for (ui::CommandButton* b : {&Command6, &Command4, &Command5}) b->SetBackColor(kWhite);
  });
}

// Either ends the whole program or unloads just this window. The second happens when RemoteMode is
// not 1 and the balancing window is visible; if the hook fails, balancing stays false and the
// program ends.
void frmRemote::Command2_Click() {
  // Started for this window by another add-in: closing it ends the
  // program, even over the balancing window.
  if (p_.RemoteMode == 1) {
    core::EndProgram(p_);
    return;
  }
  bool balancing = false;
  core::Guard(p_, [&] { balancing = p_.Get<history::ViewerHooks>().balWOVisible(); });
  if (balancing) {
    core::Guard(p_, [&] { ui::Unload(*this); });
    return;
  }
  core::EndProgram(p_);
}

void frmRemote::Zoom(const std::string& text) {
  frmDataZoom& z = p_.Form<frmDataZoom>();
  core::Guard(p_, [&] { z.Text1.SetText(text); });
  core::Guard(p_, [&] { z.Show(ui::vbModal, *this); });
}

namespace history {

namespace {

// Fills the list from a query of one file; each row "WONum : TaskDesc".
void FillList(core::Program& p, const core::Failure& failure, const char* file,
              const std::string& sql, const jet::Params& params) {
  frmRemote& f = p.Form<frmRemote>();
  core::Retry(p, failure, [&] {
    // Clearing belongs inside the retried body: a second run after a failure halfway would
    // otherwise add the same rows again.
    f.List1.Clear();
    jet::Database db = p.OpenData(file);
    jet::Recordset rs = db.OpenRecordset(sql, params);
    for (; !rs.Eof(); rs.MoveNext())
      f.List1.AddItem(vb::Trim(core::FieldText(rs.Value("WONum")) + " : " +
                               core::FieldText(rs.Value("TaskDesc"))));
    rs.Close();
    db.Close();
  });
  core::Guard(p, [&] { f.Label51.SetCaption(std::to_string(f.List1.ListCount())); });
}

// Label33 has to agree with the rows about to be loaded, because List1_Click picks its table by
// it. The visible button leads to the other list.
void ShowListOf(core::Program& p, bool closed) {
  frmRemote& f = p.Form<frmRemote>();
  core::Guard(p, [&] {
    f.Label33.SetCaption(closed ? "1" : "0");
    f.Label43.SetCaption(closed ? kClosedHeading : kOpenHeading);
    f.Command3.SetVisible(closed);
    f.Command1.SetVisible(!closed);
  });
}

// The common opening: the date format, the data folder (false when it
// cannot be had), the viewer's mode.
bool OpenView(core::Program& p, const std::string& dateFmt, const core::Failure* failure) {
  const std::string fmt = vb::Trim(dateFmt);
  // A blank format falls back to MM/DD/YYYY; the test uses the trimmed text, but a given format is
  // stored as it came.
  p.Flags.DateFmt = fmt.empty() ? "MM/DD/YYYY" : dateFmt;
  bool found = true;
  auto read = [&] {
    found = true;
    if (!vb::Trim(p.Paths.SiteFolder).empty()) {
      p.DataFolder = p.Paths.SiteFolder;
      return;
    }
    jet::Database db = p.OpenFile(p.AppFolder, "fMain.mdb");
    jet::Recordset rs = db.OpenRecordset("SELECT ActiveDB FROM mPath");
    // A missing setting is not raised as an error: read ends normally and found carries the result
    // to the return below.
    if (rs.Eof() || vb::IsNull(rs.Value("ActiveDB"))) {
      found = false;
      return;
    }
    std::string folder = vb::Trim(core::FieldText(rs.Value("ActiveDB")));
    // One closing slash is taken off, so "D:\Data\" becomes "D:\Data".
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    // "$APP" in any letter case stands for the program's own folder.
    p.DataFolder = vb::UCase(folder) == "$APP" ? p.AppFolder : folder;
  };
  const bool ok = failure ? core::Retry(p, *failure, read) : core::RetrySilently(p, read);
  return ok && found;
}

uint8_t ShowView(core::Program& p) {
  frmRemote& f = p.Form<frmRemote>();
  core::Guard(p, [&] { f.Show(ui::vbModeless); });
  core::Guard(p, [&] {
    // Going topmost and back lifts the window above the others without keeping it there.
    core::SetTopmost(f, true);
    core::SetTopmost(f, false);
  });
  return 1;
}

// Common path of the contact and equipment views. Kind and item go into the labels first, since
// LoadItemWOs takes its parameters from there; lblRemote "0" lets SwitchList repeat the search for
// closed orders.
uint8_t ShowItemView(core::Program& p, const char* kind, const std::string& item,
                     const std::string& dateFmt, const core::Failure& failure) {
  if (!OpenView(p, dateFmt, &failure)) return 0;
  core::Guard(p, [&] { p.Get<ViewerState>().HistViewMode = 1; });
  frmRemote& f = p.Form<frmRemote>();
  core::Guard(p, [&] {
    f.Label34.SetCaption(kind);
    f.Label32.SetCaption(vb::Trim(item));
  });
  core::Guard(p, [&] { LoadItemWOs(p, 0); });
  core::Guard(p, [&] { f.lblRemote.SetCaption("0"); });
  return ShowView(p);
}

}  // namespace

// Mode 0 loads open orders and 1 closed ones; any other value leaves the window unchanged. The two
// parameters fill the question marks by position, so RoutType has to come before RoutItem.
void LoadItemWOs(core::Program& p, int mode) {
  static constexpr core::Failure kFail{
      "PV256", "Retrieval Error", "Could not retrieve data from database.", core::kReportNoLog};
  if (mode != 0 && mode != 1) return;
  frmRemote& f = p.Form<frmRemote>();
  ShowListOf(p, mode == 1);
  const jet::Params params{f.Label34.Caption(), f.Label32.Caption()};
  if (mode == 0) {
    FillList(p, kFail, core::kQTasks,
             "Select WONum, TaskDesc from OpenWO where RoutType = ? and RoutItem = ?", params);
  } else {
    FillList(p, kFail, core::kQWoc,
             "Select WONum, TaskDesc from WOC where RoutType = ? and RoutItem = ?", params);
  }
}

// Finds orders through their parts rows, not through the order's own item: WOParts joined to
// OpenWO for mode 0, CParts joined to WOC for mode 1. Other modes are ignored.
void LoadPartWOs(core::Program& p, const std::string& part, int mode) {
  static constexpr core::Failure kFail{"PV273", "Retrieval Error",
                                       "Could not retrieve data from database."};
  if (mode != 0 && mode != 1) return;
  ShowListOf(p, mode == 1);
  if (mode == 0) {
    FillList(p, kFail, core::kQTasks,
             "select q.WONum, q.TaskDesc from openWO q, WOParts w where w.WONum = q.WONum and "
             "w.Part = ?",
             {part});
  } else {
    FillList(p, kFail, core::kQWoc,
             "select q.WONum, q.TaskDesc from WOC q, CParts w where w.WONum = q.WONum and "
             "w.Part = ?",
             {part});
  }
}

// Starts with the open orders whose RoutType is CONTACT and whose RoutItem is the trimmed name.
// Returns 0 if no data folder can be had, otherwise 1.
uint8_t ShowContactWOs(core::Program& p, const std::string& name, const std::string& dateFmt) {
  static constexpr core::Failure kFail{
      "PV255", "Retrieval Error", "Could not retrieve data from database.", core::kReportNoLog};
  return ShowItemView(p, "CONTACT", name, dateFmt, kFail);
}

uint8_t ShowEquipWOs(core::Program& p, const std::string& equipId, const std::string& dateFmt) {
  static constexpr core::Failure kFail{
      "PV257", "Retrieval Error", "Could not retrieve data from database.", core::kReportNoLog};
  return ShowItemView(p, "EQUIPMENT", equipId, dateFmt, kFail);
}

// The first list is searched by the part argument. lblInvPart keeps that part and lblRemote "1"
// marks a parts search, so SwitchList can repeat it; Label34 and Label32 are not used in this
// query.
uint8_t ShowPartWOs(core::Program& p, const std::string& part, const std::string& dateFmt) {
  static constexpr core::Failure kFail{"PV272", "Retrieval Error",
                                       "Could not retrieve data from database."};
  if (!OpenView(p, dateFmt, &kFail)) return 0;
  core::Guard(p, [&] { p.Get<ViewerState>().HistViewMode = 1; });
  frmRemote& f = p.Form<frmRemote>();
  core::Guard(p, [&] {
    f.Label34.SetCaption("INVENTORY");
    f.Label32.SetCaption(vb::Trim(part));
  });
  core::Guard(p, [&] { LoadPartWOs(p, part, 0); });
  core::Guard(p, [&] { f.lblInvPart.SetCaption(part); });
  core::Guard(p, [&] { f.lblRemote.SetCaption("1"); });
  return ShowView(p);
}

// Runs no list query: the given number becomes the single row, and its details are looked up among
// open orders because Label33 is "0". Both switch buttons are hidden, so SwitchList cannot replace
// the list.
uint8_t ShowOneWO(core::Program& p, const std::string& woNum, const std::string& dateFmt) {
  if (!OpenView(p, dateFmt, nullptr)) return 0;
  core::Guard(p, [&] { p.Get<ViewerState>().HistViewMode = 1; });
  frmRemote& f = p.Form<frmRemote>();
  core::Guard(p, [&] {
    f.Label34.SetCaption("INVENTORY");
    f.Label32.SetCaption(vb::Trim(woNum));
    f.Label33.SetCaption("0");
    f.Label43.SetCaption(kOpenHeading);
    f.List1.Clear();
    f.List1.AddItem(vb::Trim(woNum));
    f.Command1.SetVisible(false);
    f.Command3.SetVisible(false);
    f.Label51.SetCaption(std::to_string(f.List1.ListCount()));
  });
  core::Guard(p, [&] { f.lblRemote.SetCaption("0"); });
  return ShowView(p);
}

}  // namespace history
