// The headless driver: scripted boxes and dialogs, timers on the virtual
// clock, menus, the printer and the clipboard.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/busy.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/menu.h"
#include "ui/printer.h"
#include "ui/testing.h"
#include "ui/timer.h"
#include "vb/error.h"

namespace {

// Each tick is logged as the timer's number and the virtual time, for example "1@100". The casts
// need a form built on a headless driver, and the caught log must outlive the form.
class TimerForm : public ui::Form {
 public:
  TimerForm(ui::Driver& d, std::vector<std::string>& log) : Form(d, "frmTimers") {
    Timer1.SetInterval(100);
    Timer2.SetInterval(250);
    Timer1.Tick = [this, &log] {
      log.push_back("1@" + std::to_string(static_cast<ui::HeadlessDriver&>(GetDriver()).Now()));
      if (++ticks == 3) Timer1.SetEnabled(false);  // a one-shot chain of three
    };
    Timer2.Tick = [this, &log] {
      log.push_back("2@" + std::to_string(static_cast<ui::HeadlessDriver&>(GetDriver()).Now()));
    };
  }
  ui::Timer Timer1{this, "Timer1"};
  ui::Timer Timer2{this, "Timer2"};
  // Belongs to the form, so a newly made form has its three ticks of Timer1 ahead of it again.
  int ticks = 0;
};

class MenuForm : public ui::Form {
 public:
  MenuForm(ui::Driver& d, std::vector<std::string>& log) : Form(d, "frmMenus") {
    menFile.SetCaption("&File");
    menExit.SetCaption("E&xit");
    menPopup.SetCaption("Popup");
    menPopup.SetVisible(false);  // only shown as a pop-up menu
    menRefresh.SetCaption("Refresh Listing");
    menDash.SetCaption("-");
    menSnap.SetCaption("Snap Indicators");
    menSort[0].SetCaption("Sort by TASK #");
    // Only element 0 is given a parent here; the element loaded next is found under menSnap as
    // well, which then has two items.
    menSort[0].SetParentMenu(&menSnap);
    menSort.Load(1).SetCaption("Sort by TYPE");
    menSort[1].SetVisible(true);
    menFile.Click = [&log] { log.push_back("File opened"); };
    menExit.Click = [&log] { log.push_back("Exit"); };
    menRefresh.Click = [&log] { log.push_back("Refresh"); };
    // One handler serves the whole array and is told the index of the chosen element.
    menSort.Click = [&log](int i) { log.push_back("Sort " + std::to_string(i)); };
    // PopupMenu returns after the pop-up has closed and the chosen item's Click has run, so this
    // entry follows the item's own.
    Command1.MouseDown = [this, &log](int button, int, float, float) {
      if (button == ui::vbRightButton) PopupMenu(menPopup);
      log.push_back("after popup");
    };
  }
  // Submenus take their parent by reference in their initialisers, so a parent has to be declared
  // before its children.
  ui::Menu menFile{this, "menFile"};
  ui::Menu menExit{this, "menExit", menFile};
  ui::Menu menPopup{this, "menPopup"};
  ui::Menu menRefresh{this, "menRefresh", menPopup};
  ui::Menu menDash{this, "menDash", menPopup};
  ui::Menu menSnap{this, "menSnap", menPopup};
  ui::ControlArray<ui::Menu> menSort{this, "menSort", {0}};
  ui::CommandButton Command1{this, "Command1"};
  ui::CommonDialog CD1{this, "CD1"};
};

class UiHeadless : public ::testing::Test {
 protected:
  ui::TestDriver driver;
  std::vector<std::string> log;
};

TEST_F(UiHeadless, MessageBoxesAreAnsweredFromTheScript) {
  // Expectations are matched by text, not by order: the first box shown below uses the second one.
  // The text may be part of the title or of the prompt.
  driver.ExpectMsgBox("Confirm Delete", ui::vbYes);
  driver.ExpectMsgBox("could not be saved");
  EXPECT_EQ(driver.MsgBox("Could not save.\nThe record could not be saved.", ui::vbCritical,
                          "Save Error"),
            ui::vbOK);
  EXPECT_EQ(driver.MsgBox("Delete it?", ui::vbYesNo + ui::vbQuestion, "Confirm Delete"), ui::vbYes);
  // Answers boxes that no expectation covers. Returning nullopt declines, leaving the box
  // unanswered.
  driver.OnMsgBox([](const ui::MsgBoxCall& c) -> std::optional<int> {
    // The low three bits hold the button set and the icon lies above them: vbYesNo + vbQuestion is
    // 4 + 32 = 36, and 36 & 7 gives 4 again.
    if ((c.Buttons & 7) == ui::vbOKOnly) return ui::vbOK;
    return std::nullopt;
  });
  EXPECT_EQ(driver.MsgBox("Done."), ui::vbOK);
  ASSERT_EQ(driver.MsgBoxes().size(), 3u);
  EXPECT_EQ(driver.MsgBoxes()[2].Title, "Palveron");  // no title: the application's
  EXPECT_EQ(driver.MsgBoxes()[1].Buttons, ui::vbYesNo + ui::vbQuestion);
}

TEST_F(UiHeadless, UnexpectedOrWronglyAnsweredBoxesFail) {
  // A box nobody expected both reports a test failure and throws. The outer macro absorbs the
  // report and checks its text, the inner one catches the exception.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(driver.MsgBox("Really?", ui::vbYesNo, "Question"), ui::HeadlessFailure),
      "Unexpected message box: title \"Question\", prompt \"Really?\"");
  // A Yes/No box has no Cancel button, so the scripted answer itself is rejected.
  driver.ExpectMsgBox("Question", ui::vbCancel);
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(driver.MsgBox("Really?", ui::vbYesNo, "Question"), ui::HeadlessFailure),
      "not a button");
  driver.ExpectMsgBox("Never shown");
  // An expectation that was never met is reported by its text.
  EXPECT_NONFATAL_FAILURE(driver.VerifyAllExpectationsUsed(), "Never shown");
}

