// Recordsets: the rows of a query or table, walked with a current record as
// DAO walks them, with typed field values and, on a recordset of one table,
// AddNew/Edit/Update/Delete.
//
//   jet::Recordset rs = db.OpenRecordset("SELECT * FROM OpenWO WHERE WONum = ?", {num});
//   while (!rs.Eof()) {
//     std::string desc = vb::CStr(rs["TaskDesc"]);
//     rs.MoveNext();
//   }
//
// EOF and BOF are spelt Eof() and Bof(): EOF is a macro of the C library.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace jet {

// Field types as DAO numbers them.
enum DataType : int {
  dbBoolean = 1,
  dbByte = 2,
  dbInteger = 3,
  dbLong = 4,
  dbCurrency = 5,
  dbSingle = 6,
  dbDouble = 7,
  dbDate = 8,
  dbText = 10,
  dbMemo = 12,
};

using Params = std::vector<vb::Variant>;

namespace detail {
struct RecordsetState;
}

class Recordset;

// One field of the current record. A handle: it reads the recordset's
// current record whenever it is asked, and fails with 3420 once the
// recordset is closed.
class Field {
 public:
  const std::string& Name() const;
  int Type() const;  // a DataType
  int Size() const;  // characters for text, bytes for numbers, 0 for memo
  vb::Variant Value() const;
  // Sets the value in the edit buffer (after Edit or AddNew), converted to
  // the field's type as the engine converts it.
  void SetValue(const vb::Variant& value);

  Field& operator=(const vb::Variant& value) {
    SetValue(value);
    return *this;
  }
  operator vb::Variant() const { return Value(); }

 private:
  friend class Recordset;
  Field(std::shared_ptr<detail::RecordsetState> state, int index)
      : state_(std::move(state)), index_(index) {}
  std::shared_ptr<detail::RecordsetState> state_;
  int index_;
};

// A position in a recordset that can be returned to.
struct RecordBookmark {
  std::size_t row = static_cast<std::size_t>(-1);
  friend bool operator==(RecordBookmark, RecordBookmark) = default;
};

class Recordset {
 public:
  Recordset();  // closed
  Recordset(Recordset&&) noexcept;
  Recordset& operator=(Recordset&&) noexcept;
  ~Recordset();

  bool IsOpen() const;
  void Close();
  // False when the recordset is not of one table of the database, or the
  // database was opened read-only.
  bool Updatable() const;

  // --- Position ---
  bool Eof() const;
  bool Bof() const;
  void MoveFirst();  // 3021 when empty
  void MoveLast();
  void MoveNext();      // 3021 at EOF
  void MovePrevious();  // 3021 at BOF
  void Move(long rows);
  // Records visited so far (all of them after MoveLast); exact from the start
  // for a recordset opened on a table by name.
  long RecordCount() const;
  long AbsolutePosition() const;  // 0-based; -1 at BOF, EOF or while adding
  void SetAbsolutePosition(long position);
  RecordBookmark Bookmark() const;
  void SetBookmark(RecordBookmark bookmark);

  // --- Fields ---
  int FieldCount() const;
  Field Fields(int index);
  // Any letter case; "Table.Field" also finds a field of that table.
  Field Fields(std::string_view name);
  Field operator[](std::string_view name) { return Fields(name); }
  Field operator[](const char* name) { return Fields(std::string_view(name)); }
  Field operator[](int index) { return Fields(index); }
  vb::Variant Value(std::string_view name) const;
  vb::Variant Value(int index) const;
  // The current record's field as a text, read in place for a list that
  // reads many rows: a text or memo field's stored text, "" for Null, valid
  // until the recordset moves or changes; nullopt for a field of another
  // type or while a record is edited or added (read those through Value).
  std::optional<std::string_view> TextView(int index) const;
  void SetValue(std::string_view name, const vb::Variant& value);

  // --- Changes (recordsets of one table) ---
  void AddNew();
  void Edit();
  void Update();
  void CancelUpdate();
  void Delete();

  // --- Finding, filtering, sorting; criteria are Jet expressions ---
  void FindFirst(std::string_view criteria);
  void FindNext(std::string_view criteria);
  void FindLast(std::string_view criteria);
  void FindPrevious(std::string_view criteria);
  bool NoMatch() const;
  const std::string& Filter() const;
  void SetFilter(std::string_view criteria);
  const std::string& Sort() const;
  void SetSort(std::string_view orderBy);  // e.g. "DueOn DESC, WONum"
  // A new recordset of this one's records that pass Filter, in Sort's order.
  Recordset OpenRecordset() const;

  // Runs the query again and moves to the first record.
  void Requery();

 private:
  friend class Database;
  friend class Field;
  explicit Recordset(std::shared_ptr<detail::RecordsetState> state);
  detail::RecordsetState& State() const;
  std::shared_ptr<detail::RecordsetState> state_;
};

}  // namespace jet
