// The custom SQL reports' runners: the user's (from the custom report list)
// and the report editor's test run are one procedure that differs in the
// capitals of the text, the order of the prompts, the codes it reports and
// who shows the grid. A run reads the stored text (retried), asks each
// prompt its tags call for once, replaces the tags (custom_sql.h) and loads
// the grid window's data control with the finished, read-only statement on
// QWOC.MDB when the text names a history table, else on QTASKS.MDB.
#pragma once

#include <string>

#include "ui/picture.h"

namespace core {
class Program;
}
class frmOutput;
class frmReports;

namespace reports {

enum class CustomRunner { User, Test };

// Runs the stored report `title`: true when the grid window's data control
// holds its rows. Cancelled prompts end it silently; failures are reported
// (PV259 and PV260 for the user's runner, PV234 and PV239 for the test run).
bool RunCustom(core::Program& p, const std::string& title, CustomRunner runner);

// The user's runner for the title selected in frmRepQuery; sets SelOK to
// "X" when the grid is loaded.
void RunCustomReport(core::Program& p);

// The editor's test run of `title`: the run, then the grid prepared with
// the main window's logo, sized by AutoSizeForms only, shown modally.
void TestRunCustomReport(core::Program& p, const std::string& title);

// The grid window's caption, logo, font size and colours for `title`.
void PrepareOutput(core::Program& p, frmOutput& out, const std::string& title);

// Fills frmRepQuery's list with the titles the user's access level may
// run, trimmed and in capitals (PV258 on failure).
void LoadRepQueryList(core::Program& p);

// The reports window's Custom command: the list, its count, the window's
// logo, frmRepQuery shown modally.
void ShowCustomReports(core::Program& p, frmReports& reportsWindow);

}  // namespace reports
