// The text functions over UTF-8, Val and Str, and the Like operator.
#include "vb/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vb_test_util.h"

using namespace vb;

namespace {
// File-scope constants need no capture, so the captureless lambdas and the case tables below can
// name them directly.
constexpr auto kBin = CompareMethod::Binary;
constexpr auto kText = CompareMethod::Text;
}  // namespace

TEST(VbStrings, TrimRemovesSpacesOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim(" a  "), " a");
  // The tabs stay, and they also shield whatever lies inside them: trimming stops at the first
  // character that is not a space.
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(LTrim(""), "");
}

TEST(VbStrings, PositionsCountCharactersNotBytes) {
  // é and ö take two bytes each in UTF-8, so the text is 11 characters but 13 bytes. Byte
  // arithmetic would show up at once: Left(s, 2) has to return three bytes, and Mid(s, 8) has to
  // start at ö rather than inside or before it.
  const std::string s = "héllo wörld";
  EXPECT_EQ(Len(s), 11);
  EXPECT_EQ(Left(s, 2), "hé");
  // A length past the end is cut down to what exists, and a start past the end gives empty text
  // (Mid at 20 below). Neither is an error.
  EXPECT_EQ(Left(s, 50), s);
  EXPECT_EQ(Right(s, 5), "wörld");
  EXPECT_EQ(Right(s, 0), "");
  EXPECT_EQ(Mid(s, 2, 3), "éll");
  EXPECT_EQ(Mid(s, 8), "örld");
  EXPECT_EQ(Mid(s, 20), "");
  EXPECT_EQ(Mid(s, 2, 0), "");
  EXPECT_EQ(StrReverse(s), "dlröw olléh");
  // String repeats the first character of its text, not its first byte: three copies of the
  // three-byte € and nothing of the x.
  EXPECT_EQ(String(3, "€x"), "€€€");
  EXPECT_EQ(Space(2), "  ");

  // Negative counts, a start of 0 and an empty fill text raise an error, unlike values that are
  // merely too large. The lambdas capture nothing, which is what lets them convert to plain
  // function pointers.
  for (auto call :
       std::vector<void (*)()>{[] { Left("a", -1); }, [] { Right("a", -1); }, [] { Mid("a", 0); },
                               [] { Mid("a", 1, -2); }, [] { Space(-1); }, [] { String(2, ""); }})
    EXPECT_EQ(ErrorOf(call), kErrInvalidCall);
}

