// What the layout check measures of a control's text: how a caption wraps
// and whether it shows whole, a grid's headings and rows, a text box's
// lines, a chart's axis labels, and where a bar of colour puts its caption.
// Sizes come from the driver's text metrics, in twips; `px` is twips per
// pixel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Control;
class Driver;
class FlexGrid;
struct Font;

namespace layout_text {

// The rows a caption takes when wrapped at word boundaries into `width`;
// 0 when a single word is wider than the width.
int WrappedRows(const Driver& d, const Font& font, std::string_view text, double width);

// The width of a caption's widest line.
double WidestLine(const Driver& d, const Font& font, std::string_view text);

// The width a control takes on screen, in twips: from the pixel its left
// edge falls on to the one its right edge does.
int ShownWidth(const Control& c, int px);

// Why a control's caption does not show whole; empty when it does.
std::string CaptionTrouble(const Control& c, const Driver& d, int px);

// The headings of a grid's fixed rows that its columns cut: "its heading
// \"Occurrences\" is wider than its column". A heading merged across
// columns has their widths together; one the grid wraps has the lines its
// row's height gives it.
std::vector<std::string> CutHeadings(const FlexGrid& g, const Driver& d, int px);

// Why a grid whose rows scroll shows too few of them at a time: fewer than
// five while it holds more, or while it holds none yet (its rows come
// with what the window finds). Empty when it shows enough.
std::string FewRows(const FlexGrid& g);

// Why a text box of several lines that scrolls them shows fewer than
// three at a time; "" when it shows enough.
std::string FewLines(const Control& c, const Driver& d, int px);

// Why a chart's value axis reads badly: its labels mix numbers of decimals
// ("1386.92", "882.583", "756.5"), as the driver shows them. "" when each
// axis keeps to one.
std::string MixedPrecisions(const Control& c, const Driver& d);

// Why the caption of a bar of colour, one line, does not stand in the bar's
// middle where the driver draws it: the room above it and below it differ
// by more than two pixels. "" when it does.
std::string OffMiddle(const Control& c, const Driver& d, int px);

}  // namespace layout_text
}  // namespace ui
