// The spreadsheet automation stand-in: an in-memory model of workbooks,
// written to .xlsx with libxlsxwriter by their save (excel_save.cpp).
#include "host/excel.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "host/shell.h"
#include "host/system.h"
#include "host/text.h"
#include "ui/driver.h"
#include "ui/export_file.h"
#include "ui/form.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace host::excel {

// Throws on every call. Callers rely on that: the range checks need no return after a failure, and
// the default branches of the alignment and weight switches leave `code` unset because nothing
// reads it afterwards.
void Fail(const std::string& what) {
  constexpr long kErrApplication = 1004;  // the application's own error number
  throw vb::Error(kErrApplication, what, "Excel.Application");
}

namespace {

// Restyle and SetValue make a stored cell for each position they fill, so this bounds the memory
// and time of one call.
constexpr size_t kMaxCellsPerCall = 2'000'000;

// Rows and columns are 1-based. Range's constructor passes both its corners through here, so the
// other methods can use a range's bounds without checking them again.
void CheckCell(long row, long column) {
  if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) {
    Fail("Application-defined or object-defined error");
  }
}

// A text that the spreadsheet reads as a number when it is assigned: digits
// with an optional sign, decimals and exponent, or with their thousands
// grouped by commas ("1,440.00", which also gives the cell the grouped
// format, so that it shows as written). A code padded with leading zeros
// ("0042", "005184") is not a number: it stays the text it is, zeros and
// all.
bool ReadsAsNumber(const std::string& text, double& value, std::string& format) {
  // The caller keeps the original text when this answers false, so the trimming affects only the
  // test and the number read. `format` is written only on success.
  std::string t = TrimBlanks(text);
  if (t.empty()) return false;
  size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  // At this point `plain` holds just the sign, so `whole` is the index of the first digit in `t`
  // and in `plain` alike.
  const size_t whole = i;
  std::string plain = t.substr(0, i);
  // `run` counts the digits since the last comma, `groups` the commas seen.
  size_t run = 0, groups = 0;
  while (i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == ',')) {
    if (t[i] == ',') {
      // A group separator follows one to three digits, then every three.
      if (run == 0 || run > 3 || (groups > 0 && run != 3)) return false;
      ++groups;
      run = 0;
    } else {
      plain += t[i];
      ++run;
    }
    ++i;
  }
  // The last group must be complete too: "1,440" ends with a run of 3, while "1,44" ends with 2
  // and stays text.
  if (groups > 0 && run != 3) return false;
  // Commas were not copied, so "-1,440" has become "-1440" with `whole` 1, which gives 4 digits.
  const size_t digits = plain.size() - whole;
  // One zero before the point is fine ("0", "0.5"); a zero followed by more whole digits marks a
  // code, also behind a sign or with commas ("-05", "0,123").
  if (digits > 1 && plain[whole] == '0') return false;
  // A digit is needed on at least one side of the point: ".5" and "5." are numbers, "." and "-"
  // are not.
  bool any = digits > 0;
  size_t decimals = 0;
  if (i < t.size() && t[i] == '.') {
    plain += t[i++];
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      plain += t[i++];
      ++decimals;
    }
    any = any || decimals > 0;
  }
  if (!any) return false;
  // Grouping and an exponent do not go together: for "1,000e3" this step is skipped, and the
  // leftover "e3" fails the end-of-text test below.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E') && groups == 0) {
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    bool expDigits = false;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j, expDigits = true;
    if (!expDigits) return false;
    plain += t.substr(i, j - i);
    i = j;
  }
  // Anything left over makes the whole a text, as in "12 kg" or "1.2.3".
  if (i != t.size()) return false;
  value = std::strtod(plain.c_str(), nullptr);
  // A number too large for a double, such as "1e999", converts to infinity and so stays text.
  if (!std::isfinite(value)) return false;
  format.clear();
  // The format repeats the decimals as written: "1,440.00" gives "#,##0.00" and "1,440" gives
  // "#,##0". Ungrouped numbers suggest no format.
  if (groups > 0) format = decimals > 0 ? "#,##0." + std::string(decimals, '0') : "#,##0";
  return true;
}

