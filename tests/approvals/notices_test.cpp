// The work-order notices: what each sends to whom, the body's exact text
// with its values escaped, the requester copies, the retry that mails
// nobody twice, refused messages, the class notice and the queued notices.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "approvals/notices.h"
#include "approvals_site.h"
#include "core/approval_hooks.h"
#include "core/program.h"
#include "host/mail_queue.h"
#include "jet/database.h"

namespace {

using approvals_test::ApprovalsSite;
using approvals_test::kClosedOrder;
using approvals_test::kOpenOrder;
using approvals_test::Strings;

// Closes the body of every notice in the case table. The apology sent for an order that cannot be
// read is compared without it.
const std::string kFooter =
    "<font size=1 face=arial>This is an automated notification sent from your Qivo "
    "CMMS.</font><br>";

// Builds the expected body up to the task description. The phrase closes the bold opened before
// the first number and opens another for the second, so n = 900001 gives "#900001</b> has been
// closed.", then "Work Order #", then 900001 in bold again. The description is expected escaped,
// so its stored tags arrive as text. The result ends inside an open bold, and whatever a case
// appends has to start by closing it.
std::string Head(const std::string& n, const std::string& phrase) {
  return "Work Order <b>#" + n + phrase + n +
         "</b><br><br>Submitted On:<br><b>03/05/2026</b><br><br>Item Type:<br><b>CONTACT</b>"
         "<br><br>Item:<br><b>ACME &amp; SONS</b><br><br>Priority:<br><b>2</b><br><br>Task "
         "Type:<br><b>REPAIR</b><br><br>Task Description:<br><b>&lt;b&gt;A&amp;B&lt;/b&gt;";
}

// Starts with the tag that closes the bold Head leaves open. The arguments carry hours and minutes
// without the last word: "0 Hours 30" becomes "0 Hours 30 Minutes". The estimate is fixed, as both
// orders are expected to show 2 hours 5 minutes.
std::string Times(const std::string& actual, const std::string& down) {
  return "</b><br><br>Estimated Time: <b>2 Hours 5 Minutes</b><br>Actual Time   : <b>" + actual +
         " Minutes</b><br>DownTime : <b>" + down + " Minutes</b><br><br>";
}

// One row of the table: the call to make, the rule that supplies its recipients, and what each
// message must hold. A null rule means that no rule row is set up and the recipient comes from the
// call itself.
struct NoticeCase {
  const char* name;
  std::function<void(core::Program&)> send;
  const char* rule;
  std::string subject;
  Strings recipients;  // addresses in order
  std::string body;
};

TEST(ApprovalsNotices, EachNoticeMailsItsRuleAndRequesterWithTheExactBody) {
  // Five names go into each rule, but NO MAIL and GHOST never yield an address. ADA ADMIN is the
  // signed-in user, so her address is expected for the created notice alone; in the other cases
  // the rule reaches just Bob and O'Neil.
  const Strings people = {"BOB FIXER", "O'NEIL", "ADA ADMIN", "NO MAIL", "GHOST"};
  const std::string open = kOpenOrder, closed = kClosedOrder;
  const std::string openTimes = Times("0 Hours 0", "0 Hours 30");
  const std::vector<NoticeCase> cases = {
      {"needs approval",
       [&](core::Program& p) { approvals::NotifyNeedsApproval(p, open); },
       "NEEDSAPPROVAL",
       "Approval Required for Work Order #900001.",
       {"bob@plant.example", "oneil@plant.example"},
       Head(open, "</b> requires your approval.<br><br>Work Order #<br><b>") + "</b><br><br>" +
           kFooter},
      // The created notice mails the user's own address too.
      {"created",
       [&](core::Program& p) { approvals::NotifyWOCreated(p, open); },
       "CREATED",
       "Work Order #900001 has been created.",
       {"bob@plant.example", "oneil@plant.example", "ada@plant.example"},
       Head(open, "</b> has been created.<br><br>Work Order #<br><b>") + openTimes + kFooter},
      // The requester by employee number.
      {"finished",
       [&](core::Program& p) { approvals::NotifyWOFinished(p, open); },
       "FINISHED",
       "Work Order #900001 has been marked FINISHED.",
       {"bob@plant.example", "oneil@plant.example", "rita@plant.example"},
       Head(open, "</b> has been marked FINISHED.<br><br>Work Order #<br><b>") + openTimes +
           kFooter},
      // History; the requester column holds an address.
      {"closed",
       [&](core::Program& p) { approvals::NotifyWOClosed(p, closed); },
       "CLOSURE",
       "Work Order #900002 has been closed.",
       {"bob@plant.example", "oneil@plant.example", "rita.direct@plant.example"},
       Head(closed, "</b> has been closed.<br><br>Work Order #<br><b>") +
           Times("1 Hours 1", "0 Hours 0") + kFooter},
      // NOTIFYORGSKIP is off.
      {"skipped",
       [&](core::Program& p) { approvals::NotifyWOSkipped(p, closed); },
       "SKIPPED",
       "Work Order #900002 has been skipped.",
       {"bob@plant.example", "oneil@plant.example"},
       Head(closed, "</b> has been skipped.<br><br>Work Order #<br><b>") +
           Times("1 Hours 1", "0 Hours 0") + kFooter},
      {"deleted",
       [&](core::Program& p) { approvals::NotifyWODeleted(p, open); },
       "DELETED",
       "Work Order #900001 has been deleted.",
       {"bob@plant.example", "oneil@plant.example", "rita@plant.example"},
       Head(open, "</b> has been deleted.<br><br>Work Order #<br><b>") +
           "</b><br><br>Estimated Time: <b>2 Hours 5 Minutes</b><br>Actual Time   : <b>0 Hours 0 "
           "Minutes</b><br>DownTime : <b>0 Hours 30 Minutes</b><br><br>Deleted By:<br><b>ADA "
           "ADMIN</b><br><br>" +
           kFooter},
      {"assigned",
       [&](core::Program& p) { approvals::NotifyWOAssigned(p, open, "O'NEIL"); },
       nullptr,
       "Work Order #900001 has been been assigned to you.",
       {"oneil@plant.example"},
       Head(open, "</b> has been assigned to you.<br><br>Work Order #<br><b>") + "</b><br><br>" +
           kFooter},
  };
  // Each case gets its own site, so no messages, rule rows or settings carry over from the case
  // before.
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ApprovalsSite f;
    if (c.rule) f.Rule(c.rule, people);
    core::Settings& s = f.settings();
    // With the requester switches on, finished, closed and deleted each add a last address after
    // those of the rule. The assignment switch is needed for the assigned case, which sends
    // nothing without it.
    s.NotifyOrgFinish = s.NotifyOrgClose = s.NotifyOrgDel = s.NotifyAssign = true;
    // Off on purpose: the skipped case uses the same closed order as the closure case, so the
    // missing third address comes from this switch and not from the order's data.
    s.NotifyOrgSkip = false;
    c.send(f.p());
    // Compares the addresses in sending order, which also fixes the number of messages. The loop
    // below relies on that, since it would pass on an empty list.
    EXPECT_EQ(f.mail->Addresses(), c.recipients);
    for (const test::MailCall& m : f.mail->sent) {
      EXPECT_EQ(m.subject(), c.subject);
      EXPECT_EQ(m.body(), c.body);
      EXPECT_EQ(m.bodyKind, 0);
      EXPECT_FALSE(m.longForm);
      EXPECT_EQ(m.args[3], "PALVERON");
      EXPECT_EQ(m.args[10], "NORMAL");
    }
  }
}

