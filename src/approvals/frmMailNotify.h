// "E-Mail Notifications": who is told of which work-order event (six lists
// of accounts, one per rule of NotifyRules) and the seven notice switches;
// its lists are edited with the account picker frmSelAccounts.
#pragma once

#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmMailNotify : public ui::Form {
 public:
  explicit frmMailNotify(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};
  ui::PictureBox Picture2{this, "Picture2"};
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"},
      Label4{this, "Label4"}, Label5{this, "Label5"}, Label6{this, "Label6"};
  ui::ListBox List1{this, "List1"}, List2{this, "List2"}, List3{this, "List3"},
      List4{this, "List4"}, List5{this, "List5"}, List6{this, "List6"};
  ui::Label lblCount{this, "lblCount"}, lblCount2{this, "lblCount2"}, lblCount3{this, "lblCount3"},
      lblCount4{this, "lblCount4"}, lblCount5{this, "lblCount5"}, lblCount6{this, "lblCount6"};
  ui::CommandButton cmdEdit{this, "cmdEdit"}, Command2{this, "Command2"},
      Command3{this, "Command3"}, Command4{this, "Command4"}, Command5{this, "Command5"},
      Command6{this, "Command6"};
  ui::CheckBox Check1{this, "Check1"}, Check2{this, "Check2"}, Check3{this, "Check3"},
      Check4{this, "Check4"}, Check5{this, "Check5"}, Check6{this, "Check6"},
      Check7{this, "Check7"};
  ui::CommandButton Command1{this, "Command1"};  // the manual e-mail settings
  ui::CommandButton cmdSave{this, "cmdSave"};
  ui::CommandButton cmdClose{this, "cmdClose"};

  void Form_Load();
  void LoadNotifyRuleLists();
  // The event list of a picker code "1" to "6", with its count label.
  ui::ListBox* ListOf(const std::string& code);
  ui::Label* CountOf(const std::string& code);
  void EditList(int code);
  void Command1_Click();
  void cmdSave_Click();

 private:
  struct Event {
    ui::ListBox* list;
    ui::Label* count;
    const char* rule;
  };
  std::array<Event, 6> Events();
  core::Program& p_;
};

namespace approvals {

// The notification window, shown modally (the defaults window's button).
void ShowMailNotify(core::Program& p);

}  // namespace approvals
