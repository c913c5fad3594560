// The activity log window's save: single and multi-item entries with
// individual logging on and off, the checks in their order, the endings,
// a failing multi-item save, and the closure's code requirement.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activity/frmLog.h"
#include "common/processes.h"
#include "core/log_window_hooks.h"
#include "log_site.h"
#include "vb/strings.h"

namespace {

using activity_test::kFirst;
using activity_test::kMulti;
using activity_test::Click;
using activity_test::LogSite;
using activity_test::Type;
using activity_test::Strings;
using test::Rows;

const char* kSuccess = "Log entry successfully recorded.";

void Enter(frmLog& f, const char* text, const char* wh, const char* wm, const char* dh,
           const char* dm) {
  f.txtWorkTrail.SetText(text);
  f.Text4.SetText(wh);
  f.Text5.SetText(wm);
  f.Text1.SetText(dh);
  f.Text2.SetText(dm);
}

TEST(ActivityLogSave, SingleEntryAsRowOrAsText) {
  struct Case {
    bool individual;
    const char* order;
    Strings rows;
  };
  const Case cases[] = {
      // The row is the record: the totals and the text are rebuilt from
      // the rows (the order's typed totals are not rows).
      {true, "90|20|33", {"1001|03/10/2025 10:00:00 am|Fixed the guard|90|20||"}},
      // Text only: the entry goes in front of the text and adds to the
      // totals; 135 minutes against 270 is 50%.
      {false, "135|30|50", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.individual);
    LogSite f;
    f.S().IndLogging = c.individual;
    f.driver.ExpectMsgBox(kSuccess);
    f.Log(kFirst, [&](frmLog& w) {
      Enter(w, "Fixed the guard", "1", "30", "0", "20");
      f.SetTime(2025, 3, 10, 10, 0, 0);
      Click(w.cmdSave);
      EXPECT_FALSE(w.Visible());
    });
    EXPECT_EQ(f.Order(kFirst, "CmpMin, Downtime, PerComp"), c.order);
    EXPECT_EQ(f.LogRows(kFirst,
                        "AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, TimeSpan"),
              c.rows);
    const std::string name = vb::UCase(f.p().UserInfo.FullName);
    const std::string text = f.Order(kFirst, "AuditTrail");
    if (c.individual)
      EXPECT_EQ(text, "[" + f.p().UserInfo.FullName +
                          " - 03/10/2025 10:00:00 am (TW: 1H 30M, DT: 0H, 20M)]: \r\nFixed the "
                          "guard\r\n\r\n");
    else
      EXPECT_EQ(text, "Fixed the guard -- " + name +
                          ", 03/10/2025 10:00:00 am (TW: 1H 30M, DT: 0H 20M)\r\n\r\nEarlier.");
  }
}

// Each check stops the save before anything is written; the first failing
// one speaks.
TEST(ActivityLogSave, ChecksInOrderWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(LogSite&, frmLog&)> enter;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"no description",
       [](LogSite&, frmLog& w) { Enter(w, "  ", "1", "75", "0", "0"); },
       ""},
      {"worked minutes before downtime minutes",
       [](LogSite&, frmLog& w) { Enter(w, "x", "0", "60", "0", "75"); },
       "Worked MINUTES cannot exceed 59. Please adjust value."},
      {"downtime minutes",
       [](LogSite&, frmLog& w) { Enter(w, "x", "0", "59", "0", "60"); },
       "Downtime MINUTES cannot exceed 59. Please adjust value."},
      {"a timespan not set, answered No",
       [](LogSite& f, frmLog& w) {
         Enter(w, "x", "0", "5", "0", "0");
         Click(w.Command4);
         f.driver.ExpectMsgBox("Timespan not Set to Activate", ui::vbNo);
       },
       ""},
      {"the order closed meanwhile",
       [](LogSite& f, frmLog& w) {
         Enter(w, "x", "0", "5", "0", "0");
         test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = ?", {kFirst});
       },
       "Another user has already closed this work order; most likely during the time you were "
       "creating this log. Your log entry cannot be saved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogSite f;
    const std::string before = f.Order(kFirst, "CmpMin, Downtime, AuditTrail");
    f.Log(kFirst, [&](frmLog& w) {
      c.enter(f, w);
      if (*c.message) {
        f.driver.ExpectMsgBox(c.message);
      }
      Click(w.cmdSave);
      EXPECT_TRUE(w.Visible());
    });
    if (c.name != std::string("the order closed meanwhile")) {
      EXPECT_EQ(f.Order(kFirst, "CmpMin, Downtime, AuditTrail"), before);
    }
    EXPECT_EQ(f.LogRows(kFirst, "*"), Strings{});
  }
}

