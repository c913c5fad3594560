// The shared screen, colour and text helpers.
#include "core/helpers.h"

#include <cmath>
#include <optional>

#include "core/failure.h"
#include "core/frmWOSplash.h"
#include "core/lookups.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/system.h"
#include "jet/database.h"
#include "jet/stored_dates.h"
#include "ui/driver.h"
#include "ui/lists.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

namespace {

// The brightness rule shared by both colour helpers.
bool DarkTextReads(double red, double green, double blue) {
  // The weights add up to 1, so the sum stays on the same 0 to 255 scale as its inputs. Pure green
  // gives 149.7 and takes dark text, pure red gives 76.2 and takes light text. A sum of exactly
  // 140 takes light text too.
  return red * 0.299 + green * 0.587 + blue * 0.114 > 140;
}

// A two-digit hexadecimal pair; 0 when it is not one.
int HexPair(const std::string& pair) {
  if (pair.size() != 2) return 0;
  int value = 0;
  for (char c : pair) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      // One bad digit discards the whole pair, so "G5" counts as 0 and not as 5.
      return 0;
    }
    // The first digit is moved up by 16 when the second is added: "A0" gives 10, then 10 * 16 + 0
    // = 160.
    value = value * 16 + d;
  }
  return value;
}

}  // namespace

std::string ResolvePrefVar(Program& p, const std::string& text) {
  const long start = vb::InStr(text, "->{");
  if (start == 0) return "&E";
  // InStr counts from 1 and answers 0 for no match, and the 3 skips "->{". In "Hi ->{A}" the token
  // starts at 4, the name at 7 and the brace is at 8, so the name is 8 - 7 = 1 character long.
  const long nameStart = start + 3;
  const long close = vb::InStr(nameStart, text, "}");
  std::string token;
  std::string value;
  if (close == 0) {
    // An unclosed token runs to the end of the text and names nothing.
    token = vb::Mid(text, start);
  } else {
    const std::string name = vb::Mid(text, nameStart, close - nameStart);
    token = "->{" + name + "}";
    // A failure inside leaves value empty, as a missing row does, so in both cases the token is
    // replaced by nothing.
    Guard(p, [&] {
      jet::Database db = p.OpenData(kQTasks);
      jet::Recordset rs =
          db.OpenRecordset("Select PrefVal from PrefVar where PrefVar = ?", {vb::Variant(name)});
      if (!rs.Eof()) {
        value = vb::Trim(FieldText(rs.Value(0)));
      }
    });
    value = vb::Replace(value, "`", "'");
  }
  return vb::Replace(text, token, value);
}

std::string ContrastColor(const std::string& colorValue) {
  int32_t color = 0;
  try {
    color = vb::CLng(vb::Variant(colorValue));
  } catch (...) {
    // Black stands in for an unreadable background, which makes the answer white text.
    color = 0;
  }
  // Red is the low byte, the reverse of the HTML order read below. 255 is pure red and answers
  // "16777215"; 65535 is red with green, sums to about 226 and answers "0".
  const int red = color & 0xFF;
  const int green = (color >> 8) & 0xFF;
  const int blue = (color >> 16) & 0xFF;
  return DarkTextReads(red, green, blue) ? "0" : "16777215";
}

std::string ContrastColorName(const std::string& htmlColor) {
  std::string hex = htmlColor;
  // Padding on the left keeps the digits given as the lowest ones: "FF" becomes "0000FF", a blue
  // that sums to 29 and answers "White". An empty text is not padded; its three pairs then read as
  // 0, which is also "White".
  if (!hex.empty() && hex.size() < 6) hex = std::string(6 - hex.size(), '0') + hex;
  // The bounds test keeps substr from throwing when the text ends before the pair. Digits after
  // the sixth are not looked at.
  auto pair = [&](size_t at) { return at < hex.size() ? hex.substr(at, 2) : std::string(); };
  return DarkTextReads(HexPair(pair(0)), HexPair(pair(2)), HexPair(pair(4))) ? "Black" : "White";
}

int32_t TwipsToPixels(Program& p, long twips, long vertical) {
  try {
    const ui::Driver& d = p.Driver();
    const int perPixel = vertical != 0 ? d.TwipsPerPixelY() : d.TwipsPerPixelX();
    // This also keeps the division below from dividing by zero.
    if (perPixel <= 0) return 0;
    // Dots per inch are 1,440 twips over the twips a pixel takes.
    const double dpi = 1440.0 / perPixel;
    // At 15 twips a pixel the resolution is 96 dots per inch, so 100 twips are 6.67 pixels and
    // answer 7.
    return static_cast<int32_t>(std::nearbyint(twips / 1440.0 * dpi));
  } catch (...) {
    return 0;
  }
}

