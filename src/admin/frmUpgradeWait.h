// The window of a start that waits while another workstation upgrades the
// site's databases: two lines of text, no buttons, no way to close it. The
// upgrade claim shows it modeless once the wait has lasted a while and
// unloads it when the wait ends.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

namespace admin {

class frmUpgradeWait : public ui::Form {
 public:
  explicit frmUpgradeWait(core::Program& p);

  ui::Label Label1{this, "Label1"};
};

}  // namespace admin
