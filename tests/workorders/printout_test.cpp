// The work-order printout: the fields of tblpnt.htm, the page shown or
// printed, and an order marked printed.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/frmPrint.h"
#include "core/frmRepHdr.h"
#include "core/settings.h"
#include "print_site.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "workorders/printout.h"

namespace {

using print_test::PrintSite;
using print_test::ReadFile;
using ui::testing::Click;

// Fills in only the fields a test left unset, on its own copy of the row. A value given on
// purpose, such as the " " approval of T4 in the colour test, goes through unchanged.
void AddOrder(PrintSite& f, test::OpenWO row) {
  if (!row.ReqApproval) row.ReqApproval = "0";
  if (!row.RoutNum) row.RoutNum = "N/A";
  if (!row.TaskNum) row.TaskNum = "N/A";
  test::Add(f.site, row);
}

// F4, F5 and F69 split a count of minutes into hours and minutes: 125 is 2 * 60 + 5, 90 is 60 +
// 30, and 15 gives 0 hours. The unit words stay plural even for "1 HOURS".
TEST(WOPrintout, DurationsAndCompletion) {
  PrintSite f;
  AddOrder(f, {.WONum = "T1", .PerComp = "67", .EstTime = "125", .CmpMin = "90", .Downtime = "15"});
  // Covers three ways to have no usable time: an empty estimate, letters in the completed minutes
  // and a downtime left unset.
  AddOrder(f, {.WONum = "T2", .PerComp = "", .EstTime = "", .CmpMin = "abc"});
  AddOrder(f, {.WONum = "T3", .PerComp = "67", .EstTime = "45"});
  // The bars between the fields keep an empty one visible in the result, so a blank F4 shows as a
  // leading "|".
  const std::string fields =
      "&middot;F4&middot;|&middot;F5&middot;|&middot;F69&middot;|&middot;F6&middot;";
  EXPECT_EQ(f.Page("T1", fields), "2 HOURS 5 MINUTES|1 HOURS 30 MINUTES|0 HOURS 15 MINUTES|67%");
  // A time that is no number prints as none at all; the page is made.
  EXPECT_EQ(f.Page("T2", fields), "0 HOURS 0 MINUTES|0 HOURS 0 MINUTES|0 HOURS 0 MINUTES|0%");
  // Under an hour estimated: the stored percentage still prints.
  EXPECT_EQ(f.Field("T3", "6"), "67%");
  // Hiding the estimate blanks F4 alone; the percentage in F6 still prints. The setting stays on
  // for this site, so the visible case has to be checked first.
  f.p().EstTimeHidden = true;
  EXPECT_EQ(f.Page("T1", fields), "|1 HOURS 30 MINUTES|0 HOURS 15 MINUTES|67%");
}

TEST(WOPrintout, ValuesPrintAsWrittenAndAreNeverReplacedInTurn) {
  PrintSite f;
  // Each value imitates something the printout replaces: the header image's name, a field mark and
  // the user token. If the page were filled by one replacement after another, a later pass would
  // rewrite text that an earlier one had put in.
  AddOrder(f, {.WONum = "T1",
               .TaskNum = "CMP.JPG",
               .TaskDesc = "<b>A&B</b>&middot;F2&middot;",
               .WorkInst = "Open \"valve\" <1>\r\nThen O'Neil's check",
               .ReqBy = "////USER\\\\\\\\"});
  f.p().UserInfo.FullName = "Ada <Admin> & Co";
  // The two keys together give the page its own header image. The path holds an apostrophe and an
  // ampersand, so the test sees them escaped inside the attribute, after the path is put in upper
  // case.
  test::Exec(f.site.qmparm(), "Update eKeys set [Value] = '1' where Variable = 'rptHeader'");
  test::Exec(f.site.qmparm(), "Update eKeys set [Value] = ? where Variable = 'rptFile'",
             {"/srv/logo's & co.jpg"});
  // Escaping turns the ampersand of the value's own "&middot;" into "&amp;", so the mark inside
  // the description prints as text and is not filled in as field F2.
  EXPECT_EQ(f.Field("T1", "2"), "&lt;b&gt;A&amp;B&lt;/b&gt;&amp;middot;F2&amp;middot;");
  // The header image in the template becomes the own image, escaped for its
  // attribute; the same name in a value stays; the user token likewise.
  EXPECT_EQ(
      f.Page("T1", "<img src=\"CMP.JPG\">&middot;F13&middot; ////USER\\\\\\\\ &middot;F8&middot;"),
      "<img src=\"/SRV/LOGO&#39;S &amp; CO.JPG\">CMP.JPG ADA &lt;ADMIN&gt; &amp; CO "
      "////USER\\\\\\\\");
  // With this option a line break in a value becomes "<BR>". That tag has to go in unescaped while
  // the text around it is still escaped, which the quotes and "<1>" in the same value check.
  f.p().Get<core::OptionStore>().SetChecked(core::kBoxHtmlLineBreaks, true);
  EXPECT_EQ(f.Field("T1", "30"), "Open &quot;valve&quot; &lt;1&gt;<BR>Then O&#39;Neil&#39;s check");
  // A lower-case name asks for the options but is left as it is.
  EXPECT_EQ(f.Page("T1", "cmp.jpg"), "cmp.jpg");
}

TEST(WOPrintout, PartsLinesOfOpenAndClosedOrders) {
  PrintSite f;
  AddOrder(f, {.WONum = "T1"});
  // The description and the warehouse line of BRG-1 come from these two rows, not from the order's
  // part line. RAGS & WIPES has neither row and prints its name alone.
  test::Add(f.site, test::qItems{.Item = "BRG-1", .Desc = "BEARING <6204>", .Active = "Y"});
  test::Add(f.site, test::Inventory{.Item = "BRG-1", .Warehouse = "MAIN", .StockLoc = "A-1"});
  test::Add(f.site,
            test::WOParts{.WONum = "T1", .Part = "BRG-1", .PartQty = "2", .Inventoried = "1"});
  // Inventoried "2" prints the mark "(-)" where "1" prints "(I)". The quantity is right-aligned in
  // eight characters after "Qty.", so "2" follows seven spaces and "3.5" five.
  test::Add(f.site, test::WOParts{.WONum = "T1",
                                  .Part = "RAGS & WIPES",
                                  .PartQty = "1",
                                  .PartCost = "4",
                                  .Inventoried = "2"});
  EXPECT_EQ(f.Field("T1", "32"),
            "(I) [__]  Qty.       2  -  BRG-1 : BEARING &lt;6204&gt;<br>"
            "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;(WH: MAIN - SL: A-1)<br>"
            "(-) [__]  Qty.       1  -  RAGS &amp; WIPES<br>");
  // A closed order's lines of one part and kind are added up.
  test::Add(f.site, test::WOC{.WONum = "C1", .RoutNum = "N/A", .TaskNum = "N/A", .CloseType = "0"});
  // Closed orders keep their parts in cParts, and the pages of C1 are asked for with mode 1. These
  // two lines share part and kind, so they print as one line with 1 + 2.5 = 3.5.
  test::Add(f.site,
            test::cParts{.WONum = "C1", .Part = "BRG-1", .PartQty = "1", .Inventoried = "1"});
  test::Add(f.site,
            test::cParts{.WONum = "C1", .Part = "BRG-1", .PartQty = "2.5", .Inventoried = "1"});
  const std::string summed = "(I) [__]  Qty.     3.5  -  BRG-1 : ";
  // Only the start of the line is compared, up to the description, because the sum is what matters
  // here.
  EXPECT_EQ(f.Field("C1", "32", 1).substr(0, summed.size()), summed);
  EXPECT_NE(f.Page("C1", "&middot;F81&middot;", 1).find("N/A"), std::string::npos);
  // Lines without a quantity, as older sites hold them, add nothing.
  test::Add(f.site, test::cParts{.WONum = "C1", .Part = "BRG-1", .PartQty = "", .Inventoried = "1"});
  // Plain SQL puts a real NULL in the quantity, beside the empty string of the row above. Both
  // must count as zero, so the same 3.5 is expected again.
  test::Exec(f.site.qwoc(),
             "INSERT INTO cParts (WONum, Part, PartQty, Inventoried) VALUES ('C1', 'BRG-1', NULL, 1)");
  EXPECT_EQ(f.Field("C1", "32", 1).substr(0, summed.size()), summed);
  AddOrder(f, {.WONum = "T2"});
  EXPECT_EQ(f.Field("T2", "32"), "NONE");
}

TEST(WOPrintout, ItemBlockByKind) {
  PrintSite f;
  test::Add(f.site, test::Equip{.e_ID = "PUMP-9",
                                .e_Desc = "FEED PUMP",
                                .e_Status = "",
                                .Image = "/img/pump.png",
                                .e_Serial = "S-77"});
  // B2 is entered twice on purpose: the page must give "(2) A1, B2", counting different items and
  // not rows.
  test::Add(f.site, test::rMultiItem{.miRoutNum = "R9", .miRoutItem = "A1"});
  test::Add(f.site, test::rMultiItem{.miRoutNum = "R9", .miRoutItem = "B2"});
  test::Add(f.site, test::rMultiItem{.miRoutNum = "R9", .miRoutItem = "B2"});
  test::Add(f.site,
            test::Listing{.Company_Name = "ACME", .Logo_Path = "(none)", .Address1 = "1 MAIN ST"});
  // One order for each kind of item. E2 names equipment that has no row, which prints "Unknown",
  // while E1 finds its row but has no line set, which prints a single space. The contact's logo
  // "(none)" counts as no image.
  AddOrder(f, {.WONum = "E1", .RoutType = "EQUIPMENT", .RoutItem = "PUMP-9"});
  AddOrder(f, {.WONum = "E2", .RoutType = "EQUIPMENT", .RoutItem = "GONE-1"});
  AddOrder(f, {.WONum = "M1", .RoutNum = "R9", .RoutType = "MULTIPLE ITEM TASK"});
  AddOrder(f, {.WONum = "K1", .RoutType = "CONTACT", .RoutItem = "ACME"});
  AddOrder(f, {.WONum = "X1", .RoutType = "OTHER"});
  // Pairs each label field with its value field, F18 with F24, F21 with F27 and F23A with F29A,
  // and ends with the image in F42. A label that drifts from its value shows up at once.
  const std::string block =
      "&middot;F18&middot;=&middot;F24&middot;;&middot;F21&middot;=&middot;F27&middot;;"
      "&middot;F23A&middot;=&middot;F29A&middot;;&middot;F42&middot;";
  const struct {
    const char* wo;
    const char* page;
  } cases[] = {
      {"E1", "Description:=FEED PUMP;Line:= ;Serial Number:=S-77;/img/pump.png"},
      {"E2", "Description:=Unknown;Line:=Unknown;Serial Number:=Unknown;NO IMAGE"},
      {"M1", "Associated Items:=(2) A1, B2;=;=;NO IMAGE"},
      {"K1", "Address (1):=1 MAIN ST;State / Province:= ;=;NO IMAGE"},
      {"X1", "=;=;=;NO IMAGE"},
  };
  for (const auto& c : cases) EXPECT_EQ(f.Page(c.wo, block), c.page) << c.wo;
  // Without the add-in the labels stay and the values are empty.
  f.p().EquipDLOC.clear();
  // Comes after the loop because the cleared location stays cleared for this site. The row of
  // PUMP-9 still exists, yet its values and its image are no longer printed.
  EXPECT_EQ(f.Page("E1", block), "Description:=;Line:=;Serial Number:=;NO IMAGE");
}

// A site's own template, with lines the shipped one lacks: a value prints in
// its place when a field before it is empty, never where the empty one's
// belongs, and a label goes with its empty value.
TEST(WOPrintout, ASitesOwnTemplateKeepsEachValueInItsPlace) {
  PrintSite f;
  // T1 and T2 leave opposite halves of the two pairs empty. With the first half empty the " / "
  // stays and the second value keeps its place; with the second half empty the separator goes too.
  AddOrder(f, {.WONum = "T1",
               .WorkInst = "",
               .SafetyInst = "WEAR GLOVES",
               .FailCode = "",
               .RCFACode = "WORN"});
  AddOrder(
      f,
      {.WONum = "T2", .WorkInst = "DRAIN", .SafetyInst = "", .FailCode = "LEAK", .RCFACode = ""});
  f.p().UserInfo.Info12 = "555-0136";
  f.p().UserInfo.EMailAddr = "ada@redstone.example";
  // Nothing fills F64, so the "Pager" label and one "&nbsp;" must go with it, leaving F63 and F62
  // on either side of a single separator. The template ends right on a field, so the end of the
  // text is covered too.
  const std::string templ =
      "<td>Instructions</td><td>&middot;F30&middot; / &middot;F31&middot;</td>\r\n"
      "<td>Failure / Cause</td><td>&middot;F75&middot; / &middot;F76&middot;</td>\r\n"
      "<td>Tel. &middot;F63&middot; &nbsp; Pager &middot;F64&middot; &nbsp; &middot;F62&middot;";
  const struct {
    const char* wo;
    const char* page;
  } cases[] = {
      {"T1",
       "<td>Instructions</td><td> / WEAR GLOVES</td>\r\n"
       "<td>Failure / Cause</td><td> / WORN</td>\r\n"
       "<td>Tel. 555-0136 &nbsp; ada@redstone.example"},
      // Empty at the end: nothing is left dangling.
      {"T2",
       "<td>Instructions</td><td>DRAIN</td>\r\n"
       "<td>Failure / Cause</td><td>LEAK</td>\r\n"
       "<td>Tel. 555-0136 &nbsp; ada@redstone.example"},
  };
  for (const auto& c : cases) EXPECT_EQ(f.Page(c.wo, templ), c.page) << c.wo;
}

TEST(WOPrintout, ColourApprovalAndTimespan) {
  PrintSite f;
  core::Settings& s = f.settings();
  // The stored decimal numbers print as six hex digits: 255 becomes #0000FF, 0 becomes #000000 and
  // 16777215 becomes #FFFFFF. The empty colour of the fourth priority prints as white.
  s.ColorEmergency = "255";
  s.ColorHigh = "0";
  s.ColorNormal = "16777215";
  s.ColorLow = "";
  AddOrder(f, {.WONum = "T1", .Priority = s.PriorityName1, .ReqApproval = "1", .TSActive = "a"});
  // TSActive picks the text of F81: "a" gives LINKED, "Y" gives INITIATING, and leaving it unset
  // gives NO.
  AddOrder(f, {.WONum = "T2", .Priority = s.PriorityName2, .TSActive = "Y"});
  AddOrder(f, {.WONum = "T3", .Priority = s.PriorityName3});
  AddOrder(f, {.WONum = "T4", .Priority = s.PriorityName4, .ReqApproval = " "});
  const std::string fields =
      "&middot;F77&middot;,&middot;F82&middot;,&middot;F40&middot;,&middot;F81&middot;";
  EXPECT_EQ(f.Page("T1", fields), "#0000FF,White,NON-APPROVED,YES; LINKED");
  EXPECT_EQ(f.Page("T2", fields), "#000000,White,APPROVED,YES; INITIATING");
  EXPECT_EQ(f.Page("T3", fields), "#FFFFFF,Black,APPROVED,NO");
  EXPECT_EQ(f.Page("T4", fields), "#FFFFFF,Black,APPROVED,NO");
  // F82 before any F77 knows no colour.
  EXPECT_EQ(f.Page("T3", "&middot;F82&middot;\r\n&middot;F77&middot;&middot;F82&middot;"),
            "White\r\n#FFFFFFBlack");
}

// The workstation's date order and the text F10 must then show for the same latest closing.
struct LastPerformedCase {
  bool dayFirst;
  const char* expected;
};

class WOPrintoutLastPerformed : public testing::TestWithParam<LastPerformedCase> {};

// The dates are chosen so that comparing them as text would fail: "12/01/2023" sorts after
// "03/05/2024" but is the older day. H2 must win in both date orders.
TEST_P(WOPrintoutLastPerformed, LatestClosingInTheWorkstationsOrder) {
  // The date formats have to be in the options before the site is built from them; MonthFirst is
  // set on the finished program afterwards.
  test::SiteOptions o;
  if (GetParam().dayFirst) {
    o.shortDateFormat = "d/M/yyyy";
    o.dateFmt = "DD/MM/YYYY";
  }
  PrintSite f(o);
  f.p().MonthFirst = !GetParam().dayFirst;
  AddOrder(f, {.WONum = "T1", .RoutNum = "R1", .TaskNum = "K1"});
  AddOrder(f, {.WONum = "T2", .RoutNum = "R2", .TaskNum = "K2"});
  // Closes an order of routine R1 and task K1, the pair T1 shares and T2 does not. Dates are
  // written month first whatever the workstation uses, so 03/05/2024 is the fifth of March and
  // prints as 05/03/2024 when the day comes first.
  auto closed = [&](const char* wo, const char* date, const char* type) {
    test::Add(
        f.site,
        test::WOC{
            .WONum = wo, .RoutNum = "R1", .TaskNum = "K1", .CloseType = type, .CloseDate = date});
  };
  closed("H1", "12/01/2023", "0");
  closed("H2", "03/05/2024", "0");
  closed("H3", "04/01/2024", "1");  // skipped: never counts
  EXPECT_EQ(f.Field("T1", "10"), GetParam().expected);
  EXPECT_EQ(f.Field("T2", "10"), "NO HISTORY");
  // Work requests share the routine and task "N/A": another request's
  // closing is no performance of this one.
  AddOrder(f, {.WONum = "T3", .RoutNum = "N/A", .TaskNum = "N/A"});
  // This closing is later than the others and matches T3's routine and task exactly, so a plain
  // lookup by that pair would print its date.
  test::Add(f.site, test::WOC{.WONum = "H4",
                              .RoutNum = "N/A",
                              .TaskNum = "N/A",
                              .CloseType = "0",
                              .CloseDate = "12/14/2024"});
  EXPECT_EQ(f.Field("T3", "10"), "N/A");
}

INSTANTIATE_TEST_SUITE_P(DateOrders, WOPrintoutLastPerformed,
                         testing::Values(LastPerformedCase{false, "03/05/2024"},
                                         LastPerformedCase{true, "05/03/2024"}));

TEST(WOPrintout, AMissingOrderPrintsNothing) {
  PrintSite f;
  // Removed first, so that finding no file afterwards proves this call wrote none.
  std::filesystem::remove(f.App("tbltmp.htm"));
  f.driver.ExpectMsgBox("An error has occurred attempting to retrieve work order information.");
  workorders::PrintWO(f.p(), "NOPE", 0);
  EXPECT_FALSE(std::filesystem::exists(f.App("tbltmp.htm")));
  EXPECT_TRUE(f.driver.HtmlPrints().empty());
  EXPECT_FALSE(f.p().IfLoaded<frmPrint>());
}

TEST(WOPrintout, AMissingTemplateEndsWithItsReport) {
  PrintSite f;
  std::filesystem::remove(f.App("tblpnt.htm"));
  f.driver.ExpectMsgBox("PV300 : Conversion Error");
  workorders::PrintWO(f.p(), max_test::kInHouse, 0);
  // The 29 characters are the 28 of the sentence plus the carriage return after it; the rest of
  // the prompt is left open.
  EXPECT_EQ(f.driver.MsgBoxes().back().Prompt.substr(0, 29), "Cannot modify template file.\r");
  EXPECT_TRUE(f.driver.HtmlPrints().empty());
}

// The shipped template leaves out a band with nothing in it, heading and
// all: an order's activity or safety instructions when it has none.
TEST(WOPrintout, TheShippedTemplateLeavesOutEmptyBands) {
  PrintSite f;
  // The first element spells out the tuple type and the other braced lists take it over, so it has
  // to stay first and written in full.
  for (const auto& [wo, work, safety, activity] :
       {std::tuple{"T1", "DRAIN", "", ""}, {"T2", "", "GLOVES", "LOGGED"}, {"T3", "\r\n", "", ""}})
    AddOrder(f, {.WONum = wo,
                 .RoutType = "INVENTORY",
                 .RoutItem = "BRG-1",
                 .WorkInst = work,
                 .SafetyInst = safety,
                 .AuditTrail = activity});
  const struct {
    const char* wo;
    bool htmlBreaks;
    std::vector<std::string> bands;
  } cases[] = {
      {"T1", false, {"Work Instructions", "Tools &amp; Parts", "Completion"}},
      {"T2", false, {"Safety Instructions", "Tools &amp; Parts", "Activity", "Completion"}},
      // Line breaks alone, written as "<BR>", show nothing either.
      {"T3", true, {"Tools &amp; Parts", "Completion"}},
  };
  for (const auto& c : cases) {
    // Set on every pass, since the option stays with the site and would otherwise carry over from
    // one case to the next.
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxHtmlLineBreaks, c.htmlBreaks);
    core::PrintFlags& flags = f.p().Get<core::PrintFlags>();
    // Prints by hand instead of through Page, which would overwrite the shipped template this test
    // is about.
    flags.PrintForMail = true;
    workorders::PrintWO(f.p(), c.wo, 0);
    flags.PrintForMail = false;
    const std::string page = ReadFile(f.App("tbltmp.htm"));
    std::vector<std::string> bands;
    const std::string open = "<div class=\"band\">";
    // Collects the band headings in page order, each running from the opening tag to the next
    // closing one. The item's own band "INVENTORY: BRG-1" is skipped below, as it is no section
    // heading.
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
      const size_t from = at + open.size();
      const std::string band = page.substr(from, page.find("</div>", from) - from);
      if (band != "INVENTORY: BRG-1") bands.push_back(band);
    }
    EXPECT_EQ(bands, c.bands) << c.wo;
    // Leaving out the heading is not enough: an empty text block must not remain in its place
    // either.
    EXPECT_EQ(page.find("<div class=\"mono\"> </div>"), std::string::npos) << c.wo;
    EXPECT_NE(page.find("Printed "), std::string::npos) << c.wo;
  }
}

