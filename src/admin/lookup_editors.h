// The lookup-table editors: the nine kinds of pick list that frmLookup
// shows (task types, projects, cost centres, units, meter types and the four
// routine categories), and the procedures that add a value to a list,
// delete one that nothing uses any more, and rename a project or a task
// type in every table that holds it.
//
// Values are stored trimmed and in capitals, and go into SQL as bound
// parameters: a stored value may hold an apostrophe, typed ones arrive as a
// grave accent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"

namespace core {
class Program;
}

namespace admin {

// One kind of list.
struct LookupKind {
  std::string_view type;          // LookupType: "TY", "PJ", "CC", "UM", "MX", "L1".."L4"
  bool equipmentFile;             // in qEInfo of the equipment add-in, else in QTASKS
  std::string_view source;        // the record source of the window's data control
  std::string_view entryCaption;  // the entry label ("L1".."L4": see LookupEntryCaption)
  int length;                     // the entry box's length limit
  std::string_view table, column;
  std::string_view duplicate, added, deleted;  // the kind's messages
  core::Failure failure;                       // the editor's report
  int addMode, deleteMode;                     // the editor's modes for this kind
  int category;                                // 1..4 for "L1".."L4", else 0
};

// The kind of a LookupType, or nullptr.
const LookupKind* FindLookupKind(std::string_view type);

// The entry label of a kind: the routine categories take "Enter new "
// followed by the category's caption in the routine addendum window
// (Pickers::LookupCaption), "Custom Field (n):" until it names one.
std::string LookupEntryCaption(core::Program& p, const LookupKind& kind);

// The editors. Mode 1 adds the value of frmLookup's entry box (the routine
// categories: modes 1 to 4 add to category 1 to 4); mode 2 deletes the
// value of the grid's current row (categories: 11 to 14). Other modes, and
// a lookup window that is not loaded, do nothing.
void EditTaskTypes(core::Program& p, int mode);
void EditProjects(core::Program& p, int mode);
void EditCostCenters(core::Program& p, int mode);
void EditUnits(core::Program& p, int mode);
void EditMeterTypes(core::Program& p, int mode);
void EditRoutCategories(core::Program& p, int mode);

// A refusal shown instead of a delete: the message and its title.
struct InUse {
  std::string_view message;
  std::string_view title;
};

// The first search of `kind` (in their order) that finds `value` in use,
// whatever UseConstraints says. Each search asks whether a row exists and
// reads no more. Throws what the database layer throws.
std::optional<InUse> FindLookupUse(core::Program& p, const LookupKind& kind,
                                   const std::string& value);

// Refills the lists of `kind` in the windows that are loaded; loads none.
void RefillLookupLists(core::Program& p, const LookupKind& kind);

// How a rename ended.
enum class RenameResult {
  Renamed,
  Exists,  // the new name is taken: nothing written
  Failed,  // reported with the kind's code: nothing written
};

// Renames project or task type `from` to `to` ("PJ", "TY") in every table
// that holds it, in one transaction on QTASKS that reaches QWOC and, with
// the purchasing add-in, QPCMAIN. Retried and reported with the kind's code.
RenameResult RenameLookupValue(core::Program& p, const LookupKind& kind, const std::string& from,
                               const std::string& to);

}  // namespace admin
