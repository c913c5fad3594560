// The main window: the work-order queue on the left, the detail pane of the
// selected order on the right, a row of command buttons along the bottom
// and a row of work-order buttons under the detail pane.
//
// This class holds the window's design state, its frame (load, the layout
// of every resize, closing, the page buttons and scroll bar of the detail
// pane, the lock, the activity-log and safety switches, help, the About
// box, the picture zoom) and its start timer. The queue, the detail pane's
// content and the commands belong to later subsystems: each binds its
// handlers to the controls here through MainWindowHooks, in a file named for
// it (src/<subsystem>/frmMain_<subsystem>.cpp).
#pragma once

#include "core/hooks.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace core {
class Program;
}
namespace ui {
class Driver;
}

class frmMain : public ui::Form {
 public:
  explicit frmMain(core::Program& p);
  ~frmMain() override;

  // --- The top strip: logo, list controls and the item picture ---
  ui::PictureBox Picture8{this, "Picture8"};
  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::Label Label1{this, "Label1"};           // "List Order:"
  ui::ComboBox Combo1{this, "Combo1"};        // the sort list
  ui::Label Label49{this, "Label49"};         // "List Format:"
  ui::ComboBox Combo2{this, "Combo2"};        // the list-format list
  ui::Image Image1{this, "Image1"};           // the item picture
  ui::Shape Shape1{this, "Shape1"};

  // --- The main panel ---
  ui::PictureBox Picture3{this, "Picture3"};
  ui::Label Label2{this, "Label2"};             // "WORK ORDER QUEUE"
  ui::Label Label18{this, "Label18"};           // "WORK ORDER DETAILS"
  ui::PictureBox Picture27{this, "Picture27"};  // the work-list badge
  ui::Label lblWorkList{this, "lblWorkList"};
  ui::PictureBox Picture17{this, "Picture17"};  // the queue panel
  ui::FlexGrid MF1{this, "MF1"};
  ui::PictureBox Picture10{this, "Picture10"};  // the empty-queue picture
  ui::Label Label85{this, "Label85"};
  ui::PictureBox Picture13{this, "Picture13"};  // the quick-button panel
  ui::Label Label73{this, "Label73"}, Label74{this, "Label74"};
  ui::PictureBox Picture32{this, "Picture32"}, Picture33{this, "Picture33"},
      Picture34{this, "Picture34"}, Picture35{this, "Picture35"}, Picture36{this, "Picture36"},
      Picture37{this, "Picture37"}, Picture38{this, "Picture38"}, Picture39{this, "Picture39"};
  ui::Label Label75{this, "Label75"}, Label76{this, "Label76"}, Label77{this, "Label77"},
      Label78{this, "Label78"}, Label79{this, "Label79"}, Label80{this, "Label80"},
      Label81{this, "Label81"}, Label82{this, "Label82"};
  ui::PictureBox Picture40{this, "Picture40"};  // the open work-order hierarchy
  ui::PictureBox Picture41{this, "Picture41"};  // collapses the quick-button panel
  ui::Label Label51{this, "Label51"};           // the count of open orders
  ui::PictureBox picLock{this, "picLock"};
  ui::CommandButton cmdFilter{this, "cmdFilter"};
  ui::CommandButton cmdTS{this, "cmdTS"};
  ui::CommandButton cmdDashboard{this, "cmdDashboard"};
  ui::CommandButton cmdFuture{this, "cmdFuture"};
  ui::PictureBox Picture28{this, "Picture28"};  // the queue switch
  ui::Label Label83{this, "Label83"};
  ui::PictureBox Picture30{this, "Picture30"};
  ui::Label Label71{this, "Label71"};
  ui::PictureBox Picture31{this, "Picture31"};
  ui::Label Label72{this, "Label72"};
  ui::CommandButton cmdPageOne{this, "cmdPageOne"};
  ui::CommandButton cmdPageTwo{this, "cmdPageTwo"};
  // State held in hidden boxes.
  ui::CheckBox Check1{this, "Check1"};  // "&Lock"
  ui::CheckBox Check3{this, "Check3"};  // "Show Activity Log History"
  ui::CheckBox Check4{this, "Check4"};  // "Show Safety"

