// The calendar's filter panel: the applied clause, applying and refusing,
// reopening, the multiple-selection listing, and saved filter groups.
#include <gtest/gtest.h>

#include "calendar/cal_filters.h"
#include "calendar/frmSaveFilterGroup.h"
#include "calendar_site.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace t = ui::testing;

// The piece that ends the clause when work orders are shown. In SQL a comparison with null is not
// true, so the ISNULL part is needed to keep rows whose NWOPROJ was never filled.
constexpr const char* kWOs = " AND (NWOPROJ <> '1' or ISNULL(NWOPROJ)=True or trim(NWOPROJ)='')";

// Turns the bound values into text so that they can be compared with a plain list, in the order of
// their question marks.
Strings Texts(const jet::Params& params) {
  Strings out;
  for (const vb::Variant& v : params) out.push_back(vb::CStr(v));
  return out;
}

TEST(CalendarFilterClause, PiecesInOrderWithBoundValues) {
  // One row of the table: the applied settings, the multiple selections and the showWOs switch go
  // in, and the exact SQL text and its bound values are expected back.
  struct Case {
    const char* name;
    calendar::CalFilterApplied applied;
    calendar::CalFilterLists lists;
    bool showWOs;
    std::string sql;
    Strings params;
  };
  calendar::CalFilterApplied all;
  all.CalFilterItem = "P-1";
  // MULTI says that the values come from the matching list instead of this field. With PM and CAL
  // in the list the piece becomes TaskType in (?,?), one question mark for each entry.
  all.CalFilterTaskType = "MULTI";
  all.CalFilterProject = "O'NEIL SITE";
  all.CalFilterRoutine = "000123";
  // Type 2 adds RoutNum <> 'N/A' and type 1, used for the employee below, adds RoutNum = 'N/A'.
  // Both are fixed text and bind no value.
  all.CalFilterWOType = 2;
  all.CalFilterTask = "MULTI";
  all.CalFilterWorkList = "WL";
  all.CalFilterAssign = "MECH";
  // assignForm decides which column CalFilterAssign is compared with: 1 gives AssignTo, 2 gives
  // Class together with Resp = '0', and 3 gives Contractor.
  all.assignForm = 2;
  calendar::CalFilterApplied employee;
  employee.CalFilterAssign = "O'BRIEN";
  employee.assignForm = 1;
  employee.CalFilterWOType = 1;
  calendar::CalFilterApplied contractors;
  contractors.CalFilterAssign = "MULTI";
  contractors.assignForm = 3;
  // Differs from the list case in the name alone, which turns Contractor in (?,?) into Contractor
  // = ?.
  calendar::CalFilterApplied contractor = contractors;
  contractor.CalFilterAssign = "O'NEIL ELECTRIC";
  // A list left behind by an unchecked box builds nothing.
  calendar::CalFilterLists leftOver{.CalFilterTaskTypes = {"PM"}};
  // The order of the pieces is part of what is checked, since the bound values must follow the
  // question marks. The full case has nine of each, with two for the task types and two for the
  // tasks. Names with an apostrophe appear among the values only, so they need no quoting in the
  // SQL.
  const Case cases[] = {
      {"none", {}, {}, true, kWOs, {}},
      {"project requests", {}, {}, false, " AND NWOPROJ = '1'", {}},
      {"left-over list", {}, leftOver, true, kWOs, {}},
      {"all pieces",
       all,
       {.CalFilterTasks = {"123", "1234567"}, .CalFilterTaskTypes = {"PM", "CAL"}},
       true,
       std::string(" and RoutItem = ? and TaskType in (?,?) and Project = ? and RoutNum = ? and "
                   "RoutNum <> 'N/A' and TaskNum in (?,?) and WorkList = ? and Class = ? and "
                   "Resp = '0'") +
           kWOs,
       {"P-1", "PM", "CAL", "O'NEIL SITE", "000123", "123", "1234567", "WL", "MECH"}},
      {"employee", employee, {}, false,
       " and RoutNum = 'N/A' and AssignTo = ? AND NWOPROJ = '1'", {"O'BRIEN"}},
      {"contractor list", contractors,
       {.CalFilterContractors = {"O'NEIL ELECTRIC", "ACME, INC."}}, true,
       std::string(" and Contractor in (?,?)") + kWOs, {"O'NEIL ELECTRIC", "ACME, INC."}},
      {"one contractor", contractor, {}, true, std::string(" and Contractor = ?") + kWOs,
       {"O'NEIL ELECTRIC"}},
  };
  for (const Case& c : cases) {
    const calendar::CalFilterClause clause =
        calendar::BuildCalFilterClause(c.applied, c.lists, c.showWOs);
    EXPECT_EQ(clause.sql, c.sql) << c.name;
    EXPECT_EQ(Texts(clause.params), c.params) << c.name;
  }
}

