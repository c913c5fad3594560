// The Task Manager's commands, its grid's mouse and keys, and its search.
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/option_store.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "queue/frmWOSearch.h"
#include "tasks/estimation.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/hooks.h"
#include "tasks/manager_window.h"
#include "tasks/task_list.h"
#include "tasks/tasks.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Carries out what the user asks of the task list. Copying, editing, deleting a single task,
// estimating and generating a routine start with SelectedTask, which highlights the grid's current
// row and gives its number, and they stop when that is empty. The current row is thus the state
// the handlers share, and those that reload the list select a row again afterwards. The Delete and
// Enter keys and a double click lead to the button handlers when the button is enabled. The
// hierarchy and routine windows are reached through hooks held by the program object.
std::string frmTaskMgr::SelectedTask() {
  SelectRow(0, 10);
  if (Flx1.Row() == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("You must first select a task before performing this function.",
                         ui::vbOKOnly | ui::vbInformation, "No Task Selected");
    });
    return "";
  }
  return vb::Trim(Flx1.TextMatrix(Flx1.Row(), 0));
}

void frmTaskMgr::Command10_Click() {
  tasks::OpenNewTask(p_);
}

void frmTaskMgr::Command1_Click() {
  const std::string num = SelectedTask();
  if (num.empty()) return;
  p_.Get<core::PickLists>().EmpListBusy = 0;
  tasks::OpenTaskCopy(p_, vb::UCase(num));
}

void frmTaskMgr::Command11_Click() {
  const std::string num = SelectedTask();
  if (num.empty()) return;
  tasks::OpenTask(p_, num, Command11.Enabled());
}

void frmTaskMgr::Command8_Click() {
  const std::string num = SelectedTask();
  if (num.empty()) return;
  // Starts as No, so the task is deleted only if the message box has really returned Yes.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer =
        p_.Driver().MsgBox("Are you sure you want to delete task #" + num + "?",
                           ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Confirmation");
  });
  if (answer == ui::vbYes) {
    // Noted before the delete, which may change the grid's rows.
    const long row = Flx1.Row();
    tasks::DeleteTask(p_, num, true);
    core::Guard(p_, [&] { Flx1.SetFocus(); });
    // Moves to the row above, but never to the header: deleting row 5 leaves row 4 current,
    // deleting row 1 leaves row 1.
    core::Guard(p_, [&] { Flx1.SetRow(row <= 1 ? 1 : row - 1); });
  }
  SelectRow(0, 10);
}

void frmTaskMgr::Command16_Click() {
  // The number serves only as a check that a task is selected. The estimation is told just where
  // it was opened from.
  if (SelectedTask().empty()) return;
  p_.Get<core::PickLists>().EmpListBusy = 0;
  tasks::ShowEstimation(p_, tasks::EstimationFrom::TaskManager);
}

void frmTaskMgr::cmdHeir_Click() {
  // The count label is the test, so whoever fills the list must keep its caption starting with the
  // number of tasks. A caption without a leading number counts as 0.
  if (vb::Val(label2.Caption()) == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Hierarchy view cannot be displayed when no tasks exist.",
                         ui::vbOKOnly | ui::vbInformation, "No Tasks");
    });
    return;
  }
  p_.Get<tasks::TaskManagerHooks>().showTaskHierarchy(Command11.Enabled());
}

void frmTaskMgr::Command9_Click() {
  tasks::TaskManagerHooks& hooks = p_.Get<tasks::TaskManagerHooks>();
  bool beneath = false;
  core::Guard(p_, [&] { beneath = hooks.routineManagerOpen(); });
  // A routine manager already open lies beneath this window, so this one closes before the other
  // is shown. The hooks were fetched beforehand, and no member is used after the unload.
  if (beneath) core::Guard(p_, [&] { ui::Unload(*this); });
  hooks.showRoutineManager();
}

void frmTaskMgr::Command2_Click() {
  bool beneath = false;
  // Asked before the unload, as the answer decides about the focus: it goes to the queue grid only
  // when no routine manager is open.
  core::Guard(p_, [&] { beneath = p_.Get<tasks::TaskManagerHooks>().routineManagerOpen(); });
  core::Guard(p_, [&] { ui::Unload(*this); });
  if (!beneath) tasks::FocusQueueGrid(p_);
}

void frmTaskMgr::Check1_Click() {
  core::SaveRegFlag(p_, "PV_TMMax", Check1.Value());
}

void frmTaskMgr::menGenByTask_Click() {
  const std::string num = SelectedTask();
  if (num.empty()) return;
  core::WindowModes& modes = p_.Get<core::WindowModes>();
  // Number and column 3 are joined, as in "120 : Grease bearings". The value is there only while
  // the hook runs and is cleared right after, so a routine created later does not pick up this
  // task.
  modes.GenByTaskNum = num + " : " + Flx1.TextMatrix(Flx1.Row(), 3);
  core::Guard(p_, [&] { p_.Get<tasks::TaskManagerHooks>().newRoutineForTask(); });
  modes.GenByTaskNum.clear();
}

