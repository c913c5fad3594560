// The two bulk-copy windows: "Bulk Copy Individual Routines" copies one
// routine to a list of destination items, "Bulk Copy All Routines" copies
// every routine of a source item to a destination item; each copy starts
// on the chosen date, staggered by the given days (bulk_copy.h).
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

// The starting date's fields that both windows share.
struct BulkCopyDates {
  ui::TextBox& shown;    // Text1: the starting date in DateFmt, locked
  ui::TextBox& stored;   // Text3: the same, "MM/DD/YYYY", hidden
  ui::TextBox& stagger;  // Text2: days, digits only
};

class frmBulkCopy : public ui::Form {
 public:
  explicit frmBulkCopy(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background
  ui::PictureBox Picture3{this, "Picture3"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the logo, from the main window

  // --- SOURCE ITEM ---
  ui::Label Label23{this, "Label23"};  // routine number
  ui::Label Label9{this, "Label9"};    // item type
  ui::Label Label10{this, "Label10"};  // item text

  // --- DESTINATION ITEM(S) ---
  ui::ComboBox Combo1{this, "Combo1"};  // type
  ui::ComboBox Combo2{this, "Combo2"};  // item
  ui::CommandButton Command5{this, "Command5"};    // item details
  ui::CommandButton Command10{this, "Command10"};  // add
  ui::CommandButton Command8{this, "Command8"};    // remove
  ui::ListBox List1{this, "List1"};                // "TYPE · ITEM" entries
  ui::Label Label12{this, "Label12"};              // number of entries

  // --- PARAMETERS ---
  ui::TextBox Text1{this, "Text1"};
  ui::TextBox Text3{this, "Text3"};
  ui::CommandButton Command29{this, "Command29"};  // date picker
  ui::TextBox Text2{this, "Text2"};

  ui::CommandButton Command1{this, "Command1"};  // start
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::Label Label13{this, "Label13"};            // "Creating routines... please wait."
  ui::PictureBox Picture5{this, "Picture5"};
  // The fixed section and field captions.
  ui::Label capSource{this, "capSource"};
  ui::Label capRoutNum{this, "capRoutNum"};
  ui::Label capType{this, "capType"};
  ui::Label capItem{this, "capItem"};
  ui::Label capDest{this, "capDest"};
  ui::Label capDestType{this, "capDestType"};
  ui::Label capDestItem{this, "capDestItem"};
  ui::Label capItems{this, "capItems"};
  ui::Label capParams{this, "capParams"};
  ui::Label capStart{this, "capStart"};
  ui::Label capStagger{this, "capStagger"};
  ui::Label capDays{this, "capDays"};

  // Today into the starting date.
  void SetStartToday();

  void Command10_Click();
  void Command8_Click();
  void Command1_Click();

 private:
  core::Program& p_;
};

class frmBulkCopyAll : public ui::Form {
 public:
  explicit frmBulkCopyAll(core::Program& p);

  ui::PictureBox Picture2{this, "Picture2"};  // background
  ui::PictureBox Picture3{this, "Picture3"};  // the logo box
  ui::PictureBox Picture1{this, "Picture1"};  // the logo, from the main window

  // --- SOURCE ITEM ---
  ui::ComboBox Combo1{this, "Combo1"};
  ui::ComboBox Combo2{this, "Combo2"};
  ui::CommandButton Command5{this, "Command5"};
  // --- DESTINATION ITEM ---
  ui::ComboBox Combo4{this, "Combo4"};
  ui::ComboBox Combo3{this, "Combo3"};
  ui::CommandButton Command1{this, "Command1"};
  // "1" while the source item's details are asked for, "2" the destination's.
  ui::Label lblVType{this, "lblVType"};

  // --- PARAMETERS ---
  ui::TextBox Text1{this, "Text1"};
  ui::TextBox Text3{this, "Text3"};
  ui::CommandButton Command29{this, "Command29"};
  ui::TextBox Text2{this, "Text2"};
  ui::CheckBox Check1{this, "Check1"};  // "Keep Visible"

  ui::CommandButton Command3{this, "Command3"};  // start
  ui::CommandButton Command2{this, "Command2"};  // close
  ui::Label Label13{this, "Label13"};
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label9{this, "Label9"};
  // The fixed section and field captions.
  ui::Label capSource{this, "capSource"};
  ui::Label capType{this, "capType"};
  ui::Label capItem{this, "capItem"};
  ui::Label capDest{this, "capDest"};
  ui::Label capDestType{this, "capDestType"};
  ui::Label capDestItem{this, "capDestItem"};
  ui::Label capParams{this, "capParams"};
  ui::Label capStart{this, "capStart"};
  ui::Label capStagger{this, "capStagger"};
  ui::Label capDays{this, "capDays"};

  void SetStartToday();

  void Command3_Click();

 private:
  core::Program& p_;
};

namespace routines {
// The shared behaviour of the date fields: the picker (failure code
// `calendarCode`), F2 on the shown date, and digits only in the stagger.
void BindDateFields(core::Program& p, const BulkCopyDates& dates, ui::CommandButton& picker,
                    const char* calendarCode);
void SetStartToday(core::Program& p, const BulkCopyDates& dates);
}  // namespace routines