// The key ends at the first dash that has spaces around it, so neither the dash within P-1 nor the
// later separators matter. The number comes back without the space and with its leading zeros.
TEST(CalendarFilterClause, ListingKeyIsTheNumberBeforeTheDash) {
  EXPECT_EQ(calendar::ListingKey("1234567 - P-1 - EQUIPMENT"), "1234567");
  EXPECT_EQ(calendar::ListingKey("123 - PUMP"), "123");
  EXPECT_EQ(calendar::ListingKey("000123 - A - B - C"), "000123");
}

// Stores the rows that the panel's drop-downs and lists are filled from, so it has to run before a
// calendar opens. The contractor names overlap on purpose: ACME is also the beginning of ACME
// SERVICES and of ACME, INC.
struct FilterSite : CalendarSite {
  FilterSite() {
    test::Exec(site.qtasks(), "Insert into Projects (prjName) values (?)", {"O'NEIL SITE"});
    test::Exec(site.qtasks(), "Insert into WorkList (WL_Name, Scope, Owner) values (?, '0', '')",
               {"WL1"});
    Add(site, test::uClass{.Class = "MECHX"});
    for (const char* c : {"ACME", "ACME SERVICES", "O'NEIL ELECTRIC", "ACME, INC."})
      Add(site, test::Listing{.Company_Name = c});
    for (const char* type : {"PMX", "CALX"}) Add(site, test::tType{.TaskType = type});
  }
  // The numbers are sorted, so a test compares which orders are shown and does not depend on how
  // the bars are numbered or stacked.
  static Strings Bars(frmCalSched& w) {
    Strings out;
    for (long n = 1; n <= w.BarCount(); ++n) out.push_back(w.BarWONum(n));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Returns a reference to the selections kept outside the form, so a test sees changes made by
  // the panel at once and can still read them when another calendar is opened.
  calendar::CalFilterLists& Lists() { return p().Get<calendar::CalFilterLists>(); }
};

TEST(CalendarFilters, ApplyRefuseAndReopen) {
  FilterSite f;
  // Only this order meets both conditions set below. 000502 has the right project and class but
  // Resp 1, which the class filter excludes, and 000503 belongs to another project.
  f.Order("000501", "03/12/2026", {.Project = "O'NEIL SITE", .Resp = "0", .Class = "MECHX"});
  f.Order("000502", "03/12/2026", {.Project = "O'NEIL SITE", .Resp = "1", .Class = "MECHX"});
  f.Order("000503", "03/13/2026", {.Project = "OTHER", .Resp = "0", .Class = "MECHX"});
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    ASSERT_EQ(FilterSite::Bars(w), (Strings{"000501", "000502", "000503"}));
    t::Click(w.cmdShowFilterOptions);
    ASSERT_TRUE(w.picFilter.Visible());
    EXPECT_FALSE(w.cmdSearch.Enabled());
    // With the panel open, Escape belongs to its close button. Once the filter is applied it goes
    // back to the button that closes the calendar.
    EXPECT_TRUE(fp.cmdCloseFilters.Cancel());
    // A refused apply changes nothing.
    t::Click(fp.chkWorkListFilter);
    f.driver.ExpectMsgBox("Work list selection has not been made.");
    t::Click(fp.cmdSaveFilter);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Item");
    EXPECT_TRUE(w.picFilter.Visible());
    // The clause is still the bare one, so the refusal came before the new settings were taken
    // over.
    EXPECT_EQ(w.CalFilterClause.sql, kWOs);
    EXPECT_FALSE(w.picFilterNotice.Visible());
    // Unchecks the work list again, since the missing selection would refuse the next apply as
    // well.
    t::Click(fp.chkWorkListFilter);

    t::Click(fp.chkPrjFilter);
    t::Pick(fp.cboProject, "O'NEIL SITE");
    t::Click(fp.chkAssignmentFilter);
    t::Pick(fp.cboClass, "MECHX");
    t::Click(fp.cmdSaveFilter);
    EXPECT_FALSE(w.picFilter.Visible());
    EXPECT_TRUE(w.picFilterNotice.Visible());
    EXPECT_TRUE(w.cmdSearch.Enabled());
    EXPECT_TRUE(w.cmdCloseCalendar.Cancel());
    EXPECT_EQ(FilterSite::Bars(w), Strings{"000501"});

    // Reopening restores the applied state.
    t::Click(w.cmdShowFilterOptions);
    EXPECT_EQ(fp.chkPrjFilter.Value(), ui::vbChecked);
    EXPECT_EQ(fp.cboProject.Text(), "O'NEIL SITE");
    EXPECT_EQ(fp.chkAssignmentFilter.Value(), ui::vbChecked);
    EXPECT_EQ(fp.cboClass.Text(), "MECHX");
    // The assignment is either a class or an employee, so restoring MECHX leaves the employee
    // drop-down blank.
    EXPECT_EQ(fp.cboAssignTo.Text(), "");
    // Clearing and applying shows everything again.
    t::Click(fp.Command2);
    EXPECT_FALSE(fp.cboProject.Enabled());
    // Clearing changes the panel only. The orders come back with this apply, which also hides the
    // notice.
    t::Click(fp.cmdSaveFilter);
    EXPECT_FALSE(w.picFilterNotice.Visible());
    EXPECT_EQ(FilterSite::Bars(w).size(), 3u);
  });
}

