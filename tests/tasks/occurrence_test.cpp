// The occurrence-bypass editor over the task window: its preset with and
// without a rule, the cycle chart, the count's checks on OK (also with the
// rule off), the rule written back into the task window and saved with the
// task, and cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tasks/frmOccurrence.h"
#include "tasks/task_site.h"

namespace {

using test::Rows;
using test::TaskSite;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::Type;
using Strings = std::vector<std::string>;

// A site with a second task, 000046, so that the editor's Combo3 has another task to offer besides
// its blank entry. The description is stored with blanks around it, while the tests look for the
// trimmed entry "000046 : OTHER WORK".
struct BypassSite : TaskSite {
  BypassSite() {
    Add(site, test::qTasks{
                  .TaskNum = "000046", .TaskDesc = " OTHER WORK ", .TaxOpt = "3", .TaxMisc = "1"});
  }
  // Opens the editor from the task window; `act` plays the user in it.
  void InEditor(std::function<void(frmWOSetup&, frmOccurrence&)> act,
                std::function<void(frmWOSetup&)> after = nullptr) {
    // The handler for frmOccurrence has to be set before Command13 is clicked: the editor is
    // modal, so the click comes back only when `act` has closed it. `after` then sees the task
    // window with whatever the editor handed back.
    Edit("000045", [&](frmWOSetup& w) {
      driver.OnModalOnce<frmOccurrence>([&](frmOccurrence& o) { act(w, o); });
      Click(w.Command13);
      if (after) after(w);
      // An `after` that saves can already have closed the task window, so Command2 is clicked only
      // while it is still loaded.
      if (w.IsLoaded()) Click(w.Command2);
    });
  }
};

// The bars' values, "" for none.
std::string Bars(const ui::Chart& m) {
  std::string out;
  // Rows are numbered from 1. A value of 0 becomes "_" and anything else "#", so a chart without
  // rows gives "".
  for (int k = 1; k <= m.RowCount(); ++k) out += m.Value(k, 1) == 0 ? '_' : '#';
  return out;
}

TEST(OccurrenceBypass, TheEditorOpensWithTheTasksRuleOrNone) {
  BypassSite f;
  f.InEditor([](frmWOSetup&, frmOccurrence& o) {
    EXPECT_EQ(o.Check1.Value(), ui::vbUnchecked);
    EXPECT_EQ(o.Text2.Text(), "0");
    EXPECT_EQ(o.Text4.Text(), "");
    EXPECT_FALSE(o.Picture2.Enabled());
    EXPECT_EQ(Bars(o.m1), "");
    EXPECT_EQ(o.Combo3.ListCount(), 3);
    EXPECT_EQ(o.Combo3.List(0), "");
    EXPECT_EQ(o.Combo3.List(2), "000046 : OTHER WORK");
    Click(o.Command2);
  });
  // The row goes in between two openings of the editor, so the second must read it from the
  // database. Its grave accent is shown as an apostrophe in Text4, while the task window's label
  // keeps the stored form.
  test::Exec(f.site.qtasks(),
             "INSERT INTO BypassOC (TaskNum, BypCount, AssocTask, Message) VALUES ('000045', "
             "'4', '000046', 'Don`t run twice')");
  f.InEditor(
      [](frmWOSetup&, frmOccurrence& o) {
        EXPECT_EQ(o.Check1.Value(), ui::vbChecked);
        EXPECT_TRUE(o.Picture2.Enabled());
        EXPECT_EQ(o.Text2.Text(), "4");
        EXPECT_EQ(o.Text4.Text(), "Don't run twice");
        EXPECT_EQ(o.Combo3.Text(), "000046 : OTHER WORK");
        EXPECT_EQ(Bars(o.m1), "###_###_###_");
        Click(o.Command2);  // cancel: nothing changes
      },
      [](frmWOSetup& w) {
        EXPECT_EQ(w.lblOCCount.Caption() + "|" + w.lblOCMessage.Caption(), "4|Don`t run twice");
      });
}

TEST(OccurrenceBypass, TheChartShowsOneCycleAndTheCountReadsAsANumber) {
  BypassSite f;
  f.InEditor([](frmWOSetup&, frmOccurrence& o) {
    // The rule is switched on before typing, since without a rule the count's panel is disabled.
    Click(o.Check1);
    // The expected bars run through three cycles with the last bar of each empty: 2 gives 6 bars
    // and 5 gives 15. They end at 30 bars, so 12 gives two whole cycles and six bars more, not 36.
    const struct {
      const char* typed;
      const char* shows;
      const char* bars;
    } cases[] = {
        {"2", "2", "#_#_#_"},
        {"05", "5", "####_####_####_"},
        {"12", "12", "###########_###########_######"},
        {"", "0", ""},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      // Each case starts from an emptied box. The last one types nothing, so its "0" comes from
      // the emptying itself, and a typed digit takes the place of that 0.
      o.Text2.SetText("");
      Type(o.Text2, c.typed);
      EXPECT_EQ(o.Text2.Text(), c.shows);
      EXPECT_EQ(Bars(o.m1), c.bars);
    }
    Click(o.Command2);
  });
}

TEST(OccurrenceBypass, OkChecksTheCountAndWritesTheRuleBack) {
  struct Case {
    bool on;
    const char* count;
    const char* assoc;  // an entry of Combo3
    const char* notes;
    const char* refusal;  // the message, or null
    const char* rule;     // chkOC|count|task|notes|Picture24 afterwards
  };
  const char* kAboveOne = "Your bypass occurrence number must be greater than one (1).";
  const char* kBelowTen = "Your bypass occurrence number must be less than ten (10).";
  // Counts from 2 to 9 pass, and "09" is stored as 9. Switching the rule off does not skip the
  // check: 0 is still refused, 3 is accepted. A refusal leaves the "0|0|||0" of a task without a
  // rule, whereas an accepted OK with the rule off blanks the count too, giving "0||||0".
  const Case cases[] = {
      {true, "", "", "", kAboveOne, "0|0|||0"},
      {true, "1", "", "", kAboveOne, "0|0|||0"},
      {false, "0", "", "", kAboveOne, "0|0|||0"},
      {true, "10", "", "", kBelowTen, "0|0|||0"},
      {true, "12", "", "", kBelowTen, "0|0|||0"},
      {true, "09", "", "  Don't run twice ", nullptr, "1|9||Don`t run twice|1"},
      {true, "2", "000046 : OTHER WORK", "", nullptr, "1|2|000046||1"},
      {false, "3", "000046 : OTHER WORK", "x", nullptr, "0||||0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on ? "on " : "off ") + c.count);
    // A new site for each case keeps the rule and the message boxes of one case out of the next.
    BypassSite f;
    f.InEditor(
        [&](frmWOSetup&, frmOccurrence& o) {
          // The rule is on while the fields are filled, also in the cases that end with it off.
          o.Check1.SetValue(ui::vbChecked);
          o.Text2.SetText(c.count);
          if (*c.assoc) Pick(o.Combo3, c.assoc);
          o.Text4.SetText(c.notes);
          // Switching off leaves the count in place: the "off 3" case passes the check, which a
          // count reset to 0 would not.
          o.Check1.SetValue(c.on ? ui::vbChecked : ui::vbUnchecked);
          if (c.refusal) f.driver.ExpectMsgBox(c.refusal);
          Click(o.Command1);
          // After a refusal the editor is still open, so the checks below can look at it and
          // Command2 has to close it. An accepted OK needs neither.
          if (!c.refusal) return;
          EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Value");
          EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
          EXPECT_EQ(o.Text2.HasFocus(), c.on);  // with the rule off its panel is disabled
          Click(o.Command2);
        },
        [&](frmWOSetup& w) {
          const std::string rule = std::to_string(w.chkOC.Value()) + "|" + w.lblOCCount.Caption() +
                                   "|" + w.lblOCTask.Caption() + "|" + w.lblOCMessage.Caption() +
                                   "|" + (w.Picture24.Visible() ? "1" : "0");
          EXPECT_EQ(rule, c.rule);
        });
  }
}

TEST(OccurrenceBypass, TheRuleIsSavedWithTheTask) {
  BypassSite f;
  // Expected up front because the save happens inside InEditor, when `after` clicks the task
  // window's Command1.
  f.driver.ExpectMsgBox("Task Successfully updated.");
  f.InEditor(
      [](frmWOSetup&, frmOccurrence& o) {
        Click(o.Check1);
        Type(o.Text2, "3");
        Pick(o.Combo3, "000046 : OTHER WORK");
        Type(o.Text4, "Monthly work's turn");
        Click(o.Command1);
      },
      [](frmWOSetup& w) { Click(w.Command1); });
  // OK in the editor fills the task window, and the task's save writes the row. The typed
  // apostrophe arrives as a grave accent.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM BypassOC"),
            Strings{"000045|3|000046|Monthly work`s turn"});
}

// A rule that stays on is written over its row: a column of the site's own
// keeps its value. Switched off, the row goes.
TEST(OccurrenceBypass, ARuleChangedKeepsItsRow) {
  BypassSite f;
  // Quiet mode spares the two saves below their success message, so none is expected here.
  f.p().Get<core::Settings>().QuietMode = true;
  test::ExecRaw(f.site.qtasks(), "ALTER TABLE BypassOC ADD COLUMN SiteNote TEXT");
  test::Exec(f.site.qtasks(),
             "INSERT INTO BypassOC (TaskNum, BypCount, AssocTask, Message, SiteNote) VALUES "
             "('000045', '4', '000046', 'Turn', 'KEEP')");
  f.InEditor(
      [](frmWOSetup&, frmOccurrence& o) {
        // Empties the stored 4, so that the new count rests on the typed 3 alone.
        o.Text2.SetText("");
        Type(o.Text2, "3");
        Click(o.Command1);
      },
      [](frmWOSetup& w) { Click(w.Command1); });
  // KEEP shows that the row was updated in place: a row deleted and inserted again would have lost
  // SiteNote, which the editor knows nothing of.
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT * FROM BypassOC"), Strings{"000045|3|000046|Turn|KEEP"});
  f.InEditor(
      [](frmWOSetup&, frmOccurrence& o) {
        // The rule was loaded as on, so one click switches it off. The count of 3 still passes
        // OK's check.
        Click(o.Check1);
        Click(o.Command1);
      },
      [](frmWOSetup& w) { Click(w.Command1); });
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT count(*) FROM BypassOC"), Strings{"0"});
}

}  // namespace
