// A finished workbook read back part by part: see excel_check.h. What it
// costs beside the save is measured by bench/workbook_export_bench.cpp.
#include "host/excel_check.h"

#include <string.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "host/zip_reader.h"
#include "vb/format.h"
#include "vb/variant.h"

namespace host::excel {
namespace {

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Answers -1 for any other character, which ReferenceText and TextDigest::Unescaped both use to
// tell where a number stops being one.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes the code as given: ReferenceText holds it to 0x10FFFF and a spreadsheet escape cannot
// exceed 0xFFFF. For example 0xE9 lies below 0x800, so it becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
// 0x29).
std::string Utf8Of(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// What a whole character reference ("&amp;", "&#10;", "&#x41;") stands
// for; "" when it is none of those.
std::string ReferenceText(std::string_view ref) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& [name, c] : kNamed) {
    if (ref == name) return std::string(1, c);
  }
  // The shortest numeric reference, "&#1;", has four characters, so the size test also keeps
  // ref[1] and ref[2] within the text.
  if (ref.size() < 4 || ref[1] != '#') return "";
  const bool hex = ref[2] == 'x' || ref[2] == 'X';
  uint32_t code = 0;
  // Cuts off "&#" or "&#x" in front and the ";" behind: "&#x41;" leaves "41", "&#10;" leaves "10",
  // and "&#x;" leaves nothing.
  const std::string_view digits = ref.substr(hex ? 3 : 2, ref.size() - (hex ? 4 : 3));
  if (digits.empty()) return "";
  for (char c : digits) {
    const int v = hex ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    // The limit is tested before each multiplication, so code is at most 0x10FFFF * 16 + 15
    // afterwards and cannot overflow. What the last digit adds is tested after the loop.
    if (v < 0 || code > 0x10FFFF) return "";
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
  }
  if (code > 0x10FFFF) return "";
  return Utf8Of(code);
}

std::string Grouped(long n) {
  return vb::Format(vb::Variant(static_cast<double>(n)), "#,##0");
}

// The value of attribute `name` in the text of a start tag, "" when it
// has none.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  // A match counts only with a blank before it and "=" after it, blanks allowed around the "=".
  // Looking for "Target" may first hit "TargetMode": the next character is "M", so the search goes
  // on. The answer is a view into the tag and lasts no longer than the tag's own memory.
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !IsXmlBlank(tag[at - 1])) continue;
    size_t p = at + name.size();
    while (p < tag.size() && IsXmlBlank(tag[p])) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && IsXmlBlank(tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    // A tag kept only by its start may lack the closing quote, and its value then reads as
    // missing.
    const size_t end = tag.find(tag[p], p + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(p + 1, end - p - 1);
  }
  return {};
}

