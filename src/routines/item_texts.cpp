/*
 * Builds the display text of a routine's item from its type and identifier. Text picks an add-in
 * table by the type, and that table's accessor fills its map through Read on first use. The maps
 * then stay for the object's life, so later changes to the tables do not show.
 */
#include "routines/item_texts.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace routines {

namespace {

// Every identifier (folded) and trimmed description of an add-in's table;
// empty when the add-in is not installed or cannot be read, as the
// single-value lookups answer then.
std::unordered_map<std::string, std::string> Read(core::Program& p, const std::string& folder,
                                                  const char* file, const char* sql) {
  std::unordered_map<std::string, std::string> out;
  if (vb::Trim(folder).empty()) return out;
  core::Guard(p, [&] {
    jet::Database db = p.OpenFile(folder, file);
    // emplace leaves an existing key alone, so of identifiers that fold to the same key the first
    // row's description stays.
    for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
      out.emplace(vb::FoldCase(vb::Trim(core::FieldText(rs.Value(0)))),
                  vb::Trim(core::FieldText(rs.Value(1))));
  });
  return out;
}

}  // namespace

const ItemTexts::Lookup& ItemTexts::Equipment() {
  // An empty map from a failed read is kept too, so this object does not try again.
  if (!equip_) equip_ = Read(p_, p_.EquipDLOC, core::kEquipDb, "Select e_ID, e_Desc from Equip");
  return *equip_;
}

const ItemTexts::Lookup& ItemTexts::Inventory() {
  if (!inv_) inv_ = Read(p_, p_.InvDLOC, core::kInvDb, "Select Item, Desc from qItems");
  return *inv_;
}

std::string ItemTexts::Text(const std::string& type, const std::string& item) {
  const std::string kind = vb::UCase(vb::Trim(type));
  const Lookup* l = kind == "EQUIPMENT" ? &Equipment() : kind == "INVENTORY" ? &Inventory() : nullptr;
  if (!l) return vb::Trim(item);
  const auto it = l->find(vb::FoldCase(vb::Trim(item)));
  return vb::Trim(item) + " : " + (it == l->end() ? std::string() : it->second);
}

}  // namespace routines