TEST(CalendarFilters, ListingKeysAndMarks) {
  FilterSite f;
  // The shorter number is the beginning of the longer one, so a comparison by prefix or by
  // contained text would confuse the two routines.
  for (const char* r : {"1234567", "123456"})
    Add(f.site, test::rTasks{.RoutNum = r, .RoutType = "EQUIPMENT", .RoutItem = "P-1"});
  Add(f.site, test::qTasks{.TaskNum = "123", .TaskDesc = "PUMP"});
  // Orders 000501 and 000502 share the task and differ in the routine, while 000503 and 000504
  // differ in the contractor. Each filter below should therefore single out one order.
  f.Order("000501", "03/12/2026", {.RoutNum = "1234567", .TaskNum = "123"});
  f.Order("000502", "03/12/2026", {.RoutNum = "123456", .TaskNum = "123"});
  f.Order("000503", "03/12/2026", {.Resp = "1", .Contractor = "ACME SERVICES"});
  f.Order("000504", "03/12/2026", {.Resp = "1", .Contractor = "ACME"});
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    t::Click(fp.chkRoutineFilter);
    t::Click(fp.cmdRoutineMulti);
    ASSERT_TRUE(w.picLargeList.Visible());
    EXPECT_TRUE(fp.lstRoutineList.Visible());
    EXPECT_FALSE(fp.lstTaskList.Visible());
    t::Pick(fp.lstRoutineList, "1234567 - P-1 - EQUIPMENT");
    t::Click(fp.Command4);
    // The row was picked by its full text, but only the number before the first dash is kept, as
    // this is what the clause compares with RoutNum.
    EXPECT_EQ(f.Lists().CalFilterRouts, Strings{"1234567"});
    // While a multiple selection is in force the single drop-down is disabled, so the two cannot
    // contradict each other.
    EXPECT_FALSE(fp.cboRoutineNumber.Enabled());
    t::Click(fp.chkTaskFilter);
    t::Click(fp.cmdTaskMulti);
    t::Pick(fp.lstTaskList, "123 - PUMP");
    t::Click(fp.Command4);
    EXPECT_EQ(f.Lists().CalFilterTasks, Strings{"123"});
    t::Click(fp.cmdSaveFilter);
    EXPECT_EQ(FilterSite::Bars(w), Strings{"000501"});

    // Reopened, the routine box stays checked with its drop-down unselected,
    // and the listing marks the chosen routine only.
    t::Click(w.cmdShowFilterOptions);
    EXPECT_EQ(fp.chkRoutineFilter.Value(), ui::vbChecked);
    EXPECT_EQ(fp.cboRoutineNumber.ListIndex(), -1);
    t::Click(fp.cmdRoutineMulti);
    for (int i = 0; i < fp.lstRoutineList.ListCount(); ++i) {
      const std::string row = fp.lstRoutineList.List(i);
      // The space after the number matters: without it the test would not show that the whole
      // number was compared. Each row must be marked exactly when it begins with this text.
      EXPECT_EQ(fp.lstRoutineList.Selected(i), row.rfind("1234567 ", 0) == 0) << row;
    }
    t::Click(fp.cmdCloseMulti);

    // A contractor whose name is inside a chosen name is not marked.
    t::Click(fp.chkRoutineFilter);
    // Together with the click before it this unchecks routine and task. The contractor's orders
    // have neither of the chosen values, so those filters would hide them.
    t::Click(fp.chkTaskFilter);
    t::Click(fp.chkAssignmentFilter);
    t::Click(fp.cmdContractorMulti);
    t::Pick(fp.lstContractorList, "ACME SERVICES");
    t::Click(fp.Command4);
    EXPECT_FALSE(fp.cboContractor.Enabled());
    t::Click(fp.cmdContractorMulti);
    for (int i = 0; i < fp.lstContractorList.ListCount(); ++i) {
      const std::string row = fp.lstContractorList.List(i);
      EXPECT_EQ(fp.lstContractorList.Selected(i), row == "ACME SERVICES") << row;
    }
    // Accepting the list again without touching it has to keep the marked contractor, as the apply
    // that follows relies on it.
    t::Click(fp.Command4);
    t::Click(fp.cmdSaveFilter);
    // 000504 belongs to ACME, which is only a part of the chosen name, and must stay out.
    EXPECT_EQ(FilterSite::Bars(w), Strings{"000503"});
    // Choosing a class gives the contractor drop-down back and drops the list.
    t::Click(w.cmdShowFilterOptions);
    t::Pick(fp.cboClass, "MECHX");
    EXPECT_TRUE(fp.cboContractor.Enabled());
    // A class and a list of contractors are alternatives, so choosing the class has to empty the
    // list as well as enable the drop-down.
    EXPECT_TRUE(f.Lists().CalFilterContractors.empty());
  });
}

