// Each move killed at every point of its run (each statement, and each
// write, truncation and deletion of a file), or failing at each of its
// statements: the order is found whole in exactly one place, a killed move
// then completes once, and a failing one leaves both files as they were and
// ends in its own report.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "common/kill_points.h"
#include "history/close_from_log.h"
#include "jet/database.h"
#include "jet/error.h"
#include "support/kill_every_point.h"
#include "transfer_site.h"
#include "ui/constants.h"

namespace {

namespace fs = std::filesystem;
using test::Rows;
using test::Strings;
using test::TransferSite;

struct MoveCase {
  const char* name;  // as the statement hook names the move
  std::function<void(TransferSite&)> prepare;
  std::function<void(TransferSite&)> run;
  const char* code;
  const char* sentence;
};

// The order with history rows of its number to replace, a variable routine
// and a running timespan, so that every statement of every move runs.
void Prepare(TransferSite& f) {
  f.S().QuietMode = true;
  f.S().TimespanOn = true;
  f.S().IndLogging = true;
  f.p().InvResvDLOC.clear();
  f.Order("000041");
  test::Exec(f.site.qtasks(), "UPDATE OpenWO SET RVariable = '1', TSActive = 'Y'");
  Add(f.site, test::OpenWO{.WONum = "000043",
                           .RoutNum = "000020",
                           .RoutType = "EQUIPMENT",
                           .RoutItem = "PUMP-7",
                           .TSActive = "A"});
  Add(f.site, test::Ind_Audit{.WONum = "000041",
                              .AccountID = "E7",
                              .LogDate = "03/20/2025",
                              .CmpMin = "0",
                              .Downtime = "0",
                              .TimeMark = "START"});
  Add(f.site, test::rTasks{.RoutNum = "000012", .RoutStart = "03/01/2025"});
  Add(f.site,
      test::WOC{.WONum = "000041", .TaskDesc = "earlier", .CloseType = "0", .ReqApproval = "0"});
  Add(f.site, test::cParts{.WONum = "000041", .Part = "OLD", .Inventoried = 0});
}

// The order logged on two items of its routine's lines, for the close from
// the activity log.
void PrepareLogged(TransferSite& f) {
  Prepare(f);
  f.LogItems("000041");
}

void PrintTo(const MoveCase& move, std::ostream* os) {
  *os << move.name;
}

const MoveCase kMoves[] = {
    {"close", Prepare,
     [](TransferSite& f) { history::CloseWOCore(f.p(), "000041", "", f.Day(2025, 3, 20)); },
     "PV199", "Could not update database."},
    {"skip", Prepare,
     [](TransferSite& f) { history::SkipWO(f.p(), "000041", "", f.Day(2025, 3, 20)); }, "PV198",
     "Could not update database."},
    {"delete", Prepare, [](TransferSite& f) { history::DeleteWO(f.p(), "000041"); }, "PV197",
     "Could not update database."},
    {"re-open",
     [](TransferSite& f) {
       Prepare(f);
       history::CloseWOCore(f.p(), "000041", "", f.Day(2025, 3, 20));
     },
     [](TransferSite& f) { history::ReopenWO(f.p(), "000041"); }, "PV330",
     "Could not re-open workorder."},
    {"close from log", PrepareLogged,
     [](TransferSite& f) { history::CloseWOFromLog(f.p(), "000041", {}); }, "PV363",
     "Could not update database."},
};

// A move's site: commits wait until the files are on disk, as the program's
// always do (the tests' quick writes make SQLite commit two files one after
// the other); the re-open's message is answered.
struct CrashSite : TransferSite {
  CrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(true);
    driver.OnMsgBox([](const ui::MsgBoxCall& box) -> std::optional<int> {
      if (box.Title == "Success") return ui::vbOK;
      return std::nullopt;
    });
  }
  ~CrashSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(false);
  }
};

// Every row of the tables a move touches, each table's rows sorted.
Strings Snapshot(TransferSite& f) {
  Strings out;
  auto add = [&](const fs::path& file, const char* table) {
    Strings rows = Rows(file, std::string("SELECT * FROM ") + table);
    std::sort(rows.begin(), rows.end());
    for (const std::string& r : rows) out.push_back(std::string(table) + ": " + r);
  };
  for (const char* t : {"OpenWO", "WOParts", "WOAttach", "Ind_Audit", "oMultiItem", "rTasks"})
    add(f.site.qtasks(), t);
  for (const char* t : {"WOC", "cParts", "cAudit", "cAttach"}) add(f.site.qwoc(), t);
  jet::CloseAllCached();
  return out;
}

