// The calendar's printout, Excel export and schedule report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "calendar/cal_output.h"
#include "calendar_site.h"
#include "core/frmPrint.h"
#include "core/frmRepDisplay.h"
#include "core/shared.h"
#include "host/excel_cells.h"
#include "support/xlsx_reader.h"
#include "ui/busy.h"
#include "vb/strings.h"

namespace {

using calendar_test::CalendarSite;
using calendar_test::Strings;
namespace fs = std::filesystem;
namespace t = ui::testing;

// Three orders on Thursday 03/12/2026, the third only in a forecast copy.
struct OutputSite : CalendarSite {
  // The base class is built first, so its site can already be used here. This sets the path; the
  // file itself appears when the constructor copies the database.
  fs::path copy = site.dataFolder() / "QWOFORC123.MDB";
  // The order of steps makes the difference between the two databases: 000501 and 000502 are added
  // before the copy and so are in both, while 000503 is inserted afterwards and is in the copy
  // alone. An order added later by a test reaches the live database and must be inserted into the
  // copy separately.
  OutputSite() {
    // The description holds markup characters, which the printout must escape and the workbook
    // must show as they are. The estimates are in minutes: 90 reads as 1 Hrs 30 Min in the report.
    Order("000501", "03/12/2026", {.TaskDesc = "<b>A&B</b>", .EstTime = "90"});
    Order("000502", "03/12/2026", {.TaskDesc = "PUMP", .EstTime = "30"});
    fs::copy_file(site.qtasks(), copy);
    test::Exec(copy,
               "Insert into OpenWO (WONum, DueOn, ReqApproval, Priority, TaskDesc, PerComp, "
               "RoutItem, RoutType, TaskType, Resp, EstTime) values ('000503', '03/12/2026', '0', "
               "'NORMAL', 'FORECAST', '0', 'P-2', 'EQUIPMENT', 'PM', '0', '600')");
  }
  // Puts the window in the state of a finished forecast without running one. The path must be set
  // before the draw, which takes its bars from it. The 30 days return in the report's title
  // "(FORECASTED 30 DAYS OUT)".
  void ShowForecast(frmCalSched& w) {
    w.CalDataPath = copy.string();
    w.picForecasted.SetVisible(true);
    w.forecast.ForecastDays = 30;
    w.DrawWorkOrderView();
  }
  // The handler is set before the click because the print window is modal and opens inside it. It
  // serves one window, so every call sets its own. The page is then read back from the file
  // written to the application folder.
  std::string Print(frmCalSched& w) {
    driver.OnModalOnce<frmPrint>([](frmPrint& pw) { pw.Picture2_Click(); });
    t::Click(w.cmdPrint);
    return test::ReadFile(site.appFolder() / "tbltmp.htm");
  }
};

TEST(CalendarPrintout, DaysNumberedForecastMarkedAndSeparated) {
  OutputSite f;
  // A minimal template: three markers on the first line and the line *FXXX, whose place the
  // calendar's table takes.
  std::ofstream(f.site.appFolder() / "tblrpt.htm", std::ios::trunc)
      << "<html>&middot;F42&middot;|&middot;F45&middot;|&middot;F68&middot;\n*FXXX\n</html>\n";
  // Each setting with the markup expected after every order's line; "0" adds nothing.
  const std::pair<const char*, const char*> separators[] = {{"0", ""}, {"1", "<br>"}, {"2", "<hr>"}};
  f.WithCalendar([&](frmCalSched& w) {
    f.ShowForecast(w);
    ASSERT_EQ(w.BarCount(), 3);
    for (const auto& [key, sep] : separators) {
      f.p().Get<core::Settings>().VSSeparator = key;
      const std::string page = f.Print(w);
      const std::string s = sep;
      // The numbers run on through live and forecast orders alike. The forecast one differs by its
      // blue colour and the asterisk, and the separator also follows the last order of the day.
      const std::string day = "<FONT COLOR='black'><b>1.</b> 0% &lt;b&gt;A&amp;B&lt;/b&gt;<br>" +
                              s + "<FONT COLOR='black'><b>2.</b> 0% PUMP<br>" + s +
                              "<FONT COLOR='blue'><b>3.</b> 0% FORECAST*<br>" + s +
                              "<BR></SPAN></TD>";
      EXPECT_NE(page.find(day), std::string::npos) << key;
      // The markers give "NO IMAGE", nothing and "1", with the bars between them kept, and the
      // table follows directly. The template's bare line feed comes out as a carriage return and
      // line feed.
      EXPECT_EQ(page.rfind("<html>NO IMAGE||1\r\n<P><TABLE", 0), 0u) << key;
    }
    const std::string html = calendar::CalendarPrintHtml(w);
    const long weeks = f.p().Get<calendar::Geometry>().CalWeeks;
    // Counts by searching again from one character past each match.
    auto count = [&](const std::string& what) {
      long n = 0;
      for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
      return n;
    };
    // Every week has two cells of 15% and five of 14%, which fill the row: 2 x 15 + 5 x 14 = 100.
    EXPECT_EQ(count("<TD WIDTH='15%' BGCOLOR='#333333'>"), 2 * weeks);
    EXPECT_EQ(count("<TD WIDTH='14%' BGCOLOR='#333333'>"), 5 * weeks);
    EXPECT_NE(html.find("THU<br>03/12/2026</SPAN>"), std::string::npos);
    // Without the template: PV380.
    fs::remove(f.site.appFolder() / "tblrpt.htm");
    f.driver.ExpectMsgBox("PV380 : Conversion Error");
    t::Click(w.cmdPrint);
    EXPECT_NE(f.driver.MsgBoxes().back().Prompt.find("Cannot modify template file."),
              std::string::npos);
  });
}

// The height of each row the sheet sets, from its XML.
std::map<int, std::string> RowHeights(const std::string& xlsx) {
  // The text and the pattern need names of their own, because the regex iterator refers to both
  // while it runs. The pattern cannot cross a ">", so a row without a height is left out of the
  // map and at() throws for it. Heights stay text, as written in the sheet.
  const std::string xml = host_test::ReadZipEntry(xlsx, "xl/worksheets/sheet1.xml");
  std::map<int, std::string> out;
  const std::regex row("<row r=\"([0-9]+)\"[^>]*?ht=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), row); it != std::sregex_iterator();
       ++it)
    out[std::stoi((*it)[1])] = (*it)[2];
  return out;
}

TEST(CalendarExport, CellsAndRowHeights) {
  OutputSite f;
  // Orders 000600 to 000637 go into both databases, since the copy was made before they existed
  // and the view below reads the copy.
  for (int n = 0; n < 38; ++n) {
    char wo[8];
    std::snprintf(wo, sizeof wo, "%06d", 600 + n);
    f.Order(wo, "03/13/2026");
    test::Exec(f.copy,
               "Insert into OpenWO (WONum, DueOn, ReqApproval, Priority, TaskDesc, PerComp, "
               "RoutItem, RoutType, TaskType, Resp) values (?, '03/13/2026', '0', 'NORMAL', 'X', "
               "'0', 'P-1', 'EQUIPMENT', 'PM', '0')",
               {std::string(wo)});
  }
  f.WithCalendar([&](frmCalSched& w) {
    f.ShowForecast(w);
    t::Click(w.cmdExport);
    EXPECT_FALSE(w.lblExport.Visible());
    EXPECT_FALSE(w.Picture11.Visible());
    const std::string file = f.driver.ShellCalls().back().Target;
    // Named after the window.
    EXPECT_TRUE(fs::path(file).filename().string().starts_with(
        "Visual Scheduler - Work Order View 20"))
        << file;
    // Thirty-eight bars on Friday: 456 points, capped.
    const auto heights = RowHeights(file);
    EXPECT_EQ(heights.at(1), "25");
    // Weeks take two rows here, a heading and a detail row, so row 4 holds the details of the
    // second week. Its 38 lines at 12 points would need 456.
    EXPECT_EQ(heights.at(4), "409");
    const host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(file);
    // Sunday is column A, which makes Thursday column E.
    EXPECT_EQ(sheet.cells.at("E3").text, "THU\r\n03/12/2026");
    EXPECT_EQ(sheet.cells.at("E4").text.substr(0, 3), "1. ");
    // The description keeps its angle brackets and ampersand, as a cell's text is not markup.
    EXPECT_NE(sheet.cells.at("E4").text.find("0% <b>A&B</b>\r\n2. 0% PUMP\r\n3. 0% FORECAST*\r\n"),
              std::string::npos);
    EXPECT_EQ(sheet.columnWidths.at(1), sheet.columnWidths.at(7));
    EXPECT_EQ(sheet.styles[sheet.cells.at("A4").style].fillRgb, "FF5A5A5A");
    EXPECT_EQ(sheet.styles[sheet.cells.at("A3").style].fillRgb, "FFB7B7B7");
    EXPECT_TRUE(sheet.styles[sheet.cells.at("A3").style].bold);

    // An empty view: detail rows of height 0.
    test::Exec(f.copy, "Delete from OpenWO");
    // The rows are deleted from the copy because the window still shows it. The bars stay as drawn
    // until this redraw, and the export must start from an empty view.
    w.DrawWorkOrderView();
    ASSERT_EQ(w.BarCount(), 0);
    t::Click(w.cmdExport);
    const std::string empty = f.driver.ShellCalls().back().Target;
    // Row 2 is the first week's detail row.
    EXPECT_EQ(RowHeights(empty).at(2), "0");
    host_test::TakeShownWorkbook(empty);
  });
}

// A day whose numbered lines outgrow one cell's longest text goes on in the
// cells below it, each as full as whole lines allow, and the week takes as
// many detail rows as that day needs; the next week starts below them.
TEST(CalendarExport, ADayLongerThanACellGoesOnInTheCellsBelow) {
  OutputSite f;
  // A Monday in the week after the long Friday, to show that the following week moves down by the
  // extra rows.
  f.Order("000900", "03/16/2026");
  // 500 orders on Friday 03/13 (F), about 2.3 cells of text. Their letters
  // take two bytes each: a cell's limit counts characters.
  test::ExecRaw(f.site.qtasks(),
                "With recursive n(i) as (select 1 union all select i + 1 from n where i < 500) "
                "Insert into OpenWO (WONum, DueOn, ReqApproval, Priority, TaskDesc, PerComp, "
                "RoutItem, RoutType, TaskType, Resp) select printf('%06d', 1000 + i), "
                "'03/13/2026', '0', 'NORMAL', printf('%03d ÉCHANGEUR ', i) || "
                "replace(hex(zeroblob(60)), '0', 'é'), '0', 'P-1', 'EQUIPMENT', 'PM', '0' from n");
  // The lines the export should give, built apart from the SQL. The running number equals i for
  // every order, so order 7 reads "7. 0% 007 ÉCHANGEUR " and then 120 times "é"; the SQL gets its
  // 120 letters from the hex digits of 60 zero bytes.
  Strings expected;
  for (int i = 1; i <= 500; ++i) {
    char head[32];
    std::snprintf(head, sizeof head, "%d. 0%% %03d ÉCHANGEUR ", i, i);
    std::string line = head;
    for (int k = 0; k < 120; ++k) line += "é";
    expected.push_back(line);
  }
  f.WithCalendar([&](frmCalSched& w) {
    t::Click(w.cmdExport);
    const std::string file = f.driver.ShellCalls().back().Target;
    const auto heights = RowHeights(file);
    const host_test::XlsxSheet sheet = host_test::TakeShownWorkbook(file);
    for (const auto& [at, cell] : sheet.cells)
      EXPECT_LE(vb::Len(cell.text), host::excel::kMaxTextLength) << at;
    // Week 2: its heading in row 3, Friday's lines in F4 to F6, in order.
    EXPECT_EQ(sheet.cells.at("F3").text, "FRI\r\n03/13/2026");
    // The cells can simply be joined, because each ends with a whole line and its line break.
    std::string text;
    for (const char* at : {"F4", "F5", "F6"}) text += sheet.cells.at(at).text;
    // The text ends in a line break, so the split leaves an empty last element, which is dropped
    // before the counts are compared.
    Strings lines = vb::Split(text, "\r\n");
    ASSERT_EQ(lines.back(), "");
    lines.pop_back();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], expected[i]);
    // No cell could have taken the next one's first line too.
    const std::string& second = sheet.cells.at("F5").text;
    // The first line is measured up to and including its line feed, since its break would have to
    // fit as well.
    EXPECT_GT(vb::Len(sheet.cells.at("F4").text) + vb::Len(second.substr(0, second.find('\n') + 1)),
              host::excel::kMaxTextLength);
    EXPECT_EQ(second.rfind("229. ", 0), 0u);
    // The non-working Sunday is dark in every row of the week.
    for (const char* at : {"A4", "A5", "A6"})
      EXPECT_EQ(sheet.styles[sheet.cells.at(at).style].fillRgb, "FF5A5A5A") << at;
    // Week 3 below them.
    EXPECT_EQ(sheet.cells.at("B7").text, "MON\r\n03/16/2026");
    EXPECT_EQ(sheet.cells.at("B8").text, "1. 0% TASK 000900\r\n");
    EXPECT_TRUE(sheet.styles[sheet.cells.at("B7").style].bold);
    for (int row : {3, 7}) EXPECT_EQ(heights.at(row), "25") << row;
    // Row 8 is expected at the cap too, although the test puts a single order into that week.
    for (int row : {4, 5, 6, 8}) EXPECT_EQ(heights.at(row), "409") << row;
  });
}

