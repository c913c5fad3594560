// The word searches: what matches in each store (a table), the window's
// count and text, the scope of the open search, the closed search covering
// exactly the history viewer's list, and values with apostrophes.
#include <gtest/gtest.h>

#include <functional>

#include "archive_site.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/frmSearch.h"
#include "history/frmSearchClose.h"
#include "history/word_search.h"
#include "ui/testing.h"

namespace {

using history::SearchStore;
using history_test::ArchiveSite;
using history_test::Strings;
using ui::testing::Click;

struct SearchSite : ArchiveSite {
  SearchSite() {
    p().Flags.DateFmt = "DD/MM/YYYY";
    Add(site, test::OpenWO{.WONum = "000201",
                           .DueOn = "03/18/2025",
                           .TaskDesc = "Check the Pump seals",
                           .ReqApproval = "0",
                           .NWOProj = "0"});
    Add(site, test::OpenWO{.WONum = "000202", .TaskDesc = "Grease", .ReqApproval = "1"});
    Add(site, test::WOParts{.WONum = "000202", .Part = "PUMP-SEAL-6", .Inventoried = 0});
    Add(site, test::OpenWO{.WONum = "000203", .TaskDesc = "Inspect", .NWOProj = "1"});
    Add(site, test::oMultiItem{.miWONum = "000203", .miRoutItem = "PUMPHOUSE"});
    Add(site, test::OpenWO{.WONum = "000204", .TaskDesc = "Clean filters"});
    Add(site, test::WOAttach{.WONum = "000204", .AttachTitle = "pump manual"});
    Add(site, test::OpenWO{.WONum = "000205", .TaskDesc = "Paint", .ReqBy = "O'Brien"});
    Closed("000301", "03/10/2025", "0", "Pump overhaul");
    Closed("000302", "03/11/2025", "1", "Oil change");
    test::Exec(site.qwoc(), "UPDATE cParts SET Part = 'pump oil' WHERE WONum = '000302'");
    Closed("000303", "03/12/2025", "0", "Belts");
    test::Exec(site.qwoc(), "UPDATE WOC SET ClosedBy = ?, DueOn = '03/09/2025' WHERE WONum = ?",
               {"O'Brien", "000303"});
    test::Exec(site.qwoc(), "UPDATE WOC SET RoutItem = 'FAN-2'");
  }
  Strings Find(SearchStore store, const std::string& text, bool columns, bool parts,
               bool attachments, jet::Where where = {}) {
    history::SearchScope scope;
    scope.file = (store == SearchStore::Open ? site.qtasks() : site.qwoc()).string();
    scope.where = std::move(where);
    Strings numbers;
    for (const std::string& line :
         history::FindOrders(p(), store, scope, {vb::UCase(text), columns, parts, attachments}))
      numbers.push_back(line.substr(0, 6));
    return numbers;
  }
};

TEST(HistorySearch, WhatMatchesInEachStore) {
  SearchSite f;
  struct Case {
    SearchStore store;
    const char* text;
    bool columns, parts, attachments;
    Strings found;
  };
  const SearchStore kOpen = SearchStore::Open, kClosed = SearchStore::Closed,
                    kArchive = SearchStore::Archive;
  const Case cases[] = {
      // In a description, a part, a multi-item line and an attachment.
      {kOpen, "pump", true, true, true, {"000201", "000202", "000203", "000204"}},
      {kOpen, "pump", true, false, false, {"000201", "000203"}},
      // Multi-item lines are searched whatever the boxes say.
      {kOpen, "pump", false, false, false, {"000203"}},
      {kOpen, "", false, false, false, {"000203"}},
      {kOpen, "", true, true, true, {"000201", "000202", "000203", "000204", "000205"}},
      // A due date as the user sees it, not as stored.
      {kOpen, "18/03/2025", true, false, false, {"000201"}},
      {kOpen, "03/18/2025", true, false, false, {}},
      {kOpen, "o'brien", true, false, false, {"000205"}},
      {kClosed, "PUMP", true, true, true, {"000301", "000302"}},
      {kClosed, "pump", true, false, true, {"000301"}},
      // A close date only as stored; a due date as shown.
      {kClosed, "03/10/2025", true, false, false, {"000301"}},
      {kClosed, "10/03/2025", true, false, false, {}},
      {kClosed, "09/03/2025", true, false, false, {"000303"}},
      {kClosed, "O'BRIEN", true, false, false, {"000303"}},
      {kClosed, "", false, false, false, {}},
      // The archive tests the open search's columns: no close date.
      {kArchive, "03/10/2025", true, false, false, {}},
      {kArchive, "pump", true, true, true, {"000301", "000302"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in store " + std::to_string(static_cast<int>(c.store)));
    EXPECT_EQ(f.Find(c.store, c.text, c.columns, c.parts, c.attachments), c.found);
  }
  // A narrowed scope, its values bound.
  jet::Where w;
  w.And("ClosedBy = ?", std::string("O'Brien"));
  EXPECT_EQ(f.Find(kClosed, "", true, true, true, w), Strings{"000303"});
}

void InOpenSearch(SearchSite& f, const std::function<void(frmSearch&)>& body) {
  f.driver.OnModalOnce<frmSearch>([&](frmSearch& w) {
    body(w);
    Click(w.Command15);
  });
  history::ShowOpenSearch(f.p());
}

TEST(HistorySearch, TheWindowCountsTheMatchesAndLeavesOneBlank) {
  SearchSite f;
  InOpenSearch(f, [&](frmSearch& w) {
    EXPECT_EQ(w.Label4.Caption(), "0 Matches");
    EXPECT_FALSE(w.Check4.Visible());
    w.Text1.SetText("  seals ");
    Click(w.Command1);
    EXPECT_EQ(w.Label4.Caption(), "1 Match.");
    EXPECT_EQ(w.List1.ListCount(), 1);
    EXPECT_EQ(w.List1.List(0), "000201 : Check the Pump seals");
    EXPECT_EQ(w.Text1.Text(), " ");
    EXPECT_FALSE(w.Picture4.Visible());
    // Enter searches again: the blank finds every order.
    ui::testing::PressKey(w.Text1, ui::vbKeyReturn);
    EXPECT_EQ(w.Label4.Caption(), "5 Matches.");
    w.Text1.SetText("nothing like it");
    Click(w.Command1);
    EXPECT_EQ(w.Label4.Caption(), "0 Matches.");
  });
}

// With project requests on, the search covers the queue's kind of order
// unless "Combine WO/PR" is ticked.
TEST(HistorySearch, TheOpenSearchFollowsTheQueueShown) {
  SearchSite f;
  f.p().Get<core::Settings>().ProjReqOn = true;
  f.p().Get<core::PrefSwitches>().CombineWOPR = 1;
  auto listed = [&](bool combine, bool workOrders) {
    Strings out;
    f.p().Get<core::QueueState>().ShowWOs = workOrders;
    InOpenSearch(f, [&](frmSearch& w) {
      EXPECT_TRUE(w.Check4.Visible());
      EXPECT_EQ(w.Check4.Value(), ui::vbChecked);
      w.Check4.SetValue(combine ? ui::vbChecked : ui::vbUnchecked);
      w.Text1.SetText("");
      Click(w.Command1);
      for (int i = 0; i < w.List1.ListCount(); ++i) out.push_back(w.List1.List(i).substr(0, 6));
    });
    return out;
  };
  EXPECT_EQ(listed(true, true), (Strings{"000201", "000202", "000203", "000204", "000205"}));
  EXPECT_EQ(listed(false, true), (Strings{"000201", "000202", "000204", "000205"}));
  EXPECT_EQ(listed(false, false), Strings{"000203"});
}

// The closed search covers the viewer's list, whether the viewer lists
// everything of an item type or narrows it further; a double-clicked
// result is selected in the viewer.
TEST(HistorySearch, TheClosedSearchCoversTheViewersList) {
  SearchSite f;
  Add(f.site, test::WOC{.WONum = "000304",
                        .RoutType = "CONTACT",
                        .TaskDesc = "Pump visit",
                        .CloseType = "0",
                        .CloseDate = "03/12/2025",
                        .ReqApproval = "0",
                        .NWOProj = "0"});
  for (const bool narrowed : {false, true}) {
    SCOPED_TRACE(narrowed ? "narrowed" : "item type only");
    f.driver.OnModalOnce<frmSelWO>([&](frmSelWO& v) {
      EXPECT_EQ(f.state().HistFilterOn, !narrowed);
      Strings viewer;
      for (int i = 0; i < v.List1.ListCount(); ++i) viewer.push_back(v.List1.List(i));
      f.driver.OnModalOnce<frmSearchClose>([&](frmSearchClose& s) {
        s.Text1.SetText("");
        Click(s.Command1);
        Strings found;
        for (int i = 0; i < s.List1.ListCount(); ++i) found.push_back(s.List1.List(i));
        std::sort(found.begin(), found.end());
        std::sort(viewer.begin(), viewer.end());
        EXPECT_EQ(found, viewer);
        ui::testing::Pick(s.List1, 0);
        ui::testing::DblClick(s.List1);
        EXPECT_EQ(v.List1.Text(), s.List1.List(0));
        Click(s.Command15);
      });
      Click(v.Command7);
      Click(v.Command2);
    });
    f.state().HistViewMode = 1;
    f.state().HistSelItemType = "EQUIPMENT";
    f.state().HistItemTypeByLink = true;
    f.state().HistSelTaskNum = narrowed ? Strings{"000045"} : Strings{};
    f.p().Form<frmSelWO>().Show(ui::vbModal);
  }
}

}  // namespace
