// "Last Performed" of an order: when its routine and task were last done,
// as the detail pane, the approvals window and the printout show it.
#pragma once

#include <string_view>

#include "jet/database.h"
#include "vb/datetime.h"

namespace core {

struct LastPerformance {
  enum class Kind {
    NotApplicable,  // a work request or an entry log: "N/A"
    NoHistory,      // no order of the routine and task closed yet: "NO HISTORY"
    Performed,      // the day it was last closed
  };
  Kind kind = Kind::NoHistory;
  vb::Date date{};
};

// Whether an order of the routine `routNum` has a last performance. Work
// requests and entry logs carry no routine: they all share the routine and
// task "N/A", and another request's closing is no performance of this one.
bool HasLastPerformance(std::string_view routNum);

// The latest closing date in QWOC (`qwoc`) of an order of the same routine
// and task; skipped orders do not count. NotApplicable for an order without
// a routine, without reading. Throws as the database does.
LastPerformance LastPerformed(jet::Database& qwoc, std::string_view routNum,
                              std::string_view taskNum);

}  // namespace core