// A count in an attribute; -1 when it is missing or not a number.
long CountOf(std::string_view value) {
  // Twelve digits at most keep n far within a 64-bit long; a longer value is treated as no number
  // rather than being cut.
  if (value.empty() || value.size() > 12) return -1;
  long n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// KindOf picks one from the member's name, and it decides which elements PartScan::Start and End
// look at and which comparison follows the read.
enum class PartKind { Sheet, SharedTexts, Relationships, ContentTypes, Other };

// An XML part as it streams by, read tag by tag: whether it is whole, and
// what the check compares of it (see excel_check.h).
class PartScan {
 public:
  explicit PartScan(PartKind kind) : kind_(kind) {}

  // Slices may end anywhere, even inside a tag or a text. A tag that lies whole in one slice is
  // read where it stands; one that is split, say "<ro" and then "w>", is gathered in tag_ until
  // its ">" arrives. Texts are passed on in pieces, so whatever takes them must carry its own
  // state across calls.
  void Add(std::string_view s) {
    bytes_ += s.size();
    const char* p = s.data();
    const char* const e = p + s.size();
    while (p < e) {
      if (inTag_) {
        const char* gt = Find(p, e, '>');
        KeepTag(std::string_view(p, static_cast<size_t>(gt - p)));
        if (gt == e) return;
        inTag_ = false;
        Tag(tag_);
        // Cleared only after Tag returns, since the views Tag works on point into tag_.
        tag_.clear();
        p = gt + 1;
        continue;
      }
      const char* lt = Find(p, e, '<');
      if (lt > p) Text(std::string_view(p, static_cast<size_t>(lt - p)));
      if (lt == e) return;
      p = lt + 1;
      const char* gt = Find(p, e, '>');
      if (gt == e) {
        // Set even when the slice ends right after "<" and nothing is kept yet, so that the next
        // slice is read as the inside of a tag and not as text.
        inTag_ = true;
        tagTooLong_ = false;
        KeepTag(std::string_view(p, static_cast<size_t>(e - p)));
        return;
      }
      Tag(std::string_view(p, static_cast<size_t>(gt - p)));
      p = gt + 1;
    }
  }

  uint64_t Bytes() const { return bytes_; }
  // Every element closed, the root's end tag last but for blanks.
  bool Whole() const { return !broken_ && !inTag_ && rootClosed_ && depth_ == 0; }

  // A sheet's.
  long rows = 0, cells = 0;
  long sharedRefs = 0;
  // Stays -1 while no cell refers to a shared text; LONG_MAX stands for a reference that could not
  // be read as a number.
  long highestRef = -1;
  std::string highestRefCell;
  TextDigest texts;  // a sheet's own texts, or the shared table's
  // The shared table's.
  long declaredCount = -1, declaredUnique = -1, entries = 0;
  // Relationships a part refers to ("rId1").
  std::set<std::string> ids;
  // A part of relationships: each one's id, target, and whether the
  // target is outside the archive.
  struct Relationship {
    std::string id, target;
    bool external = false;
  };
  std::vector<Relationship> relationships;
  // The list of contents: the parts it names.
  std::vector<std::string> partNames;

 private:
  // The cell the scan is inside, which decides where Text sends what it gets and what End closes.
  // Plain is a cell without a type or with any type other than "s" and "inlineStr".
  enum class Cell { None, Plain, Shared, Inline };

  void KeepTag(std::string_view piece) {
    // A tag longer than any this check reads is kept by its start: its
    // name and first attributes.
    if (tag_.size() + piece.size() > kLongestTag) {
      // The inner min keeps the unsigned subtraction from wrapping. With 65,000 bytes kept and
      // 1,000 more coming, 536 are taken and tag_ stops at 65,536.
      piece = piece.substr(0, kLongestTag - std::min(kLongestTag, tag_.size()));
      tagTooLong_ = true;
    }
    tag_.append(piece);
  }

  // Stops at "/" as well as at a blank, so the empty tag "v/" is named "v". For an end tag the
  // caller has already taken off the leading slash.
  static std::string_view NameOf(std::string_view tag) {
    size_t end = 0;
    while (end < tag.size() && !IsXmlBlank(tag[end]) && tag[end] != '/') ++end;
    return std::string_view(tag.data(), end);
  }

  // Where `c` is from `p` on, or `e`: most often a few bytes on, between
  // a sheet's tags, where a loop beats a call.
  static const char* Find(const char* p, const char* e, char c) {
    for (const char* near = e - p > 16 ? p + 16 : e; p < near; ++p) {
      if (*p == c) return p;
    }
    if (p == e) return e;
    const void* found = ::memchr(p, c, static_cast<size_t>(e - p));
    return found ? static_cast<const char*>(found) : e;
  }

  // N counts the literal's closing NUL, so "c" has N = 2 and matches names of one character. The
  // length is compared first, which settles most of a sheet's tags without looking at a character.
  template <size_t N>
  static bool Is(std::string_view name, const char (&literal)[N]) {
    if (name.size() != N - 1) return false;
    for (size_t i = 0; i + 1 < N; ++i) {
      if (name[i] != literal[i]) return false;
    }
    return true;
  }

  // A cell's kind from its start tag: the writer puts its type last.
  static Cell KindOfCell(std::string_view tag) {
    std::string_view type;
    // Attribute is called only once a blank and "t=" have been seen. The walk starts at 1 because
    // it looks at the character before.
    for (size_t i = 1; i + 3 < tag.size(); ++i) {
      if (tag[i] == 't' && tag[i + 1] == '=' && IsXmlBlank(tag[i - 1])) {
        type = Attribute(tag, "t");
        break;
      }
    }
    return Is(type, "s") ? Cell::Shared : Is(type, "inlineStr") ? Cell::Inline : Cell::Plain;
  }

  void Tag(std::string_view tag) {
    if (tag.empty()) {
      broken_ = true;
      return;
    }
    // The XML declaration, comments and the like open no element, so the depth is left alone.
    if (tag[0] == '?' || tag[0] == '!') return;
    if (tag[0] == '/') {
      End(NameOf(std::string_view(tag.data() + 1, tag.size() - 1)));
      return;
    }
    // A tag kept only by its start does not end with its real last character, so a "/" found there
    // says nothing about the element being empty.
    const bool empty = !tagTooLong_ && tag.back() == '/';
    tagTooLong_ = false;
    const std::string_view name = NameOf(tag);
    // A tag at depth 0 is the root. A second one after the root has closed breaks the part; the
    // first one's name is kept for End to compare.
    if (depth_ == 0) {
      if (rootClosed_) broken_ = true;
      if (root_.empty()) root_ = std::string(name);
    }
    Start(name, tag, empty);
    if (empty) {
      // An empty root gets no end tag, so it is closed here.
      if (depth_ == 0) rootClosed_ = true;
    } else {
      ++depth_;
    }
  }

  void End(std::string_view name) {
    if (depth_ == 0) {
      broken_ = true;
      return;
    }
    // Elements inside the root are matched by depth alone; only the tag that brings the depth back
    // to 0 has its name compared, with root_.
    if (--depth_ == 0) {
      if (name != root_) broken_ = true;
      rootClosed_ = true;
    }
    switch (kind_) {
      case PartKind::Sheet:
        if (Is(name, "c")) {
          // The text closes with its cell and not with its "t", so several runs in one cell sum as
          // one text, and a cell of inline type without any "t" counts as one empty text.
          if (cell_ == Cell::Inline) texts.End();
          cell_ = Cell::None;
        } else if (Is(name, "v")) {
          // The number may have come in several pieces, so it is read only once its element ends.
          if (cell_ == Cell::Shared) Reference();
        } else if (Is(name, "t")) {
          inText_ = false;
        }
        break;
      case PartKind::SharedTexts:
        if (Is(name, "t")) inText_ = false;
        // Phonetic readings are left out of the sum, because they are not part of the text a cell
        // shows.
        if (Is(name, "rPh")) inPhonetic_ = false;
        if (Is(name, "si")) texts.End();
        break;
      default:
        break;
    }
  }

  void Start(std::string_view name, std::string_view tag, bool empty) {
    switch (kind_) {
      case PartKind::Sheet:
        if (Is(name, "c")) {
          ++cells;
          const Cell kind = KindOfCell(tag);
          // An empty cell gets no end tag to reset cell_, so it must not be entered. For the same
          // reason its inline text, if it is of that type, is closed here in Start.
          cell_ = empty ? Cell::None : kind;
          if (kind == Cell::Shared) {
            ++sharedRefs;
            cellName_ = Attribute(tag, "r");
          }
          if (empty && kind == Cell::Inline) texts.End();
        } else if (Is(name, "v")) {
          // In a shared cell, anything between the cell's tag and its value also lands in digits_,
          // as would the number of the cell before; only what follows this tag may count.
          digits_.clear();
        } else if (Is(name, "t")) {
          inText_ = !empty && cell_ == Cell::Inline;
        } else if (Is(name, "row")) {
          ++rows;
        } else if (!Is(name, "is") && !Is(name, "f")) {
          // Rows, cells and what cells hold make up the bulk of a sheet and are passed over; the
          // remaining elements, such as a drawing, are searched for relationship ids.
          NoteIds(tag);
        }
        break;
      case PartKind::SharedTexts:
        if (name == "sst") {
          declaredCount = CountOf(Attribute(tag, "count"));
          declaredUnique = CountOf(Attribute(tag, "uniqueCount"));
        } else if (name == "si") {
          ++entries;
          // An empty entry has no end tag either; closing its text here keeps the digest's count
          // and order in step with the entries.
          if (empty) texts.End();
        } else if (name == "rPh") {
          inPhonetic_ = !empty;
        } else if (name == "t") {
          inText_ = !empty && !inPhonetic_;
        }
        break;
      case PartKind::Relationships:
        if (name == "Relationship") {
          relationships.push_back({std::string(Attribute(tag, "Id")),
                                   std::string(Attribute(tag, "Target")),
                                   Attribute(tag, "TargetMode") == "External"});
        }
        break;
      case PartKind::ContentTypes:
        // Only Override elements name a part; the Default ones speak of file extensions.
        if (name == "Override") partNames.emplace_back(Attribute(tag, "PartName"));
        break;
      case PartKind::Other:
        NoteIds(tag);
        break;
    }
  }

  void NoteIds(std::string_view tag) {
    for (std::string_view attribute : {"r:id", "r:embed", "r:link"}) {
      const std::string_view id = Attribute(tag, attribute);
      if (!id.empty()) ids.emplace(id);
    }
  }

  // A piece goes to one place: the digest inside a text that counts, digits_ inside a shared cell,
  // or the test that nothing but blanks follows the root. Other text, such as a plain number, is
  // dropped.
  void Text(std::string_view text) {
    if (inText_) {
      texts.AddXml(text);
    } else if (kind_ == PartKind::Sheet && cell_ == Cell::Shared) {
      // CountOf refuses more than 12 characters, so keeping a few beyond that is enough for an
      // overlong value to be refused, and the rest can go.
      if (digits_.size() < 16) digits_.append(text.data(), std::min<size_t>(text.size(), 16));
    } else if (rootClosed_ && depth_ == 0) {
      for (char c : text) {
        if (!IsXmlBlank(c)) broken_ = true;
      }
    }
  }

  // The index of the shared text that the cell's value names.
  void Reference() {
    const long index = CountOf(digits_);
    if (index < 0) {
      // No table can hold that many entries, so the final check is sure to refuse it, and no later
      // index can replace it. Among equal indexes the first cell is the one named.
      highestRef = LONG_MAX;
      highestRefCell = cellName_;
    } else if (index > highestRef) {
      highestRef = index;
      highestRefCell = cellName_;
    }
  }

  static constexpr size_t kLongestTag = 64 * 1024;

  PartKind kind_;
  uint64_t bytes_ = 0;
  bool inTag_ = false, tagTooLong_ = false;
  std::string tag_;
  std::string root_;
  long depth_ = 0;
  // broken_ is never reset: a scan serves one part, and one break is enough to fail it.
  bool rootClosed_ = false, broken_ = false;
  Cell cell_ = Cell::None;
  std::string cellName_, digits_;
  bool inText_ = false, inPhonetic_ = false;
};

// Sheets are numbered from 1 in the archive: index 0 is "xl/worksheets/sheet1.xml".
std::string SheetPartName(size_t index) {
  return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

constexpr std::string_view kSharedTexts = "xl/sharedStrings.xml";

PartKind KindOf(std::string_view name) {
  // A sheet's relationships, "xl/worksheets/_rels/sheet1.xml.rels", do not match this prefix and
  // fall through to the ".rels" test.
  if (name.starts_with("xl/worksheets/sheet") && name.ends_with(".xml")) return PartKind::Sheet;
  if (name == kSharedTexts) return PartKind::SharedTexts;
  if (name.ends_with(".rels")) return PartKind::Relationships;
  if (name == "[Content_Types].xml") return PartKind::ContentTypes;
  return PartKind::Other;
}

// The part whose relationships the part `rels` holds ("xl/_rels/workbook.xml.rels"
// for "xl/workbook.xml"; "" for the package's own, "_rels/.rels").
std::string SourceOf(std::string_view rels) {
  const size_t slash = rels.rfind("_rels/");
  if (slash == std::string_view::npos || !rels.ends_with(".rels")) return "";
  const std::string_view folder = rels.substr(0, slash);
  // 6 is the length of "_rels/" and 5 that of ".rels". "xl/_rels/workbook.xml.rels" has 26
  // characters and its folder ends at 3, so 12 are taken from position 9: "workbook.xml".
  const std::string_view base = rels.substr(slash + 6, rels.size() - slash - 6 - 5);
  return std::string(folder) + std::string(base);
}

// The reverse of SourceOf: "xl/drawings/drawing1.xml" gives "xl/drawings/_rels/drawing1.xml.rels".
std::string RelsOf(std::string_view part) {
  const size_t slash = part.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? "" : part.substr(0, slash + 1);
  const std::string_view base = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return std::string(folder) + "_rels/" + std::string(base) + ".rels";
}

// The member a target names, from the folder of the part `source`.
std::string Resolve(std::string_view source, std::string_view target) {
  // A target beginning with "/" counts from the archive's top and the source is ignored; any other
  // from the source's folder. From "xl/drawings/drawing1.xml", "../media/image1.png" joins to
  // "xl/drawings/../media/image1.png", where ".." takes "drawings" off again and
  // "xl/media/image1.png" is left.
  std::string path;
  if (target.starts_with("/")) {
    target.remove_prefix(1);
  } else {
    const size_t slash = source.rfind('/');
    if (slash != std::string_view::npos) path = std::string(source.substr(0, slash + 1));
  }
  std::vector<std::string> parts;
  const std::string joined = path + std::string(target);
  size_t at = 0;
  while (at <= joined.size()) {
    size_t next = joined.find('/', at);
    if (next == std::string::npos) next = joined.size();
    const std::string piece = joined.substr(at, next - at);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    at = next + 1;
  }
  std::string out;
  for (const std::string& piece : parts) out += (out.empty() ? "" : "/") + piece;
  return out;
}

}  // namespace

// --- TextDigest ---

void TextDigest::Add(std::string_view text) {
  // Goes past Referenced: in a text as handed over, "&amp;" is five characters of its own. The
  // spreadsheet's escapes are read on this path too, so both sides of the comparison treat them
  // alike.
  Unescaped(text);
  End();
}

void TextDigest::AddXml(std::string_view piece) {
  Referenced(piece);
}

void TextDigest::End() {
  // The reference goes first, since its characters pass through Unescaped and may lengthen or end
  // the escape under way. What was begun and never finished counts as the plain characters it is.
  if (!reference_.empty()) {
    const std::string begun = std::move(reference_);
    reference_.clear();
    Unescaped(begun);
  }
  if (!escape_.empty()) {
    Sum(escape_);
    escape_.clear();
  }
  if (filled_ > 0) Mix(sum_, word_);
  // The length tells apart texts that fill the last word alike: "a" and "a" with a NUL after it
  // leave the same word_, but lengths 1 and 2.
  Mix(sum_, length_);
  // Each text enters the whole as one sum, so moving a character from one text to its neighbour,
  // or swapping two different texts, changes the value.
  Mix(whole_, sum_);
  sum_ = length_ = word_ = 0;
  filled_ = 0;
  ++texts_;
}

void TextDigest::Mix(uint64_t& h, uint64_t word) const {
  h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
  h ^= h >> 29;
}

void TextDigest::Referenced(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (reference_.empty()) {
      const void* amp = ::memchr(s.data() + i, '&', s.size() - i);
      const size_t end =
          amp ? static_cast<size_t>(static_cast<const char*>(amp) - s.data()) : s.size();
      if (end > i) Unescaped(s.substr(i, end - i));
      if (!amp) return;
      reference_ = "&";
      i = end + 1;
      continue;
    }
    const char c = s[i++];
    reference_ += c;
    if (c == ';') {
      const std::string text = ReferenceText(reference_);
      // A reference that ReferenceText does not know is summed as it is written.
      Unescaped(text.empty() ? std::string_view(reference_) : std::string_view(text));
      reference_.clear();
    } else if (reference_.size() > 12) {
      const std::string begun = std::move(reference_);
      reference_.clear();
      Unescaped(begun);
    }
  }
}

