// Filling the work request window and following the user's choices: the
// new-request command, ClearRequestForm and the eight list fillers, the item
// type and the item (picture and timespan state), the priority's due date,
// the two calendars, class and individual, responsibility, the requester's
// phone, the project-request box and the new timespan.
#include <optional>
#include <string>

#include "core/failure.h"
#include "core/frmWOSplash.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/request_hooks.h"
#include "workorders/woparts.h"
#include "workorders/work_request.h"

namespace {

using ui::kWhite;
// Background of the downtime boxes while LockDowntime holds them; unlocked boxes go back to white.
constexpr ui::Color kChoiceGrey = ui::RGB(224, 224, 224);
// Check1_Click switches the header labels between this colour, for an ordinary request, and
// kProjectBlue, for a project request.
constexpr ui::Color kChoiceTeal = ui::RGB(0, 128, 128);
constexpr ui::Color kProjectBlue = ui::RGB(0, 0, 150);

// Builds the read-failure record used throughout this file: title and text are fixed, and callers
// vary only the code and, for a missing row, the flags.
constexpr core::Failure kRetrieval(const char* code, unsigned flags = 0) {
  return {code, "Retrieval Failure", "Could not retrieve data from database.", flags};
}
// A missing item row: one box titled "PV104: Retrieval Failure", no log
// line and no retry.
constexpr unsigned kMissingRow =
    core::kReportTightTitle | core::kReportNoLog | core::kReportNoErrorText;

using vb::Blank;

// Where the items of a type, and an item's picture, come from.
struct ItemSource {
  const char* type;
  // A pointer to member, so the folder is read from the Program at each lookup instead of being
  // copied into this static table.
  std::string core::Program::*folder;  // the add-in's data folder, "" when not installed
  const char* file;
  // Takes one parameter, the item's key, which Combo10_Click supplies in upper case.
  const char* picture;  // the picture column of one item
  core::Failure missing;
};

const ItemSource kSources[] = {
    {"EQUIPMENT", &core::Program::EquipDLOC, core::kEquipDb,
     "Select Image from Equip where e_ID = ?", kRetrieval("PV106", kMissingRow)},
    {"CONTACT", &core::Program::ContactDLOC, core::kContactDb,
     "Select Logo_Path from Listing where Company_Name = ?", kRetrieval("PV104", kMissingRow)},
    {"INVENTORY", &core::Program::InvDLOC, core::kInvDb,
     "Select ImagePath from qItems where Item = ?", kRetrieval("PV105", kMissingRow)},
};

// The source of an installed add-in's type; nullptr for any other type or
// an add-in that is not installed.
const ItemSource* SourceOf(core::Program& p, const std::string& type) {
  // The match is exact and case-sensitive, so callers trim the type first. A matching type ends
  // the search even when its folder is blank, and the result is then nullptr.
  for (const ItemSource& s : kSources) {
    if (type == s.type) return Blank(p.*s.folder) ? nullptr : &s;
  }
  return nullptr;
}

// The list of a type's items: "ID : description", contacts by name.
std::string ItemListSql(core::Program& p, const std::string& type) {
  // Any type other than CONTACT and INVENTORY falls through to the equipment queries, so call this
  // only after SourceOf has accepted the type. Apart from contacts, the first two columns must be
  // the ID and the description, because Combo4_Click reads them by position.
  if (type == "CONTACT") return "SELECT * from Listing";
  if (type == "INVENTORY") return "Select Item, Desc from qItems";
  // The left join keeps equipment whose status has no row in OpStatus, and the isnull test lets it
  // through. OpState comes third, so the positions of ID and description stay the same as in the
  // unfiltered query.
  if (p.Get<core::Settings>().ReqEquipFilter) {
    return "Select e.e_ID, e.e_Desc, o.OpState from Equip e left join OpStatus o on e.e_Status = "
           "o.Op_Status where (isnull(o.OpState) or o.OpState = '1') and trim(e_DateRetired)=''";
  }
  return "SELECT e_ID, e_Desc from Equip where trim(e_DateRetired)=''";
}

// An item entry's key: the text before its first ":", trimmed.
std::string EntryItemKey(const std::string& entry) {
  // Undoes the "ID : description" form built by Combo4_Click: "P-10 : PUMP" is cut before the
  // colon to "P-10 " and trimmed to "P-10". Text without a colon is used whole.
  const size_t colon = entry.find(':');
  return vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon));
}

