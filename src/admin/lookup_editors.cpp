// The lookup-table editors and the rename of projects and task types.
// Benchmarked by bench/admin_lookup_bench.cpp (the in-use searches and the
// rename of the busiest project).
#include "admin/lookup_editors.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "admin/frmLookup.h"
#include "admin/window_frame.h"
#include "core/cross_file.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/path.h"
#include "routines/frmAddRoutine.h"
#include "tasks/frmFreq.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"

namespace admin {

namespace {

constexpr const char* kUpdateFailed = "Update Failed";
constexpr const char* kCouldNotUpdate = "Could not update database.";

// clang-format off
#define LOOKUP_CATEGORY(n)                                                                    \
  LookupKind {                                                                                \
    "L" #n, false, "SELECT tLookup" #n " as [Category] FROM tRtLookup" #n                     \
                   " ORDER BY tLookup" #n " ASC",                                             \
        "", 30, "tRtLookup" #n, "tLookup" #n, "This entry already exists!",                   \
        "Entry has been added successfully.", "Entry has been deleted successfully.",         \
        {"PV297", kUpdateFailed, kCouldNotUpdate}, n, 10 + n, n                               \
  }

// The rows are filled by position, so a new field must go into the macro and the five written-out
// rows alike. Those five kinds add with mode 1, delete with mode 2 and have category 0. The
// macro's kinds take their number n as add mode and category and 10 + n as delete mode, so L3 adds
// with 3 and deletes with 13. Only CC and UM have their table in the equipment file.
const std::array<LookupKind, 9> kKinds = {{
    {"TY", false, "qryTaskList", "Enter new Task Type:", 50, "tType", "TaskType",
     "Task Type already exists!", "Task Type has been added successfully.",
     "Task Type has been deleted successfully.", {"PV166", kUpdateFailed, kCouldNotUpdate}, 1, 2,
     0},
    {"PJ", false, "qryProjects", "Enter new Project Name:", 40, "Projects", "prjName",
     "Project Name already exists!", "Project Name has been added successfully.",
     "Project Name has been deleted successfully.", {"PV168", kUpdateFailed, kCouldNotUpdate}, 1,
     2, 0},
    {"CC", true, "qryCostCenters", "Enter new Cost Center:", 20, "CostCenters", "Account",
     "Cost Center already exists!", "Cost Center has been added successfully.",
     "Cost Center has been deleted successfully.", {"PV169", kUpdateFailed, kCouldNotUpdate}, 1,
     2, 0},
    {"UM", true, "qryUnits", "Enter new Unit of Measurement:", 15, "Units", "Unit",
     "Unit already exists!", "Unit has been added successfully.",
     "Unit has been deleted successfully.", {"PV167", kUpdateFailed, kCouldNotUpdate}, 1, 2, 0},
    {"MX", false, "qryMeters", "Enter new Meter Name/Type:", 30, "MetTypes", "MeterType",
     "Meter name/type already exists!", "Type has been added successfully.",
     "Meter Type has been deleted successfully.", {"PV165", kUpdateFailed, kCouldNotUpdate}, 1, 2,
     0},
    LOOKUP_CATEGORY(1),
    LOOKUP_CATEGORY(2),
    LOOKUP_CATEGORY(3),
    LOOKUP_CATEGORY(4),
}};

#undef LOOKUP_CATEGORY
// clang-format on

// The files the in-use searches read.
enum class File { Tasks, Closed, Equipment, Inventory, Purchasing };

// Each row is one question to one file, with the value bound to its single parameter.
// FindLookupUse stops at the first row that finds something, so the order of the rows decides
// which refusal the user reads.
struct Search {
  std::string_view type;  // the kind; "L" for every category
  File file;
  // One row when the value is in use; "#" stands for the category number.
  std::string_view sql;
  InUse refusal;
};

constexpr InUse kTaskTypeUsed{
    "Cannot delete task type, it's currently assigned to an active record.", "Active Item"};
constexpr InUse kProjectUsed{
    "Cannot delete project name, it's currently assigned to an active record.", "Active Item"};
constexpr InUse kUnitUsed{"Cannot delete unit, it's currently assigned to an active record.",
                          "Active Item (Quenmar)"};
constexpr InUse kEntryUsed{"Cannot delete entry, it's currently assigned to an active record.",
                           "Active Item"};

// In their order; a search on an add-in's file runs only with that add-in.
constexpr Search kSearches[] = {
    {"TY", File::Tasks, "Select Top 1 TaskType from qTasks where TaskType = ?", kTaskTypeUsed},
    {"PJ",
     File::Purchasing,
     "SELECT Top 1 A.PROJECT FROM ASSOC A, HEADER H Where A.ITEMNUMBER = H.ITEMNUMBER AND "
     "H.STATUS = 'OPEN' AND A.PROJECT = ?",
     {"Cannot delete project, it's currently assigned to an open purchase order/requisition.",
      "Associated Project (Olmbery)"}},
    {"PJ", File::Closed, "Select Top 1 Project from WOC where Project = ?", kProjectUsed},
    {"PJ", File::Tasks, "Select Top 1 Project from qTasks where Project = ?", kProjectUsed},
    {"PJ", File::Tasks, "Select Top 1 Project from OpenWO where Project = ?", kProjectUsed},
    {"CC",
     File::Equipment,
     "Select Top 1 e_CostCenter from Equip where e_CostCenter = ?",
     {"Cannot delete cost center, it's currently assigned to an active record.",
      "Active Item (Quenmar)"}},
    {"CC",
     File::Inventory,
     "Select Top 1 CostCenter from qItems where CostCenter = ?",
     {"Cannot delete cost center, it's currently assigned to an active item.",
      "Active Item (Tarvence)"}},
    {"CC",
     File::Inventory,
     "Select Top 1 CostCenter from qWH where CostCenter = ?",
     {"Cannot delete cost center, it's currently assigned to an active warehouse.",
      "Active Warehouse (Tarvence)"}},
    {"UM", File::Equipment, "Select Top 1 e_WidthUnit from Equip where e_WidthUnit = ?", kUnitUsed},
    {"UM", File::Equipment, "Select Top 1 e_HeightUnit from Equip where e_HeightUnit = ?",
     kUnitUsed},
    {"UM", File::Equipment, "Select Top 1 e_DepthUnit from Equip where e_DepthUnit = ?", kUnitUsed},
    {"UM", File::Equipment, "Select Top 1 e_WeightUnit from Equip where e_WeightUnit = ?",
     kUnitUsed},
    {"UM",
     File::Inventory,
     "Select Top 1 UnitofMeasure from qItems where UnitofMeasure = ?",
     {"Cannot delete unit, it's currently assigned to an active item.", "Active Item (Tarvence)"}},
    {"MX",
     File::Tasks,
     "Select Top 1 metType from rTasks where metType = ?",
     {"Cannot delete meter type, it's currently assigned to an active record.", "Active Item"}},
    {"L", File::Tasks, "Select Top 1 rCat# from rTasks where rCat# = ?", kEntryUsed},
    {"L", File::Tasks, "Select Top 1 rCat# from OpenWO where rCat# = ?", kEntryUsed},
};

// The add-in folder a file needs, or nullptr for the data folder's files.
const std::string* AddInFolder(const core::Program& p, File file) {
  switch (file) {
    case File::Equipment:
      return &p.EquipDLOC;
    case File::Inventory:
      return &p.InvDLOC;
    case File::Purchasing:
      return &p.PurchDLOC;
    // Tasks and Closed need no add-in, so searches on them are not skipped.
    default:
      return nullptr;
  }
}

// Each call opens the file again; a caller with several queries should keep the result, as
// FindLookupUse does.
jet::Database Open(core::Program& p, File file) {
  switch (file) {
    case File::Tasks:
      return p.OpenData(core::kQTasks);
    case File::Closed:
      return p.OpenData(core::kQWoc);
    case File::Equipment:
      return p.OpenFile(p.EquipDLOC, core::kEquipDb);
    case File::Inventory:
      return p.OpenFile(p.InvDLOC, core::kInvDb);
    case File::Purchasing:
      return p.OpenFile(p.PurchDLOC, core::kPurchDb);
  }
  return {};
}

// The edited tables lie in just these two files; the other files are only searched for uses, or
// updated by a rename.
jet::Database OpenKind(core::Program& p, const LookupKind& kind) {
  return Open(p, kind.equipmentFile ? File::Equipment : File::Tasks);
}

// A column name cannot be a query parameter, so the category number is put into the text. With
// category 3, "rCat# = ?" becomes "rCat3 = ?". The searches of the other kinds contain no "#" and
// pass unchanged.
std::string WithCategory(std::string_view sql, int category) {
  return vb::Replace(sql, "#", std::to_string(category));
}

// The value travels as a parameter, so a quote in it, as in O'RING, needs no escaping. A recordset
// at its end right after opening has no rows.
bool Exists(jet::Database& db, const std::string& sql, const std::string& value) {
  return !db.OpenRecordset(sql, {vb::Variant(value)}).Eof();
}

// For Units and "Delete from" this gives "Delete from Units where Unit = ?". The caller supplies
// the value as a parameter.
std::string Column(const LookupKind& kind, const char* verb) {
  return std::string(verb) + " " + std::string(kind.table) + " where " + std::string(kind.column) +
         " = ?";
}

// True means that the caller must stop. A folder of blanks counts as no add-in, and kinds outside
// the equipment file pass without a look at the folder.
bool MissingEquipment(core::Program& p, const LookupKind& kind) {
  if (!kind.equipmentFile || !vb::Trim(p.EquipDLOC).empty()) return false;
  // Units say why; the cost-centre callers never open the window without
  // the add-in.
  if (kind.type == "UM") {
    core::Guard(p, [&] {
      p.Driver().MsgBox("You must have the Quenmar add-in to add units.", ui::vbInformation,
                        "Missing Add-In");
    });
  }
  return true;
}

// After a change: the list state, the new list, the other windows' lists
// and the success message.
void Changed(core::Program& p, frmLookup& f, const LookupKind& kind, std::string_view message) {
  // Callers come here only after their transaction has been committed, so the lists are reloaded
  // from the changed table.
  core::Guard(p, [&] { f.Picture2.SetVisible(false); });
  core::Guard(p, [&] { f.Data1.Refresh(); });
  RefillLookupLists(p, kind);
  Confirm(p, message);
}

// The new value is read from the lookup window, so without that window loaded nothing happens.
void Add(core::Program& p, const LookupKind& kind) {
  frmLookup* f = p.IfLoaded<frmLookup>();
  if (!f || MissingEquipment(p, kind)) return;
  // Stored trimmed: " PUMP" is the value "PUMP".
  const std::string value = vb::UCase(vb::Trim(f->Text1.Text()));
  // Kept apart from ok: a duplicate is no failure of the database work, so Retry reports success
  // and this flag tells the two outcomes apart.
  bool exists = false;
  const bool ok = core::Retry(p, kind.failure, [&] {
    jet::Database db = OpenKind(p, kind);
    // The test and the insert under one write lock: another workstation
    // cannot add the value between them.
    db.BeginTrans();
    exists = Exists(db,
                    "Select Top 1 " + std::string(kind.column) + " from " +
                        std::string(kind.table) + " where " + std::string(kind.column) + " = ?",
                    value);
    if (!exists) {
      db.Execute("Insert into " + std::string(kind.table) + " (" + std::string(kind.column) +
                     ") values (?)",
                 {vb::Variant(value)});
    }
    // Reached for a duplicate as well, where it ends the transaction with nothing written.
    db.CommitTrans();
  });
  if (!ok) return;
  if (exists) {
    core::Guard(p,
                [&] { p.Driver().MsgBox(kind.duplicate, ui::vbExclamation, "Duplicate Field"); });
    // The typed text stays in the box, so the user can correct it.
    core::Guard(p, [&] { f->Text1.SetFocus(); });
    return;
  }
  Changed(p, *f, kind, kind.added);
}

// The checks run from cheap to costly: the protected type, the add-in folder, then the searches
// through the files. The record is deleted only when none of them stops it.
void Delete(core::Program& p, const LookupKind& kind) {
  frmLookup* f = p.IfLoaded<frmLookup>();
  if (!f) return;
  // Not trimmed, unlike in Add, so the delete looks for the value with any blanks the list gives
  // it. Only the PROJECT test below trims.
  const std::string value = vb::UCase(f->CurrentValue());
  // Holds whatever UseConstraints says, since it comes before that setting is read.
  if (kind.type == "TY" && vb::Trim(value) == "PROJECT") {
    core::Guard(p, [&] {
      p.Driver().MsgBox("You cannot delete the PROJECT task type.", ui::vbCritical,
                        "Protected Field");
    });
    return;
  }
  if (MissingEquipment(p, kind)) return;
  const bool constraints = p.Get<core::Settings>().UseConstraints;
  std::optional<InUse> used;
  const bool ok = core::Retry(p, kind.failure, [&] {
    // Clears the refusal at the start of each run of this body, so that the test after Retry sees
    // only what the last run found.
    used.reset();
    // With constraints off the searches are skipped, and a value still in use is deleted too. A
    // use that is found ends the body normally: ok is then true, and used holds the reason for the
    // refusal.
    if (constraints && (used = FindLookupUse(p, kind, value))) return;
    jet::Database db = OpenKind(p, kind);
    // For a task type, both deletes stand in one transaction, so the type and its approver row go
    // together or not at all.
    db.BeginTrans();
    db.Execute(Column(kind, "Delete from"), {vb::Variant(value)});
    // The task type's approver reservation goes with it.
    if (kind.type == "TY")
      db.Execute("Delete from tTypeApprv where TaskTypeApprv = ?", {vb::Variant(value)});
    db.CommitTrans();
  });
  if (!ok) return;
  if (used) {
    core::Guard(p, [&] { p.Driver().MsgBox(used->message, ui::vbExclamation, used->title); });
    return;
  }
  Changed(p, *f, kind, kind.deleted);
}

// The type must be in kKinds, because the pointer is used without a test. A mode that is neither
// the kind's add mode nor its delete mode does nothing.
void Edit(core::Program& p, std::string_view type, int mode) {
  const LookupKind& kind = *FindLookupKind(type);
  if (mode == kind.addMode) Add(p, kind);
  if (mode == kind.deleteMode) Delete(p, kind);
}

}  // namespace

// The match is exact, so "ty" finds nothing and gives nullptr. The result points into the constant
// table and stays valid; callers must not delete it.
const LookupKind* FindLookupKind(std::string_view type) {
  for (const LookupKind& k : kKinds) {
    if (k.type == type) return &k;
  }
  return nullptr;
}

// For category 2 with a blank caption the result is "Enter new Custom Field (2):". A caption that
// is set is used as it stands, with no colon added.
std::string LookupEntryCaption(core::Program& p, const LookupKind& kind) {
  if (kind.category == 0) return std::string(kind.entryCaption);
  const std::string& caption = p.Get<core::Pickers>().LookupCaption;
  return "Enter new " + (vb::Trim(caption).empty()
                             ? "Custom Field (" + std::to_string(kind.category) + "):"
                             : caption);
}

void EditTaskTypes(core::Program& p, int mode) {
  Edit(p, "TY", mode);
}
void EditProjects(core::Program& p, int mode) {
  Edit(p, "PJ", mode);
}
void EditCostCenters(core::Program& p, int mode) {
  Edit(p, "CC", mode);
}
void EditUnits(core::Program& p, int mode) {
  Edit(p, "UM", mode);
}
void EditMeterTypes(core::Program& p, int mode) {
  Edit(p, "MX", mode);
}
// Modes 1 to 4 add to the category of that number and 11 to 14 delete from it, so 13 deletes from
// L3. Other modes do nothing. The range tests also ensure that FindLookupKind finds a row, since
// its result is used untested.
void EditRoutCategories(core::Program& p, int mode) {
  if (mode >= 1 && mode <= 4) Add(p, *FindLookupKind("L" + std::to_string(mode)));
  if (mode >= 11 && mode <= 14) Delete(p, *FindLookupKind("L" + std::to_string(mode - 10)));
}

// Returns the refusal of the first search that finds the value, or nullopt when none does. A
// project that is on an open purchase order and also on a task gets the purchase order message,
// because that row comes first.
std::optional<InUse> FindLookupUse(core::Program& p, const LookupKind& kind,
                                   const std::string& value) {
  // The four categories share the "L" rows and differ only in the number put into the SQL.
  const std::string_view type = kind.category ? std::string_view("L") : kind.type;
  // One slot for each value of File, indexed by it, so a new file needs a larger array. A file is
  // opened at its first search and then reused: the four unit searches on Equip open it once.
  std::array<std::optional<jet::Database>, 5> open;
  for (const Search& s : kSearches) {
    if (s.type != type) continue;
    // Without its add-in a search is passed over and counts as finding no use. With InvDLOC blank,
    // for example, a unit is looked for only in the equipment file.
    if (const std::string* folder = AddInFolder(p, s.file); folder && vb::Trim(*folder).empty())
      continue;
    std::optional<jet::Database>& db = open[static_cast<size_t>(s.file)];
    if (!db) db = Open(p, s.file);
    if (Exists(*db, WithCategory(s.sql, kind.category), value)) return s.refusal;
  }
  return std::nullopt;
}

// Brings the pick lists of other windows up to date after a change. Windows are reached through
// IfLoaded or the hooks, so one that is not open is not created just to be filled.
void RefillLookupLists(core::Program& p, const LookupKind& kind) {
  core::LookupListHooks& hooks = p.Get<core::LookupListHooks>();
  const std::string type(kind.type);
  // The hooks may hand back null entries; these are dropped here so that the loaders get only real
  // lists.
  auto join = [](core::ListTargets& to, const std::vector<ui::ComboBox*>& lists) {
    for (ui::ComboBox* c : lists) {
      if (c) to.push_back(c);
    }
  };
  core::Guard(p, [&] {
    core::ListTargets lists;
    if (type == "TY") {
      for (ui::ComboBox* c : hooks.editHistory(type)) core::LoadHistTaskTypes(p, c);
    } else if (type == "PJ") {
      if (frmMax* m = p.IfLoaded<frmMax>()) lists.push_back(&m->Combo3);
      join(lists, hooks.editHistory(type));
      // All lists are filled by one call, and with no list to fill the load is skipped.
      if (!lists.empty()) core::LoadProjects(p, lists);
    } else if (type == "CC") {
      join(lists, hooks.routineXtra(type));
      join(lists, hooks.miRoutine(type));
      join(lists, hooks.costs(type));
      if (!lists.empty()) core::LoadCostCenters(p, lists);
    } else if (type == "UM") {
      if (frmFreq* f = p.IfLoaded<frmFreq>()) core::LoadUnits(p, &f->Combo3);
    } else if (type == "MX") {
      if (frmAddRoutine* r = p.IfLoaded<frmAddRoutine>()) core::LoadMeterTypes(p, &r->Combo4);
    } else if (kind.category) {
      for (ui::ComboBox* c : hooks.routineXtra(type)) core::LoadRoutCategories(p, kind.category, c);
    }
  });
}

// Renames the entry and the records that carry it. The kind must be PJ or TY: any other would be
// tested against its own table but updated as a task type. If to equals an entry already there,
// from itself included, the result is Exists and nothing changes.
RenameResult RenameLookupValue(core::Program& p, const LookupKind& kind, const std::string& from,
                               const std::string& to) {
  struct Update {
    std::string_view table, column;
  };
  // The first row of each list is the lookup table itself; the others are tables that hold the
  // name as a copy and would keep the old one if left out.
  static constexpr Update kProject[] = {
      {"Projects", "PrjName"}, {"qTasks", "Project"}, {"OpenWO", "Project"}};
  static constexpr Update kTaskType[] = {{"tType", "TaskType"},
                                         {"qTasks", "TaskType"},
                                         {"OpenWO", "TaskType"},
                                         {"tTypeApprv", "TaskTypeApprv"},
                                         {"RCFAReq", "TType"}};
  const bool project = kind.type == "PJ";
  bool exists = false;
  const bool ok = core::Retry(p, kind.failure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    exists = Exists(db,
                    "Select Top 1 " + std::string(kind.column) + " from " +
                        std::string(kind.table) + " where " + std::string(kind.column) + " = ?",
                    to);
    // Leaves before the first update, so the uncommitted transaction holds no change.
    if (exists) return;
    // The new name comes first, matching "set column = ? where column = ?". Swapped, the statement
    // would look for the new name and write the old one.
    const jet::Params names{vb::Variant(to), vb::Variant(from)};
    auto update = [&](std::string_view table, std::string_view column) {
      db.Execute("Update " + std::string(table) + " set " + std::string(column) + " = ? where " +
                     std::string(column) + " = ?",
                 names);
    };
    const std::span<const Update> updates =
        project ? std::span<const Update>(kProject) : std::span<const Update>(kTaskType);
    for (const Update& u : updates) update(u.table, u.column);
    // The closed work orders lie in another file. The clause added to the table name lets this
    // same connection update them, between the same BeginTrans and CommitTrans as the rest.
    const std::string closed = core::InDataFile(p, db, core::kQWoc);
    update("WOC" + closed, project ? "Project" : "TaskType");
    // Purchasing records are updated for projects only, and only when the add-in has a folder.
    if (project && !vb::Trim(p.PurchDLOC).empty()) {
      const std::string path = core::JoinPath(p.PurchDLOC, core::kPurchDb);
      const auto found = jet::FindPath(path);
      // If FindPath finds nothing, the joined path is used as it is: the update is still tried,
      // not skipped.
      update("Assoc" + core::InClause(found ? *found : path), "Project");
    }
    db.CommitTrans();
  });
  // Tested first, because exists means something only when the database work has succeeded.
  if (!ok) return RenameResult::Failed;
  return exists ? RenameResult::Exists : RenameResult::Renamed;
}

}  // namespace admin
