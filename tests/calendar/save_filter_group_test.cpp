// The save-filter-group dialog in both modes, and the stored choice form
// of the calendar's groups.
#include <gtest/gtest.h>

#include "calendar/frmSaveFilterGroup.h"
#include "calendar/save_filter_group.h"
#include "calendar_site.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace t = ui::testing;

// A stored list wraps each member in U+00F9 and puts U+00F8 between members. Inside a member an
// apostrophe becomes a doubled U+00F9 and a comma becomes U+00F8, so the reader has to use the
// wrapping to tell the comma in "ACME, INC." from a separator.
TEST(StoredChoice, FormsRoundTrip) {
  struct Case {
    Strings members;
    std::string stored;
  };
  const Case cases[] = {
      {{"000123", "000456"}, "\u00F9000123\u00F9\u00F8\u00F9000456\u00F9"},
      {{"O'NEIL ELECTRIC", "ACME, INC."},
       "\u00F9O\u00F9\u00F9NEIL ELECTRIC\u00F9\u00F8\u00F9ACME\u00F8 INC.\u00F9"},
      {{"PM"}, "\u00F9PM\u00F9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calendar::StoredChoiceList(c.members), c.stored);
    const calendar::StoredChoice back = calendar::ReadStoredChoice(c.stored);
    // A list with one member, such as PM, still has to read back as a list and not as a single
    // choice.
    EXPECT_FALSE(back.single);
    EXPECT_EQ(back.list, c.members) << c.stored;
  }
  // A single choice has its own stored form, which reads back with `single` set and the text in
  // `value`, apostrophe intact.
  const calendar::StoredChoice one = calendar::ReadStoredChoice(
      calendar::StoredSingleChoice("O'NEIL ELECTRIC"));
  EXPECT_TRUE(one.single);
  EXPECT_EQ(one.value, "O'NEIL ELECTRIC");
  EXPECT_TRUE(calendar::ReadStoredChoice("  ").Empty());
  // A list stored before members' apostrophes were doubled.
  EXPECT_EQ(calendar::ReadStoredChoice("\u00F9O\u00F9NEIL\u00F9\u00F8\u00F9ACME\u00F9").list,
            (Strings{"O'NEIL", "ACME"}));
}

// Supplies the dialog with one fixed row of filter values and records the names passed to the
// saved hook. The hooks capture the fixture by pointer, so it has to outlive the dialog.
struct GroupSite : CalendarSite {
  calendar::CalFilterGroupRow row = [] {
    calendar::CalFilterGroupRow r;
    r.itemCheck = "1";
    r.itemType = "0";
    r.itemSel = "P-1 : PUMP";
    r.projectCheck = r.taskTypeCheck = r.woTypeCheck = r.taskCheck = r.workListCheck = "0";
    // The task type check is off but its selection is filled in; the saved row is expected to keep
    // the selection all the same.
    r.taskTypeSel = "\u00B7PM";
    r.woTypeSel = "1";
    r.routineCheck = "1";
    r.routineSel = calendar::StoredChoiceList({"000123", "000456"});
    r.assignmentCheck = "1";
    r.assignmentType = "3";
    r.assignmentSel = calendar::StoredChoiceList({"O'NEIL ELECTRIC", "ACME, INC."});
    return r;
  }();
  Strings refreshed;

  // Opens the dialog in mode 0 and runs `body` while it shows.
  void Save(const std::function<void(frmSaveFilterGroup&)>& body,
            const Strings& names = {}, const std::string& current = "") {
    // Registered before the dialog is shown, because the handler runs inside the modal call. A
    // successful save has already closed the dialog, so Command3 is clicked only while it is still
    // visible.
    driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& f) {
      EXPECT_EQ(f.Caption(), "Save Filter Group");
      EXPECT_EQ(f.Label1.Caption(), "0");
      body(f);
      if (f.Visible()) t::Click(f.Command3);
    });
    calendar::ShowSaveCalFilterGroup(
        p(), names, current,
        {.values = [this] { return row; },
         .saved = [this](const std::string& g) { refreshed.push_back(g); }});
  }
  // Gives one string per group with the columns joined by bars, in name order, so whole results
  // can be compared.
  Strings Stored() {
    return test::Rows(site.qtasks(),
                      "Select GroupName, ItemCheck, ItemType, ItemSel, RoutineSel, "
                      "AssignmentType, AssignmentSel, TaskTypeSel from GPFilter order by GroupName");
  }
};