jet::Database OpenUsers(core::Program& p) {
  return p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
}

// A date picked in the host's calendar, which answers in the workstation's
// order.
vb::Date PickedDate(core::Program& p, const std::string& picked) {
  // The order decides the meaning: "03/04/2024" is 4 March when MonthFirst is set and 3 April
  // otherwise.
  const std::optional<vb::Date> d = vb::ParseDate(
      vb::Trim(picked), p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
  // Both calendar handlers call this before writing any field, so an unreadable answer leaves the
  // shown date untouched.
  if (!d) throw vb::Error(vb::kErrTypeMismatch);
  return *d;
}

}  // namespace

namespace workorders {

// Lets the entry-log save read the close date from Label35's caption; when the result is empty,
// that save keeps today's date.
std::optional<vb::Date> RequestShownDate(core::Program& p, const std::string& text) {
  return core::ShownDateText(p, text);
}

// --- Fillers ---

void LoadReqTaskTypes(core::Program& p) {
  // Like the other LoadReq fillers, this does nothing when the window is not loaded.
  frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
  if (!f) return;
  // Types reserved to approvers are offered to approvers and administrators
  // only.
  const bool all = core::IsAdministrator(p) || core::IsApprover(p);
  // Both queries return a TaskType column, so one column name serves either choice.
  core::FillColumn(
      p, kRetrieval("PV171"), {&f->Combo1}, [&] { return p.OpenData(core::kQTasks); },
      all ? "SELECT * from tType"
          : "Select TaskType from tType where TaskType NOT IN (Select TaskTypeApprv from "
            "tTypeApprv)",
      "TaskType", true);
}

void LoadReqProjects(core::Program& p) {
  frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
  if (!f) return;
  core::FillColumn(
      p, kRetrieval("PV172"), {&f->Combo2}, [&] { return p.OpenData(core::kQTasks); },
      "SELECT * from Projects", "prjName", true);
}

// Not reported: the list keeps what was read before a failure.
void LoadReqContractors(core::Program& p) {
  frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
  if (!f) return;
  core::Guard(p, [&] {
    // Cleared before the folder test, so the list ends up empty when the contact add-in is not
    // installed.
    f->Combo8.Clear();
    if (Blank(p.ContactDLOC)) return;
    jet::Database db = p.OpenFile(p.ContactDLOC, core::kContactDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from Listing");
    for (; !rs.Eof(); rs.MoveNext())
      f->Combo8.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("Company_Name")))));
  });
}

void LoadReqPriorities(core::Program& p) {
  frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
  if (!f) return;
  core::Guard(p, [&] {
    // Entries are written in upper case, and Combo3_Click later compares the chosen text with the
    // priority names in the settings.
    f->Combo3.Clear();
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from tPrior");
    for (; !rs.Eof(); rs.MoveNext())
      f->Combo3.AddItem(vb::UCase(core::FieldText(rs.Value("tPrior"))));
  });
}

