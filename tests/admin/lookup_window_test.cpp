// The lookup window on the demo site: adding and deleting in each of the
// nine kinds, the in-use searches, the refill of other windows' lists, the
// rename of projects and task types, and a request's task-type button.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "admin/frmLookup.h"
#include "admin/lookup_editors.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "routines/frmAddRoutine.h"
#include "support/demo_program.h"
#include "tasks/frmFreq.h"
#include "ui/testing.h"
#include "workorders/frmMax.h"
#include "workorders/request_site.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::ClickCell;
using ui::testing::Type;

// The tests write to and read from these database files directly, past the window, so a result
// does not rest on what the grid happens to show.
fs::path Equipment(const test::Site& s) {
  return s.addInDataFolder("Equipment") / "qEInfo.mdb";
}
fs::path Inventory(const test::Site& s) {
  return s.addInDataFolder("Inventory") / "qInvm.mdb";
}
fs::path Purchasing(const test::Site& s) {
  return s.addInDataFolder("Purchasing") / "QPCMAIN.MDB";
}

// Opens the lookup window for `kind` as its callers do and lets `act` work
// in it; the window is closed afterwards when `act` left it open.
void InLookup(test::ProgramFixture& f, const std::string& kind,
              const std::function<void(frmLookup&)>& act) {
  // LookupType carries the question and LookupPick the answer. The pick is cleared first, so one
  // left by an earlier opening cannot pass for the result of this one.
  core::Pickers& answers = f.p().Get<core::Pickers>();
  answers.LookupType = kind;
  answers.LookupPick.clear();
  // The handler has to be in place before showLookup, which returns only once the modal window has
  // closed; act runs inside that call.
  f.driver.OnModalOnce<frmLookup>([&](frmLookup& w) {
    act(w);
    // Picking a value closes the window by itself, so it is unloaded here only when act has not
    // done so. Without this the modal call would not return.
    if (!w.IsUnloaded()) ui::Unload(w);
  });
  f.p().Get<core::AdminLookupHooks>().showLookup();
}

// The grid's values, the header row left out.
Strings Listed(const ui::FlexGrid& g) {
  Strings out;
  // Starting at FixedRows gives an empty list for a grid that holds only its header.
  for (long r = g.FixedRows(); r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, 0));
  return out;
}

