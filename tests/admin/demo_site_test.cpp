// The demo site: what it holds agrees with the generator's own summary and
// with itself (counters, totals of the activity log, timespans, stock),
// dates fall where they should around today and nothing after the moment
// the site is made, the same seed and day give the same site, a day-first
// site differs only where its workstations wrote dates day first, and a
// generation that fails leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "admin/demo.h"
#include "host/profile.h"
#include "jet/database.h"
#include "support/reservations.h"
#include "support/site.h"
#include "vb/datetime.h"

namespace {

namespace fs = std::filesystem;

// Today is pinned so that a run over midnight cannot move the dates; a leap
// day makes the yearly and monthly dates clamp.
class PinnedToday {
 public:
  explicit PinnedToday(vb::Date day, double at = 0.4) {
    vb::SetClock([day, at] { return vb::Date{day.serial + at}; });
  }
  ~PinnedToday() { vb::ResetClock(); }
};

std::string One(const fs::path& file, const std::string& sql) {
  const std::vector<std::string> rows = test::Rows(file, sql);
  return rows.empty() ? "<none>" : rows.front();
}

long Count(const fs::path& file, const std::string& sql) {
  return std::stol(One(file, sql));
}

// "MM/DD/YYYY" as a serial day; -1 when the text is not one.
long Day(const std::string& mdy) {
  if (mdy.size() != 10 || mdy[2] != '/' || mdy[5] != '/') return -1;
  return static_cast<long>(vb::DateSerial(std::stoi(mdy.substr(6)), std::stoi(mdy.substr(0, 2)),
                                          std::stoi(mdy.substr(3, 2)))
                               .serial);
}

// Every row of every table of every database of a site, in stored order,
// with the site's folder written as "<site>".
std::map<std::string, std::vector<std::string>> Dump(const fs::path& root) {
  std::map<std::string, std::vector<std::string>> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    std::string ext = e.path().extension().string();
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ext != ".MDB") continue;
    std::vector<std::string> tables;
    {
      jet::Database db(e.path().string());
      tables = db.TableDefNames();
    }
    for (const std::string& t : tables) {
      std::vector<std::string>& rows = out[fs::relative(e.path(), root).string() + ":" + t];
      for (std::string row : test::Rows(e.path(), "SELECT * FROM [" + t + "]")) {
        for (size_t at; (at = row.find(root.string())) != std::string::npos;)
          row.replace(at, root.string().size(), "<site>");
        rows.push_back(std::move(row));
      }
    }
  }
  return out;
}

// The database files of a demo site.
struct DemoFiles {
  explicit DemoFiles(const host::DemoSite& site)
      : qtasks(site.layout.dataFolder / "QTASKS.MDB"),
        qwoc(site.layout.dataFolder / "QWOC.MDB"),
        qmparm(site.layout.dataFolder / "QMPARM.MDB"),
        equip(site.layout.equipmentFolder / "qEInfo.mdb"),
        inv(site.layout.inventoryFolder / "qInvm.mdb"),
        contacts(site.layout.contactFolder / "qMatrix.mdb"),
        users(site.layout.userDbFolder / "q_udat.mdb") {}
  fs::path qtasks, qwoc, qmparm, equip, inv, contacts, users;
};

