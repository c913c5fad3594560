// Conversions between the window layer's values and Qt's.
#include "qtui/qt_util.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "ui/utf8.h"
#include "ui/whole_file.h"

namespace qtui::detail {

namespace {

// The system colours (0x80000000 | index) in the classic desktop scheme the
// program's windows were designed for.
constexpr QRgb kSystemColors[] = {
    0xD4D0C8,  // 0 scroll bars
    0x3A6EA5,  // 1 desktop
    0x0A246A,  // 2 active title bar
    0x808080,  // 3 inactive title bar
    0xD4D0C8,  // 4 menu bar
    0xFFFFFF,  // 5 window background
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 active title bar text
    0xD4D0C8,  // 10 active border
    0xD4D0C8,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x0A246A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xD4D0C8,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xD4D0C8,  // 19 inactive title bar text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 button dark shadow
    0xD4D0C8,  // 22 button light
    0x000000,  // 23 tool tip text
    0xFFFFE1,  // 24 tool tip background
};

// FaceFor compares `name` with a lowercased request, so a row spelled with a capital would never
// match. MapFont multiplies the pixel size by `scale`.
struct FontFace {
  const char* name;    // as the program names it, lower case
  const char* family;  // the installed stand-in
  double scale;        // its size relative to the original's
};

// DejaVu is wider than the faces it stands in for; the scales make text set
// in 8.25 pt fit the controls the original sized for it.
constexpr FontFace kFaces[] = {
    {"ms sans serif", "DejaVu Sans", 0.82},
    {"microsoft sans serif", "DejaVu Sans", 0.82},
    {"ms shell dlg", "DejaVu Sans", 0.82},
    {"ms shell dlg 2", "DejaVu Sans", 0.82},
    {"tahoma", "DejaVu Sans", 0.82},
    {"arial", "DejaVu Sans", 0.82},
    {"helvetica", "DejaVu Sans", 0.82},
    {"system", "DejaVu Sans", 0.82},
    {"small fonts", "DejaVu Sans", 0.82},
    {"segoe ui", "DejaVu Sans", 0.82},
    {"verdana", "DejaVu Sans", 0.9},
    {"arial black", "DejaVu Sans", 0.85},
    {"courier new", "DejaVu Sans Mono", 0.85},
    {"courier", "DejaVu Sans Mono", 0.85},
    {"lucida console", "DejaVu Sans Mono", 0.85},
    {"fixedsys", "DejaVu Sans Mono", 0.85},
    {"terminal", "DejaVu Sans Mono", 0.85},
    {"consolas", "DejaVu Sans Mono", 0.85},
    {"times new roman", "DejaVu Serif", 0.82},
    {"times", "DejaVu Serif", 0.82},
    {"ms serif", "DejaVu Serif", 0.82},
    {"georgia", "DejaVu Serif", 0.82},
};

// Picks the face in three steps: the table above, then the desktop's own fonts, then the default.
// The table comes first, so "Arial" gives DejaVu Sans at 0.82 even where Arial is installed. The
// family comes back through `family` because the shared kInstalled entry cannot hold a name; the
// returned reference is to static data and stays valid.
const FontFace& FaceFor(const std::string& name, QString& family) {
  static const FontFace kDefault{"", "DejaVu Sans", 0.82};
  static const FontFace kInstalled{"", "", 1.0};
  std::string lower = name;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // the bytes of a non-ASCII name can be where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FontFace& f : kFaces) {
    if (lower == f.name) {
      family = QString::fromLatin1(f.family);
      return f;
    }
  }
  // A face the program names that the desktop has keeps its own name.
  if (!name.empty() && QFontDatabase::families().contains(ToQ(name), Qt::CaseInsensitive)) {
    // The real face needs no correction for width, hence the scale of 1.0 that goes with it.
    family = ToQ(name);
    return kInstalled;
  }
  // Reached by an empty name as well as by one that is neither in the table nor installed.
  family = QString::fromLatin1(kDefault.family);
  return kDefault;
}

}  // namespace

