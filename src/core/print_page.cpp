#include "core/print_page.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "core/frmAbout.h"
#include "core/frmRepHdr.h"
#include "core/program.h"
#include "host/addins.h"
#include "host/automation.h"
#include "ui/utf8.h"
#include "jet/path.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

namespace {

constexpr std::string_view kFieldOpen = "&middot;F";
constexpr std::string_view kFieldClose = "&middot;";
constexpr std::string_view kUserToken = "////USER\\\\\\\\";
constexpr std::string_view kHeaderToken = "CMP.JPG";
constexpr std::string_view kBodyToken = "*FXXX";
constexpr std::string_view kTitleToken = "_F97!";

// The field name at the start of `rest` ("12", "23A") when a closing
// entity follows it, else "".
std::string_view FieldName(std::string_view rest) {
  size_t n = 0;
  while (n < rest.size() && n < 3 && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
  if (n == 0) return {};
  if (n < rest.size() && rest[n] == 'A') ++n;
  if (rest.substr(n, kFieldClose.size()) != kFieldClose) return {};
  return rest.substr(0, n);
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendHtmlEscaped(out, text);
  return out;
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

namespace {

// A piece of a filled line: the template's own text, a field's value, or
// text put in whole (a body, a title, a picture's path).
struct Piece {
  enum Kind { kText, kField, kWhole } kind;
  std::string text;
};

// Blanks as a page writes them: spaces, tabs and "&nbsp;". Answers the
// length of the blank at the start of `s` (0 when there is none).
size_t BlankAt(std::string_view s) {
  if (!s.empty() && (s[0] == ' ' || s[0] == '\t')) return 1;
  if (s.substr(0, 6) == "&nbsp;") return 6;
  return 0;
}

// The length of the run of blanks at the start of `s`, and how many there are.
struct Blanks {
  size_t length = 0;
  int count = 0;
};
Blanks BlankRun(std::string_view s) {
  Blanks b;
  while (size_t n = BlankAt(s.substr(b.length))) {
    b.length += n;
    ++b.count;
  }
  return b;
}

bool IsBlank(std::string_view s) {
  return BlankRun(s).length == s.size();
}

// Whether the template's text between two fields joins them into a list:
// one blank, or one of , ; : / - | with blanks after it (", " and " / ", but
// not a "/" of a path nor a "|" between values run together). A wider gap
// of blanks ("F49 &nbsp; Fax") parts two things.
bool IsListSeparator(std::string_view s) {
  const Blanks before = BlankRun(s);
  const size_t i = before.length;
  if (i == s.size()) return before.count == 1;
  if (std::string_view(",;:/-|").find(s[i]) == std::string_view::npos) return false;
  const size_t after = BlankRun(s.substr(i + 1)).length;
  return after > 0 && i + 1 + after == s.size();
}

// The length of the blanks at the end of `s`, and how many there are.
Blanks BlanksAtEnd(std::string_view s) {
  Blanks b;
  for (;;) {
    const std::string_view rest = s.substr(0, s.size() - b.length);
    if (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) {
      b.length += 1;
    } else if (rest.size() >= 6 && rest.substr(rest.size() - 6) == "&nbsp;") {
      b.length += 6;
    } else {
      return b;
    }
    ++b.count;
  }
}

void TrimBlanksAtEnd(std::string& s, size_t from) {
  s.resize(std::max(from, s.size() - BlanksAtEnd(s).length));
}

// A byte of a label's word: letters, digits, any byte of a character past
// ASCII, the marks that end or join words ("Tel.", "No:", "E-mail", "#"),
// and those of an entity ("&amp;").
bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0x80 ||
         std::string_view(".:#'-/_&;").find(c) != std::string_view::npos;
}

bool IsLetterOrDigit(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0x80;
}

// Where the word that ends at `end` of `text` begins; an "&nbsp;" before it
// is a blank, not part of it.
size_t WordStart(std::string_view text, size_t end) {
  size_t start = end;
  while (start > 0 && IsWordByte(text[start - 1]) &&
         !(start >= 6 && text.substr(start - 6, 6) == "&nbsp;"))
    --start;
  return start;
}

// Where the label at the end of `text` begins: the words right before the
// blanks that end `text`, one blank between each two, back to a wider gap of
// blanks, markup or a mark; npos when `text` ends in no label (a word has a
// letter or digit, a label a letter).
size_t LabelStart(std::string_view text) {
  const Blanks after = BlanksAtEnd(text);
  if (after.count == 0) return std::string_view::npos;
  const size_t end = text.size() - after.length;
  size_t start = end;  // of the label so far
  size_t pos = end;    // where the next word to the left ends
  bool letter = false;
  for (;;) {
    const size_t word = WordStart(text, pos);
    const std::string_view w = text.substr(word, pos - word);
    if (std::none_of(w.begin(), w.end(), IsLetterOrDigit)) break;
    letter = letter || std::any_of(w.begin(), w.end(), [](char c) {
               return std::isalpha(static_cast<unsigned char>(c)) ||
                      static_cast<unsigned char>(c) >= 0x80;
             });
    start = word;
    const Blanks gap = BlanksAtEnd(text.substr(0, word));
    if (gap.count != 1) break;
    pos = word - gap.length;
  }
  if (!letter || start == end) return std::string_view::npos;
  return start;
}

// Whether `out` ends inside a tag (an attribute's value).
bool InsideTag(std::string_view out) {
  const size_t open = out.rfind('<');
  return open != std::string_view::npos &&
         (out.rfind('>') == std::string_view::npos || out.rfind('>') < open);
}

// The pieces put together. A value keeps its place on the line: a list of
// fields loses an empty member with its separator only where no other value
// can take its place, at the list's end and inside brackets that hold the
// list alone; a bracketed list with no member left loses its brackets. A
// label right before a field or list that is empty as a whole goes with it.
std::string JoinPieces(std::vector<Piece>& pieces) {
  std::string out;
  size_t textStart = 0;     // where the template's text since the last value begins in `out`
  bool dropBlanks = false;  // the next text's leading blanks go (a label went before them)
  const size_t n = pieces.size();
  for (size_t i = 0; i < n;) {
    if (pieces[i].kind != Piece::kField) {
      std::string_view text = pieces[i].text;
      if (dropBlanks && pieces[i].kind == Piece::kText) text.remove_prefix(BlankRun(text).length);
      out += text;
      dropBlanks = false;
      if (pieces[i++].kind != Piece::kText) textStart = out.size();
      continue;
    }
    dropBlanks = false;
    size_t last = i;  // the list's last field
    while (last + 2 < n && pieces[last + 1].kind == Piece::kText &&
           IsListSeparator(pieces[last + 1].text) && pieces[last + 2].kind == Piece::kField)
      last += 2;
    std::string* next =
        last + 1 < n && pieces[last + 1].kind == Piece::kText ? &pieces[last + 1].text : nullptr;
    std::vector<size_t> kept;
    for (size_t k = i; k <= last; k += 2)
      if (!IsBlank(pieces[k].text)) kept.push_back(k);
    if (kept.empty() && !InsideTag(out)) {
      const size_t label = LabelStart(std::string_view(out).substr(textStart));
      if (label != std::string::npos) {
        // The label and the blanks before it; at the line's, a tag's or a
        // bracket's start, those after the field instead.
        out.resize(textStart + label);
        const size_t before = out.size();
        TrimBlanksAtEnd(out, textStart);
        dropBlanks = out.size() == before;
      }
    }
    const char open = out.size() > textStart ? out.back() : '\0';
    const bool bracketed =
        next && !next->empty() &&
        ((open == '(' && next->front() == ')') || (open == '[' && next->front() == ']'));
    if (bracketed && !kept.empty()) {
      for (size_t k = 0; k < kept.size(); ++k) {
        out += pieces[kept[k]].text;
        if (k + 1 < kept.size()) out += pieces[kept[k] + 1].text;
      }
    } else if (bracketed) {
      // Brackets around nothing go too, with the blanks before them.
      out.pop_back();
      TrimBlanksAtEnd(out, textStart);
      next->erase(0, 1);
      dropBlanks = false;
    } else if (!kept.empty()) {
      // Every member in its place, up to the last with a value.
      for (size_t k = i; k <= kept.back(); ++k) out += pieces[k].text;
    } else {
      // Blank values stand as they are (a space that keeps a cell open).
      for (size_t k = i; k <= last; k += 2) out += pieces[k].text;
    }
    textStart = out.size();
    i = last + 1;
  }
  return out;
}

}  // namespace

std::string FillTemplateLine(std::string_view line, const TokenFill& fill) {
  std::vector<Piece> pieces;
  auto put = [&](Piece::Kind kind, std::string_view text) {
    if (kind == Piece::kText && !pieces.empty() && pieces.back().kind == Piece::kText) {
      pieces.back().text += text;
    } else {
      pieces.push_back({kind, std::string(text)});
    }
  };
  // The simple tokens, and what they put in and as what.
  const struct {
    std::string_view token;
    const std::optional<std::string>& value;
    Piece::Kind kind;
  } tokens[] = {{kUserToken, fill.user, Piece::kField},
                {kHeaderToken, fill.headerImage, Piece::kWhole},
                {kBodyToken, fill.body, Piece::kWhole},
                {kTitleToken, fill.reportTitle, Piece::kWhole}};
  size_t i = 0;
  while (i < line.size()) {
    const std::string_view rest = line.substr(i);
    if (fill.field && rest.substr(0, kFieldOpen.size()) == kFieldOpen) {
      const std::string_view name = FieldName(rest.substr(kFieldOpen.size()));
      if (!name.empty()) {
        if (std::optional<std::string> value = fill.field(name)) {
          put(Piece::kField, *value);
          i += kFieldOpen.size() + name.size() + kFieldClose.size();
          continue;
        }
      }
    }
    bool replaced = false;
    for (const auto& t : tokens) {
      if (!t.value || rest.substr(0, t.token.size()) != t.token) continue;
      put(t.kind, *t.value);
      i += t.token.size();
      replaced = true;
      break;
    }
    if (!replaced) put(Piece::kText, line.substr(i++, 1));
  }
  return JoinPieces(pieces);
}

namespace {

std::string_view TrimLine(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The name of the tag whose text (between "<" and ">") is `tag`, in lower
// case; "/div" for a closing one.
std::string TagName(std::string_view tag) {
  std::string name;
  for (char c : tag) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && !(name.empty() && c == '/')) break;
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

// Whether a piece of a page shows anything: text outside its tags other
// than blanks, or a picture, a table, a rule or a control.
bool Shows(std::string_view html) {
  static constexpr std::string_view kShown[] = {"img",    "table",  "hr",     "input",
                                                "object", "iframe", "select", "textarea"};
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string_view::npos) return true;
      const std::string name = TagName(html.substr(i + 1, end - i - 1));
      if (std::find(std::begin(kShown), std::end(kShown), name) != std::end(kShown)) return true;
      i = end + 1;
    } else if (const size_t blank = BlankAt(html.substr(i))) {
      i += blank;
    } else if (html[i] == '\r' || html[i] == '\n') {
      ++i;
    } else if (html.substr(i, 6) == "&#160;") {
      i += 6;
    } else {
      return true;
    }
  }
  return false;
}

// The element a line is, when it is one element of its own: its tag's name
// and text (between "<" and ">"); nothing else.
struct LineElement {
  std::string name;
  std::string_view openTag;
  std::string_view content;
};
std::optional<LineElement> OneElement(std::string_view line) {
  line = TrimLine(line);
  if (line.size() < 2 || line.front() != '<' || line.back() != '>') return std::nullopt;
  const size_t open = line.find('>');
  LineElement e{TagName(line.substr(1, open - 1)), line.substr(1, open - 1), {}};
  if (e.name.empty() || e.name.front() == '/') return std::nullopt;
  const std::string close = "</" + e.name + ">";
  if (line.size() < open + 1 + close.size() ||
      !ui::utf8::EqualNoCase(line.substr(line.size() - close.size()), close))
    return std::nullopt;
  e.content = line.substr(open + 1, line.size() - close.size() - open - 1);
  // One element: no other of its kind opens inside it.
  for (size_t i = e.content.find('<'); i != std::string_view::npos;
       i = e.content.find('<', i + 1)) {
    if (TagName(e.content.substr(i + 1)) == e.name) return std::nullopt;
  }
  return e;
}

// Whether the text of an opening tag gives it the class `cls`.
bool HasClass(std::string_view tag, std::string_view cls) {
  std::string lower(tag);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("class");
  if (at == std::string::npos) return false;
  std::string_view rest = std::string_view(tag).substr(at + 5);
  rest = TrimLine(rest);
  if (rest.empty() || rest.front() != '=') return false;
  rest = TrimLine(rest.substr(1));
  std::string_view value;
  if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
    const size_t end = rest.find(rest.front(), 1);
    value = rest.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
  } else {
    value = rest.substr(0, rest.find_first_of(" \t/"));
  }
  for (size_t i = 0; i < value.size();) {
    const size_t end = std::min(value.find(' ', i), value.size());
    if (ui::utf8::EqualNoCase(value.substr(i, end - i), cls)) return true;
    i = end + 1;
  }
  return false;
}

