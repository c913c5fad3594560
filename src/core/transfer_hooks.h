// The history transfer as the subsystems before it reach it: the entry log
// of the work-request window closes the order it has just saved.
// history::Install sets it.
#pragma once

#include <string>

#include "core/hooks.h"
#include "vb/variant.h"

namespace core {

struct TransferHooks : HookGroup<TransferHooks> {
  // CloseWO: moves the open order into history (number, entry-log flag,
  // closed-by name, closing date).
  Hook<void(const std::string& woNum, bool entryLog, const std::string& closedBy,
            vb::Date closeDate)>
      closeWO{this, "TransferHooks::closeWO"};
};

}  // namespace core
