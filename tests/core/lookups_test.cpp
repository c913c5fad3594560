// The single-value lookups, the task part cost refresh and the item links.
#include "core/lookups.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/itemlinks.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/database.h"
#include "support/lookup_site.h"
#include "ui/constants.h"

namespace {

using test::Broken;
using test::Exec;
using test::LookupSite;
using test::Rows;

// Runs the lookups against real database files: a test writes its rows into a LookupSite, calls
// the function and compares what it returns. Failures are made with Broken, declared after the
// site so that the file is back before the site goes; quiet lookups must then leave no message or
// log line, the reported ones a message box and a log entry. The item link tests put recording
// doubles in place of the add-ins and simple readers in place of the windows, then compare the
// calls that arrived.
TEST(CoreLookups, QuietLookupsFindTheirRecords) {
  LookupSite f;
  core::Program& p = f.p();
  Add(f.site, test::Equip{.e_ID = "PUMP-7", .e_Desc = "  FEED PUMP "});
  Add(f.site, test::qItems{.Item = "P-1", .Desc = " SEAL KIT ", .Cost = "", .Active = "YES"});
  Add(f.site, test::qTasks{.TaskNum = "000012", .TaskDesc = " Oil change "});
  Add(f.site, test::Attach{.TaskNum = "000012", .AttachTitle = "Manual"});
  // Order 000041 is multi-item through its routine: RoutNum 000007 leads to the rMultiItem row
  // below. Order 000042 has N/A, for which no such row is stored.
  Add(f.site, test::OpenWO{.WONum = "000041", .RoutNum = "000007"});
  Add(f.site, test::OpenWO{.WONum = "000042", .RoutNum = "N/A"});
  Add(f.site, test::rMultiItem{.miRoutNum = "000007", .miRoutItem = "A"});

  EXPECT_EQ(core::GetEquipDesc(p, " pump-7 "), "FEED PUMP");
  EXPECT_EQ(core::GetEquipDesc(p, "PUMP-8"), "");
  EXPECT_EQ(core::GetItemDesc(p, "p-1"), "SEAL KIT");
  EXPECT_EQ(core::GetTaskDesc(p, " 000012"), "Oil change");
  EXPECT_EQ(core::GetTaskDesc(p, "000013"), "");
  EXPECT_TRUE(core::WOExists(p, "000041"));
  EXPECT_FALSE(core::WOExists(p, "000043"));
  // A key holding an apostrophe is only a value: no row, no failure.
  EXPECT_FALSE(core::WOExists(p, "0' OR '1'='1"));
  EXPECT_TRUE(core::IsMultiItemRoutine(p, "000007"));
  EXPECT_TRUE(core::IsMultiItemWO(p, "000041"));
  EXPECT_FALSE(core::IsMultiItemWO(p, "000042"));  // a request (N/A) without N/A rows
  EXPECT_FALSE(core::IsMultiItemWO(p, "999999"));
  EXPECT_TRUE(core::TaskHasAttach(p, "000012"));
  EXPECT_FALSE(core::TaskHasAttach(p, "000013"));

  jet::Database equip = p.OpenFile(p.EquipDLOC, core::kEquipDb);
  EXPECT_EQ(core::GetEquipDescOpen(p, equip, "pump-7"), "FEED PUMP");
  jet::Database inv = p.OpenFile(p.InvDLOC, core::kInvDb);
  EXPECT_EQ(core::GetItemDescOpen(p, inv, "P-1"), "SEAL KIT");
}

TEST(CoreLookups, DistinctTextsKeepEachColumnsOwnFirstOrderFromOnePass) {
  LookupSite f;
  core::Program& p = f.p();
  Add(f.site, test::WOC{.WONum = "000001", .AssignTo = "BRUNO", .ClosedBy = "carl"});
  Add(f.site, test::WOC{.WONum = "000002", .AssignTo = "", .ClosedBy = "ANNA"});
  Add(f.site, test::WOC{.WONum = "000003", .AssignTo = "BRUNO", .ClosedBy = "carl"});
  Add(f.site, test::WOC{.WONum = "000004", .AssignTo = "DORA", .ClosedBy = "BRUNO"});
  // Row 4 loses its DORA here, so AssignTo reads BRUNO, "", BRUNO, Null, DORA and gives BRUNO, "",
  // DORA: the name counts from row 5. ClosedBy reads carl, ANNA, carl, BRUNO, "" and keeps four
  // texts in that order.
  Exec(f.site.qwoc(), "UPDATE WOC SET AssignTo = NULL WHERE WONum = '000004'");
  Exec(f.site.qwoc(), "INSERT INTO WOC (WONum, AssignTo, ClosedBy) VALUES ('000005', 'DORA', '')");
  jet::Database history = p.OpenData(core::kQWoc);
  // Null reads as "", which the column already has.
  EXPECT_EQ(core::DistinctTexts(history, "WOC", {"AssignTo", "ClosedBy"}),
            (std::vector<std::vector<std::string>>{{"BRUNO", "", "DORA"},
                                                   {"carl", "ANNA", "BRUNO", ""}}));
}

TEST(CoreLookups, AnEmployeeIsAtTheSiteUnlessHisRoleThereIsMinusOne) {
  LookupSite f;
  core::Program& p = f.p();
  // The site that the three role rows below are measured against: E1 has role 1 there, E2 has -1,
  // and E3 has a row for site 4 only. A missing row for the current site therefore counts as not
  // being there, just as -1 does.
  p.CurSiteID = 3;
  Add(f.site, test::EMPS{.EmpNo = "E1", .EmpName = "ANNA"});
  Add(f.site, test::EMPS{.EmpNo = "E2", .EmpName = "BRUNO"});
  Add(f.site, test::EMPS{.EmpNo = "E3", .EmpName = "CARLA"});
  Add(f.site, test::usites{.EmpNo = "E1", .SiteID = 3, .Role = 1});
  Add(f.site, test::usites{.EmpNo = "E2", .SiteID = 3, .Role = -1});
  Add(f.site, test::usites{.EmpNo = "E3", .SiteID = 4, .Role = 1});
  EXPECT_TRUE(core::IsEmpAtSite(p, "ANNA"));
  EXPECT_FALSE(core::IsEmpAtSite(p, "BRUNO"));
  EXPECT_FALSE(core::IsEmpAtSite(p, "CARLA"));
  EXPECT_FALSE(core::IsEmpAtSite(p, "NOBODY"));
}

TEST(CoreLookups, WithoutTheSiblingAddInsTheItemLookupsAnswerNothing) {
  LookupSite f({.addIns = false});
  core::Program& p = f.p();
  EXPECT_EQ(core::GetEquipDesc(p, "PUMP-7"), "");
  EXPECT_EQ(core::GetItemDesc(p, "P-1"), "");
  EXPECT_EQ(core::GetStockLocations(p, "P-1"), "");
  EXPECT_EQ(core::GetInvPartQty(p, "000041"), "Not Applicable");
}

// Quiet lookups skip the failure: no message, no log line.
TEST(CoreLookups, QuietLookupsOnABrokenDatabaseAnswerEmpty) {
  LookupSite f;
  core::Program& p = f.p();
  // The order is really stored, so the false answer from WOExists below comes from the file being
  // away and not from a missing row.
  Add(f.site, test::OpenWO{.WONum = "000041", .RoutNum = "N/A"});
  {
    Broken qtasks(f.site.qtasks());
    EXPECT_FALSE(core::WOExists(p, "000041"));
    EXPECT_EQ(core::GetTaskDesc(p, "000012"), "");
    EXPECT_FALSE(core::IsMultiItemWO(p, "000041"));
    EXPECT_FALSE(core::TaskHasAttach(p, "000012"));
  }
  {
    Broken equip(f.equip());
    EXPECT_EQ(core::GetEquipDesc(p, "PUMP-7"), "");
  }
  {
    Broken inv(f.inv());
    EXPECT_EQ(core::GetItemDesc(p, "P-1"), "");
    EXPECT_EQ(core::GetStockLocations(p, "P-1"), "");
  }
  {
    Broken users(f.users());
    EXPECT_FALSE(core::IsEmpAtSite(p, "ANNA"));
  }
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_EQ(f.LogText(), "");
}

TEST(CoreLookups, InventoryQuantityOfAnOrder) {
  LookupSite f;
  core::Program& p = f.p();
  // Only lines with Inventoried 1 are summed. Order 000001 gives 1 + 2.5 = 3.5 and leaves out the
  // 7 (Inventoried 0) and the 9 (Inventoried 2).
  auto part = [&](const char* wo, const char* qty, int inv) {
    Add(f.site, test::WOParts{.WONum = wo, .Part = "P", .PartQty = qty, .Inventoried = inv});
  };
  part("000001", "1", 1);
  part("000001", "2.5", 1);
  part("000001", "7", 0);
  part("000001", "9", 2);
  part("000002", "4", 1);
  part("000003", "5", 0);
  // Lines without a quantity, as old sites hold them, count for nothing.
  part("000005", "", 1);
  part("000005", "   ", 1);
  Add(f.site, test::WOParts{.WONum = "000005", .Part = "P", .Inventoried = 1});
  part("000006", "", 1);
  part("000006", "2", 1);
  EXPECT_EQ(core::GetInvPartQty(p, "000001"), "3.5");
  // A whole sum keeps one decimal, 4 as "4.0", while an order with nothing to sum gives "0.00". In
  // order 000006 the blank quantity is passed over and the 2 still counts, giving "2.0".
  EXPECT_EQ(core::GetInvPartQty(p, "000002"), "4.0");
  EXPECT_EQ(core::GetInvPartQty(p, "000003"), "0.00");
  EXPECT_EQ(core::GetInvPartQty(p, "000004"), "0.00");
  EXPECT_EQ(core::GetInvPartQty(p, "000005"), "0.00");
  EXPECT_EQ(core::GetInvPartQty(p, "000006"), "2.0");
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

TEST(CoreLookups, StockLocationsOfAnItem) {
  LookupSite f;
  core::Program& p = f.p();
  auto loc = [&](const char* item, const char* wh, const char* sl) {
    Add(f.site, test::Inventory{.Item = item, .Warehouse = wh, .StockLoc = sl});
  };
  loc("P-1", " MAIN ", "A1 ");
  loc("P-2", "MAIN", "A1");
  loc("P-2", "MAIN", "A1");
  loc("P-2", "EAST", "B4");
  EXPECT_EQ(core::GetStockLocations(p, "P-1"), "(WH: MAIN - SL: A1)");
  // The test relies on no order of the places, so both orders are accepted; the repeated MAIN and
  // A1 pair must show only once in either.
  const std::string two = core::GetStockLocations(p, "P-2");
  EXPECT_TRUE(two == "(WH: MAIN - SL: A1, WH: EAST - SL: B4)" ||
              two == "(WH: EAST - SL: B4, WH: MAIN - SL: A1)")
      << two;
  EXPECT_EQ(core::GetStockLocations(p, "P-3"), "");
}

TEST(CoreLookups, EmployeeNameAndNumber) {
  LookupSite f;
  core::Program& p = f.p();
  // Number and name are stored with blanks around them and asked for in the same form below; the
  // answers come back trimmed.
  Add(f.site, test::EMPS{.EmpNo = " 0042 ", .EmpName = " ADA BYRON "});
  Add(f.site, test::EMPS{.EmpNo = "0043", .EmpName = "O'NEIL"});
  EXPECT_EQ(core::GetEmpName(p, " 0042 "), "ADA BYRON");
  EXPECT_EQ(core::GetEmpName(p, "0099"), "");
  EXPECT_EQ(core::GetEmpNo(p, " ADA BYRON "), "0042");
  EXPECT_EQ(core::GetEmpNo(p, "O'NEIL"), "0043");
  EXPECT_EQ(core::GetEmpNo(p, "NOBODY"), "");
}

TEST(CoreLookups, TaskPartCostsFollowTheInventory) {
  LookupSite f;
  core::Program& p = f.p();
  Add(f.site, test::qItems{.Item = "P-1", .Desc = "SEAL", .Cost = "12.5", .Active = "YES"});
  Add(f.site, test::qItems{.Item = "P-2", .Desc = "BELT", .Cost = "8", .Active = "YES"});
  auto part = [&](const char* task, const char* item, const char* cost, int inv) {
    Add(f.site,
        test::Parts{
            .TaskNum = task, .Part = item, .PartQty = "1", .PartCost = cost, .Inventoried = inv});
  };
  // Equal amounts are left alone: 12.50 and the item's 12.5 are the same cost, so the stored text
  // keeps its last zero.
  part("T1", "P-1", "12.50", 1);
  part("T1", "p-2", "7", 1);
  part("T2", "P-2", "7.5", 1);
  part("T3", "P-2", "1", 0);  // not an inventory line: follows the others' update
  part("T4", "P-9", "3", 1);  // no such item
  Add(f.site, test::qItems{.Item = "b-7", .Desc = "BOLT", .Cost = "0.25", .Active = "YES"});
  Add(f.site, test::qItems{.Item = "B-7", .Desc = "BOLT", .Cost = "9", .Active = "YES"});
  part("T5", "B-7", "1", 1);  // the first item row counts, whatever its letter case

  core::RefreshTaskPartCosts(p);
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT TaskNum, PartCost FROM Parts ORDER BY TaskNum"),
            (std::vector<std::string>{"T1|12.50", "T1|8", "T2|8", "T3|8", "T4|3", "T5|0.25"}));
  EXPECT_EQ(f.driver.DoEventsCount(), 5);  // once per inventory line
}

// The inventory is read once for the whole pass: an unreadable inventory is
// reported once, not once per task part.
TEST(CoreLookups, TaskPartCostsReadTheInventoryOnce) {
  LookupSite f;
  core::Program& p = f.p();
  for (const char* task : {"T1", "T2", "T3"})
    Add(f.site,
        test::Parts{
            .TaskNum = task, .Part = "P-1", .PartQty = "1", .PartCost = "1", .Inventoried = 1});
  // The task parts can still be read, so the pass starts and fails only when it turns to the
  // inventory. It ends there: three lines are waiting, yet there is one box and one DoEvents call.
  Broken broken(f.inv());
  f.driver.ExpectMsgBox("PV247 : Retrieval Error");
  core::RefreshTaskPartCosts(p);
  EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.DoEventsCount(), 1);
}

