// Every stored row of some tables of a site's file, read past the program's
// database layer, to compare before and after work that must leave those
// rows as they are (opening and saving records unchanged, for one).
#pragma once

#include <filesystem>
#include <map>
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

// Sets, in the row of `table` whose first field holds the text `key`, the
// field of `column` to the text `value`: a change a test expects of a piece
// of work. Fails the test when there is no such row or field.
void SetField(TableDump& dump, const std::string& table, const std::string& key,
              const std::string& column, const std::string& value);

// What changed from `before` to `after`, one line per row: "Table: a row
// removed", "... added", or for a row whose first field stayed, the fields
// that changed ("OpenWO WONum='000123': RateHR='80.00' -> '80'"). "" when
// the two are equal.
std::string Differences(const TableDump& before, const TableDump& after);

}  // namespace test
