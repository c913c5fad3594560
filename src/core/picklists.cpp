// The pick-list fillers.
#include "core/picklists.h"

#include <functional>
#include <string>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "vb/strings.h"

namespace core {

namespace {

constexpr const char* kSentence = "Could not retrieve data from database.";

// Fillers differ in their reports only by the code passed here; the title and the sentence stay
// the same.
constexpr Failure Fill(std::string_view code) {
  return Failure{code, "Retrieval Failure", kSentence};
}

// Null entries are passed over, so a caller can hand over a fixed set of lists without testing
// which of them exist.
void ClearAll(const ListTargets& lists) {
  for (ui::ListControl* l : lists)
    if (l) l->Clear();
}

void AddAll(const ListTargets& lists, const std::string& entry) {
  for (ui::ListControl* l : lists)
    if (l) l->AddItem(entry);
}

// An open edit in the zoom window keeps its lists: a list whose form is
// shown is left alone by the fillers that say so.
bool Shown(const ui::Control* list) {
  // A null list also answers false, so `!Shown(list)` alone does not prove that the list can be
  // used; the callers test the pointer first.
  return list && list->Parent() && list->Parent()->Visible();
}

std::string PicklistsTrimCaps(const vb::Variant& v) {
  return vb::UCase(vb::Trim(FieldText(v)));
}

// Unlike PicklistsTrimCaps this keeps surrounding blanks: " Pump " becomes " PUMP " here and
// "PUMP" there.
std::string Caps(const vb::Variant& v) {
  return vb::UCase(FieldText(v));
}

using vb::Blank;

}  // namespace

void FillColumn(Program& p, const Failure& failure, const ListTargets& lists,
                const std::function<jet::Database()>& open, std::string_view sql,
                std::string_view column, bool trim) {
  // The clearing belongs to the attempt, because Retry may run it again. If an attempt adds 3 of 5
  // rows and then fails, the next one starts from empty lists and ends with 5 entries, not 8.
  Retry(p, failure, [&] {
    ClearAll(lists);
    jet::Database db = open();
    jet::Recordset rs = db.OpenRecordset(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      const vb::Variant v = rs.Value(column);
      AddAll(lists, trim ? PicklistsTrimCaps(v) : Caps(v));
    }
  });
}

jet::Recordset OpenEmployees(Program& p, jet::Database& usersDb) {
  if (Blank(p.Paths.SiteFolder)) return usersDb.OpenRecordset("SELECT empName from EMPS");
  // The join yields one row per matching usites row, so an employee entered twice for the site is
  // listed twice. A null role fails the comparison with -1 and drops the employee. The site ID
  // travels as a parameter, so Params must accompany Sql.
  jet::Where w;
  w.And("emps.empno = usites.empno").And("usites.siteid = ?", p.CurSiteID).And("usites.role <> -1");
  return usersDb.OpenRecordset("SELECT empName from EMPS, usites" + w.Sql(), w.Params());
}

void LoadMeterTypes(Program& p, ui::ComboBox* meterTypes) {
  FillColumn(
      p, Fill("PV170"), {meterTypes}, [&] { return p.OpenData(kQTasks); }, "SELECT * from MetTypes",
      "MeterType", true);
}

void LoadHistTaskTypes(Program& p, ui::ComboBox* taskTypes) {
  FillColumn(
      p, Fill("PV171"), {taskTypes}, [&] { return p.OpenData(kQTasks); }, "SELECT * from tType",
      "TaskType", true);
}

void LoadProjects(Program& p, const ListTargets& lists) {
  FillColumn(
      p, Fill("PV172"), lists, [&] { return p.OpenData(kQTasks); }, "SELECT * from Projects",
      "prjName", true);
}

void LoadRoutCategories(Program& p, int category, ui::ComboBox* list) {
  if (category < 1 || category > 4) return;
  // The number picks both the table and its column: category 3 reads tLookup3 from tRtLookup3. The
  // range check above keeps other numbers out of these names and leaves the list untouched for
  // them.
  const std::string n = std::to_string(category);
  const std::string sql = "SELECT * from tRtLookup" + n;
  const std::string column = "tLookup" + n;
  Retry(p, Fill("PV298"), [&] {
    if (!list) return;
    list->Clear();
    // Added before the database is opened, so the blank entry is there even when the opening
    // fails.
    list->AddItem(" ");
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs = db.OpenRecordset(sql);
    for (; !rs.Eof(); rs.MoveNext()) list->AddItem(PicklistsTrimCaps(rs.Value(column)));
  });
}

void LoadContractors(Program& p, const ContractorLists& lists) {
  Retry(p, Fill("PV173"), [&] {
    ClearAll({lists.routineXtra, lists.miRoutine});
    if (lists.zoomAssignee && !Shown(lists.zoomAssignee)) lists.zoomAssignee->Clear();
    // Comes after the clearing, so that without the add-in no names from an earlier fill remain.
    if (Blank(p.ContactDLOC)) return;
    jet::Database db = p.OpenFile(p.ContactDLOC, kContactDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from Listing");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string name = PicklistsTrimCaps(rs.Value("Company_Name"));
      AddAll({lists.routineXtra, lists.miRoutine}, name);
      // The same test as for the clearing: a list on a visible form neither loses its entries nor
      // gets them a second time.
      if (lists.zoomAssignee && !Shown(lists.zoomAssignee)) lists.zoomAssignee->AddItem(name);
    }
  });
}

void LoadCostCenters(Program& p, const ListTargets& lists) {
  Retry(p, Fill("PV174"), [&] {
    ClearAll(lists);
    // Added ahead of the add-in test and the opening, so the lists offer "NONE" in either case.
    AddAll(lists, "NONE");
    if (Blank(p.EquipDLOC)) return;
    jet::Database db = p.OpenFile(p.EquipDLOC, kEquipDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from CostCenters");
    for (; !rs.Eof(); rs.MoveNext()) AddAll(lists, PicklistsTrimCaps(rs.Value("Account")));
  });
}

void LoadUnits(Program& p, ui::ComboBox* units) {
  if (Blank(p.EquipDLOC)) return;
  Retry(p, Fill("PV175"), [&] {
    jet::Database db = p.OpenFile(p.EquipDLOC, kEquipDb);
    jet::Recordset rs = db.OpenRecordset("SELECT * from Units");
    if (!units) return;
    // Emptied only once the table is open, so the old units stay when the database cannot be
    // opened.
    units->Clear();
    for (; !rs.Eof(); rs.MoveNext()) units->AddItem(PicklistsTrimCaps(rs.Value("Unit")));
  });
}

void LoadSafetyTemplates(Program& p, ui::ListBox* templates, ui::Label* count) {
  auto writeCount = [&] {
    if (count && templates) count->SetCaption(std::to_string(templates->ListCount()));
  };
  // The attempts run without a report so that the count can be written before it. If the last
  // attempt fails after adding 2 templates, the label shows 2 and then PV180 is reported.
  const bool ok = RetrySilently(p, [&] {
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from Safety");
    if (!templates) return;
    templates->Clear();
    for (; !rs.Eof(); rs.MoveNext()) templates->AddItem(Caps(rs.Value("template")));
    rs.Close();
    db.Close();
    writeCount();
    // An empty table leaves nothing to select, since index 0 exists only with at least one entry.
    if (templates->ListCount() > 0) templates->SetListIndex(0);
  });
  if (ok) return;
  // The count is shown before the report, whatever the attempts left.
  Guard(p, writeCount);
  ReportFailure(p, Fill("PV180"));
}

void LoadItemTypes(Program& p, const ListTargets& lists) {
  for (ui::ListControl* l : lists) {
    if (!l) continue;
    // Each call has its own Guard, so a failure in one does not keep the remaining entries or
    // lists from being filled.
    Guard(p, [&] { l->Clear(); });
    for (const char* type : {"EQUIPMENT", "INVENTORY", "CONTACT"})
      Guard(p, [&] { l->AddItem(type); });
  }
}

void LoadPriorities(Program& p, const PriorityLists& lists) {
  Retry(p, Fill("PV185"), [&] {
    if (lists.zoom && !Shown(lists.zoom)) lists.zoom->Clear();
    if (lists.history) lists.history->Clear();
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from tPrior");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string priority = Caps(rs.Value("tPrior"));
      if (lists.zoom && !Shown(lists.zoom)) lists.zoom->AddItem(priority);
      if (lists.history) lists.history->AddItem(priority);
    }
  });
  // Stands outside the retried block: the text comes from the settings and does not depend on
  // tPrior having been read.
  if (lists.taskWindow)
    Guard(p, [&] { lists.taskWindow->SetText(p.Get<Settings>().PriorityName3); });
}

void LoadEmpsAndClasses(Program& p, const EmpClassLists& lists) {
  PickLists& state = p.Get<PickLists>();
  if (state.EmpListBusy == 1) return;
  // Set before the attempts and not put back here, even after a failed retrieval. A second call
  // therefore does nothing until a window or command sets the flag to 0.
  state.EmpListBusy = 1;
  Retry(p, Fill("PV186"), [&] {
    ClearAll({lists.xtraEmployees, lists.xtraClasses, lists.miEmployees, lists.miClasses});
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, kUserDb);
    {
      // The inner block ends this recordset's life before the classes are opened on the same
      // database.
      jet::Recordset rs = OpenEmployees(p, db);
      for (; !rs.Eof(); rs.MoveNext())
        AddAll({lists.xtraEmployees, lists.miEmployees}, Caps(rs.Value("EmpName")));
    }
    if (lists.closeUser) Guard(p, [&] { lists.closeUser->SetText(p.UserInfo.FullName); });
    // Decided once per attempt, so the clearing and the adding below agree even if the form's
    // visibility changes in between.
    const bool zoom = lists.zoomClasses && !Shown(lists.zoomClasses);
    if (zoom) lists.zoomClasses->Clear();
    jet::Recordset rs = db.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string cls = Caps(rs.Value("Class"));
      AddAll({lists.xtraClasses, lists.miClasses}, cls);
      if (zoom) lists.zoomClasses->AddItem(cls);
    }
  });
}

