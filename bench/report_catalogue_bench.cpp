// Every report of the catalogue on the large demo site, run one after
// another as a user runs them from the Reports window (headless driver):
// the window opened, the entry selected, Run clicked, each question
// answered with the widest choice, the viewer closed as soon as it shows,
// the window closed. The choices: dates 01/01/1990 to 12/31/2099 (the
// schedules' future range too); the user "" (the orders assigned to
// nobody) wherever a user or an assignee is asked, but for the user
// activity (101), which takes the user who logged the most; the item,
// project and cost centre with the most closed orders, the task type with
// the most orders made by routines (the schedules' and the routines'
// question); no custom category (every order). The window's own state
// stays as a user finds it: on this site, work orders without the project
// requests.
//
// BM_Report<code>, one pass each, with the counters
//   lines         the lines written (the history viewer's list for [01] to
//                 [03]; none for the workbook 700, whose file_mb is its
//                 file's size instead)
//   first_line_s  from the Run click to the viewer's show (the whole run
//                 for a report that shows no viewer)
//   cpu_s         the process's CPU time over the run, every thread
//   peak_mb       the resident peak over the run
//   kept_mb       what the process holds more once the Reports window has
//                 closed than before it opened
// A report that asks what the script does not answer (the window is
// closed unanswered) or puts up a message box says so in its label; one
// that shows nothing is an error.
//
// BM_Report<code>_Baseline, for the slowest reports: the same rows read
// with the plain SQLite C API on the site's files, descriptions and names
// read once, a line made for each line of the report and let go. The
// workbook's baseline also writes its rows with libxlsxwriter in constant
// memory (read_s: the reading alone).
//
// At its end the program prints the table of every report it ran to
// stderr. Targets (bench/targets.tsv): every report with a baseline within
// 3x of it, report 48's first line within 3 s, report 700 under 600 MB
// and within 50 MB of where it started once its workbook is saved.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/clsMain.h"
#include "core/frmRepDisplay.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/startup.h"
#include "history/frmSelWO.h"
#include "large_site.h"
#include "memory.h"
#include "program/install_all.h"
#include "reports/catalogue.h"
#include "reports/frmReports.h"
#include "ui/headless_driver.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

fs::path SiteFile(const fs::path& relative) {
  return bench::LargeSite() / relative;
}
std::string DataFile(const char* name) {
  return SiteFile(fs::path("data") / name).string();
}

// What one run of a report gave.
struct Outcome {
  bool shown = false;  // a viewer or a workbook
  long lines = 0;
  double firstLine = 0, run = 0, cpu = 0, peak = 0, kept = 0, fileMb = 0;
  std::vector<std::string> notes;
};

// The pickers' answers that the site's data chooses.
struct Busiest {
  std::string itemType, item, taskType, project, costCentre, user;
};

// The first row of a statement, each column as text.
std::vector<std::string> First(bench::Raw& raw, const char* sql) {
  sqlite3_stmt* st = raw.Prepare(sql);
  std::vector<std::string> row;
  if (!st || sqlite3_step(st) != SQLITE_ROW) return row;
  for (int c = 0; c < sqlite3_column_count(st); ++c) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    row.emplace_back(text ? text : "");
  }
  return row;
}

const Busiest& TheBusiest() {
  static const Busiest busiest = [] {
    bench::Raw raw(DataFile(core::kQWoc));
    const std::string users = SiteFile(fs::path("host/users") / core::kUserDb).string();
    sqlite3_exec(raw.db, ("ATTACH '" + users + "' AS users").c_str(), nullptr, nullptr, nullptr);
    auto first = [&](const char* sql, size_t column = 0) {
      const std::vector<std::string> row = First(raw, sql);
      return column < row.size() ? row[column] : std::string();
    };
    constexpr const char* kItem =
        "SELECT RoutType, RoutItem FROM WOC GROUP BY RoutType, RoutItem ORDER BY count(*) DESC "
        "LIMIT 1";
    Busiest b;
    b.itemType = first(kItem, 0);
    b.item = first(kItem, 1);
    b.taskType = first(
        "SELECT TaskType FROM WOC WHERE RoutNum <> 'N/A' AND trim(TaskType) <> '' "
        "GROUP BY TaskType ORDER BY count(*) DESC LIMIT 1");
    b.project = first(
        "SELECT Project FROM WOC WHERE trim(Project) <> '' GROUP BY Project "
        "ORDER BY count(*) DESC LIMIT 1");
    b.costCentre = first(
        "SELECT IHCostC FROM WOC WHERE Resp = '0' AND trim(IHCostC) <> '' "
        "GROUP BY IHCostC ORDER BY count(*) DESC LIMIT 1");
    b.user = first(
        "SELECT u.EmpName FROM (SELECT upper(AccountID) AS id, count(*) AS n FROM cAudit "
        "GROUP BY 1) a JOIN users.EMPS u ON upper(u.EmpNo) = a.id ORDER BY a.n DESC LIMIT 1");
    return b;
  }();
  return busiest;
}

