// The tags of a custom report's SQL text and the statement that a run hands
// to the grid window.
//
// Tags are found in any mix of capitals. The text is split into its
// literals ('...', "..." and #...#), its bracketed names and the rest, as
// the database layer reads them: a literal that holds tags becomes one "?"
// whose bound value is the literal with its tags replaced (for #...#
// "CDate(?)" with a date, read month first as a typed #...# is, with the
// tags of a date written month first there), so no value can leave its
// literal. In a
// bracketed name a tag becomes part of the name. Elsewhere "_&QTASK_" and
// "_&QHIST_" become references to the data folder's files (without a
// password: the database layer opens them with the program's), preference
// variables are the administrator's own text and are pasted, and any other
// tag takes only a plain number. The finished statement must be one SELECT
// (UNION allowed), which the grid window runs read-only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "jet/recordset.h"

namespace reports {

// The run's values by tag, written as in the tag table ("_!DF_",
// "{SELITEM}"...). A tag without a value is left as written.
struct TagValues {
  std::vector<std::pair<std::string, std::string>> values;
  // The tags that stand for a date ("{SELDATESTART}", "_!CD_"...) with
  // their date written "MM/DD/YYYY": their value inside a #...# literal,
  // which is read month first whatever the workstation's order. In every
  // other place they take their value from `values` (a picked date in the
  // workstation's order, as CDate reads a text).
  std::vector<std::pair<std::string, std::string>> inDateLiteral;
  // "_&QTASK_" and "_&QHIST_": the bracketed references to QTASKS.MDB and
  // QWOC.MDB of the data folder.
  std::string qtask;
  std::string qhist;
  // Resolves one text holding "->{": every preference variable replaced.
  // Unset: preference variables stay as written.
  std::function<std::string(const std::string&)> prefVars;
};

struct FinishedSql {
  std::string sql;
  jet::Params params;
};

// Whether `text` holds `tag` in any mix of capitals.
bool HoldsTag(std::string_view text, std::string_view tag);

// The statement with its tags replaced as described above. Throws
// vb::Error 3075 when a value tag outside a literal is not a plain number,
// a #...# literal is no date after its tags are replaced, or a value would
// close a bracketed name.
FinishedSql ExpandTags(std::string_view text, const TagValues& tags);

// The text in capitals except its literals ('...', "..." and #...#), which
// keep the letters they were typed with.
std::string CapitalsOutsideLiterals(std::string_view text);

// Throws jet::Error unless `sql` is one SELECT statement (UNION allowed,
// a parenthesised first member and one trailing ";" too).
void RequireOneSelect(std::string_view sql);

}  // namespace reports