// What a cell holds after the spreadsheet's assignment rules, and the
// number format the assignment gives a cell that has none ("" for none).
struct Assigned {
  vb::Variant value;
  std::string format;
};
// Reduces any value to the few kinds a cell stores: Empty, String, Boolean, Date or Double.
// ShownText is written for just these kinds.
Assigned CellValue(const vb::Variant& v) {
  switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      return {};
    case vb::VarType::String: {
      const std::string& s = v.asString();
      // Tested before the number reading, so "'123" is stored as the text "123". Only one
      // apostrophe is taken off.
      if (!s.empty() && s.front() == '\'') return {vb::Variant(s.substr(1)), {}};
      Assigned out;
      double number;
      if (ReadsAsNumber(s, number, out.format)) {
        out.value = vb::Variant(number);
      } else {
        out.value = v;
      }
      return out;
    }
    case vb::VarType::Boolean:
    case vb::VarType::Date:
      return {v, {}};
    default:
      // The remaining numeric kinds all become Double here; a value that CDbl cannot convert
      // raises its error before SetValue has touched a cell.
      return {vb::Variant(vb::CDbl(v)), {}};
  }
}

// Parses "A1" / "$A$1" into row and column; "A" alone gives row 0, "7"
// alone column 0.
bool ParseCellRef(std::string_view ref, long& row, long& column) {
  // Dollar signs are dropped wherever they stand, so "$B$2" and "B2" read the same.
  std::string s;
  for (char c : ref) {
    if (c != '$') s += c;
  }
  size_t i = 0;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
  std::string letters = s.substr(0, i);
  std::string digits = s.substr(i);
  if (letters.empty() && digits.empty()) return false;
  for (char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  column = letters.empty() ? 0 : ColumnNumber(letters);
  // ColumnNumber answers 0 for letters that name no column. Without this test that 0 would be
  // taken for "no column given", and a bad reference could pass as a whole row.
  if (!letters.empty() && column == 0) return false;
  row = 0;
  if (!digits.empty()) {
    // The length limit keeps std::stol from throwing on a long run of digits. A written row 0 is
    // refused below, so row 0 in the result means that none was given.
    if (digits.size() > 7) return false;
    row = std::stol(digits);
    if (row < 1 || row > kMaxRows) return false;
  }
  return true;
}

// The text a cell shows, for fitting column widths.
std::string ShownText(const CellView& cell, const std::string& dateFormat) {
  const std::string& format = cell.style->numberFormat;
  switch (cell.type) {
    case vb::VarType::String:
      return std::string(cell.text);
    case vb::VarType::Boolean:
      return cell.number != 0 ? "TRUE" : "FALSE";
    case vb::VarType::Date:
      return vb::Format(cell.Value(), format.empty() ? dateFormat : format);
    case vb::VarType::Double:
      // "General" and "@" are no pattern to format a number by, so such cells are measured by the
      // plain conversion, like cells without a format.
      if (!format.empty() && format != "General" && format != "@")
        return vb::Format(cell.Value(), format);
      return vb::NumberToString(cell.number, 11);
    default:
      return "";
  }
}

// Estimates a width from the longest line, scaled by font size against 11 points and widened for
// bold. Ten characters in bold 22 points give 10 * 22 / 11 * 1.1 + 1 = 23.
double FittedWidth(const CellView& cell, const std::string& dateFormat) {
  std::string shown;
  // A text is measured in place, without a copy. For other kinds the view points into `shown`,
  // which therefore has to live as long as `text`.
  std::string_view text = cell.text;
  if (cell.type != vb::VarType::String) {
    shown = ShownText(cell, dateFormat);
    text = shown;
  }
  size_t longest = 0;
  size_t start = 0;
  // Each turn measures one line. The last line sets `end` to the text's size, so `start` moves one
  // past it and the loop ends, for an empty text as well.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    longest = std::max(longest, CountChars(text.substr(start, end - start)));
    start = end + 1;
  }
  // Zero tells AutoFit that there is nothing to fit; the margin added below would otherwise shrink
  // a column of blank cells to a width of 1.
  if (longest == 0) return 0;
  const CellStyle& style = *cell.style;
  double size = style.fontSize > 0 ? style.fontSize : 11;
  double width = static_cast<double>(longest) * size / 11.0 * (style.bold ? 1.1 : 1.0) + 1.0;
  // 255 is also the widest that SetColumnWidth accepts.
  return std::min(width, 255.0);
}

}  // namespace

std::string ColumnLetters(long column) {
  std::string s;
  while (column > 0) {
    // There is no letter for zero, hence the column - 1 in both steps. Column 28 gives r = 1, "B",
    // then 27 / 26 = 1, "A": "AB". Zero or less gives an empty text.
    long r = (column - 1) % 26;
    s.insert(s.begin(), static_cast<char>('A' + r));
    column = (column - 1) / 26;
  }
  return s;
}

