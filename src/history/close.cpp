// Closing a work order into history (CloseWO) and the variable routine's
// restart from its closing date.
#include <optional>
#include <string>

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace history {

namespace {

using detail::Move;

// Names the failure that core::Retry is given in CloseWOCore. An order found already gone is not
// this failure: it ends the attempt normally and gets its own message.
constexpr core::Failure kCloseFail{"PV199", "Update Failed", "Could not update database."};

// What the close reads of the open row.
struct OpenRow {
  // All trimmed. The assignee is filled only when resp is "0" and stays empty otherwise, and that
  // is how it reaches the individual wage lookup.
  std::string resp, assignee, cls, routNum, rVariable;
};

// Nothing when the order is no longer open: another workstation closed it
// (or skipped or deleted it) since this one looked.
std::optional<OpenRow> ReadOpenRow(Move& m, const std::string& n) {
  jet::Recordset rs =
      m.Read("Select Resp, AssignTo, Class, RoutNum, RVariable from OpenWO where WONum = ?", {n});
  if (rs.Eof()) return std::nullopt;
  OpenRow r;
  r.resp = vb::Trim(core::FieldText(rs.Value(0)));
  if (r.resp == "0") r.assignee = vb::Trim(core::FieldText(rs.Value(1)));
  r.cls = vb::Trim(core::FieldText(rs.Value(2)));
  r.routNum = vb::Trim(core::FieldText(rs.Value(3)));
  r.rVariable = vb::Trim(core::FieldText(rs.Value(4)));
  return r;
}

}  // namespace

namespace detail {

// Gives text in each case: a single blank for no class or "NONE" in any letter case, "0.00" for a
// class without a ClassWage row, and otherwise the average with two decimals, so 18.5 gives
// "18.50".
std::string ClassWage(core::Program& p, const std::string& cls) {
  if (cls.empty() || vb::UCase(cls) == "NONE") return " ";
  jet::Database parm = p.OpenData(core::kQMParm);
  jet::Recordset rs =
      parm.OpenRecordset("Select AvgWage from ClassWage where ClassName = ?", {cls});
  if (rs.Eof()) return "0.00";
  return vb::Format(rs.Value(0), "0.00");
}

// Drops the time of day, so a close at 14:30 on the start day compares equal to the start and not
// later.
static vb::Date DayOf(vb::Date d) {
  return vb::DateValue(vb::Variant(d));
}

void RestartVariableRoutine(Move& m, const std::string& routNum, const std::string& rVariable,
                            vb::Date base) {
  // Call this only after the order's own OpenWO row is deleted in the same Move. The count below
  // would otherwise find that row and the routine would never restart.
  if (rVariable != "1") return;
  // Three cases follow: a readable stored date replaces today, an unreadable one empties the value
  // so that the comparison below is skipped and the start is rewritten, and without an rTasks row
  // the update matches nothing.
  std::optional<vb::Date> start = vb::Today();
  {
    // The stored "MM/DD/YYYY" read month first whatever the workstation's
    // order; Null when it is no date.
    jet::Recordset rs =
        m.Read("Select StoredDate(RoutStart) from rTasks where RoutNum = ?", {routNum});
    if (!rs.Eof()) {
      const vb::Variant v = rs.Value(0);
      start = v.isDate() ? std::optional(v.asDate()) : std::nullopt;
    }
  }
  if (m.Count("Select Count(*) from OpenWO where RoutNum = ?", {routNum}) > 0) return;
  // The start never moves back: with a start of 03/10, a close on 03/08 changes nothing, while one
  // on 03/12 makes the start 03/12.
  if (start && DayOf(base) < *start) return;
  m.Run("Update rTasks set RoutStart = ? where RoutNum = ?",
        {vb::Format(vb::Variant(base), "mm/dd/yyyy"), routNum});
}

}  // namespace detail

bool CloseWOCore(core::Program& p, const std::string& woNum, const std::string& closedBy,
                 vb::Date closeDate) {
  const std::string n = vb::Trim(woNum);
  // Worked out once, before the attempts, so that a repeated attempt files the same date and name.
  const detail::Closing closing = detail::ClosingOf(p, closedBy, closeDate);
  bool settled = false;
  bool gone = false;
  const bool closed = core::Retry(p, kCloseFail, [&] {
    // The block may run again, so what an earlier attempt found must not survive into this one.
    gone = settled = false;
    Move m(p, "close", n, true);
    const std::string& q = m.Q();
    const std::optional<OpenRow> open = ReadOpenRow(m, n);
    // Another attempt would find the same: the close ends here.
    if (!open) {
      gone = true;
      return;
    }
    const OpenRow& row = *open;
    const std::string classWage = detail::ClassWage(p, row.cls);
    const std::string indWage = detail::IndividualWage(p, row.resp, row.assignee, false);

    // The history rows of the number, earlier ones replaced.
    m.Run("Delete * from WOC" + q + " where WONum = ?", {n});
    // The values are bound in the order of the insert's marks, the open number last. The row is
    // copied from OpenWO, so this has to come before the deletes below.
    m.Run(detail::HistoryRowInsert(q, "0"), {closing.date, closing.by, classWage, indWage, n});
    m.Run("Delete * from cParts" + q + " where WONum = ?", {n});
    m.Run("Insert into cParts" + q + " " + detail::kPartsCopy + " from WOParts where WONum = ?",
          {n});
    // Counted while the WOParts rows still exist. One inventoried part is enough to make the
    // settlement a consumption.
    const bool inventoryPart =
        m.Count("Select Count(*) from WOParts where WONum = ? and Inventoried = 1", {n}) > 0;
    settled = detail::RecordSettlement(
        p, m, n,
        inventoryPart ? detail::Settlement::kConsume : detail::Settlement::kReleaseIfWaiting);
    m.Run("Delete * from cAudit" + q + " where WONum = ?", {n});
    m.Run("Insert into cAudit" + q + " " + detail::kAuditCopy + " from Ind_Audit where WONum = ?",
          {n});
    m.Run("Delete * from cAttach" + q + " where WONum = ?", {n});
    m.Run("Insert into cAttach" + q + " " + detail::kAttachCopy + " from WOAttach where WONum = ?",
          {n});

    // The open rows; multi-item rows never reach a close.
    for (const char* table : {"OpenWO", "WOAttach", "WOParts", "Ind_Audit"})
      m.Run(std::string("Delete * from ") + table + " where WONum = ?", {n});

    detail::RestartVariableRoutine(m, row.routNum, row.rVariable, closeDate);
    m.Commit();
  });
  if (!closed) return false;
  if (gone) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Another user has already closed this work order. Cannot close work order.",
                        ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    });
    return false;
  }
  // Handed over only once the attempts are finished and the close has succeeded, so a failed
  // attempt hands over nothing.
  if (settled) detail::HandOverSettlement(p);
  return true;
}

void CloseWO(core::Program& p, const std::string& woNum, bool entryLog, const std::string& closedBy,
             vb::Date closeDate) {
  if (!CloseWOCore(p, woNum, closedBy, closeDate)) return;
  const std::string n = vb::Trim(woNum);
  // With entryLog true, both this refill and the approval notice are skipped and the success text
  // differs. The windows are unloaded either way.
  if (!entryLog) detail::RefillQueueKeepingPlace(p);
  TransferWindowHooks& windows = p.Get<TransferWindowHooks>();
  core::Guard(p, [&] { windows.unloadCloseWO(); });
  core::Guard(p, [&] { windows.unloadMax(); });
  if (!entryLog) core::Guard(p, [&] { p.Get<core::ApprovalHooks>().notifyWOClosed(n); });
  if (!p.Get<core::Settings>().QuietMode)
    detail::ShowSuccess(
        p, entryLog ? "Entry has been succesfully recorded." : "Work Order successfully closed.");
}

}  // namespace history