TEST(VbStrings, InStrAndInStrRev) {
  struct C {
    long start;
    const char* s;
    const char* find;
    CompareMethod m;
    long want;
  };
  // Positions are 1-based characters counted from the beginning of the text, not from `start`:
  // searching "abcabc" for "c" from 4 gives 6. "llo" in "héllo" is at 3, where a byte count would
  // say 4. An empty search text is found at `start` itself, unless `start` lies past the end or
  // the text is empty; then the result is 0.
  const std::vector<C> cases = {
      {1, "abcabc", "c", kBin, 3}, {4, "abcabc", "c", kBin, 6},  {1, "abcabc", "x", kBin, 0},
      {1, "ABC", "b", kBin, 0},    {1, "ABC", "b", kText, 2},    {1, "xÉtÉ", "é", kText, 2},
      {3, "xÉtÉ", "é", kText, 4},  {1, "héllo", "llo", kBin, 3}, {2, "abc", "", kBin, 2},
      {4, "abc", "", kBin, 0},     {9, "abc", "a", kBin, 0},     {1, "", "", kBin, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InStr(c.start, c.s, c.find, c.m), c.want) << c.s << " / " << c.find;
  EXPECT_EQ(InStr("abc", "c"), 3);
  EXPECT_EQ(ErrorOf([] { InStr(0, "abc", "a"); }), kErrInvalidCall);

  EXPECT_EQ(InStrRev("abcabc", "abc"), 4);
  // A match must end at or before the start position. The second "abc" covers 4 to 6 and so
  // reaches past 5, which leaves the one at 1.
  EXPECT_EQ(InStrRev("abcabc", "abc", 5), 1);
  EXPECT_EQ(InStrRev("abcabc", "x"), 0);
  // A start of -1 means the last character.
  EXPECT_EQ(InStrRev("aXbx", "x", -1, kText), 4);
  EXPECT_EQ(InStrRev("aXbx", "x", 3, kText), 2);
  EXPECT_EQ(InStrRev("héllo", "l"), 4);
  EXPECT_EQ(InStrRev("abc", ""), 3);
  // A start beyond the text finds nothing, even though "a" is there; a start of 0 is an error
  // instead.
  EXPECT_EQ(InStrRev("abc", "a", 9), 0);
  EXPECT_EQ(ErrorOf([] { InStrRev("abc", "a", 0); }), kErrInvalidCall);
}

TEST(VbStrings, CaseMappingAndComparison) {
  // ÿ is U+00FF but its capital is U+0178, so a fixed offset between small and capital letters
  // would miss it.
  EXPECT_EQ(UCase("héllo àçø ÿ"), "HÉLLO ÀÇØ Ÿ");
  EXPECT_EQ(LCase("ÀÉÎÕÜ Ł Ž ABC"), "àéîõü ł ž abc");
  // ß stays as it is; the mapping goes character by character and does not expand it to SS.
  EXPECT_EQ(UCase("straße 12"), "STRAßE 12");
  EXPECT_EQ(UCase("привет"), "ПРИВЕТ");

  EXPECT_TRUE(EqualsNoCase("Émile", "éMILE"));
  EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
  EXPECT_FALSE(EqualsNoCase("e", "é"));
  EXPECT_LT(CompareNoCase("apple", "BANANA"), 0);
  EXPECT_GT(CompareNoCase("b", "A"), 0);
  EXPECT_LT(CompareNoCase("ab", "AbC"), 0);
  EXPECT_EQ(CompareNoCase("", ""), 0);

  // By code, "a" (97) comes after "B" (66), so the binary result is 1; ignoring case, a comes
  // before b and the result is -1. StrComp is held to exactly -1, 0 or 1, while CompareNoCase
  // above is tested for its sign.
  EXPECT_EQ(StrComp("a", "B"), 1);
  EXPECT_EQ(StrComp("a", "B", kText), -1);
  EXPECT_EQ(StrComp("abc", "ABC", kText), 0);
  EXPECT_EQ(StrComp("a", "b"), -1);
}

// Sorting and grouping by the folded text stands in for the case-ignoring
// comparison: every pair compares the same both ways, malformed bytes and
// prefixes included.
TEST(VbStrings, FoldedTextsCompareAsTheCaseIgnoringComparison) {
  // "_" and "[" sit between the capital and small ASCII letters, so their order against letters
  // reveals which way a comparison folds. "\xC3" and "\xE3" alone are broken UTF-8 that differ by
  // the 0x20 of a Latin-1 case pair, and the four-byte text encodes a value above U+10FFFF.
  const std::string texts[] = {
      "",     "a",       "A",       "ab",      "AB",       "abc",      "b",
      "Z",    "_",       "[",       "é",       "É",        "e",        "ÿ",
      "Ÿ",    "Ł",       "ł",       "Ω",       "ω",        "Я",        "я",
      "Ё",    "ё",       "\xC3",    "\xE3",    "\xC3\xA3", "\xC3\x83", "\xF4\xBF\xBF\xBF",
      "\xFF", "2025/03", "Pump-01", "PUMP-01", "pump-01a", "pumpé",    "PUMPÉ"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const int byFold = FoldCase(a).compare(FoldCase(b));
      const int byCompare = CompareNoCase(a, b);
      // Both sides are reduced to -1, 0 or 1, because std::string::compare promises a sign but no
      // particular size.
      EXPECT_EQ((byFold > 0) - (byFold < 0), (byCompare > 0) - (byCompare < 0))
          << "\"" << a << "\" and \"" << b << "\"";
    }
  }
  EXPECT_EQ(FoldCase("Pump-01 À Ω"), "pump-01 à ω");
}

