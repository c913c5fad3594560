// Skipping an open work order into history (SkipWO) and deleting one
// without history (DeleteWO).
#include <string>

#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/approval_hooks.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace history {

namespace {

using detail::Move;

// Both failures show the same title and text, so only the code, PV198 or PV197, tells a failed
// skip from a failed delete.
constexpr core::Failure kSkipFail{"PV198", "Update Failed", "Could not update database."};
constexpr core::Failure kDeleteFail{"PV197", "Update Failed", "Could not update database."};

// The order started the running timespan of its item: it ends for every
// open order of the item.
void EndStartedTimespan(Move& m, const std::string& n) {
  // The item is read from the open row itself, so this must run before the caller deletes the
  // order from OpenWO. An order without the 'Y' mark finds no row and changes nothing.
  jet::Recordset rs =
      m.Read("Select RoutType, RoutItem from OpenWO where WONum = ? and TSActive = 'Y'", {n});
  if (rs.Eof()) return;
  const std::string type = vb::Trim(core::FieldText(rs.Value(0)));
  const std::string item = vb::Trim(core::FieldText(rs.Value(1)));
  m.Run("Update OpenWO set TSActive = 'N' where RoutType = ? and RoutItem = ?", {type, item});
}

// QuietMode is tested first, so the hook is asked only when that setting is off.
bool ConfirmationsBypassed(core::Program& p) {
  return p.Get<core::Settings>().QuietMode || core::GuardIf(p, [&] {
           return p.Get<core::ApprovalHooks>().bypassConfirmations();
         });
}

}  // namespace

// The lambda is one attempt, which Retry may run again from the top; what follows it runs once,
// after the commit. `located` and `settled` carry the attempt's outcome out of the lambda.
void SkipWO(core::Program& p, const std::string& woNum, const std::string& closedBy,
            vb::Date closeDate) {
  const std::string n = vb::Trim(woNum);
  const detail::Closing closing = detail::ClosingOf(p, closedBy, closeDate);
  const core::Settings& settings = p.Get<core::Settings>();
  bool located = true;
  bool settled = false;
  const bool skipped = core::Retry(p, kSkipFail, [&] {
    // An earlier attempt may have set this and then failed at the commit, so each attempt starts
    // from false.
    settled = false;
    Move m(p, "skip", n, true);
    const std::string& q = m.Q();
    std::string resp, assignee;
    {
      jet::Recordset rs = m.Read("Select Resp, AssignTo from OpenWO where WONum = ?", {n});
      located = !rs.Eof();
      // Returning here ends the attempt without an error, so Retry does not report one; the
      // uncommitted Move rolls back and `located` leads to the box below.
      if (!located) return;
      resp = vb::Trim(core::FieldText(rs.Value(0)));
      // A blank Resp counts as "0", the one value for which IndividualWage looks up a rate; for
      // other values the assignee stays empty and the wage is a single blank.
      if (resp.empty()) resp = "0";
      if (resp == "0") assignee = vb::Trim(core::FieldText(rs.Value(1)));
    }
    const std::string indWage = detail::IndividualWage(p, resp, assignee, true);

    // Beside any earlier history rows of the number.
    m.Run(detail::HistoryRowInsert(q, "1"), {closing.date, closing.by, " ", indWage, n});
    // This stands before the copies and the deletes: the timespan's item is read from the open
    // row, and START marks dropped now never reach cAudit.
    if (settings.TimespanOn) {
      EndStartedTimespan(m, n);
      m.Run("Delete * from Ind_Audit where WONum = ? and TimeMark = 'START'", {n});
    }
    // The three copies select from the open tables, so they must run before the loop that empties
    // those tables.
    m.Run("Insert into cParts" + q + " " + detail::kPartsCopy + " from WOParts where WONum = ?",
          {n});
    m.Run("Insert into cAttach" + q + " " + detail::kAttachCopy + " from WOAttach where WONum = ?",
          {n});
    m.Run("Insert into cAudit" + q + " " + detail::kAuditCopy + " from Ind_Audit where WONum = ?",
          {n});
    for (const char* table : {"OpenWO", "WOAttach", "WOParts", "Ind_Audit"})
      m.Run(std::string("Delete * from ") + table + " where WONum = ?", {n});
    m.Run("Delete * from oMultiItem where miWONum = ?", {n});
    // The history row's totals and text from its filed log rows.
    if (settings.TimespanOn) p.Get<core::ActivityHooks>().syncWOFromLog(m.Db(), n, 1);
    // Recorded before the commit, so an attempt that rolls back leaves no settlement for an order
    // that is still open.
    settled = detail::RecordSettlement(p, m, n, detail::Settlement::kRelease);
    m.Commit();
  });
  if (!skipped) return;
  if (!located) {
    core::Guard(p, [&] {
      p.Driver().MsgBox(
          "Work order could not be located. It may have already been skipped. Please refresh the "
          "work order queue.",
          ui::vbOKOnly | ui::vbInformation, "Invalid Work Order");
    });
    return;
  }
  // The hand-over waits until the transaction is over, because only then is the order certain to
  // have left the queue.
  if (settled) detail::HandOverSettlement(p);
  detail::RefillQueueKeepingPlace(p);
  core::Guard(p, [&] { p.Get<core::ApprovalHooks>().notifyWOSkipped(n); });
  core::Guard(p, [&] { p.Get<TransferWindowHooks>().unloadMax(); });
  if (!ConfirmationsBypassed(p)) detail::ShowSuccess(p, "Work Order successfully skipped.");
}

