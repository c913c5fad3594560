// The work order zoom and edit window, "Work Order Zoom": one open work
// order in full. Opened read-only by the main window's Zoom command, or in
// edit mode ("Work Order Zoom (Edit Mode)") by its Edit command, by the
// window's own Edit button, and by the approval queue. The fields come from
// the main window's detail pane and four columns read again; nothing reaches
// the order's row before Save, while the attachment, parts, cost, activity
// and category windows opened from here store their own records.
//
// The constructor sets the design state every opening starts from: entry
// fields locked, the three panels disabled, the date buttons disabled,
// only the work-instruction tab shown, the edit pictures hidden. The
// loaders and the edit state are in zoom_window.h; the handlers are spread
// over frmMax_commands.cpp (buttons), frmMax_links.cpp (pickers, links,
// editors, key rules) and frmMax_save.cpp (Save).
#pragma once

#include <initializer_list>
#include <string_view>

#include "core/narrow_places.h"
#include "core/row_changes.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"

namespace core {
class Program;
}

class frmMax : public ui::Form {
 public:
  explicit frmMax(core::Program& p);

  // --- Header band ---
  ui::PictureBox Picture1{this, "Picture1"};
  ui::Label Label8{this, "Label8"};  // "Work Order #"
  ui::Label Label9{this, "Label9"};  // the number
  ui::CommandButton cmdReminder{this, "cmdReminder"};
  ui::Label Label52{this, "Label52"};           // the multi-item banner
  ui::Image imgLogo{this, "imgLogo"};           // the item's picture
  ui::PictureBox Picture14{this, "Picture14"};  // the logo
  ui::PictureBox Picture11{this, "Picture11"};  // decorative

  // --- Date bar ---
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label33{this, "Label33"}, Label23{this, "Label23"};  // "Generated On:"
  ui::Label Label36{this, "Label36"}, Label28{this, "Label28"};  // "Due On:"
  ui::CommandButton Command29{this, "Command29"};                // due-date picker
  ui::Label Label37{this, "Label37"}, Label50{this, "Label50"};  // "Schedule Date:"
  ui::CommandButton Command4{this, "Command4"};                  // schedule-date picker
  ui::Label Label38{this, "Label38"}, Label45{this, "Label45"};  // "Last Performed:"

  // --- Body: the order's fields, priority and project, the tabs ---
  ui::PictureBox Picture21{this, "Picture21"};
  ui::PictureBox Picture2{this, "Picture2"};  // the fields' band
  ui::Shape Shape1{this, "Shape1"};
  ui::Label Label27{this, "Label27"}, Label41{this, "Label41"};  // "Requested By:"
  ui::PictureBox Picture20{this, "Picture20"};                   // edit requester
  ui::Label Label42{this, "Label42"}, Label43{this, "Label43"};  // "Phone / Ext.:"
  ui::Label Label7{this, "Label7"}, Label16{this, "Label16"};    // "Routine #"
  ui::Label Label14{this, "Label14"}, Label24{this, "Label24"};  // "Task #"
  ui::Label Label15{this, "Label15"}, Label17{this, "Label17"};  // "Type:"
  ui::Label Label18{this, "Label18"}, Label35{this, "Label35"};  // "Task Type:"
  ui::PictureBox picTypeEdit{this, "picTypeEdit"};
  ui::Label Label20{this, "Label20"}, Label26{this, "Label26"};  // "Item:"
  ui::PictureBox Picture17{this, "Picture17"};                   // edit item
  ui::PictureBox Picture12{this, "Picture12"};                   // the item's history
  ui::CommandButton Command1{this, "Command1"};                  // item details
  ui::PictureBox picMulti{this, "picMulti"};
  ui::PictureBox picOR{this, "picOR"};  // custom categories or override
  ui::Label Label21{this, "Label21"};   // "Task Description:"
  ui::PictureBox picTitleEdit{this, "picTitleEdit"};
  ui::Shape Shape2{this, "Shape2"};
  ui::Label Label22{this, "Label22"};  // the description
  ui::PictureBox Picture10{this, "Picture10"};
  ui::Label Label29{this, "Label29"};
  ui::ComboBox Combo2{this, "Combo2"};  // priority
  ui::Label Label39{this, "Label39"};
  ui::ComboBox Combo3{this, "Combo3"};  // project
  // The tabs, each a picture with its label.
  ui::PictureBox Picture27{this, "Picture27"};
  ui::Label Label10{this, "Label10"};  // "Work Instructions"
  ui::PictureBox Picture26{this, "Picture26"};
  ui::Label Label11{this, "Label11"};  // "Activity Log History"
  ui::PictureBox Picture28{this, "Picture28"};
  ui::Label Label12{this, "Label12"};  // "Safety Instructions"
  ui::PictureBox Picture29{this, "Picture29"};
  ui::Label Label13{this, "Label13"};  // "Responsibility"
  ui::PictureBox Picture30{this, "Picture30"};
  ui::Label Label32{this, "Label32"};  // "Times"

