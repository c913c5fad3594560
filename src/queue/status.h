// Status indicators: one character on an open order (wStat) saying where
// the work stands, with who set it (wUser) and when (wDate, month first).
// SetWOStatus is the one writer; the pop-up menu's items mark the current
// order or every selected row, clear one or all, and name an order's status.
#pragma once

#include <string>

class frmMain;
namespace core {
class Program;
}

namespace queue {

// 0 sets the indicator whatever the order has; 1 only when it has none.
enum class StatusMode { Always = 0, IfNone = 1 };

// Writes wStat, wUser and wDate in one statement (every order for "!",
// which clears them all and then runs generation); a blank indicator clears
// one order. Mode Always repaints the current row's status cell. PV333.
void SetWOStatus(core::Program& p, const std::string& woNum, const std::string& indicator,
                 StatusMode mode);

// The "Status Details" message of one order.
void ShowWOStatusDetails(core::Program& p, const std::string& woNum);

// What "View Status Details" calls an indicator ("Q" is "Re-Opened"); ""
// for a blank one; any other character as it is.
std::string StatusName(const std::string& wStat);
// The hierarchy's STATUS group of an indicator: "" for "Q", a blank and
// any character outside the twelve.
std::string StatusGroupName(const std::string& wStat);

// Marks the current order, or every selected row after one question; "F"
// also sends the finished notice for each.
void MarkStatus(core::Program& p, const std::string& indicator);

// Binds the status items of the grid's pop-up menu.
void BindStatusMenu(core::Program& p, frmMain& m);

}  // namespace queue
