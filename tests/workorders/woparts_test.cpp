// Work-order parts: loading the lines of tasks and orders, the parts
// editor's grid and item list, and saving an order's lines with their
// reservations.
#include "workorders/woparts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/addins.h"
#include "host/automation.h"
#include "support/lookup_site.h"
#include "support/recording_inventory.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "vb/collection.h"
#include "workorders/part_reservations.h"

namespace {

using test::Broken;
using test::Exec;
using test::LookupSite;
using test::Rows;
using Strings = std::vector<std::string>;

const std::string kDot = "\xC2\xB7";

// Open orders 000041 and 000050, the first one being edited.
struct PartsSite : LookupSite {
  explicit PartsSite(test::SiteOptions o = {}) : LookupSite(o) {
    for (const char* wo : {"000041", "000050"})
      Add(site, test::OpenWO{.WONum = wo, .RoutNum = "N/A", .TaskNum = "T1"});
    H().editedWONum = [this] { return editing; };
    H().detailTaskNum = [this] { return task; };
    H().remoteWONum = [this] { return remote; };
  }
  workorders::PartArrays& A() { return p().Get<workorders::PartArrays>(); }
  workorders::PartHooks& H() { return p().Get<workorders::PartHooks>(); }
  void OpenPart(const std::string& wo, const std::string& part, const std::string& qty,
                const std::string& cost, int inv) {
    Add(site, test::WOParts{.WONum = wo,
                            .TaskNum = "T1",
                            .Part = part,
                            .PartQty = qty,
                            .PartCost = cost,
                            .Inventoried = inv});
  }
  Strings OpenParts(const std::string& wo) {
    return Rows(site.qtasks(),
                "SELECT TaskNum, Part, PartQty, PartCost, Inventoried FROM WOParts "
                "WHERE WONum = ? ORDER BY Inventoried, Part",
                {wo});
  }
  Strings Entries() {
    Strings out;
    const workorders::PartArrays& a = A();
    for (int i = 1; i <= a.PartCount; ++i)
      out.push_back(a.PartInv[i] + "|" + a.PartNames[i] + "|" + a.PartQtys[i] + "|" +
                    a.PartCosts[i]);
    return out;
  }
  std::string editing = "000041";
  std::string task = "T1";
  std::string remote;
};

TEST(WorkOrderParts, LoadingByMode) {
  PartsSite f;
  f.OpenPart("000041", " P-1 ", "2", "3.5", 1);
  f.OpenPart("000041", "P-2", "1", "10", 1);
  f.OpenPart("000041", "FREIGHT", "1", "25", 2);
  Add(f.site,
      test::Parts{
          .TaskNum = "T7", .Part = "RAG", .PartQty = "3", .PartCost = "0.5", .Inventoried = 0});
  Add(f.site, test::cParts{.WONum = "000009",
                           .Part = "P-4",
                           .PartQty = "1",
                           .PartCost = vb::Null,
                           .Inventoried = 1});

  workorders::LoadParts(f.p(), "ignored", 1);
  EXPECT_EQ(f.Entries(), (Strings{"1|P-1|2|3.5", "1|P-2|1|10"}));
  f.remote = " 000041 ";
  workorders::LoadParts(f.p(), "", 3);
  EXPECT_EQ(f.A().PartCount, 3);
  workorders::LoadParts(f.p(), "T7", 0);
  EXPECT_EQ(f.Entries(), Strings{"0|RAG|3|0.5"});
  workorders::LoadParts(f.p(), "000009", 2);
  EXPECT_EQ(f.Entries(), Strings{"1|P-4|1|"});
  f.remote = "000009";
  workorders::LoadParts(f.p(), "", 4);
  EXPECT_EQ(f.Entries(), Strings{"1|P-4|1|"});
  EXPECT_TRUE(workorders::LoadParts(f.p(), "NONE", 0));
  EXPECT_EQ(f.A().PartCount, 0);
}

// --- Saving and reserving ---

using Reservations = test::InventoryCalls;
using test::RecordingInventory;

struct ReservingSite : PartsSite {
  explicit ReservingSite(test::SiteOptions o = {}) : PartsSite(o) {
    p().Automation().Register(
        "tarvence.clsMain", [r = reservations] { return std::make_unique<RecordingInventory>(r); });
  }
  std::shared_ptr<Reservations> reservations = std::make_shared<Reservations>();
};

TEST(WorkOrderParts, SavingReplacesThePartsAndKeepsTheCostLines) {
  ReservingSite f;
  f.OpenPart("000041", "P-1", "2", "3.5", 1);
  f.OpenPart("000041", "OLD", "1", "1", 0);
  f.OpenPart("000041", "FREIGHT", "1", "25", 2);
  f.OpenPart("000042", "P-9", "1", "1", 1);
  workorders::PartArrays& a = f.A();
  a.Add("1", "P-1", "3", "3.5");
  a.Add("0", "RAGS", "2", "0.75");
  a.Add("1", "P-2", "1", "10");
  f.editing = " 000041";
  f.task = "t1 ";
  workorders::SaveWOParts(f.p());
  EXPECT_EQ(f.OpenParts("000041"),
            (Strings{"T1|RAGS|2|0.75|0", "T1|P-1|3|3.5|1", "T1|P-2|1|10|1", "T1|FREIGHT|1|25|2"}));
  EXPECT_EQ(f.OpenParts("000042").size(), 1u);
  EXPECT_EQ(f.reservations->calls,
            (Strings{"AddReserved [000041" + kDot + "P-1" + kDot + "3] [000041" + kDot + "P-2" +
                         kDot + "1] month-first " + test::kReservationKey,
                     "Drop"}));
}

TEST(WorkOrderParts, TheSiteFolderGoesToTheInventoryAddInFirst) {
  ReservingSite f;
  f.p().Paths.SiteFolder = "/sites/east";
  f.A().Add("1", "P-1", "1", "2");
  workorders::SaveWOParts(f.p(), "000050", "N/A");
  ASSERT_EQ(f.reservations->calls.size(), 3u);
  EXPECT_EQ(f.reservations->calls[0], std::string("SetOverride /sites/east ") + test::kOverrideKey);
  EXPECT_EQ(f.OpenParts("000050"), Strings{"N/A|P-1|1|2|1"});
}

TEST(WorkOrderParts, NoReservationWithoutInventoryPartsOrReservationSupport) {
  {
    ReservingSite f;
    f.A().Add("0", "RAGS", "1", "1");
    workorders::SaveWOParts(f.p());
    EXPECT_TRUE(f.reservations->calls.empty());
    EXPECT_EQ(f.OpenParts("000041").size(), 1u);
  }
  {
    ReservingSite f;
    f.p().InvResvDLOC = " ";
    f.A().Add("1", "P-1", "1", "1");
    workorders::SaveWOParts(f.p());
    EXPECT_TRUE(f.reservations->calls.empty());
  }
}

TEST(WorkOrderParts, ARefusedReservationIsOnlyLogged) {
  ReservingSite f;
  f.reservations->answer = false;
  f.A().Add("1", "P-1", "1", "1");
  workorders::SaveWOParts(f.p());
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
  EXPECT_NE(f.LogText().find("ERROR: Part Reservation failed on Work Order #000041 (Palveron)"),
            std::string::npos);
  EXPECT_EQ(f.OpenParts("000041").size(), 1u);
}

// The hand-over gives each recorded order and part with the lines stored
// now, whatever the row says: a part holding the separator stays one part,
// a row an older program left names its part in its line only, a part with
// no line left is given back, and an order no longer open is dropped.
TEST(WorkOrderParts, TheRecordedPartsAreHandedOverWithTheLinesStoredNow) {
  ReservingSite f;
  f.OpenPart("000041", "A" + kDot + "B", "1", "1", 1);
  f.OpenPart("000041", "A", "2", "1", 1);
  f.OpenPart("000041", " OIL ", "4", "1", 1);
  f.OpenPart("000041", "OIL", "0.5", "1", 1);
  f.OpenPart("000041", "OIL", "9", "1", 0);
  f.OpenPart("000099", "OIL", "1", "1", 1);
  const std::string line = "000041" + kDot + "A" + kDot + "B" + kDot + "9";
  for (const auto& [wo, part, resv] :
       std::vector<std::tuple<std::string, vb::Variant, std::string>>{
           {"000041", vb::Variant("A" + kDot + "B"), line},
           {"000041", vb::Null, "000041" + kDot + "oil" + kDot + "1"},
           {"000041", vb::Variant("GONE"), "000041" + kDot + "GONE" + kDot + "1"},
           {"000099", vb::Variant("OIL"), "000099" + kDot + "OIL" + kDot + "1"},
           {"000041", vb::Variant("a" + kDot + "b"), line}}) {
    Exec(f.site.qtasks(), "INSERT INTO ResvPending (WONum, Part, ResvLine) VALUES (?, ?, ?)",
         {wo, part, resv});
  }
  const workorders::ReservationHandOver h = workorders::HandOverReservations(f.p());
  EXPECT_TRUE(h.handedOver);
  EXPECT_TRUE(h.allReserved);
  EXPECT_EQ(f.reservations->calls,
            (Strings{"AddReserved [000041" + kDot + "A" + kDot + "B" + kDot + "1] [000041" + kDot +
                         "OIL" + kDot + "4] [000041" + kDot + "OIL" + kDot + "0.5] [000041" + kDot +
                         "GONE" + kDot + "0] month-first " + test::kReservationKey,
                     "Drop"}));
  EXPECT_EQ(Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});

