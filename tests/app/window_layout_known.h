// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetWhole = {
    // Borderless picture boxes that show their own colour on a different
    // background, outside the headers (bars, markers, run-time pictures) or
    // in windows whose opener fills the header box.
    "frmAbout design: Picture1: an empty picture box on a different background",
    "frmAlerts design: Picture3: an empty picture box on a different background",
    "frmBadDays design: Picture1: an empty picture box on a different background",
    "frmClassCost design: Picture3: an empty picture box on a different background",
    "frmCloseWO design: Picture6: its colour shows beside its picture on a different background",
    "frmLog design: Picture6: its colour shows beside its picture on a different background",
    "frmMax design: Picture12: its colour shows beside its picture on a different background",
    "frmMax 1920x1080: Picture12: its colour shows beside its picture on a different background",
    "frmMetRecord design: Picture3: an empty picture box on a different background",
    "frmOutput design: Picture1: an empty picture box on a different background",
    "frmOutput 1920x1080: Picture1: an empty picture box on a different background",
    "frmPreferences design: Picture3: an empty picture box on a different background",
    "frmRemote design: Picture8: an empty picture box on a different background",
    "frmRepEdit design: Picture1: an empty picture box on a different background",
    "frmRepEdit 1920x1080: Picture1: an empty picture box on a different background",
    "frmRepQuery design: Picture3: an empty picture box on a different background",
    "frmRepVar design: Picture1: an empty picture box on a different background",
    "frmReports design: Picture3: an empty picture box on a different background",
    "frmSchema design: Picture3: an empty picture box on a different background",
    "frmSelWO design: Picture6: an empty picture box on a different background",
    "frmSelWO design: Picture3: an empty picture box on a different background",
    "frmSelWO design: Picture24: an empty picture box on a different background",
    "frmSelWO 1920x1080: Picture6: an empty picture box on a different background",
    "frmSelWO 1920x1080: Picture3: an empty picture box on a different background",
    "frmSelWO 1920x1080: Picture24: an empty picture box on a different background",
    "frmSetDays design: Picture1(0): an empty picture box on a different background",
    // With large fonts (12 twips per pixel), at the design size.
    "frmArchive large design: Label3: is covered by Picture5",
    "frmBulkDelete large design: Label1: is covered by Picture5",
    "frmDashBoard large design: Label7: is covered by picFade",
    "frmFilter large design: lblTitle: lies outside the window",
    "frmLog large design: Label9: lies outside the window",
    "frmLog large design: Label2: lies outside the window",
    "frmLog large design: Label21: lies outside the window",
    "frmLog large design: Label3: lies outside the window",
    "frmLog large design: Label22: lies outside the window",
    "frmMailNotify large design: Label2: is covered by Picture1",
    "frmMailNotify large design: lblCount2: is covered by Picture1",
    "frmOutput large design: MFG1: is covered by Picture2",
    "frmPrint large design: Label1: lies outside Picture6",
    "frmRCFAReqs large design: Label2: is covered by Picture5",
    "frmRoutineAnalyzer large design: Label1: is covered by Picture3",
    "frmWOSplash large design: Label1: lies outside the window",
    "frmMain large design: picOR: its colour shows beside its picture on a different background",
    "frmAbout large design: Picture1: an empty picture box on a different background",
    "frmAlerts large design: Picture3: an empty picture box on a different background",
    "frmBadDays large design: Picture1: an empty picture box on a different background",
    "frmClassCost large design: Picture3: an empty picture box on a different background",
    "frmCloseWO large design: picCloseState: its colour shows beside its picture on a different background",
    "frmCloseWO large design: Picture6: its colour shows beside its picture on a different background",
    "frmEditHistory large design: picTitleEdit: its colour shows beside its picture on a different background",
    "frmLog large design: Picture6: its colour shows beside its picture on a different background",
    "frmMax large design: Picture12: its colour shows beside its picture on a different background",
    "frmMetRecord large design: Picture3: an empty picture box on a different background",
    "frmMeterHier large design: Picture3: its colour shows beside its picture on a different background",
    "frmOpenHier large design: Picture3: its colour shows beside its picture on a different background",
    "frmOutput large design: Picture1: an empty picture box on a different background",
    "frmPreferences large design: Picture3: an empty picture box on a different background",
    "frmQueue large design: Picture2: its colour shows beside its picture on a different background",
    "frmRemote large design: Picture8: an empty picture box on a different background",
    "frmRepEdit large design: Picture1: an empty picture box on a different background",
    "frmRepQuery large design: Picture3: an empty picture box on a different background",
    "frmRepVar large design: Picture1: an empty picture box on a different background",
    "frmReports large design: Picture3: an empty picture box on a different background",
    "frmSchema large design: Picture3: an empty picture box on a different background",
    "frmSelWO large design: Picture6: an empty picture box on a different background",
    "frmSelWO large design: Picture3: an empty picture box on a different background",
    "frmSelWO large design: Picture24: an empty picture box on a different background",
    "frmSetDays large design: Picture1(0): an empty picture box on a different background",
};

}  // namespace
