// Small routines that many windows share: preference variables, a readable
// text colour for a coloured background, twips to pixels, wide drop-down
// lists, topmost windows, rotated text, network paths and the host's
// calendar. None keeps state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "vb/datetime.h"

namespace ui {
class ComboBox;
class Form;
class PictureBox;
}  // namespace ui

namespace core {

class Program;

// Resolves the first token "->{NAME}" of `text`: every occurrence of that
// token is replaced by the trimmed PrefVal of NAME in QTASKS' PrefVar (a
// grave accent turned back into an apostrophe), and the whole text is
// returned. A name PrefVar lacks, or a failing read, makes the token vanish;
// a text without "->{" answers "&E". Callers with several tokens call again
// while the text still holds one.
std::string ResolvePrefVar(Program& p, const std::string& text);

// The text colour to use on a background colour given as a decimal colour
// value (red in the low byte): "0" (black) when 0.299 R + 0.587 G + 0.114 B
// is above 140, else "16777215" (white). A value that cannot be read
// answers white.
std::string ContrastColor(const std::string& colorValue);
// The same for an HTML colour of up to six hexadecimal digits without "#"
// (padded on the left with zeros): "Black" or "White".
std::string ContrastColorName(const std::string& htmlColor);

// A length in twips as whole pixels of the screen, vertical when `vertical`
// is not 0; halves round to the even neighbour; 0 when it cannot be told.
int32_t TwipsToPixels(Program& p, long twips, long vertical);
// Lets the open list of a combo box be wider than the box.
void SetDropWidth(ui::ComboBox& combo, int pixels);
// Keeps a window above all others (or puts it back among them) without
// moving or sizing it. Answers true when it was done.
bool SetTopmost(ui::Form& form, bool topmost);
// Keeps the busy bar frmWOSplash above the other windows.
void SplashOnTop(Program& p);

// Writes `text` at (x, y) of a drawing surface (in its scale) in a font made
// from the face, the height in pixels, the weight (400 normal, 700 bold),
// and the escapement in tenths of a degree counter-clockwise.
void PrintRotated(ui::PictureBox& surface, const std::string& text, double x, double y,
                  const std::string& face, int height, int weight, int escapement, bool italic,
                  bool underline, bool strikeOut);

// The network path of a drive given as "X:", or "~" when it is not a
// connected network drive.
std::string GetUNCPath(const std::string& drive);

// Today in the workstation's date order ("mm/dd/yyyy" or "dd/mm/yyyy").
std::string TodayText(Program& p);
// A date in the workstation's date order, as CDate and the host's calendar
// read it.
std::string WorkstationDate(Program& p, vb::Date date);

// Stored dates are texts "MM/DD/YYYY", read month first whatever the
// workstation's order. A stored text as a date; nullopt when it is blank or
// no date.
std::optional<vb::Date> StoredDate(std::string_view stored);
// A date text of a column whose texts are not all of one form (the
// activity log's stamps), read as the SQL functions read one: the stored
// form as the day it was stored (jet::ReadStoredDate), any other text in
// the workstation's order. nullopt when it is no date.
std::optional<vb::Date> ColumnDate(std::string_view text);
// A stored date in the host's display format (DateFmt); a text that is no
// date is shown as stored, trimmed.
std::string ShownStoredDate(Program& p, std::string_view stored);
// A date as a window shows it or a user types it, in the order of the host's
// display format (DateFmt: month, day or year first); nullopt when it is
// blank or no date.
std::optional<vb::Date> ShownDateText(Program& p, std::string_view text);
// Opens the host library's calendar on `date` (in the workstation's date
// order). With `pick` the user may pick a date, which it answers ("" when
// none); otherwise the calendar only shows it. Throws when the library
// fails: callers run it under Retry with CalendarFailure.
std::string OpenHostCalendar(Program& p, const std::string& date, bool pick);
constexpr Failure CalendarFailure(const char* code) {
  return {code, "DLL Call Failure",
          "Could not invoke calendar. \r\nEnsure you are using the latest version of the Qivo "
          "DLL."};
}

}  // namespace core
