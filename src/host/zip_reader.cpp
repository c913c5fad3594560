// ZIP archives read back a slice at a time: see zip_reader.h.
#include "host/zip_reader.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

namespace host {
namespace {

// Opens a ZIP archive from its end: the constructor finds the end record, follows it to the
// directory, and checks each entry against the member's own header before the member is listed.
// The first disagreement sets the fault and leaves the list empty. Read then streams one listed
// member through a callback and compares its length and CRC-32 with the directory. File access
// goes through ReadAt, which uses pread and so leaves the descriptor's position alone. The
// descriptor is not closed here and must stay open as long as Read is used.
constexpr uint32_t kZipLocalHeader = 0x04034b50;
constexpr uint32_t kZipDirectoryEntry = 0x02014b50;
constexpr uint32_t kZipEndRecord = 0x06054b50;
constexpr size_t kZipLocalSize = 30;
constexpr size_t kZipEntrySize = 46;
constexpr size_t kZipEndSize = 22;
constexpr size_t kZipSlice = 256 * 1024;
// The large-archive (ZIP64) records: the end record, its locator and the
// field of an entry that holds its sizes and place.
constexpr uint32_t kZip64EndRecord = 0x06064b50;
constexpr uint32_t kZip64Locator = 0x07064b50;
constexpr uint16_t kZip64Extra = 0x0001;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64LocatorSize = 20;
// More than any workbook's list of parts: a directory is read whole.
constexpr uint64_t kLargestDirectory = 64 << 20;

// Puts the bytes together one by one, so neither the machine's byte order nor alignment matters:
// 50 4B gives 0x4B50. The caller must have made sure that the bytes read lie inside the text.
uint32_t Le16(std::string_view s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8;
}
uint32_t Le32(std::string_view s, size_t at) {
  return Le16(s, at) | Le16(s, at + 2) << 16;
}
uint64_t Le64(std::string_view s, size_t at) {
  return Le32(s, at) | static_cast<uint64_t>(Le32(s, at + 4)) << 32;
}

// The data of the field `id` among a header's extra fields, or empty.
std::string_view ExtraField(std::string_view extra, uint16_t id) {
  size_t at = 0;
  // Each field is a two-byte id, a two-byte length and its data. A length that runs past the end
  // stops the search.
  while (at + 4 <= extra.size()) {
    const size_t length = Le16(extra, at + 2);
    if (at + 4 + length > extra.size()) break;
    if (Le16(extra, at) == id) return extra.substr(at + 4, length);
    at += 4 + length;
  }
  return {};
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

// A negative size counts as 0, which ReadDirectory reports as an archive cut short.
ZipReader::ZipReader(int fd, off_t size)
    : fd_(fd), size_(size < 0 ? 0 : static_cast<uint64_t>(size)) {
  ReadDirectory();
  // Members accepted before the fault was found are dropped, so callers never see part of a list.
  if (!fault_.empty()) members_.clear();
}

// Reads exactly n bytes or fails. After a failure `into` may be sized without holding useful data,
// so callers must not use it.
bool ZipReader::ReadAt(uint64_t at, size_t n, std::string& into) const {
  into.resize(n);
  // Compared by subtraction because at + n could wrap around; the first test keeps size_ - at from
  // going below zero.
  if (at > size_ || n > size_ - at) return false;
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, into.data() + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    // Zero means that the file ended before the size given to the constructor.
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

void ZipReader::ReadDirectory() {
  // The end record: the last 22 bytes and a comment, which names its own
  // length.
  std::string tail;
  // A comment has at most 65535 bytes, so the end record starts within the last 65557. An archive
  // of 100000 bytes is read from 34443 on; a smaller one than that reach is read from 0.
  const uint64_t tailAt = size_ > kZipEndSize + 0xFFFF ? size_ - kZipEndSize - 0xFFFF : 0;
  if (size_ < kZipEndSize || !ReadAt(tailAt, static_cast<size_t>(size_ - tailAt), tail)) {
    fault_ = "the archive is cut short";
    return;
  }
  size_t end = std::string_view::npos;
  // Searches backwards, from the last place where a whole record fits down to 0; the decrement
  // inside the test keeps the unsigned index from wrapping. The comment length must reach the end
  // of the file exactly, which passes over most chance signatures inside a comment.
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
  uint64_t count = Le16(record, 10);
  uint64_t directorySize = Le32(record, 12);
  uint64_t directoryAt = Le32(record, 16);
  // Where the directory ends: at the end record, or at the large-archive
  // (ZIP64) end record that its locator, just before the end record, names.
  uint64_t directoryEnd = tailAt + end;
  // Both disk numbers must be 0 and the entries on this disk must equal the total, which rules out
  // an archive split over several files.
  if (Le16(record, 4) != 0 || Le16(record, 6) != 0 || Le16(record, 8) != Le16(record, 10)) {
    fault_ = "the archive's directory is not where its end record says";
    return;
  }
  std::string large;
  if (directoryEnd >= kZip64LocatorSize &&
      ReadAt(directoryEnd - kZip64LocatorSize, kZip64LocatorSize, large) &&
      Le32(large, 0) == kZip64Locator) {
    const uint64_t recordAt = Le64(large, 8);
    // The order of these tests matters, because `large` is used twice: the tests before ReadAt
    // look at the locator, those after it at the end record. That record's size field leaves out
    // its first 12 bytes, so a plain record of 56 bytes says 44, and 12 + 44 must lead exactly to
    // the locator.
    if (Le32(large, 4) != 0 || Le32(large, 16) > 1 ||
        recordAt + kZip64EndSize > directoryEnd - kZip64LocatorSize ||
        !ReadAt(recordAt, kZip64EndSize, large) || Le32(large, 0) != kZip64EndRecord ||
        recordAt + 12 + Le64(large, 4) != directoryEnd - kZip64LocatorSize ||
        Le32(large, 16) != 0 || Le32(large, 20) != 0 || Le64(large, 24) != Le64(large, 32)) {
      fault_ = "the archive's directory is not where its end record says";
      return;
    }
    count = Le64(large, 32);
    directorySize = Le64(large, 40);
    directoryAt = Le64(large, 48);
    directoryEnd = recordAt;
  } else if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryAt == 0xFFFFFFFF) {
    fault_ = "the archive's directory is not where its end record says";
    return;
  }
  // The directory must fill the space up to the end record exactly, with no gap. Its size is
  // limited before the buffer for it is allocated.
  if (directoryAt > directoryEnd || directoryEnd - directoryAt != directorySize ||
      directorySize > kLargestDirectory) {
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
  for (uint64_t i = 0; i < count; ++i) {
    // An entry takes at least 46 bytes, so a count that is too high runs out of directory and ends
    // here.
    if (at + kZipEntrySize > directory.size() || Le32(directory, at) != kZipDirectoryEntry) {
      fault_ = "the archive's directory is damaged";
      return;
    }
    const std::string_view entry = std::string_view(directory).substr(at);
    const size_t nameLength = Le16(entry, 28);
    // The fixed part, the name, the extra fields and the comment: an 11-byte name with neither of
    // the others gives 57.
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
    uint64_t local = Le32(entry, 42);
    // Sizes and places past 4 GB stand in the entry's large-archive field.
    const std::string_view extra = entry.substr(kZipEntrySize + nameLength, Le16(entry, 30));
    const std::string_view wide = ExtraField(extra, kZip64Extra);
    size_t w = 0;
    bool fits = true;
    // The large field holds 8 bytes only for those values that carry the mark, packed without
    // gaps. If just the packed size is marked, it is the first value in the field. The calls below
    // must therefore keep the order size, packed size, place.
    auto widen = [&](uint64_t& value) {
      if (value != 0xFFFFFFFF) return;
      if (w + 8 > wide.size()) {
        fits = false;
        return;
      }
      value = Le64(wide, w);
      w += 8;
    };
    widen(m.size);
    widen(m.packed);
    widen(local);
    at += entryLength;
    // Bit 0 of the flags means encryption, and the field at 34 is the disk on which the member
    // starts.
    if ((flags & 1) || (m.method != 0 && m.method != 8) || !fits || Le16(entry, 34) != 0) {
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
    // The name and the extra fields are read together, so `name` also holds the extra fields that
    // the size check needs. Each test guards the next: the names are compared only after the read
    // succeeded.
    bool same = Le16(header, 8) == m.method && localName == nameLength &&
                ReadAt(local + kZipLocalSize, localName + localExtra, name) &&
                std::string_view(name).substr(0, localName) == m.name;
    // Bit 3 says that the CRC and sizes follow the member's bytes, so the header's own fields are
    // not compared.
    if (same && !(localFlags & 8)) {
      // A large-archive field gives the sizes where the header's own say
      // that they stand there.
      uint64_t packed = Le32(header, 18), unpacked = Le32(header, 22);
      if (packed == 0xFFFFFFFF || unpacked == 0xFFFFFFFF) {
        const std::string_view wideLocal =
            ExtraField(std::string_view(name).substr(localName), kZip64Extra);
        // A member's own header keeps both sizes in this field, the unpacked one first, hence at
        // least 16 bytes.
        if (wideLocal.size() >= 16) {
          unpacked = Le64(wideLocal, 0);
          packed = Le64(wideLocal, 8);
        }
      }
      same = Le32(header, 14) == m.crc && packed == m.packed && unpacked == m.size;
    }
    if (!same) {
      // Written without the large form, a part of 4 GB or more has a
      // header that cannot tell its sizes.
      const bool tooLarge = m.size >= 0xFFFFFFFF || m.packed >= 0xFFFFFFFF;
      fault_ =
          m.name + std::string(tooLarge ? kTooLarge : " does not match the archive's directory");
      return;
    }
    m.headerAt = local;
    // Uses the lengths from the member's own header, since its extra fields may differ in length
    // from the directory's.
    m.dataAt = local + kZipLocalSize + localName + localExtra;
    if (m.dataAt + m.packed > directoryAt) {
      fault_ = m.name + " runs into the archive's directory";
      return;
    }
    members_.push_back(std::move(m));
  }
  // Bytes left after the last entry mean that the count and the directory's size disagree.
  if (at != directory.size()) {
    fault_ = "the archive's directory is damaged";
    return;
  }
  // No member's bytes run into the next one's header.
  std::vector<const ZipMember*> byPlace;
  // The directory need not follow the order of the archive, so the members are sorted by place
  // through pointers. These stay valid because members_ no longer grows.
  for (const ZipMember& m : members_) byPlace.push_back(&m);
  std::sort(byPlace.begin(), byPlace.end(),
            [](const ZipMember* a, const ZipMember* b) { return a->headerAt < b->headerAt; });
  for (size_t i = 1; i < byPlace.size(); ++i) {
    const ZipMember& before = *byPlace[i - 1];
    // Comparing neighbours is enough once they are sorted. Bytes from 100 with a length of 50
    // allow the next header at 150, but not at 149; gaps are accepted.
    if (before.dataAt + before.packed > byPlace[i]->headerAt) {
      fault_ = before.name + " overlaps " + byPlace[i]->name;
      return;
    }
  }
}

// Compares names exactly, including case, and answers the first match in the directory's order.
// The pointer leads into the reader's own list and is good only as long as the reader is.
const ZipMember* ZipReader::Find(std::string_view name) const {
  for (const ZipMember& m : members_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// Slices reach `take` before the size and CRC of the whole are known, so what it gathered counts
// only once the answer is "". The member should come from this reader, whose directory check
// admits only methods 0 and 8; the second branch therefore means deflated.
std::string ZipReader::Read(const ZipMember& member,
                            const std::function<bool(std::string_view slice)>& take) const {
  std::string in;
  MemberSum sum;
  uint64_t at = member.dataAt;
  const uint64_t end = member.dataAt + member.packed;
  const std::string damaged = member.name + " is damaged";
  if (member.method == 0) {
    while (at < end) {
      // 600000 stored bytes arrive as two slices of 262144 and one of 75712.
      const size_t n = static_cast<size_t>(std::min<uint64_t>(kZipSlice, end - at));
      if (!ReadAt(at, n, in)) return damaged;
      at += n;
      sum.Add(in);
      if (!take(in)) return std::string(kStopped);
    }
  } else {
    z_stream z{};
    // Negative window bits select raw deflate data, since a ZIP member has no zlib header or
    // trailer.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return member.name + " cannot be inflated";
    // Releases zlib's state on each way out of this branch, including an exception from `take`.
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
      // Tested before the slice is handed over, so `take` never gets more than the stated size,
      // and a stream that swells far past it is dropped within a slice.
      if (sum.bytes > member.size) return damaged;
      if (!slice.empty() && !take(slice)) return std::string(kStopped);
    }
    if (z.avail_in != 0 || at != end) return damaged;  // bytes after its stream's end
  }
  // For a stored member this also catches a directory whose packed and unpacked sizes differ.
  if (sum.bytes != member.size) return damaged;
  if (sum.crc != member.crc) return member.name + " fails its CRC check";
  return {};
}

}  // namespace host
