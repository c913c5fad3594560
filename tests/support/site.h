// A test site: a temporary folder holding a host profile with made-up
// values, the program folder, the data folder and the host folders, and a
// Program on it driven by the headless test driver.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/temp_files.h"
#include "core/program.h"
#include "host/demo_site.h"
#include "host/host_schema.h"
#include "host/profile.h"
#include "jet/recordset.h"
#include "ui/headless_gtest.h"

namespace test {

// The made-up constants of the test profile.
inline constexpr const char* kAccessTag = "Tk5#q";
inline constexpr const char* kOverrideKey = "OvK7x2Q";
inline constexpr const char* kReservationKey = "Rz6m4W";
inline constexpr const char* kDbPassword = "pw-Test-Lantern-77";

using test_files::PngHeader;
using test_files::ReadFile;
using test_files::TempDir;
using test_files::WriteFile;

struct SiteOptions {
  // Sibling add-ins installed (their folders given in the profile).
  bool addIns = true;
  std::string accessLevel = "2";
  std::string shortDateFormat = "M/d/yyyy";
  std::string dateFmt = "MM/DD/YYYY";
  // The installation's client-specific report set ([System] ClientReportSet);
  // none when empty.
  std::string clientReportSet{};
  // Extra profile text appended (sections or keys).
  std::string extraProfile{};
  // A mail relay on this computer at that port (in plain text), beside the
  // outbox folder: the notices then go through the relay's queue.
  int relayPort = 0;
  // The host's database files as a new installation has them (before the
  // program's upgrade steps); false leaves the folders empty.
  bool databases = true;
  // The retry limit row of q_sdat's Keys; none when unset (50 attempts).
  std::optional<std::string> retryCount{};
  // DemoProgramFixture: which demo site it copies.
  host::DemoSize demo = host::DemoSize::Small;
};

// A site's folders and profile. The program folder is root/app, the data
// folder root/data, the backup folder root/backup, the host folders
// root/host/... (users and site databases in root/host/users and
// root/host/sites), and with add-ins their data folders root/addindata/<Name>.
class Site {
 public:
  explicit Site(SiteOptions options = {});
  ~Site();
  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path appFolder() const { return root() / "app"; }
  std::filesystem::path dataFolder() const { return root() / "data"; }
  std::filesystem::path backupFolder() const { return root() / "backup"; }
  std::filesystem::path userDbFolder() const { return root() / "host" / "users"; }
  std::filesystem::path siteDbFolder() const { return root() / "host" / "sites"; }
  // "Inventory", "Equipment", "Contacts", "Purchasing" or "Mail".
  std::filesystem::path addInDataFolder(const std::string& name) const {
    return root() / "addindata" / name;
  }
  // The database files' folders; the add-ins' are empty when they are off.
  const host::SiteLayout& layout() const { return layout_; }
  // Shorthands for the files of a site.
  std::filesystem::path qtasks() const { return dataFolder() / "QTASKS.MDB"; }
  std::filesystem::path qwoc() const { return dataFolder() / "QWOC.MDB"; }
  std::filesystem::path qmparm() const { return dataFolder() / "QMPARM.MDB"; }
  std::filesystem::path hostLog() const;  // the host library's log file
  std::string HostLogText() const;        // its content, "" when none
  // Its lines that report an error ("... ERROR: ..."), "" when none.
  std::string HostLogErrors() const;
  const host::HostProfile& profile() const { return *profile_; }
  std::shared_ptr<const host::HostProfile> sharedProfile() const { return profile_; }

 private:
  TempDir dir_;
  host::SiteLayout layout_;
  std::vector<std::filesystem::path> databases_;
  std::shared_ptr<const host::HostProfile> profile_;
};

// Runs an action query on a database file, `params` bound to its "?" marks.
void Exec(const std::filesystem::path& file, std::string_view sql, const jet::Params& params = {});

// Runs SQL straight on a site's SQLite file, past the program's database
// layer: for fixtures the program's dialect has no words for, such as a
// trigger that makes one statement fail.
void ExecRaw(const std::filesystem::path& file, const std::string& sql);

// The rows a query gives, each as its fields' texts (Null as "") joined by
// "|".
std::vector<std::string> Rows(const std::filesystem::path& file, std::string_view sql,
                              const jet::Params& params = {});

// A Program on a site, with the test driver. The shared variables of the
// hand-over are filled from the profile as the host would set them.
struct ProgramFixture {
  explicit ProgramFixture(SiteOptions options = {});
  ~ProgramFixture();
  Site site;
  ui::TestDriver driver;
  std::unique_ptr<core::Program> program;
  core::Program& p() { return *program; }
};

}  // namespace test
