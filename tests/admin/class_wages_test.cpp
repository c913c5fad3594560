// Class wages: the stored and shown forms of a wage, the wage boxes' keys,
// the classes offered for a new association, and the changes with their
// messages and log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/frmClassCost.h"
#include "core/settings.h"
#include "support/lookup_site.h"
#include "support/rows.h"
#include "ui/testing.h"

namespace {

// The administration window as the user has it open.
frmAdmin& ClassWagesTestAdmin(core::Program& p) {
  frmAdmin& a = p.Form<frmAdmin>();
  // A test can open the wages window twice, and the second round finds this form already up, so
  // Show runs only when it is needed.
  if (!a.Visible()) a.Show();
  return a;
}

using Rows = std::vector<std::string>;
using ui::testing::Click;

TEST(ClassWages, StoredInTheShortestFormShownWithTwoDecimals) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
  };
  // Reading stops at the first character that cannot continue the number: "12.3x4" keeps 12.3, and
  // "abc", with no digits at all, becomes 0.
  const Case cases[] = {{"15.50", "15.5", "15.50"},  {"007", "7", "7.00"},
                        {"20", "20", "20.00"},       {".5", "0.5", "0.50"},
                        {"12.3x4", "12.3", "12.30"}, {"abc", "0", "0.00"},
                        {"0.00", "0", "0.00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(admin::StoredWage(c.typed), c.stored) << c.typed;
    EXPECT_EQ(admin::ShownWage(admin::StoredWage(c.typed)), c.shown) << c.typed;
  }
}

struct WageSite : test::LookupSite {
  WageSite() {
    // The trailing blank and mixed case are deliberate: they feed the later check that the offered
    // names read ELEC and PAINT.
    for (const char* c : {"MECH", "elec ", "Paint"}) test::Add(site, test::uClass{.Class = c});
    // Only MECH gets a wage, which leaves one association to list and two classes to offer.
    test::Exec(site.qmparm(), "INSERT INTO ClassWage (ClassName, AvgWage) VALUES ('MECH', '20')");
  }
  Rows Wages() {
    return test::Rows(site.qmparm(), "SELECT ClassName, AvgWage FROM ClassWage ORDER BY ClassName");
  }
  // The handler has to be registered before the click, because the click is what brings up the
  // modal window. Each `inside` ends by clicking Command2.
  void Open(std::function<void(frmClassCost&)> inside) {
    driver.OnModalOnce<frmClassCost>(std::move(inside));
    Click(ClassWagesTestAdmin(p()).Command4);
  }
};

int ClassWagesTestCount(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one character after each hit, so overlapping matches would count too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ClassWages, AddChangeAndDeleteAssociations) {
  WageSite f;
  f.Open([&](frmClassCost& w) {
    EXPECT_EQ(w.List1.ListCount(), 1);
    EXPECT_TRUE(w.Text4.Locked());
    EXPECT_EQ(w.Text4.Text(), "0.00");

    // Only unwaged classes are offered, trimmed and in capitals.
    f.driver.OnModalOnce<frmAddCost>([&](frmAddCost& add) {
      ASSERT_EQ(add.Combo1.ListCount(), 2);
      EXPECT_EQ(add.Combo1.List(0), "ELEC");
      EXPECT_EQ(add.Combo1.List(1), "PAINT");
      // The zero box count below also covers the opening of both windows, as no message has been
      // expected so far.
      Click(add.Command4);  // no class: only the focus moves
      EXPECT_EQ(f.driver.MsgBoxes().size(), 0u);
      ui::testing::Pick(add.Combo1, "ELEC");
      ui::testing::Type(add.Text4, "-1a5.5.0");  // the minus, the letter, the second point refused
      EXPECT_EQ(add.Text4.Text(), "15.50");
      f.driver.ExpectMsgBox("Association created.");
      // Enter in the wage box does the adding; no button is clicked.
      ui::testing::PressKey(add.Text4, ui::vbKeyReturn);
    });
    Click(w.Command10);
    EXPECT_EQ(w.Text4.Text(), "");
    EXPECT_EQ(w.List1.ListCount(), 2);

    ui::testing::Pick(w.List1, "MECH");
    EXPECT_FALSE(w.Text4.Locked());
    EXPECT_EQ(w.Text4.Text(), "20.00");
    // SetText puts the text in whole, without the keystrokes that Type sends, so the leading zeros
    // reach the save and come back as 7.00.
    w.Text4.SetText("007");
    f.driver.ExpectMsgBox("Wage change successful.");
    Click(w.Command21);
    EXPECT_EQ(w.Text4.Text(), "7.00");

    w.Text4.SetText("-3");  // pasted: refused
    f.driver.ExpectMsgBox("Average wage cannot be a negative value.");
    Click(w.Command21);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Value");
    Click(w.Command2);
  });
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  // MECH stays at 7, so the refused -3 left the stored wage alone.
  EXPECT_EQ(f.Wages(), (Rows{"ELEC|15.5", "MECH|7"}));
  const std::string log = f.site.HostLogText();
  // One line for two attempts at a change: neither the refused one nor the added association logs
  // this text.
  EXPECT_EQ(ClassWagesTestCount(log, "Updated Cost Association: "), 1);
  EXPECT_NE(log.find("Updated Cost Association: MECH = 7.00 (Palveron)"), std::string::npos);

  // Deleted without a question and, with confirmations bypassed, without a
  // message; the class is offered again.
  f.p().Get<core::Settings>().QuietMode = true;
  // The driver's list still holds the first round's boxes, so silence is judged by an unchanged
  // count.
  const size_t boxes = f.driver.MsgBoxes().size();
  f.Open([&](frmClassCost& w) {
    ui::testing::Pick(w.List1, "ELEC");
    ui::testing::PressKey(w.List1, ui::vbKeyDelete);
    EXPECT_EQ(w.List1.ListCount(), 1);
    EXPECT_EQ(w.Text4.Text(), "");
    f.driver.OnModalOnce<frmAddCost>([&](frmAddCost& add) {
      EXPECT_EQ(add.Combo1.ListCount(), 2);
      Click(add.Command2);
    });
    Click(w.Command10);
    Click(w.Command2);
  });
  EXPECT_EQ(f.driver.MsgBoxes().size(), boxes);
  EXPECT_EQ(f.Wages(), Rows{"MECH|7"});
}

TEST(ClassWages, AnUnreadableTableReportsItsCode) {
  WageSite f;
  // Broken only after the fixture has inserted its wage row, and before the window opens and reads
  // the table.
  test::Broken parameters(f.site.qmparm());
  f.driver.ExpectMsgBox("PV154 : Retrieval Failure");
  // The window still opens after the failed read, so the handler must close it.
  f.Open([&](frmClassCost& w) { Click(w.Command2); });
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV154 : Retrieval Failure"), std::string::npos);
}

}  // namespace