void TextDigest::Unescaped(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (escape_.empty()) {
      const void* mark = ::memchr(s.data() + i, '_', s.size() - i);
      const size_t end =
          mark ? static_cast<size_t>(static_cast<const char*>(mark) - s.data()) : s.size();
      if (end > i) Sum(s.substr(i, end - i));
      if (!mark) return;
      escape_ = "_";
      i = end + 1;
      continue;
    }
    // "_x" and four hexadecimal digits and "_": the character they name.
    const char c = s[i];
    const size_t at = escape_.size();
    // By position: "x" at 1, hexadecimal digits at 2 to 5, "_" at 6. "_x000D_" passes them all and
    // is summed as the one character 0x0D.
    const bool fits = at == 1 ? c == 'x' : at <= 5 ? HexValue(c) >= 0 : c == '_';
    if (!fits) {
      Sum(escape_);
      escape_.clear();
      // In "__x0041_" the second "_" does not fit after the first: the first is summed alone, the
      // second then begins the escape, and the text reads "_A".
      continue;  // c may begin another
    }
    escape_ += c;
    ++i;
    if (escape_.size() == 7) {
      uint32_t code = 0;
      for (size_t k = 2; k < 6; ++k) code = code * 16 + static_cast<uint32_t>(HexValue(escape_[k]));
      Sum(Utf8Of(code));
      escape_.clear();
    }
  }
}