// The catalogue's entry of a code, whichever client-specific set lists it.
reports::CatalogueEntry EntryOf(long code) {
  for (const char* set : {"4", "2"})
    for (const reports::CatalogueEntry& e : reports::CatalogueEntries(set))
      if (e.code == code) return e;
  throw std::out_of_range("no catalogue entry for " + std::to_string(code));
}

// The first button of a message box that goes on, or the one that gives up
// where the other would ask again.
int AnswerOf(int buttons) {
  switch (buttons & 7) {
    case ui::vbAbortRetryIgnore:
      return ui::vbAbort;
    case ui::vbYesNoCancel:
    case ui::vbYesNo:
      return ui::vbYes;
    case ui::vbRetryCancel:
      return ui::vbCancel;
    default:
      return ui::vbOK;
  }
}

class Catalogue {
 public:
  Catalogue()
      : folder_(bench::LargeSite()),
        program_(bench::DemoSiteProgram(driver_, folder_)),
        busiest_(TheBusiest()) {
    core::Program& p = *program_;
    ui::HeadlessDriver& d = driver_;
    d.SetFailureHandler([this](const std::string& m) { Note("failure: " + m); });
    d.OnMsgBox([this](const ui::MsgBoxCall& box) -> std::optional<int> {
      Note("box \"" + box.Title + "\": " + box.Prompt);
      return AnswerOf(box.Buttons);
    });
    // A window nobody answers is closed as it is; registered first, so that
    // every handler below comes before it.
    d.OnModal<ui::Form>([this](ui::Form& f) {
      Note("asked " + f.Name());
      ui::Unload(f);
    });
    Answer("frmDateRange", [this](core::Pickers& a) {
      a.SelFromDate = "01/01/1990";
      a.SelToDate = program_->MonthFirst ? "12/31/2099" : "31/12/2099";
    });
    Answer("frmSelUser",
           [this](core::Pickers& a) { a.SelValue = code_ == 101 ? busiest_.user : ""; });
    Answer("frmSelUserCont", [](core::Pickers& a) { a.SelType = a.SelValue = ""; });
    Answer("frmSelItem", [this](core::Pickers& a) {
      a.SelType = busiest_.itemType;
      a.SelValue = busiest_.item;
    });
    Answer("frmSelType", [this](core::Pickers& a) {
      a.SelType = "";
      a.SelValue = busiest_.taskType;
    });
    Answer("frmSelProject", [this](core::Pickers& a) { a.SelValue = busiest_.project; });
    Answer("frmSelCostCenter", [this](core::Pickers& a) { a.SelValue = busiest_.costCentre; });
    Answer("frmSelCustom",
           [](core::Pickers& a) { a.SelType = a.SelValue = a.SelValue3 = a.SelValue4 = ""; });
    d.OnModal<frmRepDisplay>([this](frmRepDisplay& v) {
      Shown(v.List1.ListCount());
      v.Command2_Click();
    });
    d.OnModal<frmSelWO>([this](frmSelWO& v) {
      Shown(v.List1.ListCount());
      ui::Unload(v);
    });
    d.OnModal<frmReports>([this](frmReports& w) { RunIn(w); });
    // Started as on the other benchmarks on the large site, its notices
    // answered.
    p.Get<core::StartUpState>().instanceLockFile = folder_ / "bench-catalogue-instance.lock";
    InstallAll(p);
    core::clsMain(p).M_Execute();
    d.AdvanceTime(10);
    for (const std::string& note : out_.notes) std::fprintf(stderr, "start-up: %s\n", note.c_str());
  }

