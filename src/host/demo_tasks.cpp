// The demo site's task library and routines: tasks made from the catalogue
// (every frequency type, in-house and contracted, with parts, instructions,
// safety texts, documents and an occurrence bypass), and routines that bind
// them to machines, components, spare parts, contractors or groups of
// machines, some metered, cascading, suspended or overridden.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "host/demo_model.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace host::demo {

namespace {

// BuildRoutines draws a routine's second and third category from these two arrays with Below(3),
// and WriteTasks fills the lookup tables from the same arrays, so the stored texts match a lookup
// row. A change in the number of entries needs the same change in those draws.
constexpr const char* kCriticality[] = {"A - CRITICAL", "B - IMPORTANT", "C - GENERAL"};
constexpr const char* kShifts[] = {"DAY SHIFT", "NIGHT SHIFT", "WEEKEND"};

// "1. First step\r\n2. Second step"
std::string Steps(std::string_view steps) {
  std::string out;
  int n = 0;
  for (const std::string& step : vb::Split(steps, "|")) {
    if (n) out += "\r\n";
    // The counter numbers the step and also tells the first step, which gets no line break before
    // it. The full stop is added here, so the template's steps are written without one.
    out += std::to_string(++n) + ". " + step + ".";
  }
  return out;
}

// Returns a pointer into the template table, or null when no name matches; BuildTasks then leaves
// the task's safety text as it was.
const SafetyTemplate* FindSafety(std::string_view name) {
  for (const SafetyTemplate& s : SafetyTemplates()) {
    if (name == s.name) return &s;
  }
  return nullptr;
}

// The machine kind a task's target names ("PRESS", "PRESS.HYD"), or null.
const MachineKind* TargetKind(std::string_view target) {
  // Without a dot, find gives npos and substr keeps the whole text, so "PRESS" and "PRESS.HYD"
  // both look up "PRESS".
  return FindMachineKind(target.substr(0, target.find('.')));
}

}  // namespace

// Returns an index into m.companies. A company whose specialty matches exactly is preferred;
// failing that, the choice falls on the companies that are neither "SUPPLY" nor "ENVIRONMENT", so
// those two come up only when asked for by name.
int PickCompany(const Model& m, std::string_view specialty, Rng& rng) {
  std::vector<int> fit, trades;
  for (size_t i = 0; i < m.companies.size(); ++i) {
    const std::string& s = m.companies[i].specialty;
    if (s == specialty) fit.push_back(static_cast<int>(i));
    if (s != "SUPPLY" && s != "ENVIRONMENT") trades.push_back(static_cast<int>(i));
  }
  return rng.Pick(fit.empty() ? trades : fit);
}

// Reads a comma-separated list with two kinds of entry: "GREASE:2" asks for 2 of a stock item of
// that category at the stock's own cost, and "-RAGS:1:4.50" is a part outside the inventory with
// its name, quantity and cost given in place. An empty spec gives no lines and draws nothing from
// the generator.
std::vector<PartLine> TemplateParts(const Model& m, std::string_view spec, Rng& rng) {
  std::vector<PartLine> out;
  if (spec.empty()) return out;
  for (const std::string& item : vb::Split(spec, ",")) {
    const std::vector<std::string> f = vb::Split(item, ":");
    PartLine line;
    if (f[0][0] == '-') {
      line.part = f[0].substr(1);
      line.quantity = std::stod(f[1]);
      line.cost = Money(std::stod(f[2]));
      line.inventoried = 0;
    } else {
      std::vector<int> fit;
      for (size_t i = 0; i < m.stock.size(); ++i) {
        if (m.stock[i].category == f[0]) fit.push_back(static_cast<int>(i));
      }
      // A category that no stock item has drops its line rather than leaving a part without a
      // stock index.
      if (fit.empty()) continue;
      // The condition covers the whole "or": a single match is taken without a draw, otherwise the
      // first match is taken 70% of the time. The remaining draw is over the full list, so it can
      // land on the first match again.
      line.stock = fit.size() == 1 || rng.Chance(0.7) ? fit[0] : rng.Pick(fit);
      line.part = m.stock[line.stock].item;
      line.quantity = std::stod(f[1]);
      line.cost = Money(m.stock[line.stock].cost);
      line.inventoried = 1;
    }
    // The quantity is kept twice, as a number and as the text that WriteTasks stores.
    line.qty = Plain(line.quantity);
    out.push_back(std::move(line));
  }
  return out;
}

