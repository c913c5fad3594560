// The custom categories window: names and switches from tRoutineHdr, the
// allowed values with their blank first entry, the order's values, the
// read-only opening from the main window's marker, and the save in one
// statement that keeps a value no longer allowed when its list is left
// alone.
#include "workorders/frmORMsg.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/processes.h"
#include "core/frmMain.h"
#include "core/settings.h"
#include "support/rows.h"
#include "support/start_site.h"

namespace {

struct CatSite : test::StartSite {
  CatSite() {
    test::Exec(site.qtasks(),
               "UPDATE tRoutineHdr SET rHeader = 'Area', rEnabled = '1' WHERE rHdrType = '1'");
    test::Exec(site.qtasks(),
               "UPDATE tRoutineHdr SET rHeader = 'Shift', rEnabled = '0' WHERE rHdrType = '2'");
    test::Exec(site.qtasks(),
               "UPDATE tRoutineHdr SET rHeader = ' Crew ', rEnabled = '1' WHERE rHdrType = '3'");
    for (const char* v : {"NORTH", "O'NEIL YARD"}) {
      test::Exec(site.qtasks(), "INSERT INTO tRtLookup1 (tLookup1) VALUES (?)", {v});
    }
    test::Exec(site.qtasks(), "INSERT INTO tRtLookup3 (tLookup3) VALUES ('DAY')");
    test::Add(site, test::OpenWO{.WONum = "006001",
                                 .ReqApproval = "0",
                                 .rCat1 = "O'NEIL YARD",
                                 .rCat2 = "GONE",
                                 .rCat3 = "RETIRED",
                                 .rCat4 = "",
                                 .RtOR = "0"});
    Start();
  }
  std::string Cats() {
    return test::Rows(site.qtasks(), "SELECT rCat1, rCat2, rCat3, rCat4 FROM OpenWO")[0];
  }
};

std::vector<std::string> Entries(const ui::ComboBox& c) {
  std::vector<std::string> e;
  for (int i = 0; i < c.ListCount(); ++i) e.push_back(c.List(i));
  return e;
}

TEST(CustomCategories, TheMarkerOpensThemReadOnly) {
  CatSite f;
  frmMain& m = f.p().Form<frmMain>();
  EXPECT_TRUE(m.picOR.Visible());
  f.driver.OnModalOnce<frmORMsg>([&](frmORMsg& w) {
    EXPECT_EQ(w.Label2.Caption(), "Area:");
    EXPECT_TRUE(w.Combo1.Enabled());
    EXPECT_EQ(w.Label3.Caption(), "Custom Field (2):");
    EXPECT_FALSE(w.Combo2.Enabled());
    EXPECT_EQ(w.Label4.Caption(), "Crew:");
    EXPECT_EQ(Entries(w.Combo1), (std::vector<std::string>{" ", "NORTH", "O'NEIL YARD"}));
    EXPECT_EQ(w.Combo1.Text(), "O'NEIL YARD");
    // A value since removed from the allowed values shows no choice.
    EXPECT_EQ(w.Combo3.ListIndex(), -1);
    EXPECT_TRUE(w.Combo1.Locked());
    EXPECT_FALSE(w.Command21.Visible());
    EXPECT_EQ(w.lblWO.Caption(), "006001");
    ui::Unload(w);
  });
  m.picOR.Fire(m.picOR.DblClick);
}

TEST(CustomCategories, AnEmptyHeaderTableDisablesEveryList) {
  CatSite f;
  test::Exec(f.site.qtasks(), "DELETE FROM tRoutineHdr");
  f.driver.OnModalOnce<frmORMsg>([&](frmORMsg& w) {
    for (int n = 0; n < 4; ++n) {
      EXPECT_FALSE(w.List(n).Enabled()) << n;
      EXPECT_EQ(w.Caption(n).Caption(), "Custom Field (" + std::to_string(n + 1) + "):");
    }
    EXPECT_EQ(w.Combo1.Text(), "O'NEIL YARD");
    ui::Unload(w);
  });
  workorders::LoadWOCustomCats(f.p(), "006001", 0);
}

TEST(CustomCategories, SaveWritesTheFourValuesAndKeepsAValueLeftAlone) {
  CatSite f;
  f.driver.OnModalOnce<frmORMsg>([&](frmORMsg& w) {
    EXPECT_FALSE(w.Combo1.Locked());
    EXPECT_TRUE(w.Command21.Visible());
    w.Combo1.SetListIndex(1);  // NORTH
    w.Combo4.SetListIndex(0);  // the blank entry
    f.driver.ExpectMsgBox("Changes saved successfully.");
    w.Command21.Fire(w.Command21.Click);
    EXPECT_FALSE(w.IsLoaded());
  });
  workorders::LoadWOCustomCats(f.p(), "006001", 1);
  EXPECT_EQ(f.Cats(), "NORTH|GONE|RETIRED| ");

  // CNFBYP saves without the message; a failing save keeps the window open
  // and writes nothing.
  f.p().Get<core::Settings>().QuietMode = true;
  test::ExecRaw(
      f.site.qtasks(),
      "CREATE TRIGGER refuse BEFORE UPDATE ON OpenWO BEGIN SELECT RAISE(ABORT, 'no'); END");
  f.driver.OnModalOnce<frmORMsg>([&](frmORMsg& w) {
    w.Combo3.SetListIndex(1);
    f.driver.ExpectMsgBox("PV307 : Update Failed");
    w.Command21.Fire(w.Command21.Click);
    EXPECT_TRUE(w.IsLoaded());
    ui::Unload(w);
  });
  workorders::LoadWOCustomCats(f.p(), "006001", 1);
  EXPECT_EQ(f.Cats(), "NORTH|GONE|RETIRED| ");
}

// Two workstations with the window open on the same order: a value one of
// them saved stays unless the other changed the same category, and then
// the other is refused with the category named and its window kept open.
TEST(CustomCategories, TwoWorkstationsKeepEachOthersValues) {
  using Pick = std::function<void(frmORMsg&)>;
  auto area = [](int i) -> Pick { return [i](frmORMsg& w) { w.Combo1.SetListIndex(i); }; };
  const Pick crew = [](frmORMsg& w) { w.Combo3.SetListIndex(1); };  // DAY
  struct Case {
    const char* name;
    Pick first, second;
    const char* refused;
    const char* cats;
  } cases[] = {
      {"area, then crew", area(1), crew, "", "NORTH|GONE|DAY|"},
      {"area by both", area(1), area(0), "Area", "NORTH|GONE|RETIRED|"},
      {"the same area by both", area(1), area(1), "", "NORTH|GONE|RETIRED|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatSite f;
    f.p().Get<core::Settings>().QuietMode = true;
    f.driver.OnModalOnce<frmORMsg>([&](frmORMsg& w) {
      const int other = test_processes::AsAnotherWorkstation([&] {
        c.first(w);
        w.Command21.Fire(w.Command21.Click);
        return w.IsLoaded() ? 1 : 0;
      });
      ASSERT_EQ(other, 0);
      c.second(w);
      if (*c.refused) {
        f.driver.ExpectMsgBox(
            "Another user changed the categories of this work order after you "
            "opened it: " +
            std::string(c.refused) +
            ". Close the window and open the order again to see the changes.");
      }
      w.Command21.Fire(w.Command21.Click);
      EXPECT_EQ(w.IsLoaded(), *c.refused != 0);
      if (w.IsLoaded()) ui::Unload(w);
    });
    workorders::LoadWOCustomCats(f.p(), "006001", 1);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Cats(), c.cats);
  }
}

}  // namespace
