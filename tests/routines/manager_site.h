// The routine site with the Routine Manager opened as a user opens it: from
// the main window's button, the user's actions played in the shown window,
// which is then closed. The site's own routine is removed, so that each
// test lists only the routines it adds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frmMain.h"
#include "core/main_command_hooks.h"
#include "routine_site.h"
#include "routines/frmRoutineMgr.h"
#include "support/rows.h"
#include "support/site.h"
#include "ui/testing.h"

namespace test {

struct ManagerSite : RoutineItemsSite {
  explicit ManagerSite(SiteOptions options = {}) : RoutineItemsSite(options) {
    // Generous attempts cost a failing test minutes; two show the retry.
    p().RetryLimit = 2;
    Exec(site.qtasks(), "DELETE FROM rTasks");
    Add(site, qItems{.Item = "BOLT-7", .Desc = "Hex bolt"});
  }

  // Opens the manager with the main window's button; `act` plays the user
  // and the window is closed afterwards when it is still open.
  void Use(const std::function<void(frmRoutineMgr&)>& act) {
    driver.OnModalOnce<frmRoutineMgr>([&](frmRoutineMgr& f) {
      act(f);
      if (f.IsLoaded()) ui::testing::Click(f.Command2);
    });
    p().Get<core::MainCommandHooks>().showRoutineManager();
  }

  // The ROUTINE # column from row 1 down.
  static std::vector<std::string> Numbers(const frmRoutineMgr& f) {
    std::vector<std::string> out;
    for (long r = 1; r < f.Flx1.Rows(); ++r) out.push_back(f.Flx1.TextMatrix(r, 0));
    return out;
  }
  // The grid row of a routine; 0 when it is not listed.
  static long RowOf(const frmRoutineMgr& f, const std::string& num) {
    for (long r = 1; r < f.Flx1.Rows(); ++r)
      if (f.Flx1.TextMatrix(r, 0) == num) return r;
    return 0;
  }
  // Makes a routine's row current, as a click on its number does.
  static void Select(frmRoutineMgr& f, const std::string& num) {
    const long r = RowOf(f, num);
    ASSERT_GT(r, 0) << num;
    f.Flx1.SetTopRow(r);
    ui::testing::ClickCell(f.Flx1, r, 0);
  }
  std::string Count(const std::string& where = "1 = 1") {
    return Rows(site.qtasks(), "SELECT count(*) FROM rTasks WHERE " + where).front();
  }
};

}  // namespace test
