// The descriptions of equipment and inventory items for a list or a report
// that names many items.
//
// Each add-in's descriptions (e_Desc of Equip, Desc of qItems) are read in
// one statement the first time one of its items is asked for, and kept for
// the object's life: a run over half a million orders asks its add-ins'
// files nothing more, and needs no index in files that belong to another
// add-in (a key lookup in an unindexed file is a read of the whole table).
//
// The answers are GetEquipDesc's and GetItemDesc's: the item's key trimmed
// and compared without letter case against the stored key as it stands,
// the first row of a key wins, the description trimmed; "" when the add-in
// is not installed, the item is unknown, or its file cannot be read (a
// failed read is not tried again by the same object, and nothing is
// reported).
//
//   core::ItemDescriptions d(p);
//   for (...) line += " - " + d.Of(row.RoutType, row.RoutItem);
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace core {

class Program;

class ItemDescriptions {
 public:
  explicit ItemDescriptions(Program& p) : p_(p) {}

  std::string Equipment(const std::string& item);
  std::string Inventory(const std::string& item);
  // By item type: EQUIPMENT or INVENTORY (any case, blanks around it
  // ignored); "" for any other type.
  std::string Of(const std::string& itemType, const std::string& item);

 private:
  using Book = std::unordered_map<std::string, std::string>;  // by folded key
  const std::string& Find(std::optional<Book>& book, const std::string& folder, const char* file,
                          const char* sql, const std::string& item);

  Program& p_;
  std::optional<Book> equipment_, inventory_;
};

}  // namespace core
