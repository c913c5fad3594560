// The text-report print: the page's tokens and body, the viewer and history
// viewer closed after it, the name of the PDF file it becomes without a
// printer, the failure that keeps the viewer, and the report header options
// it reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/frmAbout.h"
#include "core/frmRepHdr.h"
#include "core/print_templates.h"
#include "core/shared.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "reports/text_print.h"
#include "reports_site.h"
#include "vb/datetime.h"

namespace {

using reports_test::ReadFile;
using reports_test::ReportsSite;
using reports_test::Strings;

// Drives one print end to end: Page writes a template into the site, fills the viewer, clicks
// Command8, and reads back the page that the print produced. Tests that expect another window
// action, or a failure, call Viewer and click Command8 themselves.
struct PrintSite : ReportsSite {
  using ReportsSite::ReportsSite;
  // Adds up over the Page calls on one site, so a test that prints three pages expects 3.
  int previews = 0;

  // Clearing List1 first lets a test fill the viewer again with nothing left from an earlier call.
  // A successful print closes the viewer, so take a new reference for each print.
  frmRepDisplay& Viewer(const Strings& lines) {
    frmRepDisplay& v = p().Form<frmRepDisplay>();
    v.List1.Clear();
    for (const std::string& l : lines) v.List1.AddItem(l);
    return v;
  }
  // The page printed from a template of our own and the viewer's lines.
  std::string Page(const std::string& templ, const Strings& lines, bool wrap = false) {
    // The unnamed stream closes at the end of this statement, so the template is complete on disk
    // before the click. Binary mode keeps the line ends exactly as the test wrote them.
    std::ofstream(App("tblrpt.htm"), std::ios::binary | std::ios::trunc) << templ;
    p().Get<reports::RunState>().RepWrapLines = wrap;
    // Must be set before the click, because the print window opens and closes while Click is still
    // running.
    driver.OnModalOnce<frmPrint>([this](frmPrint& w) {
      ++previews;
      w.Picture2_Click();
    });
    Viewer(lines).Command8.Click();
    std::string page = ReadFile(App("tbltmp.htm"));
    // Drops one closing line end, so "x\r\n" compares as "x". The size check comes first because
    // size() - 2 would wrap round on a shorter page and make substr throw.
    if (page.size() >= 2 && page.substr(page.size() - 2) == "\r\n") page.resize(page.size() - 2);
    return page;
  }
};

TEST(ReportsTextPrint, EveryTokenOfTheTemplate) {
  PrintSite s;
  s.p().UserInfo.Info12 = "555-0199";
  // 0.75 of a day is 18:00, which the page shows as 06:00:00 pm.
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.75}; });
  std::string templ;
  // Each token is followed by a bar, so one that expands to nothing still shows as two bars in a
  // row, as F40 and F45 do. F67 is left for the end because its value is the site's own data
  // folder.
  for (int n : {39, 40, 42, 43, 44, 45, 52, 53, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 68})
    templ += "&middot;F" + std::to_string(n) + "&middot;|";
  // The eight backslashes are four in the template itself. _F97! gives an empty field and the USER
  // mark gives the user's name in capitals.
  templ += "_F97!|////USER\\\\\\\\|&middot;F67&middot;";
  const std::string page = s.Page(templ, {"x"});
  vb::ResetClock();
  // Built from the program's constants, so a new version number does not break the expected page.
  const std::string version = std::to_string(core::kVersionMajor) + "." +
                              std::to_string(core::kVersionMinor) + "." +
                              std::to_string(core::kVersionRevision);
  EXPECT_EQ(page,
            "03/15/2024 06:00:00 pm||NO IMAGE|Test Works Ltd|1 Test Road||Help Desk||"
            "03/15/2024|06:00:00 pm|Ada Byron|0042|Planner|MECH|ada@example.invalid|"
            "555-0199||" +
                version + "|Test legal notice.|1||ADA BYRON|" + s.p().DataFolder);
  EXPECT_EQ(s.previews, 1);
  EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
  EXPECT_EQ(s.p().Get<core::PrintFlags>().PrintDirect, 0);
}

