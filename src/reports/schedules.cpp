// The maintenance schedules. One query per run reads the orders of the
// window, their due dates read month first as dates; one pass puts each
// row under its day, keeping the query's order within a day. A failing
// query is thrown to the runner (PV163, no viewer).
#include "reports/schedules.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// ReadOrders fills these fields by position, so their order must match columns 1 to 7 of its
// query.
struct Order {
  std::string woNum, item, taskDesc, estTime, cls, staffQty, assignTo;
};

// The rows of the window by day (the day's serial), in query order within
// a day.
using ByDay = std::map<long, std::vector<Order>>;

// The assignColumn argument is spliced into the statement as a column name, so callers pass a
// fixed name ("AssignTo" or "Contractor") and never a picked value. Values belong in w, which
// carries them as parameters.
ByDay ReadOrders(core::Program& p, const std::string& assignColumn, const jet::Where& w) {
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset(
      "Select " + StoredDateOf("DueOn") +
          ", WONum, RoutItem, TaskDesc, EstTime, Class, StaffQty, " + assignColumn +
          " From OpenWO" + w.Sql() + " Order by Priority, RoutItem, EstTime",
      w.Params());
  ByDay days;
  for (; !rs.Eof(); rs.MoveNext()) {
    const vb::Variant due = rs.Value(0);
    // A row without a due date has no day to be listed under.
    if (due.isNull() || due.isEmpty()) continue;
    const double serial = due.isDate() ? due.asDate().serial : due.asDouble();
    auto text = [&](int i) { return core::FieldText(rs.Value(i)); };
    // Taking the floor drops the time of day, so an order due at 45292.75 is listed under day
    // 45292. Appending keeps the query's order by priority, item and estimated time within the
    // day.
    days[static_cast<long>(std::floor(serial))].push_back(
        {text(1), text(2), text(3), text(4), text(5), text(6), text(7)});
  }
  return days;
}

// Hours and minutes of an estimated time: the number at the start of the
// text in minutes, the whole hours and the rounded minutes left over.
std::string HrsMin(const std::string& estTime) {
  // For example "135" gives 135 / 60 = 2 whole hours and 135 % 60 = 15, shown as "2 Hrs 15 Min". A
  // text without a leading number counts as 0 minutes.
  const double minutes = vb::Val(estTime);
  const long hours = static_cast<long>(minutes / 60);
  const long rest = static_cast<long>(std::llround(minutes)) % 60;
  return std::to_string(hours) + " Hrs " + std::to_string(rest) + " Min";
}

void ShortEntry(ReportRun& r, int n, const Order& o) {
  r.Put("    " + std::to_string(n) + ". " + o.item + " : " + o.taskDesc + "  (" +
        HrsMin(o.estTime) + ") - WO #" + o.woNum);
}

void LongEntry(ReportRun& r, int n, const Order& o) {
  r.Put("    " + Pad(std::to_string(n), "@@") + ". " + o.item + " : " + o.taskDesc + "  (WO #" +
        vb::Trim(o.woNum) + " - " + HrsMin(o.estTime) + ")");
  std::string second = "         Assigned To: ";
  // A class takes precedence over the assignee: when both are filled, the class and its staff
  // quantity are shown and the assignee is not.
  if (!vb::Trim(o.cls).empty())
    second += vb::Trim(o.cls) + " - Staff Qty: " + vb::Trim(o.staffQty);
  else
    second += vb::Trim(o.assignTo);
  // Padding to 100 places lines up the "[___]" boxes of successive entries. A longer text is not
  // cut, and its box simply moves right.
  if (second.size() < 100) second.resize(100, ' ');
  r.Put(second + "[___] Complete.");
}

std::string SchedulesShown(long day, const char* pattern) {
  return vb::Format(vb::Variant(vb::Date{static_cast<double>(day)}), pattern);
}

// --- The next 7, 14 or 30 days (34 to 36, 72 to 77) ---

long DaysOf(long code) {
  // Each length serves three codes, one from each family: plain, routines only, and routines of
  // one task type. The default covers 36, 74 and 77, so a new code registered for Upcoming gets 30
  // days unless it is added here.
  switch (code) {
    case 34:
    case 72:
    case 75:
      return 7;
    case 35:
    case 73:
    case 76:
      return 14;
    default:
      return 30;
  }
}

BodyEnd Upcoming(ReportRun& r) {
  core::Program& p = r.p;
  const core::Pickers& a = p.Get<core::Pickers>();
  // The code numbers are compared by range: 34 to 36 take all orders of the run, 72 and up keep
  // only orders of a routine, and 75 and up also ask for a task type.
  const bool byType = r.code >= 75;
  if (byType) {
    core::PromptTaskType(p);
    if (vb::Trim(a.SelValue).empty()) return r.Stop();
  }
  const long n = DaysOf(r.code);
  r.Put(" ");
  // The window starts tomorrow, so orders due today or overdue are not in it. With today at 45292
  // and n = 7 it runs from 45293 to 45299, the same days the loop below prints.
  const long today = static_cast<long>(std::floor(vb::Today().serial));
  jet::Where w = OrdersWhere(p);
  AndDateWindow(w, StoredDateOf("DueOn"),
                DateWindow{vb::Date{static_cast<double>(today + 1)},
                           vb::Date{static_cast<double>(today + n)}});
  if (r.code >= 72) w.And("RoutNum <> 'N/A'");
  if (byType) w.And("TaskType = ?", a.SelValue);
  const ByDay days = ReadOrders(p, "AssignTo", w);
  // With no orders at all a single message replaces the run of empty day headings. It is still a
  // finished report, so the viewer is shown.
  if (days.empty()) {
    r.Put(" ** No items scheduled due within the next " + std::to_string(n) + " days. **");
    return BodyEnd::Finished;
  }
  // The loop walks the calendar and not the map, so a day without orders still gets its heading
  // and a "No Items Due" line.
  for (long day = today + 1; day <= today + n; ++day) {
    r.Put("Items Due on: " + SchedulesShown(day, "dddd, ") +
          SchedulesShown(day, p.Flags.DateFmt.c_str()));
    const auto it = days.find(day);
    int count = 0;
    if (it != days.end())
      for (const Order& o : it->second) ShortEntry(r, ++count, o);
    if (count == 0) r.Put("   ( No Items Due )");
    r.Put(" ");
  }
  return BodyEnd::Finished;
}