  Outcome Run(long code) {
    code_ = code;
    out_ = Outcome{};
    ui::HeadlessDriver& d = driver_;
    const size_t opened = d.ShellCalls().size();
    const double before = bench::StatusMb("VmRSS");
    program_->Get<core::MainCommandHooks>().showReports();
    out_.kept = bench::StatusMb("VmRSS") - before;
    // A workbook is saved and handed to the desktop: its size, and away
    // with it.
    if (d.ShellCalls().size() > opened) {
      const fs::path file = d.ShellCalls().back().Target;
      std::error_code ec;
      out_.fileMb = static_cast<double>(fs::file_size(file, ec)) / (1 << 20);
      out_.shown = !ec;
      fs::remove(file, ec);
    }
    return out_;
  }

 private:
  void Note(std::string note) { out_.notes.push_back(std::move(note)); }

  void Answer(const char* form, std::function<void(core::Pickers&)> set) {
    driver_.OnModal(form, [this, set](ui::Form& f) {
      core::Pickers& a = program_->Get<core::Pickers>();
      a.SelOK = "x";
      set(a);
      ui::Unload(f);
    });
  }

  void Shown(long lines) {
    out_.shown = true;
    out_.lines = lines;
    out_.firstLine = Seconds(start_);
  }

  // Selects the report in the window's tree (the client-specific ones this
  // site's set leaves out are added as their set lists them), runs it and
  // closes the window.
  void RunIn(frmReports& w) {
    const std::string key = "_" + std::to_string(code_);
    ui::NodePtr node;
    try {
      node = w.TV1.Nodes.Item(key);
    } catch (...) {
    }
    if (!node) {
      const reports::CatalogueEntry e = EntryOf(code_);
      node = w.TV1.Nodes.Add(e.group, ui::tvwChild, key, reports::EntryText(e), e.image);
    }
    w.TV1.SetSelectedItem(node);
    bench::ResetPeak();
    const double cpu = CpuSeconds();
    start_ = Clock::now();
    w.Command4_Click();
    out_.run = Seconds(start_);
    out_.cpu = CpuSeconds() - cpu;
    out_.peak = bench::StatusMb("VmHWM");
    if (!out_.shown) out_.firstLine = out_.run;
    w.Command2_Click();
  }

  fs::path folder_;
  ui::HeadlessDriver driver_;
  std::unique_ptr<core::Program> program_;
  const Busiest& busiest_;
  long code_ = 0;
  Outcome out_;
  Clock::time_point start_;
};

Catalogue& TheCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}

// What the table at the end shows.
struct Result {
  std::optional<Outcome> report;
  std::optional<double> baseline;
};
std::map<long, Result>& Results() {
  static std::map<long, Result> results;
  return results;
}

void BM_Report(benchmark::State& state, long code) {
  Catalogue& catalogue = TheCatalogue();
  std::fprintf(stderr, "report %ld...\n", code);
  Outcome o;
  for (auto _ : state) o = catalogue.Run(code);
  state.counters["lines"] = static_cast<double>(o.lines);
  state.counters["first_line_s"] = o.firstLine;
  state.counters["cpu_s"] = o.cpu;
  state.counters["peak_mb"] = o.peak;
  state.counters["kept_mb"] = o.kept;
  if (o.fileMb > 0) state.counters["file_mb"] = o.fileMb;
  std::string label;
  for (const std::string& n : o.notes) label += (label.empty() ? "" : "; ") + n;
  if (!label.empty()) state.SetLabel(label);
  if (!o.shown) state.SkipWithError(("showed nothing: " + label).c_str());
  Results()[code].report = std::move(o);
}

// --- The plain side ---
//
// The statements that read most of WOC read it NOT INDEXED: on the large
// site a scan and a sort take half the time of the index's order.

// The orders the Reports window covers on this site, where project
// requests are kept apart and "Combine WO/PR" is not ticked: work orders.
constexpr const char* kWorkOrders = "(NWOProj <> '1' OR NWOProj IS NULL OR trim(NWOProj) = '')";

// A stored "MM/DD/YYYY" date (or a log stamp that begins with one) within
// the picked range, compared as a YYYYMMDD key.
std::string InRange(const std::string& column) {
  return "substr(" + column + ", 7, 4) || substr(" + column + ", 1, 2) || substr(" + column +
         ", 4, 2) BETWEEN '19900101' AND '20991231'";
}

