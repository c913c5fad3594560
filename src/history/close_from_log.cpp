// The multi-item close from the activity log.
#include "history/close_from_log.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/activity_hooks.h"
#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/log_window_hooks.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/frmCloseWO.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace history {

namespace {

using detail::Move;

constexpr core::Failure kItemFail{"PV363", "Update Failed", "Could not update database."};

// Kept exactly as the log stores them, untrimmed, because the three together are compared with
// Ind_Audit and rMultiItem to find the line's rows again.
struct ItemLine {
  std::string item, type, resp;
};

// The open order's values that all its item lines share, trimmed. nwoProj is reduced to "1" or
// "0".
struct OrderRow {
  std::string cls, assignee, routNum, rVariable, nwoProj;
};

std::string Text(const vb::Variant& v) {
  return core::FieldText(v);
}

// A copy of child rows whose WONum becomes the bound history number.
std::string Renumbered(const char* copy) {
  // The copy text must contain this exact column expression, since replace throws when find has no
  // match. The new mark comes first in the statement, so callers bind the history number before
  // the WHERE values.
  std::string s = copy;
  const std::string from = "SELECT Nz(WONum, '')";
  s.replace(s.find(from), from.size(), "SELECT ?");
  return s;
}

// The history row of an item line: the open row's columns with the history
// number, the line's item type and item, the NWOProj flag, and the closing
// columns. ? marks: WONum, RoutType, RoutItem, NWOProj, CloseDate,
// ClosedBy, ClassWage, IndWage, the open number.
std::string ItemRowInsert(const std::string& q) {
  // Four columns become marks and the others keep their copied value. FileItem binds those four as
  // number, type, item and flag, so a change in the column order of OrderList must be matched
  // there.
  const std::string values = detail::OrderList([](const std::string& c) {
    if (c == "WONum" || c == "RoutType" || c == "RoutItem" || c == "NWOProj")
      return std::string("?");
    return detail::CopiedValue(c);
  });
  return "Insert into WOC" + q + " (" + detail::OrderColumns() +
         ", CloseType, CloseDate, ClosedBy, ClassWage, IndWage) Select " + values +
         ", '0', ?, ?, ?, ? from OpenWO where WONum = ?";
}

std::vector<ItemLine> ItemLines(Move& m, const std::string& n) {
  std::vector<ItemLine> lines;
  // Distinct folds several log entries of one item into one line, and Nz makes a Null equal to an
  // empty text. The sort fixes which line gets which number suffix, so a repeated attempt over the
  // same rows numbers them alike.
  jet::Recordset rs = m.Read(
      "Select Distinct Nz(miRoutItem, ''), Nz(miRoutType, ''), Nz(miResp, '') from Ind_Audit "
      "where WONum = ? order by 1, 2, 3",
      {n});
  for (; !rs.Eof(); rs.MoveNext()) {
    ItemLine l{Text(rs.Value(0)), Text(rs.Value(1)), Text(rs.Value(2))};
    // A line whose item is blank gets no history number. If no other line is left, the close ends
    // with NoItems.
    if (!vb::Trim(l.item).empty()) lines.push_back(l);
  }
  return lines;
}

// Nothing when the order is no longer open: another workstation closed it
// (or skipped or deleted it) since this one looked.
std::optional<OrderRow> ReadOrder(Move& m, const std::string& n) {
  jet::Recordset rs = m.Read(
      "Select Class, AssignTo, RoutNum, RVariable, NWOProj from OpenWO where WONum = ?", {n});
  if (rs.Eof()) return std::nullopt;
  OrderRow r;
  r.cls = vb::Trim(Text(rs.Value(0)));
  r.assignee = vb::Trim(Text(rs.Value(1)));
  r.routNum = vb::Trim(Text(rs.Value(2)));
  r.rVariable = vb::Trim(Text(rs.Value(3)));
  // Only a value of 1 sets the flag; blank, 0 or 2 all give "0".
  r.nwoProj = vb::Val(Text(rs.Value(4))) == 1 ? "1" : "0";
  return r;
}

// A sum of the history number's log rows in whole minutes.
long HistSum(Move& m, const char* column, const std::string& h) {
  // Reads the rows already copied to cAudit under the history number, so the copy must come first.
  // Blank entries count as 0, and the total is rounded: 12.4 gives 12 and 12.6 gives 13.
  jet::Recordset rs = m.Read(std::string("Select Sum(Val(Nz(") + column + ", ''))) from cAudit" +
                                 m.Q() + " where WONum = ?",
                             {h});
  return rs.Eof() ? 0 : std::lround(vb::Val(Text(rs.Value(0))));
}

// A number as plain decimal text.
std::string Plain(double value) {
  return vb::CStr(vb::Variant(value));
}

// The item's routine line into the history row: the contractor's columns
// for a contracted line, the in-house columns and the wage otherwise.
void SetMIItemResp(core::Program& p, Move& m, const std::string& h, const std::string& routNum,
                   const ItemLine& line) {
  // Refines a row that FileItem has already inserted. It only updates, so without that row nothing
  // would be written.
  const std::string& q = m.Q();
  jet::Recordset rs = m.Read(
      "Select miResp, miContractor, miRateHR, miConCostC, miClass, miAssignTo, miIHCostC, "
      "miStaffQty from rMultiItem where miRoutNum = ? and miRoutType = ? and miRoutItem = ? and "
      "miResp = ?",
      {routNum, line.type, line.item, line.resp});
  // Without a matching routine line, the history row keeps the responsibility, assignment and
  // wages that FileItem gave it from the open order.
  if (rs.Eof()) return;
  std::vector<std::string> v;
  // The positions follow the select list: 0 is the responsibility, 1 to 3 the contractor's
  // columns, 4 to 7 the in-house ones.
  for (int i = 0; i < 8; ++i) v.push_back(vb::Trim(Text(rs.Value(i))));
  rs.Close();
  // Any number other than 0 counts as contracted and is stored as '1'. The wages already in the
  // row are left alone.
  if (vb::Val(v[0]) != 0) {
    m.Run("Update WOC" + q +
              " set Resp = '1', Contractor = ?, RateHR = ?, ConCostC = ? where WONum = ?",
          {v[1], v[2], v[3], h});
    return;
  }
  m.Run("Update WOC" + q +
            " set Resp = '0', Class = ?, AssignTo = ?, IHCostC = ?, StaffQty = ? where WONum = ?",
        {v[4], v[5], v[6], v[7], h});
  const std::string& cls = v[4];
  // Without a class the line belongs to a person, whose rate is looked up by name. An unknown name
  // leaves the earlier IndWage in place.
  if (cls.empty()) {
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset emp = users.OpenRecordset("Select Rate from EMPS where EmpName = ?", {v[5]});
    if (emp.Eof()) return;
    m.Run("Update WOC" + q + " set IndWage = ? where WONum = ?",
          {Plain(vb::Val(Text(emp.Value(0)))), h});
    return;
  }
  jet::Database parm = p.OpenData(core::kQMParm);
  jet::Recordset wage =
      parm.OpenRecordset("SELECT AvgWage from ClassWage where ClassName = ?", {cls});
  // Unlike an unknown employee, an unknown class overwrites the wage, with 0.
  const double avg = wage.Eof() ? 0 : vb::Val(Text(wage.Value(0)));
  m.Run("Update WOC" + q + " set ClassWage = ? where WONum = ?", {Plain(avg), h});
}

// One item line into history under the number `h`.
void FileItem(core::Program& p, Move& m, const std::string& n, const std::string& h,
              const OrderRow& row, const ItemLine& line, const detail::Closing& closing) {
  // The steps build on each other: the WOC row first, then its log rows, then the totals summed
  // from them, then the line's own responsibility. Nothing is committed here; the caller commits
  // all items together.
  const std::string& q = m.Q();
  // First values, from the order's class and assignee. SetMIItemResp may replace them with those
  // of the routine line.
  const std::string classWage = detail::ClassWage(p, row.cls);
  const std::string indWage = detail::IndividualWage(p, line.resp, row.assignee, false);
  m.Run("Delete * from WOC" + q + " where WONum = ?", {h});
  m.Run(ItemRowInsert(q),
        {h, line.type, line.item, row.nwoProj, closing.date, closing.by, classWage, indWage, n});

  m.Run("Delete * from cAudit" + q + " where WONum = ?", {h});
  // Only this line's log entries are copied. The Nz on each side column lets a stored Null match
  // the empty text that ItemLines returned for it.
  m.Run("Insert into cAudit" + q + " " + Renumbered(detail::kAuditCopy) +
            " from Ind_Audit where WONum = ? and Nz(miRoutItem, '') = ? and Nz(miRoutType, '') = "
            "? and Nz(miResp, '') = ?",
        {h, n, line.item, line.type, line.resp});
  // Runs after the copy and on the Move's own database, where the rows just inserted under this
  // number can be seen.
  p.Get<core::ActivityHooks>().buildAuditTrail(m.Db(), h, 1);

  const long t = GetMIEstTime(m.Db(), row.routNum, line.item, line.type, line.resp);
  const long w = HistSum(m, "CmpMin", h);
  const long d = HistSum(m, "Downtime", h);
  // Logged minutes as a percentage of the estimate: 50 minutes against 40 give 125. Without an
  // estimate the result is 0, which also avoids dividing by zero.
  const long perComp = t > 0 ? vb::CLng(vb::Variant(100.0 * w / t)) : 0;
  // Replaces the times copied from the open row, which belong to the whole order, with those of
  // this item.
  m.Run(
      "Update WOC" + q + " set EstTime = ?, CmpMin = ?, Downtime = ?, PerComp = ? where WONum = ?",
      {std::to_string(t), std::to_string(w), std::to_string(d), std::to_string(perComp), h});
  SetMIItemResp(p, m, h, row.routNum, line);

  m.Run("Delete * from cAttach" + q + " where WONum = ?", {h});
  // Attachments are not tied to an item, so each history number receives a copy of all of the
  // order's attachments.
  m.Run("Insert into cAttach" + q + " " + Renumbered(detail::kAttachCopy) +
            " from WOAttach where WONum = ?",
        {h, n});
}

void Box(core::Program& p, const std::string& text, int buttons, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, buttons, title); });
}

}  // namespace

