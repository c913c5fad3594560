// Approving the selected orders by hand, as entered (Command1) or with the
// automatic-approval rule's values (Command6): the checks that refuse an
// incomplete order, and one guarded release per order. The question asked
// for each order is answered Yes or No; Esc or its close box stop the
// series.
#include <optional>

#include "approvals/auto_approve.h"
#include "approvals/frmApprovals.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/startup.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

// The columns of an order that the checks read, trimmed.
struct Order {
  std::string TaskDesc, TaskType, resp, AssignTo, Class, Contractor, RateHR, WorkInst, RoutItem,
      routType, ReqBy, StaffQty, Priority, Project;
};

// An order that is no longer in OpenWO gives nullopt, which CheckOrder turns into a refusal with
// an empty reason.
std::optional<Order> ReadOrder(jet::Database& db, const std::string& number) {
  jet::Recordset rs = db.OpenRecordset("Select * from OpenWO where WONum = ?", {number});
  if (rs.Eof()) return std::nullopt;
  auto f = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
  return Order{f("TaskDesc"),   f("TaskType"), f("resp"),     f("AssignTo"), f("Class"),
               f("Contractor"), f("RateHR"),   f("WorkInst"), f("RoutItem"), f("routType"),
               f("ReqBy"),      f("StaffQty"), f("Priority"), f("Project")};
}

// A default Verdict means the order passes; Refuse builds the other kind.
struct Verdict {
  bool refused = false;
  std::string reason;
  bool ruleIncomplete = false;  // checks 13 to 16: no edit
};

Verdict Refuse(std::string reason) {
  return {true, std::move(reason), false};
}

// Checks 1 to 12 on the order. A check that lets a multi-item order pass
// still ends the checking.
Verdict CheckOrder(const std::optional<Order>& o, bool withRule, bool multi) {
  if (!o) return Refuse("");
  if (o->TaskDesc.empty()) return Refuse("Missing task description.");
  auto multiPasses = [&](const char* reason) { return multi ? Verdict{} : Refuse(reason); };
  if (o->TaskType.empty()) {
    return withRule ? Refuse("No defined task type.") : multiPasses("No defined task type.");
  }
  // Empty text counts as 0, so an order without a resp is treated as in-house. A value other than
  // 0 or 1 is neither, and skips the checks for both.
  const double resp = vb::Val(o->resp);
  const bool inHouse = resp == 0, contracted = resp == 1;
  // Skipped with the rule, because its own assignee, class, contractor and rate are then checked
  // by CheckRule instead.
  if (!withRule) {
    if (inHouse && o->AssignTo.empty() && o->Class.empty())
      return multiPasses("No defined assignment or class.");
    if (contracted && o->Contractor.empty()) return multiPasses("No defined contractor.");
    if (contracted && o->RateHR.empty()) return multiPasses("No defined contractor rate.");
  }
  if (o->WorkInst.empty()) return {};
  if (o->RoutItem.empty() || o->routType.empty())
    return Refuse("No defined Item Type and/or Item.");
  if (o->ReqBy.empty()) return Refuse("No defined requestor.");
  if (!withRule && inHouse && !o->Class.empty() && o->StaffQty.empty())
    return multiPasses("No defined staff quantity.");
  if (o->Priority.empty()) return Refuse("No defined priority.");
  if (vb::UCase(o->TaskType) == "PROJECT" && o->Project.empty())
    return Refuse("No project assigned for this project-based work order.");
  return {};
}

// Checks 13 to 16 on the rule.
Verdict CheckRule(const approvals::AutoApproveRule& r) {
  // Only the first gap found is reported. An aaResp other than 0 or 1 passes.
  Verdict v;
  const double resp = vb::Val(r.aaResp);
  if (resp == 0 && r.aaAssignTo.empty() && r.aaClass.empty())
    v = Refuse("No defined assignment or class.");
  else if (resp == 1 && r.aaContractor.empty())
    v = Refuse("No defined contractor.");
  else if (resp == 1 && r.aaRateHR.empty())
    v = Refuse("No defined contractor rate.");
  else if (resp == 0 && !r.aaClass.empty() && r.aaStaffQty.empty())
    v = Refuse("No defined staff quantity.");
  // Marks the refusal as the rule's: opening the order for editing could not mend it, so Approve
  // and RefusalText both leave the edit step out.
  v.ruleIncomplete = v.refused;
  return v;
}

// By hand, the reason follows on the same line after a space; with the rule, it starts a new line.
// The sentence about EDIT mode must match the condition under which Approve calls Command5_Click.
std::string RefusalText(const std::string& number, const Verdict& v, bool withRule) {
  std::string text = "Work Order #" + number + " cannot be approved because of the following reason:";
  text += withRule ? "\r\n" + v.reason : " " + v.reason;
  if (!v.ruleIncomplete)
    text += "\r\n\r\nThe work order will now be displayed in EDIT mode for correction.";
  return text;
}

}  // namespace

void frmApprovals::Command1_Click() {
  Approve(false);
}

void frmApprovals::Command6_Click() {
  Approve(true);
}

