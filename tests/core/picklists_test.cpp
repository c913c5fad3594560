// The pick-list fillers, on stand-alone lists and on the lists of a shown
// zoom window.
#include "core/picklists.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "support/lookup_site.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace {

using test::Broken;
using test::Exec;
using test::LookupSite;

// Copies the entries in index order, so one comparison covers their number, order and spelling.
// Repeated entries are kept.
std::vector<std::string> PicklistsTestEntries(const ui::ListControl& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

using Strings = std::vector<std::string>;

// Stands for the zoom window frmMax: its lists are left alone while it is
// shown.
class ZoomWindow : public ui::Form {
 public:
  explicit ZoomWindow(ui::Driver& d) : Form(d, "frmMax") {}
  // These combos have a form as their parent, while the stand-alone lists in the tests get
  // nullptr. That is how one filler call can meet both a list on a shown window and lists on none.
  ui::ComboBox Combo1{this, "Combo1"}, Combo2{this, "Combo2"}, Combo3{this, "Combo3"},
      Combo4{this, "Combo4"};
};

struct FillSite : LookupSite {
  explicit FillSite(test::SiteOptions o = {}) : LookupSite(o) {}
  // The params fill the question marks of the statement in order. The statement runs against the
  // tasks database of this fixture's own site.
  void Tasks(std::string_view sql, const jet::Params& params = {}) {
    Exec(site.qtasks(), sql, params);
  }
};

TEST(CorePickLists, TableFillersTrimAndCapitaliseInTableOrder) {
  FillSite f;
  core::Program& p = f.p();
  // The first and last rows differ only in spaces. Both come out as "HOURS", which shows the
  // trimming and also that equal entries are not merged.
  for (const char* m : {" hours ", "Miles", "hours"})
    f.Tasks("INSERT INTO MetTypes (MeterType) VALUES (?)", {m});
  for (const char* t : {" repair", "Inspect "})
    f.Tasks("INSERT INTO tType (TaskType) VALUES (?)", {t});
  for (const char* n : {"north wing ", "South"})
    f.Tasks("INSERT INTO Projects (prjName) VALUES (?)", {n});

  ui::ComboBox meters(nullptr, "Combo4"), types(nullptr, "Combo1");
  // An entry put in beforehand shows whether a filler clears the list first. "OLD" must be gone
  // after the load.
  meters.AddItem("OLD");
  core::LoadMeterTypes(p, &meters);
  EXPECT_EQ(PicklistsTestEntries(meters), (Strings{"HOURS", "MILES", "HOURS"}));
  core::LoadHistTaskTypes(p, &types);
  // PROJECT comes ahead of the two inserted rows and is not one of them.
  EXPECT_EQ(PicklistsTestEntries(types), (Strings{"PROJECT", "REPAIR", "INSPECT"}));

  // Projects go into both lists, the zoom window's even while it is shown.
  ZoomWindow zoom(f.driver);
  zoom.Show();
  zoom.Combo3.AddItem("STALE");
  ui::ComboBox history(nullptr, "Combo3");
  // One call takes several lists and gives each the same entries. "STALE" must go although its
  // window is shown, unlike in the contractor and priority fillers.
  core::LoadProjects(p, {&zoom.Combo3, &history});
  EXPECT_EQ(PicklistsTestEntries(zoom.Combo3), (Strings{"NORTH WING", "SOUTH"}));
  EXPECT_EQ(PicklistsTestEntries(history), PicklistsTestEntries(zoom.Combo3));
  // The window is unloaded while it and the fixture's driver still exist.
  ui::Unload(zoom);
}

TEST(CorePickLists, RoutineCategoriesStartWithABlankEntry) {
  FillSite f;
  // The row goes into the table for category 1 only. Category 3 gets no row here, so its list must
  // end up with just the blank entry.
  f.Tasks("INSERT INTO tRtLookup1 (tLookup1) VALUES (' zone a ')");
  ui::ComboBox cat1(nullptr, "Combo1"), cat3(nullptr, "Combo3");
  cat3.AddItem("OLD");
  core::LoadRoutCategories(f.p(), 1, &cat1);
  core::LoadRoutCategories(f.p(), 3, &cat3);
  // The blank entry is a single space, not an empty string, and it stays a space although the
  // row's own text is trimmed.
  EXPECT_EQ(PicklistsTestEntries(cat1), (Strings{" ", "ZONE A"}));
  EXPECT_EQ(PicklistsTestEntries(cat3), (Strings{" "}));
}

TEST(CorePickLists, ContractorsNeedTheContactAddIn) {
  {
    // Without the add-in the lists are still cleared, so "OLD" goes and nothing replaces it.
    FillSite f({.addIns = false});
    ui::ComboBox xtra(nullptr, "Combo8"), mi(nullptr, "Combo8"), zoom(nullptr, "Combo4");
    xtra.AddItem("OLD");
    zoom.AddItem("OLD");
    core::LoadContractors(f.p(), {&xtra, &mi, &zoom});
    EXPECT_EQ(xtra.ListCount(), 0);
    EXPECT_EQ(zoom.ListCount(), 0);
    ui::ComboBox assignees(nullptr, "Combo4");
    assignees.AddItem("OLD");
    // The number picks the source: 1 stands for contractors and 2 for employees, as the PV250 and
    // PV251 cases below show by breaking a different database for each. The second list may be
    // null.
    core::LoadAssigneeList(f.p(), 1, {&assignees, nullptr});
    EXPECT_EQ(assignees.ListCount(), 0);
  }
  FillSite f;
  Add(f.site, test::Listing{.Company_Name = " acme "});
  Add(f.site, test::Listing{.Company_Name = "Bolt & Co"});
  ZoomWindow shown(f.driver);
  shown.Show();
  // This entry plays the part of something already in the open window. The load must neither clear
  // it nor add to it, while the two other lists of the same call are filled.
  shown.Combo4.AddItem("TYPED");
  ui::ComboBox xtra(nullptr, "Combo8"), mi(nullptr, "Combo8");
  core::LoadContractors(f.p(), {&xtra, &mi, &shown.Combo4});
  EXPECT_EQ(PicklistsTestEntries(xtra), (Strings{"ACME", "BOLT & CO"}));
  EXPECT_EQ(PicklistsTestEntries(mi), PicklistsTestEntries(xtra));
  EXPECT_EQ(PicklistsTestEntries(shown.Combo4), Strings{"TYPED"});
  ui::Unload(shown);
  ZoomWindow hidden(f.driver);
  // This window is never shown, so its list is filled like the others. The null places before it
  // are skipped and do not end the call.
  core::LoadContractors(f.p(), {nullptr, nullptr, &hidden.Combo4});
  EXPECT_EQ(PicklistsTestEntries(hidden.Combo4), (Strings{"ACME", "BOLT & CO"}));
}

TEST(CorePickLists, CostCentersAndUnitsFromTheEquipmentAddIn) {
  {
    FillSite f({.addIns = false});
    ui::ComboBox a(nullptr, "Combo5"), b(nullptr, "Combo1"), units(nullptr, "Combo3");
    a.AddItem("OLD");
    units.AddItem("KEPT");
    // The null in the middle is skipped and the list after it is still filled. Without the add-in,
    // cost centers fall back to the single entry "NONE".
    core::LoadCostCenters(f.p(), {&a, nullptr, &b});
    EXPECT_EQ(PicklistsTestEntries(a), Strings{"NONE"});
    EXPECT_EQ(PicklistsTestEntries(b), Strings{"NONE"});
    core::LoadUnits(f.p(), &units);
    // Units behave differently from cost centers here: without the add-in the list is not even
    // cleared, so "KEPT" survives.
    EXPECT_EQ(PicklistsTestEntries(units), Strings{"KEPT"});
  }
  FillSite f;
  Exec(f.equip(), "INSERT INTO CostCenters (Account) VALUES (' cc-10 ')");
  Exec(f.equip(), "INSERT INTO Units (Unit) VALUES ('days ')");
  ui::ComboBox a(nullptr, "Combo5"), units(nullptr, "Combo3");
  units.AddItem("OLD");
  core::LoadCostCenters(f.p(), {&a});
  // "NONE" stays in front when the table has rows, and ' cc-10 ' follows it trimmed and in
  // capitals.
  EXPECT_EQ(PicklistsTestEntries(a), (Strings{"NONE", "CC-10"}));
  core::LoadUnits(f.p(), &units);
  // Units get no "NONE" entry. With the add-in present the old entry is replaced.
  EXPECT_EQ(PicklistsTestEntries(units), Strings{"DAYS"});
}

TEST(CorePickLists, SafetyTemplatesWithTheirCountAndSelection) {
  FillSite f;
  ui::ListBox list(nullptr, "List1");
  ui::Label count(nullptr, "Label51");
  // With no templates the label still gets a number, "0", and the index stays at -1, which means
  // that nothing is selected.
  core::LoadSafetyTemplates(f.p(), &list, &count);
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(count.Caption(), "0");
  EXPECT_EQ(list.ListIndex(), -1);

  f.Tasks("INSERT INTO Safety (template, details) VALUES (' lockout ', 'x')");
  f.Tasks("INSERT INTO Safety (template, details) VALUES ('Gloves', 'y')");
  core::LoadSafetyTemplates(f.p(), &list, &count);
  EXPECT_EQ(PicklistsTestEntries(list), (Strings{" LOCKOUT ", "GLOVES"}));  // capitals only
  EXPECT_EQ(count.Caption(), "2");
  // Once there are entries, the first one is selected by the load itself.
  EXPECT_EQ(list.ListIndex(), 0);
}

TEST(CorePickLists, ItemTypesAreFixed) {
  // The add-ins are off, yet all three types are expected: the list does not depend on which
  // add-ins are there.
  FillSite f({.addIns = false});
  ui::ComboBox a(nullptr, "Combo1"), b(nullptr, "Combo4");
  a.AddItem("OLD");
  core::LoadItemTypes(f.p(), {&a, nullptr, &b});
  EXPECT_EQ(PicklistsTestEntries(a), (Strings{"EQUIPMENT", "INVENTORY", "CONTACT"}));
  EXPECT_EQ(PicklistsTestEntries(b), PicklistsTestEntries(a));
}

TEST(CorePickLists, PrioritiesLeaveAShownZoomWindowAlone) {
  FillSite f;
  // Only the third name is set here, before the load, because the entries are taken from the
  // settings at that time.
  f.p().Get<core::Settings>().PriorityName3 = "(3) NORMAL";
  ZoomWindow zoom(f.driver);
  zoom.Show();
  zoom.Combo2.AddItem("OPEN EDIT");
  ui::ComboBox history(nullptr, "Combo2"), task(nullptr, "Combo4");
  // The position of a list in the braces matters. The first is the zoom window's and is skipped
  // while that window is shown, the second is only checked for its entries, and the third also
  // gets a preset text.
  core::LoadPriorities(f.p(), {&zoom.Combo2, &history, &task});
  EXPECT_EQ(PicklistsTestEntries(zoom.Combo2), Strings{"OPEN EDIT"});
  EXPECT_EQ(PicklistsTestEntries(history),
            (Strings{"(1) EMERGENCY", "(2) HIGH", "(3) NORMAL", "(4) LOW"}));
  // Nothing in the test picks an entry, so the filler itself must preset the third priority.
  EXPECT_EQ(task.Text(), "(3) NORMAL");
  ui::Unload(zoom);
}

TEST(CorePickLists, EmployeesAndClassesAreFilledOncePerOpening) {
  FillSite f;
  core::Program& p = f.p();
  // Two employees whose names differ only in case both become "ANNA". Neither may be dropped,
  // since they are different people with different numbers.
  Add(f.site, test::EMPS{.EmpNo = "E1", .EmpName = "anna"});
  Add(f.site, test::EMPS{.EmpNo = "E2", .EmpName = "Anna"});
  Add(f.site, test::uClass{.Class = "mech"});
  ui::ComboBox emps(nullptr, "Combo7"), classes(nullptr, "Combo6"), miEmps(nullptr, "Combo7"),
      miClasses(nullptr, "Combo6"), zoomClasses(nullptr, "Combo1"), closeUser(nullptr, "Combo12");
  // The lists go by position: employees and classes, the same pair again, the zoom window's
  // classes, and last the close window's user.
  const core::EmpClassLists lists{&emps, &classes, &miEmps, &miClasses, &zoomClasses, &closeUser};
  core::LoadEmpsAndClasses(p, lists);
  EXPECT_EQ(PicklistsTestEntries(emps), (Strings{"ANNA", "ANNA"}));
  EXPECT_EQ(PicklistsTestEntries(miEmps), PicklistsTestEntries(emps));
  EXPECT_EQ(PicklistsTestEntries(classes), Strings{"MECH"});
  EXPECT_EQ(PicklistsTestEntries(zoomClasses), Strings{"MECH"});
  // The preset user keeps its mixed case, unlike the entries, which are put in capitals.
  EXPECT_EQ(closeUser.Text(), "Ada Byron");
  // The filler sets this flag itself. While it is 1, later calls leave the lists as they are.
  EXPECT_EQ(p.Get<core::PickLists>().EmpListBusy, 1);

  // While busy nothing is filled again, and the close window's user is not
  // preset.
  Add(f.site, test::EMPS{.EmpNo = "E3", .EmpName = "Carl"});
  ui::ComboBox otherClose(nullptr, "Combo12");
  core::LoadEmpsAndClasses(p, {&emps, nullptr, nullptr, nullptr, nullptr, &otherClose});
  // The new third employee must not show up yet, so the count stays at 2.
  EXPECT_EQ(emps.ListCount(), 2);
  EXPECT_EQ(otherClose.Text(), "");

  // Setting the flag back to 0 is what allows the next fill.
  p.Get<core::PickLists>().EmpListBusy = 0;
  core::LoadEmpsAndClasses(p, lists);
  // Three entries, not five: the refill clears the two old ones before it reads the table again.
  EXPECT_EQ(PicklistsTestEntries(emps), (Strings{"ANNA", "ANNA", "CARL"}));
}

TEST(CorePickLists, WithASiteOnlyItsEmployeesAreOffered) {
  FillSite f;
  core::Program& p = f.p();
  // A site folder that is not blank turns the filter on, and CurSiteID then says whose employees
  // are offered.
  p.Paths.SiteFolder = "/sites/east";
  p.CurSiteID = 2;
  Add(f.site, test::EMPS{.EmpNo = "E1", .EmpName = "ANNA"});
  Add(f.site, test::EMPS{.EmpNo = "E2", .EmpName = "BRUNO"});
  Add(f.site, test::EMPS{.EmpNo = "E3", .EmpName = "CARLA"});
  // Of the three rows only the first passes. E1 belongs to site 2 with role 0, E2 belongs to site
  // 2 but has role -1, and E3 has a valid role but at site 5.
  Add(f.site, test::usites{.EmpNo = "E1", .SiteID = 2, .Role = 0});
  Add(f.site, test::usites{.EmpNo = "E2", .SiteID = 2, .Role = -1});
  Add(f.site, test::usites{.EmpNo = "E3", .SiteID = 5, .Role = 1});
  Add(f.site, test::uClass{.Class = "MECH"});
  ui::ComboBox emps(nullptr, "Combo7"), assignees(nullptr, "Combo4"), classes(nullptr, "Combo1");
  core::LoadEmpsAndClasses(p, {&emps});
  EXPECT_EQ(PicklistsTestEntries(emps), Strings{"ANNA"});

  // The assignee lists ignore EmpListBusy and end with a blank entry.
  core::LoadAssigneeList(p, 2, {&assignees, &classes});
  // The assignee list uses the same site filter. Its blank entry comes last, whereas the routine
  // categories have theirs first.
  EXPECT_EQ(PicklistsTestEntries(assignees), (Strings{"ANNA", " "}));
  EXPECT_EQ(PicklistsTestEntries(classes), (Strings{"MECH", " "}));

  // A folder of one space counts as no site. All three employees come back although CurSiteID is
  // still 2.
  p.Paths.SiteFolder = " ";
  core::LoadAssigneeList(p, 2, {&assignees, &classes});
  EXPECT_EQ(PicklistsTestEntries(assignees), (Strings{"ANNA", "BRUNO", "CARLA", " "}));
}

// Every filler that reads a table reports its own code once its attempts
// are used up.
TEST(CorePickLists, FailuresCarryTheFillersCodes) {
  // The lambdas below hold these controls by reference, so they are declared ahead of the cases
  // and shared by them. Entries left by one case do not matter, since only the message and the log
  // are checked.
  ui::ComboBox combo(nullptr, "Combo1");
  ui::ListBox list(nullptr, "List1");
  ui::Label label(nullptr, "Label51");
  // Here file names the database to break and run calls the filler. The path comes from a function
  // because each case builds its own site, so it is not known when the table is set up.
  struct Case {
    const char* code;
    std::function<std::filesystem::path(LookupSite&)> file;
    std::function<void(core::Program&)> run;
  };
  auto qtasks = [](LookupSite& f) { return f.site.qtasks(); };
  auto users = [](LookupSite& f) { return f.users(); };
  const std::vector<Case> cases = {
      {"PV170", qtasks, [&](core::Program& p) { core::LoadMeterTypes(p, &combo); }},
      {"PV171", qtasks, [&](core::Program& p) { core::LoadHistTaskTypes(p, &combo); }},
      {"PV172", qtasks, [&](core::Program& p) { core::LoadProjects(p, {&combo}); }},
      {"PV298", qtasks, [&](core::Program& p) { core::LoadRoutCategories(p, 2, &combo); }},
      {"PV173", [](LookupSite& f) { return f.contacts(); },
       [&](core::Program& p) { core::LoadContractors(p, {&combo}); }},
      {"PV174", [](LookupSite& f) { return f.equip(); },
       [&](core::Program& p) { core::LoadCostCenters(p, {&combo}); }},
      {"PV175", [](LookupSite& f) { return f.equip(); },
       [&](core::Program& p) { core::LoadUnits(p, &combo); }},
      {"PV180", qtasks, [&](core::Program& p) { core::LoadSafetyTemplates(p, &list, &label); }},
      {"PV185", qtasks,
       [&](core::Program& p) {
         // The first place is the zoom window's, so the combo goes into the second.
         core::LoadPriorities(p, {nullptr, &combo});
       }},
      {"PV186", users, [&](core::Program& p) { core::LoadEmpsAndClasses(p, {&combo}); }},
      {"PV250", [](LookupSite& f) { return f.contacts(); },
       [&](core::Program& p) { core::LoadAssigneeList(p, 1, {&combo}); }},
      {"PV251", users, [&](core::Program& p) { core::LoadAssigneeList(p, 2, {&combo}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    LookupSite f;
    // The database is broken before the filler runs. As broken is declared after f, it is
    // destroyed first, while the site still exists.
    Broken broken(c.file(f));
    const std::string title = std::string(c.code) + " : Retrieval Failure";
    // The message has to be announced before the run, because it comes up inside the filler call.
    f.driver.ExpectMsgBox(title);
    c.run(f.p());
    // This is an ASSERT because the next lines read element 0. One message is expected per call,
    // however many attempts were made.
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    EXPECT_EQ(f.driver.MsgBoxes()[0].Title, title);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. The detail after the bracket is left open.
    EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not retrieve data from database.\r\n(", 0),
              0u);
    EXPECT_NE(f.LogText().find("ERROR: " + title + " (Palveron)"), std::string::npos);
  }
}

TEST(CorePickLists, AfterAFailureTheListsKeepWhatTheLastAttemptLeft) {
  FillSite f;
  core::Program& p = f.p();
  {
    // The cost-centre lists are cleared and given "NONE" before the
    // equipment database is opened.
    Broken equip(f.equip());
    ui::ComboBox cc(nullptr, "Combo5");
    cc.AddItem("OLD");
    f.driver.ExpectMsgBox("PV174 : Retrieval Failure");
    core::LoadCostCenters(p, {&cc});
    EXPECT_EQ(PicklistsTestEntries(cc), Strings{"NONE"});
  }
  {
    // The safety count is written before the report.
    Broken qtasks(f.site.qtasks());
    ui::ListBox list(nullptr, "List1");
    ui::Label count(nullptr, "Label51");
    // These two entries are still counted after the failure: the "2" below comes from them and not
    // from the table, which could not be read.
    list.AddItem("A");
    list.AddItem("B");
    f.driver.ExpectMsgBox("PV180 : Retrieval Failure");
    core::LoadSafetyTemplates(p, &list, &count);
    EXPECT_EQ(count.Caption(), "2");
  }
  {
    // A failed employee fill still counts as filled.
    Broken users(f.users());
    ui::ComboBox emps(nullptr, "Combo7");
    f.driver.ExpectMsgBox("PV186 : Retrieval Failure");
    core::LoadEmpsAndClasses(p, {&emps});
    // With the flag at 1 after a failure, a further call does not try again until the flag is set
    // back to 0.
    EXPECT_EQ(p.Get<core::PickLists>().EmpListBusy, 1);
  }
}

}  // namespace
