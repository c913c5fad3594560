// The report viewer: its design and layout, the export of its lines to a
// spreadsheet, the copy to the clipboard and the zoom of one line.
#include "core/frmRepDisplay.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "ui/busy.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/strings.h"

frmRepDisplay::frmRepDisplay(core::Program& p) : Form(p.Driver(), "frmRepDisplay"), p_(p) {
  SetCaption("Report Viewer");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  Move(0, 0, 12000, 8400);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  d(Picture11).Border(0).Back(white).At(0, 0, 30000, 840);
  Shape1.SetShape(ui::vbShapeRectangle);
  d(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 840, 12200, 15);
  d(Picture1).Border(0).Back(white).AutoSize().At(9300, 60)
      .Picture(core::ProgramPicture(p, core::kPicLogo));
  d(Label1).Caption("Exporting Report to Excel... Please wait.").Clear().Size(21.75)
      .Align(ui::vbCenter).Hidden().At(0, 3720, 11880, 525);
  d(Label2).Caption("0%").Clear().Size(21.75).Align(ui::vbCenter).Hidden()
      .At(0, 4200, 11880, 525);
  d(List1).At(120, 960, 11650, 6330);
  List1.SetFontName("Courier New");
  d(Label3).Caption("Generating report... please wait.").Clear().Bold().Hidden()
      .At(2880, 7470, 3600, 255);
  d(Picture4).Border(0).Hidden().Picture(core::ProgramPicture(p, core::kPicHourglass))
      .At(2400, 7410, 360, 360);
  d(Command1).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("reports")))
      .Tip("Click to export report to an excel spreadsheet.").At(780, 7350, 600, 480);
  d(Command3).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("clipboard")))
      .Tip("Click to copy selected cell information to your clipboard.").At(120, 7350, 600, 480);
  d(Command8).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("print")))
      .Tip("Click to print report.").At(1440, 7350, 600, 480);
  d(Command2).Style(1).Picture(core::ProgramPicture(p, core::ButtonPicture("exit")))
      .Tip("Click to close the report viewer.").At(11220, 7350, 600, 480);
  // clang-format on
  Command2.SetLeavesWindow(true);  // the exit picture

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  // A closed viewer lets its report's lines go at once (a report can hold
  // millions), not when the next report fills a new viewer.
  Unload = [this](bool&) { List1.Clear(); };
  List1.DblClick = [this] { List1_DblClick(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command8.Click = [this] { p_.Get<core::ReportViewerHooks>().printReport(*this); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmRepDisplay::Form_Load() {
  core::Guard(p_, [&] { Picture11.SetPicture(core::FadePicture(p_)); });
}

void frmRepDisplay::Form_Resize() {
  const int w = Width(), h = Height();
  core::Guard(p_, [&] { List1.SetWidth(w - 350); });
  core::Guard(p_, [&] { Command2.SetLeft(w - 780); });
  for (ui::CommandButton* b : {&Command2, &Command8, &Command1, &Command3})
    core::Guard(p_, [&] { b->SetTop(h - 1050); });
  core::Guard(p_, [&] { List1.SetHeight(Command3.Top() - List1.Top() - 50); });
  core::Guard(p_, [&] {
    if (p_.Driver().TwipsPerPixelX() == 12) {
      // The logo, as large in pixels as on a small-font screen, still ends
      // inside the banner.
      Picture1.SetTop(std::min(360, Picture11.Height() - Picture1.Height() - 2 * 12));
      Picture1.SetLeft(w - Picture1.Width() - 200);
    } else {
      Picture1.SetLeft(w - 2700);
    }
  });
  core::Guard(p_, [&] { Label3.SetTop(Command8.Top() + 120); });
  core::Guard(p_, [&] { Picture4.SetTop(Label3.Top() - 60); });
  core::Guard(p_, [&] {
    Label1.SetWidth(ScaleWidth());
    Label2.SetWidth(ScaleWidth());
    Label2.SetTop(h / 2);
    Label1.SetTop(Label2.Top() - 480);
    Shape1.SetWidth(w + 200);
  });
}

void frmRepDisplay::ShowExportProgress(bool exporting, ui::OwnProgress& percent) {
  List1.SetVisible(!exporting);
  Label1.SetVisible(exporting);
  percent.Show(exporting);
}

void frmRepDisplay::List1_DblClick() {
  core::Guard(p_, [&] {
    frmDataZoom& zoom = p_.Form<frmDataZoom>();
    zoom.Text1.SetText(List1.Text());
    zoom.Show(ui::vbModal);
  });
}

void frmRepDisplay::Command1_Click() {
  static constexpr core::Failure kFail{"PV208", "Object Failure",
                                       "An instance of excel could not be started properly."};
  std::unique_ptr<host::excel::Application> app;
  // Millions of lines take a while: the windows answer meanwhile, and the
  // progress window's Cancel ends the export with nothing shown.
  core::WorkbookWork work(p_, "Exporting to Excel", app);
  ui::OwnProgress percent(p_.Driver(), [this](bool shown) { Label2.SetVisible(shown); });
  bool ok = false;
  try {
    ok = core::RetrySilently(p_, [&] {
      try {
        Label2.SetCaption("0%");
        ShowExportProgress(true, percent);
        Label2.Refresh();
        app = p_.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
        app->AddWorkbook().SetTitle(DocumentName());
        // A report longer than a sheet goes on on further sheets.
        host::excel::SheetRows rows(app->ActiveWorkbook(), 0);
        const long count = List1.ListCount();
        long shown = -1, styled = 0;
        for (long i = 0; i < count; ++i) {
          const long row = rows.Place(i + 1);
          // Each sheet's column A takes the report's font once, and its
          // cells take it from the column.
          if (rows.Sheets() > styled) {
            app->Columns(1).Font().SetName("Courier");
            styled = rows.Sheets();
          }
          // Every line goes into column A as text, whatever it looks like.
          app->Cells(row, 1).SetValue(vb::Variant("'" + vb::Trim(List1.List(static_cast<int>(i)))));
          // The percentage is repainted when it changes, not for every line.
          if (const long percent = i * 100 / count; percent != shown) {
            shown = percent;
            Label2.SetCaption(std::to_string(percent) + "%");
            Label2.Refresh();
          }
          work.Step();
        }
        rows.Finish([&](long) { app->ActiveSheet().Columns("A:A").SetColumnWidth(90); });
        // The report is back before the workbook shows, and whatever it says.
        ShowExportProgress(false, percent);
        app->SetVisible(true);
        work.Release(app);
      } catch (const vb::Cancelled&) {
        throw;
      } catch (...) {
        if (app) core::Guard(p_, [&] { app->Quit(); });
        app.reset();
        core::Guard(p_, [&] { p_.Driver().DoEvents(); });
        throw;
      }
    });
  } catch (const vb::Cancelled&) {
    // Nothing of the export stays: no workbook, no file.
    ShowExportProgress(false, percent);
    return;
  }
  if (ok) return;
  core::Guard(p_, [&] { ShowExportProgress(false, percent); });
  core::ReportFailure(p_, kFail);
}

void frmRepDisplay::Command3_Click() {
  int answer = ui::vbCancel;
  core::Guard(p_, [&] {
    answer = p_.Driver().MsgBox(
        "Do you want to copy the entire report?\r\n(Select NO to only copy the selected entry.)",
        ui::vbYesNoCancel | ui::vbInformation, "Copy to Clipboard");
  });
  if (answer == ui::vbCancel) return;
  std::string text;
  if (answer == ui::vbNo) {
    text = List1.Text();
  } else {
    for (int i = 0; i < List1.ListCount(); ++i) text += List1.List(i) + "\r\n";
  }
  core::Guard(p_, [&] { p_.Driver().ClipboardClear(); });
  core::Guard(p_, [&] { p_.Driver().ClipboardSetText(text); });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Information has been copied to your clipboard.",
                       ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

void frmRepDisplay::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
