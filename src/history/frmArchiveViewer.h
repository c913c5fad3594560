// "Archive Viewer": one archive file at a time, its orders listed by item,
// task, routine and project, the selected order's report and texts, its
// attachments, a copy to the clipboard, the archive search and the Excel
// export. It only reads: every operation opens the file read-only and
// closes it again.
#pragma once

#include <string>
#include <vector>

#include "history/word_search.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmArchiveViewer : public ui::Form {
 public:
  explicit frmArchiveViewer(core::Program& p);

  ui::PictureBox Picture9{this, "Picture9"};     // the background
  ui::PictureBox Picture5{this, "Picture5"};     // the logo's frame
  ui::PictureBox Picture2{this, "Picture2"};     // the logo
  ui::Label Label1{this, "Label1"};              // "Archive Database:"
  ui::TextBox Text2{this, "Text2"};              // the archive's path, upper case
  ui::CommandButton Command1{this, "Command1"};  // choose a file
  ui::CommandButton Command4{this, "Command4"};  // "Connect"
  ui::Label lblSuccess{this, "lblSuccess"};      // "0" not connected, "1" connected
  ui::Label Label3{this, "Label3"}, Label4{this, "Label4"}, Label5{this, "Label5"},
      Label6{this, "Label6"};        // the filters' captions
  ui::ComboBox cb1{this, "cb1"};     // RoutItem
  ui::ComboBox cb2{this, "cb2"};     // TaskNum
  ui::ComboBox cb3{this, "cb3"};     // RoutNum
  ui::ComboBox cb4{this, "cb4"};     // Project
  ui::Label Label7{this, "Label7"};  // "Work Orders:"
  ui::ListBox List1{this, "List1"};
  ui::Label Label51{this, "Label51"};  // the number of orders listed
  ui::Label Label9{this, "Label9"};    // "Work Order Details:"
  ui::ListBox List2{this, "List2"};
  ui::CheckBox chkLock{this, "chkLock"};
  ui::PictureBox Picture4{this, "Picture4"};  // the busy notice
  ui::Label Label8{this, "Label8"};
  ui::CommandButton Command6{this, "Command6"};    // "Work Instructions"
  ui::CommandButton Command3{this, "Command3"};    // "Activity Log History"
  ui::CommandButton Command5{this, "Command5"};    // "Safety Instructions"
  ui::CommandButton Command13{this, "Command13"};  // attachments
  ui::CommandButton Command20{this, "Command20"};  // copy to the clipboard
  ui::CommandButton Command8{this, "Command8"};    // search the archive
  ui::CommandButton Command18{this, "Command18"};  // export to Excel
  ui::CommandButton Command2{this, "Command2"};    // close
  // The floating panel of the order's texts.
  ui::PictureBox Picture3{this, "Picture3"};
  ui::Label Label24{this, "Label24"};
  ui::TextBox Text1{this, "Text1"};              // WorkInst
  ui::TextBox Text3{this, "Text3"};              // AuditTrail
  ui::TextBox Text4{this, "Text4"};              // SafetyInst
  ui::CommandButton Command7{this, "Command7"};  // "Close"
  ui::CommonDialog CD1{this, "CD1"};

  // The filter of the list as last loaded: each drop-down's column and
  // value, none for "*". The archive search covers the same orders.
  std::vector<history::ColumnValue> CurrentFilter;

  void Form_Load();
  void Command1_Click();
  void Command4_Click();
  // The list, after Connect and on every filter change; neither retries
  // nor reports.
  void LoadArchiveList();
  void FilterClick();
  void List1_Click();
  void ShowPanel(ui::CommandButton& pressed, ui::TextBox& text, const char* title);
  void Command7_Click();
  void Picture3_MouseDown(float x, float y);
  void Picture3_MouseMove(float x, float y);
  void Command13_Click();
  void Command20_Click();
  void Command8_Click();
  void Command18_Click();
  void Command2_Click();

 private:
  bool Connected() const { return lblSuccess.Caption() == "1"; }
  // Empties the lists, the drop-downs and the texts (another file chosen).
  void Disconnect();
  core::Program& p_;
  bool filling_ = false;
  bool dragging_ = false;
  float dragX_ = 0, dragY_ = 0;
};

namespace history {
// Shows frmArchiveViewer modally (the administration window's "VIEW
// ARCHIVE", the history viewer's archive button).
void ShowArchiveViewer(core::Program& p);
}  // namespace history