TEST_F(UiHeadless, InputBoxCancelGivesAnEmptyText) {
  driver.ExpectInputBox("search offset", "120");
  // An empty answer stands for Cancel. The result is then empty even though the box offers "01/01"
  // as its default.
  driver.ExpectInputBox("Enter Date", "");
  EXPECT_EQ(driver.InputBox("Enter a new search offset starting position:", "Search Offset"),
            "120");
  EXPECT_EQ(driver.InputBox("Enter the month and day", "Enter Date", "01/01"), "");
  EXPECT_EQ(driver.InputBoxes()[1].Default, "01/01");
}

TEST_F(UiHeadless, TimersFireInTimeOrderWhileTheirFormIsLoaded) {
  ui::FormSlot<TimerForm> slot{[&] { return std::make_unique<TimerForm>(driver, log); }};
  // Makes the form, which starts both timers at virtual time 0.
  slot.Get();
  driver.AdvanceTime(99);
  EXPECT_TRUE(log.empty());
  // Brings the clock from 99 to 550. Timer1 ticks at 100, 200 and 300 and then stops itself;
  // Timer2 ticks at 250 and 500, and the log holds them in time order.
  driver.AdvanceTime(451);
  EXPECT_EQ(log, (std::vector<std::string>{"1@100", "1@200", "2@250", "1@300", "2@500"}));

  log.clear();
  slot->Timer2.SetInterval(40);  // restarts the countdown from now (550)
  driver.AdvanceTime(80);
  EXPECT_EQ(log, (std::vector<std::string>{"2@590", "2@630"}));
  // Timer2 would have many ticks due in the next 1000, but an unloaded form's timers are silent,
  // so the log stays at two entries.
  ui::Unload(*slot);
  driver.AdvanceTime(1000);
  EXPECT_EQ(log.size(), 2u);
}

// Long work holds the timers as the Qt driver does: one that came due
// ticks once when the first clock move after the work comes, however often
// it came due; one that ticks through long work keeps its time.
TEST_F(UiHeadless, LongWorkHoldsTheTimersButThoseThatTickThroughIt) {
  ui::FormSlot<TimerForm> slot{[&] { return std::make_unique<TimerForm>(driver, log); }};
  slot.Get();
  slot->Timer2.SetTicksThroughLongWork(true);
  {
    // The work lasts until the end of the block, so the clock moves inside the braces count as
    // long work and the one after them does not.
    ui::BusyWork work(driver, "Report", [] { return std::string(); });
    driver.AdvanceTime(550);
    EXPECT_EQ(log, (std::vector<std::string>{"2@250", "2@500"}));
  }
  log.clear();
  // Timer1 fell due at 100, 200 and so on up to 500, but makes up for it with one tick at 550. It
  // then ticks at 600, in its old rhythm.
  driver.AdvanceTime(100);
  EXPECT_EQ(log, (std::vector<std::string>{"1@550", "1@600"}));

  // A timer stopped while it waits does not tick.
  log.clear();
  slot->Timer2.SetTicksThroughLongWork(false);
  {
    ui::BusyWork work(driver, "Report", [] { return std::string(); });
    // Moves the clock from 650 to 950, so both timers fall due and are held.
    driver.AdvanceTime(300);
    slot->Timer2.SetEnabled(false);
  }
  driver.AdvanceTime(10);
  // The waiting tick of Timer1 is its third, after which it disables itself. Timer2 was stopped
  // before the work ended and adds nothing.
  EXPECT_EQ(log, std::vector<std::string>{"1@950"});
}

