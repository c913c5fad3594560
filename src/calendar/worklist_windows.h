// How the work-list windows open one another, and the one write that puts
// an open order on a list or takes it off.
#pragma once

#include <string>

namespace core {
class Program;
struct Failure;
}  // namespace core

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

// Puts open order `wo` on `list`, or takes it off its list when `list` is
// empty, under the retry convention. A write that fails is reported as
// `failure`, whose sentence names what was not stored, and gives false: the
// caller then shows nothing as done. Otherwise `written` (when given) is the
// number of rows written, 0 when the order is no longer open.
bool StoreOrderWorkList(core::Program& p, const core::Failure& failure, const std::string& wo,
                        const std::string& list, long* written = nullptr);
// Tells the user that an order StoreOrderWorkList found no longer open
// has been closed by another user.
void TellOrderClosed(core::Program& p);

}  // namespace calendar
