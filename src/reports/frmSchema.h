// "Report Fields": the fixed statement of the fields that custom reports
// can use, the active database's in List1 and the history database's in
// List2. It reads no database.
#pragma once

#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/picture.h"

namespace core {
class Program;
}

class frmSchema : public ui::Form {
 public:
  explicit frmSchema(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the background
  ui::PictureBox Picture1{this, "Picture1"};  // the active list's panel
  ui::PictureBox Picture2{this, "Picture2"};  // the history list's panel
  ui::PictureBox Picture4{this, "Picture4"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the opener's logo
  ui::Label Label1{this, "Label1"};           // "Active Database Fields:"
  ui::Label Label2{this, "Label2"};           // "History Database Fields:"
  ui::ListBox List1{this, "List1"};
  ui::ListBox List2{this, "List2"};
  ui::CommandButton Command2{this, "Command2"};  // close

  void Form_Load();
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace reports {

// The entries of both lists for a screen at `twipsPerPixel`.
std::vector<std::string> ActiveFieldEntries(int twipsPerPixel);
std::vector<std::string> HistoryFieldEntries(int twipsPerPixel);

// Shows frmSchema modally with the logo in its Picture3.
void ShowSchema(core::Program& p);

}  // namespace reports