TEST(VbStrings, ReplaceSplitJoin) {
  EXPECT_EQ(Replace("abcabc", "b", "X"), "aXcaXc");
  EXPECT_EQ(Replace("abcabc", "b", "X", 3), "caXc");  // the text from `start` on
  EXPECT_EQ(Replace("abcabc", "b", "X", 1, 1), "aXcabc");
  EXPECT_EQ(Replace("abcabc", "b", "X", 1, 0), "abcabc");
  EXPECT_EQ(Replace("ABab", "a", "-", 1, -1, kText), "-B-b");
  // Replaced text is not scanned again: the first "aa" becomes "a", the remaining "a" is copied,
  // and the result is "aa".
  EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");
  EXPECT_EQ(Replace("héllo", "é", "e"), "hello");
  // An empty search text replaces nothing, yet the result still begins at `start`.
  EXPECT_EQ(Replace("abc", "", "X", 2), "bc");
  EXPECT_EQ(Replace("abc", "b", "X", 9), "");
  EXPECT_EQ(ErrorOf([] { Replace("abc", "b", "X", 0); }), kErrInvalidCall);

  using V = std::vector<std::string>;
  EXPECT_EQ(Split("a,b,,c", ","), (V{"a", "b", "", "c"}));
  // The limit counts pieces, and the last piece keeps the rest with its delimiters.
  EXPECT_EQ(Split("a,b,,c", ",", 2), (V{"a", "b,,c"}));
  EXPECT_EQ(Split("a b"), (V{"a", "b"}));
  EXPECT_EQ(Split("aXbxc", "x", -1, kText), (V{"a", "b", "c"}));
  EXPECT_EQ(Split("a,", ","), (V{"a", ""}));
  // Empty text splits into no pieces at all, whereas the trailing comma just above yields a final
  // empty piece. Callers that take the first element must allow for this.
  EXPECT_EQ(Split("", ","), V{});
  EXPECT_EQ(Split("a,b", ""), V{"a,b"});
  EXPECT_EQ(Split("a,b", ",", 0), V{});
  EXPECT_EQ(Join(V{"a", "", "c"}, "; "), "a; ; c");
  EXPECT_EQ(Join(Split("x|y|z", "|"), "|"), "x|y|z");
  EXPECT_EQ(Join(V{}), "");
}

TEST(VbStrings, ValReadsTheLeadingNumber) {
  // Blanks, tabs and line breaks are skipped even between digits, so "1 2 3" is 123. Reading stops
  // at the first character that cannot continue the number: "1,000" is 1, and an unfinished
  // exponent as in "2e+x" is dropped. &HFFFF is read as a signed 16-bit value, -1, while a
  // trailing & makes it 65535. Too small a number becomes 0; too large a one raises overflow.
  const std::vector<std::pair<const char*, double>> cases = {
      {"12abc", 12},  {"  -3.5e2x", -350}, {"&H1F", 31},   {"&O17", 15},
      {"&HFFFF", -1}, {"&HFFFF&", 65535},  {"&h10", 16},   {"1 2 3", 123},
      {"", 0},        {".5", 0.5},         {"abc", 0},     {"-", 0},
      {"1,000", 1},   {"$5", 0},           {"1e", 1},      {"2e+x", 2},
      {"1D2", 100},   {"+7", 7},           {"\t4\n2", 42}, {"1.2.3", 1.2},
      {"0005", 5},    {"-0.25", -0.25},    {"1e-400", 0},  {" 24 & 25", 24}};
  for (const auto& [text, want] : cases) EXPECT_DOUBLE_EQ(Val(text), want) << '"' << text << '"';
  EXPECT_EQ(ErrorOf([] { Val("1e400"); }), kErrOverflow);
}

