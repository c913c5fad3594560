/*
 * Builds a throwaway host installation for a test and gives helpers to work on its files. Site
 * makes the folders, parses a generated profile that points into them, fills the layout and, if
 * asked, creates the databases. ProgramFixture then sets up a core::Program on that site. Exec and
 * Rows go through the jet layer, while ExecRaw talks to SQLite directly.
 */
#include "support/site.h"

#include <sqlite3.h>
#include <algorithm>

#include <stdexcept>

#include "core/registry.h"
#include "host/host_library.h"
#include "jet/database.h"
#include "vb/variant.h"

namespace test {

// The files of test programs are thrown away: their commits need not wait for
// the disk.
const bool kQuickWrites = (jet::SetDurableWrites(false), true);

namespace {

// An add-in that is off still gets its section, with blank folders. The text ends inside the
// section, so the caller can append further keys to it.
std::string AddInSection(const std::string& name, const std::filesystem::path& root, bool on) {
  std::string s = "[" + name + "]\n";
  if (on) {
    s += "ProgramFolder = " + (root / "addins" / name).string() + "\n";
    s += "DataFolder = " + (root / "addindata" / name).string() + "\n";
  } else {
    s += "ProgramFolder =\nDataFolder =\n";
  }
  return s;
}

// A key belongs to the section header last written, so the order of these appends matters.
std::string ProfileText(const std::filesystem::path& root, const SiteOptions& o) {
  auto h = [&](const char* sub) { return (root / "host" / sub).string(); };
  std::string s;
  s += "[Host]\n";
  s += "HostFolder1 = " + h("one") + "\nHostFolder2 = " + h("two") +
       "\nHostFolder3 = " + h("three") + "\n";
  s += "HostFolder4 = " + h("log") + "\nUserDbFolder = " + h("users") +
       "\nSiteDbFolder = " + h("sites") + "\nHostAppFolder = " + h("app") + "\nSiteFolder =\n";
  s += "[User]\nAcctID = 0042\nFullName = Ada Byron\nJobTitle = Planner\nUserClass = MECH\n";
  s += "AccessLevel = " + o.accessLevel + "\nUserDate = 2024-02-29\n";
  s += "EMailAddr = ada@example.invalid\nMultiInst = 1\n";
  s += "[Flags]\nRemindersOff = 0\nReadOnlyReminders = 0\nCalStyle = 1\nReminderDays = 7\n";
  s += "DateFmt = " + o.dateFmt + "\nCurSiteName =\n";
  s += "[System]\nShortDateFormat = " + o.shortDateFormat + "\n";
  // The key is left out altogether when no report set is given, unlike the blank values written
  // elsewhere.
  if (!o.clientReportSet.empty()) s += "ClientReportSet = " + o.clientReportSet + "\n";
  s += "ExportFolder = " + (root / "exports").string() + "\n";
  s += AddInSection("Inventory", root, o.addIns);
  // Still part of the Inventory section, which was written just before.
  s += o.addIns ? "Version = Version 2.1\n" : "Version =\n";
  s += AddInSection("Equipment", root, o.addIns);
  s += AddInSection("Contacts", root, o.addIns);
  s += AddInSection("Purchasing", root, o.addIns);
  s += AddInSection("Mail", root, o.addIns);
  // Port 0 means no relay and leaves the host blank; another port points the Mail section at the
  // local machine without TLS.
  if (o.relayPort) {
    s += "RelayHost = 127.0.0.1\nRelayPort = " + std::to_string(o.relayPort) + "\nTls = none\n";
  } else {
    s += "RelayHost =\n";
  }
  s += "OutboxFolder = " + (root / "outbox").string() + "\n";
  s += "[Company]\nLine1 = Test Works Ltd\nLine2 = 1 Test Road\n";
  s += "[Support]\nLine1 = Help Desk\n";
  s += "[Constants]\n";
  s += std::string("DatabasePassword = ") + kDbPassword + "\n";
  s += std::string("AccessTag = ") + kAccessTag + "\n";
  s += std::string("OverrideKey = ") + kOverrideKey + "\n";
  s += std::string("ReservationKey = ") + kReservationKey + "\n";
  s += "Identify = test-identity\nAuthor1 = Test Maker\nAuthor2 = MSVS\nAuthor3 = 6.2\n";
  s += "Register1 = Palveron\nRegister2 = Version 9.9\n";
  s += "Cert = TSTCERT\nCertDet = TEST-CERTIFICATE-TX-023\n";
  s += "LegalNotice = Test legal notice.\nContactLine = Test contact line.\n";
  // Comes last, so extra lines without a header of their own land in the Constants section.
  s += o.extraProfile;
  return s;
}

}  // namespace

Site::Site(SiteOptions options) {
  for (const char* sub : {"app", "data", "backup", "outbox", "host/one", "host/two", "host/three",
                          "host/log", "host/users", "host/sites", "host/app"})
    std::filesystem::create_directories(root() / sub);
  if (options.addIns) {
    for (const char* name : {"Inventory", "Equipment", "Contacts", "Purchasing", "Mail"}) {
      // The same paths that AddInSection writes into the profile; change both together.
      std::filesystem::create_directories(root() / "addins" / name);
      std::filesystem::create_directories(root() / "addindata" / name);
    }
  }
  profile_ = std::make_shared<const host::HostProfile>(
      host::ParseHostProfile(ProfileText(root(), options)));

  layout_.dataFolder = dataFolder();
  layout_.programFolder = appFolder();
  layout_.backupFolder = backupFolder();
  layout_.userDbFolder = userDbFolder();
  layout_.siteDbFolder = siteDbFolder();
  // Mail gets folders and a profile section but has no entry in the layout.
  if (options.addIns) {
    layout_.equipmentFolder = addInDataFolder("Equipment");
    layout_.inventoryFolder = addInDataFolder("Inventory");
    layout_.contactFolder = addInDataFolder("Contacts");
    layout_.purchasingFolder = addInDataFolder("Purchasing");
  }
  layout_.retryCount = options.retryCount;
  // Without this option the list stays empty, and the destructor has no connections to close.
  if (options.databases) databases_ = host::CreateHostDatabases(layout_);
}

Site::~Site() {
  // Connections kept for reuse would hold the removed files open.
  for (const std::filesystem::path& file : databases_) jet::CloseCached(file.string());
}

std::filesystem::path Site::hostLog() const {
  // The folder is the one the profile names as HostFolder4.
  return root() / "host" / "log" / host::HostLibraryStandIn::kLogFileName;
}

std::string Site::HostLogText() const {
  std::error_code ec;
  // A log not yet written reads as empty text; the error_code form keeps the check from throwing.
  if (!std::filesystem::exists(hostLog(), ec)) return {};
  return ReadFile(hostLog());
}

std::string Site::HostLogErrors() const {
  std::string out;
  const std::string text = HostLogText();
  for (size_t at = 0; at < text.size();) {
    // A last line without a newline ends at the text's size. For "ok\nERROR x" the second pass
    // covers 3 to 10, then at becomes 11 and the loop stops.
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    if (line.find("ERROR") != std::string::npos) out += line + "\n";
    at = end + 1;
  }
  return out;
}

void Exec(const std::filesystem::path& file, std::string_view sql, const jet::Params& params) {
  jet::Database db(file.string());
  db.Execute(sql, params);
}

void ExecRaw(const std::filesystem::path& file, const std::string& sql) {
  // Drops the connection kept for reuse, so that it does not stay open beside the raw one.
  jet::CloseCached(file.string());
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error instead of a new, empty database.
  const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  char* error = nullptr;
  const int ran =
      opened == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) : opened;
  // Copied before the free and the close, since both texts belong to SQLite. A failed open is
  // reported the same way, and its handle still has to be closed.
  const std::string message = error ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  sqlite3_close(db);
  if (ran != SQLITE_OK) throw std::runtime_error(file.string() + ": " + message);
}

