// The part reservations of a save that stored its lines but could not hand
// them to the inventory add-in: the save is a save, the user is told only
// that the reservation waits, and a later hand-over gives the add-in the
// sum of the stored lines.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/close_window_hooks.h"
#include "core/startup.h"
#include "history/closing_hooks.h"
#include "history/frmCloseWO.h"
#include "jet/database.h"
#include "lines_site.h"
#include "reservation_site.h"
#include "ui/constants.h"
#include "vb/strings.h"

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

// --- Orders that leave the queue, odd part names, refusals ---

namespace reservation_test {
namespace {

using test::Rows;

bool Logged(ReservationSite& f, const std::string& line) {
  return f.site.HostLogText().find(line) != std::string::npos;
}

// Lines of the host log that hold `text`.
int LogLines(ReservationSite& f, const std::string& text) {
  int n = 0;
  for (const std::string& line : vb::Split(f.site.HostLogText(), "\n"))
    n += line.find(text) != std::string::npos;
  return n;
}

// What the add-in does with the reservation of an order closed, skipped or
// deleted while its file was busy, once the next hand-over reaches it: the
// closed order's stored lines are what it consumes, once, and no order that
// left the queue keeps a reservation.
TEST(PartReservations, AnOrderThatLeftTheQueueIsSettledByTheNextHandOver) {
  const struct Case {
    const char* name;
    std::function<void(ReservationSite&)> busy;  // while the add-in's file is held
    std::function<void(ReservationSite&)> then;  // once it is free
    Strings consumed, reserved;
  } cases[] = {
      {"a line raised while busy, then the order closed",
       [](ReservationSite& f) {
         f.driver.ExpectMsgBox("Parts Saved");
         EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "8"}, {"0", "RAG", "1"}}));
       },
       [](ReservationSite& f) { EXPECT_TRUE(f.Close("000041")); },
       {"000041|OIL|8"},
       {"000042|BELT|3"}},
      {"closed while busy, then a start",
       [](ReservationSite& f) { EXPECT_TRUE(f.Close("000041")); },
       [](ReservationSite& f) { EXPECT_TRUE(f.StartElsewhere()); },
       {"000041|OIL|2"},
       {"000042|BELT|3"}},
      {"skipped while busy, then a save of another order",
       [](ReservationSite& f) { f.Skip("000041"); },
       [](ReservationSite& f) {
         EXPECT_TRUE(f.Save("000042", {{"1", "BELT", "4"}}));
       },
       {},
       {"000042|BELT|4"}},
      {"deleted while busy, then a start",
       [](ReservationSite& f) { f.Delete("000041"); },
       [](ReservationSite& f) { EXPECT_TRUE(f.StartElsewhere()); },
       {},
       {"000042|BELT|3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReservationSite f;
    {
      const int timeout = jet::LockTimeout();
      BusyAddIn held(f.inv());
      jet::SetLockTimeout(100);
      c.busy(f);
      jet::SetLockTimeout(timeout);
    }
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|2", "000042|BELT|3"}));
    EXPECT_NE(f.Waiting(), Strings{});
    c.then(f);
    EXPECT_EQ(f.Consumed(), c.consumed);
    EXPECT_EQ(f.Consumed(), f.ClosedLines());
    EXPECT_EQ(f.Reserved(), c.reserved);
    EXPECT_EQ(f.Reserved(), f.Needed());
    EXPECT_EQ(f.Waiting(), Strings{});
    EXPECT_EQ(f.site.HostLogText().find("PV1"), std::string::npos);
  }
}

// The close window on an order whose raised line waits: the waiting lines
// are handed over before the window asks whether the order's parts can be
// consumed, so a rise the stock cannot meet stops the close instead of
// letting it consume what the add-in held before.
TEST(PartReservations, TheCloseWindowHandsTheWaitingLinesOverBeforeItsCheck) {
  for (const double onHand : {5.0, 100.0}) {
    SCOPED_TRACE(onHand);
    ReservationSite f;
    f.SetOnHand("OIL", onHand);
    {
      const int timeout = jet::LockTimeout();
      BusyAddIn held(f.inv());
      jet::SetLockTimeout(100);
      f.driver.ExpectMsgBox("Parts Saved");
      EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "8"}, {"0", "RAG", "1"}}));
      jet::SetLockTimeout(timeout);
    }
    const bool short_ = onHand < 8;
    if (short_) {
      f.driver.ExpectMsgBox(
          "This work order cannot be closed at this time for the following reason:\r\n\r\n"
          "Part OIL: Short: 5 available.");
    }
    f.driver.OnModalOnce<::frmCloseWO>([&](::frmCloseWO& w) {
      w.txtWorkTrail.SetText("Changed the oil");
      w.cmdSave_Click();
      if (f.p().IfLoaded<::frmCloseWO>()) ui::Unload(w);
    });
    core::CloseWOPresets c;
    c.Label9 = "000041";
    c.Label12 = "8";
    c.Label23 = c.Label24 = c.Label25 = "0";
    history::ShowCloseWO(f.p(), c);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Open(),
              short_ ? (Strings{"000041", "000042", "000043"}) : (Strings{"000042", "000043"}));
    EXPECT_EQ(f.Consumed(), f.ClosedLines());
    EXPECT_EQ(f.Reserved(),
              short_ ? (Strings{"000041|OIL|2", "000042|BELT|3"}) : (Strings{"000042|BELT|3"}));
    // The rise the add-in refused waits to be asked for again.
    EXPECT_EQ(f.Waiting(), short_ ? Strings{"000041|OIL"} : Strings{});
  }
}