// Cancel while the bars are written, or while the workbook is saved: no
// file and nothing told.
TEST(CalendarExport, CancelLeavesNoFile) {
  for (const std::string at : {"2 rows written", "Saving the workbook..."}) {
    SCOPED_TRACE(at);
    OutputSite f;
    f.WithCalendar([&](frmCalSched& w) {
      f.ShowForecast(w);
      // Shows that the chosen moment really came up, so that the cancel was tried at that point.
      bool seen = false;
      f.driver.OnBusyEvents([&](const ui::BusyProgress* progress) {
        // One progress: the percentage gives way to the progress window.
        if (progress) {
          EXPECT_FALSE(w.lblExport.Visible()) << progress->text;
        }
        // Once set it stays set, whatever later calls report. The progress may be null, hence the
        // test before its text is read.
        seen = seen || (progress && progress->text == at);
        return progress && progress->text == at;
      });
      t::Click(w.cmdExport);
      // The handler refers to a local variable and is taken away before that variable ends.
      f.driver.OnBusyEvents({});
      EXPECT_TRUE(seen);
      EXPECT_FALSE(w.lblExport.Visible());
      EXPECT_FALSE(w.Picture11.Visible());
      EXPECT_TRUE(f.driver.ShellCalls().empty());
      EXPECT_TRUE(f.driver.MsgBoxes().empty());
    });
    const fs::path exports = f.site.root() / "exports";
    // The folder need not exist, and is_empty would throw for a missing one, so existence is
    // tested first.
    EXPECT_TRUE(!fs::exists(exports) || fs::is_empty(exports));
  }
}

