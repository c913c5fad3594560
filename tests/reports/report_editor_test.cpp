// The report editor with its name prompt and variables window, the field
// list, and the preference variables editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/processes.h"
#include "core/frmDataZoom.h"
#include "custom_site.h"
#include "reports/frmInputBox.h"
#include "reports/frmPreferences.h"
#include "reports/frmRepEdit.h"
#include "reports/frmRepVar.h"
#include "reports/frmSchema.h"

namespace {

using custom_test::CustomSite;

// A report as the database holds it: the SQL with its stored "~" marks, and the access level as
// text.
struct StoredRow {
  std::string sql, level;
};

// Reads the table directly, not through the editor, so the tests see what was saved and not what
// the window shows. No row for the title gives an empty optional.
std::optional<StoredRow> Stored(CustomSite& s, const std::string& title) {
  jet::Recordset rs = s.Tasks().OpenRecordset(
      "SELECT RepSQL, MinAccess FROM Reports WHERE RepTitle = ?", {vb::Variant(title)});
  if (rs.Eof()) return std::nullopt;
  return StoredRow{vb::CStr(rs.Value(0)), vb::CStr(rs.Value(1))};
}

// Matches the whole entry and gives the first hit, or -1 when the text is not listed.
int IndexOf(const ui::ListBox& list, const std::string& text) {
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.List(i) == text) return i;
  return -1;
}

// Opens the editor and runs `act` in it.
void InEditor(CustomSite& s, const std::function<void(frmRepEdit&)>& act) {
  // The handler is queued first because the editor is modal: ShowReportEditor returns only after
  // it closes. A failed ASSERT inside act leaves act alone, so the closing click still runs.
  s.driver.OnModalOnce<frmRepEdit>([&](frmRepEdit& e) {
    act(e);
    e.Command5_Click();
  });
  reports::ShowReportEditor(s.p());
}

