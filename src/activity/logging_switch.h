// The individual-logging switch: turning INDAUDIT on moves each open
// order's activity text into one "SYSTEM" row; turning it off deletes the
// rows of open and closed orders. The administration save calls it as its
// last check, after two questions either way.
#pragma once

#include <optional>

namespace core {
class Program;
}

namespace activity {

// Compares the option store's box (the requested INDAUDIT) with the stored
// option and applies a change. Answers nullopt when the save may go on,
// or the box state to put back when the administrator declined or the
// conversion failed (then nothing was changed and the failure was shown).
std::optional<bool> ApplyIndAuditOption(core::Program& p);

}  // namespace activity
