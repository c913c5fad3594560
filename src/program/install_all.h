// The program's one install list: every subsystem's Install, in the order
// of the build. The palveron program and the full-program test fixtures
// call it once after making the Program, and nothing else.
#pragma once

namespace core {
class Program;
}

void InstallAll(core::Program& p);