TEST(SaveFilterGroup, TypedNameIsFilteredAndEnterSaves) {
  GroupSite f;
  f.Save([&](frmSaveFilterGroup& d) {
    // The comma, the apostrophes and the bar are dropped while typing, and the letters turn to
    // upper case.
    t::Type(d.cboGroup, "weekly, 'pm'|");
    EXPECT_EQ(d.cboGroup.Text(), "WEEKLY PM");
    // Pasted text is held to the same rules, and to 30 characters.
    d.cboGroup.UserSetText("a'b,c|" + std::string(40, 'x'));
    // The limit counts what is left after filtering: 3 letters and 27 of the 40 x's make 30.
    // Cutting the raw text first would leave only 24 X's.
    EXPECT_EQ(d.cboGroup.Text(), "ABC" + std::string(27, 'X'));
    d.cboGroup.UserSetText("");
    // A blank name saves nothing.
    t::Click(d.cmdSave);
    EXPECT_TRUE(d.Visible());
    t::Type(d.cboGroup, "weekly pm");
    f.driver.ExpectMsgBox("Group saved successfully.");
    t::PressKey(d.cboGroup, ui::vbKeyReturn);
    EXPECT_FALSE(d.Visible());
  });
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Success");
  EXPECT_EQ(f.refreshed, Strings{"WEEKLY PM"});
  EXPECT_EQ(f.Stored(),
            Strings{"WEEKLY PM|1|0|P-1 : PUMP|\u00F9000123\u00F9\u00F8\u00F9000456\u00F9|3|"
                    "\u00F9O\u00F9\u00F9NEIL ELECTRIC\u00F9\u00F8\u00F9ACME\u00F8 INC.\u00F9|"
                    "\u00B7PM"});
}

