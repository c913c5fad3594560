// The host library stand-in ("Qivolib.clsQivo"): the host log, the date
// picker, the printout header lines, and reminders.
//
// Every member does nothing, and answers "", until BSLMS has been given the
// access tag of the host profile.
#pragma once

#include <memory>
#include <string>

#include "host/addins.h"

namespace ui {
class Driver;
}

namespace host {

struct HostProfile;

class HostLibraryStandIn : public HostLibrary {
 public:
  // `driver` shows the date picker; without one qLoadCal fails.
  HostLibraryStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver);

  void BSLMS(const std::string& tag) override { tag_ = tag; }
  void setDTFormat(const std::string& format) override { dateFormat_ = format; }
  void CurDate(const std::string& date) override { curDate_ = date; }
  void NoClick(int value) override { noClick_ = value; }
  void QivoPath(const std::string& folder) override { folder_ = folder; }

  // Appends "yyyy-mm-dd hh:mm:ss<TAB>user<TAB>text" to HostLog.txt in the
  // QivoPath folder (the host profile's HostFolder4 when none was given).
  // Line breaks and tabs in the texts become blanks. Raises error 75 when
  // the log cannot be written.
  void writeLog(const std::string& text, const std::string& user) override;
  // Shows the date picker at CurDate (read in the current date order; today
  // when it is not a date), view-only when NoClick is non-zero. Answers the
  // picked date in the system's short-date format, or "".
  std::string qLoadCal(int style) override;
  std::string compinfo(int line) override;
  std::string qSupport(int line) override;
  void DetUser(const std::string& fullName, const std::string& eMail, const std::string& jobTitle,
               const std::string& acctId) override;
  // Adds a row to the table Reminders of q_udat.mdb in `userDbFolder` (made
  // when missing) for the user named by DetUser. Raises the database error
  // when it fails.
  void RemCreate(const std::string& userDbFolder, const std::string& fullName,
                 const std::string& createdOn, const std::string& remindOn, const std::string& note,
                 int calStyle, const std::string& source, const std::string& reference,
                 const std::string& acctId, const std::string& hostFolder2) override;

  // The name of the host log file in its folder.
  static constexpr const char* kLogFileName = "HostLog.txt";

 private:
  bool Allowed() const;

  std::shared_ptr<const HostProfile> profile_;
  ui::Driver* driver_;
  std::string tag_;
  std::string dateFormat_;
  std::string curDate_;
  std::string folder_;
  int noClick_ = 0;
  struct {
    std::string fullName, eMail, jobTitle, acctId;
  } user_;
};

}  // namespace host
