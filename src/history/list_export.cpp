// The Excel export of the history and archive listings.
//
// The rows are read a few hundred listed orders at a time, one query each,
// rather than one query per order. An order that is no longer in the file
// (deleted by another user since the list was filled) leaves its row empty
// and the export goes on; a failing read fails the attempt in the history
// version and leaves its rows empty in the archive version. The rows left
// empty are told once, when the workbook is shown.
#include "history/list_export.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/busy.h"
#include "ui/driver.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace history {
namespace {

constexpr ExportColumn kColumns[kExportColumns] = {
    {"'WO#'", "WONum"},
    {"'ITEM TYPE", "RoutType"},
    {"'ITEM", "RoutItem"},
    {"'DATE GENERATED", "WOGenDate"},
    {"'DATE DUE", "DueOn"},
    {"'DESCRIPTION", "TaskDesc"},
    {"'TASK TYPE", "TaskType"},
    {"'PRIORITY", "Priority"},
    {"'% COMPLETE", "PerComp"},
    {"'TASK #", "TaskNum"},
    {"'ROUTINE #", "RoutNum"},
    {"'PROJECT", "Project"},
    {"'EST. TIME (MIN)", "EstTime"},
    {"'ASSIGNED TO", "AssignTo"},
    {"'CLASS", "Class"},
    {"'CONTRACTOR", "Contractor"},
    {"'IN-HOUSE COST CENTER", "IHCostC"},
    {"'CONTRACTOR COST CENTER", "ConCostC"},
    {"'RATE", "RateHR"},
    {"'STAFF QUANTITY", "StaffQty"},
    {"'WORK INSTRUCTIONS", "WorkInst"},
    {"'AUDIT TRAIL", "AuditTrail"},
    {"'SAFETY INSTRUCTIONS", "SafetyInst"},
    {"'REQUESTED BY", "ReqBy"},
    {"'REQUESTED BY EXT.", "ReqExt"},
    {"'CLOSE TYPE", "CloseType"},
    {"'CLOSED ON", "CloseDate"},
    {"'CLOSED BY", "ClosedBy"},
    {"'DOWNTIME (MIN)", "Downtime"},
    {"'FAILURE CODE", "FailCode"},
    {"'ROOT CAUSE", "RCFACode"},
    {"'PROJECT REQUEST", "NWOProj"},
};

// Listed orders read per query.
constexpr int kBatch = 500;

// The number of a list entry: the text before its first colon, trimmed.
std::string ListExportEntryNumber(const std::string& entry) {
  const long colon = vb::InStr(entry, ":");
  return vb::Trim(colon > 0 ? vb::Left(entry, colon - 1) : entry);
}

// The 32 values of the rows of the listed orders from `first` on (at most
// kBatch of them), by number; the first row of a number counts.
std::map<std::string, std::vector<std::string>> ReadBatch(jet::Database& db,
                                                          const ui::ListBox& list, int first) {
  static const std::string kSelect = [] {
    std::string s = "Select ";
    for (int c = 0; c < kExportColumns; ++c) s += (c ? ", " : "") + std::string(kColumns[c].column);
    return s + " from WOC";
  }();
  std::vector<std::string> numbers;
  for (int i = first; i < list.ListCount() && i < first + kBatch; ++i)
    numbers.push_back(ListExportEntryNumber(list.List(i)));
  jet::Where w;
  w.And("WONum in", numbers);
  jet::Recordset rs = db.OpenRecordset(kSelect + w.Sql(), w.Params());
  std::map<std::string, std::vector<std::string>> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string key = vb::FoldCase(vb::Trim(core::FieldText(rs.Value(0))));
    if (rows.count(key)) continue;
    std::vector<std::string>& values = rows[key];
    values.reserve(kExportColumns);
    for (int c = 0; c < kExportColumns; ++c) {
      std::string v = vb::Trim(core::FieldText(rs.Value(c)));
      // The free texts go out on one line.
      if (c >= 20 && c <= 22) v = vb::Replace(v, "\r\n", " ");
      values.push_back(std::move(v));
    }
  }
  return rows;
}

// Tells how many rows of the workbook are empty and names their orders, the
// first twenty of them.
void TellEmptyRows(core::Program& p, bool history, const std::vector<std::string>& numbers,
                   int count) {
  constexpr size_t kNamed = 20;
  std::set<std::string> seen;
  std::string named;
  size_t orders = 0;
  for (const std::string& n : numbers) {
    if (!seen.insert(n).second) continue;
    if (++orders <= kNamed) named += (orders > 1 ? ", " : "") + n;
  }
  if (orders > kNamed) named += " and " + std::to_string(orders - kNamed) + " others";
  const bool one = numbers.size() == 1;
  const std::string text =
      std::to_string(numbers.size()) + " of the " + std::to_string(count) + " exported rows " +
      (one ? "is" : "are") + " empty: " + (orders == 1 ? "work order " : "work orders ") + named +
      (history ? (orders == 1 ? " is" : " are") + std::string(" no longer in the history.")
               : std::string(" could not be read from the archive."));
  core::Guard(
      p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbExclamation, "Export Incomplete"); });
}

}  // namespace

const ExportColumn* ExportColumns() {
  return kColumns;
}

