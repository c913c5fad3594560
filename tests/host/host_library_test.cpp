// The host library stand-in: the access tag, the header lines, the host log
// and the date picker.
#include <gtest/gtest.h>

#include <string>

#include "host/host_calendar.h"
#include "host/host_library.h"
#include "host_fixtures.h"
#include "jet/database.h"
#include "ui/headless_gtest.h"
#include "ui/testing.h"
#include "vb/datetime.h"
#include "vb/error.h"

namespace {

using host::HostCalendarForm;
using host::HostLibraryStandIn;

class HostLibrary : public ::testing::Test {
 protected:
  // Gives a library that is already unlocked and has its date format set; tests of the locked
  // state build their own instead.
  HostLibraryStandIn Library() {
    HostLibraryStandIn lib(host_test::SharedProfile(host_test::Profile()), &driver);
    lib.BSLMS(host_test::kAccessTag);
    lib.setDTFormat("MM/DD/YYYY");
    return lib;
  }
  ui::TestDriver driver;
  host_test::TempDir dir;
};

TEST_F(HostLibrary, DoesNothingWithoutTheAccessTag) {
  // No tag, a wrong letter case and a trailing space: the tag must match to the character, and a
  // near miss stays as silent as none.
  for (const std::string& tag : {std::string(), std::string("tq7#z"), std::string("Tq7#z ")}) {
    HostLibraryStandIn lib(host_test::SharedProfile(host_test::Profile()), &driver);
    lib.BSLMS(tag);
    // Points the log at the test's folder, so that a line written in spite of the missing tag
    // would show up in the check below.
    lib.QivoPath(dir.path().string());
    EXPECT_EQ(lib.compinfo(1), "");
    EXPECT_EQ(lib.qSupport(1), "");
    EXPECT_EQ(lib.qLoadCal(2), "");  // no window: a modal form would fail the test
    lib.writeLog("should not appear", "Ada Byron");
    EXPECT_FALSE(std::filesystem::exists(dir / HostLibraryStandIn::kLogFileName));
  }
}

TEST_F(HostLibrary, HeaderLinesComeFromTheProfile) {
  HostLibraryStandIn lib = Library();
  EXPECT_EQ(lib.compinfo(1), "Acme Works");
  EXPECT_EQ(lib.compinfo(2), "");
  EXPECT_EQ(lib.compinfo(9), "www.acme.invalid");
  EXPECT_EQ(lib.qSupport(1), "Sam Admin");
  EXPECT_EQ(lib.qSupport(4), "help@acme.invalid");
  // The header lines run from 1 to 9. Numbers just outside, and a negative one, answer an empty
  // text instead of raising an error.
  for (int bad : {0, 10, -1}) EXPECT_EQ(lib.compinfo(bad), "");
  EXPECT_EQ(lib.qSupport(5), "");
}

TEST_F(HostLibrary, WriteLogAppendsDatedLinesWithTheUser) {
  HostLibraryStandIn lib = Library();
  // Nothing here creates the log folder, so the library has to make it by the time the first line
  // is written.
  lib.QivoPath((dir / "log").string());
  lib.writeLog("ERROR: PV157 : DLL Call Failure (Palveron)", "Ada Byron");
  // Line breaks and tabs would split one entry into several lines or fields. Each such character
  // becomes one space, so the CR LF pair leaves two, in the user name as well as in the message.
  lib.writeLog("two\r\nlines\tand a tab (Palveron)", "Ada\nByron");
  std::string log = host_test::ReadFile(dir / "log" / HostLibraryStandIn::kLogFileName);
  std::vector<std::string> lines;
  // Collects only lines that end in a newline; an entry written without one would be missing from
  // the count below.
  for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(log.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 2u);
  // The first 19 characters are the date and time, which vary from run to run, so they are
  // skipped. The dash at index 4 shows that a four-digit year leads.
  EXPECT_EQ(lines[0].substr(19), "\tAda Byron\tERROR: PV157 : DLL Call Failure (Palveron)");
  EXPECT_EQ(lines[0][4], '-');
  EXPECT_EQ(lines[1].substr(19), "\tAda Byron\ttwo  lines and a tab (Palveron)");

  // An ordinary file where the log folder should be makes the write fail on any system, without
  // relying on access rights.
  host_test::WriteFile(dir / "file", "x");
  lib.QivoPath((dir / "file").string());
  try {
    lib.writeLog("lost", "Ada Byron");
    ADD_FAILURE() << "a log that cannot be written was taken as written";
  } catch (const vb::Error& e) {
    // Error 75 is Visual Basic's path/file access error.
    EXPECT_EQ(e.number(), 75);
  }
}

TEST_F(HostLibrary, DatePickerAnswersThePickedDate) {
  HostLibraryStandIn lib = Library();
  lib.NoClick(0);
  lib.CurDate("03/15/2024");
  // The handler has to be registered before qLoadCal, because that call opens the form modally and
  // returns only once the handler has closed it.
  driver.OnModalOnce<HostCalendarForm>([](HostCalendarForm& f) {
    EXPECT_EQ(f.Caption(), "Select Date");
    EXPECT_EQ(f.lblMonth.Caption(), "March 2024");
    EXPECT_EQ(f.txtDate.Text(), "3/15/2024");
    ui::testing::Click(f.cmdNext);
    EXPECT_EQ(f.lblMonth.Caption(), "April 2024");
    // 1 April 2024 is a Monday: the first row holds 1 to 6, the second 7 to 13.
    EXPECT_EQ(f.grdDays.TextMatrix(1, 1), "1");
    // Column 0 is Sunday. With 1 April in column 1, the second row starts at 7, so column 5 holds
    // 7 + 5 = 12.
    f.grdDays.SetRow(2);
    f.grdDays.SetCol(5);
    ui::testing::Click(f.grdDays);
    EXPECT_EQ(f.txtDate.Text(), "4/12/2024");
    ui::testing::Click(f.cmdOK);
  });
  // The answer is the text of the date box, without leading zeros, even though the starting date
  // was given with them.
  EXPECT_EQ(lib.qLoadCal(3), "4/12/2024");

  // Cancel answers "", and a typed date that is none is refused first.
  lib.CurDate("not a date");
  driver.ExpectMsgBox("Invalid Date");
  driver.OnModalOnce<HostCalendarForm>([](HostCalendarForm& f) {
    // A starting date that cannot be read makes the calendar open on today.
    EXPECT_EQ(f.Year(), vb::Year(vb::Today()));
    // There is no month 31, so OK shows the expected message and leaves the form open; only the
    // Cancel after it ends the call.
    f.txtDate.SetText("31/31/2024");
    ui::testing::Click(f.cmdOK);
    ui::testing::Click(f.cmdCancel);
  });
  EXPECT_EQ(lib.qLoadCal(2), "");
}

// The cells of a day grid with a background colour, as "row,col", with the
// grid's current cell left where it was.
std::string CellsColoured(ui::FlexGrid& g, ui::Color back) {
  std::string cells;
  // Reading a cell's colour means making it the current cell, so the position is saved here and
  // put back at the end. The key test compares it with the pick afterwards.
  const long row = g.Row(), col = g.Col();
  for (long r = 1; r < g.Rows(); ++r) {
    for (long c = 0; c < g.Cols(); ++c) {
      g.SetRow(r);
      g.SetCol(c);
      // The colour alone does not count: a marked cell must be bold as well.
      if (g.CellBackColor() == back && g.CellFontBold())
        cells += (cells.empty() ? "" : " ") + std::to_string(r) + "," + std::to_string(c);
    }
  }
  g.SetRow(row);
  g.SetCol(col);
  return cells;
}
constexpr ui::Color kToday = ui::RGB(198, 224, 250);
constexpr ui::Color kPicked = ui::RGB(0, 0, 128);

// Today's day stands out in its month, shown first or reached by the month
// buttons, and in no other month; the picked day stands out beside it and
// moves with the pick.
TEST_F(HostLibrary, DatePickerMarksTodayAndThePickedDay) {
  // Half a day is added so that the clock stands at noon. Today must still be recognised although
  // the time is not zero.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.5}; });
  HostLibraryStandIn lib = Library();
  lib.NoClick(0);
  // The first date opens on today's month, the second on the month before, so today is reached
  // once directly and once by a button.
  for (const char* start : {"03/02/2024", "02/10/2024"}) {
    SCOPED_TRACE(start);
    lib.CurDate(start);
    driver.OnModalOnce<HostCalendarForm>([&](HostCalendarForm& f) {
      if (f.Month() == 2) {
        EXPECT_EQ(CellsColoured(f.grdDays, kToday), "");
        // 1 February 2024 is a Thursday, so the 10th is the Saturday of the second row, cell 2,6.
        EXPECT_EQ(CellsColoured(f.grdDays, kPicked), "2,6");
        ui::testing::Click(f.cmdNext);
        // Turning the month does not move the pick: 10 February stays picked, and March therefore
        // shows no picked day.
        EXPECT_EQ(CellsColoured(f.grdDays, kPicked), "");
      } else {
        EXPECT_EQ(CellsColoured(f.grdDays, kPicked), "1,6");
      }
      // 15 March 2024 is a Friday, in the third week.
      EXPECT_EQ(CellsColoured(f.grdDays, kToday), "3,5");
      EXPECT_EQ(f.grdDays.TextMatrix(3, 5), "15");
      f.grdDays.SetRow(1);
      f.grdDays.SetCol(5);
      ui::testing::Click(f.grdDays);
      EXPECT_EQ(f.txtDate.Text(), "3/1/2024");
      EXPECT_EQ(CellsColoured(f.grdDays, kToday), "3,5");
      EXPECT_EQ(CellsColoured(f.grdDays, kPicked), "1,5");
      ui::testing::Click(f.cmdNext);
      EXPECT_EQ(CellsColoured(f.grdDays, kToday), "");
      EXPECT_EQ(CellsColoured(f.grdDays, kPicked), "");
      ui::testing::Click(f.cmdPrev);
      EXPECT_EQ(CellsColoured(f.grdDays, kToday), "3,5");
      EXPECT_EQ(CellsColoured(f.grdDays, kPicked), "1,5");
      ui::testing::Click(f.cmdCancel);
    });
    EXPECT_EQ(lib.qLoadCal(3), "");
  }
  // The clock is shared by the whole program; without this reset, later tests would still see 15
  // March 2024 as today.
  vb::ResetClock();
}

// The picker opens on its days with the current cell on its date: the keys
// move the pick from there, across months, and what is typed on the days
// goes into the date box.
TEST_F(HostLibrary, DatePickerKeysStartFromItsDate) {
  HostLibraryStandIn lib = Library();
  lib.NoClick(0);
  lib.CurDate("03/13/2024");
  using ui::testing::PressKey;
  driver.OnModalOnce<HostCalendarForm>([](HostCalendarForm& f) {
    EXPECT_EQ(f.ActiveControl(), &f.grdDays);
    EXPECT_EQ(f.grdDays.TextMatrix(f.grdDays.Row(), f.grdDays.Col()), "13");
    struct Step {
      int key;
      const char* date;
      const char* month;
    } steps[] = {
        {ui::vbKeyRight, "3/14/2024", "March 2024"}, {ui::vbKeyDown, "3/21/2024", "March 2024"},
        {ui::vbKeyUp, "3/14/2024", "March 2024"},    {ui::vbKeyUp, "3/7/2024", "March 2024"},
        {ui::vbKeyUp, "2/29/2024", "February 2024"}, {ui::vbKeyPageDown, "3/29/2024", "March 2024"},
        {ui::vbKeyEnd, "3/31/2024", "March 2024"},   {ui::vbKeyRight, "4/1/2024", "April 2024"},
        {ui::vbKeyHome, "4/1/2024", "April 2024"},   {ui::vbKeyLeft, "3/31/2024", "March 2024"},
    };
    // Each step goes on from the date the last one left. Down and Up move a week, so Up from 7
    // March gives 29 February in this leap year. Page Down keeps the day and gives 29 March, and
    // Home on the first of a month stays there.
    for (const Step& s : steps) {
      SCOPED_TRACE(s.date);
      PressKey(f.grdDays, s.key);
      EXPECT_EQ(f.txtDate.Text(), s.date);
      EXPECT_EQ(f.lblMonth.Caption(), s.month);
      // The grid's current cell and the coloured pick must move together, also when a key changes
      // the month and the grid is filled anew.
      EXPECT_EQ(CellsColoured(f.grdDays, kPicked),
                std::to_string(f.grdDays.Row()) + "," + std::to_string(f.grdDays.Col()));
    }
    // The digit typed on the days replaces the date in the box and moves the focus there, so the
    // rest of the typing completes it to 5/6/2024.
    PressKey(f.grdDays, ui::vbKey5);
    ui::testing::Type(f.txtDate, "/6/2024");
    EXPECT_EQ(f.ActiveControl(), &f.txtDate);
    EXPECT_EQ(f.txtDate.Text(), "5/6/2024");
    PressKey(f.txtDate, ui::vbKeyReturn);
  });
  EXPECT_EQ(lib.qLoadCal(3), "5/6/2024");
}

TEST_F(HostLibrary, ViewOnlyCalendarPicksNothing) {
  HostLibraryStandIn lib = Library();
  // A value of 1 makes the calendar view-only: the OK button is hidden, but the month buttons
  // still work, here across the end of the year.
  lib.NoClick(1);
  lib.CurDate("12/31/2023");
  driver.OnModalOnce<HostCalendarForm>([](HostCalendarForm& f) {
    EXPECT_FALSE(f.cmdOK.Visible());
    EXPECT_EQ(f.cmdCancel.Caption(), "Close");
    ui::testing::Click(f.cmdNext);
    EXPECT_EQ(f.lblMonth.Caption(), "January 2024");
    ui::testing::Click(f.cmdCancel);
  });
  EXPECT_EQ(lib.qLoadCal(3), "");

  // Without a driver there is nothing to show the form, so the call raises an error. The tag is
  // given first, since a locked library would just answer an empty text.
  HostLibraryStandIn noWindow(host_test::SharedProfile(host_test::Profile()), nullptr);
  noWindow.BSLMS(host_test::kAccessTag);
  EXPECT_THROW(noWindow.qLoadCal(2), vb::Error);
}

TEST_F(HostLibrary, RemindersGoToTheUserDatabase) {
  std::filesystem::create_directories(dir / "users");
  // An empty file opens as a database without tables, so the first reminder has to bring its own
  // table.
  host_test::WriteFile(dir / "users" / "q_udat.mdb", "");
  HostLibraryStandIn lib = Library();
  // RemCreate is not given the mail address or the job title; the row takes them from this call.
  lib.DetUser("Ada Byron", "ada@example.invalid", "Planner", "0042");
  lib.RemCreate((dir / "users").string(), "Ada Byron", "03/15/2024", "03/22/2024", "", 1,
                "PALVERON.CLSMAIN", "000123", "0042", "/h/two");
  // The same folder with a trailing slash must lead to the same file, so this row is read as the
  // second one below.
  lib.RemCreate((dir / "users").string() + "/", "Ada Byron", "03/16/2024", "03/23/2024", "", 1,
                "PALVERON.CLSMAIN", "000124", "0042", "/h/two");
  {
    jet::Database db((dir / "users" / "q_udat.mdb").string());
    jet::Recordset rs = db.OpenRecordset(
        "SELECT AcctID, FullName, EMail, JobTitle, CreatedOn, RemindOn, Source, RefNum, HostFolder "
        "FROM Reminders ORDER BY RefNum");
    ASSERT_FALSE(rs.Eof());
    std::vector<std::string> row;
    for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(vb::CStr(rs.Value(i)));
    EXPECT_EQ(row, (std::vector<std::string>{"0042", "Ada Byron", "ada@example.invalid", "Planner",
                                             "03/15/2024", "03/22/2024", "PALVERON.CLSMAIN",
                                             "000123", "/h/two"}));
    rs.MoveNext();
    EXPECT_EQ(vb::CStr(rs.Value("RefNum")), "000124");
  }
  jet::CloseAllCached();

  // Without the tag nothing is written; without the database the call fails.
  HostLibraryStandIn locked(host_test::SharedProfile(host_test::Profile()), &driver);
  // The folder does not exist, so an attempt to write would raise an error here; a quiet return
  // shows that the tag is checked first.
  locked.RemCreate((dir / "nowhere").string(), "Ada Byron", "03/15/2024", "03/22/2024", "", 1,
                   "PALVERON.CLSMAIN", "000125", "0042", "/h/two");
  EXPECT_THROW(lib.RemCreate((dir / "nowhere").string(), "Ada Byron", "03/15/2024", "03/22/2024",
                             "", 1, "PALVERON.CLSMAIN", "000125", "0042", "/h/two"),
               vb::Error);
}

}  // namespace
