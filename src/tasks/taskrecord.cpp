// A task as a record: its number, and the writes that keep its qTasks,
// Parts, Attach and BypassOC rows together.
//
// Every write of a task is one transaction on QTASKS whose first statement
// takes the file's write lock, so that two workstations cannot both pass the
// new-number check, and a failure part way leaves the rows as they were.
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "jet/database.h"
#include "tasks/hooks.h"
#include "tasks/task_lines.h"
#include "tasks/tasks.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/woparts.h"

namespace tasks {

namespace {

// The counter offers 000000 to 999998; 999999 is never a task number.
constexpr long kFirstTaskNumber = 0;
constexpr long kNoTaskNumber = 999999;

std::string SixDigits(long n) {
  return vb::Format(vb::Variant(n), "000000");
}

// The number a counter text stands for: its whole numeric value, the first
// number for "999999", for an empty or non-numeric text and for a value out
// of range.
long CounterValue(const std::string& text) {
  const double v = std::floor(vb::Val(text));
  if (!(v >= kFirstTaskNumber) || v >= kNoTaskNumber) return kFirstTaskNumber;
  return static_cast<long>(v);
}

// The value of a six-digit task number, or -1 for any other text.
long SixDigitValue(const std::string& text) {
  if (text.size() != 6) return -1;
  for (char c : text)
    if (c < '0' || c > '9') return -1;
  return std::stol(text);
}

// The first number from `first` (up to `last`, both included) that no task
// has, or -1. The used numbers of that range come in one ordered read.
long FirstFree(jet::Database& db, long first, long last) {
  jet::Recordset rs = db.OpenRecordset(
      "Select TaskNum from qTasks where TaskNum >= ? and TaskNum <= ? order by TaskNum",
      {SixDigits(first), SixDigits(last)});
  long candidate = first;
  for (; !rs.Eof() && candidate <= last; rs.MoveNext()) {
    const long used = SixDigitValue(vb::Trim(core::FieldText(rs.Value(0))));
    if (used < candidate) continue;  // another form of number, or a second row of one
    if (used > candidate) break;
    ++candidate;
  }
  return candidate <= last ? candidate : -1;
}

std::string Rule(const BypassRule& b) {
  return b.on ? vb::CStr(vb::Variant(vb::Val(b.count))) : std::string();
}

// The columns of TaskRow::Values(), in its order.
constexpr const char* kTaskColumns[] = {
    "TaskNum",    "TaskDesc",   "TaskType",   "Project",   "Priority",  "EstTime",
    "TaskNotes",  "TaskStatus", "Resp",       "Class",     "AssignTo",  "IHCostC",
    "StaffQty",   "IHTax",      "Contractor", "RateHR",    "ConCostC",  "ConTax",
    "WorkInst",   "FreqType",   "FreqAmount", "MeterUnit", "SuspendWO", "SuspendStart",
    "SuspendEnd", "SafetyInst", "UpdatedOn",  "UpdatedBy", "TaxOpt",    "TaxMisc",
    "MultiItem"};
static_assert(std::size(kTaskColumns) == 31);

// The fields the window edits, in the user's words; the number is the
// key, and who saved when and the default misc tax are written by every
// save.
constexpr core::EditField kTaskFields[] = {
    {"TaskDesc", "Description"},
    {"TaskType", "Task Type"},
    {"Project", "Project"},
    {"Priority", "Priority"},
    {"EstTime", "Estimated Time"},
    {"TaskNotes", "Task Notes"},
    {"TaskStatus", "Status"},
    {"Resp", "Responsibility"},
    {"Class", "Class"},
    {"AssignTo", "Assigned To"},
    {"IHCostC", "In-House Cost Center"},
    {"StaffQty", "Quantity of Staff"},
    {"IHTax", "In-House Tax Rate"},
    {"Contractor", "Contractor"},
    {"RateHR", "Rate (per Hour)"},
    {"ConCostC", "Contractor Cost Center"},
    {"ConTax", "Contractor Tax Rate"},
    {"WorkInst", "Work Instructions"},
    {"FreqType", "Frequency"},
    {"FreqAmount", "Frequency"},
    {"MeterUnit", "Frequency"},
    {"SuspendWO", "Suspension"},
    {"SuspendStart", "Suspension"},
    {"SuspendEnd", "Suspension"},
    {"SafetyInst", "Safety Instructions"},
    {"TaxOpt", "Tax Options"},
    {"MultiItem", "Multi-Item Task"},
};

bool Edited(std::string_view column) {
  for (const core::EditField& f : kTaskFields)
    if (column == f.column) return true;
  return false;
}

enum class RowOutcome { Write, Removed, Changed };

// The row the save writes: the window's for a new task; for a stored task
// read as it was loaded, the stored row with the fields the window changed.
// Removed when the task is no longer stored; Changed when another user
// changed one of those fields too (`clashes` names them).
RowOutcome RowToWrite(jet::Database& db, const TaskSave& save, std::vector<std::string>& values,
                      core::StoredRow& current, std::vector<std::string>& clashes) {
  values = save.row.Values();
  if (save.isNew) return RowOutcome::Write;
  {
    jet::Recordset rs =
        db.OpenRecordset("Select * from qTasks where TaskNum = ?", {save.row.TaskNum});
    if (rs.Eof()) return RowOutcome::Removed;
    current = core::StoredRow::Of(rs);
  }
  const core::StoredRow& loaded = save.loaded.row;
  if (loaded.Empty() || vb::UCase(vb::Trim(loaded.Text("TaskNum"))) != save.row.TaskNum)
    return RowOutcome::Write;
  core::FieldValues edited;
  for (size_t i = 0; i < values.size(); ++i)
    if (Edited(kTaskColumns[i])) edited.emplace_back(kTaskColumns[i], values[i]);
  clashes = core::KeepOthersChanges(loaded, current, edited, kTaskFields);
  if (!clashes.empty()) return RowOutcome::Changed;
  for (size_t i = 0, e = 0; i < values.size(); ++i)
    if (Edited(kTaskColumns[i])) values[i] = core::FieldText(edited[e++].second);
  return RowOutcome::Write;
}

// A stored task's row is written in place: every column but its number
// that differs from the row as it stands (`stored`), so that a column left
// as it is keeps its stored value, Null included.
void UpdateRow(jet::Database& db, const std::vector<std::string>& values,
               const core::StoredRow& stored) {
  core::FieldValues changed;
  for (size_t i = 1; i < values.size(); ++i) {
    if (stored.Find(kTaskColumns[i]) && stored.Text(kTaskColumns[i]) == values[i]) continue;
    changed.emplace_back(kTaskColumns[i], values[i]);
  }
  core::WriteFields(db, "qTasks", changed, "TaskNum", values[0]);
}

void InsertRow(jet::Database& db, const std::vector<std::string>& values) {
  jet::Params row(values.begin(), values.end());
  db.Execute(
      "INSERT into qTASKS (tasknum, taskdesc, tasktype, project, priority, esttime, tasknotes, "
      "taskstatus, resp, class, assignto, IHCostC, StaffQty, IHTax, Contractor, RateHR, ConCostC, "
      "ConTax, WorkInst, FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, SuspendEnd, "
      "SafetyInst, UpdatedOn, UpdatedBy, TaxOpt, TaxMisc, MultiItem) values (?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      row);
}

// Two rules are the same rule: both off, or both on with the same count,
// associated task and message.
bool SameRule(const BypassRule& a, const BypassRule& b) {
  if (a.on != b.on) return false;
  return !a.on || (vb::Trim(a.count) == vb::Trim(b.count) &&
                   vb::Trim(a.assocTask) == vb::Trim(b.assocTask) &&
                   vb::Trim(a.message) == vb::Trim(b.message));
}

BypassRule StoredRule(jet::Database& db, const std::string& number) {
  jet::Recordset rs = db.OpenRecordset(
      "Select BypCount, AssocTask, Message from BypassOC where TaskNum = ?", {number});
  if (rs.Eof()) return {};
  auto v = [&](int i) { return core::FieldText(rs.Value(i)); };
  return {true, v(0), v(1), v(2)};
}

}  // namespace

std::vector<std::string> TaskRow::Values() const {
  return {TaskNum,    TaskDesc,  TaskType,     Project,    Priority,   EstTime,   TaskNotes,
          TaskStatus, Resp,      Class,        AssignTo,   IHCostC,    StaffQty,  IHTax,
          Contractor, RateHR,    ConCostC,     ConTax,     WorkInst,   FreqType,  FreqAmount,
          MeterUnit,  SuspendWO, SuspendStart, SuspendEnd, SafetyInst, UpdatedOn, UpdatedBy,
          TaxOpt,     TaxMisc,   MultiItem};
}

core::FieldValues TaskRow::Fields() const {
  const std::vector<std::string> values = Values();
  core::FieldValues fields;
  for (size_t i = 0; i < values.size(); ++i) fields.emplace_back(kTaskColumns[i], values[i]);
  return fields;
}

std::string GetNextTaskNum(core::Program& p) {
  std::string offer;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    long start;
    {
      jet::Recordset rs = db.OpenRecordset("Select TaskNum from Counters");
      if (rs.Eof()) return;
      start = CounterValue(vb::Trim(core::FieldText(rs.Value("TaskNum"))));
    }
    // After 999998 the numbers start again at 000000.
    long free = FirstFree(db, start, kNoTaskNumber - 1);
    if (free < 0 && start > kFirstTaskNumber) free = FirstFree(db, kFirstTaskNumber, start - 1);
    if (free < 0) return;
    offer = SixDigits(free);
    // The counter moves past the used numbers it met; the free one is not
    // reserved.
    if (free != start)
      core::Guard(p,
                  [&] { db.Execute("Update Counters set TaskNum = ?", {std::to_string(free)}); });
  });
  return offer;
}