std::string_view Text(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st, column)))
              : std::string_view();
}

double Number(sqlite3_stmt* st, int column) {
  return sqlite3_column_double(st, column);
}

std::string Amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Prepares `sql` on `raw`, or throws with SQLite's message.
sqlite3_stmt* Statement(bench::Raw& raw, const std::string& sql) {
  sqlite3_stmt* st = raw.Prepare(sql);
  if (!st) throw std::runtime_error(sqlite3_errmsg(raw.db) + (": " + sql));
  return st;
}

// Steps `st` to its end, handing each row to `row`.
template <class F>
void EachRow(sqlite3_stmt* st, F&& row) {
  while (sqlite3_step(st) == SQLITE_ROW) row(st);
  sqlite3_reset(st);
}

// The lines a baseline makes: each one built, counted and let go.
struct Lines {
  long count = 0;
  size_t bytes = 0;
  std::string line;
  template <class... Parts>
  void Put(const Parts&... parts) {
    line.clear();
    (line.append(parts), ...);
    ++count;
    bytes += line.size();
  }
};

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The add-ins' item descriptions, read once, by item in capitals.
class Descriptions {
 public:
  Descriptions() {
    Read(SiteFile("addindata/Equipment") / core::kEquipDb, "SELECT e_ID, e_Desc FROM Equip",
         equipment_);
    Read(SiteFile("addindata/Inventory") / core::kInvDb, "SELECT Item, Desc FROM qItems",
         inventory_);
  }
  std::string_view Of(std::string_view type, std::string_view item) const {
    if (type != "EQUIPMENT" && type != "INVENTORY") return {};
    const auto& all = type == "EQUIPMENT" ? equipment_ : inventory_;
    const auto it = all.find(Upper(item));
    return it == all.end() ? std::string_view() : std::string_view(it->second);
  }

 private:
  static void Read(const fs::path& file, const char* sql,
                   std::unordered_map<std::string, std::string>& into) {
    bench::Raw raw(file.string());
    EachRow(Statement(raw, sql),
            [&](sqlite3_stmt* st) { into.emplace(Upper(Text(st, 0)), Text(st, 1)); });
  }
  std::unordered_map<std::string, std::string> equipment_, inventory_;
};

// The untaxed part sums of the closed orders `where` selects, in one
// statement, by order number in capitals.
std::unordered_map<std::string, double> PartSums(bench::Raw& qwoc, const std::string& where) {
  std::unordered_map<std::string, double> sums;
  EachRow(Statement(qwoc,
                    "SELECT upper(WONum), sum(CAST(PartQty AS REAL) * CAST(PartCost AS REAL)) "
                    "FROM cParts WHERE Inventoried IS NOT NULL AND WONum IN (SELECT WONum FROM "
                    "WOC WHERE " +
                        where + ") GROUP BY WONum"),
          [&](sqlite3_stmt* st) { sums[std::string(Text(st, 0))] += Number(st, 1); });
  return sums;
}

double SumOf(const std::unordered_map<std::string, double>& sums, std::string_view woNum) {
  const auto it = sums.find(Upper(woNum));
  return it == sums.end() ? 0 : it->second;
}

// 1: the history viewer's list as the report opens it.
void Plain1(Lines& out) {
  bench::Raw qwoc(DataFile(core::kQWoc));
  EachRow(
      Statement(
          qwoc,
          "SELECT WONum, TaskDesc, CloseType, CmpMin, Downtime, PerComp FROM WOC NOT INDEXED WHERE "
          "WONum <> '0' AND RoutType = 'EQUIPMENT' AND (NWOProj = '0' OR "
          "trim(NWOProj) = '') ORDER BY WONum DESC"),
      [&](sqlite3_stmt* st) { out.Put(Text(st, 0), " : ", Text(st, 1)); });
}