bool Has(const Strings& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The user clicks the value's row.
void Select(frmLookup& w, const std::string& value) {
  // ASSERT_NE needs a function returning void and leaves only this function: after a missing value
  // the caller goes on with whichever row was current before.
  const Strings values = Listed(w.MSFlexGrid1);
  const auto it = std::find(values.begin(), values.end(), value);
  ASSERT_NE(it, values.end()) << value;
  // The position in the list becomes a grid row by adding the header: with one fixed row, the
  // third value, index 2, is row 3.
  const long row = w.MSFlexGrid1.FixedRows() + (it - values.begin());
  // Scrolls the row to the top so that it is in view for the click, however long the list is.
  w.MSFlexGrid1.SetTopRow(row);
  ClickCell(w.MSFlexGrid1, row, 0);
}

// A window of a later subsystem that holds a list the editors refill.
class ListWindow : public ui::Form {
 public:
  // Tests construct this form directly instead of through the program's Form<>(), so the editors
  // reach its list through the editHistory hook.
  explicit ListWindow(core::Program& p) : Form(p.Driver(), "frmListWindow") {}
  ui::ComboBox Combo1{this, "Combo1"};
};

// Says where a kind keeps its values and which messages it must show. The file is a function and
// not a path because the path depends on the site, which exists only after a test has built its
// fixture.
struct LookupKind {
  const char* type;
  fs::path (*file)(const test::Site&);
  const char* table;
  const char* column;
  const char* duplicate;
  const char* added;
  const char* deleted;
};

fs::path Tasks(const test::Site& s) {
  return s.qtasks();
}

// The messages are written out because they follow no common pattern: MX says "Type has been
// added" but "Meter Type has been deleted". Among the kinds whose names start with L, this table
// has L1 and L4, and the in-use test below takes L3.
const LookupKind kKinds[] = {
    {"TY", Tasks, "tType", "TaskType", "Task Type already exists!",
     "Task Type has been added successfully.", "Task Type has been deleted successfully."},
    {"PJ", Tasks, "Projects", "prjName", "Project Name already exists!",
     "Project Name has been added successfully.", "Project Name has been deleted successfully."},
    {"CC", Equipment, "CostCenters", "Account", "Cost Center already exists!",
     "Cost Center has been added successfully.", "Cost Center has been deleted successfully."},
    {"UM", Equipment, "Units", "Unit", "Unit already exists!", "Unit has been added successfully.",
     "Unit has been deleted successfully."},
    {"MX", Tasks, "MetTypes", "MeterType", "Meter name/type already exists!",
     "Type has been added successfully.", "Meter Type has been deleted successfully."},
    {"L1", Tasks, "tRtLookup1", "tLookup1", "This entry already exists!",
     "Entry has been added successfully.", "Entry has been deleted successfully."},
    {"L4", Tasks, "tRtLookup4", "tLookup4", "This entry already exists!",
     "Entry has been added successfully.", "Entry has been deleted successfully."},
};

// Returns one entry per matching row, so a size of 1 also proves that no duplicate was stored. The
// value is bound as a parameter and needs no quoting; table and column names cannot be bound and
// are joined into the text.
Strings Stored(const test::Site& s, const LookupKind& k, const std::string& value) {
  return test::Rows(
      k.file(s),
      std::string("SELECT ") + k.column + " FROM " + k.table + " WHERE " + k.column + " = ?",
      {vb::Variant(value)});
}

// Adds " new'v" pasted in lower case (stored "NEW`V"), adds it again,
// deletes it answering No, then Yes.
TEST(AdminLookupWindow, EachKindAddsAndDeletes) {
  test::DemoProgramFixture f;
  // One fixture serves all rounds, since each round deletes the value it added.
  for (const LookupKind& k : kKinds) {
    SCOPED_TRACE(k.type);
    InLookup(f, k.type, [&](frmLookup& w) {
      Click(w.Command14);
      EXPECT_TRUE(w.Picture2.Visible());
      EXPECT_FALSE(w.Command1.Enabled());
      // The entry box takes capitals and refuses the apostrophe and "|".
      Type(w.Text1, "a'|b");
      EXPECT_EQ(w.Text1.Text(), "AB");
      // Selecting both characters and replacing them acts as a paste, which gets past the key
      // filter that turned a'|b into AB. Saving must therefore clean the text itself: " new'v"
      // loses its leading space, is put in capitals and has the apostrophe turned into a
      // backquote, giving NEW`V.
      w.Text1.SetSelStart(0);
      w.Text1.SetSelLength(2);
      w.Text1.SetSelText(" new'v");
      // The answer is queued before the click because the message box comes up, and must be
      // answered, while the click is still running.
      f.driver.ExpectMsgBox(k.added);
      Click(w.Command16);
      EXPECT_EQ(Stored(f.site, k, "NEW`V"), Strings{"NEW`V"});
      EXPECT_TRUE(Has(Listed(w.MSFlexGrid1), "NEW`V"));
      EXPECT_FALSE(w.Picture2.Visible());
      EXPECT_EQ(w.Label20.Caption(), std::to_string(Listed(w.MSFlexGrid1).size()));

      // A duplicate, compared trimmed and without regard to case, keeps
      // the panel open with the buttons enabled again.
      Click(w.Command14);
      // Trimmed and in capitals this is NEW`V again. It already holds the backquote, so only the
      // spaces and the case differ from the stored value.
      w.Text1.SetText("  new`v ");
      f.driver.ExpectMsgBox(k.duplicate);
      Click(w.Command16);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate Field");
      EXPECT_TRUE(w.Picture2.Visible());
      EXPECT_TRUE(w.Text1.HasFocus());
      EXPECT_TRUE(w.Command1.Enabled());
      // Command5 backs out of the refused entry. The single stored row shows that neither the
      // refusal nor backing out wrote a second one.
      Click(w.Command5);
      EXPECT_EQ(Stored(f.site, k, "NEW`V").size(), 1u);

      Select(w, "NEW`V");
      const std::string confirm = "Are you sure you want to delete NEW`V from the lookup?";
      // Answering No must leave the row alone, and no success message is queued for this click.
      f.driver.ExpectMsgBox(confirm, ui::vbNo);
      Click(w.Command13);
      EXPECT_EQ(Stored(f.site, k, "NEW`V").size(), 1u);
      // Two boxes are queued for one click, in the order they appear: the question first, then the
      // report of success.
      f.driver.ExpectMsgBox(confirm, ui::vbYes);
      f.driver.ExpectMsgBox(k.deleted);
      Click(w.Command13);
      EXPECT_TRUE(Stored(f.site, k, "NEW`V").empty());
      EXPECT_FALSE(Has(Listed(w.MSFlexGrid1), "NEW`V"));
      EXPECT_EQ(w.Label20.Caption(), std::to_string(Listed(w.MSFlexGrid1).size()));
    });
  }
}

// MsgBoxes() keeps every box shown so far. The count is 0 after the silent add and 1 after the
// delete, because the question is still asked while the success report is dropped.
TEST(AdminLookupWindow, QuietModeSilencesSuccessOnly) {
  test::DemoProgramFixture f;
  f.p().Get<core::Settings>().QuietMode = true;
  InLookup(f, "PJ", [&](frmLookup& w) {
    Click(w.Command14);
    Type(w.Text1, "quiet\n");  // Enter saves
    EXPECT_EQ(f.driver.MsgBoxes().size(), 0u);
    Select(w, "QUIET");
    f.driver.ExpectMsgBox("Are you sure you want to delete QUIET from the lookup?", ui::vbYes);
    Click(w.Command13);
    EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
    Click(w.Command14);
    Type(w.Text1, "quiet");
    Click(w.Command16);
    // QUIET has just been added again without a message, so the next entry is a duplicate, and
    // that refusal must show even in quiet mode.
    f.driver.ExpectMsgBox("Project Name already exists!");
    Click(w.Command14);
    Type(w.Text1, "quiet");
    Click(w.Command16);
  });
}

TEST(AdminLookupWindow, RefusalsAndThePick) {
  test::DemoProgramFixture f;
  InLookup(f, "TY", [&](frmLookup& w) {
    EXPECT_TRUE(w.Command59.Visible());
    Select(w, "PROJECT");
    // The protection of PROJECT holds even after the user answers Yes: the question comes first
    // and the refusal second. The Delete key takes the same path as the delete button.
    f.driver.ExpectMsgBox("Are you sure you want to delete PROJECT from the lookup?", ui::vbYes);
    f.driver.ExpectMsgBox("You cannot delete the PROJECT task type.");
    ui::testing::PressKey(w.MSFlexGrid1, ui::vbKeyDelete);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Protected Field");
    // Enter picks the current row.
    ui::testing::PressKey(w.MSFlexGrid1, ui::vbKeyReturn);
    EXPECT_TRUE(w.IsUnloaded());
  });
  // The pick is kept in core::Pickers, outside the window, so it can still be read after the
  // window has been unloaded.
  EXPECT_EQ(f.p().Get<core::Pickers>().LookupPick, "PROJECT");

  // Without the equipment add-in units are refused and cost centres left
  // alone.
  f.p().EquipDLOC.clear();
  InLookup(f, "UM", [&](frmLookup& w) {
    EXPECT_FALSE(w.Command59.Visible());
    Click(w.Command14);
    Type(w.Text1, "gal");
    // The refusal comes on saving, not on opening the panel, so it is queued only after the text
    // has been typed.
    f.driver.ExpectMsgBox("You must have the Quenmar add-in to add units.");
    Click(w.Command16);
  });
  InLookup(f, "CC", [&](frmLookup& w) {
    Click(w.Command14);
    // Cost centres give no refusal to wait for, so the table itself is read afterwards to show
    // that 9999 was not stored.
    Type(w.Text1, "9999\n");
  });
  EXPECT_TRUE(
      test::Rows(Equipment(f.site), "SELECT Account FROM CostCenters WHERE Account = '9999'")
          .empty());

  // A read-only account, and a regular one without right 14, may only pick.
  for (const char* level : {"0", "1"}) {
    // Account level and right 14 are set before the window opens, and each round opens a new
    // window to pick them up.
    f.p().UserInfo.AccessLevel = level;
    f.p().SysRights[14] = "0";
    InLookup(f, "PJ", [&](frmLookup& w) {
      EXPECT_FALSE(w.Command14.Enabled());
      EXPECT_FALSE(w.Command13.Enabled());
      EXPECT_FALSE(w.Command59.Enabled());
    });
  }
  // The loop leaves the account at level 1, so granting right 14 is the only change, and it alone
  // must bring the add button back.
  f.p().SysRights[14] = "1";
  InLookup(f, "PJ", [&](frmLookup& w) { EXPECT_TRUE(w.Command14.Enabled()); });
}

// Each search of the in-use table, with a value used only where it looks.
TEST(AdminLookupWindow, InUseSearchesRefuseOnlyWithConstraints) {
  struct Case {
    const char* kind;
    fs::path (*file)(const test::Site&);
    const char* table;
    const char* column;
    // The rows that put the value to use, each with the file it goes into. A search that joins two
    // tables needs two of them: the project stands in an ASSOC row, and the HEADER row with the
    // same ITEMNUMBER, PO-9, makes that order an open one.
    std::vector<std::pair<fs::path (*)(const test::Site&), const char*>> uses;
    const char* message;
    const char* title;
  };
  // The lambda captures nothing, so it converts to the plain function pointer that the case table
  // stores.
  auto closed = [](const test::Site& s) { return s.qwoc(); };
  // A kind appears once for each place that is searched. PJ has three cases: purchase orders,
  // closed work orders and open work orders. The last two share a message, so only separate cases
  // can show that both tables are looked at.
  const Case cases[] = {
      {"TY",
       Tasks,
       "tType",
       "TaskType",
       {{Tasks, "INSERT INTO qTasks (TaskNum, TaskType) VALUES ('Z1', ?)"}},
       "Cannot delete task type, it's currently assigned to an active record.",
       "Active Item"},
      {"PJ",
       Tasks,
       "Projects",
       "prjName",
       {{Purchasing, "INSERT INTO ASSOC (ITEMNUMBER, PROJECT) VALUES ('PO-9', ?)"},
        {Purchasing, "INSERT INTO HEADER (ITEMNUMBER, STATUS) VALUES ('PO-9', 'OPEN')"}},
       "Cannot delete project, it's currently assigned to an open purchase order/requisition.",
       "Associated Project (Olmbery)"},
      {"PJ",
       Tasks,
       "Projects",
       "prjName",
       {{closed, "INSERT INTO WOC (WONum, Project) VALUES ('Z00001', ?)"}},
       "Cannot delete project name, it's currently assigned to an active record.",
       "Active Item"},
      {"PJ",
       Tasks,
       "Projects",
       "prjName",
       {{Tasks, "INSERT INTO OpenWO (WONum, Project) VALUES ('Z00002', ?)"}},
       "Cannot delete project name, it's currently assigned to an active record.",
       "Active Item"},
      {"CC",
       Equipment,
       "CostCenters",
       "Account",
       {{Equipment, "INSERT INTO Equip (e_ID, e_CostCenter) VALUES ('Z-EQ', ?)"}},
       "Cannot delete cost center, it's currently assigned to an active record.",
       "Active Item (Quenmar)"},
      {"CC",
       Equipment,
       "CostCenters",
       "Account",
       {{Inventory, "INSERT INTO qWH (CostCenter) VALUES (?)"}},
       "Cannot delete cost center, it's currently assigned to an active warehouse.",
       "Active Warehouse (Tarvence)"},
      {"UM",
       Equipment,
       "Units",
       "Unit",
       {{Equipment, "INSERT INTO Equip (e_ID, e_WeightUnit) VALUES ('Z-EQ2', ?)"}},
       "Cannot delete unit, it's currently assigned to an active record.",
       "Active Item (Quenmar)"},
      {"UM",
       Equipment,
       "Units",
       "Unit",
       {{Inventory, "INSERT INTO qItems (Item, UnitofMeasure) VALUES ('Z-IT', ?)"}},
       "Cannot delete unit, it's currently assigned to an active item.",
       "Active Item (Tarvence)"},
      {"MX",
       Tasks,
       "MetTypes",
       "MeterType",
       {{Tasks, "INSERT INTO rTasks (RoutNum, metType) VALUES ('Z1', ?)"}},
       "Cannot delete meter type, it's currently assigned to an active record.",
       "Active Item"},
      {"L3",
       Tasks,
       "tRtLookup3",
       "tLookup3",
       {{Tasks, "INSERT INTO OpenWO (WONum, rCat3) VALUES ('Z00003', ?)"}},
       "Cannot delete entry, it's currently assigned to an active record.",
       "Active Item"},
  };
  test::DemoProgramFixture f;
  // Purchasing takes part only when its folder is set; without it the rename test below finds
  // ASSOC left alone.
  f.p().PurchDLOC = f.site.addInDataFolder("Purchasing").string();
  ASSERT_TRUE(fs::exists(Purchasing(f.site)));
  // Numbers the values, USED'1, USED'2 and so on. The rows written for one case stay in the
  // database, and a shared value would make a later case look used in the wrong place.
  int n = 0;
  for (const Case& c : cases) {
    // A stored value may hold an apostrophe.
    const std::string value = "USED'" + std::to_string(++n);
    SCOPED_TRACE(value + " " + c.message);
    // Written straight to the table, so the apostrophe is kept; typed into the window it would not
    // have been. The searches and the delete must cope with it.
    test::Exec(c.file(f.site),
               std::string("INSERT INTO ") + c.table + " (" + c.column + ") VALUES (?)",
               {vb::Variant(value)});
    // A parameter is passed only to statements that hold a question mark. The HEADER insert has
    // none, since it is tied to its project through PO-9.
    for (const auto& [file, sql] : c.uses)
      test::Exec(file(f.site), sql,
                 std::string(sql).find('?') != std::string::npos ? jet::Params{vb::Variant(value)}
                                                                 : jet::Params{});
    const std::string confirm = "Are you sure you want to delete " + value + " from the lookup?";
    auto stored = [&] {
      return test::Rows(c.file(f.site),
                        std::string("SELECT * FROM ") + c.table + " WHERE " + c.column + " = ?",
                        {vb::Variant(value)})
          .size();
    };
    // With constraints on, the user is asked first and the search runs after Yes; the message then
    // tells which search found the value.
    f.p().Get<core::Settings>().UseConstraints = true;
    InLookup(f, c.kind, [&](frmLookup& w) {
      Select(w, value);
      f.driver.ExpectMsgBox(confirm, ui::vbYes);
      f.driver.ExpectMsgBox(c.message);
      Click(w.Command13);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, c.title);
      EXPECT_EQ(stored(), 1u);
    });
    // The same value, still in use, is deleted once constraints are off, so the setting alone
    // decides whether use blocks a delete.
    f.p().Get<core::Settings>().UseConstraints = false;
    InLookup(f, c.kind, [&](frmLookup& w) {
      Select(w, value);
      f.driver.ExpectMsgBox(confirm, ui::vbYes);
      // The success text differs by kind, so such boxes are recognised by their title. Returning
      // nullopt leaves other boxes, such as the question, to the queued expectations.
      f.driver.OnMsgBox([](const ui::MsgBoxCall& b) -> std::optional<int> {
        if (b.Title == "Success") return ui::vbOK;
        return std::nullopt;
      });
      Click(w.Command13);
      // Removes the handler, so that in the next case a success box after a refusal is not quietly
      // answered.
      f.driver.OnMsgBox(nullptr);
      EXPECT_EQ(stored(), 0u);
    });
  }
}

