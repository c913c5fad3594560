// A copy of the small demo site for the calendar: a fixed clock on
// Wednesday 11 March 2026 (cell 1 is Sunday 1 March, today is cell 11), a
// two-week look-ahead (5 week rows), weekends off, the four priority
// classes, and no open orders but the tests' own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/frmCalSched.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "support/demo_program.h"
#include "support/recording_inventory.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace calendar_test {

using Strings = std::vector<std::string>;

// The inventory add-in recording the releases of reservations too.
class ReleasingInventory : public test::RecordingInventory {
 public:
  explicit ReleasingInventory(std::shared_ptr<test::InventoryCalls> r)
      : RecordingInventory(r), calls_(std::move(r)) {}
  bool DeleteReserved(const std::string& wo, const std::string&, const std::string&) override {
    calls_->calls.push_back("DeleteReserved " + wo);
    return true;
  }

 private:
  std::shared_ptr<test::InventoryCalls> calls_;
};

struct CalendarSite : test::DemoProgramFixture {
  explicit CalendarSite(test::SiteOptions options = {}) : DemoProgramFixture(options) {
    vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 10.0 / 24}; });
    core::Program& pr = p();
    pr.UserInfo.AccessLevel = "2";
    pr.RetryLimit = 2;
    core::Settings& s = pr.Get<core::Settings>();
    s.PriorityName1 = "EMERGENCY";
    s.PriorityName2 = "HIGH";
    s.PriorityName3 = "NORMAL";
    s.PriorityName4 = "LOW";
    s.VSStartView = "1";
    s.VSDisplay = "0";
    test::Exec(site.qtasks(), "Delete from OpenWO");
    test::Exec(site.qmparm(), "Update WODays set WODays = 14");
    test::Exec(site.qmparm(),
               "Update MaintDay set Sun = '1', Mon = '0', Tue = '0', Wed = '0', Thu = '0', "
               "Fri = '0', Sat = '1'");
  }
  ~CalendarSite() { vb::ResetClock(); }

  // An approved work order due on `due` ("MM/DD/YYYY").
  void Order(const std::string& wo, const std::string& due, test::OpenWO row = {}) {
    row.WONum = wo;
    row.DueOn = due;
    auto fill = [](test::Cell& c, const char* value) {
      if (!c) c = vb::Variant(value);
    };
    fill(row.ReqApproval, "0");
    fill(row.Priority, "NORMAL");
    fill(row.TaskDesc, ("TASK " + wo).c_str());
    fill(row.PerComp, "0");
    fill(row.RoutItem, "P-1");
    fill(row.RoutType, "EQUIPMENT");
    fill(row.TaskType, "PM");
    fill(row.Resp, "0");
    Add(site, row);
  }

  // Opens the calendar and runs `body` while it is shown; the calendar is
  // closed afterwards unless the body closed it.
  void WithCalendar(const std::function<void(frmCalSched&)>& body) {
    driver.OnModalOnce<frmCalSched>([&](frmCalSched& w) {
      driver.AdvanceTime(10);  // the deferred redraw of the shown window
      body(w);
      if (w.Visible()) ui::testing::Click(w.cmdCloseCalendar);
    });
    calendar::ShowVisualScheduler(p());
  }

  // The bar of an order in the last draw, 0 when none shows it.
  static long BarOf(frmCalSched& w, const std::string& wo) {
    for (long n = 1; n <= w.BarCount(); ++n) {
      if (w.BarWONum(n) == wo) return n;
    }
    return 0;
  }

  std::string DueOn(const std::string& wo) {
    const auto rows = test::Rows(site.qtasks(), "Select DueOn from OpenWO where WONum = ?", {wo});
    return rows.empty() ? "<none>" : rows[0];
  }
};

}  // namespace calendar_test
