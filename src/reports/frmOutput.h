// "Report (Output)": the grid of a custom report's rows. The runners load
// its data control with the report's database and finished statement,
// size its columns, colour the grid, set the caption and show it modally;
// the window offers the export to a workbook and to a CSV file, the print
// through rptpnt.htm and the copy of the current cell.
#pragma once

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/datacontrol.h"
#include "ui/dialogs.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace core {
class Program;
}
namespace ui {
class OwnProgress;
}

class frmOutput : public ui::Form {
 public:
  explicit frmOutput(core::Program& p);

  ui::DataControl Data1{this, "Data1"};
  ui::FlexGrid MFG1{this, "MFG1"};
  ui::Shape Shape1{this, "Shape1"};
  ui::PictureBox Picture1{this, "Picture1"};  // the logo the runner gives
  ui::PictureBox Picture2{this, "Picture2"};  // the logo's box
  ui::PictureBox Picture4{this, "Picture4"};  // the busy picture
  ui::Label Label1{this, "Label1"};           // "Exporting Report to Excel... Please wait."
  ui::Label Label2{this, "Label2"};           // the export's percentage
  ui::Label Label3{this, "Label3"};           // "Processing... please wait."
  ui::CommonDialog CD1{this, "CD1"};
  ui::CommandButton Command1{this, "Command1"};    // Excel export
  ui::CommandButton Command3{this, "Command3"};    // CSV export
  ui::CommandButton Command10{this, "Command10"};  // print
  ui::CommandButton Command2{this, "Command2"};    // copy the current cell
  ui::CommandButton Command5{this, "Command5"};    // close

  void Form_Resize();
  void MFG1_Click();
  void Command1_Click();
  void Command3_Click();
  void Command10_Click();
  void Command2_Click();
  void Command5_Click();
  // What the exported workbook and the printed page are named after: the
  // report's title, as the caption gives it ("Report (Output) - <title>"),
  // else the whole caption.
  std::string DocumentName() const;

 private:
  // The export's notice and percentage in the place of what is exported
  // while it runs, the percentage giving way to the progress window of
  // long work.
  void ShowExportProgress(bool exporting, ui::OwnProgress& percent);

  core::Program& p_;
};

namespace reports {

// One grid cell as a CSV field: in double quotes, inner quotes doubled,
// when it holds a comma, a quote, an apostrophe, CR or LF; else as it is.
std::string CsvField(std::string_view text);

// How the workbook export writes a cell's text: as a number (with the
// display format of its decimals, "" for none) or as text.
struct SheetValue {
  bool number = false;
  double value = 0;
  std::string format;
};
// A text with an optional minus, digits and an optional point with digits
// is a number, unless it has a leading zero before another digit
// ("000123" stays text, "0.75" is a number).
SheetValue SheetValueOf(std::string_view text);

}  // namespace reports
