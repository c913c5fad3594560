// Internal to the demo site generator: the seeded random source, day
// arithmetic, the catalogue of made-up names and work, and the model of the
// site that the topic files build (people, equipment, stock, tasks,
// routines) before it is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/demo_site.h"
#include "jet/recordset.h"

namespace jet {
class Database;
}

namespace host::demo {

// splitmix64: small, fast and the same on every platform, unlike the
// standard distributions. Topics draw from their own streams (Fork), so a
// change in one topic leaves the others' data as it was.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number in [0, n); n > 0.
  uint64_t Below(uint64_t n) {
    return static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
  }
  int Range(int lo, int hi) {
    return lo + static_cast<int>(Below(static_cast<uint64_t>(hi - lo + 1)));
  }
  double Real() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Real(double lo, double hi) { return lo + (hi - lo) * Real(); }
  bool Chance(double p) { return Real() < p; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(v.size())];
  }
  template <class T>
  const T& Pick(std::span<const T> v) {
    return v[Below(v.size())];
  }
  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[Below(i)]);
  }
  // An independent stream for a topic or a record.
  Rng Fork(uint64_t topic) const { return Rng(Mix(state_ ^ Mix(topic + 0x51ED27AD))); }

  static uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
  }

 private:
  uint64_t state_;
};

// --- Days: serial day numbers (0 = 30 Dec 1899), as the runtime's dates ---
struct Ymd {
  int y, m, d;
};
Ymd SplitDay(int day);
int DayOf(int y, int m, int d);        // d may exceed the month: clamped to its last day
int WeekdayOf(int day);                // 1 Sunday .. 7 Saturday
std::string Mdy(int day);              // "MM/DD/YYYY"
int ParseMdy(const std::string& mdy);  // a day written by Mdy
// "MM/DD/YYYY hh:mm:ss am/pm", or "DD/MM/YYYY ..." as a workstation with a
// day-first date format logs.
std::string LogTime(int day, int seconds, bool dayFirst = false);
// The day in the short date of the site's workstations, as older versions
// stored a meter's last reading: "12/5/2024" (M/d/yyyy), or "05/12/2024"
// (dd/MM/yyyy) on a day-first site.
std::string ShortDate(int day, bool dayFirst);
std::string SpanTime(int day, int seconds);  // "MM/DD/YYYY HH:MM:SS", 24-hour
std::string MonthDay(int day);               // "MM/DD"
std::string Six(long n);                     // "000123"
std::string Money(double value);             // "12.40"
std::string Plain(double value);             // "12.5", "12", "12.25"

// --- Catalogue (demo_catalog.cpp) ---
struct ComponentKind {
  const char* code;
  const char* desc;
};
struct MachineKind {
  const char* code;
  const char* desc;
  const char* meterUnit;    // the unit its meter counts in
  double usageLo, usageHi;  // meter units per day
  double failLo, failHi;    // breakdowns per year
  std::vector<ComponentKind> components;
  std::vector<const char*> makers;
};
struct LineKind {
  const char* code;
  const char* name;
  std::vector<const char*> machines;  // machine kind codes, one per machine
};
// What a task applies to: a machine kind ("PRESS"), a component of one
// ("PRESS.HYD"), a component of any machine ("*.MTR"), any machine ("*"),
// stock items of a category ("INV:LUBRICANT", "INV:*"), contractors
// ("CON"), or several machines at once ("MULTI").
struct TaskTemplate {
  const char* desc;
  const char* type;
  const char* target;
  int freqType;
  const char* amount;
  int minutes;
  const char* cls;        // employee class, or "" for contracted work
  const char* specialty;  // the contractor's trade when contracted
  const char* priority;
  const char* parts;   // "CATEGORY:qty,CATEGORY:qty"; "-text:qty:cost" for a plain part
  const char* safety;  // a safety template name, or ""
  const char* season;  // "MM/DD-MM/DD" when generation pauses, or ""
  const char* steps;   // work instructions, steps separated by "|"
  bool stopsMachine;   // the work takes the item down
};
struct PartTemplate {
  const char* item;
  const char* desc;
  const char* category;
  double cost;
  const char* uom;
};
struct FailureTemplate {
  const char* kind;       // machine kind code
  const char* component;  // component code, or "" for the machine itself
  const char* desc;
  const char* failCode;
  const char* causes;  // root-cause codes separated by ","
  const char* repair;  // what the technician wrote
  const char* parts;   // as TaskTemplate::parts
  int minutes;
  const char* cls;
};
struct RequestTemplate {
  const char* desc;
  const char* type;
  const char* project;  // project requests only
  int minutes;
  const char* cls;
  const char* details;
};
struct CodeRow {
  const char* code;
  const char* desc;
};
struct SafetyTemplate {
  const char* name;
  const char* details;
};
struct CompanyTemplate {
  const char* name;
  const char* specialty;
};

