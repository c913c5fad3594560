// The task reports. The last completion of every routine and the earliest
// due date of every item's task are each read in one grouped pass, stored
// dates compared as dates (read month first); the closure history lists
// newest first by date. The parts checks hold the inventory as a set and
// count in an ordinary integer. A failing query is thrown to the runner,
// which retries the whole report and then reports PV163.
#include "reports/task_reports.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "reports/closed_common.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace reports {

namespace {

// Trims the text of a field for showing and for matching. RoutineRow fields are not passed through
// here, because they keep the stored text that the map lookups need.
std::string TaskReportsText(const vb::Variant& v) {
  return vb::Trim(core::FieldText(v));
}

// Wraps the bare day serial in a Date before formatting, so that the program's DateFmt formats it
// as a date and not as a plain number.
std::string TaskReportsShown(core::Program& p, double serial) {
  return vb::Format(vb::Variant(vb::Date{serial}), p.Flags.DateFmt);
}

// A date read back from a grouped date expression; nullopt for Null.
std::optional<double> SerialOf(const vb::Variant& v) {
  // A group with no usable date yields Null here. Callers leave such a group out of their maps, so
  // it reads the same as a group that had no rows.
  if (v.isNull() || v.isEmpty()) return std::nullopt;
  // The grouped expression may come back typed as a date or as a plain number. Both are brought to
  // the same day serial, so callers can compare them directly.
  return v.isDate() ? v.asDate().serial : v.asDouble();
}

// --- The routines of each item (5 to 8) ---

struct RoutineRow {
  // The fields hold the text as stored, untrimmed. TasksByItem looks up routNum and the pair of
  // item and taskNum in maps keyed by equally untrimmed text, so trimming on one side only would
  // make lookups miss.
  std::string item, routNum, type, taskNum, taskDesc;
};

// Joins the routines with their tasks, so a routine whose TaskNum matches no task gives no row.
// With `oneItem` the picked type and value narrow the result, so the item prompt must have run
// first. The grouping removes repeated rows, and the order by RoutItem is what lets ItemHeading
// detect a new item by looking at the previous row only.
std::vector<RoutineRow> RoutinesOf(ReportRun& r, bool oneItem) {
  const core::Pickers& a = r.p.Get<core::Pickers>();
  jet::Where w;
  w.And("r.TaskNum = t.TaskNum");
  if (oneItem) {
    w.And("r.RoutType = ?", a.SelType);
    w.And("r.RoutItem = ?", a.SelValue);
  }
  jet::Database db = r.p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset(
      "Select r.RoutItem, r.RoutNum, r.RoutType, r.TaskNum, t.TaskDesc From rTasks r, qTasks t" +
          w.Sql() +
          " group by r.RoutItem, r.RoutNum, r.RoutType, r.TaskNum, t.TaskDesc order by "
          "r.RoutItem",
      w.Params());
  std::vector<RoutineRow> rows;
  for (; !rs.Eof(); rs.MoveNext())
    rows.push_back({core::FieldText(rs.Value(0)), core::FieldText(rs.Value(1)),
                    core::FieldText(rs.Value(2)), core::FieldText(rs.Value(3)),
                    core::FieldText(rs.Value(4))});
  return rows;
}

// Writes the item's heading when the item changes.
void ItemHeading(ReportRun& r, ItemDescriptions& d, const RoutineRow& row, std::string& previous) {
  // The comparison is made on trimmed text, and `previous` belongs to the caller and must start
  // empty for each report. A leading row with a blank item therefore equals the starting value and
  // gets no heading.
  const std::string item = vb::Trim(row.item);
  if (item == previous) return;
  previous = item;
  r.Put(" ");
  r.Put(item + d.Suffix(row.type, item));
  r.Put(std::string(90, '-'));
}

// The last completion of every routine within the run's orders.
std::map<std::string, double> LastCompletions(core::Program& p) {
  // Starts from the run's own order conditions and keeps only CloseType '0', the value
  // ClosureHistory words as closed rather than skipped. A skipped order therefore never counts as
  // a completion. Routines whose latest date is Null are left out of the map, and the caller shows
  // them as "NEVER".
  jet::Where w = OrdersWhere(p);
  w.And("CloseType = '0'");
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset("Select RoutNum, " + LatestOf(StoredDateOf("CloseDate")) +
                                           " from WOC" + w.Sql() + " group by RoutNum",
                                       w.Params());
  std::map<std::string, double> out;
  for (; !rs.Eof(); rs.MoveNext())
    if (const std::optional<double> d = SerialOf(rs.Value(1)))
      out.emplace(core::FieldText(rs.Value(0)), *d);
  return out;
}

// Serves four codes along two choices: 5 and 6 show the last completion, 7 and 8 the overdue
// state; 6 and 8 ask for one item, 5 and 7 list them all. The prompt comes before any query
// because RoutinesOf reads what was picked, and a cancelled prompt ends the run before any line is
// put.
BodyEnd TasksByItem(ReportRun& r) {
  core::Program& p = r.p;
  const bool oneItem = r.code == 6 || r.code == 8;
  if (oneItem) {
    core::PromptItem(p);
    if (Cancelled(p)) return r.Stop();
    r.Put(" ");
    r.Put("SELECTED ITEM: " + p.Get<core::Pickers>().SelValue);
  } else if (r.code == 5) {
    r.Put(" ");
  }
  const std::vector<RoutineRow> rows = RoutinesOf(r, oneItem);
  // Read once, so that all rows are measured against the same day even if the report runs past
  // midnight.
  const double today = vb::Today().serial;
  ItemDescriptions d(p);
  std::string previous;
  if (r.code == 5 || r.code == 6) {
    const std::map<std::string, double> last = LastCompletions(p);
    for (const RoutineRow& row : rows) {
      ItemHeading(r, d, row, previous);
      const auto it = last.find(row.routNum);
      std::string when = "NEVER";
      // Example: a last completion with serial 45000 and a today of 45010 gives a day difference
      // of 10, shown as the formatted date followed by " - 10 days ago."
      if (it != last.end())
        when = TaskReportsShown(p, it->second) + " - " +
               std::to_string(vb::DateDiff("d", vb::Date{it->second}, vb::Date{today})) +
               " days ago.";
      r.Put(row.taskNum + " - " + row.taskDesc + " : Last Completed on: " + when);
    }
    // Codes 5 and 6 end here; what follows is reached by 7 and 8 only.
    return BodyEnd::Finished;
  }
  // The earliest due date of each item's task among the run's open orders.
  jet::Where w = OrdersWhere(p);
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs =
      db.OpenRecordset("Select RoutItem, TaskNum, Min(" + StoredDateOf("DueOn") + ") from OpenWO" +
                           w.Sql() + " group by RoutItem, TaskNum",
                       w.Params());
  // Keyed by item and task number as stored, the same two texts that a RoutineRow carries. The
  // query groups by both columns, so each pair arrives once and emplace has nothing to overwrite.
  std::map<std::pair<std::string, std::string>, double> firstDue;
  for (; !rs.Eof(); rs.MoveNext())
    if (const std::optional<double> due = SerialOf(rs.Value(2)))
      firstDue.emplace(std::make_pair(core::FieldText(rs.Value(0)), core::FieldText(rs.Value(1))),
                       *due);
  for (const RoutineRow& row : rows) {
    ItemHeading(r, d, row, previous);
    const auto it = firstDue.find({row.item, row.taskNum});
    std::string status = "OK";
    // Strictly earlier than today: a task due today is still "OK". A task without an open order in
    // the run, or without a readable due date, is not in the map and also reads "OK".
    if (it != firstDue.end() && it->second < today)
      status = "OVERDUE : Due on " + TaskReportsShown(p, it->second);
    r.Put(row.taskNum + " = " + status);
  }
  return BodyEnd::Finished;
}

// --- Task closure history (9, 10) ---

BodyEnd ClosureHistory(ReportRun& r) {
  // Code 9 lists the whole history of the picked item; code 10 asks for a date range as well and
  // limits the closing date to it. Cancelling either prompt stops the report before its first
  // line.
  core::Program& p = r.p;
  const core::Pickers& a = p.Get<core::Pickers>();
  core::PromptItem(p);
  if (Cancelled(p)) return r.Stop();
  if (r.code == 10) {
    core::PromptDateRange(p);
    if (Cancelled(p)) return r.Stop();
  }
  std::string selected = "SELECTED ITEM: " + a.SelValue;
  // Only these two types get a suffix after the value; for other types the picked value stands
  // alone.
  if (a.SelType == "EQUIPMENT" || a.SelType == "INVENTORY")
    selected += OneItemSuffix(p, a.SelType, a.SelValue);
  r.Put(" ");
  r.Put(selected);
  if (r.code == 10) r.Put(DateRangeLine(p));
  r.Put(" ");
  jet::Where w = OrdersWhere(p);
  w.And("RoutType = ?", a.SelType);
  w.And("RoutItem = ?", a.SelValue);
  // The window is applied to the same converted date expression that the query sorts by, so the
  // filter and the order read a stored date alike.
  if (r.code == 10) AndDateWindow(w, StoredDateOf("CloseDate"), PickedWindow(p));
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      "Select TaskNum, TaskDesc, WONum, WOGenDate, CloseType, ClosedBy, CloseDate from WOC" +
          w.Sql() + " order by " + StoredDateOf("CloseDate") + " desc",
      w.Params());
  for (; !rs.Eof(); rs.MoveNext()) {
    r.Put("Task #" + core::FieldText(rs.Value(0)) + " - " + core::FieldText(rs.Value(1)));
    r.Put("Work Order #" + core::FieldText(rs.Value(2)) + " was generated on " +
          core::ShownStoredDate(p, core::FieldText(rs.Value(3))));
    const std::string closeType = core::FieldText(rs.Value(4));
    const std::string closedOn = core::ShownStoredDate(p, core::FieldText(rs.Value(6)));
    // The two tests cover "0" and "1" only. An order with another close type still shows its task
    // and generation lines, followed directly by the blank separator.
    if (closeType == "0")
      r.Put(core::FieldText(rs.Value(5)) + " closed this work order on " + closedOn);
    if (closeType == "1")
      r.Put(core::FieldText(rs.Value(5)) + " skipped this work order on " + closedOn);
    r.Put(" ");
  }
  return BodyEnd::Finished;
}

