// ZIP archives read back a slice at a time: see zip_reader.h.
#include "host/zip_reader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

namespace host {
namespace {

constexpr uint32_t kZipLocalHeader = 0x04034b50;
constexpr uint32_t kZipDirectoryEntry = 0x02014b50;
constexpr uint32_t kZipEndRecord = 0x06054b50;
constexpr size_t kZipLocalSize = 30;
constexpr size_t kZipEntrySize = 46;
constexpr size_t kZipEndSize = 22;
constexpr size_t kZipSlice = 256 * 1024;

uint32_t Le16(std::string_view s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8;
}
uint32_t Le32(std::string_view s, size_t at) {
  return Le16(s, at) | Le16(s, at + 2) << 16;
}

// Inflated bytes, or stored ones, counted and summed on their way.
struct MemberSum {
  uint64_t bytes = 0;
  uLong crc = crc32(0, nullptr, 0);
  void Add(std::string_view slice) {
    bytes += slice.size();
    // crc32 takes at most 4 GB a call; slices are far smaller.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(slice.data()), static_cast<uInt>(slice.size()));
  }
};

}  // namespace

ZipReader::ZipReader(int fd, off_t size)
    : fd_(fd), size_(size < 0 ? 0 : static_cast<uint64_t>(size)) {
  ReadDirectory();
  if (!fault_.empty()) members_.clear();
}

bool ZipReader::ReadAt(uint64_t at, size_t n, std::string& into) const {
  into.resize(n);
  if (at > size_ || n > size_ - at) return false;
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, into.data() + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

void ZipReader::ReadDirectory() {
  // The end record: the last 22 bytes and a comment, which names its own
  // length.
  std::string tail;
  const uint64_t tailAt = size_ > kZipEndSize + 0xFFFF ? size_ - kZipEndSize - 0xFFFF : 0;
  if (size_ < kZipEndSize || !ReadAt(tailAt, static_cast<size_t>(size_ - tailAt), tail)) {
    fault_ = "the archive is cut short";
    return;
  }
  size_t end = std::string_view::npos;
  for (size_t at = tail.size() - kZipEndSize + 1; at-- > 0;) {
    if (Le32(tail, at) == kZipEndRecord && at + kZipEndSize + Le16(tail, at + 20) == tail.size()) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) {
    fault_ = "the archive has no end record";
    return;
  }
  const std::string_view record = std::string_view(tail).substr(end);
  const uint32_t count = Le16(record, 10);
  const uint64_t directorySize = Le32(record, 12);
  const uint64_t directoryAt = Le32(record, 16);
  const uint64_t endAt = tailAt + end;
  if (Le16(record, 4) != 0 || Le16(record, 6) != 0 || Le16(record, 8) != count ||
      directoryAt + directorySize != endAt) {
    fault_ = "the archive's directory is not where its end record says";
    return;
  }
  std::string directory;
  if (!ReadAt(directoryAt, static_cast<size_t>(directorySize), directory)) {
    fault_ = "the archive's directory cannot be read";
    return;
  }
  size_t at = 0;
  std::string header;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kZipEntrySize > directory.size() || Le32(directory, at) != kZipDirectoryEntry) {
      fault_ = "the archive's directory is damaged";
      return;
    }
    const std::string_view entry = std::string_view(directory).substr(at);
    const size_t nameLength = Le16(entry, 28);
    const size_t entryLength = kZipEntrySize + nameLength + Le16(entry, 30) + Le16(entry, 32);
    if (at + entryLength > directory.size()) {
      fault_ = "the archive's directory is damaged";
      return;
    }
    ZipMember m;
    m.name = std::string(entry.substr(kZipEntrySize, nameLength));
    const uint32_t flags = Le16(entry, 8);
    m.method = static_cast<uint16_t>(Le16(entry, 10));
    m.crc = Le32(entry, 16);
    m.packed = Le32(entry, 20);
    m.size = Le32(entry, 24);
    const uint64_t local = Le32(entry, 42);
    at += entryLength;
    if ((flags & 1) || (m.method != 0 && m.method != 8) || m.packed == 0xFFFFFFFF ||
        m.size == 0xFFFFFFFF || local == 0xFFFFFFFF || Le16(entry, 34) != 0) {
      fault_ = m.name + " is stored in a way a workbook is not";
      return;
    }
    // The member's own header names it alike, and gives the same sizes
    // unless they follow its bytes.
    if (!ReadAt(local, kZipLocalSize, header) || Le32(header, 0) != kZipLocalHeader) {
      fault_ = m.name + " is not where the archive's directory says";
      return;
    }
    const uint32_t localFlags = Le16(header, 6);
    const size_t localName = Le16(header, 26);
    const size_t localExtra = Le16(header, 28);
    std::string name;
    if (Le16(header, 8) != m.method || localName != nameLength ||
        !ReadAt(local + kZipLocalSize, localName, name) || name != m.name ||
        (!(localFlags & 8) && (Le32(header, 14) != m.crc || Le32(header, 18) != m.packed ||
                               Le32(header, 22) != m.size))) {
      fault_ = m.name + " does not match the archive's directory";
      return;
    }
    m.headerAt = local;
    m.dataAt = local + kZipLocalSize + localName + localExtra;
    if (m.dataAt + m.packed > directoryAt) {
      fault_ = m.name + " runs into the archive's directory";
      return;
    }
    members_.push_back(std::move(m));
  }
  if (at != directory.size()) {
    fault_ = "the archive's directory is damaged";
    return;
  }
  // No member's bytes run into the next one's header.
  std::vector<const ZipMember*> byPlace;
  for (const ZipMember& m : members_) byPlace.push_back(&m);
  std::sort(byPlace.begin(), byPlace.end(),
            [](const ZipMember* a, const ZipMember* b) { return a->headerAt < b->headerAt; });
  for (size_t i = 1; i < byPlace.size(); ++i) {
    const ZipMember& before = *byPlace[i - 1];
    if (before.dataAt + before.packed > byPlace[i]->headerAt) {
      fault_ = before.name + " overlaps " + byPlace[i]->name;
      return;
    }
  }
}

