// The activity-log workbook (700). Identifiers, items, dates, accounts and
// log stamps are written as text cells, so that "000123" stays "000123";
// the two minute columns are numbers when they hold plain numbers. Log
// stamps are read by the report date helper in both stored forms; an order
// without entries counts as logged on 01/01/1900. Entries past a sheet's
// last row go on on further sheets, and the rows of a long sheet wait on
// the disk, not in memory (host/excel_cells.h). Without the spreadsheet
// application nothing is produced and nothing is said; a failing query is
// thrown to the runner (PV163); a workbook that cannot be saved is told of
// by the application when it is shown.
#include "reports/activity_workbook.h"

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

// The workbook's name outside the reports window (a benchmark, a test).
constexpr const char* kTitle = "Activity Log Summary";

const char* const kHeaders[] = {"Site Name",
                                "Work Order #",
                                "Item",
                                "Work Order Generation Date",
                                "Work Order Close Date",
                                "Work Order Priority",
                                "Work Order Task Type",
                                "Time Logged",
                                "Downtime Logged",
                                "Account Logged",
                                "Log Date"};

// Digits with at most one decimal point, after an optional sign: "12",
// "-5", "+0.5".
bool PlainNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  bool digit = false, point = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

void TextCell(host::excel::Application& app, long row, long column, const std::string& text) {
  if (!text.empty()) app.Cells(row, column).SetValue(vb::Variant("'" + text));
}
void MinuteCell(host::excel::Application& app, long row, long column, const std::string& text) {
  if (PlainNumber(text))
    app.Cells(row, column).SetValue(vb::Variant(vb::Val(text)));
  else
    TextCell(app, row, column, text);
}

// Writes the log entries of the open (or closed) orders from table row `n`
// on; answers the next one.
long WriteEntries(core::Program& p, host::excel::Application& app, host::excel::SheetRows& rows,
                  bool open, long n) {
  jet::Where w = OrdersWhere(p);
  AndDateWindow(w, LogDateOf(p, "IIf(IsNull(A.LogDate), '01/01/1900', A.LogDate)"),
                PickedWindow(p));
  jet::Database db = p.OpenData(open ? core::kQTasks : core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select Q.WONum, Q.RoutItem, Q.WOGenDate, ") + (open ? "''" : "Q.CloseDate") +
          ", Q.Priority, Q.TaskType, A.CmpMin, A.Downtime, A.AccountID, A.LogDate from " +
          (open ? "OpenWO Q left join Ind_Audit A" : "WOC Q left join cAudit A") +
          " on Q.WONum = A.WONum" + w.Sql() + " order by Q.WONum asc",
      w.Params());
  const std::string site = vb::Trim(p.Flags.CurSiteName);
  for (; !rs.Eof(); rs.MoveNext(), ++n) {
    const long row = rows.Place(n);
    auto text = [&](int i) { return vb::Trim(core::FieldText(rs.Value(i))); };
    TextCell(app, row, 1, site);
    for (int i = 0; i < 6; ++i) TextCell(app, row, 2 + i, text(i));
    MinuteCell(app, row, 8, text(6));
    MinuteCell(app, row, 9, text(7));
    TextCell(app, row, 10, text(8));
    TextCell(app, row, 11, text(9));
  }
  return n;
}

BodyEnd ActivityWorkbook(ReportRun& r) {
  core::Program& p = r.p;
  core::PromptDateRange(p);
  if (Cancelled(p)) return r.Stop();
  const std::string title = r.title.empty() ? kTitle : r.title;
  std::unique_ptr<host::excel::Application> app;
  // The run's progress window tells of the workbook while it is written
  // and saved; a Cancel leaves no file.
  core::WorkbookWork work(p, title, app);
  try {
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    app->AddWorkbook().SetTitle(title);
  } catch (const vb::Cancelled&) {
    throw;
  } catch (const std::exception&) {
    return BodyEnd::Finished;
  }
  for (long c = 0; c < 11; ++c) app->Cells(1, c + 1).SetValue(vb::Variant(kHeaders[c]));
  // More entries than a sheet holds go on on further sheets, each under
  // the headings and finished alike.
  host::excel::SheetRows rows(app->ActiveWorkbook(), 1);
  const long closedFrom = WriteEntries(p, *app, rows, true, 2);
  WriteEntries(p, *app, rows, false, closedFrom);
  rows.Finish([&](long) {
    for (long c = 1; c <= 12; ++c) app->Columns(c).AutoFit();
    host::excel::Range header = app->GetRange("A1:K1");
    header.Font().SetBold(true);
    header.Interior().SetColor(130 + 256L * 78 + 65536L * 252);
  });
  app->SetVisible(true);
  work.Release(app);
  return BodyEnd::Finished;
}

}  // namespace

void InstallActivityWorkbook(core::Program& p) {
  SetBody(p, 700, ActivityWorkbook);
}

}  // namespace reports
