// The safety window, "Safety Instructions": edits the safety text of a task
// or a work request, with a library of named templates (table Safety of
// QTASKS) that can be added to the text, previewed, deleted, and saved from
// the text (frmSaveTemp).
//
// The opener passes the box that holds its text (Text17 of the task window
// or of the request window); accepting writes the text back there, with its
// apostrophes as grave accents. Only the template library is written here.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmSafety : public ui::Form {
 public:
  explicit frmSafety(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // header, the main window's fade
  ui::Label Label1{this, "Label1"};
  ui::PictureBox Picture3{this, "Picture3"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the main window's logo
  ui::TextBox Text1{this, "Text1"};           // the safety text
  ui::Label Label2{this, "Label2"};
  ui::ListBox List1{this, "List1"};  // templates
  ui::Label Label3{this, "Label3"};
  ui::Label Label51{this, "Label51"};  // number of templates

  ui::CommandButton Command10{this, "Command10"};  // add the template to the text
  ui::CommandButton cmdPreview{this, "cmdPreview"};
  ui::CommandButton Command8{this, "Command8"};  // delete the template
  ui::CommandButton Command4{this, "Command4"};  // save the text as a template
  ui::CommandButton cmdClear{this, "cmdClear"};
  ui::CommandButton Command3{this, "Command3"};  // accept
  ui::CommandButton Command2{this, "Command2"};  // close

  // The opener's box that gets the text back; set by ShowSafety.
  ui::TextBox* store = nullptr;

  void Form_Load();
  void List1_DblClick();
  void Command10_Click();
  void cmdPreview_Click();
  void Command8_Click();
  void Command4_Click();
  void cmdClear_Click();
  void Command3_Click();
  void Command2_Click();

  // After a template was saved or deleted: refills the list and its count,
  // shows `success` unless QuietMode, and puts the focus on the list with
  // its first entry selected.
  void TemplatesChanged(const char* success);

 private:
  // Reads the selected template: adds it to the text, or shows it in the
  // data zoom.
  void UseTemplate(bool add);
  core::Program& p_;
};

namespace tasks {

// Fills the safety window from `store` and shows it modally. With
// `templateButtons` off, adding, deleting and saving templates are
// disabled; with `editing` off, accepting and clearing too.
void ShowSafety(core::Program& p, ui::TextBox& store, bool templateButtons, bool editing);

}  // namespace tasks
