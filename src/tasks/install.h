// What the task subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace tasks {

void Install(core::Program& p);

}  // namespace tasks
