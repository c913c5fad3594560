// Saving the lines of a record (an order's parts, a task's attachments, a
// routine's items) that another workstation may be editing at the same time.
//
// A window keeps the lines as they were stored when it read them. Its save,
// inside the transaction that writes, reads the lines again and merges three
// lists: a line this window removed (read but no longer among its lines) is
// deleted where it still stands as it was read; a line it added is inserted;
// every other stored line stays, another user's additions and changes among
// them. A changed line is the old line removed and the new one added. A line
// this window removed or changed that is no longer stored as it was read
// (another user removed or changed it too) is a clash: nothing is written
// and the user is told which lines (core::ShowChangedElsewhere, with the
// lines for the record, as in "the parts of this work order").
//
// A line is the texts of the columns that make it (Null as ""), in the
// order the caller names them; equal lines are told apart by their count.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "jet/recordset.h"

namespace jet {
class Database;
}

namespace core {

using Line = std::vector<std::string>;
using Lines = std::vector<Line>;

struct LineMerge {
  std::vector<size_t> remove;  // places in `current` of the lines this save deletes
  Lines add;                   // the lines this save inserts
  Lines clashes;               // lines removed or changed here that another user removed or changed
  bool Writes() const { return !remove.empty() || !add.empty(); }
};

// The merge of a window's lines `edited` against those it read (`loaded`)
// and those stored now (`current`).
LineMerge MergeLines(const Lines& loaded, const Lines& edited, const Lines& current);

// A window that shows its lines otherwise than they are stored (trimmed,
// costs as "0.00") would take every line it did not touch for a change.
// Answers `edited` with each line that `same` matches to a line of `loaded`
// replaced by that line as stored, so that only real changes stay. Exact
// matches are taken first; each loaded line stands for one edited line.
using SameLine = std::function<bool(const Line& stored, const Line& edited)>;
Lines KeepStoredTexts(const Lines& loaded, Lines edited, const SameLine& same);

// The lines of one record in one table: `columns` make a line, `where`
// (with `params`) picks the record's rows, as in "WONum = ? and Inventoried
// <> 2".
struct LineSet {
  std::string table;
  std::vector<std::string> columns;
  std::string where;
  jet::Params params;
};

// The record's lines as stored now, in the order of the table's rows.
Lines ReadLines(jet::Database& db, const LineSet& set);

// Inside the caller's transaction: reads the record's lines, merges
// `edited` with them and, when nothing clashes, deletes the lines removed
// and inserts those added (every column of `set` from the line, as text).
// With clashes nothing is written. Answers the merge.
LineMerge SaveLines(jet::Database& db, const LineSet& set, const Lines& loaded,
                    const Lines& edited);

}  // namespace core
