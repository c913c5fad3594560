// Replaced by the printout: until it lands, PrintWO writes and shows nothing.
#include "workorders/printout.h"

namespace workorders {

void PrintWO(core::Program&, const std::string&, int) {}

}  // namespace workorders