void ExportListing(core::Program& p, const ListExport& e) {
  static constexpr core::Failure kHistoryFail{
      "PV395", "Object Creation Error", "Could not create an Excel object.", core::kReportNoLog};
  static constexpr core::Failure kArchiveFail{
      "PV396", "Object Creation Error", "Could not create an Excel object.", core::kReportNoLog};
  const bool history = e.source == ExportSource::History;
  ui::Driver& d = p.Driver();
  p.RetryCount = 0;
  for (;;) {
    const int count = e.list.ListCount();
    if (count == 0) {
      core::Guard(p, [&] {
        d.MsgBox("Nothing to export.", ui::vbOKOnly | ui::vbInformation, "No Information");
      });
      return;
    }
    if (count > 2000) {
      int answer = ui::vbNo;
      core::Guard(p, [&] {
        answer = d.MsgBox(
            "Exporting a list this large may take some time. Are you OK with continuing the "
            "export?",
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, "Large Export");
      });
      if (answer != ui::vbYes) return;
    }
    core::Guard(p, [&] { e.display(true); });

    std::unique_ptr<host::excel::Application> app;
    std::optional<jet::Database> db;
    std::vector<std::string> emptyRows;  // the numbers of the rows left empty
    // A list longer than a sheet goes on on further sheets under the
    // heading row.
    std::optional<host::excel::SheetRows> sheetRows;
    int shown = -1;
    // The windows answer while the rows are read and written, and the
    // progress window's Cancel ends the export with nothing shown.
    std::optional<core::WorkbookWork> work;
    work.emplace(p, "Exporting to Excel", app);
    // The caption's percentage gives way to the progress window, which
    // counts the rows then.
    auto caption = [&] { return "Exporting... " + std::to_string(std::max(shown, 0)) + "%"; };
    ui::OwnProgress percentage(p.Driver(), [&](bool shownNow) {
      e.progress(shownNow ? caption() : std::string("Exporting..."));
    });
    percentage.Show(true);
    try {
      app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
      // Named after the window the list is in.
      const ui::Form* window = e.list.Parent();
      app->AddWorkbook().SetTitle(window ? window->Caption() : std::string());
      sheetRows.emplace(app->ActiveWorkbook(), 1);
      db.emplace(e.database, p.DbPassword(), jet::OpenMode::ReadOnly);
      for (int c = 0; c < kExportColumns; ++c)
        app->Cells(1, c + 1).SetValue(vb::Variant(kColumns[c].header));
      for (int first = 0; first < count; first += kBatch) {
        std::map<std::string, std::vector<std::string>> rows;
        if (history) {
          rows = ReadBatch(*db, e.list, first);
        } else {
          core::Guard(p, [&] { rows = ReadBatch(*db, e.list, first); });
        }
        for (int i = first; i < count && i < first + kBatch; ++i) {
          const long row = sheetRows->Place(i + 2);
          const std::string number = ListExportEntryNumber(e.list.List(i));
          auto it = rows.find(vb::FoldCase(number));
          if (it != rows.end()) {
            for (int c = 0; c < kExportColumns; ++c)
              app->Cells(row, c + 1).SetValue(vb::Variant("'" + it->second[c]));
          } else {
            emptyRows.push_back(number);
          }
          const int percent = static_cast<int>(static_cast<long long>(i) * 100 / count);
          if (percent != shown) {
            shown = percent;
            if (percentage.Shown()) e.progress(caption());
          }
          work->Step();
        }
      }
    } catch (const vb::Cancelled&) {
      work.reset();
      app.reset();
      db.reset();
      core::Guard(p, [&] { e.display(false); });
      return;
    } catch (...) {
      p.RecordError();
      app.reset();
      db.reset();
      core::Guard(p, [&] { e.display(false); });
      if (++p.RetryCount < p.RetryLimit) continue;
      core::ReportFailure(p, history ? kHistoryFail : kArchiveFail);
      return;
    }

    shown = 100;
    if (percentage.Shown()) core::Guard(p, [&] { e.progress(caption()); });
    sheetRows->Finish([&](long lastRow) {
      for (int c = 1; c <= kExportColumns; ++c) core::Guard(p, [&] { app->Columns(c).AutoFit(); });
      // The automatic table format over A1 to column T of the last row; its
      // outcome is the application's own.
      core::Guard(p, [&] {
        const std::string address = app->Columns(20).AddressLocal();  // "$T:$T"
        const std::string letter = address.substr(1, address.find(':') - 1);
        app->GetRange("A1:" + letter + std::to_string(lastRow)).AutoFormat(0);
      });
      core::Guard(p, [&] {
        host::excel::Range header = app->GetRange("A1:BZ1");
        header.Font().SetBold(true);
        header.Interior().SetColor(130 + 256L * 78 + 65536L * 252);
      });
    });
    try {
      core::Guard(p, [&] { app->SetVisible(true); });
    } catch (const vb::Cancelled&) {
      // Cancelled while it was saved: no file, nothing told.
      work.reset();
      app.reset();
      core::Guard(p, [&] { e.display(false); });
      return;
    }
    work->Release(app);
    work.reset();
    core::Guard(p, [&] { e.display(false); });
    db.reset();
    if (!emptyRows.empty()) TellEmptyRows(p, history, emptyRows, count);
    return;
  }
}

}  // namespace history
