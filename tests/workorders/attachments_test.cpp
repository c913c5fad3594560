// The attachment arrays, their loader and the open order's save: the rows
// of a task, of the order being edited, of a closed order and of the
// associated-orders window's order; the icon codes; the attachment window
// and its description dialog; opening a stored attachment.
#include "workorders/attachments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/lookup_site.h"
#include "support/names.h"
#include "ui/testing.h"
#include "vb/strings.h"
#include "workorders/frmAttach.h"
#include "workorders/frmAttachName.h"
#include "workorders/woparts.h"

namespace {

using Strings = std::vector<std::string>;

// Exercises the attachment list from the database to the window and back. Loading fills the shared
// AttachArrays, the window shows them as tree nodes, OK writes the nodes back to the arrays, and
// the arrays replace the order's rows only when the opener asks for it. The site answers the hooks
// for the edited and the remote order from its two string members, so a test can switch orders
// between loads. Entries() flattens the arrays, which count from 1, into "title|path|code"
// strings. The edited number is padded with blanks on purpose, since the rows are stored without
// them.
struct AttachmentsTestAttachSite : test::LookupSite {
  AttachmentsTestAttachSite() {
    p().Get<workorders::PartHooks>().editedWONum = [this] { return editing; };
    p().Get<workorders::PartHooks>().remoteWONum = [this] { return remote; };
  }
  Strings Entries() {
    const workorders::AttachArrays& a = p().Get<workorders::AttachArrays>();
    Strings out;
    for (int i = 1; i <= a.AttachCount; ++i)
      out.push_back(a.AttachTitles[i] + "|" + a.AttachPaths[i] + "|" + a.AttachPics[i]);
    return out;
  }
  std::string editing = " 000041 ";
  std::string remote;
};

// The mode picks both the table and the source of the number: 0 reads a task's rows by key, 1 the
// edited order whatever the key says, 2 a closed order by key, 3 and 4 the remote order among the
// open and the closed ones.
TEST(WorkOrderAttachments, LoadingByMode) {
  AttachmentsTestAttachSite f;
  // The blanks around the title are gone once it is loaded.
  Add(f.site, test::Attach{.TaskNum = "000007",
                           .AttachTitle = " MANUAL ",
                           .AttachPath = "/DOCS/M.PDF",
                           .AttachPic = "6"});
  // A Null path has to load as an empty string; the row is kept.
  Add(f.site,
      test::Attach{
          .TaskNum = "000007", .AttachTitle = "PLAN", .AttachPath = vb::Null, .AttachPic = "7"});
  Add(f.site,
      test::WOAttach{
          .WONum = "000041", .AttachTitle = "PHOTO", .AttachPath = "/P/1.JPG", .AttachPic = "2"});
  Add(f.site,
      test::cAttach{
          .WONum = "000009", .AttachTitle = "REPORT", .AttachPath = "/R.DOCX", .AttachPic = "8"});

  const struct {
    std::string key;
    int mode;
    std::string remote;
    Strings entries;
  } kCases[] = {
      {"000007", 0, "", {"MANUAL|/DOCS/M.PDF|6", "PLAN||7"}},
      {"ignored", 1, "", {"PHOTO|/P/1.JPG|2"}},
      {"000009", 2, "", {"REPORT|/R.DOCX|8"}},
      {"", 3, " 000041", {"PHOTO|/P/1.JPG|2"}},
      {"", 4, "000009", {"REPORT|/R.DOCX|8"}},
      {"000099", 0, "", {}},
  };
  // All cases share one site, so each load must replace what the one before left in the arrays.
  // The last key has no rows, which is a successful load of an empty list and not a failure.
  for (const auto& c : kCases) {
    f.remote = c.remote;
    EXPECT_TRUE(workorders::LoadAttachments(f.p(), c.key, c.mode)) << c.mode;
    EXPECT_EQ(f.Entries(), c.entries) << c.mode << " " << c.key;
  }
}

TEST(WorkOrderAttachments, AFailedLoadAnswersFalseAfterItsReport) {
  AttachmentsTestAttachSite f;
  // The tasks database stays unusable from here on, so the load fails in its query. The caller
  // gets false and an empty list, after the message has been shown.
  test::Broken qtasks(f.site.qtasks());
  f.driver.ExpectMsgBox("PV188 : Retrieval Failure");
  EXPECT_FALSE(workorders::LoadAttachments(f.p(), "000007", 0));
  EXPECT_EQ(f.p().Get<workorders::AttachArrays>().AttachCount, 0);
}

// The code follows the last letters of the name and not a parsed extension: TELECOM has no dot but
// ends in COM and gets the same code as SETUP.EXE. Endings that are not known, such as SH, or none
// at all give "5".
TEST(WorkOrderAttachments, IconCodes) {
  const struct {
    const char* path;
    const char* code;
  } kCases[] = {
      {"REPORT.DOCX", "8"},  {"PLAN.XLSX", "7"}, {"SETUP.EXE", "1"},  {"NOTES", "5"},
      {"/P/photo.jpg", "2"}, {"OLD.DBF", "3"},   {"README.ASC", "4"}, {"M.PDF", "6"},
      {"LETTER.DOC", "8"},   {"SHEET.XLS", "7"}, {"TELECOM", "1"},    {"SCRIPT.SH", "5"},
  };
  for (const auto& c : kCases) EXPECT_EQ(workorders::AttachIconCode(c.path), c.code) << c.path;
}

using ui::testing::Click;
using ui::testing::PressKey;
using ui::testing::Type;

// The window over the arrays: adding, the refusals of the file and the
// description, removing, and OK writing the tree back; nothing is stored.
TEST(WorkOrderAttachments, TheWindowEditsTheArrays) {
  AttachmentsTestAttachSite f;
  workorders::AttachArrays& a = f.p().Get<workorders::AttachArrays>();
  a.Add("PLAN", "/DOCS/PLAN.PDF", "6");
  a.Add("OLD", "/DOCS/OLD.XYZ", "9");  // a code without a picture
  const std::filesystem::path docs = f.site.root() / "Docs";
  std::filesystem::create_directories(docs);
  const std::string file = (docs / "O'Brien notes.txt").string();
  // 1 + 251 + 4 makes 256 characters, too long for the path to be accepted.
  const std::string longFile = "/" + std::string(251, 'x') + ".pdf";
  f.driver.OnModalOnce<frmAttach>([&](frmAttach& w) {
    ASSERT_EQ(w.TV1.Nodes.Count(), 2);
    // A node's text is the title, a separator of two middle dots with blanks, and the path. Nodes
    // count from 1, as the arrays do.
    EXPECT_EQ(w.TV1.Nodes(1)->Text(), "PLAN \xC2\xB7 \xC2\xB7 /DOCS/PLAN.PDF");
    EXPECT_EQ(w.TV1.Nodes(1)->Image(), ui::ImageArg(6));
    EXPECT_TRUE(w.TV1.Nodes(2)->Image().IsNone());
    // Cancelled, or left at "*.*": no description is asked.
    f.driver.ExpectFileDialog(std::nullopt);
    Click(w.Command10);
    // The dialog is accepted without a choice, so its file name keeps the "*.*" it was opened
    // with; that must count as no file.
    f.driver.ExpectDialog(ui::DialogKind::Open, [](ui::CommonDialog&) { return true; });
    Click(w.Command10);
    EXPECT_EQ(f.driver.Dialogs().back().DialogTitle, "Select File to Attach:");
    EXPECT_EQ(f.driver.Dialogs().back().FileName, "*.*");
    // A path the row cannot hold.
    f.driver.ExpectFileDialog(longFile);
    f.driver.ExpectMsgBox("Invalid Path");
    Click(w.Command10);
    // The description: a middle dot, a title already there, then accepted.
    f.driver.ExpectFileDialog(file);
    // One showing of the dialog takes all three attempts, because a refused title leaves it open
    // for another try.
    f.driver.OnModalOnce<frmAttachName>([&](frmAttachName& n) {
      EXPECT_EQ(n.Text2.MaxLength(), 30);
      // The literal is in two pieces because a hex escape takes in every hex digit that follows,
      // and "b" is one.
      n.Text2.SetText(
          "a\xC2\xB7"
          "b");
      f.driver.ExpectMsgBox("Invalid character has been used.");
      Click(n.Command26);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Invalid Character");
      // The tree holds "PLAN", so the comparison with existing titles ignores case.
      n.Text2.SetText("plan");
      f.driver.ExpectMsgBox("This item already exists!");
      Click(n.Command26);
      EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Duplicate Found");
      EXPECT_TRUE(n.Visible());
      n.Text2.SetText("");
      // The line break acts as the Enter key and accepts the dialog; no button is clicked.
      Type(n.Text2, "o'brien's notes\n");
    });
    Click(w.Command10);
    ASSERT_EQ(w.TV1.Nodes.Count(), 3);
    // Title and path are both put in capitals, but only the title has its apostrophes turned into
    // backquotes. The path keeps the one in O'BRIEN, since changing it would point to another
    // file.
    EXPECT_EQ(w.TV1.Nodes(3)->Text(), "O`BRIEN`S NOTES \xC2\xB7 \xC2\xB7 " + vb::UCase(file));
    EXPECT_EQ(w.TV1.Nodes(3)->Image(), ui::ImageArg(4));
    // Cancel in the description adds nothing.
    f.driver.ExpectFileDialog(file);
    f.driver.OnModalOnce<frmAttachName>([](frmAttachName& n) { Click(n.Command2); });
    Click(w.Command10);
    EXPECT_EQ(w.TV1.Nodes.Count(), 3);
    // Delete removes the selected node.
    w.TV1.SetSelectedItem(w.TV1.Nodes(1));
    // The first node, PLAN, goes, so OLD and the new file are what OK has to write back.
    PressKey(w.TV1, ui::vbKeyDelete);
    EXPECT_EQ(w.TV1.Nodes.Count(), 2);
    Click(w.Command1);
  });
  workorders::ShowAttach(f.p(), {});
  // OLD keeps its code "9" although the tree had no picture to show for it, so the code is not
  // recovered from the picture.
  EXPECT_EQ(f.Entries(),
            (Strings{"OLD|/DOCS/OLD.XYZ|9", "O`BRIEN`S NOTES|" + vb::UCase(file) + "|4"}));
  // The options leave saveOrder unset, so OK changed the arrays and left the table alone.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT count(*) FROM WOAttach"), Strings{"0"});
}

// Opened by the order's own window, OK stores the arrays as the order's
// rows: capitals, an apostrophe in a path, and an empty list deleting all.
TEST(WorkOrderAttachments, OKStoresTheOrdersRowsWhenAsked) {
  AttachmentsTestAttachSite f;
  // Supplies the task number that the save writes into each row beside the order's own number.
  f.p().Get<workorders::PartHooks>().detailTaskNum = [] { return std::string("000007"); };
  Add(f.site, test::WOAttach{.WONum = "000041", .AttachTitle = "OLD"});
  workorders::AttachArrays& a = f.p().Get<workorders::AttachArrays>();
  a.Add("Plan", "/docs/o'neil's plan.pdf", "6");
  f.driver.OnModalOnce<frmAttach>([](frmAttach& w) { Click(w.Command1); });
  workorders::ShowAttach(f.p(), {.saveOrder = true});
  // The row named OLD is gone: the save replaces the order's rows and does not add to them. The
  // order number is stored without the blanks of the edited one, and the apostrophes of the path
  // survive the SQL.
  EXPECT_EQ(test::Rows(f.site.qtasks(),
                       "SELECT WONum, TaskNum, AttachTitle, AttachPath, AttachPic FROM WOAttach"),
            Strings{"000041|000007|PLAN|/DOCS/O'NEIL'S PLAN.PDF|6"});
  // An empty list is a valid one to save: OK then deletes the rows the first save stored.
  a.Clear();
  f.driver.OnModalOnce<frmAttach>([](frmAttach& w) { Click(w.Command1); });
  workorders::ShowAttach(f.p(), {.saveOrder = true});
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT count(*) FROM WOAttach"), Strings{"0"});
}

// Stored titles and paths whose names hold characters of their own (the
// middle dot that the tree shows between title and path among them) stay
// as stored when the window is opened and closed with OK.
TEST(WorkOrderAttachments, NamesOfAnyCharactersKeepTheirRows) {
  for (const char* name : test::kNamesOfAnyCharacters) {
    SCOPED_TRACE(name);
    // A new site for each name, so that the rows of one name cannot hide a change to the next.
    AttachmentsTestAttachSite f;
    // The save writes this task number into the rows, so it must equal the one they were added
    // with for the full comparison to hold.
    f.p().Get<workorders::PartHooks>().detailTaskNum = [] { return std::string("N/A"); };
    for (const std::string& title : {std::string(name), "PLAN " + std::string(name)}) {
      // The path contains the very separator that the tree puts between title and path. Splitting
      // a node's text at the dots would therefore cut title and path in the wrong place.
      Add(f.site, test::WOAttach{.WONum = "000041",
                                 .TaskNum = "N/A",
                                 .AttachTitle = title,
                                 .AttachPath = "/DOCS/" + title + " \xC2\xB7 \xC2\xB7 1.PDF",
                                 .AttachPic = "6"});
    }
    // Takes every column in row order, so a changed code, task number or sequence shows up as well
    // as a changed name.
    const Strings before = test::Rows(f.site.qtasks(), "SELECT * FROM WOAttach ORDER BY rowid");
    ASSERT_TRUE(workorders::LoadAttachments(f.p(), "", 1));
    f.driver.OnModalOnce<frmAttach>([](frmAttach& w) { Click(w.Command1); });
    workorders::ShowAttach(f.p(), {.saveOrder = true});
    EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT * FROM WOAttach ORDER BY rowid"), before);
  }
}

// The old row must come back after the insert fails, so removing the old rows and adding the new
// ones has to succeed or fail as one.
TEST(WorkOrderAttachments, AFailedSaveKeepsTheOldRows) {
  AttachmentsTestAttachSite f;
  Add(f.site, test::WOAttach{.WONum = "000041", .AttachTitle = "OLD", .AttachPic = "5"});
  // The trigger lets deletes through and stops inserts. ABORT undoes only the statement that
  // failed, so restoring a row deleted earlier is up to the save itself.
  test::ExecRaw(f.site.qtasks(),
                "CREATE TRIGGER refuse BEFORE INSERT ON WOAttach BEGIN SELECT RAISE(ABORT, "
                "'refused'); END");
  f.p().Get<workorders::AttachArrays>().Add("NEW", "/NEW.PDF", "6");
  f.driver.ExpectMsgBox("PV179 : Update Failed");
  EXPECT_FALSE(workorders::SaveWOAttachments(f.p()));
  EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT WONum, AttachTitle FROM WOAttach"),
            Strings{"000041|OLD"});
}