void SetNextTaskNum(core::Program& p, const std::string& savedNum) {
  core::Guard(p, [&] {
    const long next = static_cast<long>(std::floor(vb::Val(savedNum))) + 1;
    jet::Database db = p.OpenData(core::kQTasks);
    db.Execute("Update Counters set TaskNum = ?", {SixDigits(next)});
  });
}

WriteResult WriteTask(core::Program& p, const TaskSave& save, const workorders::PartArrays& parts,
                      const workorders::AttachArrays& attachments, WriteClashes* clashes) {
  const std::string& number = save.row.TaskNum;
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  if (save.isNew) {
    jet::Recordset rs = db.OpenRecordset("Select TaskNum from qTasks where TaskNum = ?", {number});
    if (!rs.Eof()) {
      rs.Close();
      db.Rollback();
      return WriteResult::Duplicate;
    }
  }
  WriteClashes found;
  std::vector<std::string> values;
  core::StoredRow current;
  const RowOutcome row = RowToWrite(db, save, values, current, found.fields);
  if (row == RowOutcome::Removed) {
    db.Rollback();
    return WriteResult::Removed;
  }

  // The bypass rule is written when this window changed it (or cannot
  // tell), and refused when another user changed it as well.
  const BypassRule before = StoredRule(db, number);
  const std::optional<BypassRule>& loadedRule = save.loaded.bypass;
  const bool ruleChanged = save.isNew || !loadedRule || !SameRule(*loadedRule, save.bypass);
  if (ruleChanged && !save.isNew && loadedRule && !SameRule(*loadedRule, before))
    found.fields.emplace_back("Occurrence Bypass");

  WriteTaskLines(db, number, save.isNew, save.loaded, parts, attachments, found);
  if (clashes) *clashes = found;
  if (!found.fields.empty() || !found.parts.empty() || !found.attachments.empty()) {
    db.Rollback();
    return WriteResult::Changed;
  }

  if (save.isNew) {
    InsertRow(db, values);
  } else {
    UpdateRow(db, values, current);
  }
  if (save.updateOpenOrders) {
    constexpr size_t kEstTime = 5;
    static_assert(std::string_view(kTaskColumns[kEstTime]) == "EstTime");
    db.Execute("Update OpenWO Set EstTime = ? where TaskNum = ?", {values[kEstTime], number});
  }
  if (ruleChanged) {
    // A rule that stays on is written over its row, which keeps any column
    // of its own; one switched on or off gets or loses its row.
    if (save.bypass.on && before.on) {
      db.Execute("Update BypassOC set BypCount = ?, AssocTask = ?, Message = ? where TaskNum = ?",
                 {save.bypass.count, save.bypass.assocTask, save.bypass.message, number});
    } else {
      db.Execute("Delete from BypassOC where TaskNum = ?", {number});
      if (save.bypass.on) {
        db.Execute(
            "Insert into BypassOC(TaskNum, BypCount, AssocTask, Message) values (?, ?, ?, ?)",
            {number, save.bypass.count, save.bypass.assocTask, save.bypass.message});
      }
    }
    // A routine's count only means something within the rule it was counted
    // for: a new cycle starts when the rule is switched or its count changes,
    // and an edit of anything else keeps every routine where it is.
    if (Rule(before) != Rule(save.bypass))
      db.Execute("Update rTasks set LastCount = '' where TaskNum = ?", {number});
  }
  db.CommitTrans();
  return WriteResult::Written;
}

