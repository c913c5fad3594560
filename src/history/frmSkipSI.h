// "Skip Work Order": the confirmation before an open order is skipped into
// history. An override user also picks in whose name (Combo12) and on which
// date (Label10) the order is skipped.
//
// The opener sets lblWONum and shows the dialog modally; SkipDelConfirmed
// (shared with the delete dialog) tells it whether to skip.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace history {
// The answer of the skip and delete dialogs, p.Get<history::SkipDeleteAnswer>().
struct SkipDeleteAnswer {
  bool SkipDelConfirmed = false;
  // The skip dialog's user (in capitals) and date (in DateFmt), both
  // trimmed; empty for users without override access.
  std::string SkipClosedBy, SkipCloseDate;
};
}  // namespace history

class frmSkipSI : public ui::Form {
 public:
  explicit frmSkipSI(core::Program& p);

  ui::Label lblWONum{this, "lblWONum"};
  ui::Label Label1{this, "Label1"};  // the question
  ui::PictureBox Picture9{this, "Picture9"};
  ui::PictureBox Picture14{this, "Picture14"};
  ui::Label Label37{this, "Label37"};  // "User:"
  ui::ComboBox Combo12{this, "Combo12"};
  ui::Label Label38{this, "Label38"};  // "Date:"
  ui::Label Label10{this, "Label10"};
  ui::CommandButton Command1{this, "Command1"};  // Yes
  ui::CommandButton Command2{this, "Command2"};  // No

  void Form_Load();
  void Form_Activate();
  void Label10_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace history {

// The skip dialog for the order; when the user confirms, SkipWO in the name
// and on the date the dialog gives (the user and today without override
// access). True when confirmed.
bool SkipWithDialog(core::Program& p, const std::string& woNum);

// The dialogs' Yes: confirmed when the order is still open, else "Work
// Order Removed". The dialog unloads either way.
bool ConfirmStillOpen(core::Program& p, ui::Form& dialog, const std::string& woNum);

}  // namespace history
