// "Reporting Options": the standard header image of every printout or an
// own image. The window is also the live store of the two options that the
// page writers read: loaded hidden by LoadRepHdrOptions, it keeps the
// choice (Option1 or Option2) and the image path (Text1) until it closes.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;

// Reads rptHeader and rptFile of eKeys into frmRepHdr: Option2 (with the
// browse and preview commands enabled) for an own header, else Option1;
// Text1 the path in capitals. A missing row fails the load (PV143) and
// leaves the window as it was.
void LoadRepHdrOptions(Program& p);

// Opens "Reporting Options" (the administration window's command):
// LoadRepHdrOptions, the tag legend (the administration's list of
// replacement tags) in List1, the main window's logo, shown modally.
void ShowReportingOptions(Program& p, const std::vector<std::string>& tagLegend);
}  // namespace core

class frmRepHdr : public ui::Form {
 public:
  explicit frmRepHdr(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // the background
  ui::PictureBox Picture4{this, "Picture4"};  // the logo's box
  ui::PictureBox Picture1{this, "Picture1"};  // the main window's logo
  ui::Frame Frame1{this, "Frame1"};           // " Report Header "
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::TextBox Text1{this, "Text1"};  // the own header image's path
  ui::CommandButton Command1{this, "Command1"};  // browse
  ui::CommandButton Command2{this, "Command2"};  // preview
  ui::Image Image1{this, "Image1"};              // the standard header
  ui::Frame Frame2{this, "Frame2"};              // " Replacement Tags "
  ui::ListBox List1{this, "List1"};
  ui::CommandButton Command16{this, "Command16"};  // save
  ui::CommandButton Command15{this, "Command15"};  // close
  ui::CommonDialog cd1{this, "cd1"};

  void Form_Load();
  void Option1_Click();
  void Option2_Click();
  void Command1_Click();
  // Preview: the own header image in the image zoom.
  void Command2_Click();
  // Saves both options in one transaction; a missing row saves nothing
  // and reports PV145.
  void Command16_Click();

 private:
  core::Program& p_;
};