// Each opening starts with no multiple selection: a group saved then
// carries none of the last opening's lists.
TEST(CalendarFilters, MultipleSelectionsDoNotOutliveTheirOpening) {
  FilterSite f;
  Add(f.site, test::rTasks{.RoutNum = "123456", .RoutType = "EQUIPMENT", .RoutItem = "P-1"});
  Add(f.site, test::qTasks{.TaskNum = "123", .TaskDesc = "PUMP"});
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    // Pairs each check box with the button that opens its list. The box is clicked first in the
    // loop, then the button.
    const std::pair<ui::CheckBox*, ui::CommandButton*> multis[] = {
        {&fp.chkRoutineFilter, &fp.cmdRoutineMulti},
        {&fp.chkTaskFilter, &fp.cmdTaskMulti},
        {&fp.chkTaskTypeFilter, &fp.cmdTaskTypeMulti},
        {&fp.chkAssignmentFilter, &fp.cmdContractorMulti}};
    for (const auto& [box, button] : multis) {
      t::Click(*box);
      t::Click(*button);
      // The lists share one panel, so the test asks which of them is showing. The check for null
      // has to stop the test before the pointer is used.
      ui::ListBox* list = fp.VisibleList();
      ASSERT_NE(list, nullptr);
      // Marks the first row whatever it says, which needs at least one row in each list. The
      // routine and the task added above provide it for their lists.
      list->SetSelected(0, true);
      t::Click(fp.Command4);
    }
    EXPECT_FALSE(f.Lists().CalFilterRouts.empty());
    EXPECT_FALSE(f.Lists().CalFilterTasks.empty());
    EXPECT_FALSE(f.Lists().CalFilterTaskTypes.empty());
    EXPECT_FALSE(f.Lists().CalFilterContractors.empty());
    t::Click(fp.cmdSaveFilter);
  });
  // A second calendar on the same site. The lists must be empty before the filter panel is even
  // opened.
  f.WithCalendar([&](frmCalSched& w) {
    EXPECT_TRUE(f.Lists().CalFilterRouts.empty());
    EXPECT_TRUE(f.Lists().CalFilterTasks.empty());
    EXPECT_TRUE(f.Lists().CalFilterTaskTypes.empty());
    EXPECT_TRUE(f.Lists().CalFilterContractors.empty());
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    t::Click(fp.chkPrjFilter);
    t::Pick(fp.cboProject, "O'NEIL SITE");
    // The dialog runs inside the click on Command8 further down, so what to do in it has to be set
    // up beforehand. The same order is used wherever a group is saved.
    f.driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& d) {
      t::Type(d.cboGroup, "PROJECT ONLY");
      f.driver.ExpectMsgBox("Group saved successfully.");
      t::Click(d.cmdSave);
    });
    t::Click(fp.Command8);
  });
  // Joins the four stored selections with three bars, so "|||" means that all four are empty.
  EXPECT_EQ(test::Rows(f.site.qtasks(),
                       "Select RoutineSel & '|' & TaskSel & '|' & TaskTypeSel & '|' & "
                       "AssignmentSel from GPFilter where GroupName = 'PROJECT ONLY'"),
            Strings{"|||"});
}

