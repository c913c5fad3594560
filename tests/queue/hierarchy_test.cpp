// The open-order hierarchy: groupings, "(NONE)", counts, the copied text,
// the double-click walk (004512-2), expand and collapse, detach; and the
// queue analysis with its examples.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "pane_site.h"
#include "queue/frmOpenHier.h"
#include "queue/frmQueue.h"
#include "ui/testing.h"

namespace {

using queue_test::PaneSite;
using test::OpenWO;

// Root texts of the tree, and the children of each.
std::vector<std::string> Groups(frmOpenHier& h) {
  std::vector<std::string> g;
  // Next stays on the root level, so the groups are gathered without their orders. They come in
  // the tree's own order, which makes the sorting part of every comparison.
  for (ui::NodePtr n = h.TV1.FirstRoot(); n; n = n->Next()) g.push_back(n->Text());
  return g;
}

// The four orders differ in class, status, completion and due date, so the groupings split them
// differently. 004513 awaits approval and is missing from the queue, 004511 has no class and
// 004510 has an empty completion.
struct HierSite : PaneSite {
  HierSite() {
    test::Add(site, test::Equip{.e_ID = "PUMP-01", .e_Desc = "CENTRIFUGAL PUMP"});
    Add(OpenWO{.WONum = "004510",
               .DueOn = "03/20/2025",
               .RoutType = "EQUIPMENT",
               .RoutItem = "PUMP-01",
               .PerComp = "",
               .TaskDesc = "SEAL",
               .Class = "MECH",
               .ReqBy = "SYSTEM",
               .wStat = "Q"});
    Add(OpenWO{.WONum = "004511",
               .DueOn = "03/12/2025",
               .RoutType = "EQUIPMENT",
               .RoutItem = "PUMP-01",
               .PerComp = "50",
               .TaskDesc = "OIL",
               .ReqBy = "ADA",
               .wStat = "H"});
    Add(OpenWO{.WONum = "004512-2",
               .DueOn = "03/11/2025",
               .RoutType = "EQUIPMENT",
               .RoutItem = "PUMP-01",
               .PerComp = "10",
               .TaskDesc = "BELT",
               .Class = "ELEC"});
    Add(OpenWO{.WONum = "004513",
               .DueOn = "03/30/2025",
               .RoutType = "CONTACT",
               .RoutItem = "O'NEIL",
               .PerComp = "0",
               .TaskDesc = "VISIT",
               .Class = "MECH",
               .ReqApproval = "1"});
    Start();
  }
  // The hierarchy opened from the main window; `body` runs while it shows.
  void Open(const std::function<void(frmOpenHier&)>& body) {
    driver.OnModalOnce<frmOpenHier>([&](frmOpenHier& h) {
      body(h);
      // A body may have closed the hierarchy already, as detaching does. Unloading without this
      // check would act on a form that is gone.
      if (h.IsLoaded()) ui::Unload(h);
    });
    main().Picture40.Fire(main().Picture40.Click);
  }
};

TEST(OpenHierarchy, GroupingsCountsAndNone) {
  HierSite f;
  f.Open([&](frmOpenHier& h) {
    // ITEM leaves out the order awaiting approval.
    EXPECT_EQ(Groups(h), (std::vector<std::string>{"PUMP-01 CENTRIFUGAL PUMP (3)"}));
    // A group's key is its caption without the count, followed by "X". Its first child is the
    // order due last: 004510 on 03/20, ahead of 03/12 and 03/11. The empty completion prints as a
    // bare "%".
    EXPECT_EQ(h.TV1.Nodes.Item("PUMP-01 CENTRIFUGAL PUMPX")->Child()->Text(),
              "004510    SEAL     (%)    Due: 03/20/2025");
    ui::testing::Pick(h.Combo1, "CLASS");
    EXPECT_EQ(Groups(h), (std::vector<std::string>{"(NONE) (1)", "ELEC (1)", "MECH (2)"}));
    ui::testing::Pick(h.Combo1, "STATUS");
    // Only H has a group of its own here. 004510 with status Q falls under "(NONE)" together with
    // the two orders that have no status set.
    EXPECT_EQ(Groups(h), (std::vector<std::string>{"(NONE) (3)", "HOLD (1)"}));
    // An empty completion sorts as 0 and groups under "%".
    ui::testing::Pick(h.Combo1, "COMPLETION %");
    EXPECT_EQ(Groups(h), (std::vector<std::string>{"50% (1)", "10% (1)", "0% (1)", "% (1)"}));
    ui::testing::Pick(h.Combo1, "DUE DATE");
    EXPECT_EQ(Groups(h), (std::vector<std::string>{"03/30/2025 (1)", "03/20/2025 (1)",
                                                   "03/12/2025 (1)", "03/11/2025 (1)"}));
    EXPECT_EQ(h.TV1.Nodes.Item("03/20/2025X")->Child()->Image(), ui::ImageArg("T2"));
    EXPECT_EQ(h.TV1.Nodes.Item("03/12/2025X")->Child()->Image(), ui::ImageArg("T3"));
  });
  // Project requests list only project requests.
  f.p().Get<core::QueueState>().ShowWOs = false;
  // None of the site's orders is a project request, so the tree has no groups at all.
  f.Open([&](frmOpenHier& h) { EXPECT_TRUE(Groups(h).empty()); });
}

TEST(OpenHierarchy, CopiedTextIsTheTreeAsShown) {
  HierSite f;
  f.Open([&](frmOpenHier& h) {
    ui::testing::Pick(h.Combo1, "CLASS");
    // Only MECH is expanded, so the copied text holds its two orders while ELEC and "(NONE)" give
    // just their own lines. The grouping's name comes first, and each group after the first has an
    // empty line before it.
    h.TV1.Nodes.Item("MECHX")->SetExpanded(true);
    f.driver.ExpectMsgBox("Hierarchy structure has been copied to your clipboard.");
    h.cmdClip.Fire(h.cmdClip.Click);
    EXPECT_EQ(f.driver.ClipboardGetText(),
              "CLASS\r\n"
              "[]-- (NONE) (1)\r\n"
              "\r\n[]-- ELEC (1)\r\n"
              "\r\n[]-- MECH (2)\r\n"
              "      |-- 004513    VISIT     (0%)    Due: 03/30/2025\r\n"
              "      |-- 004510    SEAL     (%)    Due: 03/20/2025\r\n");
    // Expanded before the grouping changes, the new tree opens expanded.
    h.cmdExpandAll.Fire(h.cmdExpandAll.Click);
    ui::testing::Pick(h.Combo1, "TASK TYPE");
    EXPECT_TRUE(h.TV1.FirstRoot()->Expanded());
    h.cmdCollapseAll.Fire(h.cmdCollapseAll.Click);
    EXPECT_EQ(h.CopyHierarchyText(), "TASK TYPE\r\n[]-- (NONE) (4)\r\n");
  });
}

TEST(OpenHierarchy, DoubleClickFindsTheOrderInTheQueue) {
  HierSite f;
  frmMain& m = f.main();
  f.Open([&](frmOpenHier& h) {
    ui::testing::Pick(h.Combo1, "CLASS");
    h.TV1.Nodes.Item("ELECX")->SetExpanded(true);
    h.TV1.SetSelectedItem(h.TV1.Nodes.Item("ELECX")->Child());
    h.TV1.Fire(h.TV1.DblClick);
    EXPECT_EQ(m.Label9.Caption(), "004512-2");
    // The queue is sorted by number with its header in row 0, so 004510, 004511 and 004512-2 take
    // rows 1 to 3. The suffix "-2" has to survive the walk for the order to be found.
    EXPECT_EQ(m.MF1.Row(), 3);
    EXPECT_TRUE(m.MF1.Visible());
    // The order awaiting approval is not listed.
    h.TV1.Nodes.Item("MECHX")->SetExpanded(true);
    // MECH's first child is 004513, due 03/30 and so ahead of 004510. The search fails, and the
    // grid must be visible again afterwards just as after a hit.
    h.TV1.SetSelectedItem(h.TV1.Nodes.Item("MECHX")->Child());
    f.driver.ExpectMsgBox("Work Order View");
    h.TV1.Fire(h.TV1.DblClick);
    EXPECT_TRUE(m.MF1.Visible());
    // A group node does nothing.
    h.TV1.SetSelectedItem(h.TV1.Nodes.Item("MECHX"));
    h.TV1.Fire(h.TV1.DblClick);
  });
}

TEST(OpenHierarchy, DetachReopensItModelessOnTopAtItem) {
  HierSite f;
  f.settings().AutoSizeForms = true;
  frmMain& m = f.main();
  f.Open([&](frmOpenHier& h) {
    EXPECT_EQ(h.Width(), m.Width() * 8 / 10);
    // Moves the grouping away from ITEM, so that finding ITEM after the detach shows the reopened
    // form starting afresh and not keeping the old choice.
    ui::testing::Pick(h.Combo1, "CLASS");
    h.Command1.Fire(h.Command1.Click);
  });
  frmOpenHier* h = f.p().IfLoaded<frmOpenHier>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->Visible());
  EXPECT_FALSE(h->IsModal());
  EXPECT_TRUE(h->Topmost());
  EXPECT_FALSE(h->Command1.Enabled());
  EXPECT_EQ(h->Combo1.Text(), "ITEM");
  // While it shows, the queue's row changes leave the pane alone.
  const std::string shown = m.Label9.Caption();
  m.MF1.SetRow(2);
  EXPECT_EQ(m.Label9.Caption(), shown);
  ui::Unload(*h);
}

