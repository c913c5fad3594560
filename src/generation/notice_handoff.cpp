// The notices of a live run's orders, from their transaction to the relay's
// queue.
#include "generation/notice_handoff.h"

#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/host_schema.h"
#include "host/mail_queue.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/strings.h"

namespace generation {

namespace {

namespace fs = std::filesystem;

// Carries order notices from database rows into mail files through held files, so that an
// interrupted hand-off can be resumed. NoticesOfOrders picks the notices, HoldNotices makes the
// file and its rows, ComposeHeldNotices fills the file, RemoveHeldRows deletes the rows and
// ReleaseHeldNotices lets the file go; the steps must run in that order. ResumeNoticeHandOffs
// repeats the later steps for files it finds in the folder. The file's state and the presence of
// its rows together tell how far a hand-off got.
constexpr const char* kNeedsApprovalRule = "NEEDSAPPROVAL";
constexpr const char* kCreatedRule = "CREATED";

// Reads in NoticeID order so that the notices of one order stay next to each other, which
// ComposeNotices relies on when it lists the orders.
std::vector<PendingNotice> HeldRows(jet::Database& db, const std::string& name) {
  std::vector<PendingNotice> notices;
  jet::Recordset rs = db.OpenRecordset(
      "Select WONum, Rule from NoticePending where HandOff = ? order by NoticeID", {name});
  for (; !rs.Eof(); rs.MoveNext())
    notices.push_back({core::FieldText(rs.Value(0)), core::FieldText(rs.Value(1))});
  return notices;
}

// Composes the notices of the held file `name` into it while it is empty,
// under the folder's lock: false when it is gone (another program on the
// folder has finished it). Messages that cannot be put into it are queued
// the ordinary way, which says why when that fails as well; the file then
// stays empty and goes once its rows are removed.
bool ComposeInto(core::Program& p, jet::Database& db, const fs::path& folder,
                 const std::string& name, const std::vector<PendingNotice>& notices) {
  const host::HeldMail state = host::HeldMailState(folder, name);
  if (state == host::HeldMail::Missing) return false;
  // Already composed by an earlier attempt; composing again would repeat the messages.
  if (state == host::HeldMail::Filled) return true;
  host::MailQueueBatch batch;
  ComposeNotices(p, db, notices, &batch);
  std::vector<host::QueuedMail> mails = batch.Take(folder);
  if (!mails.empty() && !host::FillHeldMail(folder, name, mails).empty()) {
    // Take has moved the messages out of the batch, so they are put back for the ordinary queueing
    // below.
    for (host::QueuedMail& m : mails) batch.Add(folder, std::move(m));
  }
  core::ApprovalHooks& h = p.Get<core::ApprovalHooks>();
  if (!batch.Empty() && h.queueNoticeBatch) h.queueNoticeBatch(batch);
  return true;
}

// Under the folder's lock, once the rows are gone.
void ReleaseLocked(core::Program& p, const std::vector<HeldNotices>& composed) {
  // The caller must already hold the folder's lock: the state read here decides between release
  // and drop, and must not change in between.
  for (const HeldNotices& held : composed) {
    switch (host::HeldMailState(held.folder, held.name)) {
      case host::HeldMail::Filled:
        host::ReleaseHeldMail(held.folder, held.name);
        break;
      case host::HeldMail::Empty:
        host::DropHeldMail(held.folder, held.name);
        break;
      case host::HeldMail::Missing:
        break;
    }
  }
  core::ApprovalHooks& h = p.Get<core::ApprovalHooks>();
  if (h.resumeQueuedMail) h.resumeQueuedMail();
}

}  // namespace

std::vector<PendingNotice> NoticesOfOrders(core::Program& p,
                                           const std::vector<std::string>& liveOrders) {
  const core::Settings& s = p.Get<core::Settings>();
  const core::ApprovalHooks& h = p.Get<core::ApprovalHooks>();
  const bool approval = !s.NotifyBypWO && h.notifyNeedsApproval;
  const bool created = !s.CreateBypSys && h.notifyWOCreated;
  std::vector<PendingNotice> notices;
  for (const std::string& woNum : liveOrders) {
    if (approval) notices.push_back({woNum, kNeedsApprovalRule});
    if (created) notices.push_back({woNum, kCreatedRule});
  }
  return notices;
}

void ComposeNotices(core::Program& p, jet::Database& db, const std::vector<PendingNotice>& notices,
                    host::MailQueueBatch* batch) {
  core::ApprovalHooks& h = p.Get<core::ApprovalHooks>();
  // Puts the shared queueing state back on every way out, exceptions included. The pointers set
  // below lead to the caller's batch and to a local vector, and would dangle if they stayed.
  struct Gathering {
    core::NoticeQueueing& q;
    host::MailQueueBatch* const was = q.batch;
    const std::vector<std::string>* const wasOrders = q.orders;
    jet::Database* const wasDb = q.ordersDb;
    ~Gathering() {
      q.batch = was;
      q.orders = wasOrders;
      q.ordersDb = wasDb;
    }
  } gathering{p.Get<core::NoticeQueueing>()};
  std::vector<std::string> orders;
  if (batch) {
    for (const PendingNotice& n : notices) {
      // Comparing with the last entry is enough because an order's notices are adjacent: 101, 101,
      // 102 becomes 101, 102.
      if (orders.empty() || orders.back() != n.woNum) orders.push_back(n.woNum);
    }
    gathering.q.batch = batch;
    gathering.q.orders = &orders;
    gathering.q.ordersDb = &db;
    // Unlike the three pointers, this counter is not put back afterwards.
    ++gathering.q.commit;
  }
  // A notice whose rule is unknown or whose hook is not set is passed over.
  for (const PendingNotice& n : notices) {
    if (n.rule == kNeedsApprovalRule && h.notifyNeedsApproval) {
      core::Guard(p, [&] { h.notifyNeedsApproval(n.woNum); });
    } else if (n.rule == kCreatedRule && h.notifyWOCreated) {
      core::Guard(p, [&] { h.notifyWOCreated(n.woNum); });
    }
  }
}

fs::path NoticeQueueFolder(core::Program& p) {
  const core::NoticeQueueing& q = p.Get<core::NoticeQueueing>();
  if (!q.on || !p.Get<core::ApprovalHooks>().queueNoticeBatch || vb::Blank(p.MailCLOC)) return {};
  try {
    return p.Automation().CreateObjectAs<host::MailAddin>(host::kMailProgId)->QueueFolder();
  } catch (...) {
    // No add-in to ask: the notices find that out themselves.
    return {};
  }
}

// The file is made before its rows, so a program killed in between leaves an empty file without
// rows, which ResumeNoticeHandOffs drops.
std::optional<HeldNotices> HoldNotices(jet::Database& db, const fs::path& folder,
                                       std::vector<PendingNotice> notices) {
  if (notices.empty() || folder.empty()) return std::nullopt;
  HeldNotices held;
  held.folder = folder;
  if (!host::HoldMail(held.folder, held.name).empty()) return std::nullopt;
  try {
    for (const PendingNotice& n : notices) {
      db.Execute("Insert into NoticePending (WONum, Rule, HandOff) values (?, ?, ?)",
                 {n.woNum, n.rule, held.name});
    }
  } catch (...) {
    // The rethrow lets the caller's transaction fail; the file is outside that transaction and has
    // to be removed by hand.
    DropHeldNotices(held);
    throw;
  }
  held.notices = std::move(notices);
  return held;
}

void DropHeldNotices(const HeldNotices& held) {
  host::DropHeldMail(held.folder, held.name);
}

bool ComposeHeldNotices(core::Program& p, jet::Database& db, const HeldNotices& held) {
  // Held from the state check to the fill, so another program using the lock cannot finish the
  // file in between.
  host::HeldMailLock lock(held.folder);
  return ComposeInto(p, db, held.folder, held.name, held.notices);
}

// Must be committed before the files are released. Resuming starts from the files, so rows whose
// file has already gone would not be found again.
void RemoveHeldRows(jet::Database& db, const std::vector<HeldNotices>& composed) {
  std::vector<std::string> names;
  for (const HeldNotices& held : composed) names.push_back(held.name);
  jet::Where w;
  w.And("HandOff in", names);
  db.Execute("Delete from NoticePending" + w.Sql(), w.Params());
}

void ReleaseHeldNotices(core::Program& p, const std::vector<HeldNotices>& composed) {
  if (composed.empty()) return;
  // Locks the folder of the first entry only, so all entries must share one folder.
  host::HeldMailLock lock(composed.front().folder);
  ReleaseLocked(p, composed);
}

void ResumeNoticeHandOffs(core::Program& p) {
  const fs::path folder = NoticeQueueFolder(p);
  // A look without the lock spares the usual case, an empty folder, from opening the database; the
  // names are read again under the lock.
  if (folder.empty() || host::HeldMailNames(folder).empty()) return;
  host::HeldMailLock lock(folder);
  jet::Database db = p.OpenData(core::kQTasks);
  host::CreateProgramTables(db, core::kQTasks);
  std::vector<HeldNotices> left;
  // Looked at under the write lock: no program is then between making a
  // held file and committing its rows.
  db.BeginTrans();
  try {
    for (const std::string& name : host::HeldMailNames(folder)) {
      HeldNotices held{folder, name, HeldRows(db, name)};
      // A filled file without rows is kept in the list: ComposeInto leaves it alone, the delete
      // finds nothing, and ReleaseLocked releases it.
      if (held.notices.empty() && host::HeldMailState(folder, name) == host::HeldMail::Empty) {
        host::DropHeldMail(folder, name);
        continue;
      }
      left.push_back(std::move(held));
    }
  } catch (...) {
    db.Rollback();
    throw;
  }
  // Nothing was written; the transaction served only for its lock, which is given up before the
  // composing.
  db.Rollback();
  if (left.empty()) return;
  for (const HeldNotices& held : left) ComposeInto(p, db, folder, held.name, held.notices);
  RemoveHeldRows(db, left);
  ReleaseLocked(p, left);
}

}  // namespace generation
