// The seven work-order notices, built by one routine from a table of what
// differs between them, the class notice and the queued approval notices.
#include "approvals/notices.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "approvals/mail.h"
#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/print_page.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/strings.h"

namespace approvals {

namespace {

enum class Ending { Short, Times, TimesDeletedBy };

// What one notice is: its rule, where it reads the order, its words, whether
// it passes over the user's own address, and its requester copy.
struct NoticeKind {
  const char* rule;  // nullptr: the assignment notice, to one named employee
  const char* file;
  const char* table;
  const char* phrase;
  const char* subjectTail;  // after "Work Order #" and the number
  const char* subjectHead = "Work Order #";
  Ending ending = Ending::Times;
  bool skipOwnAddress = true;
  bool core::Settings::*requesterCopy = nullptr;
  core::Failure failure{};
};

constexpr const char* kNotFound =
    "<b>Sorry, but I could not obtain details for this work order.</b>";
constexpr const char* kFooter =
    "<font size=1 face=arial>This is an automated notification sent from your Qivo "
    "CMMS.</font><br>";

constexpr core::Failure Failing(const char* code) {
  return {code, "Retrieval Failure", "Could not retrieve data from database."};
}

const NoticeKind kNeedsApproval{"NEEDSAPPROVAL",
                                core::kQTasks,
                                "OpenWO",
                                "</b> requires your approval.<br><br>Work Order #<br><b>",
                                ".",
                                "Approval Required for Work Order #",
                                Ending::Short,
                                true,
                                nullptr,
                                Failing("PV339")};
const NoticeKind kCreated{"CREATED",
                          core::kQTasks,
                          "OpenWO",
                          "</b> has been created.<br><br>Work Order #<br><b>",
                          " has been created.",
                          "Work Order #",
                          Ending::Times,
                          false,
                          nullptr,
                          Failing("PV368")};
const NoticeKind kFinished{"FINISHED",
                           core::kQTasks,
                           "OpenWO",
                           "</b> has been marked FINISHED.<br><br>Work Order #<br><b>",
                           " has been marked FINISHED.",
                           "Work Order #",
                           Ending::Times,
                           true,
                           &core::Settings::NotifyOrgFinish,
                           Failing("PV367")};
const NoticeKind kClosed{"CLOSURE",
                         core::kQWoc,
                         "WOC",
                         "</b> has been closed.<br><br>Work Order #<br><b>",
                         " has been closed.",
                         "Work Order #",
                         Ending::Times,
                         true,
                         &core::Settings::NotifyOrgClose,
                         Failing("PV340")};
const NoticeKind kSkipped{"SKIPPED",
                          core::kQWoc,
                          "WOC",
                          "</b> has been skipped.<br><br>Work Order #<br><b>",
                          " has been skipped.",
                          "Work Order #",
                          Ending::Times,
                          true,
                          &core::Settings::NotifyOrgSkip,
                          Failing("PV343")};
const NoticeKind kDeleted{"DELETED",
                          core::kQTasks,
                          "OpenWO",
                          "</b> has been deleted.<br><br>Work Order #<br><b>",
                          " has been deleted.",
                          "Work Order #",
                          Ending::TimesDeletedBy,
                          true,
                          &core::Settings::NotifyOrgDel,
                          Failing("PV365")};
// The doubled "been" is the subject users know.
const NoticeKind kAssigned{nullptr,
                           core::kQTasks,
                           "OpenWO",
                           "</b> has been assigned to you.<br><br>Work Order #<br><b>",
                           " has been been assigned to you.",
                           "Work Order #",
                           Ending::Short,
                           true,
                           nullptr,
                           Failing("PV341")};

std::string Times(const std::string& label, const std::string& minutes, bool last) {
  const core::HoursMinutes t = core::SplitStoredMinutes(minutes);
  return label + std::to_string(t.hours) + " Hours " + std::to_string(t.minutes) +
         (last ? "" : " Minutes</b><br>");
}

// The columns of an order that its notices show, in the order of kOrderColumns.
enum OrderColumn {
  kRoutType,
  kRoutItem,
  kReqBy,
  kWOGenDate,
  kPriority,
  kTaskType,
  kTaskDesc,
  kEstTime,
  kCmpMin,
  kDowntime,
  kOrderColumnCount
};
constexpr const char* kOrderColumns =
    "RoutType, RoutItem, ReqBy, WOGenDate, Priority, TaskType, TaskDesc, EstTime, CmpMin, "
    "Downtime";
using OrderRow = std::array<std::string, kOrderColumnCount>;  // the texts as stored

OrderRow OrderRowOf(const jet::Recordset& rs) {
  OrderRow row;
  for (int i = 0; i < kOrderColumnCount; ++i) row[i] = core::FieldText(rs.Value(i));
  return row;
}

// What the notices of one live run read once: each rule's accounts and each
// account's address; and the rows of the orders of the commit in hand.
// Outside a run every notice reads them afresh.
struct NoticeRunReads {
  unsigned long run = 0;
  std::map<std::string, std::vector<std::string>> accounts;
  std::map<std::string, std::string> addresses;
  unsigned long commit = 0;                          // whose orders `orders` holds; 0: none read
  std::unordered_set<std::string> listed;            // the orders read (folded case)
  std::unordered_map<std::string, OrderRow> orders;  // those found, by folded number
};

// The reads of the run under way, emptied when another starts; nullptr
// outside a run.
NoticeRunReads* RunReads(core::Program& p) {
  const core::NoticeQueueing& q = p.Get<core::NoticeQueueing>();
  NoticeRunReads& r = p.Get<NoticeRunReads>();
  if (!q.on || q.run == 0) {
    if (r.run != 0) r = {};
    return nullptr;
  }
  if (r.run != q.run) {
    r = {};
    r.run = q.run;
  }
  return &r;
}

// How many orders one statement reads at most.
constexpr size_t kOrdersPerRead = 500;

// The order's row when the commit whose notices are gathered made it: the
// rows of all of that commit's orders are read together, through the
// connection that wrote them, the first time one is needed. False when the
// order is not one of them (`row` is then untouched).
bool CommitOrderRow(core::Program& p, const NoticeKind& k, const std::string& woNum,
                    std::optional<OrderRow>& row) {
  const core::NoticeQueueing& q = p.Get<core::NoticeQueueing>();
  if (!q.batch || !q.orders || !q.ordersDb || std::string_view(k.file) != core::kQTasks)
    return false;
  NoticeRunReads* reads = RunReads(p);
  if (!reads) return false;
  if (reads->commit != q.commit) {
    reads->commit = 0;
    reads->listed.clear();
    reads->orders.clear();
    const std::vector<std::string>& all = *q.orders;
    for (size_t from = 0; from < all.size(); from += kOrdersPerRead) {
      const std::vector<std::string> some(
          all.begin() + static_cast<std::ptrdiff_t>(from),
          all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), from + kOrdersPerRead)));
      jet::Where w;
      w.And("WONum in", some);
      jet::Recordset rs = q.ordersDb->OpenRecordset(
          std::string("Select WONum, ") + kOrderColumns + " from " + k.table + w.Sql(), w.Params());
      for (; !rs.Eof(); rs.MoveNext()) {
        OrderRow r;
        for (int i = 0; i < kOrderColumnCount; ++i) r[i] = core::FieldText(rs.Value(i + 1));
        reads->orders.emplace(vb::FoldCase(core::FieldText(rs.Value(0))), std::move(r));
      }
    }
    for (const std::string& o : all) reads->listed.insert(vb::FoldCase(o));
    reads->commit = q.commit;
  }
  const std::string key = vb::FoldCase(woNum);
  if (!reads->listed.count(key)) return false;
  const auto it = reads->orders.find(key);
  row = it == reads->orders.end() ? std::nullopt : std::optional<OrderRow>(it->second);
  return true;
}