void LoadReqStaff(core::Program& p) {
  frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
  if (!f) return;
  core::Retry(p, kRetrieval("PV186"), [&] {
    // Clearing belongs inside the retried block: a second attempt would otherwise add every name
    // read by the first one again.
    for (ui::ComboBox* list : {&f->Combo7, &f->Combo11, &f->Combo12, &f->Combo6}) list->Clear();
    jet::Database users = OpenUsers(p);
    {
      // The inner scope ends the employee recordset before the class query opens on the same
      // database.
      jet::Recordset rs = core::OpenEmployees(p, users);
      for (; !rs.Eof(); rs.MoveNext()) {
        const std::string name = vb::UCase(core::FieldText(rs.Value(0)));
        // One pass over the employees fills three lists: the individual, the requester and the
        // user under whom an entry log is closed.
        for (ui::ComboBox* list : {&f->Combo7, &f->Combo11, &f->Combo12}) list->AddItem(name);
      }
    }
    jet::Recordset rs = users.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext())
      f->Combo6.AddItem(vb::UCase(core::FieldText(rs.Value("Class"))));
  });
  // Command12_Click passes this name to the close. It has its own guard, so a list that refuses
  // the name does not stop the fallback below.
  core::Guard(p, [&] { f->Combo12.SetText(p.UserInfo.FullName); });
  core::Guard(p, [&] {
    // Covers both an empty employee table and a failed read. Only Combo12 gets "SYSTEM" here,
    // since CheckRequest refuses that word as the requester of a work request.
    if (f->Combo12.ListCount() == 0) {
      f->Combo12.AddItem("SYSTEM");
      f->Combo12.SetListIndex(0);
    }
  });
}

void LoadReqCostCenters(core::Program& p) {
  // Combo5 is the cost centre for in-house work and Combo9 the one for a contractor; one call
  // fills both.
  if (frmWorkRequest* f = p.IfLoaded<frmWorkRequest>())
    core::LoadCostCenters(p, {&f->Combo5, &f->Combo9});
}

void LoadCodes(core::Program& p, ui::ComboBox& list, const char* sql, const char* column) {
  core::Guard(p, [&] { list.Clear(); });
  // The blank first entry lets the user take back a code already chosen.
  core::Guard(p, [&] { list.AddItem(" "); });
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(sql);
    // The guard around each row skips a value that cannot be added and goes on with the next; a
    // failure to open or advance the recordset ends the fill and keeps what was read.
    for (; !rs.Eof(); rs.MoveNext())
      core::Guard(p, [&] { list.AddItem(vb::Trim(core::FieldText(rs.Value(column)))); });
  });
}

// Fills the list and shows the current code even when the table does not hold it. If "X9" is
// missing, the first SetText raises, taken stays false, "X9" is added and the second SetText
// selects it.
void LoadCodeList(core::Program& p, ui::ComboBox& list, const char* sql, const char* column,
                  const std::string& current) {
  LoadCodes(p, list, sql, column);
  const std::string code = vb::Trim(current);
  bool taken = false;
  core::Guard(p, [&] {
    list.SetText(code);
    // Reached only if SetText did not raise, which is how a refused code is recognised.
    taken = true;
  });
  if (code.empty() || taken) return;
  core::Guard(p, [&] { list.AddItem(code); });
  core::Guard(p, [&] { list.SetText(code); });
}

void LoadReqFailCodes(core::Program& p) {
  if (frmWorkRequest* f = p.IfLoaded<frmWorkRequest>())
    LoadCodes(p, f->Combo14, "Select * from FailCode", "FailCode");
}

void LoadReqRootCauses(core::Program& p) {
  if (frmWorkRequest* f = p.IfLoaded<frmWorkRequest>())
    LoadCodes(p, f->Combo13, "Select * from RCFACode", "RCFACode");
}

// --- Clearing and opening ---

void ClearRequestForm(core::Program& p) {
  // The fillers called below look the window up with IfLoaded and skip silently without it, so it
  // has to be loaded by the time they run.
  frmWorkRequest& f = p.Form<frmWorkRequest>();
  core::Guard(p, [&] { p.Get<RequestHooks>().clearWorkInstructions(); });
  // A cleared request starts as in-house work, for which CheckRequest demands a class or an
  // individual.
  core::Guard(p, [&] { f.Option4.SetValue(true); });
  for (ui::TextBox* box :
       {&f.Text1, &f.Text2, &f.Text3, &f.Text4, &f.Text5, &f.Text7, &f.Text8, &f.Text9, &f.Text10})
    core::Guard(p, [&] { box->SetText(""); });
  LoadReqTaskTypes(p);
  LoadReqProjects(p);
  LoadReqContractors(p);
  LoadReqPriorities(p);
  LoadReqStaff(p);
  LoadReqCostCenters(p);
  LoadReqFailCodes(p);
  LoadReqRootCauses(p);
}

