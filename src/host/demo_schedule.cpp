// Two years of maintenance at the demo site, as the program would have
// produced them: each routine issues its occurrences by its task's
// frequency (working days, seasonal pauses, phantom routines, the occurrence
// bypass, meters, cascades, variable timing), machines break down now and
// then, people ask for small jobs and projects. Each order is closed after
// a realistic delay, or is still open today; the open ones get the states a
// live queue has (on hold, awaiting approval, in work, a running downtime
// timespan...).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "host/demo_model.h"

namespace host::demo {

namespace {

constexpr int kLookAhead = 7;  // the site's WODays

int SampleDelay(Rng& rng) {
  const double r = rng.Real();
  if (r < 0.55) return rng.Range(-2, 1);
  if (r < 0.85) return rng.Range(2, 7);
  if (r < 0.95) return rng.Range(8, 30);
  return rng.Range(31, 90);
}

// Whether the task's seasonal pause covers the day (a pause may run over
// the turn of the year).
bool Paused(const Task& k, int day) {
  if (k.suspendWO != "1") return false;
  const std::string md = MonthDay(day);
  return k.suspendStart <= k.suspendEnd ? k.suspendStart <= md && md <= k.suspendEnd
                                        : md >= k.suspendStart || md <= k.suspendEnd;
}

double Reading(const Model& m, const Equipment& machine, int day) {
  return std::floor(machine.meterBase + machine.usage * (day - m.historyStart));
}

// The day of the machine's last recorded reading.
int ReadingDay(const Model& m, int machine) {
  const int older = m.equipment[machine].olderReading;
  return older >= 0 ? older : m.today - machine % 4;
}

// The due days of a calendar frequency (types 2, 3 and 6) in [from, to].
std::vector<int> CalendarDays(const Routine& r, const Task& k, int from, int to) {
  std::vector<int> out;
  const Ymd a = SplitDay(from), b = SplitDay(to);
  if (k.freqType == "3") {
    const Ymd anchor = SplitDay(r.created);
    for (int y = a.y; y <= b.y; ++y) {
      if ((y - anchor.y) % k.interval != 0) continue;
      const int d = DayOf(y, anchor.m, anchor.d);
      if (d >= from && d <= to) out.push_back(d);
    }
    return out;
  }
  for (int y = a.y, mo = a.m; y < b.y || (y == b.y && mo <= b.m);) {
    int d;
    if (k.freqType == "2") {
      d = DayOf(y, mo, k.monthDay);
    } else {  // the n-th weekday of the month
      const int first = DayOf(y, mo, 1);
      d = first + (k.weekday - WeekdayOf(first) + 7) % 7 + 7 * (k.week - 1);
    }
    if (d >= from && d <= to) out.push_back(d);
    if (++mo > 12) {
      mo = 1;
      ++y;
    }
  }
  return out;
}

class Scheduler {
 public:
  Scheduler(Model& m, Rng rng) : m_(m), rng_(rng), issued_(m.routines.size()) {}

  std::vector<Job> Run();

 private:
  void ScheduleRoutine(int index);
  // Issues one occurrence; returns the order's close day (kOpen when open
  // or when no order results).
  int Issue(int index, int computed, int placed);
  void Requests(double factor);
  void Fresh(JobKind kind, int count);
  void OpenStates();
  void Timespans();
  long HistoryRows() const;

