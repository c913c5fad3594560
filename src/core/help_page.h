// The page the main window's Help opens: the profile's HelpPage, else the
// guide to the main window installed with the program.
#pragma once

#include <string>

namespace host {
struct HostProfile;
}

namespace core {

// The profile's HelpPage when it names one; else the installed guide's
// path: help/index.html beside the program, then
// ../share/palveron/help/index.html from the program's folder (an
// installed program), then the source tree's (a program run from its build
// folder). "" when none of them is there.
std::string HelpPageAddress(const host::HostProfile& profile);

}  // namespace core
