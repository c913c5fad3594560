// The main window's commands on the selected order: their guards, the
// multi-selection delete, un-approving, the reminder, and the openers of the
// later subsystems' windows.
#include <gtest/gtest.h>

#include "core/calendar_hooks.h"
#include "core/frmPrint.h"
#include "core/frmWOSplash.h"
#include "core/mail_hooks.h"
#include "core/main_command_hooks.h"
#include "core/shared.h"
#include "host/addins.h"
#include "host/automation.h"
#include "print_site.h"
#include "queue/commands.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "vb/strings.h"
#include "workorders/frmAttach.h"
#include "workorders/frmClipCopy.h"
#include "workorders/frmCosts.h"
#include "workorders/frmTools.h"

namespace {

using print_test::PrintSite;
using print_test::Strings;
using ui::testing::Click;

// Each window, close hook and mail call that a command reaches adds a line to `calls`, and Run
// turns those lines and the titles of new message boxes into one string. A test can then compare
// the whole effect of a click at once, including the case where nothing happened.
struct CommandSite : PrintSite {
  CommandSite() {
    // Every window a command opens closes at once and says it was opened.
    auto opened = [this](const char* name) {
      // The name is captured by value because `opened` has returned long before the handler runs.
      // The handler records first and then unloads the window, so the click that opened it can
      // come back to Run.
      driver.OnModal(name, [this, name](ui::Form& w) {
        calls.push_back(std::string("show ") + name);
        ui::Unload(w);
      });
    };
    for (const char* name : {"frmAttach", "frmTools", "frmCosts", "frmPrint", "frmClipCopy"})
      opened(name);
    Direct(false);
    core::CloseWindowHooks& w = p().Get<core::CloseWindowHooks>();
    // The suffix " quiet" appears only when MultiDeleteOn and QuietMode are both set at the moment
    // of the call. The delete test can thus check flags that are off again by the time the command
    // returns.
    w.multiDeleteWO = [this](const std::string& wo) {
      calls.push_back("multi " + wo + (p().Get<core::QueueState>().MultiDeleteOn &&
                                               settings().QuietMode
                                           ? " quiet"
                                           : ""));
    };
    p().Get<core::MailHooks>().showEMail = [this](const std::string& wo) {
      calls.push_back("mail " + wo);
    };
  }
  // Runs a command on an order after `before`; answers what it did: the
  // title of its message box, or the windows and hooks it reached.
  std::string Run(ui::CommandButton& button, const std::string& wo,
                  const std::function<void()>& before = {}) {
    // The order is selected before `before` runs, so a removed order or a running generation is
    // something the command must notice at the click and not at the selection. Clearing `calls`
    // afterwards drops whatever the preparation recorded.
    Select(wo);
    if (before) before();
    calls.clear();
    // Earlier boxes stay in the driver's list, so remembering its size limits the result to the
    // boxes of this click.
    const size_t boxes = driver.MsgBoxes().size();
    driver.OnMsgBox([this](const ui::MsgBoxCall&) -> std::optional<int> { return ui::vbOK; });
    Click(button);
    std::string result;
    // Boxes are listed before calls, whatever their real order. Each entry ends in a semicolon,
    // and an empty result means that the command did nothing visible.
    for (size_t i = boxes; i < driver.MsgBoxes().size(); ++i)
      result += "box " + driver.MsgBoxes()[i].Title + ";";
    for (const std::string& c : calls) result += c + ";";
    return result;
  }
};

// Runs a table of button, order and preparation against the expected effect. The cases share one
// site, so the loop puts the state back after each of them.
TEST(MainCommands, GuardsOfEachCommand) {
  CommandSite f;
  // With the limit on, Command18 refuses the order on hold. The last step sets it to 0 and repeats
  // the same click, which then closes 009005.
  f.settings().OnHoldLimit = 1;
  frmMain& m = f.main();
  // The splash window stands for a running generation. The cases that use it expect an empty
  // string: the command gives up without a message.
  auto busy = [&] { f.p().Form<frmWOSplash>().Show(); };
  auto removed = [&] {
    // The row is renamed and not deleted, so that one UPDATE can bring it back after the case
    // while the command still finds no order 009001.
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET WONum = 'GONE' WHERE WONum = '009001'");
  };
  const char* kInHouse = max_test::kInHouse;
  const struct {
    ui::CommandButton& button;
    const char* wo;
    std::function<void()> before;
    const char* result;
  } cases[] = {
      {m.Command13, kInHouse, {}, "show frmAttach;"},
      {m.Command13, kInHouse, busy, ""},
      {m.Command13, kInHouse, removed, "box Work Order Removed;"},
      {m.Command14, kInHouse, {}, "show frmTools;"},
      {m.Command14, max_test::kMulti, {}, "box Disabled Feature;"},
      {m.Command15, kInHouse, {}, "show frmCosts;"},
      {m.Command15, max_test::kMulti, {}, "box Invalid Condition;"},
      {m.Command15, kInHouse, removed, "box Work Order Removed;"},
      {m.Command17, kInHouse, {}, "show frmPrint;"},
      {m.Command17, kInHouse, removed, "box Work Order Removed;"},
      {m.Command18, kInHouse, {}, "unload log;close 009001;"},
      {m.Command18, max_test::kOnHold, {}, "box Invalid State;"},
      {m.Command18, max_test::kMulti, {}, "log 009003;"},
      {m.Command19, kInHouse, {}, "skip 009001;"},
      {m.Command19, max_test::kOnHold, {}, "box Invalid State;"},
      {m.Command19, kInHouse, busy, ""},
      {m.Command21, kInHouse, {}, "delete 009001;"},
      {m.Command21, max_test::kOnHold, {}, "box Invalid State;"},
      {m.Command21, kInHouse, removed, "box Work Order Removed;"},
      {m.Command20, kInHouse, {}, "show frmClipCopy;"},
      {m.cmdMail, kInHouse, {}, "mail 009001;"},
      {m.cmdMail, kInHouse, removed, "box Work Order Removed;"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.Run(c.button, c.wo, c.before), c.result) << c.button.Name() << " " << c.wo;
    // A splash left over from a `busy` case would silence the commands of the cases after it.
    if (frmWOSplash* s = f.p().IfLoaded<frmWOSplash>()) ui::Unload(*s);
    if (!f.p().Visible<frmMain>()) f.main().Show();
    // Undoes `removed`. For the other cases no row is named GONE and the statement changes
    // nothing.
    test::Exec(f.site.qtasks(), "UPDATE OpenWO SET WONum = '009001' WHERE WONum = 'GONE'");
  }
  // On hold with OHLIMIT off: closing is allowed.
  f.settings().OnHoldLimit = 0;
  EXPECT_EQ(f.Run(m.Command18, max_test::kOnHold), "unload log;close 009005;");
  // The close presets come from the pane, with the task type.
  EXPECT_EQ(*f.closePresets.lblTaskType, "CORRECTIVE");
}

TEST(MainCommands, TheEMailButtonWithoutTheAddIn) {
  CommandSite f;
  // With the program id gone, the click must end in a message box. A "mail 009001;" in the result
  // would mean that the hook was reached without the add-in.
  f.p().Automation().Unregister(host::kMailProgId);
  EXPECT_EQ(f.Run(f.main().cmdMail, max_test::kInHouse), "box Missing Add-In;");
}

// The grid's selection from one row to another, as a drag makes it.
void SelectRows(core::Program& p, frmMain& m, long from, long to) {
  // The guard object lives until the function returns, so it covers both moves. `from` may be
  // greater than `to`, which gives a selection made upwards.
  queue::QuietRowChanges quiet(p);
  m.MF1.SetRow(from);
  m.MF1.SetRowSel(to);
}

TEST(MainCommands, MultiSelectionDelete) {
  CommandSite f;
  // Adds M000 to M029. Together with the site's own orders this gives enough rows to go one past
  // the limit of 30.
  for (int i = 0; i < 30; ++i) {
    char wo[8];
    std::snprintf(wo, sizeof wo, "M%03d", i);
    test::Add(f.site, test::OpenWO{.WONum = wo, .RoutNum = "N/A", .TaskNum = "N/A", .ReqApproval = "0"});
  }
  queue::LoadWOQueue(f.p());
  frmMain& m = f.main();
  // Row 0 is the header, so 32 rows leave rows 1 to 31 for orders. ASSERT stops the test here,
  // since the selections below need row 31 to exist.
  ASSERT_GE(m.MF1.Rows(), 32);
  // 31 rows are too many.
  SelectRows(f.p(), m, 1, 31);
  f.driver.ExpectMsgBox(
      "Sorry, you cannot delete more than 30 work orders at once. You currently have 31 work "
      "orders selected.");
  m.menMultiDelete.Fire(m.menMultiDelete.Click);
  // 30 rows selected upwards: one question, the numbers top to bottom.
  Strings expected;
  // Rows 2 to 31 are 30 orders, exactly the limit. Their numbers are read from column 0 before the
  // delete runs, and each must have been passed to the hook with both flags on.
  for (long r = 2; r <= 31; ++r) expected.push_back("multi " + m.MF1.TextMatrix(r, 0) + " quiet");
  SelectRows(f.p(), m, 31, 2);
  f.calls.clear();
  f.driver.ExpectMsgBox(
      "You have selected 30 work orders. Are you sure you want to delete these work orders?",
      ui::vbYes);
  f.driver.ExpectMsgBox("All selected work orders have been deleted.");
  m.menMultiDelete.Fire(m.menMultiDelete.Click);
  EXPECT_EQ(f.calls, expected);
  // The hook saw both flags on for each order; once the command has returned they must be off
  // again.
  EXPECT_FALSE(f.settings().QuietMode);
  EXPECT_FALSE(f.p().Get<core::QueueState>().MultiDeleteOn);
  // Not while generation runs.
  f.calls.clear();
  // No message box is expected here. The command returns before its confirming question, and no
  // order reaches the hook.
  f.p().Form<frmWOSplash>().Show();
  m.menMultiDelete.Fire(m.menMultiDelete.Click);
  EXPECT_TRUE(f.calls.empty());
}

TEST(MainCommands, UnapproveInOneStepAndNotWhileBusy) {
  CommandSite f;
  // Gives the order a status as well, so the test can tell whether un-approving clears wStat along
  // with setting ReqApproval.
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET wStat = 'F' WHERE WONum = '009001'");
  frmMain& m = f.main();
  f.Select(max_test::kInHouse);
  f.p().Form<frmWOSplash>().Show();
  m.menUnapprove.Fire(m.menUnapprove.Click);
  // The click during generation must leave the row as it was: not waiting for approval, status F.
  EXPECT_EQ(f.Row(max_test::kInHouse, "ReqApproval, wStat"), "0|F");
  ui::Unload(f.p().Form<frmWOSplash>());
  m.menUnapprove.Fire(m.menUnapprove.Click);
  // One click has changed both fields: ReqApproval is 1 and wStat is empty.
  EXPECT_EQ(f.Row(max_test::kInHouse, "ReqApproval, wStat"), "1|");
  // The order must also be gone from the grid without a reload by the test. Counting starts at 1
  // to pass over the header.
  for (long r = 1; r < m.MF1.Rows(); ++r) EXPECT_NE(m.MF1.TextMatrix(r, 0), max_test::kInHouse);
}

TEST(MainCommands, ReminderForTodayPlusTheReminderDays) {
  CommandSite f;
  // The days are kept as text. Here "7" added to 03/10/2025 gives the RemindOn date 03/17/2025.
  f.p().Flags.ReminderDays = "7";
  f.p().Flags.RemindersOff = 0;
  f.Select(max_test::kInHouse);
  Click(f.main().Command27);
  EXPECT_EQ(test::Rows(f.site.userDbFolder() / "q_udat.mdb",
                       "SELECT CreatedOn, RemindOn, Source, RefNum FROM Reminders"),
            (Strings{"03/10/2025|03/17/2025|PALVERON.CLSMAIN|009001"}));
  f.p().Flags.RemindersOff = 1;
  f.driver.ExpectMsgBox("Inactive Feature");
  Click(f.main().Command27);
}

TEST(MainCommands, OpenersOfLaterWindows) {
  CommandSite f;
  core::MainCommandHooks& h = f.p().Get<core::MainCommandHooks>();
  // Builds a hook that notes its name. The site is captured by reference and the name by value,
  // because the hook outlives the call that made it.
  auto record = [&](const char* name) { return [&f, name] { f.calls.push_back(name); }; };
  h.showTaskManager = record("tasks");
  h.showActiveTimespans = record("timespans");
  h.showApprovals = record("approvals");
  h.showAppPreview = record("preview");
  // The flag shows in the recorded text, so the plain "meters" and "worklist" expected below also
  // prove that both hooks were called with false.
  h.showMeterRecording = [&](bool keep) { f.calls.push_back(keep ? "meters keep" : "meters"); };
  h.showWorkList = [&](bool edit) { f.calls.push_back(edit ? "worklist edit" : "worklist"); };
  h.showItemAnalyzer = [&](const std::string& type, const std::string& item) {
    f.calls.push_back("analyzer " + type + " " + item);
  };
  f.p().Get<core::CalendarHooks>().showVisualScheduler = record("scheduler");
  frmMain& m = f.main();
  f.Select(max_test::kInHouse);
  f.Access("1");
  f.calls.clear();
  // The controls are fired in the order of the expected strings, from "tasks" for Command4 to
  // "analyzer" for Command30.
  for (ui::Control* c : std::initializer_list<ui::Control*>{&m.Command4, &m.cmdTS, &m.Command31,
                                                            &m.Command5, &m.Command23, &m.Command28,
                                                            &m.Command30})
    c->Fire(c->Click);
  // With Command31 disabled, the click on the count label ends in the preview and not in a second
  // "approvals".
  m.Command31.SetEnabled(false);
  m.lblAppCount.Fire(m.lblAppCount.Click);
  EXPECT_EQ(f.calls, (Strings{"tasks", "timespans", "approvals", "meters", "worklist", "scheduler",
                              "analyzer EQUIPMENT P2L3-PRESS-03 : " +
                                  vb::Trim(m.Label50.Caption()),
                              "preview"}));
  // The busy bar holds back the guarded ones.
  f.calls.clear();
  f.p().Form<frmWOSplash>().Show();
  m.Command4.Fire(m.Command4.Click);
  m.Command28.Fire(m.Command28.Click);
  // Command4 is held back while the splash shows, but Command28 still opens the scheduler.
  EXPECT_EQ(f.calls, (Strings{"scheduler"}));
}

}  // namespace