// The data files as prepared, kept beside the data folder.
struct Saved {
  explicit Saved(TransferSite& f) : f_(f), dir_(f.site.root() / "saved") {
    jet::CloseAllCached();
    fs::create_directories(dir_);
    for (const char* name : {"QTASKS.MDB", "QWOC.MDB"})
      fs::copy_file(f.site.dataFolder() / name, dir_ / name);
  }
  // Back to the prepared files, without the journals a killed run left.
  void Restore() {
    jet::CloseAllCached();
    for (const auto& entry : fs::directory_iterator(f_.site.dataFolder()))
      if (entry.path().filename() != "QMPARM.MDB") fs::remove(entry.path());
    for (const char* name : {"QTASKS.MDB", "QWOC.MDB"})
      fs::copy_file(dir_ / name, f_.site.dataFolder() / name);
  }
  TransferSite& f_;
  fs::path dir_;
};

// The move's site prepared, its files saved and their rows noted.
class TransferCrash : public testing::TestWithParam<MoveCase> {
 protected:
  TransferCrash() : move(GetParam()) {
    move.prepare(f);
    saved = std::make_unique<Saved>(f);
    before = Snapshot(f);
  }
  const MoveCase& move;
  CrashSite f;
  std::unique_ptr<Saved> saved;
  Strings before;
};

TEST_P(TransferCrash, AKilledMoveLeavesTheOrderWholeInOnePlace) {
  move.run(f);
  const Strings after = Snapshot(f);
  ASSERT_NE(before, after);

  ASSERT_NO_FATAL_FAILURE(test::RunKilledAtEveryPoint(
      [&] {
        history::SetMoveStatementHook(
            [](const char*, int, std::string_view) { kill_points::Reached(); });
        move.run(f);
        return true;
      },
      [&] { saved->Restore(); }, 10,
      [&](long point) {
        const Strings found = Snapshot(f);
        ASSERT_TRUE(found == before || found == after) << "point " << point;
        if (found == before) {
          move.run(f);
          ASSERT_EQ(Snapshot(f), after) << "point " << point;
        }
      }));
  EXPECT_EQ(Snapshot(f), after);
}

TEST_P(TransferCrash, AFailingStatementLeavesBothFilesAndEndsInTheReport) {
  int statements = 0;
  history::SetMoveStatementHook([&](const char* name, int n, std::string_view) {
    if (std::string(name) == move.name) statements = std::max(statements, n);
  });
  move.run(f);
  ASSERT_GT(statements, 5);

  for (int k = 1; k <= statements; ++k) {
    SCOPED_TRACE(k);
    saved->Restore();
    f.events.clear();
    history::SetMoveStatementHook([&](const char* name, int n, std::string_view) {
      if (n == k && std::string(name) == move.name)
        throw jet::Error(3218, "Could not update; currently locked.");
    });
    const std::string title = std::string(move.code) + " : Update Failed";
    f.driver.ExpectMsgBox(title);
    move.run(f);
    history::SetMoveStatementHook(nullptr);
    EXPECT_EQ(Snapshot(f), before);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, title);
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
              std::string(move.sentence) + "\r\n(" + f.p().LastErrText + ")");
    EXPECT_NE(f.p().LastErrText.find("3218"), std::string::npos);
    const std::string log = f.LogText();
    EXPECT_EQ(log.substr(log.rfind("ERROR: ")), "ERROR: " + title + " (Palveron)\n");
    // The delete's notice went out once, before its attempts.
    EXPECT_EQ(f.events, std::string(move.name) == "delete" ? Strings{"deleted 000041"} : Strings{});
  }
  history::SetMoveStatementHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moves, TransferCrash, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                           std::string name = info.param.name;
                           name.erase(std::remove_if(name.begin(), name.end(),
                                                     [](char c) { return c == '-' || c == ' '; }),
                                      name.end());
                           return name;
                         });

}  // namespace
