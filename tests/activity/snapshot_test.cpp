// The activity snapshot: what is listed and counted, dates compared as
// dates in either order, the sort key, the header sorts and the export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "activity/frmActivitySnap.h"
#include "activity/snapshot.h"
#include "core/main_command_hooks.h"
#include "core/pictures.h"
#include "core/shared.h"
#include "log_site.h"
#include "support/xlsx_reader.h"
#include "ui/headless_driver.h"
#include "vb/datetime.h"

namespace {

using activity_test::Click;
using activity_test::kFirst;
using activity_test::kSecond;
using activity_test::kThird;
using activity_test::LogSite;
using activity_test::Strings;

void SnapshotTestAddLog(LogSite& f, const std::string& wo, const char* account, const char* date,
                        const char* worked, const char* down, const char* notes) {
  test::Add(f.site, test::Ind_Audit{.WONum = wo, .AccountID = account, .LogDate = date,
                                    .CmpMin = worked, .Downtime = down, .AuditTrail = notes});
}
void AddClosedLog(LogSite& f, const std::string& wo, const char* date, const char* notes) {
  test::Add(f.site, test::cAudit{.WONum = wo, .AccountID = "1001", .LogDate = date,
                                 .CmpMin = "0", .Downtime = "0", .AuditTrail = notes});
}

// Only the test's rows: the demo's logs are dated by the real clock.
void ClearLogs(LogSite& f) {
  test::Exec(f.site.qtasks(), "Delete from Ind_Audit");
  test::Exec(f.site.qwoc(), "Delete from cAudit");
}

void WithSnapshot(LogSite& f, const std::function<void(frmActivitySnap&)>& act) {
  f.driver.OnModalOnce<frmActivitySnap>([&](frmActivitySnap& s) {
    act(s);
    if (f.p().IfLoaded<frmActivitySnap>()) ui::Unload(s);
  });
  f.p().Get<core::MainCommandHooks>().showActivitySnapshot();
}

Strings Column(frmActivitySnap& s, long col) {
  Strings out;
  for (long r = 1; r < s.Flx1.Rows(); ++r) out.push_back(s.Flx1.TextMatrix(r, col));
  return out;
}

TEST(ActivitySnapshot, ListsCountsSortsAndExports) {
  LogSite f;
  ClearLogs(f);
  SnapshotTestAddLog(f, kFirst, "BOB", "03/09/2025 11:30:00 am", "60", "5", "Morning");
  SnapshotTestAddLog(f, kFirst, "JIMBOB", "03/09/2025 12:30:00 pm", "65", "0", "Afternoon");
  SnapshotTestAddLog(f, kSecond, "SYSTEM", "03/09/2025 01:00:00 pm", "0", "0",
                     "AUTOMATICALLY APPROVED");
  SnapshotTestAddLog(f, kSecond, "SYSTEM", "03/09/2025 01:00:00 pm", "7", "0", "CREATION RECORD");
  SnapshotTestAddLog(f, kThird, "1001", "03/09/2024 11:00:00 am", "99", "0", "Last year");
  SnapshotTestAddLog(f, kThird, "1001", "not a date", "99", "0", "No date");
  AddClosedLog(f, "777777", "03/10/2025 08:00:00 am", "Vanished");
  test::Add(f.site, test::WOC{.WONum = "777778", .RoutType = "EQUIPMENT",
                              .RoutItem = activity_test::kPress, .TaskDesc = "OLD JOB",
                              .NWOProj = "1"});
  AddClosedLog(f, "777778", "03/10/2025 09:00:00 am", "Closed work");
  // Distinct pictures for the two closed marks.
  auto& pictures = f.p().Get<core::ProgramPictures>().loaded;
  for (const char* file : {core::kPicCloseOnTime, core::kPicCloseOnTimeStar})
    pictures[file] = ui::Picture::Blank(4, 4);

  WithSnapshot(f, [&](frmActivitySnap& s) {
    EXPECT_TRUE(s.Option1.Value());
    EXPECT_EQ(Column(s, 7), (Strings{"Closed work", "Vanished", "AUTOMATICALLY APPROVED",
                                     "Afternoon", "Morning"}));
    EXPECT_EQ(s.lblCount.Caption(), "5");
    EXPECT_EQ(s.Label7.Caption(), "4");
    EXPECT_EQ(s.Label12.Caption(), "4");  // BOB, listed after JIMBOB, counts
    EXPECT_EQ(s.Label9.Caption(), "125 (2.08 Hrs)");
    EXPECT_EQ(s.Label10.Caption(), "5 (0.08 Hrs)");
    EXPECT_EQ(s.Flx1.TextMatrix(4, 1), "JIMBOB**");
    EXPECT_EQ(s.Flx1.TextMatrix(4, 8), "20250309123000");
    EXPECT_EQ(s.Flx1.StyleAt(4, 1).backColor, ui::RGB(255, 255, 0));
    // A vanished closed order: "UNKNOWN", no picture, no link.
    EXPECT_EQ(s.Flx1.TextMatrix(2, 4), "UNKNOWN");
    EXPECT_EQ(s.Flx1.StyleAt(2, 2).picture, ui::Picture());
    EXPECT_FALSE(s.Flx1.StyleAt(2, 4).font.Underline);
    EXPECT_EQ(s.Flx1.StyleAt(1, 2).picture,
              core::ProgramPicture(f.p(), core::kPicCloseOnTimeStar));
    EXPECT_EQ(s.Flx1.TextMatrix(1, 4).rfind(activity_test::kPress, 0), 0u);
    EXPECT_TRUE(s.Flx1.StyleAt(1, 4).font.Underline);

    // Header sorts on the log date: 11:30 before 12:30, then back.
    s.Flx1.UserDblClickCell(0, 0);
    EXPECT_EQ(Column(s, 7).front(), "Morning");
    EXPECT_EQ(Column(s, 7)[1], "Afternoon");
    s.Flx1.UserDblClickCell(0, 0);
    EXPECT_EQ(Column(s, 7).front(), "Closed work");

    Click(s.Check2);
    EXPECT_EQ(s.lblCount.Caption(), "4");
    EXPECT_EQ(s.Label12.Caption(), "3");

    Click(s.cmdExport);
    EXPECT_TRUE(s.Flx1.Visible());
  });
  ASSERT_FALSE(f.driver.ShellCalls().empty());
  // Named after the window.
  EXPECT_TRUE(std::filesystem::path(f.driver.ShellCalls().back().Target)
                  .filename()
                  .string()
                  .starts_with("Activity Snapshot 20"));
  const host_test::XlsxSheet sheet =
      host_test::TakeShownWorkbook(f.driver.ShellCalls().back().Target);
  auto text = [&](const char* ref) {
    auto it = sheet.cells.find(ref);
    return it == sheet.cells.end() ? std::string("(none)") : it->second.text;
  };
  EXPECT_EQ(text("A1"), "Log Date");
  EXPECT_EQ(text("C1"), "CL");
  EXPECT_EQ(text("H1"), "Notes");
  EXPECT_EQ(text("I1"), "(none)");
  EXPECT_EQ(text("C2"), "X");
  EXPECT_EQ(text("C3"), " ");
  EXPECT_EQ(text("H2"), "Closed work");
  EXPECT_EQ(text("F4"), "65");
  // The order number keeps its zeros as text; the minutes are a number.
  EXPECT_EQ(text("D4"), activity_test::kFirst);
  EXPECT_EQ(sheet.cells.at("D4").type, "s");
  EXPECT_EQ(sheet.cells.at("F4").type, "n");
  EXPECT_EQ(text("F5"), "60");
  EXPECT_EQ(text("H6"), "(none)");
  const host_test::XlsxStyle& head = sheet.styles.at(sheet.cells.at("A1").style);
  EXPECT_TRUE(head.bold);
  EXPECT_EQ(head.fillRgb, "FF824EFC");
}

// On a day-first workstation the window still holds only the hours asked
// for: the stamps the log keeps month first read as the day they were
// written (8 and 9 March, not 3 August and 3 September), a stamp of
// another form in the workstation's order, and a row of the same day last
// year stays out.
TEST(ActivitySnapshot, DayFirstDatesAreComparedAsDates) {
  LogSite f;
  vb::SetDateOrder(vb::DateOrder::DayFirst);
  f.p().MonthFirst = false;
  f.p().Flags.DateFmt = "dd/mm/yyyy";
  f.p().Get<core::PrefSwitches>().ActivityDefRange = 4;
  ClearLogs(f);
  SnapshotTestAddLog(f, kFirst, "1001", "03/09/2025 11:30:00 am", "10", "0", "This year");
  SnapshotTestAddLog(f, kFirst, "1001", "03/08/2025 10:00:00 pm", "10", "0", "Evening");
  SnapshotTestAddLog(f, kFirst, "1001", "03/09/2024 11:30:00 am", "10", "0", "Last year");
  SnapshotTestAddLog(f, kFirst, "1001", "28/12/2024 11:30:00", "10", "0", "Winter");
  WithSnapshot(f, [&](frmActivitySnap& s) {
    EXPECT_TRUE(s.Option5.Value());
    EXPECT_EQ(Column(s, 7), (Strings{"This year", "Evening"}));
    EXPECT_EQ(s.Flx1.TextMatrix(1, 0), "09/03/2025 11:30:00 AM");
    EXPECT_EQ(s.Flx1.TextMatrix(2, 0), "08/03/2025 10:00:00 PM");
  });
  vb::SetDateOrder(vb::DateOrder::MonthFirst);
}

// The totals read in hours as a decimal number: 225 minutes are 3.75 hours,
// not "3.45" (three hours and 45 minutes).
TEST(ActivitySnapshot, TotalsAndKeys) {
  const std::pair<double, const char*> totals[] = {
      {0, "0 (0.0 Hrs)"},         {60, "60 (1.0 Hrs)"},    {90, "90 (1.5 Hrs)"},
      {125, "125 (2.08 Hrs)"},    {225, "225 (3.75 Hrs)"}, {635, "635 (10.58 Hrs)"},
      {119.7, "119.7 (2.0 Hrs)"}, {7.5, "7.5 (0.13 Hrs)"}, {-30, "-30 (-0.5 Hrs)"},
      {6000, "6000 (100.0 Hrs)"},
  };
  for (const auto& [minutes, text] : totals) EXPECT_EQ(activity::TotalText(minutes), text);
  // 11:30 in the morning sorts before half past noon.
  EXPECT_LT(activity::LogDateKey(*vb::ParseDate("03/09/2025 11:30:00 AM")),
            activity::LogDateKey(*vb::ParseDate("03/09/2025 12:30:00 PM")));
}

}  // namespace
