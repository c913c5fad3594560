// The data zoom, "Data Zoom": the full text of a label too short for it,
// with its length, a copy button and (for the report editor) a button that
// writes the text back. The caller fills Text1 and shows it modally.
#pragma once

#include <functional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmDataZoom : public ui::Form {
 public:
  explicit frmDataZoom(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};
  ui::TextBox Text1{this, "Text1"};
  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};
  ui::CommandButton Command1{this, "Command1"};    // copy to the clipboard
  ui::CommandButton Command17{this, "Command17"};  // write back, hidden
  ui::CommandButton cmdCancel{this, "cmdCancel"};

  // What Command17 writes the text into; the report editor sets it when it
  // shows the button.
  std::function<void(const std::string&)> writeBack;

  void Form_Load();
  void Form_Activate();
  void Form_Resize();
  void Command1_Click();
  void Command17_Click();
  void cmdCancel_Click();

 private:
  core::Program& p_;
};
