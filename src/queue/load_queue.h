// The queue fill, LoadWOQueue: the main window's grid MF1 rebuilt from the
// approved open work orders (or project requests) of QTASKS, in the order of
// the sort list Combo1, narrowed by the display filter, with the column that
// the list format Combo2 chooses; then the counters, the filter button and
// the detail pane's visibility. Every change to the open orders ends in it.
//
// The rows come from one query: the sort and every filter as one WHERE whose
// values are bound. Cost: bench/queue_fill_bench.cpp.
#pragma once

#include <optional>
#include <string>

#include "jet/where.h"

namespace core {
class Program;
}

namespace queue {

// The fill's own state, p.Get<queue::FillState>().
struct FillState {
  // Set by the first fill of the run: the administrators' show-all rule acts
  // once, on it.
  bool AdminShowAllDone = false;
};

// Rebuilds the queue grid. A failure to read is retried and reported as
// PV155; a failing step after the rows are read is skipped.
void LoadWOQueue(core::Program& p);

// The conditions of the queue: approved orders of the shown queue, narrowed
// by the display filter and the work list (when its badge shows). Empty
// optional when a filter value cannot be read (a due bound that is no date):
// the queue then lists nothing.
std::optional<jet::Where> QueueWhere(core::Program& p);

// The ORDER BY clause of a sort list entry (the number sort for any other).
std::string QueueOrderBy(const std::string& sort);

}  // namespace queue
