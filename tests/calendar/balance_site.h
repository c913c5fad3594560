// The calendar's site for the balancing windows: the calendar's fixed clock
// (Wednesday 11 March 2026), dates shown as "MM/DD/YYYY", and helpers that
// pick a date in the host's calendar and read the open orders' due dates.
#pragma once

#include <string>

#include "calendar/balance.h"
#include "calendar_site.h"
#include "host/host_calendar.h"

namespace calendar_test {

struct BalanceSite : CalendarSite {
  explicit BalanceSite(test::SiteOptions options = {}) : CalendarSite(options) {
    p().Flags.DateFmt = "MM/DD/YYYY";
    p().Get<core::Settings>().BalanceDays = 14;
    p().Get<core::Settings>().BalanceDaysDef = 14;
  }

  // The next host calendar answers `date` (as typed in it), or is cancelled.
  void PickNext(const std::string& date) {
    driver.OnModalOnce<host::HostCalendarForm>([date](host::HostCalendarForm& c) {
      if (date.empty()) {
        ui::testing::Click(c.cmdCancel);
        return;
      }
      c.txtDate.SetText(date);
      ui::testing::Click(c.cmdOK);
    });
  }

  // "WONum|DueOn" of every open order, by number, blank-separated.
  std::string DueOns() {
    std::string all;
    for (const std::string& row :
         test::Rows(site.qtasks(), "Select WONum, DueOn from OpenWO order by WONum"))
      all += row + " ";
    return all;
  }
};

}  // namespace calendar_test
