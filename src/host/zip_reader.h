// A reader of ZIP archives, as far as a finished workbook needs reading
// back before it is kept: the archive's directory against each member's
// own header, and each member's bytes inflated a slice at a time, with
// their number and CRC-32 checked against the directory.
//
// It reads through a file descriptor with pread and holds a slice of a
// member at a time, so that an archive of gigabytes costs the memory of a
// few slices. It takes what a workbook writer writes: members stored or
// deflated, sizes and places past 4 GB in the large-archive (ZIP64)
// records, no encryption, no spanning; anything else is a fault, as is a directory that does not
// lie between the members and the archive's end record, or members that overlap.
//
//   host::ZipReader zip(fd, size);
//   if (!zip.Fault().empty()) ... not a whole archive ...
//   for (const host::ZipMember& m : zip.Members())
//     std::string why = zip.Read(m, [&](std::string_view slice) { ...; return true; });
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct ZipMember {
  std::string name;
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint32_t crc = 0;
  uint64_t packed = 0;    // bytes in the archive
  uint64_t size = 0;      // bytes once inflated
  uint64_t headerAt = 0;  // where its own header begins in the archive
  uint64_t dataAt = 0;    // where its bytes begin
};

class ZipReader {
 public:
  // Reads the directory of the `size` bytes of the archive open on `fd`.
  ZipReader(int fd, off_t size);

  // Why the archive is not whole ("" when its directory and the members'
  // headers agree).
  const std::string& Fault() const { return fault_; }
  // In the directory's order; empty when there is a fault.
  const std::vector<ZipMember>& Members() const { return members_; }
  // The member named `name`, or nullptr.
  const ZipMember* Find(std::string_view name) const;

  // Hands the bytes of `member` to `take` a slice at a time, in order.
  // Answers "" when every byte came and they agree with the directory's
  // size and CRC-32, else why not (naming the member); kStopped when
  // `take` answered false.
  std::string Read(const ZipMember& member,
                   const std::function<bool(std::string_view slice)>& take) const;
  static constexpr std::string_view kStopped = "stopped";
  // How the fault of a member of 4 GB or more ends when its archive was
  // not written in the large form.
  static constexpr std::string_view kTooLarge =
      " holds 4 GB or more, which the archive's ordinary form cannot hold";

 private:
  bool ReadAt(uint64_t at, size_t n, std::string& into) const;
  void ReadDirectory();

  int fd_;
  uint64_t size_;
  std::string fault_;
  std::vector<ZipMember> members_;
};

}  // namespace host
