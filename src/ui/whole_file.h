// The files the program writes for people to read (printouts, exported
// data and workbooks, pictures, pages, messages): each is whole or not
// there, and a failure says which file and why.
//
// - A file is written under a temporary name beside its place,
//   ".<name>.palveron-<number>-<tag>.part", where <number> is the file's own
//   inode number: made by its writer, and locked by it (jet::LockWhileWriting)
//   before it has that name and for as long as the writer lives. Every write
//   is checked.
// - Once complete it is flushed to the disk, checked (its size, and its
//   format's own end when a library wrote it), given its mode and renamed
//   into place; then the folder is flushed. A new file has the mode any new
//   file of this user gets (umask, the folder's default ACL); a replaced file
//   keeps its own mode, and its owner and group where this user may give
//   them.
// - Anything that fails leaves the place as it was and removes the
//   temporary file.
// - A writer killed part-way leaves its temporary file, unlocked: the next
//   writer into that folder removes it when it can list the folder's files
//   and the file's lock can be taken. A file is taken for a left-over only
//   when its name has that form and the number it gives is the file's own:
//   the temporary file of a writer that lives, in another process or on
//   another workstation, is never touched, nor is any other file (a user's
//   file of a look-alike name, a copy of a temporary file, another
//   program's, one of an earlier version of this program). On a file
//   system that cannot make a file without a name, a writer killed in the
//   few calls between making its file and giving it its numbered name
//   leaves one named without a number, which stays.
#pragma once

#include <sys/types.h>

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "vb/error.h"

namespace ui {

// How far a complete file is flushed before it takes its place.
enum class Durability {
  // To the disk, and its folder after the rename: a file kept for the user.
  Durable,
  // As far as the file system tells of a write it refuses late (a network
  // file system's, when the file is closed): a file the program writes
  // afresh for each use (the page it shows or prints), which outlives no
  // crash.
  Transient,
};

class WholeFile {
 public:
  // The names a new file may take: the first of names(1), names(2), ...
  // that no file has when it is complete.
  using Names = std::function<std::string(int n)>;
  // Whether what another writer (a library writing by name) put into the
  // temporary file, open on `fd` and `size` bytes long, is complete.
  using Check = std::function<bool(int fd, off_t size)>;

  // A file at `path`, in place of the one there (a link is followed to the
  // file it names). A file there that this user may not write is refused.
  static WholeFile Replacing(std::string path, Durability durability = Durability::Durable);
  // A new file, never in place of another.
  static WholeFile New(Names names, Durability durability = Durability::Durable);

  WholeFile(WholeFile&& other) noexcept;
  WholeFile& operator=(WholeFile&& other) = delete;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // Discards the file unless it was committed.
  ~WholeFile();

  // No failure so far.
  bool Ok() const { return error_ == 0; }
  // Where the file goes: for a new file, the first name until it is
  // committed, then the name it took.
  const std::string& Path() const { return path_; }
  // Where a library that writes a file by its name writes it: empty when
  // none could be made.
  const std::string& TemporaryPath() const { return temp_; }

  // Appends `bytes`; false (and nothing more is written) once a write fails.
  bool Write(std::string_view bytes);
  // Puts the complete file in place: one written by Write when it holds
  // every byte written; one a library wrote at TemporaryPath when
  // `complete` agrees. False when anything failed (the file is discarded
  // then).
  bool Commit(const Check& complete = {});
  // Removes the temporary file; the place stays as it was.
  void Discard();

  // Why it failed: "Cannot save "<path>": there is not enough space on the
  // disk." and the like.
  std::string Problem() const;
  // The same as a run-time error: 61 (disk full), 70 (permission denied),
  // 76 (path not found) or 75 (path/file access error).
  vb::Error Error(std::string source = {}) const;
  // The system's error number of the failure (EIO when the file turned out
  // incomplete for no reason the system gave).
  int ErrorNumber() const { return error_; }

  // For tests: fails every write after the first `bytes` of each file with
  // `error` (0 again: no more failures).
  static void FailWritesAfter(off_t bytes, int error);
  // For tests: makes each temporary file under a name first, as where a
  // file cannot be made without one (a network file system).
  static void MakeTemporaryFilesNamed(bool named);

 private:
  WholeFile(std::string path, Names names, Durability durability);
  void Open();
  void Fail(int error);
  bool PutInPlace(const Check& complete);

  std::string path_, temp_, folder_;
  Names names_;
  Durability durability_ = Durability::Durable;
  int fd_ = -1;
  int error_ = 0;
  off_t written_ = 0;
  bool done_ = false;
};

// A WholeFile written as a stream, through a buffer of its own. A write
// that fails sets the stream's badbit, and nothing more is written.
class WholeFileStream : public std::ostream {
 public:
  explicit WholeFileStream(WholeFile file);
  ~WholeFileStream() override;

  const WholeFile& File() const { return buffer_.file; }
  // Writes what is buffered and puts the file in place: false when
  // anything failed.
  bool Commit();
  vb::Error Error(std::string source = {}) const { return buffer_.file.Error(std::move(source)); }

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(WholeFile f);
    int_type overflow(int_type c) override;
    int sync() override;
    bool Flush();
    WholeFile file;
    std::string bytes;
  };
  Buffer buffer_;
};

// Why writing a file failed with the system's error number `error`, as
// the problems above say it: "there is not enough space on the disk".
std::string FileErrorReason(int error);

// Removes from `folder` the temporary files that writers killed part-way
// left there: those named as a WholeFile names them, whose number is their
// own and whose lock nobody holds. A folder this user may not list keeps
// them. Answers how many it removed.
int RemoveLeftOverFiles(const std::string& folder);

}  // namespace ui
