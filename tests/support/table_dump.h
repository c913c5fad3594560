// Every stored row of some tables of a site's file, read past the program's
// database layer, to compare before and after work that must leave those
// rows as they are (opening and saving records unchanged, for one).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace test {

// A table's rows, each as its fields "Column=value" in column order: a
// text in quotes, a number bare, Null as NULL, so that a text that became
// a number or a Null that became "" shows as a change. Rows are sorted.
using DumpRow = std::vector<std::string>;
struct TableDump {
  std::map<std::string, std::vector<DumpRow>> tables;
};

// The rows of `tables` in `file`, without the columns named in `ignored`
// ("Table.Column", in any letter case).
TableDump DumpTables(const std::filesystem::path& file, const std::vector<std::string>& tables,
                     const std::vector<std::string>& ignored = {});

// A value that a save fills in by a rule and writes although the user
// changed nothing (a blank cost centre shown and saved as "NONE"): a change
// of a field that Differences may be told to allow.
struct FillIn {
  const char* column;  // "Table.Column", in any letter case
  bool fromBlank;      // only where the stored value is Null or blank
  // The value written, as a DumpRow shows it ("'NONE'", "NULL", "12").
  std::function<bool(const std::string& written)> to;
  // The rows it applies to, as they were; every row when unset.
  std::function<bool(const DumpRow& before)> when = {};
};

// What changed from `before` to `after`, one line per row: "Table: a row
// removed", "... added", or for a row whose first field stayed, the fields
// that changed ("OpenWO WONum='000123': RateHR='80.00' -> '80'"), less the
// changes that one of `allowed` describes. "" when the two are equal.
std::string Differences(const TableDump& before, const TableDump& after,
                        std::span<const FillIn> allowed = {});

// The value of a row's column ("'NONE'", "NULL", "12"); "" when the row
// has no such column.
std::string FieldOf(const DumpRow& row, const std::string& column);
// Whether a field's value, as a DumpRow shows it, is Null or a text of
// blanks.
bool BlankField(const std::string& value);

}  // namespace test