bool DeleteWORows(core::Program& p, const std::string& woNum, const core::Failure& failure) {
  const std::string n = vb::Trim(woNum);
  const bool timespans = p.Get<core::Settings>().TimespanOn;
  bool settled = false;
  const bool deleted = core::Retry(p, failure, [&] {
    settled = false;
    Move m(p, "delete", n, false);
    // It needs the order's OpenWO row, which the loop below deletes.
    if (timespans) EndStartedTimespan(m, n);
    for (const char* table : {"OpenWO", "WOAttach", "WOParts", "Ind_Audit"})
      m.Run(std::string("Delete * from ") + table + " where WONum = ?", {n});
    m.Run("Delete * from oMultiItem where miWONum = ?", {n});
    settled = detail::RecordSettlement(p, m, n, detail::Settlement::kRelease);
    m.Commit();
  });
  if (!deleted) return false;
  if (settled) detail::HandOverSettlement(p);
  return true;
}

void DeleteWO(core::Program& p, const std::string& woNum) {
  const std::string n = vb::Trim(woNum);
  // The notice reads the open row, so it goes first, and once.
  core::Guard(p, [&] { p.Get<core::ApprovalHooks>().notifyWODeleted(n); });
  if (!DeleteWORows(p, n, kDeleteFail)) return;
  TransferWindowHooks& windows = p.Get<TransferWindowHooks>();
  // During a multi-selection delete, the refill, the unload and the box are left out for each
  // order; the log line and the focus step still run.
  if (!p.Get<core::QueueState>().MultiDeleteOn) {
    detail::RefillQueueKeepingPlace(p);
    core::Guard(p, [&] { windows.unloadMax(); });
    if (!ConfirmationsBypassed(p)) detail::ShowSuccess(p, "Work Order successfully deleted.");
  }
  core::WriteHostLog(p, "Deleted work order #" + n);
  // The focus goes back to the queue unless another window holds it.
  const bool elsewhere =
      core::GuardIf(p, [&] { return p.Get<core::ApprovalHooks>().approvalsVisible(); }) ||
      core::GuardIf(p, [&] { return windows.maxVisible(); });
  if (elsewhere) return;
  // The main window is used only if it is already loaded; this step never loads it.
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { m->MF1.SetFocus(); });
    core::Guard(p, [&] { m->MF1.SetCol(0); });
    core::Guard(p, [&] { m->MF1.SetColSel(3); });
  }
}

}  // namespace history
