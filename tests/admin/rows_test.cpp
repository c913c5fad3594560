// The tests' row builders against the schema an upgraded site has: each
// aggregate names its table's columns in their stored order, and a row
// binds only the fields it sets.
#include "support/rows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "jet/database.h"
#include "support/upgraded_site.h"

namespace {

// Compares a row type with the real table by name and position. A default-constructed Row is
// enough, because Fields() lists its fields even when none is set. A column that is added, renamed
// or moved on one side only makes the vectors differ.
template <class Row>
void ExpectTheTablesColumns(const std::filesystem::path& file) {
  std::vector<std::string> fields;
  for (const test::RowField& f : Row{}.Fields()) fields.push_back(f.name);
  std::vector<std::string> columns;
  for (const jet::FieldDef& d : jet::Database(file.string()).GetTableDef(Row::kTable).Fields)
    columns.push_back(d.Name);
  // The table name goes into the message because one test checks many tables and the failing line
  // here is the same for all of them.
  EXPECT_EQ(fields, columns) << Row::kTable;
}

// One upgraded site serves all the checks, since they only read table definitions. A new row type
// needs its own line here, with the file that holds its table.
TEST(TestRows, EachTableHasItsColumnsInStoredOrder) {
  test::UpgradedProgramFixture f;
  const test::Site& s = f.site;
  const auto users = s.userDbFolder() / "q_udat.mdb";
  const auto inv = s.addInDataFolder("Inventory") / "qInvm.mdb";
  ExpectTheTablesColumns<test::OpenWO>(s.qtasks());
  ExpectTheTablesColumns<test::WOParts>(s.qtasks());
  ExpectTheTablesColumns<test::WOAttach>(s.qtasks());
  ExpectTheTablesColumns<test::Ind_Audit>(s.qtasks());
  ExpectTheTablesColumns<test::oMultiItem>(s.qtasks());
  ExpectTheTablesColumns<test::qTasks>(s.qtasks());
  ExpectTheTablesColumns<test::rTasks>(s.qtasks());
  ExpectTheTablesColumns<test::rMultiItem>(s.qtasks());
  ExpectTheTablesColumns<test::Parts>(s.qtasks());
  ExpectTheTablesColumns<test::Attach>(s.qtasks());
  ExpectTheTablesColumns<test::BypassOC>(s.qtasks());
  ExpectTheTablesColumns<test::MetTypes>(s.qtasks());
  ExpectTheTablesColumns<test::tPrior>(s.qtasks());
  ExpectTheTablesColumns<test::PrefVar>(s.qtasks());
  ExpectTheTablesColumns<test::NotifyRules>(s.qtasks());
  ExpectTheTablesColumns<test::RRNotify>(s.qtasks());
  ExpectTheTablesColumns<test::tTypeApprv>(s.qtasks());
  ExpectTheTablesColumns<test::OverrideListing>(s.qtasks());
  ExpectTheTablesColumns<test::tType>(s.qtasks());
  ExpectTheTablesColumns<test::RCFAReq>(s.qtasks());
  ExpectTheTablesColumns<test::WOApprovers>(s.qtasks());
  ExpectTheTablesColumns<test::WOC>(s.qwoc());
  ExpectTheTablesColumns<test::cParts>(s.qwoc());
  ExpectTheTablesColumns<test::cAttach>(s.qwoc());
  ExpectTheTablesColumns<test::cAudit>(s.qwoc());
  ExpectTheTablesColumns<test::eKeys>(s.qmparm());
  ExpectTheTablesColumns<test::ClassWage>(s.qmparm());
  ExpectTheTablesColumns<test::EMPS>(users);
  ExpectTheTablesColumns<test::usites>(users);
  ExpectTheTablesColumns<test::uClass>(users);
  ExpectTheTablesColumns<test::uMultiClass>(users);
  ExpectTheTablesColumns<test::qSites>(s.siteDbFolder() / "q_sdat.mdb");
  ExpectTheTablesColumns<test::Equip>(s.addInDataFolder("Equipment") / "qEInfo.mdb");
  ExpectTheTablesColumns<test::qItems>(inv);
  ExpectTheTablesColumns<test::Inventory>(inv);
  ExpectTheTablesColumns<test::Listing>(s.addInDataFolder("Contacts") / "qMatrix.mdb");
}

TEST(TestRows, ARowBindsOnlyTheFieldsItSets) {
  test::UpgradedProgramFixture f;
  // The apostrophes check that a text value arrives unchanged, which it would not if it were
  // pasted between single quotes in the SQL.
  Add(f.site, test::OpenWO{.WONum = "000041", .TaskDesc = "O'Neil's pump", .Priority = 1});
  EXPECT_EQ(
      test::Rows(f.site.qtasks(),
                 "SELECT WONum, TaskDesc, Priority, IsNull(DueOn), IsNull(wStat) FROM OpenWO"),
      std::vector<std::string>{"000041|O'Neil's pump|1|-1|-1"});
  // A row with no field set has nothing to insert, and Add must refuse it instead of storing a
  // blank record.
  EXPECT_THROW(Add(f.site, test::OpenWO{}), std::logic_error);
}

}  // namespace
