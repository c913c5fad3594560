/*
 * Reads tables straight from a SQLite file into rows of "Column=value" texts and reports how two
 * such dumps differ. DumpTables opens the file and has ReadTable turn each table into sorted rows.
 * A test may then enter an expected change in a dump with SetField before it hands both dumps to
 * Differences. The comparison relies on sorted rows, so whatever changes a row must sort its table
 * again. A row's first field serves as its key, both for finding it and for pairing its old and
 * new state.
 */
#include "support/table_dump.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace test {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Keeps the stored type visible: the number 80 gives 80, the text gives '80', and Null gives NULL.
// The default case takes texts and blobs alike, and a null pointer from SQLite becomes ''.
std::string Cell(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    default: {
      const unsigned char* text = sqlite3_column_text(st, i);
      return "'" + std::string(text ? reinterpret_cast<const char*>(text) : "") + "'";
    }
  }
}

std::vector<DumpRow> ReadTable(sqlite3* db, const std::string& table,
                               const std::vector<std::string>& ignored) {
  sqlite3_stmt* st = nullptr;
  const std::string sql = "SELECT * FROM \"" + table + "\"";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(table + ": " + sqlite3_errmsg(db));
  std::vector<DumpRow> rows;
  const int n = sqlite3_column_count(st);
  // Worked out once per table, as the names are the same for every row. An entry of `ignored` must
  // name the table too: "Table.Column".
  std::vector<bool> kept(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::string name = Lower(table + "." + sqlite3_column_name(st, i));
    kept[static_cast<size_t>(i)] =
        std::none_of(ignored.begin(), ignored.end(), [&](auto& c) { return Lower(c) == name; });
  }
  int step;
  while ((step = sqlite3_step(st)) == SQLITE_ROW) {
    DumpRow row;
    for (int i = 0; i < n; ++i)
      if (kept[static_cast<size_t>(i)])
        row.push_back(std::string(sqlite3_column_name(st, i)) + "=" + Cell(st, i));
    rows.push_back(std::move(row));
  }
  // Finalized before the error check, so that the throw leaves no statement open; sqlite3_close
  // refuses to close a connection that still has one.
  sqlite3_finalize(st);
  if (step != SQLITE_DONE) throw std::runtime_error(table + ": " + sqlite3_errmsg(db));
  // The query sets no order, so the rows are sorted here, as set_difference in Differences
  // requires.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string Joined(const DumpRow& row) {
  std::string out;
  for (const std::string& f : row) out += (out.empty() ? "" : " ") + f;
  return out;
}

// The fields of two rows of one key that differ.
std::string FieldChanges(const DumpRow& was, const DumpRow& is) {
  // Compares by position, which pairs the same columns when both dumps left out the same ones.
  // "Qty=1" against "Qty=NULL" adds " Qty=1 -> NULL".
  std::string out;
  for (size_t i = 0; i < std::min(was.size(), is.size()); ++i) {
    if (was[i] == is[i]) continue;
    const size_t eq = is[i].find('=');
    out += " " + was[i] + " -> " + is[i].substr(eq + 1);
  }
  return out;
}

}  // namespace

TableDump DumpTables(const std::filesystem::path& file, const std::vector<std::string>& tables,
                     const std::vector<std::string>& ignored) {
  sqlite3* db = nullptr;
  // Read-only, so a dump cannot alter the file, nor create one where the path is wrong.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string());
  }
  TableDump dump;
  try {
    for (const std::string& t : tables) dump.tables[t] = ReadTable(db, t, ignored);
  } catch (...) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
  return dump;
}

void SetField(TableDump& dump, const std::string& table, const std::string& key,
              const std::string& column, const std::string& value) {
  std::vector<DumpRow>& rows = dump.tables[table];
  // The key is compared with its quotes, so "5" finds a first field stored as the text '5' but not
  // the number 5.
  const auto row = std::find_if(rows.begin(), rows.end(), [&](const DumpRow& r) {
    return !r.empty() && r.front().substr(r.front().find('=') + 1) == "'" + key + "'";
  });
  // ASSERT_NE returns from this function when it fails, so the end iterator is not used below.
  ASSERT_NE(row, rows.end()) << table << " has no row " << key;
  const auto field = std::find_if(row->begin(), row->end(), [&](const std::string& f) {
    return Lower(f.substr(0, f.find('='))) == Lower(column);
  });
  ASSERT_NE(field, row->end()) << table << " has no column " << column;
  *field = field->substr(0, field->find('=')) + "='" + value + "'";
  // The new value may belong elsewhere in the order, and Differences needs the rows sorted.
  std::sort(rows.begin(), rows.end());
}

std::string Differences(const TableDump& before, const TableDump& after) {
  std::string out;
  for (const auto& [table, was] : before.tables) {
    const auto found = after.tables.find(table);
    const std::vector<DumpRow> empty;
    // A table that `after` lacks counts as empty, so its rows are all reported as removed.
    const std::vector<DumpRow>& is = found == after.tables.end() ? empty : found->second;
    std::vector<DumpRow> removed, added;
    // Equal rows are counted, not merged: two before and one after leave one removed.
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(removed));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(added));
    // A removed and an added row of the same first field are one row changed.
    for (auto r = removed.begin(); r != removed.end();) {
      const auto a = std::find_if(added.begin(), added.end(), [&](const DumpRow& row) {
        return !row.empty() && !r->empty() && row.front() == r->front();
      });
      if (a == added.end()) {
        ++r;
        continue;
      }
      // With "Id=1 Qty=2" removed and "Id=1 Qty=3" added in table T, the line reads "T Id=1: Qty=2
      // -> 3". Both rows then leave their lists, so neither is reported again below.
      out += table + " " + (r->empty() ? "" : r->front()) + ":" + FieldChanges(*r, *a) + "\n";
      added.erase(a);
      r = removed.erase(r);
    }
    for (const DumpRow& r : removed) out += table + " row removed: " + Joined(r) + "\n";
    for (const DumpRow& a : added) out += table + " row added: " + Joined(a) + "\n";
  }
  return out;
}

}  // namespace test
