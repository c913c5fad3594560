// The meters of the demo sites as the program shows them: the day of each
// meter's last reading in the meter recording window, the meter hierarchy
// and the meter sheet report, on the small site, on the old one (whose
// older dates stand without a time, as older versions wrote them in the
// workstation's short date) and on the old one made day first; and the
// forecast of every routine, in which a meter routine waits for a reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/frmRepDisplay.h"
#include "core/main_command_hooks.h"
#include "generation/forecast.h"
#include "jet/database.h"
#include "reports/frmReports.h"
#include "routines/frmMetRecord.h"
#include "routines/frmMeterHier.h"
#include "support/demo_program.h"
#include "support/workstations.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using Strings = std::vector<std::string>;

struct SiteKind {
  host::DemoSize size;
  bool dayFirst;
};

void PrintTo(const SiteKind& k, std::ostream* os) {
  *os << (k.size == host::DemoSize::Old ? "old" : "small") << (k.dayFirst ? ", day first" : "");
}

// A demo site whose workstation, program and profile read and write dates
// in the site's order.
struct MeterSite {
  explicit MeterSite(const SiteKind& k) {
    if (k.dayFirst) dayFirst.emplace();
    f.emplace(k.dayFirst ? test::SiteOptions{.shortDateFormat = "dd/MM/yyyy",
                                             .dateFmt = "DD/MM/YYYY",
                                             .demo = k.size}
                         : test::SiteOptions{.demo = k.size});
    f->p().MonthFirst = !k.dayFirst;
  }
  ~MeterSite() { jet::CloseAllCached(); }
  std::optional<test::DayFirstWorkstation> dayFirst;
  std::optional<test::DemoProgramFixture> f;  // gone before the workstation's order
};

class MeterDatesOnDemoSite : public testing::TestWithParam<SiteKind> {};
INSTANTIATE_TEST_SUITE_P(Tidy, MeterDatesOnDemoSite,
                         testing::Values(SiteKind{host::DemoSize::Small, false}));
INSTANTIATE_TEST_SUITE_P(Old, MeterDatesOnDemoSite,
                         testing::Values(SiteKind{host::DemoSize::Old, false}));
INSTANTIATE_TEST_SUITE_P(OldDayFirst, MeterDatesOnDemoSite,
                         testing::Values(SiteKind{host::DemoSize::Old, true}));

TEST_P(MeterDatesOnDemoSite, EveryWindowAndReportShowsTheDayOfTheLastReading) {
  const SiteKind k = GetParam();
  MeterSite s(k);
  test::DemoProgramFixture& f = *s.f;
  core::Program& p = f.p();

  // The day each routine's meter was last read, in the host's format: the
  // stored form names it month first, an older text without a time in the
  // site's order.
  struct Meter {
    std::string routNum, type, reading, shown;
  };
  std::vector<Meter> meters;  // in stored order, as the meter sheet reads them
  long older = 0, otherDayInOtherOrder = 0;
  {
    jet::Database db(f.site.qtasks().string());
    jet::Recordset rs = db.OpenRecordset(
        "SELECT RoutNum, MetType, MetCurr, LastMeterDate FROM rTasks WHERE MetType <> '' AND "
        "LastMeterDate <> ''");
    for (; !rs.Eof(); rs.MoveNext()) {
      Meter m;
      for (auto [column, value] : {std::pair{0, &m.routNum}, {1, &m.type}, {2, &m.reading}})
        *value = vb::CStr(rs.Value(column));
      const std::string text = vb::CStr(rs.Value(3));
      const bool stored = text.find(':') != std::string::npos;
      const vb::DateOrder order =
          stored || !k.dayFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst;
      const std::optional<vb::Date> day = vb::ParseDate(text, order);
      ASSERT_TRUE(day) << m.routNum << ": " << text;
      if (!stored) {
        ++older;
        const vb::DateOrder other =
            k.dayFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst;
        const std::optional<vb::Date> otherDay = vb::ParseDate(text, other);
        otherDayInOtherOrder += otherDay && otherDay->serial != day->serial;
      }
      m.shown = vb::Format(vb::Variant(*day), p.Flags.DateFmt);
      meters.push_back(m);
    }
  }
  ASSERT_FALSE(meters.empty());
  // The old site's older dates, some of which another order reads as
  // another day.
  if (k.size == host::DemoSize::Old) {
    EXPECT_GT(older, 0);
    EXPECT_GT(otherDayInOtherOrder, 0);
  } else {
    EXPECT_EQ(older, 0);
  }
  // A meter's routines share its reading.
  std::map<std::string, std::string> byType;
  for (const Meter& m : meters) {
    const auto it = byType.emplace(m.type, m.shown).first;
    EXPECT_EQ(it->second, m.shown) << m.type;
  }

  // The meter recording window, each meter chosen in turn.
  f.driver.OnModalOnce<frmMetRecord>([&](frmMetRecord& w) {
    ASSERT_EQ(w.Combo1.ListCount(), static_cast<int>(byType.size()));
    for (int i = 0; i < w.Combo1.ListCount(); ++i) {
      ui::testing::Pick(w.Combo1, i);
      EXPECT_EQ(w.Label11.Caption(), byType[w.Combo1.Text()]) << w.Combo1.Text();
    }
    ui::Unload(w);
  });
  p.Get<core::MainCommandHooks>().showMeterRecording(true);

  // The meter hierarchy, each routine under its meter.
  f.driver.OnModalOnce<frmMeterHier>([&](frmMeterHier& w) {
    for (const Meter& m : meters) {
      std::string line;
      for (const ui::NodePtr& n : w.TV1.Nodes) {
        if (n->Text().rfind("R#" + m.routNum + " : ", 0) == 0) line = n->Text();
      }
      const std::string end = "Last Recorded: " + m.shown + ")";
      EXPECT_TRUE(line.size() > end.size() && line.substr(line.size() - end.size()) == end)
          << m.routNum << ": " << line;
    }
    ui::Unload(w);
  });
  p.Form<frmMeterHier>().Show(ui::vbModal);

  // The meter sheet report.
  Strings readings, expected;
  for (const Meter& m : meters)
    expected.push_back("  Last reading: " + m.reading + " on " + m.shown);
  f.driver.OnModalOnce<frmRepDisplay>([&](frmRepDisplay& v) {
    for (int i = 0; i < v.List1.ListCount(); ++i) {
      const std::string line = v.List1.List(i);
      if (line.rfind("  Last reading: ", 0) == 0 && line.find(" on ") != std::string::npos)
        readings.push_back(line);
    }
    v.Command2_Click();
  });
  f.driver.OnModalOnce<frmReports>([&](frmReports& w) {
    w.TV1.SetSelectedItem(w.TV1.Nodes.Item("_39"));
    w.Command4_Click();
    w.Command2_Click();
  });
  p.Get<core::MainCommandHooks>().showReports();
  EXPECT_EQ(readings, expected);

  // The forecast of every routine in one run: a meter routine comes due by
  // a reading only.
  const Strings routines =
      test::Rows(f.site.qtasks(), "SELECT RoutNum FROM rTasks ORDER BY RoutNum");
  const Strings answers = generation::ForecastNextDues(p, routines);
  ASSERT_EQ(answers.size(), routines.size());
  for (const Meter& m : meters) {
    const size_t at = static_cast<size_t>(std::find(routines.begin(), routines.end(), m.routNum) -
                                          routines.begin());
    EXPECT_EQ(answers.at(at), "*") << m.routNum;
  }
  EXPECT_EQ(std::count(answers.begin(), answers.end(), "X"), 0);

  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.site.HostLogErrors(), "");
}

}  // namespace
