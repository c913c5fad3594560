// Archiving: the history orders closed before a cut-off date move, with
// their part, attachment and activity rows, out of QWOC into a new archive
// file in the data folder, which the archive viewer and its search read.
//
// The archive is a consistent copy of QWOC without its history rows, and it
// gets its name only once it is whole, so a file under an archive's name
// never holds orders that QWOC still holds. The orders then move in batches,
// each one transaction over QWOC with the archive attached: a batch is in
// one file or the other, whole, whatever stops the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vb/datetime.h"

namespace core {
class Program;
}

namespace history {

// The archive file's name: "WO_ARCHIVE_", the cut-off date as the window
// shows it without "/" and "-", "_", the moment of the run as MMDDYY_HHMMSS,
// ".MDB".
std::string ArchiveFileName(const std::string& shownCutOff, vb::Date now);

// The numbers that have a history row closed before `cutOff` (a row whose
// close date cannot be read is never chosen), in the order QWOC gives them.
std::vector<std::string> ArchivableNumbers(core::Program& p, vb::Date cutOff);
// The history rows that archiving moves: every row of those numbers.
long CountArchivable(core::Program& p, vb::Date cutOff);

inline constexpr size_t kArchiveBatch = 250;

// Makes the archive file `path` (which must not exist) and moves the orders
// of ArchivableNumbers into it, `batch` numbers a transaction, each number
// with all its rows. `betweenBatches` runs after each committed batch.
// Throws on the first failure: the batches committed before it stay moved.
void ArchiveOrders(core::Program& p, vb::Date cutOff, const std::string& path,
                   const std::function<void()>& betweenBatches, size_t batch = kArchiveBatch);

}  // namespace history