TEST_F(UiHeadless, CommonDialogsKeepTheirValuesWhenCancelled) {
  MenuForm form(driver, log);
  form.CD1.SetFileName("*.*");
  form.CD1.SetDialogTitle("Select File to Attach:");
  // No value stands for a cancelled dialog. CancelError is not set yet, so ShowOpen returns
  // quietly and the preset name stays.
  driver.ExpectFileDialog(std::nullopt);
  form.CD1.ShowOpen();
  EXPECT_EQ(form.CD1.FileName(), "*.*");
  EXPECT_TRUE(form.CD1.Cancelled());

  driver.ExpectFileDialog("/data/docs/pump manual.pdf");
  form.CD1.ShowOpen();
  EXPECT_EQ(form.CD1.FileName(), "/data/docs/pump manual.pdf");
  EXPECT_EQ(form.CD1.FileTitle(), "pump manual.pdf");
  EXPECT_EQ(driver.Dialogs()[0].DialogTitle, "Select File to Attach:");

  form.CD1.SetColor(ui::RGB(20, 10, 30));
  // From here on a cancelled dialog raises error 32755 instead of returning; the colour still
  // keeps its old value.
  form.CD1.SetCancelError(true);
  driver.ExpectColorDialog(std::nullopt);
  try {
    form.CD1.ShowColor();
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), 32755);
    EXPECT_EQ(e.description(), "Cancel was selected.");
  }
  EXPECT_EQ(form.CD1.GetColor(), ui::RGB(20, 10, 30));

  // The last description has no pattern after it, and such an entry gets "*".
  form.CD1.SetFilter("Text (*.txt)|*.txt|ARCHIVE DATABASE");
  auto pairs = form.CD1.FilterPairs();
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].second, "*.txt");
  EXPECT_EQ(pairs[1].second, "*");
}

// A name saved without an extension takes the chosen type's.
TEST_F(UiHeadless, ASavedNameWithoutExtensionTakesTheChosenTypes) {
  // The extension comes from the first pattern of the chosen filter, so "*.htm;*.html" gives .htm.
  // Filter indexes count from 1, and 0 acts like 1. Where the pattern is "*.*" the default
  // extension is used, if there is one. A dot in a folder name, as in /out.d/actmonth, does not
  // count as an extension.
  struct Case {
    const char* filter;
    int filterIndex;
    const char* defaultExt;
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"CSV File (*.csv)|*.csv", 0, "", "/out/wo_count", "/out/wo_count.csv"},
      {"Bitmap File (*.bmp)|*.bmp", 1, "", "/out/actmonth", "/out/actmonth.bmp"},
      {"Bitmap File (*.bmp)|*.bmp", 1, "", "/out.d/actmonth", "/out.d/actmonth.bmp"},
      {"CSV File (*.csv)|*.csv", 1, "", "/out/wo_count.txt", "/out/wo_count.txt"},
      {"Reports (*.htm)|*.htm;*.html|All files (*.*)|*.*", 1, "", "/out/week", "/out/week.htm"},
      {"Reports (*.htm)|*.htm;*.html|All files (*.*)|*.*", 2, "", "/out/week", "/out/week"},
      {"All files (*.*)|*.*", 1, ".pdf", "/out/week", "/out/week.pdf"},
      {"Backup Database (QTASKS.BAK)", 1, "", "/out/QTASKS", "/out/QTASKS"},
  };
  MenuForm form(driver, log);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The same form serves all cases, so filter, index and default extension are set every time,
    // or the previous case's would carry over.
    form.CD1.SetFilter(c.filter);
    form.CD1.SetFilterIndex(c.filterIndex);
    form.CD1.SetDefaultExt(c.defaultExt);
    driver.ExpectFileDialog(c.typed);
    form.CD1.ShowSave();
    EXPECT_EQ(form.CD1.FileName(), c.saved);
    // The title is what follows the last slash: /out.d/actmonth.bmp gives actmonth.bmp.
    EXPECT_EQ(form.CD1.FileTitle(),
              std::string(c.saved).substr(std::string(c.saved).rfind('/') + 1));
  }
  // An opened file is named as chosen.
  driver.ExpectFileDialog("/out/week");
  form.CD1.ShowOpen();
  EXPECT_EQ(form.CD1.FileName(), "/out/week");
}

