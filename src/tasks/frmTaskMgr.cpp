// The Task Manager's design, its load and resize, and the binding of its
// events; the commands are in frmTaskMgr_commands.cpp.
#include "tasks/frmTaskMgr.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "tasks/manager_window.h"
#include "ui/design.h"
#include "ui/driver.h"

// Builds the task list window, ties its controls to their handlers and lays it out again whenever
// its size changes. Construction runs in a fixed order: the shared frame, the controls, the menus,
// and the event bindings last. From then on control comes in through the bound events: loading
// sets the background picture, resizing recomputes positions from the inner width and height, and
// clicks and keys go on to the command handlers. The grid holds the state they share: its current
// row is the one SelectRow works on, and a mark is nothing but the strikethrough of a row's cells.
frmTaskMgr::frmTaskMgr(core::Program& p) : Form(p.Driver(), "frmTaskMgr"), p_(p) {
  tasks::DesignManagerFrame(*this, "Task Manager");
  Design();
  DesignMenus();
  BindHandlers();
}

void frmTaskMgr::Design() {
  core::Program& p = p_;
  // Eleven columns mean indexes 0 to 10. The row selections, the search and the width calculation
  // in Form_Resize use these indexes, so a change here has to be followed there.
  tasks::DesignManagerControls(
      p, *this,
      {.logoLeft = 9545,
       .cols = 11,
       .countTip = "Displays the total number of tasks.",
       .hint = "Right-click on the task listing to display sorting options. Press M to "
               "mark/unmark task.",
       .closeTip = "Close the task manager."});
  tasks::DesignPictureButtons(p, {{Command10, "new", "Create a new task."},
                                  {Command1, "clipboard", "Copy the selected task."},
                                  {Command11, "edit", "Edit the selected task."},
                                  {Command8, "delete", "Delete the selected task."},
                                  {Command16, "analyzer", "Estimation analysis."},
                                  {cmdHeir, "hierarchy", "Click to view task hierarchy."}});
  tasks::DesignPictureButton(p, {Command9, "routines", "Display the routine manager."}, 10860);

  auto pic = [&p](std::string_view file) { return core::ProgramPicture(p, file); };
  // clang-format off
  d(picTaskAttach).Border(0).Hidden().Picture(pic(core::kPicTaskAttach)).At(0, 0, 180, 180);
  d(Picture4).Border(0).Hidden().Picture(pic(core::kPicSeason)).At(0, 0, 180, 180);
  // clang-format on
  ImageList1.SetImageWidth(12);
  ImageList1.SetImageHeight(12);
  // The first picture added, so it has index 1 as well as the key "multi".
  ImageList1.ListImages.Add("multi", pic(core::kPicTaskMulti));
}

void frmTaskMgr::DesignMenus() {
  menPopup.SetCaption("Popup");
  // Hidden as a top-level menu, it stays off the menu bar but can still be popped up by a right
  // click on the grid.
  menPopup.SetVisible(false);
  menGenByTask.SetCaption("Generate Routine for this Task");
  menEstAnalysis.SetCaption("Estimation Analysis");
  mnuBulkDel.SetCaption("Delete Marked Tasks");
  for (ui::Menu* sep : {&menSep1, &menSep2, &menSep3}) sep->SetCaption("-");
  menSort1.SetCaption("Sort by TASK #");
  menSort8.SetCaption("Sort by DESCRIPTION");
  menSort3.SetCaption("Sort by TYPE");
  menSort4.SetCaption("Sort by PRIORITY");
  menSort2.SetCaption("Sort by PROJECT");
  menSort7.SetCaption("Sort by STATUS");
  menSort9.SetCaption("Sort by MULTI-ITEM STATUS");
  menSort5.SetCaption("Sort by LAST UPDATE DATE");
  menSort6.SetCaption("Sort by LAST UPDATE BY");
}