// --- Grouped task summaries (11, 12, 13, 40) ---

const char* const kWeeks[] = {"First", "Second", "Third", "Fourth"};
// Word reads this table with numbers from 1, so 1 is Sunday and 7 is Saturday. Reordering the
// entries would change the meaning of stored frequencies.
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

// Turns a stored number, counted from 1, into its word: "3" with kWeeks gives "Third". Zero, a
// number above the table's length and a fraction such as 2.5 give empty text. The range is tested
// before the casts, so the index cannot leave the array.
template <size_t N>
std::string Word(const char* const (&words)[N], const std::string& number) {
  const double n = vb::Val(number);
  if (n < 1 || n > static_cast<double>(N) || n != static_cast<long>(n)) return "";
  return words[static_cast<size_t>(n) - 1];
}

// What a frequency type contributes to the report: the heading put once per group and the text
// added to each task line.
struct Frequency {
  const char* heading;  // nullptr: no heading
  std::string text;
};

// Maps the stored type "1" to "6" to its heading and wording. Type "6" packs two numbers into the
// amount, split at the bar: "2|3" gives week "2" and day "3", so " - Second Tuesday of every
// month." Without a bar the whole amount is the week and the day word stays empty. Other types
// yield no heading and no text.
Frequency FrequencyOf(const std::string& type, const std::string& amount, const std::string& unit) {
  const std::string a = vb::Trim(amount);
  if (type == "1") return {"DAY FREQUENCY", " - Every " + a + " days."};
  if (type == "2") return {"FIXED MONTH FREQUENCY", " - On the " + a + " of each month."};
  if (type == "3") return {"YEARLY FREQUENCY", " - Every " + a + " year(s)."};
  if (type == "4") return {"METER-BASED FREQUENCY", " - Every " + a + " " + vb::Trim(unit) + "."};
  if (type == "5") return {"CASCADING FREQUENCY", " - Routine dependent."};
  if (type == "6") {
    const size_t bar = a.find('|');
    const std::string week = a.substr(0, bar);
    const std::string day = bar == std::string::npos ? "" : a.substr(bar + 1);
    return {"FIXED DAY FREQUENCY",
            " - " + Word(kWeeks, week) + " " + Word(kDays, day) + " of every month."};
  }
  return {nullptr, ""};
}

