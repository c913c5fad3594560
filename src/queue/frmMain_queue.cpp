// The queue's handlers on the main window: the two lists, the queue
// switch, the quick buttons and their panel, Refresh, the work-list badge,
// the filter button, the pop-up items of this subsystem, the grid's events
// and the hot keys; the hierarchy and analysis buttons, and the detail
// pane's links.
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "queue/commands.h"
#include "queue/detail_pane.h"
#include "queue/frmFilter.h"
#include "queue/frmOpenHier.h"
#include "queue/load_queue.h"
#include "queue/snap.h"
#include "queue/status.h"
#include "queue/views.h"

namespace queue {

namespace {

// The sort or the list format changed.
void ListChanged(core::Program& p, frmMain& m) {
  if (p.Visible<frmMain>()) LoadWOQueue(p);
  core::Guard(p, [&] { m.MF1.SetFocus(); });
  SelectFirstRow(p);
}

void GridClick(core::Program& p, frmMain& m) {
  // The row is shown already; only the selection widens.
  QuietRowChanges quiet(p);
  core::Guard(p, [&] { m.MF1.SetCol(0); });
  core::Guard(p, [&] { m.MF1.SetColSel(3); });
}

// The edit command while its button is enabled, else the read-only zoom.
// The edit command checks no rights itself: its button is off for accounts
// that may not edit.
void GridDblClick(core::Program& p, frmMain& m) {
  core::Guard(p, [&] { m.MF1.SetEnabled(false); });
  ui::CommandButton& command = m.Command11.Enabled() ? m.Command11 : m.Command22;
  core::Guard(p, [&] { command.Fire(command.Click); });
  core::Guard(p, [&] { m.MF1.SetEnabled(true); });
}

void GridKeyDown(core::Program& p, frmMain& m, int keyCode) {
  if (keyCode == ui::vbKeyDelete && m.Command21.Enabled()) {
    core::Guard(p, [&] { m.Command21.Fire(m.Command21.Click); });
  }
}

// The pop-up menu, for approvers, administrators and regular accounts.
void GridMouseDown(core::Program& p, frmMain& m, int button) {
  if (button != ui::vbRightButton) return;
  const bool approver = core::IsApprover(p);
  if (!approver && p.UserInfo.AccessLevel != "1") return;
  const bool refresh = m.Command12.Visible() && m.Command12.Enabled();
  core::Guard(p, [&] { m.menRefresh.SetEnabled(refresh); });
  core::Guard(p, [&] { m.menHealth.SetEnabled(refresh); });
  core::Guard(p, [&] { m.PopupMenu(m.menPopup); });
}

void DeltaUnit(core::Program& p, frmMain& m, bool weeks) {
  core::Guard(p, [&] { m.menShowdays.SetChecked(!weeks); });
  core::Guard(p, [&] { m.menShowWeeks.SetChecked(weeks); });
  p.Get<core::Settings>().DeltaInWeeks = weeks ? 1 : 0;
}

}  // namespace

void BindMainWindow(core::Program& p, frmMain& m) {
  m.Combo1.Click = [&p, &m] { ListChanged(p, m); };
  m.Combo2.Click = [&p, &m] { ListChanged(p, m); };
  m.Picture28.Click = [&p] { SwitchQueue(p); };
  ui::PictureBox* pictures[] = {&m.Picture32, &m.Picture33, &m.Picture34, &m.Picture35,
                                &m.Picture36, &m.Picture37, &m.Picture38, &m.Picture39};
  ui::Label* labels[] = {&m.Label75, &m.Label76, &m.Label77, &m.Label78,
                         &m.Label79, &m.Label80, &m.Label81, &m.Label82};
  for (int i = 0; i < 8; ++i) {
    pictures[i]->Click = [&p, i] { QuickButtonClick(p, i); };
    labels[i]->Click = [&p, i] { QuickButtonClick(p, i); };
  }
  m.Picture41.Click = [&p] { TogglePanel(p); };
  m.Command12.Click = [&p] { Refresh(p); };
  m.menRefresh.Click = [&p] { Refresh(p); };
  m.Picture27.Click = [&m] { m.Command23.Fire(m.Command23.Click); };
  m.cmdFilter.Click = [&p] { OpenDisplayFilter(p); };
  m.menReset.Click = [&p] { ResetAllFilters(p); };
  m.menShowdays.Click = [&p, &m] { DeltaUnit(p, m, false); };
  m.menShowWeeks.Click = [&p, &m] { DeltaUnit(p, m, true); };

  m.MF1.Click = [&p, &m] { GridClick(p, m); };
  m.MF1.DblClick = [&p, &m] { GridDblClick(p, m); };
  m.MF1.KeyDown = [&p, &m](int& key, int) { GridKeyDown(p, m, key); };
  m.MF1.MouseDown = [&p, &m](int button, int, float, float) { GridMouseDown(p, m, button); };
  // A fill moves the current cell on every row while the grid's container
  // is hidden: that test comes first.
  m.MF1.RowColChange = [&p, &m] {
    if (m.Picture17.Visible()) RowChanged(p);
  };
  m.KeyDown = [&p](int& key, int shift) { HotKey(p, key, shift); };

  m.Picture40.Click = [&p] { ShowOpenHierarchy(p); };
  m.cmdFuture.Click = [&p] { ShowQueueAnalysis(p); };
  BindDetailPane(p, m);
  BindStatusMenu(p, m);
  BindSnapMenu(p, m);
  BindCommands(p, m);
}

}  // namespace queue