// The shipped template's footer with the user's job title and pager empty:
// the other fields each in their place, no separator left behind.
TEST(ReportsTextPrint, TheShippedFooterLeavesNoEmptyFieldBehind) {
  PrintSite s;
  s.p().UserInfo.JobTitle = "";
  s.p().UserInfo.Info12 = "555-0199";
  std::string templ;
  // The bytes are copied by their stated size. Were the file not found, the template would stay
  // empty and the search for the footer text would fail.
  for (const core::EmbeddedFile& f : core::ProgramTemplateFiles())
    if (std::string_view(f.name) == "tblrpt.htm")
      templ.assign(reinterpret_cast<const char*>(f.data), f.size);
  const std::string page = s.Page(templ, {"x"});
  EXPECT_NE(page.find("(0042) for Ada Byron (MECH, ada@example.invalid, 555-0199) on "),
            std::string::npos)
      << page;
  // These are the marks that an empty field would leave if its separator or brackets stayed.
  for (const char* mark : {", ,", ", )", "(,", "()"})
    EXPECT_EQ(page.find(mark), std::string::npos) << mark;
}

TEST(ReportsTextPrint, TheBodyTakesTheViewersLinesEscaped) {
  PrintSite s;
  const std::string templ = "<html>\r\n<p class=\"b\">*FXXX</p>\r\n</html>";
  // The first line takes the token's place inside the paragraph, and the others follow it as lines
  // of their own. Escaping the ampersand also keeps the F58 typed in a report line from turning
  // into the user's name.
  EXPECT_EQ(s.Page(templ, {"A  B", "one\r\ntwo", "<b>A&B</b> &middot;F58&middot;"}),
            "<html>\r\n<p class=\"b\">A&nbsp;&nbsp;B<br></p>\r\none<br>two<br>\r\n"
            "&lt;b&gt;A&amp;B&lt;/b&gt;&nbsp;&amp;middot;F58&amp;middot;<br>\r\n</html>");
  // Wrapped reports keep their blanks.
  EXPECT_EQ(s.Page(templ, {"A  B", "C D"}, true),
            "<html>\r\n<p class=\"b\">A  B<br></p>\r\nC D<br>\r\n</html>");
  // An empty viewer drops the body's line.
  EXPECT_EQ(s.Page(templ, {}), "<html>\r\n</html>");
  EXPECT_EQ(s.previews, 3);
}