long ColumnNumber(std::string_view letters) {
  // Three letters at most also keep the sum below far from overflowing.
  if (letters.empty() || letters.size() > 3) return 0;
  long n = 0;
  for (char c : letters) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u < 'A' || u > 'Z') return 0;
    // The reverse of ColumnLetters, in either case of letters: "ab" gives 1, then 1 * 26 + 2 = 28.
    n = n * 26 + (u - 'A' + 1);
  }
  return n <= kMaxColumns ? n : 0;
}

// --- Range ---

Range::Range(Worksheet* sheet, long row1, long column1, long row2, long column2)
    : sheet_(sheet),
      row1_(std::min(row1, row2)),
      column1_(std::min(column1, column2)),
      row2_(std::max(row1, row2)),
      column2_(std::max(column1, column2)) {
  // The corners are already in order here, since the initialisers sort rows and columns
  // separately; "C4:A1" thus makes the same range as "A1:C4".
  CheckCell(row1_, column1_);
  CheckCell(row2_, column2_);
}

// All style setters come through here with a `change` that sets one property. Whole columns and
// rows record it once per column or row, instead of making every cell; smaller ranges make and
// change each cell.
template <class F>
void Range::Restyle(F change) const {
  bool wholeColumns = row1_ == 1 && row2_ == kMaxRows;
  bool wholeRows = column1_ == 1 && column2_ == kMaxColumns;
  if (wholeColumns || wholeRows) {
    // A range that covers the whole sheet is both; it is then recorded by column.
    for (long i = wholeColumns ? column1_ : row1_; i <= (wholeColumns ? column2_ : row2_); ++i) {
      change(wholeColumns ? sheet_->columnStyles_[i] : sheet_->rowStyles_[i]);
    }
    // Touch copies a column's or row's style only into a cell it has just made, so the cells that
    // already exist must be changed here or they would keep their old look.
    sheet_->cells_.Change({row1_, row2_, column1_, column2_},
                          [&](Cell& cell) { change(cell.style); });
    return;
  }
  if (static_cast<size_t>(Rows()) * static_cast<size_t>(Columns()) > kMaxCellsPerCall) {
    Fail("The range is too large for this operation.");
  }
  for (long r = row1_; r <= row2_; ++r) {
    // Styling makes the cell, so Find can answer a cell whose value is still Empty.
    for (long c = column1_; c <= column2_; ++c) change(sheet_->Touch(r, c).style);
  }
}

vb::Variant Range::Value() const {
  const Worksheet::Cell* cell = sheet_->Find(row1_, column1_);
  return cell ? cell->value : vb::Variant();
}

void Range::SetValue(const vb::Variant& value) {
  // Converted once, and the size checked, before the first write: a value or range that is refused
  // leaves the sheet unchanged.
  Assigned stored = CellValue(value);
  // Unlike in Restyle, whole columns have no short way here and count with all their rows. The
  // factors are widened first because the product may not fit a 32-bit long.
  if (static_cast<size_t>(Rows()) * static_cast<size_t>(Columns()) > kMaxCellsPerCall) {
    Fail("The range is too large for this operation.");
  }
  const bool one = row1_ == row2_ && column1_ == column2_;
  for (long r = row1_; r <= row2_; ++r) {
    for (long c = column1_; c <= column2_; ++c) {
      Worksheet::Cell& cell = sheet_->Touch(r, c);
      // The value may be moved only when a single cell takes it; in a larger range the cells after
      // the first would receive an emptied one.
      cell.value = one ? std::move(stored.value) : stored.value;
      // A format set earlier wins, including one that Touch has just copied from the row or
      // column: "1,440.00" written into a cell formatted "0" keeps "0".
      if (!stored.format.empty() && cell.style.numberFormat.empty())
        cell.style.numberFormat = stored.format;
    }
  }
}

FontRef Range::Font() const {
  // The result holds a copy of the range, which still points at the sheet, so neither may be used
  // after the workbook is gone.
  return FontRef(*this);
}
InteriorRef Range::Interior() const {
  return InteriorRef(*this);
}

void Range::SetNumberFormat(std::string_view format) {
  // Only the style changes; values already stored are not read again under the new format.
  Restyle([&](CellStyle& s) { s.numberFormat = std::string(format); });
}

