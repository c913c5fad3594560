// The work request window, "Work Request / Entry Log": a new work order
// entered by hand. What is to be done and for which item, who asked for it
// and by when, who does it (in-house staff or a contractor), the estimated
// or worked time and downtime, safety instructions, parts and attachments.
// Its save button makes a work request of it (Command1), its entry-log
// button records it as work already done and closes it into history at
// once (Command12).
//
// The window is prepared by the main window's new-request command
// (OpenNewRequest) and shown modally. The parts and attachments live in the
// shared arrays; nothing reaches the database before a save.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

class frmWorkRequest : public ui::Form {
 public:
  explicit frmWorkRequest(core::Program& p);

  // --- Top: the item's picture and the logo ---
  ui::PictureBox Picture7{this, "Picture7"};  // the top strip
  ui::Image Image1{this, "Image1"};           // the item's picture; a click enlarges it
  ui::Image Image3{this, "Image3"};           // placeholder: no picture
  ui::Image Image4{this, "Image4"};           // placeholder: a picture that cannot be shown
  ui::PictureBox Picture3{this, "Picture3"};  // the logo's box
  ui::PictureBox Picture1{this, "Picture1"};  // the main window's logo

  // --- TASK DETAILS ---
  ui::PictureBox Picture15{this, "Picture15"};
  ui::Label Label24{this, "Label24"};
  ui::Label Label1{this, "Label1"}, Label2{this, "Label2"}, Label3{this, "Label3"};
  ui::Label Label5{this, "Label5"}, Label6{this, "Label6"};
  ui::ComboBox Combo1{this, "Combo1"};  // task type
  ui::CommandButton Command3{this, "Command3"};
  ui::ComboBox Combo2{this, "Combo2"};  // project
  ui::CommandButton Command11{this, "Command11"};
  ui::ComboBox Combo3{this, "Combo3"};             // priority: sets the due date
  ui::PictureBox Picture27{this, "Picture27"};     // toggles Check1
  ui::CheckBox Check1{this, "Check1"};             // project request
  ui::ComboBox Combo4{this, "Combo4"};             // item type
  ui::PictureBox Picture24{this, "Picture24"};     // the item has an active timespan
  ui::ComboBox Combo10{this, "Combo10"};           // item, "ID : description" (contacts: the name)
  ui::CommandButton Command4{this, "Command4"};    // the item's details
  ui::CommandButton Command16{this, "Command16"};  // pick from a hierarchy

  // --- REQUEST INFORMATION ---
  ui::PictureBox Picture16{this, "Picture16"};
  ui::Label Label25{this, "Label25"};
  ui::Label Label4{this, "Label4"};  // how the due date is set
  ui::TextBox Text1{this, "Text1"};  // due date as shown (DateFmt)
  ui::CommandButton Command29{this, "Command29"};
  ui::TextBox Text11{this, "Text11"};  // due date as stored, "MM/DD/YYYY"; not shown
  ui::Label Label7{this, "Label7"}, Label8{this, "Label8"}, Label9{this, "Label9"};
  ui::ComboBox Combo11{this, "Combo11"};  // requested by: employees, or typed
  ui::TextBox Text5{this, "Text5"};       // phone / extension
  ui::TextBox Text6{this, "Text6"};       // description

  // --- INSTRUCTIONS / DETAILS ---
  ui::PictureBox Picture17{this, "Picture17"};
  ui::Label Label26{this, "Label26"};
  ui::Label Label10{this, "Label10"};
  ui::TextBox Text4{this, "Text4"};  // details of the request

  // --- RESPONSIBILITY ---
  ui::PictureBox Picture18{this, "Picture18"};
  ui::Label Label27{this, "Label27"};
  ui::PictureBox Picture9{this, "Picture9"};
  ui::OptionButton Option4{this, "Option4"};  // in-house staff
  ui::OptionButton Option3{this, "Option3"};  // contracted work
  ui::Frame Frame4{this, "Frame4"};           // in-house
  ui::Label Label11{this, "Label11"}, Label12{this, "Label12"}, Label13{this, "Label13"};
  ui::Label Label14{this, "Label14"}, Label15{this, "Label15"}, Label16{this, "Label16"};
  ui::ComboBox Combo6{this, "Combo6"};  // class
  ui::ComboBox Combo7{this, "Combo7"};  // assigned to
  ui::ComboBox Combo5{this, "Combo5"};  // cost centre
  ui::CommandButton Command9{this, "Command9"};
  ui::TextBox Text7{this, "Text7"};  // quantity of staff
  ui::TextBox Text8{this, "Text8"};  // tax rate
  ui::Frame Frame5{this, "Frame5"};  // contracted
  ui::Label Label17{this, "Label17"}, Label18{this, "Label18"}, Label19{this, "Label19"};
  ui::Label Label20{this, "Label20"};
  ui::ComboBox Combo8{this, "Combo8"};  // contractor, takes typed text
  ui::CommandButton Command6{this, "Command6"};
  ui::TextBox Text2{this, "Text2"};     // rate per hour
  ui::ComboBox Combo9{this, "Combo9"};  // cost centre
  ui::CommandButton Command10{this, "Command10"};
  ui::TextBox Text3{this, "Text3"};  // tax rate

