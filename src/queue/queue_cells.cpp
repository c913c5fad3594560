// The rules of the queue's cells.
#include "queue/queue_cells.h"

#include <cmath>
#include <cstdio>

#include "core/helpers.h"
#include "core/settings.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace queue {

namespace {

using ui::kBlack;
using ui::kBlue;
using ui::kRed;
using ui::kWhite;
using ui::kYellow;

// Turns the stored values of an order into the text, colours and font of single grid cells. The
// entry chosen in the format list becomes a ListFormat, which then selects the header and, for the
// two date formats, the blanks before the delta in DateCellText. Colours kept as text pass through
// ColorNumber, where a number outside 0 to 0xFFFFFF becomes 0, the value CellLook reads as the
// grid's own colour. Nothing is remembered between calls, so they need no particular order.
ui::Color ColorNumber(const std::string& text) {
  const double v = vb::Val(text);
  return v >= 0 && v <= 0xFFFFFF ? static_cast<ui::Color>(v) : 0;
}

// The blanks (and sign) between a date and its delta: they differ by
// format, date order and unit, so that the columns line up as they did.
std::string DeltaSeparator(ListFormat f, bool monthFirst, bool inWeeks, int64_t n) {
  // The plus sign is written here because std::to_string gives none; a negative delta brings its
  // own minus.
  if (n > 0) return "   +";
  const bool dayFirstWeeks = !monthFirst && inWeeks;
  // Only a negative due-date delta has three blanks in both date orders. Zero, and a negative
  // schedule delta, take three for day-first weeks and four otherwise.
  if (f == ListFormat::DueDate && n < 0) return "   ";
  return dayFirstWeeks ? "   " : "    ";
}

}  // namespace

ListFormat ListFormatOf(const std::string& entry) {
  struct Entry {
    const char* text;
    ListFormat format;
  };
  static const Entry kFormats[] = {
      {"WORK ORDER NUMBER & DUE DATE", ListFormat::DueDate},
      {"WORK ORDER NUMBER & SCHEDULE DATE", ListFormat::ScheduleDate},
      {"WORK ORDER NUMBER & ITEM", ListFormat::Item},
      {"WORK ORDER NUMBER & DESCRIPTION", ListFormat::Description},
      {"WORK ORDER NUMBER & TASK TYPE", ListFormat::TaskType},
      {"WORK ORDER NUMBER & MULTI-ITEM TASKS", ListFormat::MultiItem},
  };
  // No trimming or case folding: an entry that differs by one blank ends as None, whose header is
  // empty.
  for (const Entry& e : kFormats) {
    if (entry == e.text) return e.format;
  }
  return ListFormat::None;
}

bool IsDateFormat(ListFormat f) {
  return f == ListFormat::DueDate || f == ListFormat::ScheduleDate;
}

std::string FormatHeader(ListFormat f, bool deltaShown, bool inWeeks) {
  const std::string unit = inWeeks ? " (#w)" : " (#d)";
  switch (f) {
    case ListFormat::DueDate:
      return deltaShown ? "Date Due" + unit : "Date Due";
    case ListFormat::ScheduleDate:
      return deltaShown ? "Schedule Date" + unit : "Schedule Date";
    case ListFormat::Item:
      return "Item";
    case ListFormat::Description:
      return "Task Description";
    case ListFormat::TaskType:
      return "Task Type";
    case ListFormat::MultiItem:
      return "Multi-Item Task";
    case ListFormat::None:
      break;
  }
  return {};
}

DateStyle::DateStyle(const std::string& dateFmt, bool monthFirst, bool dateNoSlash, bool deltaShown,
                     bool inWeeks)
    : pattern(dateFmt),
      monthFirst(monthFirst),
      dateNoSlash(dateNoSlash),
      deltaShown(deltaShown),
      inWeeks(inWeeks) {}

std::string DateCellText(std::optional<vb::Date> date, vb::Date today, ListFormat f,
                         const DateStyle& style) {
  if (!date) return {};
  std::string text;
  if (style.monthFirst) {
    text = style.pattern.Apply(vb::Variant(*date));
  } else {
    // Day, month and year of the stored date, whatever DateFmt says.
    char buf[16];
    // 5 March 2024 gives "05/03/2024", or "05-03-2024" with dateNoSlash: ten characters and the
    // terminator, within the 16 of buf.
    const char sep = style.dateNoSlash ? '-' : '/';
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", vb::Day(*date), sep, vb::Month(*date), sep,
                  vb::Year(*date));
    text = buf;
  }
  if (!style.deltaShown) return text;
  // Counted from today to the date, so a future date is positive and a past one negative.
  int64_t n = vb::DateDiff("d", today, *date);
  // Ten days late gives -1 and six days late gives 0. DeltaSeparator gets the divided number, so
  // the second case is spaced as a zero, not as a negative.
  if (style.inWeeks) n /= 7;  // whole weeks, cut toward zero
  return text + DeltaSeparator(f, style.monthFirst, style.inWeeks, n) + std::to_string(n);
}

