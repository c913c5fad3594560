// SaveWorkRequest: the request window's entries written as a new open work
// order with its log rows, parts and attachments, in one transaction that
// also draws the number; then, once, what follows a committed order.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/activity_hooks.h"
#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "queue/load_queue.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/part_reservations.h"
#include "workorders/wonumbers.h"
#include "workorders/woparts.h"
#include "workorders/work_request.h"

namespace workorders {

namespace {

constexpr core::Failure kRequestSaveFail{"PV176", "Update Failed",
                                         "Could not retrieve data from database."};

// The OpenWO row of a hand-entered order, in this order.
constexpr const char* kColumns[] = {
    "WONum",        "DueOn",      "RoutNum",     "RoutType",   "RoutItem",  "WOGenDate",
    "PerComp",      "tasknum",    "taskdesc",    "tasktype",   "project",   "priority",
    "esttime",      "tasknotes",  "taskstatus",  "resp",       "class",     "assignto",
    "IHCostC",      "StaffQty",   "IHTax",       "Contractor", "RateHR",    "ConCostC",
    "ConTax",       "WorkInst",   "FreqType",    "FreqAmount", "MeterUnit", "SuspendWO",
    "SuspendStart", "SuspendEnd", "SafetyInst",  "AuditTrail", "ReqBy",     "ReqExt",
    "CmpMin",       "rVariable",  "ReqApproval", "Downtime",   "TaxOpt",    "TaxMisc",
    "rCat1",        "rCat2",      "rCat3",       "rCat4",      "rtOR",      "FailCode",
    "RCFACode",     "TSActive",   "NWOProj"};
constexpr size_t kColumnCount = sizeof kColumns / sizeof *kColumns;
static_assert(kColumnCount == 51);

std::string InsertOrderSql() {
  std::string names, marks;
  for (size_t i = 0; i < kColumnCount; ++i) {
    names += (i ? ", " : "") + std::string(kColumns[i]);
    marks += i ? ", ?" : "?";
  }
  return "INSERT into OpenWO (" + names + ") values(" + marks + ")";
}

// An activity-log row of the new order.
struct LogRow {
  std::string accountId, logDate, auditTrail, cmpMin, downtime, timeMark, timeSpan;
};

// Everything the save writes, read from the window once.
struct Request {
  std::vector<std::string> row;  // the 51 values, the number first (filled per attempt)
  std::vector<LogRow> log;
  bool syncTotals = false;  // the log rows give the order's totals and text
  bool markItem = false;    // a new timespan: the item's other orders take "A"
  std::string itemType, itemKey;
  bool needsApproval = false;
};

std::string Trimmed(const ui::TextBox& box) {
  return vb::Trim(box.Text());
}
std::string Trimmed(const ui::ComboBox& list) {
  return vb::Trim(list.Text());
}
// The free-text fields keep their apostrophes as grave accents, as every
// stored text of the program does.
template <class C>
std::string Accented(const C& control) {
  return vb::Replace(Trimmed(control), "'", "`");
}

std::string Minutes(const ui::TextBox& hours, const ui::TextBox& minutes) {
  return std::to_string(std::lrint(vb::Val(hours.Text()) * 60 + vb::Val(minutes.Text())));
}

Request FromWindow(core::Program& p, frmWorkRequest& f, int mode) {
  const core::Settings& s = p.Get<core::Settings>();
  const bool request = mode == 1;
  const vb::Variant now(vb::Now());
  const std::string stamp = vb::Format(now, p.Flags.DateFmt) + " - " +
                            vb::Format(now, "hh:mm:ss am/pm") + " by account " + p.UserInfo.AcctID +
                            ".";

  Request r;
  r.itemType = Trimmed(f.Combo4);
  const std::string item = Trimmed(f.Combo10);
  const size_t colon = item.find(':');
  r.itemKey = vb::UCase(vb::Trim(colon == std::string::npos ? item : item.substr(0, colon)));
  const std::string estimate = Minutes(f.Text9, f.Text10);
  const std::string downtime = request ? "0" : Minutes(f.Text13, f.Text12);

  // A new timespan starts with a request whose start is set.
  const bool newTimespan = request && s.TimespanOn && !vb::Trim(f.Label40.Caption()).empty();
  std::string flag = "N", start, mark;
  if (request) {
    flag = f.Picture24.Visible() ? "A" : "N";
    if (newTimespan) {
      flag = "Y";
      const std::optional<vb::Date> d = RequestShownDate(p, f.Label40.Caption());
      if (!d) throw vb::Error(vb::kErrTypeMismatch);
      start = vb::Format(vb::Variant(*d), "mm/dd/yyyy hh:mm:ss");
      mark = "START";
    }
  }
  r.markItem = s.TimespanOn && !vb::Trim(f.Label40.Caption()).empty();
  const bool labour = s.DefTaxLabor == 1, parts = s.DefTaxParts == 1;
  const std::string taxOpt = labour && parts ? "3" : labour ? "2" : parts ? "1" : "0";
  r.needsApproval = request && p.Get<core::OptionStore>().IsChecked(core::kBoxApproveRequests);

  const std::string auditTrail = request
                                     ? (s.ReqLogStamp ? "Work request was created on " + stamp : "")
                                     : "(This item was recorded as an ENTRY LOG on " + stamp + ")";
  r.row = {"",  // the number, drawn per attempt
           f.Text11.Text(),
           "N/A",
           r.itemType,
           r.itemKey,
           " " + vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy"),
           request ? "0" : "100",
           "N/A",
           vb::UCase(Accented(f.Text6)),
           Accented(f.Combo1),
           Trimmed(f.Combo2),
           Trimmed(f.Combo3),
           estimate,
           "",
           "0",
           f.Option4.Value() ? "0" : "1",
           Trimmed(f.Combo6),
           Trimmed(f.Combo7),
           Trimmed(f.Combo5),
           Accented(f.Text7),
           Accented(f.Text8),
           Trimmed(f.Combo8),
           Accented(f.Text2),
           Trimmed(f.Combo9),
           Accented(f.Text3),
           Accented(f.Text4),
           "N/A",
           "N/A",
           "N/A",
           "N/A",
           "N/A",
           "N/A",
           Accented(f.Text17),
           auditTrail,
           vb::UCase(Accented(f.Combo11)),
           Accented(f.Text5),
           request ? "0" : estimate,
           "0",
           r.needsApproval ? "1" : "0",
           downtime,
           taxOpt,
           std::to_string(s.DefTaxMisc),
           "",
           "",
           "",
           "",
           "0",
           request ? "" : Trimmed(f.Combo14),
           request ? "" : Trimmed(f.Combo13),
           flag,
           f.Check1.Value() == ui::vbChecked ? "1" : "0"};

  if (!s.IndLogging) return r;
  // The entry's user and date: the user-and-date panel's, or the user's own
  // and today. A user who is no employee of the site logs under the
  // account, as the log's other rows of the user do.
  std::string account = core::GetEmpNo(p, Trimmed(f.Combo12));
  if (vb::Trim(account).empty()) account = p.UserInfo.AcctID;
  const std::optional<vb::Date> entryDay = RequestShownDate(p, f.Label35.Caption());
  const std::string logDate =
      vb::Format(vb::Variant(entryDay ? *entryDay : vb::Today()), "mm/dd/yyyy") + " " +
      vb::Format(now, "hh:mm:ss am/pm");
  const std::string details = Accented(f.Text4);
  if (!request) {
    r.log.push_back({account, logDate, details, estimate, downtime, "", ""});
    r.syncTotals = true;
    return r;
  }
  r.log.push_back({account, logDate, "CREATION RECORD", "0", "0", "", ""});
  if (s.TimespanOn) {
    const bool panel = f.Picture14.Visible();
    r.log.push_back({panel ? account : p.UserInfo.AcctID,
                     panel ? logDate : vb::Format(now, "mm/dd/yyyy hh:mm:ss am/pm"), details,
                     estimate, downtime, mark, start});
    r.syncTotals = true;
  }
  return r;
}

// Writes the order and everything that belongs to it on the caller's
// transaction, its inventory parts recorded for the add-in when it serves
// reservations; true when a part was recorded.
bool RequestSaveWriteOrder(core::Program& p, jet::Database& db, Request& r) {
  const std::string& number = r.row[0];
  jet::Params values(r.row.begin(), r.row.end());
  db.Execute(InsertOrderSql(), values);
  if (r.markItem) {
    db.Execute(
        "Update OpenWO set TSActive = 'A' where RoutType = ? and RoutItem = ? and WONum <> ?",
        {r.itemType, r.itemKey, number});
  }
  for (const LogRow& l : r.log) {
    db.Execute(
        "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, "
        "TimeSpan) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {number, l.accountId, l.logDate, l.auditTrail, l.cmpMin, l.downtime, l.timeMark,
         l.timeSpan});
  }
  const PartArrays& parts = p.Get<PartArrays>();
  const bool reserving = !vb::Trim(p.InvResvDLOC).empty();
  bool recorded = false;
  for (int i = 1; i <= parts.PartCount; ++i) {
    if (reserving && vb::Val(parts.PartInv[i]) == 1 && !vb::Trim(parts.PartNames[i]).empty()) {
      if (!recorded) host::CreateProgramTables(db, core::kQTasks);
      recorded |= RecordReservation(db, number, vb::Trim(parts.PartNames[i]),
                                    ReservationLine(number, parts.PartNames[i], parts.PartQtys[i]));
    }
    db.Execute(
        "Insert into WOParts (WONum, tasknum, Part, PartQty, PartCost, Inventoried) values (?, "
        "'N/A', ?, ?, ?, ?)",
        {number, parts.PartNames[i], parts.PartQtys[i], parts.PartCosts[i], parts.PartInv[i]});
  }
  const AttachArrays& attachments = p.Get<AttachArrays>();
  for (int i = 1; i <= attachments.AttachCount; ++i) {
    db.Execute(
        "Insert into WOAttach (WONum, TaskNum, AttachTitle, AttachPath, AttachPic) values (?, "
        "'N/A', ?, ?, ?)",
        {number, attachments.AttachTitles[i], attachments.AttachPaths[i],
         attachments.AttachPics[i]});
  }
  return recorded;
}

}  // namespace

