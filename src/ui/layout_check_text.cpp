// The text measurements of the layout check (layout_check_text.h).
#include "ui/layout_check_text.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/driver.h"
#include "ui/flexgrid.h"
#include "ui/utf8.h"
#include "ui/window_commands.h"

namespace ui::layout_text {

// Measures text with the driver's font metrics and words what is wrong as a phrase that can follow
// a control's name; an empty result means nothing to report. WrappedRows and WidestLine do the
// measuring for the caption and heading checks, in twips, with small allowances in pixels.
// WrappedRows fills each row with words until the next one no longer fits: words of 40, 50 and 30
// with a space of 5 in a width of 100 give 95 on the first row and 30 on a second. Its 0 means a
// word that cannot fit, so callers test for it before they multiply by a line height.
int WrappedRows(const Driver& d, const Font& font, std::string_view text, double width) {
  int rows = 0;
  for (std::string_view line : utf8::SplitLines(text)) {
    ++rows;
    double used = 0;
    size_t at = 0;
    // The bound includes the line's size, so an empty line or a trailing space gives one last
    // empty word of width 0 and the loop still ends.
    while (at <= line.size()) {
      size_t end = line.find(' ', at);
      if (end == std::string_view::npos) end = line.size();
      const std::string_view word = line.substr(at, end - at);
      const double w = d.TextWidth(font, word);
      if (w > width) return 0;
      // A space counts only after something on the row, so spaces that start a line take no width
      // here.
      const double space = used > 0 ? d.TextWidth(font, " ") : 0;
      if (used > 0 && used + space + w > width) {
        ++rows;
        used = w;
      } else {
        used += space + w;
      }
      at = end + 1;
    }
  }
  return std::max(rows, 1);
}

// Measures each line by itself without wrapping, so a caption with its own line breaks is as wide
// as its longest line, not as their sum.
double WidestLine(const Driver& d, const Font& font, std::string_view text) {
  double widest = 0;
  for (std::string_view line : utf8::SplitLines(text))
    widest = std::max(widest, d.TextWidth(font, line));
  return widest;
}

// Both edges are rounded to pixels before subtracting, so the result can differ from the rounded
// width. With px 15, Left 100 and Width 100, the edges fall on pixels 7 and 13, which gives 6
// pixels or 90 twips, although 100 twips alone would round to 7 pixels.
int ShownWidth(const Control& c, int px) {
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  return (pixel(c.Left() + c.Width()) - pixel(c.Left())) * px;
}

// Tries the control's type against label, button, check box or option, then frame, and returns the
// first trouble found. A control of another type gives an empty string.
std::string CaptionTrouble(const Control& c, const Driver& d, int px) {
  const Font& font = c.GetFont();
  const double lineHeight = d.TextHeight(font);
  const double slack = 3 * px;  // the descent of the last line may be cut
  // One pixel of overrun is let pass, and the wrapping calls for buttons and boxes add the same
  // pixel to their room, so both tests agree on what fits.
  auto tooNarrow = [&](const std::string& text, double room) {
    return WidestLine(d, font, text) > room + px;
  };
  if (const auto* l = dynamic_cast<const Label*>(&c)) {
    const std::string text = l->UseMnemonic() ? StripAccessKeys(l->Caption()) : l->Caption();
    // A caption of nothing but spaces and line breaks has no letters that could be cut.
    if (text.find_first_not_of(" \r\n") == std::string::npos) return {};
    // The border takes two pixels on each side, and frame is subtracted twice from the width and
    // from the height.
    const int frame = l->BorderStyle() ? 2 * px : 0;
    const double room = c.Width() - 2 * frame;
    // One that keeps to one line shortens its caption to the width.
    if (l->OneLine()) {
      if (lineHeight > c.Height() - 2 * frame + slack)
        return "its caption is taller than the label";
      return {};
    }
    // The screen wraps a caption that is too wide, unless the label sizes
    // itself to its one line: as soon as a line is wider than the pixels
    // the label is given, by any fraction of one.
    const bool wraps = !(l->AutoSize() && !l->WordWrap());
    // A wrapping label gets its exact width in whole screen pixels without the extra pixel, since
    // the screen breaks the line at the smallest overrun.
    const int rows = WrappedRows(d, font, text, wraps ? ShownWidth(c, px) - 2 * frame : room + px);
    if (rows == 0) return "a word of its caption is wider than the label";
    // With px 15, a line height of 195 and a borderless label 390 high, the limit is 435 with the
    // slack: two rows take 390 and pass, three take 585 and are reported as having room for 2.
    if (rows * lineHeight > c.Height() - 2 * frame + slack)
      return "its caption needs " + std::to_string(rows) + " line(s) and the label has room for " +
             std::to_string(static_cast<int>((c.Height() - 2 * frame + slack) / lineHeight));
    return {};
  }
  if (const auto* b = dynamic_cast<const CommandButton*>(&c)) {
    const std::string text = StripAccessKeys(b->Caption());
    // A button of style 1 with a picture is left out, whatever its caption.
    if (text.empty() || (b->Style() == 1 && b->GetPicture())) return {};
    // A caption too wide for one line is broken at spaces when the button
    // is tall enough for all the lines.
    const double room = c.Width() - 6 * px;
    int rows = 1;
    if (tooNarrow(text, room)) {
      rows = WrappedRows(d, font, text, room + px);
      // Wrapped rows must fit without the slack, which is stricter than the test further down;
      // that later test therefore decides only for a caption that was not wrapped.
      if (rows == 0 || rows * lineHeight > c.Height() - 2 * px)
        return "its caption is wider than the button";
    }
    if (rows * lineHeight > c.Height() - 2 * px + slack)
      return "its caption is taller than the button";
    return {};
  }
  std::string caption;
  if (const auto* k = dynamic_cast<const CheckBox*>(&c)) caption = k->Caption();
  if (const auto* o = dynamic_cast<const OptionButton*>(&c)) caption = o->Caption();
  if (!caption.empty()) {
    // The box or circle and its gap come before the caption, which is
    // broken at spaces when the control is tall enough for all the lines.
    const std::string text = StripAccessKeys(caption);
    const double room = c.Width() - kCaptionIndentTwips;
    int rows = 1;
    if (tooNarrow(text, room)) {
      rows = WrappedRows(d, font, text, room + px);
      if (rows == 0 || rows * lineHeight > c.Height() - 2 * px)
        return "its caption is wider than the control";
    }
    if (rows * lineHeight > c.Height() + slack) return "its caption is taller than the control";
    return {};
  }
  // A frame's caption is checked for width alone, with twelve pixels of the width kept back.
  if (const auto* fr = dynamic_cast<const Frame*>(&c)) {
    const std::string text = StripAccessKeys(fr->Caption());
    if (!text.empty() && tooNarrow(text, c.Width() - 12 * px))
      return "its caption is wider than the frame";
  }
  return {};
}

// Goes through the visible fixed rows and reports a heading only when it fits neither on its own
// lines nor, in a grid that wraps, in the lines its row's height allows.
std::vector<std::string> CutHeadings(const FlexGrid& g, const Driver& d, int px) {
  std::vector<std::string> out;
  for (long r = 0; r < g.FixedRows() && r < g.Rows(); ++r) {
    if (g.RowHeight(r) <= 0) continue;
    for (long col = 0; col < g.Cols(); ++col) {
      const std::string_view text = g.TextMatrixView(r, col);
      const CellRange merged = g.MergedRange(r, col);
      // A merged heading is measured once, at its first column, and skipped at the others. One
      // across columns 600 and 900 wide is measured at the first of them against 1500.
      if (text.find_first_not_of(' ') == std::string_view::npos || merged.col1 != col) continue;
      long width = 0;
      // A negative column width counts as 0, so it cannot take room from the other columns of the
      // merge.
      for (long c = merged.col1; c <= merged.col2; ++c) width += std::max(0L, g.ColWidth(c));
      if (width <= 0) continue;
      const Font font = g.StyleAt(r, col).font;
      const double room = width - FlexGrid::kCellInsetPixels * px + px;
      if (WidestLine(d, font, text) <= room) continue;
      // 0 rows stands both for a grid that does not wrap and for a word too wide for the column;
      // either way the heading is reported.
      const int rows = g.WordWrap() ? WrappedRows(d, font, text, room) : 0;
      if (rows > 0 && rows * d.TextHeight(font) <= g.RowHeight(r) + 3 * px) continue;
      out.push_back("its heading \"" + std::string(text) + "\" is wider than its column");
    }
  }
  return out;
}

// A grid whose rows scroll shows at least this many at a time.
constexpr long kFewestRows = 5;

// Takes the fixed rows off the client height and divides the rest by the height of one scrolling
// row. With 1400 of height, a fixed row of 240 and rows of 240, 1160 / 240 shows 4 rows.
std::string FewRows(const FlexGrid& g) {
  if (!(g.ScrollBars() & flexScrollBarVertical) || g.Rows() == 0) return {};
  long room = g.ClientHeight();
  for (long r = 0; r < g.FixedRows() && r < g.Rows(); ++r) room -= std::max(0L, g.RowHeight(r));
  // The first scrolling row stands for all of them; a grid with fixed rows alone lends the height
  // of its row 0.
  const long row = g.RowHeight(g.Rows() > g.FixedRows() ? g.FixedRows() : 0);
  if (row <= 0) return {};
  const long shown = std::max(0L, room / row);
  const long rows = g.Rows() - g.FixedRows();
  // With 4 rows shown, a grid holding 3 passes because nothing is out of view, while one holding
  // 10 or none yet is reported.
  if (shown >= kFewestRows || (rows > 0 && rows <= shown)) return {};
  return "shows only " + std::to_string(shown) + " row(s) at a time";
}

// A text box of several lines that scrolls shows at least this many at a
// time.
constexpr int kFewestLines = 3;

std::string FewLines(const Control& c, const Driver& d, int px) {
  const auto* box = dynamic_cast<const TextBox*>(&c);
  // The scroll bar setting is tested as a bit, so a box with both bars counts as scrolling too.
  if (!box || !box->MultiLine() || !(box->ScrollBars() & vbVertical)) return {};
  const double line = d.TextHeight(c.GetFont());
  if (line <= 0) return {};
  // Its frame and the margins inside it, two and four pixels each side.
  const int lines = static_cast<int>((c.Height() - 12 * px) / line);
  if (lines >= kFewestLines) return {};
  return "shows only " + std::to_string(lines) + " line(s) at a time";
}

// Collects the different numbers of decimals on each value axis and reports the first axis, left
// before right, that has more than one.
std::string MixedPrecisions(const Control& c, const Driver& d) {
  if (c.TypeName() != "MSChart") return {};
  for (int axis : {VtChAxisIdY, VtChAxisIdY2}) {
    std::set<size_t> decimals;
    std::string seen;
    for (const std::string& label : d.ValueAxisLabels(c, axis)) {
      const size_t point = label.find('.');
      // A label joins the message only when its number of decimals is new, so each precision is
      // quoted by one example. "756.5" has 5 characters with the point at 3, which gives 1
      // decimal; a label without a point counts as 0.
      if (decimals.insert(point == std::string::npos ? 0 : label.size() - point - 1).second)
        seen += (seen.empty() ? "\"" : ", \"") + label + "\"";
    }
    if (decimals.size() > 1)
      return std::string("its ") + (axis == VtChAxisIdY ? "left" : "right") +
             " axis mixes precisions: " + seen;
  }
  return {};
}

std::string OffMiddle(const Control& c, const Driver& d, int px) {
  const auto* l = dynamic_cast<const Label*>(&c);
  if (!l || !l->IsColourBar() || l->BorderStyle() != 0) return {};
  const std::string text = l->UseMnemonic() ? StripAccessKeys(l->Caption()) : l->Caption();
  // Blank captions, ones with line breaks and ones wider than the bar are passed over, as the
  // comparison below assumes one line that fits.
  if (text.find_first_not_of(' ') == std::string::npos ||
      text.find_first_of("\r\n") != std::string::npos ||
      d.TextWidth(c.GetFont(), text) > ShownWidth(c, px))
    return {};
  const auto pixel = [px](int twips) { return static_cast<int>(std::lround(double(twips) / px)); };
  const double height = (pixel(c.Top() + c.Height()) - pixel(c.Top())) * px;
  const double above = d.CaptionTop(c);
  const double below = height - above - d.TextHeight(c.GetFont());
  // With px 15, a bar 300 high, text 195 high and 15 above it, 90 is left below; the difference of
  // 75 exceeds 30, so the caption is said to stand at the top.
  if (std::abs(below - above) <= 2 * px) return {};
  return std::string("its caption stands at the ") + (above < below ? "top" : "bottom") +
         " of its bar, not in its middle";
}

}  // namespace ui::layout_text
