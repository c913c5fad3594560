// The sortable key of the dates kept as "MM/DD/YYYY" texts (see sql.h),
// which the files index and the translated date ranges search.
#include <string>
#include <string_view>

#include "jet/names.h"
#include "jet/sql.h"

namespace jet {

bool IsStoredDateKeyColumn(std::string_view table, std::string_view column) {
  return (EqualsNoCase(table, "WOC") && EqualsNoCase(column, "CloseDate")) ||
         (EqualsNoCase(table, "OpenWO") && EqualsNoCase(column, "DueOn"));
}

// The month may not pass 12: StoredDate reads "13/05/2025" as 13 May. A
// day past the month's end gives a key, but StoredDate reads no date there.
std::string StoredDateKeySql(std::string_view columnSql) {
  const std::string c(columnSql);
  return "(CASE WHEN " + c + " GLOB '[01][0-9]/[0-3][0-9]/[12][0-9][0-9][0-9]' AND substr(" + c +
         ", 1, 2) <= '12' THEN substr(" + c + ", 7, 4) || substr(" + c + ", 1, 2) || substr(" + c +
         ", 4, 2) ELSE '' END)";
}

}  // namespace jet
