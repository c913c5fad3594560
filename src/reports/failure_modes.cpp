// The failure-mode (58 to 61) and root-cause (62 to 65) summaries. One
// grouped count over the closed orders; the descriptions of the codes are
// read once per run from the code list on a connection of their own, so an
// unreadable code list leaves the descriptions empty and the counts stand.
// A failing count query is thrown to the runner (PV163, no viewer).
#include "reports/failure_modes.h"

#include <map>
#include <string>

#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/strings.h"

namespace reports {

namespace {

struct FailureKind {
  const char* column;      // the code column of WOC and of the code list
  const char* table;       // the code list
  const char* descColumn;  // its description
  const char* heading;
};
constexpr FailureKind kFailure{"FailCode", "FailCode", "FailDesc", "Occurrences    Failure Mode"};
constexpr FailureKind kRootCause{"RCFACode", "RCFACode", "RCFADesc", "Occurrences    Root Cause"};

const std::string kDashLine =
    std::string(13, '-') + "  " + std::string(75, '-') + std::string(6, ' ');

// The descriptions of a code list, by code in capitals (the database
// compares codes without regard to case): trimmed and in capitals. An
// unreadable list gives none.
std::map<std::string, std::string> Descriptions(core::Program& p, const FailureKind& kind) {
  std::map<std::string, std::string> out;
  try {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(std::string("Select ") + kind.column + ", " +
                                         kind.descColumn + " from " + kind.table);
    for (; !rs.Eof(); rs.MoveNext())
      out.emplace(vb::UCase(core::FieldText(rs.Value(0))),
                  vb::UCase(vb::Trim(core::FieldText(rs.Value(1)))));
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

BodyEnd CodeSummary(ReportRun& r) {
  core::Program& p = r.p;
  const FailureKind& kind = r.code <= 61 ? kFailure : kRootCause;
  const long member = (r.code - 58) % 4;  // 0 all, 1 item, 2 range, 3 item and range
  const bool byItem = member == 1 || member == 3;
  const bool byRange = member >= 2;
  core::Pickers& a = p.Get<core::Pickers>();
  if (byItem) {
    core::PromptItem(p);
    if (Cancelled(p)) return r.Stop();
  }
  if (byRange) {
    core::PromptDateRange(p);
    if (Cancelled(p)) return r.Stop();
  }
  if (member != 0) r.Put("");
  if (byItem) {
    r.Put(ParamLine("ITEM TYPE", a.SelType));
    const std::string type = vb::UCase(vb::Trim(a.SelType));
    std::string item = a.SelValue;
    if (type == "EQUIPMENT") item += " - " + core::GetEquipDesc(p, a.SelValue);
    if (type == "INVENTORY") item += " - " + core::GetItemDesc(p, a.SelValue);
    r.Put(ParamLine("ITEM", item));
  }
  if (byRange) r.Put(DateRangeLine(p));
  r.Put(" ");
  r.Put(kind.heading);
  r.Put(kDashLine);

  jet::Where w = OrdersWhere(p);
  w.And("CloseType = '0'");
  w.And(std::string(kind.column) + " <> ''");
  if (byItem) {
    w.And("RoutType = ?", a.SelType);
    w.And("RoutItem = ?", a.SelValue);
  }
  if (byRange) AndDateWindow(w, StoredDateOf("CloseDate"), PickedWindow(p));
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select ") + kind.column + ", Count(" + kind.column + ") As Total From WOC" +
          w.Sql() + " group by " + kind.column + " order by Count(" + kind.column + ") desc",
      w.Params());
  const std::map<std::string, std::string> descriptions = Descriptions(p, kind);
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string stored = core::FieldText(rs.Value(0));
    const auto it = descriptions.find(vb::UCase(stored));
    r.Put(Pad(vb::Trim(core::FieldText(rs.Value(1))), "!@@@@") + std::string(11, ' ') +
          vb::Trim(stored) + ": " + (it == descriptions.end() ? "" : it->second));
  }
  return BodyEnd::Finished;
}

}  // namespace

void InstallFailureModes(core::Program& p) {
  for (long code = 58; code <= 65; ++code) SetBody(p, code, CodeSummary);
}

}  // namespace reports