  // Nothing recorded: the add-in is not asked.
  f.reservations->calls.clear();
  EXPECT_TRUE(workorders::HandOverReservations(f.p()).handedOver);
  EXPECT_EQ(f.reservations->calls, Strings{});
}

// With the inventory add-in's own stand-in: the parts are reserved in its
// database, and a part the stock cannot cover is refused and logged.
TEST(WorkOrderParts, TheInventoryAddInReservesThePartsItCanCover) {
  PartsSite f;
  Add(f.site, test::qItems{.Item = "P-1", .Desc = "SEAL", .Cost = "", .Active = "YES"});
  Add(f.site, test::qItems{.Item = "P-2", .Desc = "BELT", .Cost = "", .Active = "YES"});
  Add(f.site,
      test::Inventory{.Item = "P-1", .Warehouse = "MAIN", .StockLoc = "A1", .QtyOnHand = 5.0});
  f.A().Add("1", "P-1", "2", "3");
  workorders::SaveWOParts(f.p());
  EXPECT_EQ(Rows(f.inv(), "SELECT WONum, Item, Qty FROM Reserved"), Strings{"000041|P-1|2"});
  EXPECT_EQ(f.LogText(), "");

  f.A().Add("1", "P-2", "1", "3");
  workorders::SaveWOParts(f.p());
  EXPECT_NE(f.LogText().find("ERROR: Part Reservation failed on Work Order #000041"),
            std::string::npos);
}