TEST_F(UiHeadless, MenusFromTheBarAndPopUps) {
  MenuForm form(driver, log);
  form.Show();
  // Choosing an item from the bar opens its menu first, so the parent's Click is logged before
  // Exit.
  ui::testing::ChooseMenu(form.menExit);
  // Scripts the choice for the next pop-up, so it comes before the click that opens one. A slash
  // separates the levels, and captions match whatever their case.
  ui::testing::ChoosePopup(form, "Snap Indicators/sort by type");
  ui::testing::Click(form.Command1, ui::vbRightButton);
  ui::testing::Click(form.Command1, ui::vbRightButton);  // closed without a choice
  EXPECT_EQ(log, (std::vector<std::string>{"File opened", "Exit", "Sort 1", "after popup",
                                           "after popup"}));
  // Both pop-ups are recorded, including the one closed without a choice.
  EXPECT_EQ(driver.Popups(), (std::vector<std::string>{"menPopup", "menPopup"}));
  EXPECT_EQ(form.menSnap.Items().size(), 2u);

  form.menRefresh.SetEnabled(false);
  ui::testing::ChoosePopup(form, "Refresh Listing");
  // Choosing a disabled item fails the test and throws, just as an unexpected message box does.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(ui::testing::Click(form.Command1, ui::vbRightButton), ui::HeadlessFailure),
      "is disabled");
  EXPECT_NONFATAL_FAILURE(
      EXPECT_THROW(ui::testing::ChooseMenu(form.menRefresh), ui::HeadlessFailure),
      "cannot be chosen");
}

TEST_F(UiHeadless, PrinterPagesGoToTheDriverAtEndDoc) {
  ui::Printer printer(driver);
  printer.SetFontSize(10);
  printer.SetCurrentX(720);
  printer.SetCurrentY(1440);
  printer.Print("Work Order #000123");
  // Print ends the line: X goes back to 0, and Y moves down by one line height, 240, to 1680.
  EXPECT_EQ(printer.CurrentX(), 0);
  EXPECT_EQ(printer.CurrentY(), 1440 + 240);
  printer.Line(720, 2000, 11000, 2000);
  printer.NewPage();
  EXPECT_EQ(printer.Page(), 2);
  // With false the position stays behind the text: six characters at 100 each put X at 600.
  printer.Print("Page 2", false);
  EXPECT_EQ(printer.CurrentX(), 6 * 100);
  printer.EndDoc();

  ASSERT_EQ(driver.PrintedDocuments().size(), 1u);
  const ui::PrintJob& job = driver.PrintedDocuments()[0];
  ASSERT_EQ(job.Pages.size(), 2u);
  const auto& first = job.Pages[0].Drawing.Commands;
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].Text, "Work Order #000123");
  // The command keeps the place where the text began, not where the printer stood after it.
  EXPECT_EQ(first[0].X1, 720);
  EXPECT_EQ(first[0].Y1, 1440);
  EXPECT_EQ(first[1].kind, ui::DrawCommand::Kind::Line);

  // KillDoc throws the started page away, and the EndDoc after it hands over nothing: still one
  // document, and the page number is back at 1.
  printer.Print("dropped");
  printer.KillDoc();
  printer.EndDoc();
  EXPECT_EQ(driver.PrintedDocuments().size(), 1u);
  EXPECT_EQ(printer.Page(), 1);
}

TEST_F(UiHeadless, ClipboardShellAndScreen) {
  driver.ClipboardSetText("WO 123");
  EXPECT_TRUE(driver.ClipboardHasFormat(ui::vbCFText));
  EXPECT_FALSE(driver.ClipboardHasFormat(ui::vbCFBitmap));
  driver.ClipboardSetPicture(ui::Picture::Blank(10, 10));
  EXPECT_TRUE(driver.ClipboardHasFormat(ui::vbCFBitmap));
  driver.ClipboardClear();
  EXPECT_EQ(driver.ClipboardGetText(), "");

  EXPECT_TRUE(driver.ShellOpen("/tmp/report.xlsx", "open"));
  // Sets what ShellOpen reports from now on; the failed call is recorded all the same.
  driver.SetShellResult(false);
  EXPECT_FALSE(driver.ShellOpen("/tmp/a.pdf", "print"));
  EXPECT_EQ(driver.ShellCalls()[1].Verb, "print");

  driver.SetTwipsPerPixel(12, 12);
  // The size is given in twips: 600 pixels at 12 twips each make the 7200 read back below.
  driver.SetScreenSize(800 * 12, 600 * 12);
  EXPECT_EQ(driver.TwipsPerPixelX(), 12);
  EXPECT_EQ(driver.ScreenHeight(), 7200);
}

}  // namespace
