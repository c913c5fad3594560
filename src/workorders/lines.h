// The lines of a task or an order (its parts, its attachments) as the
// loaders of the shared arrays read them: which table of which file holds
// them for a loader's mode, and the read itself under the retry convention;
// and what the saves of an open order's lines keep of that read.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/line_changes.h"
#include "jet/where.h"

namespace core {
class Program;
struct Failure;
}  // namespace core
namespace jet {
class Database;
class Recordset;
}  // namespace jet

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

// The lines of the order being edited as its loader read them, their stored
// texts, kept until the window saves: the save merges its lines with those
// stored meanwhile against these (core::SaveLines).
struct OrderLinesAsRead {
  std::string woNum;  // in capitals; "" when no open order's lines were read
  core::Lines lines;
  // The lines read for `number`, or nullptr when another order's (or none)
  // were read.
  const core::Lines* For(const std::string& number) const {
    return !woNum.empty() && woNum == number ? &lines : nullptr;
  }
};

// How an open order's lines of one kind are saved: the rows that hold them,
// when a shown line is a stored one (core::KeepStoredTexts), how a refusal
// names them ("the parts of this work order") and which column names a
// line, and the failure a save that cannot write reports.
struct OrderLinesSave {
  const core::Failure& failure;
  core::LineSet set;
  core::SameLine same;
  const char* lines;
  size_t nameAt;
};

// Merges `edited` with the order's lines stored now, against those `read`
// kept for `number` (without them the arrays replace the stored lines), in
// one transaction under the retry rule. `alsoWrite` is told the lines as
// read, as this save writes them and as stored once it has, and writes what
// belongs with them in the same transaction, before it commits. False when the
// save failed (reported) or clashed with another workstation's (told, as
// "Work Order Changed", nothing written); after a save `read` holds the
// lines as stored.
bool SaveOrderLines(
    core::Program& p, OrderLinesAsRead& read, const std::string& number, const OrderLinesSave& save,
    const core::Lines& edited,
    const std::function<void(jet::Database& db, const core::Lines& loaded, const core::Lines& mine,
                             const core::Lines& stored)>& alsoWrite = {});

// The columns that make a part line of an open order (WOParts), in order.
enum PartColumn { kPartWONum, kPartTaskNum, kPartName, kPartQty, kPartCost, kPartInv };
inline constexpr const char* kPartColumns[] = {"WONum",   "TaskNum",  "Part",
                                               "PartQty", "PartCost", "Inventoried"};

// The part lines of the open order `number` that `kinds` picks, as in
// "Inventoried = 2" (its miscellaneous cost lines): the columns above, a
// line named by its part and kind.
core::LineSet OrderPartLines(const std::string& number, const char* kinds);
// The attachment lines of the open order `number` (WOAttach: WONum,
// TaskNum, AttachTitle, AttachPath, AttachPic), a line named by its title.
core::LineSet OrderAttachmentLines(const std::string& number);

// The current row's `columns` as core::ReadLines reads them.
core::Line StoredLine(jet::Recordset& rs, std::span<const char* const> columns);

// Whether a part line as a window shows it (trimmed, its cost as "3.50")
// is the stored line: the same kind and part, and the same quantity and
// cost as numbers. Order and task numbers do not count.
bool SamePartLine(const core::Line& stored, const core::Line& shown);

// The texts of column `at` of `lines`, trimmed, each once: how the user
// knows the lines that clash.
std::vector<std::string> LineNames(const core::Lines& lines, size_t at);

}  // namespace workorders
