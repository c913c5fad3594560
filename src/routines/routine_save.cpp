// The routine's write: what belongs together goes in one transaction, so
// that a failure at any statement keeps the routine that was stored, and
// two workstations saving one new number cannot both insert it.
#include "routines/routine_save.h"

#include <cmath>
#include <string_view>

#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "jet/database.h"
#include "routines/routine_numbers.h"
#include "vb/strings.h"

namespace routines {

namespace {

// The readings shared by every routine of the meter, and the last schedule
// reading for the routines the switches name, from the row as written: a
// reading stored meanwhile that this save did not change is carried over.
void SyncMeter(jet::Database& db, const RoutineRecord& r, MeterSync sync) {
  db.Execute("Update rTasks set metCurr = ? where metType = ?", {r.metCurr, r.metType});
  db.Execute("Update rTasks set metRollover = ? where metType = ?", {r.metRollover, r.metType});
  db.Execute("Update rTasks set metRollStart = ? where metType = ?", {r.metRollStart, r.metType});
  if (sync == MeterSync::All) {
    db.Execute("Update rTasks set metLast = ? where metType = ?", {r.metCurr, r.metType});
    db.Execute("Update rTasks set metPoint = '0' where metType = ?", {r.metType});
  } else if (sync == MeterSync::ThisRoutine) {
    db.Execute("Update rTasks set metLast = ? where metType = ? and RoutNum = ?",
               {r.metCurr, r.metType, r.RoutNum});
    db.Execute("Update rTasks set metPoint = '0' where metType = ? and RoutNum = ?",
               {r.metType, r.RoutNum});
  }
}

// The fields the window edits, in the user's words. Who saved when and the
// default misc tax are written by every save; the number is the key.
constexpr core::EditField kRoutineFields[] = {
    {"RoutType", "Item Type"},
    {"RoutItem", "Item"},
    {"RoutStart", "Starting Date"},
    {"AutoGen", "Generate W.O. Automatically"},
    {"RoutSuspend", "Suspend Routine"},
    {"metCurr", "Current Reading"},
    {"metLast", "Last Schedule Reading"},
    {"metRollover", "Rollover Point"},
    {"metRollStart", "Rollover Start"},
    {"metType", "Meter"},
    {"TaskNum", "Task"},
    {"TimesGen", "Times Generated"},
    {"CascRoutine", "Associated Routine"},
    {"rVariable", "Use Variable Timing"},
    {"rCat1", "Custom Categories"},
    {"rCat2", "Custom Categories"},
    {"rCat3", "Custom Categories"},
    {"rCat4", "Custom Categories"},
    {"EnableOR", "Assignment Override"},
    {"ORTaxOpt", "Assignment Override"},
    {"ORResp", "Assignment Override"},
    {"ORClass", "Assignment Override"},
    {"ORAssignTo", "Assignment Override"},
    {"ORIHCostC", "Assignment Override"},
    {"ORStaffQty", "Assignment Override"},
    {"ORIHTax", "Assignment Override"},
    {"ORContractor", "Assignment Override"},
    {"ORRateHR", "Assignment Override"},
    {"ORConCostC", "Assignment Override"},
    {"ORConTax", "Assignment Override"},
    {"Phantom", "Phantom"},
    {"RProj", "Project Request"},
    {"LastCount", "Last Occurrence"},
};

bool Edited(std::string_view column) {
  for (const core::EditField& f : kRoutineFields)
    if (column == f.column) return true;
  return false;
}

enum class RowOutcome { Write, Removed, Changed };

// The row the save writes: the window's for a new routine; for a stored
// routine read as it was loaded, the stored row (`current`) with the fields
// the window changed. Removed when the routine is no longer stored; Changed
// when another user changed one of those fields too (`clashes` names them).
RowOutcome RowToWrite(jet::Database& db, const RoutineSave& s, RoutineRecord& r,
                      core::StoredRow& current, std::vector<std::string>& clashes) {
  r = s.row;
  if (s.isNew) return RowOutcome::Write;
  {
    jet::Recordset rs = db.OpenRecordset("Select * from rTasks where RoutNum = ?", {r.RoutNum});
    if (rs.Eof()) return RowOutcome::Removed;
    current = core::StoredRow::Of(rs);
  }
  // What the window neither shows nor edits stays as stored: the date and
  // the rollover count of the meter's last recorded reading, which meter
  // recording moves.
  r.LastMeterDate = current.Text("LastMeterDate");
  r.MetPoint = current.Text("MetPoint");
  if (s.loaded.Empty() || vb::UCase(vb::Trim(s.loaded.Text("RoutNum"))) != r.RoutNum)
    return RowOutcome::Write;
  core::FieldValues edited;
  for (const RoutineColumn& c : RoutineColumns())
    if (Edited(c.name)) edited.emplace_back(c.name, r.*c.member);
  clashes = core::KeepOthersChanges(s.loaded, current, edited, kRoutineFields);
  if (!clashes.empty()) return RowOutcome::Changed;
  size_t e = 0;
  for (const RoutineColumn& c : RoutineColumns())
    if (Edited(c.name)) r.*c.member = core::FieldText(edited[e++].second);
  return RowOutcome::Write;
}

// The window's associations as the rows of rMultiItem the save writes; a
// routine of a single-item task has none.
core::Lines EditedAssociations(const RoutineSave& s) {
  core::Lines rows;
  if (s.multiItem) {
    for (const AssocLine& line : s.associations)
      rows.push_back(AssociationRow(s.row.RoutNum, line));
  }
  return rows;
}

// Whether a row the save would write is a stored one as the window shows it:
// the fields of its responsibility, trimmed.
bool SameAssociation(const core::Line& stored, const core::Line& edited) {
  return AssocLine::FromStored(stored).Trimmed() == AssocLine::FromStored(edited).Trimmed();
}

// The associations merged with those stored meanwhile; a new routine's
// replace whatever rows its number has. Answers the items of the clashing
// ones.
std::vector<std::string> WriteAssociations(jet::Database& db, const RoutineSave& s) {
  const core::LineSet set = AssociationLines(s.row.RoutNum);
  core::Lines loaded;
  core::Lines edited = EditedAssociations(s);
  if (s.isNew) {
    db.Execute("Delete * from rMultiItem where miRoutNum = ?", {s.row.RoutNum});
  } else {
    loaded = s.loadedAssociations;
    edited = core::KeepStoredTexts(loaded, std::move(edited), SameAssociation);
  }
  std::vector<std::string> items;
  for (const core::Line& row : core::SaveLines(db, set, loaded, edited).clashes)
    items.push_back(vb::Trim(AssocLine::FromStored(row).item));
  return items;
}

// One association's minutes added to a sum of whole minutes.
double AddMinutes(double sum, const std::string& minutes) {
  return std::nearbyint(sum + vb::Val(minutes));
}

// The minutes of the associations as stored, added up as AssociationMinutes
// does.
long long StoredMinutes(jet::Database& db, const std::string& routNum) {
  double sum = 0;
  jet::Recordset rs =
      db.OpenRecordset("Select miEstTime from rMultiItem where miRoutNum = ?", {routNum});
  for (; !rs.Eof(); rs.MoveNext()) sum = AddMinutes(sum, core::FieldText(rs.Value(0)));
  return static_cast<long long>(sum);
}

}  // namespace

long long AssociationMinutes(const std::vector<AssocLine>& lines) {
  double sum = 0;
  for (const AssocLine& line : lines) sum = AddMinutes(sum, line.estTime);
  return static_cast<long long>(sum);
}

RoutineWrite WriteRoutine(core::Program& p, const RoutineSave& s, RoutineClashes* clashes) {
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  if (s.isNew &&
      !db.OpenRecordset("Select RoutNum from rTasks where RoutNum = ?", {s.row.RoutNum}).Eof()) {
    db.Rollback();
    return RoutineWrite::NumberInUse;
  }
  RoutineClashes found;
  RoutineRecord r;
  core::StoredRow current;
  const RowOutcome row = RowToWrite(db, s, r, current, found.fields);
  if (row == RowOutcome::Removed) {
    db.Rollback();
    return RoutineWrite::Removed;
  }
  {
    jet::Recordset task =
        db.OpenRecordset("Select TaskNum from qTasks where TaskNum = ?", {r.TaskNum});
    if (task.Eof()) {
      task.Close();
      db.Rollback();
      return RoutineWrite::MissingTask;
    }
    r.TaskNum = core::FieldText(task.Value("TaskNum"));
  }
  found.associations = WriteAssociations(db, s);
  if (clashes) *clashes = found;
  if (!found.fields.empty() || !found.associations.empty()) {
    db.Rollback();
    return RoutineWrite::Changed;
  }
  if (s.isNew) {
    InsertRoutineRecord(db, r);
  } else {
    UpdateRoutineRecord(db, r, current);
  }
  if (s.meterTask) SyncMeter(db, r, s.sync);
  if (s.multiItem)
    db.Execute("Update qTasks set EstTime = ? where TaskNum = ?",
               {std::to_string(StoredMinutes(db, r.RoutNum)), r.TaskNum});
  if (s.isNew) AdvanceRoutNum(db, r.RoutNum);
  db.CommitTrans();
  return RoutineWrite::Written;
}

}  // namespace routines