// The lists follow the add-ins; retired equipment is left out; a failing
// fill is reported.
TEST(CalendarFilters, ListsFollowTheAddIns) {
  {
    // The inner block ends this site before the second one is made.
    FilterSite f;
    Add(f.site, test::Equip{.e_ID = "live-1", .e_Desc = "live pump", .e_DateRetired = ""});
    Add(f.site, test::Equip{.e_ID = "RET-1", .e_Desc = "OLD PUMP", .e_DateRetired = "01/01/2020"});
    f.WithCalendar([&](frmCalSched& w) {
      calendar::CalFilterPanel& fp = w.filter;
      t::Click(w.cmdShowFilterOptions);
      // The equipment was stored in lower case and is listed in capitals, its number and
      // description joined by a colon.
      EXPECT_GE(fp.cboEquipment.FindExact("LIVE-1 : LIVE PUMP"), 0);
      EXPECT_EQ(fp.cboEquipment.FindPrefix("RET-1"), -1);
      EXPECT_EQ(fp.cboContractor.List(0), "");
      EXPECT_GE(fp.lstContractorList.FindExact("ACME SERVICES"), 0);
      t::Click(fp.cmdCloseFilters);
      // The table is dropped while the calendar stays open, so the message on the next click shows
      // that the panel reads its lists again at each opening. It has to be closed first for that.
      test::ExecRaw(f.site.qtasks(), "DROP TABLE Projects");
      f.driver.ExpectMsgBox("PV374 : Retrieval Failure");
      t::Click(w.cmdShowFilterOptions);
    });
  }
  // Without the contact and equipment add-ins.
  CalendarSite f;
  // Both locations are emptied before the calendar opens. The lists that depend on them then have
  // no rows at all, not even the blank one that the contractor drop-down had above.
  f.p().ContactCLOC.clear();
  f.p().EquipCLOC.clear();
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    EXPECT_EQ(fp.cboContractor.ListCount(), 0);
    EXPECT_EQ(fp.lstContractorList.ListCount(), 0);
    EXPECT_EQ(fp.cboContact.ListCount(), 0);
    EXPECT_EQ(fp.cboEquipment.ListCount(), 0);
    // The task types do not depend on those add-ins and are still filled.
    EXPECT_GT(fp.cboTaskType.ListCount(), 1);
  });
}

