// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetWhole = {
    "frmDashBoard large design: Label7: is covered by picFade",
    "frmFilter large design: lblTitle: lies outside the window",
    "frmMailNotify large design: Label2: is covered by Picture1",
    "frmMailNotify large design: lblCount2: is covered by Picture1",
    "frmOutput large design: MFG1: is covered by Picture2",
    "frmPrint large design: Label1: lies outside Picture6",
    "frmRCFAReqs large design: Label2: is covered by Picture5",
    "frmRoutineAnalyzer large design: Label1: is covered by Picture3",
    "frmWOSplash large design: Label1: lies outside the window",
    "frmCloseWO large design: Picture6: its colour shows beside its picture on a different "
    "background",
    "frmEditHistory large design: picTitleEdit: its colour shows beside its picture on a different "
    "background",
    "frmLog large design: Picture6: its colour shows beside its picture on a different background",
    "frmMax large design: Picture12: its colour shows beside its picture on a different background",
    "frmMax large design: Picture11: an empty picture box on a different background",
    "frmMax large design: Picture14: an empty picture box on a different background",
};

}  // namespace