bool SaveWorkRequest(core::Program& p, int mode) {
  frmWorkRequest* f = p.IfLoaded<frmWorkRequest>();
  RequestState& state = p.Get<RequestState>();
  state.NewWONum.clear();
  if (!f) return false;
  Request request;
  try {
    request = FromWindow(p, *f, mode);
  } catch (...) {
    p.RecordError();
    core::ReportFailure(p, kRequestSaveFail);
    return false;
  }

  std::optional<jet::Database> db;
  bool recorded = false;
  const bool committed = core::Retry(p, kRequestSaveFail, [&] {
    db.reset();
    db.emplace(p.OpenData(core::kQTasks));
    db->BeginTrans();
    request.row[0] = GetNextWONum(p, *db);
    recorded = RequestSaveWriteOrder(p, *db, request);
    db->CommitTrans();
  });
  if (!committed) return false;
  const std::string number = request.row[0];
  state.NewWONum = number;

  // What follows a committed order runs once; a failure of one of these
  // steps leaves the order as it is.
  if (request.syncTotals) {
    core::Guard(p, [&] { p.Get<core::ActivityHooks>().syncWOFromLog(*db, number, 0); });
  }
  db.reset();
  if (recorded) HandOverReservationsLogged(p, Patience::kBrief, number);

  const bool isRequest = mode == 1;
  if (isRequest) {
    core::ApprovalHooks& notices = p.Get<core::ApprovalHooks>();
    const bool quiet = p.Get<core::Settings>().QuietMode;
    ui::Driver& d = p.Driver();
    if (request.needsApproval) {
      core::Guard(p, [&] { notices.notifyNeedsApproval(number); });
      if (!quiet) {
        core::Guard(p, [&] {
          d.MsgBox("Work request has been submitted for approval.",
                   ui::vbOKOnly | ui::vbInformation, "Success");
        });
      }
    } else if (!quiet) {
      core::Guard(p, [&] {
        d.MsgBox("Work Request saved successfully.", ui::vbOKOnly | ui::vbInformation, "Success");
      });
    }
    core::Guard(p, [&] { notices.notifyWOCreated(number); });
  }
  core::Guard(p, [&] { ui::Unload(*f); });
  if (isRequest) {
    queue::LoadWOQueue(p);
    // The badge counts the orders awaiting approval, this one among them.
    core::Guard(p, [&] { p.Get<core::StartUpHooks>().updateApprovalCount(); });
  }
  return true;
}

}  // namespace workorders
