// The predictive subsystem's hooks: the predictive window from the main
// window's button and the save-filter-group dialog; the dashboard, from the main window's
// button and at start-up.
#pragma once

namespace core {
class Program;
}

namespace predictive {

void Install(core::Program& p);

}  // namespace predictive
