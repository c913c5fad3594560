// "Visual Scheduler": the calendar of the approved open work orders by due
// date, a grid of day cells in two views (counts per day, or one bar per
// order), with rescheduling and deleting by drag and drop, the details panel
// of one order and its links.
#pragma once

#include <string>
#include <vector>

#include "calendar/cal_filters.h"
#include "calendar/cal_forecast.h"
#include "calendar/calendar.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "vb/datetime.h"

namespace core {
class Program;
}

class frmCalSched : public ui::Form {
 public:
  explicit frmCalSched(core::Program& p);

  ui::PictureBox Picture1{this, "Picture1"};  // logo
  ui::PictureBox Picture6{this, "Picture6"};  // fade
  ui::PictureBox Picture4{this, "Picture4"};  // logo at the top right
  ui::Shape Shape1{this, "Shape1"};

  // The grid: day cells inside the scroller inside the frame.
  ui::PictureBox picMaster{this, "picMaster"};
  ui::ControlArray<ui::PictureBox> picScroller{this, "picScroller", {0}};
  ui::VScrollBar VScroll1{this, "VScroll1"};
  ui::ControlArray<ui::PictureBox> picMain{this, "picMain", {0}};
  ui::ControlArray<ui::PictureBox> picTop{this, "picTop", {0}};
  ui::ControlArray<ui::Label> lblDate{this, "lblDate", {0}};
  ui::ControlArray<ui::Label> lblDetail{this, "lblDetail", {0}};
  ui::ControlArray<ui::PictureBox> picPCholder{this, "picPCholder", {0}};
  ui::ControlArray<ui::PictureBox> picPCBar{this, "picPCBar", {0}};
  ui::ControlArray<ui::PictureBox> picWOBg{this, "picWOBg", {0}};
  ui::ControlArray<ui::Label> lblWODesc{this, "lblWODesc", {0}};

  // Hidden boxes holding the backgrounds.
  ui::PictureBox picNoWork{this, "picNoWork"};
  ui::PictureBox picUrgent{this, "picUrgent"};
  ui::PictureBox picColorUrgent{this, "picColorUrgent"};
  ui::PictureBox picColorHigh{this, "picColorHigh"};
  ui::PictureBox picColorRest{this, "picColorRest"};
  ui::PictureBox picColorLow{this, "picColorLow"};
  ui::PictureBox picColorForecast{this, "picColorForecast"};

  // Under the grid.
  ui::Label lblWOCount{this, "lblWOCount"};
  ui::PictureBox picOptions{this, "picOptions"};
  ui::OptionButton Option1{this, "Option1"};  // Summary View
  ui::OptionButton Option2{this, "Option2"};  // Work Order View
  ui::PictureBox picWait{this, "picWait"};
  ui::PictureBox picForecasted{this, "picForecasted"};
  ui::PictureBox picFilterNotice{this, "picFilterNotice"};
  ui::PictureBox picType{this, "picType"};
  ui::CommandButton cmdShrinkSize{this, "cmdShrinkSize"};
  ui::CommandButton cmdResetSize{this, "cmdResetSize"};
  ui::CommandButton cmdExpandSize{this, "cmdExpandSize"};
  ui::PictureBox picDelete{this, "picDelete"};  // the trash
  ui::PictureBox Picture11{this, "Picture11"};  // export progress
  ui::Label lblExport{this, "lblExport"};

  // The toolbar.
  ui::CommandButton cmdCloseCalendar{this, "cmdCloseCalendar"};
  ui::CommandButton cmdSearch{this, "cmdSearch"};
  ui::CommandButton cmdPrint{this, "cmdPrint"};
  ui::CommandButton cmdReport{this, "cmdReport"};
  ui::CommandButton cmdShowFilterOptions{this, "cmdShowFilterOptions"};
  ui::CommandButton cmdFieldChooser{this, "cmdFieldChooser"};
  ui::CommandButton Command5{this, "Command5"};    // forecast
  ui::CommandButton Command24{this, "Command24"};  // workload balancing
  ui::CommandButton Command26{this, "Command26"};  // the host's calendar
  ui::CommandButton cmdExport{this, "cmdExport"};

  // Panels shown on demand.
  ui::PictureBox picAdjust{this, "picAdjust"};  // "Adjusting..." / "Please wait."
  ui::Label lblAdjust{this, "lblAdjust"};
  ui::Label lblWait{this, "lblWait"};
  ui::PictureBox picForecast{this, "picForecast"};
  ui::PictureBox picForecastSplash{this, "picForecastSplash"};
  ui::PictureBox picLargeList{this, "picLargeList"};
  ui::PictureBox picFilter{this, "picFilter"};  // FILTERS
  ui::Label lblFilterTitle{this, "lblFilterTitle"};
  ui::CommandButton Command9{this, "Command9"};  // the Routine Manager
  ui::CommandButton Command1{this, "Command1"};  // the Task Manager
  // The filter panel's controls and applied state (cal_filters.h).
  calendar::CalFilterPanel filter{*this};

