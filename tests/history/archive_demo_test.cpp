// On the demo site: the history of the first year is archived through the
// window, and the archive opened in the viewer lists what QWOC lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "history/frmArchive.h"
#include "history/frmArchiveViewer.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace {

namespace fs = std::filesystem;
using ui::testing::Click;

// The table name is joined into the SQL text, so pass only fixed names; Count(*) gives one row,
// even for an empty table.
long Count(const fs::path& file, const std::string& table) {
  return std::stol(test::Rows(file, "SELECT Count(*) FROM " + table).at(0));
}

TEST(HistoryArchiveOnTheDemoSite, TheArchiveAndQwocTogetherHoldTheHistory) {
  test::DemoProgramFixture f;
  const fs::path qwoc = f.site.qwoc();
  const char* tables[] = {"WOC", "cParts", "cAttach", "cAudit"};
  std::map<std::string, long> before;
  for (const char* t : tables) before[t] = Count(qwoc, t);
  // A date serial counts days, so this is 365 days before the program's today.
  const vb::Date cutOff{vb::Today().serial - 365};
  const std::string stored = vb::Format(vb::Variant(cutOff), "mm/dd/yyyy");

  // Both answers are queued before the window opens, in the order the boxes appear.
  f.driver.ExpectMsgBox("Ready to Archive", ui::vbYes);
  f.driver.ExpectMsgBox("Success");
  f.driver.OnModalOnce<frmArchive>([&](frmArchive& w) {
    w.Text1.SetText(stored);
    w.Text3.SetText(stored);
    Click(w.Command4);
    Click(w.Command2);
  });
  history::ShowArchive(f.p());
  const std::string question = f.driver.MsgBoxes().at(0).Prompt;
  // "There are " is 10 characters long, so the number starts at index 10 and runs to the next
  // space: "There are 250 work orders" gives 250.
  const long moved = std::stol(question.substr(10, question.find(' ', 10) - 10));
  // Some orders must move and some must stay, or the sums below would hold even if nothing had
  // been split.
  EXPECT_GT(moved, 100);
  EXPECT_LT(moved, before["WOC"]);

  fs::path archive;
  // The file's name holds the time of the run, so it is found by its prefix; rfind from position 0
  // matches only at the start.
  for (const auto& e : fs::directory_iterator(f.site.dataFolder()))
    if (e.path().filename().string().rfind("WO_ARCHIVE_", 0) == 0) archive = e.path();
  ASSERT_FALSE(archive.empty());
  // A lost row would lower the sum and a row left in both files would raise it.
  for (const char* t : tables) EXPECT_EQ(Count(archive, t) + Count(qwoc, t), before[t]) << t;
  // The question counts WOC rows, not distinct numbers, so it can be compared with the table
  // directly.
  EXPECT_EQ(Count(archive, "WOC"), moved);
  EXPECT_EQ(test::Rows(qwoc, "SELECT WONum FROM WOC WHERE StoredDate(CloseDate) < ?",
                       {vb::Variant(cutOff)}),
            std::vector<std::string>{});

  f.driver.ExpectFileDialog(archive.string());
  f.driver.OnModalOnce<frmArchiveViewer>([&](frmArchiveViewer& w) {
    Click(w.Command1);
    Click(w.Command4);
    // The viewer must list as many orders as the question announced.
    EXPECT_EQ(w.Label51.Caption(), std::to_string(moved));
    EXPECT_GT(w.List2.ListCount(), 10);
    Click(w.Command2);
  });
  history::ShowArchiveViewer(f.p());
}

}  // namespace
