// One move's transaction and the steps the moves share.
#include "history/transfer_move.h"

#include <functional>
#include <memory>

#include "core/cross_file.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/startup.h"
#include "history/transfer.h"
#include "host/host_schema.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/part_reservations.h"

namespace history {

namespace {

// The hook lives in a function-local static, so it is constructed at first use, whichever of the
// setter and a move comes first. It stays empty until one is set.
MoveStatementHook& StatementHook() {
  static MoveStatementHook hook;
  return hook;
}

// The 52 columns that an open order and its history row share, in the order
// of the history insert.
constexpr const char* kOrderColumns[] = {
    "WONum",        "DueOn",        "RoutNum",     "RoutType",   "RoutItem",  "WOGenDate",
    "PerComp",      "TaskNum",      "TaskDesc",    "TaskType",   "Project",   "Priority",
    "EstTime",      "TaskNotes",    "TaskStatus",  "Resp",       "Class",     "AssignTo",
    "IHCostC",      "StaffQty",     "IHTax",       "Contractor", "RateHR",    "ConCostC",
    "ConTax",       "WorkInst",     "FreqType",    "FreqAmount", "MeterUnit", "SuspendWO",
    "SuspendStart", "SuspendEnd",   "SafetyInst",  "AuditTrail", "ReqBy",     "ReqExt",
    "CmpMin",       "RVariable",    "ReqApproval", "Downtime",   "TaxOpt",    "TaxMisc",
    "rCat1",        "rCat2",        "rCat3",       "rCat4",      "RtOR",      "FailCode",
    "RCFACode",     "ScheduleDate", "MeterPost",   "NWOProj"};

}  // namespace

void SetMoveStatementHook(MoveStatementHook hook) {
  StatementHook() = std::move(hook);
}

namespace detail {

// The columns that upgrades added refusing an empty text hold Null on rows
// that other programs wrote without them; the history row keeps the Null
// where an empty text would be refused.
std::string CopiedValue(const std::string& c) {
  // The name goes back bare, so Downtime stays "Downtime" while WONum becomes "Nz(WONum, '')".
  if (c == "ReqApproval" || c == "Downtime" || c == "TaxOpt" || c == "TaxMisc") return c;
  return "Nz(" + c + ", '')";
}

// Since it walks kOrderColumns in its fixed order, two lists made with different wraps match
// position for position; the history insert depends on that.
std::string OrderList(const std::function<std::string(const std::string&)>& wrap) {
  std::string out;
  for (const char* c : kOrderColumns) {
    if (!out.empty()) out += ", ";
    out += wrap(c);
  }
  return out;
}

const std::string& OrderColumns() {
  static const std::string s = OrderList([](const std::string& c) { return c; });
  return s;
}

const std::string& OrderValues() {
  static const std::string s = OrderList(CopiedValue);
  return s;
}

std::string HistoryRowInsert(const std::string& q, const char* closeType) {
  // closeType is put into the SQL between quotes and not bound, so callers pass a fixed literal:
  // "1" gives ", '1', ?, ?, ?, ? from OpenWO".
  return "Insert into WOC" + q + " (" + OrderColumns() +
         ", CloseType, CloseDate, ClosedBy, ClassWage, IndWage) Select " + OrderValues() + ", '" +
         closeType + "', ?, ?, ?, ? from OpenWO where WONum = ?";
}

Closing ClosingOf(const core::Program& p, const std::string& closedBy, vb::Date closeDate) {
  // Only the test for a blank name trims; a name that is not blank is kept as given. 1 March 2024
  // is written as "03/01/2024".
  return {vb::Trim(closedBy).empty() ? p.UserInfo.FullName : closedBy,
          vb::Format(vb::Variant(closeDate), "MM/DD/YYYY")};
}

// Column list and SELECT list match by position, so a column added to one must be added at the
// same place in the other. Inventoried is copied as it is, a Null included.
const char* const kPartsCopy =
    "(WONum, TaskNum, Part, PartQty, PartCost, Inventoried) SELECT Nz(WONum, ''), "
    "Nz(TaskNum, ''), Nz(Part, ''), Nz(PartQty, ''), Nz(PartCost, ''), Inventoried";
// AccountID, LogDate, CmpMin and Downtime are copied bare; the other columns go through Nz.
const char* const kAuditCopy =
    "(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, TimeSpan, miRoutItem, "
    "miRoutType, miResp) SELECT Nz(WONum, ''), AccountID, LogDate, Nz(AuditTrail, ''), CmpMin, "
    "Downtime, Nz(TimeMark, ''), Nz(TimeSpan, ''), Nz(miRoutItem, ''), Nz(miRoutType, ''), "
    "Nz(miResp, '')";
const char* const kAttachCopy =
    "(WONum, TaskNum, AttachTitle, AttachPath, AttachPic) SELECT Nz(WONum, ''), "
    "Nz(TaskNum, ''), Nz(AttachTitle, ''), Nz(AttachPath, ''), Nz(AttachPic, '')";

// --- Move ----------------------------------------------------------------------

Move::Move(core::Program& p, const char* name, const std::string& woNum, bool history)
    : name_(name), db_(p.OpenData(core::kQTasks)) {
  // The clause must be ready before the count below, which builds its SQL from it.
  q_ = core::InDataFile(p, db_, core::kQWoc);
  db_.BeginTrans();
  // Without `history` the member stays 0, which then means "not counted" and not "no rows". The
  // count passes through Read, so it is statement 1 for the test hook.
  if (history) historyRows_ = Count("Select Count(*) from WOC" + q_ + " where WONum = ?", {woNum});
}

// The statement has already run when the hook is called, so a hook that throws leaves its work
// uncommitted, to be rolled back with the Move.
void Move::Stepped(std::string_view sql) {
  ++statement_;
  if (StatementHook()) StatementHook()(name_, statement_, sql);
}

jet::Recordset Move::Read(std::string_view sql, const jet::Params& params) {
  jet::Recordset rs = db_.OpenRecordset(sql, params);
  Stepped(sql);
  return rs;
}

long Move::Count(std::string_view sql, const jet::Params& params) {
  jet::Recordset rs = Read(sql, params);
  return rs.Eof() ? 0 : vb::CLng(rs.Value(0));
}

void Move::Run(std::string_view sql, const jet::Params& params) {
  db_.Execute(sql, params);
  Stepped(sql);
}

void Move::Commit() {
  // The commit does not go through Stepped, so the test hook never sees it.
  db_.CommitTrans();
}

bool RecordSettlement(core::Program& p, Move& m, const std::string& woNum, Settlement settlement) {
  // With no InvResvDLOC set nothing is recorded, and the false result also keeps the caller from a
  // hand-over.
  if (vb::Trim(p.InvResvDLOC).empty()) return false;
  host::CreateProgramTables(m.Db(), core::kQTasks);
  // Only kReleaseIfWaiting asks whether a reservation waits; kRelease and kConsume are recorded
  // without asking.
  if (settlement == Settlement::kReleaseIfWaiting && !workorders::ReservationWaits(m.Db(), woNum))
    return false;
  workorders::RecordSettlement(m.Db(), woNum, settlement == Settlement::kConsume,
                               p.UserInfo.FullName);
  return true;
}

// --- After the commit -------------------------------------------------------------

void HandOverSettlement(core::Program& p) {
  core::Guard(p, [&] { workorders::HandOverReservationsLogged(p, workorders::Patience::kBrief); });
}

void RefillQueueKeepingPlace(core::Program& p) {
  // The place is read before the refill replaces the rows. Without a loaded main window both stay
  // 0.
  long top = 0, row = 0;
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    top = m->MF1.TopRow();
    row = m->MF1.Row();
  }
  core::Guard(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  // The window is looked up afresh after the refill. The queue may now be shorter, so each setting
  // has its own guard and a refused top row does not stop the current row.
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { m->MF1.SetTopRow(top); });
    core::Guard(p, [&] { m->MF1.SetRow(row); });
  }
}

void ShowSuccess(core::Program& p, const std::string& text) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbInformation, "Success"); });
}

std::string IndividualWage(core::Program& p, const std::string& resp, const std::string& assignee,
                           bool trimRate) {
  // The user database is opened only for an order with Resp "0".
  if (resp != "0") return " ";
  jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
  jet::Recordset rs = users.OpenRecordset("Select Rate from EMPS where EmpName = ?", {assignee});
  if (rs.Eof()) return " ";
  const std::string rate = core::FieldText(rs.Value(0));
  if (vb::Trim(rate).empty()) return " ";
  // With trimRate a stored " 12.50 " comes back as "12.50"; without it the blanks stay.
  return trimRate ? vb::Trim(rate) : rate;
}

}  // namespace detail
}  // namespace history