// Saved, the calendar reopened and the group loaded: the same orders and
// the notice.
TEST(CalendarFilterGroups, SaveReopenLoadApplyDelete) {
  FilterSite f;
  // The first two orders should pass. 000503 fails by its class, and 000504 by its type PM, which
  // is only the beginning of PMX and must not match it.
  f.Order("000501", "03/12/2026", {.TaskType = "PMX", .Resp = "0", .Class = "MECHX", .WorkList = "WL1"});
  f.Order("000502", "03/12/2026", {.TaskType = "CALX", .Resp = "0", .Class = "MECHX", .WorkList = "WL1"});
  f.Order("000503", "03/12/2026", {.TaskType = "PMX", .Resp = "0", .Class = "OTHER", .WorkList = "WL1"});
  f.Order("000504", "03/12/2026", {.TaskType = "PM", .Resp = "0", .Class = "MECHX", .WorkList = "WL1"});
  // Declared outside the calendars because the clause of the first one is compared with that of
  // the second.
  std::string applied;
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    f.driver.ExpectMsgBox("Cannot save group since no filters have been selected.");
    t::Click(fp.Command8);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "No Filters Selected");
    t::Click(fp.chkTaskTypeFilter);
    // A checked box without a choice is refused with its own message, different from the one for
    // no checked box at all.
    f.driver.ExpectMsgBox(
        "You are trying to filter by task type, but no task types have been selected.");
    t::Click(fp.Command8);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Missing Selection");
    t::Click(fp.cmdTaskTypeMulti);
    t::Pick(fp.lstTaskTypeList, "PMX");
    // In this list a second pick adds to the first, so both types are selected when it is
    // accepted.
    t::Pick(fp.lstTaskTypeList, "CALX");
    t::Click(fp.Command4);
    t::Click(fp.chkAssignmentFilter);
    t::Pick(fp.cboClass, "MECHX");
    t::Click(fp.chkWorkListFilter);
    t::Pick(fp.cboWorkList, "WL1");
    t::Click(fp.cmdSaveFilter);
    ASSERT_EQ(FilterSite::Bars(w), (Strings{"000501", "000502"}));
    applied = w.CalFilterClause.sql;
    // Applying has closed the panel, so it is opened again to save the group from the restored
    // settings.
    t::Click(w.cmdShowFilterOptions);
    f.driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& d) {
      EXPECT_EQ(d.Label1.Caption(), "0");
      t::Type(d.cboGroup, "mine");
      f.driver.ExpectMsgBox("Group saved successfully.");
      t::Click(d.cmdSave);
    });
    t::Click(fp.Command8);
    // The name was typed in small letters and comes back in capitals, which is the form the second
    // calendar looks it up by.
    EXPECT_EQ(fp.cboGroup.Text(), "MINE");
  });
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    // The new calendar starts unfiltered, so the two orders shown later can only be the result of
    // loading the group.
    EXPECT_EQ(FilterSite::Bars(w).size(), 4u);
    EXPECT_FALSE(w.picFilterNotice.Visible());
    t::Click(w.cmdShowFilterOptions);
    t::Pick(fp.cboGroup, "MINE");
    EXPECT_EQ(fp.chkTaskTypeFilter.Value(), ui::vbChecked);
    EXPECT_FALSE(fp.cboTaskType.Enabled());
    EXPECT_EQ(f.Lists().CalFilterTaskTypes, (Strings{"PMX", "CALX"}));
    EXPECT_EQ(fp.cboClass.Text(), "MECHX");
    EXPECT_EQ(fp.cboWorkList.Text(), "WL1");
    t::Click(fp.cmdSaveFilter);
    // Equal text means that the reloaded settings build the same pieces in the same order, with
    // the same number of task types.
    EXPECT_EQ(w.CalFilterClause.sql, applied);
    EXPECT_EQ(FilterSite::Bars(w), (Strings{"000501", "000502"}));
    EXPECT_TRUE(w.picFilterNotice.Visible());
    // Deleting keeps the panel's settings.
    t::Click(w.cmdShowFilterOptions);
    t::Pick(fp.cboGroup, "MINE");
    f.driver.ExpectMsgBox("Are you sure you want to delete the 'MINE' group?", ui::vbYes);
    f.driver.ExpectMsgBox("Group successfully deleted.");
    t::Click(fp.Command10);
    // The last box is the confirmation, so the question is the one before it, at size - 2. No is
    // again the default button.
    EXPECT_EQ(f.driver.MsgBoxes()[f.driver.MsgBoxes().size() - 2].Buttons,
              ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
    EXPECT_EQ(fp.cboGroup.FindExact("MINE"), -1);
    EXPECT_EQ(fp.chkTaskTypeFilter.Value(), ui::vbChecked);
  });
  EXPECT_TRUE(
      test::Rows(f.site.qtasks(), "Select GroupName from GPFilter where GroupName = 'MINE'")
          .empty());
}