std::optional<StatusGlyph> StatusGlyphOf(const std::string& wStat) {
  struct Entry {
    const char* status;
    const char* text;
    CellLook look;
  };
  // An empty status has an entry of its own, a blank on white, so it differs from an unlisted
  // status such as "Q", which gives nullopt. Looks that stop after two colours keep CellLook's
  // defaults: not bold, size unchanged.
  static const Entry kGlyphs[] = {
      {"", " ", {kWhite, kBlack}},
      {">", ">", {kWhite, kBlack, false, 11}},
      {"C", "C", {ui::RGB(0, 253, 143), kBlack}},
      {"P", "P", {kWhite, kBlue}},
      {"H", "H", {ui::RGB(200, 0, 0), kWhite}},
      {"F", "F", {ui::RGB(100, 100, 100), kWhite}},
      {"W", "W", {kYellow, ui::RGB(100, 0, 0), true, 7}},
      {"M", "M", {ui::RGB(255, 160, 0), ui::RGB(150, 0, 0)}},
      {"K", "K", {ui::RGB(215, 0, 193), kWhite}},
      {"R", "R", {kBlue, kYellow}},
      {"A", "A", {ui::RGB(0, 125, 0), kYellow}},
      {"D", "D", {ui::RGB(1, 1, 1), kRed}},
      {"N", "N", {ui::RGB(0, 213, 206), kBlack}},
  };
  const std::string s = vb::Trim(wStat);
  for (const Entry& e : kGlyphs) {
    if (s == e.status) return StatusGlyph{e.text, e.look};
  }
  return std::nullopt;
}

Completion CompletionOf(const std::string& estTime, const std::string& cmpMin) {
  const double estimate = vb::Val(estTime);
  // 45 minutes worked on an estimate of 60 give 75. An estimate of zero, below zero or without a
  // leading number gives 0 instead of a division by zero.
  double value = estimate > 0 ? 100 * vb::Val(cmpMin) / estimate : 0;
  // The cap also catches infinity and NaN, which could not be converted to long long below.
  if (!std::isfinite(value) || value > 999) value = 999;
  Completion c;
  c.value = value;
  // Both flags test the unrounded value: 99.6 reads "100%" but is not done, and 100.4 reads "100%"
  // but is over.
  c.done = value == 100;
  c.over = value > 100;
  // nearbyint rounds a half to the even neighbour (the default rounding).
  c.text = std::to_string(static_cast<long long>(std::nearbyint(value))) + "%";
  return c;
}

CellLook DueShadeOf(std::optional<int64_t> daysToDue, int onTimeVar) {
  if (!daysToDue) return {kWhite, kBlack};
  const int64_t d = *daysToDue;
  // Today is tested first because the on-time range below includes it. With onTimeVar 3, days -3
  // to 3 except 0 are grey, -4 is dark and 4 is plain white.
  if (d == 0) return {kYellow, ui::RGB(0, 0, 200), true};
  if (d >= -onTimeVar && d <= onTimeVar) return {ui::RGB(220, 220, 220), kBlack};
  if (d < 0) return {ui::RGB(80, 80, 80), kWhite, true};
  return {kWhite, kBlack};
}

ui::Color PriorityColor(const core::Settings& s, const std::string& priority) {
  // Only the order's text is trimmed; the names in the settings are compared as they stand. A
  // priority that matches none of the three names tested gets the normal colour.
  const std::string p = vb::Trim(priority);
  if (p == s.PriorityName1) return ColorNumber(s.ColorEmergency);
  if (p == s.PriorityName4) return ColorNumber(s.ColorLow);
  if (p == s.PriorityName2) return ColorNumber(s.ColorHigh);
  return ColorNumber(s.ColorNormal);
}

ui::Color ContrastOf(ui::Color back) {
  // ContrastColor works on colour numbers written as decimal text, hence the conversion on the way
  // in and out.
  return ColorNumber(core::ContrastColor(std::to_string(back)));
}

}  // namespace queue
