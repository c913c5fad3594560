// The hidden logo window: holds the program's logo picture, which the
// automation class copies to the clipboard for the host.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmLogo : public ui::Form {
 public:
  explicit frmLogo(core::Program& p);

  ui::PictureBox picLogo{this, "picLogo"};
};