std::span<const MachineKind> MachineKinds();
std::span<const LineKind> LineKinds();
std::span<const TaskTemplate> TaskTemplates();
std::span<const PartTemplate> PartTemplates();
std::span<const PartTemplate> PlainParts();  // other parts and cost lines
std::span<const FailureTemplate> FailureTemplates();
std::span<const RequestTemplate> RequestTemplates();
std::span<const RequestTemplate> ProjectTemplates();
std::span<const CodeRow> FailureCodes();
std::span<const CodeRow> RootCauseCodes();
std::span<const SafetyTemplate> SafetyTemplates();
std::span<const CompanyTemplate> CompanyTemplates();
std::span<const char* const> FirstNames();
std::span<const char* const> LastNames();
std::span<const char* const> PlantNames();
std::span<const char* const> TownNames();
std::span<const char* const> StreetNames();
std::span<const char* const> PmRemarks();  // activity text of routine work
const MachineKind* FindMachineKind(std::string_view code);

// --- The model ---
struct Scale {
  int plants;
  int otherLinesPerPlant;  // besides the utilities
  int machineRepeat;       // copies of each machine of a line
  int componentsPerMachine;
  int stockItems;
  int contractors;
  int staffFactor;  // employees = 15 x factor
  int tasks;
  int routines;
  int multiItemRoutines;
  int openTarget;
  int closedTarget;
  int runningTimespans;
  int minEachState;  // open orders at least in each state
};
const Scale& ScaleOf(DemoSize size);