// Each query puts the group in column 0, the task number in column 1 and the description in column
// 2; the frequency queries (13 and 40) add the amount and unit as columns 3 and 4. The loop reads
// by position, so a changed select list must keep this layout. Each query also sorts by its group,
// which the heading test relies on.
BodyEnd GroupedTasks(ReportRun& r) {
  core::Program& p = r.p;
  const core::Pickers& a = p.Get<core::Pickers>();
  // Stays empty except for code 40, so the other queries run without parameters.
  jet::Where w;
  std::string sql;
  switch (r.code) {
    case 11:
      sql =
          "Select TaskType, TaskNum, TaskDesc from qTasks group by TaskType, TaskNum, TaskDesc "
          "order by TaskType";
      break;
    case 12:
      // Only tasks with Resp '1' are listed by contractor; the rest are filtered out in the query.
      sql =
          "Select Contractor, TaskNum, TaskDesc from qTasks where Resp = '1' group by "
          "Contractor, TaskNum, TaskDesc order by Contractor";
      break;
    case 13:
      sql =
          "Select FreqType, TaskNum, TaskDesc, FreqAmount, MeterUnit from qTasks group by "
          "FreqType, TaskNum, TaskDesc, FreqAmount, MeterUnit order by FreqType";
      break;
    default:  // 40
      core::PromptItem(p);
      if (Cancelled(p)) return r.Stop();
      r.Put(" ");
      r.Put("ITEM TYPE: " + a.SelType);
      r.Put("ITEM     : " + a.SelValue + OneItemSuffix(p, a.SelType, a.SelValue));
      w.And("R.TaskNum = T.TaskNum");
      w.And("R.RoutType = ?", a.SelType);
      w.And("R.RoutItem = ?", a.SelValue);
      sql =
          "Select T.FreqType, T.TaskNum, T.TaskDesc, T.FreqAmount, T.MeterUnit from qTasks as "
          "T, rTasks as R" +
          w.Sql() +
          " group by T.FreqType, T.TaskNum, T.TaskDesc, T.FreqAmount, T.MeterUnit order by "
          "T.FreqType";
      break;
  }
  const bool byFrequency = r.code == 13 || r.code == 40;
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset(sql, w.Params());
  std::string previous;
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string group = core::FieldText(rs.Value(0));
    const std::string taskNum = core::FieldText(rs.Value(1));
    if (!byFrequency) {
      // Groups are compared trimmed but shown as stored. Since `previous` starts empty, tasks with
      // a blank group come without a heading when they are first in the list.
      if (vb::Trim(group) != previous) {
        previous = vb::Trim(group);
        r.Put(" ");
        r.Put(group);
        r.Put(std::string(40, '-'));
      }
      r.Put(taskNum + " - " + core::FieldText(rs.Value(2)));
      continue;
    }
    const std::string type = vb::Trim(group);
    const Frequency f =
        FrequencyOf(type, core::FieldText(rs.Value(3)), core::FieldText(rs.Value(4)));
    // An unknown type still sets `previous` and puts a blank line, which separates its tasks from
    // the group above although there is no heading to show.
    if (type != previous) {
      previous = type;
      r.Put(" ");
      if (f.heading) {
        r.Put(f.heading);
        // The underline is as long as the heading: "DAY FREQUENCY" gets 13 dashes.
        r.Put(std::string(std::char_traits<char>::length(f.heading), '-'));
      }
    }
    r.Put(taskNum + " - " + TaskReportsText(rs.Value(2)) + f.text);
  }
  return BodyEnd::Finished;
}