// GHOST is in the rule but has no address to send to. That separates the count of sent messages,
// two, from the count of add-in instances, three: Bob, GHOST and the requester's copy.
TEST(ApprovalsNotices, RecipientNamesPausesAndInstances) {
  ApprovalsSite f;
  f.Rule("CLOSURE", {"BOB FIXER", "GHOST"});
  f.settings().NotifyOrgClose = true;
  approvals::NotifyWOClosed(f.p(), kClosedOrder);
  ASSERT_EQ(f.mail->sent.size(), 2u);
  EXPECT_EQ(f.mail->sent[0].recipientName(), "BOB FIXER");
  EXPECT_EQ(f.mail->sent[0].itemRef(), kClosedOrder);
  EXPECT_EQ(f.mail->sent[0].args[5], f.p().UserInfo.AcctID);
  // The requester's copy names the requester value.
  EXPECT_EQ(f.mail->sent[1].recipientName(), "rita.direct@plant.example");
  // One instance and one pause per rule row, also for a row that sends
  // nothing, and for the requester copy.
  EXPECT_EQ(f.mail->created, 3);
  // Three pauses add up to 900 ms, or 300 ms for each of the two rule rows and the requester copy.
  EXPECT_EQ(f.pausedMs, 900);
}

TEST(ApprovalsNotices, AGoneOrderStillReachesTheRuleButNoRequester) {
  ApprovalsSite f;
  f.Rule("CLOSURE", {"BOB FIXER"});
  // Switched on so that the missing requester copy is due to the order not being found: without
  // its row there is no requester to read.
  f.settings().NotifyOrgClose = true;
  approvals::NotifyWOClosed(f.p(), "999999");
  ASSERT_EQ(f.mail->Addresses(), Strings{"bob@plant.example"});
  EXPECT_EQ(f.mail->sent[0].body(),
            "<b>Sorry, but I could not obtain details for this work order.</b>");
  EXPECT_EQ(f.mail->sent[0].subject(), "Work Order #999999 has been closed.");
}

