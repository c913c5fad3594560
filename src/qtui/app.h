// Starting the program on a screen, and pictures of its windows.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Form;
class Control;
}  // namespace ui

class QObject;
class QWidget;

namespace qtui {

class QtDriver;

// Before the QApplication is made: a screen of a resolution between whole
// multiples of 96 dpi (144 dpi, 150 %) is scaled by Qt by the whole
// multiple below it, and shows the rest to the program as its resolution
// (144 dpi: Qt does not scale, the program draws at 10 twips per pixel).
// Qt's own scaling by a fraction would draw a one-pixel line on a pixel and
// a half, and loses the border of a control at its holder's edge.
void ScaleScreensByWholeFactors();

// Makes the QApplication, its screens scaled as ScaleScreensByWholeFactors
// says, with the classic look of the program's windows, runs `body` with a
// Qt driver (it builds the program, shows its first form and calls
// driver.Run()), and returns what it returns; 1 when it throws. The driver
// outlives everything `body` made.
int RunApplication(int& argc, char** argv, const std::function<int(QtDriver&)>& body);

// The look RunApplication gives, for an application made elsewhere (tests):
// the Fusion style, the classic palette, the interface font and scroll bars
// of 17 pixels.
void ApplyClassicLook();

// Writes a picture of a form's window, with a title bar drawn above it, to
// a PNG file, at the screen's pixels (twice the window's size on a screen
// Qt scales by two). The form's window is made if it was never shown.
// False when the form has no Qt driver or the file cannot be written.
bool SaveScreenshot(ui::Form& form, const std::string& path);

// While it lives, every window that waits for an answer (a message box, an
// input box, a file dialog, a modal form) is closed soon after it shows, as
// its close button does: for walks through the windows that nobody
// watches (the window gallery, the window tests).
class QuestionCloser {
 public:
  QuestionCloser();
  ~QuestionCloser();
  QuestionCloser(const QuestionCloser&) = delete;
  QuestionCloser& operator=(const QuestionCloser&) = delete;

 private:
  std::unique_ptr<QObject> timer_;
};

// The Qt widgets behind a form and a control (nullptr when there is none),
// for tests and tools that drive the windows with Qt events.
QWidget* WindowOf(ui::Form& form);
QWidget* WidgetOf(ui::Control& control);

}  // namespace qtui
