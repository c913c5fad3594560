// What the administration subsystem fills of the program's hooks.
#pragma once

namespace core {
class Program;
}

namespace admin {

void Install(core::Program& p);

}  // namespace admin
