// DataControl: opening a saved query or SQL on a database file, the grid
// bound to it, refreshing, and the errors of a bad source.
#include "ui/datacontrol.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/error_of.h"
#include "jet/database.h"
#include "jet/recordset.h"
#include "ui/flexgrid.h"
#include "vb/error.h"

namespace {

using ui::DataControl;
using ui::FlexGrid;

// Checks a data control against a real database file: each case names a file and a source, and
// Refresh opens them and fills the grids bound to the control. Errors of a bad source come from
// Refresh, not from the setters. The fixture makes a new file for each case, with a small table
// and a saved query that sorts it, and deletes it afterwards.
class UiDataControl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id make the folder unique, so cases that run at the same
    // time in several processes do not share a file.
    dir_ = std::filesystem::temp_directory_path() /
           ("palveron_datacontrol_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "QTASKS.MDB").string();
    // Leaves an empty file for the Database to open and the statements below to fill.
    std::ofstream(path_).flush();
    jet::Database db(path_);
    db.Execute("CREATE TABLE FailCode (FailCode TEXT(10), FailDesc TEXT(255))");
    db.Execute("INSERT INTO FailCode VALUES ('LEAK', 'FLUID LEAK')");
    // Inserted after LEAK but sorted before it by qryCodes, so finding BRK in grid row 1 shows
    // that the query's order was used.
    db.Execute("INSERT INTO FailCode VALUES ('BRK', Null)");
    db.CreateQueryDef("qryCodes", "SELECT * FROM FailCode ORDER BY FailCode");
  }
  void TearDown() override {
    // Cached databases are closed before their files are deleted, so none stays open on a file
    // that is gone.
    jet::CloseAllCached();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::string path_;
};

// Reads from column 0 on, so an expected row starts with the blank fixed column and the fields
// follow from column 1.
std::vector<std::string> Row(const FlexGrid& g, long r) {
  std::vector<std::string> out;
  for (long c = 0; c < g.Cols(); ++c) out.push_back(g.TextMatrix(r, c));
  return out;
}

TEST_F(UiDataControl, RefreshFillsTheBoundGridWithFieldNamesAndRecords) {
  DataControl Data1(nullptr, "Data1");
  FlexGrid grid(nullptr, "MSFlexGrid1");
  grid.SetDataSource(&Data1);
  EXPECT_EQ(grid.DataSource(), &Data1);
  Data1.SetConnect("MS Access;PWD=secret");
  Data1.SetDatabaseName(path_);
  Data1.SetRecordSource("qryCodes");
  // Makes a row other than 0 current, so that the check after the load can show that it was moved
  // back.
  grid.SetRow(1);
  Data1.Refresh();

  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"", "FailCode", "FailDesc"}));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"", "BRK", ""}));  // Null shows empty
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"", "LEAK", "FLUID LEAK"}));
  EXPECT_EQ(grid.Row(), 0);  // the heading row is current after a load
  EXPECT_EQ(Data1.Recordset().Value("FailCode").asString(), "BRK");

  // A refresh shows what changed meanwhile, and the source may be SQL.
  jet::Database(path_).Execute("DELETE FROM FailCode WHERE FailCode = 'BRK'");
  Data1.SetRecordSource("SELECT FailDesc FROM FailCode");
  Data1.Refresh();
  // One record is left, and the heading makes two rows. The grid also narrows to the single field
  // of the new source.
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"", "FLUID LEAK"}));
  // Numbers and expressions show as their texts.
  Data1.SetRecordSource(
      "SELECT FailCode & '!' AS E, Len(FailDesc) AS N, 1.5 AS D, Null AS Z FROM FailCode");
  Data1.Refresh();
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"", "LEAK!", "10", "1.5", ""}));
}

TEST_F(UiDataControl, ABadSourceLeavesTheControlClosed) {
  DataControl Data1(nullptr, "Data1");
  // There is no recordset before a Refresh has succeeded, hence 91. Below, 3078 stands for a
  // source that the file does not hold and 3024 for a file that does not exist.
  EXPECT_EQ(ErrorOf([&] { Data1.Recordset(); }), 91);
  Data1.SetDatabaseName(path_);
  Data1.SetRecordSource("qryMissing");
  EXPECT_EQ(ErrorOf([&] { Data1.Refresh(); }), 3078);
  EXPECT_FALSE(Data1.IsOpen());
  Data1.SetDatabaseName((dir_ / "NOFILE.MDB").string());
  EXPECT_EQ(ErrorOf([&] { Data1.Refresh(); }), 3024);
}

TEST_F(UiDataControl, ReadOnlyGivesARecordsetThatCannotChange) {
  DataControl Data1(nullptr, "Data1");
  Data1.SetDatabaseName(path_);
  // A plain table name is a valid source too, besides a saved query and SQL.
  Data1.SetRecordSource("FailCode");
  Data1.Refresh();
  EXPECT_TRUE(Data1.Recordset().Updatable());
  Data1.SetReadOnly(true);
  // Opens the recordset again after the flag is set; the check is on this new one.
  Data1.Refresh();
  EXPECT_FALSE(Data1.Recordset().Updatable());
}

TEST_F(UiDataControl, EitherSideMayGoFirst) {
  // This grid outlives Data1, while the other one is destroyed before it. Each side must therefore
  // drop its pointer to the other when it goes, or the one that remains would hold a dangling
  // pointer.
  auto grid = std::make_unique<FlexGrid>(nullptr, "MSFlexGrid1");
  {
    DataControl Data1(nullptr, "Data1");
    auto other = std::make_unique<FlexGrid>(nullptr, "MFG1");
    grid->SetDataSource(&Data1);
    other->SetDataSource(&Data1);
    other.reset();  // the grid goes first
    Data1.SetDatabaseName(path_);
    Data1.SetRecordSource("qryCodes");
    Data1.Refresh();
    // The destroyed grid took itself off the list, so Refresh filled only the one that remains.
    EXPECT_EQ(Data1.BoundGrids().size(), 1u);
  }  // then the control
  EXPECT_EQ(grid->DataSource(), nullptr);
  EXPECT_EQ(grid->Rows(), 3);  // what was shown stays
}

}  // namespace