// Lines of an older site whose part is blank, padded or holds the add-in's
// separator: a save that changes them, or others beside them, goes through
// whole, and the add-in is given what it can reserve.
TEST(PartReservations, OddPartNamesNeverStopASave) {
  const struct Case {
    const char* name;
    std::vector<Line> stored;  // beside 2 of OIL
    std::vector<Line> saved;   // the editor's lines, beside 1 of RAG
    Strings lines, reserved;
    bool refused;
  } cases[] = {
      {"an empty part removed, GEAR added",
       {{"1", "", "2"}},
       {{"1", "OIL", "2"}, {"1", "GEAR", "5"}},
       {"GEAR|5", "OIL|2"},
       {"000041|GEAR|5", "000041|OIL|2", "000042|BELT|3"},
       false},
      {"a blank part removed, OIL raised",
       {{"1", "   ", "2"}},
       {{"1", "OIL", "6"}},
       {"OIL|6"},
       {"000041|OIL|6", "000042|BELT|3"},
       false},
      {"an empty part kept, OIL raised",
       {{"1", "", "2"}},
       {{"1", "", "2"}, {"1", "OIL", "3"}},
       {"|2", "OIL|3"},
       {"000041|OIL|3", "000042|BELT|3"},
       false},
      {"a part without a quantity kept, OIL raised",
       {{"1", "GEAR", ""}},
       {{"1", "OIL", "3"}, {"1", "GEAR", ""}},
       {"GEAR|", "OIL|3"},
       {"000041|OIL|3", "000042|BELT|3"},
       false},
      {"a padded part raised",
       {{"1", " GEAR  ", "1"}},
       {{"1", "OIL", "2"}, {"1", " GEAR  ", "4"}},
       {" GEAR  |4", "OIL|2"},
       {"000041|GEAR|4", "000041|OIL|2", "000042|BELT|3"},
       false},
      {"a part with the separator in its name added",
       {},
       {{"1", "OIL", "2"},
        {"1",
         "A\xC2\xB7"
         "B",
         "1"}},
       {"A\xC2\xB7"
        "B|1",
        "OIL|2"},
       {"000041|OIL|2", "000042|BELT|3"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReservationSite f;
    f.Stored("000041", c.stored);
    std::vector<Line> saved = c.saved;
    saved.push_back({"0", "RAG", "1"});
    EXPECT_TRUE(f.Save("000041", saved));
    EXPECT_EQ(Rows(f.site.qtasks(),
                   "SELECT Part, PartQty FROM WOParts WHERE WONum = '000041' AND Inventoried = 1 "
                   "ORDER BY Part"),
              c.lines);
    EXPECT_EQ(f.Reserved(), c.reserved);
    EXPECT_EQ(f.Waiting(), Strings{});
    EXPECT_EQ(Logged(f, "ERROR: Part Reservation failed on Work Order #000041"), c.refused);
    EXPECT_FALSE(Logged(f, "PV178"));
    EXPECT_TRUE(f.driver.MsgBoxes().empty());
  }
}

// A save that adds, changes or removes only lines other than inventory ones
// has nothing to hand over: with the add-in busy it goes through without
// waiting for it and without the "Parts Saved" box. Where a reservation of
// the order waits (here a raise of OIL saved while the add-in was busy),
// such a save hands it over.
TEST(PartReservations, ASaveOfOtherLinesHandsOverOnlyWhatWaits) {
  const struct Case {
    const char* name;
    std::vector<Line> saved;  // beside 2 of OIL as stored
    bool raiseWaits;          // OIL raised to 5 before, its reservation waiting
  } cases[] = {
      {"a plain line added", {{"0", "RAG", "1"}, {"0", "WIPE", "3"}}, false},
      {"a plain line changed", {{"0", "RAG", "4"}}, false},
      {"a plain line removed", {}, false},
      {"a plain line added while a raise waits", {{"0", "RAG", "1"}, {"0", "WIPE", "3"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReservationSite f;
    const std::string oil = c.raiseWaits ? "5" : "2";
    const int timeout = jet::LockTimeout();
    jet::SetLockTimeout(100);
    if (c.raiseWaits) {
      BusyAddIn held(f.inv());
      f.driver.ExpectMsgBox("Parts Saved");
      EXPECT_TRUE(f.Save("000041", {{"1", "OIL", oil}, {"0", "RAG", "1"}}));
      EXPECT_EQ(f.Waiting(), Strings{"000041|OIL"});
    }
    std::vector<Line> saved = c.saved;
    saved.insert(saved.begin(), {"1", "OIL", oil});
    {
      std::optional<BusyAddIn> held;
      if (!c.raiseWaits) held.emplace(f.inv());
      EXPECT_TRUE(f.Save("000041", saved));
    }
    jet::SetLockTimeout(timeout);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.driver.MsgBoxes().size(), c.raiseWaits ? 1u : 0u);
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|" + oil, "000042|BELT|3"}));
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

// The add-in's answers about stock: lowering a reservation is never short,
// and a reservation it refused waits, so that the order's next save asks
// for it again, even one that changes no inventory line.
TEST(PartReservations, ReservationsFollowTheStockTheAddInHas) {
  {
    SCOPED_TRACE("10 reserved, 3 on hand, lowered to 5");
    ReservationSite f;
    EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "10"}}));
    f.SetOnHand("OIL", 3);
    EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "5"}}));
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|5", "000042|BELT|3"}));
    EXPECT_FALSE(Logged(f, "ERROR: Part Reservation failed"));
  }
  {
    SCOPED_TRACE("150 of GEAR asked with 100 on hand, then stock arrives");
    ReservationSite f;
    EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "2"}, {"1", "GEAR", "150"}}));
    EXPECT_TRUE(Logged(f, "ERROR: Part Reservation failed on Work Order #000041"));
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|2", "000042|BELT|3"}));
    EXPECT_EQ(f.Waiting(), Strings{"000041|GEAR"});
    f.SetOnHand("GEAR", 200);
    EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "2"}, {"1", "GEAR", "150"}, {"0", "RAG", "1"}}));
    EXPECT_EQ(f.Reserved(), (Strings{"000041|GEAR|150", "000041|OIL|2", "000042|BELT|3"}));
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

