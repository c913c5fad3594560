// Helpers of the upgrade tests: a program on a site whose data folder holds
// the host's databases as the host leaves them, and readers of their rows
// that tell Null from an empty text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "support/site.h"

namespace admin_test {

using Row = std::vector<std::string>;

struct HostSite : test::ProgramFixture {
  HostSite();
  // One row in each host table that the steps extend or update, so that
  // every fill has something to fill.
  void AddRowsToFill();
  // Every row of a query on a file of the data folder; each value as text,
  // Null as "<null>".
  std::vector<Row> Rows(const char* file, std::string_view sql);
  // The first row of a query (empty when there is none).
  Row First(const char* file, std::string_view sql);
  void Execute(const char* file, std::string_view sql);
  // "Variable=Value" of every eKeys row, in stored order.
  std::vector<std::string> Keys();
  // Every table of QTASKS, QWOC and QMPARM: its fields, then its rows.
  std::vector<std::string> Dump();
  // Records, at each DoEvents, whether the progress window is visible.
  std::vector<bool> progress;
};

// A host site with rows for the steps to fill, and a copy of its files to
// start each run from.
struct SavedHostSite : HostSite {
  SavedHostSite();
  std::vector<std::filesystem::path> Files() const;
  // Puts the files back as the host left them.
  void Restore();
};

// Renders a table's fields as "Name T50+" (text of 50, empty text allowed),
// "Name T1-" (refused), "Name M+" (memo), "Name I" (integer).
std::vector<std::string> Fields(core::Program& p, const char* file, const char* table);

}  // namespace admin_test
