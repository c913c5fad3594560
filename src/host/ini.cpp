// INI parsing and writing for the host profile and the registry file.
#include "host/ini.h"

#include "host/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace host {
namespace {

// Turns INI text into an ordered list of sections with their entries and back again, and holds the
// file helpers that load and store such text. Parse goes line by line, trimming blanks and tabs
// with this helper, and hands values that open with a double quote to UnquoteValue; Serialize
// reverses that through NeedsQuotes and QuoteValue. Lookups and Set compare names without letter
// case, so a document built by Parse and changed by Set keeps one entry per key in a section.
// WriteFileAtomically builds on WriteNewFile, which flushes the content to disk before the rename
// puts it in place.
std::string_view Strip(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Applies to keys; section names are not held to this set.
bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-';
}

// Reads a quoted value starting after the opening quote; returns the value and
// fails on a missing closing quote, an unknown escape, or text after it.
std::string UnquoteValue(std::string_view rest, int line, std::string_view key) {
  std::string out;
  size_t i = 0;
  for (; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') break;
    if (c == '\\') {
      // A backslash as the last character moves i to the end of rest, so the input falls into the
      // missing-quote error below.
      if (++i >= rest.size()) break;
      switch (rest[i]) {
        case '\\':
          out += '\\';
          break;
        case '"':
          out += '"';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        default:
          throw IniError(line,
                         "unknown escape in the quoted value of \"" + std::string(key) + "\"");
      }
      continue;
    }
    out += c;
  }
  if (i >= rest.size()) {
    throw IniError(line, "the quoted value of \"" + std::string(key) + "\" has no closing quote");
  }
  // Blanks may follow the closing quote, but a trailing "; note" may not: comments take whole
  // lines.
  if (!Strip(rest.substr(i + 1)).empty()) {
    throw IniError(line, "text after the closing quote of \"" + std::string(key) + "\"");
  }
  return out;
}

// Tells whether a plain value would read back differently: outer blanks would be trimmed, a
// leading quote would open a quoted value, and a line break would end the line. A quote or tab in
// the middle survives as it is, and an empty value reads back empty from "key = ". A backslash
// forces quotes too.
bool NeedsQuotes(std::string_view v) {
  if (v.empty()) return false;
  if (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t') return true;
  if (v.front() == '"') return true;
  for (char c : v) {
    if (c == '\n' || c == '\r' || c == '\\') return true;
  }
  return false;
}

// The counterpart of UnquoteValue: each escape written here must be one that it accepts. The value
// a"b becomes "a\"b" with the outer quotes included.
std::string QuoteValue(std::string_view v) {
  std::string out = "\"";
  for (char c : v) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace

IniError::IniError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

IniDocument IniDocument::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  IniDocument doc;
  int lineNo = 0;
  size_t pos = 0;
  // With pos equal to the size there is one more pass, so an empty text, or the end after a last
  // line break, counts as an empty line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!IsValidUtf8(raw)) throw IniError(lineNo, "the text is not valid UTF-8");
    std::string_view line = Strip(raw);
    // Tested on the trimmed line, so indented comments count as well. They are not stored, and
    // Serialize therefore cannot write them back.
    if (line.empty() || line.front() == ';' || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    if (line.front() == '[') {
      // This also stops a lone "[", whose length minus 2 would wrap around below; "[]" gets
      // through and fails as nameless.
      if (line.back() != ']') throw IniError(lineNo, "a section header must end with \"]\"");
      std::string_view name = Strip(line.substr(1, line.size() - 2));
      if (name.empty()) throw IniError(lineNo, "a section needs a name");
      if (doc.FindSection(name)) {
        throw IniError(lineNo, "section [" + std::string(name) + "] is given twice");
      }
      doc.sections_.push_back(IniSection{std::string(name), {}, lineNo});
    } else {
      // The first "=" splits the line, so "a = b=c" gives the key a and the value "b=c".
      size_t eq = line.find('=');
      if (eq == std::string_view::npos) throw IniError(lineNo, "expected \"key = value\"");
      std::string_view key = Strip(line.substr(0, eq));
      if (key.empty()) throw IniError(lineNo, "a key needs a name");
      for (char c : key) {
        if (!IsNameChar(c)) {
          throw IniError(
              lineNo, "the key \"" + std::string(key) + "\" has a character that keys cannot hold");
        }
      }
      if (doc.sections_.empty()) {
        throw IniError(lineNo, "the key \"" + std::string(key) + "\" comes before any section");
      }
      IniSection& section = doc.sections_.back();
      for (const IniEntry& e : section.entries) {
        if (SameNoCase(e.key, key)) {
          throw IniError(lineNo, "the key \"" + std::string(key) + "\" is given twice in [" +
                                     section.name + "]");
        }
      }
      std::string_view rawValue = Strip(line.substr(eq + 1));
      // Kept in the entry so that Serialize puts the quotes back even around a value that does not
      // need them.
      bool quoted = !rawValue.empty() && rawValue.front() == '"';
      std::string value =
          quoted ? UnquoteValue(rawValue.substr(1), lineNo, key) : std::string(rawValue);
      section.entries.push_back(IniEntry{std::string(key), std::move(value), lineNo, quoted});
    }
    if (end == text.size()) break;
  }
  return doc;
}

// The pointer leads into sections_, so adding a section can invalidate it.
const IniSection* IniDocument::FindSection(std::string_view name) const {
  for (const IniSection& s : sections_) {
    if (SameNoCase(s.name, name)) return &s;
  }
  return nullptr;
}

IniSection* IniDocument::FindSectionMutable(std::string_view name) {
  for (IniSection& s : sections_) {
    if (SameNoCase(s.name, name)) return &s;
  }
  return nullptr;
}

const IniEntry* IniDocument::Find(std::string_view section, std::string_view key) const {
  const IniSection* s = FindSection(section);
  if (!s) return nullptr;
  for (const IniEntry& e : s->entries) {
    if (SameNoCase(e.key, key)) return &e;
  }
  return nullptr;
}

void IniDocument::EnsureSection(std::string_view section) {
  if (!FindSectionMutable(section)) sections_.push_back(IniSection{std::string(section), {}, 0});
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                      bool quoted) {
  EnsureSection(section);
  IniSection* s = FindSectionMutable(section);
  // A key that exists keeps its place, spelling and line number; its value and its quoted flag are
  // both replaced.
  for (IniEntry& e : s->entries) {
    if (SameNoCase(e.key, key)) {
      e.value = std::string(value);
      e.quoted = quoted;
      return;
    }
  }
  s->entries.push_back(IniEntry{std::string(key), std::string(value), 0, quoted});
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (i) out += '\n';
    out += '[' + sections_[i].name + "]\n";
    for (const IniEntry& e : sections_[i].entries) {
      bool quote = e.quoted || NeedsQuotes(e.value);
      out += e.key + " = " + (quote ? QuoteValue(e.value) : e.value) + '\n';
    }
  }
  return out;
}

// Binary mode keeps line ends as they are in the file; an empty file gives an empty string.
std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return ss.str();
}

// O_EXCL makes an existing name fail with EEXIST, before the unlink below could touch a file that
// was there already.
int WriteNewFile(const std::filesystem::path& path, std::string_view content, unsigned mode) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return errno;
  // The umask may have taken bits away; set exactly what was asked for.
  ::fchmod(fd, mode);
  int err = 0;
  size_t done = 0;
  // write may take just a part, so the loop goes on from done; a call interrupted by a signal is
  // repeated.
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The first error is the one reported; a later failure of close does not replace it.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) ::unlink(path.c_str());
  return err;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode) {
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::random_device rd;
  // The temporary file sits beside the target because rename cannot cross file systems. If the
  // random name is already taken, WriteNewFile fails and the whole write is reported as failed.
  std::filesystem::path tmp =
      dir / ("." + path.filename().string() + ".tmp" + std::to_string(rd() % 1000000));
  int err = WriteNewFile(tmp, content, mode);
  if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) {
    // Saved before the unlink, which may change errno.
    err = errno;
    ::unlink(tmp.c_str());
  }
  if (err) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(err));
}

}  // namespace host