// Contractors with an apostrophe and a comma go through a group and filter.
TEST(CalendarFilterGroups, AContractorListRoundTrip) {
  FilterSite f;
  f.Order("000501", "03/12/2026", {.Resp = "1", .Contractor = "O'NEIL ELECTRIC"});
  f.Order("000502", "03/12/2026", {.Resp = "1", .Contractor = "ACME, INC."});
  // ACME is what precedes the comma in ACME, INC. If the stored list were split at that comma,
  // this order would be shown too, so its absence below shows that the name stayed whole.
  f.Order("000503", "03/12/2026", {.Resp = "1", .Contractor = "ACME"});
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    t::Click(fp.chkAssignmentFilter);
    t::Click(fp.cmdContractorMulti);
    // Picked in the opposite order to the one expected after loading, so the stored selection does
    // not depend on the order of the picks.
    t::Pick(fp.lstContractorList, "O'NEIL ELECTRIC");
    t::Pick(fp.lstContractorList, "ACME, INC.");
    t::Click(fp.Command4);
    f.driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& d) {
      t::Type(d.cboGroup, "CONTRACTORS");
      f.driver.ExpectMsgBox("Group saved successfully.");
      t::Click(d.cmdSave);
    });
    t::Click(fp.Command8);
  });
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    t::Pick(fp.cboGroup, "CONTRACTORS");
    EXPECT_FALSE(fp.cboContractor.Enabled());
    // In the list's order, which the contacts' file gives by its key.
    EXPECT_EQ(f.Lists().CalFilterContractors, (Strings{"ACME, INC.", "O'NEIL ELECTRIC"}));
    t::Click(fp.cmdSaveFilter);
    EXPECT_EQ(FilterSite::Bars(w), (Strings{"000501", "000502"}));
  });
}

// A group saved with its task-type box unchecked still stores the choice;
// loaded, the box stays unchecked and the choice has no effect.
TEST(CalendarFilterGroups, AnUncheckedTaskTypeIsStoredButInert) {
  FilterSite f;
  // Both orders have the project and differ in the task type, so a type filter that took effect
  // would hide the second one.
  f.Order("000501", "03/12/2026", {.TaskType = "PMX", .Project = "O'NEIL SITE"});
  f.Order("000502", "03/12/2026", {.TaskType = "CALX", .Project = "O'NEIL SITE"});
  f.WithCalendar([&](frmCalSched& w) {
    calendar::CalFilterPanel& fp = w.filter;
    t::Click(w.cmdShowFilterOptions);
    t::Click(fp.chkTaskTypeFilter);
    t::Pick(fp.cboTaskType, "PMX");
    // The second click unchecks the box after PMX was picked. The choice stays behind in the
    // drop-down, and this is what the group stores.
    t::Click(fp.chkTaskTypeFilter);
    t::Click(fp.chkPrjFilter);
    t::Pick(fp.cboProject, "O'NEIL SITE");
    f.driver.OnModalOnce<frmSaveFilterGroup>([&](frmSaveFilterGroup& d) {
      t::Type(d.cboGroup, "PROJ");
      f.driver.ExpectMsgBox("Group saved successfully.");
      t::Click(d.cmdSave);
    });
    t::Click(fp.Command8);
    // The first column is 0 for the unchecked box. The second holds the choice with a middle dot
    // in front of it, and the bar between them separates the columns.
    EXPECT_EQ(test::Rows(f.site.qtasks(),
                         "Select TaskTypeCheck, TaskTypeSel from GPFilter where GroupName = 'PROJ'"),
              Strings{"0|\u00B7PMX"});
    // Clears the panel first, so that what it shows afterwards comes from the group and not from
    // the settings just saved.
    t::Click(fp.Command2);
    t::Pick(fp.cboGroup, "PROJ");
    EXPECT_EQ(fp.chkTaskTypeFilter.Value(), ui::vbUnchecked);
    t::Click(fp.cmdSaveFilter);
    // Seeing 000502, which is of type CALX, proves that the loaded PMX was not applied.
    EXPECT_EQ(FilterSite::Bars(w), (Strings{"000501", "000502"}));
  });
}

}  // namespace