// The order's part of the body and its requester; nullopt when the order is
// not there.
struct NoticesOrder {
  std::string body;
  std::string requester;
};

std::optional<NoticesOrder> NoticesReadOrder(core::Program& p, const NoticeKind& k,
                                             const std::string& woNum) {
  std::optional<OrderRow> row;
  if (!CommitOrderRow(p, k, woNum, row)) {
    jet::Database db = p.OpenData(k.file);
    jet::Recordset rs = db.OpenRecordset(
        std::string("Select ") + kOrderColumns + " from " + k.table + " where WONum = ?", {woNum});
    if (!rs.Eof()) row = OrderRowOf(rs);
  }
  if (!row) return std::nullopt;
  const OrderRow& r = *row;
  const auto field = [&](OrderColumn c) { return core::HtmlEscape(vb::Trim(r[c])); };
  const std::string number = core::HtmlEscape(woNum);
  const std::string type = vb::Trim(r[kRoutType]);
  const std::string item = vb::Trim(r[kRoutItem]);
  std::string itemLine = core::HtmlEscape(item);
  if (type == "EQUIPMENT") itemLine += " : " + core::HtmlEscape(core::GetEquipDesc(p, item));
  if (type == "INVENTORY") itemLine += " : " + core::HtmlEscape(core::GetItemDesc(p, item));

  NoticesOrder o;
  o.requester = vb::Trim(r[kReqBy]);
  std::string& b = o.body;
  b = "Work Order <b>#" + number + k.phrase + number;
  b += "</b><br><br>Submitted On:<br><b>" + field(kWOGenDate);
  b += "</b><br><br>Item Type:<br><b>" + core::HtmlEscape(type);
  b += "</b><br><br>Item:<br><b>" + itemLine;
  b += "</b><br><br>Priority:<br><b>" + field(kPriority);
  b += "</b><br><br>Task Type:<br><b>" + field(kTaskType);
  b += "</b><br><br>Task Description:<br><b>" + field(kTaskDesc);
  if (k.ending == Ending::Short) {
    b += std::string("</b><br><br>") + kFooter;
    return o;
  }
  const auto minutes = [&](OrderColumn c) { return vb::Trim(r[c]); };
  b += Times("</b><br><br>Estimated Time: <b>", minutes(kEstTime), false);
  b += Times("Actual Time   : <b>", minutes(kCmpMin), false);
  b += Times("DownTime : <b>", minutes(kDowntime), true);
  if (k.ending == Ending::TimesDeletedBy) {
    b += " Minutes</b><br><br>Deleted By:<br><b>" + core::HtmlEscape(p.UserInfo.FullName) +
         "</b><br><br>";
  } else {
    b += " Minutes</b><br><br>";
  }
  b += kFooter;
  return o;
}

