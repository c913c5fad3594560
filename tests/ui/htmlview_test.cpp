// HtmlView: navigation and DocumentComplete, loading in the background,
// history, and the print through the driver and what its PDF file is named.
#include "ui/htmlview.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "vb/datetime.h"
#include "vb/error.h"

namespace {

using ui::HtmlView;

TEST(UiHtmlView, NavigateCompletesAtOnceWithoutABackgroundLoader) {
  HtmlView wb(nullptr, "wb");
  std::vector<std::string> completed;
  bool busyInside = true;
  wb.DocumentComplete = [&](const std::string& url) {
    completed.push_back(url);
    busyInside = wb.Busy();
  };
  EXPECT_EQ(wb.LocationURL(), "");
  wb.Navigate("/opt/palveron/tbltmp.htm");
  EXPECT_EQ(completed, (std::vector<std::string>{"file:///opt/palveron/tbltmp.htm"}));
  EXPECT_FALSE(busyInside);
  EXPECT_EQ(wb.Target(), "/opt/palveron/tbltmp.htm");
  wb.Navigate("http://example.com/a.htm");
  EXPECT_EQ(wb.LocationURL(), "http://example.com/a.htm");
  wb.Refresh();
  EXPECT_EQ(completed.size(), 3u);
}

TEST(UiHtmlView, ABackgroundLoaderCompletesLaterAndStopCancels) {
  HtmlView wb(nullptr, "wb");
  wb.SetCompletesAsync(true);
  int completed = 0;
  wb.DocumentComplete = [&](const std::string&) { ++completed; };
  wb.Navigate("/tmp/a.htm");
  EXPECT_TRUE(wb.Busy());
  EXPECT_EQ(completed, 0);
  wb.NotifyDocumentComplete();
  EXPECT_FALSE(wb.Busy());
  EXPECT_EQ(completed, 1);

  wb.Navigate("/tmp/b.htm");
  wb.Stop();
  wb.NotifyDocumentComplete();  // too late: the load was stopped
  EXPECT_FALSE(wb.Busy());
  EXPECT_EQ(completed, 1);
}

TEST(UiHtmlView, GoBackReturnsToThePreviousPage) {
  HtmlView wb(nullptr, "wb");
  wb.Navigate("/tmp/a.htm");
  wb.Navigate("/tmp/b.htm");
  wb.GoBack();
  EXPECT_EQ(wb.Target(), "/tmp/a.htm");
  try {
    wb.GoBack();
    ADD_FAILURE() << "no page to go back to";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), -2147467259);
  }
}

class PrintForm : public ui::Form {
 public:
  explicit PrintForm(ui::Driver& d) : Form(d, "frmPrint") {}
  HtmlView wb{this, "wb"};
};

TEST(UiHtmlView, ExecWBPrintsThePageThroughTheDriver) {
  ui::TestDriver driver;
  PrintForm form(driver);
  auto print = [&](int command, int option) {
    try {
      form.wb.ExecWB(command, option);
      return 0L;
    } catch (const vb::Error& e) {
      return e.number();
    }
  };
  EXPECT_EQ(print(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DONTPROMPTUSER), -2147221248);  // no page
  form.wb.Navigate("/opt/palveron/tbltmp.htm");
  print(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DONTPROMPTUSER);
  print(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DODEFAULT);
  ASSERT_EQ(driver.HtmlPrints().size(), 2u);
  EXPECT_EQ(driver.HtmlPrints()[0].File, "/opt/palveron/tbltmp.htm");
  EXPECT_FALSE(driver.HtmlPrints()[0].PromptUser);
  EXPECT_TRUE(driver.HtmlPrints()[1].PromptUser);
  EXPECT_EQ(print(40, 0), -2147221248);  // a command it has not
}

// Without a printer the page becomes a PDF file named, as the Qt driver
// names it, after what it shows: the name the program gives, else the
// page's title as a browser shows it, else the active window's caption; a
// name given already takes the next number.
TEST(UiHtmlView, WithoutAPrinterThePageIsNamedAfterWhatItShows) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("palveron_htmlview_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  vb::SetClock([] { return vb::Date{vb::DateSerial(2026, 3, 11).serial + 0.5}; });
  ui::TestDriver driver;
  driver.SetNoPrinter("/srv/pdf");
  PrintForm form(driver);
  form.SetCaption("Print (Print Preview)");
  form.Show();
  const struct {
    std::string page, documentName, file;
  } cases[] = {
      {"<title>Report</title>", "Open & Closed", "Open & Closed 2026-03-11 12.00.00.pdf"},
      {"<html><HEAD><Title lang=en>\r\n Work Order &middot;000120&middot; &amp; <b>Co</b>"
       "</TITLE></HEAD>",
       "",
       "Work Order \xC2\xB7"
       "000120\xC2\xB7 & Co 2026-03-11 12.00.00.pdf"},
      {"<title>Open &amp; Closed</title>", "", "Open & Closed 2026-03-11 12.00.00 (2).pdf"},
      {"<p>no title</p>", "", "Print (Print Preview) 2026-03-11 12.00.00.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::filesystem::path page = dir / "tbltmp.htm";
    std::ofstream(page, std::ios::binary | std::ios::trunc) << c.page;
    form.wb.SetDocumentName(c.documentName);
    form.wb.Navigate(page.string());
    form.wb.ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DONTPROMPTUSER);
    EXPECT_EQ(driver.HtmlPrints().back().DocumentName, c.documentName);
    ASSERT_FALSE(driver.PdfFiles().empty());
    EXPECT_EQ(driver.PdfFiles().back(), "/srv/pdf/" + c.file);
  }
  // A page printed through the printer dialog goes to the printer chosen.
  form.wb.ExecWB(ui::OLECMDID_PRINT, ui::OLECMDEXECOPT_DODEFAULT);
  EXPECT_EQ(driver.PdfFiles().size(), 4u);
  vb::ResetClock();
  std::filesystem::remove_all(dir);
}

}  // namespace