void FontRef::SetBold(bool bold) {
  range_.Restyle([&](CellStyle& s) { s.bold = bold; });
}
void FontRef::SetItalic(bool italic) {
  range_.Restyle([&](CellStyle& s) { s.italic = italic; });
}
void FontRef::SetSize(double points) {
  // Written as a negated test so that a NaN, which fails every comparison, is refused too. The
  // width and height setters do the same.
  if (!(points >= 1 && points <= 409)) Fail("Unable to set the Size property of the Font class");
  range_.Restyle([&](CellStyle& s) { s.fontSize = points; });
}
void FontRef::SetName(std::string_view name) {
  range_.Restyle([&](CellStyle& s) { s.fontName.assign(name); });
}
void FontRef::SetColor(long color) {
  // Only the low 24 bits, the three colour bytes, are kept.
  range_.Restyle([&](CellStyle& s) { s.fontColor = color & 0xFFFFFF; });
}
void InteriorRef::SetColor(long color) {
  range_.Restyle([&](CellStyle& s) { s.fillColor = color & 0xFFFFFF; });
}

// Folds the two accepted notations into one stored code, so that 2 and -4131 both store 2. Unknown
// values fail before any style is changed.
void Range::SetHorizontalAlignment(int alignment) {
  int code;
  switch (alignment) {
    case 1:
      code = 1;
      break;
    case 2:
    case -4131:
      code = 2;
      break;
    case 3:
    case -4108:
      code = 3;
      break;
    case 4:
    case -4152:
      code = 4;
      break;
    case 5:
      code = 5;
      break;
    case 6:
    case -4130:
      code = 6;
      break;
    case 7:
      code = 7;
      break;
    case -4117:
      code = 8;
      break;
    default:
      Fail("Unable to set the HorizontalAlignment property of the Range class");
  }
  Restyle([&](CellStyle& s) { s.horizontalAlignment = code; });
}

// The stored codes are numbered apart from the horizontal ones: -4108 is 2 here but 3 there, and
// -4117 is 5 here but 8 there. The two style fields must not be mixed.
void Range::SetVerticalAlignment(int alignment) {
  int code;
  switch (alignment) {
    case 1:
    case -4160:
      code = 1;
      break;
    case 2:
    case -4108:
      code = 2;
      break;
    case 3:
    case -4107:
      code = 3;
      break;
    case 4:
    case -4130:
      code = 4;
      break;
    case 5:
    case -4117:
      code = 5;
      break;
    default:
      Fail("Unable to set the VerticalAlignment property of the Range class");
  }
  Restyle([&](CellStyle& s) { s.verticalAlignment = code; });
}

void Range::SetWrapText(bool wrap) {
  Restyle([&](CellStyle& s) { s.wrapText = wrap; });
}

void Range::SetBordersWeight(int weight) {
  int code;
  switch (weight) {
    case 1:
      code = 1;
      break;
    case 2:
      code = 2;
      break;
    case 3:
    case -4138:
      code = 3;
      break;
    case 4:
      code = 4;
      break;
    default:
      Fail("Unable to set the Weight property of the Borders class");
  }
  // The weight goes to every cell of the range, not just to those along its outline.
  Restyle([&](CellStyle& s) { s.borderWeight = code; });
}

void Range::SetColumnWidth(double width) {
  if (!(width >= 0 && width <= 255))
    Fail("Unable to set the ColumnWidth property of the Range class");
  // Widths belong to the sheet's columns, so the range's rows play no part: on B2:C5 this sets
  // columns B and C as a whole.
  for (long c = column1_; c <= column2_; ++c) sheet_->columnWidths_[c] = width;
}

// Answers for the first column only, and with the library's default width when none was set or
// fitted.
double Range::ColumnWidth() const {
  auto it = sheet_->columnWidths_.find(column1_);
  return it == sheet_->columnWidths_.end() ? LXW_DEF_COL_WIDTH : it->second;
}

void Range::SetRowHeight(double height) {
  if (!(height >= 0 && height <= 409))
    Fail("Unable to set the RowHeight property of the Range class");
  for (long r = row1_; r <= row2_ && r - row1_ < static_cast<long>(kMaxCellsPerCall); ++r) {
    sheet_->rowHeights_[r] = height;
  }
}

