// The queue subsystem's Install: the hooks it fills and its handlers on the
// main window.
#pragma once

namespace core {
class Program;
}

namespace queue {
void Install(core::Program& p);
}