// A line the table refuses (a part longer than its column) fails the save,
// which leaves the order's old lines whole.
TEST(WorkOrderParts, AFailedSaveKeepsTheOldParts) {
  ReservingSite f;
  f.OpenPart("000041", "P-1", "2", "3.5", 1);
  f.A().Add("0", "GOOD", "1", "1");
  f.A().Add("0", std::string(80, 'X'), "1", "1");
  f.driver.ExpectMsgBox("PV178 : Update Failed");
  workorders::SaveWOParts(f.p());
  EXPECT_EQ(f.OpenParts("000041"), Strings{"T1|P-1|2|3.5|1"});
  EXPECT_EQ(f.driver.MsgBoxes()[0].Prompt.rfind("Could not update database.\r\n(", 0), 0u);
  EXPECT_NE(f.LogText().find("ERROR: PV178 : Update Failed (Palveron)"), std::string::npos);
  EXPECT_TRUE(f.reservations->calls.empty());
}

// --- The parts editor ---

// Stands for the parts editor frmTools.
class Editor : public ui::Form {
 public:
  explicit Editor(ui::Driver& d) : Form(d, "frmTools") {}
  ui::ComboBox Combo1{this, "Combo1"};
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label Label3{this, "Label3"}, Label4{this, "Label4"}, Label19{this, "Label19"};
  ui::PictureBox Picture2{this, "Picture2"};
  workorders::PartsEditor Controls() {
    return {this, &Combo1, &Flx1, &Label3, &Label4, &Label19, &Picture2};
  }
};