TEST(ActivityLogSave, QuietModeAndKeepVisible) {
  struct Case {
    bool quiet, keep, message;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false},
                        Case{true, true, true}, Case{false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.quiet) + std::to_string(c.keep));
    LogSite f;
    f.S().QuietMode = c.quiet;
    if (c.message) {
      f.driver.ExpectMsgBox(kSuccess);
    }
    f.Log(kFirst, [&](frmLog& w) {
      w.chkKeepVisible.SetValue(c.keep ? ui::vbChecked : ui::vbUnchecked);
      Enter(w, "Checked", "0", "10", "0", "0");
      Click(w.cmdSave);
      EXPECT_EQ(w.Visible(), c.keep);
      if (c.keep) {
        EXPECT_EQ(w.txtWorkTrail.Text() + w.Text5.Text(), "");
      }
    });
    EXPECT_EQ(f.LogRows(kFirst, "CmpMin"), Strings{"10"});
  }
}

// Each chosen item gets its own row a second after the one before, with
// the full entered time or, with the estimates box, the item's estimate.
TEST(ActivityLogSave, MultiItemRowsEachInTheirOwnSecond) {
  for (bool estimates : {false, true}) {
    SCOPED_TRACE(estimates);
    LogSite f;
    f.driver.ExpectMsgBox(kSuccess);
    f.Log(kMulti, [&](frmLog& w) {
      ASSERT_TRUE(w.picMulti.Visible());
      ASSERT_EQ(w.List1.ListCount(), 3);
      w.chkKeepVisible.SetValue(ui::vbUnchecked);
      Enter(w, "Lubricated", "1", "5", "0", "0");
      if (estimates) {
        Click(w.Check3);
        EXPECT_EQ(w.Text4.Text() + w.Text5.Text(), "");
        EXPECT_FALSE(w.Text4.Enabled());
        Click(w.Check1);
      }
      w.List1.SetSelected(0, true);
      w.List1.SetSelected(1, true);
      f.SetTime(2025, 3, 10, 10, 0, 0);
      Click(w.cmdSave);
    });
    const Strings expected =
        estimates
            ? Strings{"03/10/2025 10:00:00 am|40|40|LOG-PRESS-1|EQUIPMENT|0",
                      "03/10/2025 10:00:01 am|0|0|ACME|CONTACT|1"}
            : Strings{"03/10/2025 10:00:00 am|65|0|LOG-PRESS-1|EQUIPMENT|0",
                      "03/10/2025 10:00:01 am|65|0|ACME|CONTACT|1"};
    EXPECT_EQ(f.LogRows(kMulti, "LogDate, CmpMin, Downtime, miRoutItem, miRoutType, miResp"),
              expected);
    EXPECT_EQ(f.LogRows(kMulti, "AuditTrail"),
              (Strings{"LOG-PRESS-1: Lubricated", "ACME: Lubricated"}));
    EXPECT_EQ(f.Order(kMulti, "CmpMin"), estimates ? "40" : "130");
  }
}

// A row that fails part-way through a multi-item save leaves no row at
// all, and the failure is reported once.
TEST(ActivityLogSave, AFailingItemRowLeavesNoRows) {
  LogSite f;
  f.p().RetryLimit = 3;
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON Ind_Audit WHEN NEW.miRoutItem = 'ACME' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  const std::string before = f.Order(kMulti, "CmpMin, Downtime, PerComp, AuditTrail, FailCode");
  f.driver.ExpectMsgBox("PV219 : Update Failed");
  f.Log(kMulti, [&](frmLog& w) {
    Enter(w, "Lubricated", "1", "5", "0", "0");
    Click(w.Command7);
    Click(w.cmdSave);
    EXPECT_TRUE(w.Visible());
  });
  EXPECT_EQ(f.LogRows(kMulti, "*"), Strings{});
  EXPECT_EQ(f.Order(kMulti, "CmpMin, Downtime, PerComp, AuditTrail, FailCode"), before);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV219 : Update Failed"), std::string::npos);
}

