// What the history subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace history {

void Install(core::Program& p);

}  // namespace history
