// The line sets of the saves that merge lines (an open order's parts, its
// miscellaneous costs and attachments, a task's parts and attachments, a
// routine's associations): a line changed by a window keeps every stored
// column the set does not list, and a line added takes the table's
// defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_changes.h"
#include "routines/routine_record.h"
#include "support/lookup_site.h"
#include "tasks/task_lines.h"
#include "workorders/lines.h"

namespace {

using Strings = std::vector<std::string>;

TEST(LineSets, AColumnNotInTheSetSurvivesAChange) {
  struct Case {
    const char* name;
    core::LineSet set;
    core::Line stored;
    const char* unlisted;  // a stored column the set leaves out; added when not the host's
    size_t changed;        // the place of the column a window changes
    size_t naming;         // and of one that names the line
  };
  using workorders::kPartCost, workorders::kPartName, workorders::kPartQty;
  const Case cases[] = {
      {"order parts",
       workorders::OrderPartLines("000041", "Inventoried <> 2"),
       {"000041", "N/A", "BOLT-9", "2", "1.5", "1"},
       "Downtime",
       kPartQty,
       kPartName},
      {"order miscellaneous costs",
       workorders::OrderPartLines("000041", "Inventoried = 2"),
       {"000041", "N/A", "CRANE", "1", "150", "2"},
       "Downtime",
       kPartCost,
       kPartName},
      {"order attachments",
       workorders::OrderAttachmentLines("000041"),
       {"000041", "N/A", "MANUAL", "/DOCS/M.PDF", "6"},
       "SiteNote",
       3,
       2},
      {"task parts",
       tasks::TaskPartLines("000007"),
       {"000007", "BOLT-9", "2", "1.5", "1"},
       "SiteNote",
       2,
       1},
      {"task attachments",
       tasks::TaskAttachmentLines("000007"),
       {"000007", "MANUAL", "/DOCS/M.PDF", "6"},
       "SiteNote",
       2,
       1},
      {"routine associations",
       routines::AssociationLines("000080"),
       {"000080", "EQUIPMENT", "PUMP-1", "0", "MECH", "JOE", "CC1", "1", "", "", "", "30"},
       "SiteNote",
       11,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LookupSite f;
    if (std::string(c.unlisted) == "SiteNote")
      test::ExecRaw(f.site.qtasks(), "ALTER TABLE " + c.set.table + " ADD COLUMN SiteNote TEXT");
    std::string names, marks;
    for (const std::string& column : c.set.columns) {
      names += column + ", ";
      marks += "?, ";
    }
    test::Exec(
        f.site.qtasks(),
        "INSERT INTO " + c.set.table + " (" + names + c.unlisted + ") VALUES (" + marks + "'45')",
        jet::Params(c.stored.begin(), c.stored.end()));

    // The line changed in one column, and the same line again under another
    // name: a line added.
    jet::Database db = f.p().OpenData(core::kQTasks);
    const core::Lines loaded = core::ReadLines(db, c.set);
    ASSERT_EQ(loaded.size(), 1u);
    core::Line changed = loaded[0], added = loaded[0];
    changed[c.changed] = "7";
    added[c.naming] += "X";
    db.BeginTrans();
    EXPECT_TRUE(core::SaveLines(db, c.set, loaded, {changed, added}).clashes.empty());
    db.CommitTrans();
    db.Close();

    const std::string column = c.set.columns[c.changed];
    EXPECT_EQ(test::Rows(f.site.qtasks(), "SELECT " + column + ", " + std::string(c.unlisted) +
                                              " FROM " + c.set.table + " ORDER BY rowid"),
              (Strings{"7|45", loaded[0][c.changed] + "|"}));
  }
}

}  // namespace