void frmTaskMgr::mnuBulkDel_Click() {
  tasks::QuietForTheRun quiet(p_.Get<core::Settings>());
  ui::Driver& d = p_.Driver();
  const long remembered = Flx1.Row();
  core::Guard(p_, [&] { Flx1.SetVisible(false); });
  // The numbers are collected before anything is deleted. Row positions could shift during the
  // deletes, and the marks exist only in the grid. Row 0 is the header and is left out.
  std::vector<std::string> marked;
  for (long r = 1; r < Flx1.Rows(); ++r)
    if (Marked(r)) marked.push_back(vb::Trim(Flx1.TextMatrix(r, 0)));
  auto putBack = [&] {
    core::Guard(p_, [&] { Flx1.SetRow(remembered); });
    SelectRow(1, 9);
    core::Guard(p_, [&] { Flx1.SetVisible(true); });
  };
  putBack();
  if (marked.empty()) {
    quiet.Restore();
    core::Guard(p_, [&] {
      d.MsgBox("There are no marked tasks. Press the M key to mark/unmark a task.",
               ui::vbOKOnly | ui::vbInformation, "No Tasks Marked");
    });
    return;
  }
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer = d.MsgBox("Are you sure you want to delete the " + std::to_string(marked.size()) +
                          " marked tasks?\r\n(Tasks cannot be recovered after they have been "
                          "deleted.)",
                      ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Confirmation");
  });
  if (answer != ui::vbYes) {
    putBack();
    return;
  }
  core::Guard(p_, [&] { Flx1.SetVisible(false); });
  for (const std::string& num : marked) tasks::DeleteTask(p_, num, false);
  // The list is loaded once after the last delete, while the grid is still hidden.
  tasks::LoadTaskList(p_);
  core::Guard(p_, [&] { Flx1.SetVisible(true); });
  quiet.Restore();
  core::Guard(p_, [&] { Flx1.SetRow(1); });
  SelectRow(1, 9);
}

void frmTaskMgr::SortBy(int sort) {
  // LoadTaskList is given no order, so the setting has to be stored before the call.
  p_.Get<core::Settings>().TaskMgrSort = static_cast<int16_t>(sort);
  tasks::LoadTaskList(p_);
  SelectRow(0, 10);
}

void frmTaskMgr::Flx1_DblClick() {
  // A double click on the header selects a column; it opens nothing.
  const long row = Flx1.Row();
  // The current row alone does not settle it, since it can still be a task's row while the mouse
  // is over the header.
  if (row == 0 || Flx1.MouseRow() == 0) return;
  const std::string num = vb::Trim(Flx1.TextMatrix(row, 0));
  if (num.empty()) return;
  if (Command11.Enabled()) {
    Command11_Click();
    return;
  }
  // With editing disabled the task still opens, but with false where an edit would pass the
  // button's state. A ticked kBoxNoTaskLinks option stops this for everyone except administrators.
  const bool linksOff =
      !core::IsAdministrator(p_) && p_.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks);
  if (linksOff) return;
  tasks::OpenTask(p_, num, false);
}

void frmTaskMgr::Flx1_KeyDown(int& keyCode, int) {
  switch (keyCode) {
    case ui::vbKeyDelete:
      // The key bypasses the button, so its Enabled state is tested here, and likewise for Enter
      // below.
      if (Command8.Enabled()) Command8_Click();
      break;
    case ui::vbKeyReturn:
      if (Command11.Enabled()) Command11_Click();
      break;
    case 77:   // M
    case 109:  // the keypad's minus
      tasks::ToggleRowMark(p_, Flx1);
      SelectRow(1, 9);
      break;
    default:
      break;
  }
}

void frmTaskMgr::Flx1_MouseDown(int button, int, float, float) {
  if (button == ui::vbRightButton) core::Guard(p_, [&] { PopupMenu(menPopup); });
}

void frmTaskMgr::Form_KeyDown(int& keyCode, int shift) {
  // Only the Ctrl bit is tested, so Ctrl+Shift+F starts the search as well. Other keys pass
  // through unchanged.
  if (keyCode != ui::vbKeyF || !(shift & ui::vbCtrlMask)) return;
  // Uses the key up, so the focused control does not act on it too.
  keyCode = 0;
  tasks::SearchByNumber(p_, *this, Flx1,
                        {.caption = "Task Search",
                         .prompt = "Enter Task #:",
                         .notFound = "Task number not found.",
                         .title = "No Task Found",
                         .lastCol = 10});
}
