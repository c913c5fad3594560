// The failure-mode and root-cause code lookup on the demo site: adding,
// the header row, deleting with and without constraints, and the refill of
// the calling windows' code lists.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/frmLookup2.h"
#include "core/close_window_hooks.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/log_window_hooks.h"
#include "core/pickers.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/frmCloseWO.h"
#include "queue/detail_pane.h"
#include "support/demo_program.h"
#include "ui/testing.h"
#include "vb/strings.h"

namespace {

using Strings = std::vector<std::string>;
using ui::testing::Click;
using ui::testing::ClickCell;
using ui::testing::PressKey;
using ui::testing::Type;

// Opens the code lookup for `kind` as the calling windows do and lets `act`
// work in it; closed afterwards when `act` left it open.
void InCodes(test::ProgramFixture& f, const std::string& kind,
             const std::function<void(frmLookup2&)>& act) {
  f.driver.OnModalOnce<frmLookup2>([&](frmLookup2& w) {
    act(w);
    if (!w.IsUnloaded()) ui::Unload(w);
  });
  f.p().Get<core::AdminLookupHooks>().showLookup2(kind);
}

long RowOf(const ui::FlexGrid& g, const std::string& code) {
  for (long r = g.FixedRows(); r < g.Rows(); ++r) {
    if (g.TextMatrix(r, 0) == code) return r;
  }
  return -1;
}

void SelectCell(frmLookup2& w, const std::string& code, long col) {
  const long row = RowOf(w.MSFlexGrid1, code);
  ASSERT_NE(row, -1) << code;
  w.MSFlexGrid1.SetTopRow(row);
  ClickCell(w.MSFlexGrid1, row, col);
}

Strings Codes(const test::Site& s, const char* table) {
  return test::Rows(s.qtasks(), std::string("SELECT * FROM ") + table + " WHERE " + table +
                                    " LIKE 'Z*' ORDER BY " + table);
}

TEST(AdminCodeLookup, AddsInCapitalsAndKeepsTheHeaderRowInert) {
  test::DemoProgramFixture f;
  const std::string description(255, 'd');
  InCodes(f, "FAIL", [&](frmLookup2& w) {
    EXPECT_EQ(w.Label3.Caption(), "Available Failure Modes:");
    EXPECT_EQ(w.MSFlexGrid1.TextMatrix(0, 0), "Code");
    EXPECT_EQ(w.MSFlexGrid1.TextMatrix(0, 1), "Description");
    EXPECT_EQ(w.Label20.Caption(), std::to_string(w.MSFlexGrid1.Rows() - 1));
    // Right after loading the header row is current: Enter picks nothing,
    // Delete asks nothing.
    PressKey(w.MSFlexGrid1, ui::vbKeyReturn);
    PressKey(w.MSFlexGrid1, ui::vbKeyDelete);
    EXPECT_FALSE(w.IsUnloaded());

    Click(w.Command14);
    Type(w.Text1, "zbelt-worn1");  // an eleventh character is not taken
    EXPECT_EQ(w.Text1.Text(), "ZBELT-WORN");
    Type(w.Text1, "\n");
    EXPECT_TRUE(w.Text2.HasFocus());
    w.Text2.SetSelText(description);  // pasted in lower case
    f.driver.ExpectMsgBox("Code has been added successfully.");
    Type(w.Text2, "\n");
    EXPECT_FALSE(w.Picture2.Visible());
    ASSERT_NE(RowOf(w.MSFlexGrid1, "ZBELT-WORN"), -1);

    Click(w.Command14);
    Type(w.Text1, "zbelt-worn");
    Type(w.Text2, "again's");
    f.driver.ExpectMsgBox("This failure code already exists!");
    Click(w.Command16);
    EXPECT_TRUE(w.Picture2.Visible());
    Click(w.Command5);
  });
  EXPECT_EQ(Codes(f.site, "FailCode"), Strings{"ZBELT-WORN|" + std::string(255, 'D')});

  InCodes(f, "CAUSE", [&](frmLookup2& w) {
    EXPECT_EQ(w.Label3.Caption(), "Available Root Cause Codes:");
    Click(w.Command14);
    Type(w.Text1, "zdirt");
    w.Text2.SetSelText("operator's error");  // a pasted apostrophe
    f.driver.ExpectMsgBox("Code has been added successfully.");
    Click(w.Command16);
    // A pick copies the code of the row whose description was clicked.
    SelectCell(w, "ZDIRT", 1);
    ui::testing::DblClick(w.MSFlexGrid1);
    EXPECT_TRUE(w.IsUnloaded());
  });
  EXPECT_EQ(f.p().Get<core::Pickers>().LookupPick, "ZDIRT");
  EXPECT_EQ(Codes(f.site, "RCFACode"), Strings{"ZDIRT|OPERATOR`S ERROR"});

  // Another kind shows an empty window.
  InCodes(f, "OTHER", [&](frmLookup2& w) {
    EXPECT_EQ(w.Label3.Caption(), "Lookup:");
    EXPECT_EQ(w.Label20.Caption(), "0");
  });
}

TEST(AdminCodeLookup, DeletesWhatNoOrderUsesWhileConstraintsAreOn) {
  test::DemoProgramFixture f;
  for (const char* code : {"ZOPEN", "ZCLOSED", "ZFREE"})
    test::Exec(f.site.qtasks(), "INSERT INTO FailCode (FailCode, FailDesc) VALUES (?, 'X')",
               {vb::Variant(code)});
  test::Exec(f.site.qtasks(), "INSERT INTO OpenWO (WONum, FailCode) VALUES ('Z00001', 'ZOPEN')");
  test::Exec(f.site.qwoc(), "INSERT INTO WOC (WONum, FailCode) VALUES ('Z00002', 'ZCLOSED')");
  f.p().Get<core::Settings>().UseConstraints = true;
  struct Case {
    const char* code;
    const char* refusal;  // nullptr: deleted
  };
  const Case cases[] = {
      {"ZOPEN", "Cannot delete failure code, it's currently assigned to an active record."},
      {"ZCLOSED", "Cannot delete failure code, it's currently assigned to a closed record."},
      {"ZFREE", nullptr},
  };
  InCodes(f, "FAIL", [&](frmLookup2& w) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.code);
      SelectCell(w, c.code, 1);  // the description column deletes the row's code
      const std::string confirm =
          std::string("Are you sure you want to delete ") + c.code + " from the lookup?";
      f.driver.ExpectMsgBox(confirm, ui::vbNo);
      Click(w.Command13);
      f.driver.ExpectMsgBox(confirm, ui::vbYes);
      f.driver.ExpectMsgBox(c.refusal ? c.refusal : "Failure code has been deleted successfully.");
      Click(w.Command13);
      if (c.refusal) {
        EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Active Item");
      }
    }
  });
  EXPECT_EQ(Codes(f.site, "FailCode"), (Strings{"ZCLOSED|X", "ZOPEN|X"}));

  // Off, the confirmation alone deletes a code in use, without a success box
  // under QuietMode.
  f.p().Get<core::Settings>().UseConstraints = false;
  f.p().Get<core::Settings>().QuietMode = true;
  InCodes(f, "FAIL", [&](frmLookup2& w) {
    SelectCell(w, "ZOPEN", 0);
    f.driver.ExpectMsgBox("Are you sure you want to delete ZOPEN from the lookup?", ui::vbYes);
    Click(w.Command13);
  });
  EXPECT_EQ(Codes(f.site, "FailCode"), (Strings{"ZCLOSED|X"}));
}

