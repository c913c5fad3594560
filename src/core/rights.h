// The signed-in user's access level and the sixteen system rights, the
// approver and override listings, the user's class list and site, and the
// flag that hides estimated times.
//
// Access levels are texts: "0" read-only, "1" regular, "2" administrator.
// A right is tested here and nowhere else:
//   - administrators pass every test;
//   - rights 2, 4 and 15 go to any non-administrator whose right is "1";
//   - right 12 (printing) is refused only to read-only accounts whose right
//     reads as the number 0;
//   - right 16 (costs) goes to anyone whose right reads as a number other
//     than 0;
//   - the other rights go to regular accounts whose right is "1".
// Right 1 closes the system to non-administrators (SystemClosed).
#pragma once

#include <string>

namespace core {

class Program;

bool IsAdministrator(const Program& p);
bool IsRegularAccount(const Program& p);
bool IsReadOnlyAccount(const Program& p);

// Whether the user has right n (1 to 16); right 1 answers whether the system
// is open to the user.
bool HasRight(const Program& p, int n);
// Right 1 is set and the user is not an administrator.
bool SystemClosed(const Program& p);

// The user's full name is listed in WOApprovers, or the user is an
// administrator. Failure PV254, answering false.
bool IsApprover(Program& p);
// The user's full name is listed in OverrideListing. Failure PV268,
// answering false.
bool IsOverrideUser(Program& p);
// UserClassList: the user's own class as handed over, then the classes of
// uMultiClass, trimmed and in capitals. Unchanged without a users folder.
void LoadUserClasses(Program& p);
// CurSiteID: the SiteID of the named site in qSites, 0 when unknown.
void GetSiteID(Program& p, const std::string& siteName);
// EstTimeHidden from the ESTHIDE and ESTORSHOW options.
void SetEstTimeHide(Program& p);

}  // namespace core
