#include "core/grid_workbook.h"

#include <memory>

#include "core/program.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "ui/busy.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/form.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace core {

void ExportGridToWorkbook(Program& p, const GridWorkbook& e) {
  std::unique_ptr<host::excel::Application> app;
  // The windows answer while a long grid goes over, and the progress
  // window's Cancel ends the export with nothing shown.
  WorkbookWork work(p, "Exporting to Excel", app);
  // The percentage gives way to the progress window.
  ui::OwnProgress percent(p.Driver(),
                          [&](bool shown) { Guard(p, [&] { e.percent.SetVisible(shown); }); });
  auto showGrid = [&] {
    Guard(p, [&] { e.grid.SetVisible(true); });
    Guard(p, [&] { e.panel.SetVisible(true); });
    Guard(p, [&] { e.message.SetVisible(false); });
    percent.Show(false);
  };
  Guard(p, [&] { e.percent.SetCaption("0%"); });
  Guard(p, [&] { e.panel.SetVisible(false); });
  Guard(p, [&] { e.grid.SetVisible(false); });
  Guard(p, [&] { e.message.SetVisible(true); });
  percent.Show(true);

  try {
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    // The workbook is named after the window it comes from.
    const ui::Form* window = e.grid.Parent();
    app->AddWorkbook().SetTitle(window ? window->Caption() : std::string());
    // A grid longer than a sheet goes on on further sheets under its
    // heading row.
    host::excel::SheetRows sheetRows(app->ActiveWorkbook(), 1);
    const long rows = e.grid.Rows();
    long shown = -1;
    for (long i = 0; i < rows; ++i) {
      const long row = sheetRows.Place(i + 1);
      for (long j = 0; j < e.columns; ++j) {
        std::string text = vb::Replace(e.grid.TextMatrix(i, j), "\r\n", " ");
        // The spreadsheet takes a text that reads as a number as the number;
        // the apostrophe keeps every other text a text.
        if (!vb::IsNumeric(vb::Variant(text))) text = "'" + text;
        app->Cells(row, j + 1).SetValue(vb::Variant(text));
      }
      // The percentage is repainted when it changes, not for every row.
      if (const long percent = 100 * i / rows; percent != shown) {
        shown = percent;
        e.percent.SetCaption(std::to_string(percent) + "%");
        e.percent.Refresh();
      }
      work.Step();
    }
    sheetRows.Finish([&](long lastRow) {
      for (long j = 1; j < e.columns; ++j) app->Columns(j).AutoFit();
      app->GetRange("a1:" + e.lastColumn(*app) + std::to_string(lastRow)).AutoFormat(0);
      host::excel::Range header = app->GetRange(e.headerRange);
      header.Font().SetBold(true);
      header.Interior().SetColor(130 + 256L * 78 + 65536L * 252);
    });
    // The grid is back before the workbook shows, and whatever it says.
    showGrid();
    app->SetVisible(true);
  } catch (const vb::Cancelled&) {
    showGrid();
    return;
  } catch (...) {
    p.RecordError();
    app.reset();
    showGrid();
    ReportFailure(p, e.failure);
    return;
  }
  work.Release(app);
}

}  // namespace core
