// What the tests of the settings windows share: a stored settings value.
#pragma once

#include <string>
#include <vector>

#include "support/site.h"

namespace test {

// The stored text of an eKeys row of the site's QMPARM, or "(no row)".
inline std::string StoredKey(const Site& site, const std::string& key) {
  std::vector<std::string> r =
      Rows(site.qmparm(), "SELECT [Value] FROM eKeys WHERE Variable = ?", {vb::Variant(key)});
  return r.empty() ? "(no row)" : r[0];
}

}  // namespace test
