// The task window, "Maintenance Task": one task shown and edited, its
// details, estimate, status, notes, responsibility and tax options, and
// through buttons that open their own windows its frequency, instructions,
// tools and parts, attachments and occurrence-bypass rule.
//
// The window is always prepared by an opener (tasks.h) and shown modally.
// While it is open the task lives in its controls (the frequency and the
// instructions in hidden holder boxes, the bypass rule in the hidden panel
// picOcc) and in the shared part and attachment arrays; nothing reaches the
// database before the save button.
#pragma once

#include <string>

#include "tasks/tasks.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmWOSetup : public ui::Form {
 public:
  explicit frmWOSetup(core::Program& p);

  // --- Number, description, history link, multi-item ---
  ui::PictureBox Picture7{this, "Picture7"};  // header, the main window's fade
  ui::Shape Shape2{this, "Shape2"};           // coloured by the status, as Text1
  ui::TextBox Text1{this, "Text1"};           // task number, read-only
  ui::PictureBox Picture3{this, "Picture3"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the logo, from the main window
  ui::Label Label25{this, "Label25"};         // multi-item banner, hidden
  ui::Label Label9{this, "Label9"};           // "Description:", zooms Text5
  ui::TextBox Text5{this, "Text5"};
  ui::PictureBox Picture21{this, "Picture21"};  // the task's work-order history
  ui::PictureBox Picture23{this, "Picture23"};
  ui::CheckBox chkMulti{this, "chkMulti"};

  // --- Details ---
  ui::PictureBox Picture15{this, "Picture15"};  // header
  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"}, Label3{this, "Label3"}, Label4{this, "Label4"};
  ui::ComboBox Combo1{this, "Combo1"};  // task type
  ui::CommandButton Command3{this, "Command3"};
  ui::ComboBox Combo4{this, "Combo4"};  // priority
  ui::ComboBox Combo2{this, "Combo2"};  // project
  ui::CommandButton Command11{this, "Command11"};

  // --- Estimate ---
  ui::PictureBox Picture16{this, "Picture16"};  // header
  ui::Label Label5{this, "Label5"};
  ui::PictureBox Picture6{this, "Picture6"};  // the estimate panel
  ui::TextBox Text9{this, "Text9"};           // hours
  ui::Label Label6{this, "Label6"};
  ui::TextBox Text10{this, "Text10"};  // minutes
  ui::Label Label7{this, "Label7"};
  ui::CheckBox Check1{this, "Check1"};  // update the open orders' estimates

  // --- Status ---
  ui::PictureBox Picture17{this, "Picture17"};  // header
  ui::Label Label8{this, "Label8"};
  ui::PictureBox Picture8{this, "Picture8"};
  ui::OptionButton Option1{this, "Option1"};  // active
  ui::PictureBox Picture11{this, "Picture11"};
  ui::OptionButton Option2{this, "Option2"};  // suspended
  ui::PictureBox Picture12{this, "Picture12"};

  // --- Notes ---
  ui::PictureBox Picture18{this, "Picture18"};  // header
  ui::Label Label10{this, "Label10"}, Label11{this, "Label11"};
  ui::TextBox Text4{this, "Text4"};

  // --- Responsibility ---
  ui::PictureBox Picture19{this, "Picture19"};  // header
  ui::Label Label12{this, "Label12"};
  ui::PictureBox Picture9{this, "Picture9"};
  ui::OptionButton Option4{this, "Option4"};  // in-house staff
  ui::OptionButton Option3{this, "Option3"};  // contracted work
  ui::CheckBox chkTaxLabor{this, "chkTaxLabor"};
  ui::CheckBox chkTaxParts{this, "chkTaxParts"};

  ui::Frame FRAME4{this, "FRAME4"};  // in-house
  ui::Label Label13{this, "Label13"}, Label14{this, "Label14"}, Label15{this, "Label15"};
  ui::Label Label16{this, "Label16"}, Label17{this, "Label17"}, Label18{this, "Label18"};
  ui::ComboBox Combo6{this, "Combo6"};  // class
  ui::ComboBox Combo7{this, "Combo7"};  // individual
  ui::ComboBox Combo5{this, "Combo5"};  // cost centre
  ui::CommandButton Command9{this, "Command9"};
  ui::TextBox Text7{this, "Text7"};  // staff quantity
  ui::TextBox Text8{this, "Text8"};  // tax rate

  ui::Frame FRAME5{this, "FRAME5"};  // contracted
  ui::Label Label19{this, "Label19"}, Label20{this, "Label20"}, Label21{this, "Label21"};
  ui::Label Label22{this, "Label22"}, Label23{this, "Label23"};
  ui::ComboBox Combo8{this, "Combo8"};  // contractor, takes typed text
  ui::CommandButton Command12{this, "Command12"};
  ui::TextBox Text2{this, "Text2"};     // rate per hour
  ui::ComboBox Combo9{this, "Combo9"};  // cost centre
  ui::CommandButton Command10{this, "Command10"};
  ui::TextBox Text3{this, "Text3"};  // tax rate

  // --- Holders, not shown ---
  ui::TextBox Text6{this, "Text6"};       // work instructions
  ui::TextBox Text17{this, "Text17"};     // safety instructions
  ui::TextBox Text11{this, "Text11"};     // FreqType
  ui::TextBox Text12{this, "Text12"};     // FreqAmount
  ui::TextBox Text13{this, "Text13"};     // MeterUnit
  ui::TextBox Text14{this, "Text14"};     // SuspendWO
  ui::TextBox Text15{this, "Text15"};     // SuspendStart
  ui::TextBox Text16{this, "Text16"};     // SuspendEnd
  ui::PictureBox picOcc{this, "picOcc"};  // the bypass rule until the save
  ui::CheckBox chkOC{this, "chkOC"};
  ui::Label lblOCCount{this, "lblOCCount"};
  ui::Label lblOCTask{this, "lblOCTask"};
  ui::Label lblOCMessage{this, "lblOCMessage"};  // apostrophes as grave accents

  // --- Buttons ---
  ui::PictureBox Picture20{this, "Picture20"};
  ui::CommandButton Command4{this, "Command4"};    // frequency
  ui::CommandButton Command6{this, "Command6"};    // work instructions
  ui::CommandButton Command8{this, "Command8"};    // safety instructions
  ui::CommandButton Command7{this, "Command7"};    // tools and parts
  ui::CommandButton Command5{this, "Command5"};    // attachments
  ui::CommandButton Command13{this, "Command13"};  // occurrence bypass
  ui::PictureBox Picture24{this, "Picture24"};     // shown while a bypass rule is on
  ui::CommandButton Command16{this, "Command16"};  // estimation analysis
  ui::CommandButton Command1{this, "Command1"};    // save
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::PictureBox Picture13{this, "Picture13"};     // Command5's face: no attachments
  ui::PictureBox Picture14{this, "Picture14"};     // Command5's face: attachments

  // The task as the load read it, its row (with the values the window
  // showed), lines and bypass rule (empty for a new task): the save writes
  // only what the user changed from it.
  tasks::LoadedTask loaded;
  // True while the load fills the controls: the stored class and individual
  // are both shown, where a user's choice of one empties the other.
  bool filling = false;
  // The task's fields as the save would write them from what the window
  // shows now, by column (frmWOSetup_save.cpp).
  core::FieldValues SavedValues();

  void Form_Load();
  void Form_Activate();
  void Form_Unload(bool& cancel);

  // The save: the checks, then SaveTask (frmWOSetup_save.cpp).
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command11_Click();
  void Command9_Click();
  void Command10_Click();
  void Command4_Click();
  void Command6_Click();
  void Command8_Click();
  void Command7_Click();
  void Command5_Click();
  void Command13_Click();
  void Command16_Click();
  void Command12_Click();
  void Picture21_Click();
  void Label9_Click();

  void Combo6_Click();
  void Combo7_Click();
  void Combo6_KeyDown(int& keyCode, int shift);
  void Combo7_KeyDown(int& keyCode, int shift);
  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Option4_Click();
  void chkMulti_Click();

  // Command5's face for the number of attachments in the shared arrays.
  void ShowAttachmentFace(int count);
  // A text box's text with every apostrophe as a grave accent.
  static void GraveAccents(ui::TextBox& box);

 private:
  void DesignTop();
  void DesignDetails();
  void DesignResponsibility();
  void DesignButtons();
  void BindHandlers();
  void BindKeys();
  // Runs a lookup window for one list, then refills the list and chooses
  // the pick or the previous text.
  void Lookup(ui::ComboBox& list, const char* kind, void (*refill)(core::Program&));
  // The status colour of Text1 and Shape2.
  void StatusColour(ui::Color colour);
  // The fields that a multi-item task leaves to its routines' items.
  void MultiItemFields(bool multi);
  core::Program& p_;
};
