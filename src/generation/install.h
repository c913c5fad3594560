// The generation subsystem's hooks: the live run that start-up, Refresh,
// clearing all status marks, the meter window and the deletion of all
// orders start.
#pragma once

namespace core {
class Program;
}

namespace generation {

void Install(core::Program& p);

}  // namespace generation
