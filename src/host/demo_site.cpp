// The demo site generator: makes the folders and the host databases, lets
// the caller run the program's upgrade steps, builds the made-up site in
// memory, writes it in one transaction per file, turns on the settings a
// demonstration should show, and writes the profile last.
#include "host/demo_site.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "host/demo_model.h"
#include "host/ini.h"
#include "host/site_setup.h"
#include "host/text.h"
#include "jet/database.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Settings the demonstration turns on, in the rows the upgrade steps seeded:
// the individual activity log, downtime timespans, approval of work
// requests, project requests.
constexpr std::pair<const char*, const char*> kSettings[] = {
    {"INDAUDIT", "1"}, {"TSPANACT", "1"}, {"WRAPPROVE", "1"}, {"NWOPROJ", "1"}};

// A database of the site, written in one transaction.
class Writing {
 public:
  explicit Writing(const fs::path& file) : db_(file.string()) { db_.BeginTrans(); }
  jet::Database& db() { return db_; }
  void Commit() {
    db_.CommitTrans();
    db_.Close();
  }

 private:
  jet::Database db_;
};

void Fill(demo::Model& m, const std::vector<demo::Job>& jobs, long firstWONum,
          const SiteLayout& layout) {
  Writing tasks(layout.dataFolder / "QTASKS.MDB");
  Writing history(layout.dataFolder / "QWOC.MDB");
  Writing parameters(layout.dataFolder / "QMPARM.MDB");
  Writing users(layout.userDbFolder / "q_udat.mdb");
  Writing sites(layout.siteDbFolder / "q_sdat.mdb");
  Writing equipment(layout.equipmentFolder / "qEInfo.mdb");
  Writing inventory(layout.inventoryFolder / "qInvm.mdb");
  Writing contacts(layout.contactFolder / "qMatrix.mdb");

  // The indexes of the open and closed orders are built once after their
  // rows, which is quicker than keeping them up row by row.
  DropSiteIndexes(tasks.db(), "QTASKS.MDB");
  DropSiteIndexes(history.db(), "QWOC.MDB");

  demo::WriteUsers(m, users.db(), sites.db());
  demo::WriteParameters(m, parameters.db());
  demo::WriteContacts(m, contacts.db());
  demo::WriteWorkOrders(m, jobs, firstWONum, tasks.db(), history.db(), inventory.db());
  demo::WriteTasks(m, tasks.db());
  demo::WriteEquipment(m, equipment.db());
  demo::WriteStock(m, inventory.db());
  if (m.old) demo::AgeFiles(m, tasks.db(), history.db(), inventory.db());

  // WONum holds the last number handed out, TaskNum and RouteNum the next
  // ones to offer.
  tasks.db().Execute("UPDATE Counters SET WONum = ?, TaskNum = ?, RouteNum = ?",
                     {m.summary.lastWONum, demo::Six(static_cast<long>(m.tasks.size()) + 1),
                      demo::Six(static_cast<long>(m.routines.size()) + 1)});
  if (tasks.db().RecordsAffected() != 1)
    throw std::runtime_error("demo site: QTASKS has no Counters row");
  for (const auto& [key, value] : kSettings) {
    parameters.db().Execute("UPDATE eKeys SET [Value] = ? WHERE Variable = ?", {value, key});
    if (parameters.db().RecordsAffected() < 1) {
      throw std::runtime_error(std::string("demo site: the setting ") + key +
                               " is missing; the upgrade steps did not run to the end");
    }
  }

  // Who hears of what: the administrator of every new order, the planner
  // of requests to approve and of closed orders, so that the outbox shows
  // notices as soon as the site is used.
  const std::string admin = vb::UCase(m.Admin().name);
  const std::string planner = vb::UCase(m.people[m.planner].name);
  for (const auto& [account, rule] :
       {std::pair{admin, "CREATED"}, {planner, "NEEDSAPPROVAL"}, {planner, "CLOSURE"}}) {
    tasks.db().Execute("INSERT INTO NotifyRules (Account, Rule) VALUES (?, ?)", {account, rule});
  }

  CreateSiteIndexes(tasks.db(), "QTASKS.MDB");
  CreateSiteIndexes(history.db(), "QWOC.MDB");
  for (Writing* w :
       {&tasks, &history, &parameters, &users, &sites, &equipment, &inventory, &contacts}) {
    w->Commit();
  }
}

void WriteDocuments(const demo::Model& m) {
  for (const demo::Task& k : m.tasks) {
    for (const demo::Attachment& a : k.attachments) {
      std::ofstream out(a.path, std::ios::binary | std::ios::trunc);
      out << k.docText;
      if (!out) throw std::runtime_error("demo site: cannot write " + a.path);
    }
  }
}

}  // namespace

std::optional<DemoSize> ParseDemoSize(std::string_view text) {
  if (SameNoCase(text, "small")) return DemoSize::Small;
  if (SameNoCase(text, "large")) return DemoSize::Large;
  if (SameNoCase(text, "old")) return DemoSize::Old;
  return std::nullopt;
}

fs::path DemoProfilePath(const fs::path& folder) {
  return SiteProfilePath(folder);
}

bool DemoSiteExists(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(DemoProfilePath(folder), ec);
}

DemoSite CreateDemoSite(const fs::path& folder, const DemoOptions& options,
                        const DemoUpgrade& runUpgrades) {
  SiteUnderConstruction made(folder, "demo site");
  const fs::path& dir = made.folder();

  demo::Model m;
  m.scale = &demo::ScaleOf(options.size);
  m.old = options.size == DemoSize::Old;
  m.dayFirst = options.dayFirst;
  m.seed = options.seed;
  // One reading of the clock: the day and the moment of it that no entry
  // of the site may pass.
  const double now = vb::Now().serial;
  m.today = static_cast<int>(std::trunc(now));
  m.nowSecs = std::clamp(static_cast<int>((now - std::trunc(now)) * 86400), 0, 86399);
  m.historyStart = m.today - 730;
  m.docsFolder = dir / "docs";
  const demo::Rng rng(demo::Rng::Mix(options.seed ^ 0x70A1E5C0DE5EEDull));
  demo::BuildPeople(m, rng.Fork(1));
  demo::BuildEquipment(m, rng.Fork(2));
  demo::BuildStock(m, rng.Fork(3));
  if (m.old) demo::AgeNames(m);
  demo::BuildTasks(m, rng.Fork(4));
  if (m.old) demo::AgeTasks(m);
  demo::BuildRoutines(m, rng.Fork(5));
  if (m.old) demo::AgeRoutines(m);
  const std::vector<demo::Job> jobs = demo::ScheduleWork(m, rng.Fork(6));
  const std::string profileText = demo::ProfileText(m, dir, rng.Fork(7));
  demo::Rng numbers = rng.Fork(8);
  const long total = static_cast<long>(jobs.size());
  const long first =
      total < 900000 ? 1 + static_cast<long>(numbers.Below(std::min(40000L, 999999 - total))) : 1;

  DemoSite site;
  site.folder = dir;
  site.profilePath = DemoProfilePath(dir);
  site.profile = ParseHostProfile(profileText);
  site.layout = SiteLayoutOf(dir);

  CreateHostDatabases(site.layout);
  if (runUpgrades) runUpgrades(site.profile, site.layout);
  Fill(m, jobs, first, site.layout);
  WriteDocuments(m);
  WriteFileAtomically(site.profilePath, profileText, 0600);
  made.CloseConnections();
  site.summary = m.summary;
  made.Keep();
  return site;
}

}  // namespace host