void Range::AutoFit() {
  // Dates are fitted at the width of a ten-character date.
  const std::string dateFormat = "mm/dd/yyyy";
  CellStore& cells = sheet_->cells_;
  std::map<long, double> widths;
  // Makes a reader callback that keeps the largest width per column in the map it is given. The
  // callback holds references to that map and to `dateFormat`, so both must outlive the Read.
  auto fit = [&](std::map<long, double>& into) {
    return [&into, &dateFormat](long, const CellView& cell) {
      double& width = into[cell.column];
      width = std::max(width, FittedWidth(cell, dateFormat));
    };
  };
  const Block block{row1_, row2_, column1_, column2_};
  // The remembered widths cover columns from top to bottom, so a range of fewer rows cannot use
  // them and is measured directly.
  if (row1_ == 1 && row2_ == kMaxRows && cells.AnyLeft()) {
    // Whole columns: the rows that left memory are measured once for every
    // column, and again only when one of them has changed.
    if (sheet_->fitGeneration_ != cells.Generation()) {
      // Emptied first, because the maxima can only grow and a shorter text would otherwise never
      // narrow a column.
      sheet_->leftWidths_.clear();
      // Reads all columns, not just this range's, so that fitting one column after another goes
      // through the file once.
      cells.Read({1, kMaxRows, 1, kMaxColumns}, fit(sheet_->leftWidths_), CellStore::Rows::Left);
      // Noted only after the read is complete: if it throws, the next call measures again.
      sheet_->fitGeneration_ = cells.Generation();
    }
    // Rows still in memory are measured on every call, then merged with the remembered widths by
    // taking the larger.
    cells.Read(block, fit(widths), CellStore::Rows::Held);
    for (const auto& [column, width] : sheet_->leftWidths_) {
      if (column >= column1_ && column <= column2_)
        widths[column] = std::max(widths[column], width);
    }
  } else {
    cells.Read(block, fit(widths));
  }
  for (const auto& [column, width] : widths) {
    // Columns without any shown text keep the width they had.
    if (width > 0) sheet_->columnWidths_[column] = width;
  }
}

void Range::AutoFormat(int) {}

std::string Range::AddressLocal() const {
  // Tested before whole rows, so a range over the entire sheet is written as columns.
  if (row1_ == 1 && row2_ == kMaxRows) {
    return "$" + ColumnLetters(column1_) + ":$" + ColumnLetters(column2_);
  }
  if (column1_ == 1 && column2_ == kMaxColumns) {
    return "$" + std::to_string(row1_) + ":$" + std::to_string(row2_);
  }
  std::string first = "$" + ColumnLetters(column1_) + "$" + std::to_string(row1_);
  if (row1_ == row2_ && column1_ == column2_) return first;
  return first + ":$" + ColumnLetters(column2_) + "$" + std::to_string(row2_);
}

// --- Worksheet ---

void Worksheet::SetName(std::string_view name) {
  size_t n = CountChars(name);
  if (n < 1 || n > 31 || name.find_first_of(":\\/?*[]") != std::string_view::npos) {
    Fail("You typed an invalid name for a sheet or chart.");
  }
  name_ = std::string(name);
}

Worksheet::Cell& Worksheet::Touch(long row, long column) {
  bool made = false;
  Cell& cell = cells_.Touch(row, column, made);
  if (made) {
    // A new cell takes the row's style if there is one, otherwise the column's. The two are not
    // combined: a bold row crossing a coloured column gives a bold cell without the colour.
    if (auto r = rowStyles_.find(row); r != rowStyles_.end()) {
      cell.style = r->second;
    } else if (auto c = columnStyles_.find(column); c != columnStyles_.end()) {
      cell.style = c->second;
    }
  }
  return cell;
}

const Worksheet::Cell* Worksheet::Find(long row, long column) {
  return cells_.Find(row, column);
}

Range Worksheet::Cells(long row, long column) {
  return Range(this, row, column, row, column);
}

Range Worksheet::GetRange(std::string_view address) {
  size_t colon = address.find(':');
  // A single reference serves as both corners, so "B2" is one cell and "A" is the whole column.
  if (colon == std::string_view::npos) return GetRange(address, address);
  return GetRange(address.substr(0, colon), address.substr(colon + 1));
}

