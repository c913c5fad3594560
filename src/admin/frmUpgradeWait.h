// The window of a start that waits while another workstation upgrades the
// site's databases: no way to close it. The upgrade claim shows it modeless
// once the wait has lasted a while and unloads it when the wait ends. After
// a long wait it names the workstation that holds the claim and since when,
// and offers to exit Palveron instead (a holder that has stopped would keep
// the start waiting for ever); the claim reads that choice.
#pragma once

#include <optional>
#include <string>

#include "core/site_lock.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

namespace admin {

// Who holds the site's upgrade claim, as its note tells.
using UpgradeHolder = core::LockHolder;

class frmUpgradeWait : public ui::Form {
 public:
  explicit frmUpgradeWait(core::Program& p);

  // The holder named (nullopt: it cannot be told), and the exit offered.
  void ShowHolder(const std::optional<UpgradeHolder>& holder);
  // Whether the user chose to exit rather than wait.
  bool ExitChosen() const { return exitChosen_; }

  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};  // the holder, shown after a long wait
  // Ends the program; no Esc role, since it ends more than the window.
  ui::CommandButton cmdExit{this, "cmdExit"};

 private:
  core::Program& p_;
  bool exitChosen_ = false;
};

}  // namespace admin
