// The Routine Manager, "Routine Manager": every routine as one grid row
// (routine_list.h), with the commands that create, copy, edit, delete,
// bulk-copy, post and export routines, the item filter, the search by
// routine number, the marks for the bulk delete, and the links to the task
// manager, the task and association viewers, the analyzer, the start-date
// change and the occurrence bypass viewer.
//
// The window is filled and given its rights by an opener
// (routine_manager.h) and shown modally; marks and the current row live
// only in the grid.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace core {
class Program;
}

class frmRoutineMgr : public ui::Form {
 public:
  explicit frmRoutineMgr(core::Program& p);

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
  ui::Label lblFilter{this, "lblFilter"};     // the filter banner, across the panel's top
  ui::FlexGrid Flx1{this, "Flx1"};
  ui::Label label2{this, "label2"};  // the number of routines
  ui::Label Label1{this, "Label1"};

  // --- The selected row's item picture ---
  ui::Image Image1{this, "Image1"};
  ui::Image Image3{this, "Image3"};  // no picture
  ui::Image Image4{this, "Image4"};  // a picture file that cannot be shown

  ui::CheckBox Check1{this, "Check1"};  // "Maximize on startup."

  // --- Commands ---
  ui::CommandButton Command10{this, "Command10"};  // new
  ui::CommandButton Command1{this, "Command1"};    // copy
  ui::CommandButton Command11{this, "Command11"};  // edit
  ui::CommandButton Command8{this, "Command8"};    // delete
  ui::CommandButton Command5{this, "Command5"};    // manual posting
  ui::CommandButton Command3{this, "Command3"};    // bulk copy of one routine
  ui::CommandButton Command6{this, "Command6"};    // bulk copy of an item's routines
  ui::CommandButton Command7{this, "Command7"};    // start dates
  ui::CommandButton cmdHeir{this, "cmdHeir"};      // routine hierarchy
  ui::CommandButton Command12{this, "Command12"};  // routine analyzer
  ui::CommandButton Command9{this, "Command9"};    // occurrence bypass viewer
  ui::CommandButton cmdShowFilterOptions{this, "cmdShowFilterOptions"};
  ui::CommandButton cmdExport{this, "cmdExport"};
  ui::CommandButton Command4{this, "Command4"};  // task manager
  ui::CommandButton Command2{this, "Command2"};  // close

  // --- The grid's pop-up menu, in its order ---
  ui::Menu menPopup{this, "menPopup"};
  ui::Menu menViewTask{this, "menViewTask", menPopup};
  ui::Menu menRA{this, "menRA", menPopup};
  ui::Menu menViewAssoc{this, "menViewAssoc", menPopup};
  ui::Menu menSep1{this, "menSep1", menPopup};
  ui::Menu mnuBulkDel{this, "mnuBulkDel", menPopup};
  ui::Menu menSep2{this, "menSep2", menPopup};
  ui::Menu menSort1{this, "menSort1", menPopup};    // ROUTINE #, sort 1
  ui::Menu menSort3{this, "menSort3", menPopup};    // ITEM, sort 2
  ui::Menu menSort12{this, "menSort12", menPopup};  // METER, sort 12
  ui::Menu menSort11{this, "menSort11", menPopup};  // START DATE, sort 11
  ui::Menu menSort4{this, "menSort4", menPopup};    // TASK #, sort 5
  ui::Menu menSort13{this, "menSort13", menPopup};  // TASK DESCRIPTION, sort 13
  ui::Menu menSort2{this, "menSort2", menPopup};    // TYPE, sort 4
  ui::Menu menSort5{this, "menSort5", menPopup};    // LAST UPDATE DATE, sort 3
  ui::Menu menSort6{this, "menSort6", menPopup};    // LAST UPDATED BY, sort 6
  ui::Menu menSort7{this, "menSort7", menPopup};    // category 1, sort 7
  ui::Menu menSort8{this, "menSort8", menPopup};    // category 2, sort 8
  ui::Menu menSort9{this, "menSort9", menPopup};    // category 3, sort 9
  ui::Menu menSort10{this, "menSort10", menPopup};  // category 4, sort 10

  void Form_Load();
  void Form_Resize();
  void Form_KeyDown(int& keyCode, int shift);
  void Form_QueryUnload(bool& cancel, int unloadMode);

  // The commands (frmRoutineMgr_commands.cpp).
  void Command10_Click();
  void Command1_Click();
  void Command11_Click();
  void Command8_Click();
  void Command5_Click();
  void Command3_Click();
  void Command6_Click();
  void Command7_Click();
  void cmdHeir_Click();
  void Command12_Click();
  void Command9_Click();
  void Command4_Click();
  void Command2_Click();
  void cmdExport_Click();
  void cmdShowFilterOptions_Click();
  void lblFilter_Click();
  void Check1_Click();
  void Image1_Click();
  void menViewTask_Click();
  void menViewAssoc_Click();
  void mnuBulkDel_Click();
  // A sort menu: the sort order 1 to 13.
  void SortBy(int sort);

  void Flx1_SelChange();
  void Flx1_DblClick();
  void Flx1_KeyDown(int& keyCode, int shift);
  void Flx1_MouseDown(int button, int shift, float x, float y);

  // The picture of the current row's item in Image1.
  void ShowRoutItemPicture();

  // The routine number of the current row, trimmed, after selecting the
  // row's columns 0 to 18; "" while the header row is current.
  std::string SelectedRoutine();
  // The same, after "No Routine Selected" while the header row is current.
  std::string SelectedRoutineOrSay();
  // Selects columns `first` to `last` of the current row.
  void SelectRow(long first, long last);
  // Whether a row is marked (its cells struck through).
  bool Marked(long row) const;
  // On while the list is filled: the fill's moves through the grid are not
  // the user's selection.
  bool Filling = false;

  // Captions the four category sort items and hides those of blank
  // categories.
  void ShowCategorySorts();

 private:
  void Design();
  void DesignMenus();
  void BindHandlers();
  core::Program& p_;
};