// The editors refill the lists of the loaded windows that show the kind,
// through the fillers, and load none.
TEST(AdminLookupWindow, RefillsTheListsOfLoadedWindowsOnly) {
  test::DemoProgramFixture f;
  f.driver.OnMsgBox([](const ui::MsgBoxCall& b) -> std::optional<int> {
    if (b.Title == "Success") return ui::vbOK;
    return std::nullopt;
  });
  // Declared after the fixture, so it is destroyed first, while the driver it was built on still
  // exists.
  ListWindow history(f.p());
  std::vector<std::string> asked;
  // The hook gets the kind being edited and returns the lists to refill. An empty vector means
  // that this window shows no list of that kind.
  f.p().Get<core::LookupListHooks>().editHistory = [&](const std::string& kind) {
    asked.push_back(kind);
    return kind == "TY" ? std::vector<ui::ComboBox*>{&history.Combo1}
                        : std::vector<ui::ComboBox*>{};
  };
  InLookup(f, "TY", [&](frmLookup& w) {
    Click(w.Command14);
    Type(w.Text1, "pump inspection\n");
  });
  // One add must ask once, with the kind of the open window. This is checked before other kinds
  // are edited.
  EXPECT_EQ(asked, Strings{"TY"});
  EXPECT_NE(history.Combo1.FindExact("PUMP INSPECTION"), -1);
  for (const char* kind : {"PJ", "UM", "MX"}) {
    InLookup(f, kind, [&](frmLookup& w) {
      Click(w.Command14);
      Type(w.Text1, "zz new\n");
    });
  }
  // IfLoaded looks for a window without creating it. Form<>() would load the window and so defeat
  // the check.
  EXPECT_EQ(f.p().IfLoaded<frmMax>(), nullptr);
  EXPECT_EQ(f.p().IfLoaded<frmFreq>(), nullptr);
  EXPECT_EQ(f.p().IfLoaded<frmAddRoutine>(), nullptr);

  // A loaded frequency window gets the new unit.
  frmFreq& freq = f.p().Form<frmFreq>();
  // The window was loaded before this add, so its list was filled without FORTNIGHTS and can have
  // it only through the refill.
  InLookup(f, "UM", [&](frmLookup& w) {
    Click(w.Command14);
    Type(w.Text1, "fortnights\n");
  });
  EXPECT_NE(freq.Combo3.FindExact("FORTNIGHTS"), -1);
}