// 25 to 28: the downtime by item, 27 and 28 over the range, 26 and 28
// largest first.
void PlainDowntimeByItem(Lines& out, long code) {
  Descriptions d;
  bench::Raw qwoc(DataFile(core::kQWoc));
  const bool ranged = code == 27 || code == 28, byDowntime = code == 26 || code == 28;
  EachRow(Statement(qwoc, std::string("SELECT sum(CAST(Downtime AS REAL)), RoutType, RoutItem "
                                      "FROM WOC NOT INDEXED WHERE CloseType = '0' AND ") +
                              kWorkOrders + (ranged ? " AND " + InRange("CloseDate") : "") +
                              " GROUP BY RoutItem, RoutType ORDER BY " +
                              (byDowntime ? "1 DESC, RoutItem" : "RoutItem, RoutType")),
          [&](sqlite3_stmt* st) {
            out.Put("Item: ", Text(st, 2), " - ", d.Of(Text(st, 1), Text(st, 2)));
            out.Put("Total Downtime (Hrs.): ", Amount(Number(st, 0) / 60));
            out.Put("");
          });
}

// 41 and 43: every closed order by item with its cost (43 over the range).
void PlainCostByItem(Lines& out, long code) {
  Descriptions d;
  bench::Raw qwoc(DataFile(core::kQWoc));
  const std::string where = std::string("CloseType = '0' AND ") + kWorkOrders +
                            (code == 43 ? " AND " + InRange("CloseDate") : "");
  const auto parts = PartSums(qwoc, where);
  std::string item;
  double sum = 0;
  auto summary = [&] {
    out.Put("Total Cost   : ", Amount(sum));
    out.Put("");
  };
  EachRow(Statement(qwoc,
                    "SELECT RoutType, RoutItem, WONum, CloseDate, TaskDesc, CAST(CmpMin AS REAL) "
                    "* CAST(RateHR AS REAL) / 60 FROM WOC NOT INDEXED WHERE " +
                        where + " ORDER BY RoutType, RoutItem, WONum"),
          [&](sqlite3_stmt* st) {
            if (Text(st, 1) != item) {
              if (!item.empty()) summary();
              item = Text(st, 1);
              sum = 0;
              out.Put(Text(st, 0), " : ", item, " - ", d.Of(Text(st, 0), item));
            }
            sum += Number(st, 5) + SumOf(parts, Text(st, 2));
            out.Put("     ", Text(st, 3), ", ", Text(st, 4));
          });
  summary();
}

// 45 and 46: each assignee's closed orders by item with their time (46
// over the range).
void PlainLabour(Lines& out, long code) {
  Descriptions d;
  bench::Raw qwoc(DataFile(core::kQWoc));
  std::string user, item;
  EachRow(Statement(qwoc, std::string("SELECT AssignTo, RoutType, RoutItem, WONum, TaskDesc, "
                                      "CAST(CmpMin AS REAL), CAST(IndWage AS REAL) FROM WOC WHERE "
                                      "CloseType = '0' AND trim(AssignTo) <> '' AND ") +
                              kWorkOrders + (code == 46 ? " AND " + InRange("CloseDate") : "") +
                              " ORDER BY AssignTo, RoutType, RoutItem, WONum"),
          [&](sqlite3_stmt* st) {
            if (Text(st, 0) != user) {
              user = Text(st, 0);
              item.clear();
              out.Put("User: ", user);
            }
            if (Text(st, 2) != item) {
              item = Text(st, 2);
              out.Put("      Item: ", item, " - ", d.Of(Text(st, 1), item));
            }
            out.Put("            - ", Text(st, 4), " (WO#", Text(st, 3), ") - ",
                    Amount(Number(st, 5) / 60 * Number(st, 6)));
          });
}

// 48: the open and closed orders assigned to nobody.
void Plain48(Lines& out) {
  Descriptions d;
  bench::Raw qtasks(DataFile(core::kQTasks)), qwoc(DataFile(core::kQWoc));
  auto order = [&](sqlite3_stmt* st) {
    out.Put("Work Order #", Text(st, 0));
    out.Put("  Description: ", Text(st, 1));
    out.Put("  Item       : ", Text(st, 3), " - ", d.Of(Text(st, 2), Text(st, 3)));
    out.Put("  Time Worked: ", Text(st, 4));
    if (sqlite3_column_count(st) > 5) out.Put("  Closure    : ", Text(st, 5));
    out.Put("");
  };
  EachRow(Statement(qtasks, std::string("SELECT WONum, TaskDesc, RoutType, RoutItem, CmpMin FROM "
                                        "OpenWO WHERE AssignTo = '' AND ") +
                                kWorkOrders),
          order);
  EachRow(
      Statement(qwoc, std::string("SELECT WONum, TaskDesc, RoutType, RoutItem, CmpMin, CloseType "
                                  "FROM WOC WHERE AssignTo = '' AND ") +
                          kWorkOrders + " AND " + InRange("CloseDate")),
      order);
}

