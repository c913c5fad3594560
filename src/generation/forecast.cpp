// Forecast copies and the first forecast due date of a routine.
#include "generation/forecast.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <unordered_map>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "generation/due_dates.h"
#include "generation/run_scheduler.h"
#include "generation/run_state.h"
#include "jet/database.h"
#include "jet/path.h"
#include "jet/where.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace generation {

namespace {

// Draws before a forecast gives up looking for a free name.
constexpr int kNameDraws = 1000;

// The days past a routine's start that its next due date is looked for in,
// narrowest first: the first that holds an order gives the answer.
constexpr long kHorizons[] = {30, 90, 180, 270, 365};

bool Exists(const std::string& path) {
  return jet::FindPath(path).has_value();
}

}  // namespace

ForecastCopy::ForecastCopy(core::Program& p, int low, int high, bool emptyOpenWO) {
  // Seeded from two clocks, because a default mt19937 starts from a fixed seed and would try the
  // same names in the same order each time.
  std::mt19937 random(
      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                            std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> number(low, high);
  const std::string source = core::JoinPath(p.DataFolder, core::kQTasks);
  for (int draw = 0;; ++draw) {
    // The draws are random and can repeat, so the limit is what ends the search when the range of
    // names is full.
    if (draw == kNameDraws) {
      throw vb::Error(vb::kErrInvalidCall, "No free name for a forecast copy in the data folder.",
                      "Palveron");
    }
    const std::string path =
        core::JoinPath(p.DataFolder, "QWOFORC" + std::to_string(number(random)) + ".MDB");
    // Only spares a useless copy attempt. The name can still be taken between this test and the
    // copy, which the handler below deals with.
    if (Exists(path)) continue;
    try {
      jet::CompactDatabase(source, path, p.DbPassword(), {}, jet::CopyCheck::Quick);
    } catch (const jet::Error& e) {
      // Another workstation took the name meanwhile.
      if (e.number() == 3204) continue;
      throw;
    }
    // Set only once the copy has been made, so Remove can never reach a file that belongs to
    // another forecast.
    path_ = path;
    break;
  }
  if (emptyOpenWO) {
    try {
      jet::Database copy(path_, p.DbPassword());
      copy.Execute("Delete * from OpenWO");
    } catch (...) {
      // A constructor that throws gets no destructor call, so the finished copy has to be removed
      // here before the error goes on.
      Remove();
      throw;
    }
  }
}

ForecastCopy::~ForecastCopy() {
  Remove();
}

void ForecastCopy::Remove() {
  if (path_.empty()) return;
  try {
    // The cached connection is closed first, since a file still held open may refuse to be
    // deleted.
    jet::CloseCached(path_);
    if (const std::optional<std::string> found = jet::FindPath(path_)) {
      std::error_code ec;
      // The error_code form reports a failed delete without throwing; the result is ignored on
      // purpose, as Remove also runs from the destructor.
      std::filesystem::remove(*found, ec);
    }
  } catch (...) {
    // A copy that cannot be removed is left; nothing else is at stake.
  }
  // An empty path marks the copy as gone and turns a further call into a no-op.
  path_.clear();
}

long ForecastDaysFrom(const std::string& storedStart, long days) {
  const std::optional<vb::Date> start = core::StoredDate(storedStart);
  if (!start) throw vb::Error(vb::kErrTypeMismatch, "Type mismatch", "Palveron");
  // The run counts its days from today, the horizon from the routine's start. A start 9 days ago
  // with a horizon of 30 gives -9 + 30 = 21; a start 10 days ahead gives 40.
  return static_cast<long>(vb::DateDiff("d", vb::Today(), *start)) + days;
}

std::string ForecastNextDue(core::Program& p, const std::string& routNum) {
  const std::string routine = vb::Trim(routNum);
  // The request belongs to the program and is how the forecast reaches RunScheduler, which is
  // passed only the program and the mode. Its fields must therefore be set before each run.
  ForecastRequest& request = p.Get<ForecastRequest>();
  bool first = true;
  for (const long horizon : kHorizons) {
    request.ForecastRoutNum = routine;
    std::string start;
    bool found = false;
    auto readStart = [&] {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs =
          db.OpenRecordset("Select RoutStart from rTasks where RoutNum = ?", {routine});
      if (rs.Eof()) return;
      found = true;
      start = core::FieldText(rs.Value(0));
    };
    // The first read is left unguarded so that its failure reaches the caller, before any copy
    // exists; the later reads are guarded.
    if (first) {
      readStart();
    } else {
      core::Guard(p, readStart);
    }
    first = false;
    if (!found) return "X";
    core::Guard(p, [&] { request.ForecastDays = ForecastDaysFrom(start, horizon); });

    std::string answer;
    core::Guard(p, [&] {
      // The copy lives only inside this guarded step, so its file is removed before the next,
      // wider horizon makes a fresh one. No order of an earlier run can be taken for this one's.
      ForecastCopy copy(p, 100, 499, true);
      request.ForecastPath = copy.Path();
      core::Guard(p, [&] {
        jet::Database db(copy.Path(), p.DbPassword());
        // Rewrites the start in the copy as "MM/DD/YYYY", whatever form QTASKS holds it in. A
        // start that is no date is left alone.
        if (const std::optional<vb::Date> d = core::StoredDate(start)) {
          db.Execute("Update rTasks set RoutStart = ? where RoutNum = ?",
                     {StoredDateText(*d), routine});
        }
      });
      RunScheduler(p, 1);
      core::Guard(p, [&] {
        jet::Database db(copy.Path(), p.DbPassword());
        jet::Recordset rs =
            db.OpenRecordset("SELECT top 1 DueOn from OpenWO where RoutNum = ?", {routine});
        if (rs.Eof()) return;
        if (const std::optional<vb::Date> due = core::StoredDate(core::FieldText(rs.Value(0)))) {
          answer = vb::Trim(vb::Format(vb::Variant(*due), p.Flags.DateFmt));
        }
      });
    });
    // An empty answer means this horizon gave no order with a readable date, so the next one is
    // tried. The narrowest horizon that gives one decides.
    if (!answer.empty()) return answer;
  }
  return "*";
}

std::vector<std::string> ForecastNextDues(core::Program& p,
                                          const std::vector<std::string>& routNums) {
  std::vector<std::string> answers(routNums.size(), "X");
  std::vector<std::string> keys;
  // Trimmed and case-folded like the keys read from the tables below, so that the map lookups
  // match however a number was typed or stored.
  for (const std::string& r : routNums) keys.push_back(vb::FoldCase(vb::Trim(r)));
  if (keys.empty()) return answers;

  // Each routine's start, as stored and as a date.
  std::unordered_map<std::string, std::string> starts;
  {
    jet::Where w;
    w.And("RoutNum in", keys);
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select RoutNum, RoutStart from rTasks" + w.Sql(), w.Params());
    for (; !rs.Eof(); rs.MoveNext())
      starts.emplace(vb::FoldCase(vb::Trim(core::FieldText(rs.Value(0)))),
                     core::FieldText(rs.Value(1)));
  }
  std::map<std::string, std::vector<long>> horizons;
  std::unordered_map<std::string, vb::Date> startDates;
  for (const std::string& key : keys) {
    const auto it = starts.find(key);
    if (it == starts.end()) continue;
    const std::optional<vb::Date> d = core::StoredDate(it->second);
    // Such a routine takes no part in the run, but it stays in starts and so answers "*" rather
    // than "X".
    if (!d) continue;
    startDates.emplace(key, *d);
    std::vector<long>& days = horizons[key];
    for (const long horizon : kHorizons) days.push_back(ForecastDaysFrom(it->second, horizon));
  }

  std::unordered_map<std::string, std::string> firstDue;
  if (!horizons.empty()) {
    ForecastRequest& request = p.Get<ForecastRequest>();
    // The request is the program's; it is left as a single forecast expects it.
    struct Restore {
      ForecastRequest& r;
      // Done in a destructor because the ForecastCopy constructor below is not guarded and may
      // throw. Routines left in the request would otherwise still be there for the next forecast.
      ~Restore() { r.ForecastRoutines.clear(); }
    } restore{request};
    long widest = 0;
    // The last entry is the 365-day one, as kHorizons ascends. With one start 9 days ago and
    // another 20 days ahead, the last entries are 356 and 385, and the run gets 385.
    for (const auto& [key, days] : horizons) widest = std::max(widest, days.back());
    request.ForecastRoutNum.clear();
    request.ForecastRoutines = horizons;
    request.ForecastDays = widest;

    ForecastCopy copy(p, 100, 499, true);
    request.ForecastPath = copy.Path();
    // The starts must be in the copy before the run reads it; one transaction covers the updates
    // of all the routines.
    core::Guard(p, [&] {
      jet::Database db(copy.Path(), p.DbPassword());
      db.BeginTrans();
      for (const auto& [key, d] : startDates)
        db.Execute("Update rTasks set RoutStart = ? where RoutNum = ?", {StoredDateText(d), key});
      db.CommitTrans();
    });
    RunScheduler(p, 1);
    core::Guard(p, [&] {
      jet::Where w;
      w.And("RoutNum in", keys);
      jet::Database db(copy.Path(), p.DbPassword());
      // The copy holds the forecast's orders only, each routine's in the
      // order the run made them: its first is its next due date.
      jet::Recordset rs =
          db.OpenRecordset("Select RoutNum, DueOn from OpenWO" + w.Sql(), w.Params());
      // emplace ignores a key already present, so the first order read for a routine stays and its
      // later ones are passed over.
      for (; !rs.Eof(); rs.MoveNext())
        firstDue.emplace(vb::FoldCase(vb::Trim(core::FieldText(rs.Value(0)))),
                         core::FieldText(rs.Value(1)));
    });
  }

  // Goes by index, which keeps the answers in the order of routNums. A routine not found keeps
  // "X", one found starts at "*", and only a readable due date replaces that.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!starts.count(keys[i])) continue;
    answers[i] = "*";
    const auto it = firstDue.find(keys[i]);
    if (it == firstDue.end()) continue;
    if (const std::optional<vb::Date> due = core::StoredDate(it->second))
      answers[i] = vb::Trim(vb::Format(vb::Variant(*due), p.Flags.DateFmt));
  }
  return answers;
}

}  // namespace generation