// Two in-house orders (one with a class and an assignee, one with
// neither), one contracted order, and a multi-item order of two in-house
// lines and one contracted line whose estimate counts once.
TEST(QueueAnalysis, UnitsSharesAndTotals) {
  PaneSite f;
  f.Add(OpenWO{.WONum = "005001",
               .EstTime = "60",
               .Resp = "0",
               .Class = "MECH",
               .AssignTo = "ADA",
               .CmpMin = "30",
               .Downtime = "15"});
  f.Add(OpenWO{.WONum = "005002", .EstTime = "60", .Resp = "0", .CmpMin = "45"});
  f.Add(OpenWO{.WONum = "005003", .EstTime = "30", .Resp = "1", .CmpMin = "30"});
  f.Start();
  auto analyse = [&](const std::function<void(frmQueue&)>& check) {
    f.driver.OnModalOnce<frmQueue>([&](frmQueue& q) {
      check(q);
      ui::Unload(q);
    });
    f.main().cmdFuture.Fire(f.main().cmdFuture.Click);
  };
  analyse([](frmQueue& q) {
    // Two of the three orders are in-house, 2 / 3 = 66.67%. The class share is taken of those two
    // alone: 005001 has a class and 005002 has none, hence 50% each.
    EXPECT_EQ(q.Label4.Caption(), "66.67%");
    EXPECT_EQ(q.Label5.Caption(), "33.33%");
    EXPECT_EQ(q.Label18.Caption(), "50.00%");
    EXPECT_EQ(q.Label17.Caption(), "50.00%");
    // The estimates add up to 60 + 60 + 30 = 150 minutes and the completed time to 30 + 45 + 30 =
    // 105, so Label9 shows 105 / 150 = 70%.
    EXPECT_EQ(q.Label13.Caption(), "2 HOURS 30 MINUTES");
    EXPECT_EQ(q.Label14.Caption(), "1 HOUR 45 MINUTES");
    EXPECT_EQ(q.Label15.Caption(), "0 HOURS 15 MINUTES");
    EXPECT_EQ(q.Label9.Caption(), "70.00%");
  });

  f.Add(OpenWO{
      .WONum = "005004", .RoutNum = "000077", .RoutType = "MULTIPLE ITEM TASK", .EstTime = "150"});
  // Each line counts as a unit by its miResp: two in-house, one contracted, and the "2" as
  // neither, which makes 3 + 3 = 6 units. The class "X" sits only on lines that are not in-house,
  // so it must not raise the class-assigned share.
  for (const char* resp : {"0", "0", "1", "2"}) {
    test::Add(f.site, test::rMultiItem{.miRoutNum = "000077",
                                       .miResp = resp,
                                       .miClass = std::string(resp) == "0" ? "" : "X"});
  }
  f.Fill();
  analyse([](frmQueue& q) {
    EXPECT_EQ(q.Label4.Caption(), "66.67%");   // 4 in-house of 6 units
    EXPECT_EQ(q.Label5.Caption(), "33.33%");   // 2 contracted
    EXPECT_EQ(q.Label18.Caption(), "25.00%");  // 1 class-assigned of 4 in-house
    EXPECT_EQ(q.Label17.Caption(), "75.00%");  // 3 individual
    // The earlier 150 minutes plus the new order's 150, added once and not for each of its lines,
    // make 300.
    EXPECT_EQ(q.Label13.Caption(), "5 HOURS 0 MINUTES");
  });

  // An order closed since the fill ends the analysis: PV411, design values.
  test::Exec(f.site.qtasks(), "DELETE FROM OpenWO WHERE WONum = '005002'");
  f.driver.ExpectMsgBox("PV411 : Retrieval Error");
  analyse([](frmQueue& q) {
    EXPECT_EQ(q.Label13.Caption(), "0");
    EXPECT_EQ(q.Label4.Caption(), "0%");
  });
  // Drawing of the queue grid has to be on again even though the analysis ended early; otherwise
  // the main window would stop showing changes.
  EXPECT_TRUE(f.main().MF1.Redraw());
}

