// The printout of one work order.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace workorders {

// Writes the order's page and shows it (or, for a mail, leaves it for the
// message); false, with the user told why, when the page was not written.
bool PrintWO(core::Program& p, const std::string& woNum, int mode);

}  // namespace workorders
