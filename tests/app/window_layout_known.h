// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

// The activity log's multi-item banner, with large fonts: the header
// picture moves down over it and the banner moves to the picture's left
// edge, past the header's end.
const std::set<std::string> kNotYetWhole = {
    "frmLog large opened: Label25: is covered by Picture3",
    "frmLog large opened: Label25: lies outside Picture12",
};

}  // namespace