Range Worksheet::GetRange(std::string_view first, std::string_view last) {
  long r1, c1, r2, c2;
  if (!ParseCellRef(first, r1, c1) || !ParseCellRef(last, r2, c2)) {
    Fail("Method 'Range' of object '_Worksheet' failed");
  }
  // ParseCellRef gives 0 for a missing part. Both ends must lack the same part: "A:C" is columns
  // and "2:5" rows, while "A1:B" fits neither and fails below.
  bool columns = r1 == 0 && r2 == 0 && c1 && c2;
  bool rows = c1 == 0 && c2 == 0 && r1 && r2;
  if (columns) return Range(this, 1, c1, kMaxRows, c2);
  if (rows) return Range(this, r1, 1, r2, kMaxColumns);
  if (!r1 || !c1 || !r2 || !c2) Fail("Method 'Range' of object '_Worksheet' failed");
  return Range(this, r1, c1, r2, c2);
}

Range Worksheet::GetRange(const Range& first, const Range& last) {
  // The smallest rectangle that holds both ranges. It lies on this sheet, whichever sheets the two
  // belong to.
  return Range(this, std::min(first.row1_, last.row1_), std::min(first.column1_, last.column1_),
               std::max(first.row2_, last.row2_), std::max(first.column2_, last.column2_));
}

Range Worksheet::Columns(long column) {
  return Range(this, 1, column, kMaxRows, column);
}

Range Worksheet::Columns(std::string_view address) {
  if (address.find(':') == std::string_view::npos) {
    long col = ColumnNumber(address);
    if (!col) Fail("Unable to get the Columns property");
    return Columns(col);
  }
  return GetRange(address);
}

Range Worksheet::Rows(long row) {
  return Range(this, row, 1, row, kMaxColumns);
}

void Worksheet::InsertPicture(long row, long column, std::string_view path) {
  CheckCell(row, column);
  std::error_code ec;
  // With the error code passed, a missing or unreadable path answers false instead of throwing a
  // filesystem error. Only the path is kept; the picture is not read here.
  if (!std::filesystem::is_regular_file(std::string(path), ec)) {
    Fail("Unable to get the Insert property of the Pictures class");
  }
  pictures_.push_back({row, column, std::string(path)});
}

// --- Workbook ---

Workbook::Workbook(Application* application, std::string name)
    : application_(application), name_(std::move(name)) {
  // A workbook has a sheet from the start, which is why ActiveSheet can index without a check.
  sheets_.push_back(std::make_unique<Worksheet>("Sheet1"));
}

Worksheet& Workbook::Worksheets(long index) {
  if (index < 1 || index > WorksheetCount()) throw vb::Error(vb::kErrSubscript);
  return *sheets_[static_cast<size_t>(index - 1)];
}

Worksheet& Workbook::Worksheets(std::string_view name) {
  // Names are compared without regard to case, and the first match in sheet order is taken.
  for (auto& s : sheets_) {
    if (SameNoCase(s->Name(), name)) return *s;
  }
  throw vb::Error(vb::kErrSubscript);
}

Worksheet& Workbook::AddWorksheet() {
  int n = static_cast<int>(sheets_.size()) + 1;
  std::string name;
  // Counts on from the number of sheets until a name is free: with "Sheet1" and "Sheet3" present,
  // "Sheet3" is taken and "Sheet4" is used.
  for (;; ++n) {
    name = "Sheet" + std::to_string(n);
    bool taken = false;
    for (auto& s : sheets_) taken = taken || SameNoCase(s->Name(), name);
    if (!taken) break;
  }
  // Sheets are held by pointer, so references and ranges to earlier sheets stay valid while the
  // vector grows; SheetRows::Place depends on that.
  sheets_.push_back(std::make_unique<Worksheet>(name));
  active_ = sheets_.size() - 1;
  return *sheets_.back();
}

Worksheet& Workbook::ActiveSheet() {
  return *sheets_[active_];
}

void Workbook::Activate(long index) {
  // Called only for its range check: a bad index raises error 9 and the active sheet stays as it
  // was.
  Worksheets(index);
  active_ = static_cast<size_t>(index - 1);
}

void Workbook::Close(bool saveChanges) {
  // If the save throws, the workbook stays open. One that was never saved has no file name and
  // closes without saving.
  if (saveChanges && !fullName_.empty()) SaveAs(fullName_);
  // Remove destroys this workbook, so nothing here may use its members afterwards, nor may the
  // caller use its reference.
  application_->Remove(this);
}

// --- SheetRows ---

SheetRows::SheetRows(Workbook& book, long headingRows)
    : book_(book),
      headings_(std::max(0L, headingRows)),
      perSheet_(std::max(1L, CurrentLimits().sheetRows - headings_)),
      sheets_{{book.ActiveIndex(), 0}} {}

