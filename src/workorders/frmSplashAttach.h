// "Printing Attachments": the progress of an order's attachment printing.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmSplashAttach : public ui::Form {
 public:
  explicit frmSplashAttach(core::Program& p);

  ui::Label Label1{this, "Label1"};  // "Printing Attachments..."
  ui::ProgressBar PB1{this, "PB1"};
};
