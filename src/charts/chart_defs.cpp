// Finding a chart definition, the blocks its query is built from, and
// running it from the window.
#include "charts/chart_defs.h"

#include <cmath>
#include <map>
#include <optional>

#include "charts/chart_draw.h"
#include "charts/chart_queries.h"
#include "charts/frmCharts.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace charts {
namespace {

// Looks up chart definitions by code and runs one from the window. A run checks the row limit,
// asks the definition's prompts, builds its query from the collected ChartContext, stores the
// result in ChartState and then calls the drawing routine. The map here is filled once from the
// four families and holds pointers into their lists, so those lists must not change afterwards; if
// two definitions share a code, the later one wins. The smaller functions supply pieces of SQL for
// the definitions' queries.
const std::map<int, const ChartDef*>& Definitions() {
  static const std::map<int, const ChartDef*> byCode = [] {
    std::map<int, const ChartDef*> m;
    for (const auto* family : {&ClosedOrderCharts(), &CodeAndBreakdownCharts(),
                               &ActivityLogCharts(), &ComplianceCharts()})
      for (const ChartDef& d : *family) m[d.code] = &d;
    return m;
  }();
  return byCode;
}

using vb::Blank;

// Asks one prompt; false when the user cancelled it.
bool Ask(core::Program& p, Prompt prompt, ChartContext& c) {
  // The prompts leave their answers in this shared object, so each answer is copied into the
  // context before a later prompt can replace it.
  core::Pickers& a = p.Get<core::Pickers>();
  switch (prompt) {
    case Prompt::Item:
      core::PromptItem(p);
      if (Blank(a.SelOK)) return false;
      c.selType = a.SelType;
      c.selValue = a.SelValue;
      return true;
    case Prompt::DateRange: {
      core::PromptDateRange(p);
      if (Blank(a.SelOK)) return false;
      // The range comes in the workstation's order.
      const std::optional<vb::Date> from = vb::ParseDate(a.SelFromDate);
      const std::optional<vb::Date> to = vb::ParseDate(a.SelToDate);
      // A date that cannot be parsed ends the run just as a cancel does.
      if (!from || !to) return false;
      // Drops the time of day, as 45000.75 becomes 45000; AndInRange relies on whole days when it
      // adds one to the end.
      c.from = vb::Date{std::floor(from->serial)};
      c.to = vb::Date{std::floor(to->serial)};
      return true;
    }
    case Prompt::TaskType:
      core::PromptTaskType(p);
      // This prompt is judged by its value, not by SelOK, so an empty choice counts as a cancel.
      if (Blank(a.SelValue)) return false;
      c.selValue = a.SelValue;
      return true;
    case Prompt::User:
      core::PromptUser(p);
      if (Blank(a.SelOK)) return false;
      c.selValue = a.SelValue;
      return true;
  }
  return false;
}

// For Answer and Variance the fixed text already holds the opening bracket, so only the closing
// one is added: a variance of 2 appends "2 Days)". The range is shown as the picker's own text,
// not reformatted from the parsed dates.
std::string Title(core::Program& p, const ChartDef& def, const ChartContext& c) {
  const core::Pickers& a = p.Get<core::Pickers>();
  const std::string range = a.SelFromDate + "-" + a.SelToDate;
  std::string t = def.title;
  switch (def.titleEnd) {
    case TitleEnd::Plain:
      break;
    case TitleEnd::Range:
      t += " (" + range + ")";
      break;
    case TitleEnd::Answer:
      t += c.selValue + ")";
      break;
    case TitleEnd::Item:
      t += " (" + c.selType + "-" + c.selValue + ")";
      break;
    case TitleEnd::ItemRange:
      t += " (" + c.selType + "-" + c.selValue + "; " + range + ")";
      break;
    case TitleEnd::Variance:
      t += std::to_string(c.onTimeVar) + " Days)";
      break;
  }
  return t;
}

}  // namespace

const ChartDef* FindChartDef(int code) {
  const auto& m = Definitions();
  const auto it = m.find(code);
  return it == m.end() ? nullptr : it->second;
}

