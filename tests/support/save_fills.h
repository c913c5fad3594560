// What the program's saves fill in by their windows' rules where a record
// stores a blank, and write although the user changed nothing: the rows a
// sweep that saves every record as it is expects afterwards (test::SetField
// on the rows read before). Complete them as the windows' rules are
// settled, one rule at a time, and fill in nothing a window does not.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/row_changes.h"
#include "support/table_dump.h"

namespace test {

// `before` (OpenWO among its tables) with what the saves fill in on the
// orders `saved`: the costs window (on the orders of `rates`, each with the
// rate its locked box showed) the wage as an in-house order's rate where
// the stored one reads otherwise, and "NONE" as cost centre and "0" as tax
// rate and tax options where they are blank; the edit window one staff for
// an order with an assignee and no class, whatever it stored, and where
// blank, no staff for any other, in-house responsibility, no project
// request, no time, and then the completion. `orders` are the OpenWO rows
// as read before.
TableDump ExpectedOrderFills(const std::vector<core::StoredRow>& orders, TableDump before,
                             const std::set<std::string>& saved,
                             const std::map<std::string, std::string>& rates = {});

// `before` (qTasks among its tables) with what the task window's save fills
// in on every single-item task of `qtasks` where blank: "NONE" as the cost
// centre of its kind of work, one staff for in-house work, no time.
TableDump ExpectedTaskFills(const std::filesystem::path& qtasks, TableDump before);

// `before` (rTasks among its tables) with what the routine window's save
// fills in on every routine of `qtasks`: an override's responsibility and
// tax option "0" (in-house, no tax) where blank.
TableDump ExpectedRoutineFills(const std::filesystem::path& qtasks, TableDump before);

}  // namespace test