// Three separate reasons to send nothing, tried in turn on one site: no add-in folder, the
// assignment switch off, and a blank assignee. The last checks cover all three calls at once.
TEST(ApprovalsNotices, NothingLeavesWithoutTheAddInOrWithTheAssignmentSwitchOff) {
  ApprovalsSite f;
  f.Rule("CREATED", {"BOB FIXER"});
  f.p().MailCLOC = "";
  approvals::NotifyWOCreated(f.p(), kOpenOrder);
  // The folder is put back so that the next two calls are stopped by their own condition and not
  // by the missing add-in.
  f.p().MailCLOC = "/mail";
  f.settings().NotifyAssign = false;
  approvals::NotifyWOAssigned(f.p(), kOpenOrder, "BOB FIXER");
  f.settings().NotifyAssign = true;
  // The switch is on again here, leaving the name made only of blanks as the one reason not to
  // send.
  approvals::NotifyWOAssigned(f.p(), kOpenOrder, "  ");
  EXPECT_TRUE(f.mail->sent.empty());
  // No add-in instance may even be created, which is stricter than having sent nothing.
  EXPECT_EQ(f.mail->created, 0);
}

// The whole notice is run again after a failure, so it has to remember whom it has already mailed.
// That memory covers the rule's rows only: the requester, also named in the rule, still gets the
// separate requester copy.
TEST(ApprovalsNotices, ARetryMailsNobodyTwiceAndTheRequesterKeepsBothCopies) {
  ApprovalsSite f;
  // The requester is listed in the rule as well.
  f.Rule("FINISHED", {"BOB FIXER", "RITA REQUESTER", "O'NEIL"});
  f.settings().NotifyOrgFinish = true;
  int calls = 0;
  f.mail->answer = [&](const test::MailCall&) -> std::string {
    // Call 1 mails Bob and call 2, Rita's, throws. The retry passes over Bob, so call 3 is Rita
    // again, call 4 O'Neil and call 5 Rita's requester copy: five calls, four recorded messages.
    if (++calls == 2) throw std::runtime_error("relay gone");
    return "";
  };
  approvals::NotifyWOFinished(f.p(), kOpenOrder);
  // The throwing call is not recorded; Bob is not mailed again on the retry.
  EXPECT_EQ(f.mail->Addresses(), (Strings{"bob@plant.example", "rita@plant.example",
                                          "oneil@plant.example", "rita@plant.example"}));
  // A failure that a retry overcomes must leave no error line in the log.
  EXPECT_EQ(f.site.HostLogText().find("ERROR"), std::string::npos);
}

