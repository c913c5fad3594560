// The skip and delete dialogs: the override panel, the delayed Yes, the
// order removed meanwhile, and the skip or deletion a confirmation runs.
#include <gtest/gtest.h>

#include <string>

#include "history/frmDeleteSI.h"
#include "history/frmSkipSI.h"
#include "transfer_site.h"
#include "vb/format.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;

struct DialogSite : TransferSite {
  DialogSite() { Order("000041"); }
  std::string Shown(vb::Date d) { return vb::Format(vb::Variant(d), p().Flags.DateFmt); }
};

TEST(SkipDialog, ThePanelAndTheNameAndDateItGives) {
  for (const bool override : {false, true}) {
    SCOPED_TRACE(override);
    DialogSite f;
    f.p().UserOverride = override;
    f.driver.OnModalOnce<frmSkipSI>([&](frmSkipSI& d) {
      EXPECT_EQ(d.Height(), override ? 3675 : 3075);
      EXPECT_EQ(d.Picture14.Visible(), override);
      EXPECT_EQ(d.Label1.Caption().rfind("You are about to skip work order #000041.\r\n", 0), 0u);
      if (override) {
        d.Combo12.SetText("LEE PARK");
        d.Label10.SetCaption(f.Shown(f.Day(2025, 3, 14)));
      }
      d.Command1_Click();
    });
    f.driver.ExpectMsgBox("Work Order successfully skipped.");
    EXPECT_TRUE(history::SkipWithDialog(f.p(), " 000041 "));
    EXPECT_EQ(f.WOCColumn("000041", "CloseType, ClosedBy, CloseDate"),
              Strings{override ? "1|LEE PARK|03/14/2025" : "1|Dana Reyes|03/20/2025"});
  }
}

TEST(DeleteDialog, YesShowsAfterThreeSeconds) {
  DialogSite f;
  f.driver.OnModalOnce<frmDeleteSI>([&](frmDeleteSI& d) {
    EXPECT_FALSE(d.Command1.Visible());
    f.driver.AdvanceTime(2999);
    EXPECT_FALSE(d.Command1.Visible());
    f.driver.AdvanceTime(1);
    EXPECT_TRUE(d.Command1.Visible());
    d.Command1_Click();
  });
  f.driver.ExpectMsgBox("Work Order successfully deleted.");
  EXPECT_TRUE(history::DeleteWithDialog(f.p(), "000041"));
  EXPECT_EQ(f.Open("000041"), Strings{});
}

// No, and Yes on an order another workstation removed meanwhile: nothing
// changes.
TEST(ClosingDialogs, NoAndARemovedOrderChangeNothing) {
  for (const bool skip : {false, true}) {
    for (const bool removed : {false, true}) {
      SCOPED_TRACE(std::string(skip ? "skip" : "delete") + (removed ? " removed" : " no"));
      DialogSite f;
      Add(f.site, test::OpenWO{.WONum = "000042"});
      const Strings before = f.Open("000042");
      auto answer = [&](auto& d) {
        if (!removed) return d.Command2_Click();
        test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = '000041'");
        d.Command1_Click();
      };
      if (removed)
        f.driver.ExpectMsgBox(
            "Another user has already closed this work order. Please refresh your listing.");
      bool done = false;
      if (skip) {
        f.driver.OnModalOnce<frmSkipSI>([&](frmSkipSI& d) { answer(d); });
        done = history::SkipWithDialog(f.p(), "000041");
      } else {
        f.driver.OnModalOnce<frmDeleteSI>([&](frmDeleteSI& d) { answer(d); });
        done = history::DeleteWithDialog(f.p(), "000041");
      }
      EXPECT_FALSE(done);
      EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
      EXPECT_FALSE(f.p().IfLoaded<frmSkipSI>() || f.p().IfLoaded<frmDeleteSI>());
      EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Count(*) FROM WOC"), Strings{"0"});
      EXPECT_EQ(f.Open("000042"), before);
      EXPECT_TRUE(f.events.empty());
    }
  }
}

}  // namespace
