// A small window with a Close button and an array of boxes, for the Qt
// driver's tests; it logs its activations.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace qtui_test {

class SmallForm : public ui::Form {
 public:
  explicit SmallForm(ui::Driver& d, std::string name = "frmSmall") : Form(d, std::move(name)) {
    Move(0, 0, 3000, 2000);
    cmdClose.SetCaption("Close");
    cmdClose.Move(100, 100, 1000, 375);
    cmdClose.Click = [this] { ui::Unload(*this); };
    Activate = [this] { log.push_back(Name() + ".Activate"); };
    Deactivate = [this] { log.push_back(Name() + ".Deactivate"); };
  }
  std::vector<std::string> log;
  ui::CommandButton cmdClose{this, "cmdClose"};
  ui::ControlArray<ui::TextBox> txtLine{this, "txtLine", {0}};
};

}  // namespace qtui_test
