// Bulk print: the list of approved orders, its kind and due-date range, and
// the batch printed directly.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/frmDateRange.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "print_site.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "workorders/frmBulkPrint.h"

namespace {

using print_test::PrintSite;
using print_test::Strings;
using ui::testing::Click;

// Fills a site with four orders around a due-date range and drives the bulk print window over
// them. Loading puts approved orders in the list, the date dialog narrows it, and the print button
// sends one page for each selected line and then reports the result. The fourth order still awaits
// approval and falls inside the range, so that only its approval can keep it out. Listed() cuts
// each line at " : " to get back the order number, which the tests use to find and select lines.
struct BulkSite : PrintSite {
  explicit BulkSite(test::SiteOptions o = {}) : PrintSite(std::move(o)) {
    auto add = [this](const char* wo, const char* due, const char* approval) {
      test::Add(site, test::OpenWO{.WONum = wo, .DueOn = due, .RoutNum = "N/A", .TaskNum = "N/A",
                                   .TaskDesc = std::string("ORDER ") + wo,
                                   .ReqApproval = approval, .NWOProj = "0"});
    };
    add("B13", "03/13/2025", "0");
    add("B15", "03/15/2025", "0");
    add("B16", "04/16/2025", "0");
    add("BAP", "03/14/2025", "1");  // awaiting approval
  }
  frmBulkPrint& bulk() { return p().Form<frmBulkPrint>(); }
  Strings Listed() {
    Strings wos;
    for (int i = 0; i < bulk().List1.ListCount(); ++i) {
      const std::string line = bulk().List1.List(i);
      wos.push_back(line.substr(0, line.find(" : ")));
    }
    return wos;
  }
  bool Lists(const std::string& wo) {
    const Strings l = Listed();
    return std::find(l.begin(), l.end(), wo) != l.end();
  }
};

// With ProjReqOn off, projects and work orders are listed together. With it on, ShowWOs chooses
// one of the two kinds. Two empty dates mean no limit on the due date.
TEST(BulkPrint, ListsApprovedOrdersOfTheQueuesKind) {
  BulkSite f;
  f.settings().ProjReqOn = false;
  Click(f.main().Command1);
  EXPECT_TRUE(f.p().Visible<frmBulkPrint>());
  EXPECT_TRUE(f.Lists(max_test::kProject) && f.Lists(max_test::kInHouse));
  EXPECT_FALSE(f.Lists("BAP"));
  // The label shows the number of lines, so it must be renewed whenever the list is filled.
  EXPECT_EQ(f.bulk().Label3.Caption(), std::to_string(f.Listed().size()));
  EXPECT_EQ(f.bulk().List1.List(0).find(" : ") != std::string::npos, true);
  f.settings().ProjReqOn = true;
  f.p().Get<core::QueueState>().ShowWOs = false;
  workorders::LoadBulkPrintList(f.p(), "", "");
  EXPECT_TRUE(f.Lists(max_test::kProject));
  EXPECT_FALSE(f.Lists(max_test::kInHouse));
  f.p().Get<core::QueueState>().ShowWOs = true;
  workorders::LoadBulkPrintList(f.p(), "", "");
  EXPECT_FALSE(f.Lists(max_test::kProject));
  EXPECT_TRUE(f.Lists(max_test::kInHouse));
}

// The two strings are the dates as the pickers should hold them, written in the order the site
// uses.
struct RangeCase {
  bool dayFirst;
  const char* from;
  const char* to;
};

class BulkPrintRange : public testing::TestWithParam<RangeCase> {};

TEST_P(BulkPrintRange, BothEndsIncludedAndCancelLeavesTheList) {
  // The date formats go in with the options, because the site is built from them; setting them
  // later would be too late.
  test::SiteOptions o;
  if (GetParam().dayFirst) {
    o.shortDateFormat = "d/M/yyyy";
    o.dateFmt = "DD/MM/YYYY";
  }
  BulkSite f(o);
  // Must agree with the formats above, or the picked dates would be written in one order and read
  // in the other.
  f.p().MonthFirst = !GetParam().dayFirst;
  workorders::LoadBulkPrintList(f.p(), "", "");
  f.driver.OnModalOnce<frmDateRange>([&](frmDateRange& r) {
    // The range starts on the in-house order's due date and ends on that of B15, so both ends are
    // tested as included. B13 falls one day before it.
    r.SetStart(vb::DateSerial(2025, 3, 14));
    r.SetEnd(vb::DateSerial(2025, 3, 15));
    Click(r.Command3);
  });
  Click(f.bulk().Command5);
  // The fixture gives its due dates month first in both cases. With day first the range reads
  // "14/03/2025", so comparing the texts as they stand would not find the right orders.
  EXPECT_EQ(f.p().Get<core::Pickers>().SelFromDate, GetParam().from);
  EXPECT_EQ(f.p().Get<core::Pickers>().SelToDate, GetParam().to);
  EXPECT_TRUE(f.Lists("B15"));
  EXPECT_TRUE(f.Lists(max_test::kInHouse));  // due 03/14/2025
  EXPECT_FALSE(f.Lists("B13") || f.Lists("B16") || f.Lists("BAP"));
  const Strings ranged = f.Listed();
  // Cancel leaves the list as it is.
  f.driver.OnModalOnce<frmDateRange>([&](frmDateRange& r) { Click(r.Command2); });
  Click(f.bulk().Command5);
  EXPECT_EQ(f.Listed(), ranged);
  // Drops the range and brings back the orders on either side of it.
  Click(f.bulk().Command6);
  EXPECT_TRUE(f.Lists("B13") && f.Lists("B16"));
}

INSTANTIATE_TEST_SUITE_P(DateOrders, BulkPrintRange,
                         testing::Values(RangeCase{false, "03/14/2025", "03/15/2025"},
                                         RangeCase{true, "14/03/2025", "15/03/2025"}));

TEST(BulkPrint, PrintsOnePagePerSelectedOrderWithOneQuestion) {
  BulkSite f;
  f.settings().AttachPrint = 2;
  workorders::LoadBulkPrintList(f.p(), "", "");
  // Nothing selected: nothing happens.
  Click(f.bulk().Command1);
  EXPECT_TRUE(f.driver.HtmlPrints().empty());
  Click(f.bulk().Command4);
  // Whatever is still selected after this would be printed too, so the two pages counted below
  // also show that this button leaves nothing selected.
  Click(f.bulk().Command3);
  for (int i = 0; i < f.bulk().List1.ListCount(); ++i) {
    const std::string wo = f.Listed()[i];
    if (wo == "B13" || wo == "B15") f.bulk().List1.SetSelected(i, true);
  }
  // One answer covers the whole batch, although two orders are printed and the setting is to ask.
  f.driver.ExpectMsgBox("Would you like to print the attachments?", ui::vbNo);
  Click(f.bulk().Command1);
  ASSERT_EQ(f.driver.HtmlPrints().size(), 2u);
  // Pages come out in the order of the list.
  EXPECT_NE(f.driver.HtmlPrints()[0].Content.find("ORDER B13"), std::string::npos);
  EXPECT_NE(f.driver.HtmlPrints()[1].Content.find("ORDER B15"), std::string::npos);
  EXPECT_FALSE(f.driver.HtmlPrints()[0].PromptUser);
  EXPECT_EQ(f.calls.back(), "box All work orders have been printed.");
  // The answer holds for this batch only: the setting still says to ask, and the flag for
  // attachments is down again.
  EXPECT_EQ(f.settings().AttachPrint, 2);
  EXPECT_FALSE(f.p().Get<core::PrintFlags>().PrintAttachments);
  EXPECT_EQ(f.main().lblAttachPrintNum.Caption(), "B15");
  EXPECT_FALSE(f.bulk().Picture2.Visible());
  // Both orders are marked "P", read here as one joined string.
  EXPECT_EQ(f.Row("B13", "wStat") + f.Row("B15", "wStat"), "PP");
  // Closed, the window no longer makes printouts direct.
  Click(f.bulk().Command2);
  // Printing is direct only while the batch window is open. Left on, it would make later single
  // printouts skip their dialog.
  EXPECT_FALSE(core::PrintIsDirect(f.p()));
}

// Without a printer the batch asks once whether to save the orders as PDF
// files, and ends saying what became of them; never that they printed.
TEST(BulkPrint, WithoutAPrinterAsksOnceAndSaysWhatBecameOfTheOrders) {
  const std::string question =
      "No printer is installed on this computer. Save the work orders as PDF files instead?";
  // No ends the batch with nothing printed; Yes lets both orders through and names the folder they
  // were saved in.
  const struct {
    int answer;
    size_t printed;
    std::string told;
  } cases[] = {
      {ui::vbNo, 0, "No work orders were printed."},
      {ui::vbYes, 2,
       "No printer is installed on this computer. The work orders are saved as PDF files "
       "in:\r\n/srv/pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Printing changes the orders' status, so each answer starts from a new site.
    BulkSite f;
    f.settings().AttachPrint = 2;
    f.driver.SetNoPrinter("/srv/pdf");
    workorders::LoadBulkPrintList(f.p(), "", "");
    for (int i = 0; i < f.bulk().List1.ListCount(); ++i) {
      const std::string wo = f.Listed()[i];
      if (wo == "B13" || wo == "B15") f.bulk().List1.SetSelected(i, true);
    }
    f.driver.ExpectMsgBox(question, c.answer);
    // The question about attachments comes after the one about the printer, and just when the
    // batch goes on.
    if (c.answer == ui::vbYes) f.driver.ExpectMsgBox("print the attachments?", ui::vbNo);
    f.driver.ExpectMsgBox(c.told);
    Click(f.bulk().Command1);
    EXPECT_EQ(f.driver.HtmlPrints().size(), c.printed);
    // Counts the boxes with this title and text, since asking again for the second order would
    // make it two.
    int asked = 0;
    for (const ui::MsgBoxCall& box : f.driver.MsgBoxes()) {
      EXPECT_NE(box.Prompt, "All work orders have been printed.");
      asked += box.Title == "No Printer" && box.Prompt == question;
    }
    EXPECT_EQ(asked, 1);
    // Orders saved as PDF files are marked like printed ones, while a declined batch leaves the
    // status empty.
    EXPECT_EQ(f.Row("B13", "wStat") + f.Row("B15", "wStat"), c.printed ? "PP" : "");
  }
}

}  // namespace
