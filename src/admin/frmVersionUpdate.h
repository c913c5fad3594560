// The progress window of the database upgrade: one label, no buttons, no
// way to cancel. Each upgrade step shows it modeless while it works and the
// driver hides it after the step.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

namespace admin {

class frmVersionUpdate : public ui::Form {
 public:
  explicit frmVersionUpdate(core::Program& p);

  ui::Label Label1{this, "Label1"};
};

}  // namespace admin
