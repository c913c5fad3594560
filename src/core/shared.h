// Shared variables of the common module that several subsystems set and
// read, grouped by what they are about. Each struct is reached through
// p.Get<T>(); start-up gives them their first values.
#pragma once

#include <string>

#include "core/row_changes.h"

namespace core {

// The project-request filter of the chart and analyzer queries, as the
// choices it stands for; the window that runs the queries sets it just
// before and builds its conditions from it with jet::Where.
struct ProjReqFilter {
  enum class Orders { All, WorkOrders, ProjectRequests };
  enum class Origin { All, Scheduled, Requests };  // Requests: RoutNum 'N/A'
  Orders orders = Orders::All;
  Origin origin = Origin::All;
};

// The main window's queue and detail pane.
struct QueueState {
  bool ShowWOs = true;         // the queue lists work orders (false: project requests)
  ProjReqFilter ProjReqWhere;  // no condition until a chart window sets it
  bool MultiDeleteOn = false;  // a multi-selection delete is running
  // Set while the detail pane is filled and while a status cell is
  // repainted; the grid's row changes are ignored meanwhile.
  bool RowChangeBusy = false;
  bool PrintBusy = false;
  // 0 while the quick-button panel under the grid is open, 1 collapsed.
  int FilterPanelCollapsed = 0;
  // The user's work list shown at start-up, "" when none.
  std::string WorkListName;
  // The OpenWO row of the order the detail pane shows, as read when the
  // pane was filled: the row the edit window's values come from.
  StoredRow PaneRow;
};

// What the printout of a work order does besides printing it.
struct PrintFlags {
  bool PrintAttachments = false;  // print the order's attachments after its page
  bool PrintForMail = false;      // only write the printout file, for e-mail
  int PrintDirect = 0;            // 1 print without the preview, 0 preview
  // On while the print window's e-mail button shows frmEMail: the page
  // already written is sent as it is.
  bool MailFromPrint = false;
};

// Values of the routine and meter windows.
struct RoutineValues {
  std::string MeterPostValue;
  int RoutMgrSort = 0;  // the routine manager's sort, 1 to 13
};

// The modes and hand-over values of the task and routine windows, set by
// the window or command that opens them.
struct WindowModes {
  std::string EditMode;         // "NEW" (new or copied record) or "EDIT" (stored record)
  std::string RoutViewMode;     // "VIEW" (look only) or "EDIT"
  std::string GenByTaskNum;     // "number : description" of the Task Manager's task, or ""
  std::string AnalyzerRoutNum;  // the routine the routine analyzer opens on
};

// The preference switches that start-up reads from PrefVar.
struct PrefSwitches {
  int AppButtonHide = 0;      // _APPBUTTONHIDE: the approval-count badge stays hidden
  int WOFilterMenu = 0;       // _WOFILTERMENU: the quick-button panel starts collapsed
  int TaskTypeNoEdit = 0;     // _TASKTYPENOEDIT: 0, 1 or 10
  int ActivityCellMerge = 0;  // _ACTIVITYCELLMERGE
  int ActivityDefRange = 0;   // _ACTIVITYDEFRANGE: 0 to 4
  int ActivityHideSys = 0;    // _ACTIVITYHIDESYS
  int CombineWOPR = 0;        // _COMBINEWOPR: work orders and project requests together
  std::string VisEquipField;  // _VISEQUIPFIELD, trimmed
};

// The item picture that the image zoom enlarges.
struct PictureZoom {
  // The file behind the last item picture shown ("" when there is none);
  // the windows that show item pictures set it when they load one.
  std::string BigPicPath;
};

// The workstation's date settings beside MonthFirst (Program).
struct DateSettings {
  // The short date has no "/", or the host's format holds "-".
  bool DateNoSlash = false;
};

}  // namespace core
