// The inventory, equipment and contact add-in stand-ins on their own
// database files: item views, part reservations, stock checks and
// consumption, and the site override.
#include <gtest/gtest.h>

#include <fstream>

#include "host/siblings.h"
#include "host_fixtures.h"
#include "jet/database.h"
#include "ui/headless_gtest.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace {

using host::InventoryStandIn;

// The two UTF-8 bytes of the middle dot, which separates the fields of a reservation line.
const std::string kDot = "\xC2\xB7";

// Line("000101", "SEAL-7", "1") gives the three fields with a dot between them. AddReserved puts a
// further dot and a reason behind a line it hands back.
std::string Line(const std::string& wo, const std::string& part, const std::string& qty) {
  return wo + kDot + part + kDot + qty;
}

class HostSiblings : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so cached databases are closed while the folder still
  // exists.
  void TearDown() override { jet::CloseAllCached(); }

  // A database file made of the given statements.
  void MakeDb(const std::filesystem::path& path, std::initializer_list<std::string> sql) {
    std::filesystem::create_directories(path.parent_path());
    // Leaves an empty file at the path for the Database to open, and closes it again at the end of
    // the statement.
    std::ofstream(path).flush();
    jet::Database db(path.string());
    // Run in the order given, so a table has to be created before rows go into it.
    for (const std::string& s : sql) db.Execute(s);
  }

  // The tests count on these amounts: 5 bearings over two warehouses (3 in MAIN, 2 in EAST) and 1
  // seal. The filter is a known item without a stock row, so it is short rather than unknown.
  void MakeInventory(const std::filesystem::path& folder) {
    MakeDb(folder / "qInvm.mdb",
           {"CREATE TABLE qItems (Item TEXT(70), [Desc] TEXT(100), Cost TEXT(20), Active TEXT(5))",
            "CREATE TABLE Inventory (Item TEXT(70), Warehouse TEXT(50), StockLoc TEXT(50), "
            "QtyOnHand DOUBLE)",
            "INSERT INTO qItems VALUES ('BRG-6204', 'Bearing 6204', '12.50', 'YES')",
            "INSERT INTO qItems VALUES ('SEAL-7', 'Pump seal', '40.00', 'YES')",
            "INSERT INTO qItems VALUES ('FLT-1', 'Air filter', '5.00', 'YES')",
            "INSERT INTO Inventory VALUES ('BRG-6204', 'MAIN', 'A1', 3)",
            "INSERT INTO Inventory VALUES ('BRG-6204', 'EAST', 'B2', 2)",
            "INSERT INTO Inventory VALUES ('SEAL-7', 'MAIN', 'A2', 1)"});
  }

  std::shared_ptr<const host::HostProfile> ProfileWith(const std::string& section) {
    return host_test::SharedProfile(host_test::Profile(section));
  }

  InventoryStandIn Inventory() {
    return InventoryStandIn(ProfileWith("\n[Inventory]\nProgramFolder = /a/inv\nDataFolder = " +
                                        (dir / "inv").string() + "\nVersion = Version 2.0\n"),
                            &driver);
  }

  // Reserved quantities as "order part qty" lines, sorted.
  std::vector<std::string> Reservations(const std::filesystem::path& folder) {
    jet::Database db((folder / "qInvm.mdb").string());
    // The fixed order lets the tests compare the whole list at once.
    jet::Recordset rs =
        db.OpenRecordset("SELECT WONum, Item, Qty FROM Reserved ORDER BY WONum, Item");
    std::vector<std::string> out;
    for (; !rs.Eof(); rs.MoveNext()) {
      out.push_back(vb::CStr(rs.Value(0)) + " " + vb::CStr(rs.Value(1)) + " " +
                    vb::CStr(rs.Value(2)));
    }
    return out;
  }

  // Reads the first row without asking whether there is one, so the part must have a stock row in
  // that warehouse.
  double OnHand(const std::string& item, const std::string& warehouse) {
    jet::Database db((dir / "inv" / "qInvm.mdb").string());
    jet::Recordset rs =
        db.OpenRecordset("SELECT QtyOnHand FROM Inventory WHERE Item = ? AND Warehouse = ?",
                         {vb::Variant(item), vb::Variant(warehouse)});
    return vb::CDbl(rs.Value(0));
  }

  host_test::TempDir dir;
  ui::TestDriver driver;
};

