// HtmlView: navigation and DocumentComplete, loading in the background,
// history.
#include "ui/htmlview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/headless_gtest.h"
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

}  // namespace
