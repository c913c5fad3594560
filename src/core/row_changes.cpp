// The compare-and-write of an editor's save against the row it loaded.
#include "core/row_changes.h"

#include <algorithm>
#include <cctype>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/recordset.h"
#include "ui/constants.h"
#include "ui/driver.h"

namespace core {

namespace {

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

}  // namespace

StoredRow StoredRow::Of(jet::Recordset& rs) {
  StoredRow row;
  const int n = rs.FieldCount();
  row.values_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) row.values_.emplace_back(rs.Fields(i).Name(), rs.Value(i));
  return row;
}

const vb::Variant* StoredRow::Find(std::string_view column) const {
  for (const auto& [name, value] : values_)
    if (SameName(name, column)) return &value;
  return nullptr;
}

std::string StoredRow::Text(std::string_view column) const {
  const vb::Variant* v = Find(column);
  return v ? FieldText(*v) : std::string();
}

void StoredRow::Set(std::string_view column, vb::Variant value) {
  std::erase_if(shown_, [&](const auto& s) { return SameName(s.first, column); });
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
    if (only.size() && std::find(only.begin(), only.end(), column) == only.end()) continue;
    std::erase_if(shown_, [&](const auto& s) { return SameName(s.first, column); });
    shown_.emplace_back(column, value);
  }
}

const vb::Variant* StoredRow::Unchanged(std::string_view column) const {
  for (const auto& [name, value] : shown_)
    if (SameName(name, column)) return &value;
  return Find(column);
}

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
  if (write.empty()) return;
  const FieldsUpdate u = UpdateOfFields(table, write, key, keyValue);
  db.Execute(u.sql, u.params);
}

FieldsSaved SaveChangedFields(jet::Database& db, std::string_view table, std::string_view key,
                              const vb::Variant& keyValue, const StoredRow& loaded,
                              const FieldValues& values, std::span<const EditField> fields,
                              std::vector<std::string>& clashes) {
  StoredRow current;
  {
    std::string sql = "Select " + std::string(key);
    for (const auto& [column, value] : values) sql += ", " + column;
    jet::Recordset rs = db.OpenRecordset(
        sql + " from " + std::string(table) + " where " + std::string(key) + " = ?", {keyValue});
    if (rs.Eof()) return FieldsSaved::Removed;
    current = StoredRow::Of(rs);
  }
  RowChanges changes = CompareWithLoaded(loaded, current, values, fields);
  clashes = std::move(changes.clashes);
  if (!clashes.empty()) return FieldsSaved::Changed;
  WriteFields(db, table, changes.write, key, keyValue);
  return FieldsSaved::Written;
}

bool ValueChanged(const vb::Variant& before, const vb::Variant& after) {
  return FieldText(before) != FieldText(after);
}

std::string TextAfterWrite(const FieldValues& write, const StoredRow& row,
                           std::string_view column) {
  for (const auto& [name, value] : write)
    if (SameName(name, column)) return FieldText(value);
  return row.Text(column);
}

RowChanges CompareWithLoaded(const StoredRow& loaded, const StoredRow& current,
                             const FieldValues& values, std::span<const EditField> fields) {
  RowChanges out;
  for (const auto& [column, value] : values) {
    if (loaded.Empty()) {
      out.write.emplace_back(column, value);
      continue;
    }
    const vb::Variant* unchanged = loaded.Unchanged(column);
    if (unchanged && !ValueChanged(*unchanged, value)) continue;
    out.write.emplace_back(column, value);
    const vb::Variant* was = loaded.Find(column);
    // Changed elsewhere as well, and not to this very value.
    const vb::Variant* now = current.Find(column);
    if (was && now && ValueChanged(*was, *now) && ValueChanged(*now, value)) {
      std::string label = LabelOf(fields, column);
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
  for (auto& [column, value] : values) value = TextAfterWrite(changes.write, current, column);
  return {};
}

std::string ChangedElsewhereText(std::string_view record, std::string_view reopen,
                                 const std::vector<std::string>& clashes) {
  std::string names;
  for (size_t i = 0; i < clashes.size(); ++i) {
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
