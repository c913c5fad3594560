// The routine's write: what belongs together goes in one transaction, so
// that a failure at any statement keeps the routine that was stored, and
// two workstations saving one new number cannot both insert it.
#include "routines/routine_save.h"

#include <cmath>
#include <optional>

#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "routines/routine_numbers.h"
#include "vb/strings.h"

namespace routines {

namespace {

// The readings shared by every routine of the meter, and the last schedule
// reading for the routines the switches name.
void SyncMeter(jet::Database& db, const RoutineSave& s) {
  const RoutineRecord& r = s.row;
  db.Execute("Update rTasks set metCurr = ? where metType = ?", {r.metCurr, r.metType});
  db.Execute("Update rTasks set metRollover = ? where metType = ?", {r.metRollover, r.metType});
  db.Execute("Update rTasks set metRollStart = ? where metType = ?", {r.metRollStart, r.metType});
  if (s.sync == MeterSync::All) {
    db.Execute("Update rTasks set metLast = ? where metType = ?", {r.metCurr, r.metType});
    db.Execute("Update rTasks set metPoint = '0' where metType = ?", {r.metType});
  } else if (s.sync == MeterSync::ThisRoutine) {
    db.Execute("Update rTasks set metLast = ? where metType = ? and RoutNum = ?",
               {r.metCurr, r.metType, r.RoutNum});
    db.Execute("Update rTasks set metPoint = '0' where metType = ? and RoutNum = ?",
               {r.metType, r.RoutNum});
  }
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

RoutineWrite WriteRoutine(core::Program& p, const RoutineSave& s) {
  RoutineRecord r = s.row;
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  if (s.isNew &&
      !db.OpenRecordset("Select RoutNum from rTasks where RoutNum = ?", {r.RoutNum}).Eof()) {
    db.Rollback();
    return RoutineWrite::NumberInUse;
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
  db.Execute("Delete * from rTasks where RoutNum = ?", {r.RoutNum});
  db.Execute("Delete * from rMultiItem where miRoutNum = ?", {r.RoutNum});
  InsertRoutineRecord(db, r);
  if (s.meterTask) SyncMeter(db, s);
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
