// The words for the tables that long work reads (reading_words.h). Only
// tables whose reads can hold a window for a while are named: the orders,
// their history, their lines and their activity logs, the tasks and the
// routines.
#include "core/reading_words.h"

#include <string_view>

#include "vb/strings.h"

namespace core {

namespace {

struct TableWords {
  std::string_view table;  // in capitals
  const char* words;
};

constexpr TableWords kWords[] = {
    {"OPENWO", "open work orders"},
    {"WOC", "closed work orders"},
    {"WOPARTS", "the parts of open work orders"},
    {"CPARTS", "the parts of closed work orders"},
    {"IND_AUDIT", "the activity log of open work orders"},
    {"CAUDIT", "the activity log of closed work orders"},
    {"OMULTIITEM", "the items of open work orders"},
    {"CMULTIITEM", "the items of closed work orders"},
    {"QTASKS", "tasks"},
    {"RTASKS", "routines"},
    {"RMULTIITEM", "the items of routines"},
};

}  // namespace

std::string ReadingWords(const std::vector<std::string>& tables) {
  for (const std::string& table : tables) {
    const std::string upper = vb::UCase(table);
    for (const TableWords& w : kWords)
      if (w.table == upper) return w.words;
  }
  return {};
}

}  // namespace core