TEST(WorkOrderAttachments, TheEditingButtonsFollowTheOpener) {
  AttachmentsTestAttachSite f;
  using workorders::AttachEditing;
  for (AttachEditing editing :
       {AttachEditing::Hidden, AttachEditing::Disabled, AttachEditing::Enabled}) {
    f.driver.OnModalOnce<frmAttach>([&](frmAttach& w) {
      for (ui::CommandButton* b : {&w.Command10, &w.Command8, &w.Command1}) {
        // Hidden buttons are also expected to be disabled; only Enabled leaves them both visible
        // and usable.
        EXPECT_EQ(b->Visible(), editing != AttachEditing::Hidden) << b->Name();
        EXPECT_EQ(b->Enabled(), editing == AttachEditing::Enabled) << b->Name();
      }
      Click(w.Command2);
    });
    workorders::ShowAttach(f.p(), {.editing = editing});
  }
  // After a failed load only a window that cannot change them opens.
  test::Broken qtasks(f.site.qtasks());
  f.driver.ExpectMsgBox("PV188 : Retrieval Failure");
  // OK on an empty list deletes the order's rows, so a list that is empty only because the load
  // failed must not reach a window that can save. The call answers false and no window opens.
  EXPECT_FALSE(workorders::ShowAttachmentsOf(f.p(), "", 1, {}));
  f.driver.ExpectMsgBox("PV188 : Retrieval Failure");
  f.driver.OnModalOnce<frmAttach>([](frmAttach& w) { Click(w.Command2); });
  // With the editing buttons hidden nothing can be written back, so the window opens after the
  // message and the call answers true.
  EXPECT_TRUE(
      workorders::ShowAttachmentsOf(f.p(), "", 1, {.editing = workorders::AttachEditing::Hidden}));
}