// A missing line and a failed read both give 0, so a caller cannot tell them from an estimate of
// 0. The first matching row counts, rounded to whole minutes.
long GetMIEstTime(jet::Database& qtasks, const std::string& routNum, const std::string& item,
                  const std::string& itemType, const std::string& resp) {
  try {
    jet::Recordset rs = qtasks.OpenRecordset(
        "Select miEstTime as TTL from rMultiItem where miRoutNum = ? and miRoutType = ? and "
        "miRoutItem = ? and miResp = ?",
        {routNum, itemType, item, resp});
    return rs.Eof() ? 0 : std::lround(vb::Val(Text(rs.Value(0))));
  } catch (...) {
    return 0;
  }
}

long GetMIEstTime(core::Program& p, const std::string& routNum, const std::string& item,
                  const std::string& itemType, const std::string& resp) {
  try {
    // Opened inside the try, so a QTASKS that cannot be opened also gives 0.
    jet::Database db = p.OpenData(core::kQTasks);
    return GetMIEstTime(db, routNum, item, itemType, resp);
  } catch (...) {
    return 0;
  }
}

LogCloseResult CloseWOFromLog(core::Program& p, const std::string& woNum, const LogClosing& c) {
  const std::string n = vb::Trim(woNum);
  // Missing codes end the close before any order data is read or changed, and the result tells the
  // caller which one to ask for.
  switch (CheckCloseCodes(p, c.failMode, c.rootCause, c.taskType)) {
    case MissingCode::FailMode:
      return LogCloseResult::MissingFailMode;
    case MissingCode::RootCause:
      return LogCloseResult::MissingRootCause;
    case MissingCode::None:
      break;
  }
  // Shared by the check before the attempts and the one after them, so both give the same message
  // and result.
  auto removed = [&p] {
    Box(p, "Another user has already closed this work order. Cannot close work order.",
        ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
    return LogCloseResult::Removed;
  };
  // Spares the work for an order already gone. It does not replace the check inside the attempt,
  // because the order can still be closed in between.
  if (!core::WOExists(p, n)) return removed();
  const detail::Closing closing =
      detail::ClosingOf(p, vb::Trim(c.user), c.panelDate ? *c.panelDate : vb::Today());
  std::vector<std::string> numbers;
  bool noItems = false;
  bool gone = false;
  bool settled = false;
  const bool closed = core::Retry(p, kItemFail, [&] {
    // An attempt starts afresh. The suffix is taken from the size of this list, so leftovers would
    // make a second attempt begin at -3 instead of -1 after two items.
    numbers.clear();
    noItems = gone = settled = false;
    Move m(p, "close from log", n, true);
    // Closed elsewhere since the check above: another attempt would find
    // the same, so the close ends here.
    const std::optional<OrderRow> open = ReadOrder(m, n);
    if (!open) {
      gone = true;
      return;
    }
    const OrderRow& row = *open;
    const std::vector<ItemLine> lines = ItemLines(m, n);
    noItems = lines.empty();
    // Returns without a commit, before anything is written, so the order stays open.
    if (noItems) return;
    for (const ItemLine& line : lines) {
      // The suffix counts from 1 in the order of the lines: order 1045 with three lines becomes
      // 1045-1, 1045-2 and 1045-3.
      numbers.push_back(n + "-" + std::to_string(numbers.size() + 1));
      FileItem(p, m, n, numbers.back(), row, line, closing);
    }
    // Must follow the loop, since FileItem reads OpenWO, Ind_Audit and WOAttach again for each
    // line.
    for (const char* table : {"OpenWO", "Ind_Audit", "WOParts", "WOAttach"})
      m.Run(std::string("Delete * from ") + table + " where WONum = ?", {n});
    m.Run("Delete * from oMultiItem where miWONum = ?", {n});
    // Once, now that the order's own open row is gone.
    detail::RestartVariableRoutine(m, row.routNum, row.rVariable,
                                   c.panelDate ? *c.panelDate : vb::Today());
    // Here the settlement is kRelease whatever the parts are, whereas CloseWOCore chooses by
    // inventoried parts. It is recorded under the open number, not the item numbers.
    settled = detail::RecordSettlement(p, m, n, detail::Settlement::kRelease);
    m.Commit();
  });
  // Failure is tested first. The two cases after it are attempts that ended normally but committed
  // nothing, so they must be told apart before the follow-up work starts.
  if (!closed) return LogCloseResult::Failed;
  if (gone) return removed();
  if (noItems) {
    Box(p, "No logged item of this work order can be closed.", ui::vbOKOnly | ui::vbExclamation,
        "Invalid Closure Option");
    return LogCloseResult::NoItems;
  }

  if (settled) detail::HandOverSettlement(p);
  // One notice for each history number, because the open number has no history row of its own
  // after this close.
  for (const std::string& h : numbers)
    core::Guard(p, [&] { p.Get<core::ApprovalHooks>().notifyWOClosed(h); });
  core::Guard(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  TransferWindowHooks& windows = p.Get<TransferWindowHooks>();
  core::Guard(p, [&] {
    if (windows.maxVisible()) windows.unloadMax();
  });
  if (!p.Get<core::Settings>().QuietMode) detail::ShowSuccess(p, "Work Order successfully closed.");
  // The log window is unloaded last, after the success message has been shown.
  core::Guard(p, [&] { p.Get<core::LogWindowHooks>().unloadLog(); });
  return LogCloseResult::Closed;
}

}  // namespace history
