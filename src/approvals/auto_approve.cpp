/*
 * Releases waiting orders by turning ReqApproval in OpenWO from '1' to '0', and shows how many
 * still wait in the main window's badge. ApplyAutoApproval reads the rule, collects the qualifying
 * order numbers, then updates, logs and notifies order by order. ReleaseOrder makes the same
 * conditional update for one order with columns from its caller, such as those ManualRuleColumns
 * builds. In both, the affected row count tells whether this call made the release.
 * UpdateApprovalCount counts the waiting rows and leaves text and size to ShowApprovalCount.
 */
#include "approvals/auto_approve.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "approvals/notices.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace approvals {

bool AutoApproveRule::Contracted() const {
  // An empty aaResp reads as 0, so a missing rule counts as in-house.
  return vb::Val(aaResp) != 0;
}

bool AutoApproveRule::Qualifies(const std::string& priority,
                                const std::string (&classNames)[4]) const {
  for (int i = 0; i < 4; ++i) {
    // The size test lets AppType be shorter than four characters; missing positions count as off.
    // With "0010" and the names LOW, NORMAL, HIGH, URGENT, the priority "HIGH" matches at i = 2,
    // while "LOW" meets the '0' at i = 0 and fails.
    if (static_cast<int>(AppType.size()) > i && AppType[i] == '1' && priority == classNames[i])
      return true;
  }
  return false;
}

AutoApproveRule ReadAutoApproveRule(jet::Database& qtasks) {
  AutoApproveRule r;
  jet::Recordset rs = qtasks.OpenRecordset("Select * from AutoApprove");
  if (rs.Eof()) return r;
  auto f = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
  r.AppType = f("AppType");
  r.aaResp = f("aaResp");
  r.aaClass = f("aaClass");
  r.aaAssignTo = f("aaAssignTo");
  r.aaIHCostC = f("aaIHCostC");
  r.aaStaffQty = f("aaStaffQty");
  r.aaIHTax = f("aaIHTax");
  r.aaContractor = f("aaContractor");
  r.aaRateHR = f("aaRateHR");
  r.aaConCostC = f("aaConCostC");
  r.aaConTax = f("aaConTax");
  r.aaTaxOpt = f("aaTaxOpt");
  r.aaTaxMisc = f("aaTaxMisc");
  return r;
}

bool ReleaseOrder(jet::Database& qtasks, const std::string& woNum, const ColumnValues& columns) {
  // Each column adds "X = ?, " and the fixed ReqApproval term ends the list, so the commas work
  // out even with no columns. The values must be pushed in the order of the question marks, woNum
  // last. Column names go into the text itself and must be literals.
  std::string sql = "Update OpenWO set ";
  jet::Params params;
  for (const auto& [column, value] : columns) {
    sql += std::string(column) + " = ?, ";
    params.push_back(value);
  }
  sql += "ReqApproval = '0' where WONum = ? and ReqApproval = '1'";
  params.push_back(woNum);
  qtasks.BeginTrans();
  qtasks.Execute(sql, params);
  // Zero rows means the order was gone or no longer waiting; the commit then has nothing to store.
  const bool released = qtasks.RecordsAffected() > 0;
  qtasks.CommitTrans();
  return released;
}

ColumnValues ManualRuleColumns(const AutoApproveRule& r) {
  ColumnValues c;
  // Only the columns of the rule's own kind are listed, so the order keeps its values in the other
  // kind's. Resp is reduced to "1" or "0": an aaResp of "2" gives "1" here, whereas
  // AutomaticColumns passes "2" on as stored.
  if (r.Contracted()) {
    c = {{"Resp", "1"},
         {"Contractor", r.aaContractor},
         {"RateHR", r.aaRateHR},
         {"ConCostC", r.aaConCostC},
         {"ConTax", r.aaConTax}};
  } else {
    c = {{"Resp", "0"},
         {"Class", r.aaClass},
         {"AssignTo", r.aaAssignTo},
         {"IHCostC", r.aaIHCostC},
         {"StaffQty", r.aaStaffQty},
         {"IHTax", r.aaIHTax}};
  }
  c.push_back({"TaxOpt", r.aaTaxOpt});
  c.push_back({"TaxMisc", r.aaTaxMisc});
  return c;
}

void NotifyApproved(core::Program& p, const std::string& woNum, const std::string& assignTo,
                    const std::string& cls) {
  // The release is already committed when ApplyAutoApproval calls this, so a failing notice is
  // held here and does not reach its Retry.
  core::Guard(p, [&] {
    if (!vb::Trim(assignTo).empty()) {
      NotifyWOAssigned(p, woNum, vb::Trim(assignTo));
    } else {
      NotifyClassMembers(p, woNum, vb::Trim(cls));
    }
  });
}

namespace {

constexpr core::Failure kApplyFailure{"PV313", "Retrieval Failure",
                                      "Could not retrieve data from database."};

ColumnValues AutomaticColumns(const AutoApproveRule& r, const std::string& note) {
  return {{"Resp", r.aaResp},
          {"Class", r.aaClass},
          {"AssignTo", r.aaAssignTo},
          {"IHCostC", r.aaIHCostC},
          {"StaffQty", r.aaStaffQty},
          {"IHTax", r.aaIHTax},
          {"Contractor", r.aaContractor},
          {"RateHR", r.aaRateHR},
          {"ConCostC", r.aaConCostC},
          {"ConTax", r.aaConTax},
          {"TaxOpt", r.aaTaxOpt},
          {"AuditTrail", note}};
}

}  // namespace