// With one heading row and sheets of 10 rows, perSheet_ is 9: table row 10 is row 10 of the first
// sheet, and row 11 gives sheet (11 - 2) / 9 = 1, row 2 + 0 = 2, just under the repeated heading.
long SheetRows::Place(long n) {
  long sheet = 0, row = n;
  if (n > headings_) {
    sheet = (n - headings_ - 1) / perSheet_;
    row = headings_ + 1 + (n - headings_ - 1) % perSheet_;
  }
  // Repeats because `n` may skip ahead by more than one sheet.
  while (Sheets() <= sheet) {
    // The sheet the table leaves keeps its headings in memory, not the
    // thousands of rows the table wrote there last.
    book_.Worksheets(sheets_.back().index).cells_.LeaveBelow(headings_);
    Worksheet& from = book_.Worksheets(sheets_.front().index);
    Worksheet& to = book_.AddWorksheet();
    from.cells_.Read({1, headings_, 1, kMaxColumns}, [&](long r, const CellView& cell) {
      to.Touch(r, cell.column) = Cell{cell.Value(), *cell.style};
    });
    // AddWorksheet has made the new sheet active, so ActiveIndex is its index. The index is stored
    // because the table's sheets need not be the workbook's first ones.
    sheets_.push_back({book_.ActiveIndex(), headings_});
  }
  Sheet& at = sheets_[static_cast<size_t>(sheet)];
  // Done on every call, so that a cell written through the application right afterwards lands on
  // the sheet of row `n`, even when the writer goes back to an earlier row.
  book_.Activate(at.index);
  // Rows may be asked for out of order; Finish needs the largest.
  at.lastRow = std::max(at.lastRow, row);
  return row;
}

void SheetRows::Finish(const std::function<void(long lastRow)>& finish) {
  for (const Sheet& sheet : sheets_) {
    book_.Activate(sheet.index);
    // `finish` must not ask Place for a row that adds a sheet, since the loop is running over the
    // same list.
    finish(sheet.lastRow);
  }
  book_.Activate(sheets_.front().index);
}

// --- Application ---

Application::Application(std::shared_ptr<Shell> shell, std::string shortDateFormat, ShowPlace place)
    : shell_(std::move(shell)), dateFormat_(std::move(shortDateFormat)), place_(std::move(place)) {
  if (place_.driver) {
    // Taken now because another window may be active by the time the workbook is shown.
    if (const ui::Form* active = place_.driver->ActiveForm()) madeBy_ = active->Caption();
  }
}

Application::~Application() = default;

Workbook& Application::AddWorkbook() {
  // The number only goes up, also after Close and Quit, so a book's name is not given twice by one
  // application.
  workbooks_.push_back(std::make_unique<Workbook>(this, "Book" + std::to_string(nextBook_++)));
  active_ = workbooks_.size() - 1;
  return *workbooks_.back();
}

Workbook& Application::Workbooks(long index) {
  if (index < 1 || index > WorkbookCount()) throw vb::Error(vb::kErrSubscript);
  return *workbooks_[static_cast<size_t>(index - 1)];
}

Workbook& Application::ActiveWorkbook() {
  if (workbooks_.empty()) Fail("Object variable or With block variable not set");
  return *workbooks_[active_];
}

Worksheet& Application::ActiveSheet() {
  return ActiveWorkbook().ActiveSheet();
}

Range Application::Cells(long row, long column) {
  // The range is bound to the sheet active at this moment; activating another sheet later does not
  // move it. The same goes for the three methods below.
  return ActiveSheet().Cells(row, column);
}
Range Application::GetRange(std::string_view address) {
  return ActiveSheet().GetRange(address);
}
Range Application::Columns(long column) {
  return ActiveSheet().Columns(column);
}
Range Application::Rows(long row) {
  return ActiveSheet().Rows(row);
}

// Named after what the workbook holds and the time, in the export folder.
ui::WholeFile::Names Application::ShownFileNames(const Workbook& book) const {
  const std::filesystem::path folder =
      place_.folder.empty() ? ExportFolder(nullptr) : std::filesystem::path(place_.folder);
  return ui::ExportFileNames(folder, book.Title().empty() ? madeBy_ : book.Title(), nullptr,
                             "Palveron " + book.Name(), ".xlsx");
}