  // DISPLAY OPTIONS: the bar caption.
  ui::PictureBox picDisplays{this, "picDisplays"};
  ui::Label lblDisplays{this, "lblDisplays"};
  ui::OptionButton optView1{this, "optView1"}, optView2{this, "optView2"},
      optView3{this, "optView3"}, optView4{this, "optView4"}, optView5{this, "optView5"},
      optView6{this, "optView6"}, optView7{this, "optView7"}, optView8{this, "optView8"},
      optView9{this, "optView9"}, optView10{this, "optView10"}, optView11{this, "optView11"};
  ui::CommandButton cmdApplyView{this, "cmdApplyView"};
  ui::CommandButton cmdCloseViewOptions{this, "cmdCloseViewOptions"};

  // The details panel of one order.
  ui::PictureBox picWODetails{this, "picWODetails"};
  ui::PictureBox Picture18{this, "Picture18"};  // its title, by which it is dragged
  ui::Label lblDetailsTitle{this, "lblDetailsTitle"};
  ui::Label lblCapWONum{this, "lblCapWONum"}, lblCapTask{this, "lblCapTask"},
      lblCapRoutine{this, "lblCapRoutine"}, lblCapTaskType{this, "lblCapTaskType"},
      lblCapProject{this, "lblCapProject"}, lblCapDesc{this, "lblCapDesc"},
      lblCapPriority{this, "lblCapPriority"}, lblCapDue{this, "lblCapDue"},
      lblCapGen{this, "lblCapGen"}, lblCapItem{this, "lblCapItem"},
      lblCapPerC{this, "lblCapPerC"}, lblCapAssign{this, "lblCapAssign"};
  ui::Label lblWONum{this, "lblWONum"};
  ui::Label lblTaskNo{this, "lblTaskNo"};
  ui::Label lblRoutineNo{this, "lblRoutineNo"};
  ui::Label lblTaskType{this, "lblTaskType"};
  ui::Label lblProject{this, "lblProject"};
  ui::Label lblTaskDesc{this, "lblTaskDesc"};
  ui::Label lblPriority{this, "lblPriority"};
  ui::Label lblDueDate{this, "lblDueDate"};
  ui::Label lblGenDate{this, "lblGenDate"};
  ui::Label lblRoutType{this, "lblRoutType"};
  ui::Label lblRoutItem{this, "lblRoutItem"};
  ui::Label lblDesc{this, "lblDesc"};
  ui::Label lblPerC{this, "lblPerC"};
  ui::Label lblAssign{this, "lblAssign"};
  ui::Label lblAssType{this, "lblAssType"};
  ui::Label Label20{this, "Label20"};              // "Work Instructions:"
  ui::Label txtAuditTrail{this, "txtAuditTrail"};  // "Audit Trail:"
  ui::TextBox txtWorkInst{this, "txtWorkInst"};
  ui::TextBox txtAudit{this, "txtAudit"};
  ui::PictureBox Picture22{this, "Picture22"};  // origin icon
  ui::PictureBox picFC{this, "picFC"};          // forecast marker
  ui::PictureBox Picture14{this, "Picture14"};  // activity log
  ui::PictureBox Picture15{this, "Picture15"};  // item history
  ui::CommandButton Command17{this, "Command17"};  // print
  ui::CommandButton cmdCloseWOWindow{this, "cmdCloseWOWindow"};
  ui::Label lblSelWONum{this, "lblSelWONum"};  // the order of the bar last pressed

  ui::Menu menWOPopup{this, "menWOPopup"};
  ui::Menu menWODetail{this, "menWODetail", menWOPopup};
  ui::Menu menSep1{this, "menSep1", menWOPopup};
  ui::Menu menViewLog{this, "menViewLog", menWOPopup};
  ui::Menu menPrintWO{this, "menPrintWO", menWOPopup};
  ui::Menu menSep2{this, "menSep2", menWOPopup};
  ui::Menu menChangeStatus{this, "menChangeStatus", menWOPopup};
  ui::Menu menChangePriority{this, "menChangePriority", menWOPopup};

  ui::Timer Timer1{this, "Timer1"};  // forecast animation
  ui::Timer Timer2{this, "Timer2"};  // deferred redraw
  ui::Timer Timer3{this, "Timer3"};  // blinking search hit
  // The forecast panels and the window's forecast copy (cal_forecast.h).
  calendar::CalForecastPanel forecast{*this};

  // --- Window state, reset by the load ---
  long CalDrawn = 0;
  vb::Date CalFirstDay{};  // the day before the first cell
  std::string NoWorkDays;    // "0"/"1" for Sunday to Saturday
  int BarLabelFormat = 1;
  calendar::CalFilterClause CalFilterClause;
  bool CanDeleteWO = false;
  std::string CalDataPath;
  std::string ForecastPath;
  long DragBarIndex = 0;
  long FoundBarIndex = 0;
  long CalCellCount = 0;
  bool ResizeSeen = false;