TEST_F(HostSiblings, InventoryRegistersItsVersionAndShowsItems) {
  MakeInventory(dir / "inv");
  InventoryStandIn inv = Inventory();
  vb::Collection reg = inv.Register();
  ASSERT_EQ(reg.Count(), 2);
  EXPECT_EQ(reg.Item(2).asString(), "Version 2.0");

  // Announced before the call, as iView shows its box while it runs.
  driver.ExpectMsgBox("Inventory Item");
  // Lower case finds the part that is stored in upper case.
  EXPECT_TRUE(inv.iView("brg-6204"));
  ASSERT_EQ(driver.MsgBoxes().size(), 1u);
  const std::string& shown = driver.MsgBoxes()[0].Prompt;
  EXPECT_NE(shown.find("Desc: Bearing 6204"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Stock: WH: EAST - SL: B2, on hand 2"), std::string::npos) << shown;
  EXPECT_FALSE(inv.iView("NO-SUCH-PART"));
  // Still the one box from before: an unknown part is answered by the return value alone.
  EXPECT_EQ(driver.MsgBoxes().size(), 1u);
}

TEST_F(HostSiblings, AddReservedReservesWhatStockCoversAndHandsBackTheRest) {
  MakeInventory(dir / "inv");
  InventoryStandIn inv = Inventory();
  bool monthFirst = true;
  // The two bearing lines add up to 3 of 5, and the seal takes the only one. The other four fail
  // in four ways: unknown part, no stock, no number, and no separators at all.
  std::vector<std::string> list = {
      Line("000101", "BRG-6204", "2"),  Line("000101", "SEAL-7", "1"),
      Line("000101", "brg-6204", "1"),  // the same part again: 3 in all
      Line("000101", "NOPE-1", "1"),    Line("000101", "FLT-1", "1"),
      Line("000101", "SEAL-7x", "abc"), "000101 BRG-6204 1",
  };
  // False means that some line was refused, not that nothing was done: the good lines are stored
  // all the same.
  EXPECT_FALSE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  // The list is both input and output. The refused lines stay in their order with a reason added,
  // and the reserved ones are gone.
  EXPECT_EQ(list, (std::vector<std::string>{
                      Line("000101", "NOPE-1", "1") + kDot + "The part is not in the inventory.",
                      Line("000101", "FLT-1", "1") + kDot + "Short: 0 available.",
                      Line("000101", "SEAL-7x", "abc") + kDot +
                          "The quantity is not a number of zero or more.",
                      "000101 BRG-6204 1" + kDot + "The line is not order, part and quantity.",
                  }));
  // One row per order and part: 2 and 1 have become 3, under the inventory's own spelling of the
  // part.
  EXPECT_EQ(Reservations(dir / "inv"),
            (std::vector<std::string>{"000101 BRG-6204 3", "000101 SEAL-7 1"}));

  // Another order gets only what the first one left.
  list = {Line("000102", "BRG-6204", "3")};
  // 5 in stock less the 3 held by order 000101 leaves 2, so a request for 3 is refused as a whole
  // rather than filled in part.
  EXPECT_FALSE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  EXPECT_EQ(list, std::vector<std::string>{Line("000102", "BRG-6204", "3") + kDot +
                                           "Short: 2 available."});
  list = {Line("000102", "BRG-6204", "2")};
  EXPECT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  EXPECT_EQ(list, std::vector<std::string>{Line("000102", "BRG-6204", "2")})
      << "a good list comes back as it was";

  // Saving an order again replaces its reservations instead of adding to them.
  list = {Line("000101", "BRG-6204", "3"), Line("000101", "SEAL-7", "1")};
  // Adding up would give 6 bearings and 2 seals for this order. Its own earlier reservation does
  // not count against it either, or 3 more would not fit beside the 2 of order 000102.
  EXPECT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  EXPECT_EQ(
      Reservations(dir / "inv"),
      (std::vector<std::string>{"000101 BRG-6204 3", "000101 SEAL-7 1", "000102 BRG-6204 2"}));

  // A quantity of 0 gives the part back, whether or not the inventory still
  // knows it; a negative one is refused.
  list = {Line("000101", "SEAL-7", "0"), Line("000101", "GONE-1", "0")};
  // The seal's row goes away. The order's bearings are not in this list and keep their 3, so only
  // parts that are named change.
  EXPECT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  list = {Line("000102", "BRG-6204", "-1")};
  EXPECT_FALSE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  EXPECT_EQ(Reservations(dir / "inv"),
            (std::vector<std::string>{"000101 BRG-6204 3", "000102 BRG-6204 2"}));

  // A wrong key reserves nothing and hands every line back.
  list = {Line("000103", "FLT-1", "1")};
  EXPECT_FALSE(inv.AddReserved(list, monthFirst, "RSV4M9"));
  EXPECT_EQ(list, std::vector<std::string>{Line("000103", "FLT-1", "1") + kDot +
                                           "The reservation key is not valid."});
  // The two rows from before are still there, and none was added for order 000103.
  EXPECT_EQ(Reservations(dir / "inv").size(), 2u);
}

TEST_F(HostSiblings, ConsumptionTakesReservedPartsOutOfStock) {
  MakeInventory(dir / "inv");
  InventoryStandIn inv = Inventory();
  bool monthFirst = true;
  // 4 bearings are more than either warehouse holds, so consumption has to draw on both.
  std::vector<std::string> list = {Line("000201", "BRG-6204", "4"), Line("000201", "SEAL-7", "1")};
  ASSERT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  // An empty text means that the stock covers the order; otherwise the text is the reason.
  EXPECT_EQ(inv.CheckAvailQuantity("000201", host_test::kReservationKey, true), "");
  EXPECT_NE(inv.CheckAvailQuantity("000201", "wrong!", true), "");
  EXPECT_FALSE(inv.ConsumeParts("000201", "wrong!", true, "Ada Byron"));

  // Stock taken away meanwhile: the check gives the reason, consumption refuses.
  {
    jet::Database db((dir / "inv" / "qInvm.mdb").string());
    db.Execute("UPDATE Inventory SET QtyOnHand = 0 WHERE Item = 'SEAL-7'");
  }
  EXPECT_EQ(inv.CheckAvailQuantity("000201", host_test::kReservationKey, true),
            "Part SEAL-7: 1 needed, 0 available.");
  // The bearings alone could have been taken, but one short part stops the whole order, so the
  // stock is never left half consumed.
  EXPECT_FALSE(inv.ConsumeParts("000201", host_test::kReservationKey, true, "Ada Byron"));
  EXPECT_EQ(OnHand("BRG-6204", "MAIN"), 3) << "a refused consumption changes nothing";
  {
    jet::Database db((dir / "inv" / "qInvm.mdb").string());
    db.Execute("UPDATE Inventory SET QtyOnHand = 1 WHERE Item = 'SEAL-7'");
  }

  ASSERT_TRUE(inv.ConsumeParts("000201", host_test::kReservationKey, true, "Ada Byron"));
  // The 4 bearings come first from EAST (2, now 0) and then from MAIN (3 less 2 leaves 1).
  EXPECT_EQ(OnHand("BRG-6204", "EAST"), 0);  // EAST comes before MAIN
  EXPECT_EQ(OnHand("BRG-6204", "MAIN"), 1);
  EXPECT_EQ(OnHand("SEAL-7", "MAIN"), 0);
  {
    jet::Database db((dir / "inv" / "qInvm.mdb").string());
    // Each warehouse drawn on has its own row, with the quantity taken there and the user's name.
    jet::Recordset rs = db.OpenRecordset(
        "SELECT Warehouse, Qty, UserName FROM InvTrans WHERE Item = 'BRG-6204' ORDER BY Warehouse");
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      rows.push_back(vb::CStr(rs.Value(0)) + " " + vb::CStr(rs.Value(1)) + " " +
                     vb::CStr(rs.Value(2)));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"EAST 2 Ada Byron", "MAIN 2 Ada Byron"}));
  }

  // Asked again (a hand-over cut short after the consumption), it takes
  // nothing more.
  ASSERT_TRUE(inv.ConsumeParts("000201", host_test::kReservationKey, true, "Ada Byron"));
  EXPECT_EQ(OnHand("BRG-6204", "MAIN"), 1);
  EXPECT_EQ(OnHand("SEAL-7", "MAIN"), 0);

  // A wrong key deletes nothing; the next call still finds the reservations, which consumption has
  // left in place.
  EXPECT_FALSE(inv.DeleteReserved("000201", "wrong!", "Ada Byron"));
  EXPECT_TRUE(inv.DeleteReserved("000201", host_test::kReservationKey, "Ada Byron"));
  EXPECT_TRUE(Reservations(dir / "inv").empty());
  // Quantities may be fractions: two halves fit the one bearing that is left in MAIN.
  list = {Line("000202", "BRG-6204", "0.5"), Line("000203", "BRG-6204", "0.5")};
  ASSERT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  // "*" stands for all orders, so the reservations of both go in one call.
  EXPECT_TRUE(inv.DeleteReserved("*", host_test::kReservationKey, "Ada Byron"));
  EXPECT_TRUE(Reservations(dir / "inv").empty());
}