const ZipMember* ZipReader::Find(std::string_view name) const {
  for (const ZipMember& m : members_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

std::string ZipReader::Read(const ZipMember& member,
                            const std::function<bool(std::string_view slice)>& take) const {
  std::string in;
  MemberSum sum;
  uint64_t at = member.dataAt;
  const uint64_t end = member.dataAt + member.packed;
  const std::string damaged = member.name + " is damaged";
  if (member.method == 0) {
    while (at < end) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kZipSlice, end - at));
      if (!ReadAt(at, n, in)) return damaged;
      at += n;
      sum.Add(in);
      if (!take(in)) return std::string(kStopped);
    }
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return member.name + " cannot be inflated";
    struct End {
      z_stream& z;
      ~End() { inflateEnd(&z); }
    } endInflate{z};
    std::string out(kZipSlice, '\0');
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      if (z.avail_in == 0) {
        if (at >= end) return damaged;  // its stream ends later than its bytes do
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kZipSlice, end - at));
        if (!ReadAt(at, n, in)) return damaged;
        at += n;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      rc = inflate(&z, Z_NO_FLUSH);
      if (rc != Z_OK && rc != Z_STREAM_END) return damaged;
      const std::string_view slice(out.data(), out.size() - z.avail_out);
      sum.Add(slice);
      if (sum.bytes > member.size) return damaged;
      if (!slice.empty() && !take(slice)) return std::string(kStopped);
    }
    if (z.avail_in != 0 || at != end) return damaged;  // bytes after its stream's end
  }
  if (sum.bytes != member.size) return damaged;
  if (sum.crc != member.crc) return member.name + " fails its CRC check";
  return {};
}

}  // namespace host
