// The associated-orders views that other add-ins open through the
// automation class: each sets the date format and the data folder itself
// (start-up has not run in such a process), fills frmRemote with the open
// orders of an item, a contact, a part or one order, and shows it modeless
// in front of every window. Each answers 1 when the window was shown.
//
// Every item, part and number goes into the queries as a bound value.
#pragma once

#include <cstdint>
#include <string>

namespace core {
class Program;
}

namespace history {

uint8_t ShowContactWOs(core::Program& p, const std::string& name, const std::string& dateFmt);
uint8_t ShowEquipWOs(core::Program& p, const std::string& equipId, const std::string& dateFmt);
uint8_t ShowPartWOs(core::Program& p, const std::string& part, const std::string& dateFmt);
uint8_t ShowOneWO(core::Program& p, const std::string& woNum, const std::string& dateFmt);

// Fills frmRemote's list with the open (mode 0) or closed (1) orders of the
// item in Label34/Label32 (PV256, box only), or of the orders that have the
// part on their lines, once per line (PV273). Other modes change nothing.
void LoadItemWOs(core::Program& p, int mode);
void LoadPartWOs(core::Program& p, const std::string& part, int mode);

}  // namespace history