// Takes the selected orders one at a time: show it, ask, check, release, notify. A No, or an order
// already released elsewhere, passes on to the next; Cancel, a failed read or write, or a refusal
// ends the series. Each order has its own transaction, so earlier releases stand.
void frmApprovals::Approve(bool withRule) {
  static constexpr core::Failure kManual{"PV225", "Update Failed", "Could not update database."};
  static constexpr core::Failure kWithRule{"PV327", "Update Failed",
                                           "Could not update database."};
  const core::Failure& failure = withRule ? kWithRule : kManual;
  if (List1.ListCount() == 0) return;
  if (!approvals::ApproverAtTheAction(p_)) return;
  // With nothing selected, the current entry is taken as the selection; a ListIndex of -1 means
  // there is none, and the loop then has nothing to do.
  if (List1.SelCount() == 0 && List1.ListIndex() >= 0)
    Step(p_, [&] { List1.SetSelected(List1.ListIndex(), true); });
  // The indexes are collected before the loop, which moves the current entry. They hold only while
  // the list keeps its order, so the refill waits until the loop has ended.
  std::vector<int> selected;
  for (int i = 0; i < List1.ListCount(); ++i)
    if (List1.Selected(i)) selected.push_back(i);

  ui::Driver& d = p_.Driver();
  bool approved = false, refused = false;
  for (int index : selected) {
    // The caption holds "%%" only while the current entry is being set; the details are then
    // loaded by the explicit call below.
    Label30.SetCaption("%%");
    Step(p_, [&] { List1.SetListIndex(index); });
    Label30.SetCaption("");
    ShowApprovalDetails();
    const std::string number = EntryNumber(List1.List(index));
    // A ticked Check1 leaves out the question, and with it the chance to stop between orders.
    if (Check1.Value() != ui::vbChecked) {
      const std::string question =
          withRule ? "You are about to approve work order #" + number +
                         " using the settings assigned in the auto-approve menu.\r\n\r\nAre you "
                         "sure you want to do this?"
                   : "You are about to approve work order #" + number +
                         ".\r\nAre you sure you want to do this?";
      // No passes over this order; Esc or the close box stop the series
      // there, as its end does: what was approved stays, and the list is
      // refilled.
      const int answer = d.MsgBox(
          question, ui::vbYesNo | ui::vbInformation | ui::kMsgBoxEscapeCancel, "Confirmation");
      if (answer == ui::vbCancel) break;
      if (answer != ui::vbYes) continue;
    }
    // Must follow ShowApprovalDetails, since it describes the order now in the panel.
    const bool multi = picMulti.Visible();
    std::optional<Order> order;
    approvals::AutoApproveRule rule;
    Verdict verdict;
    // The results are declared outside because the later steps need them; a retry overwrites them.
    // The rule is read only once the order itself has passed, so an order's own gap is reported
    // before the rule's.
    const bool read = core::Retry(p_, failure, [&] {
      jet::Database db = p_.OpenData(core::kQTasks);
      order = ReadOrder(db, number);
      verdict = CheckOrder(order, withRule, multi);
      if (!verdict.refused && withRule) {
        rule = approvals::ReadAutoApproveRule(db);
        verdict = CheckRule(rule);
      }
    });
    if (!read) break;
    if (verdict.refused) {
      Step(p_, [&] {
        d.MsgBox(RefusalText(number, verdict, withRule), ui::vbOKOnly | ui::vbCritical,
                 "Cannot Approve EIR");
      });
      Step(p_, [&] { d.DoEvents(); });
      // Opens the order in the panel, which is this one because the loop has just shown it. A
      // refusal by the rule opens nothing.
      if (!verdict.ruleIncomplete) Command5_Click();
      refused = true;
      break;
    }
    // One transaction per order; a retry redoes this order only, and an
    // order released meanwhile elsewhere is left as it is.
    bool released = false;
    // By hand there are no columns to change, so the order is released with the values it already
    // has.
    const approvals::ColumnValues columns =
        withRule ? approvals::ManualRuleColumns(rule) : approvals::ColumnValues{};
    if (!core::Retry(p_, failure, [&] {
          jet::Database db = p_.OpenData(core::kQTasks);
          released = approvals::ReleaseOrder(db, number, columns);
        }))
      break;
    // Released meanwhile by someone else: no notification goes out, and this order does not count
    // as approved.
    if (!released) continue;
    QueueChanged = true;
    approved = true;
    // Only in-house orders notify anyone: the rule's assignee and class when its values were
    // applied, otherwise the order's own.
    if (withRule) {
      if (!rule.Contracted()) approvals::NotifyApproved(p_, number, rule.aaAssignTo, rule.aaClass);
    } else if (vb::Val(order->resp) == 0) {
      approvals::NotifyApproved(p_, number, order->AssignTo, order->Class);
    }
  }
  // Runs after every series by hand, even one that was stopped or approved nothing, but not when
  // the method returned before the loop.
  if (!withRule) {
    Step(p_, [&] { d.DoEvents(); });
    Step(p_, [&] { p_.Get<core::StartUpHooks>().refreshTSLinks(); });
  }
  // If two orders are released and the third is refused, the list and panel are not refilled here,
  // though QueueChanged is already set. A series stopped by Cancel or a failure does refill,
  // provided something was approved.
  if (approved && !refused) {
    ClearApprovalDetails();
    LoadApprovalQueue();
  }
}
