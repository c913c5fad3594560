// The wait window shown while the start-up sequence runs: a small window
// with the text "Loading...". It has no code of its own.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmWait : public ui::Form {
 public:
  explicit frmWait(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::Label Label1{this, "Label1"};
};
