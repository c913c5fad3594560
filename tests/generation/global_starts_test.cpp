// The start date change: its list, its three actions on active and
// suspended routines, and a long routine number picked from the list.
#include <gtest/gtest.h>

#include "support/gen_site.h"
#include "generation/frmGlobalStarts.h"
#include "routines/hooks.h"
#include "ui/testing.h"

namespace {

using test::Exec;
using test::Rows;
using Strings = std::vector<std::string>;

// Routines: 000010 active (item ZULU), 000020 suspended, 1000030 (seven digits) active,
// 000040 without a start date, 000050 of a task that is gone.
struct StartsSite : test::GenSite {
  // Items not set here come out as PUMP- plus the routine number, as the list test shows. ZULU
  // makes item order and number order differ: by item 000010 comes last, by number first.
  StartsSite() {
    Task("000001");
    Routine("000010", "000001", "01/06/2025", {.RoutItem = "ZULU"});
    Routine("000020", "000001", "01/07/2025", {.RoutSuspend = "1"});
    Routine("1000030", "000001", "01/08/2025");
    Routine("000040", "000001", "");
    Routine("000050", "GONE", "01/09/2025");
  }
  // Reads the whole table, including the routines the window does not list. A row joins its
  // columns with a bar, so a routine without a start date reads "000040|".
  Strings Starts() {
    return Rows(site.qtasks(), "SELECT RoutNum, RoutStart FROM rTasks ORDER BY RoutNum");
  }
  // Opens the window from the Routine Manager and runs `use` on it.
  void Open(std::function<void(frmGlobalStarts&)> use) {
    // The handler has to be registered before the window is shown, because it runs while the
    // window is open; a handler therefore ends by closing the window or by an action that finishes
    // it.
    driver.OnModalOnce<frmGlobalStarts>(std::move(use));
    p().Get<routines::RoutineHooks>().showGlobalStarts();
  }
};

// 000040 is left out for its empty start date and 000050 because its task does not exist. The
// three remaining routines first appear by item: PUMP-000020, PUMP-1000030, ZULU.
TEST(GlobalStarts, ListsRoutinesWithATaskAndAStartDate) {
  StartsSite f;
  f.Open([&](frmGlobalStarts& w) {
    Strings lines;
    for (int i = 0; i < w.List1.ListCount(); ++i) lines.push_back(w.List1.List(i));
    EXPECT_EQ(lines, (Strings{"000020 : PUMP-000020 (TASK 000001) - CSD: 01/07/2025",
                              "1000030 : PUMP-1000030 (TASK 000001) - CSD: 01/08/2025",
                              "000010 : ZULU (TASK 000001) - CSD: 01/06/2025"}));
    EXPECT_FALSE(w.List1.Enabled());
    ui::testing::Click(w.Option3);
    // Re-sorts by routine number, so 000010 moves from the third row to the first and 1000030 from
    // the second to the last.
    ui::testing::Click(w.Option5);
    EXPECT_EQ(w.List1.List(0), "000010 : ZULU (TASK 000001) - CSD: 01/06/2025");
    EXPECT_EQ(w.List1.List(2), "1000030 : PUMP-1000030 (TASK 000001) - CSD: 01/08/2025");
    ui::testing::Click(w.Command2);
  });
}

TEST(GlobalStarts, TheThreeActions) {
  struct Case {
    const char* name;
    ui::OptionButton frmGlobalStarts::*option;
    Strings starts;
  };
  // The test enters no date, so 03/10/2025 is what the window supplies by itself. The first two
  // actions also reach 000040 and 000050, which the list does not show; the first differs from the
  // second just in leaving the suspended 000020 alone.
  const Case cases[] = {
      {"active routines",
       &frmGlobalStarts::Option1,
       {"000010|03/10/2025", "000020|01/07/2025", "000040|03/10/2025", "000050|03/10/2025",
        "1000030|03/10/2025"}},
      {"all routines",
       &frmGlobalStarts::Option2,
       {"000010|03/10/2025", "000020|03/10/2025", "000040|03/10/2025", "000050|03/10/2025",
        "1000030|03/10/2025"}},
      {"the selected: a seven-digit number and a suspended routine",
       &frmGlobalStarts::Option3,
       {"000010|01/06/2025", "000020|03/10/2025", "000040|", "000050|01/09/2025",
        "1000030|03/10/2025"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartsSite f;
    f.Open([&](frmGlobalStarts& w) {
      ui::testing::Click(w.*c.option);
      // Rows 0 and 1 are 000020 and 1000030 in the opening item order. The same two rows are
      // selected in each case, which also shows that the selection does not narrow the first two
      // actions.
      w.List1.SetSelected(0, true);
      w.List1.SetSelected(1, true);
      f.driver.ExpectMsgBox("Are you absolutely sure you want to do this?", ui::vbYes);
      f.driver.ExpectMsgBox("Routines have been successfully updated.");
      ui::testing::Click(w.Command3);
      EXPECT_EQ(f.driver.MsgBoxes().front().Buttons,
                ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation);
    });
    EXPECT_EQ(f.Starts(), c.starts);
  }
}

TEST(GlobalStarts, NothingChangesWithoutAChoiceOrASelection) {
  StartsSite f;
  const Strings before = f.Starts();
  f.Open([&](frmGlobalStarts& w) {
    ui::testing::Click(w.Command3);  // no option: not even the question
    ui::testing::Click(w.Option3);
    // The question comes before the check for a selection: Yes leads on to the refusal, while No,
    // answered further down, ends without a second message.
    f.driver.ExpectMsgBox("the selected routines.", ui::vbYes);
    f.driver.ExpectMsgBox("No items have been selected.");
    ui::testing::Click(w.Command3);
    f.driver.ExpectMsgBox("the selected routines.", ui::vbNo);
    ui::testing::Click(w.Command3);
    ui::testing::Click(w.Command2);
  });
  EXPECT_EQ(f.Starts(), before);
}

}  // namespace
