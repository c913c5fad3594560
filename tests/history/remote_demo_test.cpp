// The automation class's view members on the demo site, as another add-in
// calls them before start-up: frmRemote with an item's open orders, then
// its closed ones; a part's orders once per line; one order by the access
// tag; hostile and blank items; the close button.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/clsMain.h"
#include "core/program.h"
#include "history/frmRemote.h"
#include "history/frmViewAssoc.h"
#include "history/viewer_state.h"
#include "host/profile.h"
#include "queue/views.h"
#include "support/demo_program.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using Strings = std::vector<std::string>;

// Reads the remote window's list and builds the list it should hold from the demo databases, so
// the tests need no fixed order numbers.
struct RemoteDemo : test::DemoProgramFixture {
  RemoteDemo() {
    // A view call comes before start-up: the data folder is read again.
    p().DataFolder.clear();
  }
  Strings Entries() {
    frmRemote& f = p().Form<frmRemote>();
    Strings out;
    for (int i = 0; i < f.List1.ListCount(); ++i) out.push_back(f.List1.List(i));
    return out;
  }
  // The query must select two columns, which Rows joins with a bar: "000123|OIL CHANGE" becomes
  // "000123 : OIL CHANGE", and an empty description leaves "000123 :" after the trim. A row
  // without a bar would be written twice, because npos + 1 wraps to 0.
  Strings Expected(const std::filesystem::path& file, const std::string& sql,
                   const jet::Params& params) {
    Strings out;
    for (const std::string& row : test::Rows(file, sql, params)) {
      const size_t bar = row.find('|');
      out.push_back(vb::Trim(row.substr(0, bar) + " : " + row.substr(bar + 1)));
    }
    return out;
  }
};

Strings Sorted(Strings v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(RemoteViewsOnTheDemoSite, AnItemsOpenOrdersThenItsClosedOnes) {
  RemoteDemo f;
  // An equipment item with orders on both sides.
  const Strings open = test::Rows(
      f.site.qtasks(), "SELECT DISTINCT RoutItem FROM OpenWO WHERE RoutType = 'EQUIPMENT'");
  const Strings closed =
      test::Rows(f.site.qwoc(), "SELECT DISTINCT RoutItem FROM WOC WHERE RoutType = 'EQUIPMENT'");
  std::string item;
  // There is no break, so the last item found on both sides is used. The demo data must hold at
  // least one, or the assertion below ends the test.
  for (const std::string& i : open)
    if (std::find(closed.begin(), closed.end(), i) != closed.end()) item = i;
  ASSERT_FALSE(item.empty());

  EXPECT_EQ(core::clsMain(f.p()).eqView(item, "user", "role", ""), 1);
  EXPECT_EQ(f.p().RemoteMode, 1);
  // The last argument of the call was empty, and MM/DD/YYYY is the format that results.
  EXPECT_EQ(f.p().Flags.DateFmt, "MM/DD/YYYY");
  frmRemote& w = f.p().Form<frmRemote>();
  ASSERT_TRUE(w.Visible());
  const Strings openOrders = f.Expected(
      f.site.qtasks(),
      "SELECT WONum, TaskDesc FROM OpenWO WHERE RoutType = 'EQUIPMENT' AND RoutItem = ?", {item});
  ASSERT_FALSE(openOrders.empty());
  // Both sides are sorted because the query names no order.
  EXPECT_EQ(Sorted(f.Entries()), Sorted(openOrders));
  EXPECT_EQ(w.Label43.Caption(), " OPEN WORK ORDERS ");
  EXPECT_EQ(w.Label51.Caption(), std::to_string(openOrders.size()));
  EXPECT_TRUE(w.Command1.Visible());
  EXPECT_FALSE(w.Command3.Visible());
  // The first entry's details; an open order has no closure.
  w.List1.SetListIndex(0);
  // The order number is the text before the entry's first colon, trimmed: "000123 : OIL CHANGE"
  // gives 000123.
  EXPECT_EQ(w.Label16.Caption(), vb::Trim(w.List1.List(0).substr(0, w.List1.List(0).find(':'))));
  EXPECT_EQ(w.Label13.Caption(), "N/A");
  EXPECT_FALSE(w.Label11.Visible());

  // Command1 leads from the open orders to the closed ones. Command3 then takes its place, so only
  // one of the two is visible at a time.
  ui::testing::Click(w.Command1);
  const Strings closedOrders = f.Expected(
      f.site.qwoc(),
      "SELECT WONum, TaskDesc FROM WOC WHERE RoutType = 'EQUIPMENT' AND RoutItem = ?", {item});
  EXPECT_EQ(Sorted(f.Entries()), Sorted(closedOrders));
  EXPECT_EQ(w.Label43.Caption(), " CLOSED WORK ORDERS ");
  EXPECT_TRUE(w.Command3.Visible());
  EXPECT_FALSE(w.Command1.Visible());
  EXPECT_TRUE(w.Label11.Visible());
  // The switch makes the first entry current by itself; the details below are checked without
  // another SetListIndex.
  EXPECT_EQ(w.List1.ListIndex(), 0);
  const std::string first = vb::Trim(w.List1.List(0).substr(0, w.List1.List(0).find(':')));
  EXPECT_EQ(w.Label16.Caption(), first);
  const std::string closeType =
      test::Rows(f.site.qwoc(), "SELECT CloseType FROM WOC WHERE WONum = ?", {first}).at(0);
  // CloseType 0 reads CLOSED, and the test takes other values as SKIPPED.
  EXPECT_EQ(w.Label13.Caption(), closeType == "0" ? "CLOSED" : "SKIPPED");
}

TEST(RemoteViewsOnTheDemoSite, APartListsAnOrderOncePerLine) {
  RemoteDemo f;
  const Strings wo = test::Rows(f.site.qtasks(), "SELECT TOP 1 WONum FROM OpenWO ORDER BY WONum");
  ASSERT_EQ(wo.size(), 1u);
  // Two equal part lines on one order. The list must show the order twice and not merge the
  // entries.
  for (int i = 0; i < 2; ++i)
    test::Add(f.site, test::WOParts{.WONum = wo[0], .Part = "GASKET-77", .PartQty = "1"});
  EXPECT_EQ(core::clsMain(f.p()).inView("GASKET-77", "user", "role", "DD/MM/YYYY"), 1);
  const Strings entries = f.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], entries[1]);
  EXPECT_EQ(f.p().Form<frmRemote>().lblRemote.Caption(), "1");
}

