// The bulk print window: approved open orders of the kind the queue shows,
// narrowed by due date, selected and printed in one go without preview,
// optionally with their attachments. While it shows, every printout prints
// directly.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

namespace workorders {

// Fills the list with the approved orders of the queue's kind, all of them
// when `from` is blank, else those due within SelFromDate to SelToDate
// (both ends included); shows the window without waiting. PV114.
void LoadBulkPrintList(core::Program& p, const std::string& from, const std::string& to);

}  // namespace workorders

class frmBulkPrint : public ui::Form {
 public:
  explicit frmBulkPrint(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // the list's panel
  ui::PictureBox Picture3{this, "Picture3"};  // the logo's box
  ui::PictureBox Picture4{this, "Picture4"};  // the main window's logo
  ui::Label Label1{this, "Label1"};           // "Select work orders to be printed:"
  ui::ListBox List1{this, "List1"};
  ui::Label Label3{this, "Label3"};  // the number of lines
  ui::PictureBox Picture2{this, "Picture2"};  // the progress panel
  ui::Label Label4{this, "Label4"};           // "Now Printing Work Order #"
  ui::Label Label2{this, "Label2"};           // the order being printed
  ui::CommandButton Command1{this, "Command1"};  // print
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::CommandButton Command3{this, "Command3"};  // select none
  ui::CommandButton Command4{this, "Command4"};  // select all
  ui::CommandButton Command5{this, "Command5"};  // due-date range
  ui::CommandButton Command6{this, "Command6"};  // all orders again

  void Command1_Click();
  void Command5_Click();

 private:
  void SelectAll(bool on);
  // The end of a batch saved as PDF files for want of a printer: how many
  // of the `orders` became `files`, and where they are.
  void TellSavedAsPdf(const std::vector<std::string>& files, size_t orders);
  core::Program& p_;
};
