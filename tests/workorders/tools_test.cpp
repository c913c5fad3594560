// The parts editor on the demo site: the lines it adds, updates, removes
// and edits in its grid, what OK writes back into the arrays (and for an
// open order into WOParts), what closing keeps, the item lookup, and the
// read-only layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmTools.h"
#include "workorders/frmToolsEdit.h"
#include "workorders/woparts.h"

namespace {

using test::Rows;
using ui::testing::Click;
using ui::testing::ClickCell;
using ui::testing::DblClick;
using ui::testing::Pick;
using ui::testing::PressKey;
using ui::testing::Type;
using Strings = std::vector<std::string>;

struct ToolsSite : test::DemoProgramFixture {
  ToolsSite() {
    // Two active items of the inventory add-in, as the editor's list shows
    // them, with their standard costs.
    const Strings items =
        Rows(inv(),
             "SELECT Top 2 UCase(Item), Trim([Desc]), Cost FROM qItems WHERE Active = 'YES' "
             "ORDER BY Item");
    for (const std::string& row : items) {
      const Strings f = vb::Split(row, "|");
      numbers.push_back(f[0]);
      entries.push_back(f[0] + " : " + f[1]);
      costs.push_back(Amount(vb::Val(f[2])));
    }
  }
  std::filesystem::path inv() const { return site.addInDataFolder("Inventory") / "qInvm.mdb"; }
  static std::string Amount(double v) { return vb::Format(vb::Variant(v), "#####0.00#####"); }

  workorders::PartArrays& A() { return p().Get<workorders::PartArrays>(); }
  // The lines every case starts from: the first item, and two free lines
  // with the same text.
  void Prepare() {
    A().Clear();
    A().Add("1", numbers[0], "1", "1.5");
    A().Add("0", "RAG", "2", "0.5");
    A().Add("0", "RAG", "1", "0.5");
  }
  // Opens the editor on the arrays; `act` plays the user and closes it.
  void InEditor(const std::function<void(frmTools&)>& act, workorders::ToolsOpening o = {}) {
    driver.OnModalOnce<frmTools>(act);
    workorders::ShowTools(p(), o);
  }
  // Grid rows 1 on (the empty row last), cells joined by "|".
  static Strings Grid(const frmTools& t) {
    Strings out;
    for (long r = 1; r < t.Flx1.Rows(); ++r) {
      std::string line;
      for (long c = 0; c < 5; ++c) line += (c ? "|" : "") + t.Flx1.TextMatrix(r, c);
      out.push_back(line);
    }
    return out;
  }
  Strings Arrays() {
    Strings out;
    for (int i = 1; i <= A().PartCount; ++i)
      out.push_back(A().PartInv[i] + "|" + A().PartNames[i] + "|" + A().PartQtys[i] + "|" +
                    A().PartCosts[i]);
    return out;
  }

