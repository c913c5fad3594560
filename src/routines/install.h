// The routine subsystem's part of the install list.
#pragma once

namespace core {
class Program;
}

namespace routines {

// Sets the hooks the routine subsystem fills.
void Install(core::Program& p);

}  // namespace routines
