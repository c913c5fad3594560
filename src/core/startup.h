// The start-up sequence and the program's one way of ending.
//
// The host hands over user, folders and flags and calls M_Execute or
// M_ExecAlert, which arm the main window's start timer. When it fires,
// StartTimer checks the screen and runs StartUp: the wait window, the
// single-instance rule, the sibling add-ins, the retry limit, the settings,
// the date formats, the upgrades, the system-closed check, the first queue,
// the rights on every command, the alert jump, the preference switches, the
// title and size, and finally the main window. A fatal check ends the
// program (EndProgram); any other failing step is skipped.
//
// Steps that belong to later subsystems run through StartUpHooks, which
// those subsystems set in their Install; an unset hook is skipped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/hooks.h"

namespace core {

class Program;

struct StartUpHooks : HookGroup<StartUpHooks> {
  // Work-order generation in normal mode (RunScheduler 0), which refills the
  // queue at its end.
  Hook<void()> runScheduler{this, "StartUpHooks::runScheduler"};
  // The queue refill (LoadWOQueue).
  Hook<void()> loadWOQueue{this, "StartUpHooks::loadWOQueue"};
  // Fills the detail pane for a work-order number (LoadWODetails).
  Hook<void(const std::string& woNum)> loadWODetails{this, "StartUpHooks::loadWODetails"};
  // The database upgrade steps not yet run (UpgradeDatabases).
  Hook<void()> upgradeDatabases{this, "StartUpHooks::upgradeDatabases"};
  // Finishes a backup or restore that a killed run left part-way; true
  // when a restore was completed (the settings are then read again).
  Hook<bool()> finishInterruptedSets{this, "StartUpHooks::finishInterruptedSets"};
  // CheckHistorySize of the administration subsystem.
  Hook<void()> checkHistorySize{this, "StartUpHooks::checkHistorySize"};
  // Refreshes the open orders' downtime timespan marks (RefreshTSLinks).
  Hook<void()> refreshTSLinks{this, "StartUpHooks::refreshTSLinks"};
  // Hands the part reservations that an earlier run recorded but did not
  // get through to the inventory add-in.
  Hook<void()> handOverReservations{this, "StartUpHooks::handOverReservations"};
  // The user's work list ("" when none) (GetUserWorkList).
  Hook<std::string()> getUserWorkList{this, "StartUpHooks::getUserWorkList"};
  // Shows the dashboard modally over the main window.
  Hook<void()> showDashboard{this, "StartUpHooks::showDashboard"};
  // Applies automatic approval and shows the count of orders awaiting it
  // (CheckPendingApprovals).
  Hook<void()> checkPendingApprovals{this, "StartUpHooks::checkPendingApprovals"};
  // Recounts the orders awaiting approval into the main window's indicator
  // (UpdateApprovalCount); the queue's Refresh ends with it.
  Hook<void()> updateApprovalCount{this, "StartUpHooks::updateApprovalCount"};
};

// The single-instance rule: locks on two files in the user's runtime folder.
// Every instance holds a shared lock on the presence file (`file`) for its
// whole life. An instance that forbids others starts only when it can take
// the presence file exclusively (nobody else runs), and keeps an exclusive
// lock on a second file (`file` + ".exclusive") that later instances that
// forbid others find taken; an instance that allows others starts anyway,
// and its presence stops a later one that forbids others, also after the
// first has ended. The operating system drops the locks when the process
// ends, however it ends.
class InstanceLock {
 public:
  explicit InstanceLock(std::filesystem::path file);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // False only when `exclusive` and another instance runs.
  bool Acquire(bool exclusive);
  const std::filesystem::path& file() const { return file_; }

  // $XDG_RUNTIME_DIR/palveron/instance.lock, else the same name in the
  // user's configuration folder.
  static std::filesystem::path DefaultFile();

 private:
  void Release();
  std::filesystem::path file_;
  int fd_ = -1;           // the presence file
  int exclusiveFd_ = -1;  // held by an instance that forbids others
};

// The state of start-up, p.Get<StartUpState>().
struct StartUpState {
  // Where the single-instance lock lives; DefaultFile() when unset.
  std::optional<std::filesystem::path> instanceLockFile;
  std::unique_ptr<InstanceLock> instanceLock;
  bool upgraded = false;  // the database upgrade runs once per process
  // A check at start (screen, second instance, date formats, system closed)
  // refused the start: whoever started the program reports a failure.
  bool refused = false;
  // Told when the sequence has shown the main window and finished: what
  // started the program may wait for it (the console's screenshot, tests).
  std::function<void()> started;
};

// The start timer's event: the screen check, then StartUp.
void StartTimer(Program& p);
// The sequence itself.
void StartUp(Program& p);

// The add-ins' program and data folders (EquipCLOC...), and InvResvDLOC when
// the inventory add-in is version 2.0 or later.
void DetectAddIns(Program& p);
// RetryLimit from Retry_Count of the host's site database (50 without a
// row). PV144 when it cannot be read; the limit then stays as it was.
void GetRetryCount(Program& p);
// The system's short-date format, at most ten characters ("M/d/yyyy").
std::string GetShortDateFmt(Program& p);
// Selects the grid's current row and fills the detail pane for it.
void ShowSelectedWO(Program& p);
// The main window's commands by access level and rights.
void ApplyRights(Program& p);
// The grid's pop-up menu items by access level (after ApplyRights).
void ApplyMenuRights(Program& p, bool approver);
// The main window's title: the host's name, the trade-mark sign and
// " Palveron", then " - " and the site name when a site folder is set.
std::string MainWindowTitle(const Program& p);
// Whether the dashboard opens at start for the user's access level.
bool DashboardAtStart(Program& p);

// Ends the program at once: nothing is saved and no window is asked.
void EndProgram(Program& p);

// Ends a start before the main window shows, as its fatal checks do: the
// wait window goes, the notice shows as a critical stop when it has a text,
// and the program ends; whoever started it learns that the start was
// refused (StartUpState::refused). The sequence goes no further than the
// step that called it.
void StopAtStart(Program& p, const std::string& title, const std::string& text);

// The two interface-font options on the main window's captions and values.
void SetMainFonts(Program& p);
// The main window's controls that follow options directly, as the last
// settings load decided them (Settings::main).
void ApplyMainControls(Program& p);

}  // namespace core