// Printed without a printer, the page becomes a PDF file named after the
// report, as its workbook is, else after the viewer's caption; never after
// the template's title, which every text report shares.
TEST(ReportsTextPrint, WithoutAPrinterThePageIsNamedAfterTheReport) {
  PrintSite s;
  s.driver.SetNoPrinter("/srv/pdf");
  vb::SetClock([] { return vb::Date{vb::DateSerial(2024, 3, 15).serial + 0.75}; });
  const struct {
    std::string report, file;
  } cases[] = {
      {"[85] Open & Closed Orders", "[85] Open & Closed Orders 2024-03-15 18.00.00.pdf"},
      {"", "Report Viewer 2024-03-15 18.00.00.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    frmRepDisplay& v = s.Viewer({"a line"});
    v.ReportName = c.report;
    s.driver.OnModalOnce<frmPrint>([](frmPrint& w) { w.Picture3_Click(); });
    v.Command8.Click();
    // Stops the test here if no file was made, since back() on an empty list is undefined.
    ASSERT_FALSE(s.driver.PdfFiles().empty());
    EXPECT_EQ(s.driver.PdfFiles().back(), "/srv/pdf/" + c.file);
  }
  EXPECT_EQ(s.driver.PdfFiles().size(), 2u);
  vb::ResetClock();
}

TEST(ReportsTextPrint, PrintingAClosedOrdersReportClosesTheHistoryViewer) {
  PrintSite s;
  s.p().Get<history::ViewerState>().HistViewMode = 1;
  frmSelWO& h = s.p().Form<frmSelWO>();
  h.Show();
  // Set to a value beforehand, so that the empty string at the end shows that the print cleared
  // it.
  s.answers().SelOK = "x";
  s.Page("*FXXX", {"a"});
  EXPECT_EQ(s.p().IfLoaded<frmSelWO>(), nullptr);
  EXPECT_EQ(s.answers().SelOK, "");
}

TEST(ReportsTextPrint, AFailureIsShownOnlyAndKeepsTheViewer) {
  PrintSite s;
  std::filesystem::remove(s.App("tblrpt.htm"));
  frmRepDisplay& v = s.Viewer({"a line"});
  s.driver.ExpectMsgBox("Cannot modify template file.");
  v.Command8.Click();
  const ui::MsgBoxCall& box = s.driver.MsgBoxes().back();
  EXPECT_EQ(box.Title, "PV231: Conversion Error");
  // A result of 0 means the prompt starts with this text; what follows the bracket is left open.
  EXPECT_EQ(box.Prompt.rfind("Cannot modify template file.\r\n(", 0), 0u);
  EXPECT_NE(s.p().IfLoaded<frmRepDisplay>(), nullptr);
  EXPECT_FALSE(v.Label3.Visible());
  EXPECT_EQ(s.site.HostLogText().find("PV231"), std::string::npos);
  EXPECT_EQ(s.previews, 0);
}

TEST(ReportsHeaderOptions, AnOwnHeaderWithAnApostropheSavesReloadsAndPrints) {
  PrintSite s;
  frmRepHdr& h = s.p().Form<frmRepHdr>();
  h.Option2.SetValue(true);
  h.Text1.SetText("/srv/o'brien & co.jpg");
  s.driver.ExpectMsgBox("Reporting options successfully saved.");
  h.Command16_Click();
  // Descending order puts rptHeader before rptFile, so the option comes first and the path second.
  // The path is stored in capitals.
  EXPECT_EQ(test::Rows(s.site.qmparm(),
                       "Select Value from eKeys where Variable in ('rptHeader', 'rptFile') "
                       "order by Variable desc"),
            (Strings{"1", "/SRV/O'BRIEN & CO.JPG"}));
  core::LoadRepHdrOptions(s.p());
  frmRepHdr& again = s.p().Form<frmRepHdr>();
  EXPECT_TRUE(again.Option2.Value());
  EXPECT_EQ(again.Text1.Text(), "/SRV/O'BRIEN & CO.JPG");
  // Only the name in capitals is replaced, and the lower-case one stays. In the address the
  // apostrophe becomes %27, each blank %20 and the ampersand %26.
  EXPECT_EQ(s.Page("<img src=\"CMP.JPG\"> cmp.jpg", {"x"}),
            "<img src=\"file:///SRV/O%27BRIEN%20%26%20CO.JPG\"> cmp.jpg");
}

TEST(ReportsHeaderOptions, AMissingRowSavesNothingAndReportsPV145) {
  PrintSite s;
  test::Exec(s.site.qmparm(), "Delete from eKeys where Variable = 'rptFile'");
  frmRepHdr& h = s.p().Form<frmRepHdr>();
  h.Option2.SetValue(true);
  h.Text1.SetText("/srv/logo.jpg");
  s.driver.ExpectMsgBox("PV145 : Update Failure");
  h.Command16_Click();
  // The row for rptHeader does exist, so its unchanged 0 shows that the option is not saved
  // without the path.
  EXPECT_EQ(test::Rows(s.site.qmparm(), "Select Value from eKeys where Variable = 'rptHeader'"),
            Strings{"0"});
  EXPECT_NE(s.p().IfLoaded<frmRepHdr>(), nullptr);
}

}  // namespace
