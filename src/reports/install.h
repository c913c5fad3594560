// What the report subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace reports {

void Install(core::Program& p);

}  // namespace reports
