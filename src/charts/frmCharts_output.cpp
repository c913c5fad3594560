// What leaves the Performance Charts window: the chart saved as a picture
// file and the grid exported to a workbook.
//
// The chart is saved from its rendered picture, not through the clipboard,
// so that what the user had copied stays there.
#include <memory>
#include <string>

#include "charts/frmCharts.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "host/system.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/strings.h"

void frmCharts::cmdClip_Click() {
  static constexpr core::Failure kFail{"PV265", "File Error", "Could not save chart to a file."};
  core::Program& p = p_;
  ui::Driver& d = p.Driver();
  core::Guard(p, [&] {
    CD1.SetFileName("*.bmp");
    CD1.SetFilter("Bitmap File (*.bmp)|*.bmp");
    CD1.SetInitDir(host::ExportDialogFolder(&p.Profile()).string());
    CD1.SetDialogTitle("Select location and filename to save Graph");
    CD1.ShowSave();
  });
  const std::string name = CD1.FileName();
  if (vb::UCase(vb::Trim(name)) == "*.BMP") return;
  try {
    ui::Chart& shown = cht1.Visible() ? cht1 : cht2.Visible() ? cht2 : CHT3;
    // A ".png" name is written as a PNG image, any other as a bitmap.
    if (!d.SavePicture(shown.RenderPicture(), name))
      throw vb::Error(75, "Path/File access error", "SavePicture");
    if (!p.Get<core::Settings>().QuietMode) {
      core::Guard(p, [&] {
        d.MsgBox("Graph has been successfully saved.", ui::vbOKOnly | ui::vbInformation, "Success");
      });
    }
  } catch (...) {
    p.RecordError();
    core::ReportFailure(p, kFail);
  }
}

void frmCharts::Command3_Click() {
  static constexpr core::Failure kFail{"PV295", "Object Creation Error",
                                       "Could not create an Excel object.", core::kReportNoLog};
  core::Program& p = p_;
  std::unique_ptr<host::excel::Application> app;
  // The windows answer while a long grid goes over, and the progress
  // window's Cancel ends the export with nothing shown.
  core::WorkbookWork work(p, "Exporting to Excel", app);
  try {
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    // Named after the window it comes from.
    app->AddWorkbook().SetTitle(Caption());
    const long rows = mg1.Rows(), cols = mg1.Cols();
    host::excel::SheetRows sheetRows(app->ActiveWorkbook(), 1);
    for (long r = 0; r < rows; ++r) {
      const long row = sheetRows.Place(r + 1);
      for (long c = 0; c < cols; ++c) {
        const std::string text = vb::Replace(mg1.TextMatrix(r, c), "\r\n", " ");
        // Numbers go in as numbers; any other text stays text.
        const bool numeric = vb::IsNumeric(vb::Variant(text));
        app->Cells(row, c + 1).SetValue(vb::Variant(numeric ? text : "'" + text));
      }
      work.Step();
    }
    sheetRows.Finish([&](long lastRow) {
      for (long j = 1; j <= cols - 1; ++j) {
        app->Columns(j).AutoFit();
        app->GetRange("a1:" + host::excel::ColumnLetters(cols) + std::to_string(lastRow))
            .AutoFormat(0);
      }
    });
    app->SetVisible(true);
    work.Release(app);
  } catch (const vb::Cancelled&) {
  } catch (...) {
    p.RecordError();
    app.reset();
    core::ReportFailure(p, kFail);
  }
}
