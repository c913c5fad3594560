// UTF-8 character positions and case-insensitive comparisons.
#include "ui/utf8.h"

namespace ui::utf8 {

namespace {

bool IsContinuation(char c) {
  // Every byte of a multi-byte character after its first has the form 10xxxxxx, so counting the
  // other bytes counts characters.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

unsigned char Lower(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // Bytes of 0x80 and above pass unchanged, so multi-byte characters stay intact and É and é
  // differ.
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

}  // namespace

int Length(std::string_view s) {
  int n = 0;
  for (char c : s) {
    if (!IsContinuation(c)) ++n;
  }
  return n;
}

size_t Offset(std::string_view s, int index) {
  if (index <= 0) return 0;
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(s[i])) {
      // Tested before counting, so in "éa" index 1 gives byte 2, past both bytes of the é.
      if (n == index) return i;
      ++n;
    }
  }
  return s.size();
}

std::string Sub(std::string_view s, int start, int count) {
  size_t a = Offset(s, start);
  size_t b = Offset(s, start + count);
  return std::string(s.substr(a, b - a));
}

std::string FromKey(int keyAscii) {
  std::string out;
  if (keyAscii <= 0 || keyAscii > 255) return out;
  if (keyAscii < 0x80) {
    out += static_cast<char>(keyAscii);
  } else {
    // Two bytes hold the code: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (keyAscii >> 6));
    out += static_cast<char>(0x80 | (keyAscii & 0x3F));
  }
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = Lower(a[i]), y = Lower(b[i]);
    // Compared unsigned, so non-ASCII characters sort after ASCII ones.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && CompareNoCase(s.substr(0, prefix.size()), prefix) == 0;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      out.push_back(s.substr(start, i - start));
      // Skips the LF of a CR LF pair, which would otherwise add an empty line.
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // Runs even when nothing is left: "a\n" gives "a" and "", and an empty text one empty line.
  out.push_back(s.substr(start));
  return out;
}

}  // namespace ui::utf8
