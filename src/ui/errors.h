// Raising the toolkit's runtime errors with their standard descriptions.
#pragma once

#include <string>

namespace ui {

// Throws vb::Error with the number and the description the original gives
// it ("Invalid property value" for 380...). `element` fills the index into
// error 340's text.
[[noreturn]] void RaiseError(long number, int element = 0);

}  // namespace ui
