// The compare-and-write of an editor's save against the row it loaded.
#include "core/row_changes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/recordset.h"
#include "jet/stored_dates.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace core {

namespace {

// The four-iterator form of std::equal also compares lengths, so "Due" does not match "DueDate".
// The casts to unsigned char are needed because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string LabelOf(std::span<const EditField> fields, std::string_view column) {
  for (const EditField& f : fields)
    if (SameName(f.column, column)) return f.label;
  return std::string(column);
}

// The value of a text that is a plain number (a sign, digits, at most one
// decimal point), as windows show stored numbers; nothing for any other.
std::optional<double> PlainNumber(const std::string& text) {
  // Scanning starts behind a leading sign, so a second sign, as in "--5", falls through to the
  // refusal below.
  size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  bool digits = false, point = false;
  for (size_t j = i; j < text.size(); ++j) {
    if (text[j] >= '0' && text[j] <= '9') {
      digits = true;
    } else if (text[j] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses "", "-" and ".", which pass the loop without a digit. It also guarantees that text[0]
  // exists for the line that follows.
  if (!digits) return std::nullopt;
  double value = 0;
  // from_chars accepts a leading minus but not a plus, so "+5" is handed over from the "5" on.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  std::from_chars(first, text.data() + text.size(), value);
  return value;
}

}  // namespace

// The tests run from plain text to dates to numbers, and the first that can decide does so. "105"
// and "105.00" differ as texts, with or without the apostrophe change, and match in the end as the
// number 105.
bool ReadsSame(const vb::Variant& a, const vb::Variant& b) {
  const std::string x = vb::Trim(FieldText(a)), y = vb::Trim(FieldText(b));
  if (vb::UCase(x) == vb::UCase(y)) return true;
  // A free text reads the same with its apostrophes as the windows store
  // them (grave accents).
  if (vb::UCase(vb::Replace(x, "'", "`")) == vb::UCase(vb::Replace(y, "'", "`"))) return true;
  const std::optional<vb::Date> dx = jet::ReadStoredDate(x), dy = jet::ReadStoredDate(y);
  // Two texts that both read as stored dates are settled here, equal or not; the number test is
  // then not reached.
  if (dx && dy) return *dx == *dy;
  const std::optional<double> nx = PlainNumber(x), ny = PlainNumber(y);
  return nx && ny && *nx == *ny;
}

// Copies names and values of the record the recordset stands on, so the caller must have ruled out
// Eof first, as SaveChangedFields does.
StoredRow StoredRow::Of(jet::Recordset& rs) {
  StoredRow row;
  const int n = rs.FieldCount();
  row.values_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) row.values_.emplace_back(rs.Fields(i).Name(), rs.Value(i));
  return row;
}

// The pointer leads into values_. A later Set may add a column and move the storage, so don't hold
// the pointer across one.
const vb::Variant* StoredRow::Find(std::string_view column) const {
  for (const auto& [name, value] : values_)
    if (SameName(name, column)) return &value;
  return nullptr;
}

std::string StoredRow::Text(std::string_view column) const {
  const vb::Variant* v = Find(column);
  return v ? FieldText(*v) : std::string();
}

// Forgets both the shown value and the CannotShow mark before storing. ShowAs and CannotShow must
// therefore be called after the last Set or Update of a column, or their records are lost.
void StoredRow::Set(std::string_view column, vb::Variant value) {
  std::erase_if(shown_, [&](const auto& s) { return SameName(s.first, column); });
  std::erase_if(unshown_, [&](const std::string& c) { return SameName(c, column); });
  for (auto& [name, v] : values_) {
    if (SameName(name, column)) {
      v = std::move(value);
      return;
    }
  }
  values_.emplace_back(std::string(column), std::move(value));
}

void StoredRow::Update(const StoredRow& newer) {
  for (const auto& [name, value] : newer.values_) Set(name, value);
}