TEST(ApprovalsNotices, AtTheLimitOneLogLineAndOneBox) {
  ApprovalsSite f;
  // O'Neil's message throws on every attempt, so the notice runs into this limit instead of
  // recovering. Bob's message went out on the first attempt and must appear once however many
  // attempts follow.
  f.p().RetryLimit = 3;
  f.Rule("CLOSURE", {"BOB FIXER", "O'NEIL"});
  f.mail->answer = [](const test::MailCall& c) -> std::string {
    if (c.recipientAddr() == "oneil@plant.example") throw std::runtime_error("relay gone");
    return "";
  };
  f.driver.ExpectMsgBox("Could not retrieve data from database.");
  approvals::NotifyWOClosed(f.p(), kClosedOrder);
  EXPECT_EQ(f.mail->Addresses(), Strings{"bob@plant.example"});
  ASSERT_EQ(f.driver.MsgBoxes().size(), 1u);
  EXPECT_EQ(f.driver.MsgBoxes()[0].Title, "PV340 : Retrieval Failure");
  const std::string log = f.site.HostLogText();
  const size_t first = log.find("ERROR: PV340 : Retrieval Failure");
  ASSERT_NE(first, std::string::npos);
  // Searching from one past the first match skips that match itself, so any hit would be a second
  // error line, such as one written per attempt.
  EXPECT_EQ(log.find("ERROR", first + 1), std::string::npos);
}

