// The lines of a task or an order (its parts, its attachments) as the
// loaders of the shared arrays read them: which table of which file holds
// them for a loader's mode, and the read itself under the retry convention.
#pragma once

#include <functional>
#include <string>

#include "jet/where.h"

namespace core {
class Program;
struct Failure;
}  // namespace core
namespace jet {
class Recordset;
}

namespace workorders {

// The rows of one task or order. Modes: 0 the task `key`; 1 the order
// being edited (PartHooks::editedWONum); 2 the closed order `key`; 3 and 4
// the open and the closed order of the associated-orders window
// (PartHooks::remoteWONum). `valid` is false for any other mode.
struct LineSource {
  bool valid = false;
  bool closed = false;  // in QWOC, else QTASKS
  std::string table;
  jet::Where where;
};
LineSource LinesOf(core::Program& p, const std::string& key, int mode, const char* taskTable,
                   const char* openTable, const char* closedTable);

// Reads every row of the source under the retry convention: each attempt
// runs `clear`, then `add` for each row. True when an attempt read them all.
bool ReadLines(core::Program& p, const core::Failure& failure, const LineSource& source,
               const std::function<void()>& clear, const std::function<void(jet::Recordset&)>& add);

}  // namespace workorders
