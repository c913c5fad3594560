// A tiny reader of .xlsx files for the tests: unzips an entry and picks the
// cells, styles and column widths out of the sheet XML.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace host_test {

// The bytes of one entry of a zip file; throws when it is missing.
std::string ReadZipEntry(const std::string& zipPath, const std::string& entry);
std::vector<std::string> ZipEntryNames(const std::string& zipPath);

struct XlsxCell {
  std::string type;  // "s" shared string, "n" number, "b" Boolean, "inlineStr", "str"
  std::string text;  // the string, or the number as written
  int style = 0;     // index into the cell formats
};

struct XlsxStyle {
  bool bold = false;
  std::string fillRgb;       // "FF824EFC", or ""
  std::string numberFormat;  // the format code, or "" for General
};

struct XlsxSheet {
  std::map<std::string, XlsxCell> cells;  // by reference ("A1")
  std::map<int, double> columnWidths;     // by 1-based column
  std::vector<XlsxStyle> styles;
};

// Sheet n (1-based) of a workbook.
XlsxSheet ReadXlsxSheet(const std::string& path, int sheet = 1);

// The first sheet of a workbook the program showed (saved in the export
// folder for the desktop to open); the file is removed.
XlsxSheet TakeShownWorkbook(const std::string& path);

}  // namespace host_test
