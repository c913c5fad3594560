// The notices of the orders a live run makes, handed to the mail relay's
// queue so that a program killed at any point neither loses nor repeats
// one. The notices of an outermost unit's live orders are rows of
// NoticePending, written in the unit's transaction together with an empty
// held file of the queue (host/mail_queue.h) that the rows name. After the
// commit the notices are composed into that file; the next transaction
// (the next unit's, or one at the end of the run) removes the rows, and
// after it has committed the file is released to the sender. What a killed
// program leaves is told by the held file and its rows:
//   empty, no rows     the transaction did not commit: the file goes;
//   empty, rows        committed, not composed: composed now, then on;
//   filled, rows       composed: the rows go, then the file is released;
//   filled, no rows    the rows are gone: the file is released.
// A released file is the sender's, which takes each message once (or again
// after a kill before the relay's acceptance, under the same Message-ID).
// The start of the next live run finishes what the queue folder of this
// workstation holds. Without a relay queue (no relay or no outbox folder)
// the notices go the ordinary way after the commit.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Program;
}
namespace host {
class MailQueueBatch;
}
namespace jet {
class Database;
}

namespace generation {

// A notice that a new order is due: its number and the notice's rule
// ("NEEDSAPPROVAL" or "CREATED").
struct PendingNotice {
  std::string woNum, rule;
};

// The notices that the options ask for the new live orders, in order: for
// each order its approval request, then its creation notice.
std::vector<PendingNotice> NoticesOfOrders(core::Program& p,
                                           const std::vector<std::string>& liveOrders);

// Composes the notices through the approvals' hooks. With a batch, the
// messages gather in it and the notices read the rows of the orders
// together through `db`; without one, each notice goes out as it would
// outside a run.
void ComposeNotices(core::Program& p, jet::Database& db, const std::vector<PendingNotice>& notices,
                    host::MailQueueBatch* batch);

// The queue folder that the notices of a live run go to, as the e-mail
// add-in says; empty when they go another way (or none are sent).
std::filesystem::path NoticeQueueFolder(core::Program& p);

// The notices of one commit, held.
struct HeldNotices {
  std::filesystem::path folder;  // the queue folder
  std::string name;              // of the held file; the rows' HandOff
  std::vector<PendingNotice> notices;
};

// In the transaction that makes the orders (open on `db`): makes a held
// file in the notices' queue folder and writes a row per notice. nullopt
// when they go the ordinary way (no queue folder, or no held file can be
// made there). A failed insert throws.
std::optional<HeldNotices> HoldNotices(jet::Database& db, const std::filesystem::path& folder,
                                       std::vector<PendingNotice> notices);
// The transaction did not commit.
void DropHeldNotices(const HeldNotices& held);
// After the commit: composes the notices into the held file. False when
// another program on the queue folder has finished the file meanwhile;
// true when its rows are now to be removed (RemoveHeldRows) and then the
// file released (ReleaseHeldNotices).
bool ComposeHeldNotices(core::Program& p, jet::Database& db, const HeldNotices& held);
// Removes the rows of held files composed, in the caller's transaction.
void RemoveHeldRows(jet::Database& db, const std::vector<HeldNotices>& composed);
// Once that has committed: hands the files to the sender (an empty one,
// whose notices had no recipient, goes).
void ReleaseHeldNotices(core::Program& p, const std::vector<HeldNotices>& composed);

// Finishes the hand-offs that a killed program left in this workstation's
// queue folder.
void ResumeNoticeHandOffs(core::Program& p);

}  // namespace generation