void OpenNewRequest(core::Program& p) {
  // No request can be started while the splash window is showing.
  if (p.Visible<frmWOSplash>()) return;
  ui::Driver& d = p.Driver();
  core::Guard(p, [&] { d.SetScreenMousePointer(ui::vbHourglass); });
  core::Guard(p, [&] { d.DoEvents(); });
  // Parts and attachments are held by the program, not by the window, so those of an earlier
  // request would carry over into this one unless emptied here.
  p.Get<PartArrays>().Clear();
  p.Get<AttachArrays>().Clear();
  ClearRequestForm(p);
  core::Guard(p, [&] { p.Get<RequestHooks>().unloadCloseWO(); });
  frmWorkRequest& f = p.Form<frmWorkRequest>();
  // The types have to be listed before "EQUIPMENT" is chosen further down.
  core::LoadItemTypes(p, {&f.Combo4});

  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { f.Combo10.Clear(); });
  // The third priority is the default. The priorities must already be loaded, which
  // ClearRequestForm has done.
  core::Guard(p, [&] { f.Combo3.SetText(s.PriorityName3); });
  // Choosing the type fills the item list.
  bool typeChosen = false;
  core::Guard(p, [&] {
    f.Combo4.SetText("EQUIPMENT");
    typeChosen = true;
  });
  // If the type could not be set, the handler is run directly so that the item list and picture
  // are still reset.
  if (!typeChosen) f.Combo4_Click();
  core::Guard(p, [&] {
    // A single cost centre leaves nothing to choose, so it is selected at once; Option4_Click does
    // the same.
    if (f.Combo5.ListCount() == 1) f.Combo5.SetListIndex(0);
  });
  core::Guard(p, [&] {
    // With ProjReqOn and ProjReqAdminOnly both set, a user who is not an administrator gets true
    // && !(true && true), which is false, so the box is hidden.
    const bool projects = s.ProjReqOn && !(s.ProjReqAdminOnly && !core::IsAdministrator(p));
    f.Picture27.SetVisible(projects);
    // The priority list takes up the room left when the project box is hidden.
    f.Combo3.SetWidth(projects ? 2900 : 4160);
    // Visibility matters to the save as well: Command1_Click counts a request as a project request
    // only if this box is both visible and ticked.
    f.Check1.SetVisible(projects);
  });
  f.ShowAttachmentFace(0);
  // The pointer is restored before Show, because a modal Show does not return until the window is
  // closed.
  core::Guard(p, [&] { d.SetScreenMousePointer(ui::vbDefault); });
  core::Guard(p, [&] { d.DoEvents(); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace workorders

// --- Item type and item ---

void frmWorkRequest::Combo4_Click() {
  // Cleared before the source is looked up, so a type without an installed add-in leaves no items
  // of the previous type behind.
  core::Guard(p_, [&] { Combo10.Clear(); });
  core::Guard(p_, [&] { Image1.SetPicture(Image3.GetPicture()); });
  const std::string type = vb::Trim(Combo4.Text());
  const ItemSource* source = SourceOf(p_, type);
  if (!source) return;
  core::Guard(p_, [&] { Command16.SetEnabled(type != "CONTACT"); });
  core::Retry(p_, kRetrieval("PV138"), [&] {
    // Cleared again at the start of each attempt, so a retry does not list items twice.
    Combo10.Clear();
    jet::Database db = p_.OpenFile(p_.*source->folder, source->file);
    jet::Recordset rs = db.OpenRecordset(ItemListSql(p_, type));
    for (; !rs.Eof(); rs.MoveNext()) {
      // Contacts are listed by name alone. Other items join two columns: "p-10" and "Pump" become
      // "P-10 : PUMP". With an empty description the outer trim leaves "P-10 :", from which
      // EntryItemKey still gets "P-10".
      const std::string entry = type == "CONTACT"
                                    ? vb::Trim(core::FieldText(rs.Value("Company_Name")))
                                    : vb::Trim(core::FieldText(rs.Value(0))) + " : " +
                                          vb::Trim(core::FieldText(rs.Value(1)));
      Combo10.AddItem(vb::UCase(vb::Trim(entry)));
    }
  });
}

// The item: its picture, and whether it already has an active downtime
// timespan (then no new one, and no downtime, can be entered).
void frmWorkRequest::Combo10_Click() {
  const std::string type = vb::Trim(Combo4.Text());
  const ItemSource* source = SourceOf(p_, type);
  const std::string key = vb::UCase(EntryItemKey(Combo10.Text()));
  // A company name may itself contain a colon, so the picture of a contact is looked up by the
  // whole entry.
  const std::string pictureKey = type == "CONTACT" ? vb::UCase(vb::Trim(Combo10.Text())) : key;
  std::string file;
  bool missing = false;
  bool active = false;
  const bool read = core::Retry(p_, kRetrieval("PV269"), [&] {
    // The results are reset on each attempt, so nothing from a failed one survives into the retry.
    file.clear();
    missing = false;
    active = false;
    // A type without a source has no picture to look up, but its timespan is still checked below.
    if (source) {
      jet::Database db = p_.OpenFile(p_.*source->folder, source->file);
      jet::Recordset rs = db.OpenRecordset(source->picture, {pictureKey});
      if (rs.Eof()) {
        // Returning normally, not by an exception, keeps a missing row from being retried. It is
        // reported after the block, and the timespan is not queried.
        missing = true;
        return;
      }
      file = vb::Trim(core::FieldText(rs.Value(0)));
    }
    jet::Database tasks = p_.OpenData(core::kQTasks);
    jet::Recordset rs = tasks.OpenRecordset(
        "Select TSActive from OpenWO where RoutItem = ? and RoutType = ?", {key, type});
    // No row for the item means no active timespan; if there are several, only the first is looked
    // at.
    if (!rs.Eof()) {
      const std::string flag = vb::UCase(vb::Trim(core::FieldText(rs.Value(0))));
      active = flag == "Y" || flag == "A";
    }
  });
  // After a failed read the timespan controls and the picture stay as they were.
  if (!read) return;
  if (missing) {
    core::ReportFailure(p_, source->missing);
    return;
  }

  if (active) {
    // Untick before locking: chkNewTimespan_Click unlocks the downtime boxes for an unticked box,
    // so LockDowntime(true) has to come afterwards.
    core::Guard(p_, [&] { chkNewTimespan.SetValue(ui::vbUnchecked); });
    LockDowntime(true);
    core::Guard(p_, [&] { Picture24.SetVisible(true); });
    core::Guard(p_, [&] { chkNewTimespan.SetEnabled(false); });
  } else {
    LockDowntime(false);
    core::Guard(p_, [&] { Picture24.SetVisible(false); });
    // Without an active timespan, the setting alone decides whether a new one may be started.
    core::Guard(p_, [&] { chkNewTimespan.SetEnabled(p_.Get<core::Settings>().TimespanOn); });
  }

  core::Guard(p_, [&] {
    core::ShowItemPicture(p_, Image1, file, Image3.GetPicture(), Image4.GetPicture());
  });
}

// Locking also sets both boxes to "0", so no downtime typed earlier is saved; unlocking does not
// bring the old values back. Each box is guarded separately, so a failure on one still lets the
// other change.
void frmWorkRequest::LockDowntime(bool locked) {
  for (ui::TextBox* box : {&Text12, &Text13}) {
    core::Guard(p_, [&] {
      if (locked) box->SetText("0");
      box->SetEnabled(!locked);
      box->SetBackColor(locked ? kChoiceGrey : kWhite);
    });
  }
}

// --- Priority and the due date ---

void frmWorkRequest::Combo3_Click() {
  const core::Settings& s = p_.Get<core::Settings>();
  const std::string chosen = Combo3.Text();
  int days = 0;
  const std::pair<const std::string*, int16_t> levels[] = {{&s.PriorityName1, s.PriorityDays1},
                                                           {&s.PriorityName2, s.PriorityDays2},
                                                           {&s.PriorityName3, s.PriorityDays3},
                                                           {&s.PriorityName4, s.PriorityDays4}};
  for (const auto& [name, levelDays] : levels) {
    // The first level with exactly this name wins. Text that matches no level leaves days at 0,
    // the same as a level set to 0 days.
    if (*name == chosen) {
      days = levelDays;
      break;
    }
  }
  // Zero days means that the user picks the date, so the date box and its calendar button are
  // shown only then.
  const bool byPriority = days != 0;
  core::Guard(p_, [&] {
    Label4.SetCaption(byPriority ? "Requested date of completion is set by priority level."
                                 : "Date request needs to be done:");
    Text1.SetVisible(!byPriority);
    Command29.SetVisible(!byPriority);
  });
  core::Guard(p_, [&] {
    // A level of 7 days chosen on 10 March gives 17 March. Without days from the level,
    // ManualPostDays gives the starting date, which the user can change.
    const vb::Variant due(vb::DateAdd("d", byPriority ? days : s.ManualPostDays, vb::Today()));
    // Filled even while hidden, because CheckRequest refuses a blank Text1. Text11 holds the same
    // date in a fixed format, from which Command29_Click reads it back whatever the display
    // format.
    Text1.SetText(vb::Format(due, p_.Flags.DateFmt));
    Text11.SetText(vb::Format(due, "mm/dd/yyyy"));
  });
}

// --- Calendars: the host's, on a date in the workstation's order ---

void frmWorkRequest::Command29_Click() {
  core::Retry(p_, core::CalendarFailure("PV160"), [&] {
    // The calendar opens on the date already held, or on today if Text11 has none. Checked also
    // calls this handler when a save finds the due date blank.
    const std::optional<vb::Date> stored = core::StoredDate(Text11.Text());
    const std::string picked =
        core::OpenHostCalendar(p_, core::WorkstationDate(p_, stored ? *stored : vb::Today()), true);
    // A blank answer means no date was picked; the existing one stays.
    if (Blank(picked)) return;
    const vb::Variant date(PickedDate(p_, picked));
    // Both boxes are written from one parsed date and must stay in step.
    Text1.SetText(vb::Format(date, p_.Flags.DateFmt));
    Text11.SetText(vb::Format(date, "mm/dd/yyyy"));
  });
}

void frmWorkRequest::Label35_Click() {
  core::Retry(p_, core::CalendarFailure("PV291"), [&] {
    // This date has no second copy in a fixed format, so it is read back from the caption.
    // Command12_Click uses the caption as the close date while Picture14 is visible.
    const std::optional<vb::Date> shown = core::ShownDateText(p_, Label35.Caption());
    const std::string picked =
        core::OpenHostCalendar(p_, core::WorkstationDate(p_, shown ? *shown : vb::Today()), true);
    if (Blank(picked)) return;
    Label35.SetCaption(vb::Format(vb::Variant(PickedDate(p_, picked)), p_.Flags.DateFmt));
  });
}

// --- Responsibility: in-house staff (a class or an individual) or a
// contractor ---

void frmWorkRequest::Option4_Click() {
  core::Guard(p_, [&] {
    // The two frames exclude each other: Option3_Click does the reverse for a contractor.
    Frame4.SetEnabled(true);
    Frame5.SetEnabled(false);
  });
  core::Guard(p_, [&] {
    if (Combo5.ListCount() == 1) Combo5.SetListIndex(0);
  });
}

void frmWorkRequest::Option3_Click() {
  core::Guard(p_, [&] {
    Frame5.SetEnabled(true);
    Frame4.SetEnabled(false);
  });
  core::Guard(p_, [&] {
    if (Combo9.ListCount() == 1) Combo9.SetListIndex(0);
  });
}

void frmWorkRequest::FillAssignees(const char* code) {
  core::Retry(p_, kRetrieval(code), [&] {
    // Refilling is also what drops the chosen individual, since clearing the list removes the
    // selection.
    Combo7.Clear();
    jet::Database users = OpenUsers(p_);
    jet::Recordset rs = core::OpenEmployees(p_, users);
    for (; !rs.Eof(); rs.MoveNext())
      Combo7.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
  });
  core::Guard(p_, [&] {
    // Offers "SYSTEM" when there are no employees or the read failed, but does not select it.
    if (Combo7.ListCount() == 0) Combo7.AddItem("SYSTEM");
  });
}

void frmWorkRequest::FillClasses(const char* code) {
  core::Retry(p_, kRetrieval(code), [&] {
    Combo6.Clear();
    jet::Database users = OpenUsers(p_);
    jet::Recordset rs = users.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext())
      Combo6.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("Class")))));
  });
}

