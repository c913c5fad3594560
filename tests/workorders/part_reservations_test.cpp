// The part reservations of a save that stored its lines but could not hand
// them to the inventory add-in: the save is a save, the user is told only
// that the reservation waits, and a later hand-over gives the add-in the
// sum of the stored lines.
#include <gtest/gtest.h>

#include <string>

#include "core/startup.h"
#include "jet/database.h"
#include "lines_site.h"
#include "ui/constants.h"

namespace max_test {
namespace {

const std::string kEarlierBolt = "BOLT-9|2|EARLIER", kEarlierSeal = "SEAL-9|1|EARLIER";

// The parts editor of the in-house order, `act` done in it, then OK.
void SaveParts(LinesSite& f, const ToolsAct& act) {
  f.Edit(kInHouse, [&](frmMax& w) {
    f.driver.OnModalOnce<frmTools>([&](frmTools& t) {
      act(t);
      Click(t.Command1);
      EXPECT_FALSE(f.p().Visible<frmTools>());
      if (f.p().Visible<frmTools>()) Click(t.Command2);
    });
    Click(w.Command14);
  });
}

// Another program holds the add-in's file locked past every attempt of the
// save (two, each waiting a tenth of a second for the lock).
TEST(PartReservations, ASaveWhoseReservationWaitsIsASaveAndTheNextHandOverGivesTheSum) {
  const struct Case {
    const char* name;
    std::function<void(LinesSite&)> next;
  } cases[] = {
      {"the next save of parts, which changes nothing",
       [](LinesSite& f) { SaveParts(f, [](frmTools&) {}); }},
      {"the next start",
       [](LinesSite& f) { f.p().Get<core::StartUpHooks>().handOverReservations(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinesSite f;
    f.p().RetryLimit = 2;
    const int timeout = jet::LockTimeout();
    {
      jet::Database held(f.inv().string());
      held.BeginTrans();
      held.Execute("UPDATE Reserved SET Qty = Qty WHERE 1 = 0");
      jet::SetLockTimeout(100);
      f.driver.ExpectMsgBox("Parts Saved");
      SaveParts(f, AddItem("GEAR-9", "2"));
      jet::SetLockTimeout(timeout);
      held.Rollback();
    }
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
    const ui::MsgBoxCall& box = f.driver.MsgBoxes()[0];
    EXPECT_EQ(box.Prompt,
              "The parts of work order 009001 have been saved, but their reservation could not be "
              "handed to the inventory add-in now. It will be handed over at the next save of "
              "parts, the next generation run or the next start of the program.");
    EXPECT_EQ(box.Buttons, ui::vbOKOnly | ui::vbExclamation);
    const std::string log = f.site.HostLogText();
    EXPECT_NE(log.find("ERROR: Part Reservation failed on Work Order #009001"), std::string::npos);
    EXPECT_EQ(log.find("PV178"), std::string::npos);
    EXPECT_EQ(f.Lines("Part = 'GEAR-9'"), Strings{"GEAR-9|2.00|"});
    EXPECT_EQ(f.Reservations(), (Strings{kEarlierBolt, kEarlierSeal}));

    c.next(f);
    EXPECT_EQ(f.Reservations(), (Strings{kEarlierBolt, "GEAR-9|2|", kEarlierSeal}));
    EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT Count(*) FROM ResvPending"), Strings{"0"});
    EXPECT_EQ(f.driver.MsgBoxes().size(), 1u);
  }
}

}  // namespace
}  // namespace max_test