  // --- The detail panel and its scrolling content ---
  ui::PictureBox Picture4{this, "Picture4"};
  ui::PictureBox Picture9{this, "Picture9"};  // the hint shown without an order
  ui::Label Label86{this, "Label86"};
  ui::PictureBox Picture6{this, "Picture6"};
  ui::VScrollBar VScroll1{this, "VScroll1"};
  // The header band.
  ui::PictureBox Picture15{this, "Picture15"};
  ui::CommandButton Command27{this, "Command27"};  // reminder
  ui::Label Label8{this, "Label8"};                // "Work Order #"
  ui::Label Label9{this, "Label9"};                // the number
  ui::Shape Shape4{this, "Shape4"};
  ui::Label Label63{this, "Label63"};  // " SCHEDULE DATE:"
  ui::Label Label66{this, "Label66"};
  ui::Label Label15{this, "Label15"};  // " DUE ON: "
  ui::Label Label28{this, "Label28"};
  ui::PictureBox picReopened{this, "picReopened"};
  ui::PictureBox picBanner{this, "picBanner"};
  // The field area.
  ui::PictureBox Picture5{this, "Picture5"};
  ui::Label Label4{this, "Label4"}, Label23{this, "Label23"};
  ui::Label Label5{this, "Label5"}, Label41{this, "Label41"};
  ui::Label Label10{this, "Label10"}, Label46{this, "Label46"};
  ui::Label Label11{this, "Label11"}, Label16{this, "Label16"};
  ui::Label Label14{this, "Label14"}, Label24{this, "Label24"};
  ui::Label Label27{this, "Label27"}, Label35{this, "Label35"};
  ui::Label Label32{this, "Label32"}, Label47{this, "Label47"};
  ui::Label Label33{this, "Label33"}, Label37{this, "Label37"};
  ui::Label Label6{this, "Label6"}, Label39{this, "Label39"};
  ui::Label Label56{this, "Label56"}, Label38{this, "Label38"};
  ui::Label Label57{this, "Label57"}, lblCost{this, "lblCost"};
  ui::CheckBox Check2{this, "Check2"};  // "CONTRACTED"
  ui::Label Label44{this, "Label44"}, Label45{this, "Label45"};
  ui::Label Label42{this, "Label42"}, Label43{this, "Label43"};
  ui::Label Label21{this, "Label21"}, Label17{this, "Label17"};
  ui::Label Label12{this, "Label12"};
  ui::PictureBox Picture18{this, "Picture18"};  // the completion bar
  ui::PictureBox Picture19{this, "Picture19"};
  ui::Label Label30{this, "Label30"};
  ui::Label Label13{this, "Label13"}, Label26{this, "Label26"};
  ui::PictureBox Picture14{this, "Picture14"};  // the item's history link
  ui::PictureBox picMulti{this, "picMulti"};
  ui::Label Label7{this, "Label7"}, Label50{this, "Label50"};
  ui::Shape Shape3{this, "Shape3"};
  ui::Label Label34{this, "Label34"}, Label36{this, "Label36"};
  ui::Label Label40{this, "Label40"}, Label48{this, "Label48"};
  ui::Label Label3{this, "Label3"}, Label52{this, "Label52"};
  ui::Label Label60{this, "Label60"}, Label64{this, "Label64"};
  ui::PictureBox picAuditHist{this, "picAuditHist"};
  ui::Label Label61{this, "Label61"}, Label65{this, "Label65"};
  ui::Label Label58{this, "Label58"}, Label20{this, "Label20"};
  ui::Label Label59{this, "Label59"}, Label29{this, "Label29"};
  ui::PictureBox picMultiDetails{this, "picMultiDetails"};
  ui::Label Label69{this, "Label69"}, Label70{this, "Label70"};
  ui::PictureBox Picture42{this, "Picture42"};  // the item's history count
  ui::Label Label84{this, "Label84"};
  // The task description.
  ui::PictureBox Picture11{this, "Picture11"};
  ui::Label Label62{this, "Label62"};  // "Task Description:"
  ui::Label Label22{this, "Label22"};
  // The three text panels.
  ui::PictureBox Picture7{this, "Picture7"};
  ui::Label Label19{this, "Label19"};  // "Work Instructions:"
  ui::TextBox Text1{this, "Text1"};
  ui::PictureBox Picture16{this, "Picture16"};
  ui::Label Label31{this, "Label31"};  // "Activity Log History:"
  ui::TextBox Text3{this, "Text3"};
  ui::PictureBox Picture12{this, "Picture12"};
  ui::Label Label25{this, "Label25"};  // "Safety Instructions:"
  ui::TextBox Text2{this, "Text2"};
  // Indicators of the pane.
  ui::PictureBox picTS{this, "picTS"};                  // a downtime timespan runs
  ui::PictureBox picOR{this, "picOR"};                  // custom categories or override
  ui::Shape Shape6{this, "Shape6"};                     // the status was set by this user
  ui::PictureBox Picture22{this, "Picture22"};          // who requested the order
  ui::PictureBox picContracted{this, "picContracted"};  // shown while Check2 is checked
  ui::Shape Shape5{this, "Shape5"};                     // the meter reading's frame
  ui::PictureBox picMeter{this, "picMeter"};
  ui::Label Label67{this, "Label67"};  // "  Meter Reading:"
  ui::Label Label68{this, "Label68"};
  // Hidden fields other windows read.
  ui::Label lblAttachPrintNum{this, "lblAttachPrintNum"};
  ui::TextBox Text5{this, "Text5"};  // the generation date, in the workstation's order
  ui::TextBox Text4{this, "Text4"};  // the due date, likewise
  ui::TextBox Text7{this, "Text7"};  // the schedule date, likewise
  ui::TextBox Text6{this, "Text6"};  // the last performed date, month first
  ui::Label lblFail{this, "lblFail"};
  ui::Label lblRCFA{this, "lblRCFA"};
  ui::Label lblVar{this, "lblVar"};
  ui::Label Label55{this, "Label55"};  // the estimate in minutes, as stored
  ui::Label Label53{this, "Label53"};  // the minutes worked
  ui::Label Label54{this, "Label54"};  // the downtime

