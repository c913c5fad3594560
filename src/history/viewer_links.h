// The links of other windows that open the history viewer on one item, cost
// centre, task or routine. Each does nothing unless the user holds right 15
// (SysRights item 15 is "1", whatever the access level); otherwise it sets
// the viewer's mode and its own selection, turns that selection's label red
// and shows the viewer modally. Selections left from an earlier opening stay
// in force. The caller applies its own guards (busy bar, blank labels).
#pragma once

#include <string>

namespace core {
class Program;
}

namespace history {

// The item links: SelType := the item type, SelValue := the item,
// HistSelItemType := the type, HistSelItem := the item. The load keeps the
// type. `filterOffAfterLoad` (the activity log's and the approvals window's
// links) sets HistFilterOn to false once the window has loaded.
void ShowItemHistory(core::Program& p, const std::string& itemType, const std::string& item,
                     bool filterOffAfterLoad = false);
// The cost-centre link: SelType := the cost centre, SelValue := "",
// HistSelCostCenter := the cost centre.
void ShowCostCenterHistory(core::Program& p, const std::string& costCenter);
// The task window's link: SelType := the task number, HistSelTaskNum := it.
void ShowTaskHistory(core::Program& p, const std::string& taskNum);
// The routine window's link: SelType := the routine number, HistSelRoutNum
// := it.
void ShowRoutineHistory(core::Program& p, const std::string& routNum);

}  // namespace history
