// The "Items Pending" balloon: a shaped window that points at the main
// window's approval badge for about two and a half seconds after start-up.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace core {
class Program;
}

class frmApproveBox : public ui::Form {
 public:
  explicit frmApproveBox(core::Program& p);

  ui::Timer Timer1{this, "Timer1"};  // 300 ms, armed by the start-up count
  // Where the balloon's text and colours are drawn; the window takes its
  // picture as background.
  ui::PictureBox picDraw{this, "picDraw"};

  void Form_Load();
  void Timer1_Timer();
  void Form_MouseDown();

 private:
  void DrawBackground();
  core::Program& p_;
};