std::string ChartDescription(int code) {
  // Code 54 has a description but no definition, so it is answered before the lookup.
  if (code == 54)
    return "WORKLOAD PERFORMANCE ANALYSIS: Displays how well your team is handling your workload.";
  const ChartDef* d = FindChartDef(code);
  return d ? d->description : "";
}

long CheckedMaxLimit(const std::string& text) {
  const std::string t = vb::Trim(text);
  if (t.empty()) return 0;
  long n = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
    // Tested after each digit, so a long row of digits stops here before it can overflow. Signs
    // and decimal points fail the digit test, and "0" gives the same 0 as a refused text.
    if (n > 32767) return 0;
  }
  return n;
}

// Returns a copy, so a query can add its own conditions without changing the window's filter.
jet::Where Filtered(const ChartContext& c) {
  return c.filter;
}

void AndInRange(jet::Where& w, const ChartContext& c, const std::string& storedColumn) {
  w.And("StoredDate(" + storedColumn + ") >= ?", vb::Variant(c.from));
  // The end is the day after the last, exclusive, so orders stamped later on the last day still
  // count: 45000 to 45001 selects from 45000 up to but not including 45002.
  w.And("StoredDate(" + storedColumn + ") < ?", vb::Variant(vb::Date{c.to.serial + 1}));
}

// Year before month makes the text sort in time order.
std::string MonthKey(const ChartContext& c, const std::string& dateExpr) {
  return "Format(" + dateExpr + (c.dashDates ? ", 'yyyy-mm')" : ", 'yyyy/mm')");
}

// Only the where clause brings parameters, so the other pieces must hold no placeholders of their
// own.
ChartQuery Grouped(const std::string& select, const std::string& from, const jet::Where& where,
                   const std::string& groupBy, const std::string& orderBy,
                   const std::string& having) {
  ChartQuery q;
  q.sql = "SELECT " + select + " FROM " + from + where.Sql() + " GROUP BY " + groupBy +
          (having.empty() ? "" : " HAVING " + having) + " ORDER BY " + orderBy;
  q.params = where.Params();
  return q;
}

void RunChartDefinition(core::Program& p, frmCharts& f, const ChartDef& def) {
  const core::Settings& settings = p.Get<core::Settings>();
  // The filter is a reference member; brace initialisation keeps a temporary bound to it alive as
  // long as the context.
  ChartContext c{f.ProjReqWhere()};
  if (def.limited) {
    c.top = CheckedMaxLimit(f.txtCNT.Text());
    if (c.top == 0) {
      core::Guard(p, [&] {
        p.Driver().MsgBox("Max Limit must be a whole number from 1 to 32767.",
                          ui::vbOKOnly | ui::vbExclamation, "Invalid Max Limit");
      });
      core::Guard(p, [&] { f.txtCNT.SetFocus(); });
      return;
    }
  }
  // Leaves before ChartState is touched, so a cancel keeps the previous chart's query and title
  // intact.
  for (Prompt prompt : def.prompts)
    if (!Ask(p, prompt, c)) return;
  if (def.code == 49) {
    // "&" and an account; otherwise an employee's name.
    c.account =
        c.selValue.rfind("&", 0) == 0 ? c.selValue.substr(1) : core::GetEmpNo(p, c.selValue);
  }
  c.monthFirst = p.MonthFirst;
  c.dashDates = p.Flags.DateFmt.find('-') != std::string::npos;
  c.onTimeVar = settings.OnTimeVar;
  c.qtasksPath = core::JoinPath(p.DataFolder, core::kQTasks);

  ChartState& s = p.Get<ChartState>();
  s.ChartSQL = def.query(c);
  // Must follow the assignment above, which replaces the whole query including its top.
  s.ChartSQL.top = c.top;
  s.ChartTitle = Title(p, def, c);
  s.ChartCategoryLabel = def.caption ? def.caption : c.dashDates ? "YEAR - MONTH" : "YEAR / MONTH";
  s.ChartDB = def.db;
  // The drawing routines receive only the program and the window, so the state above has to be
  // complete before they are called.
  switch (def.routine) {
    case Routine::Bar:
      DrawBarChart(p, f);
      break;
    case Routine::Pie:
      DrawPieChart(p, f);
      break;
    case Routine::Compliance:
      DrawComplianceChart(p, f);
      break;
  }
}

}  // namespace charts
