// Whole files for the user: a temporary file beside the place, locked while
// its writer lives, renamed into place once complete. See whole_file.h.
#include "ui/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "jet/safe_files.h"

namespace ui {

namespace {

// A temporary file is named ".<name>.palveron-<inode>-<tag>.part": the
// program's own mark, the number of the file it names (in hexadecimal) and a
// random tag. A file is taken for one only when it has that very number, so
// no file of a user or another program is ever taken for one, nor a copy of
// one. Where a file cannot be made without a name (a network file system),
// it is made as ".<name>.palveron-new-<tag>.part" first, which names no
// number, and renamed once its lock is taken.
constexpr std::string_view kMark = ".palveron-";
constexpr std::string_view kUnnumbered = "new-";
constexpr std::string_view kPartEnd = ".part";
constexpr size_t kTagChars = 6;
constexpr size_t kNumberChars = 16;
// Room in a file name for the temporary name's marks around the name.
constexpr size_t kNameRoom =
    NAME_MAX - 1 - kMark.size() - kNumberChars - 1 - kTagChars - kPartEnd.size();

std::atomic<off_t> gFailAfter{-1};
std::atomic<int> gFailWith{0};
std::atomic<bool> gNamedFirst{false};

bool IsTagChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Hex(unsigned long long n) {
  char text[kNumberChars];
  const auto end = std::to_chars(text, text + sizeof text, n, 16).ptr;
  return std::string(text, end);
}

// The number of the file that a temporary file's name gives; 0 for a name
// that is not one.
ino_t NumberNamed(std::string_view name) {
  if (name.empty() || name.front() != '.' || !name.ends_with(kPartEnd)) return 0;
  name.remove_suffix(kPartEnd.size());
  if (name.size() < kTagChars + 1) return 0;
  for (const char c : name.substr(name.size() - kTagChars)) {
    if (!IsTagChar(c)) return 0;
  }
  name.remove_suffix(kTagChars);
  if (!name.ends_with('-')) return 0;
  name.remove_suffix(1);
  const size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view number = name.substr(mark + kMark.size());
  unsigned long long n = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), n, 16);
  // Written as Hex writes it, and nothing else.
  if (error != std::errc() || end != number.data() + number.size() || Hex(n) != number) return 0;
  return static_cast<ino_t>(n);
}

std::string RandomTag() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string tag;
  for (size_t i = 0; i < kTagChars; ++i) tag += kChars[random() % (sizeof kChars - 1)];
  return tag;
}

// Gives the file open on `fd`, which has no name yet, the name `path`.
bool LinkUnnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // Without /proc (this needs the right to open any file by its number).
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

// The name cut to `room` bytes, never inside a UTF-8 character.
std::string CutName(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Why a file that another writer wrote came out incomplete, when the system
// did not say: a disk with hardly any room left, or a file at this
// process's limit of size.
int LikelyCause(int fd, off_t size) {
  struct statvfs fs {};
  if (::fstatvfs(fd, &fs) == 0) {
    const unsigned long long blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
    if (blocks * fs.f_frsize < 1024ULL * 1024) return ENOSPC;
  }
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(size) + 64 * 1024 >= limit.rlim_cur)
    return EFBIG;
  return EIO;
}

// Gives the file open on `fd` the access of `old`, the file it replaces:
// its owner and group where this user may give them (a group that cannot
// be kept gets no access: its members need not be the old group's), then
// its permission bits.
void KeepAccessOf(int fd, const struct stat& old) {
  struct stat mine {};
  if (::fstat(fd, &mine) != 0) return;
  mode_t mode = old.st_mode & 07777;
  if (mine.st_uid != old.st_uid && ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0)
    mode &= 0777;  // no set-id bit of another's file for this user's
  if (mine.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    mode &= ~mode_t{02070};
  ::fchmod(fd, mode);
}

// Gives the file `temp` the name `path`, which no file may have: 0, or the
// error (EEXIST when a file has it).
int PlaceNew(const std::string& temp, const std::string& path) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without it: a second name, then the first one goes.
  if (::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Nor links: the name is taken by making a file there, which the file
  // then replaces.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    return error;
  }
  return 0;
}

