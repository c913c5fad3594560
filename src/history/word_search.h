// The word search shared by the searches of open, closed and archived
// orders: an order matches when the search text, in upper case, occurs in
// the upper-case text of one of its own columns, of its part or attachment
// lines, or (open orders) of its multi-item lines.
//
// Each table is read once per search: the orders in scope, then each line
// table for the numbers in scope, so a search over the whole queue is a few
// statements and never one per order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jet/where.h"

namespace core {
class Program;
}

namespace history {

enum class SearchStore {
  Open,     // OpenWO, WOParts, WOAttach, oMultiItem of QTASKS
  Closed,   // WOC, cParts, cAttach of QWOC
  Archive,  // WOC, cParts, cAttach of an archive file
};

// One condition of the archive viewer's filter: the column equals the
// value.
struct ColumnValue {
  std::string column;  // the program's own column name
  std::string value;
};
// The filter's conditions, each value bound, joined by AND.
jet::Where FilterWhere(const std::vector<ColumnValue>& filter);

// Which orders a search visits, in the order the file gives them.
struct SearchScope {
  std::string file;  // the database
  jet::Where where;  // on the orders table; none for every order
  // A query clause as the history viewer's user typed it (closed orders);
  // the search then refuses any statement that does more than read
  // history.
  std::string clause;
};

struct WordSearch {
  std::string text;          // trimmed
  bool orderColumns = true;  // Check3
  bool parts = true;         // Check1
  bool attachments = true;   // Check2
};

// The matching orders' lines, "WONum : TaskDesc" trimmed, in scope order.
// Throws when a table cannot be read.
std::vector<std::string> FindOrders(core::Program& p, SearchStore store, const SearchScope& scope,
                                    const WordSearch& search);

// Whether `upperText` (already in upper case) occurs in `value` in upper
// case; the empty text occurs everywhere.
bool TextOccurs(std::string_view upperText, std::string_view value);

}  // namespace history
