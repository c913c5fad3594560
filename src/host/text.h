// Small text helpers shared by the host stand-ins.
#pragma once

#include <string>
#include <string_view>

namespace host {

// True when the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Text that is not valid UTF-8 is taken as Windows Latin-1 and converted;
// valid text comes back unchanged.
std::string ToUtf8(std::string_view text);

// Trims blanks and tabs at both ends.
std::string TrimBlanks(std::string_view text);

// Removes one trailing "/" (not from "/" itself).
std::string WithoutTrailingSlash(std::string_view folder);

// True when two texts are equal without regard to ASCII letter case.
bool SameNoCase(std::string_view a, std::string_view b);

// Counts the characters (code points) of a UTF-8 text.
size_t CountChars(std::string_view text);

}  // namespace host