  // --- The five panels ---
  ui::PictureBox Picture23{this, "Picture23"};
  ui::Label Label19{this, "Label19"};  // "Work Instructions:"
  ui::TextBox Text1{this, "Text1"};
  ui::PictureBox Picture25{this, "Picture25"};
  ui::Label Label31{this, "Label31"};  // "Activity Log History:"
  ui::TextBox Text3{this, "Text3"};
  ui::PictureBox picAuditHist{this, "picAuditHist"};
  ui::PictureBox Picture24{this, "Picture24"};
  ui::Label Label25{this, "Label25"};  // "Safety Instructions:"
  ui::TextBox Text2{this, "Text2"};
  ui::PictureBox Picture22{this, "Picture22"};
  ui::PictureBox Picture6{this, "Picture6"};  // responsibility
  ui::CheckBox Check2{this, "Check2"};        // "CONTRACTED"
  ui::Label Label44{this, "Label44"};         // "Class:"
  ui::ComboBox Combo1{this, "Combo1"};        // class
  ui::Label Label6{this, "Label6"};           // "Assigned To:" or "Contractor:"
  ui::ComboBox Combo4{this, "Combo4"};        // assignee or contractor, takes typed text
  ui::Label Label46{this, "Label46"};         // "Staff Quantity:"
  ui::TextBox Text6{this, "Text6"};
  ui::PictureBox picMultiResp{this, "picMultiResp"};
  ui::Label Label51{this, "Label51"};
  ui::PictureBox Picture16{this, "Picture16"};  // decorative
  ui::PictureBox Picture7{this, "Picture7"};
  ui::PictureBox Picture9{this, "Picture9"};  // times
  ui::CheckBox Check4{this, "Check4"};        // "Project Request"
  ui::Label Label49{this, "Label49"};         // "Cumulative Time Worked:"
  ui::TextBox Text4{this, "Text4"}, Text5{this, "Text5"};
  ui::Label Label53{this, "Label53"}, Label54{this, "Label54"};
  ui::Label Label55{this, "Label55"};  // "Cumulative Downtime:"
  ui::TextBox Text11{this, "Text11"}, Text10{this, "Text10"};
  ui::Label Label56{this, "Label56"}, Label57{this, "Label57"};
  ui::Label Label34{this, "Label34"};  // "Estimated Time to Complete:"
  ui::TextBox Text12{this, "Text12"}, Text13{this, "Text13"};
  ui::Label Label47{this, "Label47"}, Label48{this, "Label48"};
  ui::CheckBox Check1{this, "Check1"};  // downtime := time worked
  ui::Label Label58{this, "Label58"};   // "Completion Percentage:"
  ui::Label Label30{this, "Label30"};   // the completion badge
  ui::PictureBox Picture18{this, "Picture18"};
  ui::PictureBox Picture19{this, "Picture19"};  // the bar
  ui::Label Label40{this, "Label40"};           // the estimate's status
  ui::PictureBox Picture15{this, "Picture15"};  // decorative

