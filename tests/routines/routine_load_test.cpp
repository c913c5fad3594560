// The routine load: a saved routine loads into the window it was saved
// from, the frequency phrase, the last closure under both date orders, the
// project-request switch, and a routine that is missing or unreadable.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_load.h"
#include "routines/routine_openers.h"
#include "routines/routine_site.h"
#include "support/workstations.h"
#include "ui/constants.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace {

using test::Rows;
using ui::testing::Click;
using ui::testing::Pick;
using Strings = std::vector<std::string>;

// Project requests are on for these tests because the override case ticks Check6, which is
// disabled when the setting is off. The test of the off state switches it back before opening a
// window.
struct LoadSite : test::RoutineItemsSite {
  explicit LoadSite(test::SiteOptions options = {}) : RoutineItemsSite(options) {
    p().Get<core::Settings>().ProjReqOn = true;
  }
};

void SetDate(frmAddRoutine& w, const char* date) {
  w.Text2.SetText(date);
  w.Text22.SetText(date);
}

// Each case is typed into a new routine, read with WindowValues, saved with Command4 and opened
// again; both readings must agree. Save and load are therefore tested as a pair, and only for the
// fields that WindowValues returns.
TEST(RoutineLoad, ASavedRoutineLoadsAsItWasEntered) {
  struct Case {
    const char* what;
    std::function<void(frmAddRoutine&)> enter;
  };
  const Case cases[] = {
      {"date",
       [](frmAddRoutine& w) {
         test::ChooseItemAndTask(w, "EQUIPMENT", "FAN-3 : ROOF FAN", test::kDayTask);
         SetDate(w, "03/15/2024");
         Click(w.Check4);  // variable timing off again
         Click(w.chkPhantom);
         Click(w.Check2);
       }},
      {"meter",
       [](frmAddRoutine& w) {
         test::ChooseItemAndTask(w, "EQUIPMENT", "FAN-3 : ROOF FAN", test::kMeterTask);
         Pick(w.Combo4, "HOURMETER");
         w.Text3.SetText("150");
         w.Text4.SetText("5000");
         w.Text5.SetText("10");
         Click(w.Check1);
       }},
      {"cascading",
       [](frmAddRoutine& w) {
         test::ChooseItemAndTask(w, "CONTACT", "O'NEIL PUMPS", test::kCascadeTask);
         Pick(w.Combo5, "000050");
       }},
      {"multi-item",
       [&](frmAddRoutine& w) {
         // No item is chosen in the window for this task: the two association lines carry the
         // items. One is done in house with staff and a cost centre, the other is contracted with
         // a rate, so both kinds of line make the round trip.
         Pick(w.Combo3, test::kMultiItemTask);
         SetDate(w, "12/01/2023");
         routines::AssocLine in, out;
         in.type = "EQUIPMENT", in.item = "FAN-3", in.cls = "MECH", in.assignTo = "JOE";
         in.ihCostC = "CC1", in.staffQty = "2", in.estTime = "30";
         out.type = "CONTACT", out.item = "O'NEIL PUMPS", out.contracted = true;
         out.contractor = "O'NEIL PUMPS", out.rateHR = "55", out.conCostC = "CC2";
         out.estTime = "45";
         w.SetAssociations({in, out});
       }},
      {"override with categories",
       [](frmAddRoutine& w) {
         test::ChooseItemAndTask(w, "EQUIPMENT", "FAN-3 : ROOF FAN", test::kBypassTask);
         SetDate(w, "02/29/2024");
         w.txtOC.SetText("3");
         Click(w.Check6);
         // The second category is left alone between the first and the third, so a load that
         // shifted captions into the wrong place would show up.
         w.lblCat1.SetCaption("AREA 1");
         w.lblCat3.SetCaption("NIGHT'S");
         w.lblORActive.SetCaption("1");
         w.lblTaxLabor.SetCaption("1");
         w.lblTaxParts.SetCaption("0");
         w.lblResp.SetCaption("1");
         w.lblContractor.SetCaption("O'NEIL PUMPS");
         w.lblRateHR.SetCaption("55");
         w.lblConCostCenter.SetCaption("CC2");
         w.lblConTax.SetCaption("7.5");
       }},
  };
  LoadSite f;
  int number = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is raised before use, so the five cases get 000101 to 000105. The fixed "000"
    // gives six digits only while the counter has three.
    const std::string routine = "000" + std::to_string(++number);
    Strings entered;
    f.NewRoutine(routine);
    f.InWindow([&](frmAddRoutine& w) {
      c.enter(w);
      // The values must be read before the save, since saving unloads the window; that is also why
      // the variable lives outside the lambda.
      entered = test::WindowValues(w);
      Click(w.Command4);
      EXPECT_TRUE(w.IsUnloaded());
    });
    // The comparisons sit in a callback. Without this flag the test would pass if the window never
    // opened.
    bool loaded = false;
    f.OnWindow([&](frmAddRoutine& w) {
      loaded = true;
      EXPECT_EQ(test::WindowValues(w), entered);
      // Both panels depend on loaded captions. Only the override case enters "1" and a first
      // category, and the same check in the other cases catches a panel left showing.
      EXPECT_EQ(w.picOR.Visible(), w.lblORActive.Caption() == "1");
      EXPECT_EQ(w.picHdr.Visible(), w.lblCat1.Caption() != "");
    });
    EXPECT_TRUE(routines::OpenRoutineForEdit(f.p(), routine));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(f.driver.MsgBoxes().empty());
  }
}

