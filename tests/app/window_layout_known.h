// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetWhole = {
    "frmArchive large design: Label3: is covered by Picture5",
    "frmBulkDelete large design: Label1: is covered by Picture5",
};

}  // namespace
