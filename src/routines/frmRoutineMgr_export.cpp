// The Routine Manager's export: every grid row, the header included, and
// all nineteen columns (hidden category columns too), into a new workbook
// left open in the spreadsheet application. One attempt; a failure is told
// in a message box alone.
#include <memory>
#include <string>

#include "core/failure.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "routines/frmRoutineMgr.h"
#include "routines/routine_list.h"
#include "vb/strings.h"
#include "vb/variant.h"

void frmRoutineMgr::cmdExport_Click() {
  static constexpr core::Failure kFail{"PV311", "Object Creation Error",
                                       "Could not create an Excel object.", core::kReportNoLog};
  core::Program& p = p_;
  auto showGrid = [&] {
    core::Guard(p, [&] { Flx1.SetVisible(true); });
    core::Guard(p, [&] { Picture1.SetVisible(true); });
  };
  core::Guard(p, [&] { Label3.SetCaption("0%"); });
  core::Guard(p, [&] { Picture1.SetVisible(false); });
  core::Guard(p, [&] { Flx1.SetVisible(false); });

  std::unique_ptr<host::excel::Application> app;
  try {
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    app->AddWorkbook();
    const long rows = Flx1.Rows();
    for (long i = 0; i < rows; ++i) {
      for (long j = 0; j < routines::kRoutineCols; ++j) {
        std::string text = vb::Replace(Flx1.TextMatrix(i, j), "\r\n", " ");
        // The spreadsheet takes a text that reads as a number as the number;
        // the apostrophe keeps every other text a text.
        if (!vb::IsNumeric(vb::Variant(text))) text = "'" + text;
        app->Cells(i + 1, j + 1).SetValue(vb::Variant(text));
      }
      Label3.SetCaption(std::to_string(100 * i / rows) + "%");
      Label3.Refresh();
    }
    for (long j = 1; j < routines::kRoutineCols; ++j) app->Columns(j).AutoFit();
    app->GetRange("a1:S" + std::to_string(rows)).AutoFormat(0);
    host::excel::Range header = app->GetRange("A1:Q1");
    header.Font().SetBold(true);
    header.Interior().SetColor(130 + 256L * 78 + 65536L * 252);
    app->SetVisible(true);
  } catch (...) {
    p.RecordError();
    app.reset();
    showGrid();
    core::ReportFailure(p, kFail);
    return;
  }
  app.reset();
  showGrid();
}