// The files hold what the generator says it wrote.
void ExpectFilesHoldSummary(const host::DemoSite& site) {
  const host::DemoSummary& s = site.summary;
  const DemoFiles files(site);
  struct Check {
    const fs::path& file;
    std::string sql;
    long expected;
  };
  const Check checks[] = {
      {files.equip, "SELECT COUNT(*) FROM Equip", s.items},
      {files.equip, "SELECT COUNT(*) FROM Equip WHERE e_DateRetired <> ''", s.retiredItems},
      {files.equip, "SELECT COUNT(*) FROM CostCenters", s.costCenters},
      {files.inv, "SELECT COUNT(*) FROM qItems", s.stockItems},
      {files.inv, "SELECT COUNT(*) FROM Inventory", s.stockLocations},
      {files.inv, "SELECT COUNT(*) FROM Reserved", s.reservations},
      {files.contacts, "SELECT COUNT(*) FROM Listing", s.contractors},
      {files.contacts, "SELECT COUNT(*) FROM matrix_q", s.contacts},
      {files.users, "SELECT COUNT(*) FROM EMPS", s.employees},
      {files.users, "SELECT COUNT(*) FROM uClass", s.classes},
      {files.qmparm, "SELECT COUNT(*) FROM NoDay", s.nonWorkingDays},
      {files.qtasks, "SELECT COUNT(*) FROM qTasks", s.tasks},
      {files.qtasks, "SELECT COUNT(*) FROM Parts", s.taskParts},
      {files.qtasks, "SELECT COUNT(*) FROM Attach", s.taskAttachments},
      {files.qtasks, "SELECT COUNT(*) FROM rTasks", s.routines},
      {files.qtasks, "SELECT COUNT(*) FROM rTasks WHERE RoutType = 'MULTIPLE ITEM TASK'",
       s.multiItemRoutines},
      {files.qtasks, "SELECT COUNT(*) FROM rMultiItem", s.multiItemLines},
      {files.qtasks, "SELECT COUNT(*) FROM rTasks WHERE metType <> ''", s.meterRoutines},
      {files.qtasks, "SELECT COUNT(*) FROM rTasks WHERE CascRoutine <> ''", s.cascadingRoutines},
      {files.qtasks, "SELECT COUNT(*) FROM rTasks WHERE RoutSuspend = '1'", s.suspendedRoutines},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO", s.openWorkOrders},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE RoutNum = 'N/A' AND TaskNum = 'N/A'",
       s.openRequests},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE CDate(DueOn) < Date()", s.overdue},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE CDate(DueOn) > Date()", s.dueAhead},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE wStat = 'H'", s.onHold},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE ReqApproval = '1'", s.awaitingApproval},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE NWOProj = '1'", s.projectRequests},
      {files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE TSActive = 'Y'", s.runningTimespans},
      {files.qtasks, "SELECT COUNT(*) FROM WOParts", s.openParts},
      {files.qtasks, "SELECT COUNT(*) FROM WOAttach", s.openAttachments},
      {files.qtasks, "SELECT COUNT(*) FROM Ind_Audit", s.openLogRows},
      {files.qtasks, "SELECT COUNT(*) FROM oMultiItem", s.openMultiItemLines},
      {files.qtasks, "SELECT COUNT(*) FROM FailCode", s.failureCodes},
      {files.qtasks, "SELECT COUNT(*) FROM RCFACode", s.rootCauseCodes},
      {files.qwoc, "SELECT COUNT(*) FROM WOC", s.historyOrders},
      {files.qwoc, "SELECT COUNT(*) FROM WOC WHERE CloseType = '1'", s.skippedOrders},
      {files.qwoc, "SELECT COUNT(*) FROM cParts", s.historyParts},
      {files.qwoc, "SELECT COUNT(*) FROM cAttach", s.historyAttachments},
      {files.qwoc, "SELECT COUNT(*) FROM cAudit", s.historyLogRows},
      {files.qtasks, "SELECT COUNT(*) FROM ResvPending", s.pendingReservations},
      {files.qtasks,
       "SELECT COUNT(*) FROM rTasks WHERE LastMeterDate <> '' AND InStr(LastMeterDate, ':') = 0",
       s.olderMeterDates},
  };
  for (const Check& c : checks) EXPECT_EQ(Count(c.file, c.sql), c.expected) << c.sql;
}