// Takes either a system colour, marked by the top bit, or a plain colour with red in the lowest
// byte. That is the reverse of QRgb's order: 0x00C0FF becomes red 255, green 192, blue 0.
QColor ToQColor(ui::Color c) {
  if (c & 0x80000000u) {
    const size_t index = c & 0xFFu;
    // Only the low byte selects the entry, so 0x8000000D is entry 13, the highlight. An index past
    // the table gets the button face grey instead of reading beyond the array.
    QRgb rgb = index < std::size(kSystemColors) ? kSystemColors[index] : 0xD4D0C8;
    // fromRgb ignores the alpha byte and makes the colour opaque; the table's entries carry a zero
    // there.
    return QColor::fromRgb(rgb);
  }
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Alpha is dropped, and a system colour that went through ToQColor comes back as its plain RGB
// value, no longer as an index.
ui::Color FromQColor(const QColor& c) {
  return ui::RGB(c.red(), c.green(), c.blue());
}

// Sizes the font in pixels, so that the caller's `pixelsPerPoint` decides and not Qt's own idea of
// the resolution. For 8.25 pt at 4/3 pixels per point and a scale of 0.82: 8.25 * 4/3 * 0.82 =
// 9.02, set as 9 pixels.
QFont MapFont(const ui::Font& f, double pixelsPerPoint) {
  QString family;
  const FontFace& face = FaceFor(f.Name, family);
  QFont font(family);
  // A zero or negative size ends as one pixel, since Qt refuses pixel sizes below 1.
  const double px = std::max(1.0, f.Size * pixelsPerPoint * face.scale);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.Strikethrough);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

ui::Font FromQFont(const QFont& f, double pixelsPerPoint) {
  ui::Font out;
  out.Name = FromQ(f.family());
  // pointSizeF is -1 for a font that was sized in pixels, and then the size is worked out from
  // those. The lower bound of 0.1 keeps a zero `pixelsPerPoint` from dividing by zero.
  double size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() / std::max(pixelsPerPoint, 0.1);
  // Rounds to quarter points: 8.3 becomes 33.2 quarters, then 33, then 8.25.
  out.Size = std::round(size * 4) / 4;
  out.Bold = f.bold();
  out.Italic = f.italic();
  out.Underline = f.underline();
  out.Strikethrough = f.strikeOut();
  return out;
}

// For widgets that read & as the access key marker. Without `mnemonic` each & is doubled so that
// Qt shows it: "R&D" is passed as "R&&D" and appears as "R&D".
QString MnemonicText(const std::string& caption, bool mnemonic) {
  QString text = ToQ(caption);
  if (!mnemonic) text.replace(QLatin1Char('&'), QLatin1String("&&"));
  return text;
}

// The counterpart for text drawn as it stands: markers are removed when `mnemonic` is set, and
// otherwise an & stays a single &.
QString PlainText(const std::string& caption, bool mnemonic) {
  return ToQ(mnemonic ? ui::StripAccessKeys(caption) : caption);
}

// Turns a Qt key into the Windows virtual key code, or 0 when it has none here. The keypad must be
// looked at first, because Qt gives its keys the same names as the main ones: 5 is 101 on the
// keypad and 53 in the top row. Keypad keys not handled there, such as Enter or the arrows, go on
// to the general switch.
int VbKeyCode(const QKeyEvent& e) {
  const int k = e.key();
  if (e.modifiers() & Qt::KeypadModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
    switch (k) {
      case Qt::Key_Asterisk:
        return 106;
      case Qt::Key_Plus:
        return 107;
      case Qt::Key_Minus:
        return 109;
      case Qt::Key_Period:
      // Which of the two the keypad's decimal key sends depends on the keyboard layout.
      case Qt::Key_Comma:
        return 110;
      case Qt::Key_Slash:
        return 111;
      default:
        break;
    }
  }
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // the same codes
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; the code is Tab's, and the shift state is left to
    // VbShift.
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Clear:
      return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return 18;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Print:
      return 44;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Help:
      return 47;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    // The punctuation keys of a US keyboard, shifted or not.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    // A plus from the keypad has already returned 107 above.
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    // Shifted digits.
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    default:
      return 0;
  }
}