// A refusal is an answer with text in it, not an exception: it is not retried, and the loop goes
// on to the next recipient. Quiet mode takes away the box but not the log line.
TEST(ApprovalsNotices, ARefusedMessageIsLoggedAndShownUnlessQuietAndTheNextStillGoes) {
  for (const bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    ApprovalsSite f;
    f.settings().QuietMode = quiet;
    f.Rule("CREATED", {"BOB FIXER", "O'NEIL"});
    // Bob's message is answered with a reason, which the log and the box quote. O'Neil's gets two
    // blanks, which stand for an accepted message just as an empty answer does.
    f.mail->answer = [](const test::MailCall& c) -> std::string {
      return c.recipientAddr() == "bob@plant.example" ? "550 mailbox unavailable" : "  ";
    };
    if (!quiet)
      f.driver.ExpectMsgBox("E-Mail was not sent successfully.\r\n(550 mailbox unavailable)");
    approvals::NotifyWOCreated(f.p(), kOpenOrder);
    EXPECT_EQ(f.mail->Addresses(), (Strings{"bob@plant.example", "oneil@plant.example"}));
    if (!quiet) {
      EXPECT_EQ(f.driver.MsgBoxes().at(0).Title, "Error");
    }
    const std::string log = f.site.HostLogText();
    EXPECT_NE(log.find("ERROR: PV412 : Send Failed - Work Order #900001 has been created. - BOB "
                       "FIXER - 550 mailbox unavailable"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("oneil"), std::string::npos);
  }
}

// A stored field that holds a list of addresses mails nobody from that
// field; the reason is logged and the other recipients still get theirs.
TEST(ApprovalsNotices, AnAddressListInAStoredFieldIsRefused) {
  // Both separators are tried, the comma and the semicolon, since either one can join two
  // addresses in a single field.
  for (const std::string list : {"rita.direct@plant.example, outsider@example.org",
                                 "rita.direct@plant.example;outsider@example.org"}) {
    SCOPED_TRACE(list);
    ApprovalsSite f;
    // The list is planted in two places: the address of an employee named in the rule, and below
    // it the closed order's requester column. The rule's path and the requester's path must each
    // refuse it.
    Add(f.site, test::EMPS{.EmpNo = "T-9", .EmpName = "LISTED", .EMail = list, .Role = "1"});
    test::Exec(f.site.qwoc(), "UPDATE WOC SET ReqBy = ? WHERE WONum = ?", {list, kClosedOrder});
    f.Rule("CLOSURE", {"BOB FIXER", "LISTED", "O'NEIL"});
    f.settings().NotifyOrgClose = true;
    approvals::NotifyWOClosed(f.p(), kClosedOrder);
    EXPECT_EQ(f.mail->Addresses(), (Strings{"bob@plant.example", "oneil@plant.example"}));
    const std::string log = f.site.HostLogText();
    // The refusal names the recipient as each path knows it: the rule's row by the name LISTED,
    // the requester copy by the requester value, which here is the list itself.
    for (const std::string& who : {std::string("LISTED"), list}) {
      EXPECT_NE(log.find("Send Refused - Work Order #900002 has been closed. - " + who +
                         " - the address field holds more than one address: " + list),
                std::string::npos)
          << log;
    }
    // A refused list is logged as a refusal and not as an error, so the word must not occur at
    // all.
    EXPECT_EQ(log.find("ERROR"), std::string::npos);
  }
}

// Without a current site both members of the class are mailed. With one, membership of the class
// is no longer enough: the member also needs a row in usites for that site.
TEST(ApprovalsNotices, ClassMembersByMainOrExtraClassAndSite) {
  ApprovalsSite f;
  f.settings().NotifyAssign = true;
  approvals::NotifyClassMembers(f.p(), kOpenOrder, "TESTMECH");
  EXPECT_EQ(f.mail->Addresses(), (Strings{"bob@plant.example", "oneil@plant.example"}));
  // With a site, only the members at it.
  f.mail->sent.clear();
  f.p().Flags.CurSiteName = "NORTH";
  f.p().CurSiteID = 901;
  // Two rows at different sites, with 901 the current one. The T-1 row keeps Bob in, and the T-2
  // row at 902 leaves O'Neil out.
  Add(f.site, test::usites{.EmpNo = "T-1", .SiteID = 901, .Role = "1"});
  Add(f.site, test::usites{.EmpNo = "T-2", .SiteID = 902, .Role = "1"});
  approvals::NotifyClassMembers(f.p(), kOpenOrder, "TESTMECH");
  EXPECT_EQ(f.mail->Addresses(), Strings{"bob@plant.example"});
  f.mail->sent.clear();
  // The apostrophe checks that a class name reaches the query intact; as nobody belongs to this
  // class, the call mails no one and raises nothing.
  approvals::NotifyClassMembers(f.p(), kOpenOrder, "NOBODY'S");
  EXPECT_TRUE(f.mail->sent.empty());
}

TEST(ApprovalsNotices, QueuedNoticesGoOutAndARowQueuedMeanwhileStays) {
  ApprovalsSite f;
  f.Rule("NEEDSAPPROVAL", {"BOB FIXER"});
  Add(f.site, test::RRNotify{.WONum = kOpenOrder});
  Add(f.site, test::RRNotify{.WONum = "999999"});
  f.mail->answer = [&](const test::MailCall&) -> std::string {
    // The answer runs before its message is recorded, so the list is empty only during the first
    // send. That queues 900003 once, while the notices read earlier are still going out.
    if (f.mail->sent.empty()) Add(f.site, test::RRNotify{.WONum = "900003"});
    return "";
  };
  f.p().Get<core::ApprovalHooks>().sendQueuedNotices();
  ASSERT_EQ(f.mail->sent.size(), 2u);
  EXPECT_EQ(f.mail->sent[0].subject(), "Approval Required for Work Order #900001.");
  EXPECT_EQ(f.mail->sent[1].subject(), "Approval Required for Work Order #999999.");
  // Only rows whose notices were sent may be removed. Emptying the whole table afterwards would
  // lose 900003, which was queued too late for this run.
  EXPECT_EQ(test::Rows(f.site.qtasks(), "Select WONum from RRNotify"), Strings{"900003"});
}

// The notices of orders a live run has just committed read those orders'
// rows together: the messages are those each notice makes alone, an order
// missing from the file still gets its apology, one outside the commit is
// read on its own, and the next commit sees the rows as they are then.
TEST(ApprovalsNotices, TheOrdersOfACommitAreReadTogetherAsEachNoticeReadsOne) {
  ApprovalsSite f;
  f.Rule("CREATED", {"BOB FIXER"});
  f.Rule("NEEDSAPPROVAL", {"O'NEIL"});
  Add(f.site, test::OpenWO{.WONum = "900003", .RoutType = "CONTACT", .TaskDesc = "OTHER"});
  // Makes two notices for each of three orders, with one recipient per rule, so a run gives six
  // messages in a fixed order: two for 900001, two for 999999, two for 900003.
  const auto send = [&](core::Program& p) {
    for (const char* wo : {kOpenOrder, "999999", "900003"}) {
      approvals::NotifyNeedsApproval(p, wo);
      approvals::NotifyWOCreated(p, wo);
    }
  };
  // Takes the subject and body of each message and empties the record, so that every run is
  // compared by its own messages.
  const auto bodies = [&] {
    Strings out;
    for (const test::MailCall& m : f.mail->sent) out.push_back(m.subject() + "|" + m.body());
    f.mail->sent.clear();
    return out;
  };
  // The reference run, made before queueing is switched on, when each notice reads its order by
  // itself.
  send(f.p());
  const Strings alone = bodies();
  ASSERT_EQ(alone.size(), 6u);

  host::MailQueueBatch batch;
  jet::Database tasks = f.p().OpenData(core::kQTasks);
  // 900003 is left out on purpose, so that one order of the run has to be read on its own. 999999
  // is listed although it has no row, so the joint read must also cope with a missing order.
  const Strings commit = {kOpenOrder, "999999"};
  core::NoticeQueueing& q = f.p().Get<core::NoticeQueueing>();
  q.on = true;
  q.run = 1;
  // Only addresses are stored here and below, so batch, commit and tasks have to outlive the sends
  // that follow.
  q.batch = &batch;
  q.orders = &commit;
  q.ordersDb = &tasks;
  q.commit = 1;
  send(f.p());
  EXPECT_EQ(bodies(), alone);

  test::Exec(f.site.qtasks(), "Update OpenWO set TaskDesc = 'CHANGED' where WONum = '900001'");
  // A new commit number is what makes the rows be read afresh. The order list is the same object
  // as before, so it cannot show that the data changed.
  q.commit = 2;
  send(f.p());
  const Strings next = bodies();
  ASSERT_EQ(next.size(), 6u);
  EXPECT_NE(next[0].find("Task Description:<br><b>CHANGED</b>"), std::string::npos) << next[0];
  // The first two messages belong to the changed order 900001. The four from index 2 on, for
  // 999999 and 900003, must match the reference run exactly.
  EXPECT_EQ(Strings(next.begin() + 2, next.end()), Strings(alone.begin() + 2, alone.end()));
}

}  // namespace

namespace {

// A folder without a final backslash gets one, a folder that has one is left as it is, and an
// empty folder becomes a lone backslash.
TEST(ApprovalsMailHandOff, HostFoldersEndInOneBackslash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\QIVO", "C:\\QIVO\\"}, {"C:\\QIVO\\", "C:\\QIVO\\"}, {"", "\\"}};
  for (const auto& [folder, arg] : cases) EXPECT_EQ(approvals::MailFolderArg(folder), arg);
}

}  // namespace
