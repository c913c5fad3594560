// The task library: a task as a record of QTASKS (qTasks with its Parts,
// Attach and BypassOC rows), its number, and the task window's procedures
// that other subsystems call: loading a task into the window, the openers
// for a new, copied or existing task, and the list fillers that the lookup
// editors run after a change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/line_changes.h"
#include "core/row_changes.h"

namespace core {
class Program;
}
namespace workorders {
struct PartArrays;
struct AttachArrays;
}  // namespace workorders

namespace tasks {

// --- Numbers ---

// The next free task number as six digits, from the counter in Counters
// ("999999" reads as 0; used numbers are skipped and the counter is moved
// past them). The number is not reserved. "" when every number is in use or
// the counter or qTasks cannot be read; nothing is reported.
std::string GetNextTaskNum(core::Program& p);
// Moves the counter past a saved new task's number (000124 after 000123).
// A failure is skipped.
void SetNextTaskNum(core::Program& p, const std::string& savedNum);

// --- The record ---

// One qTasks row: the 31 columns in their stored order.
struct TaskRow {
  std::string TaskNum, TaskDesc, TaskType, Project, Priority, EstTime, TaskNotes, TaskStatus, Resp,
      Class, AssignTo, IHCostC, StaffQty, IHTax, Contractor, RateHR, ConCostC, ConTax, WorkInst,
      FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, SuspendEnd, SafetyInst, UpdatedOn,
      UpdatedBy, TaxOpt, TaxMisc, MultiItem;
  std::vector<std::string> Values() const;
  // The same values by column name.
  core::FieldValues Fields() const;
};

// A task's occurrence-bypass rule: every `count`-th occurrence of each of
// its routines is not generated.
struct BypassRule {
  bool on = false;
  std::string count, assocTask, message;  // message with grave accents
};

// A stored task as the window read it, kept from the load until the save.
struct LoadedTask {
  core::StoredRow row;  // its qTasks row, with the values the window showed
  // Its Parts and Attach rows as stored (task_lines.h gives their columns).
  core::Lines parts, attachments;
  // Its bypass rule as shown; none when it could not be read.
  std::optional<BypassRule> bypass;
};

// What one save of the task window writes.
struct TaskSave {
  TaskRow row;
  bool isNew = false;
  bool updateOpenOrders = false;  // every open order of the task takes EstTime
  BypassRule bypass;
  // The task as the window loaded it: of a stored task only the fields, the
  // lines and the bypass rule that differ from it are written. An empty row:
  // the row as it stands; no rule: the window's.
  LoadedTask loaded;
};

enum class WriteResult {
  Written,
  Duplicate,  // a new task whose number exists
  Changed,    // another user changed a field or a line that this save changes too
  Removed,    // a stored task that another user deleted
};

// What a refused save clashed on, in the user's words: fields (the bypass
// rule among them as "Occurrence Bypass"), parts and attachment titles.
struct WriteClashes {
  std::vector<std::string> fields, parts, attachments;
};

// Writes a task with its parts and attachments from the arrays (attachment
// texts in capitals), its bypass rule, the open orders' estimate when asked,
// and empties its routines' LastCount when the rule was switched on or off
// or its count changed. One transaction on QTASKS whose first statement
// takes the write lock: a failure leaves the task as it was (throws), and a
// new task whose number exists is refused with nothing written (Duplicate).
// A stored task is written in place, and only where this save changed it:
// the fields, lines and bypass rule it left as loaded keep what another
// user stored meanwhile. When another user changed or removed one that it
// changed too, nothing is written (Changed, `clashes` names them); when
// another user deleted the task, nothing is written either (Removed).
WriteResult WriteTask(core::Program& p, const TaskSave& save, const workorders::PartArrays& parts,
                      const workorders::AttachArrays& attachments, WriteClashes* clashes = nullptr);

// The save of the task window (its button's last step): writes the task the
// window shows (EditMode "NEW" or "EDIT"), advances the counter after a new
// one, says so unless QuietMode, refreshes the Task Manager and closes the
// window. "This task number already exists!" for a new task whose number
// was saved meanwhile; "Task Changed" naming what another user changed too,
// and "Task Removed" for a task another user deleted, each keeping the
// window; PV177 "Update Failed" on failure. True when written.
bool SaveTask(core::Program& p);

// Deletes a task that no routine uses, with its parts, attachments and
// bypass rule, in one transaction; refuses one in use ("Active Task"). With
// `refresh` the Task Manager's list is refilled and "Task successfully
// deleted." shown unless QuietMode. PV190 "Update Failure". True when the
// task was deleted.
bool DeleteTask(core::Program& p, const std::string& taskNum, bool refresh);

// --- The task window ---

// Fills the task window (frmWOSetup) with a task: its lists, its parts and
// attachments into the shared arrays, its fields and its bypass rule. False
// after "Missing Task" when there is no such task, after PV187 when it
// cannot be read, and when its parts or attachments could not all be read
// (their loaders have reported), so that no window opens over a partial
// list.
bool LoadTask(core::Program& p, const std::string& taskNum);
// Empties the task window for a new task and fills its lists.
void ClearTaskForm(core::Program& p);

// The task window's list fillers; each does nothing while the window is not
// loaded. The lookup editors run them after a change.
void LoadTaskTypes(core::Program& p);        // Combo1, PV171
void LoadTaskProjects(core::Program& p);     // Combo2, PV172
void LoadTaskPriorities(core::Program& p);   // Combo4, PV185
void LoadTaskStaff(core::Program& p);        // Combo7 and Combo6, PV186, once per opening
void LoadTaskCostCenters(core::Program& p);  // Combo5 and Combo9, PV174
void LoadTaskContractors(core::Program& p);  // Combo8, PV173

// Fills the bypass window's associated-task list: an empty entry, then
// "number : description" of every task. A failure ends the fill silently.
void LoadBypassTaskList(core::Program& p);

// --- Openers ---

// A new task: empty arrays, the cleared window, the next number, the default
// tax options; shown modally.
void OpenNewTask(core::Program& p);
// A copy of a task under the next number, with its parts, attachments, tax
// options and bypass rule; nothing opens when the task cannot be loaded.
void OpenTaskCopy(core::Program& p, const std::string& taskNum);
// An existing task, saved or not as the opener's right allows; shown
// modally. False when the task could not be loaded (nothing opened).
bool OpenTask(core::Program& p, const std::string& taskNum, bool canSave);

}  // namespace tasks