TEST(WOPrintout, ForMailTheFileOnly) {
  PrintSite f;
  // Direct printing is switched on as well, to show that the mail flag wins: the file is written,
  // but nothing is printed and no window loads.
  f.Direct(true);
  f.p().Get<core::PrintFlags>().PrintForMail = true;
  workorders::PrintWO(f.p(), max_test::kInHouse, 0);
  EXPECT_NE(ReadFile(f.App("tbltmp.htm")).find("Work Order #009001"), std::string::npos);
  EXPECT_TRUE(f.driver.HtmlPrints().empty());
  EXPECT_FALSE(f.p().IfLoaded<frmPrint>());
}

TEST(WOPrintout, DirectPrintMarksOnlyAnOrderWithoutStatus) {
  PrintSite f;
  f.Direct(true);
  // The first order has no status and becomes "P"; the second is on hold and must keep its "H"
  // although it is printed too.
  workorders::PrintWO(f.p(), max_test::kInHouse, 0);
  workorders::PrintWO(f.p(), max_test::kOnHold, 0);
  // Stops the test here if a page is missing, because the next line takes the first one by index.
  ASSERT_EQ(f.driver.HtmlPrints().size(), 2u);
  const ui::HtmlPrint& page = f.driver.HtmlPrints()[0];
  EXPECT_FALSE(page.PromptUser);
  EXPECT_NE(page.Content.find("RE-SEAT THE PRESS GUARD"), std::string::npos);
  EXPECT_EQ(f.Row(max_test::kInHouse, "wStat"), "P");
  EXPECT_EQ(f.Row(max_test::kOnHold, "wStat"), "H");
  EXPECT_EQ(f.p().Get<core::PrintFlags>().PrintDirect, 1);
  EXPECT_FALSE(f.p().Visible<frmPrint>());
}

