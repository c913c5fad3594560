// Rights tests and the user context read from the host's and the program's
// listings.
#include "core/rights.h"

#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace core {

namespace {

// Val reads the leading number of the text, so "" and a text with no number both count as 0 for
// rights 12 and 16.
double RightNumber(const Program& p, int n) {
  return vb::Val(p.SysRights[n]);
}

}  // namespace

bool IsAdministrator(const Program& p) {
  return p.UserInfo.AccessLevel == "2";
}
bool IsRegularAccount(const Program& p) {
  return p.UserInfo.AccessLevel == "1";
}
bool IsReadOnlyAccount(const Program& p) {
  return p.UserInfo.AccessLevel == "0";
}

bool SystemClosed(const Program& p) {
  return !IsAdministrator(p) && p.SysRights[1] == "1";
}

// The range test comes first because n indexes SysRights: 0 or 17 answers false even for an
// administrator. Administrators are then passed before a stored right is looked at.
bool HasRight(const Program& p, int n) {
  if (n < 1 || n > 16) return false;
  if (IsAdministrator(p)) return true;
  switch (n) {
    case 1:
      return !SystemClosed(p);
    case 2:
    case 4:
    case 15:
      return (IsRegularAccount(p) || IsReadOnlyAccount(p)) && p.SysRights[n] == "1";
    case 12:
      // Refused only when both halves hold: a read-only account with "0" or "" is refused, one
      // with "1" passes, and a regular account passes even with "0".
      return !(IsReadOnlyAccount(p) && RightNumber(p, 12) == 0);
    case 16:
      return RightNumber(p, 16) != 0;
    default:
      return IsRegularAccount(p) && p.SysRights[n] == "1";
  }
}

bool IsApprover(Program& p) {
  static constexpr Failure kFail{"PV254", "Retrieval Error",
                                 "Could not retrieve data from database."};
  bool answer = false;
  Retry(p, kFail, [&] {
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select * from WOApprovers where UserName = ?", {p.UserInfo.FullName});
    // This is the last step of the attempt, so a failure while opening or reading leaves the
    // answer at its initial false.
    answer = !rs.Eof() || vb::Val(p.UserInfo.AccessLevel) == 2;
  });
  return answer;
}

bool IsOverrideUser(Program& p) {
  static constexpr Failure kFail{"PV268", "Retrieval Error",
                                 "Could not retrieve data from database."};
  bool answer = false;
  Retry(p, kFail, [&] {
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select * from OverrideListing where UserName = ?", {p.UserInfo.FullName});
    answer = !rs.Eof();
  });
  return answer;
}

void LoadUserClasses(Program& p) {
  if (p.Paths.UserDbFolder.empty()) return;
  // The user's own class comes first, as handed over; a class listed again
  // in uMultiClass is listed twice.
  std::vector<std::string> classes{p.UserInfo.UserClass};
  // A failure partway keeps the classes gathered so far, and the list is still stored below with
  // the user's own class in front.
  Guard(p, [&] {
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, kUserDb);
    jet::Recordset rs =
        db.OpenRecordset("Select Class from uMultiClass where EmpNo = ?", {p.UserInfo.AcctID});
    while (!rs.Eof()) {
      classes.push_back(vb::UCase(vb::Trim(FieldText(rs.Value("Class")))));
      rs.MoveNext();
    }
  });
  p.UserClassList = std::move(classes);
}

void GetSiteID(Program& p, const std::string& siteName) {
  // Starting from 0 means that an unknown site or a failed read clears CurSiteID instead of
  // leaving the previous site's number there.
  int32_t id = 0;
  Guard(p, [&] {
    jet::Database db = p.OpenFile(p.Paths.SiteDbFolder, kSiteDb);
    jet::Recordset rs =
        db.OpenRecordset("Select SiteID from qSites where SiteName = ?", {siteName});
    if (!rs.Eof()) id = vb::CLng(rs.Value("SiteID"));
  });
  p.CurSiteID = id;
}

void SetEstTimeHide(Program& p) {
  const Settings& s = p.Get<Settings>();
  bool hidden = false;
  Guard(p, [&] {
    if (!s.EstHide) {
      hidden = false;
    } else if (!s.EstShowApprovers) {
      hidden = true;
    } else {
      // The approver listing is queried only here, when both options are on and the user is not an
      // administrator; the && skips the query for level "2".
      hidden = p.UserInfo.AccessLevel != "2" && !IsApprover(p);
    }
  });
  p.EstTimeHidden = hidden;
}

}  // namespace core