// Opening: the stored path (capitals, other separators) reaches the real
// file; a program or script never runs.
TEST(WorkOrderAttachments, OpeningAStoredAttachment) {
  AttachmentsTestAttachSite f;
  const std::filesystem::path docs = f.site.root() / "Docs";
  std::filesystem::create_directories(docs);
  const std::filesystem::path manual = docs / "Pump Manual.pdf";
  test::WriteFile(manual, "%PDF-1.4\n");
  const std::filesystem::path script = docs / "cleanup.sh";
  test::WriteFile(script, "#!/bin/sh\nrm -rf /tmp/x\n");
  // Turns the real path into the stored form, capitals and backslashes. On a file system that
  // tells case apart it names no file, so opening has to look up the real spelling.
  const std::string stored = vb::Replace(vb::UCase(manual.string()), "/", "\\");

  workorders::OpenAttachment(f.p(), stored);
  ASSERT_EQ(f.driver.ShellCalls().size(), 1u);
  EXPECT_EQ(f.driver.ShellCalls().back().Target, manual.string());

  // The script exists but is refused, and the other path does not exist; both end in the same box.
  for (const std::string& path : {vb::UCase(script.string()), std::string("/NOWHERE/X.PDF")}) {
    f.driver.ExpectMsgBox("No associated application found for this type of file.");
    workorders::OpenAttachment(f.p(), path);
    EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Failed Execution");
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
  }
  // Still the one call for the manual, so neither refusal reached the shell.
  EXPECT_EQ(f.driver.ShellCalls().size(), 1u);

  // A double click in the window opens the node's file.
  f.p().Get<workorders::AttachArrays>().Add("MANUAL", vb::UCase(manual.string()), "6");
  f.driver.OnModalOnce<frmAttach>([](frmAttach& w) {
    w.TV1.SetSelectedItem(w.TV1.Nodes(1));
    ui::testing::DblClick(w.TV1);
    Click(w.Command2);
  });
  // Opening by double click works even where the editing buttons are hidden.
  workorders::ShowAttach(f.p(), {.editing = workorders::AttachEditing::Hidden});
  EXPECT_EQ(f.driver.ShellCalls().size(), 2u);
  EXPECT_EQ(f.driver.ShellCalls().back().Target, manual.string());
}

}  // namespace