std::string Application::Progress() const {
  // Asked first, since the rows are still counted while a workbook is being saved.
  if (saving_) return "Saving the workbook...";
  size_t rows = 0;
  for (const auto& book : workbooks_) {
    for (const auto& sheet : book->sheets_) rows += sheet->cells_.RowCount();
  }
  if (rows == 0) return "Writing the workbook...";
  return vb::Format(vb::Variant(static_cast<double>(rows)), "#,##0") +
         (rows == 1 ? " row written" : " rows written");
}

void Application::SetVisible(bool visible) {
  // Only the change from hidden to visible saves and opens the workbooks; setting true a second
  // time does nothing.
  if (!visible || visible_) {
    visible_ = visible;
    return;
  }
  for (auto& book : workbooks_) {
    const ui::WholeFile::Names names = ShownFileNames(*book);
    std::error_code ec;
    // An error is not looked at here: if the folder cannot be made, the save below fails and its
    // message reaches the user.
    std::filesystem::create_directories(std::filesystem::path(names(1)).parent_path(), ec);
    try {
      book->SaveAsNew(names);
    } catch (const vb::Error& e) {
      // Showing a workbook is the application's own business, as the
      // original application's window was: it tells why it could not, and
      // the program that asked goes on.
      if (!place_.driver) throw;
      place_.driver->MsgBox("The workbook could not be saved.\r\n" + e.description(),
                            ui::vbOKOnly | ui::vbCritical, "Workbook Not Saved");
      continue;
    }
    const std::string& path = book->FullName();
    if (book->SavedDespiteCancel()) {
      // The user asked to stop: the workbook is not opened, only told of.
      if (!place_.driver) continue;
      place_.driver->MsgBox(
          "The workbook was already saved when the Cancel came. It is saved as:\r\n" + path,
          ui::vbOKOnly | ui::vbInformation, "Workbook Saved");
      continue;
    }
    if (book->CutCells() > 0 && place_.driver) {
      const long cut = book->CutCells();
      std::string names;
      for (const std::string& name : book->CutCellNames())
        names += (names.empty() ? "" : ", ") + name;
      // CutCells counts all the cut cells while the names stop at a limit, so the dots show that
      // more were cut than are listed.
      if (cut > static_cast<long>(book->CutCellNames().size())) names += ", ...";
      place_.driver->MsgBox(
          "The workbook is saved as:\r\n" + path + "\r\n\r\n" +
              (cut == 1 ? std::string("One of its cells holds")
                        : vb::Format(vb::Variant(static_cast<double>(cut)), "#,##0") +
                              " of its cells hold") +
              " a text longer than the 32,767 characters a cell can hold, cut there: " + names +
              ".",
          ui::vbOKOnly | ui::vbExclamation, "Workbook Saved");
    }
    // As with ShellExecute, a result above 32 means that the file was opened. Without a shell the
    // user is told where the file is.
    if (shell_ && shell_->Open(path) > 32) continue;
    // The file stays where it is: the user can open it elsewhere.
    if (!place_.driver) Fail("The workbook is saved as " + path + ", but no program opens it.");
    place_.driver->MsgBox("The workbook is saved as:\r\n" + path +
                              "\r\n\r\nNo program on this computer opens workbooks (.xlsx files). "
                              "Open the file with a spreadsheet program, or copy it to a computer "
                              "that has one.",
                          ui::vbOKOnly | ui::vbExclamation, "Workbook Saved");
  }
  // Reached only when no error has left the loop; after a throw the application still counts as
  // hidden, and a later call goes through all the workbooks again.
  visible_ = true;
}

void Application::Quit() {
  // Drops the workbooks without saving them; ranges and references into them are invalid from here
  // on. The application itself can go on with AddWorkbook.
  workbooks_.clear();
  active_ = 0;
  visible_ = false;
}

void Application::Remove(Workbook* workbook) {
  for (size_t i = 0; i < workbooks_.size(); ++i) {
    if (workbooks_[i].get() == workbook) {
      // Erasing the owning pointer destroys the workbook, which is the very one whose Close is
      // still running.
      workbooks_.erase(workbooks_.begin() + static_cast<long>(i));
      break;
    }
  }
  // Keeps the index inside the list: with three books and the last one active, removing one moves
  // it from 2 to 1. The empty case is separate because size() - 1 would wrap around.
  if (active_ >= workbooks_.size()) active_ = workbooks_.empty() ? 0 : workbooks_.size() - 1;
}

}  // namespace host::excel
