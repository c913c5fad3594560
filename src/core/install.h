// What the core subsystem fills of the program's hooks: the main window's
// part in the settings load, the pickers and the item links, and the start
// timer that the automation class arms.
#pragma once

namespace core {

class Program;

void Install(Program& p);

}  // namespace core
