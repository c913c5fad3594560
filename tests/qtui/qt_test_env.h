// What the Qt driver's tests share: one application on the offscreen
// platform, the sample form's files, where screenshots go, and waiting for
// the event loop.
#pragma once

#include <QImage>
#include <functional>
#include <string>

class QScrollArea;
class QWidget;

namespace ui {
class Form;
}

namespace qtui_test {

// A folder with logo.png and notes.html, made once per run.
const std::string& AssetsDir();
// Where screenshots are written: $PALVERON_SCREENSHOT_DIR when set, else
// qtui-screenshots under the build folder.
std::string ScreenshotDir();
// Runs the event loop until nothing is left to do now, deleting what was
// let go of.
void Settle();
// A form's window as it is drawn now.
QImage Grab(ui::Form& form);
// Acts on the next modal window (a message box, a modal form) once it is up.
void WhenModal(std::function<void(QWidget*)> act);
// Whether `box` shows whole in the part of `body` (a window's scrolled
// inside) that is in view.
bool InView(const QScrollArea& body, const QWidget& box);

}  // namespace qtui_test