// Only a reservation that grows is checked against the stock; one kept at
// its quantity is left as it was.
TEST_F(HostSiblings, LoweringAReservationIsNeverShort) {
  MakeInventory(dir / "inv");
  InventoryStandIn inv = Inventory();
  bool monthFirst = true;
  // Takes the whole stock of 5, so that any stock lost afterwards leaves the reservation larger
  // than what is there.
  std::vector<std::string> list = {Line("000301", "BRG-6204", "5")};
  ASSERT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  {
    jet::Database db((dir / "inv" / "qInvm.mdb").string());
    // MAIN drops from 3 to 1, which makes 3 in all with the 2 in EAST.
    db.Execute("UPDATE Inventory SET QtyOnHand = 1 WHERE Item = 'BRG-6204' AND Warehouse = 'MAIN'");
    // A mark on the row: a later save that rewrites the reservation would replace it.
    db.Execute("UPDATE Reserved SET ReservedBy = 'EARLIER'");
  }
  list = {Line("000301", "BRG-6204", "5")};
  EXPECT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  list = {Line("000301", "BRG-6204", "6")};
  // 6 is more than the 5 already held, so now the stock counts. The 3 available are the full
  // stock, without the order's own reservation taken off.
  EXPECT_FALSE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  EXPECT_EQ(list, std::vector<std::string>{Line("000301", "BRG-6204", "6") + kDot +
                                           "Short: 3 available."});
  {
    jet::Database db((dir / "inv" / "qInvm.mdb").string());
    jet::Recordset rs = db.OpenRecordset("SELECT Qty, ReservedBy FROM Reserved");
    // Neither the save at the same quantity nor the refused one has touched the row, or the mark
    // would be gone.
    EXPECT_EQ(vb::CStr(rs.Value(0)) + " " + vb::CStr(rs.Value(1)), "5 EARLIER");
  }
  list = {Line("000301", "BRG-6204", "2")};
  EXPECT_TRUE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  EXPECT_EQ(Reservations(dir / "inv"), std::vector<std::string>{"000301 BRG-6204 2"});
}