TEST(RemoteViewsOnTheDemoSite, OneOrderByTagAndWhatOpensNothing) {
  RemoteDemo f;
  core::clsMain c(f.p());
  const std::string tag = f.p().Profile().constants.accessTag;
  // A wrong tag and blank items open nothing.
  c.ShowCWO("000001", "", tag + "X");
  EXPECT_EQ(c.eView("", " ", "user", "role"), 0);
  EXPECT_EQ(c.eqView("  ", "user", "role"), 0);
  // IfLoaded gives null for a window that is not loaded. The mode still being 0 shows that the
  // refused calls left it alone.
  EXPECT_EQ(f.p().IfLoaded<frmRemote>(), nullptr);
  EXPECT_EQ(f.p().RemoteMode, 0);

  // A hostile id is a value like any other.
  EXPECT_EQ(c.eqView("X' OR '1'='1", "user", "role"), 1);
  EXPECT_TRUE(f.Entries().empty());
  EXPECT_EQ(f.p().Form<frmRemote>().Label51.Caption(), "0");
  // One id that is not blank is enough for eView; with both blank it returned 0 above.
  EXPECT_EQ(c.eView("", "X' OR '1'='1", "user", "role"), 1);
  EXPECT_TRUE(f.Entries().empty());

  const std::string wo =
      test::Rows(f.site.qtasks(), "SELECT TOP 1 WONum FROM OpenWO ORDER BY WONum").at(0);
  c.ShowCWO(wo, "", tag);
  frmRemote& w = f.p().Form<frmRemote>();
  EXPECT_EQ(f.Entries(), Strings{wo});
  EXPECT_FALSE(w.Command1.Visible());
  EXPECT_FALSE(w.Command3.Visible());
  // This entry is a bare number without a colon, and the details must be found from that form too.
  w.List1.SetListIndex(0);
  EXPECT_EQ(w.Label16.Caption(), wo);
}

TEST(RemoteViewsOnTheDemoSite, TheCloseButtonEndsTheProgramStartedForItEvenOverBalancing) {
  RemoteDemo f;
  // The hook reports the balancing window as visible during both clicks, so what differs between
  // them is RemoteMode.
  f.p().Get<history::ViewerHooks>().balWOVisible = [] { return true; };
  const std::string wo =
      test::Rows(f.site.qtasks(), "SELECT TOP 1 WONum FROM OpenWO ORDER BY WONum").at(0);
  core::clsMain(f.p()).ShowCWO(wo, "", f.p().Profile().constants.accessTag);
  ui::testing::Click(f.p().Form<frmRemote>().Command2);
  EXPECT_EQ(f.driver.EndCount(), 1);

  // In a normal run over the balancing window only the window closes.
  f.p().RemoteMode = 0;
  // The form is asked for again to have a window for the second click. The end count stays at 1.
  ui::testing::Click(f.p().Form<frmRemote>().Command2);
  EXPECT_EQ(f.driver.EndCount(), 1);
  EXPECT_EQ(f.p().IfLoaded<frmRemote>(), nullptr);
}

TEST(RemoteViewsOnTheDemoSite, TheAssociationsOfAMultiItemRoutine) {
  RemoteDemo f;
  // The fixture clears the data folder and no view call fills it in this test, so it is set by
  // hand.
  f.p().DataFolder = f.site.dataFolder().string();
  // Added before ACME but listed after it. The expected entries show miResp 0 as IH and 1 as CW.
  test::Add(
      f.site,
      test::rMultiItem{
          .miRoutNum = "999001", .miRoutType = "EQUIPMENT", .miRoutItem = "PUMP-2", .miResp = "0"});
  test::Add(
      f.site,
      test::rMultiItem{
          .miRoutNum = "999001", .miRoutType = "CONTACT", .miRoutItem = "ACME", .miResp = "1"});
  // Registered before the call at the end, which opens the window; the checks run inside that
  // call.
  f.driver.OnModalOnce<frmViewAssoc>([&](frmViewAssoc& v) {
    ASSERT_EQ(v.List1.ListCount(), 2);
    EXPECT_EQ(v.List1.List(0), "ACME : CONTACT·CW");
    EXPECT_EQ(v.List1.List(1), "PUMP-2 : EQUIPMENT·IH");
    EXPECT_EQ(v.Label4.Caption(), "2");
    // The double click works on the picked entry, and only its item part, PUMP-2, reaches lblItem.
    ui::testing::Pick(v.List1, 1);
    // The equipment add-in is asked for the item the entry names.
    f.driver.ExpectMsgBox("Information for this item has been removed.");
    ui::testing::DblClick(v.List1);
    EXPECT_EQ(v.lblItem.Caption(), "PUMP-2");
    ui::testing::Click(v.Command2);
  });
  f.p().Get<queue::QueueHooks>().showAssociations("999001");
}

}  // namespace