  // --- ESTIMATED / ACTUAL TIME TO COMPLETE TASK ---
  ui::PictureBox Picture19{this, "Picture19"};
  ui::Label Label28{this, "Label28"};
  ui::Label Label21{this, "Label21"}, Label22{this, "Label22"}, Label23{this, "Label23"};
  ui::Label Label29{this, "Label29"}, Label30{this, "Label30"}, Label31{this, "Label31"};
  ui::TextBox Text9{this, "Text9"};    // hours worked
  ui::TextBox Text10{this, "Text10"};  // minutes worked
  ui::TextBox Text13{this, "Text13"};  // downtime hours
  ui::TextBox Text12{this, "Text12"};  // downtime minutes
  ui::CheckBox chkNewTimespan{this, "chkNewTimespan"};
  ui::CommandButton cmdEditTS{this, "cmdEditTS"};
  ui::Label Label40{this, "Label40"};  // the new timespan's start, blank when none

  // --- Failure mode and root cause (entry logs) ---
  ui::PictureBox Picture12{this, "Picture12"};
  ui::Label Label32{this, "Label32"}, Label33{this, "Label33"};
  ui::Label Label34{this, "Label34"}, Label36{this, "Label36"};
  ui::ComboBox Combo14{this, "Combo14"};  // failure mode
  ui::CommandButton Command19{this, "Command19"};
  ui::ComboBox Combo13{this, "Combo13"};  // root cause
  ui::CommandButton Command17{this, "Command17"};

  // --- User and date of the entry (override users) ---
  ui::PictureBox Picture14{this, "Picture14"};
  ui::Label Label37{this, "Label37"}, Label38{this, "Label38"};
  ui::ComboBox Combo12{this, "Combo12"};  // the user in whose name the entry is made
  ui::Label Label35{this, "Label35"};     // the entry's date (DateFmt); a click picks it

  // --- Buttons ---
  ui::PictureBox Picture20{this, "Picture20"};
  ui::TextBox Text17{this, "Text17"};              // safety instructions; not shown
  ui::CommandButton Command8{this, "Command8"};    // safety instructions
  ui::CommandButton Command7{this, "Command7"};    // tools and parts
  ui::CommandButton Command5{this, "Command5"};    // attachments
  ui::CommandButton Command1{this, "Command1"};    // save the request
  ui::CommandButton Command12{this, "Command12"};  // save as an entry log
  ui::CommandButton Command2{this, "Command2"};    // close
  ui::PictureBox Picture10{this, "Picture10"};     // Command5's face: attachments
  ui::PictureBox Picture11{this, "Picture11"};     // Command5's face: none

  void Form_Load();
  void Form_Activate();
  void Form_Unload(bool& cancel);

  // The choices (frmWorkRequest_choices.cpp).
  void Combo4_Click();   // item type: the item list
  void Combo10_Click();  // item: picture and timespan state
  void Combo3_Click();   // priority: the due date
  void Combo6_Click();   // class: the assignees again
  void Combo7_Click();   // individual: the classes again, one staff
  void Combo11_Click();  // requester: the phone
  void Option4_Click();
  void Option3_Click();
  void Check1_Click();
  void chkNewTimespan_Click();
  void Command29_Click();  // due-date calendar
  void Label35_Click();    // entry-date calendar
  // Step 11: the requester's work phone into Text5.
  void FillRequesterPhone();

  // The buttons (frmWorkRequest.cpp).
  void Command3_Click();
  void Command11_Click();
  void Command9_Click();
  void Command10_Click();
  void Command19_Click();
  void Command17_Click();
  void Command4_Click();
  void Command6_Click();
  void Command16_Click();
  void cmdEditTS_Click();
  void Command8_Click();
  void Command7_Click();
  void Command5_Click();
  void Image1_Click();
  void Command2_Click();

  // The saves (frmWorkRequest_submit.cpp).
  void Command1_Click();
  void Command12_Click();

  // Command12 enabled by the approval rule (an entry log cannot start a
  // timespan, and it is never saved without its close).
  void EnableEntryLog();
  // Command5's face for the number of attachments in the arrays.
  void ShowAttachmentFace(int count);

 private:
  void DesignTop();
  void DesignRequest();
  void DesignResponsibility();
  void DesignTime();
  void DesignButtons();
  void BindHandlers();
  void BindKeys();
  // A list editor (frmLookup) for one list, then its refill and the pick
  // or the previous text.
  void Lookup(ui::ComboBox& list, const char* kind, void (*refill)(core::Program&));
  void CodeLookup(ui::ComboBox& list, const char* kind);
  // The class list, and the assignee list ("SYSTEM" alone when there is no
  // employee), read again under their failure codes.
  void FillClasses(const char* code);
  void FillAssignees(const char* code);
  // The downtime boxes locked at 0 (an active or new timespan) or free.
  void LockDowntime(bool locked);
  core::Program& p_;
};
