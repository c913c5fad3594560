// What the work-order subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace workorders {

void Install(core::Program& p);

}  // namespace workorders
