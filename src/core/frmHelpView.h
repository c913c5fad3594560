// "Help": the program's own window for its installed guide, used when no
// program on the computer opens the guide's page.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/htmlview.h"

namespace core {
class Program;

// Shows the page (a local file) in the help window, modeless.
void ShowHelpPage(Program& p, const std::string& page);
}  // namespace core

class frmHelpView : public ui::Form {
 public:
  explicit frmHelpView(core::Program& p);

  ui::HtmlView wb{this, "wb"};
  ui::CommandButton cmdClose{this, "cmdClose"};

  void Form_Resize();
  void cmdClose_Click();

 private:
  core::Program& p_;
};
