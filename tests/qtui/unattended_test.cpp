// The Qt driver in a run that nobody watches: a notice is written out and
// answered; whatever would wait for an answer is written out and ends the
// program at once with status 1.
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

class Dialog : public ui::Form {
 public:
  explicit Dialog(ui::Driver& d) : Form(d, "frmCloseWO") {
    SetCaption("Close Work Order");
    Move(0, 0, 3000, 2000);
  }
  ui::CommonDialog dlgFile{this, "dlgFile"};
};

TEST(QtDriverUnattended, ANoticeIsWrittenOutAndAnsweredOk) {
  qtui::QtDriver driver;
  driver.SetUnattended(true);
  // Nothing may reach the screen; a window that does is closed as a failure.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a window waits for an answer: " << w->windowTitle().toStdString();
      w->close();
    }
  });
  watch.start(20);
  testing::internal::CaptureStderr();
  EXPECT_EQ(driver.MsgBox("The history holds 31,000 orders.\r\n\r\nArchive some.",
                          ui::vbOKOnly | ui::vbInformation, "Notice"),
            ui::vbOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "message box \"Notice\": The history holds 31,000 orders. Archive some.\n");
}

TEST(QtDriverUnattended, WhatWaitsForAnAnswerEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    std::function<void(qtui::QtDriver&)> ask;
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

}  // namespace
}  // namespace qtui_test
