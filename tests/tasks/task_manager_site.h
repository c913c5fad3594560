// The small demo site with the Task Manager opened as a user opens it: from
// the main window's button, the user's actions played in the shown window,
// which is then closed.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/main_command_hooks.h"
#include "core/pictures.h"
#include "core/program.h"
#include "support/demo_program.h"
#include "tasks/frmTaskMgr.h"
#include "ui/testing.h"
#include "support/upgraded_site.h"

namespace test {

struct TaskManagerSite : DemoProgramFixture {
  explicit TaskManagerSite(SiteOptions o = {}) : DemoProgramFixture(std::move(o)) {
    // Generous attempts cost a failing test minutes; two show the retry.
    p().RetryLimit = 2;
    // The cell icons are program pictures, which the program's start writes.
    test::WritePictures(site.appFolder());
  }

  // Opens the Task Manager with the main window's button; `act` plays the
  // user and the window is closed afterwards when it is still open.
  void Use(const std::function<void(frmTaskMgr&)>& act) {
    driver.OnModalOnce<frmTaskMgr>([&](frmTaskMgr& t) {
      act(t);
      if (t.IsLoaded()) ui::testing::Click(t.Command2);
    });
    p().Get<core::MainCommandHooks>().showTaskManager();
  }

  // The grid row of a task number; 0 when it is not listed.
  static long RowOf(const frmTaskMgr& t, const std::string& num) {
    for (long r = 1; r < t.Flx1.Rows(); ++r)
      if (t.Flx1.TextMatrix(r, 0) == num) return r;
    return 0;
  }
  // Makes a task's row current, as a click on its number does.
  static void Select(frmTaskMgr& t, const std::string& num) {
    const long r = RowOf(t, num);
    ASSERT_GT(r, 0) << num;
    t.Flx1.SetTopRow(r);
    ui::testing::ClickCell(t.Flx1, r, 0);
  }
};

}  // namespace test
