// The accountability reports (701 to 703). A figure's task types come from
// its preference variable, read as a list of quoted task types and bound one
// parameter per type; an empty or unreadable list makes the figure 0 without
// a query. Minute texts are read as Val reads them (the number at the start,
// 0 when none) and summed here, so one odd text does not void a figure.
// Dates go through the report date helper: log stamps in both stored forms,
// close and due dates read month first, the picked range in the
// workstation's order. A failing figure query is thrown to the runner
// (PV163, no viewer).
#include "reports/accountability.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

enum class Kind {
  LoggedClosed,
  LoggedBoth,
  ClosedAll,
  Closed,
  WorkedAll,
  Worked,
  Over100All,
  Over100,
  Open,
  OpenAll,
  PastDue,
  AvailableAll,
  Available,
};

bool AllTypes(Kind k) {
  return k == Kind::ClosedAll || k == Kind::WorkedAll || k == Kind::Over100All ||
         k == Kind::OpenAll || k == Kind::AvailableAll;
}
bool InHours(Kind k) {
  return k == Kind::LoggedClosed || k == Kind::LoggedBoth || k == Kind::AvailableAll ||
         k == Kind::Available;
}

struct Figure {
  const char* caption;
  int var702;  // the variable's number (701 and 702), 0 for none
  int var703;
  Kind kind;
};

constexpr Figure k701[] = {
    {"1. Total Hours Logged (Closed Work Orders) within the selected date range:", 1, 0,
     Kind::LoggedClosed},
    {"2. Total Hours Logged (Closed Work Orders) within the selected date range:", 2, 0,
     Kind::LoggedClosed},
    {"3. Total number of Closed Work Orders:", 0, 0, Kind::ClosedAll},
    {"4. Total Time Worked / Total Estimated Time:", 0, 0, Kind::WorkedAll},
    {"5. Total open Work Orders with a completion % > 100%: (*)", 0, 0, Kind::Over100All},
    {"6. Total number of Closed Work Orders:", 3, 0, Kind::Closed},
    {"7. Total number of Open Work Orders: (*)", 3, 0, Kind::Open},
    {"8. Total number of Open Work Orders that are PAST DUE: (*)", 3, 0, Kind::PastDue},
    {"9. Total number of Open Work Orders: (*)", 0, 0, Kind::OpenAll},
    {"10. Available hours on open work orders: (*)", 0, 0, Kind::AvailableAll},
};

constexpr Figure k702[] = {
    {"1. Total Hours Logged (Open & Closed Work Orders) within the selected date range:", 1, 8,
     Kind::LoggedBoth},
    {"2. Total Hours Logged (Open & Closed Work Orders) within the selected date range:", 2, 9,
     Kind::LoggedBoth},
    {"3. Total Hours Logged (Open & Closed Work Orders) within the selected date range:", 4, 11,
     Kind::LoggedBoth},
    {"4. Total number of Closed Work Orders:", 15, 19, Kind::Closed},
    {"5. Total Time Worked / Total Estimated Time:", 5, 12, Kind::Worked},
    {"6. Total Time Worked / Total Estimated Time:", 6, 13, Kind::Worked},
    {"7. Total open Work Orders with a completion % > 100%: (*)", 16, 20, Kind::Over100},
    {"8. Total number of Closed Work Orders:", 3, 10, Kind::Closed},
    {"9. Total number of Open Work Orders: (*)", 3, 10, Kind::Open},
    {"10. Total number of Open Work Orders that are PAST DUE: (*)", 3, 10, Kind::PastDue},
    {"11. Total number of Open Work Orders that are PAST DUE: (*)", 7, 14, Kind::PastDue},
    {"12. Total number of Open Work Orders: (*)", 17, 21, Kind::Open},
    {"13. Available hours on open work orders: (*)", 18, 22, Kind::Available},
};

