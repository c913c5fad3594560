// The host library stand-in: log, date picker and header lines.
#include "host/host_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "host/host_calendar.h"
#include "host/profile.h"
#include "host/system.h"
#include "host/text.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"

namespace host {
namespace {

constexpr long kErrFileAccess = 75;  // "Path/File access error"

// Replaces one character for one, so "a\r\nb" keeps its length and gets two blanks. writeLog
// relies on this to keep an entry on one line with exactly two tabs between its three fields.
std::string Flatten(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return text;
}

}  // namespace

HostLibraryStandIn::HostLibraryStandIn(std::shared_ptr<const HostProfile> profile,
                                       ui::Driver* driver)
    : profile_(std::move(profile)), driver_(driver) {}

// Compared afresh on each call, so a later BSLMS with a different tag turns the members off again.
bool HostLibraryStandIn::Allowed() const {
  return tag_ == profile_->constants.accessTag;
}

void HostLibraryStandIn::writeLog(const std::string& text, const std::string& user) {
  if (!Allowed()) return;
  std::filesystem::path folder = folder_.empty() ? profile_->paths.HostFolder4 : folder_;
  // With neither folder set, the file name alone would resolve against the working directory, so
  // this raises error 75 instead.
  if (folder.empty()) throw vb::Error(kErrFileAccess);
  std::error_code ec;
  // The result in ec is not checked here: if the folder could not be made, the open below fails
  // and raises error 75.
  std::filesystem::create_directories(folder, ec);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
  std::string line = std::string(stamp) + "\t" + Flatten(user) + "\t" + Flatten(text) + "\n";
  std::filesystem::path file = folder / kLogFileName;
  // The mode counts only when this call creates the file; an existing log keeps its own
  // permissions.
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw vb::Error(kErrFileAccess);
  // One write with O_APPEND keeps lines of concurrent writers whole.
  ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
  // A short write counts as a failure, just like -1.
  if (n != static_cast<ssize_t>(line.size())) throw vb::Error(kErrFileAccess);
}

// The style argument is ignored. The tag is checked before the driver, so a caller without access
// gets "" even where there is no window to show.
std::string HostLibraryStandIn::qLoadCal(int) {
  if (!Allowed()) return "";
  if (!driver_) throw vb::Error(vb::kErrAutomation, "The date picker has no window to show in.");
  std::optional<vb::Date> start = vb::ParseDate(curDate_);
  // One pattern serves both the form's text box and the answer, so the caller gets the date
  // written as the user saw it.
  std::string pattern = DatePatternOf(ShortDateFormat(profile_.get()));
  HostCalendarForm form(*driver_, start ? *start : vb::Today(), noClick_ != 0, pattern);
  // Modal: the call returns once the form is closed, so Picked is final when it is read below.
  form.Show(ui::vbModal);
  if (!form.Picked()) return "";
  return vb::Format(vb::Variant(*form.Picked()), pattern);
}

std::string HostLibraryStandIn::compinfo(int line) {
  if (!Allowed() || line < 1 || line > 9) return "";
  return profile_->companyLines[static_cast<size_t>(line - 1)];
}

std::string HostLibraryStandIn::qSupport(int line) {
  if (!Allowed() || line < 1 || line > 4) return "";
  return profile_->supportLines[static_cast<size_t>(line - 1)];
}

void HostLibraryStandIn::DetUser(const std::string& fullName, const std::string& eMail,
                                 const std::string& jobTitle, const std::string& acctId) {
  // All four fields are replaced together, so an empty argument clears what an earlier call had
  // set.
  if (!Allowed()) return;
  user_ = {fullName, eMail, jobTitle, acctId};
}

void HostLibraryStandIn::RemCreate(const std::string& userDbFolder, const std::string& fullName,
                                   const std::string& createdOn, const std::string& remindOn,
                                   const std::string& note, int calStyle, const std::string& source,
                                   const std::string& reference, const std::string& acctId,
                                   const std::string& hostFolder2) {
  if (!Allowed()) return;
  std::string path = userDbFolder;
  // "/data/u" and "/data/u/" both lead to "/data/u/q_udat.mdb"; an empty folder leaves the bare
  // file name.
  if (!path.empty() && path.back() != '/') path += '/';
  jet::Database db(path + "q_udat.mdb", profile_->constants.databasePassword);
  bool exists = false;
  for (const std::string& name : db.TableDefNames())
    exists = exists || SameNoCase(name, "Reminders");
  // These columns repeat the Reminders entry of kUserTables in host_schema.cpp; change both
  // together.
  if (!exists) {
    jet::TableDef t = db.CreateTableDef("Reminders");
    // Size 0 selects a memo column. Empty text must be allowed because eMail and jobTitle stay ""
    // until DetUser is called.
    auto text = [&t](const char* name, int size) {
      t.CreateField(name, size ? jet::dbText : jet::dbMemo, size).AllowZeroLength = true;
    };
    text("AcctID", 50);
    text("FullName", 100);
    text("EMail", 100);
    text("JobTitle", 100);
    text("CreatedOn", 10);
    text("RemindOn", 10);
    text("Note", 0);
    t.CreateField("CalStyle", jet::dbInteger);
    text("Source", 50);
    text("RefNum", 50);
    text("HostFolder", 255);
    db.AppendTableDef(t);
  }
  // Values bind by position, so their order must follow the column list. The account and name from
  // DetUser win over the arguments, which only fill in when those are empty. CalStyle is narrowed
  // to 16 bits to suit its dbInteger column.
  db.Execute(
      "INSERT INTO Reminders (AcctID, FullName, EMail, JobTitle, CreatedOn, RemindOn, Note, "
      "CalStyle, Source, RefNum, HostFolder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {vb::Variant(user_.acctId.empty() ? acctId : user_.acctId),
       vb::Variant(user_.fullName.empty() ? fullName : user_.fullName), vb::Variant(user_.eMail),
       vb::Variant(user_.jobTitle), vb::Variant(createdOn), vb::Variant(remindOn),
       vb::Variant(note), vb::Variant(static_cast<int16_t>(calStyle)), vb::Variant(source),
       vb::Variant(reference), vb::Variant(hostFolder2)});
}

}  // namespace host
