// "Activity Health Configuration": the four thresholds, in days, that cut
// an open order's age since its last activity into the queue's bands HOT,
// WARM, COOL and COLD.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmHealthConfig : public ui::Form {
 public:
  explicit frmHealthConfig(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // header shading
  ui::PictureBox Picture2{this, "Picture2"};  // the logo
  ui::Label Label1{this, "Label1"};           // what the indicators mean
  ui::Label Label2{this, "Label2"};           // "Enter thresholds (in Days) ..."
  ui::Image Image1{this, "Image1"};           // hot
  ui::Image Image2{this, "Image2"};           // warm
  ui::Image Image3{this, "Image3"};           // cold
  ui::Image Image4{this, "Image4"};           // frozen
  ui::Label Label3{this, "Label3"};           // "HOT"
  ui::Label Label4{this, "Label4"};           // "WARM"
  ui::Label Label5{this, "Label5"};           // "COOL"
  ui::Label Label6{this, "Label6"};           // "COLD"
  ui::TextBox H0{this, "H0"};
  ui::TextBox H1{this, "H1"};
  ui::TextBox H2{this, "H2"};
  ui::TextBox H3{this, "H3"};
  ui::Label Label7{this, "Label7"};  // the hot end's legend
  ui::Label Label8{this, "Label8"};  // the cold end's legend
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdReset{this, "cmdReset"};
  ui::CommandButton cmdExit{this, "cmdExit"};

  void Form_Load();
  void cmdReset_Click();
  void cmdSave_Click();

 private:
  core::Program& p_;
};

namespace activity {

// The defaults window's opener: the shared thresholds into the boxes, then
// the window modally.
void ShowHealthConfig(core::Program& p);

}  // namespace activity
