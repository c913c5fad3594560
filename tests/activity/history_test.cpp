// The activity history window: a change or a deletion touches exactly the
// row loaded, never another order's row of the same account and second;
// timespan deletions, the creation record's locks, read-only openings and
// the timespan editor.
#include <gtest/gtest.h>

#include <string>

#include "activity/frmActivityHistory.h"
#include "activity/frmModTS.h"
#include "core/settings.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "log_site.h"
#include "queue/views.h"
#include "ui/flexgrid.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace {

using activity_test::Click;
using activity_test::kFirst;
using activity_test::kSecond;
using activity_test::kThird;
using activity_test::LogSite;
using activity_test::Strings;
using activity_test::Type;

constexpr const char* kSecondOf = "03/05/2025 09:15:00 am";

void AddLog(LogSite& f, const std::string& wo, const char* account, const char* date,
            const char* worked, const char* down, const char* notes, const char* mark = "",
            const char* span = "") {
  test::Add(f.site, test::Ind_Audit{.WONum = wo, .AccountID = account, .LogDate = date,
                                    .CmpMin = worked, .Downtime = down, .AuditTrail = notes,
                                    .TimeMark = mark, .TimeSpan = span});
}

// The grid row whose notes are `notes`.
long RowOf(frmActivityHistory& h, const std::string& notes) {
  for (long r = 1; r < h.Flx1.Rows(); ++r)
    if (h.Flx1.TextMatrix(r, 6) == notes) return r;
  ADD_FAILURE() << notes << " is not listed";
  return 1;
}

void Choose(frmActivityHistory& h, long row) {
  ui::testing::ClickCell(h.Flx1, row, 0);
}

// The editable opening (the zoom window in edit mode) on an open order.
void WithHistory(LogSite& f, const std::string& wo, const std::function<void(frmActivityHistory&)>& act,
                 bool editable = true) {
  f.driver.OnModalOnce<frmActivityHistory>([&](frmActivityHistory& h) {
    act(h);
    if (f.p().IfLoaded<frmActivityHistory>()) ui::Unload(h);
  });
  if (editable) {
    activity::ShowActivityHistory(f.p(), wo, 0, true, "1");
  } else {
    f.p().Get<queue::QueueHooks>().showActivityHistory(wo);
  }
}

// Generation writes many "SYSTEM" rows in the same second: correcting and
// deleting one order's row leaves the other order's row alone.
TEST(ActivityHistory, ChangesAndDeletesOnlyTheLoadedOrdersRow) {
  LogSite f;
  for (const char* wo : {kFirst, kSecond})
    AddLog(f, wo, "SYSTEM", kSecondOf, "0", "0", "AUTOMATICALLY APPROVED");
  AddLog(f, kFirst, "1001", "03/06/2025 10:00:00 am", "30", "5", "Oiled");
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    EXPECT_EQ(h.Label10.Caption(), "2");
    EXPECT_EQ(h.Flx1.TextMatrix(1, 6), "Oiled");  // newest first
    EXPECT_EQ(h.Flx1.TextMatrix(2, 1), "SYSTEM");
    Choose(h, RowOf(h, "AUTOMATICALLY APPROVED"));
    h.Text5.SetText("");
    Type(h.Text5, "15");
    Click(h.Command4);
  });
  EXPECT_EQ(f.LogRows(kFirst, "AccountID, CmpMin, AuditTrail"),
            (Strings{"SYSTEM|15|AUTOMATICALLY APPROVED", "1001|30|Oiled"}));
  EXPECT_EQ(f.LogRows(kSecond, "CmpMin"), Strings{"0"});
  EXPECT_EQ(f.Order(kFirst, "CmpMin, Downtime"), "45|5");
  EXPECT_NE(f.site.HostLogText().find("Activity history for WO#009101 was updated."),
            std::string::npos);

  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    Choose(h, RowOf(h, "AUTOMATICALLY APPROVED"));
    f.driver.ExpectMsgBox("Are you sure you want to delete this activity record?", ui::vbYes);
    Click(h.Command21);
    EXPECT_EQ(h.Flx1.Rows(), 2);
  });
  EXPECT_EQ(f.LogRows(kFirst, "AuditTrail"), Strings{"Oiled"});
  EXPECT_EQ(f.LogRows(kSecond, "AuditTrail"), Strings{"AUTOMATICALLY APPROVED"});
  EXPECT_EQ(f.Order(kFirst, "CmpMin"), "30");
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

