// The calendar subsystem's hooks.
#pragma once

namespace core {
class Program;
}

namespace calendar {

void Install(core::Program& p);

}  // namespace calendar
