// Dates stored as "MM/DD/YYYY" texts read as the day they were stored on
// workstations of either date order; what a statement is given (literals,
// parameters) reads in the workstation's order, and values of other forms
// read as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dao_fixture.h"
#include "jet/stored_dates.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace jet::test {
namespace {

using Texts = std::vector<std::string>;

class JetStoredDates : public DaoTest {
 protected:
  void TearDown() override {
    vb::SetDateOrder(vb::DateOrder::MonthFirst);
    DaoTest::TearDown();
  }

  // WOC with its closing dates as texts, and a second text column and a
  // number column beside them.
  Database Site() {
    Database db(NewFile("QWOC.MDB"));
    db.Execute(
        "CREATE TABLE WOC (WONum TEXT(6), GenDate TEXT(50), CloseDate TEXT(50), Note TEXT(50), "
        "Amount TEXT(50))");
    const struct {
      const char* num;
      const char* closed;
    } rows[] = {
        {"1", "03/04/2025"},              // 4 March, 3 April when read day first
        {"2", "04/03/2025"},              // 3 April
        {"3", "01/13/2025"},              // 13 January: no date day first
        {"4", "12/25/2025"},              // 25 December
        {"5", "01/05/2025"},              // 5 January, 1 May day first
        {"6", "04/03/2025 02:30:00 pm"},  // as the activity log stamps
        {"7", "12/04/2025 14:30:00"},     // as timespans are kept
        {"8", "5/1/2025"},                // not padded
    };
    for (const auto& r : rows)
      db.Execute("INSERT INTO WOC VALUES (?, '01/02/2025', ?, 'n/a', '1.5')", {r.num, r.closed});
    return db;
  }

  static Texts Column(Database& db, const std::string& sql, const Params& params = {}) {
    Texts out;
    for (Recordset rs = db.OpenRecordset(sql, params); !rs.Eof(); rs.MoveNext())
      out.push_back(vb::CStr(rs.Value(0)));
    return out;
  }

  // A day as a user picks it on the workstation.
  static std::string Picked(int year, int month, int day) {
    const bool dayFirst = vb::CurrentDateOrder() == vb::DateOrder::DayFirst;
    return vb::Format(vb::Variant(vb::DateSerial(year, month, day)),
                      dayFirst ? "dd/mm/yyyy" : "mm/dd/yyyy");
  }
};

TEST_F(JetStoredDates, OnlyTheStoredFormReadsAsAStoredDate) {
  const struct {
    const char* text;
    const char* read;  // "" for none
  } cases[] = {
      {"03/04/2025", "2025-03-04 00:00:00"},
      {"3/4/2025", "2025-03-04 00:00:00"},
      {" 03/04/2025 ", "2025-03-04 00:00:00"},
      {"12/31/2025", "2025-12-31 00:00:00"},
      {"03/04/2025 02:30:00 pm", "2025-03-04 14:30:00"},
      {"03/04/2025 12:05:09 AM", "2025-03-04 00:05:09"},
      {"03/04/2025 14:30:00", "2025-03-04 14:30:00"},
      {"03/04/2025 2:30 PM", "2025-03-04 14:30:00"},
      {"13/01/2025", ""},  // written day first
      {"00/04/2025", ""},
      {"02/30/2025", ""},
      {"03/04/25", ""},
      {"2025-03-04", ""},
      {"03-04-2025", ""},
      {"March 4, 2025", ""},
      {"03/04/2025 14:30 tomorrow", ""},
      {"03/04/2025 25:00:00", ""},
      {"03/04/2025x", ""},
      {"1.5", ""},
      {"", ""},
  };
  for (const vb::DateOrder order : {vb::DateOrder::MonthFirst, vb::DateOrder::DayFirst}) {
    vb::SetDateOrder(order);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      const std::optional<vb::Date> d = ReadStoredDate(c.text);
      EXPECT_EQ(d ? vb::Format(vb::Variant(*d), "yyyy-mm-dd hh:nn:ss") : "", c.read);
    }
  }
}

