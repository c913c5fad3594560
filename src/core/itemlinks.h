// The item links: open the equipment item, contact or inventory item that
// the window in front shows, in the sibling add-in's own viewer.
//
// A link has no argument: it asks the windows, in a fixed order of
// precedence, which item they show, and takes the first answer. Each place
// in that order is a hook of ItemLinkHooks, which the subsystem of the
// window sets in its Install; the reader answers while its window is shown.
// The places, and what each window answers (values trimmed and in capitals
// unless marked unchanged):
//
//   1  frmActivitySnap  current cell of Flx1; for equipment and inventory
//                       the part before the first ":", "" when it has none
//   2  frmMIRoutine     item Combo10; contact: ContactSource 0 Combo10,
//                       1 contractor Combo8
//   3  frmViewAssoc     lblItem, unchanged
//   4  frmAddRoutine    item Combo2 (contact: only while frmRoutineXtra is
//                       not shown)
//   5  frmWorkRequest   item Combo10; contact: ContactSource 0 Combo10,
//                       1 contractor Combo8
//   6  frmBulkCopy      Combo2
//   7  frmBulkCopyAll   Combo2, while lblVType is 1
//   8  frmBulkCopyAll   Combo3, while lblVType is 2
//   9  frmWOSetup       contact only: contractor Combo8
//   10 frmApprovals     Label10, while frmMax is not shown (contact: and
//                       frmAutoApprove is not shown)
//   11 frmSearchInv     inventory only: column 0 of Flx1's current row,
//                       unchanged
//   12 frmTools         inventory only: column 1 of Flx1's current row,
//                       unchanged
//   13 frmMax           item Label26 (inventory: while frmTools is not shown)
//   14 frmBalWO         Label13
//   15 frmEditHistory   Label26
//   16 frmRoutineXtra   contact only: contractor Combo8
//   17 frmAutoApprove   contact only: contractor Combo8
//   18 frmMain          item Label26 of the selected order, whenever no
//                       window above answers
//
// For equipment and inventory the key is then the text before its first
// ":" (item lists show "ID : description"), trimmed and in capitals; a
// contact is passed as taken.
#pragma once

#include <optional>
#include <string>

#include "core/hooks.h"

namespace core {

class Program;

enum class ItemKind { Equipment, Contact, Inventory };

enum ItemLinkPlace : int {
  kLinkActivitySnap = 1,
  kLinkMIRoutine = 2,
  kLinkViewAssoc = 3,
  kLinkAddRoutine = 4,
  kLinkWorkRequest = 5,
  kLinkBulkCopy = 6,
  kLinkBulkCopyAllType1 = 7,
  kLinkBulkCopyAllType2 = 8,
  kLinkWOSetup = 9,
  kLinkApprovals = 10,
  kLinkSearchInv = 11,
  kLinkTools = 12,
  kLinkMax = 13,
  kLinkBalWO = 14,
  kLinkEditHistory = 15,
  kLinkRoutineXtra = 16,
  kLinkAutoApprove = 17,
  kLinkMain = 18,
};

// The item a window shows for a kind, or nullopt when the window does not
// answer (it is not shown, or it is not asked for that kind).
using ItemReader = Hook<std::optional<std::string>(ItemKind)>;

// One reader per place, in place order.
struct ItemLinkHooks : HookGroup<ItemLinkHooks> {
  ItemReader activitySnap{this, "ItemLinkHooks::activitySnap"};          // 1
  ItemReader miRoutine{this, "ItemLinkHooks::miRoutine"};                // 2
  ItemReader viewAssoc{this, "ItemLinkHooks::viewAssoc"};                // 3
  ItemReader addRoutine{this, "ItemLinkHooks::addRoutine"};              // 4
  ItemReader workRequest{this, "ItemLinkHooks::workRequest"};            // 5
  ItemReader bulkCopy{this, "ItemLinkHooks::bulkCopy"};                  // 6
  ItemReader bulkCopyAllType1{this, "ItemLinkHooks::bulkCopyAllType1"};  // 7
  ItemReader bulkCopyAllType2{this, "ItemLinkHooks::bulkCopyAllType2"};  // 8
  ItemReader woSetup{this, "ItemLinkHooks::woSetup"};                    // 9
  ItemReader approvals{this, "ItemLinkHooks::approvals"};                // 10
  ItemReader searchInv{this, "ItemLinkHooks::searchInv"};                // 11
  ItemReader tools{this, "ItemLinkHooks::tools"};                        // 12
  ItemReader max{this, "ItemLinkHooks::max"};                            // 13
  ItemReader balWO{this, "ItemLinkHooks::balWO"};                        // 14
  ItemReader editHistory{this, "ItemLinkHooks::editHistory"};            // 15
  ItemReader routineXtra{this, "ItemLinkHooks::routineXtra"};            // 16
  ItemReader autoApprove{this, "ItemLinkHooks::autoApprove"};            // 17
  ItemReader main{this, "ItemLinkHooks::main"};                          // 18

  ItemReader& At(ItemLinkPlace place);
  // The answer of the first reader, in place order, that answers; places
  // whose reader is unset are passed over.
  std::optional<std::string> Find(ItemKind kind);
};

// The links' shared state, p.Get<ItemLinks>().
struct ItemLinks {
  // Which contact of the request form or the multi-item window the contact
  // link asks for: 0 the item, 1 the contractor.
  int ContactSource = 0;
};

void ShowEquipDetails(Program& p);
void ShowContactDetails(Program& p);
void ShowInvDetails(Program& p);

}  // namespace core
