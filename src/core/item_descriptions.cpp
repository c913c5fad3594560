/*
 * Looks up item descriptions in two in-memory tables, one for equipment and one for inventory. Of
 * chooses between them by item type, and Equipment and Inventory each pass Find their own table,
 * folder, file and statement. Find loads a table on its first question and answers later ones from
 * memory, so changes made to the files afterwards are not seen by the same object.
 */
#include "core/item_descriptions.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace core {

std::string ItemDescriptions::Equipment(const std::string& item) {
  return Find(equipment_, p_.EquipDLOC, kEquipDb, "Select e_ID, e_Desc from Equip", item);
}

std::string ItemDescriptions::Inventory(const std::string& item) {
  return Find(inventory_, p_.InvDLOC, kInvDb, "Select Item, Desc from qItems", item);
}

std::string ItemDescriptions::Of(const std::string& itemType, const std::string& item) {
  const std::string type = vb::UCase(vb::Trim(itemType));
  if (type == "EQUIPMENT") return Equipment(item);
  if (type == "INVENTORY") return Inventory(item);
  return {};
}

const std::string& ItemDescriptions::Find(std::optional<Book>& book, const std::string& folder,
                                          const char* file, const char* sql,
                                          const std::string& item) {
  static const std::string kNone;
  if (!book) {
    // The table is created before the read, so a blank folder or a failed read leaves it present
    // and is not tried again. Rows read before a failure stay in it.
    book.emplace();
    if (!vb::Blank(folder)) {
      Guard(p_, [&] {
        jet::Database db = p_.OpenFile(folder, file);
        // Folded keys compare as the files' case-ignoring collation does;
        // a key without a value matches no lookup.
        for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
          const vb::Variant key = rs.Value(0);
          if (key.isNull() || key.isEmpty()) continue;
          // emplace leaves an existing key alone, which is what makes the first row of a repeated
          // key win.
          book->emplace(vb::FoldCase(vb::CStr(key)), vb::Trim(FieldText(rs.Value(1))));
        }
      });
    }
  }
  // Only the key asked for is trimmed. A stored key with blanks around it is folded as it stands
  // and does not match.
  const auto it = book->find(vb::FoldCase(vb::UCase(vb::Trim(item))));
  // The answer is a reference, so a miss needs the static empty string to refer to; a temporary
  // would be gone on return.
  return it == book->end() ? kNone : it->second;
}

}  // namespace core
