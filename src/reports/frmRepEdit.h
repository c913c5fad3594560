// "Report Editor": the administrators' window over the custom reports. It
// lists every stored report, shows and saves a report's text and minimum
// access level, creates (frmInputBox) and deletes reports, test-runs the
// stored text, and opens the tag list (frmRepVar), the field list
// (frmSchema) and the preference variables (frmPreferences).
#pragma once

#include <string>
#include <vector>

#include "core/narrow_places.h"
#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/picture.h"

namespace core {
class Program;
}

class frmRepEdit : public ui::Form {
 public:
  explicit frmRepEdit(core::Program& p);

  ui::PictureBox Picture5{this, "Picture5"};  // the background
  ui::Shape Shape1{this, "Shape1"};
  ui::PictureBox Picture4{this, "Picture4"};  // the logo's box
  ui::PictureBox Picture1{this, "Picture1"};  // the opener's logo
  ui::Label Label1{this, "Label1"};           // "Available Reports:"
  ui::ListBox List1{this, "List1"};
  ui::Label Label4{this, "Label4"};  // the count
  ui::Label Label2{this, "Label2"};  // "SQL Command:", opens the zoom
  ui::TextBox Text1{this, "Text1"};
  ui::Label Label3{this, "Label3"};  // "Minimum Access Level:"
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::OptionButton Option3{this, "Option3"};
  ui::CommandButton Command14{this, "Command14"};  // new
  ui::CommandButton Command17{this, "Command17"};  // save
  ui::CommandButton Command13{this, "Command13"};  // delete
  ui::CommandButton Command4{this, "Command4"};    // test run
  ui::CommandButton Command2{this, "Command2"};    // variables
  ui::CommandButton Command1{this, "Command1"};    // field list
  ui::CommandButton Command3{this, "Command3"};    // preferences
  ui::CommandButton Command5{this, "Command5"};    // close

  void Form_Load();
  void Form_Resize();
  void List1_Click();
  void List1_KeyDown(int& key, int shift);
  void Edited();
  void Command14_Click();
  void Command17_Click();
  void Command13_Click();
  void Command4_Click();
  void Command2_Click();
  void Command1_Click();
  void Command3_Click();
  void Label2_Click();
  void Command5_Click();

  // The report selected in the list, as listed.
  std::string Title() const;

  // The selected report's RepSQL and MinAccess as the list's click read
  // them, with what the editor showed: the save writes only what the user
  // changed, and refuses what another user changed too (core/row_changes.h).
  core::StoredRow loaded;

 private:
  core::Program& p_;
  core::NarrowPlaces narrow_;
};

namespace reports {

// Fills the editor's list with every title, trimmed and in capitals, and
// its count (PV261 on failure).
void LoadRepEditList(core::Program& p);

// Opens the editor modally, the logo in its Picture1.
void ShowReportEditor(core::Program& p);

// The report variables' help lines.
const std::vector<std::string>& ReportVariableLines();

}  // namespace reports
