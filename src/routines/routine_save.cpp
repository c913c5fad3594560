// The routine's write: what belongs together goes in one transaction, so
// that a failure at any statement keeps the routine that was stored, and
// two workstations saving one new number cannot both insert it.
#include "routines/routine_save.h"

#include <cmath>
#include <optional>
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

// The fields the window edits, in the user's words. Who saved when, the
// default misc tax and the meter's own count are written by every save;
// the number is the key.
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

bool Edited(std::string_view column, bool startOfSave) {
  if (startOfSave && column == "RoutStart") return false;
  for (const core::EditField& f : kRoutineFields)
    if (column == f.column) return true;
  return false;
}

// The row the save inserts: the window's, or for a stored routine read as
// it was loaded, the stored row with the fields the window changed.
// Nothing when another user changed one of those too (`clashes` names
// them).
std::optional<RoutineRecord> RowToWrite(jet::Database& db, const RoutineSave& s,
                                        std::vector<std::string>& clashes) {
  RoutineRecord r = s.row;
  if (s.isNew || s.loaded.Empty()) return r;
  if (vb::UCase(vb::Trim(s.loaded.Text("RoutNum"))) != r.RoutNum) return r;
  core::StoredRow current;
  {
    jet::Recordset rs = db.OpenRecordset("Select * from rTasks where RoutNum = ?", {r.RoutNum});
    if (rs.Eof()) return r;  // deleted meanwhile: saved again whole
    current = core::StoredRow::Of(rs);
  }
  core::FieldValues edited;
  for (const RoutineColumn& c : RoutineColumns())
    if (Edited(c.name, s.startOfSave)) edited.emplace_back(c.name, r.*c.member);
  clashes = core::KeepOthersChanges(s.loaded, current, edited, kRoutineFields);
  if (!clashes.empty()) return std::nullopt;
  size_t e = 0;
  for (const RoutineColumn& c : RoutineColumns())
    if (Edited(c.name, s.startOfSave)) r.*c.member = core::FieldText(edited[e++].second);
  return r;
}

}  // namespace

long long AssociationMinutes(const std::vector<std::string>& lines) {
  double sum = 0;
  for (const std::string& text : lines) {
    if (const std::optional<AssocLine> line = AssocLine::Parse(text))
      sum = std::nearbyint(sum + vb::Val(line->estTime));
  }
  return static_cast<long long>(sum);
}

RoutineWrite WriteRoutine(core::Program& p, const RoutineSave& s,
                          std::vector<std::string>* clashes) {
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  if (s.isNew &&
      !db.OpenRecordset("Select RoutNum from rTasks where RoutNum = ?", {s.row.RoutNum}).Eof()) {
    db.Rollback();
    return RoutineWrite::NumberInUse;
  }
  std::vector<std::string> changedElsewhere;
  std::optional<RoutineRecord> row = RowToWrite(db, s, changedElsewhere);
  if (clashes) *clashes = changedElsewhere;
  if (!row) {
    db.Rollback();
    return RoutineWrite::Changed;
  }
  RoutineRecord& r = *row;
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
  db.Execute("Delete * from rTasks where RoutNum = ?", {r.RoutNum});
  db.Execute("Delete * from rMultiItem where miRoutNum = ?", {r.RoutNum});
  InsertRoutineRecord(db, r);
  if (s.meterTask) SyncMeter(db, r, s.sync);
  if (s.multiItem) {
    for (const std::string& text : s.associations) {
      if (const std::optional<AssocLine> line = AssocLine::Parse(text))
        InsertAssociation(db, r.RoutNum, *line);
    }
    db.Execute("Update qTasks set EstTime = ? where TaskNum = ?",
               {std::to_string(AssociationMinutes(s.associations)), r.TaskNum});
  }
  if (s.isNew) AdvanceRoutNum(db, r.RoutNum);
  db.CommitTrans();
  return RoutineWrite::Written;
}

}  // namespace routines
