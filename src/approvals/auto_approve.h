// The automatic-approval rule (the one row of AutoApprove), its application
// to the waiting requests, the release of one order by an approver, and the
// pending-approval count of the main window.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace core {
class Program;
}
namespace jet {
class Database;
}

namespace approvals {

// The rule as stored, each value trimmed. With no row AppType is "0000" and
// every value empty.
struct AutoApproveRule {
  std::string AppType = "0000";
  std::string aaResp, aaClass, aaAssignTo, aaIHCostC, aaStaffQty, aaIHTax;
  std::string aaContractor, aaRateHR, aaConCostC, aaConTax, aaTaxOpt, aaTaxMisc;
  // aaResp reads as a number other than 0.
  bool Contracted() const;
  // Whether a request of `priority` (trimmed, in capitals) is released by
  // the rule: character i of AppType is "1" and the priority is the name of
  // class i.
  bool Qualifies(const std::string& priority, const std::string (&classNames)[4]) const;
};

AutoApproveRule ReadAutoApproveRule(jet::Database& qtasks);

using ColumnValues = std::vector<std::pair<const char*, std::string>>;

// Releases one waiting order on its own transaction: `columns` and
// ReqApproval '0' in one statement that changes the row only while it still
// waits. True when this call released it; false when it was gone or already
// released. Throws on a failing statement, having written nothing.
bool ReleaseOrder(jet::Database& qtasks, const std::string& woNum, const ColumnValues& columns);

// The rule's columns for an approval with the rule's values: Resp and the
// columns of its kind, then TaxOpt and TaxMisc.
ColumnValues ManualRuleColumns(const AutoApproveRule& rule);

// ApplyAutoApproval: releases the waiting requests that the rule names, but
// those requested by 'SYSTEM', with the rule's values and the approval note
// (and an Ind_Audit row under individual logging), each on its own
// transaction; the assignment notice after each commit. PV313.
void ApplyAutoApproval(core::Program& p);

// The notice of an approved in-house order: its assignee, or else the
// members of its class.
void NotifyApproved(core::Program& p, const std::string& woNum, const std::string& assignTo,
                    const std::string& cls);

// UpdateApprovalCount: the main window's badge shows the number of waiting
// orders (hidden at zero, and under AppButtonHide). Each step guarded, no
// retry, no report: a failure leaves the badge as it was.
void UpdateApprovalCount(core::Program& p);

// Writes a count of waiting orders into the main window's badge: the number
// itself, also in its tip; the badge is widened to its caption where the
// number needs it, its right edge kept at the approvals button's corner, up
// to the button's width, past which the number takes a smaller type.
void ShowApprovalCount(core::Program& p, long count);

}  // namespace approvals
