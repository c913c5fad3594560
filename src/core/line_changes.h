// Saving the lines of a record (an order's parts, a task's attachments, a
// routine's items) that another workstation may be editing at the same time.
//
// A window keeps the lines as they were stored when it read them. Its save,
// inside the transaction that writes, reads the lines again and merges three
// lists: a line this window removed (read but no longer among its lines) is
// deleted where it still stands as it was read; a line it added is inserted;
// every other stored line stays, another user's additions and changes among
// them. A changed line is the old line removed and the new one added; when
// the two name the same line (they agree on the set's key, as a part line
// on its part) the stored row is changed in place, so that the columns the
// set does not list (a part line's Downtime, a site's own columns) keep
// their stored values. A line this window removed or changed that is no
// longer stored as it was read (another user removed or changed it too) is
// a clash: nothing is written and the user is told which lines
// (core::ShowChangedElsewhere, with the lines for the record, as in "the
// parts of this work order").
//
// A line is the texts of the columns that make it (Null as ""), in the
// order the caller names them, each column apart: a window keeps its lines
// as fields, never as one joined text that a field's own characters could
// split. Equal lines are told apart by their count and their place: of two
// equal lines the one at the same place in the other list is taken first.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/recordset.h"

namespace jet {
class Database;
}

namespace core {

using Line = std::vector<std::string>;
using Lines = std::vector<Line>;

struct LineMerge {
  std::vector<size_t> remove;  // places in `current` of the lines this save removes
  Lines add;                   // the lines this save adds
  // The lines changed: a place in `remove` and one in `add` that name the
  // same line. SaveLines writes each over its stored row.
  std::vector<std::pair<size_t, size_t>> change;
  Lines clashes;  // lines removed or changed here that another user removed or changed
  bool Writes() const { return !remove.empty() || !add.empty(); }
};

// The merge of a window's lines `edited` against those it read (`loaded`)
// and those stored now (`current`). A removed and an added line whose
// columns at the places `key` agree (trimmed, in any case) are one line
// changed, paired in their order; without a key no line is.
LineMerge MergeLines(const Lines& loaded, const Lines& edited, const Lines& current,
                     std::span<const size_t> key = {});

// A window that shows its lines otherwise than they are stored (trimmed,
// costs as "0.00") would take every line it did not touch for a change.
// Answers `edited` with each line that `same` matches to a line of `loaded`
// replaced by that line as stored, so that only real changes stay. Exact
// matches are taken first; each loaded line stands for one edited line.
using SameLine = std::function<bool(const Line& stored, const Line& edited)>;
Lines KeepStoredTexts(const Lines& loaded, Lines edited, const SameLine& same);

// The lines of one record in one table: `columns` make a line, `where`
// (with `params`) picks the record's rows, as in "WONum = ? and Inventoried
// <> 2", and `key` (places in `columns`) names a line among them, as a
// part line is named by its part and kind: a line whose other columns
// change stays the same row.
struct LineSet {
  std::string table;
  std::vector<std::string> columns;
  std::string where;
  jet::Params params;
  std::vector<size_t> key;
};

// The record's lines as stored now, in the order of the table's rows.
Lines ReadLines(jet::Database& db, const LineSet& set);

// Inside the caller's transaction: reads the record's lines, merges
// `edited` with them and, when nothing clashes, writes each line changed
// over its row (only the columns whose texts changed), deletes the other
// lines removed and inserts the other lines added (every column of `set`
// from the line, as text; the table's defaults for the rest). With clashes
// nothing is written. Answers the merge.
LineMerge SaveLines(jet::Database& db, const LineSet& set, const Lines& loaded,
                    const Lines& edited);

}  // namespace core
