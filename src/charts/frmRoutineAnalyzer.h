// The Routine Analyzer, "Routine Analyzer": the closure chart and listing of
// one routine's latest closed orders (the routine of
// WindowModes::AnalyzerRoutNum), with its own variance and exclusion that
// take effect on recalculation without being saved, a copy of the listing
// to the clipboard, and a red pen to mark the chart by hand.
#pragma once

#include "charts/analyze_routine.h"
#include "core/narrow_places.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/input.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmRoutineAnalyzer : public ui::Form {
 public:
  explicit frmRoutineAnalyzer(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // banner
  ui::PictureBox Picture3{this, "Picture3"};  // logo
  ui::Label Label1{this, "Label1"};
  ui::PictureBox Picture1{this, "Picture1"};
  ui::ListBox List1{this, "List1"};
  ui::Label Label2{this, "Label2"};  // "On-Time Variance (+/- Days):"
  ui::TextBox txtBuff{this, "txtBuff"};
  ui::CheckBox Check1{this, "Check1"};
  ui::CommandButton Command12{this, "Command12"};
  ui::CommandButton Command20{this, "Command20"};
  ui::CommandButton Command4{this, "Command4"};

  void Form_Load();
  void Form_Resize();
  void Command12_Click();
  void Command20_Click();
  void Picture1_MouseDown();
  void Picture1_MouseMove(float x, float y);
  void Picture1_MouseUp();

  // The analyzer's own rule: the saved sample, its variance box (rounded,
  // 0 when no number) and its exclusion box.
  charts::OnTimeRule Rule() const;

 private:
  core::NarrowPlaces narrow_;
  core::Program& p_;
  bool penDown_ = false;
  bool hasLast_ = false;
  float lastX_ = 0, lastY_ = 0;
};

namespace charts {
// Opens the Routine Analyzer modally on WindowModes::AnalyzerRoutNum.
void ShowRoutineAnalyzer(core::Program& p);
}  // namespace charts