struct Person {
  std::string empNo, name, cls, role, rate, phone, email, title;
};
struct Contact {
  std::string name, title, email;
};
struct Company {
  std::string name, vendor, specialty, address, city, state, zip, phone, email, rate;
  std::vector<Contact> contacts;
};
struct Equipment {
  std::string id, desc, parent, costCenter, status, retired, bldg, floor, line, location, serial,
      maker;
  int level = 0;       // 0 plant, 1 line, 2 machine, 3 component
  int kind = -1;       // machine kind of a machine or component
  int component = -1;  // component kind index of a component
  int machine = -1;    // the machine (itself for a machine)
  int plant = 0;
  std::string meter;     // machines with a meter: the meter's name (MetTypes)
  double usage = 0;      // meter units per day
  double meterBase = 0;  // reading at the start of the history
  // The old site's meters not read since the program took the stored form
  // of the date: the day of their last reading (-1: read lately).
  int olderReading = -1;
  double failureRate = 0;
};
struct StockLocation {
  std::string warehouse, bin;
  double onHand = 0;
};
struct StockItem {
  std::string item, desc, category, uom, active, costCenter, stockMeth, expires;
  double cost = 0;
  std::vector<StockLocation> locations;
  double reserved = 0;  // by open orders
};
struct PartLine {
  std::string part, qty, cost;
  int inventoried = 1;  // 1 inventory item, 0 other part, 2 cost line
  int stock = -1;
  double quantity = 0;
};
struct Attachment {
  std::string title, path, pic;
};
struct Task {
  std::string num, desc, type, project, priority, notes, status, resp, cls, assignTo, ihCostC,
      staffQty, ihTax, contractor, rateHR, conCostC, conTax, workInst, freqType, freqAmount,
      meterUnit, suspendWO, suspendStart, suspendEnd, safety, updatedOn, updatedBy, taxOpt, taxMisc,
      multi;
  int minutes = 0;
  int tmpl = 0;
  int assignee = -1;  // person
  int company = -1;
  int interval = 0;  // frequency in days (types 1, 4) or years (type 3)
  int week = 0, weekday = 0, monthDay = 0;
  std::vector<PartLine> parts;
  std::vector<Attachment> attachments;
  std::string docText;  // text of the procedure document, when attached
  std::string bypassCount, bypassTask, bypassMessage;
  bool stopsMachine = false;
};
struct MultiLine {
  std::string type, item, resp, cls, assignTo, ihCostC, staffQty, contractor, rateHR, conCostC,
      estTime;
  int equipment = -1, assignee = -1, company = -1;
};
struct Routine {
  std::string num, type, item;
  int task = 0;
  int equipment = -1, stock = -1, company = -1;
  int created = 0;       // day the routine was set up
  int start = 0;         // RoutStart
  int suspendedOn = -1;  // day it was suspended
  bool autoGen = true, suspended = false, variable = false, phantom = false, project = false;
  bool overrideOn = false;
  int overrideCompany = -1;
  int parent = -1;  // cascading: the parent routine
  std::string metType, metCurr, metLast, metRollover, metRollStart, lastMeterDate, metPoint;
  std::string cat1, cat2, cat3, lastCount;
  int routedOn = 0;
  int routedBy = 0;  // person
  long timesGen = 0;
  std::vector<MultiLine> lines;
};

struct Model {
  const Scale* scale = nullptr;
  bool old = false;       // the old site (DemoSize::Old)
  bool dayFirst = false;  // the site's date order (DemoOptions::dayFirst)
  uint64_t seed = 0;
  int today = 0;
  int nowSecs = 86399;   // the seconds of today gone by when the site is made
  int historyStart = 0;  // first day of the two years of history
  std::filesystem::path docsFolder;
  std::string companyName, companyDomain;
  std::vector<std::string> costCenters, warehouses, units, noDays, areas;
  std::vector<std::pair<std::string, std::string>> opStatus;  // name, OpState
  std::vector<std::string> classes;
  std::vector<Person> people;
  std::vector<Company> companies;
  std::vector<Equipment> equipment;
  std::vector<StockItem> stock;
  std::vector<Task> tasks;
  std::vector<Routine> routines;
  std::vector<std::string> projects, taskTypes, meters, workLists;
  int admin = 0, planner = 1;  // people
  DemoSummary summary;

  bool IsWorkDay(int day) const;
  int PriorWorkDay(int day) const;
  const Person& Admin() const { return people[admin]; }
  // The people of a class who do the work (not read-only).
  std::vector<int> Workers(std::string_view cls) const;
};

// demo_old.cpp: the old site's odd values, each step run after the topic
// whose model it changes (names before the tasks copy them, and so on), and
// what only the written files can hold (Nulls, waiting reservations, stock
// below what is reserved) before they are committed.
void AgeNames(Model& m);     // after BuildStock
void AgeTasks(Model& m);     // after BuildTasks
void AgeRoutines(Model& m);  // after BuildRoutines, before ScheduleWork reads the meters
void AgeFiles(Model& m, jet::Database& tasks, jet::Database& history, jet::Database& inventory);
// One of the odd kinds of part lines (blank or padded part, blank quantity,
// "·" and "|"), `kind` taken modulo their number; the tasks' lines and, by
// the writer, those of the open orders. False when the lines have none
// that kind can change (no inventory line, say).
bool AgePartLines(std::vector<PartLine>& parts, size_t kind);
// One of the odd kinds of texts of a task or order ("`", "·", "|",
// non-Latin letters in its description, instructions or notes).
void AgeTexts(std::string& desc, std::string& instructions, std::string& notes, size_t kind);

