// Re-opening a closed or skipped work order: its history rows move back
// into the open tables under the same number.
#include <string>

#include "core/failure.h"
#include "core/program.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace history {

namespace {

using detail::Move;

constexpr core::Failure kReopenFail{"PV330", "Update Failed", "Could not re-open workorder."};

// The open row from the history row: every value trimmed, the re-opening
// note at the head of the audit trail, the status "Q" with its user and
// date. ? marks: the note, wUser, wDate, the number.
const std::string& OpenRowCopy() {
  // Built once, on the first call. Columns and selected values must keep the same order, as the
  // insert pairs them by position: the order columns first, then wStat, wUser and wDate.
  static const std::string s =
      "(" + detail::OrderColumns() + ", wStat, wUser, wDate) Select " +
      detail::OrderList([](const std::string& c) {
        // Nz turns a Null into '' first, so an order without an audit trail gets just the note.
        // This ? stands ahead of the two for user and date.
        return c == "AuditTrail" ? "Trim(? & Nz(AuditTrail, ''))" : "Trim(Nz(" + c + ", ''))";
      }) +
      ", 'Q', ?, ?";
  return s;
}

constexpr const char* kPartsBack =
    "(WONum, TaskNum, Part, PartQty, PartCost, Inventoried) Select Trim(Nz(WONum, '')), "
    "Trim(Nz(TaskNum, '')), Trim(Nz(Part, '')), Trim(Nz(PartQty, '')), Trim(Nz(PartCost, '')), "
    "Inventoried";
// Log rows go back as stored, without their timespan marks.
constexpr const char* kAuditBack =
    "(WONum, AccountID, LogDate, CmpMin, Downtime, AuditTrail, miRoutItem, miRoutType, miResp) "
    "Select Nz(WONum, ''), Nz(AccountID, ''), Nz(LogDate, ''), Nz(CmpMin, ''), "
    "Nz(Downtime, ''), Nz(AuditTrail, ''), Nz(miRoutItem, ''), Nz(miRoutType, ''), "
    "Nz(miResp, '')";
constexpr const char* kAttachBack =
    "(WONum, TaskNum, AttachTitle, AttachPath, AttachPic) Select Trim(Nz(WONum, '')), "
    "Trim(Nz(TaskNum, '')), Trim(Nz(AttachTitle, '')), Trim(Nz(AttachPath, '')), AttachPic";

void Refuse(core::Program& p, const std::string& text) {
  core::Guard(
      p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbInformation, "Re-Open Work Order"); });
}

}  // namespace

// An attempt only records its outcome in result; the messages for it follow once Retry has
// returned and the Move is gone.
ReopenResult ReopenWO(core::Program& p, const std::string& woNum,
                      const std::function<bool()>& confirm) {
  const std::string n = vb::Trim(woNum);
  ReopenResult result = ReopenResult::Reopened;
  bool inventoryPart = false;
  const bool done = core::Retry(p, kReopenFail, [&] {
    result = ReopenResult::Reopened;
    // Stands inside the attempt, so it is asked again if Retry runs the lambda again, and ahead of
    // the Move, so none is under way while it waits. An empty confirm counts as consent.
    if (confirm && !confirm()) {
      result = ReopenResult::Declined;
      return;
    }
    const vb::Date today = vb::Today();
    const std::string note = "(Work Order Re-Opened on " +
                             vb::Format(vb::Variant(today), p.Flags.DateFmt) + " by " +
                             p.UserInfo.FullName + ")\r\n\r\n";
    Move m(p, "re-open", n, true);
    const std::string& q = m.Q();
    // An open row under the number ends the attempt before anything is written, so OpenWO does not
    // get a second one.
    if (m.Count("Select Count(*) from OpenWO where WONum = ?", {n}) > 0) {
      result = ReopenResult::AlreadyOpen;
      return;
    }
    if (m.HistoryRows() == 0) {
      result = ReopenResult::NotInHistory;
      return;
    }
    // Each copy runs before the delete of its source, because it selects the very rows the delete
    // removes. The values follow the ? marks: note, user, date, number. The date has a fixed
    // format here, whatever Flags.DateFmt gives the note.
    m.Run("Insert into OpenWO " + OpenRowCopy() + " from WOC" + q + " where WONum = ?",
          {note, p.UserInfo.FullName, vb::Format(vb::Variant(today), "MM/DD/YYYY"), n});
    m.Run("Delete * from WOC" + q + " where WONum = ?", {n});
    // Counted before the cParts rows are deleted below; afterwards it would be 0 and the notice
    // about inventoried parts would be lost.
    inventoryPart =
        m.Count("Select Count(*) from cParts" + q + " where WONum = ? and Inventoried = 1", {n}) >
        0;
    m.Run(
        "Insert into WOParts " + std::string(kPartsBack) + " from cParts" + q + " where WONum = ?",
        {n});
    m.Run("Delete * from cParts" + q + " where WONum = ?", {n});
    m.Run("Insert into Ind_Audit " + std::string(kAuditBack) + " from cAudit" + q +
              " where WONum = ?",
          {n});
    m.Run("Delete * from cAudit" + q + " where WONum = ?", {n});
    m.Run("Insert into WOAttach " + std::string(kAttachBack) + " from cAttach" + q +
              " where WONum = ?",
          {n});
    m.Run("Delete * from cAttach" + q + " where WONum = ?", {n});
    // Reached only when the rows of all four tables have been copied and deleted; a statement that
    // throws, or an early return above, leaves without it.
    m.Commit();
  });
  if (!done) return ReopenResult::Failed;
  switch (result) {
    case ReopenResult::AlreadyOpen:
      Refuse(p, "Work Order #" + n + " is already open and cannot be re-opened.");
      break;
    case ReopenResult::NotInHistory:
      Refuse(p, "Work Order #" + n + " is no longer in the history.");
      break;
    case ReopenResult::Reopened: {
      std::string text = "Work Order #" + n + " has been successfully re-opened.";
      int icon = ui::vbInformation;
      if (inventoryPart) {
        text +=
            "\r\n\r\nNOTICE: This particular work order has inventoried parts associated with it. "
            "Since these items were already consumed, the system will consume them again when the "
            "work order is closed. Therefore, you should manually make the respective inventory "
            "adjustment to keep your inventory quantities accurate.";
        icon = ui::vbExclamation;
      }
      core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | icon, "Success"); });
      break;
    }
    // Declined ends up here: confirm has already said no, so nothing more is told.
    default:
      break;
  }
  return result;
}

}  // namespace history
