// The multi-item associations window: the entry rules as one table, the
// round trip of OK, save and load, and the window opened only to look.
#include <gtest/gtest.h>

#include "routines/frmMIRoutine.h"
#include "routines/routine_load.h"
#include "routine_site.h"

namespace {

using test::Add;
using Strings = std::vector<std::string>;
const std::string kDot = "\xC2\xB7";

std::string Dotted(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& s : parts) out += (out.empty() ? "" : kDot) + s;
  return out;
}

struct AssocSite : test::RoutineItemsSite {
  AssocSite() {
    Add(site, test::Equip{.e_ID = "PUMP-01", .e_Desc = "Feed pump", .e_DateRetired = ""});
    Add(site, test::Listing{.Company_Name = "ACME SERVICES"});
  }
  // The associations window over a new multi-item routine that holds
  // `lines`; `act` runs in it, then `after` in the routine window.
  void InWindow(const std::vector<routines::AssocLine>& lines,
                const std::function<void(frmMIRoutine&)>& act,
                const std::function<void(frmAddRoutine&)>& after = {}) {
    NewRoutine("000099");
    RoutineSite::InWindow([&](frmAddRoutine& r) {
      ui::testing::Pick(r.Combo3, test::kMultiItemTask);
      r.SetAssociations(lines);
      if (!canSave) r.Command4.SetEnabled(false);
      driver.OnModalOnce<frmMIRoutine>([&](frmMIRoutine& w) {
        act(w);
        if (!w.IsUnloaded()) ui::Unload(w);
      });
      ui::testing::Click(r.Command10);
      if (after) after(r);
    });
  }
  bool canSave = true;
  Strings Lines() {
    Strings out;
    for (int i = 0; i < Window().List1.ListCount(); ++i) out.push_back(Window().List1.List(i));
    return out;
  }
};

void InHouse(frmMIRoutine& w, const std::string& item, const std::string& hours,
             const std::string& minutes) {
  w.Option4.SetValue(true);
  w.Combo10.SetText(item);
  w.Combo6.SetText("MECHANIC");
  w.Text9.SetText(hours);
  w.Text10.SetText(minutes);
}

TEST(Associations, EntryRules) {
  AssocSite f;
  f.InWindow({}, [&](frmMIRoutine& w) {
    EXPECT_EQ(w.Label51.Caption(), "0");
    // 2 h 5 min is 125 minutes.
    InHouse(w, "PUMP-01 : FEED PUMP", "2", "5");
    ui::testing::Click(w.Command1);
    EXPECT_EQ(w.Flx1.TextMatrix(1, 4), "125 MINUTES");
    EXPECT_EQ(w.Flx1.TextMatrix(1, 3), Dotted({"IH", "MECHANIC", "", "NONE", "1"}));
    // The same item, type and side again is refused.
    f.driver.ExpectMsgBox("Association Exists");
    ui::testing::Click(w.Command1);
    EXPECT_EQ(w.Label51.Caption(), "1");
    // The same item contracted is accepted; exactly one minute says MINUTE.
    w.Option3.SetValue(true);
    w.Combo8.SetText("ACME SERVICES");
    w.Text9.SetText("0");
    w.Text10.SetText("1");
    ui::testing::Click(w.Command1);
    EXPECT_EQ(w.Flx1.TextMatrix(2, 4), "1 MINUTE");
    EXPECT_EQ(w.Flx1.TextMatrix(2, 3), Dotted({"CW", "ACME SERVICES", "0.00", "NONE"}));
    EXPECT_EQ(w.Label51.Caption(), "2");
    // The blank last row ignores Update and Remove.
    w.Flx1.SetRow(3);
    ui::testing::Click(w.Command6);
    ui::testing::Click(w.Command3);
    EXPECT_EQ(w.Flx1.Rows(), 4);
    // Selecting the one-minute row reads it back.
    w.Flx1.SetRow(2);
    EXPECT_EQ(w.Text9.Text(), "0");
    EXPECT_EQ(w.Text10.Text(), "1");
    EXPECT_TRUE(w.Option3.Value());
    // Removing the first renumbers the rest.
    w.Flx1.SetRow(1);
    ui::testing::Click(w.Command3);
    EXPECT_EQ(w.Flx1.TextMatrix(1, 0), "1");
    EXPECT_EQ(w.Flx1.TextMatrix(1, 1) + "|" + w.Flx1.TextMatrix(1, 4), "EQUIPMENT|1 MINUTE");
    EXPECT_EQ(w.Label51.Caption(), "1");
  });
}

TEST(Associations, ContractorRefusesTheFieldSeparator) {
  AssocSite f;
  f.InWindow({}, [&](frmMIRoutine& w) {
    w.Option3.SetValue(true);
    ui::testing::Type(w.Combo8, "a" + kDot + "b|c'd");
    EXPECT_EQ(w.Combo8.Text(), "ABCD");
  });
}

// OK gives back the associations the routine save stores; the load
// rebuilds them, and the routine window's list shows each as one line.
TEST(Associations, RoundTripThroughOkSaveAndLoad) {
  AssocSite f;
  routines::AssocLine in, out;
  in.type = "EQUIPMENT", in.item = "PUMP-01", in.cls = "MECHANIC", in.ihCostC = "NONE";
  in.staffQty = "2", in.estTime = "90";
  out.type = "CONTACT", out.item = "ACME SERVICES", out.contracted = true;
  out.contractor = "ACME SERVICES", out.rateHR = "45.00", out.conCostC = "NONE";
  out.estTime = "120";
  const std::vector<routines::AssocLine> lines = {in, out};
  const Strings shown = {
      Dotted({"EQUIPMENT", "PUMP-01", "IH", "MECHANIC", "", "NONE", "2", "90"}),
      Dotted({"CONTACT", "ACME SERVICES", "CW", "ACME SERVICES", "45.00", "NONE", "120"})};
  f.InWindow(
      lines,
      [&](frmMIRoutine& w) {
        EXPECT_EQ(w.Flx1.TextMatrix(1, 2), "PUMP-01 : Feed pump");
        EXPECT_EQ(w.Flx1.TextMatrix(2, 4), "120 MINUTES");
        ui::testing::Click(w.Command4);
      },
      [&](frmAddRoutine& r) {
        EXPECT_EQ(r.associations, lines);
        EXPECT_EQ(f.Lines(), shown);
        EXPECT_EQ(r.Label51.Caption(), "2");
        r.Text2.SetText("03/15/2024");
        r.Text22.SetText("03/15/2024");
        ui::testing::Click(r.Command4);
        EXPECT_TRUE(r.IsUnloaded());
      });
  ASSERT_TRUE(routines::LoadRoutine(f.p(), "000099"));
  EXPECT_EQ(f.Window().associations, lines);
  EXPECT_EQ(f.Lines(), shown);
}

TEST(Associations, AWindowThatMayNotSaveOpensToLookOnly) {
  AssocSite f;
  f.canSave = false;
  f.InWindow({}, [&](frmMIRoutine& w) {
    for (ui::CommandButton* b : {&w.Command1, &w.Command6, &w.Command3, &w.Command4})
      EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_TRUE(w.Command2.Enabled());
  });
}

}  // namespace
