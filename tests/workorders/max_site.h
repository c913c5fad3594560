// A site for the zoom window's tests: a Program on a copy of the small demo
// site (individual logging, OHLIMIT, project requests and timespans on, as
// the demo has them), the clock on Monday 10 March 2025, 10:15, the user the
// demo's maintenance manager, and one added order of each kind, listed in
// the queue (on the old demo site, SiteOptions::demo, none is added). The
// windows of later subsystems that the window opens are recorded in
// `calls`, with the success boxes, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/approval_hooks.h"
#include "core/close_window_hooks.h"
#include "core/frmMain.h"
#include "core/log_window_hooks.h"
#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "core/startup.h"
#include "queue/load_queue.h"
#include "queue/views.h"
#include "support/demo_program.h"
#include "support/rows.h"
#include "support/site.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "workorders/frmMax.h"
#include "workorders/max_hooks.h"
#include "workorders/request_hooks.h"

namespace max_test {

using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::PressKey;
using ui::testing::Type;

// The orders added, by kind.
inline constexpr const char* kInHouse = "009001";     // 1 h 30 worked on a 1 h estimate
inline constexpr const char* kContracted = "009002";  // task 000025, rate 110.00
inline constexpr const char* kMulti = "009003";       // routine 000147
inline constexpr const char* kGenerated = "009004";   // requested by SYSTEM
inline constexpr const char* kOnHold = "009005";      // status "H"
inline constexpr const char* kProject = "009006";     // a project request
inline constexpr const char* kLongNumber = "009007-1";

struct MaxSite : test::DemoProgramFixture {
  explicit MaxSite(test::SiteOptions o = {}) : DemoProgramFixture(std::move(o)) {
    vb::SetClock([] {
      return vb::Date{vb::DateSerial(2025, 3, 10).serial + (10 * 3600 + 15 * 60) / 86400.0};
    });
    p().UserInfo.AcctID = "1001";
    p().UserInfo.FullName = "Lukas Castillo";
    if (demo == host::DemoSize::Small) AddOrders();
    Record();
    driver.OnMsgBox([this](const ui::MsgBoxCall& box) -> std::optional<int> {
      if (box.Title != "Success") return std::nullopt;
      calls.push_back("box " + box.Prompt);
      return ui::vbOK;
    });
    main().Show();
    queue::LoadWOQueue(p());
  }
  ~MaxSite() { vb::ResetClock(); }

  frmMain& main() { return p().Form<frmMain>(); }
  core::Settings& settings() { return p().Get<core::Settings>(); }

  // The user's access level ("0", "1", "2") and the rights granted.
  void Access(const std::string& level, std::initializer_list<int> rights = {}) {
    p().UserInfo.AccessLevel = level;
    for (std::string& r : p().SysRights) r = "0";
    for (int r : rights) p().SysRights[r] = "1";
  }

  // The order's queue row current and the pane filled for it, as a click
  // on the row does.
  void Select(const std::string& wo) {
    ui::FlexGrid& g = main().MF1;
    for (long r = 1; r < g.Rows(); ++r) {
      if (g.TextMatrix(r, 0) != wo) continue;
      {
        queue::QuietRowChanges quiet(p());
        g.SetRow(r);
        g.SetCol(0);
      }
      core::ShowSelectedWO(p());
      driver.AdvanceTime(10);
      return;
    }
    ADD_FAILURE() << wo << " is not listed";
  }

  // Alt+Z (the zoom) or Edit on an order; `act` runs in the window, which
  // it must close (or leave to the window's own commands).
  void Zoom(const std::string& wo, const std::function<void(frmMax&)>& act) {
    Select(wo);
    driver.OnModalOnce<frmMax>([&](frmMax& f) {
      act(f);
      if (f.Visible()) Click(f.Command20);
    });
    PressKey(main().MF1, ui::vbKeyZ, ui::vbAltMask);
  }
  void Edit(const std::string& wo, const std::function<void(frmMax&)>& act) {
    Select(wo);
    driver.OnModalOnce<frmMax>([&](frmMax& f) {
      act(f);
      if (f.Visible()) Click(f.Command20);
    });
    main().Command11.Fire(main().Command11.Click);
  }

  // The order's row, its fields joined by "|".
  std::string Row(const std::string& wo, const std::string& columns) {
    const Strings rows =
        test::Rows(site.qtasks(), "SELECT " + columns + " FROM OpenWO WHERE WONum = ?", {wo});
    return rows.empty() ? "(none)" : rows.front();
  }

  Strings calls;
  core::CloseWOPresets closePresets;  // the last ones the close window got
  core::LogPresets logPresets;        // and the activity log

