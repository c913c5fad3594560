// The values the program's windows fill in by a rule where a stored field
// is blank (or, for a routine's start, stands as it is), and that a save
// writes although the user changed nothing: the only changes the sweeps
// that save every record as it is allow (test::Differences).
//
// Each entry is one rule of a window: complete the table as the windows'
// rules are settled, one entry per rule, and allow nothing a window does
// not fill in.
#pragma once

#include <vector>

#include "support/table_dump.h"

namespace test {

const std::vector<FillIn>& SaveFillIns();

}  // namespace test
