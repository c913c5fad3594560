// The sweep of the super-journals that SQLite leaves beside the databases
// when a process dies during a commit to several files.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "jet/path.h"
#include "jet/safe_files.h"

namespace jet {
namespace {

// A super-journal younger than this may belong to a commit still running.
constexpr time_t kSuperJournalAgeSeconds = 60;
constexpr off_t kSuperJournalMaxSize = 1 << 20;

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsHex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A super-journal's name: the database's name, "-mj" and eight or nine hex
// digits.
bool IsSuperJournalName(std::string_view name) {
  const size_t mj = name.rfind("-mj");
  if (mj == std::string_view::npos || mj == 0) return false;
  const std::string_view digits = name.substr(mj + 3);
  return (digits.size() == 8 || digits.size() == 9) && IsHex(digits);
}

// The super-journal that the journal at `path` names in its closing record
// (its file name alone), or "" when it names none.
std::string SuperJournalNamedBy(const std::string& path) {
  static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string name;
  struct stat st {};
  unsigned char tail[16];
  if (::fstat(fd, &st) == 0 && st.st_size >= 16 &&
      ::pread(fd, tail, sizeof tail, st.st_size - 16) == 16 &&
      std::equal(kMagic, kMagic + 8, tail + 8)) {
    const uint32_t length = uint32_t(tail[0]) << 24 | uint32_t(tail[1]) << 16 |
                            uint32_t(tail[2]) << 8 | uint32_t(tail[3]);
    if (length > 0 && length <= 4096 && length <= st.st_size - 16) {
      name.resize(length);
      if (::pread(fd, name.data(), length, st.st_size - 16 - length) != off_t(length)) name.clear();
    }
  }
  ::close(fd);
  return FileNameOf(name);
}

// Whether a journal that the super-journal at `path` lists still names it.
// A commit to several files lists the journals first, has each journal name
// the super-journal before any database is written, and deletes the
// super-journal last; while a journal names it, the super-journal decides
// whether that journal is rolled back.
bool NamedByAJournal(const std::string& path, off_t size) {
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) return true;
  std::string text(static_cast<size_t>(size), '\0');
  const size_t n = std::fread(text.data(), 1, text.size(), f);
  std::fclose(f);
  text.resize(n);
  const std::string self = FileNameOf(path);
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\0', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && SuperJournalNamedBy(text.substr(start, end - start)) == self) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

int RemoveOrphanSuperJournals(std::string_view folder) {
  const auto found = FindPath(folder);
  if (!found) return 0;
  DIR* dir = ::opendir(found->c_str());
  if (!dir) return 0;
  std::vector<std::string> candidates;
  while (const dirent* e = ::readdir(dir)) {
    if (IsSuperJournalName(e->d_name)) candidates.push_back(*found + "/" + e->d_name);
  }
  ::closedir(dir);
  int removed = 0;
  const time_t now = std::time(nullptr);
  for (const std::string& path : candidates) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < kSuperJournalAgeSeconds || st.st_size > kSuperJournalMaxSize) continue;
    if (NamedByAJournal(path, st.st_size)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace jet