bool IsBand(std::string_view templateLine) {
  const std::optional<LineElement> e = OneElement(templateLine);
  return e && HasClass(e->openTag, "band");
}

// Whether a template line is one block (a div or a p) holding fields and
// otherwise only markup and blanks.
bool IsBlockOfFields(std::string_view templateLine) {
  const std::optional<LineElement> e = OneElement(templateLine);
  if (!e || (e->name != "div" && e->name != "p")) return false;
  std::string rest;
  bool field = false;
  for (size_t i = 0; i < e->content.size();) {
    const std::string_view at = e->content.substr(i);
    if (at.substr(0, kFieldOpen.size()) == kFieldOpen) {
      const std::string_view name = FieldName(at.substr(kFieldOpen.size()));
      if (!name.empty()) {
        field = true;
        i += kFieldOpen.size() + name.size() + kFieldClose.size();
        continue;
      }
    }
    rest += e->content[i++];
  }
  return field && !Shows(rest);
}

}  // namespace

void PageLines::Add(std::string_view templateLine, std::string filled) {
  if (IsBand(templateLine)) {
    // The band before this one had nothing under it.
    band_.reset();
    WriteHeld();
    band_ = std::move(filled);
    return;
  }
  const bool shows = Shows(filled);
  if (!shows && IsBlockOfFields(templateLine)) {
    // An entry that came out empty, and its band with it.
    band_.reset();
    WriteHeld();
    return;
  }
  if (band_ && !shows) {
    held_.push_back(std::move(filled));
    return;
  }
  Flush();
  out_ << filled << "\r\n";
}

