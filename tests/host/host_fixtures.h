// Fixtures shared by the host tests: a complete host profile with made-up
// values, and a temporary folder that removes itself.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/temp_files.h"
#include "host/profile.h"

namespace host_test {

// A profile text in which every value is set; `extra` is appended (it may
// add sections or keys that the default text leaves out).
std::string ProfileText(const std::string& extra = {});
host::HostProfile Profile(const std::string& extra = {});
std::shared_ptr<const host::HostProfile> SharedProfile(const host::HostProfile& profile);

// The made-up constants of ProfileText.
inline constexpr const char* kAccessTag = "Tq7#z";
inline constexpr const char* kOverrideKey = "OVR9K2P";
inline constexpr const char* kReservationKey = "RSV4M8";
inline constexpr const char* kDbPassword = "pw-Zebra-Quill-42";

// Sets an environment variable for one scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

using test_files::ReadFile;
using test_files::TempDir;
using test_files::WriteFile;

}  // namespace host_test