// The name of the temporary file open on `fd`: `stem`<number>-<tag>.part;
// empty when the file cannot be looked at.
std::string NumberedName(int fd, const std::string& stem, const std::string& tag) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return stem + Hex(st.st_ino) + "-" + tag + std::string(kPartEnd);
}

// A new temporary file for files named `stem`<number>-<tag>.part, locked
// by its writer before it has that name, so that no clean-up takes it for a
// left-over (where such locks do not exist, no clean-up removes it either):
// its descriptor, and its name in `temp`; -1 with errno set when none can be
// made. It gets the permissions any new file of this user gets (umask,
// default ACL).
int MakeTemporary(const std::string& folder, const std::string& stem, std::string& temp) {
  const std::string tag = RandomTag();
  // Made without a name, it leaves nothing when its writer is killed before
  // it has one.
  int fd = gNamedFirst ? -1 : ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
  if (fd >= 0) {
    jet::LockWhileWriting(fd);
    temp = NumberedName(fd, stem, tag);
    const bool named = !temp.empty() && LinkUnnamed(fd, temp);
    const int error = errno;
    if (named) return fd;
    ::close(fd);
    if (error == EEXIST) {
      errno = EEXIST;
      return -1;
    }
  }
  // A file system without such files: one made under a name that gives no
  // number, renamed once it is locked.
  const std::string made = stem + std::string(kUnnumbered) + tag + std::string(kPartEnd);
  fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  jet::LockWhileWriting(fd);
  temp = NumberedName(fd, stem, tag);
  const int error = temp.empty() ? errno : PlaceNew(made, temp);
  if (error == 0) return fd;
  ::unlink(made.c_str());
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

std::string FileErrorReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "there is not enough space on the disk";
    case EFBIG:
      return "the file is larger than may be written there";
    case EACCES:
    case EPERM:
      return "you have no permission to write there";
    case EROFS:
      return "the disk is read-only";
    case ENOENT:
    case ENOTDIR:
      return "the folder does not exist";
    case EISDIR:
      return "a folder has that name";
    case EINVAL:
      return "that is no file";
    case EIO:
      return "the file could not be written whole";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

int RemoveLeftOverFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::pair<std::string, ino_t>> found;
  while (const dirent* e = ::readdir(dir)) {
    if (const ino_t number = NumberNamed(e->d_name))
      found.emplace_back(folder + "/" + e->d_name, number);
  }
  ::closedir(dir);
  int removed = 0;
  for (const auto& [path, number] : found) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    // The very file its name numbers; locked, it is no writer's any more,
    // and none takes it meanwhile; it may have been renamed into place (and
    // another file made under its name) since it was found.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == number &&
        jet::LockLeftOver(fd) && jet::StillNamed(fd, path) && ::unlink(path.c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

WholeFile::WholeFile(std::string path, Names names, Durability durability)
    : path_(std::move(path)), names_(std::move(names)), durability_(durability) {
  Open();
}

WholeFile WholeFile::Replacing(std::string path, Durability durability) {
  return WholeFile(std::move(path), {}, durability);
}

WholeFile WholeFile::New(Names names, Durability durability) {
  std::string first = names(1);
  return WholeFile(std::move(first), std::move(names), durability);
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : path_(std::move(other.path_)),
      temp_(std::move(other.temp_)),
      folder_(std::move(other.folder_)),
      names_(std::move(other.names_)),
      durability_(other.durability_),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      written_(other.written_),
      done_(std::exchange(other.done_, true)) {}

WholeFile::~WholeFile() {
  Discard();
}

void WholeFile::Open() {
  if (!names_) {
    // Written where a link points, so that the link stays.
    if (char* real = ::realpath(path_.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
      if (!S_ISREG(st.st_mode)) return Fail(EINVAL);
      if (::access(path_.c_str(), W_OK) != 0) return Fail(errno);
    }
  }
  folder_ = jet::FolderOf(path_);
  RemoveLeftOverFiles(folder_);
  const std::string stem =
      folder_ + "/." + CutName(jet::NameOf(path_), kNameRoom) + std::string(kMark);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp;
    const int fd = MakeTemporary(folder_, stem, temp);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = std::move(temp);
      return;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  Fail(EEXIST);
}

void WholeFile::Fail(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
}

bool WholeFile::Write(std::string_view bytes) {
  if (!Ok() || done_ || fd_ < 0) return false;
  const off_t failAfter = gFailAfter.load();
  if (failAfter >= 0 && written_ + static_cast<off_t>(bytes.size()) > failAfter) {
    const size_t room = written_ < failAfter ? static_cast<size_t>(failAfter - written_) : 0;
    if (jet::WriteAllBytes(fd_, bytes.substr(0, room))) written_ += static_cast<off_t>(room);
    Fail(gFailWith.load());
    return false;
  }
  if (!jet::WriteAllBytes(fd_, bytes)) {
    Fail(errno);
    return false;
  }
  written_ += static_cast<off_t>(bytes.size());
  return true;
}

bool WholeFile::Commit(const Check& complete) {
  if (done_) return false;
  if (Ok() && fd_ >= 0 && PutInPlace(complete)) {
    done_ = true;
    ::close(fd_);  // the lock goes with it, the file being in place
    fd_ = -1;
    return true;
  }
  Discard();
  return false;
}

bool WholeFile::PutInPlace(const Check& complete) {
  // The flush tells of writes that the disk refuses only now (a network
  // file system, a disk that allocates late); so does closing a copy of
  // the descriptor, without waiting for the disk, on a file system that
  // writes out on close.
  const bool durable = durability_ == Durability::Durable;
  struct stat st {};
  if ((durable ? ::fsync(fd_) : ::close(::dup(fd_))) != 0 || ::fstat(fd_, &st) != 0) {
    Fail(errno);
    return false;
  }
  // Written here, every byte is in it; written by another, the end its
  // format has is.
  if (complete ? !complete(fd_, st.st_size) : st.st_size != written_) {
    Fail(LikelyCause(fd_, st.st_size));
    return false;
  }
  if (!names_) {
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) KeepAccessOf(fd_, old);
    // A reader finds the old file or the new one, never part of one.
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
      Fail(errno);
      return false;
    }
  } else {
    for (int n = 1;; ++n) {
      if (n > 1) path_ = names_(n);
      const int error = PlaceNew(temp_, path_);
      if (error == 0) break;
      if (error != EEXIST || n >= 10000) {
        Fail(error);
        return false;
      }
    }
  }
  if (durable) SyncFolder(folder_);
  return true;
}

void WholeFile::Discard() {
  if (done_) return;
  done_ = true;
  if (fd_ >= 0) {
    // Still locked: no clean-up has taken it, so the name is this file's.
    ::unlink(temp_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
}

std::string WholeFile::Problem() const {
  return "Cannot save \"" + path_ + "\": " + FileErrorReason(error_) + ".";
}

vb::Error WholeFile::Error(std::string source) const {
  long number = 75;
  switch (error_) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      number = 61;
      break;
    case EACCES:
    case EPERM:
    case EROFS:
      number = 70;
      break;
    case ENOENT:
    case ENOTDIR:
      number = 76;
      break;
    default:
      break;
  }
  return vb::Error(number, Problem(), std::move(source));
}

void WholeFile::FailWritesAfter(off_t bytes, int error) {
  gFailWith.store(error);
  gFailAfter.store(error ? bytes : -1);
}

void WholeFile::MakeTemporaryFilesNamed(bool named) {
  gNamedFirst.store(named);
}

namespace {
constexpr size_t kStreamBuffer = 64 * 1024;
}  // namespace

WholeFileStream::Buffer::Buffer(WholeFile f) : file(std::move(f)), bytes(kStreamBuffer, '\0') {
  setp(bytes.data(), bytes.data() + bytes.size());
}

bool WholeFileStream::Buffer::Flush() {
  const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(bytes.data(), bytes.data() + bytes.size());
  return pending.empty() ? file.Ok() : file.Write(pending);
}

WholeFileStream::Buffer::int_type WholeFileStream::Buffer::overflow(int_type c) {
  if (!Flush()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int WholeFileStream::Buffer::sync() {
  return Flush() ? 0 : -1;
}

WholeFileStream::WholeFileStream(WholeFile file) : std::ostream(nullptr), buffer_(std::move(file)) {
  rdbuf(&buffer_);
  if (!buffer_.file.Ok()) setstate(std::ios::badbit);
}

WholeFileStream::~WholeFileStream() = default;

bool WholeFileStream::Commit() {
  flush();
  return buffer_.Flush() && buffer_.file.Commit();
}

}  // namespace ui
