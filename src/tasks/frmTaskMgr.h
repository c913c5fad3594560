// The Task Manager, "Task Manager": the library of maintenance tasks as one
// grid row per task, in one of nine sort orders, coloured by status and
// priority, with the number of routines that use each task. Its commands
// create, copy, edit and delete tasks in the task window, delete the rows
// marked with M, export the list to a spreadsheet, and open the estimation
// analysis, the task hierarchy and the routine manager.
//
// The window is filled and given its rights by an opener (task_manager.h)
// and shown modally; marks and the current row live only in the grid.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/imagelist.h"
#include "ui/menu.h"

namespace core {
class Program;
}

class frmTaskMgr : public ui::Form {
 public:
  explicit frmTaskMgr(core::Program& p);

  // --- Header ---
  ui::PictureBox Picture5{this, "Picture5"};  // background, the main window's fade
  ui::PictureBox Picture3{this, "Picture3"};  // the logo box
  ui::PictureBox Picture2{this, "Picture2"};  // the logo, from the main window
  ui::Shape Shape1{this, "Shape1"};

  // --- Behind the grid: what the export uncovers ---
  ui::Label Label4{this, "Label4"};  // "Exporting Report to Excel... Please wait."
  ui::Label Label3{this, "Label3"};  // the export's percentage

  // --- The list ---
  ui::PictureBox Picture1{this, "Picture1"};  // the grid's panel
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label label2{this, "label2"};  // the number of tasks
  ui::Label Label1{this, "Label1"};

  // --- Pictures the cells take ---
  ui::PictureBox picTaskAttach{this, "picTaskAttach"};  // a task with attachments
  ui::PictureBox Picture4{this, "Picture4"};            // a seasonal suspension window
  ui::ImageList ImageList1{this, "ImageList1"};         // 1: a multi-item task

  ui::CheckBox Check1{this, "Check1"};  // "Maximize on startup."

  // --- Commands ---
  ui::CommandButton Command10{this, "Command10"};  // new
  ui::CommandButton Command1{this, "Command1"};    // copy
  ui::CommandButton Command11{this, "Command11"};  // edit
  ui::CommandButton Command8{this, "Command8"};    // delete
  ui::CommandButton Command16{this, "Command16"};  // estimation analysis
  ui::CommandButton cmdHeir{this, "cmdHeir"};      // task hierarchy
  ui::CommandButton cmdExport{this, "cmdExport"};  // spreadsheet export
  ui::CommandButton Command9{this, "Command9"};    // routine manager
  ui::CommandButton Command2{this, "Command2"};    // close

  // --- The grid's pop-up menu, in its order ---
  ui::Menu menPopup{this, "menPopup"};
  ui::Menu menGenByTask{this, "menGenByTask", menPopup};
  ui::Menu menSep1{this, "menSep1", menPopup};
  ui::Menu menEstAnalysis{this, "menEstAnalysis", menPopup};
  ui::Menu menSep2{this, "menSep2", menPopup};
  ui::Menu mnuBulkDel{this, "mnuBulkDel", menPopup};
  ui::Menu menSep3{this, "menSep3", menPopup};
  ui::Menu menSort1{this, "menSort1", menPopup};
  ui::Menu menSort8{this, "menSort8", menPopup};
  ui::Menu menSort3{this, "menSort3", menPopup};
  ui::Menu menSort4{this, "menSort4", menPopup};
  ui::Menu menSort2{this, "menSort2", menPopup};
  ui::Menu menSort7{this, "menSort7", menPopup};
  ui::Menu menSort9{this, "menSort9", menPopup};
  ui::Menu menSort5{this, "menSort5", menPopup};
  ui::Menu menSort6{this, "menSort6", menPopup};

  void Form_Load();
  void Form_Resize();
  void Form_KeyDown(int& keyCode, int shift);

  // The commands (frmTaskMgr_commands.cpp).
  void Command10_Click();
  void Command1_Click();
  void Command11_Click();
  void Command8_Click();
  void Command16_Click();
  void cmdHeir_Click();
  void cmdExport_Click();
  void Command9_Click();
  void Command2_Click();
  void Check1_Click();
  void menGenByTask_Click();
  void mnuBulkDel_Click();
  // A sort menu: the sort order 1 to 9.
  void SortBy(int sort);

  void Flx1_DblClick();
  void Flx1_KeyDown(int& keyCode, int shift);
  void Flx1_MouseDown(int button, int shift, float x, float y);

  // The task number of the current row, trimmed, after selecting the row's
  // columns 0 to 10; "" after "No Task Selected" while the header row is
  // current.
  std::string SelectedTask();
  // Selects columns `first` to `last` of the current row.
  void SelectRow(long first, long last);
  // Whether a row is marked (its cells struck through).
  bool Marked(long row) const;

 private:
  void Design();
  void DesignMenus();
  void BindHandlers();
  core::Program& p_;
};
