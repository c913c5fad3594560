// Character positions in UTF-8 texts, for the text boxes' selections, and
// the case-insensitive comparisons of lists and names.
#pragma once

#include <string>
#include <string_view>

namespace ui::utf8 {

// Number of characters (code points).
int Length(std::string_view s);
// Byte offset of character `index` (the end when beyond it).
size_t Offset(std::string_view s, int index);
// Characters [start, start + count).
std::string Sub(std::string_view s, int start, int count);
// The character for a key code 1..255 (Latin-1) as UTF-8.
std::string FromKey(int keyAscii);
// Compares ignoring ASCII letter case: <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

}  // namespace ui::utf8