// The same statements with the same picks give the same rows on a
// month-first and a day-first workstation: the stored texts read month
// first, the picked days in the workstation's order.
TEST_F(JetStoredDates, StoredTextsGiveTheSameRowsOnEitherWorkstation) {
  Database db = Site();
  struct Case {
    std::string sql;
    Texts rows;
    bool picks = false;  // ?1 and ?2: 3 April and 25 December as picked
  };
  const std::string from = "SELECT WONum FROM WOC WHERE ";
  const Texts aprilToDecember = {"2", "4", "6", "7", "8"};
  const std::vector<Case> cases = {
      {from + "CDate(CloseDate) >= CDate(?) And CDate(CloseDate) <= CDate(?)", aprilToDecember,
       true},
      {from + "CDate(CloseDate) Between ? And ?", aprilToDecember, true},
      {from + "CVDate(CloseDate) Between #04/03/2025# And #12/25/2025#", aprilToDecember},
      {from + "DateValue(CloseDate) Between CDate(?) And CDate(?)", aprilToDecember, true},
      {from + "CloseDate Between #04/03/2025# And #12/25/2025 23:59#", aprilToDecember},
      {from + "Trim(CloseDate) >= #04/03/2025#", aprilToDecember},
      {from + "Format(CloseDate, 'yyyymmdd') Between '20250403' And '20251225'", aprilToDecember},
      {from + "Month(CloseDate) = 4", {"2", "6"}},
      {from + "Day(CloseDate) = 4", {"1", "7"}},
      {from + "Year(CloseDate) = 2025 And DatePart('m', CloseDate) = 1", {"3", "5"}},
      {from + "DateDiff('d', GenDate, CloseDate) = 91", {"2", "6"}},
      {from + "Weekday(CloseDate) = 5 And Hour(CloseDate) = 14", {"6", "7"}},
      {from + "DateAdd('d', 1, CloseDate) = #03/05/2025#", {"1"}},
  };
  for (const vb::DateOrder order : {vb::DateOrder::MonthFirst, vb::DateOrder::DayFirst}) {
    vb::SetDateOrder(order);
    const Params picks = {Picked(2025, 4, 3), Picked(2025, 12, 25)};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.sql + (order == vb::DateOrder::DayFirst ? " (day first)" : ""));
      EXPECT_EQ(Column(db, c.sql + " ORDER BY WONum", c.picks ? picks : Params{}), c.rows);
    }
    // The stored texts shown in another form, and sorted by their day.
    EXPECT_EQ(Column(db, "SELECT Format(CloseDate, 'dd mmm yyyy') FROM WOC ORDER BY WONum"),
              (Texts{"04 Mar 2025", "03 Apr 2025", "13 Jan 2025", "25 Dec 2025", "05 Jan 2025",
                     "03 Apr 2025", "04 Dec 2025", "01 May 2025"}));
    EXPECT_EQ(Column(db, "SELECT TOP 3 WONum FROM WOC ORDER BY CDate(CloseDate), WONum"),
              (Texts{"5", "3", "1"}));
    EXPECT_EQ(Column(db, "SELECT Format(Max(CDate(CloseDate)), 'yyyy-mm-dd') FROM WOC"),
              Texts{"2025-12-25"});
  }
}

// SQL written for the old reading, in which a stored text read in the
// workstation's order, corrected it by writing the date out as text and
// reading that text again. Such a value keeps the old reading and gives on
// each workstation what it gave before the stored form read month first
// (the rows below were run on the translator of that time); every plain
// reading gives the stored day on both.
TEST_F(JetStoredDates, AStoredDateWrittenAsTextAndReadAgainReadsAsBefore) {
  Database db(NewFile("QWOC.MDB"));
  db.Execute("CREATE TABLE WOC (WONum TEXT(6), CloseDate TEXT(50))");
  // 4 March, 13 January and 25 December as stored, and the last two as a
  // day-first workstation writes them.
  const Texts stored = {"03/04/2025", "01/13/2025", "12/25/2025", "13/01/2025", "25/12/2025"};
  for (size_t i = 0; i < stored.size(); ++i)
    db.Execute("INSERT INTO WOC VALUES (?, ?)", {std::to_string(i + 1), stored[i]});
  const Texts storedDays = {"4 Mar", "13 Jan", "25 Dec", "13 Jan", "25 Dec"};
  const Texts readDayFirst = {"3 Apr", "13 Jan", "25 Dec", "13 Jan", "25 Dec"};
  struct Case {
    const char* value;
    Texts monthFirst, dayFirst;
  };
  const Case cases[] = {
      // The correcting forms: the day-first date conditions and sort keys
      // of queues, charts and reports, and their month-first twins.
      {"cdate(FORMAT(Format(CDate(CloseDate),'DD/MM/YYYY'), 'mm/dd/yyyy'))", readDayFirst,
       storedDays},
      {"cdate(format(format(CloseDate, 'MM/DD/YYYY'), 'DD/MM/YYYY'))", readDayFirst, storedDays},
      {"CDATE(format(format(cdate(CloseDate), 'MM/DD/YYYY'), 'DD/MM/YYYY'))", readDayFirst,
       storedDays},
      {"Cdate(format(FORMAT(CDATE(CloseDate), 'DD/MM/YYYY'), 'MM/DD/YYYY'))", readDayFirst,
       storedDays},
      {"format(FORMAT(format(CDATE(CloseDate), 'DD/MM/YYYY'), 'mm/dd/yyyy'), 'd mmm', 2, 2)",
       readDayFirst, storedDays},
      {"cdate(FORMAT(Format(CDate(CloseDate),'MM/DD/YYYY'), 'mm/dd/yyyy'))", storedDays,
       readDayFirst},
      {"cdate(format(CloseDate, 'MM/DD/YYYY'))", storedDays, storedDays},
      {"CDATE(format(FORMAT(IIF(ISNULL(CloseDate), '01/01/1900', CloseDate), 'MM/DD/YYYY'), "
       "'mm/dd/yyyy'))",
       storedDays, readDayFirst},
      // The same shape read by another date function, through Trim.
      {"Month(Trim(Format(CDate(CloseDate), 'DD/MM/YYYY')))",
       {"4", "1", "12", "1", "12"},
       {"4", "1", "12", "1", "12"}},
      // Plain readings.
      {"CDate(CloseDate)", storedDays, storedDays},
      {"DateValue(CloseDate)", storedDays, storedDays},
      {"Month(CloseDate)", {"3", "1", "12", "1", "12"}, {"3", "1", "12", "1", "12"}},
      {"Format(CloseDate, 'd mmm')", storedDays, storedDays},
      {"Format(CDate(CloseDate), 'DD/MM/YYYY')",
       {"04/03/2025", "13/01/2025", "25/12/2025", "13/01/2025", "25/12/2025"},
       {"04/03/2025", "13/01/2025", "25/12/2025", "13/01/2025", "25/12/2025"}},
      {"IIf(CDate(CloseDate) < #03/15/2025#, 'before', 'after')",
       {"before", "before", "after", "before", "after"},
       {"before", "before", "after", "before", "after"}},
      // Everything within such a value reads as before, a subquery too:
      // its Month reads 4 March as April on a day-first workstation.
      {"cdate(format(format(DateAdd('d', (SELECT Count(*) FROM WOC w WHERE w.WONum = "
       "WOC.WONum AND Month(w.CloseDate) = 4), CloseDate), 'MM/DD/YYYY'), 'DD/MM/YYYY'))",
       readDayFirst,
       {"4 Apr", "13 Jan", "25 Dec", "13 Jan", "25 Dec"}},
  };
  for (const bool dayFirst : {false, true}) {
    vb::SetDateOrder(dayFirst ? vb::DateOrder::DayFirst : vb::DateOrder::MonthFirst);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.value) + (dayFirst ? " (day first)" : " (month first)"));
      Texts got;
      for (Recordset rs =
               db.OpenRecordset("SELECT " + std::string(c.value) + " FROM WOC ORDER BY WONum");
           !rs.Eof(); rs.MoveNext()) {
        const vb::Variant v = rs.Value(0);
        got.push_back(v.isDate() ? vb::Format(v, "d mmm") : vb::CStr(v));
      }
      EXPECT_EQ(got, dayFirst ? c.dayFirst : c.monthFirst);
    }
  }
}

