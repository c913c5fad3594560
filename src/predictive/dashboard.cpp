/*
 * Computes the figures, colours and text sizes of a dashboard over open work orders (OpenWO) and
 * closed ones (WOC). Fixed indicators are counted together, several conditions in one query per
 * table, within the scope picked by ChooseScope. Custom indicators pair a named base from kBases
 * with a filter text, which must pass FilterAccepted before CountOne places it in a query. Dates
 * and other values are bound as parameters, while scopes, column names and filters become SQL
 * text. CountFiles keeps the two databases open across custom counts, and ReadDashSlots loads the
 * twelve stored definitions.
 */
#include "predictive/dashboard.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/user_sql.h"
#include "jet/sql.h"
#include "jet/sql_lexer.h"
#include "jet/where.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace predictive {

namespace {

// Leaves project requests out; true for rows without the column's value.
constexpr const char* kWorkOrdersOnly = "(NWOPROJ <> '1' or NWOPROJ Is Null or Trim(NWOPROJ) = '')";
// Serves where a condition is required but nothing should be narrowed: CountPass and
// AverageCompletion write "where" before the scope without testing for an empty one.
constexpr const char* kEveryRow = "WONum <> '-32767'";

// Date serials count whole days, so subtracting gives midnight of the earlier day; 0 gives today.
vb::Date DaysBack(int days) {
  return vb::Date{vb::Today().serial - days};
}

// A stored date on one day.
jet::Where OnDay(const std::string& column, vb::Date day) {
  jet::Where w;
  w.And("StoredDate(" + column + ") >= ?", vb::Variant(day));
  // The upper bound is exclusive: 23:59 on `day` still counts, midnight of the next day does not.
  w.And("StoredDate(" + column + ") < ?", vb::Variant(vb::Date{day.serial + 1}));
  return w;
}

// There is no upper bound, so a span of 30 days starts at midnight 30 days ago and takes in today
// and any later date.
jet::Where From(const std::string& column, vb::Date day) {
  jet::Where w;
  w.And("StoredDate(" + column + ") >= ?", vb::Variant(day));
  return w;
}

jet::Where Before(const std::string& column, vb::Date day) {
  jet::Where w;
  w.And("StoredDate(" + column + ") < ?", vb::Variant(day));
  return w;
}

// `column` becomes SQL text and must be a program constant; `value` is bound.
jet::Where Is(const std::string& column, const std::string& value) {
  jet::Where w;
  w.And(column + " = ?", value);
  return w;
}

// Counts several conditions over the rows of `scope` in one pass.
std::vector<long> CountPass(jet::Database& db, const std::string& table, const std::string& scope,
                            const std::vector<jet::Where>& conditions) {
  std::string sql = "Select ";
  jet::Params params;
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (i) sql += ", ";
    // Each condition turns into a column that adds 1 for every matching row. An empty Where would
    // leave IIf without its first argument, so conditions must not be empty.
    sql += "Sum(IIf(" + conditions[i].Conditions() + ", 1, 0)) as C" + std::to_string(i);
    // Marks are matched by position, so the values are appended in the order the conditions are
    // written. The scope follows them and must contain no "?" of its own.
    params.insert(params.end(), conditions[i].Params().begin(), conditions[i].Params().end());
  }
  sql += " from " + table + " where " + scope;
  jet::Recordset rs = db.OpenRecordset(sql, params);
  std::vector<long> counts;
  for (size_t i = 0; i < conditions.size(); ++i)
    counts.push_back(static_cast<long>(vb::Val(core::FieldText(rs[static_cast<int>(i)]))));
  return counts;
}

// A kind of count that a custom indicator can start from. CountCustomIndicator finds it by
// comparing `name` exactly, so changing a name makes indicators that use the old one come out
// blank.
struct Base {
  std::string_view name;
  bool open;            // counted in OpenWO (the opened bases in WOC too)
  bool closed;          // counted in WOC
  const char* column;   // the date column, nullptr for none
  int days;             // 1 for yesterday's day, N for the last N days
  bool workOrdersOnly;  // leaves project requests out
};

