// Where a task's or an order's lines are, and their read.
#include "workorders/lines.h"

#include <algorithm>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "jet/database.h"
#include "vb/strings.h"
#include "workorders/woparts.h"

namespace workorders {

// Modes 0 and 2 match `key` exactly as passed; modes 1, 3 and 4 ignore it and take the number from
// a hook, trimmed and in capitals. Any other mode adds no condition yet still names `openTable`,
// so a caller must check `valid` before ReadLines, which does not.
LineSource LinesOf(core::Program& p, const std::string& key, int mode, const char* taskTable,
                   const char* openTable, const char* closedTable) {
  const PartHooks& h = p.Get<PartHooks>();
  auto number = [](const core::Hook<std::string()>& hook) { return vb::UCase(vb::Trim(hook())); };
  LineSource s;
  s.valid = mode >= 0 && mode <= 4;
  s.closed = mode == 2 || mode == 4;
  s.table = mode == 0 ? taskTable : s.closed ? closedTable : openTable;
  switch (mode) {
    case 0:
      s.where.And("TaskNum = ?", key);
      break;
    case 1:
      s.where.And("WONum = ?", number(h.editedWONum));
      break;
    case 2:
      s.where.And("WONum = ?", key);
      break;
    case 3:
    case 4:
      s.where.And("WONum = ?", number(h.remoteWONum));
      break;
  }
  return s;
}

bool ReadLines(core::Program& p, const core::Failure& failure, const LineSource& source,
               const std::function<void()>& clear,
               const std::function<void(jet::Recordset&)>& add) {
  return core::Retry(p, failure, [&] {
    // An attempt that fails halfway has already passed rows to `add`; clearing inside the attempt
    // keeps the next one from doubling them.
    clear();
    jet::Database db = p.OpenData(source.closed ? core::kQWoc : core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from " + source.table + source.where.Sql(),
                                         source.where.Params());
    for (; !rs.Eof(); rs.MoveNext()) add(rs);
  });
}

bool SaveOrderLines(
    core::Program& p, OrderLinesAsRead& read, const std::string& number, const OrderLinesSave& save,
    const core::Lines& edited,
    const std::function<void(jet::Database& db, const core::Lines& loaded, const core::Lines& mine,
                             const core::Lines& stored)>& alsoWrite) {
  const core::Lines* asRead = read.For(number);
  core::LineMerge merge;
  core::Lines stored;
  // A clash also leaves the attempt normally, after its rollback, so `saved` is true for it too;
  // only `merge.clashes` tells it from a written save.
  const bool saved = core::Retry(p, save.failure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    // The merge is written whole or not at all: a failure keeps the old
    // lines.
    db.BeginTrans();
    // With no lines kept for this order, those stored now stand in as the loaded ones, so nothing
    // counts as changed elsewhere.
    const core::Lines loaded = asRead ? *asRead : core::ReadLines(db, save.set);
    const core::Lines mine = core::KeepStoredTexts(loaded, edited, save.same);
    merge = core::SaveLines(db, save.set, loaded, mine);
    if (!merge.clashes.empty()) {
      db.Rollback();
      return;
    }
    stored = core::ReadLines(db, save.set);
    if (alsoWrite) alsoWrite(db, loaded, mine, stored);
    db.CommitTrans();
  });
  if (!saved) return false;
  if (!merge.clashes.empty()) {
    core::ShowChangedElsewhere(p, save.lines, "the order", LineNames(merge.clashes, save.nameAt),
                               "Work Order Changed");
    return false;
  }
  // `asRead` points into `read`, so `read` is replaced only once the attempts are over; a failed
  // or clashing save keeps the old base for the next comparison.
  read.woNum = number;
  read.lines = std::move(stored);
  return true;
}

// `kinds` goes into the SQL text as it stands, and only the number is a parameter, so it must be
// fixed condition text.
core::LineSet OrderPartLines(const std::string& number, const char* kinds) {
  return {"WOParts",
          {std::begin(kPartColumns), std::end(kPartColumns)},
          std::string("WONum = ? and ") + kinds,
          {vb::Variant(number)},
          {kPartName, kPartInv}};
}

core::Line StoredLine(jet::Recordset& rs, std::span<const char* const> columns) {
  core::Line line;
  line.reserve(columns.size());
  for (const char* column : columns) line.push_back(core::FieldText(rs.Value(column)));
  return line;
}

// Val turns a stored "3.5" and a shown "3.50" into the same 3.5, so formatting alone does not make
// a line differ. Part names match regardless of case.
bool SamePartLine(const core::Line& stored, const core::Line& shown) {
  return vb::Trim(stored[kPartInv]) == vb::Trim(shown[kPartInv]) &&
         vb::EqualsNoCase(vb::Trim(stored[kPartName]), vb::Trim(shown[kPartName])) &&
         vb::Val(stored[kPartQty]) == vb::Val(shown[kPartQty]) &&
         vb::Val(stored[kPartCost]) == vb::Val(shown[kPartCost]);
}

// Names keep the order of their first line, and case counts: "Bolt " and "Bolt" give one name,
// "bolt" a second.
std::vector<std::string> LineNames(const core::Lines& lines, size_t at) {
  std::vector<std::string> names;
  for (const core::Line& line : lines) {
    std::string name = vb::Trim(line[at]);
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  return names;
}

}  // namespace workorders