// Inserts rows into one table through one prepared statement.
class Inserter {
 public:
  Inserter(jet::Database& db, std::string_view table, std::string_view columns);
  void Add(const jet::Params& values);
  long Rows() const { return rows_; }

 private:
  jet::Database& db_;
  std::string sql_;
  size_t count_ = 0;
  long rows_ = 0;
};

// The average hourly rate of a class's people, rounded to the cent; none
// when nobody is of that class.
std::optional<double> ClassWage(const Model& m, const std::string& cls);
// A contractor of that trade (any service contractor when none has it).
int PickCompany(const Model& m, std::string_view specialty, Rng& rng);
// The parts a catalogue entry lists: "CATEGORY:qty" takes a stock item of
// that category, "-TEXT:qty:cost" is a plain part.
std::vector<PartLine> TemplateParts(const Model& m, std::string_view spec, Rng& rng);

// One work order of the simulated two years (or one still open), before
// its rows are made.
enum class JobKind : uint8_t { Routine, Failure, Request, Project };
inline constexpr int kOpen = 1 << 30;  // close day of an open order
struct Job {
  int gen = 0;         // generated or requested
  int due = 0;         // due day
  int close = kOpen;   // closed or skipped on; kOpen while open
  int routine = -1;    // routine orders
  int equipment = -1;  // requests: the item
  int tmpl = -1;       // requests: the catalogue entry
  double meter = -1;   // meter orders: the reading at posting
  uint64_t seed = 0;   // the order's own random stream
  JobKind kind = JobKind::Routine;
  bool skipped = false;
  // Open orders only.
  bool approval = false;
  char status = 0;  // wStat letter, 0 when never set
  char ts = 'N';    // TSActive
  int workList = -1;
  int schedule = -1;  // ScheduleDate
  bool Open() const { return close == kOpen; }
  bool Request() const { return kind != JobKind::Routine; }
};

// demo_schedule.cpp: two years of work: the routines' occurrences (moving
// their dates, counters and meters on) and the requests, with the states
// of the orders still open, in work-order number order.
std::vector<Job> ScheduleWork(Model& m, Rng rng);

// --- The topics, in the order the generator runs them ---
void BuildPeople(Model& m, Rng rng);     // demo_people.cpp: employees, classes, contractors
void BuildEquipment(Model& m, Rng rng);  // demo_assets.cpp
void BuildStock(Model& m, Rng rng);      // demo_assets.cpp
void BuildTasks(Model& m, Rng rng);      // demo_tasks.cpp
void BuildRoutines(Model& m, Rng rng);   // demo_tasks.cpp
// demo_workorders.cpp: the rows of the orders: open orders with their parts,
// attachments, log and item lines, history with its parts, attachments and
// log, and the stock reservations of open orders. Numbers start at `first`.
void WriteWorkOrders(Model& m, const std::vector<Job>& jobs, long first, jet::Database& tasks,
                     jet::Database& history, jet::Database& inventory);
void WriteTasks(Model& m, jet::Database& tasks);  // tasks, routines, lookups, counters
void WriteEquipment(Model& m, jet::Database& equipment);
void WriteStock(Model& m, jet::Database& inventory);
void WriteContacts(Model& m, jet::Database& contacts);
void WriteUsers(Model& m, jet::Database& users, jet::Database& sites);
void WriteParameters(Model& m, jet::Database& parameters);
// The profile's text for a site in `folder` (demo_people.cpp).
std::string ProfileText(const Model& m, const std::filesystem::path& folder, Rng rng);

}  // namespace host::demo