// Needs the people, companies, stock and documents folder of the model in place, since it picks
// from them. The generator is passed by value, so draws made here do not move the caller's
// sequence; within the function, adding or reordering a draw changes what later tasks get from the
// same seed.
void BuildTasks(Model& m, Rng rng) {
  const std::span<const TaskTemplate> templates = TaskTemplates();
  for (int i = 0; i < m.scale->tasks; ++i) {
    const int ti = i % static_cast<int>(templates.size());
    // The tasks run through the templates again and again. With 40 templates, task index 85 uses
    // template 5 as variant 2, and its description ends in "SCHEDULE C"; variant 0 keeps the plain
    // description, so the first suffix seen is B.
    const int variant = i / static_cast<int>(templates.size());
    const TaskTemplate& t = templates[ti];
    Task k;
    k.tmpl = ti;
    k.num = Six(i + 1);
    k.desc = t.desc;
    if (variant) k.desc += " - SCHEDULE " + std::string(1, static_cast<char>('A' + variant));
    k.type = t.type;
    k.priority = t.priority;
    // Only repeats of a template can get status "1", which BuildRoutines passes over. The first
    // task of a template therefore stays available for routines.
    k.status = variant && rng.Chance(0.05) ? "1" : "0";
    k.minutes = t.minutes;
    k.stopsMachine = t.stopsMachine;
    k.taxOpt = "3";
    k.taxMisc = "1";
    k.multi = std::string_view(t.target) == "MULTI" ? "Y" : "N";

    // A template with a class is in-house work (resp "0"), one without goes to a contractor (resp
    // "1"). The side that does not apply gets the cost centre "NONE".
    if (*t.cls) {
      k.resp = "0";
      k.cls = t.cls;
      const std::vector<int> workers = m.Workers(t.cls);
      // A named person fixes the staff quantity at 1; only unassigned work can ask for 2.
      if (!workers.empty() && rng.Chance(0.7)) {
        k.assignee = rng.Pick(workers);
        k.assignTo = vb::UCase(m.people[k.assignee].name);
        k.staffQty = "1";
      } else {
        k.staffQty = rng.Chance(0.7) ? "1" : "2";
      }
      k.ihCostC = "9000-MAINTENANCE";
      k.ihTax = "0";
      k.conCostC = "NONE";
    } else {
      k.resp = "1";
      k.company = PickCompany(m, t.specialty, rng);
      k.contractor = m.companies[k.company].name;
      k.rateHR = m.companies[k.company].rate;
      k.conCostC = "9100-CONTRACTED";
      k.conTax = "0";
      k.ihCostC = "NONE";
    }
    k.workInst = Steps(t.steps);
    if (const SafetyTemplate* s = FindSafety(t.safety)) k.safety = s->details;
    if (rng.Chance(0.25))
      k.notes = "Read the manual of the maker before the first service of a new machine.";

    // Frequency: variants of a template run on other schedules.
    k.freqType = std::to_string(t.freqType);
    // Variant 0 keeps the template's amount, and variant 8 starts the list over. An amount of 30
    // becomes 15 for variant 2 and 45 for variant 4. Halves round away from zero, so 7 becomes 4
    // at variant 2, and the lower limit of 1 keeps the interval from reaching zero.
    static constexpr double kStretch[] = {1, 2, 0.5, 3, 1.5, 4, 0.75, 6};
    switch (t.freqType) {
      case 1:
      case 4:
        k.interval =
            std::max(1, static_cast<int>(std::lround(std::stod(t.amount) * kStretch[variant % 8])));
        k.freqAmount = std::to_string(k.interval);
        break;
      case 2:
        // Moves the day on by 7 for each variant and wraps within 1 to 28, days that exist in
        // every month. From day 15, variant 1 gives 22 and variant 2 gives 1.
        k.monthDay = (std::stoi(t.amount) + 7 * variant - 1) % 28 + 1;
        k.freqAmount = std::to_string(k.monthDay);
        break;
      case 3:
        // Every third variant (2, 5, 8 and so on) runs one unit longer than the template.
        k.interval = std::stoi(t.amount) + (variant % 3 == 2 ? 1 : 0);
        k.freqAmount = std::to_string(k.interval);
        break;
      case 5:
        k.freqAmount = "0";
        break;
      case 6: {
        const std::vector<std::string> wd = vb::Split(t.amount, "|");
        // The amount holds week and weekday as "week|weekday", and both move on by one per
        // variant. "2|6" becomes "3|2" for variant 1: the week wraps after 4, and the weekday
        // wraps from 6 back to 2.
        k.week = (std::stoi(wd[0]) + variant - 1) % 4 + 1;
        k.weekday = (std::stoi(wd[1]) + variant - 2) % 5 + 2;  // a weekday, Monday to Friday
        k.freqAmount = std::to_string(k.week) + "|" + std::to_string(k.weekday);
        break;
      }
    }
    if (t.freqType == 4) {
      if (const MachineKind* kind = TargetKind(t.target)) k.meterUnit = kind->meterUnit;
    }
    k.suspendWO = "0";
    // The season text is two dates of five characters with one separator between them, so it must
    // be at least 11 characters long; the second date starts at offset 6.
    if (*t.season) {
      k.suspendWO = "1";
      k.suspendStart = std::string(t.season, 5);
      k.suspendEnd = std::string(t.season + 6, 5);
    }
    k.updatedOn = Mdy(m.today - rng.Range(30, 900));
    k.updatedBy = m.people[rng.Chance(0.6) ? m.admin : m.planner].name;
    k.parts = TemplateParts(m, t.parts, rng);
    if (rng.Chance(0.35)) {
      k.attachments.push_back(
          {"WORK PROCEDURE", (m.docsFolder / (k.num + "-PROCEDURE.TXT")).string(), "4"});
      // The text of the attached document is only prepared here, in the model; the attachment
      // above holds the path it belongs to.
      k.docText = k.desc + "\n\n" + k.workInst + "\n\nSafety: " + k.safety + "\n";
      // The work instructions bring "\r\n" with them while the rest uses "\n", so the carriage
      // returns are taken out. After an erase the next character sits at the same index, hence the
      // step back; at index 0 the unsigned value wraps and the loop's increment brings it back to
      // 0.
      for (size_t p = 0; p < k.docText.size(); ++p) {
        if (k.docText[p] == '\r') k.docText.erase(p--, 1);
      }
    }
    m.tasks.push_back(std::move(k));
  }

  // Weekly work bypassed every fourth week, when a monthly task covers it.
  for (Task& k : m.tasks) {
    const TaskTemplate& t = templates[k.tmpl];
    if (t.freqType != 1 || k.interval != 7) continue;
    // This runs as a second pass because the covering task may have a higher number than the
    // weekly one. The first task found with the same target and an interval of 30 is used.
    for (const Task& other : m.tasks) {
      const TaskTemplate& o = templates[other.tmpl];
      if (&other != &k && std::string_view(o.target) == t.target && other.interval == 30) {
        k.bypassCount = "4";
        k.bypassTask = other.num;
        k.bypassMessage = "Every fourth week this work is done within task " + other.num + ".";
        break;
      }
    }
  }

  // Collects the types in order of first appearance without repeats; WriteTasks writes one row for
  // each. The two types below are added even when no template uses them.
  for (const TaskTemplate& t : templates) {
    if (std::find(m.taskTypes.begin(), m.taskTypes.end(), t.type) == m.taskTypes.end())
      m.taskTypes.push_back(t.type);
  }
  for (const char* type : {"CORRECTIVE", "BREAKDOWN"}) {
    if (std::find(m.taskTypes.begin(), m.taskTypes.end(), type) == m.taskTypes.end())
      m.taskTypes.push_back(type);
  }
  for (const RequestTemplate& p : ProjectTemplates()) {
    if (std::find(m.projects.begin(), m.projects.end(), p.project) == m.projects.end())
      m.projects.push_back(p.project);
  }
  // WriteTasks refers to these two by position, so their order decides which scope and owner each
  // list gets.
  m.workLists = {"WEEKEND SHUTDOWN", "NIGHT SHIFT ROUND"};
}

