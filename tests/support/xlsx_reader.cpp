/*
 * Unpacks entries of a zip archive and picks workbook data out of their XML by plain string
 * searching, with zlib doing the inflating. ReadXlsxSheet asks ReadZipEntry for the shared
 * strings, the sheet and the styles in turn, cuts out elements with Elements and reads them with
 * Attr and TextsIn. Nothing is cached, so the archive is read from disk again for each entry. The
 * search expects double-quoted attributes and element names without a prefix.
 */
#include "support/xlsx_reader.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/temp_files.h"

namespace host_test {
namespace {

// Little-endian: bytes 34 12 give 0x1234. The casts to uint8_t keep bytes above 0x7F from being
// sign-extended into the upper bits.
uint32_t U16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8);
}
uint32_t U32(const std::string& s, size_t at) {
  return U16(s, at) | (U16(s, at + 2) << 16);
}

struct Entry {
  std::string name;
  uint32_t method, compressed, size, localOffset;
};

std::vector<Entry> Entries(const std::string& zip) {
  // The end record comes after all entries, so the search runs from the back; it holds the entry
  // count at 10 and the directory's offset at 16.
  size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos) throw std::runtime_error("not a zip file");
  uint32_t count = U16(zip, eocd + 10);
  size_t at = U32(zip, eocd + 16);
  std::vector<Entry> out;
  for (uint32_t i = 0; i < count; ++i) {
    if (U32(zip, at) != 0x02014b50) throw std::runtime_error("bad central directory");
    Entry e{zip.substr(at + 46, U16(zip, at + 28)), U16(zip, at + 10), U32(zip, at + 20),
            U32(zip, at + 24), U32(zip, at + 42)};
    at += 46 + U16(zip, at + 28) + U16(zip, at + 30) + U16(zip, at + 32);
    out.push_back(e);
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      size_t semi = s.find(';', i);
      std::string ent = s.substr(i + 1, semi - i - 1);
      out += ent == "amp"    ? "&"
             : ent == "lt"   ? "<"
             : ent == "gt"   ? ">"
             : ent == "quot" ? "\""
                             : "'";
      i = semi;
    } else if (s.compare(i, 2, "_x") == 0 && i + 6 < s.size() && s[i + 6] == '_') {
      // Four hex digits between _x and _ name a character: _x000D_ becomes a carriage return.
      // Skipping 6 here and 1 in the loop passes all seven characters.
      out += static_cast<char>(std::strtol(s.substr(i + 2, 4).c_str(), nullptr, 16));
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string Attr(const std::string& tag, const std::string& name) {
  // The leading space keeps a name from matching the tail of a longer one, such as Id in numFmtId.
  size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "";
  at += name.size() + 3;
  return tag.substr(at, tag.find('"', at) - at);
}

// The texts of the <t> elements between `from` and `to`.
std::string TextsIn(const std::string& xml, size_t from, size_t to) {
  std::string out;
  size_t at = from;
  while ((at = xml.find("<t", at)) != std::string::npos && at < to) {
    size_t open = xml.find('>', at);
    // A self-closed element has no closing tag; looking for one would swallow the next element's
    // text.
    if (xml[open - 1] == '/') {
      at = open;
      continue;
    }
    size_t close = xml.find("</t>", open);
    out += Unescape(xml.substr(open + 1, close - open - 1));
    at = close;
  }
  return out;
}

// The elements <name .../> or <name ...>...</name> in order.
std::vector<std::string> Elements(const std::string& xml, const std::string& name) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = xml.find("<" + name, at)) != std::string::npos) {
    // The character after the name tells c from col and cols, which begin alike.
    char next = xml[at + name.size() + 1];
    if (next != ' ' && next != '>' && next != '/') {
      ++at;
      continue;
    }
    size_t open = xml.find('>', at);
    // An element with content ends after its closing tag, which is name.size() + 3 characters
    // long: 5 for si.
    size_t end =
        xml[open - 1] == '/' ? open + 1 : xml.find("</" + name + ">", open) + name.size() + 3;
    out.push_back(xml.substr(at, end - at));
    at = end;
  }
  return out;
}

}  // namespace

std::vector<std::string> ZipEntryNames(const std::string& zipPath) {
  std::vector<std::string> names;
  for (const Entry& e : Entries(test_files::ReadFile(zipPath))) names.push_back(e.name);
  return names;
}

