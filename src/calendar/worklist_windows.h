// How the work-list windows open one another.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace calendar {

// Whether the user may keep work lists: administrators, and approvers while
// the option allows them.
bool MayEditWorkLists(core::Program& p);

// The management window, modally, on CurWorkList.
void ShowWorkListMgmt(core::Program& p);

// The associations window for `list`, modeless and topmost, 80 twips from
// the top of the screen and centred; `fromMgmt` tells where to return.
// Nothing when the list's name is blank.
void ShowAssociations(core::Program& p, const std::string& list, bool fromMgmt);

}  // namespace calendar