  Model& m_;
  Rng rng_;
  std::vector<Job> jobs_;
  // Per routine: the (computed, placed) days of its issued occurrences.
  std::vector<std::vector<std::pair<int, int>>> issued_;
  long count_ = 0;     // occurrences of the routine being scheduled
  int lastCount_ = 0;  // its position in the bypass cycle
};

int Scheduler::Issue(int index, int computed, int placed) {
  host::demo::Routine& r = m_.routines[index];
  const Task& k = m_.tasks[r.task];
  ++count_;
  issued_[index].push_back({computed, placed});
  if (r.phantom) return kOpen;
  if (!k.bypassCount.empty()) {
    const int bypass = std::stoi(k.bypassCount);
    const int next = lastCount_ + 1;
    if (next == bypass) {
      lastCount_ = next;
      return kOpen;
    }
    lastCount_ = next > bypass ? 1 : next;
  }
  Job j;
  j.kind = JobKind::Routine;
  j.routine = index;
  j.due = placed;
  j.gen = std::min({placed, m_.today, std::max(r.created, placed - rng_.Range(0, kLookAhead))});
  if (!r.metType.empty())
    j.meter = Reading(m_, m_.equipment[m_.equipment[r.equipment].machine], placed);
  const int close = std::max(j.gen, placed + SampleDelay(rng_));
  if (close < m_.today) {
    j.close = close;
    j.skipped = rng_.Chance(0.03);
  }
  j.seed = rng_.Next();
  jobs_.push_back(j);
  return j.close;
}

void Scheduler::ScheduleRoutine(int index) {
  host::demo::Routine& r = m_.routines[index];
  const Task& k = m_.tasks[r.task];
  count_ = 0;
  lastCount_ = 0;
  if (!k.bypassCount.empty()) lastCount_ = static_cast<int>(rng_.Below(std::stoi(k.bypassCount)));
  const int from = std::max(m_.historyStart, r.created);
  int to = m_.today + kLookAhead;
  if (r.suspended) to = std::min(to, r.suspendedOn);
  int base = -1;  // the computed due day of the last occurrence

  if (!r.autoGen) {
    r.start = r.routedOn;
    return;
  }
  if (k.freqType == "1") {
    for (int d = from + static_cast<int>(rng_.Below(k.interval)); d <= to;) {
      base = d;
      if (!Paused(k, d)) {
        const int close = Issue(index, d, m_.PriorWorkDay(d));
        // Variable timing: closing restarts the routine from the closing day.
        if (r.variable && close != kOpen && close > d && close <= to) base = close;
      }
      d = base + k.interval;
    }
  } else if (k.freqType == "4" && !r.metType.empty()) {
    const int machine = m_.equipment[r.equipment].machine;
    const Equipment& mc = m_.equipment[machine];
    const int readDay = std::min(to, ReadingDay(m_, machine));
    const double amount = k.interval;
    double last = Reading(m_, mc, from) - std::floor(rng_.Real() * amount);
    for (;;) {
      const int day =
          m_.historyStart + static_cast<int>(std::ceil((last + amount - mc.meterBase) / mc.usage));
      if (day > readDay) break;
      Issue(index, day, day);
      last = Reading(m_, mc, day);
    }
    const int readOn = ReadingDay(m_, machine);
    r.metType = mc.meter;
    r.metCurr = Plain(Reading(m_, mc, readOn));
    r.metLast = Plain(std::max(0.0, last));
    r.metRollover = "99999999";
    // The date of the last recording as the meter window stores it, or as
    // an older version stored it: the workstation's short date.
    r.lastMeterDate =
        mc.olderReading >= 0 ? ShortDate(readOn, m_.dayFirst) : Mdy(readOn) + " 00:00:00";
  } else if (k.freqType == "5" && r.parent >= 0) {
    for (const auto& [computed, placed] : issued_[r.parent]) {
      if (placed < from || computed > to) continue;
      base = computed;
      Issue(index, computed, placed);
    }
  } else if (k.freqType == "2" || k.freqType == "3" || k.freqType == "6") {
    for (int d : CalendarDays(r, k, from, to)) {
      base = d;
      if (!Paused(k, d)) Issue(index, d, m_.PriorWorkDay(d));
    }
  }

  if (k.freqType == "4" || (k.freqType == "5" && base < 0)) {
    r.start = r.routedOn;  // meter and cascading routines keep the day of their save
  } else {
    r.start = base >= 0 ? base : r.created;
  }
  r.timesGen = count_;
  if (r.created < m_.historyStart && count_ > 0) {
    r.timesGen += count_ * (m_.historyStart - r.created) / std::max(1, to - from + 1);
  }
  if (!k.bypassCount.empty() && lastCount_ > 0) r.lastCount = std::to_string(lastCount_);
}

// Breakdowns of machines and their components, small jobs on the lines and
// projects, at `factor` times the usual rates.
void Scheduler::Requests(double factor) {
  const std::span<const FailureTemplate> failures = FailureTemplates();
  for (size_t e = 0; e < m_.equipment.size(); ++e) {
    const Equipment& mc = m_.equipment[e];
    if (mc.level == 2) {
      const MachineKind& kind = MachineKinds()[mc.kind];
      std::vector<int> fit;
      for (size_t f = 0; f < failures.size(); ++f) {
        if (std::string_view(failures[f].kind) == kind.code) fit.push_back(static_cast<int>(f));
      }
      const double rate = mc.failureRate * factor;
      const int end = mc.retired.empty() ? m_.today - 1 : ParseMdy(mc.retired);
      if (fit.empty() || rate <= 0) continue;
      for (double t = m_.historyStart;;) {
        t += -std::log(1 - rng_.Real()) * 365 / rate;
        if (t > end) break;
        Job j;
        j.kind = JobKind::Failure;
        j.tmpl = rng_.Pick(fit);
        j.equipment = static_cast<int>(e);
        const std::string comp = failures[j.tmpl].component;
        for (size_t c = e + 1; c < m_.equipment.size() && m_.equipment[c].machine == int(e); ++c) {
          if (!comp.empty() && comp == kind.components[m_.equipment[c].component].code)
            j.equipment = static_cast<int>(c);
        }
        j.gen = static_cast<int>(t);
        const double urgency = rng_.Real();
        j.due = j.gen + (urgency < 0.3 ? 0 : urgency < 0.9 ? rng_.Range(1, 2) : rng_.Range(3, 7));
        const double r = rng_.Real();
        const int days = r < 0.4 ? 0 : r < 0.7 ? 1 : r < 0.9 ? rng_.Range(2, 4) : rng_.Range(5, 20);
        if (j.gen + days < m_.today) j.close = j.gen + days;
        j.seed = rng_.Next();
        jobs_.push_back(j);
      }
    } else if (mc.level == 1) {
      const double rate = 3 * factor;
      for (double t = m_.historyStart;;) {
        t += -std::log(1 - rng_.Real()) * 365 / rate;
        if (t >= m_.today) break;
        Job j;
        j.kind = JobKind::Request;
        j.tmpl = static_cast<int>(rng_.Below(RequestTemplates().size()));
        j.equipment = static_cast<int>(e);
        j.gen = static_cast<int>(t);
        j.due = j.gen + rng_.Range(3, 21);
        const int close = j.gen + rng_.Range(1, 20);
        if (close < m_.today) j.close = close;
        j.seed = rng_.Next();
        jobs_.push_back(j);
      }
    } else if (mc.level == 0) {
      for (double t = m_.historyStart;;) {
        t += -std::log(1 - rng_.Real()) * 365 / 2;
        if (t >= m_.today) break;
        Job j;
        j.kind = JobKind::Project;
        j.tmpl = static_cast<int>(rng_.Below(ProjectTemplates().size()));
        std::vector<int> lines;
        for (size_t l = e + 1; l < m_.equipment.size() && m_.equipment[l].plant == mc.plant; ++l) {
          if (m_.equipment[l].level == 1) lines.push_back(static_cast<int>(l));
        }
        j.equipment = rng_.Pick(lines);
        j.gen = static_cast<int>(t);
        j.due = j.gen + rng_.Range(30, 120);
        const int close = j.gen + rng_.Range(20, 180);
        if (close < m_.today) j.close = close;
        j.seed = rng_.Next();
        jobs_.push_back(j);
      }
    }
  }
}

// Requests of the last three weeks that nobody has handled yet.
void Scheduler::Fresh(JobKind kind, int count) {
  std::vector<int> targets;
  for (size_t e = 0; e < m_.equipment.size(); ++e) {
    const Equipment& eq = m_.equipment[e];
    if (!eq.retired.empty()) continue;
    if ((kind == JobKind::Failure && eq.level == 2) ||
        (kind == JobKind::Request && eq.level == 1) ||
        (kind == JobKind::Project && eq.level == 1)) {
      targets.push_back(static_cast<int>(e));
    }
  }
  for (int i = 0; i < count; ++i) {
    Job j;
    j.kind = kind;
    j.equipment = rng_.Pick(targets);
    if (kind == JobKind::Failure) {
      std::vector<int> fit;
      const MachineKind& mk = MachineKinds()[m_.equipment[j.equipment].kind];
      for (size_t f = 0; f < FailureTemplates().size(); ++f) {
        if (std::string_view(FailureTemplates()[f].kind) == mk.code) fit.push_back(int(f));
      }
      j.tmpl = rng_.Pick(fit);
    } else {
      j.tmpl = static_cast<int>(rng_.Below(kind == JobKind::Project ? ProjectTemplates().size()
                                                                    : RequestTemplates().size()));
    }
    j.gen = m_.today - rng_.Range(0, 20);
    j.due = j.gen + (kind == JobKind::Project ? rng_.Range(30, 120) : rng_.Range(0, 14));
    j.seed = rng_.Next();
    jobs_.push_back(j);
  }
}

void Scheduler::OpenStates() {
  static constexpr char kLetters[] = {'C', 'M', 'N', 'R', 'A', 'D', 'K'};
  for (Job& j : jobs_) {
    if (!j.Open()) continue;
    const bool recent = j.gen >= m_.today - 14;
    if (j.Request() && recent && rng_.Chance(j.kind == JobKind::Project ? 0.5 : 0.3)) {
      j.approval = true;
      continue;
    }
    const double r = rng_.Real();
    if (j.kind == JobKind::Failure) {
      j.status = r < 0.4 ? '>' : r < 0.6 ? 'W' : r < 0.65 ? 'H' : 0;
    } else if (j.due < m_.today) {
      j.status = r < 0.15   ? 'P'
                 : r < 0.27 ? '>'
                 : r < 0.33 ? 'H'
                 : r < 0.38 ? 'W'
                 : r < 0.41 ? 'F'
                 : r < 0.48 ? kLetters[rng_.Below(std::size(kLetters))]
                            : 0;
    } else {
      j.status = r < 0.2 ? 'P' : r < 0.25 ? '>' : 0;
    }
    if (j.kind == JobKind::Routine && rng_.Chance(0.08)) {
      j.workList = static_cast<int>(rng_.Below(m_.workLists.size()));
    }
    if (rng_.Chance(0.15)) {
      int d = std::max(m_.today, std::min(j.due, m_.today + 10)) + rng_.Range(0, 5);
      while (!m_.IsWorkDay(d)) ++d;
      j.schedule = d;
    }
  }

  // A queue worth showing has some of each.
  const int least = m_.scale->minEachState;
  auto have = [&](auto pred) {
    return std::count_if(jobs_.begin(), jobs_.end(),
                         [&](const Job& j) { return j.Open() && pred(j); });
  };
  for (int i = have([](const Job& j) { return j.approval; }); i < least; ++i) {
    for (Job& j : jobs_) {
      if (j.Open() && j.Request() && !j.approval && j.status == 0 && j.ts == 'N') {
        j.approval = true;
        break;
      }
    }
  }
  for (int i = have([](const Job& j) { return j.status == 'H'; }); i < least; ++i) {
    for (Job& j : jobs_) {
      if (j.Open() && !j.approval && j.status == 0 && j.due < m_.today) {
        j.status = 'H';
        break;
      }
    }
  }
}

// Downtime timespans still running: started from an open breakdown, every
// other open order of the same item is linked to it.
void Scheduler::Timespans() {
  std::vector<int> candidates, open;
  for (size_t i = 0; i < jobs_.size(); ++i) {
    const Job& j = jobs_[i];
    if (j.Open()) open.push_back(static_cast<int>(i));
    if (j.Open() && j.kind == JobKind::Failure && !j.approval && j.status != 'H')
      candidates.push_back(static_cast<int>(i));
  }
  rng_.Shuffle(candidates);
  int started = 0;
  for (int c : candidates) {
    if (started >= m_.scale->runningTimespans) break;
    const std::string& item = m_.equipment[jobs_[c].equipment].id;
    auto itemOf = [&](const Job& j) -> const std::string* {
      if (j.Request()) return &m_.equipment[j.equipment].id;
      const host::demo::Routine& r = m_.routines[j.routine];
      return r.type == "EQUIPMENT" ? &r.item : nullptr;
    };
    bool busy = false;
    for (int o : open) {
      const std::string* it = itemOf(jobs_[o]);
      busy |= jobs_[o].ts != 'N' && it && *it == item;
    }
    if (busy) continue;
    for (int o : open) {
      const std::string* it = itemOf(jobs_[o]);
      if (it && *it == item) jobs_[o].ts = 'A';
    }
    jobs_[c].ts = 'Y';
    jobs_[c].status = '>';
    m_.equipment[jobs_[c].equipment].status = "DOWN";
    ++started;
  }
}

long Scheduler::HistoryRows() const {
  long rows = 0;
  for (const Job& j : jobs_) {
    if (j.Open()) continue;
    const size_t lines = j.kind == JobKind::Routine ? m_.routines[j.routine].lines.size() : 0;
    rows += lines && !j.skipped ? static_cast<long>(lines) : 1;
  }
  return rows;
}

std::vector<Job> Scheduler::Run() {
  for (size_t i = 0; i < m_.routines.size(); ++i) ScheduleRoutine(static_cast<int>(i));

  auto open = [&] {
    return static_cast<int>(
        std::count_if(jobs_.begin(), jobs_.end(), [](const Job& j) { return j.Open(); }));
  };
  auto openOf = [&](JobKind kind) {
    return static_cast<int>(std::count_if(
        jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.Open() && j.kind == kind; }));
  };
  // Most of a queue is routine work: the backlog of recent orders not done
  // yet, newest first.
  std::vector<Job*> recent;
  for (Job& j : jobs_) {
    if (!j.Open() && j.kind == JobKind::Routine && j.due >= m_.today - 60) recent.push_back(&j);
  }
  std::sort(recent.begin(), recent.end(), [](const Job* a, const Job* b) {
    return std::tie(b->due, b->routine) < std::tie(a->due, a->routine);
  });
  for (int routineOpen = openOf(JobKind::Routine); Job * j : recent) {
    if (routineOpen >= m_.scale->openTarget * 3 / 5) break;
    if (rng_.Chance(0.7)) {
      j->close = kOpen;
      j->skipped = false;
      ++routineOpen;
    }
  }