// What the statement is given reads in the workstation's order; values of
// any other form in a column read as they did.
TEST_F(JetStoredDates, OtherTextsKeepTheirReading) {
  Database db = Site();
  db.Execute("UPDATE WOC SET Note = '03-04-2025' WHERE WONum = '2'");
  auto value = [&](const std::string& expr) {
    return Column(db, "SELECT " + expr + " FROM WOC WHERE WONum = '2'").at(0);
  };
  for (const bool dayFirst : {false, true}) {
    vb::SetDateOrder(dayFirst ? vb::DateOrder::DayFirst : vb::DateOrder::MonthFirst);
    SCOPED_TRACE(dayFirst ? "day first" : "month first");
    // A typed text, in a literal or a parameter, or a text of another form
    // in a column: in the workstation's order.
    const std::string month = dayFirst ? "04" : "03";
    EXPECT_EQ(value("Format(CDate('03/04/2025'), 'mm')"), month);
    EXPECT_EQ(value("Format('03/04/2025', 'mm')"), month);
    EXPECT_EQ(value("Month(Note)"), dayFirst ? "4" : "3");
    EXPECT_EQ(Column(db, "SELECT Format(CDate(?), 'mm') FROM WOC WHERE WONum = '2'",
                     {std::string("03/04/2025")}),
              Texts{month});
    EXPECT_EQ(Column(db, "SELECT WONum FROM WOC WHERE CDate(CloseDate) = ?",
                     {std::string(dayFirst ? "03/04/2025" : "04/03/2025")}),
              Texts{"2"});
    // A pattern that reads no date keeps the stored text as it is; numbers
    // and free texts format as before.
    EXPECT_EQ(value("Format(CloseDate)"), "04/03/2025");
    EXPECT_EQ(value("Format(CloseDate, '>')"), "04/03/2025");
    EXPECT_EQ(value("Format(CloseDate, '0.00')"), "04/03/2025");
    EXPECT_EQ(value("Format(Amount, '0.00')"), "1.50");
    EXPECT_EQ(value("Format(Amount, 'yyyy')"), "1899");
    EXPECT_EQ(value("Format('n/a', 'yyyy')"), "n/a");
    EXPECT_EQ(value("Val(CloseDate)"), "4");
    EXPECT_EQ(value("IsDate(CloseDate)"), "-1");
    EXPECT_EQ(Column(db,
                     "SELECT WONum FROM WOC WHERE Amount > 1 And Amount = '1.5' "
                     "And CloseDate = '04/03/2025'"),
              Texts{"2"});
  }
  // A text that is no date still fails where a date is needed.
  ExpectDaoError([&] { value("CDate(Amount & 'x')"); }, 3464);
}

}  // namespace
}  // namespace jet::test
