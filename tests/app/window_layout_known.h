// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetWhole = {
    // On the small screen with large fonts the activity history's list
    // shows three rows at a time, and the activity snapshot's grid scrolls
    // across to its notes though its window could show every column.
    "frmActivityHistory large 800x600: Flx1: shows only 3 row(s) at a time",
    "frmActivityHistory large 750x550: Flx1: shows only 3 row(s) at a time",
    "frmActivitySnap large 800x600: Flx1: its columns from \"Notes\" on need scrolling across "
    "though its window has room for them",
    "frmActivitySnap large 750x550: Flx1: its columns from \"Notes\" on need scrolling across "
    "though its window has room for them",
    // The edit window opened on the small screen with large fonts shows its
    // work instructions a line at a time.
    "frmMax large 750x550: Text1: shows only 1 line(s) at a time",
    // The main window made as small as 800x600 at 144 dpi shows its fields
    // in one column whose values have 160 pixels: the cost centre, a time
    // of hours and minutes, and the last activity's date and time wrap.
    "frmMain 144dpi 800x600: lblCost: a word of its caption is wider than the label",
    "frmMain 144dpi 800x600: Label36: its caption needs 2 line(s) and the label has room for 1",
    "frmMain 144dpi 800x600: Label48: its caption needs 2 line(s) and the label has room for 1",
    "frmMain 144dpi 800x600: Label52: its caption needs 2 line(s) and the label has room for 1",
    "frmMain 144dpi 800x600: Label65: its caption needs 2 line(s) and the label has room for 1",
};

}  // namespace