// A window of a later subsystem with a failure-mode list, standing in for
// the activity log.
class LogWindow : public ui::Form {
 public:
  explicit LogWindow(core::Program& p) : Form(p.Driver(), "frmLogStandIn") {}
  ui::ComboBox Combo5{this, "Combo5"};
};

// With the activity log opened from the close window, one add refills the
// failure-mode lists of both windows once, each keeping its text.
TEST(AdminCodeLookup, AnAddRefillsTheVisibleCallersOnce) {
  test::DemoProgramFixture f;
  core::Program& p = f.p();
  p.Get<core::StartUpState>().instanceLockFile = f.site.root() / "instance.lock";
  core::clsMain(p).M_Execute();
  f.driver.AdvanceTime(10);
  const Strings codes = test::Rows(f.site.qtasks(), "SELECT FailCode FROM FailCode");
  ASSERT_GE(codes.size(), 2u);
  // The first order of the queue, as the main window's Close button takes it.
  frmMain& m = p.Form<frmMain>();
  ASSERT_GT(m.MF1.Rows(), 1);
  m.MF1.SetRow(1);
  queue::LoadWODetails(p, m.MF1.TextMatrix(1, 0));

  LogWindow log(p);
  p.Get<core::LookupListHooks>().activityLog = [&](const std::string& kind) {
    return kind == "FAIL" ? std::vector<ui::ComboBox*>{&log.Combo5} : std::vector<ui::ComboBox*>{};
  };
  bool shown = false;
  p.Get<core::LogWindowHooks>().showLog = [&](const core::LogPresets&) {
    f.driver.OnModalOnce("frmLogStandIn", [&](ui::Form&) {
      shown = true;
      log.Combo5.AddItem(codes[1]);
      log.Combo5.SetText(codes[1]);
      core::LookupIntoList(p, log.Combo5,
                           [&] { p.Get<core::AdminLookupHooks>().showLookup2("FAIL"); });
      ui::Unload(log);
    });
    log.Show(ui::vbModal);
  };
  f.driver.OnModalOnce<frmLookup2>([&](frmLookup2& w) {
    if (w.strLookupType != "FAIL") return;
    Click(w.Command14);
    Type(w.Text1, "zslip");
    Type(w.Text2, "belt slip\n");
    ui::Unload(w);
  });
  f.driver.OnMsgBox([](const ui::MsgBoxCall& b) -> std::optional<int> {
    if (b.Title == "Success") return ui::vbOK;
    return std::nullopt;
  });
  f.driver.OnModalOnce<frmCloseWO>([&](frmCloseWO& w) {
    w.Combo5.SetText(vb::Trim(codes[0]));
    Click(w.cmdLogWork);
    const Strings expected = [&] {
      Strings e{" "};
      for (const std::string& c : test::Rows(f.site.qtasks(), "SELECT FailCode FROM FailCode"))
        e.push_back(vb::Trim(c));
      return e;
    }();
    auto listed = [](const ui::ComboBox& c) {
      Strings out;
      for (int i = 0; i < c.ListCount(); ++i) out.push_back(c.List(i));
      return out;
    };
    EXPECT_EQ(listed(w.Combo5), expected);
    EXPECT_EQ(listed(log.Combo5), expected);
    EXPECT_EQ(w.Combo5.Text(), vb::Trim(codes[0]));
    EXPECT_EQ(log.Combo5.Text(), codes[1]);
    ui::Unload(w);
  });
  p.Get<core::CloseWindowHooks>().showCloseWO(core::CloseWOPresetsFromPane(p));
  EXPECT_TRUE(shown);
}

}  // namespace