// The log's stamps are kept month first: they list newest first on a
// workstation of either date order.
TEST(ActivityHistory, ListsNewestFirstOnEitherWorkstation) {
  for (const bool dayFirst : {false, true}) {
    SCOPED_TRACE(dayFirst ? "day first" : "month first");
    LogSite f;
    vb::SetDateOrder(dayFirst ? vb::DateOrder::DayFirst : vb::DateOrder::MonthFirst);
    f.p().MonthFirst = !dayFirst;
    AddLog(f, kThird, "1001", "02/12/2025 10:00:00 am", "5", "0", "12 February");
    AddLog(f, kThird, "1001", "03/06/2025 10:00:00 am", "5", "0", "6 March");
    AddLog(f, kThird, "1001", kSecondOf, "5", "0", "5 March");
    WithHistory(f, kThird, [&](frmActivityHistory& h) {
      Strings notes;
      for (long r = 1; r < h.Flx1.Rows(); ++r) notes.push_back(h.Flx1.TextMatrix(r, 6));
      EXPECT_EQ(notes, (Strings{"6 March", "5 March", "12 February"}));
    });
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
  }
}

// On a day-first workstation a stamp shows in the host's format and an
// edited one is kept month first, as the log keeps them.
TEST(ActivityHistory, ADayFirstWorkstationEditsTheDayItShows) {
  LogSite f;
  vb::SetDateOrder(vb::DateOrder::DayFirst);
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "dd/mm/yyyy";
  AddLog(f, kThird, "1001", "03/09/2025 11:30:00 am", "5", "0", "Greased");
  WithHistory(f, kThird, [&](frmActivityHistory& h) {
    const long r = RowOf(h, "Greased");
    EXPECT_EQ(h.Flx1.TextMatrix(r, 0), "09/03/2025 11:30:00 am");
    Choose(h, r);
    EXPECT_EQ(h.Text6.Text(), "09/03/2025 11:30:00 am");
    h.Text5.SetText("");
    Type(h.Text5, "15");
    Click(h.Command4);
  });
  EXPECT_EQ(f.LogRows(kThird, "LogDate, CmpMin"), Strings{"03/09/2025 11:30:00 am|15"});
  WithHistory(f, kThird, [&](frmActivityHistory& h) {
    Choose(h, RowOf(h, "Greased"));
    h.Text6.SetText("");
    Type(h.Text6, "10/03/2025 08:00:00 am");
    Click(h.Command4);
  });
  EXPECT_EQ(f.LogRows(kThird, "LogDate"), Strings{"03/10/2025 08:00:00 am"});
  vb::SetDateOrder(vb::DateOrder::MonthFirst);
}

// The editor of closed orders: the same rule on cAudit.
TEST(ActivityHistory, ClosedOrdersRowsAreChangedAlone) {
  LogSite f;
  for (const char* wo : {"700001", "700002"}) {
    test::Add(f.site, test::WOC{.WONum = wo, .EstTime = "60", .CmpMin = "0", .Downtime = "0"});
    test::Add(f.site, test::cAudit{.WONum = wo, .AccountID = "SYSTEM", .LogDate = kSecondOf,
                                   .CmpMin = "0", .Downtime = "0",
                                   .AuditTrail = "AUTOMATICALLY APPROVED"});
  }
  f.driver.OnModalOnce<frmActivityHistory>([&](frmActivityHistory& h) {
    EXPECT_TRUE(h.Command4.Visible());
    EXPECT_EQ(h.lblMode.Caption(), "1");
    h.Text4.SetText("");
    Type(h.Text4, "2");
    Click(h.Command4);
    EXPECT_EQ(h.Label48.Caption(), "2 HOURS 0 MINUTES");
    EXPECT_EQ(h.Label30.Caption(), " 200% ");
    ui::Unload(h);
  });
  f.p().Get<history::ViewerHooks>().showClosedActivityHistory("700001");
  const auto closed = [&](const char* wo) {
    return test::Rows(f.site.qwoc(), "Select CmpMin from cAudit where WONum = ?", {wo});
  };
  EXPECT_EQ(closed("700001"), Strings{"120"});
  EXPECT_EQ(closed("700002"), Strings{"0"});
  EXPECT_EQ(test::Rows(f.site.qwoc(), "Select CmpMin from WOC where WONum = '700001'"),
            Strings{"120"});
}

