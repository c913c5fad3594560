/*
 * Shifts the queue panel by 330 to make room for the work list's name and back again, taking the
 * visibility of the badge or the name as the sign of which layout is in force.
 */
#include "core/worklist_view.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"

namespace core {

void ShowWorkListView(Program& p, frmMain& m) {
  if (m.Picture27.Visible()) return;
  auto step = [&](auto&& fn) { Guard(p, fn); };
  step([&] { m.Picture17.SetTop(m.Picture17.Top() + 330); });
  // Needs the Top set just before: with Picture13 at 8000 and Picture17 moved to 1330, the height
  // is 8000 - 1330 - 80 = 6590.
  step([&] { m.Picture17.SetHeight(m.Picture13.Top() - m.Picture17.Top() - 80); });
  step([&] { m.MF1.SetHeight(m.Picture17.Height() - 50); });
  step([&] { m.lblWorkList.Move(520, 520); });
  step([&] { m.lblWorkList.SetVisible(true); });
  step([&] { m.Picture27.SetVisible(true); });
}

void HideWorkListView(Program& p, frmMain& m) {
  if (!m.lblWorkList.Visible()) return;
  auto step = [&](auto&& fn) { Guard(p, fn); };
  step([&] { m.lblWorkList.SetVisible(false); });
  step([&] { m.Picture17.Move(m.Picture17.Left(), m.Picture17.Top() - 330); });
  step([&] { m.Picture17.SetHeight(m.Picture17.Height() + 330); });
  // MF1 follows the panel's height, so it comes after the panel has grown back.
  step([&] { m.MF1.SetHeight(m.Picture17.Height() - 50); });
  step([&] { m.Picture27.SetVisible(false); });
}

}  // namespace core