// Renaming "A" to "B" reaches every table in one transaction.
TEST(AdminLookupWindow, RenameReachesEveryTableOrNone) {
  // A table column that holds a copy of the name. Each test case puts one "A" into every place in
  // its list, then counts what the rename left behind.
  struct Place {
    fs::path (*file)(const test::Site&);
    const char* table;
    const char* column;
  };
  auto closed = [](const test::Site& s) { return s.qwoc(); };
  // These places lie in three database files: tasks, closed work orders and purchasing. A rename
  // that fails in one of them must also be undone in the others.
  const std::vector<Place> projectPlaces = {{Tasks, "Projects", "prjName"},
                                            {Tasks, "qTasks", "Project"},
                                            {Tasks, "OpenWO", "Project"},
                                            {closed, "WOC", "Project"},
                                            {Purchasing, "ASSOC", "PROJECT"}};
  const std::vector<Place> typePlaces = {
      {Tasks, "tType", "TaskType"},  {Tasks, "qTasks", "TaskType"},
      {Tasks, "OpenWO", "TaskType"}, {Tasks, "tTypeApprv", "TaskTypeApprv"},
      {Tasks, "RCFAReq", "TType"},   {closed, "WOC", "TaskType"}};
  // purchasing tells whether the purchasing folder is set, and failing whether the update of WOC
  // is made to abort. The message is empty for failing cases because it is not read there.
  struct Case {
    const char* kind;
    const std::vector<Place>* places;
    bool purchasing;
    bool failing;
    const char* renamed;
  };
  const Case cases[] = {
      {"PJ", &projectPlaces, true, false, "Project has been successfully renamed."},
      {"PJ", &projectPlaces, false, false, "Project has been successfully renamed."},
      {"PJ", &projectPlaces, true, true, ""},
      {"TY", &typePlaces, false, false, "Task Type has been successfully renamed."},
      {"TY", &typePlaces, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + (c.purchasing ? " purchasing" : "") +
                 (c.failing ? " failing" : ""));
    // Each case needs a new site: renamed rows and the trigger would otherwise carry over into the
    // next one.
    test::DemoProgramFixture f;
    f.p().Get<core::Settings>().QuietMode = true;  // the rename's message shows anyway
    if (c.purchasing) f.p().PurchDLOC = f.site.addInDataFolder("Purchasing").string();
    int n = 0;
    // Some tables get a key along with the name, numbered by position in the list. For projects,
    // qTasks comes second and gets task Z2, while OpenWO comes third and gets order Z00003.
    for (const Place& pl : *c.places) {
      const std::string key = "Z" + std::to_string(++n);
      const std::string t = pl.table;
      std::string sql = "INSERT INTO " + t + " (" + pl.column + ") VALUES ('A')";
      if (t == "qTasks")
        sql = "INSERT INTO qTasks (TaskNum, " + std::string(pl.column) + ") VALUES ('" + key +
              "', 'A')";
      if (t == "OpenWO" || t == "WOC")
        sql = "INSERT INTO " + t + " (WONum, " + pl.column + ") VALUES ('Z0000" +
              std::to_string(n) + "', 'A')";
      if (t == "RCFAReq") sql = "INSERT INTO RCFAReq (TType, RCFAReq) VALUES ('A', 'F')";
      test::Exec(pl.file(f.site), sql);
    }
    if (c.failing) {
      // The trigger makes the database refuse the update of WOC, which is in both lists, so one
      // trigger serves projects and task types alike. Tables updated before it must go back to
      // "A".
      test::ExecRaw(f.site.qwoc(),
                    "CREATE TRIGGER refuse BEFORE UPDATE ON WOC BEGIN SELECT RAISE(ABORT, "
                    "'refused'); END;");
    }
    InLookup(f, c.kind, [&](frmLookup& w) {
      Select(w, "A");
      f.driver.OnModalOnce<frmRename>([&](frmRename& r) {
        EXPECT_EQ(r.Label3.Caption(), "A");
        EXPECT_EQ(r.Text1.Text(), "A");
        // The new name must obey the same length limit as one entered in the lookup window.
        EXPECT_EQ(r.Text1.MaxLength(), w.Text1.MaxLength());
        Type(r.Text1, "b");  // replaces the selected old value
        if (c.failing) {
          // The failure message starts with a code that depends on the kind: PV168 for a project,
          // PV166 for a task type.
          f.driver.ExpectMsgBox(std::string(c.kind) == "PJ" ? "PV168 : Update Failed"
                                                            : "PV166 : Update Failed");
        } else {
          f.driver.ExpectMsgBox(c.renamed);
        }
        Click(r.Command3);
        EXPECT_EQ(r.IsUnloaded(), !c.failing);
        // A failed rename keeps its window open for another try, so it has to be closed here;
        // otherwise the click on Command59 would not return.
        if (!r.IsUnloaded()) Click(r.Command1);
      });
      Click(w.Command59);
      // The current row must show the outcome without being selected again: the new name after
      // success, the old one after a failure.
      EXPECT_EQ(w.MSFlexGrid1.TextMatrix(w.MSFlexGrid1.Row(), 0), c.failing ? "A" : "B");
    });
    for (const Place& pl : *c.places) {
      const std::string t = pl.table;
      // A successful rename still passes over ASSOC when purchasing is off. In the second case
      // ASSOC therefore counts one "A" and no "B", while the other four tables count no "A" and
      // one "B".
      const bool reached = !c.failing && (t != "ASSOC" || c.purchasing);
      SCOPED_TRACE(t);
      EXPECT_EQ(test::Rows(pl.file(f.site),
                           "SELECT count(*) FROM " + t + " WHERE " + pl.column + " = 'A'"),
                Strings{reached ? "0" : "1"});
      EXPECT_EQ(test::Rows(pl.file(f.site),
                           "SELECT count(*) FROM " + t + " WHERE " + pl.column + " = 'B'"),
                Strings{reached ? "1" : "0"});
    }
  }
}