// Modifiers without a mask here, such as the keypad's or Meta, are dropped.
int VbShift(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= ui::vbShiftMask;
  if (m & Qt::ControlModifier) s |= ui::vbCtrlMask;
  if (m & Qt::AltModifier) s |= ui::vbAltMask;
  return s;
}

// For the one button an event is about; VbButtons below combines those held down together. Extra
// buttons give 0 in both.
int VbButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return ui::vbLeftButton;
    case Qt::RightButton:
      return ui::vbRightButton;
    case Qt::MiddleButton:
      return ui::vbMiddleButton;
    default:
      return 0;
  }
}

int VbButtons(Qt::MouseButtons b) {
  int out = 0;
  if (b & Qt::LeftButton) out |= ui::vbLeftButton;
  if (b & Qt::RightButton) out |= ui::vbRightButton;
  if (b & Qt::MiddleButton) out |= ui::vbMiddleButton;
  return out;
}

// Gives the character a key press types, as a code from 1 to 255, or 0 for none. A character
// beyond 255 also returns 0 but leaves its text in `wide`, so a caller that passes `wide` must
// look there before taking 0 as nothing typed. For example é returns 233, while € (8364) goes to
// `wide`.
int KeyChar(const QKeyEvent& e, QString* wide) {
  // Cleared before any return, so that text from an earlier key cannot be taken for this one's.
  if (wide) wide->clear();
  if (e.modifiers() & Qt::AltModifier) return 0;
  // These keys are settled by name, whatever text Qt attaches to them.
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0;
    default:
      break;
  }
  const QString text = e.text();
  if (text.isEmpty()) return 0;
  // Goes through UCS-4 so that a surrogate pair counts as one character. Only the first code point
  // is tested.
  const char32_t cp = text.toUcs4().value(0);
  if (cp == 0 || cp == 127) return 0;
  if (cp <= 255) return static_cast<int>(cp);
  if (wide) *wide = text;
  return 0;
}

// Answers false and leaves `shape` untouched for a pointer without a match, so the caller must
// check the result before using it.
bool CursorShapeFor(int pointer, Qt::CursorShape& shape) {
  switch (pointer) {
    case ui::vbArrow:
      shape = Qt::ArrowCursor;
      return true;
    case ui::vbCrosshair:
      shape = Qt::CrossCursor;
      return true;
    case ui::vbIbeam:
      shape = Qt::IBeamCursor;
      return true;
    case ui::vbSizePointer:
    case ui::vbSizeAll:
      shape = Qt::SizeAllCursor;
      return true;
    case ui::vbSizeNESW:
      // Qt's "B" diagonal is the one that rises to the right (/); the "F" one below falls to the
      // right (\).
      shape = Qt::SizeBDiagCursor;
      return true;
    case ui::vbSizeNS:
      shape = Qt::SizeVerCursor;
      return true;
    case ui::vbSizeNWSE:
      shape = Qt::SizeFDiagCursor;
      return true;
    case ui::vbSizeWE:
      shape = Qt::SizeHorCursor;
      return true;
    case ui::vbUpArrow:
      shape = Qt::UpArrowCursor;
      return true;
    case ui::vbHourglass:
      shape = Qt::WaitCursor;
      return true;
    case ui::vbNoDrop:
      shape = Qt::ForbiddenCursor;
      return true;
    case ui::vbArrowHourglass:
      shape = Qt::BusyCursor;
      return true;
    case ui::vbArrowQuestion:
      shape = Qt::WhatsThisCursor;
      return true;
    default:
      return false;
  }
}

// Encodes into memory first, so a null image or a format Qt cannot write returns false before the
// target file is involved. A failure to commit the file throws instead, so callers have two kinds
// of failure to handle.
bool SaveImageWhole(const QImage& image, const std::string& path, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, format))
    return false;
  ui::WholeFile file = ui::WholeFile::Replacing(path);
  file.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  if (!file.Commit()) throw file.Error("SavePicture");
  return true;
}

}  // namespace qtui::detail