TEST_F(HostSiblings, InventoryWorksOnTheSiteAfterAnOverride) {
  MakeInventory(dir / "inv");
  MakeDb(dir / "site" / "qInvm.mdb",
         {"CREATE TABLE qItems (Item TEXT(70), [Desc] TEXT(100))",
          // An older file without the stock column: the add-in adds it.
          "CREATE TABLE Inventory (Item TEXT(70), Warehouse TEXT(50), StockLoc TEXT(50))",
          "INSERT INTO qItems VALUES ('SITE-ONLY', 'Site part')",
          "INSERT INTO Inventory VALUES ('SITE-ONLY', 'S', 'S1')"});
  InventoryStandIn inv = Inventory();
  inv.SetOverride((dir / "site").string(), host_test::kOverrideKey);
  EXPECT_EQ(inv.DLOC(), (dir / "site").string());
  bool monthFirst = false;
  std::vector<std::string> list = {Line("000301", "SITE-ONLY", "1")};
  EXPECT_FALSE(inv.AddReserved(list, monthFirst, host_test::kReservationKey));
  // The part is known at the site, and the stock column that was added holds no amount for it,
  // which counts as 0.
  EXPECT_EQ(list[0], Line("000301", "SITE-ONLY", "1") + kDot + "Short: 0 available.");
  driver.ExpectMsgBox("Inventory Item");
  EXPECT_TRUE(inv.iView("SITE-ONLY"));
  // The bearing exists in the first folder only, so not finding it shows that the site's file is
  // the one being read.
  EXPECT_FALSE(inv.iView("BRG-6204"));
}

