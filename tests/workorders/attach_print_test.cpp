// Printing an order's attachments after its page, and their settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "print_site.h"
#include "support/rows.h"
#include "ui/testing.h"
#include "workorders/attach_print.h"
#include "workorders/frmAttachDefaults.h"
#include "workorders/frmSplashAttach.h"

namespace {

using print_test::PrintSite;
using print_test::Strings;
using ui::testing::Click;
using workorders::AttachKind;

// Builds a work order with seven attachments on disk and checks what the attachment printing hands
// to the shell. The constructor writes each file and adds its row, so a test just sets AttachPrint
// and AttachTypes, queues the answers to expected boxes and starts the printing. The driver
// records the shell calls, and Printed() turns them into short strings for comparison. The last
// test drives the settings window instead and compares both the settings in memory and the stored
// keys.
struct AttachSite : PrintSite {
  AttachSite() {
    const std::filesystem::path dir = site.root() / "files";
    std::filesystem::create_directories(dir);
    auto file = [&](const std::string& name, const std::string& content) {
      std::ofstream(dir / name) << content;
      // Stored in capitals with "\" as the program stores paths.
      test::Add(site, test::WOAttach{.WONum = max_test::kInHouse, .AttachTitle = name,
                                     .AttachPath = (dir / name).string()});
    };
    file("REPORT.DOCX", "report");
    file("SHEET.XLSX", "sheet");
    file("MANUAL.PDF", "manual");
    file("DRAWING.VSD", "drawing");
    file("DRAWING.VSDX", "drawing");
    file("PHOTO.JPG", "photo");
    file("RUN.DOC", "#!/bin/sh\necho hi\n");  // a script: never handed over
    // One digit per kind of attachment: the first turns on Word and the third PDF, so "1010"
    // prints those two and passes over the rest.
    settings().AttachTypes = "1010";
  }
  // Reads the recorded shell calls, so a file that was refused leaves no entry. The folder is
  // dropped because it lies under the site's own root.
  Strings Printed() {
    Strings names;
    for (const ui::ShellCall& c : driver.ShellCalls()) {
      names.push_back(c.Verb + " " + std::filesystem::path(c.Target).filename().string());
    }
    return names;
  }
};

// The ending is matched without regard to case or trailing blanks, and a bare "PDF" with no dot
// counts too. VSDX must not be taken for VSD.
TEST(AttachPrint, KindsByExtension) {
  const struct {
    const char* path;
    AttachKind kind;
  } cases[] = {{"C:\\DOCS\\REPORT.DOCX", AttachKind::Word}, {"a.doc ", AttachKind::Word},
               {"b.Xls", AttachKind::Excel},                {"c.XLSX", AttachKind::Excel},
               {"d.pdf", AttachKind::Pdf},                  {"e.vsd", AttachKind::Visio},
               {"DRAWING.VSDX", AttachKind::None},          {"PHOTO.JPG", AttachKind::None},
               {"PDF", AttachKind::Pdf},                    {"", AttachKind::None}};
  for (const auto& c : cases) EXPECT_EQ(workorders::AttachPrintKind(c.path), c.kind) << c.path;
}

TEST(AttachPrint, EnabledKindsPrintAndEveryRowMovesTheBar) {
  AttachSite f;
  f.settings().AttachPrint = 1;
  // RUN.DOC causes this box: its ending makes it a Word file, an enabled kind, but its content is
  // a script.
  f.driver.ExpectMsgBox("A working copy of MS WORD\xC2\xAE could not launched.");
  bool disabledMeanwhile = false;
  // Replaces the wait, so it has to record the milliseconds itself for the check at the end. It
  // also samples the main window, which is disabled only while the printing runs and could not be
  // observed afterwards.
  f.p().Get<core::PrintClock>().wait = [&](int ms) {
    f.waits.push_back(ms);
    disabledMeanwhile = disabledMeanwhile || !f.main().Enabled();
  };
  // The trailing blank in the order number must not keep its rows from being found.
  workorders::PrintWOAttachments(f.p(), std::string(max_test::kInHouse) + " ");
  EXPECT_EQ(f.Printed(), (Strings{"print REPORT.DOCX", "print MANUAL.PDF"}));
  EXPECT_EQ(f.driver.MsgBoxes().back().Title, "Printing Failed");
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(f.main().Enabled());
  // Seven is the number of rows, not of files printed: rows of a disabled kind or refused by the
  // shell still advance the bar.
  EXPECT_EQ(f.p().Form<frmSplashAttach>().PB1.Value(), 7);
  EXPECT_FALSE(f.p().Visible<frmSplashAttach>());
  // One second first, then one after each file handed over (or refused).
  EXPECT_EQ(f.waits, (std::vector<int>{1000, 1000, 1000, 1000}));
}

// AttachPrint 0 returns before even the first wait, 1 prints without asking and 2 asks first.
TEST(AttachPrint, NeverAskedOrDeclinedPrintsNothing) {
  AttachSite f;
  f.settings().AttachPrint = 0;
  workorders::PrintWOAttachments(f.p(), max_test::kInHouse);
  EXPECT_TRUE(f.waits.empty());
  f.settings().AttachPrint = 2;
  f.driver.ExpectMsgBox("Would you like to print the attachments?", ui::vbNo);
  workorders::PrintWOAttachments(f.p(), max_test::kInHouse);
  // An order without attachments asks nothing.
  workorders::PrintWOAttachments(f.p(), max_test::kContracted);
  EXPECT_TRUE(f.Printed().empty());
  EXPECT_TRUE(f.main().Enabled());
}

TEST(AttachPrint, ThePrintWindowPrintsThemAfterTheOrdersPage) {
  AttachSite f;
  f.settings().AttachPrint = 1;
  // With Word turned off RUN.DOC is not tried, so no failure box is expected here.
  f.settings().AttachTypes = "0010";
  f.Direct(true);
  f.Select(max_test::kInHouse);
  Click(f.main().Command17);
  ASSERT_EQ(f.driver.HtmlPrints().size(), 1u);
  EXPECT_EQ(f.Printed(), (Strings{"print MANUAL.PDF"}));
  // The flag must be down again after the run, or it would carry over to the next printout.
  EXPECT_FALSE(f.p().Get<core::PrintFlags>().PrintAttachments);
}

TEST(AttachPrint, DefaultsWindowLoadsAndSaves) {
  AttachSite f;
  f.settings().AttachPrint = 2;
  f.settings().AttachTypes = "0100";
  // The handler is only registered here; it runs when ShowAttachDefaults opens the window further
  // down, so the settings it reads must be set before that call.
  f.driver.OnModalOnce<frmAttachDefaults>([&](frmAttachDefaults& w) {
    EXPECT_TRUE(w.Option3.Value());
    EXPECT_EQ(w.Check2.Value(), 1);
    Click(w.Command3);
    // Asking with no kind ticked is refused and nothing is saved.
    f.driver.ExpectMsgBox(
        "Although you prompt for printing attachments, there are no attachments types selected. "
        "Therefore, attachments will never be printed.\r\n\r\nIf this is the case, select the "
        "option to NOT print attachments automatically.");
    Click(w.cmdSave);
    EXPECT_TRUE(w.Visible());
    // Printing automatically with no kind ticked is refused as well, with a different text.
    w.Option2.SetValue(true);
    f.driver.ExpectMsgBox("Although you have attachments set to print automatically");
    Click(w.cmdSave);
    // The first and fourth boxes become the first and fourth digits, giving "1001".
    w.Check1.SetValue(1);
    w.Check4.SetValue(1);
    Click(w.cmdSave);
  });
  workorders::ShowAttachDefaults(f.p());
  EXPECT_EQ(f.settings().AttachPrint, 1);
  EXPECT_EQ(f.settings().AttachTypes, "1001");
  // Checks the stored keys as well as the settings in memory. Sorted by name, ATTACHPRINT comes
  // before ATTACHTYPES, hence "1" and then "1001".
  EXPECT_EQ(test::Rows(f.site.qmparm(),
                       "SELECT Value FROM eKeys WHERE Variable IN ('ATTACHPRINT', 'ATTACHTYPES') "
                       "ORDER BY Variable"),
            (Strings{"1", "1001"}));
  EXPECT_EQ(f.calls.back(), "box Attachment defaults have been successfully saved.");
}

}  // namespace
