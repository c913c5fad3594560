// The occurrence-bypass editor, "Task Occurrence Bypass": edits the rule
// that the task window holds until its save (every n-th occurrence of each
// routine of the task is not generated), with a chart of one cycle. The
// task window presets it (Command13) and shows it modally; OK writes the
// rule back into the task window's bypass controls.
#pragma once

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmOccurrence : public ui::Form {
 public:
  explicit frmOccurrence(core::Program& p);

  ui::PictureBox Picture15{this, "Picture15"};  // header
  ui::Label Label6{this, "Label6"};
  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::CheckBox Check1{this, "Check1"};        // "Enable Occurrence Bypass"
  ui::PictureBox Picture2{this, "Picture2"};  // the rule's panel
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"};
  ui::Label Label4{this, "Label4"}, Label5{this, "Label5"};
  ui::TextBox Text2{this, "Text2"};              // n
  ui::ComboBox Combo3{this, "Combo3"};           // associated task, "number : description"
  ui::TextBox Text4{this, "Text4"};              // notes
  ui::Chart m1{this, "m1"};                      // one cycle
  ui::CommandButton Command1{this, "Command1"};  // OK
  ui::CommandButton Command2{this, "Command2"};  // cancel

  void Form_Load();
  void Form_Activate();
  void Check1_Click();
  void Text2_Change();
  void Command1_Click();
  void Command2_Click();

  // The chart of one cycle for the count in Text2: 3 × n bars (30 from
  // n = 11 on), the n-th of each n a gap.
  void DrawCycle();

 private:
  // Text2 as the number it reads as ("" gives 0, "05" gives 5); answers it.
  double RewriteCount();
  core::Program& p_;
};