  // The old site: every multi-item round has an order in the queue, its
  // latest if none is open.
  for (size_t r = 0; m_.old && r < m_.routines.size(); ++r) {
    if (m_.routines[r].lines.empty()) continue;
    Job* latest = nullptr;
    bool open = false;
    for (Job& j : jobs_) {
      if (j.kind != JobKind::Routine || j.routine != static_cast<int>(r)) continue;
      open |= j.Open();
      if (!j.Open() && (!latest || j.due > latest->due)) latest = &j;
    }
    if (!open && latest) {
      latest->close = kOpen;
      latest->skipped = false;
    }
  }

  // Requests make up the history that routines leave to the target.
  const long routineRows = HistoryRows();
  double usual = 0;
  for (const Equipment& e : m_.equipment) {
    usual += e.level == 2 ? e.failureRate * 2 : e.level == 1 ? 3 * 2 : 0;
  }
  const double wanted = std::max(0.1 * m_.scale->closedTarget,
                                 static_cast<double>(m_.scale->closedTarget - routineRows));
  Requests(std::clamp(wanted / std::max(usual, 1.0), 0.1, 500.0));

  Fresh(JobKind::Project, std::max(0, m_.scale->minEachState - openOf(JobKind::Project)));
  Fresh(JobKind::Failure, std::max(0, m_.scale->minEachState - openOf(JobKind::Failure)));
  const int missing = m_.scale->openTarget - open();
  if (missing > 0) {
    const int failures = missing * 2 / 5;
    Fresh(JobKind::Failure, failures);
    Fresh(JobKind::Request, missing - failures);
  }

  // Work-order numbers follow the day each order came into being.
  std::sort(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
    return std::tie(a.gen, a.kind, a.routine, a.equipment, a.due, a.seed) <
           std::tie(b.gen, b.kind, b.routine, b.equipment, b.due, b.seed);
  });
  OpenStates();
  Timespans();
  return std::move(jobs_);
}

}  // namespace

std::vector<Job> ScheduleWork(Model& m, Rng rng) {
  return Scheduler(m, rng).Run();
}

}  // namespace host::demo