// The task types of a list such as 'LUBE', 'PM' (grave accents already
// turned back into apostrophes); nullopt when the list is empty or an entry
// is not one quoted task type.
std::optional<std::vector<std::string>> TaskTypes(const std::string& list) {
  if (vb::Trim(list).empty()) return std::nullopt;
  std::vector<std::string> types;
  size_t at = 0;
  while (at <= list.size()) {
    const size_t comma = list.find(',', at);
    const std::string entry =
        vb::Trim(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (entry.size() < 2 || entry.front() != '\'' || entry.back() != '\'') return std::nullopt;
    const std::string type = entry.substr(1, entry.size() - 2);
    if (type.find('\'') != std::string::npos) return std::nullopt;
    types.push_back(type);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return types;
}

// Minutes taken to the nearest whole minute.
double Whole(double minutes) {
  return std::round(minutes);
}

std::string HoursText(double minutes) {
  return vb::Format(vb::Variant(Whole(minutes) / 60), "#,##0.0#");
}
std::string CountText(double count) {
  return vb::Format(vb::Variant(count), "#,##0");
}

// A minute text as a number, when it is one.
std::optional<double> Number(const vb::Variant& v) {
  if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v)) return std::nullopt;
  return vb::Val(vb::Trim(core::FieldText(v)));
}

class Figures {
 public:
  Figures(core::Program& p, std::optional<DateWindow> window) : p_(p), window_(window) {}

  std::string Value(Kind kind, const std::vector<std::string>& types) {
    switch (kind) {
      case Kind::LoggedClosed:
        return HoursText(Logged(false, types));
      case Kind::LoggedBoth:
        return HoursText(Whole(Logged(false, types)) + Whole(Logged(true, types)));
      case Kind::ClosedAll:
      case Kind::Closed:
        return CountText(ClosedCount(kind == Kind::Closed ? &types : nullptr));
      case Kind::WorkedAll:
      case Kind::Worked: {
        const auto [worked, estimated] =
            WorkedAndEstimated(kind == Kind::Worked ? &types : nullptr);
        return HoursText(worked) + " / " + HoursText(estimated);
      }
      case Kind::Over100All:
      case Kind::Over100:
      case Kind::AvailableAll:
      case Kind::Available: {
        const bool typed = kind == Kind::Over100 || kind == Kind::Available;
        const auto [over, available] = OpenEstimates(typed ? &types : nullptr);
        return kind == Kind::Over100All || kind == Kind::Over100 ? CountText(over)
                                                                 : HoursText(available);
      }
      case Kind::Open:
      case Kind::OpenAll:
        return CountText(OpenCount(kind == Kind::Open ? &types : nullptr, false));
      case Kind::PastDue:
        return CountText(OpenCount(&types, true));
    }
    return "0";
  }

 private:
  static void AndTypes(jet::Where& w, const std::vector<std::string>* types,
                       const char* column = "TaskType") {
    if (types) w.And(std::string(column) + " in", *types);
  }

  // The minutes logged on the closed (or open) orders of the types in the
  // window.
  double Logged(bool open, const std::vector<std::string>& types) {
    jet::Where w = OrdersWhere(p_);
    AndTypes(w, &types);
    AndDateWindow(w, LogDateOf(p_, "IA.LogDate"), window_);
    jet::Database db = p_.OpenData(open ? core::kQTasks : core::kQWoc);
    jet::Recordset rs =
        db.OpenRecordset(std::string("Select IA.CmpMin from ") +
                             (open ? "Ind_Audit IA inner join OpenWO on IA.WONum = OpenWO.WONum"
                                   : "cAudit IA inner join WOC on IA.WONum = WOC.WONum") +
                             w.Sql(),
                         w.Params());
    double sum = 0;
    for (; !rs.Eof(); rs.MoveNext()) sum += vb::Val(core::FieldText(rs.Value(0)));
    return sum;
  }

  jet::Where ClosedWhere(const std::vector<std::string>* types) {
    jet::Where w = OrdersWhere(p_);
    AndTypes(w, types);
    AndDateWindow(w, StoredDateOr1900("CloseDate"), window_);
    return w;
  }

  double ClosedCount(const std::vector<std::string>* types) {
    const jet::Where w = ClosedWhere(types);
    jet::Database db = p_.OpenData(core::kQWoc);
    jet::Recordset rs = db.OpenRecordset("Select Count(*) from WOC" + w.Sql(), w.Params());
    return rs.Eof() ? 0 : vb::Val(core::FieldText(rs.Value(0)));
  }

