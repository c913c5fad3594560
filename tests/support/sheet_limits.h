// Smaller sheets for a test's life: a few rows show what the spreadsheet
// stand-in does with a million.
#pragma once

#include "host/excel_cells.h"

namespace host_test {

class SheetLimits {
 public:
  explicit SheetLimits(const host::excel::Limits& limits) {
    host::excel::SetLimitsForTests(limits);
  }
  ~SheetLimits() { host::excel::SetLimitsForTests({}); }
  SheetLimits(const SheetLimits&) = delete;
  SheetLimits& operator=(const SheetLimits&) = delete;
};

}  // namespace host_test
