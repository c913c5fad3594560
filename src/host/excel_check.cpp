// A finished workbook read back part by part: see excel_check.h. What it
// costs beside the save is measured by bench/workbook_export_bench.cpp.
#include "host/excel_check.h"

#include <string.h>

#include <algorithm>
#include <string_view>

#include "host/zip_reader.h"
#include "vb/format.h"
#include "vb/variant.h"

namespace host::excel {
namespace {

bool IsXmlBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The name of the root element of the XML text that begins with `head`
// ("" when `head` does not reach it): after a byte-order mark, the
// declaration, comments and a document type.
std::string XmlRootName(std::string_view head) {
  size_t at = head.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (;;) {
    while (at < head.size() && IsXmlBlank(head[at])) ++at;
    if (at >= head.size() || head[at] != '<') return "";
    const std::string_view rest = head.substr(at);
    const std::string_view close = rest.starts_with("<?")     ? "?>"
                                   : rest.starts_with("<!--") ? "-->"
                                   : rest.starts_with("<!")   ? ">"
                                                              : "";
    if (close.empty()) break;
    const size_t end = rest.find(close);
    if (end == std::string_view::npos) return "";
    at += end + close.size();
  }
  const size_t from = at + 1;
  size_t end = from;
  while (end < head.size() && !IsXmlBlank(head[end]) && head[end] != '>' && head[end] != '/') ++end;
  if (end == from || end >= head.size()) return "";
  return std::string(head.substr(from, end - from));
}

// An XML part as it streams by: its first bytes, its last ones, and, for
// a sheet, the row elements ("<row " or "<row>", "<row/>") it holds.
class XmlPart {
 public:
  explicit XmlPart(bool countRows) : countRows_(countRows) {}

  void Add(std::string_view s) {
    bytes_ += s.size();
    if (head_.size() < kHead) head_.append(s.substr(0, kHead - head_.size()));
    if (countRows_) CountRows(s);
    if (s.size() >= kTail) {
      tail_.assign(s.substr(s.size() - kTail));
    } else {
      tail_.append(s);
      if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
    }
  }

  uint64_t Bytes() const { return bytes_; }
  long Rows() const { return rows_; }
  // Whether it ends with the closing tag of its root element.
  bool Whole() const {
    const std::string root = XmlRootName(head_);
    if (root.empty()) return false;
    std::string_view tail = tail_;
    while (!tail.empty() && IsXmlBlank(tail.back())) tail.remove_suffix(1);
    return tail.ends_with("</" + root + ">");
  }

 private:
  static constexpr size_t kHead = 4096;
  static constexpr size_t kTail = 256;
  static constexpr std::string_view kRow = "<row";

  static bool EndsName(char c) { return c == ' ' || c == '>' || c == '/' || IsXmlBlank(c); }

  // Counts each "<row" and the byte after it once: those that begin in the
  // bytes carried from the last slice first, then those wholly in `s`.
  void CountRows(std::string_view s) {
    const std::string window = carry_ + std::string(s.substr(0, kRow.size() + 1));
    for (size_t p = 0; p < carry_.size() && p + kRow.size() < window.size(); ++p) {
      if (std::string_view(window).substr(p).starts_with(kRow) && EndsName(window[p + kRow.size()]))
        ++rows_;
    }
    const char* at = s.data();
    const char* const end = s.data() + s.size();
    while (at < end) {
      const void* found = ::memmem(at, static_cast<size_t>(end - at), kRow.data(), kRow.size());
      if (!found) break;
      at = static_cast<const char*>(found);
      if (at + kRow.size() >= end) break;  // the next slice tells
      if (EndsName(at[kRow.size()])) ++rows_;
      at += kRow.size();
    }
    carry_ += s.substr(s.size() > kRow.size() ? s.size() - kRow.size() : 0);
    if (carry_.size() > kRow.size()) carry_.erase(0, carry_.size() - kRow.size());
  }

  bool countRows_;
  uint64_t bytes_ = 0;
  long rows_ = 0;
  std::string head_, tail_, carry_;
};

std::string SheetPartName(size_t index) {
  return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml";
}

std::string Grouped(long n) {
  return vb::Format(vb::Variant(static_cast<double>(n)), "#,##0");
}

}  // namespace

WorkbookCheck CheckWorkbookFile(int fd, off_t size, const std::vector<long>& sheetRows,
                                const std::atomic<bool>* stop) {
  WorkbookCheck check;
  const ZipReader zip(fd, size);
  if (!zip.Fault().empty()) {
    check.fault = zip.Fault();
    return check;
  }
  auto partFault = [&check](std::string fault, uint64_t bytes) {
    check.fault = std::move(fault);
    check.inPart = true;
    check.partBytes = bytes;
    return check;
  };
  std::vector<std::string> needed = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                     "xl/_rels/workbook.xml.rels", "xl/styles.xml"};
  for (size_t i = 0; i < sheetRows.size(); ++i) needed.push_back(SheetPartName(i));
  for (const std::string& name : needed) {
    if (!zip.Find(name)) return partFault(name + " is missing", 0);
  }
  auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  for (const ZipMember& member : zip.Members()) {
    if (stopped()) {
      check.stopped = true;
      return check;
    }
    const std::string_view name = member.name;
    const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
    long expected = -1;
    for (size_t i = 0; i < sheetRows.size() && expected < 0; ++i) {
      if (name == SheetPartName(i)) expected = sheetRows[i];
    }
    XmlPart part(expected >= 0);
    const std::string fault = zip.Read(member, [&](std::string_view slice) {
      if (xml) part.Add(slice);
      return !stopped();
    });
    if (fault == ZipReader::kStopped) {
      check.stopped = true;
      return check;
    }
    if (!fault.empty()) {
      check.fault = fault;
      return check;
    }
    if (!xml) continue;
    if (part.Bytes() == 0) return partFault(member.name + " is empty", 0);
    if (!part.Whole()) return partFault(member.name + " is cut short", part.Bytes());
    if (expected >= 0 && part.Rows() != expected) {
      return partFault(member.name + " holds " + Grouped(part.Rows()) + " of the " +
                           Grouped(expected) + " rows written",
                       part.Bytes());
    }
  }
  return check;
}

}  // namespace host::excel