  std::pair<double, double> WorkedAndEstimated(const std::vector<std::string>* types) {
    const jet::Where w = ClosedWhere(types);
    jet::Database db = p_.OpenData(core::kQWoc);
    jet::Recordset rs = db.OpenRecordset("Select CmpMin, EstTime from WOC" + w.Sql(), w.Params());
    double worked = 0, estimated = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      worked += vb::Val(core::FieldText(rs.Value(0)));
      estimated += vb::Val(core::FieldText(rs.Value(1)));
    }
    return {worked, estimated};
  }

  // The open orders over their estimate, and the minutes left on those
  // still within it; a row whose values are not numbers is passed over.
  std::pair<double, double> OpenEstimates(const std::vector<std::string>* types) {
    jet::Where w = OrdersWhere(p_);
    AndTypes(w, types);
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select CmpMin, EstTime from OpenWO" + w.Sql(), w.Params());
    double over = 0, available = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::optional<double> worked = Number(rs.Value(0));
      const std::optional<double> estimated = Number(rs.Value(1));
      if (!worked || !estimated) continue;
      if (*worked > *estimated) ++over;
      if (*estimated >= *worked) available += Whole(*estimated) - Whole(*worked);
    }
    return {over, available};
  }

  double OpenCount(const std::vector<std::string>* types, bool pastDue) {
    jet::Where w = OrdersWhere(p_);
    AndTypes(w, types);
    if (pastDue) {
      // A missing or empty due date counts as long past.
      jet::Where due;
      due.Or(StoredDateOf("DueOn") + " < ?", vb::Variant(vb::Date{std::floor(vb::Today().serial)}));
      due.Or(StoredDateOf("DueOn") + " is null");
      w.And(due);
    }
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select Count(*) from OpenWO" + w.Sql(), w.Params());
    return rs.Eof() ? 0 : vb::Val(core::FieldText(rs.Value(0)));
  }

  core::Program& p_;
  std::optional<DateWindow> window_;
};

BodyEnd Accountability(ReportRun& r) {
  core::Program& p = r.p;
  core::PromptDateRange(p);
  if (Cancelled(p)) return r.Stop();
  const std::string rule(126, '-');
  r.Put("");
  r.Put(DateRangeLine(p));
  r.Put("");
  r.Put(rule);
  r.Put("");
  // An unreadable range matches no log entry and no closed order.
  Figures figures(p, PickedWindow(p));
  const bool first = r.code == 701;
  const Figure* begin = first ? std::begin(k701) : std::begin(k702);
  const Figure* end = first ? std::end(k701) : std::end(k702);
  int number = 0;
  for (const Figure* f = begin; f != end; ++f) {
    ++number;
    const std::string indent(number >= 10 ? 4 : 3, ' ');
    r.Put(f->caption);
    const int var = r.code == 703 ? f->var703 : f->var702;
    std::string value;
    if (AllTypes(f->kind)) {
      value = figures.Value(f->kind, {});
    } else {
      const std::string n = std::to_string(var);
      const std::string list = core::ResolvePrefVar(p, "->{RPT99 VAR" + n + "}");
      r.Put(indent + "([&RPT99 VAR" + n + "] Task Types: " + list + ")");
      const std::optional<std::vector<std::string>> types = TaskTypes(list);
      if (types) {
        value = figures.Value(f->kind, *types);
      } else {
        if (f->kind == Kind::Available) {
          r.Put("");
          r.Put("    Error - ([&RPT99 VAR" + n + "] not defined.");
        }
        value = f->kind == Kind::Worked ? "0.0 / 0.0" : InHours(f->kind) ? "0.0" : "0";
      }
    }
    r.Put(indent + value);
    r.Put("");
  }
  r.Put(rule);
  r.Put("(*) = Selected Date Range does not apply.");
  return BodyEnd::Finished;
}

}  // namespace

void InstallAccountability(core::Program& p) {
  for (long code : {701, 702, 703}) SetBody(p, code, Accountability);
}

}  // namespace reports