// Without project requests the switch is off and unticked; a save leaves
// the stored request as it is, as the user could not change it.
TEST(RoutineLoad, ProjectRequestsOffUntickTheRoutine) {
  LoadSite f;
  f.p().Get<core::Settings>().ProjReqOn = false;
  Add(f.site, test::rTasks{.RoutNum = "000060",
                           .RoutType = "CONTACT",
                           .RoutItem = "O'NEIL PUMPS",
                           .RoutStart = "01/02/2024",
                           .TaskNum = "000001",
                           .RProj = "1"});
  f.OnWindow([&](frmAddRoutine& w) {
    EXPECT_EQ(w.Check6.Value(), ui::vbUnchecked);
    EXPECT_FALSE(w.Check6.Enabled());
    // Saved while the box shows unticked, although the stored request is "1"; the check after the
    // window closes proves that the save did not write the box's value.
    Click(w.Command4);
  });
  routines::OpenRoutineForEdit(f.p(), "000060");
  EXPECT_EQ(f.Column("000060", "RProj"), "1");
}

// Amounts and the meter's name are trimmed. For type 6 the amount is week|weekday with Sunday as
// 1, so "2|3" is the second Tuesday and "4|7" the fourth Saturday. Week 5, weekday 8, a missing
// weekday and an unknown type give no phrase, which value_or turns into "".
TEST(RoutineLoad, TheFrequencyPhrase) {
  struct Case {
    const char* type;
    const char* amount;
    const char* phrase;  // "" when the label keeps its text
  };
  const Case cases[] = {
      {"1", " 7 ", "EVERY 7 DAYS"},
      {"2", "15", "DAY 15 OF EVERY MONTH"},
      {"3", "1", "EVERY YEAR"},
      {"3", "2", "EVERY 2 YEARS"},
      {"4", "250", "EVERY 250 HOURS"},
      {"5", "", "CASCADING"},
      {"6", "2|3", "SECOND TUESDAY OF EACH MONTH"},
      {"6", "4|7", "FOURTH SATURDAY OF EACH MONTH"},
      {"6", "5|1", ""},
      {"6", "1|8", ""},
      {"6", "2", ""},
      {"7", "1", ""},
      {"", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.amount);
    EXPECT_EQ(routines::FrequencyPhrase(c.type, c.amount, " HOURS ").value_or(""), c.phrase);
  }
}