// 55: the closed orders of the busiest cost centre over the range, with
// their costs.
void Plain55(Lines& out) {
  bench::Raw qwoc(DataFile(core::kQWoc));
  const std::string& centre = TheBusiest().costCentre;
  const std::string where =
      std::string("CloseType = '0' AND ") + kWorkOrders + " AND ((Resp = '0' AND IHCostC = '" +
      centre + "') OR (Resp = '1' AND ConCostC = '" + centre + "')) AND " + InRange("CloseDate");
  const auto parts = PartSums(qwoc, where);
  double sum = 0;
  EachRow(Statement(qwoc,
                    "SELECT WONum, CloseDate, TaskDesc, CAST(CmpMin AS REAL) * "
                    "CAST(RateHR AS REAL) / 60 FROM WOC WHERE " +
                        where +
                        " ORDER BY substr(CloseDate, 7, 4) || substr(CloseDate, 1, 2) || "
                        "substr(CloseDate, 4, 2) DESC, WONum"),
          [&](sqlite3_stmt* st) {
            sum += Number(st, 3) + SumOf(parts, Text(st, 0));
            out.Put("     ", Text(st, 1), ", ", Text(st, 2));
          });
  out.Put("   Total Cost   : ", Amount(sum));
}

// 85: every log entry of the range under its user's name, open orders'
// and closed ones'.
void Plain85(Lines& out) {
  std::unordered_map<std::string, std::string> names;
  {
    bench::Raw users(SiteFile(fs::path("host/users") / core::kUserDb).string());
    EachRow(Statement(users, "SELECT EmpNo, EmpName FROM EMPS"),
            [&](sqlite3_stmt* st) { names.emplace(Upper(Text(st, 0)), Text(st, 1)); });
  }
  auto entries = [&](const char* file, const char* log, const char* orders) {
    bench::Raw raw(DataFile(file));
    EachRow(Statement(raw, std::string("SELECT w.WONum, w.AccountID, w.CmpMin, w.Downtime, "
                                       "w.AuditTrail, t.TaskDesc, t.RoutItem FROM ") +
                               log + " w JOIN " + orders + " t ON w.WONum = t.WONum WHERE " +
                               kWorkOrders + " AND " + InRange("w.LogDate") +
                               " AND upper(trim(w.AuditTrail)) <> 'CREATION RECORD'"),
            [&](sqlite3_stmt* st) {
              const auto name = names.find(Upper(Text(st, 1)));
              out.Put(name == names.end() ? std::string_view() : std::string_view(name->second),
                      ": WORK ORDER #", Text(st, 0), " - ", Text(st, 5));
              out.Put(Text(st, 6), " [TW: ", Text(st, 2), ", DT: ", Text(st, 3), "]");
              out.Put(Text(st, 4));
              out.Put("");
            });
  };
  entries(core::kQTasks, "Ind_Audit", "OpenWO");
  entries(core::kQWoc, "cAudit", "WOC");
}

// 70 and 71: the hours logged in the range by priority and task type, or
// by task type, against the open orders and the closed ones.
void PlainBreakdown(Lines& out, long code) {
  const std::string label = code == 70 ? "Priority" : "TaskType";
  const std::string group = code == 70 ? "Q.Priority, Q.TaskType" : "Q.TaskType";
  auto hours = [&](const char* file, const char* orders, const char* log) {
    bench::Raw raw(DataFile(file));
    EachRow(Statement(raw, "SELECT Q." + label +
                               ", sum(CAST(A.CmpMin AS REAL)), sum(CAST(A.Downtime AS REAL)) "
                               "FROM " +
                               orders + " Q LEFT JOIN " + log + " A ON Q.WONum = A.WONum WHERE " +
                               kWorkOrders + " AND " + InRange("A.LogDate") + " GROUP BY " + group +
                               " ORDER BY Q." + label),
            [&](sqlite3_stmt* st) {
              out.Put(Text(st, 0), " ", Amount(Number(st, 1) / 60), " ",
                      Amount(Number(st, 2) / 60));
            });
  };
  hours(core::kQTasks, "OpenWO", "Ind_Audit");
  hours(core::kQWoc, "WOC", "cAudit");
}

