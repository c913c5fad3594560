/*
 * Checks the list of report tags by its length, its first entry and samples around the points
 * where tag number and position drift apart.
 */
#include "admin/report_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(AdminReportTags, EightyFiveEntriesInOrder) {
  const std::vector<std::string> tags = admin::ReportTagEntries();
  ASSERT_EQ(tags.size(), 85u);
  // F23A at 24 moves F24 to 25, and F29A at 31 moves F30 to 32, so F82 ends at 84.
  const std::pair<size_t, const char*> cases[] = {
      {1, "\u00B7F1\u00B7 = Work Order number"},
      {18, "\u00B7F18\u00B7 = Item Field 1 Description"},
      {23, "\u00B7F23\u00B7 = Item Field 6 Description"},
      {24, "\u00B7F23A\u00B7= Item Field 7 Description"},
      {25, "\u00B7F24\u00B7 = Item Field 1 Description Value"},
      {31, "\u00B7F29A\u00B7= Item Field 7 Description Value"},
      {32, "\u00B7F30\u00B7 = Work Instructions"},
      {74, "\u00B7F72\u00B7 = Routine Category 3"},
      {84, "\u00B7F82\u00B7 = Work Order Priority Foreground Color"},
  };
  EXPECT_EQ(tags[0], "////USER" + std::string(4, '\\') + " = User Name");
  for (const auto& [at, text] : cases) EXPECT_EQ(tags[at], text) << at;
}

}  // namespace