  Strings numbers, entries, costs;
};

TEST(ToolsEditor, GridActions) {
  ToolsSite s;
  ASSERT_EQ(s.entries.size(), 2u);
  const std::string first = s.entries[0];
  const std::string second = s.entries[1];
  const std::string firstLine = "YES|" + first + "|1|1.50|1.50";
  struct Case {
    const char* what;
    std::function<void(frmTools&)> act;
    Strings grid;  // the lines after the act
  };
  const Case cases[] = {
      {"as loaded",
       [](frmTools&) {},
       {firstLine, "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50", "||||"}},
      {"an item with a blank quantity",
       [&](frmTools& t) {
         Pick(t.Combo1, second);
         Click(t.Command10);
         EXPECT_TRUE(t.Combo1.HasFocus());
       },
       {firstLine, "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50",
        "YES|" + second + "|0.00|" + s.costs[1] + "|0.00", "||||"}},
      {"a listed item updated: its cost stays, its extension follows the standard cost",
       [&](frmTools& t) {
         Pick(t.Combo1, first);
         Type(t.Text1, "2");
         s.driver.ExpectMsgBox("This item has already been added to the listing.", ui::vbYes);
         PressKey(t.Text1, ui::vbKeyReturn);
         EXPECT_EQ(s.driver.MsgBoxes().back().Buttons,
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2);
         EXPECT_EQ(s.driver.MsgBoxes().back().Title, "Duplicate Entry");
       },
       {"YES|" + first + "|2.00|1.50|" + ToolsSite::Amount(2 * vb::Val(s.costs[0])),
        "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50", "||||"}},
      {"a listed item not updated",
       [&](frmTools& t) {
         Pick(t.Combo1, first);
         Type(t.Text1, "2");
         s.driver.ExpectMsgBox("This item has already been added to the listing.", ui::vbNo);
         Click(t.Command10);
       },
       {firstLine, "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50", "||||"}},
      {"a free part asked once per free line of its text",
       [&](frmTools& t) {
         Type(t.txtItem, "rag\n");
         Type(t.txtQty, "3\n");
         s.driver.ExpectMsgBox("This item has already exists in the listing.", ui::vbYes);
         s.driver.ExpectMsgBox("This item has already exists in the listing.", ui::vbYes);
         Type(t.txtCost, "0\n");
         EXPECT_TRUE(t.txtItem.HasFocus());
         EXPECT_EQ(t.txtItem.Text() + t.txtQty.Text() + t.txtCost.Text(), "");
       },
       {firstLine, "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50", "NO|RAG|3.00|0.00|0.00", "||||"}},
      {"a free duplicate refused at the first question",
       [&](frmTools& t) {
         Type(t.txtItem, "RAG");
         Type(t.txtQty, "3");
         Type(t.txtCost, "1");
         s.driver.ExpectMsgBox("This item has already exists in the listing.", ui::vbNo);
         Click(t.cmdNonInv);
       },
       {firstLine, "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50", "||||"}},
      {"a free part needs a quantity",
       [&](frmTools& t) {
         Type(t.txtItem, "PIPE 1:2");
         Type(t.txtCost, "1");
         Click(t.cmdNonInv);
         EXPECT_TRUE(t.txtQty.HasFocus());
       },
       {firstLine, "NO|RAG|2|0.50|1.00", "NO|RAG|1|0.50|0.50", "||||"}},
      {"removed by button and by key; the empty row and the header stay",
       [&](frmTools& t) {
         ClickCell(t.Flx1, 2, 1);
         Click(t.Command8);
         ClickCell(t.Flx1, 1, 1);
         PressKey(t.Flx1, ui::vbKeyDelete);
         ClickCell(t.Flx1, 2, 1);
         Click(t.Command8);
         t.Flx1.SetRow(0);
         Click(t.Command8);
       },
       {"NO|RAG|1|0.50|0.50", "||||"}},
      {"a line edited; blank cost as 0.00",
       [&](frmTools& t) {
         s.driver.OnModalOnce<frmToolsEdit>([](frmToolsEdit& e) {
           EXPECT_EQ(e.Label1.Caption(), "RAG");
           EXPECT_EQ(e.txtQty.Text() + "," + e.txtCost.Text(), "2,0.50");
           Type(e.txtQty, "3.5\n");
           Type(e.txtCost, "\b\n");
         });
         ClickCell(t.Flx1, 2, 1);
         DblClick(t.Flx1);
         EXPECT_EQ(t.Flx1.Row(), 2);
         EXPECT_EQ(t.Flx1.ColSel(), 4);
         // The empty row is no line to edit.
         ClickCell(t.Flx1, 4, 1);
         DblClick(t.Flx1);
       },
       {firstLine, "NO|RAG|3.50|0.00|0.00", "NO|RAG|1|0.50|0.50", "||||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.Prepare();
    const Strings before = s.Arrays();
    s.InEditor([&](frmTools& t) {
      c.act(t);
      EXPECT_EQ(ToolsSite::Grid(t), c.grid);
      EXPECT_EQ(s.A().PartCount, static_cast<int>(c.grid.size()) - 1);
      EXPECT_EQ(t.Label19.Caption(), std::to_string(c.grid.size() - 1));
      // The arrays change only at OK; closing puts the count back.
      Click(t.Command2);
    });
    EXPECT_EQ(s.Arrays(), before);
  }
}

TEST(ToolsEditor, OkWritesTheGridBackAndTheCloseBoxKeepsTheLines) {
  ToolsSite s;
  s.Prepare();
  const Strings before = s.Arrays();
  s.InEditor([&](frmTools& t) {
    Type(t.txtItem, "PIPE 1:2");
    Type(t.txtQty, "2");
    Type(t.txtCost, "4.5");
    Click(t.cmdNonInv);
    ui::testing::Close(t);
  });
  EXPECT_EQ(s.Arrays(), before);

  s.InEditor([&](frmTools& t) {
    // The item link reads the current line while the editor shows.
    ClickCell(t.Flx1, 1, 1);
    EXPECT_EQ(t.Flx1.ToolTipText(), s.entries[0]);
    EXPECT_EQ(s.p().Get<core::ItemLinkHooks>().Find(core::ItemKind::Inventory), s.entries[0]);
    Pick(t.Combo1, s.entries[1]);
    Type(t.Text1, "2");
    Click(t.Command10);
    Type(t.txtItem, "PIPE 1:2");
    Type(t.txtQty, "2");
    Type(t.txtCost, "4.5");
    Click(t.cmdNonInv);
    ClickCell(t.Flx1, 2, 1);
    Click(t.Command8);
    Click(t.Command1);
  });
  // A free part keeps its whole text; an inventory line is its item number.
  EXPECT_EQ(s.Arrays(),
            (Strings{"1|" + s.numbers[0] + "|1|1.50", "0|RAG|1|0.50",
                     "1|" + s.numbers[1] + "|2.00|" + s.costs[1], "0|PIPE 1:2|2.00|4.50"}));
}

// A lookup that fails leaves no standard cost behind for the next line.
TEST(ToolsEditor, TheItemLookupShowsTheItemAndForgetsItAfterAFailure) {
  ToolsSite s;
  const std::string type =
      Rows(s.inv(), "SELECT Trim(ItemType) FROM qItems WHERE Item = ?", {s.numbers[0]}).front();
  s.A().Clear();
  s.InEditor([&](frmTools& t) {
    Pick(t.Combo1, s.entries[0]);
    EXPECT_EQ(t.Label3.Caption(), type);
    EXPECT_EQ(t.Label4.Caption().rfind(vb::Trim(s.costs[0]) + " USD", 0), 0u) << t.Label4.Caption();
    {
      test::Broken gone(s.inv());
      s.driver.ExpectMsgBox("PV133 : Retrieval Failure");
      Pick(t.Combo1, s.entries[1]);
    }
    EXPECT_EQ(t.Label3.Caption() + t.Label4.Caption(), "");
    Type(t.Text1, "2");
    Click(t.Command10);
    EXPECT_EQ(ToolsSite::Grid(t).front(), "YES|" + s.entries[1] + "|2.00|0.00|0.00");
    Click(t.Command2);
  });
}

TEST(ToolsEditor, ReadOnlyLayout) {
  ToolsSite s;
  s.Prepare();
  s.InEditor(
      [&](frmTools& t) {
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &t.Picture3, &t.Picture6, &t.Command1, &t.Command8, &t.Command10, &t.cmdNonInv})
          EXPECT_FALSE(c->Visible()) << c->Name();
        EXPECT_EQ(t.Command3.Left(), 90);
        EXPECT_EQ(t.Label10.Top(), 1080);
        EXPECT_EQ(t.Picture1.Top(), 1305);
        EXPECT_EQ(t.Picture1.Height(), 5235);
        EXPECT_EQ(t.Flx1.Top(), -25);
        EXPECT_EQ(t.Flx1.Height(), 5210);
        EXPECT_EQ(ui::StripAccessKeys(t.Label10.Caption()),
                  "Consumed parts: (Multiple entries of same inventoried part & cost represents "
                  "multiple receipts.)");
        EXPECT_EQ(t.Label17.Caption(),
                  "Note: Displayed costs are actual costs used to consume this work order.");
        EXPECT_TRUE(t.Command2.HasFocus());
        // A double click shows details: none for a free line, none without
        // a line.
        ClickCell(t.Flx1, 2, 1);
        s.driver.ExpectMsgBox("This function can only be used on inventoried items.");
        DblClick(t.Flx1);
        EXPECT_EQ(s.driver.MsgBoxes().back().Title, "No Details Available");
        t.Flx1.SetRow(0);
        s.driver.ExpectMsgBox(
            "You must select an item from the item listing before using this function.");
        Click(t.Command3);
        EXPECT_EQ(s.driver.MsgBoxes().back().Title, "No Item Selected");
        Click(t.Command2);
      },
      {.readOnly = true, .consumedCaptions = true, .focusClose = true});
  // An editing opening without the right to save.
  s.InEditor(
      [&](frmTools& t) {
        for (ui::CommandButton* b : {&t.Command1, &t.Command10, &t.Command8, &t.cmdNonInv})
          EXPECT_FALSE(b->Enabled()) << b->Name();
        EXPECT_TRUE(t.Picture3.Visible());
        Click(t.Command2);
      },
      {.canEdit = false});
}

// An open order's editor stores its lines at OK; the order's miscellaneous
// cost lines are the costs window's and stay.
TEST(ToolsEditor, OkOnAnOpenOrderSavesItsLines) {
  ToolsSite s;
  const std::string wo =
      Rows(s.site.qtasks(),
           "SELECT WONum FROM OpenWO WHERE WONum IN (SELECT WONum FROM WOParts) ORDER BY WONum")
          .front();
  Add(s.site, test::WOParts{.WONum = wo,
                            .TaskNum = "N/A",
                            .Part = "FREIGHT",
                            .PartQty = "1",
                            .PartCost = "25",
                            .Inventoried = 2});
  frmMain& m = s.p().Form<frmMain>();
  m.Label9.SetCaption(wo);
  const Strings misc = Rows(s.site.qtasks(),
                            "SELECT Part, PartQty, PartCost FROM WOParts WHERE WONum = ? AND "
                            "Inventoried = 2 ORDER BY Part",
                            {wo});
  ASSERT_TRUE(workorders::LoadParts(s.p(), "", 1));
  const int lines = s.A().PartCount;
  s.InEditor(
      [&](frmTools& t) {
        Type(t.txtItem, "PIPE 1:2");
        Type(t.txtQty, "2");
        Type(t.txtCost, "4.5");
        Click(t.cmdNonInv);
        Click(t.Command1);
      },
      {.saveOrder = true});
  EXPECT_EQ(Rows(s.site.qtasks(),
                 "SELECT count(*) FROM WOParts WHERE WONum = ? AND Inventoried <> 2", {wo}),
            Strings{std::to_string(lines + 1)});
  EXPECT_EQ(Rows(s.site.qtasks(),
                 "SELECT PartQty, PartCost, Inventoried FROM WOParts WHERE WONum = ? AND Part = "
                 "'PIPE 1:2'",
                 {wo}),
            Strings{"2.00|4.50|0"});
  EXPECT_EQ(Rows(s.site.qtasks(),
                 "SELECT Part, PartQty, PartCost FROM WOParts WHERE WONum = ? AND "
                 "Inventoried = 2 ORDER BY Part",
                 {wo}),
            misc);
}

}  // namespace