 private:
  void AddOrders() {
    auto add = [this](test::OpenWO row) {
      row.ReqApproval = "0";
      if (!row.WOGenDate) row.WOGenDate = " 03/03/2025";
      if (!row.DueOn) row.DueOn = "03/14/2025";
      if (!row.RoutType) row.RoutType = "EQUIPMENT";
      if (!row.RoutItem) row.RoutItem = "P2L3-PRESS-03";
      if (!row.Priority) row.Priority = "(3) NORMAL";
      if (!row.NWOProj) row.NWOProj = "0";
      if (!row.Downtime) row.Downtime = "0";
      if (!row.TaskType) row.TaskType = "CORRECTIVE";
      if (!row.TaskDesc) row.TaskDesc = "RE-SEAT THE PRESS GUARD";
      test::Add(site, row);
    };
    add({.WONum = kInHouse,
         .RoutNum = "N/A",
         .TaskNum = "N/A",
         .EstTime = "60",
         .Resp = "0",
         .Class = "MECHANIC",
         .AssignTo = "FELIX MARSH",
         .StaffQty = "1",
         .WorkInst = "Loosen the guard bolts.",
         .SafetyInst = "Lock out the press.",
         .AuditTrail = "Started.",
         .ReqBy = "NORA GRANT",
         .ReqExt = "X214",
         .CmpMin = "90",
         .Downtime = "15",
         .ScheduleDate = "03/12/2025"});
    add({.WONum = kContracted,
         .RoutNum = "000053",
         .RoutItem = "P2L1-OVEN-01-TC",
         .TaskNum = "000025",
         .EstTime = "120",
         .Resp = "1",
         .Contractor = "CLEARFLOW HVAC",
         .RateHR = "80.00",
         .ReqBy = "SYSTEM",
         .CmpMin = "0"});
    add({.WONum = kMulti,
         .RoutNum = "000147",
         .RoutType = "MULTIPLE ITEM TASK",
         .RoutItem = "MULTIPLE ITEM TASK",
         .TaskNum = "000054",
         .EstTime = "60",
         .Resp = "0",
         .Class = "MECHANIC",
         .StaffQty = "1",
         .ReqBy = "SYSTEM",
         .CmpMin = "0"});
    add({.WONum = kGenerated,
         .RoutNum = "000084",
         .TaskNum = "000003",
         .EstTime = "",
         .Resp = "0",
         .Class = "MECHANIC",
         .AssignTo = "FELIX MARSH",
         .StaffQty = "1",
         .ReqBy = "SYSTEM",
         .CmpMin = "20"});
    add({.WONum = kOnHold,
         .RoutNum = "N/A",
         .TaskNum = "N/A",
         .EstTime = "30",
         .Resp = "0",
         .Class = "ELECTRICIAN",
         .StaffQty = "2",
         .ReqBy = "NORA GRANT",
         .CmpMin = "10",
         .wStat = "H"});
    add({.WONum = kProject,
         .RoutNum = "N/A",
         .TaskNum = "N/A",
         .TaskType = "PROJECT",
         .Project = "LINE AUTOMATION",
         .EstTime = "240",
         .Resp = "0",
         .Class = "PLANNER",
         .StaffQty = "1",
         .ReqBy = "LENA BRENNAN",
         .CmpMin = "0",
         .NWOProj = "1"});
    add({.WONum = kLongNumber,
         .RoutNum = "N/A",
         .TaskNum = "N/A",
         .EstTime = "30",
         .Resp = "0",
         .Class = "MECHANIC",
         .StaffQty = "1",
         .ReqBy = "NORA GRANT",
         .CmpMin = "0"});
  }

  void Record() {
    core::CloseWindowHooks& w = p().Get<core::CloseWindowHooks>();
    core::LogWindowHooks& log = p().Get<core::LogWindowHooks>();
    w.showCloseWO = [this](const core::CloseWOPresets& c) {
      closePresets = c;
      calls.push_back("close " + c.Label9);
    };
    log.showLog = [this](const core::LogPresets& l) {
      logPresets = l;
      calls.push_back("log " + l.Label9);
    };
    log.unloadLog = [this] { calls.push_back("unload log"); };
    w.skipWO = [this](const std::string& wo) { calls.push_back("skip " + wo); };
    w.deleteWO = [this](const std::string& wo) { calls.push_back("delete " + wo); };
    p().Get<core::MainCommandHooks>().showReports = [this] { calls.push_back("reports"); };
    workorders::MaxHooks& m = p().Get<workorders::MaxHooks>();
    m.showTask = [this](const std::string& task, bool canSave) {
      calls.push_back("task " + task + (canSave ? " save" : " view"));
      return true;
    };
    m.showItemHistory = [this](const std::string& type, const std::string& item) {
      calls.push_back("history " + type + " " + item);
    };
    m.editTaskDesc = [this](const std::string& desc) -> std::optional<std::string> {
      calls.push_back("describe " + desc);
      return std::string("NEW DESCRIPTION");
    };
    m.showActivityHistory = [this](const workorders::ActivityHistoryOpening& o) {
      calls.push_back("activity " + o.woNum + (o.hideEditDelete ? " view" : " edit") + " mode " +
                      o.lblMode);
    };
    p().Get<core::RoutineOpenerHooks>().openRoutine = [this](const std::string& r,
                                                             core::RoutineCaller c) {
      calls.push_back("routine " + r + (c == core::RoutineCaller::Zoom ? " zoom" : " read-only"));
    };
    p().Get<queue::QueueHooks>().showAssociations = [this](const std::string& r) {
      calls.push_back("associations " + r);
    };
    p().Get<workorders::RequestHooks>().closeMIRoutine = [this] { calls.push_back("unload mi"); };
    p().Get<workorders::RequestHooks>().unloadCloseWO = [this] { calls.push_back("unload close"); };
  }
};

}  // namespace max_test