void StoredRow::ShowAs(const std::vector<std::pair<std::string, vb::Variant>>& values,
                       std::initializer_list<std::string_view> only) {
  for (const auto& [column, value] : values) {
    // Names in `only` are compared letter for letter here, unlike the SameName lookups elsewhere,
    // so they must be spelled as in `values`.
    if (only.size() && std::find(only.begin(), only.end(), column) == only.end()) continue;
    std::erase_if(shown_, [&](const auto& s) { return SameName(s.first, column); });
    shown_.emplace_back(column, value);
  }
}

void StoredRow::CannotShow(std::string_view column) {
  if (std::none_of(unshown_.begin(), unshown_.end(),
                   [&](const std::string& c) { return SameName(c, column); }))
    unshown_.emplace_back(column);
}

// The shown value takes precedence over the stored one. With nothing recorded the result is the
// very pointer Find returns, which FilledIn relies on.
const vb::Variant* StoredRow::Unchanged(std::string_view column) const {
  for (const auto& [name, value] : shown_)
    if (SameName(name, column)) return &value;
  return Find(column);
}

bool StoredRow::FilledIn(std::string_view column) const {
  const vb::Variant* stored = Find(column);
  const vb::Variant* shown = Unchanged(column);
  // Equal pointers mean that no shown value was recorded. Once `stored` is known to exist, `shown`
  // exists too, because Unchanged falls back on the same stored value.
  if (!stored || shown == stored || ReadsSame(*shown, *stored)) return false;
  // A blank shown is a stored value the window cannot show, not one it
  // fills in.
  if (vb::Blank(FieldText(*shown))) return false;
  const bool unshown = std::any_of(unshown_.begin(), unshown_.end(),
                                   [&](const std::string& c) { return SameName(c, column); });
  // For a column named by CannotShow, a stored 30.5 shown as 30 is no fill and stays, while a
  // blank shown as 30 is a fill and gets written.
  return !unshown || vb::Blank(FieldText(*stored));
}

// Table, column and key names are joined into the statement as they are; only the values travel as
// parameters. The key value is pushed last because its placeholder stands last.
FieldsUpdate UpdateOfFields(std::string_view table, const FieldValues& write, std::string_view key,
                            const vb::Variant& keyValue) {
  FieldsUpdate u;
  u.sql = "Update " + std::string(table) + " set ";
  for (size_t i = 0; i < write.size(); ++i) {
    u.sql += (i ? ", " : "") + write[i].first + " = ?";
    u.params.push_back(write[i].second);
  }
  u.sql += " where " + std::string(key) + " = ?";
  u.params.push_back(keyValue);
  return u;
}

void WriteFields(jet::Database& db, std::string_view table, const FieldValues& write,
                 std::string_view key, const vb::Variant& keyValue) {
  // Without this, an empty `write` would produce an Update with nothing between "set" and "where".
  if (write.empty()) return;
  const FieldsUpdate u = UpdateOfFields(table, write, key, keyValue);
  db.Execute(u.sql, u.params);
}

// Reads, compares, then writes, so it belongs inside one transaction: otherwise another
// workstation could store a value between the read and the write. `clashes` is replaced after the
// comparison, but left untouched when the row is gone.
FieldsSaved SaveChangedFields(jet::Database& db, std::string_view table, std::string_view key,
                              const vb::Variant& keyValue, const StoredRow& loaded,
                              const FieldValues& values, std::span<const EditField> fields,
                              std::vector<std::string>& clashes) {
  StoredRow current;
  {
    // The key column heads the list, so the statement is valid and the row's existence is tested
    // even when `values` is empty.
    std::string sql = "Select " + std::string(key);
    for (const auto& [column, value] : values) sql += ", " + column;
    jet::Recordset rs = db.OpenRecordset(
        sql + " from " + std::string(table) + " where " + std::string(key) + " = ?", {keyValue});
    if (rs.Eof()) return FieldsSaved::Removed;
    current = StoredRow::Of(rs);
  }
  RowChanges changes = CompareWithLoaded(loaded, current, values, fields);
  clashes = std::move(changes.clashes);
  // One clash holds back the whole save, including fields that nobody else touched.
  if (!clashes.empty()) return FieldsSaved::Changed;
  WriteFields(db, table, changes.write, key, keyValue);
  return FieldsSaved::Written;
}

