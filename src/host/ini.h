// A small INI reader and writer for the host profile and the per-user
// registry file.
//
// Format: "[Section]" lines, "key = value" lines, and whole-line comments
// starting with ";" or "#". A value is taken trimmed, or between double
// quotes to keep blanks or to carry escapes (\\ \" \n \r \t). Section and key
// names compare without letter case. The text must be UTF-8 (a leading byte
// order mark is skipped). Errors name the line and the key, never a value,
// because profile values can be secrets.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class IniError : public std::runtime_error {
 public:
  IniError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

struct IniEntry {
  std::string key;
  std::string value;
  int line = 0;
  bool quoted = false;  // written between double quotes
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;
  int line = 0;
};

class IniDocument {
 public:
  // Parses a whole text; throws IniError on a malformed line, invalid UTF-8,
  // a key outside any section, or a section or key given twice.
  static IniDocument Parse(std::string_view text);

  const std::vector<IniSection>& sections() const { return sections_; }
  const IniSection* FindSection(std::string_view name) const;
  const IniEntry* Find(std::string_view section, std::string_view key) const;

  // Sets a value, adding the section and the key at the end when missing.
  // A quoted value is written between double quotes even when it needs none.
  void Set(std::string_view section, std::string_view key, std::string_view value,
           bool quoted = false);
  void EnsureSection(std::string_view section);

  // The document as text; values that need it are quoted and escaped.
  std::string Serialize() const;

 private:
  IniSection* FindSectionMutable(std::string_view name);
  std::vector<IniSection> sections_;
};

// Reads a file whole. Throws std::runtime_error naming the path when it
// cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// Creates a file that must not exist yet, with exactly the given permission
// bits, and writes it whole to disk. Answers 0, or the errno value of the
// failure, in which case nothing is left under the name.
int WriteNewFile(const std::filesystem::path& path, std::string_view content, unsigned mode = 0600);

// Writes a file through a temporary file in the same folder and a rename, so
// that readers see the old or the new content and never a part; the file gets
// the given permission bits. Throws std::runtime_error on failure.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                         unsigned mode = 0600);

}  // namespace host