// Needs the finished tasks, equipment, stock and companies. It also changes tasks, because a
// multi-item routine sets its task's estimate, so WriteTasks must come after it. Candidates are
// first gathered per task, then mixed, cut to the wanted number and turned into routines; numbers
// are given last, once the order is final.
void BuildRoutines(Model& m, Rng rng) {
  const std::span<const TaskTemplate> templates = TaskTemplates();
  // Indexes into the model's lists. One of equipment, stock and company is set and the other two
  // are -1, which is how make tells the routine's type.
  struct Candidate {
    int task, equipment, stock, company;
  };
  std::vector<Candidate> plain, cascading;
  std::vector<int> multiTasks;
  for (size_t ti = 0; ti < m.tasks.size(); ++ti) {
    const Task& k = m.tasks[ti];
    if (k.status != "0") continue;
    const std::string target = templates[k.tmpl].target;
    const int task = static_cast<int>(ti);
    // Cascading candidates are kept apart because they can be placed only once the routines they
    // hang under exist.
    auto& into = k.freqType == "5" ? cascading : plain;
    if (target == "MULTI") {
      multiTasks.push_back(task);
    } else if (target == "CON") {
      for (size_t c = 0; c < m.companies.size(); ++c) into.push_back({task, -1, -1, int(c)});
    } else if (target.rfind("INV:", 0) == 0) {
      const std::string cat = target.substr(4);
      for (size_t s = 0; s < m.stock.size(); ++s) {
        const std::string& c = m.stock[s].category;
        // "INV:*" takes stock items that have a location, "INV:LUBRICANT" also takes grease and
        // categories that start with "OIL", and other names must equal the category.
        const bool fits = cat == "*" ? !m.stock[s].locations.empty()
                          : cat == "LUBRICANT"
                              ? c == "LUBRICANT" || c.rfind("OIL", 0) == 0 || c == "GREASE"
                              : c == cat;
        if (fits) into.push_back({task, -1, int(s), -1});
      }
    } else {
      const size_t dot = target.find('.');
      const std::string kindCode = target.substr(0, dot);
      const std::string comp = dot == std::string::npos ? "" : target.substr(dot + 1);
      for (size_t e = 0; e < m.equipment.size(); ++e) {
        const Equipment& eq = m.equipment[e];
        // Must come before the kind is looked up, as a negative kind would index outside the
        // table.
        if (eq.kind < 0) continue;
        const MachineKind& kind = MachineKinds()[eq.kind];
        if (kindCode != "*" && kindCode != kind.code) continue;
        // "PRESS" fits the level 2 rows of that kind, "PRESS.HYD" the level 3 rows whose component
        // code is HYD. The level test comes first, so the component index is read only on level 3.
        const bool fits = comp.empty()
                              ? eq.level == 2
                              : eq.level == 3 && comp == kind.components[eq.component].code;
        if (fits) into.push_back({task, int(e), -1, -1});
      }
    }
  }
  // Every task gets its share of routines: the candidates are taken task by
  // task in turn, so tasks that fit every machine do not crowd out the
  // others.
  auto interleave = [&](std::vector<Candidate>& list) {
    // An ordered map visits the tasks by index, so the shuffles draw in the same order on every
    // run. With three candidates for task 1, one for task 2 and two for task 3, the list comes out
    // as tasks 1, 2, 3, 1, 3, 1.
    std::map<int, std::vector<Candidate>> byTask;
    for (const Candidate& c : list) byTask[c.task].push_back(c);
    for (auto& [task, v] : byTask) rng.Shuffle(v);
    list.clear();
    for (size_t round = 0;; ++round) {
      bool any = false;
      for (auto& [task, v] : byTask) {
        if (round < v.size()) {
          list.push_back(v[round]);
          any = true;
        }
      }
      if (!any) break;
    }
  };
  interleave(plain);
  interleave(cascading);

  // A multi-item task gets at most one routine. With 150 routines wanted and 4 rounds, 150 / 20
  // gives 7 cascading ones and leaves 139 plain.
  const int multiCount = std::min<int>(m.scale->multiItemRoutines, multiTasks.size());
  const int wantCascading = m.scale->routines / 20;
  const int wantPlain = std::max(0, m.scale->routines - multiCount - wantCascading);

  // Plain routines, sorted by item so that one item's routines have
  // neighbouring numbers.
  std::vector<Candidate> chosen(plain.begin(),
                                plain.begin() + std::min<size_t>(plain.size(), wantPlain));
  // Points into plain, which keeps its mixed order because only the copy is sorted. The top-up
  // further down can thus go on with the first candidate not yet used.
  size_t nextPlain = chosen.size();
  // An unset index is -1 and sorts first, so contractors come before stock items and those before
  // equipment. No two candidates share all four values, which leaves the order fixed although
  // std::sort is not stable.
  std::sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.equipment, a.stock, a.company, a.task) <
           std::tie(b.equipment, b.stock, b.company, b.task);
  });

  auto make = [&](const Candidate& c) {
    Routine r;
    r.task = c.task;
    r.equipment = c.equipment;
    r.stock = c.stock;
    r.company = c.company;
    if (c.equipment >= 0) {
      r.type = "EQUIPMENT";
      r.item = m.equipment[c.equipment].id;
    } else if (c.stock >= 0) {
      r.type = "INVENTORY";
      r.item = m.stock[c.stock].item;
    } else {
      r.type = "CONTACT";
      r.item = m.companies[c.company].name;
    }
    return r;
  };
  for (const Candidate& c : chosen) m.routines.push_back(make(c));

  // Cascading routines hang under a routine of the same item (or of its
  // machine) whose task is not cascading itself.
  int placed = 0;
  for (const Candidate& c : cascading) {
    if (placed >= wantCascading) break;
    const int machine = c.equipment >= 0 ? m.equipment[c.equipment].machine : -1;
    int parent = -1;
    for (size_t i = 0; i < m.routines.size(); ++i) {
      const Routine& p = m.routines[i];
      // A candidate without equipment never finds a parent, since routines without equipment are
      // passed over here and its machine is -1.
      if (p.equipment < 0 || m.tasks[p.task].freqType == "5") continue;
      // A routine of the very same item ends the search. Until one turns up, later matches on the
      // same machine with an interval of 30 or more replace earlier ones, so the last of them is
      // used.
      if (p.equipment == c.equipment ||
          (machine >= 0 && m.equipment[p.equipment].machine == machine &&
           m.tasks[p.task].interval >= 30)) {
        parent = static_cast<int>(i);
        if (p.equipment == c.equipment) break;
      }
    }
    if (parent < 0) continue;
    Routine r = make(c);
    r.parent = parent;
    m.routines.push_back(std::move(r));
    ++placed;
  }
  // Fills the places left when too few cascading routines found a parent, keeping room for the
  // rounds. These come after the sorted block, so their numbers do not neighbour those of the same
  // item.
  while (static_cast<int>(m.routines.size()) < m.scale->routines - multiCount &&
         nextPlain < plain.size()) {
    m.routines.push_back(make(plain[nextPlain++]));
  }

  // Rounds over several machines of one plant.
  std::vector<int> machines;
  for (size_t e = 0; e < m.equipment.size(); ++e) {
    if (m.equipment[e].level == 2 && m.equipment[e].retired.empty())
      machines.push_back(static_cast<int>(e));
  }
  for (int i = 0; i < multiCount; ++i) {
    Routine r;
    r.task = multiTasks[i];
    r.type = r.item = "MULTIPLE ITEM TASK";
    Task& k = m.tasks[r.task];
    const int plant = static_cast<int>(rng.Below(m.scale->plants));
    std::vector<int> pool;
    for (int e : machines) {
      if (m.equipment[e].plant == plant) pool.push_back(e);
    }
    rng.Shuffle(pool);
    // The shuffle decides which machines are in the round and the sort puts them back in equipment
    // order. A plant with fewer machines than drawn gives them all.
    pool.resize(std::min<size_t>(pool.size(), rng.Range(3, 6)));
    std::sort(pool.begin(), pool.end());
    int total = 0;
    for (int e : pool) {
      MultiLine line;
      line.type = "EQUIPMENT";
      line.item = m.equipment[e].id;
      line.equipment = e;
      // Shares the task's time out, rounded down to 5 minutes and at least 10. 120 minutes over 5
      // machines is 24, so 20 each and 100 in total; 40 minutes over 6 machines gives 10 each and
      // 60 in total.
      const int minutes = std::max(10, k.minutes / static_cast<int>(pool.size()) / 5 * 5);
      line.estTime = std::to_string(minutes);
      total += minutes;
      if (k.resp == "0") {
        line.resp = "0";
        line.cls = k.cls;
        const std::vector<int> workers = m.Workers(k.cls);
        if (!workers.empty()) {
          line.assignee = rng.Pick(workers);
          line.assignTo = vb::UCase(m.people[line.assignee].name);
        }
        // In-house lines charge the machine's own cost centre, while contracted lines take over
        // the task's.
        line.ihCostC = m.equipment[e].costCenter;
        line.staffQty = "1";
      } else {
        line.resp = "1";
        line.company = k.company;
        line.contractor = k.contractor;
        line.rateHR = k.rateHR;
        line.conCostC = k.conCostC;
      }
      r.lines.push_back(std::move(line));
    }
    // The routine's save sets its task's estimate to the sum of its items.
    k.minutes = total;
    m.routines.push_back(std::move(r));
  }

  // Numbers, dates, switches.
  for (size_t i = 0; i < m.routines.size(); ++i) {
    Routine& r = m.routines[i];
    const Task& k = m.tasks[r.task];
    r.num = Six(static_cast<long>(i) + 1);
    r.created = m.today - rng.Range(60, 1500);
    // The cap keeps the date before today: a routine created 100 days ago with 300 days added
    // would otherwise lie 200 days ahead.
    r.routedOn = std::min(m.today - 1, r.created + rng.Range(0, 400));
    r.routedBy = rng.Chance(0.7) ? m.admin : m.planner;
    r.autoGen = !rng.Chance(0.04);
    const Equipment* eq = r.equipment >= 0 ? &m.equipment[r.equipment] : nullptr;
    if (eq && !eq->retired.empty()) {
      r.suspended = true;
      // Suspended when the machine was retired.
      r.suspendedOn = ParseMdy(eq->retired);
    } else if (rng.Chance(0.03)) {
      r.suspended = true;
      r.suspendedOn = m.today - rng.Range(20, 400);
    }
    // Suspending counts as a change to the routine, so the routing date is moved up to it, again
    // no later than yesterday.
    if (r.suspended) r.routedOn = std::max(r.routedOn, std::min(m.today - 1, r.suspendedOn));
    const bool multi = !r.lines.empty();
    // The tests stand before the draw, so a routine that cannot have the switch uses up no random
    // number. Swapping the two sides would change the rest of the site for a given seed.
    r.variable = k.freqType == "1" && rng.Chance(0.1);
    r.phantom = k.freqType == "1" && !multi && r.parent < 0 && rng.Chance(0.02);
    r.project = rng.Chance(0.02);
    // The override hands in-house work on a single item to a contractor; contracted tasks and
    // rounds are left alone.
    if (k.resp == "0" && !multi && rng.Chance(0.05)) {
      r.overrideOn = true;
      r.overrideCompany = PickCompany(m, templates[k.tmpl].specialty, rng);
    }
    if (eq) r.cat1 = m.areas[eq->plant];
    r.cat2 = kCriticality[rng.Below(3)];
    r.cat3 = kShifts[rng.Below(3)];
    r.metCurr = r.metLast = r.metRollover = r.metRollStart = "0";
    r.metPoint = "0";
    // The meter is the machine's, also when the routine is on one of its components. WriteTasks
    // counts a routine as metered when this field is filled.
    if (k.freqType == "4" && eq) r.metType = m.equipment[eq->machine].meter;
  }
}