void ApplyAutoApproval(core::Program& p) {
  const core::Settings& s = p.Get<core::Settings>();
  // Qualifies compares exactly, so the names get the same trimming and capitals as the priority
  // read below.
  const std::string names[4] = {
      vb::UCase(vb::Trim(s.PriorityName1)), vb::UCase(vb::Trim(s.PriorityName2)),
      vb::UCase(vb::Trim(s.PriorityName3)), vb::UCase(vb::Trim(s.PriorityName4))};
  core::Retry(p, kApplyFailure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    const AutoApproveRule rule = ReadAutoApproveRule(db);
    if (rule.AppType == "0000") return;
    // The numbers are gathered first so that the recordset is closed before the same table is
    // updated.
    std::vector<std::string> qualifying;
    {
      jet::Recordset rs = db.OpenRecordset(
          "SELECT WONum, Priority from OpenWO where ReqApproval = '1' and ReqBy <> 'SYSTEM'");
      for (; !rs.Eof(); rs.MoveNext()) {
        if (rule.Qualifies(vb::UCase(vb::Trim(core::FieldText(rs["Priority"]))), names))
          qualifying.push_back(vb::Trim(core::FieldText(rs["WONum"])));
      }
    }
    // One transaction per order also makes a repeated attempt work: orders committed earlier no
    // longer have ReqApproval '1', so the query skips them and they are not logged or notified
    // twice.
    for (const std::string& n : qualifying) {
      const vb::Date now = vb::Now();
      const std::string note = "(This item was automatically approved on " +
                               vb::Format(vb::Variant(vb::Today()), p.Flags.DateFmt) + " " +
                               vb::Format(vb::Variant(vb::TimeOfDay()), "Long Time") + ")";
      db.BeginTrans();
      // The release writes nothing when another workstation released the
      // request meanwhile; only this call's release logs and notifies.
      std::string sql = "Update OpenWO set ";
      jet::Params params;
      for (const auto& [column, value] : AutomaticColumns(rule, note)) {
        sql += std::string(column) + " = ?, ";
        params.push_back(value);
      }
      sql += "ReqApproval = '0' where WONum = ? and ReqApproval = '1'";
      params.push_back(n);
      db.Execute(sql, params);
      const bool released = db.RecordsAffected() > 0;
      // The audit row belongs to the same transaction as the release, so neither is stored without
      // the other.
      if (released && s.IndLogging) {
        db.Execute(
            "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, "
            "TimeMark, TimeSpan) values (?, 'SYSTEM', ?, 'AUTOMATICALLY APPROVED', '0', '0', '', "
            "'')",
            {n, vb::Format(vb::Variant(now), "mm/dd/yyyy hh:mm:ss am/pm")});
      }
      db.CommitTrans();
      if (released && !rule.Contracted()) NotifyApproved(p, n, rule.aaAssignTo, rule.aaClass);
    }
  });
}

void ShowApprovalCount(core::Program& p, long count) {
  frmMain& m = p.Form<frmMain>();
  const std::string caption = std::to_string(count);
  const std::string tip =
      caption + (count == 1 ? " work order awaits approval." : " work orders await approval.");
  core::Guard(p, [&] { m.lblAppCount.SetCaption(caption); });
  for (ui::Control* c : std::initializer_list<ui::Control*>{&m.lblAppCount, &m.picAppCount})
    core::Guard(p, [&] { c->SetToolTipText(tip); });
  core::Guard(p, [&] {
    constexpr int kDesignWidth = 330;
    constexpr double kDesignSize = 7, kLeastSize = 5;
    const ui::Driver& d = p.Driver();
    // The caption with two pixels to spare on either side, in the badge's
    // type, or in a smaller one where the number is wider than the button
    // the badge sits on.
    const int room = m.Command31.Width();
    const auto wanted = [&](double size) {
      ui::Font font = m.lblAppCount.GetFont();
      font.Size = size;
      return static_cast<int>(std::ceil(d.TextWidth(font, caption))) + 4 * d.TwipsPerPixelX();
    };
    // Steps down by half a point from 7 and stops at 5, even if the number is still too wide; the
    // clamp below then caps the width.
    double size = kDesignSize;
    while (size > kLeastSize && wanted(size) > room) size -= 0.5;
    if (m.lblAppCount.GetFont().Size != size) m.lblAppCount.SetFontSize(size);
    // The upper bound is never below kDesignWidth, because std::clamp requires ordered bounds.
    // With room 600, a wanted width of 360 is kept, 200 becomes 330 and 700 becomes 600.
    const int width = std::clamp(wanted(size), kDesignWidth, std::max(kDesignWidth, room));
    if (width == m.picAppCount.Width()) return;
    // The right edge must be taken before Move changes Left and Width. A badge at 1000 with width
    // 330 ends at 1330; widened to 360 it starts at 970.
    const int right = m.picAppCount.Left() + m.picAppCount.Width();
    m.picAppCount.Move(right - width, m.picAppCount.Top(), width, m.picAppCount.Height());
    m.lblAppCount.SetWidth(width);
  });
}

void UpdateApprovalCount(core::Program& p) {
  frmMain* m = p.IfLoaded<frmMain>();
  if (!m) return;
  try {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("SELECT count(ReqApproval) as APC from OpenWO where REqApproval = '1'");
    const long count = static_cast<long>(vb::Val(core::FieldText(rs["APC"])));
    if (count == 0) {
      core::Guard(p, [&] { m->picAppCount.SetVisible(false); });
    } else {
      // Under AppButtonHide the badge is not made visible, but its number is still brought up to
      // date.
      core::Guard(p, [&] {
        if (!p.Get<core::PrefSwitches>().AppButtonHide) m->picAppCount.SetVisible(true);
      });
      ShowApprovalCount(p, count);
    }
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
}

}  // namespace approvals
