// The search button's limitation notice and the search offset of the
// list's pop-up menu.
#include <gtest/gtest.h>

#include "history_site.h"
#include "jet/database.h"

namespace history_test {
namespace {

TEST(HistorySearchOffset, AnswersSetResetOrRefuseTheOffset) {
  struct Case {
    const char* answer;
    long offset;
    const char* title;  // "" no message
    const char* label;  // "" hidden
  };
  const Case cases[] = {
      {"", 77, "", " Search Offset: 77 "},
      {"   ", 77, "", " Search Offset: 77 "},
      {"255000", 255000, "Offset Changed", " Search Offset: 255000 "},
      {"255001", 77, "Invalid Value", " Search Offset: 77 "},
      {"-1", 77, "Invalid Value", " Search Offset: 77 "},
      {"12.5 rows", 12, "Offset Changed", " Search Offset: 12 "},
      {"0", 0, "Search Offset Reset", ""},
      {"next", 0, "Search Offset Reset", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    HistorySite s;
    frmSelWO& f = s.OpenViewer("EQUIPMENT");
    s.driver.ExpectInputBox("Search Offset", "77");
    s.driver.ExpectMsgBox("Offset Changed");
    f.menChgOffset_Click();
    s.driver.ExpectInputBox("Enter a new search offset starting position: (Enter 0 to Reset)",
                            c.answer);
    if (*c.title) s.driver.ExpectMsgBox(c.title);
    f.menChgOffset_Click();
    EXPECT_EQ(s.state().HistSearchOffset, c.offset);
    EXPECT_EQ(f.lblSearchOffset.Visible(), *c.label != 0);
    if (*c.label) {
      EXPECT_EQ(f.lblSearchOffset.Caption(), c.label);
    }
  }
  HistorySite s;
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  s.state().HistSearchOffset = 9;
  s.driver.ExpectMsgBox("Search offset has been reset back to 0.");
  f.menResetSO_Click();
  EXPECT_EQ(s.state().HistSearchOffset, 0);
  // Every load starts again from 0.
  s.state().HistSearchOffset = 9;
  f.LoadHistoryList();
  EXPECT_EQ(s.state().HistSearchOffset, 0);
}

TEST(HistorySearchButton, ALongNarrowedListFromOffsetZeroWarnsFirst) {
  HistorySite s;
  {
    jet::Database db(s.site.qwoc().string());
    db.BeginTrans();
    for (int i = 1; i <= 7201; ++i) {
      db.Execute("INSERT INTO WOC (WONum, RoutType, CloseType, NWOProj) VALUES (?, ?, '0', '0')",
                 {std::to_string(100000 + i), "EQUIPMENT"});
    }
    db.CommitTrans();
  }
  int searches = 0;
  s.p().Get<history::ViewerHooks>().showSearchClose = [&] { ++searches; };
  frmSelWO& f = s.OpenViewer("EQUIPMENT");
  ASSERT_EQ(f.List1.ListCount(), 7201);
  // Not narrowed: no notice.
  f.Command7_Click();
  // Narrowed by a box.
  f.Check5.SetValue(0);
  f.LoadHistoryList();
  ASSERT_FALSE(s.state().HistFilterOn);
  s.driver.ExpectMsgBox("Search Limitation");
  f.Command7_Click();
  EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
            "Since you are searching on a filtered list, the system will only perform a "
            "full-field search up to 7,200 work orders.\r\n\r\nYou can use change the search "
            "offset position to search additional records. Consult the manual for more "
            "information about this feature.");
  EXPECT_EQ(f.lblSearchOffset.Caption(), " Search Offset: 0 ");
  EXPECT_TRUE(f.lblSearchOffset.Visible());
  // With an offset set, or 7,200 rows, no notice.
  s.state().HistSearchOffset = 10;
  f.Command7_Click();
  s.state().HistSelItem = {};
  s.state().HistSearchOffset = 0;
  f.txtQuery.SetText("and WONum <> '107201'");
  f.LoadHistoryList();
  ASSERT_EQ(f.List1.ListCount(), 7200);
  f.Command7_Click();
  EXPECT_EQ(searches, 4);
}

}  // namespace
}  // namespace history_test