TEST(WorkOrderParts, TheEditorShowsTheLinesWithDescriptionsAndAmounts) {
  PartsSite f;
  Add(f.site, test::qItems{.Item = "P-1", .Desc = " Seal kit ", .Cost = "3.5", .Active = "YES"});
  Add(f.site, test::qItems{.Item = "B-2", .Desc = "Belt", .Cost = "1", .Active = "CON"});
  Add(f.site, test::qItems{.Item = "A-0", .Desc = "Old part", .Cost = "1", .Active = "NO"});
  f.A().Add("1", "P-1", "2", "3.5");
  f.A().Add("0", "RAGS", "3", "1.23456");
  f.A().Add("0", "GLUE", "0.5", "4");
  const ui::PictureBox* logoBox = nullptr;
  f.H().showLogo = [&](ui::PictureBox& box) { logoBox = &box; };
  Editor editor(f.driver);
  editor.Label3.SetCaption("x");
  f.driver.OnModalOnce("frmTools", [&](ui::Form& form) {
    EXPECT_EQ(&form, &editor);
    ui::Unload(form);
  });
  workorders::LoadPartsGrid(f.p(), editor.Controls());

  const ui::FlexGrid& g = editor.Flx1;
  ASSERT_EQ(g.Rows(), 5);
  ASSERT_EQ(g.Cols(), 5);
  auto row = [&](long r) {
    std::string s;
    for (long c = 0; c < 5; ++c) s += (c ? "|" : "") + g.TextMatrix(r, c);
    return s;
  };
  EXPECT_EQ(row(0), "Inv.|Item|Quantity|Cost|Extended Cost");
  EXPECT_EQ(row(1), "YES|P-1 : Seal kit|2|3.50|7.00");
  EXPECT_EQ(row(2), "NO|RAGS|3|1.23456|3.70368");
  EXPECT_EQ(row(3), "NO|GLUE|0.5|4.00|2.00");
  EXPECT_EQ(row(4), "||||");
  EXPECT_EQ(g.ColWidth(1), 3600);
  EXPECT_EQ(g.ColAlignment(0), 2);
  EXPECT_EQ(g.ColAlignment(4), 6);
  EXPECT_EQ(editor.Label19.Caption(), "3");
  EXPECT_EQ(editor.Label3.Caption(), "");
  EXPECT_EQ(logoBox, &editor.Picture2);
  // The item list holds the active items only, by item.
  EXPECT_EQ(editor.Combo1.ListCount(), 2);
  EXPECT_EQ(editor.Combo1.List(0), "B-2 : Belt");
  EXPECT_EQ(editor.Combo1.List(1), "P-1 : Seal kit");
}

TEST(WorkOrderParts, WithoutTheInventoryAddInTheItemListIsLeftAlone) {
  PartsSite f({.addIns = false});
  ui::ComboBox list(nullptr, "Combo1");
  list.AddItem("KEPT");
  workorders::LoadInvPartList(f.p(), &list);
  EXPECT_EQ(list.ListCount(), 1);
}

TEST(WorkOrderParts, FailuresCarryTheirCodes) {
  {
    PartsSite f;
    Broken qtasks(f.site.qtasks());
    f.driver.ExpectMsgBox("PV189 : Retrieval Failure");
    EXPECT_FALSE(workorders::LoadParts(f.p(), "T1", 0));
    f.driver.ExpectMsgBox("PV178 : Update Failed");
    workorders::SaveWOParts(f.p());
  }
  {
    PartsSite f;
    Broken inv(f.inv());
    ui::ComboBox list(nullptr, "Combo1");
    f.driver.ExpectMsgBox("PV181 : Retrieval Failure");
    workorders::LoadInvPartList(f.p(), &list);
    EXPECT_NE(f.LogText().find("ERROR: PV181 : Retrieval Failure (Palveron)"), std::string::npos);
  }
}

}  // namespace
