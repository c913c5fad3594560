#include "ui/export_file.h"

#include "ui/driver.h"
#include "ui/form.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace ui {

namespace {

// Long enough for any caption, short enough that the time and a number
// still fit in a file name.
constexpr size_t kNameBytes = 120;

// Whether a byte of a title cannot stand in the file's name. "/" and NUL
// no file name here can hold. The marks \ : * ? " < > | are those that the
// file systems of other desktops refuse (a shared folder, a memory stick):
// a file named with one could not be copied there. Control characters (a
// caption's line break) would only garble the name where it is listed.
// Every other mark of a title ("&", "#", "'", brackets...) is kept.
bool BarredFromFileName(unsigned char u) {
  if (u < 0x20 || u == 0x7F || u == '/') return true;
  switch (u) {
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

// The title as a file name's first part: the marks it cannot hold made
// blanks, runs of blanks one, no blank at either end and no dot at its
// start (a name that starts with a dot is hidden, and "." or ".." name
// folders); at most kNameBytes bytes, never cut inside a character.
std::string FileNamePart(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (BarredFromFileName(u) || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (c != '.' || !out.empty()) {
      out += c;
    }
  }
  if (out.size() > kNameBytes) {
    size_t cut = kNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

namespace {

// "<what> yyyy-mm-dd hh.nn.ss" for the file's name.
std::string BaseName(std::string_view documentName, const Driver* driver,
                     std::string_view fallback) {
  std::string base = FileNamePart(documentName);
  if (base.empty() && driver) {
    if (const Form* active = driver->ActiveForm()) base = FileNamePart(active->Caption());
  }
  if (base.empty()) base = FileNamePart(fallback);
  return base + " " + vb::Format(vb::Variant(vb::Now()), "yyyy-mm-dd hh.nn.ss");
}

std::filesystem::path Numbered(const std::filesystem::path& folder, const std::string& base,
                               int n, std::string_view extension) {
  if (n < 2) return folder / (base + std::string(extension));
  return folder / (base + " (" + std::to_string(n) + ")" + std::string(extension));
}

}  // namespace

WholeFile::Names ExportFileNames(const std::filesystem::path& folder, std::string_view documentName,
                                 const Driver* driver, std::string_view fallback,
                                 std::string_view extension) {
  return [folder, base = BaseName(documentName, driver, fallback),
          extension = std::string(extension)](int n) {
    return Numbered(folder, base, n, extension).string();
  };
}

WholeFile::Names PdfFileNames(const std::filesystem::path& folder, std::string_view documentName,
                              const Driver& driver) {
  return ExportFileNames(folder, documentName, &driver, "Palveron document", ".pdf");
}

}  // namespace ui
