// The item text of a routine in the hierarchies: an equipment or inventory
// item as its trimmed identifier, " : " and its description (empty when
// unknown), any other item alone, trimmed. The descriptions of each add-in are read once, on first need,
// so a tree of thousands of routines makes two reads, not one per row.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace core {
class Program;
}

namespace routines {

class ItemTexts {
 public:
  explicit ItemTexts(core::Program& p) : p_(p) {}
  // `type` as stored (compared in capitals), `item` as stored.
  std::string Text(const std::string& type, const std::string& item);

 private:
  using Lookup = std::unordered_map<std::string, std::string>;
  const Lookup& Equipment();
  const Lookup& Inventory();

  core::Program& p_;
  std::optional<Lookup> equip_, inv_;
};

}  // namespace routines
