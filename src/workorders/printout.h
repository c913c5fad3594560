// The printout of one work order.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace workorders {

void PrintWO(core::Program& p, const std::string& woNum, int mode);

}  // namespace workorders