// How a text is cut into pieces must not show in the sum, as slices fall anywhere. So a word begun
// earlier is filled first, whole words follow, and up to seven bytes are left in word_ for the
// next call or for End.
void TextDigest::Sum(std::string_view bytes) {
  length_ += bytes.size();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  while (n > 0 && filled_ > 0) {
    word_ |= static_cast<uint64_t>(*p++) << (8 * filled_);
    --n;
    if (++filled_ == 8) {
      Mix(sum_, word_);
      word_ = 0;
      filled_ = 0;
    }
  }
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    // Copied because p need not be aligned. The word equals the one built byte by byte above where
    // the lowest byte is stored first, and equal sums for differently cut texts rest on that.
    std::memcpy(&word, p, 8);
    Mix(sum_, word);
  }
  for (; n > 0; --n) word_ |= static_cast<uint64_t>(*p++) << (8 * filled_++);
}

// --- The check ---

WorkbookCheck CheckWorkbookFile(int fd, off_t size, const WorkbookWritten& written,
                                const std::atomic<bool>* stop) {
  WorkbookCheck check;
  const ZipReader zip(fd, size);
  if (!zip.Fault().empty()) {
    check.fault = zip.Fault();
    return check;
  }
  // Marks the fault as one of a part and hands back the result for the caller to return at once.
  // Faults that the zip reader reports do not come this way, so inPart stays false for them.
  auto partFault = [&check](std::string fault, uint64_t bytes) {
    check.fault = std::move(fault);
    check.inPart = true;
    check.partBytes = bytes;
    return check;
  };
  std::vector<std::string> needed = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                     "xl/_rels/workbook.xml.rels", "xl/styles.xml"};
  for (size_t i = 0; i < written.sheets.size(); ++i) needed.push_back(SheetPartName(i));
  if (written.sharedTable) needed.emplace_back(kSharedTexts);
  // Looked up in the directory before anything is inflated, so a missing part is told without
  // reading the rest.
  for (const std::string& name : needed) {
    if (!zip.Find(name)) return partFault(name + " is missing", 0);
  }
  // Relaxed order is enough: the flag only asks for an end and no other data is read on the
  // strength of it.
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };

  // What the parts refer to, checked once every part is read.
  std::map<std::string, std::set<std::string>> idsOf;  // part -> relationships it uses
  std::map<std::string, std::vector<PartScan::Relationship>> relsOf;  // rels part -> its own
  std::vector<std::string> overridden;
  long sharedRefs = 0, highestRef = -1;
  std::string highestRefCell, highestRefSheet;
  // Kept beyond the loop, because the table may be read before some of the sheets that refer to
  // it.
  std::unique_ptr<PartScan> table;

  for (const ZipMember& member : zip.Members()) {
    if (stopped()) {
      check.stopped = true;
      return check;
    }
    const std::string_view name = member.name;
    const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
    const PartKind kind = KindOf(name);
    auto scan = std::make_unique<PartScan>(kind);
    const std::string fault = zip.Read(member, [&](std::string_view slice) {
      // Members that are not XML, such as pictures, are still read to their end for the reader's
      // own checks, but not scanned.
      if (xml) scan->Add(slice);
      return !stopped();
    });
    // Being stopped comes back through the same string as a fault and must be told apart first, or
    // a Cancel would be reported as damage.
    if (fault == ZipReader::kStopped) {
      check.stopped = true;
      return check;
    }
    if (!fault.empty()) {
      check.fault = fault;
      return check;
    }
    if (!xml) continue;
    if (scan->Bytes() == 0) return partFault(member.name + " is empty", 0);
    if (!scan->Whole()) return partFault(member.name + " is cut short", scan->Bytes());
    if (!scan->ids.empty()) idsOf[member.name] = std::move(scan->ids);
    switch (kind) {
      case PartKind::Sheet: {
        const SheetWritten* sheet = nullptr;
        for (size_t i = 0; i < written.sheets.size() && !sheet; ++i) {
          if (name == SheetPartName(i)) sheet = &written.sheets[i];
        }
        if (!sheet) break;
        auto held = [&](long found, long wrote, const char* what) {
          return partFault(member.name + " holds " + Grouped(found) + " of the " + Grouped(wrote) +
                               " " + what + " written",
                           scan->Bytes());
        };
        // Counts come before the digest, so that a loss is told with its numbers; the digest then
        // finds texts that changed while their number stayed the same.
        if (scan->rows != sheet->rows) return held(scan->rows, sheet->rows, "rows");
        if (scan->cells != sheet->cells) return held(scan->cells, sheet->cells, "cells");
        if (scan->texts.Texts() != sheet->texts.Texts())
          return held(scan->texts.Texts(), sheet->texts.Texts(), "texts");
        if (scan->texts.Value() != sheet->texts.Value())
          return partFault(member.name + " holds other texts than those written", scan->Bytes());
        // Added up over the sheets, since the written count is for the whole workbook. The highest
        // reference alone is enough to compare with the table's end.
        sharedRefs += scan->sharedRefs;
        if (scan->highestRef > highestRef) {
          highestRef = scan->highestRef;
          highestRefCell = scan->highestRefCell;
          highestRefSheet = member.name;
        }
        break;
      }
      case PartKind::SharedTexts:
        table = std::move(scan);
        break;
      case PartKind::Relationships:
        relsOf[member.name] = std::move(scan->relationships);
        break;
      case PartKind::ContentTypes:
        overridden = std::move(scan->partNames);
        break;
      case PartKind::Other:
        break;
    }
  }

  // The table of shared texts against what was written and what the
  // sheets refer to.
  if (table) {
    const std::string tableName(kSharedTexts);
    auto tableFault = [&](const std::string& what) {
      return partFault(tableName + " " + what, table->Bytes());
    };
    const long wrote = written.sharedTexts.Texts();
    if (table->entries != wrote)
      return tableFault("holds " + Grouped(table->entries) + " of the " + Grouped(wrote) +
                        " texts written");
    if (table->declaredUnique != wrote)
      return tableFault("declares " + Grouped(table->declaredUnique) + " of the " + Grouped(wrote) +
                        " texts written");
    if (table->texts.Value() != written.sharedTexts.Value())
      return tableFault("holds other texts than those written");
    // count is the number of cells that refer to the table, uniqueCount that of its entries: cells
    // "a", "a" and "b" make a count of 3 and a uniqueCount of 2.
    if (table->declaredCount != written.sharedCells)
      return tableFault("declares " + Grouped(table->declaredCount) + " of the " +
                        Grouped(written.sharedCells) + " cells written with its texts");
  }
  if (sharedRefs != written.sharedCells) {
    return partFault("the sheets hold " + Grouped(sharedRefs) + " of the " +
                         Grouped(written.sharedCells) + " cells written with shared texts",
                     0);
  }
  // Indexes start at 0, so a table of 5 entries answers for 0 to 4 and a reference to 5 is past
  // its end.
  if (highestRef >= 0 && (!table || highestRef >= table->entries)) {
    return partFault("cell " + highestRefCell + " of " + highestRefSheet +
                         " refers to a shared text that " + std::string(kSharedTexts) +
                         " does not hold",
                     0);
  }

  // Every part named is there, and every relationship used is known.
  for (const auto& [rels, relationships] : relsOf) {
    const std::string source = SourceOf(rels);
    for (const PartScan::Relationship& r : relationships) {
      // A target outside the archive, such as a web link, has no member to look for.
      if (r.external) continue;
      const std::string target = Resolve(source, r.target);
      if (!zip.Find(target)) return partFault(rels + " names " + target + ", which is missing", 0);
    }
  }
  for (const auto& [part, ids] : idsOf) {
    const std::string rels = RelsOf(part);
    const auto found = relsOf.find(rels);
    for (const std::string& id : ids) {
      // A part that uses ids but has no relationships part at all fails at its first id.
      const bool known = found != relsOf.end() &&
                         std::any_of(found->second.begin(), found->second.end(),
                                     [&](const PartScan::Relationship& r) { return r.id == id; });
      if (!known) return partFault(part + " refers to " + id + ", which " + rels + " lacks", 0);
    }
  }
  for (const std::string& named : overridden) {
    // Override names start with "/", which Resolve takes off: "/xl/workbook.xml" is looked up as
    // "xl/workbook.xml".
    const std::string part = Resolve("", named);
    if (!zip.Find(part))
      return partFault("[Content_Types].xml names " + part + ", which is missing", 0);
  }
  return check;
}

}  // namespace host::excel