// 89 to 98: the downtime or time worked logged in the range against open
// orders and closed ones (skipped left out), in one statement over both
// files: by month (89, 93), by item (90, 91, 95, 96; 91 and 96 largest
// first) or by month and task type (97, 98).
void PlainLogTotals(Lines& out, long code) {
  const bool downtime = code == 89 || code == 90 || code == 91 || code == 98;
  const bool monthly = code == 89 || code == 93, byType = code == 97 || code == 98;
  const bool byHours = code == 91 || code == 96;
  const std::string month = "substr(l.LogDate, 7, 4) || '/' || substr(l.LogDate, 1, 2)";
  const std::string keys = monthly  ? month + " AS k, '' AS t"
                           : byType ? month + " AS k, o.TaskType AS t"
                                    : "o.RoutItem AS k, o.RoutType AS t";
  auto part = [&](const std::string& log, const std::string& orders, const char* closed) {
    return "SELECT " + keys + ", CAST(l." + (downtime ? "Downtime" : "CmpMin") +
           " AS REAL) AS m FROM " + log + " l LEFT JOIN " + orders +
           " o ON l.WONum = o.WONum WHERE " + closed + kWorkOrders + " AND " + InRange("l.LogDate");
  };
  Descriptions d;
  bench::Raw qwoc(DataFile(core::kQWoc));
  sqlite3_exec(qwoc.db, ("ATTACH '" + DataFile(core::kQTasks) + "' AS t").c_str(), nullptr, nullptr,
               nullptr);
  const std::string order = monthly || byType ? "k DESC" : byHours ? "3 DESC, k" : "k";
  EachRow(
      Statement(qwoc, "SELECT k, t, sum(m) FROM (" + part("cAudit", "WOC", "CloseType = '0' AND ") +
                          " UNION ALL " + part("t.Ind_Audit", "t.OpenWO", "") + ") GROUP BY k" +
                          (monthly ? "" : ", t") + " ORDER BY " + order),
      [&](sqlite3_stmt* st) {
        if (monthly || byType)
          out.Put(Text(st, 0), " ", Text(st, 1));
        else
          out.Put("Item: ", Text(st, 0), " - ", d.Of(Text(st, 1), Text(st, 0)));
        out.Put("Total (Hrs): ", Amount(Number(st, 2) / 60));
        out.Put("");
      });
}

// 700: every log entry of the range with its order, open orders' then
// closed ones', read; with a workbook, also written as the report's rows.
void Plain700(Lines& out, lxw_workbook* book) {
  constexpr lxw_row_t kSheetRows = 1048576;
  lxw_worksheet* sheet = nullptr;
  lxw_row_t row = kSheetRows;
  auto entries = [&](const char* file, const char* orders, const char* log, const char* closed) {
    bench::Raw raw(DataFile(file));
    EachRow(Statement(raw, std::string("SELECT Q.WONum, Q.RoutItem, Q.WOGenDate, ") + closed +
                               ", Q.Priority, Q.TaskType, A.CmpMin, A.Downtime, A.AccountID, "
                               "A.LogDate FROM " +
                               orders + " Q LEFT JOIN " + log + " A ON Q.WONum = A.WONum WHERE " +
                               kWorkOrders + " AND " + InRange("A.LogDate") + " ORDER BY Q.WONum"),
            [&](sqlite3_stmt* st) {
              ++out.count;
              if (!book) {
                for (int c = 0; c < 10; ++c) out.bytes += Text(st, c).size();
                return;
              }
              if (row == kSheetRows) {
                sheet = workbook_add_worksheet(book, nullptr);
                row = 1;
              }
              for (int c = 0; c < 10; ++c) {
                const std::string text(Text(st, c));
                if ((c == 6 || c == 7) && sqlite3_column_type(st, c) != SQLITE_TEXT)
                  worksheet_write_number(sheet, row, static_cast<lxw_col_t>(c + 1), Number(st, c),
                                         nullptr);
                else if (!text.empty())
                  worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c + 1), text.c_str(),
                                         nullptr);
              }
              ++row;
            });
  };
  entries(core::kQTasks, "OpenWO", "Ind_Audit", "''");
  entries(core::kQWoc, "WOC", "cAudit", "Q.CloseDate");
}

