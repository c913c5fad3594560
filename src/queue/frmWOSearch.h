// "Work Order Search": one field in which a number is typed for the caller
// to look up. The main window's Ctrl+F shows it; the task and routine
// managers and the calendar reuse it, retitled, with their own prompt in
// Label5.
//
// Enter in Text1 answers the text typed, trimmed; Command2, Esc and the
// close box answer nothing. The answer is SearchText, which the dialog
// empties when it loads, so a caller never reads an earlier answer.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

namespace queue {
// p.Get<queue::SearchAnswer>().
struct SearchAnswer {
  std::string SearchText;
};
}  // namespace queue

class frmWOSearch : public ui::Form {
 public:
  explicit frmWOSearch(core::Program& p);

  ui::Label Label5{this, "Label5"};  // the prompt
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command2{this, "Command2"};

  void Form_Load();
  void Text1_KeyDown(int& keyCode, int shift);
  void Command2_Click();

 private:
  core::Program& p_;
};