TEST(ReportsEditor, CreatesSavesTestsAndDeletes) {
  CustomSite s;
  InEditor(s, [&](frmRepEdit& e) {
    EXPECT_EQ(e.Label4.Caption(), "20");
    // A new report: the prompt types capitals and refuses ' and |.
    s.driver.OnModalOnce<frmInputBox>([&](frmInputBox& box) {
      for (int key : {'\'', '|'}) {
        // The key goes in by reference and comes back changed: 0 means it was swallowed. A fresh
        // variable is needed for each call.
        int k = key;
        box.Text2_KeyPress(k);
        EXPECT_EQ(k, 0);
      }
      int k = 'q';
      box.Text2_KeyPress(k);
      EXPECT_EQ(k, 'Q');
      // Text set this way skips the key handler, so the spaces and lower case must be dealt with
      // when the prompt is accepted.
      box.Text2.SetText("  my report ");
      box.Command2_Click();
    });
    e.Command14_Click();
    ASSERT_EQ(e.Title(), "MY REPORT");
    EXPECT_EQ(e.Label4.Caption(), "21");
    EXPECT_TRUE(e.Option1.Value());
    ASSERT_TRUE(Stored(s, "MY REPORT"));
    // A report with no SQL yet is stored with a single space, not an empty string.
    EXPECT_EQ(Stored(s, "MY REPORT")->sql, " ");
    EXPECT_EQ(Stored(s, "MY REPORT")->level, "0");

    // A title that exists is refused; the prompt stays open.
    s.driver.OnModalOnce<frmInputBox>([&](frmInputBox& box) {
      // Lower case on purpose: the comparison must find "MY REPORT" after the same conversion.
      box.Text2.SetText("my report");
      s.driver.ExpectMsgBox("Duplicate Report");
      box.Command2_Click();
      // The same prompt object is still loaded after the refusal, so it has to be closed by its
      // other button before the editor can go on.
      EXPECT_EQ(s.p().IfLoaded<frmInputBox>(), &box);
      box.Command1_Click();
    });
    e.Command14_Click();

    // An edit disables the test run until the save, which keeps
    // apostrophes as "~" and the level in the same statement.
    e.Text1.SetText("SELECT WONUM, 'OPEN' AS [S] FROM OPENWO WHERE TASKSTATUS <> 'X'");
    EXPECT_TRUE(e.Command17.Enabled());
    EXPECT_FALSE(e.Command4.Enabled());
    e.Option2.SetValue(true);
    e.Command17_Click();
    EXPECT_EQ(Stored(s, "MY REPORT")->sql,
              "SELECT WONUM, ~OPEN~ AS [S] FROM OPENWO WHERE TASKSTATUS <> ~X~");
    EXPECT_EQ(Stored(s, "MY REPORT")->level, "1");
    // The "~" is only the stored form; the editor goes on showing apostrophes after the save.
    EXPECT_EQ(e.Text1.Text(), "SELECT WONUM, 'OPEN' AS [S] FROM OPENWO WHERE TASKSTATUS <> 'X'");
    EXPECT_FALSE(e.Command17.Enabled());
    EXPECT_TRUE(e.Command4.Enabled());

    // The test run shows the grid itself.
    std::string caption;
    s.driver.OnModalOnce<frmOutput>([&](frmOutput& out) {
      caption = out.Caption();
      EXPECT_EQ(out.MFG1.TextMatrix(1, 2), "OPEN");
      out.Command5_Click();
    });
    e.Command4_Click();
    EXPECT_EQ(caption, "Report (Output) - MY REPORT");

    // Delete: No (the default) keeps it, Yes removes it.
    s.driver.ExpectMsgBox("Delete Report", ui::vbNo);
    e.Command13_Click();
    EXPECT_TRUE(Stored(s, "MY REPORT"));
    // The message box flags are combined in one number, so the default button is picked out with a
    // mask.
    EXPECT_EQ(s.driver.MsgBoxes().back().Buttons & ui::vbDefaultButton2, ui::vbDefaultButton2);
    s.driver.ExpectMsgBox("Delete Report", ui::vbYes);
    s.driver.ExpectMsgBox("Report successfully deleted.");
    e.Command13_Click();
    EXPECT_FALSE(Stored(s, "MY REPORT"));
    EXPECT_EQ(IndexOf(e.List1, "MY REPORT"), -1);
    EXPECT_EQ(e.Text1.Text(), "");
  });
  const std::string log = s.site.HostLogText();
  for (const char* line :
       {"Created Report: MY REPORT", "Updated Report: MY REPORT", "Deleted Report: MY REPORT"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line;
  }
}

// Two workstations with the editor open on the same report: a field one
// of them saved stays unless the other changed the same field, and then
// the other is refused with the field named.
TEST(ReportsEditor, TwoWorkstationsKeepEachOthersChanges) {
  using Edit = std::function<void(frmRepEdit&)>;
  const Edit regular = [](frmRepEdit& e) { e.Option2.SetValue(true); };
  const Edit admin = [](frmRepEdit& e) { e.Option3.SetValue(true); };
  auto sql = [](const char* text) -> Edit { return [=](frmRepEdit& e) { e.Text1.SetText(text); }; };
  // Each case has two edits, the field named in the refusal, and the row expected at the end. An
  // empty name means that the second save goes through.
  struct Case {
    const char* name;
    Edit first, second;
    const char* refused;
    const char* sql;
    const char* level;
  } cases[] = {
      {"the level, then the SQL", regular, sql("SELECT 2"), "", "SELECT 2", "1"},
      {"the SQL by both", sql("SELECT 1"), sql("SELECT 2"), "SQL Command", "SELECT 1", "0"},
      {"the level by both", regular, admin, "Minimum Access Level", "SELECT 0", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomSite s;
    s.Tasks().Execute(
        "INSERT INTO Reports (RepTitle, RepSQL, MinAccess) VALUES ('MINE', 'SELECT 0', '0')");
    InEditor(s, [&](frmRepEdit& e) {
      e.List1.SetListIndex(IndexOf(e.List1, "MINE"));
      ASSERT_EQ(e.Text1.Text(), "SELECT 0");
      // The first edit is saved as the other workstation while this editor still holds the values
      // it loaded. The number returned is 0 when the save went through, which shows by the Save
      // button being disabled.
      const int other = test_processes::AsAnotherWorkstation([&] {
        c.first(e);
        e.Command17_Click();
        return e.Command17.Enabled() ? 1 : 0;
      });
      ASSERT_EQ(other, 0);
      c.second(e);
      // Tests the first character: an empty string starts with the terminating zero, so no message
      // is queued for that case.
      if (*c.refused) {
        s.driver.ExpectMsgBox(
            "Another user changed this report after you opened it: " + std::string(c.refused) +
            ". Close the window and open the report again to see the changes.");
      }
      e.Command17_Click();
      // A refused save leaves the edit pending, so the button stays enabled; an accepted one
      // disables it.
      EXPECT_EQ(e.Command17.Enabled(), *c.refused != 0);
    });
    // Checked in each pass, so a refusal that should have been shown but was not fails under its
    // own case name.
    EXPECT_TRUE(s.driver.VerifyAllExpectationsUsed());
    ASSERT_TRUE(Stored(s, "MINE"));
    EXPECT_EQ(Stored(s, "MINE")->sql, c.sql);
    EXPECT_EQ(Stored(s, "MINE")->level, c.level);
  }
}

TEST(ReportsEditor, ZoomVariablesAndFieldList) {
  CustomSite s;
  InEditor(s, [&](frmRepEdit& e) {
    e.List1.SetListIndex(0);
    s.driver.OnModalOnce<frmDataZoom>([](frmDataZoom& z) {
      EXPECT_TRUE(z.Command17.Visible());
      // Saving in the zoom window only hands the text back to the editor. The checks after it show
      // the text as an unsaved edit, with the editor's own Save button enabled.
      z.Text1.SetText("SELECT 1 FROM OPENWO");
      z.Command17_Click();
    });
    e.Label2_Click();
    EXPECT_EQ(e.Text1.Text(), "SELECT 1 FROM OPENWO");
    EXPECT_TRUE(e.Command17.Enabled());

    s.driver.OnModalOnce<frmRepVar>([](frmRepVar& v) {
      EXPECT_EQ(v.Label20.Caption(), "20");
      EXPECT_EQ(vb::Split(v.Text1.Text(), "\r\n").size(), 22u);
      EXPECT_TRUE(v.Text1.Text().starts_with("_!DF_ = Current Date Format\r\n"));
      v.Command5.Click();
    });
    e.Command2_Click();

    s.driver.OnModalOnce<frmSchema>([](frmSchema& f) {
      EXPECT_EQ(f.Caption(), "Report Fields");
      EXPECT_EQ(f.List1.ListCount(), 82);
      EXPECT_EQ(f.List2.ListCount(), 76);
      EXPECT_EQ(f.List1.List(0), "[openwo] - WONum (T50)\t\t\tWork order number");
      // Index 75 is the last of the 76 entries, so the two List checks cover the start of one list
      // and the end of the other.
      EXPECT_EQ(f.List2.List(75), "[woc] - MeterPost (T50)\t\t\tMeter Value at Posting");
      f.Command2_Click();
    });
    e.Command1_Click();
  });
}

TEST(ReportsEditor, FieldListTabsFollowTheScreen) {
  // Counts the tabs between an entry and its description: with an entry of 5 characters and tabs
  // at 5, 6 and 7, the result is 7 - 5 + 1 = 3. An entry that is not found gives npos, which
  // matches no expected count.
  auto tabs = [](const std::vector<std::string>& list, const std::string& entry) {
    for (const std::string& e : list) {
      if (e.starts_with(entry + "\t")) return e.find_last_of('\t') - entry.size() + 1;
    }
    return std::string::npos;
  };
  for (int tpp : {15, 12}) {
    SCOPED_TRACE(tpp);
    // At 12 the entries in the two loops below need one tab more than at 15, for example 3 instead
    // of 2 in the active list. The last check covers an entry that keeps 2 tabs at both values.
    const size_t wide = tpp == 12 ? 1 : 0;
    const std::vector<std::string> active = reports::ActiveFieldEntries(tpp);
    const std::vector<std::string> history = reports::HistoryFieldEntries(tpp);
    for (const char* e : {"[openwo] - FreqAmount (T10)", "[openwo] - SuspendStart (T5)",
                          "[openwo] - ReqApproval (T1)"})
      EXPECT_EQ(tabs(active, e), 2 + wide) << e;
    for (const char* e : {"[woc] - Class (T30)", "[woc] - ConTax (T7)", "[woc] - WorkInst (M)"})
      EXPECT_EQ(tabs(history, e), 3 + wide) << e;
    EXPECT_EQ(tabs(active, "[openwo] - WOGenDate (T50)"), 2u);
  }
}

// Row 0 holds the column headings, so the name and value pairs start at row 1.
std::vector<std::pair<std::string, std::string>> Listed(frmPreferences& f) {
  std::vector<std::pair<std::string, std::string>> out;
  for (long r = 1; r < f.Flx1.Rows(); ++r)
    out.emplace_back(f.Flx1.TextMatrix(r, 0), f.Flx1.TextMatrix(r, 1));
  return out;
}

// Finds the row by the name as shown, with its apostrophe. The row is looked up afresh at each use
// because adding and deleting can move it.
long RowOf(frmPreferences& f, const std::string& name) {
  for (long r = 1; r < f.Flx1.Rows(); ++r)
    if (f.Flx1.TextMatrix(r, 0) == name) return r;
  return -1;
}

TEST(ReportsPreferences, AddEditAndDelete) {
  CustomSite s;
  s.driver.OnModalOnce<frmPreferences>([&](frmPreferences& f) {
    // The site may come with preferences of its own, so later counts are checked against this one.
    const size_t before = Listed(f).size();
    EXPECT_EQ(f.Label51.Caption(), std::to_string(before));
    EXPECT_EQ(f.Flx1.TextMatrix(0, 0), "Variable");
    // Add: lower case in capitals, an apostrophe stored as a grave accent,
    // which cannot be typed.
    s.driver.OnModalOnce<frmPreferenceAdd>([&](frmPreferenceAdd& a) {
      EXPECT_EQ(a.Caption(), "Add Preference");
      // A grave accent is the stored form of an apostrophe, so a typed one could not be told apart
      // when read back.
      int k = '`';
      a.Text1_KeyPress(k);
      EXPECT_EQ(k, 0);
      a.Text2.SetText(" o'site ");
      a.Text1.SetText("north's yard");
      a.Command2_Click();
    });
    f.Command10_Click();
    // The query uses the stored form: " o'site " has been trimmed, put in capitals and given a
    // grave accent, while the grid below shows O'SITE.
    EXPECT_EQ(s.First(s.Tasks(), "SELECT PrefVal FROM PrefVar WHERE PrefVar = 'O`SITE'"),
              "NORTH`S YARD");
    // Stops here if the row is absent, so the next line does not read the grid at row -1.
    ASSERT_NE(RowOf(f, "O'SITE"), -1);
    EXPECT_EQ(f.Flx1.TextMatrix(RowOf(f, "O'SITE"), 1), "NORTH'S YARD");
    EXPECT_EQ(f.Label51.Caption(), std::to_string(before + 1));

    // A name that exists is refused and the window stays.
    s.driver.OnModalOnce<frmPreferenceAdd>([&](frmPreferenceAdd& a) {
      a.Text2.SetText("o'site");
      a.Text1.SetText("x");
      s.driver.ExpectMsgBox("Name Conflict");
      a.Command2_Click();
      EXPECT_EQ(s.p().IfLoaded<frmPreferenceAdd>(), &a);
      a.Command1.Click();
    });
    f.Command10_Click();

    // Edit: the name locked, an empty value refused.
    f.Flx1.SetRow(RowOf(f, "O'SITE"));
    s.driver.OnModalOnce<frmPreferenceAdd>([&](frmPreferenceAdd& a) {
      EXPECT_EQ(a.Caption(), "Edit Preference");
      EXPECT_TRUE(a.Text2.Locked());
      EXPECT_EQ(a.Text1.Text(), "NORTH'S YARD");
      // Spaces alone count as empty. The window stays open after the refusal, and the same window
      // then accepts "south".
      a.Text1.SetText("  ");
      a.Command2_Click();
      EXPECT_EQ(s.p().IfLoaded<frmPreferenceAdd>(), &a);
      a.Text1.SetText("south");
      a.Command2_Click();
    });
    f.Command11_Click();
    EXPECT_EQ(f.Flx1.TextMatrix(RowOf(f, "O'SITE"), 1), "SOUTH");

    // Delete: No (the default) keeps it, Yes removes it.
    f.Flx1.SetRow(RowOf(f, "O'SITE"));
    s.driver.ExpectMsgBox("Delete Preference?", ui::vbNo);
    f.Command8_Click();
    EXPECT_NE(RowOf(f, "O'SITE"), -1);
    EXPECT_EQ(s.driver.MsgBoxes().back().Prompt,
              "Are you sure you want to delete the O'SITE preference?");
    EXPECT_EQ(s.driver.MsgBoxes().back().Buttons & ui::vbDefaultButton2, ui::vbDefaultButton2);
    // The row is selected again because Delete, like Edit, takes the current row and the refused
    // attempt came in between.
    f.Flx1.SetRow(RowOf(f, "O'SITE"));
    s.driver.ExpectMsgBox("Delete Preference?", ui::vbYes);
    f.Command8_Click();
    EXPECT_EQ(RowOf(f, "O'SITE"), -1);
    EXPECT_EQ(f.Label51.Caption(), std::to_string(before));
    f.Command2.Click();
  });
  // The window is modal, so the whole handler above runs inside this call, and the call returns
  // after the handler has closed the window.
  reports::ShowPreferences(s.p());
}

}  // namespace