TEST(SaveFilterGroup, AnExistingNameAsksBeforeOverwriting) {
  GroupSite f;
  test::Exec(f.site.qtasks(),
             "Insert into GPFilter (GroupName, ItemCheck, ProjectCheck, TaskTypeCheck, "
             "WOTypeCheck, RoutineCheck, TaskCheck, WorkListCheck, AssignmentCheck) values "
             "('MINE', '0', '1', '0', '0', '0', '0', '0', '0')");
  const Strings before = f.Stored();
  f.Save(
      [&](frmSaveFilterGroup& d) {
        // The current name is passed as " MINE ", so it has to be trimmed before it is shown.
        EXPECT_EQ(d.cboGroup.Text(), "MINE");
        EXPECT_EQ(d.cboGroup.ListCount(), 2);
        f.driver.ExpectMsgBox("This group already exists. Do you want to overwrite this group?",
                              ui::vbNo);
        t::Click(d.cmdSave);
        const ui::MsgBoxCall& q = f.driver.MsgBoxes().back();
        EXPECT_EQ(q.Title, "Overwrite Group?");
        // The second button, No, is the default, so pressing Enter at the question does not
        // overwrite the group.
        EXPECT_EQ(q.Buttons, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(f.Stored(), before);
        f.driver.ExpectMsgBox("Do you want to overwrite this group?", ui::vbYes);
        f.driver.ExpectMsgBox("Group saved successfully.");
        t::Click(d.cmdSave);
      },
      {"OTHER", "MINE"}, " MINE ");
  const Strings after = f.Stored();
  ASSERT_EQ(after.size(), 1u);
  // The seeded row had ItemCheck 0 and the fixture's row has 1. One row starting "MINE|1|"
  // therefore means the old group was replaced, not kept or doubled.
  EXPECT_EQ(after[0].substr(0, 7), "MINE|1|");
}

// The insert refused after the delete: the old group stays, the failure is
// reported and the dialog stays open.
TEST(SaveFilterGroup, AFailedInsertKeepsTheOldRow) {
  GroupSite f;
  test::Exec(f.site.qtasks(),
             "Insert into GPFilter (GroupName, ItemCheck, ProjectCheck, TaskTypeCheck, "
             "WOTypeCheck, RoutineCheck, TaskCheck, WorkListCheck, AssignmentCheck) values "
             "('MINE', '0', '1', '0', '0', '0', '0', '0', '0')");
  // Created after the seeding insert, which it would otherwise refuse. RAISE(ABORT) undoes only
  // the failing statement, so the old row survives the earlier delete only if the whole
  // transaction is rolled back.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON GPFilter BEGIN "
                "SELECT RAISE(ABORT, 'refused'); END");
  const Strings before = f.Stored();
  f.Save(
      [&](frmSaveFilterGroup& d) {
        f.driver.ExpectMsgBox("Do you want to overwrite this group?", ui::vbYes);
        f.driver.ExpectMsgBox("PV420 : Update Failed");
        t::Click(d.cmdSave);
        EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("Could not update database."),
                  std::string::npos);
        EXPECT_TRUE(d.Visible());
      },
      {"MINE"}, "MINE");
  EXPECT_EQ(f.Stored(), before);
  EXPECT_TRUE(f.refreshed.empty());
}

TEST(SaveFilterGroup, PredictiveModeStoresTheWindowsValues) {
  GroupSite f;
  calendar::SaveFilterGroupHooks& h = f.p().Get<calendar::SaveFilterGroupHooks>();
  std::string andOr = "A";
  // Reads `andOr` by reference, so each pass of the loop below saves a different last column.
  h.predictiveValues = [&] {
    return calendar::PredFilterGroupRow{.itemType = "EQUIPMENT", .itemCheck = "0",
                                        .items = "P-1\u00B7P-2\u00B7", .dateRangeCheck = "0",
                                        .beginOnDate = "01/01/2026", .taskTypesCheck = "1",
                                        .taskTypes = "PM\u00B7", .prioritiesCheck = "1",
                                        .priorities = "", .andOr = andOr};
  };
  Strings refreshed;
  h.loadPredFilterGroups = [&](const std::string& g) { refreshed.push_back(g); };
  for (const char* mode : {"A", "O"}) {
    andOr = mode;
    f.driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& d) {
      EXPECT_EQ(d.Label1.Caption(), "1");
      t::Type(d.cboGroup, "pumps");
      // The second pass finds PUMPS stored by the first. The dialog is given no names in either
      // pass, so the question has to come from the table and not from the list in the combo box.
      if (andOr == "O") f.driver.ExpectMsgBox("Overwrite Group?", ui::vbYes);
      f.driver.ExpectMsgBox("Group saved successfully.");
      t::Click(d.cmdSave);
    });
    calendar::ShowSavePredFilterGroup(f.p(), {}, "");
    // Still one row after the second pass, with O in place of A in the last column: the overwrite
    // replaced the row.
    EXPECT_EQ(test::Rows(f.site.qtasks(), "Select * from PredGPFilter"),
              Strings{"PUMPS|EQUIPMENT|0|P-1\u00B7P-2\u00B7|0|01/01/2026|1|PM\u00B7|1||" +
                      andOr});
  }
  EXPECT_EQ(refreshed, (Strings{"PUMPS", "PUMPS"}));
  EXPECT_TRUE(test::Rows(f.site.qtasks(), "Select * from GPFilter").empty());
}

}  // namespace
