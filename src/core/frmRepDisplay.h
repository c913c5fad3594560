// The report viewer, "Report Viewer": a text report as a list of lines in a
// fixed-pitch font, with export to a spreadsheet, copy to the clipboard,
// print and close. A filler empties List1, adds the lines, may size the
// window and shows it modally; the viewer never reads data itself.
#pragma once

#include <string>

#include "core/hooks.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/lists.h"

namespace core {
class Program;
}
namespace ui {
class OwnProgress;
}

class frmRepDisplay : public ui::Form {
 public:
  explicit frmRepDisplay(core::Program& p);

  ui::PictureBox Picture11{this, "Picture11"};  // the background
  ui::Shape Shape1{this, "Shape1"};
  ui::PictureBox Picture1{this, "Picture1"};  // the logo
  ui::Label Label1{this, "Label1"};           // "Exporting Report to Excel... Please wait."
  ui::Label Label2{this, "Label2"};           // the export's percentage
  ui::ListBox List1{this, "List1"};
  ui::Label Label3{this, "Label3"};  // "Generating report... please wait."
  ui::PictureBox Picture4{this, "Picture4"};
  ui::CommandButton Command1{this, "Command1"};  // export
  ui::CommandButton Command3{this, "Command3"};  // copy
  ui::CommandButton Command8{this, "Command8"};  // print
  ui::CommandButton Command2{this, "Command2"};  // close

  // The name of the report shown, which names its exported workbook; ""
  // for lines of no report of the catalogue (the caption names it then).
  std::string ReportName;
  // What the viewer's exported workbook and printed page are named after:
  // the report's name, else the window's caption.
  std::string DocumentName() const { return ReportName.empty() ? Caption() : ReportName; }

  void Form_Load();
  void Form_Resize();
  void List1_DblClick();
  void Command1_Click();
  void Command3_Click();
  void Command2_Click();

 private:
  // The export's notice and percentage in the place of what is exported
  // while it runs, the percentage giving way to the progress window of
  // long work.
  void ShowExportProgress(bool exporting, ui::OwnProgress& percent);

  core::Program& p_;
};

namespace core {

struct ReportViewerHooks : HookGroup<ReportViewerHooks> {
  // Prints the viewer's lines through the text-report template (the report
  // subsystem's print pipeline).
  Hook<void(frmRepDisplay&)> printReport{this, "ReportViewerHooks::printReport"};
};

}  // namespace core