void BM_Plain(benchmark::State& state, long code, const std::function<void(Lines&)>& read) {
  Lines out;
  double seconds = 0;
  try {
    TheBusiest();
    for (auto _ : state) {
      out = Lines{};
      const auto start = Clock::now();
      read(out);
      seconds = Seconds(start);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  benchmark::DoNotOptimize(out.bytes);
  state.counters["lines"] = static_cast<double>(out.count);
  Results()[code].baseline = seconds;
}

// The workbook's baseline: the rows read alone (read_s), then read and
// written; the time is the second.
void BM_Plain700(benchmark::State& state) {
  Lines out;
  double read = 0, written = 0;
  const fs::path file = fs::temp_directory_path() /
                        ("palveron_bench_plain700_" + std::to_string(::getpid()) + ".xlsx");
  try {
    for (auto _ : state) {
      out = Lines{};
      auto start = Clock::now();
      Plain700(out, nullptr);
      read = Seconds(start);
      start = Clock::now();
      lxw_workbook_options options{};
      options.constant_memory = LXW_TRUE;
      lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
      out = Lines{};
      Plain700(out, book);
      if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("workbook not written");
      written = Seconds(start);
      state.SetIterationTime(written);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  std::error_code ec;
  fs::remove(file, ec);
  state.counters["lines"] = static_cast<double>(out.count);
  state.counters["read_s"] = read;
  Results()[700].baseline = written;
}

// The table of every report run, for the issue's notes.
void PrintTable() {
  std::fprintf(stderr, "\n%-6s %-6s %10s %12s %8s %8s %8s %11s %6s  %s\n", "code", "shown", "lines",
               "first line s", "CPU s", "peak MB", "kept MB", "baseline s", "ratio", "notes");
  for (const auto& [code, r] : Results()) {
    if (!r.report) continue;
    const Outcome& o = *r.report;
    std::string notes;
    for (const std::string& n : o.notes) notes += (notes.empty() ? "" : "; ") + n;
    if (!o.shown) notes = "SHOWED NOTHING" + (notes.empty() ? "" : "; " + notes);
    char base[16] = "", ratio[16] = "";
    if (r.baseline && *r.baseline > 0) {
      std::snprintf(base, sizeof base, "%.2f", *r.baseline);
      std::snprintf(ratio, sizeof ratio, "%.1fx", o.run / *r.baseline);
    }
    std::fprintf(stderr, "%-6ld %-6d %10ld %12.2f %8.2f %8.0f %8.0f %11s %6s  %s\n", code,
                 EntryOf(code).shown, o.lines, o.firstLine, o.cpu, o.peak, o.kept, base, ratio,
                 notes.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::map<long, std::function<void(Lines&)>> plain = {
      {1, Plain1},
      {25, [](Lines& out) { PlainDowntimeByItem(out, 25); }},
      {26, [](Lines& out) { PlainDowntimeByItem(out, 26); }},
      {27, [](Lines& out) { PlainDowntimeByItem(out, 27); }},
      {28, [](Lines& out) { PlainDowntimeByItem(out, 28); }},
      {41, [](Lines& out) { PlainCostByItem(out, 41); }},
      {43, [](Lines& out) { PlainCostByItem(out, 43); }},
      {45, [](Lines& out) { PlainLabour(out, 45); }},
      {46, [](Lines& out) { PlainLabour(out, 46); }},
      {48, Plain48},
      {55, Plain55},
      {85, Plain85},
  };
  for (long code : {70, 71}) plain[code] = [code](Lines& out) { PlainBreakdown(out, code); };
  for (long code : {89, 90, 91, 93, 95, 96, 97, 98})
    plain[code] = [code](Lines& out) { PlainLogTotals(out, code); };
  for (long code : reports::CatalogueCodes()) {
    const std::string name = "BM_Report" + std::to_string(code);
    benchmark::RegisterBenchmark(name.c_str(), BM_Report, code)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
    const std::string baseline = name + "_Baseline";
    if (code == 700) {
      benchmark::RegisterBenchmark(baseline.c_str(), BM_Plain700)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseManualTime();
    } else if (const auto it = plain.find(code); it != plain.end()) {
      benchmark::RegisterBenchmark(baseline.c_str(), BM_Plain, code, it->second)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseRealTime();
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
