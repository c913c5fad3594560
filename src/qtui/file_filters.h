// File dialog filters: the original's "Text (*.txt)|*.txt|All|*.*" pairs as
// Qt's name filters, and back to the pair the user chose.
#pragma once

#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace qtui::detail {

// One Qt name filter per (description, patterns) pair: "Text (*.txt)".
// Patterns separated by ";" are listed with spaces, and "*.*" matches every
// file, as it does on the original's desktop (names without a dot too). A
// description that ends with its own list of patterns shows the pair's.
QStringList NameFilters(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace qtui::detail