// Both refusals come when the rename is confirmed and leave the rename window open, so each
// handler closes it with Command1.
TEST(AdminLookupWindow, RenameRefusals) {
  test::DemoProgramFixture f;
  InLookup(f, "TY", [&](frmLookup& w) {
    Select(w, "PROJECT");
    f.driver.OnModalOnce<frmRename>([&](frmRename& r) {
      Type(r.Text1, "works");
      f.driver.ExpectMsgBox("You cannot rename the PROJECT task type.");
      Click(r.Command3);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Selection");
      Click(r.Command1);
    });
    Click(w.Command59);
  });
  for (const char* name : {"OLD", "TAKEN"})
    test::Exec(f.site.qtasks(), "INSERT INTO Projects (prjName) VALUES (?)", {vb::Variant(name)});
  InLookup(f, "PJ", [&](frmLookup& w) {
    Select(w, "OLD");
    f.driver.OnModalOnce<frmRename>([&](frmRename& r) {
      // Typed in small letters, the name must still be found equal to the stored TAKEN.
      Type(r.Text1, "taken");
      f.driver.ExpectMsgBox("This project already exists. You must enter a unique value.");
      Click(r.Command3);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Value");
      EXPECT_TRUE(r.Text1.HasFocus());
      Click(r.Command1);
    });
    Click(w.Command59);
  });
  // OLD is still there exactly once, so the refused rename did not touch the row.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT count(*) FROM Projects WHERE prjName = 'OLD'"),
            Strings{"1"});
}

// As a user would: the request's task-type button, a new type, picked.
TEST(AdminLookupWindow, FromTheRequestTaskTypeButton) {
  request_test::RequestSite f;
  f.WithRequest([&](frmWorkRequest& w) {
    // Two windows are nested here: the lookup runs modally inside the click on the request's
    // button, and its handler must be ready before that click.
    f.driver.OnModalOnce<frmLookup>([&](frmLookup& l) {
      Click(l.Command14);
      Type(l.Text1, "pump inspection\n");
      Select(l, "PUMP INSPECTION");
      // A double click picks the row and closes the lookup, as Enter does, and lets the click on
      // Command3 return.
      ui::testing::DblClick(l.MSFlexGrid1);
    });
    Click(w.Command3);
    EXPECT_EQ(w.Combo1.Text(), "PUMP INSPECTION");
    // The text alone could have been copied from the pick. Finding the new type in the list as
    // well shows that the open request window was refilled.
    EXPECT_NE(w.Combo1.FindExact("PUMP INSPECTION"), -1);
    Click(w.Command2);
  });
}

}  // namespace