// --- Inventoried parts that the inventory no longer holds (37, 38) ---

BodyEnd PartsCheck(ReportRun& r) {
  // Code 37 checks the parts of tasks and code 38 those of work orders, against the same set of
  // inventory items. A blank InvDLOC means there is no inventory to compare with, so the report
  // says so and still finishes normally.
  core::Program& p = r.p;
  r.Put(" ");
  if (vb::Trim(p.InvDLOC).empty()) {
    r.Put("Report could not be generated. Tarvence add-in was not detected.");
    return BodyEnd::Finished;
  }
  const bool tasks = r.code == 37;
  std::set<std::string> items;
  {
    // The inner block ends the recordset and the inventory database before the task data is
    // opened; only the set of trimmed names is carried on.
    jet::Database inv = p.OpenFile(p.InvDLOC, core::kInvDb);
    jet::Recordset rs = inv.OpenRecordset("Select Item from qItems");
    for (; !rs.Eof(); rs.MoveNext()) items.insert(TaskReportsText(rs.Value(0)));
  }
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset(
      tasks ? "Select TaskNum, Part from Parts where Inventoried = 1 order by TaskNum asc"
            : "Select WONum, Part from WOParts where Inventoried = 1 order by WONum asc");
  // The task check against a stocked inventory names the task and the part
  // as stored, both untrimmed; its other lines trim both.
  const bool asStored = tasks && !items.empty();
  const auto shown = [asStored](const std::string& t) { return asStored ? t : vb::Trim(t); };
  long count = 0;
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::string part = core::FieldText(rs.Value(1));
    // Both sides are trimmed before the match, so padding alone does not make a part missing. The
    // set compares exactly, so a difference in case does.
    if (items.count(vb::Trim(part))) continue;
    // Counts rows, not distinct parts: one missing part used by three tasks adds three lines and
    // counts as 3.
    ++count;
    r.Put((tasks ? "Task #" : "Work Order #") + shown(core::FieldText(rs.Value(0))) +
          " uses the non-existent part " + shown(part));
  }
  if (count == 1) {
    r.Put("");
    r.Put("1 item needs to be corrected.");
  } else if (count > 1) {
    r.Put("");
    r.Put(std::to_string(count) + " items need to be corrected.");
  } else {
    r.Put(tasks ? "All tasks are OK." : "All work orders are OK.");
  }
  return BodyEnd::Finished;
}

}  // namespace

// The bodies branch on r.code, so registering a further code here also needs a branch there. In
// GroupedTasks an unlisted code would take the path of code 40 and prompt for an item.
void InstallTaskReports(core::Program& p) {
  for (long code : {5, 6, 7, 8}) SetBody(p, code, TasksByItem);
  SetBody(p, 9, ClosureHistory);
  SetBody(p, 10, ClosureHistory);
  for (long code : {11, 12, 13, 40}) SetBody(p, code, GroupedTasks);
  SetBody(p, 37, PartsCheck);
  SetBody(p, 38, PartsCheck);
}

}  // namespace reports