// Writes the model as it stands. Start dates, generation counts and last meter dates of the
// routines are not set by BuildRoutines, so whatever fills them must run before this.
void WriteTasks(Model& m, jet::Database& db) {
  Inserter types(db, "tType", "TaskType");
  for (const std::string& t : m.taskTypes) types.Add({t});
  Inserter projects(db, "Projects", "prjName");
  for (const std::string& p : m.projects) projects.Add({p});
  Inserter meters(db, "MetTypes", "MeterType");
  for (const std::string& name : m.meters) meters.Add({name});
  Inserter safety(db, "Safety", "template, details");
  for (const SafetyTemplate& s : SafetyTemplates()) safety.Add({s.name, s.details});

  // The values passed to Add are matched to these columns by position; a column added or moved
  // here needs the same change in the Add call.
  Inserter tasks(db, "qTasks",
                 "TaskNum, TaskDesc, TaskType, Project, Priority, EstTime, TaskNotes, TaskStatus, "
                 "Resp, Class, AssignTo, IHCostC, StaffQty, IHTax, Contractor, RateHR, ConCostC, "
                 "ConTax, WorkInst, FreqType, FreqAmount, MeterUnit, SuspendWO, SuspendStart, "
                 "SuspendEnd, SafetyInst, UpdatedOn, UpdatedBy, TaxOpt, TaxMisc, MultiItem");
  Inserter parts(db, "Parts", "TaskNum, Part, PartQty, PartCost, Inventoried");
  Inserter attach(db, "Attach", "TaskNum, AttachTitle, AttachPath, AttachPic");
  Inserter bypass(db, "BypassOC", "TaskNum, BypCount, AssocTask, Message");
  for (const Task& k : m.tasks) {
    tasks.Add({k.num,        k.desc,      k.type,
               k.project,    k.priority,  std::to_string(k.minutes),
               k.notes,      k.status,    k.resp,
               k.cls,        k.assignTo,  k.ihCostC,
               k.staffQty,   k.ihTax,     k.contractor,
               k.rateHR,     k.conCostC,  k.conTax,
               k.workInst,   k.freqType,  k.freqAmount,
               k.meterUnit,  k.suspendWO, k.suspendStart,
               k.suspendEnd, k.safety,    k.updatedOn,
               k.updatedBy,  k.taxOpt,    k.taxMisc,
               k.multi});
    for (const PartLine& p : k.parts)
      parts.Add({k.num, p.part, p.qty, p.cost, int16_t(p.inventoried)});
    for (const Attachment& a : k.attachments) attach.Add({k.num, a.title, a.path, a.pic});
    if (!k.bypassCount.empty()) bypass.Add({k.num, k.bypassCount, k.bypassTask, k.bypassMessage});
  }
  m.summary.tasks = tasks.Rows();
  m.summary.taskParts = parts.Rows();
  m.summary.taskAttachments = attach.Rows();

  Inserter routines(
      db, "rTasks",
      "RoutNum, RoutType, RoutItem, RoutStart, AutoGen, RoutSuspend, metCurr, metLast, "
      "metRollover, metRollStart, metType, TaskNum, RoutedOn, RoutedBy, TimesGen, CascRoutine, "
      "RVariable, rCat1, rCat2, rCat3, rCat4, EnableOR, ORTaxOpt, ORTaxMisc, ORResp, ORClass, "
      "ORAssignTo, ORIHCostC, ORStaffQty, ORIHTax, ORContractor, ORRateHR, ORConCostC, ORConTax, "
      "LastMeterDate, MetPoint, Phantom, RProj, LastCount");
  Inserter lines(db, "rMultiItem",
                 "miRoutNum, miRoutType, miRoutItem, miResp, miClass, miAssignTo, miIHCostC, "
                 "miStaffQty, miContractor, miRateHR, miConCostC, miEstTime");
  for (const Routine& r : m.routines) {
    const Task& k = m.tasks[r.task];
    // Null without an override, which leaves the override columns blank. With one, only the
    // contractor's side is filled, since the work no longer goes to the site's own staff.
    const Company* oc = r.overrideOn ? &m.companies[r.overrideCompany] : nullptr;
    routines.Add({r.num,
                  r.type,
                  r.item,
                  Mdy(r.start),
                  r.autoGen ? "1" : "0",
                  r.suspended ? "1" : "0",
                  r.metCurr,
                  r.metLast,
                  r.metRollover,
                  r.metRollStart,
                  r.metType,
                  k.num,
                  Mdy(r.routedOn),
                  m.people[r.routedBy].name,
                  std::to_string(r.timesGen),
                  r.parent >= 0 ? m.routines[r.parent].num : "",
                  r.variable ? "1" : "0",
                  r.cat1,
                  r.cat2,
                  r.cat3,
                  "",
                  r.overrideOn ? "1" : "0",
                  oc ? "3" : "",
                  oc ? "1" : "",
                  oc ? "1" : "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  oc ? oc->name : "",
                  oc ? oc->rate : "",
                  oc ? "9100-CONTRACTED" : "",
                  oc ? "0" : "",
                  r.lastMeterDate,
                  r.metPoint,
                  r.phantom ? "Y" : "N",
                  r.project ? "1" : "0",
                  r.lastCount});
    for (const MultiLine& l : r.lines) {
      lines.Add({r.num, l.type, l.item, l.resp, l.cls, l.assignTo, l.ihCostC, l.staffQty,
                 l.contractor, l.rateHR, l.conCostC, l.estTime});
    }
    m.summary.multiItemRoutines += !r.lines.empty();
    m.summary.meterRoutines += !r.metType.empty();
    // A date with a time has a colon, so "12/5/2024" is counted and "12/05/2024 00:00:00" is not.
    m.summary.olderMeterDates +=
        !r.lastMeterDate.empty() && r.lastMeterDate.find(':') == std::string::npos;
    m.summary.cascadingRoutines += r.parent >= 0;
    m.summary.suspendedRoutines += r.suspended;
  }
  m.summary.routines = routines.Rows();
  m.summary.multiItemLines = lines.Rows();

  Inserter fail(db, "FailCode", "FailCode, FailDesc");
  for (const CodeRow& c : FailureCodes()) fail.Add({c.code, c.desc});
  Inserter cause(db, "RCFACode", "RCFACode, RCFADesc");
  for (const CodeRow& c : RootCauseCodes()) cause.Add({c.code, c.desc});
  m.summary.failureCodes = fail.Rows();
  m.summary.rootCauseCodes = cause.Rows();

  // Three of the four routine categories are in use.
  const char* headers[] = {"PLANT AREA", "CRITICALITY", "SHIFT"};
  for (int i = 0; i < 3; ++i) {
    db.Execute("UPDATE tRoutineHdr SET rHeader = ?, rEnabled = '1' WHERE rHdrType = ?",
               {headers[i], std::to_string(i + 1)});
    // An UPDATE that matches no row succeeds silently, so the count is checked. The header rows
    // have to be there already, made with the schema.
    if (db.RecordsAffected() != 1)
      throw std::runtime_error("demo site: the routine category rows are missing");
  }
  // These three tables offer the same texts that BuildRoutines put in the routines' first three
  // categories.
  Inserter look1(db, "tRtLookup1", "tLookup1");
  for (const std::string& a : m.areas) look1.Add({a});
  Inserter look2(db, "tRtLookup2", "tLookup2");
  for (const char* c : kCriticality) look2.Add({c});
  Inserter look3(db, "tRtLookup3", "tLookup3");
  for (const char* s : kShifts) look3.Add({s});

  Inserter approvers(db, "WOApprovers", "UserName");
  approvers.Add({m.Admin().name});
  approvers.Add({m.people[m.planner].name});
  Inserter overrides(db, "OverrideListing", "UserName");
  overrides.Add({m.Admin().name});
  Inserter lists(db, "WorkList", "WL_Name, Scope, Owner");
  // Lists are owned by employee number, whereas the approver and override rows above go by name.
  lists.Add({m.workLists[0], "0", m.Admin().empNo});
  lists.Add({m.workLists[1], "1", m.people[m.planner].empNo});
}

}  // namespace host::demo