// A class drops the individual, an individual the class.
void frmWorkRequest::Combo6_Click() {
  // Refills the other list, not the one clicked, so the class just chosen stays.
  FillAssignees("PV139");
}

void frmWorkRequest::Combo7_Click() {
  FillClasses("PV141");
  // Naming an individual means a staff quantity of one; CheckRequest demands a quantity above
  // zero.
  core::Guard(p_, [&] { Text7.SetText("1"); });
}

// --- Requester ---

void frmWorkRequest::Combo11_Click() {
  FillRequesterPhone();
}

void frmWorkRequest::FillRequesterPhone() {
  core::Guard(p_, [&] {
    jet::Database users = OpenUsers(p_);
    jet::Recordset rs = users.OpenRecordset("Select WorkPhone from EMPS where EmpName = ?",
                                            {vb::Trim(Combo11.Text())});
    // A name not among the employees leaves the phone as it is, along with the focus.
    if (rs.Eof()) return;
    // An empty phone sends the focus to Text5 to be filled in; otherwise it moves on to the
    // description in Text6.
    const std::string phone = vb::Trim(core::FieldText(rs.Value(0)));
    Text5.SetText(phone);
    (phone.empty() ? static_cast<ui::Control&>(Text5) : Text6).SetFocus();
  });
}

// --- Project request and new timespan ---

void frmWorkRequest::Check1_Click() {
  const ui::Color colour = Check1.Value() == ui::vbChecked ? kProjectBlue : kChoiceTeal;
  for (ui::Label* header : {&Label24, &Label25, &Label26, &Label27, &Label28})
    core::Guard(p_, [&] { header->SetForeColor(colour); });
}

void frmWorkRequest::chkNewTimespan_Click() {
  if (chkNewTimespan.Value() == ui::vbChecked) {
    core::Guard(p_, [&] { cmdEditTS.SetVisible(true); });
    // The entry log cannot be saved while a new timespan is ticked, and downtime cannot be typed.
    core::Guard(p_, [&] { Command12.SetEnabled(false); });
    LockDowntime(true);
    return;
  }
  core::Guard(p_, [&] {
    cmdEditTS.SetVisible(false);
    cmdEditTS.SetBackColor(ui::RGB(255, 255, 255));
  });
  // Drops the activation date. CheckRequest refuses a ticked box with a blank Label40, so ticking
  // it again calls for a new date.
  core::Guard(p_, [&] { Label40.SetCaption(""); });
  LockDowntime(false);
  EnableEntryLog();
}