TEST(CoreLookups, FilterRecordsetNarrowsAndFailsQuietly) {
  LookupSite f;
  core::Program& p = f.p();
  Add(f.site, test::OpenWO{.WONum = "000001", .RoutNum = "R1"});
  Add(f.site, test::OpenWO{.WONum = "000002", .RoutNum = "R2"});
  Add(f.site, test::OpenWO{.WONum = "000003", .RoutNum = "R1"});
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset all = db.OpenRecordset("SELECT * FROM OpenWO ORDER BY WONum");
  jet::Recordset r1 = core::FilterRecordset(p, all, "RoutNum = 'R1'");
  ASSERT_TRUE(r1.IsOpen());
  // As in DAO, the count is complete only once the last record has been visited.
  r1.MoveLast();
  EXPECT_EQ(r1.RecordCount(), 2);
  jet::Recordset one = core::FilterRecordset(p, r1, "WONum = '000003'");
  ASSERT_TRUE(one.IsOpen());
  EXPECT_EQ(core::FieldText(one.Value("WONum")), "000003");
  // A condition that cannot be run gives back a recordset that is not open, with no exception, so
  // callers must test IsOpen before they read.
  EXPECT_FALSE(core::FilterRecordset(p, all, "NoSuchColumn = 1").IsOpen());
}

