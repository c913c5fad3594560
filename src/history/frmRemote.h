// "Associated Work Orders": the open or closed work orders of one equipment
// item, contact or inventory part, or one given order, with the details of
// the selected order, its texts, attachments and parts. It only reads. The
// sibling add-ins open it through the automation class's view members
// (remote_views.h); the balancing window opens it on one open order.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmRemote : public ui::Form {
 public:
  explicit frmRemote(core::Program& p);

  // --- The view's state, hidden ---
  ui::Label Label34{this, "Label34"};        // "EQUIPMENT", "CONTACT" or "INVENTORY"
  ui::Label Label32{this, "Label32"};        // the item, or the one order's number
  ui::Label Label33{this, "Label33"};        // "1" closed orders, else open ones
  ui::Label lblRemote{this, "lblRemote"};    // "0" LoadItemWOs, "1" LoadPartWOs
  ui::Label lblInvPart{this, "lblInvPart"};  // the part of a part view

  // --- The list ---
  ui::PictureBox Picture3{this, "Picture3"};  // the logo
  ui::Label Label43{this, "Label43"};         // " OPEN WORK ORDERS " or " CLOSED WORK ORDERS "
  ui::ListBox List1{this, "List1"};
  ui::Label Label51{this, "Label51"};            // the number of entries
  ui::Label Label3{this, "Label3"};              // the note on multi-item orders
  ui::CommandButton Command1{this, "Command1"};  // to the closed orders
  ui::CommandButton Command3{this, "Command3"};  // to the open orders

  // --- The details: caption, value ---
  ui::PictureBox Picture1{this, "Picture1"};
  ui::Label Label4{this, "Label4"}, Label16{this, "Label16"};    // work order #
  ui::Label Label5{this, "Label5"}, Label17{this, "Label17"};    // task #
  ui::Label Label6{this, "Label6"}, Label41{this, "Label41"};    // description
  ui::Label Label8{this, "Label8"}, Label18{this, "Label18"};    // routine #
  ui::Label Label9{this, "Label9"}, Label19{this, "Label19"};    // item
  ui::Label Label10{this, "Label10"}, Label7{this, "Label7"};    // project
  ui::Label Label20{this, "Label20"}, Label15{this, "Label15"};  // generated
  ui::Label Label21{this, "Label21"}, Label14{this, "Label14"};  // requested by
  ui::Label Label22{this, "Label22"}, Label29{this, "Label29"};  // completion %
  ui::Label Label23{this, "Label23"}, Label31{this, "Label31"};  // priority
  ui::Label Label25{this, "Label25"}, Label26{this, "Label26"};  // task type
  ui::Label Label27{this, "Label27"}, Label28{this, "Label28"};  // due
  ui::Label Label30{this, "Label30"}, Label37{this, "Label37"};  // time estimate
  ui::Label Label35{this, "Label35"}, Label38{this, "Label38"};  // actual time
  ui::Label Label36{this, "Label36"}, Label39{this, "Label39"};  // downtime
  ui::Label Label40{this, "Label40"}, Label13{this, "Label13"};  // closure method
  ui::Label Label44{this, "Label44"}, Label12{this, "Label12"};  // closed by
  ui::Label Label46{this, "Label46"}, Label11{this, "Label11"};  // closed on
  ui::Label Label47{this, "Label47"}, Label45{this, "Label45"};  // days ago
  ui::Label Label48{this, "Label48"}, Label42{this, "Label42"};  // parts
  ui::Label Label49{this, "Label49"}, Label1{this, "Label1"};    // attachments
  ui::PictureBox Picture8{this, "Picture8"};                     // closed or skipped
  ui::PictureBox Picture6{this, "Picture6"};                     // the closed picture, hidden
  ui::PictureBox Picture7{this, "Picture7"};                     // the skipped picture, hidden

  ui::CommandButton Command13{this, "Command13"};  // attachments
  ui::CommandButton Command14{this, "Command14"};  // tools and parts
  ui::CommandButton Command6{this, "Command6"};    // "Work Instructions"
  ui::CommandButton Command4{this, "Command4"};    // "Activity Log History"
  ui::CommandButton Command5{this, "Command5"};    // "Safety Instructions"
  ui::CommandButton Command2{this, "Command2"};    // close

  // --- The text panel ---
  ui::PictureBox Picture9{this, "Picture9"};
  ui::Label Label24{this, "Label24"};
  ui::TextBox Text1{this, "Text1"};  // WorkInst
  ui::TextBox Text2{this, "Text2"};  // AuditTrail
  ui::TextBox Text3{this, "Text3"};  // SafetyInst
  ui::CommandButton Command7{this, "Command7"};

  void ClearForm();
  void Form_Load();
  void List1_Click();
  // To the closed (true) or the open list.
  void SwitchList(bool closed);
  void Command13_Click();
  void Command14_Click();
  void ShowPanel(ui::CommandButton& pressed, ui::TextBox& text, const char* title);
  void Command7_Click();
  void Command2_Click();

 private:
  void Zoom(const std::string& text);
  core::Program& p_;
  bool dragging_ = false;
  float dragX_ = 0, dragY_ = 0;
};
