// What the activity subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace activity {

void Install(core::Program& p);

}  // namespace activity