TEST_F(HostSiblings, EquipmentAndContactViewers) {
  MakeDb(dir / "eq" / "qEInfo.mdb",
         {"CREATE TABLE Equip (e_ID TEXT(50), e_Desc TEXT(100), e_Location TEXT(50))",
          "INSERT INTO Equip VALUES ('P-7', 'Feed pump', 'Hall 2')"});
  // The company and its contact person belong together through the number V100, held as
  // vendor_number in one table and vnum in the other.
  MakeDb(
      dir / "ct" / "qMatrix.mdb",
      {"CREATE TABLE Listing (Company_Name TEXT(100), City TEXT(50), vendor_number TEXT(20))",
       "CREATE TABLE matrix_q (vnum TEXT(20), [e-mail] TEXT(100), Name TEXT(50), Title TEXT(50))",
       "INSERT INTO Listing VALUES ('Acme Service', 'Springfield', 'V100')",
       "INSERT INTO matrix_q VALUES ('V100', 'joe@acme.invalid', 'Joe Tech', 'Technician')"});
  auto profile = ProfileWith(
      "\n[Equipment]\nProgramFolder = /a/eq\nDataFolder = " + (dir / "eq").string() +
      "\n[Contacts]\nProgramFolder = /a/ct\nDataFolder = " + (dir / "ct").string() + "\n");
  host::EquipmentStandIn equipment(profile, &driver);
  host::ContactStandIn contacts(profile, &driver);

  driver.ExpectMsgBox("Equipment Item");
  EXPECT_TRUE(equipment.iView("p-7"));
  EXPECT_NE(driver.MsgBoxes().back().Prompt.find("e_Desc: Feed pump"), std::string::npos);
  EXPECT_FALSE(equipment.iView("P-8"));

  driver.ExpectMsgBox("Contact");
  // Found by company name without regard to case; further down the same record is found by its
  // number with the name left empty.
  EXPECT_TRUE(contacts.cView("", "ACME SERVICE"));
  EXPECT_NE(
      driver.MsgBoxes().back().Prompt.find("Contact: Joe Tech, Technician <joe@acme.invalid>"),
      std::string::npos)
      << driver.MsgBoxes().back().Prompt;
  driver.ExpectMsgBox("Contact");
  EXPECT_TRUE(contacts.cView("V100", ""));
  EXPECT_FALSE(contacts.cView("", "Nobody Inc"));
  // Blank search terms match nothing, rather than the first record.
  EXPECT_FALSE(contacts.cView(" ", " "));
  // One box for the equipment and two for the contact; the searches that found nothing showed
  // none.
  EXPECT_EQ(driver.MsgBoxes().size(), 3u);

  // A data folder without the database is an error, not a missing record.
  equipment.SetOverride((dir / "empty").string(), host_test::kOverrideKey);
  EXPECT_THROW(equipment.iView("P-7"), vb::Error);
}

}  // namespace
