// The grid output window: its design and layout, the cell tip, the copy of
// the current cell and close. The exports and the print are in
// frmOutput_export.cpp.
#include "reports/frmOutput.h"

#include <algorithm>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/busy.h"
#include "ui/design.h"
#include "ui/driver.h"

// Positions here are for a window of 12000 by 8400 twips. Form_Resize works out the ones that
// depend on the window's size again and comes to the same places at that size, for example 8400 -
// 1050 = 7350 for the button row, so a change to the layout has to be made in both.
frmOutput::frmOutput(core::Program& p) : Form(p.Driver(), "frmOutput"), p_(p) {
  SetCaption("Report (Output)");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  Move(0, 0, 12000, 8400);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  Shape1.SetShape(ui::vbShapeRectangle);
  d(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 840, 12200, 15);
  d(Picture2).Border(0).Back(white).At(9300, 60, 2400, 720);
  d(Picture1).In(Picture2).Border(0).AutoSize().At(0, 0);
  d(Label1).Caption("Exporting Report to Excel... Please wait.").Clear().Size(21.75)
      .Align(ui::vbCenter).Hidden().At(0, 3720, 11880, 525);
  d(Label2).Caption("0%").Clear().Size(21.75).Align(ui::vbCenter).Hidden()
      .At(0, 4200, 11880, 525);
  d(MFG1).At(45, 960, 11790, 6290);
  d(Picture4).Border(0).Hidden().Picture(core::ProgramPicture(p, core::kPicHourglass))
      .At(3600, 7440, 360, 360);
  d(Label3).Caption("Processing... please wait.").Clear().Bold().Hidden()
      .At(4080, 7485, 5400, 255);
  d(Command2).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("clipboard")))
      .Tip("Click to copy selected cell information to your clipboard.").At(120, 7350, 600, 480);
  d(Command1).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("reports")))
      .Tip("Click to export report to an excel spreadsheet.").At(780, 7350, 600, 480);
  d(Command3).Caption("CSV").Tip("Click to export report to a CSV file.").At(1440, 7350, 600, 480);
  d(Command10).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("print")))
      .Tip("Click to PRINT report.").At(2100, 7350, 600, 480);
  d(Command5).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("exit")))
      .Tip("Click to close the report output screen.").At(11250, 7350, 600, 480);
  // clang-format on
  MFG1.SetFixedRows(1);
  MFG1.SetFixedCols(1);
  // The grid is given the address of Data1, which the class declares before MFG1 and so destroys
  // after it; that order of the members has to stay.
  MFG1.SetDataSource(&Data1);
  // The grid is the report's only view: its data control has nothing to
  // show or move through.
  Data1.SetVisible(false);
  Command5.SetLeavesWindow(true);  // the exit picture
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });

  // The handlers are set last, so the Move above cannot run Form_Resize on controls that are not
  // laid out yet.
  Resize = [this] { Form_Resize(); };
  MFG1.Click = [this] { MFG1_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command5.Click = [this] { Command5_Click(); };
}

// Works in steps with a Guard each, so that a size one control refuses does not hold up the
// others. The order matters: the button row is placed before the grid's height, the notice and the
// busy picture, which are measured from it.
void frmOutput::Form_Resize() {
  const int w = Width(), h = Height();
  core::Guard(p_, [&] { Shape1.SetWidth(w + 200); });
  core::Guard(p_, [&] { MFG1.SetWidth(ScaleWidth() - 90); });
  core::Guard(p_, [&] {
    Label1.SetWidth(ScaleWidth());
    Label2.SetWidth(ScaleWidth());
    // Label2 goes to the middle first because Label1 is placed from it: a height of 8400 gives
    // 4200 and 3720.
    Label2.SetTop(h / 2);
    Label1.SetTop(Label2.Top() - 480);
  });
  core::Guard(p_, [&] {
    // 12 twips a pixel is 120 dpi (1440 / 12). With the box 720 high and the grid at 960, the
    // height becomes min(720, 585) = 585, and the box ends at 945.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      // Moved down, the logo's box ends above the grid instead of over it.
      Picture2.Move(w - Picture2.Width() - 200, 360, Picture2.Width(),
                    std::min(Picture2.Height(), MFG1.Top() - 15 - 360));
    } else {
      Picture2.SetLeft(w - 2700);
    }
  });
  for (ui::CommandButton* b : {&Command1, &Command2, &Command5, &Command10, &Command3})
    core::Guard(p_, [&] { b->SetTop(h - 1050); });
  core::Guard(p_, [&] { Command5.SetLeft(w - 750); });
  // Leaves 100 twips between grid and buttons: 7350 - 100 - 960 = 6290.
  core::Guard(p_, [&] { MFG1.SetHeight(Command1.Top() - 100 - MFG1.Top()); });
  core::Guard(p_, [&] { Label3.SetTop(Command10.Top() + 135); });
  core::Guard(p_, [&] { Picture4.SetTop(Command10.Top() + 90); });
}

void frmOutput::ShowExportProgress(bool exporting, ui::OwnProgress& percent) {
  MFG1.SetVisible(!exporting);
  Label1.SetVisible(exporting);
  percent.Show(exporting);
}

void frmOutput::MFG1_Click() {
  // Text is that of the current cell, so the tip stays that of the last clicked cell until the
  // next click.
  core::Guard(p_, [&] { MFG1.SetToolTipText(MFG1.Text()); });
}

void frmOutput::Command2_Click() {
  std::string text;
  core::Guard(p_, [&] { text = MFG1.Text(); });
  // An empty cell, or one that could not be read, leaves the clipboard's content alone.
  if (text.empty()) return;
  core::Guard(p_, [&] { p_.Driver().ClipboardClear(); });
  core::Guard(p_, [&] { p_.Driver().ClipboardSetText(text); });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Selected entry has been copied to your clipboard.",
                       ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

void frmOutput::Command5_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