// A row's times show their rounded total split; a save of another field
// keeps the stored times, and a time the user changes is written whole.
TEST(ActivityHistory, TimesLeftAsShownKeepTheirStoredValue) {
  LogSite f;
  AddLog(f, kFirst, "1001", kSecondOf, "119.6", "59.5", "Checked");
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    EXPECT_EQ(h.Text4.Text() + ":" + h.Text5.Text(), "2:0");
    EXPECT_EQ(h.Text2.Text() + ":" + h.Text3.Text(), "1:0");
    Type(h.Text1, " twice");
    Click(h.Command4);
  });
  EXPECT_EQ(f.LogRows(kFirst, "CmpMin, Downtime, AuditTrail"),
            Strings{"119.6|59.5|Checked twice"});
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    h.Text5.SetText("");
    Type(h.Text5, "5");
    Click(h.Command4);
  });
  EXPECT_EQ(f.LogRows(kFirst, "CmpMin, Downtime"), Strings{"125|59.5"});
}

// A row changed under the window is not found again: nothing is written,
// the list is reloaded and the user told.
TEST(ActivityHistory, ARowGoneSinceTheLoadIsReported) {
  LogSite f;
  AddLog(f, kFirst, "1001", kSecondOf, "10", "0", "Checked");
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    jet::Database(f.site.qtasks().string()).Execute("Update Ind_Audit set CmpMin = '11'");
    Type(h.Text1, "x");
    f.driver.ExpectMsgBox("Record Not Found");
    Click(h.Command4);
    EXPECT_EQ(h.Text5.Text(), "11");
  });
  EXPECT_EQ(f.LogRows(kFirst, "CmpMin, AuditTrail"), Strings{"11|Checked"});
  EXPECT_EQ(f.site.HostLogText().find("was updated"), std::string::npos);
}

TEST(ActivityHistory, TimespanDeletions) {
  LogSite f;
  AddLog(f, kFirst, "1001", "03/05/2025 09:00:00 am", "0", "0", "Stop", "_START1",
         "03/05/2025 09:00:00");
  AddLog(f, kFirst, "1001", "03/05/2025 10:00:00 am", "0", "60", "Run", "_END1",
         "03/05/2025 10:00:00");
  AddLog(f, kFirst, "1001", "03/06/2025 10:00:00 am", "20", "7", "Plain");
  AddLog(f, kFirst, "1001", "03/07/2025 10:00:00 am", "0", "0", "Stop again", "START",
         "03/07/2025 10:00:00");
  AddLog(f, kFirst, "1001", "03/07/2025 11:00:00 am", "5", "0", "Bare", "END");
  for (const char* wo : {kFirst, kSecond, kThird}) {
    jet::Database(f.site.qtasks().string())
        .Execute("Update OpenWO set TSActive = ? where WONum = ?", {wo == kFirst ? "Y" : "A", wo});
  }
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    // A closed pair goes whole; the downtime is rebuilt from the rest.
    Choose(h, RowOf(h, "Run"));
    EXPECT_TRUE(h.cmdModTS.Visible());
    f.driver.ExpectMsgBox("associated with a CLOSED timespan", ui::vbYes);
    Click(h.Command21);
    // A bare "END" is an ordinary row: asked for and deleted alone.
    Choose(h, RowOf(h, "Bare"));
    f.driver.ExpectMsgBox("Are you sure you want to delete this activity record?", ui::vbYes);
    Click(h.Command21);
    // The running span: its start goes and every order of the item is "N".
    Choose(h, RowOf(h, "Stop again"));
    f.driver.ExpectMsgBox("associated with an ACTIVE timespan", ui::vbYes);
    Click(h.Command21);
  });
  EXPECT_EQ(f.LogRows(kFirst, "AuditTrail"), Strings{"Plain"});
  EXPECT_EQ(f.Order(kFirst, "CmpMin, Downtime"), "20|7");
  EXPECT_EQ(f.Order(kFirst, "TSActive") + f.Order(kSecond, "TSActive") +
                f.Order(kThird, "TSActive"),
            "NNN");
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