TEST(DemoSite, SmallSiteHoldsWhatItsSummarySays) {
  PinnedToday today(vb::DateSerial(2024, 2, 29));
  const long now = static_cast<long>(vb::Today().serial);
  test::TempDir tmp;
  const host::DemoSite site = admin::MakeDemoSite(tmp / "site");
  const host::DemoSummary& s = site.summary;
  const DemoFiles files(site);

  // The profile loads (it is private to its owner) and hands over the
  // administrator, with every add-in installed and mail going to the outbox.
  const host::HostProfile profile = host::LoadHostProfile(site.profilePath);
  EXPECT_EQ(profile.user.AccessLevel, "2");
  EXPECT_EQ(profile.programFolder, (site.folder / "app").string());
  // The lookups' indexes, built after the rows.
  EXPECT_EQ(One(files.qtasks, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), "17");
  EXPECT_EQ(One(files.qwoc, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), "8");
  // The add-ins' keys, as their own files have them.
  EXPECT_EQ(One(files.equip, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), "1");
  EXPECT_EQ(One(files.inv, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'"), "5");
  EXPECT_EQ(One(files.users,
                "SELECT EmpName, Role FROM EMPS WHERE EmpNo = '" + profile.user.AcctID + "'"),
            profile.user.FullName + "|2");
  EXPECT_EQ(One(files.users, "SELECT COUNT(*) FROM EMPS WHERE Role = '0'"), "2");
  for (const host::AddInFolders* a : {&profile.inventory, &profile.equipment, &profile.contacts,
                                      &profile.purchasing, &profile.mailAddIn}) {
    EXPECT_TRUE(a->installed());
    EXPECT_TRUE(fs::is_directory(a->dataFolder));
  }
  EXPECT_GE(profile.inventoryVersion, "Version 2.0");
  EXPECT_TRUE(profile.mail.relayHost.empty());
  EXPECT_EQ(profile.mail.outboxFolder, (site.folder / "outbox").string());
  EXPECT_EQ(profile.paths.UserDbFolder, site.layout.userDbFolder.string());

  ExpectFilesHoldSummary(site);

  // About the asked size, with some of everything a planner looks for.
  EXPECT_NEAR(s.items, 200, 30);
  EXPECT_EQ(s.routines, 150);
  EXPECT_EQ(s.openWorkOrders, 300);
  EXPECT_NEAR(s.historyOrders, 3000, 600);
  for (long n :
       {s.retiredItems, s.reservations, s.multiItemRoutines, s.meterRoutines, s.cascadingRoutines,
        s.suspendedRoutines, s.overdue, s.dueAhead, s.skippedOrders, s.openMultiItemLines}) {
    EXPECT_GT(n, 0);
  }
  for (long n : {s.onHold, s.awaitingApproval, s.projectRequests}) EXPECT_GE(n, 3);
  EXPECT_GE(s.runningTimespans, 1);
  EXPECT_EQ(test::Rows(files.qtasks, "SELECT DISTINCT FreqType FROM qTasks").size(), 6u);
  EXPECT_EQ(test::Rows(files.qtasks, "SELECT DISTINCT RoutType FROM rTasks").size(), 4u);
  EXPECT_GT(Count(files.qtasks,
                  "SELECT COUNT(*) FROM rTasks r, qTasks q WHERE q.TaskNum = r.TaskNum AND "
                  "q.SuspendWO = '1' AND q.SuspendStart <> '' AND q.SuspendEnd <> ''"),
            0);
  EXPECT_GT(Count(files.qwoc, "SELECT COUNT(*) FROM cAudit WHERE TimeMark LIKE '_END*'"), 0);
  EXPECT_GT(Count(files.qwoc, "SELECT COUNT(*) FROM WOC WHERE FailCode <> '' AND RCFACode <> ''"),
            0);
  EXPECT_EQ(One(files.qmparm, "SELECT [Value] FROM eKeys WHERE Variable = 'INDAUDIT'"), "1");
  EXPECT_EQ(One(files.qmparm, "SELECT [Value] FROM eKeys WHERE Variable = 'TSPANACT'"), "1");

  // Counters: the last work-order number handed out, the next task and
  // routine numbers.
  const std::string lastOpen = One(files.qtasks, "SELECT MAX(WONum) FROM OpenWO");
  const std::string lastClosed = One(files.qwoc, "SELECT MAX(Left(WONum, 6)) FROM WOC");
  EXPECT_EQ(One(files.qtasks, "SELECT WONum FROM Counters"), std::max(lastOpen, lastClosed));
  EXPECT_EQ(s.lastWONum, std::max(lastOpen, lastClosed));
  EXPECT_EQ(One(files.qtasks, "SELECT TaskNum, RouteNum FROM Counters"), "000061|000151");
  EXPECT_EQ(One(files.qtasks, "SELECT MAX(TaskNum) FROM qTasks"), "000060");
  EXPECT_EQ(One(files.qtasks, "SELECT MAX(RoutNum) FROM rTasks"), "000150");

  // Dates around today: orders are generated by today, history is closed
  // before today and reaches back about two years, and each day-frequency
  // routine's next occurrence lies beyond the generation's look-ahead.
  for (const std::string& row : test::Rows(files.qtasks, "SELECT DueOn, WOGenDate FROM OpenWO")) {
    const long due = Day(row.substr(0, 10));
    const long gen = Day(row.substr(row.find('|') + 1 + (row[11] == ' ')));
    ASSERT_GT(due, 0) << row;
    ASSERT_TRUE(gen > 0 && gen <= now && gen >= now - 800) << row;
  }
  long oldest = now;
  for (const std::string& close : test::Rows(files.qwoc, "SELECT CloseDate FROM WOC")) {
    const long day = Day(close);
    ASSERT_TRUE(day > 0 && day < now) << close;
    oldest = std::min(oldest, day);
  }
  EXPECT_LT(oldest, now - 700);
  for (const std::string& row :
       test::Rows(files.qtasks,
                  "SELECT r.RoutStart, q.FreqAmount FROM rTasks r, qTasks q WHERE q.TaskNum = "
                  "r.TaskNum AND q.FreqType = '1' AND r.AutoGen = '1' AND r.RoutSuspend = '0'")) {
    const long start = Day(row.substr(0, 10));
    EXPECT_GT(start + std::stol(row.substr(11)), now + 7) << row;
  }

  // Each order's totals are those of its activity log.
  std::map<std::string, std::pair<long, long>> sums;
  for (const std::string& row :
       test::Rows(files.qwoc, "SELECT WONum, CmpMin, Downtime FROM cAudit")) {
    const size_t a = row.find('|'), b = row.rfind('|');
    sums[row.substr(0, a)].first += std::stol(row.substr(a + 1, b - a - 1));
    sums[row.substr(0, a)].second += std::stol(row.substr(b + 1));
  }
  for (const std::string& row : test::Rows(files.qwoc, "SELECT WONum, CmpMin, Downtime FROM WOC")) {
    const std::string num = row.substr(0, row.find('|'));
    ASSERT_EQ(row,
              num + "|" + std::to_string(sums[num].first) + "|" + std::to_string(sums[num].second));
  }

  // A running timespan has its start mark, and the item's other open orders
  // are linked to it.
  for (const std::string& row : test::Rows(
           files.qtasks, "SELECT WONum, RoutType, RoutItem FROM OpenWO WHERE TSActive = 'Y'")) {
    const std::string num = row.substr(0, row.find('|'));
    const std::string item = row.substr(row.rfind('|') + 1);
    EXPECT_EQ(Count(files.qtasks, "SELECT COUNT(*) FROM Ind_Audit WHERE WONum = '" + num +
                                      "' AND TimeMark = 'START'"),
              1);
    EXPECT_EQ(Count(files.qtasks, "SELECT COUNT(*) FROM OpenWO WHERE RoutItem = '" + item +
                                      "' AND TSActive <> 'A' AND WONum <> '" + num + "'"),
              0);
  }

  // Open orders never hold more stock than there is.
  std::map<std::string, double> held, onHand;
  for (const std::string& row : test::Rows(files.inv, "SELECT Item, Qty FROM Reserved"))
    held[row.substr(0, row.find('|'))] += std::stod(row.substr(row.find('|') + 1));
  for (const std::string& row : test::Rows(files.inv, "SELECT Item, QtyOnHand FROM Inventory"))
    onHand[row.substr(0, row.find('|'))] += std::stod(row.substr(row.find('|') + 1));
  for (const auto& [item, qty] : held) EXPECT_LE(qty, onHand[item]) << item;

  // Attached documents exist.
  for (const std::string& path : test::Rows(files.qtasks, "SELECT AttachPath FROM Attach"))
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
}

// The meter dates of a site's routines, by their form.
struct MeterDateForms {
  long count = 0;                 // without a time
  long stored = 0;                // "MM/DD/YYYY 00:00:00"
  long otherDayInOtherOrder = 0;  // without a time, read as another day in the other order
  std::string unread;             // texts that are neither
};

MeterDateForms ReadMeterDateForms(const fs::path& qtasks, vb::DateOrder order) {
  const vb::DateOrder other =
      order == vb::DateOrder::MonthFirst ? vb::DateOrder::DayFirst : vb::DateOrder::MonthFirst;
  MeterDateForms out;
  for (const std::string& text :
       test::Rows(qtasks, "SELECT LastMeterDate FROM rTasks WHERE metType <> ''")) {
    if (text.empty()) continue;
    if (text.size() == 19 && text.substr(10) == " 00:00:00" && Day(text.substr(0, 10)) > 0) {
      ++out.stored;
      continue;
    }
    const std::optional<vb::Date> day = vb::ParseDate(text, order);
    if (!day || text.find(':') != std::string::npos) {
      out.unread += text + "\n";
      continue;
    }
    ++out.count;
    const std::optional<vb::Date> otherDay = vb::ParseDate(text, other);
    out.otherDayInOtherOrder += otherDay && otherDay->serial != day->serial;
  }
  return out;
}

// The old site holds each kind of odd value where the program meets it:
// on tasks, routines and the open orders of the queue, as '' and as Null.
TEST(DemoSite, OldSiteHoldsEachKindOfOddValue) {
  PinnedToday today(vb::DateSerial(2025, 1, 15));
  test::TempDir tmp;
  const host::DemoSite site = admin::MakeDemoSite(tmp / "site", host::DemoSize::Old);
  ExpectFilesHoldSummary(site);
  const host::DemoSummary& s = site.summary;
  EXPECT_NEAR(s.items, 90, 30);
  EXPECT_EQ(s.tasks, 57);
  EXPECT_EQ(s.routines, 60);
  EXPECT_EQ(s.openWorkOrders, 80);
  EXPECT_NEAR(s.historyOrders, 1100, 300);
  for (long n : {s.multiItemRoutines, s.meterRoutines, s.cascadingRoutines, s.skippedOrders,
                 s.openMultiItemLines, s.awaitingApproval, s.projectRequests}) {
    EXPECT_GT(n, 0);
  }
  EXPECT_EQ(s.pendingReservations, 4);
  EXPECT_EQ(s.shortStockItems, 2);

  const DemoFiles files(site);
  // The orders of the queue, and the lines of tasks and of those orders.
  const std::string queued = "WONum IN (SELECT WONum FROM OpenWO WHERE ReqApproval = '0')";
  const std::string lines[] = {"FROM Parts WHERE TaskNum <> ''", "FROM WOParts WHERE " + queued};
  struct Kind {
    const fs::path& file;
    std::string where;  // "FROM ... WHERE ..."
  };
  std::vector<Kind> kinds;
  for (const std::string& l : lines) {
    for (const char* part :
         {"Part = '' AND Inventoried = 1", "Part IS NULL AND Inventoried = 1",
          "Part = '   ' AND Inventoried = 1", "Part LIKE ' *' AND Trim(Part) <> ''",
          "Part = '' AND Inventoried = 0", "PartQty = ''", "PartQty IS NULL",
          "Part LIKE '*|*' AND InStr(Part, '\xC2\xB7') > 0"}) {
      kinds.push_back({files.qtasks, l + " AND " + part});
    }
  }
  for (const std::string& t : {std::string("FROM qTasks WHERE MultiItem = 'N' AND "),
                               "FROM OpenWO WHERE " + queued + " AND "}) {
    for (const char* blank :
         {"Class = '' AND Resp = '0' AND AssignTo <> ''", "Class IS NULL AND AssignTo <> ''",
          "IHCostC = '' AND Resp = '0'", "IHCostC IS NULL AND Resp = '0'",
          "StaffQty = '' AND Resp = '0'", "StaffQty IS NULL AND Resp = '0'",
          "ConCostC = '' AND Resp = '1'", "ConCostC IS NULL AND Resp = '1'", "TaskDesc LIKE '*`*'",
          "TaskDesc LIKE '*|*'", "InStr(TaskDesc, '\xC2\xB7') > 0", "Contractor LIKE '*''*'",
          "InStr(Contractor, '|') > 0", "InStr(AssignTo, '\xD0\x9F') > 0"}) {
      kinds.push_back({files.qtasks, t + blank});
    }
  }
  for (const char* k :
       {"FROM qTasks WHERE EstTime = ''", "FROM qTasks WHERE EstTime IS NULL",
        "FROM rMultiItem WHERE miClass = '' AND miAssignTo <> ''",
        "FROM rMultiItem WHERE miIHCostC = '' AND miResp = '0'",
        "FROM rMultiItem WHERE miStaffQty IS NULL OR miStaffQty = ''",
        "FROM rMultiItem WHERE miRoutItem LIKE '*|*' OR InStr(miRoutItem, '\xC2\xB7') > 0 OR "
        "miRoutItem LIKE '\xC3\x98*' OR miRoutItem LIKE '\xE5\xB1\xB1*'",
        "FROM rTasks WHERE rCat2 = ''", "FROM rTasks WHERE rCat2 IS NULL",
        "FROM rTasks WHERE InStr(RoutItem, '\xC2\xB7') > 0",
        "FROM rTasks WHERE RoutItem LIKE '*|*'",
        "FROM OpenWO WHERE RoutItem LIKE '*|*' OR InStr(RoutItem, '\xC2\xB7') > 0",
        "FROM OpenWO WHERE ReqBy LIKE '*''*' OR InStr(ReqBy, '\xC3\x98') > 0"}) {
    kinds.push_back({files.qtasks, k});
  }
  for (const char* k :
       {"FROM EMPS WHERE EmpName LIKE '*''*'", "FROM EMPS WHERE InStr(EmpName, '\xC2\xB7') > 0",
        "FROM EMPS WHERE InStr(EmpName, '\xE5\xB1\xB1') > 0", "FROM EMPS WHERE EmpClass = ''"}) {
    kinds.push_back({files.users, k});
  }
  kinds.push_back({files.contacts, "FROM Listing WHERE InStr(Company_Name, '|') > 0"});
  kinds.push_back({files.equip, "FROM Equip WHERE e_Desc LIKE '*''*'"});
  kinds.push_back({files.equip, "FROM Equip WHERE e_CostCenter = ''"});
  kinds.push_back({files.inv, "FROM qItems WHERE Item LIKE '*''*'"});
  kinds.push_back({files.qwoc, "FROM WOC WHERE Class IS NULL"});
  kinds.push_back({files.qwoc, "FROM cParts WHERE Part IS NULL"});
  kinds.push_back({files.qtasks, "FROM ResvPending WHERE Part IS NULL"});
  for (const Kind& k : kinds) EXPECT_GT(Count(k.file, "SELECT COUNT(*) " + k.where), 0) << k.where;

  // Every multi-item round has an order in the queue.
  EXPECT_EQ(
      Count(files.qtasks,
            "SELECT COUNT(*) FROM rTasks AS r WHERE r.RoutType = 'MULTIPLE ITEM TASK' AND NOT "
            "EXISTS (SELECT WONum FROM OpenWO AS o WHERE o.RoutNum = r.RoutNum AND "
            "o.ReqApproval = '0')"),
      0);

  // An order that names neither a class nor an individual could not be
  // saved: there is none.
  EXPECT_EQ(Count(files.qtasks,
                  "SELECT COUNT(*) FROM OpenWO WHERE Resp = '0' AND Nz(Class, '') = '' AND "
                  "Nz(AssignTo, '') = '' AND RoutType <> 'MULTIPLE ITEM TASK'"),
            0);

  // Closing entries logged day-first, with days up to 12 and beyond, on
  // the day their orders closed.
  long dayFirst = 0, upTo12 = 0;
  for (const std::string& row :
       test::Rows(files.qwoc,
                  "SELECT c.LogDate, w.CloseDate FROM cAudit AS c, WOC AS w WHERE "
                  "w.WONum = c.WONum")) {
    const std::string logged = row.substr(0, 10), closed = row.substr(row.find('|') + 1);
    const std::string swapped = logged.substr(3, 3) + logged.substr(0, 3) + logged.substr(6);
    if (swapped != closed || logged == closed) continue;
    ++dayFirst;
    upTo12 += std::stoi(logged.substr(0, 2)) <= 12;
  }
  EXPECT_GT(upTo12, 0);
  EXPECT_GT(dayFirst, upTo12);
  EXPECT_LE(dayFirst, s.dayFirstLogRows);

  // Meters read lately hold the stored form; the others the short date an
  // older version wrote, month first here, days of 12 or less among them
  // that read as another day day first.
  const MeterDateForms older = ReadMeterDateForms(files.qtasks, vb::DateOrder::MonthFirst);
  EXPECT_GT(older.count, 0);
  EXPECT_EQ(older.count, s.olderMeterDates);
  EXPECT_GT(older.stored, 0);
  EXPECT_GT(older.otherDayInOtherOrder, 0);
  EXPECT_EQ(older.unread, "");

  // The add-in holds what the lines ask for but for the three orders whose
  // reservations wait.
  const std::string faults = test::ReservationFaults(files.qtasks, files.inv);
  EXPECT_EQ(std::count(faults.begin(), faults.end(), '\n'), 3) << faults;
  for (const std::string& wo :
       test::Rows(files.qtasks,
                  "SELECT DISTINCT WONum FROM ResvPending WHERE WONum IN (SELECT WONum "
                  "FROM OpenWO)"))
    EXPECT_NE(faults.find(wo + " "), std::string::npos) << wo;

  // Less on hand than reserved, for two items at least (a reservation that
  // waits may hold more than there is, too).
  std::map<std::string, double> held, onHand;
  for (const std::string& row : test::Rows(files.inv, "SELECT Item, Qty FROM Reserved"))
    held[row.substr(0, row.rfind('|'))] += std::stod(row.substr(row.rfind('|') + 1));
  for (const std::string& row : test::Rows(files.inv, "SELECT Item, QtyOnHand FROM Inventory"))
    onHand[row.substr(0, row.rfind('|'))] += std::stod(row.substr(row.rfind('|') + 1));
  long shorter = 0;
  for (const auto& [item, qty] : held) shorter += qty > onHand[item];
  EXPECT_GE(shorter, s.shortStockItems);
}

// A day-first site is the same site but for its profile's date order and
// the texts its workstations wrote in that order: the older meter dates
// name the same days day first.
TEST(DemoSite, ADayFirstSiteWritesWhatItsWorkstationsWroteDayFirst) {
  PinnedToday today(vb::DateSerial(2025, 1, 15));
  test::TempDir tmp;
  const host::DemoSite a = admin::MakeDemoSite(tmp / "a", host::DemoSize::Old);
  const host::DemoSite b =
      admin::MakeDemoSite(tmp / "b", {.size = host::DemoSize::Old, .dayFirst = true});
  EXPECT_EQ(a.profile.flags.DateFmt + " " + a.profile.shortDateFormat, "MM/DD/YYYY M/d/yyyy");
  EXPECT_EQ(b.profile.flags.DateFmt + " " + b.profile.shortDateFormat, "DD/MM/YYYY dd/MM/yyyy");

  const DemoFiles fa(a), fb(b);
  const std::string sql = "SELECT LastMeterDate FROM rTasks ORDER BY RoutNum";
  const std::vector<std::string> monthFirst = test::Rows(fa.qtasks, sql);
  const std::vector<std::string> dayFirst = test::Rows(fb.qtasks, sql);
  ASSERT_EQ(monthFirst.size(), dayFirst.size());
  for (size_t i = 0; i < monthFirst.size(); ++i) {
    SCOPED_TRACE(monthFirst[i] + " " + dayFirst[i]);
    if (monthFirst[i].empty() || monthFirst[i].find(':') != std::string::npos) {
      EXPECT_EQ(dayFirst[i], monthFirst[i]);
      continue;
    }
    const auto day = vb::ParseDate(dayFirst[i], vb::DateOrder::DayFirst);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->serial, vb::ParseDate(monthFirst[i], vb::DateOrder::MonthFirst)->serial);
    EXPECT_EQ(dayFirst[i].size(), 10u);
  }
  const MeterDateForms older = ReadMeterDateForms(fb.qtasks, vb::DateOrder::DayFirst);
  EXPECT_EQ(older.count, b.summary.olderMeterDates);
  EXPECT_GT(older.otherDayInOtherOrder, 0);
  EXPECT_EQ(older.unread, "");

  // Nothing else differs.
  for (const fs::path& qtasks : {fa.qtasks, fb.qtasks})
    test::Exec(qtasks, "UPDATE rTasks SET LastMeterDate = ''");
  EXPECT_EQ(Dump(a.folder), Dump(b.folder));
}

TEST(DemoSite, SameSeedAndDayGiveTheSameSite) {
  PinnedToday today(vb::DateSerial(2025, 6, 17));
  test::TempDir tmp;
  const host::DemoSite a = admin::MakeDemoSite(tmp / "a", host::DemoSize::Small, 7);
  const host::DemoSite b = admin::MakeDemoSite(tmp / "b", host::DemoSize::Small, 7);

  const auto dumpA = Dump(a.folder);
  EXPECT_EQ(dumpA, Dump(b.folder));
  EXPECT_EQ(a.profile.constants.databasePassword, b.profile.constants.databasePassword);
  EXPECT_EQ(a.profile.companyLines, b.profile.companyLines);

  // Another seed makes another site: its profile, which the upgrade step is
  // handed before any data is written, already differs.
  struct Stop {};
  host::HostProfile other;
  EXPECT_THROW(host::CreateDemoSite(tmp / "c", host::DemoOptions{host::DemoSize::Small, 8},
                                    [&](const host::HostProfile& p, const host::SiteLayout&) {
                                      other = p;
                                      throw Stop{};
                                    }),
               Stop);
  EXPECT_NE(a.profile.constants.databasePassword, other.constants.databasePassword);
  EXPECT_NE(a.profile.user.FullName, other.user.FullName);
}

// Seconds from day 0 of "MM/DD/YYYY hh:mm:ss am/pm" or "MM/DD/YYYY
// HH:MM:SS"; -1 when the text is neither.
long long Moment(const std::string& text) {
  const long day = Day(text.substr(0, 10));
  int h = 0, m = 0, sec = 0;
  char half[3] = {};
  const int read = std::sscanf(text.c_str() + std::min<size_t>(10, text.size()), " %2d:%2d:%2d %2s",
                               &h, &m, &sec, half);
  if (day < 0 || read < 3) return -1;
  if (read == 4) h = h % 12 + (std::string(half) == "pm" ? 12 : 0);
  return day * 86400LL + h * 3600 + m * 60 + sec;
}

// However late or early in the day a site is made, no activity entry and no
// timespan mark lies after that moment, and each order's entries keep their
// order.
TEST(DemoSite, NothingLiesAfterTheMomentTheSiteIsMade) {
  const vb::Date day = vb::DateSerial(2025, 3, 12);
  for (const int at : {2 * 3600 + 45 * 60, 20, 13 * 3600 + 10 * 60}) {
    test::TempDir tmp;
    const host::DemoSite site = [&] {
      PinnedToday moment(day, at / 86400.0);
      return admin::MakeDemoSite(tmp / "site");
    }();
    const long long now = static_cast<long long>(day.serial) * 86400 + at;
    const fs::path data = site.layout.dataFolder;
    long today = 0;
    std::vector<std::string> ahead, unordered;
    for (const auto& [file, table] :
         {std::pair{data / "QTASKS.MDB", "Ind_Audit"}, std::pair{data / "QWOC.MDB", "cAudit"}}) {
      std::map<std::string, long long> last;  // each order's latest entry so far
      for (const std::string& row :
           test::Rows(file, std::string("SELECT WONum, LogDate, TimeSpan FROM ") + table)) {
        const size_t a = row.find('|'), b = row.find('|', a + 1);
        const long long logged = Moment(row.substr(a + 1, b - a - 1));
        const long long mark = b + 1 < row.size() ? Moment(row.substr(b + 1)) : 0;
        ASSERT_TRUE(logged >= 0 && mark >= 0) << row;
        if (logged > now || mark > now) ahead.push_back(row);
        if (logged < last[row.substr(0, a)]) unordered.push_back(row);
        last[row.substr(0, a)] = logged;
        today += logged / 86400 == now / 86400;
      }
    }
    EXPECT_GT(today, 0) << at;
    EXPECT_EQ(ahead, std::vector<std::string>()) << at;
    EXPECT_EQ(unordered, std::vector<std::string>()) << at;
  }
}

TEST(DemoSite, RefusesToOverwriteAndLeavesNothingWhenItFails) {
  test::TempDir tmp;
  const auto failingUpgrade = [](const host::HostProfile&, const host::SiteLayout&) {
    throw std::runtime_error("upgrade failed");
  };

  // A folder it made is removed again; an empty folder it was given is
  // emptied again.
  EXPECT_THROW(host::CreateDemoSite(tmp / "new", {}, failingUpgrade), std::runtime_error);
  EXPECT_FALSE(fs::exists(tmp / "new"));
  fs::create_directory(tmp / "empty");
  EXPECT_THROW(host::CreateDemoSite(tmp / "empty", {}, failingUpgrade), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(tmp / "empty"));

  // A folder with something in it, or with a site, is not touched.
  test::WriteFile(tmp / "used" / "notes.txt", "mine");
  EXPECT_THROW(host::CreateDemoSite(tmp / "used", {}, nullptr), std::runtime_error);
  EXPECT_EQ(test::ReadFile(tmp / "used" / "notes.txt"), "mine");
  test::WriteFile(host::DemoProfilePath(tmp / "site"), "[Host]\n");
  EXPECT_TRUE(host::DemoSiteExists(tmp / "site"));
  EXPECT_THROW(host::CreateDemoSite(tmp / "site", {}, nullptr), std::runtime_error);
  EXPECT_EQ(test::ReadFile(host::DemoProfilePath(tmp / "site")), "[Host]\n");
}

}  // namespace
