// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetWhole = {};

}  // namespace