std::vector<std::string> RuleAccounts(core::Program& p, const char* rule) {
  NoticeRunReads* reads = RunReads(p);
  if (reads) {
    if (auto it = reads->accounts.find(rule); it != reads->accounts.end()) return it->second;
  }
  std::vector<std::string> accounts;
  jet::Database db = p.OpenData(core::kQTasks);
  jet::Recordset rs = db.OpenRecordset("Select Account from NotifyRules where Rule = ?", {rule});
  for (; !rs.Eof(); rs.MoveNext()) accounts.push_back(vb::Trim(core::FieldText(rs.Value(0))));
  if (reads) reads->accounts.emplace(rule, accounts);
  return accounts;
}

std::string AccountAddress(core::Program& p, const std::string& account) {
  NoticeRunReads* reads = RunReads(p);
  if (reads) {
    if (auto it = reads->addresses.find(account); it != reads->addresses.end()) return it->second;
  }
  std::string address = GetAccountEMail(p, account);
  if (reads) reads->addresses.emplace(account, address);
  return address;
}

bool SameAddress(const std::string& a, const std::string& b) {
  return vb::UCase(vb::Trim(a)) == vb::UCase(vb::Trim(b));
}

// One call of a notice: its message and the recipients already given it,
// kept across the attempts of the call.
class Notice {
 public:
  Notice(core::Program& p, const NoticeKind& k, std::string woNum)
      : p_(p), k_(k), woNum_(std::move(woNum)) {
    subject_ = k.subjectHead + woNum_ + k.subjectTail;
  }

  // One attempt from the start; an add-in or database error raises.
  void Attempt(const std::optional<std::string>& assignee) {
    const std::optional<NoticesOrder> order = NoticesReadOrder(p_, k_, woNum_);
    body_ = order ? order->body : kNotFound;
    if (assignee) {
      Deliver("assignee", *assignee, [&] { return AccountAddress(p_, *assignee); });
      return;
    }
    for (const std::string& account : RuleAccounts(p_, k_.rule)) {
      Deliver("rule", account, [&] { return AccountAddress(p_, account); });
    }
    if (order && k_.requesterCopy && p_.Get<core::Settings>().*k_.requesterCopy &&
        !order->requester.empty()) {
      const std::string requester = order->requester;
      Deliver("requester", requester, [&] { return GetRequesterEMail(p_, requester); });
    }
  }