// The opened bases look in both tables because a work order opened in the period may have been
// closed since.
constexpr Base kBases[] = {
    {"Open Work Orders", true, false, nullptr, 0, true},
    {"WO's Opened Yesterday", true, true, "WOGenDate", 1, true},
    {"WO's Opened last 30 Days", true, true, "WOGenDate", 30, true},
    {"WO's Opened last 60 Days", true, true, "WOGenDate", 60, true},
    {"WO's Opened last 90 Days", true, true, "WOGenDate", 90, true},
    {"WO's Opened last 180 Days", true, true, "WOGenDate", 180, true},
    {"WO's Opened last 365 Days", true, true, "WOGenDate", 365, true},
    {"Closed Work Orders", false, true, nullptr, 0, true},
    {"WO's Closed Yesterday", false, true, "CloseDate", 1, false},
    {"WO's Closed last 30 Days", false, true, "CloseDate", 30, true},
    {"WO's Closed last 60 Days", false, true, "CloseDate", 60, true},
    {"WO's Closed last 90 Days", false, true, "CloseDate", 90, true},
    {"WO's Closed last 180 Days", false, true, "CloseDate", 180, true},
    {"WO's Closed last 365 Days", false, true, "CloseDate", 365, true},
};

long CountOne(jet::Database& db, const std::string& table, const jet::Where& base,
              const std::string& filter) {
  std::string sql = "Select count(*) as CNT from " + table + base.Sql();
  // The parentheses keep an OR inside the filter from loosening the base: "x or y" becomes "and (x
  // or y)". The filter brings no values, so the parameters of `base` are the complete list.
  if (!filter.empty()) sql += (base.empty() ? " where (" : " and (") + filter + ")";
  jet::Recordset rs = db.OpenRecordset(sql, base.Params());
  if (rs.Eof()) throw std::runtime_error("no row");
  return static_cast<long>(vb::Val(core::FieldText(rs["CNT"])));
}

}  // namespace

// The split into work orders and project requests applies only when project requests are switched
// on and no combined view is asked for; ShowWOs then picks the side.
DashScope ChooseScope(core::Program& p, bool combined) {
  if (!p.Get<core::Settings>().ProjReqOn || combined)
    return {kEveryRow, "In-Application Dashboard Indicator"};
  if (p.Get<core::QueueState>().ShowWOs)
    return {kWorkOrdersOnly, "In-Application Dashboard Indicator - Work Orders"};
  return {"NWOPROJ = '1'", "In-Application Dashboard Indicator - Project Requests"};
}