// A strict comparison of the texts: "105" and "105.00" count as a change here though ReadsSame
// calls them alike, while Null and "" are equal.
bool ValueChanged(const vb::Variant& before, const vb::Variant& after) {
  return FieldText(before) != FieldText(after);
}

std::string TextAfterWrite(const FieldValues& write, const StoredRow& row,
                           std::string_view column) {
  for (const auto& [name, value] : write)
    if (SameName(name, column)) return FieldText(value);
  return row.Text(column);
}

// Example with "A" loaded and "B" to be saved: if the row now holds "A", "B" is written; if it
// holds "C", "B" is listed and the field clashes; if it already holds "B", it is listed without a
// clash. `current` should contain the columns of `values`, since a column missing there cannot be
// recognised as changed elsewhere.
RowChanges CompareWithLoaded(const StoredRow& loaded, const StoredRow& current,
                             const FieldValues& values, std::span<const EditField> fields) {
  RowChanges out;
  for (const auto& [column, value] : values) {
    if (loaded.Empty()) {
      out.write.emplace_back(column, value);
      continue;
    }
    const vb::Variant* was = loaded.Find(column);
    const vb::Variant* now = current.Find(column);
    const vb::Variant* unchanged = loaded.Unchanged(column);
    // Stored by another workstation since this window read the field: no
    // longer what it read, nor what it showed (as a value another window
    // filled in too).
    const bool elsewhere =
        was && now && ValueChanged(*was, *now) && !(unchanged && !ValueChanged(*unchanged, *now));
    if (unchanged && !ValueChanged(*unchanged, value)) {
      // Left as shown: a value the window filled in is written, over the
      // value it read only.
      if (loaded.FilledIn(column) && !elsewhere) out.write.emplace_back(column, value);
      continue;
    }
    out.write.emplace_back(column, value);
    // Changed elsewhere as well, and not to this very value.
    if (elsewhere && ValueChanged(*now, value)) {
      std::string label = LabelOf(fields, column);
      // Columns may share a label; the user sees it once.
      if (std::find(out.clashes.begin(), out.clashes.end(), label) == out.clashes.end())
        out.clashes.push_back(std::move(label));
    }
  }
  return out;
}

std::vector<std::string> KeepOthersChanges(const StoredRow& loaded, const StoredRow& current,
                                           FieldValues& values, std::span<const EditField> fields) {
  const RowChanges changes = CompareWithLoaded(loaded, current, values, fields);
  if (!changes.clashes.empty()) return changes.clashes;
  // Changed fields keep the editor's value and the rest take the current one, but each ends up as
  // text. A column that `current` lacks becomes "", so read the whole row before calling this.
  for (auto& [column, value] : values) value = TextAfterWrite(changes.write, current, column);
  return {};
}

std::string ChangedElsewhereText(std::string_view record, std::string_view reopen,
                                 const std::vector<std::string>& clashes) {
  std::string names;
  for (size_t i = 0; i < clashes.size(); ++i) {
    // The last name is joined with " and ", earlier ones with a comma: three clashes read "A, B
    // and C", two read "A and B".
    if (i) names += i + 1 == clashes.size() ? " and " : ", ";
    names += clashes[i];
  }
  return "Another user changed " + std::string(record) + " after you opened it: " + names +
         ". Close the window and open " + std::string(reopen) + " again to see the changes.";
}

void ShowChangedElsewhere(Program& p, std::string_view record, std::string_view reopen,
                          const std::vector<std::string>& clashes, const char* title) {
  Guard(p, [&] {
    p.Driver().MsgBox(ChangedElsewhereText(record, reopen, clashes), ui::vbOKOnly | ui::vbCritical,
                      title);
  });
}

}  // namespace core