  // --- Buttons ---
  ui::PictureBox Picture3{this, "Picture3"};
  ui::CommandButton Command18{this, "Command18"};  // close the order
  ui::CommandButton Command19{this, "Command19"};  // skip
  ui::CommandButton Command8{this, "Command8"};    // delete
  ui::CommandButton Command2{this, "Command2"};    // activity log
  ui::CommandButton Command11{this, "Command11"};  // edit
  ui::CommandButton Command21{this, "Command21"};  // save
  ui::CommandButton Command13{this, "Command13"};  // attachments
  ui::CommandButton Command14{this, "Command14"};  // tools and parts
  ui::CommandButton Command15{this, "Command15"};  // costs
  ui::CommandButton Command17{this, "Command17"};  // print
  ui::CommandButton Command3{this, "Command3"};    // clipboard copy
  ui::CommandButton Command7{this, "Command7"};    // reports
  ui::CheckBox Check3{this, "Check3"};             // "Maximize"
  ui::CommandButton Command20{this, "Command20"};  // close the window (Esc)

  // --- Hidden ---
  ui::Label lblVar{this, "lblVar"};           // the routine's variable flag
  ui::TextBox Text9{this, "Text9"};           // due date, in the workstation's order
  ui::TextBox Text8{this, "Text8"};           // generation date, likewise
  ui::TextBox Text7{this, "Text7"};           // last performed, month first, or "NO HISTORY"/"N/A"
  ui::TextBox Text14{this, "Text14"};         // schedule date, or empty
  ui::PictureBox picLight{this, "picLight"};  // a lit tab
  ui::PictureBox picNoLight{this, "picNoLight"};  // an unlit tab

  ui::Menu menDate{this, "menDate"};
  ui::Menu menClear{this, "menClear", menDate};  // "Clear date"

  // The order's OpenWO row as stored when the window's values were read,
  // with the values the window showed (RecordShown): the save writes only
  // what the user changed (core/row_changes.h).
  core::StoredRow loaded;
  // Records in `loaded` what the save would write from the window as its
  // opener left it, so that a field the user leaves as it is keeps its
  // stored value. The openers call it last, before showing the window; a
  // step that fills some fields again from the store records those.
  void RecordShown(std::initializer_list<std::string_view> only = {});

  void Form_Load();
  void Form_Resize();
  void Form_Activate();
  void Form_Unload(bool& cancel);
  void Check3_Click();

  // The buttons (frmMax_commands.cpp).
  void Command20_Click();
  void Command13_Click();
  void Command14_Click();
  void Command15_Click();
  void Command17_Click();
  void Command18_Click();
  void Command19_Click();
  void Command8_Click();
  void Command2_Click();
  void Command11_Click();
  void Command1_Click();
  void Command3_Click();
  void Command7_Click();
  void cmdReminder_Click();

  // Save (frmMax_save.cpp).
  void Command21_Click();

  // Pickers, links, editors and panels (frmMax_links.cpp).
  void Command29_Click();
  void Command4_Click();
  void menClear_Click();
  void Label23_Click();
  void Label28_Click();
  void Label50_Click();
  void Label45_Click();
  void Label16_Click();
  void Label24_Click();
  void Label26_Click();
  void Picture12_Click();
  void imgLogo_Click();
  void picTitleEdit_Click();
  void picTypeEdit_Click();
  void Picture17_Click();
  void Picture20_Click();
  void Check2_Click();
  void Combo1_Click();
  void Combo4_Click();
  void Check1_Click();
  void picAuditHist_Click();
  void picOR_DblClick();
  // A tab by its number, 0 to 4 in the strip's order.
  void ShowTab(int tab);

  // Whether the order is a multi-item order (picMulti shows).
  bool MultiItem() const;
  // The completion status of a percentage: Label30's colour, the bar and
  // Label40 (with `statusLine`).
  void ShowCompletion(double percent, bool statusLine);

 private:
  void DesignHeader();
  void DesignFields();
  void DesignPanels();
  void DesignButtons();
  // A window narrower or shorter than designed (a small screen): the date
  // row takes two rows, the field rows close up, the tabs and the buttons
  // share the width, and the panels keep a useful height. Wide again, the
  // controls go back to the places they were designed at.
  void LayOutNarrow(bool narrow);
  void PlaceMultiItemBanner();
  std::vector<core::NarrowPlaces::Place> RoutineRowPlaces();
  void LayOutBody(bool narrow);
  void LayOutButtons();
  core::NarrowPlaces narrow_, narrowRow_;
  void BindHandlers();
  void BindKeys();
  core::Program& p_;
};
