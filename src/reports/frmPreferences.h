// "Preferences": the preference variables of PrefVar in a grid, added and
// edited through frmPreferenceAdd ("Add Preference" / "Edit Preference")
// and deleted after a question. Names and values are stored trimmed, in
// capitals, with a grave accent for every apostrophe, and shown with the
// apostrophes back. No step retries or reports: a failing one is skipped.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/picture.h"

namespace core {
class Program;
}

class frmPreferences : public ui::Form {
 public:
  explicit frmPreferences(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // the main window's fade picture
  ui::PictureBox Picture1{this, "Picture1"};  // the logo's box
  ui::PictureBox Picture3{this, "Picture3"};  // the opener's logo
  ui::Label Label1{this, "Label1"};           // "Preference Listing:"
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label Label51{this, "Label51"};              // the count
  ui::CommandButton Command10{this, "Command10"};  // add
  ui::CommandButton Command11{this, "Command11"};  // edit
  ui::CommandButton Command8{this, "Command8"};    // delete
  ui::CommandButton Command2{this, "Command2"};    // close

  void Form_Load();
  void LoadPreferenceList();
  void Command10_Click();
  void Command11_Click();
  void Command8_Click();
  void Flx1_KeyDown(int& key, int shift);

 private:
  // The selected row's shown name (column 0 made current); "" on the
  // header row or an empty name.
  std::string SelectedName();
  core::Program& p_;
};

class frmPreferenceAdd : public ui::Form {
 public:
  explicit frmPreferenceAdd(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};
  ui::Label Label1{this, "Label1"};  // "Name:"
  ui::TextBox Text2{this, "Text2"};
  ui::Label Label2{this, "Label2"};  // "Value:"
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton Command2{this, "Command2"};  // save
  ui::CommandButton Command1{this, "Command1"};  // close

  void Form_Activate();
  void Text2_KeyPress(int& key);
  void Text1_KeyPress(int& key);
  void Command2_Click();

 private:
  core::Program& p_;
};

namespace reports {

// Shows the preferences window modally with the logo in its Picture3 (the
// report editor's Preferences command, the parameters window's Command1).
void ShowPreferences(core::Program& p);

}  // namespace reports