  // --- The views (calendar_views.cpp) ---
  void DrawSummaryView();
  void DrawWorkOrderView();
  // Removes the cells and bars of the last draw.
  void ClearControls();
  void StopBlink();
  // The bar of a forecast order: it can neither be moved nor deleted.
  bool IsForecastBar(long bar) const;
  // The number of bars of the last draw.
  long BarCount() const { return static_cast<long>(bars_.size()); }
  // The day cell a bar stands in.
  long BarCell(long bar) const;
  // A bar's order number and caption, whether or not its controls are
  // loaded.
  const std::string& BarWONum(long bar) const;
  const std::string& BarText(long bar) const;
  // Loads the controls of a bar (picWOBg and lblWODesc of its number) if
  // they are not loaded yet.
  void LoadBar(long bar);
  // Loads the bars that can be seen now: in a week row inside the visible
  // part of the grid and not below the bottom of their cell.
  void ShowVisibleBars();
  // The day cell a bar's caption records (the printout groups by it).
  long CaptionCell(long bar) const;
  // The date a cell shows.
  vb::Date CellDate(long cell) const { return vb::Date{CalFirstDay.serial + cell}; }

  // --- Rescheduling and deleting (calendar_drag.cpp) ---
  // Writes the new due date; false (after telling the user) when the live
  // order could not be updated or no longer exists.
  bool UpdateWODueDate(const std::string& cWONum, const std::string& sDragDate);
  // True when the order's rows are gone.
  bool DeleteDragWO(const std::string& cWONum);
  void RestackDay(long cell);

  // --- Details and links (calendar_details.cpp) ---
  bool ShowCalWODetails(const std::string& woNum);

  // --- Handlers ---
  void Form_Load();
  void Form_Resize();
  // Whether the trash lies over the toolbar, the size commands, the count
  // or the view's options under the grid.
  bool TrashCovered() const;
  void Form_Activate();
  void Form_KeyDown(int& keyCode, int shift);
  void Form_Unload(bool& cancel);
  void Timer2_Timer();
  void Timer3_Timer();
  void cmdCloseCalendar_Click();
  void cmdShrinkSize_Click();
  void cmdResetSize_Click();
  void cmdExpandSize_Click();
  void VScroll1_Change();
  void Option1_Click();
  void Option2_Click();
  void ToggleCalView();
  void cmdSearch_Click();
  void cmdFieldChooser_Click();
  void ApplyViewOption();
  void cmdCloseViewOptions_Click();
  void lblWODesc_MouseDown(int index, int button, int shift, float x, float y);
  void lblWODesc_MouseMove(int index);
  void lblWODesc_DblClick(int index);
  void picMain_DragDrop(int index, ui::Control& source);
  void picDelete_DragDrop(ui::Control& source);
  void cmdCloseWOWindow_Click();
  void Command17_Click();
  void Picture14_Click();
  void menViewLog_Click();
  void menPrintWO_Click();
  void lblRoutineNo_Click();
  void lblTaskNo_Click();
  void Picture15_Click();

  core::Program& Prog() { return p_; }

 private:
  // A bar of the work-order view. The draw keeps every bar here and loads
  // the controls of those that can be seen; the others get theirs when
  // scrolled to.
  struct Bar {
    long cell = 0;         // where the bar stands (its background's tag)
    long captionCell = 0;  // the day its caption records
    bool forecast = false;
    long top = 0;  // its top in the cell
    std::string wo, caption, tip;
    const ui::PictureBox* colour = nullptr;  // the box whose picture is its background
    bool whiteText = false;
  };
  bool BarCanBeSeen(const Bar& bar) const;
  friend struct CalSchedDraw;

  void BindHandlers();
  void DesignGrid();
  void DesignPanels();
  void LoadNoWorkDays();
  // The common cell drawing: the cells of the grid with their dates; the
  // view adds their content.
  void LayoutCells();
  void FinishCells();
  void RedrawWithWait(ui::PictureBox& notice);
  void RedrawCurrent();
  void CloseDisplayPanel();
  void ActivityLog(const std::string& woNum);
  void OpenDetailsOfBar(long bar);
  void ShowPanelCancel(ui::CommandButton& cancel);

  core::Program& p_;
  std::vector<Bar> bars_;  // bar n is bars_[n - 1]
  bool toggleView_ = false;  // Timer2 switches the view instead of redrawing
  // The details panel's drag by its title.
  bool panelMoving_ = false;
  float panelX_ = 0, panelY_ = 0;
};

namespace calendar {
// The calendar window's file of the live orders.
std::string LiveDataPath(core::Program& p);
}  // namespace calendar