bool DeleteTask(core::Program& p, const std::string& taskNum, bool refresh) {
  static constexpr core::Failure kDeleteFail{"PV190", "Update Failure",
                                             "Could not update database."};
  ui::Driver& d = p.Driver();
  bool inUse = false;
  const bool ok = core::Retry(p, kDeleteFail, [&] {
    inUse = false;
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    {
      jet::Recordset rs =
          db.OpenRecordset("Select RoutNum from rTasks where TaskNum = ?", {taskNum});
      inUse = !rs.Eof();
    }
    if (inUse) {
      db.Rollback();
      return;
    }
    db.Execute("Delete * from Attach where TaskNum = ?", {taskNum});
    db.Execute("Delete * from qTasks where TaskNum = ?", {taskNum});
    db.Execute("Delete * from Parts where TaskNum = ?", {taskNum});
    db.Execute("Delete * from BypassOC where TaskNum = ?", {taskNum});
    db.CommitTrans();
  });
  if (!ok) return false;
  if (inUse) {
    core::Guard(p, [&] {
      d.MsgBox("Cannot delete task #" + taskNum + "-- it's currently assigned to a routine.",
               ui::vbOKOnly | ui::vbCritical, "Active Task");
    });
    return false;
  }
  if (refresh) {
    core::Guard(p, [&] { p.Get<TaskHooks>().refillTaskManager(false); });
    if (!p.Get<core::Settings>().QuietMode) {
      core::Guard(p, [&] {
        d.MsgBox("Task successfully deleted.", ui::vbOKOnly | ui::vbInformation, "Success");
      });
    }
  }
  return true;
}

}  // namespace tasks
