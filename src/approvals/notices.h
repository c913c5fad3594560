// The work-order notices: one HTML message per event of an order's life,
// sent through the e-mail add-in to the accounts that the notification
// rules list for the event and, for four events, to the requester.
//
// A notice runs after the change it announces has been committed, holds no
// database open while it mails, never raises to its caller, and reports
// its own failures. A retry after a failure does not mail again whoever got
// the message in an earlier attempt of the same call.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace approvals {

void NotifyNeedsApproval(core::Program& p, const std::string& woNum);
void NotifyWOCreated(core::Program& p, const std::string& woNum);
void NotifyWOFinished(core::Program& p, const std::string& woNum);
void NotifyWOClosed(core::Program& p, const std::string& woNum);
void NotifyWOSkipped(core::Program& p, const std::string& woNum);
void NotifyWODeleted(core::Program& p, const std::string& woNum);
// The approved order to its one assignee (NOTIFYASSIGN).
void NotifyWOAssigned(core::Program& p, const std::string& woNum, const std::string& empName);
// NotifyWOAssigned for every employee whose main or extra class is `cls`
// (with a site, only those at the current site).
void NotifyClassMembers(core::Program& p, const std::string& woNum, const std::string& cls);
// The approval notice of every order queued in RRNotify; the rows read are
// removed afterwards, rows added meanwhile stay.
void SendQueuedNotices(core::Program& p);

}  // namespace approvals