// A reservation refused for short stock waits, and every later hand-over
// asks for it again, but the host log is told once: not by other orders'
// saves, a save of its order that leaves the part as it was, or a start;
// again when the refusal changes (another quantity), and when it comes
// after the part was reserved.
TEST(PartReservations, ARefusalIsLoggedOnceUntilItChanges) {
  ReservationSite f;
  const std::string failed = "ERROR: Part Reservation failed on Work Order #000041";
  f.SetOnHand("OIL", 4);
  EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "5"}, {"0", "RAG", "1"}}));
  EXPECT_EQ(LogLines(f, failed), 1);
  EXPECT_EQ(f.Waiting(), Strings{"000041|OIL"});
  for (const char* belt : {"4", "5", "6", "7"})
    EXPECT_TRUE(f.Save("000042", {{"1", "BELT", belt}}));
  EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "5"}, {"0", "RAG", "2"}}));
  f.p().Get<core::StartUpHooks>().handOverReservations();
  EXPECT_EQ(LogLines(f, failed), 1);
  EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|2", "000042|BELT|7"}));
  EXPECT_EQ(f.Waiting(), Strings{"000041|OIL"});

  EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "6"}, {"0", "RAG", "2"}}));
  EXPECT_EQ(LogLines(f, failed), 2);
  f.p().Get<core::StartUpHooks>().handOverReservations();
  EXPECT_EQ(LogLines(f, failed), 2);

  f.SetOnHand("OIL", 100);
  f.p().Get<core::StartUpHooks>().handOverReservations();
  EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|6", "000042|BELT|7"}));
  EXPECT_EQ(f.Waiting(), Strings{});
  f.SetOnHand("OIL", 6);
  EXPECT_TRUE(f.Save("000041", {{"1", "OIL", "7"}, {"0", "RAG", "2"}}));
  EXPECT_EQ(LogLines(f, failed), 3);
  EXPECT_TRUE(f.driver.MsgBoxes().empty());
}

}  // namespace
}  // namespace reservation_test