TEST(ActivityHistory, CreationRecordAndReadOnlyOpenings) {
  LogSite f;
  AddLog(f, kFirst, "SYSTEM", kSecondOf, "0", "0", "CREATION RECORD");
  AddLog(f, kFirst, "9999", "03/06/2025 10:00:00 am", "0", "0", "Stop", "START",
         "03/06/2025 10:00:00");
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    EXPECT_EQ(h.Flx1.TextMatrix(1, 1), "9999**");
    Choose(h, RowOf(h, "CREATION RECORD"));
    EXPECT_TRUE(h.Text6.Locked());
    EXPECT_FALSE(h.Combo1.Enabled());
    EXPECT_FALSE(h.Command21.Enabled());
    EXPECT_FALSE(h.Text1.Locked());
    EXPECT_FALSE(h.cmdModTS.Visible());
  });
  // The queue's opening: nothing editable, no timespan editor, and the
  // Delete key does nothing.
  WithHistory(
      f, kFirst,
      [&](frmActivityHistory& h) {
        EXPECT_FALSE(h.Command4.Visible());
        Choose(h, RowOf(h, "Stop"));
        EXPECT_TRUE(h.Text1.Locked());
        EXPECT_FALSE(h.cmdModTS.Visible());
        ui::testing::PressKey(h.Flx1, ui::vbKeyDelete);
      },
      false);
  EXPECT_EQ(f.LogRows(kFirst, "AuditTrail").size(), 2u);
  // An order without rows is refused by the opener.
  f.driver.ExpectMsgBox("No activity logs exist.");
  f.p().Get<queue::QueueHooks>().showActivityHistory(kThird);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

// The timespan editor on each kind of mark.
TEST(ActivityTimespanEditor, CorrectsPointsAndMinutes) {
  LogSite f;
  AddLog(f, kFirst, "1001", "03/05/2025 09:00:00 am", "0", "0", "Stop", "_START1",
         "03/05/2025 10:00:00");
  AddLog(f, kFirst, "1001", "03/05/2025 10:00:00 am", "0", "60", "Run", "_END1",
         "03/05/2025 11:00:00");
  AddLog(f, kFirst, "1001", "03/07/2025 10:00:00 am", "0", "0", "Again", "START",
         "03/07/2025 10:00:00");
  const auto edit = [&](const char* notes, const std::function<void(frmModTS&)>& act) {
    WithHistory(f, kFirst, [&](frmActivityHistory& h) {
      Choose(h, RowOf(h, notes));
      f.driver.OnModalOnce<frmModTS>([&](frmModTS& m) {
        act(m);
        if (f.p().IfLoaded<frmModTS>()) ui::Unload(m);
      });
      Click(h.cmdModTS);
    });
  };
  // Type 3: the start of the pair; 10:59:59 to 11:00:00 counts one minute.
  edit("Stop", [&](frmModTS& m) {
    EXPECT_EQ(m.lblType.Caption(), "3");
    EXPECT_EQ(m.txtEnd.Text(), "03/05/2025 11:00:00");
    EXPECT_FALSE(m.txtEnd.Enabled());
    m.txtStart.SetText("03/05/2025 10:59:59");
    Click(m.cmdSave);
    EXPECT_FALSE(f.p().IfLoaded<frmModTS>());
  });
  EXPECT_EQ(f.LogRows(kFirst, "TimeMark, TimeSpan, Downtime"),
            (Strings{"_START1|03/05/2025 10:59:59|0", "_END1|03/05/2025 11:00:00|1",
                     "START|03/07/2025 10:00:00|0"}));
  EXPECT_EQ(f.Order(kFirst, "Downtime"), "1");
  // Type 2: an end before the start is refused, an equal one gives 0.
  edit("Run", [&](frmModTS& m) {
    EXPECT_EQ(m.lblType.Caption(), "2");
    m.txtEnd.SetText("03/05/2025 10:59:58");
    f.driver.ExpectMsgBox("Invalid Timespan Date");
    Click(m.cmdSave);
    m.txtEnd.SetText("10:59:59");
    f.driver.ExpectMsgBox("Timespan value is not a valid date.");
    Click(m.cmdSave);
    m.txtEnd.SetText("03/05/2025 10:59:59");
    Click(m.cmdSave);
  });
  EXPECT_EQ(f.LogRows(kFirst, "Downtime")[1], "0");
  // Type 1: the running span's start.
  edit("Again", [&](frmModTS& m) {
    EXPECT_EQ(m.lblType.Caption(), "1");
    m.txtStart.SetText("03/07/2025 09:30:00");
    Click(m.cmdSave);
  });
  EXPECT_EQ(f.LogRows(kFirst, "TimeSpan")[2], "03/07/2025 09:30:00");
  EXPECT_NE(f.site.HostLogText().find("Timespan START for WO#009101 was updated."),
            std::string::npos);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
}