  // --- The work order's buttons under the detail panel ---
  ui::CommandButton Command18{this, "Command18"};  // close
  ui::CommandButton Command19{this, "Command19"};  // skip
  ui::CommandButton Command21{this, "Command21"};  // delete
  ui::CommandButton Command11{this, "Command11"};  // edit
  ui::CommandButton cmdLogWork{this, "cmdLogWork"};
  ui::CommandButton cmdSnapshot{this, "cmdSnapshot"};
  ui::CommandButton Command22{this, "Command22"};  // zoom
  ui::CommandButton Command8{this, "Command8"};    // item details
  ui::CommandButton Command20{this, "Command20"};  // clipboard copy
  ui::CommandButton Command15{this, "Command15"};  // costs
  ui::CommandButton Command14{this, "Command14"};  // tools and parts
  ui::CommandButton cmdMail{this, "cmdMail"};
  ui::CommandButton Command13{this, "Command13"};  // attachments
  ui::CommandButton Command17{this, "Command17"};  // print

  // --- The bottom row ---
  ui::CommandButton Command2{this, "Command2"};    // exit
  ui::CommandButton Command10{this, "Command10"};  // new request
  ui::CommandButton Command5{this, "Command5"};    // meter readings
  ui::CommandButton Command31{this, "Command31"};  // approvals
  ui::CommandButton Command24{this, "Command24"};  // workload balance
  ui::CommandButton Command28{this, "Command28"};  // visual scheduler
  ui::CommandButton Command23{this, "Command23"};  // work lists
  ui::CommandButton Command29{this, "Command29"};  // predictive analysis
  ui::CommandButton Command16{this, "Command16"};  // administrator's menu
  ui::CommandButton Command12{this, "Command12"};  // refresh
  ui::CommandButton Command26{this, "Command26"};  // calendar
  ui::CommandButton Command4{this, "Command4"};    // task manager
  ui::CommandButton Command25{this, "Command25"};  // performance charts
  ui::CommandButton Command9{this, "Command9"};    // routine manager
  ui::CommandButton Command6{this, "Command6"};    // scheduler configuration
  ui::CommandButton Command7{this, "Command7"};    // reports
  ui::CommandButton Command30{this, "Command30"};  // item analyzer
  ui::CommandButton Command1{this, "Command1"};    // bulk print
  ui::CommandButton Command3{this, "Command3"};    // search
  ui::CommandButton Command43{this, "Command43"};  // help
  ui::PictureBox picAppCount{this, "picAppCount"};
  ui::Label lblAppCount{this, "lblAppCount"};

  // --- Pictures other windows take ---
  ui::PictureBox picFade{this, "picFade"};
  ui::PictureBox picHasAttach{this, "picHasAttach"};
  ui::PictureBox picNoAttach{this, "picNoAttach"};
  ui::PictureBox picViewWO{this, "picViewWO"};
  ui::PictureBox picViewProj{this, "picViewProj"};
  ui::PictureBox Picture23{this, "Picture23"};  // requested by SYSTEM
  ui::PictureBox Picture24{this, "Picture24"};  // requested by a user, work orders
  ui::PictureBox Picture29{this, "Picture29"};  // requested by a user, project requests
  ui::PictureBox Picture25{this, "Picture25"};  // the order started a timespan
  ui::PictureBox Picture26{this, "Picture26"};  // another order of the item did
  ui::PictureBox picOR1{this, "picOR1"};        // categories
  ui::PictureBox picOR2{this, "picOR2"};        // routine override
  ui::PictureBox picOR3{this, "picOR3"};        // both
  ui::Image Image3{this, "Image3"};             // no item picture
  ui::Image Image4{this, "Image4"};             // item picture unreadable