void SetDropWidth(ui::ComboBox& combo, int pixels) {
  combo.SetDropWidth(pixels);
}

bool SetTopmost(ui::Form& form, bool topmost) {
  // There is no path that answers false; true only says that the call came back.
  form.SetTopmost(topmost);
  return true;
}

void SplashOnTop(Program& p) {
  Guard(p, [&] { SetTopmost(p.Form<frmWOSplash>(), true); });
}

void PrintRotated(ui::PictureBox& surface, const std::string& text, double x, double y,
                  const std::string& face, int height, int weight, int escapement, bool italic,
                  bool underline, bool strikeOut) {
  ui::Font font;
  font.Name = face;
  // The height is a cell height in pixels; a point is 20 twips.
  const int perPixel = surface.Parent() ? surface.Parent()->GetDriver().TwipsPerPixelY() : 15;
  // The sign of the height is dropped, so 16 and -16 give the same font: at 15 twips a pixel, 16 *
  // 15 / 20 = 12 points. A surface without a parent form is taken to have 15.
  font.Size = std::abs(height) * perPixel / 20.0;
  // The font knows only bold or not, so the weight is cut at 600: 500 prints as normal, 700 as
  // bold.
  font.Bold = weight >= 600;
  font.Italic = italic;
  font.Underline = underline;
  font.Strikethrough = strikeOut;
  surface.SetCurrentX(x);
  surface.SetCurrentY(y);
  surface.TextOut(x, y, text, font, escapement);
}

std::string GetUNCPath(const std::string& drive) {
  try {
    // Any exception from the host becomes "~", so callers test one value and need no handler of
    // their own.
    return host::GetUNCPath(drive);
  } catch (...) {
    return "~";
  }
}

std::string TodayText(Program& p) {
  return WorkstationDate(p, vb::Today());
}

std::string WorkstationDate(Program& p, vb::Date date) {
  // MonthFirst alone decides the order here; the host's DateFmt plays no part, unlike in
  // ShownStoredDate.
  return vb::Format(vb::Variant(date), p.MonthFirst ? "mm/dd/yyyy" : "dd/mm/yyyy");
}

std::optional<vb::Date> StoredDate(std::string_view stored) {
  const std::string t = vb::Trim(stored);
  if (t.empty()) return std::nullopt;
  return vb::ParseDate(t, vb::DateOrder::MonthFirst);
}

std::optional<vb::Date> ShownDateText(Program& p, std::string_view text) {
  // Only the first letter of the format counts, in either case: "dd/mm/yyyy" reads day first and
  // "yyyy-mm-dd" year first. An empty format, or one that starts with anything else, stays month
  // first.
  const std::string format = vb::UCase(vb::Trim(p.Flags.DateFmt));
  vb::DateOrder order = vb::DateOrder::MonthFirst;
  if (!format.empty() && format[0] == 'D') order = vb::DateOrder::DayFirst;
  if (!format.empty() && format[0] == 'Y') order = vb::DateOrder::YearFirst;
  const std::string t = vb::Trim(text);
  if (t.empty()) return std::nullopt;
  return vb::ParseDate(t, order);
}

std::optional<vb::Date> ColumnDate(std::string_view text) {
  // The stored form has to be tried first. The second parse is given no order, so a stored
  // month-first text that reached it could have its day and month exchanged.
  if (const std::optional<vb::Date> stored = jet::ReadStoredDate(text)) return stored;
  return vb::ParseDate(vb::Trim(text));
}

std::string ShownStoredDate(Program& p, std::string_view stored) {
  const std::optional<vb::Date> d = StoredDate(stored);
  if (!d) return vb::Trim(stored);
  return vb::Format(vb::Variant(*d), p.Flags.DateFmt);
}

std::string OpenHostCalendar(Program& p, const std::string& date, bool pick) {
  std::unique_ptr<host::HostLibrary> lib =
      p.Automation().CreateObjectAs<host::HostLibrary>(host::kHostLibraryProgId);
  // The tag, format, click mode and date are all handed over before qLoadCal, which opens the
  // calendar with them and returns its answer. Nothing is caught here, and the library object is
  // released on return or when a call throws.
  lib->BSLMS(p.Profile().constants.accessTag);
  lib->setDTFormat(p.Flags.DateFmt);
  // The flag is the reverse of pick: 1 turns picking off.
  lib->NoClick(pick ? 0 : 1);
  lib->CurDate(date);
  return lib->qLoadCal(p.Flags.CalStyle == 1 ? 3 : 2);
}

}  // namespace core
