// Small text helpers shared by the host stand-ins.
#include "host/text.h"

namespace host {

// Checks, converts, trims, compares and counts text byte by byte, without regard to the current
// locale. The check here walks from lead byte to lead byte, gathers the code point and rejects the
// text at the first malformed sequence; empty text is valid. ToUtf8 relies on it to decide whether
// to convert at all, and CountChars gives a true count only for text that would pass it.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    // C0 and C1 could only begin overlong two-byte forms, so leaving them out here spares a check
    // further down. Stray continuation bytes, 80 to BF, match no range and are refused as well.
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // i + extra is the sequence's last byte: a three-byte lead at index 5 needs index 7, so a text
    // of 7 bytes is cut short.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string ToUtf8(std::string_view text) {
  // The choice is made for the whole text: one malformed sequence makes each byte of it count as a
  // single character.
  if (IsValidUtf8(text)) return std::string(text);
  // Windows-1252 for 0x80-0x9F, Latin-1 for the rest.
  static const char16_t kCp1252[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // The table covers only 0x80 to 0x9F. Byte 0x80 becomes U+20AC and is written as E2 82 AC;
    // byte 0xE9 stays U+00E9 and is written as C3 A9. No result passes U+FFFF, so three bytes are
    // enough.
    char32_t cp = c < 0x80 ? c : (c < 0xA0 ? kCp1252[c - 0x80] : c);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string TrimBlanks(std::string_view text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  size_t e = text.find_last_not_of(" \t");
  return std::string(text.substr(b, e - b + 1));
}

std::string WithoutTrailingSlash(std::string_view folder) {
  // Only one slash goes: "/data//" gives "/data/".
  if (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only a to z are folded; bytes of accented letters have to match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

size_t CountChars(std::string_view s) {
  size_t n = 0;
  for (char c : s) {
    // Continuation bytes look like 10xxxxxx and are not counted, so the two bytes C3 A9 count
    // once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace host