// The two flags set up the window; the question and the titles are what the report must then show.
struct ReportCase {
  bool forecast, filtered;
  std::string question;
  Strings titles;
};

TEST(CalendarReport, QuestionsTitlesAndLines) {
  const ReportCase cases[] = {
      {false, false,
       "You are about to generate a maintenance schedule for all OPEN work orders. Are you sure "
       "you want to proceed?",
       {"CURRENT MAINTENANCE SCHEDULE"}},
      {false, true,
       "You are about to generate a maintenance schedule for OPEN work orders based on your "
       "active filter. Are you sure you want to proceed?",
       {"CURRENT MAINTENANCE SCHEDULE (FILTERED)"}},
      {true, false,
       "You are about to generate a maintenance schedule that contain both OPEN and FORECASTED "
       "work orders. Are you sure you want to proceed?",
       {"CURRENT & FORECASTED MAINTENANCE SCHEDULE", "(FORECASTED 30 DAYS OUT)"}},
      {true, true,
       "You are about to generate a maintenance schedule that contain both OPEN and FORECASTED "
       "work orders based on your active filter. Are you sure you want to proceed?",
       {"CURRENT & FORECASTED MAINTENANCE SCHEDULE (FILTERED)", "(FORECASTED 30 DAYS OUT)"}},
  };
  for (const ReportCase& c : cases) {
    OutputSite f;
    // P-1 has a building and P-2 has no equipment row, so the forecast order's line ends without
    // one.
    Add(f.site, test::Equip{.e_ID = "P-1", .e_Desc = "PUMP ONE", .e_Bldg = "B7"});
    f.p().Get<core::PrefSwitches>().VisEquipField = "e_bldg";
    Strings lines;
    // The lines are copied out while the report window is open, since they are compared after the
    // calendar has closed.
    f.driver.OnModalOnce<frmRepDisplay>([&](frmRepDisplay& v) {
      for (int i = 0; i < v.List1.ListCount(); ++i) lines.push_back(v.List1.List(i));
      v.Command2_Click();
    });
    f.WithCalendar([&](frmCalSched& w) {
      if (c.forecast) f.ShowForecast(w);
      // The notice alone marks the view as filtered. No filter is applied, so the same orders are
      // expected with and without it.
      w.picFilterNotice.SetVisible(c.filtered);
      f.driver.ExpectMsgBox(c.question, ui::vbYes);
      t::Click(w.cmdReport);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Generate Maintenance Schedule?");
    });
    ASSERT_GT(lines.size(), c.titles.size() + 6);
    const size_t at = c.titles.size();
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + at), c.titles);
    // The line directly after the titles is not compared; the blank one after it precedes the
    // first day.
    EXPECT_EQ(lines[at + 1], " ");
    // In the order of priority, item and estimate (as text).
    Strings day{"Items Due on: Thursday, 03/12/2026",
                "    1. P-1 : PUMP  (0 Hrs 30 Min) - WO #000502 - B7",
                "    2. P-1 : <b>A&B</b>  (1 Hrs 30 Min) - WO #000501 - B7"};
    // P-2 sorts after P-1, which puts this order third. Its 600 minutes make 10 hours and 0
    // minutes.
    if (c.forecast) day.push_back("    3. P-2 : FORECAST  (10 Hrs 0 Min) - WO #000503 (Forecasted)");
    // A blank line ends each day, and a day without orders still gets its heading and a line
    // saying so.
    day.insert(day.end(), {" ", "Items Due on: Friday, 03/13/2026", "   ( No Items Due )", " "});
    EXPECT_EQ(Strings(lines.begin() + at + 2, lines.begin() + at + 2 + day.size()), day);
  }
}

