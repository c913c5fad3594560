// What the approvals subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace approvals {

void Install(core::Program& p);

}  // namespace approvals
