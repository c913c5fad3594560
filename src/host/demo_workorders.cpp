// The rows of the demo site's work orders, written as the program writes
// them: generated orders copy their routine's task, assignment, parts,
// attachments and item lines; requests carry "N/A" for routine, task and
// frequency; the activity log has its creation record, work entries and
// downtime timespans, and each order's totals and activity text follow from
// its log rows. Closed orders are in history with their closing date,
// closer and wages; a closed multi-item order is filed once per item.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unordered_map>

#include "host/demo_model.h"
#include "jet/database.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace host::demo {

namespace {

// The order of these 37 names is a contract with Shared(), which returns its values by position. A
// column added, dropped or moved here needs the same change there, or values land in the wrong
// columns of both OpenWO and WOC.
constexpr std::string_view kShared =
    "WONum, DueOn, RoutNum, RoutType, RoutItem, WOGenDate, PerComp, TaskNum, TaskDesc, TaskType, "
    "Project, Priority, EstTime, TaskNotes, TaskStatus, Resp, Class, AssignTo, IHCostC, StaffQty, "
    "IHTax, Contractor, RateHR, ConCostC, ConTax, WorkInst, FreqType, FreqAmount, MeterUnit, "
    "SuspendWO, SuspendStart, SuspendEnd, SafetyInst, AuditTrail, ReqBy, ReqExt, CmpMin";
// Both log tables, Ind_Audit and cAudit, take this list, and Log() supplies its eleven values in
// the same order.
constexpr std::string_view kLogColumns =
    "WONum, AccountID, LogDate, CmpMin, Downtime, AuditTrail, TimeMark, TimeSpan, miRoutItem, "
    "miRoutType, miResp";

// One entry of an order's activity log. The constructor lets rows be pushed as brace lists of six
// to eight values; the item fields and dayFirst are set afterwards, where they apply. The order of
// a log vector is its order in time: CloseWork and OpenWork time a new row from the last one, and
// Trail and UpToNow rely on the order too.
struct LogRow {
  LogRow(std::string account, int day, int secs, int worked, int down, std::string text,
         std::string mark = {}, std::string span = {})
      : account(std::move(account)),
        day(day),
        secs(secs),
        worked(worked),
        down(down),
        text(std::move(text)),
        mark(std::move(mark)),
        span(std::move(span)) {}
  std::string account;
  // The day is a day number on the same scale as Model::today, and secs counts from midnight, 0 to
  // 86399.
  int day = 0, secs = 0;
  // Both are minutes, unlike secs.
  int worked = 0, down = 0;
  std::string text, mark, span;
  std::string miItem, miType, miResp;  // entries on one item of a multi-item order
  bool dayFirst = false;               // logged by a day-first workstation
};

// One order's values, before they become a row of OpenWO or WOC.
struct Order {
  // The fields are text because they go into the row as they stand. Those without a default stay
  // empty text, not Null, when nothing fills them.
  std::string num, due, routNum, routType, routItem, genDate,
      perComp = "0", taskNum, taskDesc, taskType, project, priority, estTime, taskNotes,
      taskStatus = "0", resp, cls, assignTo, ihCostC, staffQty, ihTax, contractor, rateHR, conCostC,
      conTax, workInst, freqType, freqAmount, meterUnit, suspendWO, suspendStart, suspendEnd,
      safetyInst, auditTrail, reqBy, reqExt, cmpMin = "0";
  std::string rVariable = "0", reqApproval = "0", downtime = "0", taxOpt = "3", taxMisc = "1", cat1,
              cat2, cat3, rtOR = "0", failCode, rcfaCode, nwoProj = "0";
  // These two are variants because an open request holds Null here, while other orders hold a
  // text, possibly empty.
  vb::Variant scheduleDate = std::string(), meterPost = std::string();
  // An index into the model's people. At -1, as on contracted orders, the log entries are put
  // under the planner instead.
  int assignee = -1;   // who does the work
  int requester = -1;  // requests: who asked
  std::vector<LogRow> logs;
  std::vector<PartLine> parts;
  std::vector<Attachment> attachments;
};

std::string Sentence(const std::string& s) {
  std::string out = vb::LCase(s);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

// Rounds to the nearest five minutes and gives at least 5: 12 becomes 10, 13 becomes 15, and 1
// would round to 0 but becomes 5.
int RoundTo5(double minutes) {
  return std::max(5, static_cast<int>(std::lround(minutes / 5)) * 5);
}

// A moment of the day shift (or now and then of the late shift), in seconds.
int ShiftTime(Rng& rng) {
  // Four times in five the moment lies from 7:00 up to 15:00, otherwise from 15:00 up to 23:00, so
  // it does not run past midnight.
  const int start = rng.Chance(0.8) ? 7 * 3600 : 15 * 3600;
  return start + static_cast<int>(rng.Below(8 * 3600));
}

// Turns jobs into rows, one Write() per job. An order is first built in memory by Routine or
// Request, then gets its log from OpenWork or CloseWork, then has its times limited by UpToNow,
// and only then is written by WriteOpen or WriteHistory. One writer must serve the whole run,
// because the aging counters carry on from order to order.
class Writer {
 public:
  Writer(Model& m, jet::Database& tasks, jet::Database& history, jet::Database& inventory);
  void Write(const Job& j, long number);

 private:
  Order Routine(const Job& j, Rng& rng);
  Order Request(const Job& j, Rng& rng);
  void CloseWork(const Job& j, Order& o, Rng& rng);
  void OpenWork(const Job& j, Order& o, Rng& rng);
  void UpToNow(std::vector<LogRow>& logs) const;
  void Totals(Order& o, const std::vector<const LogRow*>& rows) const;
  std::string Trail(const std::vector<const LogRow*>& rows) const;
  std::string Name(const std::string& account) const;
  std::string ClassWage(const std::string& cls) const;
  std::string IndWage(const std::string& resp, const std::string& assignTo) const;
  void WriteOpen(const Job& j, Order& o);
  void AgeOpen(Order& o);
  void WriteHistory(const Job& j, Order& o, Rng& rng);
  void Log(Inserter& into, const std::string& num, const LogRow& l, bool history);
  int Worker(const std::string& cls, Rng& rng) const;

  // Not only read: the writers add to its summary, and open orders raise the reserved quantity of
  // its stock items.
  Model& m_;
  // Both map to an index into m_.people. Log rows name people by employee number, orders by name,
  // and the names are keyed in upper case.
  std::unordered_map<std::string, int> byEmpNo_, byName_;
  // Worked out once in the constructor, as each history row asks for a wage.
  std::map<std::string, double> classWage_;
  std::vector<int> supervisors_;  // the production supervisors, who ask for work
  // These six lines of tables go to three databases: open orders to tasks, closed ones to history,
  // and held stock to inventory.
  Inserter openWO_, woParts_, woAttach_, indAudit_, oMulti_;
  Inserter woc_, cParts_, cAttach_, cAudit_;
  Inserter reserved_;
  // The old site: the order's closing entry was logged day-first; the
  // kinds of odd lines and the contractors given to open orders so far.
  bool closedDayFirst_ = false;
  // Slot 0 counts for orders with no approval pending and slot 1 for those awaiting it, so each
  // group gets its own even spread of odd rows.
  size_t agedLines_[2] = {}, agedTexts_[2] = {}, agedRequests_[2] = {}, agedContracts_[2] = {};
};

Writer::Writer(Model& m, jet::Database& tasks, jet::Database& history, jet::Database& inventory)
    : m_(m),
      openWO_(tasks, "OpenWO",
              std::string(kShared) +
                  ", RVariable, ReqApproval, Downtime, TaxOpt, TaxMisc, rCat1, rCat2, rCat3, "
                  "rCat4, RtOR, wStat, wUser, wDate, FailCode, RCFACode, ScheduleDate, TSActive, "
                  "MeterPost, WorkList, NWOProj"),
      woParts_(tasks, "WOParts", "WONum, TaskNum, Part, PartQty, PartCost, Inventoried"),
      woAttach_(tasks, "WOAttach", "WONum, TaskNum, AttachTitle, AttachPath, AttachPic"),
      indAudit_(tasks, "Ind_Audit", kLogColumns),
      oMulti_(tasks, "oMultiItem",
              "miWONum, miRoutNum, miRoutType, miRoutItem, miResp, miClass, miAssignTo, "
              "miIHCostC, miStaffQty, miContractor, miRateHR, miConCostC, miEstTime"),
      woc_(history, "WOC",
           std::string(kShared) +
               ", CloseType, CloseDate, ClosedBy, ClassWage, IndWage, RVariable, ReqApproval, "
               "Downtime, TaxOpt, TaxMisc, rCat1, rCat2, rCat3, rCat4, RtOR, FailCode, RCFACode, "
               "ScheduleDate, MeterPost, NWOProj"),
      cParts_(history, "cParts", "WONum, TaskNum, Part, PartQty, PartCost, Inventoried"),
      cAttach_(history, "cAttach", "WONum, TaskNum, AttachTitle, AttachPath, AttachPic"),
      cAudit_(history, "cAudit", kLogColumns),
      reserved_(inventory, "Reserved", "WONum, Item, Qty, ReservedOn, ReservedBy") {
  for (size_t i = 0; i < m.people.size(); ++i) {
    // If two people shared a number or a name, the later one would win.
    byEmpNo_[m.people[i].empNo] = static_cast<int>(i);
    byName_[vb::UCase(m.people[i].name)] = static_cast<int>(i);
    if (m.people[i].title == "Production Supervisor") supervisors_.push_back(static_cast<int>(i));
  }
  for (const std::string& cls : m.classes) {
    // A class for which no wage comes back is left out of the map, which Writer::ClassWage then
    // reports as "0.00".
    if (const std::optional<double> wage = demo::ClassWage(m, cls)) classWage_[cls] = *wage;
  }
}

// Draws one of the people of the class, or falls back to the planner when the class has none, so
// the result can be used as an index. The fallback draws nothing from rng.
int Writer::Worker(const std::string& cls, Rng& rng) const {
  const std::vector<int> workers = m_.Workers(cls);
  return workers.empty() ? m_.planner : rng.Pick(workers);
}

// An account that is no employee number is shown with two asterisks. Creation records of generated
// orders are logged under "SYSTEM", which becomes "SYSTEM**" unless a person has that number.
std::string Writer::Name(const std::string& account) const {
  auto it = byEmpNo_.find(account);
  return it == byEmpNo_.end() ? account + "**" : m_.people[it->second].name;
}

// As the history transfer finds them: the class's average wage, the
// assignee's own rate, or a single blank.
std::string Writer::ClassWage(const std::string& cls) const {
  // The blank means that no class applies, while "0.00" means that the class is named but has no
  // known wage.
  if (cls.empty() || cls == "NONE") return " ";
  auto it = classWage_.find(cls);
  return it == classWage_.end() ? "0.00" : Money(it->second);
}

std::string Writer::IndWage(const std::string& resp, const std::string& assignTo) const {
  // Only work with resp "0" has a person's rate. Contracted work, and an assignee who is blank or
  // not among the people, give the single blank.
  if (resp != "0") return " ";
  auto it = byName_.find(vb::UCase(assignTo));
  return it == byName_.end() ? " " : m_.people[it->second].rate;
}

// The activity text of an order: newest entry first, each headed by who,
// when, time worked and downtime.
std::string Writer::Trail(const std::vector<const LogRow*>& rows) const {
  std::string out;
  // Rows come in oldest first, so they are walked backwards. An entry with 95 minutes worked and
  // 10 down is headed "(TW: 1H 35M, DT: 0H, 10M)". The time is formatted with the row's own
  // dayFirst, as in Log(), so the text and the log row agree.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const LogRow& l = **it;
    out += "[" + Name(l.account) + " - " + LogTime(l.day, l.secs, l.dayFirst) +
           " (TW: " + std::to_string(l.worked / 60) + "H " + std::to_string(l.worked % 60) +
           "M, DT: " + std::to_string(l.down / 60) + "H, " + std::to_string(l.down % 60) +
           "M)]: \r\n" + l.text + "\r\n\r\n";
  }
  return out;
}

// Sums the minutes of the given rows and sets the percentage complete from them: 45 minutes worked
// on an estimate of 60 give "75", and 90 give "150", as there is no cap at 100. An estimate that
// is empty, zero or not a number gives "0" and avoids the division.
void Writer::Totals(Order& o, const std::vector<const LogRow*>& rows) const {
  int worked = 0, down = 0;
  for (const LogRow* l : rows) {
    worked += l->worked;
    down += l->down;
  }
  o.cmpMin = std::to_string(worked);
  o.downtime = std::to_string(down);
  const int est = std::atoi(o.estTime.c_str());
  o.perComp = est > 0 ? std::to_string(std::lround(100.0 * worked / est)) : "0";
}

// Builds a generated order from its routine and the routine's task. The result has no number or
// due date yet; Write() fills those in.
Order Writer::Routine(const Job& j, Rng& rng) {
  const host::demo::Routine& r = m_.routines[j.routine];
  const Task& k = m_.tasks[r.task];
  Order o;
  o.routNum = r.num;
  o.routType = r.type;
  o.routItem = r.item;
  o.genDate = Mdy(j.gen);
  o.taskNum = k.num;
  o.taskDesc = k.desc;
  o.taskType = k.type;
  o.project = k.project;
  o.priority = k.priority;
  o.estTime = std::to_string(k.minutes);
  o.taskNotes = k.notes;
  o.taskStatus = k.status;
  // An override puts the routine's company in place of the whole assignment of the task. Class,
  // assignee name and staff stay empty and taxOpt keeps its default, so nothing of the task's own
  // assignment shows through.
  if (r.overrideOn) {
    const Company& c = m_.companies[r.overrideCompany];
    o.resp = "1";
    o.contractor = c.name;
    o.rateHR = c.rate;
    o.conCostC = "9100-CONTRACTED";
    o.conTax = "0";
    o.rtOR = "1";
  } else {
    o.resp = k.resp;
    o.cls = k.cls;
    o.assignTo = k.assignTo;
    o.ihCostC = k.ihCostC;
    o.staffQty = k.staffQty;
    o.ihTax = k.ihTax;
    o.contractor = k.contractor;
    o.rateHR = k.rateHR;
    o.conCostC = k.conCostC;
    o.conTax = k.conTax;
    o.taxOpt = k.taxOpt;
    // The task's fixed person comes first, otherwise someone of its class is drawn. Only the index
    // is set: assignTo keeps the task's text even when the worker was drawn.
    if (k.resp == "0") o.assignee = k.assignee >= 0 ? k.assignee : Worker(k.cls, rng);
  }
  o.workInst = k.workInst;
  o.freqType = k.freqType;
  o.freqAmount = k.freqAmount;
  o.meterUnit = k.meterUnit;
  o.suspendWO = k.suspendWO;
  o.suspendStart = k.suspendStart;
  o.suspendEnd = k.suspendEnd;
  o.safetyInst = k.safety;
  o.reqBy = "SYSTEM";
  o.reqExt = "N/A";
  o.rVariable = r.variable ? "1" : "0";
  o.cat1 = r.cat1;
  o.cat2 = r.cat2;
  o.cat3 = r.cat3;
  o.nwoProj = r.project ? "1" : "0";
  // A negative meter means the job has no reading, and the field then stays an empty text.
  if (j.meter >= 0) o.meterPost = Plain(j.meter);
  o.parts = k.parts;
  o.attachments = k.attachments;
  // The creation record falls between 5:00 and 5:30, ahead of the earliest shift time of 7:00, so
  // work logged on the same day comes after it.
  o.logs.push_back(
      {"SYSTEM", j.gen, 5 * 3600 + static_cast<int>(rng.Below(1800)), 0, 0, "CREATION RECORD"});
  return o;
}

// Builds a request from its equipment and a template. It leaves two log rows, the creation record
// and the text of the request, so an open request reaches WriteOpen with enough rows to get its
// totals and activity text at once.
Order Writer::Request(const Job& j, Rng& rng) {
  const Equipment& eq = m_.equipment[j.equipment];
  Order o;
  o.routNum = o.taskNum = "N/A";
  o.freqType = o.freqAmount = o.meterUnit = o.suspendWO = o.suspendStart = o.suspendEnd = "N/A";
  o.routType = "EQUIPMENT";
  o.routItem = eq.id;
  // Requests carry a leading blank before the generation date, which generated orders do not.
  o.genDate = " " + Mdy(j.gen);
  o.resp = "0";
  o.ihCostC = eq.costCenter;
  o.staffQty = "1";
  o.ihTax = "0";
  o.reqApproval = j.approval ? "1" : "0";
  // The request save writes neither of these.
  if (j.Open()) o.scheduleDate = o.meterPost = vb::Null;
  if (j.kind == JobKind::Failure) {
    const FailureTemplate& f = FailureTemplates()[j.tmpl];
    o.taskDesc = f.desc;
    const int days = j.due - j.gen;
    o.taskType = days == 0 ? "BREAKDOWN" : "CORRECTIVE";
    // The due date decides type and priority: due the same day is a breakdown and an emergency,
    // one or two days on is high, and three or more is normal.
    o.priority = days == 0 ? "(1) EMERGENCY" : days <= 2 ? "(2) HIGH" : "(3) NORMAL";
    o.estTime = std::to_string(f.minutes);
    o.cls = f.cls;
    o.workInst = "Reported by production: " + Sentence(f.desc) + ".";
    o.safetyInst = SafetyTemplates()[0].details;
    o.parts = TemplateParts(m_, f.parts, rng);
  } else {
    const RequestTemplate& t =
        j.kind == JobKind::Project ? ProjectTemplates()[j.tmpl] : RequestTemplates()[j.tmpl];
    o.taskDesc = t.desc;
    o.taskType = t.type;
    o.project = t.project;
    // A project is normal without a draw, because the test on the kind comes first. Other requests
    // are normal in 60% of cases and low in the rest.
    o.priority = j.kind == JobKind::Project || rng.Chance(0.6) ? "(3) NORMAL" : "(4) LOW";
    o.estTime = std::to_string(t.minutes);
    o.cls = t.cls;
    o.workInst = t.details;
    if (j.kind == JobKind::Project) o.nwoProj = "1";
  }
  o.assignee = Worker(o.cls, rng);
  // One request in five names no assignee. The index stays set, so its work is still logged under
  // the drawn worker, while the individual wage in history comes out blank.
  if (rng.Chance(0.8)) o.assignTo = vb::UCase(m_.people[o.assignee].name);
  // Requests come from the production supervisors and from the crew.
  o.requester = rng.Chance(0.5) && !supervisors_.empty()
                    ? rng.Pick(supervisors_)
                    : static_cast<int>(rng.Below(m_.people.size()));
  const Person& who = m_.people[o.requester];
  o.reqBy = vb::UCase(who.name);
  o.reqExt = who.phone;
  const int at = 6 * 3600 + static_cast<int>(rng.Below(16 * 3600));
  o.logs.push_back({who.empNo, j.gen, at, 0, 0, "CREATION RECORD"});
  // The save follows the creation record by one to three seconds, which keeps the two rows in
  // order.
  o.logs.push_back({who.empNo, j.gen, at + 1 + static_cast<int>(rng.Below(3)), 0, 0, o.workInst});
  return o;
}

// The work that closed the order: its log entries, codes and closer.
void Writer::CloseWork(const Job& j, Order& o, Rng& rng) {
  // The estimate is raised to at least 5 so that an empty or zero one still gives some work to
  // share out.
  const int est = std::max(5, std::atoi(o.estTime.c_str()));
  const int worker = o.assignee >= 0 ? o.assignee : m_.planner;
  const std::string& account = m_.people[worker].empNo;
  // A copy, not a reference, because the rows pushed below may move the vector's storage.
  const LogRow first = o.logs.back();
  auto after = [&](int day, int secs) {  // a moment after the last row
    const LogRow& last = o.logs.back();
    // A time that is not later than the last row is moved to that row's day, one minute to about
    // an hour after it, and no further than the last second of that day. With the last row at
    // 10:00, a draw of 9:00 on the same day becomes some moment from 10:01 on.
    if (day < last.day || (day == last.day && secs <= last.secs)) {
      day = last.day;
      secs = std::min(86399, last.secs + 60 + static_cast<int>(rng.Below(3600)));
    }
    return std::pair{day, secs};
  };
  if (j.kind == JobKind::Routine) {
    const host::demo::Routine& r = m_.routines[j.routine];
    const Task& k = m_.tasks[r.task];
    if (!r.lines.empty()) return;  // filed item by item, see WriteHistory
    const int total = RoundTo5(est * rng.Real(0.6, 1.5));
    // This gives one entry in 70% of cases, two in 24% and three in 6%.
    const int entries = rng.Chance(0.7) ? 1 : rng.Chance(0.8) ? 2 : 3;
    int left = total;
    for (int e = 0; e < entries; ++e) {
      // The entries fall on successive days that end on the closing day. Three entries closing on
      // day 10 fall on days 8, 9 and 10, but none is put before the day of the creation record.
      const int day = std::max(first.day, j.close - (entries - 1 - e));
      const auto [d, s] = after(day, ShiftTime(rng));
      // The last entry takes what is left, so the entries add up to the total. With 60 minutes and
      // a draw of 0.5, both of two entries get 30.
      const int worked = e + 1 == entries ? left : RoundTo5(left * rng.Real(0.3, 0.6));
      left -= worked;
      // Downtime counts only for tasks that stop the machine on an equipment routine, and it then
      // equals the time worked.
      const bool down = k.stopsMachine && r.type == "EQUIPMENT" && rng.Chance(0.7);
      const std::string text =
          o.resp == "1"
              ? "Contractor " + Sentence(o.contractor) + " did the work. Service report filed."
          : e + 1 == entries ? std::string(PmRemarks()[rng.Below(PmRemarks().size())])
                             : "Started the work, to be continued.";
      o.logs.push_back({account, d, s, worked, down ? worked : 0, text});
    }
    if (rng.Chance(0.05) && r.type == "EQUIPMENT") {
      o.failCode = "WEAR";
      o.rcfaCode = rng.Chance(0.5) ? "AGE" : "PM";
    }
  } else if (j.kind == JobKind::Failure) {
    const FailureTemplate& f = FailureTemplates()[j.tmpl];
    const int worked = RoundTo5(f.minutes * rng.Real(0.5, 1.6));
    // Work starts 5 to 40 minutes after the request was saved. The cap at 86000 leaves some
    // seconds of the day for the closing row.
    const int start = std::min(86000, first.secs + 300 + static_cast<int>(rng.Below(2100)));
    const int days = j.close - j.gen;
    // A timespan is used only when the repair closed on the day of the request or the next. It
    // takes two rows, and the closing one carries the work and the downtime.
    if (days <= 1 && rng.Chance(0.6)) {
      // A downtime timespan from the stop to the restart.
      const int end = days == 0
                          ? std::min(86399, start + worked * 60 + static_cast<int>(rng.Below(3600)))
                          : ShiftTime(rng);
      o.logs.push_back({account, j.gen, start, 0, 0, "Machine stopped, downtime timespan started.",
                        "_START1", SpanTime(j.gen, start)});
      // The closing time is taken after the start row has been pushed, so it is checked against
      // the start mark. The minutes below must use the adjusted d and s, not end.
      const auto [d, s] = after(j.close, end);
      // Whole minutes between the two marks, seconds dropped.
      const int spanMinutes = (d - j.gen) * 1440 + s / 60 - start / 60;
      o.logs.push_back({account, d, s, worked, spanMinutes, f.repair, "_END1", SpanTime(d, s)});
    } else {
      const auto [d, s] = after(j.close, ShiftTime(rng));
      // Without a timespan the downtime is only an estimate, half to one and a half times the
      // work.
      o.logs.push_back({account, d, s, worked, RoundTo5(worked * rng.Real(0.5, 1.5)), f.repair});
    }
    o.failCode = f.failCode;
    const std::vector<std::string> causes = vb::Split(f.causes, ",");
    // The template lists its possible causes separated by commas. Nine times in ten one of them is
    // taken.
    o.rcfaCode = rng.Chance(0.9) ? rng.Pick(causes) : "UNKNOWN";
  } else {
    const int entries = j.kind == JobKind::Project ? rng.Range(2, 4) : 1;
    const int total = RoundTo5(est * rng.Real(0.7, 1.4));
    int left = total;
    for (int e = 0; e < entries; ++e) {
      // Spreads the entries evenly from generation to closing, with the last on the closing day.
      // Generated on day 100 and closed on day 110, three entries fall on days 103, 106 and 110.
      const int day = j.gen + (j.close - j.gen) * (e + 1) / entries;
      const auto [d, s] = after(day, ShiftTime(rng));
      // The earlier entries take equal rounded shares and the last takes the rest: 100 minutes
      // over three entries give 35, 35 and 30. Rounding up can use up a small total early, so left
      // is held at zero and the last entry then shows no time.
      const int worked = e + 1 == entries ? left : RoundTo5(total / entries);
      left = std::max(0, left - worked);
      const std::string text =
          e + 1 == entries ? "Completed as requested." : "Work in progress, materials ordered.";
      o.logs.push_back({account, d, s, worked, 0, text});
    }
  }
}

// The work done so far on an order still open, as its state says.
void Writer::OpenWork(const Job& j, Order& o, Rng& rng) {
  const int worker = o.assignee >= 0 ? o.assignee : m_.planner;
  const std::string& account = m_.people[worker].empNo;
  const int start = std::min(86000, o.logs.back().secs + 300 + static_cast<int>(rng.Below(1800)));
  // A running timespan has a start row and no end row. It is logged before the test on the status,
  // so an order can have one without any work entry.
  if (j.ts == 'Y') {
    o.logs.push_back({account, j.gen, start, 0, 0, "Machine stopped, downtime timespan started.",
                      "START", SpanTime(j.gen, start)});
  }
  const bool started = j.status == '>' || j.status == 'F' || j.status == 'W' || j.status == 'H' ||
                       j.status == 'C' || j.status == 'M';
  // Orders with another status or none, and those awaiting approval, have no work logged.
  if (!started || j.approval) return;
  const int est = std::max(5, std::atoi(o.estTime.c_str()));
  // Work on an older order begins within two days of generation but no later than yesterday. If
  // today is day 200, an order of day 199 can only get day 199. An order generated today gets
  // today.
  const int day =
      j.gen < m_.today ? std::min(m_.today - 1, j.gen + static_cast<int>(rng.Below(3))) : j.gen;
  int secs = day == m_.today ? 6 * 3600 + static_cast<int>(rng.Below(3600)) : ShiftTime(rng);
  // On the same day the draw may fall before the creation record or the start mark, so the entry
  // is moved two minutes past the last row.
  if (day == o.logs.back().day && secs <= o.logs.back().secs)
    secs = std::min(86399, o.logs.back().secs + 120);
  const bool finished = j.status == 'F';
  // Finished work comes to 80 to 130% of the estimate, work in progress to 20 to 70%, and Totals
  // later derives the percentage from this.
  const int worked = RoundTo5(est * (finished ? rng.Real(0.8, 1.3) : rng.Real(0.2, 0.7)));
  const char* text = finished          ? "Work finished, waiting for sign-off."
                     : j.status == 'W' ? "Started, waiting for parts."
                     : j.status == 'H' ? "Started, on hold until the machine is released."
                                       : "Work started.";
  LogRow l{account, day, secs, worked, 0, text};
  const host::demo::Routine* r = j.kind == JobKind::Routine ? &m_.routines[j.routine] : nullptr;
  // Work on a multi-item order is logged against one of its items, drawn at random, and the text
  // is headed by that item.
  if (r && !r->lines.empty()) {
    const MultiLine& line = r->lines[rng.Below(r->lines.size())];
    l.miItem = line.item;
    l.miType = line.type;
    l.miResp = line.resp;
    l.text = line.item + ": " + l.text;
  }
  o.logs.push_back(std::move(l));
}

// Moments are drawn over the whole day. An order whose entries of today
// reach past the moment the site is made has them drawn into the part of
// the day gone by, in their order, a second apart at least where there is
// room; a timespan's mark moves with its entry.
void Writer::UpToNow(std::vector<LogRow>& logs) const {
  const auto today = [this](const LogRow& l) { return l.day == m_.today; };
  const bool ahead = std::any_of(logs.begin(), logs.end(),
                                 [&](const LogRow& l) { return today(l) && l.secs > m_.nowSecs; });
  // If no entry of today lies ahead of now, the times stay exactly as drawn.
  if (!ahead) return;
  int previous = -1;
  for (LogRow& l : logs) {
    if (!today(l)) continue;
    // Scales the whole day onto the part gone by: with now at 12:00, an entry at 18:00 moves to
    // 9:00. The product can exceed 32 bits, hence int64_t. Taking at least previous + 1 keeps
    // entries apart that would scale to the same second.
    l.secs = std::max(previous + 1, static_cast<int>(int64_t{l.secs} * (m_.nowSecs + 1) / 86400));
    previous = l.secs;
  }
  int latest = m_.nowSecs;
  for (auto l = logs.rbegin(); l != logs.rend(); ++l) {
    if (!today(*l)) continue;
    // The second pass runs backwards because that spacing may have pushed the last rows past now.
    // Each row is held at least a second before the one after it, until zero is reached and the
    // remaining rows share it.
    l->secs = std::clamp(l->secs, 0, std::max(0, latest));
    latest = l->secs - 1;
    if (!l->span.empty()) l->span = SpanTime(l->day, l->secs);
  }
}

void Writer::Log(Inserter& into, const std::string& num, const LogRow& l, bool history) {
  // Rows that carry no item hold Null there, and an empty text once filed.
  const vb::Variant none = history ? vb::Variant(std::string()) : vb::Variant(vb::Null);
  const bool item = !l.miItem.empty();
  // The values must follow kLogColumns. The order number is passed in rather than taken from the
  // row, since the row does not know its order.
  into.Add({num, l.account, LogTime(l.day, l.secs, l.dayFirst), std::to_string(l.worked),
            std::to_string(l.down), l.text, l.mark, l.span, item ? vb::Variant(l.miItem) : none,
            item ? vb::Variant(l.miType) : none, item ? vb::Variant(l.miResp) : none});
}

// Gives the values for kShared in its exact order. Callers append the columns special to their
// table, so auditTrail, cmpMin and the other fields must be final before this call.
jet::Params Shared(const Order& o) {
  return {o.num,          o.due,        o.routNum,    o.routType,   o.routItem,  o.genDate,
          o.perComp,      o.taskNum,    o.taskDesc,   o.taskType,   o.project,   o.priority,
          o.estTime,      o.taskNotes,  o.taskStatus, o.resp,       o.cls,       o.assignTo,
          o.ihCostC,      o.staffQty,   o.ihTax,      o.contractor, o.rateHR,    o.conCostC,
          o.conTax,       o.workInst,   o.freqType,   o.freqAmount, o.meterUnit, o.suspendWO,
          o.suspendStart, o.suspendEnd, o.safetyInst, o.auditTrail, o.reqBy,     o.reqExt,
          o.cmpMin};
}

// The old site: the open orders' own odd lines and texts, and contracted
// orders (every third request too) with the renamed contractors, some
// without a cost centre.
void Writer::AgeOpen(Order& o) {
  // Orders of the queue and orders awaiting approval take turns apart.
  const size_t q = o.reqApproval == "0" ? 0 : 1;
  // The running count goes in, and what the call returns is added to it, so the next order carries
  // on from there.
  agedLines_[q] += AgePartLines(o.parts, agedLines_[q]);
  AgeTexts(o.taskDesc, o.workInst, o.taskNotes, agedTexts_[q]++);
  // Only requests move this counter, as generated orders have "SYSTEM" as requester. The first,
  // fourth, seventh and so on of each group become contracted and lose their class and assignee.
  if (o.reqBy != "SYSTEM" && o.resp == "0" && agedRequests_[q]++ % 3 == 0) {
    o.resp = "1";
    o.cls.clear();
    o.assignTo.clear();
    o.staffQty = "0";
    o.conCostC = "9100-CONTRACTED";
    o.conTax = "0";
  }
  if (o.resp == "1" && m_.companies.size() > 5) {
    const size_t k = agedContracts_[q]++;
    // Goes round companies 1 to 5 and leaves out company 0, hence the check for more than five.
    // The cost centre is emptied for k = 0, 3, 6 and so on. Generated orders that are already
    // contracted pass through here too.
    const Company& c = m_.companies[1 + k % 5];
    o.contractor = c.name;
    o.rateHR = c.rate;
    if (k % 3 == 0) o.conCostC.clear();
  }
}

void Writer::WriteOpen(const Job& j, Order& o) {
  std::vector<const LogRow*> rows;
  // The pointers lead into o.logs, which must not grow while rows is in use.
  for (const LogRow& l : o.logs) rows.push_back(&l);
  // Generation writes no activity text; the first log entry, or the
  // request's save, builds it from the rows.
  if (o.logs.size() > 1) {
    Totals(o, rows);
    o.auditTrail = Trail(rows);
  }
  if (j.schedule >= 0) o.scheduleDate = Mdy(j.schedule);
  // Aging has to come before Shared() copies the fields and before the parts are written and
  // reserved. It comes after the activity text, which therefore keeps the texts as logged.
  if (m_.old) AgeOpen(o);
  jet::Params p = Shared(o);
  // A status of zero means that none was set, and status, user and date are then all Null
  // together.
  const vb::Variant setter =
      j.status ? vb::Variant(m_.people[o.assignee >= 0 ? o.assignee : m_.planner].name) : vb::Null;
  const int statusDay = std::min(m_.today, j.gen + 1);
  // These twenty values follow the names after kShared in the constructor's OpenWO list. The empty
  // text stands in rCat4.
  p.insert(p.end(), {o.rVariable,
                     o.reqApproval,
                     o.downtime,
                     o.taxOpt,
                     o.taxMisc,
                     o.cat1,
                     o.cat2,
                     o.cat3,
                     "",
                     o.rtOR,
                     j.status ? vb::Variant(std::string(1, j.status)) : vb::Null,
                     setter,
                     j.status ? vb::Variant(Mdy(statusDay)) : vb::Null,
                     o.failCode,
                     o.rcfaCode,
                     o.scheduleDate,
                     std::string(1, j.ts),
                     o.meterPost,
                     j.workList >= 0 ? vb::Variant(m_.workLists[j.workList]) : vb::Null,
                     o.nwoProj});
  openWO_.Add(p);
  for (const LogRow& l : o.logs) Log(indAudit_, o.num, l, false);
  // Quantities are summed by stock item, so two part lines of 2 and 3 for the same item become a
  // single reservation of 5.
  std::map<int, double> reserve;
  for (const PartLine& part : o.parts) {
    woParts_.Add({o.num, o.taskNum, part.part, part.qty, part.cost, int16_t(part.inventoried)});
    // Only lines with inventoried equal to 1 and a link to a stock item hold stock.
    if (part.inventoried == 1 && part.stock >= 0) reserve[part.stock] += part.quantity;
  }
  for (const Attachment& a : o.attachments)
    woAttach_.Add({o.num, o.taskNum, a.title, a.path, a.pic});
  if (j.kind == JobKind::Routine) {
    for (const MultiLine& l : m_.routines[j.routine].lines) {
      oMulti_.Add({o.num, o.routNum, l.type, l.item, l.resp, l.cls, l.assignTo, l.ihCostC,
                   l.staffQty, l.contractor, l.rateHR, l.conCostC, l.estTime});
      ++m_.summary.openMultiItemLines;
    }
  }
  // Generation and the request save have the inventory add-in hold the
  // order's stock parts.
  const std::string by = j.kind == JobKind::Routine ? m_.Admin().name : m_.people[o.requester].name;
  for (const auto& [stock, qty] : reserve) {
    reserved_.Add({o.num, m_.stock[stock].item, qty, Mdy(j.gen), by});
    // Kept in step with the Reserved rows, so the model's stock figures match what the orders
    // hold.
    m_.stock[stock].reserved += qty;
    ++m_.summary.reservations;
  }

  DemoSummary& s = m_.summary;
  ++s.openWorkOrders;
  s.openRequests += j.Request();
  // An order due today counts neither as overdue nor as due ahead.
  s.overdue += j.due < m_.today;
  s.dueAhead += j.due > m_.today;
  s.onHold += j.status == 'H';
  s.awaitingApproval += j.approval;
  s.projectRequests += o.nwoProj == "1";
  s.runningTimespans += j.ts == 'Y';
  s.openParts += static_cast<long>(o.parts.size());
  s.openAttachments += static_cast<long>(o.attachments.size());
  s.openLogRows += static_cast<long>(o.logs.size());
}

void Writer::WriteHistory(const Job& j, Order& o, Rng& rng) {
  const host::demo::Routine* r = j.kind == JobKind::Routine ? &m_.routines[j.routine] : nullptr;
  // A skipped multi-item order had no work on its items, so it is filed once as a whole like any
  // other order.
  const bool multi = r && !r->lines.empty() && !j.skipped;
  // The planner closes skipped and contracted orders, otherwise the assignee does. It is settled
  // once per order, so all rows of a multi-item order name the same closer.
  const std::string closer = j.skipped || o.resp != "0"
                                 ? m_.people[m_.planner].name
                                 : m_.people[o.assignee >= 0 ? o.assignee : m_.planner].name;
  // Files one history row with its log and attachments. Totals and activity text come only from
  // the rows passed in, which lets an item's row show its own work alone. Parts are left to the
  // caller.
  auto file = [&](Order& row, const std::vector<const LogRow*>& rows) {
    Totals(row, rows);
    row.auditTrail = Trail(rows);
    jet::Params p = Shared(row);
    // The twenty values follow the names after kShared in the constructor's WOC list, again with
    // an empty text for rCat4.
    p.insert(p.end(), {j.skipped ? "1" : "0",
                       Mdy(j.close),
                       closer,
                       ClassWage(row.cls),
                       IndWage(row.resp, row.assignTo),
                       row.rVariable,
                       row.reqApproval,
                       row.downtime,
                       row.taxOpt,
                       row.taxMisc,
                       row.cat1,
                       row.cat2,
                       row.cat3,
                       "",
                       row.rtOR,
                       row.failCode,
                       row.rcfaCode,
                       row.scheduleDate,
                       row.meterPost,
                       row.nwoProj});
    woc_.Add(p);
    for (const LogRow* l : rows) {
      Log(cAudit_, row.num, *l, true);
      m_.summary.dayFirstLogRows += l->dayFirst;
    }
    // Item rows are copies of the order, so the attachments are filed again under each item's
    // number.
    for (const Attachment& a : row.attachments)
      cAttach_.Add({row.num, row.taskNum, a.title, a.path, a.pic});
    ++m_.summary.historyOrders;
    m_.summary.historyLogRows += static_cast<long>(rows.size());
    m_.summary.historyAttachments += static_cast<long>(row.attachments.size());
  };

  if (!multi) {
    std::vector<const LogRow*> rows;
    for (const LogRow& l : o.logs) rows.push_back(&l);
    file(o, rows);
    // Worked on as a copy, since about one unskipped order in ten gets a further line that was not
    // planned on the order.
    std::vector<PartLine> parts = o.parts;
    if (!j.skipped && rng.Chance(0.1)) {
      // The first four plain parts are passed over, so the list must hold more than four.
      const PartTemplate& cost = PlainParts()[4 + rng.Below(PlainParts().size() - 4)];
      parts.push_back({cost.item, "1", Money(cost.cost), 2});
    }
    for (const PartLine& part : parts) {
      cParts_.Add({o.num, o.taskNum, part.part, part.qty, part.cost, int16_t(part.inventoried)});
    }
    m_.summary.historyParts += static_cast<long>(parts.size());
    m_.summary.skippedOrders += j.skipped;
    return;
  }

  // A multi-item order leaves one history row per item, numbered
  // "<order>-<n>", each with its own log rows; its parts are not filed.
  const std::string remark = PmRemarks()[rng.Below(PmRemarks().size())];
  // The remark is drawn before the loop, so all items of the order share it.
  for (size_t i = 0; i < r->lines.size(); ++i) {
    const MultiLine& line = r->lines[i];
    // Starts from the whole order, so dates, task, texts and project carry over. The fields below
    // replace those that belong to the item.
    Order row = o;
    row.num = o.num + "-" + std::to_string(i + 1);
    row.routType = line.type;
    row.routItem = line.item;
    row.estTime = line.estTime;
    row.resp = line.resp;
    row.cls = line.cls;
    row.assignTo = line.assignTo;
    row.ihCostC = line.ihCostC;
    row.staffQty = line.staffQty;
    row.contractor = line.contractor;
    row.rateHR = line.rateHR;
    row.conCostC = line.conCostC;
    const int who = line.assignee >= 0 ? line.assignee : m_.planner;
    LogRow l{m_.people[who].empNo,
             j.close,
             ShiftTime(rng) + static_cast<int>(i) * 7,
             RoundTo5(std::atoi(line.estTime.c_str()) * rng.Real(0.6, 1.4)),
             0,
             line.item + ": " + remark};
    l.miItem = line.item;
    l.miType = line.type;
    l.miResp = line.resp;
    // This must be set before file() runs, as both the activity text and the log row are formatted
    // from it.
    l.dayFirst = closedDayFirst_;
    if (j.close == o.logs.front().day && l.secs <= o.logs.front().secs)
      l.secs = o.logs.front().secs + 60 + static_cast<int>(i);
    // The item's one entry replaces the copied log, so the order's creation record is not filed
    // for multi-item orders.
    row.logs = {l};
    file(row, {&row.logs[0]});
  }
}

void Writer::Write(const Job& j, long number) {
  // Each job has its own seed, so its draws do not depend on the jobs before it. The order of the
  // calls that draw matters: an added or moved draw changes the values that follow within that
  // order.
  Rng rng(j.seed);
  Order o = j.kind == JobKind::Routine ? Routine(j, rng) : Request(j, rng);
  o.num = Six(number);
  o.due = Mdy(j.due);
  if (j.Open()) {
    OpenWork(j, o, rng);
    // The times must be settled before the order is written, because the activity text and the log
    // rows both spell them out.
    UpToNow(o.logs);
    WriteOpen(j, o);
  } else {
    // On the old site each order whose number divides by three, and which was not skipped, has its
    // closing entry logged day-first. WriteHistory reads the flag for item rows, so it is set anew
    // for each closed order.
    closedDayFirst_ = m_.old && !j.skipped && number % 3 == 0;
    if (!j.skipped) CloseWork(j, o, rng);
    // The size test spares an order with nothing but its creation record, as a multi-item order
    // still has here.
    if (closedDayFirst_ && o.logs.size() > 1) o.logs.back().dayFirst = true;
    UpToNow(o.logs);
    WriteHistory(j, o, rng);
  }
}

}  // namespace

// Numbers the jobs in sequence from first, in the order given; that order also decides which
// orders the aging counters pick. Three jobs from 1001 end with 1003 as the last number, and an
// empty list records the number before first.
void WriteWorkOrders(Model& m, const std::vector<Job>& jobs, long first, jet::Database& tasks,
                     jet::Database& history, jet::Database& inventory) {
  Writer writer(m, tasks, history, inventory);
  long number = first;
  for (const Job& j : jobs) writer.Write(j, number++);
  m.summary.lastWONum = Six(number - 1);
}

}  // namespace host::demo
