// The text functions of the language over UTF-8 texts. Positions and lengths
// count characters (code points), 1-based as in the language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vb/variant.h"

namespace vb {

std::string Trim(std::string_view s);  // spaces only, as the language trims
// True when the text holds nothing but spaces.
bool Blank(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Left(std::string_view s, long n);  // error 5 on negative n
std::string Right(std::string_view s, long n);
std::string Mid(std::string_view s, long start, long length = -1);  // start >= 1, else error 5
long Len(std::string_view s);
// 0 when not found; a start past the end gives 0; an empty `find` gives start.
long InStr(std::string_view s, std::string_view find, CompareMethod m = CompareMethod::Binary);
long InStr(long start, std::string_view s, std::string_view find,
           CompareMethod m = CompareMethod::Binary);
long InStrRev(std::string_view s, std::string_view find, long start = -1,
              CompareMethod m = CompareMethod::Binary);
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
std::string Replace(std::string_view s, std::string_view find, std::string_view with,
                    long start = 1, long count = -1, CompareMethod m = CompareMethod::Binary);
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ",
                               long limit = -1, CompareMethod m = CompareMethod::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");
std::string Space(long n);
std::string String(long n, std::string_view character);  // first character repeated
std::string StrReverse(std::string_view s);
// -1, 0 or 1.
int StrComp(std::string_view a, std::string_view b, CompareMethod m = CompareMethod::Binary);
// Case-insensitive equality and ordering, as Option Compare Text.
bool EqualsNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);
// The text as CompareNoCase sees it: letters folded to lower case, a byte
// that is not UTF-8 taken as its Latin-1 character. Folded texts compared
// byte by byte give CompareNoCase's order and equality, so a sort or a
// grouping by the folded text needs no collation of its own.
std::string FoldCase(std::string_view s);

// The number at the start of a text: "12abc" is 12, "  -3.5e2x" is -350,
// "&H1F" is 31, "1 2 3" is 123 (spaces inside are skipped), "" is 0.
double Val(std::string_view s);
// Number to text with a leading space for non-negative numbers.
std::string Str(const Variant& v);
int Asc(std::string_view s);  // code of the first character; error 5 on ""
std::string Chr(long code);   // the character of a code (0..255 as Windows-1252, above as Unicode)
// The first UTF-16 unit of the text as a signed 16-bit number; error 5 on "".
int AscW(std::string_view s);
// The character of a UTF-16 unit, -32768 to 65535 (negatives count from
// 65536); error 5 outside. A lone surrogate gives U+FFFD.
std::string ChrW(long code);
// StrConv's letter-case conversions: 1 upper case, 2 lower case, 3 proper
// case (the first letter of each word in capitals, the rest small; words
// are separated by spaces, tabs, line breaks and NUL). Other conversions
// raise error 5.
std::string StrConv(std::string_view s, int conversion);

// The language's Like operator: `*`, `?`, `#`, `[a-c]`, `[!x]`; other
// characters match themselves. Text compare ignores letter case.
bool Like(std::string_view text, std::string_view pattern, CompareMethod m = CompareMethod::Binary);

}  // namespace vb
