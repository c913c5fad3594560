// "Edit Work Order from History": corrects the description, closure method,
// times, texts, requester, phone, task type, priority, project and codes of
// one closed or skipped order's WOC row. Nothing else of the row and none of
// its part, attachment or activity rows changes here. The viewer's edit
// button prepares it by the logging mode and opens it (history_edit.h).
#pragma once

#include <string>

#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmEditHistory : public ui::Form {
 public:
  explicit frmEditHistory(core::Program& p);

  // --- Header: caption, value ---
  ui::PictureBox Picture9{this, "Picture9"};                     // the background
  ui::PictureBox Picture4{this, "Picture4"};                     // the logo's frame
  ui::PictureBox Picture3{this, "Picture3"};                     // the logo
  ui::Label Label8{this, "Label8"}, lblWO{this, "lblWO"};        // "Work Order #"
  ui::Label Label23{this, "Label23"}, Label22{this, "Label22"};  // "Description:"
  ui::PictureBox picTitleEdit{this, "picTitleEdit"};             // edits the description
  ui::Label Label7{this, "Label7"}, Label6{this, "Label6"};      // "Date Generated:"
  ui::Label Label49{this, "Label49"}, Label50{this, "Label50"};  // "Date Closed:"
  ui::Label Label56{this, "Label56"}, Label57{this, "Label57"};  // "Date Due:"
  ui::Label Label59{this, "Label59"}, Label58{this, "Label58"};  // "Schedule Date:"
  ui::Label Label10{this, "Label10"}, Label16{this, "Label16"};  // "Routine #", a link
  ui::Label Label11{this, "Label11"}, Label24{this, "Label24"};  // "Task #", a link
  ui::Label Label12{this, "Label12"}, Label17{this, "Label17"};  // "Type:"
  ui::Label Label13{this, "Label13"}, Label26{this, "Label26"};  // "Item:", a link

  // --- The five tabs and their panels ---
  ui::PictureBox Picture27{this, "Picture27"}, Picture26{this, "Picture26"},
      Picture28{this, "Picture28"}, Picture29{this, "Picture29"}, Picture30{this, "Picture30"};
  ui::Label Label53{this, "Label53"}, Label52{this, "Label52"}, Label51{this, "Label51"},
      Label45{this, "Label45"}, Label25{this, "Label25"};
  ui::PictureBox picLight{this, "picLight"}, picNoLight{this, "picNoLight"};
  ui::PictureBox Picture10{this, "Picture10"};  // work instructions
  ui::Label Label41{this, "Label41"};
  ui::TextBox Text9{this, "Text9"};
  ui::PictureBox Picture11{this, "Picture11"};  // activity log history
  ui::Label Label39{this, "Label39"};
  ui::TextBox Text6{this, "Text6"};
  ui::PictureBox picAuditHist{this, "picAuditHist"};
  ui::PictureBox Picture12{this, "Picture12"};  // safety instructions
  ui::Label Label40{this, "Label40"};
  ui::TextBox Text12{this, "Text12"};
  ui::PictureBox Picture13{this, "Picture13"};  // details
  ui::Label Label30{this, "Label30"};
  ui::ComboBox Combo11{this, "Combo11"};  // requested by
  ui::Label Label31{this, "Label31"};
  ui::TextBox Text13{this, "Text13"};  // phone / ext.
  ui::Label Label32{this, "Label32"};
  ui::ComboBox Combo1{this, "Combo1"};  // task type
  ui::Label Label33{this, "Label33"};
  ui::ComboBox Combo2{this, "Combo2"};  // priority
  ui::Label Label34{this, "Label34"};
  ui::ComboBox Combo3{this, "Combo3"};  // project
  ui::Label Label35{this, "Label35"};
  ui::ComboBox Combo4{this, "Combo4"};  // failure mode
  ui::CommandButton Command11{this, "Command11"};
  ui::Label Label42{this, "Label42"};
  ui::ComboBox Combo10{this, "Combo10"};  // root cause
  ui::CommandButton Command1{this, "Command1"};
  ui::PictureBox Picture14{this, "Picture14"};  // times
  ui::OptionButton Option1{this, "Option1"};    // "Closed"
  ui::OptionButton Option2{this, "Option2"};    // "Skipped"
  ui::Label Label36{this, "Label36"};
  ui::TextBox Text15{this, "Text15"}, Text16{this, "Text16"};  // estimate h, min
  ui::Label Label37{this, "Label37"};
  ui::TextBox Text4{this, "Text4"}, Text5{this, "Text5"};  // worked h, min
  ui::Label Label38{this, "Label38"};
  ui::TextBox Text11{this, "Text11"}, Text10{this, "Text10"};  // downtime h, min

  ui::CommandButton Command21{this, "Command21"};  // save
  ui::CommandButton cmdExit{this, "cmdExit"};

  // The order's WOC row as the load read it: the save writes only what
  // differs from it (core/row_changes.h).
  core::StoredRow loaded;

  void Form_Load();
  void Form_KeyDown(int& keyCode, int shift);
  void ShowTab(ui::PictureBox& panel);
  void Command21_Click();
  void picAuditHist_Click();
  void picTitleEdit_Click();
  void Label16_Click();
  void Label24_Click();
  void Label26_Click();

 private:
  void Zoom(const std::string& text);
  core::Program& p_;
};