// Esc answers the report's question No: nothing is shown.
TEST(CalendarReport, EscAnswersTheQuestionNo) {
  OutputSite f;
  f.WithCalendar([&](frmCalSched& w) {
    // The box is recognised by its title here, and the answer given is the key and not a button.
    f.driver.ExpectMsgBox("Generate Maintenance Schedule?", ui::HeadlessDriver::kEscapeKey);
    t::Click(w.cmdReport);
    EXPECT_EQ(f.driver.MsgBoxes().back().Answer, ui::vbNo);
  });
  EXPECT_FALSE(f.p().IfLoaded<frmRepDisplay>());
}

// The equipment field is a column of Equip or nothing at all.
TEST(CalendarReport, TheEquipmentFieldMustNameAColumn) {
  // A name that is no column, a real column followed by more SQL, and an empty setting must all
  // give the same report.
  for (const char* field : {"NOPE", "e_Desc from Equip where 1=1 --", ""}) {
    OutputSite f;
    // The equipment exists, so a line without a field can be put down to the setting and not to a
    // missing row.
    Add(f.site, test::Equip{.e_ID = "P-1", .e_Desc = "PUMP ONE"});
    f.p().Get<core::PrefSwitches>().VisEquipField = field;
    Strings lines;
    f.driver.OnModalOnce<frmRepDisplay>([&](frmRepDisplay& v) {
      for (int i = 0; i < v.List1.ListCount(); ++i) lines.push_back(v.List1.List(i));
      v.Command2_Click();
    });
    f.WithCalendar([&](frmCalSched& w) {
      f.driver.ExpectMsgBox("Generate Maintenance Schedule?", ui::vbYes);
      t::Click(w.cmdReport);
    });
    ASSERT_GT(lines.size(), 4u) << field;
    EXPECT_EQ(lines[5], "    2. P-1 : <b>A&B</b>  (1 Hrs 30 Min) - WO #000501") << field;
  }
}

}  // namespace