void frmTaskMgr::BindHandlers() {
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  KeyDown = [this](int& key, int shift) { Form_KeyDown(key, shift); };
  Command10.Click = [this] { Command10_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  cmdHeir.Click = [this] { cmdHeir_Click(); };
  cmdExport.Click = [this] { cmdExport_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  menGenByTask.Click = [this] { menGenByTask_Click(); };
  // Shares the button's handler, so menu and button behave alike.
  menEstAnalysis.Click = [this] { Command16_Click(); };
  mnuBulkDel.Click = [this] { mnuBulkDel_Click(); };
  // The sort menus and the order each gives.
  const std::pair<ui::Menu*, int> sorts[] = {{&menSort1, 1}, {&menSort3, 2}, {&menSort4, 3},
                                             {&menSort2, 4}, {&menSort5, 5}, {&menSort6, 6},
                                             {&menSort7, 7}, {&menSort8, 8}, {&menSort9, 9}};
  // The number is copied into each handler because the loop variable is gone by the time a menu is
  // clicked. Menu names and orders do not run in step: menSort3 gives order 2, menSort2 gives
  // order 4.
  for (const auto& [menu, sort] : sorts) menu->Click = [this, sort = sort] { SortBy(sort); };
  Flx1.DblClick = [this] { Flx1_DblClick(); };
  Flx1.KeyDown = [this](int& key, int shift) { Flx1_KeyDown(key, shift); };
  Flx1.MouseDown = [this](int button, int shift, float x, float y) {
    Flx1_MouseDown(button, shift, x, y);
  };
}

void frmTaskMgr::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
}

void frmTaskMgr::Form_Resize() {
  core::Program& p = p_;
  const int w = ScaleWidth();
  const int h = ScaleHeight();
  // The button row hangs 675 above the bottom edge. At an inner height of 7500 its top is 6825,
  // and the count label, 400 higher, sits at 6425.
  const int top = h - 675;
  for (ui::CommandButton* b : {&Command10, &Command1, &Command11, &Command8, &Command16, &cmdHeir,
                               &cmdExport, &Command9, &Command2})
    core::Guard(p, [&] { b->SetTop(top); });
  // These three go from right to left, each placed from the one before, so their order matters.
  // With Command2 at 10000, Command9 lands at 9340 and cmdExport at 8680.
  core::Guard(p, [&] { Command2.SetLeft(w - 240 - Command2.Width()); });
  core::Guard(p, [&] { Command9.SetLeft(Command2.Left() - 660); });
  core::Guard(p, [&] { cmdExport.SetLeft(Command9.Left() - 660); });
  core::Guard(p, [&] { Check1.Move(w - 2250, h - 1430); });
  // The hint's extra height is taken from the grid's panel. With top at 6825 the panel is 5325
  // high for a result of 0 and 5125 for 200. The check box is passed in, so it must have been
  // moved already.
  const int hint = tasks::FitManagerHint(p, Label1, Check1, top - 400);
  core::Guard(p,
              [&] { Picture1.Move(Picture1.Left(), Picture1.Top(), w - 360, top - 1500 - hint); });
  // Follows the panel's new size, so it has to come after the panel's move.
  core::Guard(p, [&] { Flx1.Move(0, 0, Picture1.Width() - 20, Picture1.Height() - 20); });
  core::Guard(p, [&] { label2.SetTop(top - 400); });
  core::Guard(p, [&] { Label3.Move(0, h / 2, w); });
  // Measured from Label3, which must therefore be placed first.
  core::Guard(p, [&] { Label4.Move(0, Label3.Top() - 480, w); });
  core::Guard(p, [&] { Shape1.SetWidth(w + 600); });
  core::Guard(p, [&] { Picture5.SetWidth(w + 600); });
  core::Guard(p, [&] {
    if (p.Driver().TwipsPerPixelX() == 12) {
      Picture3.Move(w - Picture3.Width() - 200, 360);
    } else {
      Picture3.SetLeft(w - 2455);
    }
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture2); });
  // UPDATED BY takes what the columns leave of the grid's width.
  core::Guard(p, [&] {
    long used = 0;
    for (long c = 0; c <= 9; ++c) used += Flx1.ColWidth(c);
    // Column 9 is widened only while columns 0 to 9 leave room. If columns 0 to 8 take 9000 of a
    // grid 12000 wide, it gets 12000 - 9000 - 250 = 2750. Another resize at the same width gives
    // 2750 again, as the old width of column 9 is not part of the sum. Columns that already fill
    // the grid keep their widths.
    if (used < Flx1.Width()) {
      long before = 0;
      for (long c = 0; c <= 8; ++c) before += Flx1.ColWidth(c);
      Flx1.SetColWidth(9, Flx1.Width() - before - 250);
    }
  });
}

void frmTaskMgr::SelectRow(long first, long last) {
  tasks::SelectRowCells(p_, Flx1, first, last);
}

bool frmTaskMgr::Marked(long row) const {
  // Only the cell in column 0 is looked at, so marking must always strike through that cell too.
  return Flx1.StyleAt(row, 0).font.Strikethrough;
}
