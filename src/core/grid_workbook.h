// The managers' export of their grid into a new workbook left open in the
// spreadsheet application: every row, the header included, with the grid
// and its panel hidden while the cells go over and a message and a
// percentage shown in their place (the percentage giving way to the
// progress window once that shows). The workbook is named after the grid's
// window, and is written as long work (core/workbook_work.h): a Cancel
// leaves nothing. One attempt; a failure is told in a message box alone.
#pragma once

#include <functional>
#include <string>

#include "core/failure.h"

namespace host::excel {
class Application;
}
namespace ui {
class FlexGrid;
class Label;
class PictureBox;
}  // namespace ui

namespace core {

class Program;

struct GridWorkbook {
  ui::FlexGrid& grid;
  ui::PictureBox& panel;
  ui::Label& percent;
  ui::Label& message;        // "Exporting ...", shown with the percentage
  long columns;              // the grid columns written, from the first
  std::string headerRange;   // the bold, coloured heading, "A1:Q1"
  // The letter of the last column for the formatted range, asked of the
  // workbook when the window does so.
  std::function<std::string(host::excel::Application&)> lastColumn;
  Failure failure;           // told when the workbook cannot be made or filled
};

void ExportGridToWorkbook(Program& p, const GridWorkbook& e);

}  // namespace core
