// The scheduler configuration and the non-working days: what is loaded and
// stored, the refusals, and saves that fail half-way.
#include <gtest/gtest.h>

#include "core/frmDateRange.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "support/gen_site.h"
#include "generation/frmBadDays.h"
#include "generation/frmSetDays.h"
#include "ui/testing.h"

namespace {

using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// Reads the stored configuration back as one list and drives its window, so a test can compare
// what is stored before and after a save.
struct ConfigSite : test::GenSite {
  // The rows come in a fixed order: the seven weekday flags from Sunday joined by "|", then the
  // look-ahead, the two WOpt choices and PASTPOST. A missing row adds no entry, so it shows as a
  // shorter list and not as a blank.
  Strings Stored() {
    Strings rows = Rows(site.qmparm(), "SELECT Sun, Mon, Tue, Wed, Thu, Fri, Sat FROM MaintDay");
    for (const char* sql : {"SELECT WODays FROM WODays", "SELECT WOSched, WOCreate FROM WOpt",
                            "SELECT [Value] FROM eKeys WHERE Variable = 'PASTPOST'"}) {
      for (const std::string& r : Rows(site.qmparm(), sql)) rows.push_back(r);
    }
    return rows;
  }
  // Opens the configuration from the main window and runs `use` on it.
  void Open(std::function<void(frmSetDays&)> use) {
    // The handler is queued before the button fires, because the window is modal and Fire comes
    // back only once it has closed.
    driver.OnModalOnce<frmSetDays>(std::move(use));
    frmMain& m = p().Form<frmMain>();
    m.Command6.Fire(m.Command6.Click);
  }
};

TEST(SchedulerConfig, LoadsTheStoredValues) {
  ConfigSite f;
  // The blank and the "2" are there to show that a weekday flag other than "1" counts as selected;
  // only Sunday and Saturday hold "1".
  Exec(f.site.qmparm(), "UPDATE MaintDay SET Sun = '1', Mon = '', Tue = '2', Sat = '1'");
  Exec(f.site.qmparm(), "UPDATE WOpt SET WOSched = 1, WOCreate = 2");
  f.SetLookAhead(21);
  f.SetKey("PASTPOST", "1");
  // The checks stand inside the handler, so without this flag the test would also pass if the
  // window never opened.
  bool shown = false;
  f.Open([&](frmSetDays& w) {
    shown = true;
    // Tiles: Monday to Saturday 1 to 6, Sunday 7; only "1" is not selected.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(w.TileSelected(i), i != 6 && i != 7) << i;
    EXPECT_EQ(w.Text1.Text(), "21");
    // WOSched 1 selects Option2 and WOCreate 2 selects Option5; the saving test below covers
    // Option4, which stands for WOCreate 1.
    EXPECT_TRUE(w.Option2.Value());
    EXPECT_TRUE(w.Option5.Value());
    EXPECT_EQ(w.chkPostinPast.Value(), ui::vbChecked);
    ui::testing::Click(w.Command2);
  });
  EXPECT_TRUE(shown);
}

TEST(SchedulerConfig, SavesTheValuesAsShown) {
  ConfigSite f;
  Exec(f.site.qmparm(), "DELETE FROM eKeys WHERE Variable = 'PASTPOST'");
  f.Open([&](frmSetDays& w) {
    // A click toggles a tile, so only selected ones are clicked; a click on the others would
    // select them. Sunday is handled the other way round, which leaves "0" (selected) in the first
    // column and "1" in the other six.
    for (int i = 1; i <= 6; ++i) {
      if (w.TileSelected(i)) ui::testing::Click(w.Picture1[i]);
    }
    if (!w.TileSelected(7)) ui::testing::Click(w.Picture1[7]);
    w.Text1.SetText("1");
    w.Option2.SetValue(true);
    w.Option4.SetValue(true);
    w.chkPostinPast.SetValue(ui::vbChecked);
    f.driver.ExpectMsgBox("Timing Parameters successfully saved.");
    ui::testing::Click(w.Command1);
  });
  // Only Sunday selected; PASTPOST inserted, since its row was missing.
  EXPECT_EQ(f.Stored(), (Strings{"0|1|1|1|1|1|1", "1", "1|1", "1"}));
  // The save must also reach the settings already in memory, not just the table.
  EXPECT_TRUE(f.p().Get<core::Settings>().PastPost);
  EXPECT_NE(f.LogText().find("Scheduler Configuration was updated/saved."), std::string::npos);
  // Nothing in the handler clicks Command2: a save that succeeds closes the window itself.
  EXPECT_FALSE(f.p().Visible<frmSetDays>());
}

TEST(SchedulerConfig, RefusesNoLookAheadAndNoWeekday) {
  ConfigSite f;
  const Strings before = f.Stored();
  f.Open([&](frmSetDays& w) {
    // Zero and an empty box get the same refusal, and the window stays open after each, so the
    // next attempt goes on in it.
    for (const char* days : {"0", ""}) {
      w.Text1.SetText(days);
      f.driver.ExpectMsgBox("Invalid work order generation value. Must be greater than zero.");
      ui::testing::Click(w.Command1);
    }
    // With a valid look-ahead the missing weekday is the only thing left to refuse.
    w.Text1.SetText("7");
    for (int i = 1; i <= 7; ++i) {
      if (w.TileSelected(i)) ui::testing::Click(w.Picture1[i]);
    }
    f.driver.ExpectMsgBox("You must select at least one day to perform maintenance!");
    ui::testing::Click(w.Command1);
    ui::testing::Click(w.Command2);
  });
  EXPECT_EQ(f.Stored(), before);
}

TEST(SchedulerConfig, TheLookAheadBoxTakesDigitsOnly) {
  ConfigSite f;
  f.Open([&](frmSetDays& w) {
    w.Text1.SetText("");
    // The letter, the minus sign and the blank are dropped and the digits close up, so a negative
    // number cannot be typed either.
    ui::testing::Type(w.Text1, "1a-2 3");
    EXPECT_EQ(w.Text1.Text(), "123");
    ui::testing::Click(w.Command2);
  });
}

TEST(SchedulerConfig, ATableWithoutItsRowStopsTheOpening) {
  // Each table has its own code, and each round builds a new site, so just one row is missing at a
  // time and the code shows which read failed.
  for (auto [table, code] :
       {std::pair{"MaintDay", "PV119"}, {"WODays", "PV120"}, {"WOpt", "PV121"}}) {
    SCOPED_TRACE(table);
    ConfigSite f;
    Exec(f.site.qmparm(), std::string("DELETE FROM ") + table);
    f.driver.ExpectMsgBox(std::string(code) + " : Retrieval Failure");
    // Called through the hook and not through Open, whose handler would wait for a window that
    // must not appear.
    f.p().Get<core::MainCommandHooks>().showSchedulerConfig();
    for (const ui::ShownForm& s : f.driver.Shown()) EXPECT_NE(s.Name, "frmSetDays");
  }
}

// A save that fails half-way keeps every stored value, the configuration's
// and the non-working days'.
TEST(SchedulerConfig, AFailedSaveLeavesTheOldRows) {
  ConfigSite f;
  Exec(f.site.qmparm(), "INSERT INTO NoDay (NoDays) VALUES ('12/25')");
  // This relies on the save inserting the WOpt row anew; a save that updated the row in place
  // would not set the trigger off.
  test::ExecRaw(
      f.site.qmparm(),
      "CREATE TRIGGER r1 BEFORE INSERT ON WOpt BEGIN SELECT RAISE(ABORT, 'refused'); END");
  // Only 01/01 is refused, so 12/25 could be written again and the failure falls on the added
  // date.
  test::ExecRaw(f.site.qmparm(),
                "CREATE TRIGGER r2 BEFORE INSERT ON NoDay WHEN NEW.NoDays = '01/01' BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END");
  const Strings before = f.Stored();
  f.Open([&](frmSetDays& w) {
    w.Text1.SetText("30");
    f.driver.ExpectMsgBox("PV132 : Update Failure");
    ui::testing::Click(w.Command1);
    // This window opens on top of the configuration, which is still open after its own failed
    // save.
    f.driver.OnModalOnce<frmBadDays>([&](frmBadDays& b) {
      // The date goes straight into the list, past the input box and its checks, since only the
      // save matters here.
      b.List1.AddItem("01/01");
      f.driver.ExpectMsgBox("PV108: Update Failed");
      ui::testing::Click(b.Command1);
      ui::testing::Click(b.Command2);
    });
    ui::testing::Click(w.Command3);
    ui::testing::Click(w.Command2);
  });
  EXPECT_EQ(f.Stored(), before);
  EXPECT_EQ(Rows(f.site.qmparm(), "SELECT NoDays FROM NoDay"), (Strings{"12/25"}));
  EXPECT_NE(f.LogText().find("ERROR: PV108: Update Failed"), std::string::npos);
}

struct DaysSite : ConfigSite {
  Strings Items(frmBadDays& w) {
    Strings items;
    for (int i = 0; i < w.List1.ListCount(); ++i) items.push_back(w.List1.List(i));
    return items;
  }
  // Both dates are read month first and must be valid, as the parsed values are used directly.
  // Command3 of the dialog accepts the range, while Command3 of the window opens the dialog.
  void Range(frmBadDays& w, const std::string& from, const std::string& to) {
    driver.OnModalOnce<frmDateRange>([&](frmDateRange& r) {
      r.SetStart(*vb::ParseDate(from, vb::DateOrder::MonthFirst));
      r.SetEnd(*vb::ParseDate(to, vb::DateOrder::MonthFirst));
      ui::testing::Click(r.Command3);
    });
    ui::testing::Click(w.Command3);
  }
  // The non-working days window as the configuration opens it.
  void Open(std::function<void(frmBadDays&)> use) {
    // This Open hides the inherited one, so a DaysSite test gets the days window directly. It is
    // closed afterwards only if it still shows, so `use` may leave it open or closed.
    driver.OnModalOnce<frmBadDays>([this, use = std::move(use)](frmBadDays& w) {
      use(w);
      if (p().Visible<frmBadDays>()) ui::testing::Click(w.Command2);
    });
    generation::ShowNonWorkingDays(p());
  }
};

TEST(NonWorkingDays, TypedDatesAndRanges) {
  DaysSite f;
  f.Open([&](frmBadDays& w) {
    f.driver.ExpectInputBox("Enter the month and day", "7/4");
    ui::testing::Click(w.Command10);
    // "7/4" was listed as "07/04", so the padded form is a duplicate.
    f.driver.ExpectInputBox("Enter the month and day", "07/04");
    f.driver.ExpectMsgBox("This date already exists in the listing.");
    ui::testing::Click(w.Command10);
    f.driver.ExpectInputBox("Enter the month and day", "13/45");
    f.driver.ExpectMsgBox("Invalid date entered.");
    ui::testing::Click(w.Command10);
    // The duplicate and the invalid date added nothing.
    EXPECT_EQ(w.Label12.Caption(), "1 date listed.");
    // A range over a year end adds the month and day of both years, in order.
    f.Range(w, "12/30/2025", "01/02/2026");
    // The order is by month and day without the year, so the January days of 2026 come before the
    // December days of 2025.
    EXPECT_EQ(f.Items(w), (Strings{"01/01", "01/02", "07/04", "12/30", "12/31"}));
    EXPECT_EQ(w.Label12.Caption(), "5 dates listed.");
    // A cancelled range adds nothing, whatever an earlier dialog answered.
    f.p().Get<core::Pickers>().SelOK = "x";
    f.driver.OnModalOnce<frmDateRange>([](frmDateRange& r) { ui::testing::Click(r.Command2); });
    ui::testing::Click(w.Command3);
    EXPECT_EQ(f.Items(w).size(), 5u);
    // Delete in the list removes the selected date and selects the next.
    w.List1.SetListIndex(2);
    // Index 2 is 07/04; once it is gone, 12/30 moves up into its place.
    ui::testing::PressKey(w.List1, ui::vbKeyDelete);
    EXPECT_EQ(f.Items(w), (Strings{"01/01", "01/02", "12/30", "12/31"}));
    EXPECT_EQ(w.List1.Text(), "12/30");
  });
}

TEST(NonWorkingDays, AtMost364DatesAreSaved) {
  DaysSite f;
  f.Open([&](frmBadDays& w) {
    // 2025 has no 29 February, so the range gives 365 dates, one over the limit.
    f.Range(w, "01/01/2025", "12/31/2025");
    ASSERT_EQ(w.List1.ListCount(), 365);
    f.driver.ExpectMsgBox(
        "Maximum allowed dates has been met. \r\nYou can not have more than 364 dates selected.");
    ui::testing::Click(w.Command1);
    EXPECT_TRUE(Rows(f.site.qmparm(), "SELECT NoDays FROM NoDay").empty());
    // Removing 01/01 leaves exactly 364, which shows that the limit itself is still accepted.
    w.List1.SetListIndex(0);
    ui::testing::Click(w.Command8);
    f.driver.ExpectMsgBox("Dates updated successfully.");
    ui::testing::Click(w.Command1);
  });
  EXPECT_EQ(Rows(f.site.qmparm(), "SELECT COUNT(*) FROM NoDay"), (Strings{"364"}));
}

}  // namespace
