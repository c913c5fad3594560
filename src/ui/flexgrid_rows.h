// Internal to the flex grid's sources: how a row and a formatted cell are
// kept, and the helpers both source files use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/flexgrid.h"

namespace ui {

struct FlexGrid::CellFormat {
  enum : uint16_t {
    kBack = 1,
    kFore = 2,
    kBold = 4,
    kItalic = 8,
    kUnderline = 16,
    kStrike = 32,
    kName = 64,
    kSize = 128,
    kAlign = 256,
    kPicAlign = 512,
  };
  uint16_t set = 0;
  uint8_t fontBits = 0;  // the value of each k... font flag that is set, same bits
  int8_t align = 0;
  int8_t picAlign = 0;
  uint16_t fontName = 0;  // index into fontNames_
  uint16_t picture = 0;   // index into pictures_, 0 = none
  float fontSize = 0;
  Color back = 0, fore = 0;

  bool Has(uint16_t bit) const { return (set & bit) != 0; }
  void SetFlag(uint16_t bit, bool on) {
    set |= bit;
    fontBits = static_cast<uint8_t>(on ? (fontBits | (bit >> 2)) : (fontBits & ~(bit >> 2)));
  }
  bool Flag(uint16_t bit) const { return (fontBits & (bit >> 2)) != 0; }
};

struct FlexGrid::RowInfo {
  std::vector<CellFormat> fmt;  // empty, or one per column
  long data = 0;
  long height = -1;
  bool merge = false;
};

namespace flexgrid_detail {

// Throws vb::Error with the grid as its source.
[[noreturn]] void Raise(long number, const char* description);
[[noreturn]] inline void BadValue() {
  Raise(380, "Invalid property value");
}
inline bool ValidAlignment(int a) {
  return a >= flexAlignLeftTop && a <= flexAlignGeneral;
}
// Whether a cell's text is a number (as IsNumeric), and its value.
bool ReadsAsNumber(std::string_view text, double& value);

}  // namespace flexgrid_detail
}  // namespace ui
