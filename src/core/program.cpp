// The running program: construction of the shared state and the neighbours.
#include "core/program.h"

#include "host/automation.h"
#include "host/shell.h"
#include "host/standins.h"
#include "jet/database.h"
#include "jet/error.h"

namespace core {

// An empty folder gives the bare file name, without a separator in front. Otherwise exactly one
// separator joins the two: "/data//" and "/QWOC.MDB" give "/data/QWOC.MDB".
std::string JoinPath(std::string_view folder, std::string_view file) {
  std::string path(folder);
  while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  // A folder of separators alone was stripped to nothing; its first character comes back, so that
  // "/" stays the root and doesn't turn into a relative path.
  if (path.empty() && !folder.empty()) path = std::string(1, folder.front());
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  while (!file.empty() && (file.front() == '/' || file.front() == '\\')) file.remove_prefix(1);
  path += file;
  return path;
}

Program::Program(Config config)
    : driver_(config.driver),
      profile_(std::move(config.profile)),
      automation_(std::move(config.automation)) {
  // Checked before the shell is made below, which dereferences the driver.
  if (!driver_) throw std::invalid_argument("Program needs a window driver");
  if (!profile_) throw std::invalid_argument("Program needs a host profile");
  AppFolder = config.appFolder.string();
  // Stops at one character, so that a root folder keeps its separator.
  while (AppFolder.size() > 1 && (AppFolder.back() == '/' || AppFolder.back() == '\\'))
    AppFolder.pop_back();
  shell_ = std::make_shared<host::Shell>(host::Shell::ThroughDriver(*driver_));
  if (!automation_) {
    automation_ = std::make_shared<host::Automation>();
    host::RegisterStandIns(*automation_, host::StandInContext{profile_, driver_, shell_});
  }
}

Program::~Program() {
  // Forms go first: their destructors may still reach the driver.
  slots_.clear();
}

const std::string& Program::DbPassword() const {
  return profile_->constants.databasePassword;
}

// While DataFolder is still empty, as after construction, the path is the bare file name.
jet::Database Program::OpenData(std::string_view fileName) const {
  return jet::Database(JoinPath(DataFolder, fileName), DbPassword());
}

jet::Database Program::OpenFile(std::string_view folder, std::string_view fileName) const {
  return jet::Database(JoinPath(folder, fileName), DbPassword());
}

// Info5 to Info13, UserDate and the program's folders keep what they held.
void TakeProfile(Program& p, const host::HostProfile& profile) {
  p.Paths = profile.paths;
  p.Flags = profile.flags;
  p.UserInfo.AcctID = profile.user.AcctID;
  p.UserInfo.FullName = profile.user.FullName;
  p.UserInfo.JobTitle = profile.user.JobTitle;
  p.UserInfo.UserClass = profile.user.UserClass;
  p.UserInfo.AccessLevel = profile.user.AccessLevel;
  p.UserInfo.EMailAddr = profile.user.EMailAddr;
  p.UserInfo.MultiInst = profile.user.MultiInst;
}

void Program::RecordError() {
  Err.SetFromCurrentException();
  // The fallback name goes into the text only; Err.Source itself stays empty.
  std::string source = Err.Source.empty() ? std::string("Palveron") : Err.Source;
  LastErrText = source + ": " + std::to_string(Err.Number) + ": " + Err.Description;
}

}  // namespace core