// --- A picked range of days (52, 56, 57) ---

BodyEnd PickedRange(ReportRun& r) {
  core::Program& p = r.p;
  // This is a reference to the shared pickers, so each prompt below changes what it reads.
  const core::Pickers& a = p.Get<core::Pickers>();
  jet::Where w = OrdersWhere(p);
  std::vector<std::string> headings;
  std::string assignColumn = "AssignTo";
  // A project is required, so a blank answer stops the run. The other two pickers are tested for a
  // cancel instead, since some of their answers may rightly be blank.
  if (r.code == 52) {
    core::PromptProject(p);
    if (vb::Trim(a.SelValue).empty()) return r.Stop();
  } else if (r.code == 56) {
    core::PromptUserCont(p);
    if (Cancelled(p)) return r.Stop();
  } else {
    core::PromptCustomCat(p);
    if (Cancelled(p)) return r.Stop();
  }
  // The member's conditions and heading lines, from the answers before the
  // range picker sets its own.
  if (r.code == 52) {
    headings.push_back(ParamLine("PROJECT", a.SelValue));
    w.And("Project = ?", a.SelValue);
  } else if (r.code == 56) {
    // A filled SelType means a contractor was picked, otherwise SelValue holds the assignee. The
    // assigned column follows the choice, so that a long entry without a class names the
    // contractor.
    if (!vb::Trim(a.SelType).empty()) {
      headings.push_back(ParamLine("ASSIGN TO", a.SelType + " (CONTRACTOR)"));
      w.And("Contractor = ?", a.SelType);
      w.And("Resp = '1'");
      assignColumn = "Contractor";
    } else {
      headings.push_back(ParamLine("ASSIGN TO", a.SelValue));
      // The two alternatives are built in a Where of their own and added as one condition. Put
      // directly into w, the Or would not stay confined to this pair.
      jet::Where who;
      who.Or("AssignTo = ?", a.SelValue);
      who.Or("Class = ?", a.SelValue);
      w.And(who);
      w.And("Resp = '0'");
    }
  } else {
    assignColumn = "Contractor";
    // The position of an answer decides its column, and a blank one is skipped without
    // renumbering. With only the first and fourth filled, the conditions are on rCat1 and rCat4.
    const std::string* values[] = {&a.SelType, &a.SelValue, &a.SelValue3, &a.SelValue4};
    for (int i = 0; i < 4; ++i) {
      if (vb::Trim(*values[i]).empty()) continue;
      const std::string number = std::to_string(i + 1);
      headings.push_back(ParamLine("CATEGORY (" + number + ")", *values[i]));
      w.And("rCat" + number + " = ?", *values[i]);
    }
  }
  // The headings are held back until this last question is answered, so a cancel here leaves none
  // of them in the viewer.
  core::PromptFutureDateRange(p);
  if (Cancelled(p)) return r.Stop();
  r.Put(" ");
  for (const std::string& line : headings) r.Put(line);
  r.Put(DateRangeLine(p));
  r.Put(" ");
  const std::optional<DateWindow> window = PickedWindow(p);
  AndDateWindow(w, StoredDateOf("DueOn"), window);
  const ByDay days = ReadOrders(p, assignColumn, w);
  if (days.empty()) {
    r.Put(" ** No items scheduled due within selected date range. **");
    return BodyEnd::Finished;
  }
  // Both ends are included: a range from 45292 to 45294 prints three day headings.
  const long first = static_cast<long>(std::floor(window->from.serial));
  const long last = static_cast<long>(std::floor(window->to.serial));
  for (long day = first; day <= last; ++day) {
    r.Put(SchedulesShown(day, p.Flags.DateFmt.c_str()) + " (" + SchedulesShown(day, "dddd") + "):");
    const auto it = days.find(day);
    int count = 0;
    if (it != days.end())
      for (const Order& o : it->second) {
        // The MonthFirst setting also picks the layout: two lines with the assignment and a
        // completion box when it is on, one short line when it is off. The numbering restarts with
        // each day in both.
        if (p.MonthFirst)
          LongEntry(r, ++count, o);
        else
          ShortEntry(r, ++count, o);
      }
    if (count == 0) r.Put("     ( No Items Due )");
    r.Put(" ");
  }
  return BodyEnd::Finished;
}

}  // namespace

// The bodies tell their variants apart by these codes, so a code added to a list also needs its
// place in the tests on r.code, where an unknown one falls into the last branch.
void InstallSchedules(core::Program& p) {
  for (long code : {34, 35, 36, 72, 73, 74, 75, 76, 77}) SetBody(p, code, Upcoming);
  for (long code : {52, 56, 57}) SetBody(p, code, PickedRange);
}

}  // namespace reports