// Each lookup under the retry convention reports its own code once the
// attempts are used up, in the log and in the box's title.
TEST(CoreLookups, ReportedFailuresCarryTheirCodes) {
  // One failing lookup: file picks the database to take away, and answer is what the caller still
  // gets after the report. Functions that return nothing are wrapped to give an empty text, so one
  // loop serves all.
  struct Case {
    const char* what;
    const char* title;  // "PVnnn : Title"
    std::function<std::filesystem::path(LookupSite&)> file;
    std::function<std::string(core::Program&)> run;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"GetEmpName", "PV344 : Retrieval Failure", [](LookupSite& f) { return f.users(); },
       [](core::Program& p) { return core::GetEmpName(p, "0042"); }, ""},
      {"GetEmpNo", "PV348 : Retrieval Failure", [](LookupSite& f) { return f.users(); },
       [](core::Program& p) { return core::GetEmpNo(p, "ADA"); }, ""},
      {"GetInvPartQty", "PV274 : Retrieval Error", [](LookupSite& f) { return f.site.qtasks(); },
       [](core::Program& p) { return core::GetInvPartQty(p, "000001"); }, "0.00"},
      {"RefreshTaskPartCosts", "PV246 : Retrieval Error",
       [](LookupSite& f) { return f.site.qtasks(); },
       [](core::Program& p) {
         core::RefreshTaskPartCosts(p);
         return std::string();
       },
       ""},
      {"UpdateTaskPartCost", "PV247 : Retrieval Error", [](LookupSite& f) { return f.inv(); },
       [](core::Program& p) {
         core::UpdateTaskPartCost(p, "P-1", "1");
         return std::string();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new site for each case keeps the count of boxes at one and the log free of earlier cases.
    // The site sets RetryLimit to 2, and the attempts together may bring up only one box.
    LookupSite f;
    Broken broken(c.file(f));
    f.driver.ExpectMsgBox(c.title);
    EXPECT_EQ(c.run(f.p()), c.answer);
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    EXPECT_EQ(f.driver.MsgBoxes()[0].Title, c.title);
    // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
    // details after the bracket open.
    EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not retrieve data from database.\r\n(", 0),
              0u);
    EXPECT_NE(f.LogText().find(std::string("ERROR: ") + c.title + " (Palveron)"),
              std::string::npos);
  }
}

// --- Item links ---

struct Calls {
  std::vector<std::string> log;
  // What the viewers return; false plays the part of a record that has been removed.
  bool answer = true;
};

// Holds what both doubles share. The add-in object is made by a factory and handed over as a
// unique_ptr, so the calls go into a log shared with the test, which can be read after the object
// is gone.
template <class Interface>
class RecordingSibling : public Interface {
 public:
  explicit RecordingSibling(std::shared_ptr<Calls> calls) : calls_(std::move(calls)) {}
  void SetOverride(const std::string& site, const std::string& key) override {
    calls_->log.push_back("SetOverride " + site + " " + key);
  }
  std::string CLOC() override { return "/x"; }
  std::string DLOC() override { return "/x/data"; }

 protected:
  std::shared_ptr<Calls> calls_;
};

class RecordingEquipment : public RecordingSibling<host::EquipmentAddin> {
 public:
  using RecordingSibling::RecordingSibling;
  bool iView(const std::string& item) override {
    calls_->log.push_back("iView " + item);
    return calls_->answer;
  }
};

class RecordingContacts : public RecordingSibling<host::ContactAddin> {
 public:
  using RecordingSibling::RecordingSibling;
  bool cView(const std::string& first, const std::string& second) override {
    calls_->log.push_back("cView [" + first + "] [" + second + "]");
    return calls_->answer;
  }
};

// A site whose equipment and contact add-ins are recording doubles. Each factory holds its own
// shared_ptr to calls; that member is initialised before the constructor body runs, although it is
// declared last, so the copies are never null.
struct LinkSite : LookupSite {
  explicit LinkSite(test::SiteOptions o = {}) : LookupSite(o) {
    p().Automation().Register("quenmar.clsMain",
                              [c = calls] { return std::make_unique<RecordingEquipment>(c); });
    p().Automation().Register("dastrel.clsMain",
                              [c = calls] { return std::make_unique<RecordingContacts>(c); });
  }
  // A window at `place` that answers `text` for every kind until Reset.
  class Shown {
   public:
    // The lambda keeps its own copy of the text and ignores the kind it is asked for. The
    // reference leads into the program's hooks, so a Shown must go before its site does; declaring
    // it after the site ensures that.
    Shown(core::ItemReader& reader, std::string text) : reader_(reader) {
      reader_ = [text](core::ItemKind) -> std::optional<std::string> { return text; };
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;
    ~Shown() { Reset(); }
    void Reset() { reader_ = nullptr; }

   private:
    core::ItemReader& reader_;
  };
  Shown Window(core::ItemLinkPlace place, std::string text) {
    // Returned without a copy, since C++17 builds the result straight in the caller's variable.
    // The caller must keep it in a named variable: a temporary would clear the reader at the end
    // of the statement.
    return Shown(p().Get<core::ItemLinkHooks>().At(place), std::move(text));
  }
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST(CoreItemLinks, TheMainWindowsItemGoesToTheEquipmentViewerByItsId) {
  LinkSite f;
  // The id is the part before the colon, trimmed and put in capitals: " pump-7 : feed pump"
  // becomes PUMP-7.
  auto main = f.Window(core::kLinkMain, " pump-7 : feed pump");
  core::ShowEquipDetails(f.p());
  EXPECT_EQ(f.calls->log, std::vector<std::string>{"iView PUMP-7"});
}

TEST(CoreItemLinks, TheFirstWindowInPlaceOrderThatAnswersWins) {
  LinkSite f;
  // Main is set first and still loses to the edit history, so the fixed order of places decides
  // and not the order in which windows appear.
  auto main = f.Window(core::kLinkMain, "MAIN-1");
  auto history = f.Window(core::kLinkEditHistory, "HIST-1");
  f.p().Get<core::ItemLinkHooks>().activitySnap = [](core::ItemKind) -> std::optional<std::string> {
    return std::nullopt;
  };
  core::ShowEquipDetails(f.p());
  history.Reset();
  core::ShowEquipDetails(f.p());
  EXPECT_EQ(f.calls->log, (std::vector<std::string>{"iView HIST-1", "iView MAIN-1"}));
}

TEST(CoreItemLinks, AContactIsPassedAsTakenInTheSecondText) {
  LinkSite f;
  // Unlike an equipment id, the text keeps its colon, letter case and closing blank, and the first
  // argument stays empty.
  auto main = f.Window(core::kLinkMain, "Acme: Works ");
  core::ShowContactDetails(f.p());
  EXPECT_EQ(f.calls->log, std::vector<std::string>{"cView [] [Acme: Works ]"});
}

TEST(CoreItemLinks, WithASiteFolderTheSiteGoesToTheAddInBeforeTheViewer) {
  LinkSite f;
  // The link tests above leave SiteFolder alone and log no SetOverride; a folder set here must
  // bring exactly one, ahead of the view.
  f.p().Paths.SiteFolder = "/sites/east";
  auto main = f.Window(core::kLinkMain, "PUMP-7");
  core::ShowEquipDetails(f.p());
  EXPECT_EQ(f.calls->log,
            (std::vector<std::string>{std::string("SetOverride /sites/east ") + test::kOverrideKey,
                                      "iView PUMP-7"}));
}

TEST(CoreItemLinks, MessagesOfTheLinks) {
  {
    SCOPED_TRACE("a gone record");
    LinkSite f;
    f.calls->answer = false;
    auto main = f.Window(core::kLinkMain, "PUMP-7");
    f.driver.ExpectMsgBox("Information for this item has been removed.");
    core::ShowEquipDetails(f.p());
    f.driver.ExpectMsgBox("Information for this manufacturer does not exist.");
    core::ShowContactDetails(f.p());
    EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "Missing Information");
    EXPECT_EQ(f.driver.MsgBoxes()[0].Buttons, ui::vbOKOnly | ui::vbCritical);
  }
  {
    SCOPED_TRACE("no add-in");
    LinkSite f({.addIns = false});
    auto main = f.Window(core::kLinkMain, "PUMP-7");
    f.driver.ExpectMsgBox("Missing Add-In");
    core::ShowInvDetails(f.p());
    EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt,
              "To view details of an Inventory Item, you must have\r\nthe TARVENCE add-in "
              "installed.");
    EXPECT_TRUE(f.calls->log.empty());
  }
  {
    SCOPED_TRACE("an add-in that cannot be created");
    LinkSite f;
    // The folders are still set, so the link gets past the missing add-in check and fails only
    // when it creates the object; hence another title.
    f.p().Automation().Unregister("quenmar.clsMain");
    auto main = f.Window(core::kLinkMain, "PUMP-7");
    f.driver.ExpectMsgBox("Invalid Link");
    core::ShowEquipDetails(f.p());
    EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt,
              "To select or assign equipment to an item, you must\r\nhave the QUENMAR add-in "
              "installed.");
  }
  {
    SCOPED_TRACE("nothing shown");
    LinkSite f;
    // Blanks alone count as nothing shown, so no viewer is called with an empty id.
    auto blank = f.Window(core::kLinkMain, "  ");
    core::ShowEquipDetails(f.p());
    EXPECT_TRUE(f.calls->log.empty());
  }
}

}  // namespace
