// Findings of the window check not yet mended, as "window size: control:
// finding". Each is a window that does not show whole yet; mend the window
// and drop its line (the check fails on a line it no longer finds).
#pragma once

#include <set>
#include <string>

namespace {

const std::set<std::string> kNotYetWhole = {
    "frmChartPerform design: Option7: its caption is wider than the control",
    "frmChartPerform design: Label19: is covered by Shape7",
    "frmChartPerform design: cht1: lies outside picLgIn",
    "frmChartPerform design: cht1: overlaps cht2",
    "frmChartPerform design: cht2: lies outside picLgIn",
    "frmChartPerform design: cht2: overlaps CHT3",
    "frmChartPerform design: CHT3: lies outside picLgIn",
    "frmChartPerform design: Label6: its caption needs 2 line(s) and the label has room for 1",
    "frmChartPerform design: Command2: lies outside the window",
    "frmChartPerform 1920x1080: Option7: its caption is wider than the control",
    "frmChartPerform 1920x1080: Label19: is covered by Shape7",
    "frmChartPerform 1920x1080: cht1: lies outside picLgIn",
    "frmChartPerform 1920x1080: cht1: overlaps cht2",
    "frmChartPerform 1920x1080: cht2: lies outside picLgIn",
    "frmChartPerform 1920x1080: cht2: overlaps CHT3",
    "frmChartPerform 1920x1080: CHT3: lies outside picLgIn",
    "frmChartPerform 1920x1080: Label6: its caption needs 2 line(s) and the label has room for 1",
    "frmDefaultViews design: Check5: overlaps Text1",
    "frmDefaults design: cmdChange4: overlaps cmdResetPriority",
    "frmFilter design: Check1: its caption is wider than the control",
    "frmHealthConfig design: Label7: its caption needs 2 line(s) and the label has room for 1",
    "frmInputBoxWL design: Label1: is covered by Picture9",
    "frmMailNotify design: Check4: its caption is wider than the control",
    "frmSelClasses design: Command9: its caption is wider than the button",
    "frmSetDays design: lblDay(0): is covered by Picture2",
    "frmWOSetup design: Option1: is covered by Picture11",
    "frmWOSetup design: Option2: is covered by Picture12",
    "frmWorkList design: Label1: is covered by Picture5",
    "frmWorkListMgmt design: Label1: is covered by Picture5",
    "frmWorkListMgmt design: Label1: is covered by Picture7",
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
};

}  // namespace
