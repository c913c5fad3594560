// Character positions in UTF-8 texts, for the text boxes' selections, the
// case-insensitive comparisons of lists and names, and a text's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// The lines of a text split at CR LF, CR or LF (a text without a break is
// one line).
std::vector<std::string_view> SplitLines(std::string_view s);

}  // namespace ui::utf8
