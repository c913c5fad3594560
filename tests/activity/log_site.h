// A site for the activity log's tests: a Program on a copy of the small
// demo site with the whole program installed (individual logging, OHLIMIT
// and timespans on, as the demo has them), the main window showing the
// queue, and a clock that only the test and DoEvents move (each DoEvents is
// 0.4 seconds). Added orders: three open orders of one press, a multi-item
// order of routine 009900 with three item lines, and an order on hold.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activity/frmLog.h"
#include "core/approval_hooks.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "program/install_all.h"
#include "queue/load_queue.h"
#include "queue/views.h"
#include "support/demo_program.h"
#include "support/rows.h"
#include "support/site.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace activity_test {

using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::Type;

inline constexpr const char* kFirst = "009101";  // 45 worked, 10 down, estimate 270
inline constexpr const char* kSecond = "009102";
inline constexpr const char* kThird = "009103";
inline constexpr const char* kMulti = "009110";
inline constexpr const char* kOnHold = "009111";
inline constexpr const char* kPress = "LOG-PRESS-1";

struct LogSite : test::DemoProgramFixture {
  explicit LogSite(test::SiteOptions o = {}) : DemoProgramFixture(std::move(o)) {
    InstallAll(p());
    SetTime(2025, 3, 10, 10, 0, 0);
    vb::SetClock([this] { return vb::Date{now}; });
    driver.OnDoEvents([this] { now += 0.4 / 86400; });
    p().UserInfo.AcctID = "1001";
    p().UserInfo.AccessLevel = "2";
    const Strings names = test::Rows(site.userDbFolder() / "q_udat.mdb",
                                     "SELECT EmpName FROM EMPS WHERE EmpNo = '1001'");
    p().UserInfo.FullName = names.empty() ? "SOMEONE" : names.front();
    S().IndLogging = true;
    S().TimespanOn = true;
    S().OnHoldLimit = 1;
    S().QuietMode = false;
    AddOrders();
    p().Get<core::ApprovalHooks>().notifyWOFinished = [this](const std::string& wo) {
      events.push_back("finished " + wo);
    };
    main().Show();
    queue::LoadWOQueue(p());
  }
  ~LogSite() { vb::ResetClock(); }

  frmMain& main() { return p().Form<frmMain>(); }
  core::Settings& S() { return p().Get<core::Settings>(); }

  void SetTime(int y, int mo, int d, int h, int mi, int s) {
    now = vb::DateSerial(y, mo, d).serial + (h * 3600 + mi * 60 + s) / 86400.0;
  }

  // The order's queue row current and the pane filled for it.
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

  // The main window's log button on the order; `act` runs in the log
  // window, which is closed afterwards when it is still open.
  void Log(const std::string& wo, const std::function<void(frmLog&)>& act) {
    Select(wo);
    driver.OnModalOnce<frmLog>([&](frmLog& f) {
      act(f);
      if (p().IfLoaded<frmLog>() && f.Visible()) ui::Unload(f);
    });
    Click(main().cmdLogWork);
  }

  std::string Order(const std::string& wo, const std::string& columns) {
    const Strings rows =
        test::Rows(site.qtasks(), "SELECT " + columns + " FROM OpenWO WHERE WONum = ?", {wo});
    return rows.empty() ? "(none)" : rows.front();
  }
  Strings LogRows(const std::string& wo, const std::string& columns) {
    return test::Rows(site.qtasks(),
                      "SELECT " + columns + " FROM Ind_Audit WHERE WONum = ? ORDER BY LogDate",
                      {wo});
  }

  double now = 0;
  Strings events;

 private:
  void AddOrders() {
    auto add = [this](test::OpenWO row) {
      row.ReqApproval = "0";
      row.WOGenDate = " 03/03/2025";
      row.DueOn = "03/14/2025";
      if (!row.RoutType) row.RoutType = "EQUIPMENT";
      if (!row.RoutItem) row.RoutItem = kPress;
      row.Priority = "(3) NORMAL";
      row.NWOProj = "0";
      if (!row.Downtime) row.Downtime = "0";
      if (!row.CmpMin) row.CmpMin = "0";
      row.TaskType = "CORRECTIVE";
      if (!row.TaskDesc) row.TaskDesc = "RE-SEAT THE PRESS GUARD";
      if (!row.RoutNum) row.RoutNum = "N/A";
      row.TaskNum = "N/A";
      row.Resp = "0";
      row.Class = "MECHANIC";
      row.StaffQty = "1";
      row.ReqBy = "SYSTEM";
      if (!row.TSActive) row.TSActive = "N";
      row.IHTax = "0";
      row.ConTax = "0";
      row.TaxOpt = "0";
      row.TaxMisc = "0";
      row.RVariable = "0";
      test::Add(site, row);
    };
    add({.WONum = kFirst, .EstTime = "270", .AuditTrail = "Earlier.", .CmpMin = "45",
         .Downtime = "10"});
    add({.WONum = kSecond, .TaskDesc = "CHECK THE PRESS OIL", .EstTime = "60"});
    add({.WONum = kThird, .TaskDesc = "REPLACE THE PRESS LAMP", .EstTime = ""});
    add({.WONum = kMulti, .RoutNum = "009900", .RoutType = "MULTIPLE ITEM TASK",
         .RoutItem = "MULTIPLE ITEM TASK", .EstTime = "60", .TSActive = "N"});
    add({.WONum = kOnHold, .RoutItem = "LOG-OVEN-2", .EstTime = "30", .wStat = "H"});
    test::Add(site, test::rMultiItem{.miRoutNum = "009900", .miRoutType = "EQUIPMENT",
                                     .miRoutItem = kPress, .miResp = "0", .miClass = "MECHANIC",
                                     .miAssignTo = "", .miEstTime = "40"});
    test::Add(site, test::rMultiItem{.miRoutNum = "009900", .miRoutType = "CONTACT",
                                     .miRoutItem = "ACME", .miResp = "1",
                                     .miContractor = "ACME", .miEstTime = ""});
    test::Add(site, test::rMultiItem{.miRoutNum = "009900", .miRoutType = "EQUIPMENT",
                                     .miRoutItem = "LOG-OVEN-2", .miResp = "0",
                                     .miClass = "ELECTRICIAN", .miAssignTo = "",
                                     .miEstTime = "25"});
  }
};

}  // namespace activity_test