std::string ReadZipEntry(const std::string& zipPath, const std::string& name) {
  std::string zip = test_files::ReadFile(zipPath);
  for (const Entry& e : Entries(zip)) {
    if (e.name != name) continue;
    // The local header is 30 fixed bytes plus its own name and extra lengths; its extra field can
    // differ in length from the directory's, so both are read here.
    size_t data = e.localOffset + 30 + U16(zip, e.localOffset + 26) + U16(zip, e.localOffset + 28);
    if (e.method == 0) return zip.substr(data, e.size);
    std::string out(e.size, '\0');
    z_stream z{};
    // Negative window bits select raw deflate, as zip data carries no zlib header.
    inflateInit2(&z, -MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(zip.data() + data);
    z.avail_in = e.compressed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = e.size;
    int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("cannot inflate " + name);
    return out;
  }
  throw std::runtime_error("no entry " + name);
}

XlsxSheet ReadXlsxSheet(const std::string& path, int sheet) {
  XlsxSheet out;
  std::vector<std::string> shared;
  std::vector<std::string> names = ZipEntryNames(path);
  // Looked up first because ReadZipEntry throws on a missing entry, and a workbook without shared
  // strings is valid.
  bool hasShared = false;
  for (const std::string& n : names) hasShared = hasShared || n == "xl/sharedStrings.xml";
  if (hasShared) {
    std::string xml = ReadZipEntry(path, "xl/sharedStrings.xml");
    for (const std::string& si : Elements(xml, "si")) shared.push_back(TextsIn(si, 0, si.size()));
  }
  std::string xml = ReadZipEntry(path, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
  for (const std::string& c : Elements(xml, "c")) {
    std::string open = c.substr(0, c.find('>'));
    XlsxCell cell;
    cell.type = Attr(open, "t");
    if (cell.type.empty()) cell.type = "n";
    std::string s = Attr(open, "s");
    cell.style = s.empty() ? 0 : std::stoi(s);
    if (cell.type == "inlineStr") {
      cell.text = TextsIn(c, 0, c.size());
    } else {
      size_t v = c.find("<v>");
      if (v != std::string::npos) cell.text = Unescape(c.substr(v + 3, c.find("</v>") - v - 3));
      // Here the value is a 0-based index into the shared strings; at() throws when it is out of
      // range.
      if (cell.type == "s") cell.text = shared.at(static_cast<size_t>(std::stoi(cell.text)));
    }
    out.cells[Attr(open, "r")] = cell;
  }
  for (const std::string& col : Elements(xml, "col")) {
    for (int i = std::stoi(Attr(col, "min")); i <= std::stoi(Attr(col, "max")); ++i) {
      out.columnWidths[i] = std::stod(Attr(col, "width"));
    }
  }
  std::string styles = ReadZipEntry(path, "xl/styles.xml");
  std::map<std::string, std::string> numFmts;
  for (const std::string& f : Elements(styles, "numFmt"))
    numFmts[Attr(f, "numFmtId")] = Unescape(Attr(f, "formatCode"));
  std::vector<std::string> fonts = Elements(styles, "font");
  std::vector<std::string> fills = Elements(styles, "fill");
  // Only cellXfs counts: cellStyleXfs holds xf elements too, and including them would shift the
  // indexes that cells refer to.
  size_t xfs = styles.find("<cellXfs");
  for (const std::string& xf :
       Elements(styles.substr(xfs, styles.find("</cellXfs>") - xfs), "xf")) {
    XlsxStyle st;
    const std::string& font = fonts.at(static_cast<size_t>(std::stoi(Attr(xf, "fontId"))));
    st.bold = font.find("<b/>") != std::string::npos;
    const std::string& fill = fills.at(static_cast<size_t>(std::stoi(Attr(xf, "fillId"))));
    size_t fg = fill.find("<fgColor");
    if (fg != std::string::npos) st.fillRgb = Attr(fill.substr(fg, fill.find('>', fg) - fg), "rgb");
    std::string id = Attr(xf, "numFmtId");
    if (numFmts.count(id)) st.numberFormat = numFmts[id];
    // Format 2 is built in and has no numFmt element of its own; other ids without one leave the
    // format empty.
    if (id == "2") st.numberFormat = "0.00";
    out.styles.push_back(st);
  }
  return out;
}

XlsxSheet TakeShownWorkbook(const std::string& path) {
  XlsxSheet sheet = ReadXlsxSheet(path);
  std::filesystem::remove(path);
  return sheet;
}

}  // namespace host_test