TEST(QueueAnalysis, AnEmptyQueueAndContractedWorkOnly) {
  PaneSite f;
  f.Start();
  f.driver.OnModalOnce<frmQueue>([&](frmQueue& q) {
    for (ui::Label* l : {&q.Label13, &q.Label14, &q.Label15}) {
      EXPECT_EQ(l->Caption(), "0 HOURS 0 MINUTES");
    }
    // With no units and no estimate there is nothing to divide by, and the shares show a plain
    // "0%" without decimals.
    for (ui::Label* l : {&q.Label9, &q.Label4, &q.Label5, &q.Label18, &q.Label17}) {
      EXPECT_EQ(l->Caption(), "0%");
    }
    ui::Unload(q);
  });
  f.main().cmdFuture.Fire(f.main().cmdFuture.Click);

  PaneSite g;
  g.Add(OpenWO{.WONum = "005101", .EstTime = "10", .Resp = "1", .CmpMin = "20"});
  g.Start();
  g.p().EstTimeHidden = true;
  g.driver.OnModalOnce<frmQueue>([&](frmQueue& q) {
    EXPECT_EQ(q.Label5.Caption(), "100.00%");
    EXPECT_EQ(q.Label18.Caption(), "0%");
    // 20 completed minutes against an estimate of 10 give 200%, so the share is not capped at 100.
    // Hiding the estimate blanks Label13 but does not take the estimate out of this calculation.
    EXPECT_EQ(q.Label9.Caption(), "200.00%");
    EXPECT_EQ(q.Label13.Caption(), "");
    ui::Unload(q);
  });
  g.main().cmdFuture.Fire(g.main().cmdFuture.Click);
}

}  // namespace