// A closure that refuses for a missing code writes nothing; once the code
// is picked, the save writes one row per item and closes the order.
TEST(ActivityLogSave, ClosureTestsItsCodesBeforeWriting) {
  LogSite f;
  f.S().FailModeReq = true;
  test::Exec(f.site.qtasks(), "INSERT INTO FailCode (FailCode) VALUES ('WORN')");
  f.Select(kMulti);
  core::LogPresets presets;
  presets.Label9 = kMulti;
  presets.Label21 = "MULTIPLE ITEM TASK";
  presets.Label22 = "MULTIPLE ITEM TASK";
  presets.lblTaskType = "CORRECTIVE";
  presets.multiItem = true;
  presets.workTrailWidth = 6600;
  presets.keepVisibleEnabled = false;
  presets.closeOrder = true;
  f.driver.OnModalOnce<frmLog>([&](frmLog& w) {
    Enter(w, "Done", "0", "30", "0", "0");
    Click(w.Command7);
    f.driver.ExpectMsgBox("You must select a failure mode before closing the work order.");
    Click(w.cmdSave);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(f.LogRows(kMulti, "*"), Strings{});
    w.Combo5.SetText("WORN");
    f.driver.ExpectMsgBox("Work Order successfully closed.");
    Click(w.cmdSave);
    EXPECT_FALSE(w.Visible());
  });
  activity::ShowLog(f.p(), presets);
  EXPECT_EQ(f.Order(kMulti, "WONum"), "(none)");
  EXPECT_EQ(Rows(f.site.qwoc(),
                 "SELECT WONum, RoutItem, CmpMin, FailCode FROM WOC WHERE WONum LIKE '009110-*' "
                 "ORDER BY WONum"),
            (Strings{"009110-1|ACME|30|WORN", "009110-2|LOG-OVEN-2|30|WORN",
                     "009110-3|LOG-PRESS-1|30|WORN"}));
}

// Two workstations log work on the same order, both with the log window
// open: a code one of them saved stays unless the other changed the same
// code, and then the other's entry is refused with the code named and its
// window kept open, nothing of it written.
TEST(ActivityLogSave, TwoWorkstationsKeepEachOthersCodes) {
  using Codes = std::function<void(frmLog&)>;
  auto fail = [](const char* code) -> Codes { return [=](frmLog& w) { w.Combo5.SetText(code); }; };
  const Codes none = [](frmLog&) {};
  const Codes cause = [](frmLog& w) { w.Combo1.SetText("WEAR"); };
  struct Case {
    const char* name;
    Codes first, second;
    const char* refused;
    const char* codes;  // FailCode|RCFACode afterwards
    size_t rows;        // the order's log rows afterwards
  } cases[] = {
      {"a failure mode, then an entry alone", fail("WORN"), none, "", "WORN|", 2},
      {"a failure mode, then a root cause", fail("WORN"), cause, "", "WORN|WEAR", 2},
      {"a failure mode by both", fail("WORN"), fail("BENT"), "Failure Mode", "WORN|", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogSite f;
    f.S().QuietMode = true;
    for (const char* code : {"WORN", "BENT"})
      test::Exec(f.site.qtasks(), "INSERT INTO FailCode (FailCode) VALUES (?)", {code});
    test::Exec(f.site.qtasks(), "INSERT INTO RCFACode (RCFACode) VALUES ('WEAR')");
    const size_t before = f.LogRows(kFirst, "CmpMin").size();
    f.Log(kFirst, [&](frmLog& w) {
      const int other = test_processes::AsAnotherWorkstation([&] {
        c.first(w);
        Enter(w, "Checked the guard", "0", "10", "0", "0");
        Click(w.cmdSave);
        return w.Visible() ? 1 : 0;
      });
      ASSERT_EQ(other, 0);
      c.second(w);
      Enter(w, "Tightened the bolts", "0", "20", "0", "0");
      if (*c.refused) {
        f.driver.ExpectMsgBox(
            "Another user changed this work order after you opened it: " + std::string(c.refused) +
            ". Close the window and open the order again to see the changes.");
      }
      Click(w.cmdSave);
      EXPECT_EQ(w.Visible(), *c.refused != 0);
    });
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.Order(kFirst, "FailCode, RCFACode"), c.codes);
    EXPECT_EQ(f.LogRows(kFirst, "CmpMin").size(), before + c.rows);
  }
}

}  // namespace
