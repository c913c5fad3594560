// The On-Time % Settings window, "On-Time % Settings": the sample size, the
// variance and the exclusion of early completions that the on-time rule
// uses everywhere but in the Routine Analyzer's own boxes.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/input.h"

namespace core {
class Program;
}

class frmRoutineAnalyzerDefaults : public ui::Form {
 public:
  explicit frmRoutineAnalyzerDefaults(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // banner
  ui::PictureBox Picture3{this, "Picture3"};  // logo
  ui::Label Label1{this, "Label1"};           // "Sample size:"
  ui::Slider Slider1{this, "Slider1"};
  ui::Label Label2{this, "Label2"};  // the slider's value
  ui::Label Label3{this, "Label3"};  // "On-Time Variance (+/- Days):"
  ui::TextBox txtBuff{this, "txtBuff"};
  ui::Shape Shape3{this, "Shape3"};
  ui::CheckBox Check1{this, "Check1"};
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};

  void Form_Load();
  void Slider1_Change();
  void Check1_Click();
  void cmdSave_Click();

 private:
  core::Program& p_;
};

namespace charts {
// Opens the On-Time % Settings window modally.
void ShowRoutineAnalyzerDefaults(core::Program& p);
}  // namespace charts
