// The reports window: the catalogue per client-specific set, the window's
// opening and boxes, groups that never run, and the project-request clause.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "core/shared.h"
#include "reports/catalogue.h"
#include "reports_site.h"
#include "ui/testing.h"

namespace {

using reports_test::ReportsSite;
using reports_test::Strings;

// What one walk over the window's tree collects, copied out as plain values so that it can be
// compared after the window has closed.
struct Tree {
  long entries = 0;
  Strings groups;  // captions, in order
  Strings n13;     // the texts under N13
};

// The client set is a site option fixed at construction, so each setting needs a site of its own.
Tree TreeFor(const std::string& setting) {
  test::SiteOptions o;
  o.clientReportSet = setting;
  ReportsSite s(o);
  Tree t;
  s.InReports([&](frmReports& f) {
    for (const ui::NodePtr& n : f.TV1.Nodes) {
      // The tree has two levels here: a node with a parent is a report, and one without is a group
      // heading.
      if (n->Parent()) {
        ++t.entries;
        if (n->Parent()->Key() == "N13") t.n13.push_back(n->Text());
      } else {
        t.groups.push_back(n->Text());
      }
    }
  });
  return t;
}

TEST(ReportsCatalogue, TheLastGroupFollowsTheClientSet) {
  struct Case {
    std::string setting;
    long entries;
    std::string caption;
    Strings n13;
  };
  // Every set shares 92 reports; "2" adds two and "4" adds four, giving 94 and 96. The unlisted
  // setting "7" behaves like an empty one. The N13 heading is there even when nothing is under it.
  const Case cases[] = {
      {"", 92, "Client-Specific Reports (0)", {}},
      {"7", 92, "Client-Specific Reports (0)", {}},
      {"2",
       94,
       "Client-Specific Reports (2)",
       {"[97] CUR Total Time Worked by Month with Task Type breakdown - for a selected date "
        "range.",
        "[98] CUR Downtime by Month with Task Type breakdown - for a selected date range."}},
      {"4",
       96,
       "Client-Specific Reports (4)",
       {"[700] Activity Log Summary (Open & Closed Work Orders) for a selected date range.",
        "[701] Accountability Report", "[702] Accountability Report 2",
        "[703] Accountability Report 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ClientReportSet " + c.setting);
    const Tree t = TreeFor(c.setting);
    EXPECT_EQ(t.entries, c.entries);
    // An ASSERT, because front() and back() below must not be called on an empty list.
    ASSERT_EQ(t.groups.size(), 13u);
    EXPECT_EQ(t.groups.front(), "History Reports (3)");
    EXPECT_EQ(t.groups.back(), c.caption);
    EXPECT_EQ(t.n13, c.n13);
  }
}

TEST(ReportsCatalogue, EntriesCarryKeyNumberAndImageInTableOrder) {
  ReportsSite s;
  s.InReports([&](frmReports& f) {
    EXPECT_TRUE(f.TV1.Nodes.Item("N1")->Expanded());
    EXPECT_FALSE(f.TV1.Nodes.Item("N2")->Expanded());
    const ui::NodePtr first = f.TV1.Nodes.Item("N2")->Child();
    // The key is built from the report code, while the bracketed number in the text is separate:
    // code 34 is shown as [09].
    EXPECT_EQ(first->Key(), "_34");
    EXPECT_EQ(first->Text(), "[09] Maintenance Schedule for the upcoming 7 days.");
    EXPECT_EQ(f.TV1.Nodes.Item("_101")->Text(),
              "[101] User Activity - for a selected date range and a selected user.");
    EXPECT_EQ(f.TV1.Nodes.Item("_89")->Image().index, 3);
    EXPECT_EQ(f.TV1.Nodes.Item("_5")->Image().index, 2);
    EXPECT_EQ(f.TV1.Nodes.Item("N7")->Image().index, 1);
    // N3's marked entries keep the table's order, not the codes'.
    ui::NodePtr n = f.TV1.Nodes.Item("_89");
    EXPECT_EQ(n->Next()->Key(), "_92");
    EXPECT_EQ(n->Next()->Next()->Key(), "_90");
  });
  // No catalogue lists the codes without a report.
  for (long code : {4L, 47L, 51L, 53L, 54L, 99L, 100L}) {
    // Counting, rather than looking up a node, checks the full code list and not just the set this
    // site has loaded.
    EXPECT_EQ(std::count(reports::CatalogueCodes().begin(), reports::CatalogueCodes().end(), code),
              0)
        << code;
  }
}

TEST(ReportsCatalogue, GroupsNeverRunAndTheMaximiseBoxIsKept) {
  ReportsSite s;
  s.InReports([&](frmReports& f) {
    ReportsSite::Run(f, "N2");
    ReportsSite::Run(f, "N13");  // empty with ClientReportSet 0
    // The same attempt by double-click instead of Run, on a group that does have entries.
    f.TV1.SetSelectedItem(f.TV1.Nodes.Item("N3"));
    f.TV1.UserDblClick();
    EXPECT_FALSE(f.Label3.Visible());
    EXPECT_EQ(f.TV1.Nodes.Item("N3")->Children(), 21);
    ui::testing::Click(f.Check1);
  });
  // No viewer was loaded by any of the three attempts.
  EXPECT_EQ(s.p().IfLoaded<frmRepDisplay>(), nullptr);
  EXPECT_TRUE(core::RegFlagIsSet(s.p(), "PV_RPMax"));
  // The next opening reads it back.
  s.InReports([&](frmReports& f) { EXPECT_EQ(f.Check1.Value(), ui::vbChecked); });
}

// The clause depends on three switches. With project requests off, or combined with work orders,
// it is empty; otherwise ShowWOs picks one side or the other.
TEST(ReportsCatalogue, TheProjectRequestClauseSelectsTheRunsOrders) {
  struct Case {
    bool projReqOn;
    bool combine;
    bool showWOs;
    // `whereAnd` is the form for callers that append a condition of their own, so it still starts
    // with WHERE when there is nothing to filter.
    std::string where, whereAnd;
    Strings orders;  // WOC rows the clause selects
  };
  // A Null NWOPROJ compared with '1' gives Null, not True, so without the ISNULL part the row WN
  // would be lost.
  const std::string wo = " WHERE (NWOPROJ <> '1' or ISNULL(NWOPROJ)=True or trim(NWOPROJ)='')";
  const Strings all = {"W0", "W1", "WB", "WN"};
  const Case cases[] = {
      {false, false, true, "", " WHERE ", all},
      {false, true, false, "", " WHERE ", all},
      {true, true, true, "", " WHERE ", all},
      {true, true, false, "", " WHERE ", all},
      {true, false, true, wo, wo + " AND ", {"W0", "WB", "WN"}},
      {true, false, false, " WHERE NWOPROJ = '1'", " WHERE NWOPROJ = '1' AND", {"W1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.projReqOn << c.combine << c.showWOs);
    ReportsSite s;
    test::Add(s.site, test::WOC{.WONum = "W0", .NWOProj = "0"});
    test::Add(s.site, test::WOC{.WONum = "W1", .NWOProj = "1"});
    test::Add(s.site, test::WOC{.WONum = "WB", .NWOProj = " "});
    // NWOProj is left unset to give the Null case.
    test::Add(s.site, test::WOC{.WONum = "WN"});
    s.p().Get<core::Settings>().ProjReqOn = c.projReqOn;
    // Has to be set before the window opens, as the box takes its first value from it.
    s.p().Get<core::PrefSwitches>().CombineWOPR = c.combine ? 1 : 0;
    s.p().Get<core::QueueState>().ShowWOs = c.showWOs;
    s.InReports([&](frmReports& f) {
      EXPECT_EQ(f.Check2.Visible(), c.projReqOn);
      EXPECT_EQ(f.Check2.Value() == ui::vbChecked, c.projReqOn && c.combine);
      // Called while the window is open because it takes the form as an argument; what it builds
      // is kept in RunState, which is read after the window has closed.
      reports::SetProjReqClause(s.p(), f);
      EXPECT_EQ(f.Check2.Enabled(), c.projReqOn);
    });
    const reports::RunState& r = s.p().Get<reports::RunState>();
    EXPECT_EQ(r.ProjReqWhere, c.where);
    EXPECT_EQ(r.ProjReqWhereAnd, c.whereAnd);
    // The text comparison above is not enough on its own: running the clause shows that the
    // database accepts it and which rows it really selects. Sql() and Params() belong together and
    // are passed as a pair.
    jet::Database db = s.p().OpenData(core::kQWoc);
    Strings got;
    for (jet::Recordset rs = db.OpenRecordset(
             "Select WONum from WOC" + r.ProjReq.Sql() + " order by WONum", r.ProjReq.Params());
         !rs.Eof(); rs.MoveNext()) {
      got.push_back(rs.Value(0).asString());
    }
    EXPECT_EQ(got, c.orders);
  }
}

}  // namespace
