// The Routine Forecaster, "Routine Forecaster": every forecast due date of
// one routine within a chosen span, from the starting date the routine
// window shows (saved or not), by a forecast run on a copy of QTASKS; and
// the list as text on the clipboard. The routine window's forecast button
// presets it and shows it modally.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmAddRoutineForecast : public ui::Form {
 public:
  explicit frmAddRoutineForecast(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background, from the routine window
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"};
  ui::TextBox txtRnum{this, "txtRnum"};  // routine number
  ui::TextBox Text2{this, "Text2"};      // starting date
  ui::OptionButton Option1{this, "Option1"}, Option2{this, "Option2"}, Option3{this, "Option3"},
      Option4{this, "Option4"}, Option5{this, "Option5"}, Option6{this, "Option6"},
      Option7{this, "Option7"}, Option8{this, "Option8"};
  ui::ListBox List1{this, "List1"};
  ui::ProgressBar pb1{this, "pb1"};
  ui::PictureBox picWait{this, "picWait"};
  ui::Label Label5{this, "Label5"};
  ui::CommandButton cmdSaveFilter{this, "cmdSaveFilter"};  // forecast
  ui::CommandButton Command20{this, "Command20"};          // copy to the clipboard
  ui::CommandButton Command2{this, "Command2"};            // close

  void cmdSaveFilter_Click();
  void Command20_Click();
  void Command2_Click();

 private:
  // The days of the selected span.
  long SpanDays();
  // One attempt: copy, run, read into List1; the copy goes with the attempt.
  void Forecast(long days);
  core::Program& p_;
  std::string keptDays_;  // the span of the last forecast, for the clipboard
};
