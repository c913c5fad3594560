// Long work's progress text while one statement holds the work: it says
// what the statement reads for as long as the work's own text stays as it
// was, and the work's text again once that moves or the statement ends.
#include "ui/busy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_files.h"
#include "jet/database.h"
#include "ui/headless_driver.h"
#include "vb/error.h"
#include "vb/text_list.h"

namespace {

TEST(UiBusyWork, WhileAStatementHoldsTheWorkTheProgressSaysWhatItReads) {
  test_files::TempDir dir;
  const std::string path = (dir / "woc.mdb").string();
  std::ofstream(path).close();
  jet::Database db(path);
  db.Execute("CREATE TABLE WOC (N LONG)");
  db.Execute("CREATE TABLE Other (N LONG)");
  db.Execute("INSERT INTO WOC (N) VALUES (1)");
  for (int i = 0; i < 9; ++i) db.Execute("INSERT INTO WOC (N) SELECT N + 1 FROM WOC");
  db.Execute("INSERT INTO Other SELECT N FROM WOC");

  ui::HeadlessDriver driver;
  std::vector<std::string> texts;
  driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
    if (progress && (texts.empty() || texts.back() != progress->text))
      texts.push_back(progress->text);
    return false;
  });
  long lines = 3;
  ui::BusyWork busy(driver, "Report", [&] { return std::to_string(lines) + " lines so far"; });
  busy.SetReading([](const std::vector<std::string>& tables) {
    return tables.front() == "WOC" ? std::string("closed work orders") : std::string();
  });
  const auto count = [&](const std::string& sql) {
    jet::Recordset rs = db.OpenRecordset(sql);
    return rs.Value(0);
  };

  // A sort of a whole table, the count standing still meanwhile.
  busy.Step();
  count("SELECT Count(*) FROM WOC a, WOC b WHERE a.N < b.N");
  busy.Step();
  EXPECT_EQ(texts, (std::vector<std::string>{"3 lines so far", "Reading closed work orders...",
                                             "3 lines so far"}));

  // A statement of tables without words keeps the count.
  texts.clear();
  count("SELECT Count(*) FROM Other a, Other b WHERE a.N < b.N");
  EXPECT_EQ(texts, std::vector<std::string>{"3 lines so far"});

  // Lines written from the statement's rows as they come: the count shows
  // as soon as it moves.
  texts.clear();
  db.ForEachRow("SELECT a.N FROM WOC a, WOC b WHERE a.N = b.N", {}, [&](const jet::RowView&) {
    ++lines;
    busy.Step();
  });
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), std::to_string(lines) + " lines so far");
  EXPECT_LE(std::count(texts.begin(), texts.end(), "Reading closed work orders..."), 1);
}

// After the Cancel, the work's store goes back a piece at a time while the
// work ends, and the windows have their events between the pieces, with
// the progress window closed.
TEST(UiBusyWork, ACancelledWorkHasItsEventsWhileWhatItReadGoesBack) {
  ui::HeadlessDriver driver;
  int shown = 0, afterCancel = 0;
  driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
    if (!progress) return ++afterCancel, false;
    return ++shown, true;
  });
  bool cancelled = false;
  try {
    ui::BusyWork busy(driver, "Report", [] { return std::string("Working..."); });
    vb::TextList read;
    for (int i = 0; i < 200000; ++i) read.push_back(std::string(100, 'x'));
    ASSERT_GT(read.BlockBytes(), size_t{16} << 20);
    busy.Step();
  } catch (const vb::Cancelled&) {
    cancelled = true;
  }
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(shown, 1);
  EXPECT_GT(afterCancel, 1);
  EXPECT_EQ(driver.BusyWindowsClosed(), 1);
}

// A window's own progress beside the work gives way to the progress
// window: shown until that opens, hidden while it shows, back while a
// question closes it; without long work it is the window's alone. Ended
// first, the work leaves it to the window.
TEST(UiBusyWork, AWindowsOwnProgressGivesWayToTheProgressWindow) {
  ui::HeadlessDriver driver;
  std::vector<bool> told;
  {
    ui::OwnProgress alone(driver, [&](bool shown) { told.push_back(shown); });
    alone.Show(true);
    alone.Show(false);
  }
  EXPECT_EQ(told, (std::vector<bool>{true, false}));

  told.clear();
  bool windowShows = false;
  driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
    windowShows = progress != nullptr;
    return false;
  });
  std::optional<ui::BusyWork> busy;
  busy.emplace(driver, "Exporting to Excel", [] { return std::string("12 rows written"); });
  ui::OwnProgress percent(driver, [&](bool shown) { told.push_back(shown); });
  percent.Show(true);
  EXPECT_TRUE(percent.Shown());
  busy->Step();
  EXPECT_TRUE(windowShows);
  EXPECT_FALSE(percent.Shown());
  busy->Step();  // told once, as the window opened
  {
    ui::Driver::Question question(driver);
    EXPECT_TRUE(percent.Shown());
  }
  busy->Step();
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
  busy.reset();
  percent.Show(true);
  EXPECT_TRUE(percent.Shown());
}

}  // namespace
