// The archive viewer on an archive that archiving made: choosing the file,
// refusing QWOC and what is no archive, the drop-downs and the filters
// combined, the order's report and texts, the attachments, the clipboard,
// the archive search, the export; and the file is never written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "archive_site.h"
#include "history/archive.h"
#include "history/frmArchiveViewer.h"
#include "history/frmSearchClosed.h"
#include "history/viewer_state.h"
#include "support/xlsx_reader.h"
#include "ui/testing.h"
#include "workorders/attachments.h"

namespace {

namespace fs = std::filesystem;
using history_test::ArchiveSite;
using history_test::Strings;
using ui::testing::Click;

// The archive the tests open is made by archiving itself. Five orders are closed, their fields are
// varied, and the cut-off of 1 March moves the four January ones out of QWOC. 000199, closed on 18
// March, must never show in the viewer.
struct ViewerSite : ArchiveSite {
  ViewerSite() {
    p().RetryLimit = 2;
    Closed("000101", "01/05/2025", "0", "Grease the pump");
    Closed("000102", "01/06/2025", "0", "Check belts");
    Closed("000103", "01/07/2025", "1", "Pump alignment");
    Closed("000104", "01/08/2025");
    Closed("000199", "03/18/2025");  // stays in QWOC
    // These updates have to precede ArchiveOrders, because the viewer reads the copied rows. They
    // give the drop-downs more than one value to offer and the filters something to tell apart.
    test::Exec(site.qwoc(),
               "UPDATE WOC SET RoutItem = 'FAN-2', RoutNum = '000020' WHERE WONum = '000102'");
    // The project is bound as a parameter, so its apostrophe reaches the table without any
    // quoting.
    test::Exec(site.qwoc(), "UPDATE WOC SET RoutNum = '000020', Project = ? WHERE WONum = '000103'",
               {"O'NEIL YARD"});
    test::Exec(site.qwoc(),
               "UPDATE WOC SET WorkInst = 'Lock out first.', SafetyInst = 'Gloves' "
               "WHERE WONum = '000101'");
    archive = (site.dataFolder() / "WO_ARCHIVE_03012025_032025_100000.MDB").string();
    history::ArchiveOrders(p(), vb::DateSerial(2025, 3, 1), archive, {});
    jet::CloseAllCached();
  }
  std::string archive;
};

// The window is modal, so the handler must be registered before ShowArchiveViewer is called. An
// ASSERT that fails in the body leaves only the body; Command2 is still clicked and the window
// does not stay open.
void InViewer(ViewerSite& f, const std::function<void(frmArchiveViewer&)>& body) {
  f.driver.OnModalOnce<frmArchiveViewer>([&](frmArchiveViewer& w) {
    body(w);
    Click(w.Command2);
  });
  history::ShowArchiveViewer(f.p());
}

Strings Entries(const ui::ListBox& list) {
  Strings out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

Strings Entries(const ui::ComboBox& list) {
  Strings out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

// Chooses a file in the dialog and connects.
void Connect(ViewerSite& f, frmArchiveViewer& w, const std::string& path) {
  // The dialog's answer is queued before the click that opens the dialog. A test that expects a
  // refusal must likewise queue its message box before calling Connect, since Command4 raises it.
  f.driver.ExpectFileDialog(path);
  Click(w.Command1);
  Click(w.Command4);
}

TEST(HistoryArchiveViewer, RefusesWhatIsNoArchive) {
  ViewerSite f;
  const fs::path other = f.site.root() / "other";
  fs::create_directories(other);
  // The copy has the content of QWOC at another path, so comparing paths alone would not be enough
  // to refuse it.
  fs::copy_file(f.site.qwoc(), other / "qwoc.mdb");
  // The extension gets this file past the check made on choosing; it can only be refused on
  // connecting.
  test::WriteFile(other / "NOTES.MDB", "This is a text file, long enough to be read as a header.");
  InViewer(f, [&](frmArchiveViewer& w) {
    // Cancelled, or not a database file name: nothing changes.
    f.driver.ExpectFileDialog(std::nullopt);
    Click(w.Command1);
    EXPECT_EQ(w.Text2.Text(), "");
    const ui::DialogCall& dialog = f.driver.Dialogs().back();
    EXPECT_EQ(dialog.DialogTitle, "Select Archive:");
    EXPECT_EQ(dialog.FileName, "*.MDB");
    EXPECT_EQ(dialog.Filter, "ARCHIVE DATABASE");
    EXPECT_EQ(dialog.InitDir, f.p().AppFolder);
    // The name is refused for its extension as soon as it is chosen. No such file was written, and
    // Text2 stays empty.
    f.driver.ExpectFileDialog((other / "notes.txt").string());
    f.driver.ExpectMsgBox("Invalid Selection");
    Click(w.Command1);
    EXPECT_EQ(w.Text2.Text(), "");

    for (const fs::path& file : {f.site.qwoc(), other / "qwoc.mdb", other / "NOTES.MDB"}) {
      SCOPED_TRACE(file.string());
      f.driver.ExpectMsgBox("PV353 : Incompatible Format");
      Connect(f, w, file.string());
      // A refused file still leaves its path in Text2, in upper case. Whether there is a
      // connection shows in lblSuccess, not in that text.
      EXPECT_EQ(w.Text2.Text(), vb::UCase(file.string()));
      EXPECT_EQ(w.lblSuccess.Caption(), "0");
      EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
                "This does not appear to be an ARCHIVE database. Please select an archive "
                "database.");
      EXPECT_EQ(w.List1.ListCount(), 0);
    }
    // Neither the search nor the attachments work without a connection.
    f.driver.ExpectMsgBox("Connection Required");
    Click(w.Command8);
    bool shown = false;
    // A flag takes the place of the attachments window, so the test can tell that the click never
    // got as far as showing it.
    f.p().Get<history::ViewerHooks>().showAttachments = [&] { shown = true; };
    Click(w.Command13);
    EXPECT_FALSE(shown);
  });
  EXPECT_NE(f.site.HostLogText().find("ERROR: PV353 : Incompatible Format (Palveron)"),
            std::string::npos);
}

TEST(HistoryArchiveViewer, ListsFiltersAndShowsTheArchivedOrders) {
  ViewerSite f;
  // The bytes are taken before the first connection and compared after the last, so a write by any
  // step in between would show.
  const std::string bytes = test::ReadFile(f.archive);
  InViewer(f, [&](frmArchiveViewer& w) {
    Connect(f, w, f.archive);
    ASSERT_EQ(w.lblSuccess.Caption(), "1");
    // Each column's values as the file gives them, "*" last and chosen.
    auto values = [](const ui::ComboBox& cb) {
      Strings v = Entries(cb);
      EXPECT_EQ(v.back(), "*");
      v.pop_back();
      // The values are sorted because their order in the drop-down is not fixed here; only the
      // place of "*" is, and that entry is removed first.
      std::sort(v.begin(), v.end());
      return v;
    };
    // Four orders give two entries, as repeated values are listed once: FAN-2 comes from 000102
    // and PUMP-7 from the other three.
    EXPECT_EQ(values(w.cb1), (Strings{"FAN-2", "PUMP-7"}));
    EXPECT_EQ(values(w.cb2), Strings{"000045"});
    EXPECT_EQ(values(w.cb3), (Strings{"000012", "000020"}));
    EXPECT_EQ(values(w.cb4), (Strings{"NONE", "O'NEIL YARD"}));
    EXPECT_EQ(w.cb2.Text(), "*");
    EXPECT_EQ(Entries(w.List1), (Strings{"000101 : Grease the pump", "000102 : Check belts",
                                         "000103 : Pump alignment", "000104 : Task 000104"}));
    EXPECT_EQ(w.Label51.Caption(), "4");
    // The first order is shown: its report and its texts.
    EXPECT_EQ(w.List1.ListIndex(), 0);
    // The scroll checks below set the top line to 3, which needs a report with enough lines.
    ASSERT_GT(w.List2.ListCount(), 5);
    EXPECT_EQ(w.Text1.Text(), "Lock out first.");
    EXPECT_EQ(w.Text3.Text(), "log of 000101");
    EXPECT_EQ(w.Text4.Text(), "Gloves");
    // "Lock" keeps the details' scroll position from order to order.
    w.List2.SetTopIndex(3);
    ui::testing::Pick(w.List1, 1);
    EXPECT_EQ(w.List2.TopIndex(), 0);
    w.chkLock.SetValue(ui::vbChecked);
    w.List2.SetTopIndex(3);
    ui::testing::Pick(w.List1, 2);
    EXPECT_EQ(w.List2.TopIndex(), 3);
    EXPECT_EQ(w.Text3.Text(), "log of 000103");

    // Filters combine; a value with an apostrophe is a value.
    ui::testing::Pick(w.cb3, "000020");
    EXPECT_EQ(Entries(w.List1), (Strings{"000102 : Check belts", "000103 : Pump alignment"}));
    ui::testing::Pick(w.cb1, "PUMP-7");
    EXPECT_EQ(Entries(w.List1), Strings{"000103 : Pump alignment"});
    // Choosing "*" lifts the item filter alone. Routine 000020 still holds, leaving 000102 and
    // 000103, and the project then leaves 000103.
    ui::testing::Pick(w.cb1, "*");
    ui::testing::Pick(w.cb4, "O'NEIL YARD");
    EXPECT_EQ(Entries(w.List1), Strings{"000103 : Pump alignment"});
    EXPECT_EQ(w.Label51.Caption(), "1");

    // The archive search covers the orders listed.
    f.driver.OnModalOnce<frmSearchClosed>([&](frmSearchClosed& s) {
      // The caption shows the apostrophe undoubled, so it is a text to read and not a condition
      // that could be run as SQL.
      EXPECT_EQ(s.lblFilter.Caption(), "where RoutNum = '000020' and Project = 'O'NEIL YARD'");
      s.Text1.SetText("pump");
      ui::testing::PressKey(s.Text1, ui::vbKeyReturn);  // Enter does not search here
      EXPECT_EQ(s.Label4.Caption(), "0 Matches");
      Click(s.Command1);
      // Without the filter "pump" finds three orders, as the second search shows; here the
      // viewer's filters cut them to one.
      EXPECT_EQ(Entries(s.List1), Strings{"000103 : Pump alignment"});
      Click(s.Command15);
    });
    Click(w.Command8);
    ui::testing::Pick(w.cb3, "*");
    ui::testing::Pick(w.cb4, "*");
    f.driver.OnModalOnce<frmSearchClosed>([&](frmSearchClosed& s) {
      EXPECT_EQ(s.lblFilter.Caption(), "");
      s.Text1.SetText("grease");
      Click(s.Command1);
      EXPECT_EQ(Entries(s.List1), Strings{"000101 : Grease the pump"});
      s.Text1.SetText("pump");
      Click(s.Command1);
      // 000104 is found although its listed text lacks the word, so the search looks at more than
      // that text. Upper and lower case do not matter.
      EXPECT_EQ(Entries(s.List1), (Strings{"000101 : Grease the pump", "000103 : Pump alignment",
                                           "000104 : Task 000104"}));
      ui::testing::Pick(s.List1, 1);
      ui::testing::DblClick(s.List1);
      // The double click selects by order and not by position: 000103 is entry 1 among the matches
      // but entry 2 in the viewer's list.
      EXPECT_EQ(w.List1.Text(), "000103 : Pump alignment");
      Click(s.Command15);
    });
    Click(w.Command8);
  });
  // Cached connections are closed before the file is read back, so the comparison sees it with
  // none of them still holding it.
  jet::CloseAllCached();
  EXPECT_EQ(test::ReadFile(f.archive), bytes);
}

TEST(HistoryArchiveViewer, AttachmentsPanelClipboardAndExport) {
  ViewerSite f;
  int shown = 0;
  f.p().Get<history::ViewerHooks>().showAttachments = [&] { ++shown; };
  InViewer(f, [&](frmArchiveViewer& w) {
    Connect(f, w, f.archive);
    Click(w.Command13);
    EXPECT_EQ(shown, 1);
    const workorders::AttachArrays& a = f.p().Get<workorders::AttachArrays>();
    // The click on Command13 fills these arrays before the window is shown. They are read from
    // index 1, so a count of 1 means entry 1.
    ASSERT_EQ(a.AttachCount, 1);
    EXPECT_EQ(a.AttachTitles[1], "Manual 000101");
    EXPECT_EQ(a.AttachPaths[1], "/docs/000101.pdf");
    EXPECT_EQ(a.AttachPics[1], "3");

    Click(w.Command3);
    EXPECT_TRUE(w.Picture3.Visible());
    EXPECT_EQ(w.Label24.Caption(), "Activity Log History:");
    EXPECT_TRUE(w.Text3.Visible());
    EXPECT_FALSE(w.Text1.Visible());
    // The yellow button marks the text on display, and the others stay white.
    EXPECT_EQ(w.Command3.BackColor(), ui::RGB(255, 255, 128));
    EXPECT_EQ(w.Command6.BackColor(), ui::RGB(255, 255, 255));
    Click(w.Command7);
    EXPECT_FALSE(w.Picture3.Visible());

    f.driver.ExpectMsgBox("Information has been copied.");
    Click(w.Command20);
    std::string expected;
    // The report part is taken from the list itself, so this check fixes the line ends, the
    // headings and the order of the three texts, not the report's wording.
    for (const std::string& line : Entries(w.List2)) expected += line + "\r\n";
    expected +=
        "\r\nWork Instructions:\r\nLock out first.\r\n\r\nActivity Log History:\r\nlog of "
        "000101\r\n\r\nSafety Instructions:\r\nGloves\r\n";
    EXPECT_EQ(f.driver.ClipboardGetText(), expected);

    // The export reads the archive's rows.
    Click(w.Command18);
    EXPECT_FALSE(w.Picture4.Visible());
    EXPECT_EQ(w.Label8.Caption(), "Retrieving records...");
    const host_test::XlsxSheet sheet =
        host_test::TakeShownWorkbook(f.driver.ShellCalls().back().Target);
    // Row 1 of the sheet is left for the headings, so list row 0 is in A2 and the fourth order,
    // row 3, in A5. The first six characters of an entry are the order number.
    for (int row = 0; row < w.List1.ListCount(); ++row)
      EXPECT_EQ(sheet.cells.at("A" + std::to_string(row + 2)).text, w.List1.List(row).substr(0, 6));
    EXPECT_EQ(sheet.cells.at("F2").text, "Grease the pump");

    // A listed order the archive does not hold: its row is empty, and told.
    w.List1.AddItem("000999 : NOT ARCHIVED");
    f.driver.ExpectMsgBox("Export Incomplete");
    Click(w.Command18);
    host_test::TakeShownWorkbook(f.driver.ShellCalls().back().Target);
    // The count includes the added entry: with four archived orders the message says 1 of the 5.
    // The workbook is still shown, so one unreadable order does not stop the export.
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
              "1 of the " + std::to_string(w.List1.ListCount()) +
                  " exported rows is empty: work order 000999 could not be read from the archive.");
  });
}

}  // namespace
