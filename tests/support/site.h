// A test site: a temporary folder holding a host profile with made-up
// values, the program folder, the data folder and the host folders, and a
// Program on it driven by the headless test driver.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/program.h"
#include "host/profile.h"
#include "ui/headless_gtest.h"

namespace test {

// The made-up constants of the test profile.
inline constexpr const char* kAccessTag = "Tk5#q";
inline constexpr const char* kOverrideKey = "OvK7x2Q";
inline constexpr const char* kReservationKey = "Rz6m4W";
inline constexpr const char* kDbPassword = "pw-Test-Lantern-77";

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);

struct SiteOptions {
  // Sibling add-ins installed (their folders given in the profile).
  bool addIns = true;
  std::string accessLevel = "2";
  std::string shortDateFormat = "M/d/yyyy";
  std::string dateFmt = "MM/DD/YYYY";
  // Extra profile text appended (sections or keys).
  std::string extraProfile;
};

// A site's folders and profile. The program folder is root/app, the data
// folder root/data, the host folders root/host/...
class Site {
 public:
  explicit Site(SiteOptions options = {});
  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path appFolder() const { return root() / "app"; }
  std::filesystem::path dataFolder() const { return root() / "data"; }
  std::filesystem::path hostLog() const;  // the host library's log file
  std::string HostLogText() const;        // its content, "" when none
  const host::HostProfile& profile() const { return *profile_; }
  std::shared_ptr<const host::HostProfile> sharedProfile() const { return profile_; }

 private:
  TempDir dir_;
  std::shared_ptr<const host::HostProfile> profile_;
};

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
