// The routine maturity legend, "Routine Maturity Levels": the five levels,
// each with its badge p1 to p5, which the routine window also shows for its
// routine's level.
#pragma once

#include <array>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/picture.h"

namespace core {
class Program;
}

class frmMaturity : public ui::Form {
 public:
  explicit frmMaturity(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // banner
  ui::Label Label6{this, "Label6"};           // "ROUTINE MATURITY LEVELS"
  std::array<ui::PictureBox, 5> p{
      {{this, "p1"}, {this, "p2"}, {this, "p3"}, {this, "p4"}, {this, "p5"}}};
  std::array<ui::Label, 5> Label{
      {{this, "Label1"}, {this, "Label2"}, {this, "Label3"}, {this, "Label4"}, {this, "Label5"}}};
  ui::CommandButton Command1{this, "Command1"};

  void Form_Load();

 private:
  core::Program& p_;
};

namespace charts {
// The badge of a maturity level 1 to 5 (a level outside clamps to the
// nearest).
ui::Picture MaturityBadge(int level);
// Shows the legend modally with its top and its right edge at these places.
void ShowMaturityLegend(core::Program& p, int top, int right);
}  // namespace charts