 private:
  // One recipient: a fresh add-in instance, the address, the message unless
  // it was handed over for this kind of copy already, the pause.
  template <class Lookup>
  void Deliver(const char* copy, const std::string& name, Lookup lookup) {
    std::unique_ptr<host::MailAddin> addin =
        p_.Automation().CreateObjectAs<host::MailAddin>(host::kMailProgId);
    const core::NoticeQueueing& q = p_.Get<core::NoticeQueueing>();
    const bool queued = q.on && addin->QueueLater(q.batch);
    std::string address = vb::Trim(lookup());
    // The address comes from a stored field that holds one person's address;
    // a list there would add recipients nobody chose for this notice.
    if (address.find_first_of(",;") != std::string::npos) {
      if (handed_.insert(std::string(copy) + ":list:" + vb::LCase(address)).second) {
        core::WriteHostLog(p_, "Send Refused - " + subject_ + " - " + name +
                                   " - the address field holds more than one address: " + address);
      }
      address.clear();
    }
    const std::string key = std::string(copy) + ":" + vb::LCase(address);
    const bool wanted =
        !address.empty() && !(k_.skipOwnAddress && SameAddress(address, p_.UserInfo.EMailAddr));
    if (wanted && !handed_.count(key)) {
      MailItem m;
      m.itemRef = woNum_;
      m.recipientName = name;
      m.recipientAddr = address;
      m.subject = subject_;
      m.body = body_;
      const std::string answer = SendShortMail(p_, *addin, m);
      handed_.insert(key);
      if (!MailWentOut(answer)) Refused(name, answer);
    }
    // The relay needs a pause between messages: the queue's sender keeps it
    // (woken once a gathered batch is queued).
    if (!queued) {
      PauseAfterRecipient(p_);
    } else if (!q.batch) {
      SendQueuedMail(p_);
    }
  }

  void Refused(const std::string& name, const std::string& answer) {
    core::WriteHostLog(
        p_, "ERROR: PV412 : Send Failed - " + subject_ + " - " + name + " - " + vb::Trim(answer));
    if (p_.Get<core::Settings>().QuietMode) return;
    core::Guard(p_, [&] { ShowNotSent(p_, answer); });
  }

  core::Program& p_;
  const NoticeKind& k_;
  std::string woNum_;
  std::string subject_;
  std::string body_;
  std::set<std::string> handed_;
};

void Run(core::Program& p, const NoticeKind& k, const std::string& woNum,
         const std::optional<std::string>& assignee = std::nullopt) {
  try {
    if (vb::Trim(p.MailCLOC).empty()) return;
    Notice notice(p, k, woNum);
    core::Retry(p, k.failure, [&] { notice.Attempt(assignee); });
  } catch (...) {
    // A notice never raises to the change it announces.
    p.RecordError();
  }
}

}  // namespace

void NotifyNeedsApproval(core::Program& p, const std::string& woNum) {
  Run(p, kNeedsApproval, woNum);
}
void NotifyWOCreated(core::Program& p, const std::string& woNum) {
  Run(p, kCreated, woNum);
}
void NotifyWOFinished(core::Program& p, const std::string& woNum) {
  Run(p, kFinished, woNum);
}
void NotifyWOClosed(core::Program& p, const std::string& woNum) {
  Run(p, kClosed, woNum);
}
void NotifyWOSkipped(core::Program& p, const std::string& woNum) {
  Run(p, kSkipped, woNum);
}
void NotifyWODeleted(core::Program& p, const std::string& woNum) {
  Run(p, kDeleted, woNum);
}

void NotifyWOAssigned(core::Program& p, const std::string& woNum, const std::string& empName) {
  if (!p.Get<core::Settings>().NotifyAssign || vb::Trim(empName).empty()) return;
  Run(p, kAssigned, woNum, empName);
}

void NotifyClassMembers(core::Program& p, const std::string& woNum, const std::string& cls) {
  std::vector<std::string> names;
  core::Guard(p, [&] {
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = db.OpenRecordset(
        "SELECT distinct e.empName from Emps e left join uMultiClass m on e.EmpNo = m.EmpNo "
        "where e.EmpClass = ? or m.Class = ?",
        {cls, cls});
    for (; !rs.Eof(); rs.MoveNext())
      names.push_back(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
  });
  const bool sites = !vb::Trim(p.Flags.CurSiteName).empty();
  for (const std::string& name : names) {
    if (name.empty()) continue;
    if (sites && !core::IsEmpAtSite(p, name)) continue;
    NotifyWOAssigned(p, woNum, name);
  }
}

void SendQueuedNotices(core::Program& p) {
  std::vector<std::string> queued;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select WONum from RRNotify");
    for (; !rs.Eof(); rs.MoveNext()) queued.push_back(core::FieldText(rs.Value(0)));
  });
  for (const std::string& woNum : queued) NotifyNeedsApproval(p, vb::Trim(woNum));
  if (queued.empty()) return;
  // Only the numbers read go: a row queued while the notices ran waits for
  // the next run.
  core::Guard(p, [&] {
    jet::Where read;
    read.And("WONum in", queued);
    jet::Database db = p.OpenData(core::kQTasks);
    db.Execute("Delete from RRNotify" + read.Sql(), read.Params());
  });
}

}  // namespace approvals