TEST(RoutineLoad, TheLastClosureIsTheLatestClosedOrder) {
  struct Case {
    bool monthFirst;
    const char* label5;
    const char* text7;
    const char* text2;
  };
  // Closing dates are stored month first, so the latest valid one, "04/03/2024", is 3 April. It
  // must show as 04/03/2024 on a month-first site and as 03/04/2024 on a day-first one.
  for (const Case& c : {Case{true, "04/03/2024", "04/03/2024", "03/15/2024"},
                        Case{false, "03/04/2024", "03/04/2024", "15/03/2024"}}) {
    SCOPED_TRACE(c.monthFirst ? "month first" : "day first");
    // The optional makes the day-first setting apply to one pass only. Declared before the site,
    // it is in force when the site is built and is undone after the site is gone.
    std::optional<test::DayFirstWorkstation> dayFirst;
    if (!c.monthFirst) dayFirst.emplace();
    LoadSite f(c.monthFirst
                   ? test::SiteOptions{}
                   : test::SiteOptions{.shortDateFormat = "dd/MM/yyyy", .dateFmt = "DD/MM/YYYY"});
    f.p().MonthFirst = c.monthFirst;
    Add(f.site, test::rTasks{.RoutNum = "000070",
                             .RoutType = "EQUIPMENT",
                             .RoutItem = "FAN-3",
                             .RoutStart = "03/15/2024",
                             .TaskNum = "000001"});
    struct Closed {
      const char* number;
      const char* routine;
      const char* type;
      const char* date;
    };
    // Only the first two orders count. The others are left out for their close type, an unreadable
    // date, a blank date and another routine's number; 000203 and 000206 have later dates, so
    // counting either would change the result.
    for (const Closed& o :
         {Closed{"000201", "000070", "0", "03/04/2024"},
          Closed{"000202", "000070", "0", "04/03/2024"},
          Closed{"000203", "000070", "1", "12/31/2024"},  // skipped
          Closed{"000204", "000070", "0", "not a date"}, Closed{"000205", "000070", "0", ""},
          Closed{"000206", "000071", "0", "11/30/2024"}}) {
      Add(f.site, test::WOC{.WONum = o.number,
                            .RoutNum = o.routine,
                            .TaskNum = "000001",
                            .CloseType = o.type,
                            .CloseDate = o.date});
    }
    ASSERT_TRUE(routines::LoadRoutine(f.p(), "000070"));
    frmAddRoutine& w = f.Window();
    EXPECT_EQ(w.Label5.Caption(), c.label5);
    EXPECT_EQ(w.Text7.Text(), c.text7);
    // Text2 follows the host's date order, while Text22 keeps the month-first text in both passes.
    EXPECT_EQ(w.Text2.Text(), c.text2);
    EXPECT_EQ(w.Text22.Text(), "03/15/2024");
    // Unloaded so that the history read after the next load cannot be left over from this one.
    ui::Unload(w);

    // Only skipped orders, or none: no history.
    test::Exec(f.site.qwoc(), "DELETE FROM WOC WHERE CloseType = '0'");
    // Order 000203 is still there with a valid date, so this also shows that its close type alone
    // keeps it out of the history.
    ASSERT_TRUE(routines::LoadRoutine(f.p(), "000070"));
    EXPECT_EQ(f.Window().Label5.Caption(), "NO HISTORY");
    EXPECT_EQ(f.Window().Text7.Text(), "");
    ui::Unload(f.Window());
  }
}

TEST(RoutineLoad, ARoutineThatCannotBeLoadedOpensNothing) {
  LoadSite f;
  f.driver.ExpectMsgBox(
      "Routine information could not be retrieved or information no longer "
      "exists.");
  EXPECT_FALSE(routines::OpenRoutineForEdit(f.p(), "999999"));
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Routine");
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
  EXPECT_EQ(f.p().IfLoaded<frmAddRoutine>(), nullptr);

  // From here the task database cannot be read. The three messages expected in turn show that the
  // load goes on past the first failure, yet it must still return false and leave no window
  // behind.
  test::Broken gone(f.site.qtasks());
  f.driver.ExpectMsgBox("PV183 : Retrieval Failure");
  f.driver.ExpectMsgBox("PV170 : Retrieval Failure");
  f.driver.ExpectMsgBox("PV194 : Retrieval Failure");
  EXPECT_FALSE(routines::OpenRoutineForEdit(f.p(), "000050"));
  EXPECT_NE(f.LogText().find("ERROR: PV194 : Retrieval Failure"), std::string::npos);
  EXPECT_EQ(f.p().IfLoaded<frmAddRoutine>(), nullptr);
}

}  // namespace