  ui::Timer Timer1{this, "Timer1"};  // the start timer
  ui::Timer Timer2{this, "Timer2"};  // the detail pane's deferred fill

  // --- The grid's pop-up menu ---
  ui::Menu menPopup{this, "menPopup"};
  ui::Menu menRefresh{this, "menRefresh", menPopup};
  ui::Menu menDash{this, "menDash", menPopup};
  ui::Menu menRemShortcut{this, "menRemShortcut", menPopup};
  ui::Menu menOpt2{this, "menOpt2", menPopup};
  ui::Menu menOptAudit{this, "menOptAudit", menPopup};
  ui::Menu menOptResource{this, "menOptResource", menPopup};
  ui::Menu menOptDown{this, "menOptDown", menPopup};
  ui::Menu menOpt4{this, "menOpt4", menPopup};
  ui::Menu menOpt1{this, "menOpt1", menPopup};
  ui::Menu menSkip{this, "menSkip", menPopup};
  ui::Menu menWFV{this, "menWFV", menPopup};
  ui::Menu menNeedInfo{this, "menNeedInfo", menPopup};
  ui::Menu menOpt3{this, "menOpt3", menPopup};
  ui::Menu menOpt5{this, "menOpt5", menPopup};
  ui::Menu menParts{this, "menParts", menPopup};
  ui::Menu menSep1{this, "menSep1", menPopup};
  ui::Menu menOWO{this, "menOWO", menPopup};
  ui::Menu menHealth{this, "menHealth", menOWO};
  ui::Menu menSNWA{this, "menSNWA", menOWO};
  ui::Menu menSep2{this, "menSep2", menPopup};
  ui::Menu menVAL{this, "menVAL", menPopup};
  ui::Menu menPrintPrev{this, "menPrintPrev", menPopup};
  ui::Menu menUnapprove{this, "menUnapprove", menPopup};
  ui::Menu menMultiDelete{this, "menMultiDelete", menPopup};
  ui::Menu menSep3{this, "menSep3", menPopup};
  ui::Menu menDetails{this, "menDetails", menPopup};
  ui::Menu menStatInd{this, "menStatInd", menPopup};
  ui::Menu menClearAll{this, "menClearAll", menStatInd};
  ui::Menu menSep4{this, "menSep4", menPopup};
  ui::Menu menReset{this, "menReset", menPopup};
  ui::Menu menSep5{this, "menSep5", menPopup};
  ui::Menu menDelta{this, "menDelta", menPopup};
  ui::Menu menShowdays{this, "menShowdays", menDelta};
  ui::Menu menShowWeeks{this, "menShowWeeks", menDelta};

  // --- Handlers of the frame ---
  void Form_Load();
  void Form_Resize();
  void Timer1_Timer();
  void Command2_Click();
  void cmdPageOne_Click();
  void cmdPageTwo_Click();
  void VScroll1_Change();
  void picLock_Click();
  void Check1_Click();
  void Check3_Click();
  void Check4_Click();
  void Command43_Click();
  void Image1_Click();
  void Picture1_Click();

 private:
  // The bottom buttons and the work order's buttons, right to left where
  // the layout places them so.
  void DesignBottomRow();
  void DesignQueue();
  void DesignDetail();
  void DesignMenus();
  // The three text panels after the switches (steps 12 and 13 of the
  // layout).
  void LayoutTextPanels();
  // The frame's handlers on its controls.
  void BindFrameHandlers();
  core::Program& p_;
};

namespace core {

// The type size of the order's number in the detail pane's header band: 16
// points, 13 for a number with an item's suffix ("004913-2"); on a screen
// the program draws at more than 96 dpi, 12 points, the size the band's
// layout gives it there (a larger one reaches over the dates the band
// stacks beside it).
int OrderNumberSize(const ui::Driver& d, bool suffixed);

// The handlers of later subsystems on the main window's controls: one hook
// per subsystem, called in the order of the build each time the window is
// made.
struct MainWindowHooks : HookGroup<MainWindowHooks> {
  Hook<void(frmMain&)> queue{this, "MainWindowHooks::queue"};
  Hook<void(frmMain&)> workorders{this, "MainWindowHooks::workorders"};
  Hook<void(frmMain&)> history{this, "MainWindowHooks::history"};
  Hook<void(frmMain&)> activity{this, "MainWindowHooks::activity"};
};

// Ends the program at once: nothing is saved and no window is asked.
void EndProgram(Program& p);
}  // namespace core