void LoadAssigneeList(Program& p, int mode, const AssigneeLists& lists) {
  if (mode == 1) {
    Retry(p, Fill("PV250"), [&] {
      // Only the assignees change in this mode; the class list keeps its entries. No visibility
      // test is made, so a list on a visible form is refilled too.
      if (lists.assignees) lists.assignees->Clear();
      if (Blank(p.ContactDLOC)) return;
      jet::Database db = p.OpenFile(p.ContactDLOC, kContactDb);
      jet::Recordset rs = db.OpenRecordset("SELECT * from Listing");
      for (; !rs.Eof(); rs.MoveNext())
        AddAll({lists.assignees}, PicklistsTrimCaps(rs.Value("Company_Name")));
    });
    return;
  }
  Retry(p, Fill("PV251"), [&] {
    ClearAll({lists.classes, lists.assignees});
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, kUserDb);
    {
      jet::Recordset rs = OpenEmployees(p, db);
      for (; !rs.Eof(); rs.MoveNext()) AddAll({lists.assignees}, Caps(rs.Value("EmpName")));
    }
    jet::Recordset rs = db.OpenRecordset("SELECT * from uClass");
    for (; !rs.Eof(); rs.MoveNext()) AddAll({lists.classes}, Caps(rs.Value("Class")));
    // Added after both queries have been read, so the blank entry comes last and is missing when
    // an attempt fails earlier.
    AddAll({lists.assignees, lists.classes}, " ");
  });
}

}  // namespace core
