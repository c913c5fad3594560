// The report catalogue: the built-in reports by group, as the reports
// window's tree lists them, and the installation setting that chooses the
// entries of the last group.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {
class Program;
}

namespace reports {

struct CatalogueGroup {
  const char* key;      // "N1" to "N13"
  std::string caption;  // with its number of entries
};

struct CatalogueEntry {
  const char* group;  // the group's key
  long code;          // the report code (the node's key is "_" + code)
  int shown;          // the number the user sees
  const char* title;
  int image;  // 2 ordinary, 3 and 4 marked
};

// The installation's client-specific set: "4", "2" or "0" (absent or
// anything else).
std::string ClientReportSet(core::Program& p);

// The groups N1 to N13 and the entries, in the order of the tree, for a
// client-specific set ("4", "2" or "0").
std::vector<CatalogueGroup> CatalogueGroups(std::string_view clientSet);
std::vector<CatalogueEntry> CatalogueEntries(std::string_view clientSet);

// The node texts: "[09] Maintenance Schedule ...", the number two digits
// below 100 and three from 100.
std::string EntryText(const CatalogueEntry& entry);

// Every code that any catalogue lists, codes 1 to 3 included, ascending.
const std::vector<long>& CatalogueCodes();

}  // namespace reports