TEST(WOPrintout, PreviewPrintsThroughItsButtons) {
  PrintSite f;
  core::PrintFlags& flags = f.p().Get<core::PrintFlags>();
  // The dialog print drops the attachments' request.
  flags.PrintAttachments = true;
  // The handler must be in place before PrintWO, which shows the window modally and runs it from
  // inside the call. It serves one showing, so the second preview below registers its own.
  f.driver.OnModalOnce<frmPrint>([&](frmPrint& w) {
    EXPECT_EQ(w.lblWONum.Caption(), max_test::kInHouse);
    EXPECT_EQ(w.WindowState(), ui::vbMaximized);
    EXPECT_NE(w.Label1.Caption().find(" Bytes"), std::string::npos);
    Click(w.Picture4);
  });
  workorders::PrintWO(f.p(), max_test::kInHouse, 0);
  ASSERT_EQ(f.driver.HtmlPrints().size(), 1u);
  EXPECT_TRUE(f.driver.HtmlPrints()[0].PromptUser);
  EXPECT_FALSE(flags.PrintAttachments);
  EXPECT_EQ(flags.PrintDirect, 0);

  // The e-mail button's two refusals; the window stays.
  f.p().MailCLOC.clear();
  f.driver.ExpectMsgBox("Missing Add-in");
  f.driver.OnModalOnce<frmPrint>([&](frmPrint& w) {
    // The first click meets the cleared mail location. That is then restored and MailOff set, so
    // the second click gets past the first check and reaches the administrator's refusal. Each
    // message is announced before the click that raises it.
    Click(w.Picture7);
    f.p().MailCLOC = "/mail";
    f.settings().MailOff = true;
    f.driver.ExpectMsgBox(
        "Your administrator has disabled e-mail capabilities. Please contact your administrator "
        "for assistance.");
    Click(w.Picture7);
    Click(w.Picture2);
  });
  workorders::PrintWO(f.p(), max_test::kInHouse, 0);
  // Still the one print from the first preview: neither the refused e-mails nor Picture2 sent a
  // page.
  EXPECT_EQ(f.driver.HtmlPrints().size(), 1u);
}

}  // namespace
