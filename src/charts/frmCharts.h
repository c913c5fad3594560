// "Performance Charts": the catalogue of the built-in charts over open and
// closed work orders and the activity log. A line of the catalogue names a
// chart by its code; generating it runs that chart's definition
// (chart_defs.h), which draws a bar, pie or compliance line chart above a
// grid of the same rows (chart_draw.h). The chart saves as a picture and the
// grid exports to a workbook.
//
// Opened modally from the main window's and the history viewer's charts
// buttons (charts::ShowPerformanceCharts).
#pragma once

#include <string>

#include "jet/where.h"
#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmCharts : public ui::Form {
 public:
  explicit frmCharts(core::Program& p);

  // --- Header band ---
  ui::PictureBox Picture6{this, "Picture6"};  // the main window's faded background
  ui::PictureBox Picture16{this, "Picture16"};
  ui::Shape Shape1{this, "Shape1"};
  ui::PictureBox Picture4{this, "Picture4"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the logo

  // --- The chart area: the three charts, the rows behind them, waiting ---
  ui::PictureBox Picture2{this, "Picture2"};
  ui::Chart cht1{this, "cht1"};  // bar
  ui::Chart cht2{this, "cht2"};  // pie
  ui::Chart CHT3{this, "CHT3"};  // compliance line
  ui::FlexGrid mg1{this, "mg1"};
  ui::PictureBox Picture7{this, "Picture7"};
  ui::PictureBox picWait{this, "picWait"};
  ui::Label Label2{this, "Label2"};  // "Generating chart..."

  // --- The catalogue panel ---
  ui::PictureBox Picture3{this, "Picture3"};
  ui::Label Label1{this, "Label1"};  // "Available Charts:"
  ui::ListBox List1{this, "List1"};
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::OptionButton Option3{this, "Option3"};
  ui::CheckBox Check3{this, "Check3"};
  ui::PictureBox Picture5{this, "Picture5"};  // the Max Limit box
  ui::Label Label4{this, "Label4"};           // "Max Limit:"
  ui::TextBox txtCNT{this, "txtCNT"};
  ui::PictureBox Picture8{this, "Picture8"};   // the asterisk's explanation
  ui::Label lblAsterisk{this, "lblAsterisk"};  // on Picture8: "(*)"
  ui::CommandButton cmdRun{this, "cmdRun"};
  ui::Label Label51{this, "Label51"};  // the number of catalogue lines

  // --- The description ---
  ui::Shape Shape2{this, "Shape2"};
  ui::Label Label3{this, "Label3"};

  // --- The bottom row ---
  ui::CheckBox Check1{this, "Check1"};           // "Show &Legend (<26)"
  ui::CheckBox Check2{this, "Check2"};           // "Show &Values"
  ui::CommandButton Command3{this, "Command3"};  // export the grid
  ui::CommandButton cmdClip{this, "cmdClip"};    // save the chart
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::CommonDialog CD1{this, "CD1"};

  void Form_Load();
  void Form_Resize();
  void List1_Click();
  void cmdRun_Click();
  void Check1_Click();
  void Check2_Click();
  void OptionClick();
  void Picture8_Click();
  void Label3_Click();
  // A bar of cht1 or a slice of cht2 (series s) marks row s - 1 of mg1.
  void SeriesSelected(int series);
  void cmdClip_Click();
  void Command3_Click();

  // The project-request condition of the last generation, from the
  // options; the chart definitions add their own conditions to a copy.
  const jet::Where& ProjReqWhere() const { return projReqWhere_; }
  // Set while a drawing routine clears Check1 itself: the legend is hidden
  // by the drawing, not by a second one.
  bool legendCleared = false;

  // The grid's two columns, label and value, sized to the grid: as
  // designed where that fits, else the values as wide as they need and the
  // labels the rest (at least what they need). `measure` measures the
  // grid's texts anew (after a fill); a resize uses the last measure.
  void FitGridColumns(bool measure);

 private:
  void Design();
  // Draws the current chart again with the routine of the chart shown.
  void Redraw();
  core::Program& p_;
  jet::Where projReqWhere_;
  long labelsNeed_ = 0, valuesNeed_ = 0;  // twips, from FitGridColumns
};
