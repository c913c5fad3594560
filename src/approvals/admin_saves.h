// What the administration windows of approvals and notifications share:
// the administrator check at the action, settings rows that are updated,
// never created, and the select-all buttons of their lists.
#pragma once

#include <string>
#include <vector>

#include "core/ekeys.h"

namespace core {
class Program;
}
namespace jet {
class Database;
}
namespace ui {
class ListBox;
}

namespace approvals {

// True for an administrator; otherwise says "You are not authorized to
// perform this function." and gives false.
bool AdministratorAtTheAction(core::Program& p);

using core::KeyValue;

// Updates each row of eKeys (of the data folder's QMPARM, reached from
// `db`), in order. A missing row raises an error naming its key: the caller's
// transaction then writes nothing.
void UpdateKeys(core::Program& p, jet::Database& db, const std::vector<KeyValue>& values);

// Selects or clears every entry of a multi-selection list, keeping the
// current entry.
void SelectEvery(core::Program& p, ui::ListBox& list, bool selected);

// "1" for a ticked box, "0" otherwise.
inline std::string OnOff(bool on) {
  return on ? "1" : "0";
}

}  // namespace approvals
