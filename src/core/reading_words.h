// What a statement of long work reads, in the words its progress window
// shows while the statement holds the work ("Reading closed work orders..."):
// the reading function for ui::BusyWork::SetReading.
//
//   ui::BusyWork busy(driver, title, progress);
//   busy.SetReading(core::ReadingWords);
#pragma once

#include <string>
#include <vector>

namespace core {

// The words for the first of `tables` that has some; "" when none has.
std::string ReadingWords(const std::vector<std::string>& tables);

}  // namespace core
