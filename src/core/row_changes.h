// Saving a record that another workstation may be editing at the same time.
//
// An editor keeps the record's row as it was stored when the editor read the
// values it shows (a StoredRow), and, once it shows them, the values its
// save would write at that moment (ShowAs). Its save, inside the transaction
// that writes, reads the row again and hands both, with the values it would
// write, to CompareWithLoaded: a field whose value is still the one shown
// (or, where none was recorded, the one loaded) was not changed here and is
// not written, so whatever is stored there stays, another user's change
// included; a field changed here is written, unless another user changed it
// too (to another value), in which case nothing is saved and the user is
// told which fields (ChangedElsewhereText).
//
// The shown values matter where a window shows a field otherwise than it is
// stored. Each is compared with the stored value as read:
// - one that reads the same (ReadsSame: "105" for "105.00", "" for Null,
//   "PUMP" for " pump", "03/05/2026" for "3/5/2026", "O`BRIEN" for
//   "O'Brien", the apostrophe as free texts store it) is the stored value in
//   the window's form: a field left so is not written, and the stored value
//   stays;
// - a blank where something is stored is a value the window cannot show (a
//   class no longer listed), and so is a value in place of one that the
//   window names with CannotShow (the default priority in place of one no
//   longer listed, whole minutes for 30.5, a clear box that a setting
//   hides): a field left so keeps its stored value;
// - any other is a value the window fills in by its rules where the stored
//   field is blank or other (a "NONE" for an empty cost centre, the wage in
//   a locked rate box): a field left so is this window's change and is
//   written at the save, without the user touching it. The window's rule
//   does not outrank another workstation, though: when that one stored the
//   field after this window read it, its value stays and nothing clashes.
//
// Apart from ReadsSame, values compare as the texts they are stored as,
// Null as "".
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/recordset.h"
#include "vb/variant.h"

namespace jet {
class Database;
}

namespace core {

class Program;

// Values by column, in order; a column is found in any letter case.
class StoredRow {
 public:
  StoredRow() = default;
  // Every field of the recordset's current record.
  static StoredRow Of(jet::Recordset& rs);

  bool Empty() const { return values_.empty(); }
  // Nullptr when the row has no such column.
  const vb::Variant* Find(std::string_view column) const;
  // The column's value as text; "" when it is Null or missing.
  std::string Text(std::string_view column) const;
  // Sets a column's value, adding the column when the row lacks it. A
  // column read again is shown as read: its shown value goes.
  void Set(std::string_view column, vb::Variant value);
  // Takes every value of `newer` (a later read of some of the columns).
  void Update(const StoredRow& newer);
  const std::vector<std::pair<std::string, vb::Variant>>& Values() const { return values_; }

  // Records how the editor shows each of `values` (of `only` those
  // columns, when given): what its save would write for the column had the
  // user changed nothing.
  void ShowAs(const std::vector<std::pair<std::string, vb::Variant>>& values,
              std::initializer_list<std::string_view> only = {});
  // Records that the editor cannot show the column's stored value and shows
  // one of its own in its place: left so, a stored value that is not blank
  // stays. A blank one has nothing to keep, and the window's value is its
  // fill (FilledIn).
  void CannotShow(std::string_view column);
  // What a save compares a column's value with to tell whether the editor
  // changed it: the value shown when recorded, else the value loaded;
  // nullptr when the row has neither.
  const vb::Variant* Unchanged(std::string_view column) const;
  // Whether the value shown for the column is one the editor filled in by
  // its rules in place of the stored value, and so written when left.
  bool FilledIn(std::string_view column) const;

 private:
  std::vector<std::pair<std::string, vb::Variant>> values_;
  std::vector<std::pair<std::string, vb::Variant>> shown_;
  std::vector<std::string> unshown_;  // the columns named by CannotShow
};

// Whether two values of a field read the same: as texts without their
// surrounding blanks, in any letter case, an apostrophe as a grave accent,
// as stored dates of one day ("3/5/2026" and "03/05/2026") or as numbers of
// one value ("105" and "105.00"); Null reads as "".
bool ReadsSame(const vb::Variant& a, const vb::Variant& b);

// A field an editor writes, and its name in the user's words.
struct EditField {
  const char* column;
  const char* label;
};

// The values a save writes, column by column.
using FieldValues = std::vector<std::pair<std::string, vb::Variant>>;

struct RowChanges {
  FieldValues write;                 // the fields changed here, to be written
  std::vector<std::string> clashes;  // the names of those that another user changed too
};

// The changes of `values` against `loaded` (the row the editor's values
// came from, with the values it showed), checked against `current` (the row
// as it is now, read in the save's transaction). A value the editor filled
// in is written where `current` still holds what `loaded` read, and never
// clashes. With no loaded row every value counts as changed and none
// clashes, as a save that cannot tell writes everything. `fields` names the
// columns for the user (a column it lacks is named as it is).
RowChanges CompareWithLoaded(const StoredRow& loaded, const StoredRow& current,
                             const FieldValues& values, std::span<const EditField> fields);

// For a save that writes the whole row again: each of `values` that the
// editor did not change takes the value of `current`, so that the row keeps
// what another user stored there meanwhile. Answers the clashes, and then
// leaves `values` as they were.
std::vector<std::string> KeepOthersChanges(const StoredRow& loaded, const StoredRow& current,
                                           FieldValues& values, std::span<const EditField> fields);

// The statement that writes `write` into the row of `table` whose `key`
// column holds `keyValue`: "Update <table> set <a> = ?, <b> = ? where <key>
// = ?", with its values in that order.
struct FieldsUpdate {
  std::string sql;
  jet::Params params;
};
FieldsUpdate UpdateOfFields(std::string_view table, const FieldValues& write, std::string_view key,
                            const vb::Variant& keyValue);

// That statement run on `db` (in the caller's transaction, if any); nothing
// when `write` is empty.
void WriteFields(jet::Database& db, std::string_view table, const FieldValues& write,
                 std::string_view key, const vb::Variant& keyValue);

// How a save of one row's fields went.
enum class FieldsSaved { Written, Changed, Removed };

// The save of an editor that writes some fields of one row, in the caller's
// transaction: reads the row of `table` whose `key` column holds `keyValue`
// as it stands now and writes the fields of `values` changed from `loaded`
// (CompareWithLoaded). Changed, with nothing written, when another user
// changed one of those too (`clashes` names them); Removed when the row is
// gone. The caller rolls back unless Written.
FieldsSaved SaveChangedFields(jet::Database& db, std::string_view table, std::string_view key,
                              const vb::Variant& keyValue, const StoredRow& loaded,
                              const FieldValues& values, std::span<const EditField> fields,
                              std::vector<std::string>& clashes);

// Whether a field's value changes from `before` to `after`.
bool ValueChanged(const vb::Variant& before, const vb::Variant& after);

// A column's value as text once `write` is written over `row`.
std::string TextAfterWrite(const FieldValues& write, const StoredRow& row, std::string_view column);

// "Another user changed <record> after you opened it: Priority and Due
// Date. Close the window and open <reopen> again to see the changes."
std::string ChangedElsewhereText(std::string_view record, std::string_view reopen,
                                 const std::vector<std::string>& clashes);

// That text in a message box with the critical icon and `title`.
void ShowChangedElsewhere(Program& p, std::string_view record, std::string_view reopen,
                          const std::vector<std::string>& clashes, const char* title);

}  // namespace core
