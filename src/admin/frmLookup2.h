// "Code Lookup" (frmLookup2): the failure-mode codes (FailCode) or the
// root-cause codes (RCFACode) with their descriptions, picked for the box
// that opened the window, added and deleted; after each change the code
// lists of the windows open at the time are filled again.
#pragma once

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/datacontrol.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace core {
class Program;
}

class frmLookup2 : public ui::Form {
 public:
  explicit frmLookup2(core::Program& p);

  // "FAIL" or "CAUSE", set by the caller; any other kind shows an empty
  // window.
  std::string strLookupType;

  ui::PictureBox Picture5{this, "Picture5"};  // the fading background
  ui::PictureBox Picture1{this, "Picture1"};  // the title, moved under large fonts
  ui::Label Label3{this, "Label3"};           // list caption
  ui::DataControl Data1{this, "Data1"};
  ui::FlexGrid MSFlexGrid1{this, "MSFlexGrid1"};
  ui::Label Label20{this, "Label20"};              // code count
  ui::CommandButton Command14{this, "Command14"};  // add
  ui::CommandButton Command13{this, "Command13"};  // delete
  ui::CommandButton Command1{this, "Command1"};    // close
  ui::PictureBox Picture2{this, "Picture2"};       // the entry panel
  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};
  ui::TextBox Text1{this, "Text1"};  // the code
  ui::Label Label4{this, "Label4"};
  ui::TextBox Text2{this, "Text2"};                // the description
  ui::CommandButton Command16{this, "Command16"};  // save the new code
  ui::CommandButton Command5{this, "Command5"};    // close the entry panel

  // Points the data control at the kind's table, shows the count, the
  // header texts and the column widths.
  void LoadCodeList();
  // Mode 1 adds the code of the entry panel, mode 2 deletes the code of the
  // current row; other modes do nothing. PV331 and PV332.
  void EditFailCodes(int mode);
  void EditRootCauses(int mode);
  // Refills the code lists of the kind in the calling windows that are
  // visible, each keeping its text. Neither retries nor reports.
  void RefreshCodeLists();

  void Command14_Click();
  void Command13_Click();
  void Command16_Click();
  void Command5_Click();
  void Pick();

  // The tables and messages of one kind.
  struct Kind;

 private:
  const Kind* CodeKind() const;
  void Edit(const Kind& kind, int mode);
  void Add(const Kind& kind);
  void Delete(const Kind& kind);
  void Changed(std::string_view message);
  void EnableList();
  void ShowCount();
  void Form_Load();
  core::Program& p_;
};

namespace admin {
// Shows frmLookup2 modally for "FAIL" or "CAUSE".
void ShowLookup2(core::Program& p, const std::string& kind);
}  // namespace admin
