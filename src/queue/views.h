// The main window's choices of what the queue shows and how: the sort and
// format lists, the queue switch, the quick buttons of the work-order types
// and the due-date purview, the quick-button panel, Refresh, the delta unit,
// the search by number (Ctrl+F), the grid's own events and the hot keys.
//
// The handler of the grid's row changes fills the detail pane for the
// current row. Windows that must not have the pane refilled under them
// while they show (the hierarchy, the active timespans, the zoom window,
// the searches) say so once, in their subsystem's Install:
//
//   p.Get<queue::RowChangeSilencers>().Add("frmOpenHier", [&p] { return p.Visible<frmOpenHier>();
//   });
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/hooks.h"

class frmMain;
namespace core {
class Program;
}

namespace queue {

// The windows that silence the row-change handler while they show.
class RowChangeSilencers {
 public:
  // Adds a window by its name, or replaces the test of one already added.
  void Add(std::string window, std::function<bool()> showing);
  // Whether one of them shows.
  bool AnyShowing() const;

 private:
  std::vector<std::pair<std::string, std::function<bool()>>> windows_;
};

// The queue's calls into later subsystems.
struct QueueHooks : core::HookGroup<QueueHooks> {
  // F12: the bar-code scan window frmBarCode, shown modally.
  core::Hook<void()> showBarCode{this, "QueueHooks::showBarCode"};
  // The detail pane's task link: the task window on a stored task, to look
  // at. (Its routine link goes through core's RoutineOpenerHooks.)
  core::Hook<void(const std::string& taskNum)> showTask{this, "QueueHooks::showTask"};
  // The associations of a multi-item routine (frmViewAssoc), modally.
  core::Hook<void(const std::string& routNum)> showAssociations{this,
                                                                "QueueHooks::showAssociations"};
  // The activity history of an open order (frmActivityHistory in mode 0).
  core::Hook<void(const std::string& woNum)> showActivityHistory{this,
                                                                 "QueueHooks::showActivityHistory"};
  // The work-order breakdown chart of the listed orders (ShowWOBreakdown).
  core::Hook<void()> showWOBreakdown{this, "QueueHooks::showWOBreakdown"};
};

// While it lives, the grid's row changes leave the detail pane alone (the
// code that moves the row fills the pane itself, once).
class QuietRowChanges {
 public:
  explicit QuietRowChanges(core::Program& p);
  ~QuietRowChanges();
  QuietRowChanges(const QuietRowChanges&) = delete;
  QuietRowChanges& operator=(const QuietRowChanges&) = delete;

 private:
  bool& busy_;
  bool was_;
};

// The grid's row or column changed: the detail pane follows the current
// row, unless a fill, a detail fill, a status repaint, a hidden main window
// or one of the silencing windows says otherwise.
void RowChanged(core::Program& p);

// The queue's first row current, the selection across the four columns.
void SelectFirstRow(core::Program& p);

// Refresh (Command12, "Refresh Listing", Alt+R): nothing while the busy bar
// shows; the timespan marks when timespans are on, generation (which ends
// by refilling the queue), then the count of orders awaiting approval.
void Refresh(core::Program& p);

// What generation's run does for the queue at its end, until generation
// lands: the two snap indicators unchecked, the refill, the grid shown with
// its first row current and the focus, the detail pane's background shown.
void RunSchedulerStandIn(core::Program& p);

// 1 all orders, 2 work requests, 3 orders from routines (FilterWOType 0, 1,
// 2); any other value keeps the type. Then Refresh. The quick buttons'
// pictures are the callers'.
void SetViewTypes(core::Program& p, int viewType);

// The quick buttons Picture32 to Picture39 (and their labels), by position
// 0 to 7: ALL, W/R, SCHED; ALL, NOW, 1W, 2W, LATE.
void QuickButtonClick(core::Program& p, int button);
// Shows the buttons that match the filter state: the work-order type, and
// "ALL" in the purview unless `keepPurview`.
void ShowQuickButtons(core::Program& p, bool keepPurview);

// The queue switch Picture28: work orders or project requests.
void SwitchQueue(core::Program& p);

// Picture41: collapses or expands the quick-button panel.
void TogglePanel(core::Program& p);

// Ctrl+F: asks for a number (frmWOSearch) and makes its row current.
void FindWorkOrder(core::Program& p);

// The main window's hot keys (the form sees every key first).
void HotKey(core::Program& p, int keyCode, int shift);

// Binds the queue's handlers to the main window's controls.
void BindMainWindow(core::Program& p, frmMain& m);

}  // namespace queue