// Gives one string per record, its fields joined by "|". Null and Empty become empty text but keep
// their bar, so 7, Null, x reads "7||x".
std::vector<std::string> Rows(const std::filesystem::path& file, std::string_view sql,
                              const jet::Params& params) {
  jet::Database db(file.string());
  jet::Recordset rs = db.OpenRecordset(sql, params);
  std::vector<std::string> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const vb::Variant v = rs.Value(i);
      if (i) row += "|";
      if (!v.isNull() && !v.isEmpty()) row += vb::CStr(v);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

ProgramFixture::ProgramFixture(SiteOptions options) : site(std::move(options)) {
  core::Program::Config config;
  // The program gets a pointer to the fixture's driver, so the driver must outlive it.
  config.driver = &driver;
  config.profile = site.sharedProfile();
  config.appFolder = site.appFolder();
  program = std::make_unique<core::Program>(std::move(config));
  core::Program& pr = *program;
  core::TakeProfile(pr, site.profile());
  // Set after TakeProfile, so the site's folders stand whatever the profile supplied.
  pr.DataFolder = site.dataFolder().string();
  pr.BackupFolder = (site.root() / "backup").string();
  // The site's own store, so that no test reads or leaves settings in the
  // user's configuration folder.
  pr.Get<core::Registry>().UseFile(site.root() / "config" / "registry.ini");
}

ProgramFixture::~ProgramFixture() {
  // Ends the program while the driver and the site still exist, whatever order the members are
  // declared in.
  program.reset();
}

}  // namespace test