// On a month-first workstation whose host format is not the stored one,
// the corrected point is still stored "mm/dd/yyyy hh:mm:ss", which the
// timespan readers take.
TEST(ActivityTimespanEditor, AHostFormatWithDashesStoresThePointMonthFirst) {
  LogSite f;
  f.p().Flags.DateFmt = "mm-dd-yyyy";
  AddLog(f, kFirst, "1001", "03/07/2025 10:00:00 am", "0", "0", "Again", "START",
         "03/07/2025 10:00:00");
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    Choose(h, RowOf(h, "Again"));
    f.driver.OnModalOnce<frmModTS>([&](frmModTS& m) {
      m.txtStart.SetText("03-07-2025 09:30:00");
      Click(m.cmdSave);
      if (f.p().IfLoaded<frmModTS>()) ui::Unload(m);
    });
    Click(h.cmdModTS);
  });
  EXPECT_EQ(f.LogRows(kFirst, "TimeSpan"), Strings{"03/07/2025 09:30:00"});
}

// A failing write changes neither the files nor the grid, and is reported
// under the editor's own code.
TEST(ActivityTimespanEditor, AFailingSaveChangesNothing) {
  LogSite f;
  f.p().RetryLimit = 1;
  AddLog(f, kFirst, "1001", "03/05/2025 09:00:00 am", "0", "0", "Stop", "_START1",
         "03/05/2025 10:00:00");
  AddLog(f, kFirst, "1001", "03/05/2025 10:00:00 am", "0", "60", "Run", "_END1",
         "03/05/2025 11:00:00");
  jet::SetLockTimeout(100);
  WithHistory(f, kFirst, [&](frmActivityHistory& h) {
    Choose(h, RowOf(h, "Run"));
    f.driver.OnModalOnce<frmModTS>([&](frmModTS& m) {
      jet::Database writer(f.site.qtasks().string());
      writer.BeginTrans();
      writer.Execute("Update OpenWO set TaskNotes = 'busy' where WONum = ?", {kSecond});
      m.txtEnd.SetText("03/05/2025 10:30:00");
      f.driver.ExpectMsgBox("PV287 : Update Failed");
      Click(m.cmdSave);
      writer.Rollback();
      EXPECT_TRUE(m.Visible());
      ui::Unload(m);
    });
    Click(h.cmdModTS);
    EXPECT_EQ(h.Flx1.TextMatrix(RowOf(h, "Run"), 3), "60");
  });
  jet::SetLockTimeout(3000);
  EXPECT_EQ(f.LogRows(kFirst, "Downtime, TimeSpan")[1], "60|03/05/2025 11:00:00");
  EXPECT_EQ(f.site.HostLogText().find("was updated"), std::string::npos);
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV287 : Update Failed"), std::string::npos);
}

}  // namespace
