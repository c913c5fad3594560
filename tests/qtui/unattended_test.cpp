// The Qt driver in a run that nobody watches: a notice is written out and
// answered; whatever would wait for an answer is written out and ends the
// program at once with status 1, or, in a run that goes on past questions,
// is answered at once with the answer that changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>

#include "qt_test_env.h"
#include "qtui/qt_driver.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace qtui_test {
namespace {

// A form for the two cases that need a window. Its caption and its name both turn up in the line
// the driver writes for a modal window, `window "Close Work Order": frmCloseWO`, so changing
// either breaks that expectation.
class Dialog : public ui::Form {
 public:
  explicit Dialog(ui::Driver& d) : Form(d, "frmCloseWO") {
    SetCaption("Close Work Order");
    Move(0, 0, 3000, 2000);
  }
  ui::CommonDialog dlgFile{this, "dlgFile"};
};

// While it lives, a window that reaches the screen and waits for an
// answer is a failure, and is closed.
class NothingOnScreen {
 public:
  // A modal window runs an event loop of its own, in which this timer keeps firing. Closing the
  // window from there lets the blocked call return, so the test fails with a message and does not
  // hang.
  NothingOnScreen() {
    QObject::connect(&watch_, &QTimer::timeout, [] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "a window waits for an answer: " << w->windowTitle().toStdString();
        w->close();
      }
    });
    watch_.start(20);
  }

 private:
  QTimer watch_;
};

TEST(QtDriverUnattended, ANoticeIsWrittenOutAndAnsweredOk) {
  qtui::QtDriver driver;
  driver.SetUnattended(true);
  NothingOnScreen watch;
  // The capture has to start before the call, since the driver writes its line while MsgBox runs.
  testing::internal::CaptureStderr();
  EXPECT_EQ(driver.MsgBox("The history holds 31,000 orders.\r\n\r\nArchive some.",
                          ui::vbOKOnly | ui::vbInformation, "Notice"),
            ui::vbOK);
  // The two line breaks in the prompt come out as one space, which keeps the notice on a single
  // line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "message box \"Notice\": The history holds 31,000 orders. Archive some.\n");
}

TEST(QtDriverUnattended, WhatWaitsForAnAnswerEndsTheProgram) {
  // In this style the child process runs the test program again up to the death test, so it does
  // not carry on with a forked copy of a running Qt application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    std::function<void(qtui::QtDriver&)> ask;
    // EXPECT_EXIT takes this as a regular expression, hence the escaped question marks.
    const char* written;
  };
  const Case cases[] = {
      {[](qtui::QtDriver& d) { d.MsgBox("Delete the order?", ui::vbYesNo, "Delete"); },
       "message box \"Delete\": Delete the order\\?"},
      {[](qtui::QtDriver& d) { d.MsgBox("Go on?", ui::vbOKCancel | ui::vbQuestion, "Close"); },
       "message box \"Close\": Go on\\?"},
      {[](qtui::QtDriver& d) { d.InputBox("Hours worked:", "Close", "10"); },
       "input box \"Close\": Hours worked:"},
      {[](qtui::QtDriver& d) {
         Dialog form(d);
         form.Show(ui::vbModal);
       },
       "window \"Close Work Order\": frmCloseWO"},
      {[](qtui::QtDriver& d) {
         Dialog form(d);
         form.dlgFile.SetDialogTitle("Save the report");
         form.dlgFile.ShowSave();
       },
       "dialog \"Save the report\": save a file"},
  };
  for (const Case& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    // The driver is created inside the statement, so it exists in the child alone. The pattern
    // joins the case's text and the closing message with a line break, so the two must be adjacent
    // on stderr.
    EXPECT_EXIT(
        {
          qtui::QtDriver driver;
          driver.SetUnattended(true);
          c.ask(driver);
        },
        testing::ExitedWithCode(1),
        std::string(c.written) + "\nPalveron: this waits for an answer, and nobody is there");
    // Well before any deadline (the child starts the test program anew).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
}

TEST(QtDriverUnattended, WhereQuestionsAreAnsweredEachGetsTheAnswerThatChangesNothing) {
  qtui::QtDriver driver;
  driver.SetUnattendedAnswering();
  NothingOnScreen watch;
  struct Case {
    int buttons;
    int answer;
  };
  // The answer follows from the buttons offered: No where there is no Cancel, Cancel where there
  // is one, Abort for the set with Ignore. Making Yes the default button does not change the No,
  // and kMsgBoxEscapeCancel turns the answer to a Yes/No question into Cancel.
  const Case cases[] = {
      {ui::vbYesNo | ui::vbQuestion, ui::vbNo},
      {ui::vbYesNo | ui::vbDefaultButton1, ui::vbNo},
      {ui::vbYesNo | ui::kMsgBoxEscapeCancel, ui::vbCancel},
      {ui::vbYesNoCancel, ui::vbCancel},
      {ui::vbOKCancel, ui::vbCancel},
      {ui::vbRetryCancel, ui::vbCancel},
      {ui::vbAbortRetryIgnore, ui::vbAbort},
      {ui::vbOKOnly, ui::vbOK},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(driver.MsgBox("Delete the order?", c.buttons, "Delete"), c.answer)
        << "buttons " << c.buttons;
    const std::string written = testing::internal::GetCapturedStderr();
    // Finding the text at position 0 means that the output starts with it. What follows is left
    // open here, and the full wording is compared below.
    EXPECT_EQ(written.rfind("message box \"Delete\": Delete the order?\n", 0), 0u) << written;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(driver.MsgBox("Approve #1?", ui::vbYesNo, "Confirmation"), ui::vbNo);
  // The proposed "10" is not taken: an unattended input box gives the empty string, as when it is
  // cancelled.
  EXPECT_EQ(driver.InputBox("Hours worked:", "Close", "10"), "");
  Dialog form(driver);
  form.dlgFile.SetDialogTitle("Save the report");
  form.dlgFile.ShowSave();
  EXPECT_TRUE(form.dlgFile.Cancelled());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "message box \"Confirmation\": Approve #1?\n"
            "Palveron: this waits for an answer, and nobody is there to give one; answered No\n"
            "input box \"Close\": Hours worked:\n"
            "Palveron: this waits for an answer, and nobody is there to give one; answered "
            "Cancel\n"
            "dialog \"Save the report\": save a file\n"
            "Palveron: this waits for an answer, and nobody is there to give one; answered "
            "Cancel\n");
}

}  // namespace
}  // namespace qtui_test
