// The Workload Performance Analysis window, "Workload Performance
// Analysis": 25 months of created against closed work orders, the
// performance rate and its verdict, with a blinking marker on the scale.
#pragma once

#include "jet/where.h"
#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace core {
class Program;
}

class frmOpenAnalysis : public ui::Form {
 public:
  frmOpenAnalysis(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // banner
  ui::PictureBox Picture3{this, "Picture3"};  // logo
  ui::Chart cht1{this, "cht1"};
  ui::Label Label11{this, "Label11"};  // "PEFRORMANCE RATE"
  ui::Label Label13{this, "Label13"};  // the rate
  ui::Label Label6{this, "Label6"};    // "Total Work Orders Created:"
  ui::Label Label8{this, "Label8"};
  ui::Label Label7{this, "Label7"};  // "Total Work Orders Closed:"
  ui::Label Label9{this, "Label9"};
  ui::Shape Shape2{this, "Shape2"};           // the verdict box
  ui::Label Label14{this, "Label14"};         // "Results:"
  ui::Label Label12{this, "Label12"};         // the verdict
  ui::PictureBox Picture2{this, "Picture2"};  // the scale
  ui::Shape Shape4{this, "Shape4"};           // the marker on the scale
  ui::PictureBox Picture4{this, "Picture4"};  // the notice of few active months
  ui::Label Label15{this, "Label15"};
  ui::Timer Timer1{this, "Timer1"};
  ui::CommandButton Command1{this, "Command1"};

  void Form_Load();
  // Reads and rates the months of the orders `projReq` selects.
  void Fill(const jet::Where& projReq);
  void Timer1_Timer();
  void Command1_Click();

  long createdTotal = 0, closedTotal = 0, activeMonths = 0;

 private:
  void Rate();
  core::Program& p_;
};

namespace charts {
// Opens the analysis modally over the orders of `projReq`.
void ShowOpenAnalysis(core::Program& p, const jet::Where& projReq);
}  // namespace charts
