// Conversions between the window layer's values and Qt's, shared by the Qt
// driver's sources: colours, fonts, texts, twips, keys, mouse buttons and
// pointers, and the guard that keeps the program's exceptions out of Qt's
// event loop.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <Qt>
#include <exception>
#include <string>
#include <string_view>

#include "qtui/qt_driver.h"
#include "ui/control.h"

class QImage;
class QKeyEvent;

namespace qtui::detail {

QColor ToQColor(ui::Color c);
ui::Color FromQColor(const QColor& c);

inline QString ToQ(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQ(const QString& s) {
  return s.toStdString();
}

// The installed font that stands in for a font the program names, sized so
// that text fits the twip sizes the program gives its controls.
// `pixelsPerPoint` is 20 / twips-per-pixel on the screen, dpi / 72 on paper.
QFont MapFont(const ui::Font& f, double pixelsPerPoint);
ui::Font FromQFont(const QFont& f, double pixelsPerPoint);

// Writes `image` in `format` ("PNG", "BMP") to the file at `path`, whole or
// not at all, in place of a file there (ui::WholeFile): false when the
// image cannot be encoded; the file's run-time error, which names it and
// why, is thrown when it cannot be written.
bool SaveImageWhole(const QImage& image, const std::string& path, const char* format);

// A point of one widget in another's coordinates, whichever holds which.
inline QPointF MapBetween(const QWidget* from, const QWidget* to, QPointF p) {
  return from == to ? p : to->mapFromGlobal(from->mapToGlobal(p));
}

// Whole pixels for a twip position or size.
inline int Px(double twips, int tpp) {
  return static_cast<int>(twips >= 0 ? twips / tpp + 0.5 : twips / tpp - 0.5);
}

// A caption as a QLabel or QPushButton shows it: the original's "&" access
// keys already match Qt's; without mnemonics "&" is doubled so Qt shows it.
QString MnemonicText(const std::string& caption, bool mnemonic);
// The caption with access-key markers removed ("&&" gives "&").
QString PlainText(const std::string& caption, bool mnemonic);

// Key codes and shift states as the original passes them.
int VbKeyCode(const QKeyEvent& e);
int VbShift(Qt::KeyboardModifiers m);
int VbButton(Qt::MouseButton b);
int VbButtons(Qt::MouseButtons b);
// The character a key types as KeyPress sees it (1..255), 0 for none; a
// character beyond 255 is returned as `wide` (the text to insert).
int KeyChar(const QKeyEvent& e, QString* wide);

// The mouse pointer shapes of MousePointer (vbHourglass...); false for the
// default pointer.
bool CursorShapeFor(int pointer, Qt::CursorShape& shape);

// Runs program code from a Qt callback: no exception may reach Qt's event
// loop, so one is reported to the driver and swallowed.
template <class F>
bool Guarded(QtDriver& driver, F&& f) noexcept {
  struct Depth {
    QtDriver& d;
    explicit Depth(QtDriver& driver) : d(driver) { d.EnterProgram(); }
    ~Depth() { d.LeaveProgram(); }
  } depth(driver);
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    driver.ReportError(e.what());
  } catch (...) {
    driver.ReportError("unknown exception");
  }
  return false;
}

}  // namespace qtui::detail
