// The log timer on the virtual clock: the clock shows the time run on the
// program's clock less the pauses, whatever ticks came; recording appends
// a line to the log window's description.
#include <gtest/gtest.h>

#include <string>

#include "activity/frmLog.h"
#include "activity/frmTimer.h"
#include "log_site.h"

namespace {

using activity_test::kFirst;
using activity_test::Click;
using activity_test::LogSite;
using activity_test::Type;

// `act` runs in the timer opened from the log window of the first order;
// answers the description afterwards.
std::string WithTimer(LogSite& f, const std::function<void(frmTimer&)>& act) {
  std::string description;
  f.Log(kFirst, [&](frmLog& w) {
    w.txtWorkTrail.SetText("Work.");
    f.driver.OnModalOnce<frmTimer>([&](frmTimer& t) {
      act(t);
      if (f.p().IfLoaded<frmTimer>() && t.Visible()) ui::Unload(t);
    });
    Click(w.Command10);
    description = w.txtWorkTrail.Text();
  });
  return description;
}

TEST(ActivityLogTimer, ClockFollowsTheProgramsClock) {
  LogSite f;
  WithTimer(f, [&](frmTimer& t) {
    Click(t.Command3);
    f.now += 3599.0 / 86400;
    f.driver.AdvanceTime(1000);
    EXPECT_EQ(t.Label1.Caption(), "00:59:59");
    f.now += 1.0 / 86400;
    f.driver.AdvanceTime(1000);
    EXPECT_EQ(t.Label1.Caption(), "01:00:00");
    // Ticks that came late lose nothing: five seconds pass, one tick.
    f.now += 5.0 / 86400;
    f.driver.AdvanceTime(1000);
    EXPECT_EQ(t.Label1.Caption(), "01:00:05");
    // A pause does not count.
    Click(t.Command2);
    f.now += 600.0 / 86400;
    f.driver.AdvanceTime(5000);
    Click(t.Command2);
    f.now += 2.0 / 86400;
    f.driver.AdvanceTime(1000);
    EXPECT_EQ(t.Label1.Caption(), "01:00:07");
    Click(t.Command6);
    EXPECT_EQ(t.Label1.Caption(), "00:00:00");
    EXPECT_TRUE(t.Command3.Enabled());
    EXPECT_FALSE(t.Command2.Enabled());
  });
}

TEST(ActivityLogTimer, RecordAppendsALineCancelNothing) {
  LogSite f;
  const std::string name = f.p().UserInfo.FullName;
  EXPECT_EQ(WithTimer(f, [](frmTimer& t) { Click(t.Command1); }),
            "Work.03/10/2025 10:00 am : " + name + " - Time recorded 00:00:00\r\n");
  EXPECT_EQ(WithTimer(f,
                      [&](frmTimer& t) {
                        Click(t.Command3);
                        f.now += 75.0 / 86400;
                        Click(t.Command5);
                      }),
            "Work.");
}

}  // namespace
