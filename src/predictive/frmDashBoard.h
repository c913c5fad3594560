// The dashboard: twelve fixed indicators over the open and closed work
// orders, and the panel of twelve indicators that administrators define,
// with its editor.
#pragma once

#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}

// The controls are members built with this form as their parent, and slots points at some of them,
// so the object has to stay at one address. Form_Load starts the first refresh; later ones come
// from Check2 and from saving an indicator.
class frmDashBoard : public ui::Form {
 public:
  // Builds the layout and connects the handlers; no count is read before Load runs.
  explicit frmDashBoard(core::Program& p);

  // Borrows its picture from the main window in Form_Load, when that window is loaded.
  ui::PictureBox picFade{this, "picFade"};
  ui::Label Label7{this, "Label7"};  // the heading of the fixed indicators

  // The fixed indicators: value labels, their captions and shapes.
  ui::Shape shpPastDue{this, "shpPastDue"}, shpPriority{this, "shpPriority"},
      shpReqApproval{this, "shpReqApproval"}, shpTimespan{this, "shpTimespan"},
      shpFinished{this, "shpFinished"}, shpOnHold{this, "shpOnHold"},
      shpWaitingParts{this, "shpWaitingParts"}, shpAvgPerComp{this, "shpAvgPerComp"};
  // These take their numbers from RefreshFixedIndicators; the two opened counts add up orders from
  // both files.
  ui::Label lblPastDue{this, "lblPastDue"}, lblPriority{this, "lblPriority"},
      lblReqApproval{this, "lblReqApproval"}, lblActiveTimeSpans{this, "lblActiveTimeSpans"},
      lblOpenedYesterday{this, "lblOpenedYesterday"}, lblOpened30{this, "lblOpened30"},
      lblClosedYesterday{this, "lblClosedYesterday"}, lblClosed30{this, "lblClosed30"},
      lblFinished{this, "lblFinished"}, lblOnHold{this, "lblOnHold"},
      lblWaitingParts{this, "lblWaitingParts"}, lblAvgPerComp{this, "lblAvgPerComp"};
  ui::Label capPastDue{this, "capPastDue"}, capPriority{this, "capPriority"},
      capReqApproval{this, "capReqApproval"}, capTimeSpans{this, "capTimeSpans"},
      capOpenedYesterday{this, "capOpenedYesterday"}, capOpened30{this, "capOpened30"},
      capClosedYesterday{this, "capClosedYesterday"}, capClosed30{this, "capClosed30"},
      capFinished{this, "capFinished"}, capOnHold{this, "capOnHold"},
      capWaitingParts{this, "capWaitingParts"}, capAvgPerComp{this, "capAvgPerComp"};

  // Visible only when project requests are on; its value decides the scope of the fixed counts.
  ui::CheckBox Check2{this, "Check2"};             // Combine WO/PR
  ui::CommandButton Command1{this, "Command1"};    // shows or hides the custom panel
  ui::CommandButton Command15{this, "Command15"};  // close

  // The custom indicators' panel and its slots.
  ui::PictureBox picCustom{this, "picCustom"};
  ui::Label lblCustomHeading{this, "lblCustomHeading"};
  // Picture2 belongs to slot 1 and so on up to Picture13 for slot 12.
  ui::PictureBox Picture2{this, "Picture2"}, Picture3{this, "Picture3"}, Picture4{this, "Picture4"},
      Picture5{this, "Picture5"}, Picture6{this, "Picture6"}, Picture7{this, "Picture7"},
      Picture8{this, "Picture8"}, Picture9{this, "Picture9"}, Picture10{this, "Picture10"},
      Picture11{this, "Picture11"}, Picture12{this, "Picture12"}, Picture13{this, "Picture13"};
  // Listed by slot as base, subtitle and count: Label20, Label27 and Label21 are slot 1. The
  // numbers follow no rule, so go by the table in the constructor.
  ui::Label Label20{this, "Label20"}, Label27{this, "Label27"}, Label21{this, "Label21"},
      Label18{this, "Label18"}, Label28{this, "Label28"}, Label19{this, "Label19"},
      Label9{this, "Label9"}, Label29{this, "Label29"}, Label10{this, "Label10"},
      Label6{this, "Label6"}, Label30{this, "Label30"}, Label8{this, "Label8"},
      Label35{this, "Label35"}, Label33{this, "Label33"}, Label34{this, "Label34"},
      Label36{this, "Label36"}, Label38{this, "Label38"}, Label37{this, "Label37"},
      Label39{this, "Label39"}, Label41{this, "Label41"}, Label40{this, "Label40"},
      Label42{this, "Label42"}, Label44{this, "Label44"}, Label43{this, "Label43"},
      Label45{this, "Label45"}, Label47{this, "Label47"}, Label46{this, "Label46"},
      Label50{this, "Label50"}, Label48{this, "Label48"}, Label49{this, "Label49"},
      Label53{this, "Label53"}, Label51{this, "Label51"}, Label52{this, "Label52"},
      Label56{this, "Label56"}, Label54{this, "Label54"}, Label55{this, "Label55"};

  // A slot's controls: edit picture, base, subtitle and count labels.
  struct Slot {
    // The pointers refer to members of the form and own nothing.
    ui::PictureBox* edit;
    ui::Label* base;
    ui::Label* subtitle;
    ui::Label* count;
  };
  // Index n holds indicator n + 1. The pointers are null until the constructor has run Design()
  // and filled the table.
  std::array<Slot, 12> slots{};

  // The editor "Dashboard Indicator Editor".
  ui::PictureBox picCust{this, "picCust"};
  ui::Label lblEditorTitle{this, "lblEditorTitle"}, lblSlotCaption{this, "lblSlotCaption"},
      lblBaseCaption{this, "lblBaseCaption"}, lblSubtitleCaption{this, "lblSubtitleCaption"},
      lblFilterCaption{this, "lblFilterCaption"};
  // The only record of which slot is being edited, so a change to its format must be matched in
  // Command21_Click.
  ui::Label Label31{this, "Label31"};  // "1:001" to "1:012"
  // Filled by Command1_Click with a blank entry and the fourteen bases.
  ui::ComboBox Combo1{this, "Combo1"};
  // Limited to 255 characters, as is the filter; required unless the indicator is disabled.
  ui::TextBox Text2{this, "Text2"};  // subtitle
  ui::TextBox Text1{this, "Text1"};  // filter
  // Cleared each time the editor opens; when checked, the save stores dm_active as 0.
  ui::CheckBox Check1{this, "Check1"};
  ui::CommandButton Command21{this, "Command21"};  // save
  ui::CommandButton Command20{this, "Command20"};  // cancel
  ui::CommandButton Command2{this, "Command2"};    // field list

  void Form_Load();
  void Check2_Click();
  // Ends by calling RefreshCustomIndicators, so callers need not do both.
  void RefreshFixedIndicators();
  void RefreshCustomIndicators();
  void Command1_Click();
  // Takes the indicator number from 1 to 12, not the index into slots.
  void EditPicture_Click(int slot);
  void OpenIndicatorEditor(int slot);
  void Command21_Click();
  void Command20_Click();
  void Command2_Click();

 private:
  void Design();
  // True while Form_Load runs, so that Check2_Click does nothing.
  bool loading_ = false;
  // Held by reference, so the program must outlive the form.
  core::Program& p_;
};

namespace predictive {

// The dashboard, modal over the main window.
void ShowDashboard(core::Program& p);

}  // namespace predictive