void PageLines::Flush() {
  if (band_) out_ << *band_ << "\r\n";
  band_.reset();
  WriteHeld();
}

void PageLines::Finish() {
  band_.reset();
  WriteHeld();
}

void PageLines::WriteHeld() {
  for (const std::string& line : held_) out_ << line << "\r\n";
  held_.clear();
}

bool NamesHeaderImage(std::string_view line) {
  return vb::UCase(std::string(line)).find(kHeaderToken) != std::string::npos;
}

HostPrintLines ReadHostPrintLines(Program& p) {
  std::unique_ptr<host::HostLibrary> lib =
      p.Automation().CreateObjectAs<host::HostLibrary>(host::kHostLibraryProgId);
  lib->BSLMS(p.Profile().constants.accessTag);
  lib->setDTFormat(p.Flags.DateFmt);
  lib->QivoPath(p.Paths.HostAppFolder);
  HostPrintLines lines;
  for (int i = 0; i < 9; ++i) lines.company[i] = lib->compinfo(i + 1);
  for (int i = 0; i < 4; ++i) lines.support[i] = lib->qSupport(i + 1);
  return lines;
}

std::optional<std::string> SharedField(Program& p, const HostPrintLines& host,
                                       std::string_view field) {
  if (field.empty() || field.back() == 'A') return std::nullopt;
  const int n = std::stoi(std::string(field));
  const vb::Variant now(vb::Now());
  const UserRec& u = p.UserInfo;
  auto page = [](const std::string& text) { return HtmlEscape(text); };
  if (n == 39)
    return page(vb::Format(now, p.Flags.DateFmt) + " " + vb::Format(now, "hh:mm:ss am/pm"));
  if (n >= 43 && n <= 51) return page(host.company[n - 43]);
  if (n >= 52 && n <= 55) return page(host.support[n - 52]);
  switch (n) {
    case 56:
      return page(vb::Format(now, p.Flags.DateFmt));
    case 57:
      return page(vb::Format(now, "hh:mm:ss am/pm"));
    case 58:
      return page(u.FullName);
    case 59:
      return page(u.AcctID);
    case 60:
      return page(u.JobTitle);
    case 61:
      return page(u.UserClass);
    case 62:
      return page(u.EMailAddr);
    case 63:
      return page(u.Info12);
    case 64:
      return page(u.Info13);
    case 65:
      return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
             std::to_string(kVersionRevision);
    case 66:
      return page(p.Profile().constants.legalNotice);
    case 67:
      return page(p.DataFolder);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> OwnHeaderImage(Program& p) {
  LoadRepHdrOptions(p);
  frmRepHdr& h = p.Form<frmRepHdr>();
  if (!h.Option2.Value()) return std::nullopt;
  return HtmlEscape(h.Text1.Text());
}

std::optional<std::string> OwnHeaderImageUrl(Program& p) {
  LoadRepHdrOptions(p);
  frmRepHdr& h = p.Form<frmRepHdr>();
  if (!h.Option2.Value()) return std::nullopt;
  // Every byte but the unreserved ones and the path's own slashes is
  // percent-encoded, so that "#", "?", "%" and blanks stay part of the name.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  const std::string path = h.Text1.Text();
  if (path.empty() || path.front() != '/') url += '/';
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return HtmlEscape(url);
}

std::string FindTemplate(Program& p, std::string_view name) {
  if (std::optional<std::string> path = jet::FindPath(JoinPath(p.AppFolder, name))) return *path;
  throw vb::Error(53, "File not found: " + std::string(name));
}

std::string PageFilePath(Program& p) {
  const std::string wanted = JoinPath(p.AppFolder, kPageFile);
  std::optional<std::string> path = jet::ResolveNewPath(wanted);
  return path ? *path : wanted;
}

}  // namespace core
