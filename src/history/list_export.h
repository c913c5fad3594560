// The Excel export of a history listing: each listed order's row of WOC as
// one row of 32 text cells of a new workbook, under a bold coloured header
// row, left open in the spreadsheet application for the user.
//
// The history viewer exports from QWOC, the archive viewer from its archive
// file; they differ only in their progress display and the title of the
// final failure message.
#pragma once

#include <functional>
#include <string>

namespace core {
class Program;
}
namespace ui {
class ListBox;
}

namespace history {

enum class ExportSource { History, Archive };

struct ListExport {
  ExportSource source;
  const ui::ListBox& list;  // entries "WONum : ...", in the order to export
  std::string database;     // the file to read the rows from
  // Shows (true) or takes down (false) the progress display.
  std::function<void(bool shown)> display;
  // Sets the progress caption ("Exporting... 40%", or "Exporting..." while
  // the progress window of long work counts the rows) and repaints it.
  std::function<void(const std::string& caption)> progress;
};

// The header cells of row 1, as written ("'WO#'", "'ITEM TYPE"...), and the
// WOC column of each.
struct ExportColumn {
  const char* header;
  const char* column;
};
inline constexpr int kExportColumns = 32;
const ExportColumn* ExportColumns();

void ExportListing(core::Program& p, const ListExport& e);

}  // namespace history
