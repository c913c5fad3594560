// The client-specific activity-log workbook: every log entry of open and
// closed work orders in a picked range, one row each, in a spreadsheet
// shown to the user.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the body of code 700.
void InstallActivityWorkbook(core::Program& p);

}  // namespace reports
