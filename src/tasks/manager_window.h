// What the Task Manager shares with the Routine Manager, which is built
// like it: the window's frame, the controls both windows have under the
// same names (header band, export notice, grid panel, start-state box, the
// two lines under the grid, export and close buttons), the picture buttons
// of the command row, the selection and marks of the list's rows, the
// search by number, the bulk run with QuietMode on, and the return to the
// queue grid.
#pragma once

#include <initializer_list>

#include "core/program.h"
#include "core/settings.h"
#include "ui/controls.h"
#include "ui/design.h"
#include "ui/flexgrid.h"
#include "ui/form.h"

namespace tasks {

// QuietMode held on for the life of the object, then put back as it was.
class QuietForTheRun {
 public:
  explicit QuietForTheRun(core::Settings& s) : s_(s), was_(s.QuietMode) { s_.QuietMode = true; }
  ~QuietForTheRun() { Restore(); }
  QuietForTheRun(const QuietForTheRun&) = delete;
  QuietForTheRun& operator=(const QuietForTheRun&) = delete;
  void Restore() { s_.QuietMode = was_; }

 private:
  core::Settings& s_;
  bool was_;
};

// A command of the row under the grid: the button, the role of its
// picture, its tooltip.
struct PictureButton {
  ui::CommandButton& button;
  const char* role;
  const char* tip;
};

// The button as a picture button of the command row, at `left`.
void DesignPictureButton(core::Program& p, const PictureButton& b, int left);
// The buttons side by side from the window's left edge, 660 twips apart.
void DesignPictureButtons(core::Program& p, std::initializer_list<PictureButton> buttons);

// The frame: `caption`, centred on the screen, not in the taskbar, keys
// seen by the window first, 12000 by 8400 twips.
void DesignManagerFrame(ui::Form& f, const char* caption);

// What differs between the two windows' shared controls.
struct ManagerLook {
  int logoLeft;          // Picture3's left in the header band
  long cols;             // the grid's columns
  const char* countTip;  // label2's tooltip
  const char* hint;      // Label1's caption
  const char* closeTip;  // Command2's tooltip
};

// The controls both managers have under the same names.
template <class Manager>
void DesignManagerControls(core::Program& p, Manager& f, const ManagerLook& look) {
  // clang-format off
  // The banner's white goes on past its fading picture as the window widens.
  d(f.Picture5).Border(0).Back(ui::kWhite).At(0, 0, 24000, 690);
  d(f.Picture3).In(f.Picture5).Border(0).At(look.logoLeft, 0, 2200, 690);
  d(f.Picture2).In(f.Picture3).Border(0).At(0, 0, 2200, 690);
  f.Shape1.SetShape(ui::vbShapeRectangle);
  d(f.Shape1).Line(ui::RGB(160, 170, 185)).At(-300, 690, 12600, 15);

  d(f.Label4).Caption("Exporting Report to Excel... Please wait.").Clear().Bold().Size(12)
      .Fore(ui::kNavy).Align(ui::vbCenter).Hidden().At(0, 3250, 11880, 330);
  d(f.Label3).Caption("0%").Clear().Bold().Size(12).Fore(ui::kNavy).Align(ui::vbCenter)
      .Hidden().At(0, 3730, 11880, 330);

  d(f.Picture1).Border(0).At(120, 720, 11640, 5130);
  d(f.Flx1).In(f.Picture1).At(0, 0, 11620, 5110);
  f.Flx1.SetRows(1);
  f.Flx1.SetCols(look.cols);
  f.Flx1.SetFixedCols(0);
  f.Flx1.SetAllowBigSelection(true);

  d(f.Check1).Caption("Maximize on startup.").At(9750, 5880, 2100, 255);
  d(f.label2).Caption("0").Bold().Clear().Tip(look.countTip).At(120, 6325, 900, 255);
  d(f.Label1).Caption(look.hint).Clear().At(1080, 6325, 7800, 255);
  // clang-format on
  DesignPictureButton(
      p, {f.cmdExport, "reports", "Click to export listing to an excel spreadsheet."}, 10200);
  DesignPictureButton(p, {f.Command2, "exit", look.closeTip}, 11520);
}

// Places the hint under the grid with its first line's top at `top`, from
// its left to short of `beside` (the "Maximize" switch): on one line when
// it fits there, else on two, the second where the first was and the first
// above it. Answers how much higher than one line it is.
int FitManagerHint(core::Program& p, ui::Label& hint, const ui::Control& beside, int top);

// Selects columns `first` to `last` of the grid's current row.
void SelectRowCells(core::Program& p, ui::FlexGrid& g, long first, long last);

// Switches the strike-through of every cell of the current row, each cell
// by itself: the row's mark.
void ToggleRowMark(core::Program& p, ui::FlexGrid& g);

// The search by number (Ctrl+F), after the window's own preparation.
struct NumberSearch {
  const char* caption;   // of the number-entry window
  const char* prompt;    // its Label5
  const char* notFound;  // the message when no row has the number
  const char* title;     // its title
  long lastCol;          // the found row is selected from column 0 to this
};
// Shows the number-entry window modally over `owner`; a blank answer or one
// that reads as 0 does nothing; otherwise the first data row whose column
// 0 reads as the same number becomes the top and current row, selected.
void SearchByNumber(core::Program& p, ui::Form& owner, ui::FlexGrid& g, const NumberSearch& s);

// The main window's queue grid MF1, when loaded, selects columns 0 to 3 of
// its current row and takes the focus.
void FocusQueueGrid(core::Program& p);

}  // namespace tasks
