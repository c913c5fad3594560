// The Qt driver in a run that nobody watches: a notice is written out and
// answered, and whatever would wait for an answer is written out and stops
// the run instead of showing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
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

TEST(QtDriverUnattended, NoticesAreAnsweredAndWhatWaitsStopsTheRun) {
  qtui::QtDriver driver;
  int stops = 0;
  driver.SetUnattended([&] { ++stops; });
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
  EXPECT_EQ(stops, 0);

  struct Case {
    int buttons;
    int answer;
  };
  const Case cases[] = {{ui::vbYesNo | ui::vbQuestion, ui::vbNo},
                        {ui::vbOKCancel, ui::vbCancel},
                        {ui::vbYesNoCancel, ui::vbCancel},
                        {ui::vbAbortRetryIgnore, ui::vbAbort},
                        {ui::vbRetryCancel, ui::vbCancel}};
  for (const Case& c : cases) {
    EXPECT_EQ(driver.MsgBox("Delete the order?", c.buttons, "Delete"), c.answer) << c.buttons;
  }
  EXPECT_EQ(stops, 5);
  EXPECT_EQ(driver.InputBox("Hours worked:", "Close", "10"), "");
  EXPECT_EQ(stops, 6);

  Dialog form(driver);
  form.Show(ui::vbModal);
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(stops, 7);
  form.dlgFile.SetDialogTitle("Save the report");
  form.dlgFile.ShowSave();
  EXPECT_TRUE(form.dlgFile.Cancelled());
  EXPECT_EQ(stops, 8);
  Settle();

  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "message box \"Notice\": The history holds 31,000 orders. Archive some.\n"
            "message box \"Delete\": Delete the order?\n"
            "message box \"Delete\": Delete the order?\n"
            "message box \"Delete\": Delete the order?\n"
            "message box \"Delete\": Delete the order?\n"
            "message box \"Delete\": Delete the order?\n"
            "input box \"Close\": Hours worked:\n"
            "window \"Close Work Order\": frmCloseWO\n"
            "dialog \"Save the report\": save a file\n");
  ui::Unload(form);
  Settle();
}

}  // namespace
}  // namespace qtui_test