// Each database has its own try block, so a failure in one leaves the figures of the other intact.
// The results are copied after the whole pass has succeeded, which means a failed group keeps its
// initial values. The error is recorded in p.Err and not thrown.
FixedCounts CountFixedIndicators(core::Program& p, const DashScope& scope) {
  FixedCounts c;
  const vb::Date yesterday = DaysBack(1), back30 = DaysBack(30), today = DaysBack(0);
  try {
    jet::Database db = p.OpenData(core::kQWoc);
    const std::vector<long> n =
        CountPass(db, "WOC", scope.condition,
                  {OnDay("CloseDate", yesterday), From("CloseDate", back30),
                   OnDay("WOGenDate", yesterday), From("WOGenDate", back30)});
    // The indexes follow the order of the conditions above; a condition inserted there shifts the
    // ones after it.
    c.closedYesterday = n[0];
    c.closed30 = n[1];
    c.closedOpenedYesterday = n[2];
    c.closedOpened30 = n[3];
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
  try {
    jet::Database db = p.OpenData(core::kQTasks);
    const std::string emergency = p.Get<core::Settings>().PriorityName1;
    const std::vector<long> n =
        CountPass(db, "OpenWO", scope.condition,
                  {OnDay("WOGenDate", yesterday), From("WOGenDate", back30), Before("DueOn", today),
                   Is("ReqApproval", "1"), Is("TSActive", "Y"), Is("Priority", emergency),
                   Is("wStat", "H"), Is("wStat", "W"), Is("wStat", "F")});
    c.openedYesterday = n[0];
    c.opened30 = n[1];
    // Work due today is not past due, as the condition asks for a date before today's midnight.
    c.pastDue = n[2];
    c.reqApproval = n[3];
    c.timespans = n[4];
    c.emergency = n[5];
    c.onHold = n[6];
    c.waitingParts = n[7];
    c.finished = n[8];
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
  return c;
}

// count(PerComp) skips Nulls, so rows without a percentage do not lower the average. With no
// values at all the quotient is Null and the result is nullopt. Errors reach the caller here,
// unlike in CountFixedIndicators.
std::optional<double> AverageCompletion(core::Program& p, const DashScope& scope) {
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset(
      "Select (sum(cdbl(PerComp)) / count(PerComp)) as CNT from OpenWo where " + scope.condition);
  if (rs.Eof()) return std::nullopt;
  const vb::Variant cnt = rs["CNT"].Value();
  if (cnt.isNull() || cnt.isEmpty()) return std::nullopt;
  return vb::CDbl(cnt);
}

std::string AverageText(double average) {
  if (average > 999) return "999+";
  // The "%" in the format multiplies by 100, hence the division: 45.4 becomes 0.454 and prints as
  // "45%".
  return vb::Trim(vb::Format(vb::Variant(average / 100), "##0%"));
}

ui::Color ShadeColour(Shade shade, long count) {
  struct Limits {
    long yellowFrom, redFrom;
  };
  // Rows are picked by the numeric value of Shade, so their order must match the enumeration.
  // LONG_MAX switches a colour off in practice: on hold goes from grey at 5 straight to red at 6.
  static constexpr Limits kLimits[] = {
      {1, 10},        // past due
      {1, 10},        // awaiting approval
      {1, LONG_MAX},  // active timespans
      {LONG_MAX, 1},  // emergency
      {LONG_MAX, 6},  // on hold
      {1, 11},        // waiting for parts
      {11, 41},       // finished
  };
  const Limits& l = kLimits[static_cast<int>(shade)];
  // Red is tested first because a count that reaches it has usually passed the yellow limit too.
  // Finished work is grey at 10, yellow from 11 to 40 and red from 41.
  if (count >= l.redFrom) return kRed;
  if (count >= l.yellowFrom) return kYellow;
  return kGrey;
}

// High is good here, the reverse of ShadeColour: 50 is grey, 49.9 yellow and 19.9 red.
ui::Color AverageColour(double average) {
  if (average >= 50) return kGrey;
  if (average >= 20) return kYellow;
  return kRed;
}

double CountFontSize(double value) {
  if (value <= 9999) return 50;
  if (value <= 99999) return 40;
  return 30;
}

// FromStored undoes this, except that a backtick in the original text also comes back as an
// apostrophe.
std::string ToStored(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '\'', '`');
  return s;
}

std::string FromStored(std::string_view text) {
  std::string s(text);
  std::replace(s.begin(), s.end(), '`', '\'');
  return s;
}

// Blank means no filter and is accepted. Other texts are first checked token by token, then
// described as part of the same open-table query that CountOne builds, and must come out as a
// single Select without a union or other files.
bool FilterAccepted(std::string_view filter) {
  if (vb::Trim(std::string(filter)).empty()) return true;
  try {
    int depth = 0;
    for (const jet::sql::Token& t : jet::sql::Tokenize(filter)) {
      if (t.kind == jet::sql::Tok::Connect || t.kind == jet::sql::Tok::Param) return false;
      if (t.kind == jet::sql::Tok::Word &&
          (vb::EqualsNoCase(t.text, "ORDER") || vb::EqualsNoCase(t.text, "UNION")))
        return false;
      if (t.kind != jet::sql::Tok::Op) continue;
      if (t.text == ";") return false;
      if (t.text == "(") ++depth;
      // Testing at each step matters, not just the final balance: "a = 1) or (b = 2" ends at depth
      // 0 but would close the parenthesis put around the filter, and is refused when the depth
      // reaches -1.
      if (t.text == ")" && --depth < 0) return false;
    }
    if (depth != 0) return false;
    const jet::StatementReads reads = jet::DescribeReads(
        "Select count(*) as CNT from OpenWO where (" + std::string(filter) + ")");
    return reads.kind == jet::StatementKind::Select && !reads.hasUnion && !reads.otherFiles;
  } catch (...) {
    // A text that cannot be tokenized or described counts as refused, so callers see no exception.
    return false;
  }
}

// Opened on first use and kept for later counts, so a base that needs only WOC does not open this
// one. The reference is valid as long as the CountFiles object.
jet::Database& CountFiles::QTasks() {
  if (!qtasks_.IsOpen()) qtasks_ = core::OpenUserSql(p_, core::kQTasks);
  return qtasks_;
}

jet::Database& CountFiles::QWoc() {
  if (!qwoc_.IsOpen()) qwoc_ = core::OpenUserSql(p_, core::kQWoc);
  return qwoc_;
}

std::string CountCustomIndicator(core::Program& p, const std::string& base,
                                 const std::string& filter) {
  // These files last for this one call; a caller with several indicators should share a CountFiles
  // through the other overload.
  CountFiles files(p);
  return CountCustomIndicator(p, files, base, filter);
}

// Returns the count as digits, "" for an unknown base, or "Err" for a refused filter or a failed
// query. `stop` is written only in the last case.
std::string CountCustomIndicator(core::Program& p, CountFiles& files, const std::string& base,
                                 const std::string& filter, std::string* stop) {
  const auto found = std::find_if(std::begin(kBases), std::end(kBases),
                                  [&](const Base& b) { return b.name == base; });
  if (found == std::end(kBases)) return "";
  const Base& b = *found;
  // Decoding an already decoded filter changes nothing, so texts from ReadDashSlots may be passed
  // as they are. The check and the query must both use this decoded form.
  const std::string condition = vb::Trim(FromStored(filter));
  if (!FilterAccepted(condition)) return "Err";
  jet::Where w;
  if (b.workOrdersOnly) w.And(kWorkOrdersOnly);
  if (!b.column) {
    w.And(kEveryRow);
  } else if (b.days == 1) {
    w.And(OnDay(b.column, DaysBack(1)));
  } else {
    w.And(From(b.column, DaysBack(b.days)));
  }
  try {
    // The sum is returned only when every table needed has been counted; if the second fails, the
    // first count is dropped rather than shown as a total.
    long total = 0;
    if (b.open) total += CountOne(files.QTasks(), "OpenWO", w, condition);
    if (b.closed) total += CountOne(files.QWoc(), "WOC", w, condition);
    return std::to_string(total);
  } catch (...) {
    p.Err.SetFromCurrentException();
    if (stop) *stop = core::StopSentence(p);
    return "Err";
  }
}

// Rows are placed by their number, not by their order in the table. A number without a row keeps
// an empty slot, and of two rows with the same number the one read last wins.
std::array<DashSlot, 12> ReadDashSlots(jet::Database& qtasks) {
  std::array<DashSlot, 12> slots{};
  jet::Recordset rs =
      qtasks.OpenRecordset("Select dm_indno, dm_base, dm_subtitle, dm_filter, dm_active from Dash");
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string number = vb::Trim(core::FieldText(rs["dm_indno"]));
    const double n = vb::Val(number);
    // Numbers such as 0, 13 or 2.5 are skipped before the cast, which keeps the index within 0 to
    // 11.
    if (n < 1 || n > 12 || n != std::floor(n)) continue;
    DashSlot& s = slots[static_cast<size_t>(n) - 1];
    auto f = [&rs](const char* name) { return FromStored(vb::Trim(core::FieldText(rs[name]))); };
    s.base = f("dm_base");
    s.subtitle = f("dm_subtitle");
    s.filter = f("dm_filter");
    const std::string active = vb::Trim(core::FieldText(rs["dm_active"]));
    // Any non-zero number shows the slot, so "1" and "-1" both do; a text such as "Y" hides it.
    s.shown = vb::IsNumeric(vb::Variant(active)) && vb::Val(active) != 0;
  }
  return slots;
}

}  // namespace predictive