TEST(VbStrings, StrAscChr) {
  // The leading blank holds the place of the sign, so -5 has none. The zero before a decimal point
  // is dropped, text is converted to a number first, and a Boolean keeps its word without a blank.
  const std::vector<std::pair<Variant, std::string>> str = {
      {Variant(5), " 5"},     {Variant(-5), "-5"},       {Variant(0.5), " .5"},
      {Variant(-0.5), "-.5"}, {Variant(1e20), " 1E+20"}, {Variant("12"), " 12"},
      {Variant(), " 0"},      {Variant(true), "True"},   {Variant(int16_t{0}), " 0"}};
  for (const auto& [v, want] : str) EXPECT_EQ(Str(v), want);
  EXPECT_EQ(ErrorOf([] { Str(Null); }), kErrInvalidNull);

  // Codes 128 and 150 follow Windows-1252, giving € and an en dash rather than the control
  // characters at those code points. 0x263A is taken as a Unicode code point. The loop checks both
  // directions, so an entry must survive the round trip.
  const std::vector<std::pair<long, std::string>> chars = {
      {65, "A"}, {128, "€"}, {150, "–"}, {233, "é"}, {160, "\u00A0"}, {0x263A, "☺"}};
  for (const auto& [code, ch] : chars) {
    EXPECT_EQ(Chr(code), ch) << code;
    EXPECT_EQ(Asc(ch), code) << ch;
  }
  EXPECT_EQ(Asc("Abc"), 65);
  // Built with an explicit length, since a "\0" literal would turn into an empty std::string.
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  EXPECT_EQ(ErrorOf([] { Asc(""); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { Chr(-1); }), kErrInvalidCall);
}

TEST(VbStrings, AscWChrWAreUtf16Units) {
  // AscW returns the unit as a signed 16-bit number: U+A000 is 40960, and 40960 - 65536 = -24576.
  // Code 150 stays the control character U+0096 here, unlike in Chr.
  const std::vector<std::pair<long, std::string>> units = {
      {65, "A"}, {8364, "€"}, {233, "é"}, {150, "\u0096"}, {-1, "\uFFFF"}, {-24576, "\uA000"}};
  for (const auto& [code, ch] : units) {
    EXPECT_EQ(ChrW(code), ch) << code;
    EXPECT_EQ(AscW(ch), code) << ch;
  }
  // Kept out of the table because it does not round-trip: ChrW takes 65535 as well as -1, but AscW
  // answers -1.
  EXPECT_EQ(ChrW(65535), "\uFFFF");
  EXPECT_EQ(AscW("\U0001F600"), 0xD83D - 0x10000);  // the high surrogate
  EXPECT_EQ(ErrorOf([] { AscW(""); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { ChrW(65536); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { ChrW(-32769); }), kErrInvalidCall);
}

TEST(VbStrings, StrConvLetterCases) {
  // Conversion 3 starts a new word after a space, tab or line break, but not after an apostrophe
  // or hyphen: "o'neil-smith" gains one capital.
  const struct {
    const char* text;
    int conversion;
    const char* expected;
  } cases[] = {
      {"abc def", 1, "ABC DEF"},
      {"ÄBC Déf", 2, "äbc déf"},
      {"abc def", 3, "Abc Def"},
      {"HELLO wORLD", 3, "Hello World"},
      {"o'neil-smith\tjr\nélan", 3, "O'neil-smith\tJr\nÉlan"},
      {"  two  spaces", 3, "  Two  Spaces"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrConv(c.text, c.conversion), c.expected) << c.text;
  for (int bad : {0, 4, 8, 64, 128})
    EXPECT_EQ(ErrorOf([bad] { StrConv("a", bad); }), kErrInvalidCall) << bad;
}

TEST(VbStrings, LikePatterns) {
  struct C {
    const char* text;
    const char* pattern;
    CompareMethod m;
    bool want;
  };
  // The pattern must cover the whole text, so "ab" does not match "abc". In brackets *, ? and #
  // are literal, as is a hyphen at either end of the list; "[]" matches zero characters. "abcabd"
  // against "*abd" needs the star to give up its first try at "ab" and move on, and "mississippi"
  // has four s, so five in the pattern must fail.
  const std::vector<C> cases = {{"abc", "a*", kBin, true},
                                {"abc", "a?c", kBin, true},
                                {"a1c", "a#c", kBin, true},
                                {"abc", "a#c", kBin, false},
                                {"b", "[a-c]", kBin, true},
                                {"d", "[a-c]", kBin, false},
                                {"x", "[!x]", kBin, false},
                                {"y", "[!x]", kBin, true},
                                {"a*b", "a[*]b", kBin, true},
                                {"axb", "a[*]b", kBin, false},
                                {"a?b", "a[?]b", kBin, true},
                                {"a#", "a[#]", kBin, true},
                                {"a-b", "a[-]b", kBin, true},
                                {"a-b", "a[a-]b", kBin, true},
                                {"ABC", "abc", kBin, false},
                                {"ABC", "abc", kText, true},
                                {"B", "[a-c]", kText, true},
                                {"b", "[A-C]", kText, true},
                                {"É", "é", kText, true},
                                {"É", "é", kBin, false},
                                {"héllo", "h?llo", kBin, true},
                                {"", "*", kBin, true},
                                {"", "", kBin, true},
                                {"a", "", kBin, false},
                                {"", "?", kBin, false},
                                {"aXbXc", "*X*X*", kBin, true},
                                {"abc", "ab", kBin, false},
                                {"ab", "abc", kBin, false},
                                {"abcabd", "*abd", kBin, true},
                                {"abcabc", "*abd", kBin, false},
                                {"a", "[]a", kBin, true},
                                {"WO-0042", "WO-####", kBin, true},
                                {"PUMP 12", "*[0-9]", kBin, true},
                                {"x!", "x!", kBin, true},
                                {"]", "]", kBin, true},
                                {"mississippi", "*s*s*s*s*", kBin, true},
                                {"mississippi", "*s*s*s*s*s*", kBin, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Like(c.text, c.pattern, c.m), c.want)
        << '"' << c.text << "\" Like \"" << c.pattern << '"';

  // An unclosed bracket and a backwards range raise an error instead of counting as no match.
  EXPECT_EQ(ErrorOf([] { Like("a", "[a"); }), 93);
  EXPECT_EQ(ErrorOf([] { Like("a", "*[z-a]"); }), 93);
}
