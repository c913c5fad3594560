// The administration settings that the settings load relies on: the save of
// the administration window's folders, rights and options, and the loaders
// of the priority and manager colours and of the four priority levels.
#pragma once

namespace core {
class Program;
}

namespace admin {

// Writes Text1/Text2 into mPath (unless a site folder is set), boxes 1 to 16
// into sysP and boxes 17 to 60 into their existing eKeys rows, setting the
// folders, SysRights and the mirrored option variables. With timespans off
// it clears the timespan marks of open work orders. Shows "Parameters
// successfully updated." when the window is visible and confirmations are
// not bypassed, then hides the window. Failure PV203.
void SaveAdminSettings(core::Program& p);

// COLEMG, COLHIH, COLNML, COLLOW, COLTM, COLTMF, COLRM, COLRMF into the
// Color* variables, a missing row giving its default. Failure PV245.
void LoadColors(core::Program& p);

// The four required priority levels of tPrior into PriorityName1..4 and
// PriorityDays1..4. Failure PV319, after which the names are the defaults.
void LoadPriorityLevels(core::Program& p);

}  // namespace admin
