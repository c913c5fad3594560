// A worksheet's cells: the rows held in memory and the file the rows a
// writer has moved past go to. Its cost is measured by
// bench/workbook_export_bench.cpp.
#include "host/excel_cells.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "jet/database.h"
#include "ui/whole_file.h"

namespace host::excel {
namespace {

// Holds the single set of limits for the whole program. CurrentLimits reads it anew at each check,
// so a change made through SetLimitsForTests takes effect from the next cell on.
Limits& TheLimits() {
  static Limits limits;
  return limits;
}

// Writes seven bits a byte, lowest first, with the high bit set on each byte but the last. 300
// becomes 0xAC 0x02: 300 & 0x7F is 44, marked with 0x80, then 300 >> 7 is 2. Small columns and
// style numbers so take one byte.
void PutNumber(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

// Undoes PutNumber and moves `at` past the bytes used: 0xAC 0x02 gives 44 + (2 << 7) = 300. At the
// end of the input it stops with what it has, so an empty record body reads as 0 cells.
uint64_t GetNumber(std::string_view in, size_t& at) {
  uint64_t v = 0;
  for (int shift = 0; at < in.size(); shift += 7) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    v |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  return v;
}

// The raw bytes of the double, so a value comes back from the file bit for bit. Only the running
// program reads them, so byte order does not matter.
void PutDouble(std::string& out, double d) {
  char bytes[sizeof d];
  std::memcpy(bytes, &d, sizeof d);
  out.append(bytes, sizeof d);
}

double GetDouble(std::string_view in, size_t& at) {
  double d = 0;
  if (at + sizeof d <= in.size()) std::memcpy(&d, in.data() + at, sizeof d);
  at += sizeof d;
  return d;
}

// The kinds of stored values.
enum Kind : char { kEmpty, kText, kTrue, kFalse, kDate, kNumber };

}  // namespace

const Limits& CurrentLimits() {
  return TheLimits();
}

void SetLimitsForTests(const Limits& limits) {
  TheLimits() = limits;
}

std::string TemporaryFolder() {
  std::error_code error;
  std::string system = std::filesystem::temp_directory_path(error).string();
  // When the system names no usable folder the fallback is /tmp. Trailing slashes are then cut, as
  // callers append "/name", but a lone "/" is kept.
  if (error || system.empty()) system = "/tmp";
  while (system.size() > 1 && system.back() == '/') system.pop_back();
  return system;
}

PrivateFolder::PrivateFolder() {
  std::string name = TemporaryFolder() + "/palveron-" + std::to_string(::geteuid()) + "-XXXXXX";
  if (!::mkdtemp(name.data())) {
    refusal_ = ui::FileErrorReason(errno);
    return;
  }
  path_ = std::move(name);
  // The checks that follow are made on this descriptor and not on the name again, so they speak of
  // the very folder that Remove later empties. O_NOFOLLOW makes the open fail if the name is a
  // link.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
    refusal_ = ui::FileErrorReason(errno);
  } else if (st.st_uid != ::geteuid()) {
    refusal_ = "it belongs to another user";
  } else if (st.st_mode & 077) {
    // Any permission bit for group or others refuses the folder; mode 0700 passes, 0750 does not.
    refusal_ = "other users may enter it";
  }
  if (!refusal_.empty()) {
    // Not the folder made here: nothing in it is this program's to remove.
    if (fd_ >= 0) ::close(fd_);
    // With no descriptor, Remove does nothing, so a refused folder is left as it is.
    fd_ = -1;
    path_.clear();
  }
}

PrivateFolder::~PrivateFolder() {
  Remove();
}

void PrivateFolder::Remove() {
  // A descriptor of -1 means refused or already removed, which lets the destructor follow an
  // explicit Remove. The listing below works on a duplicate because closedir closes the descriptor
  // it was given, while unlinkat still needs fd_.
  if (fd_ < 0) return;
  // What a writer killed part-way left in it (the library's files are
  // made without names it keeps, and the rows' files without any).
  if (DIR* dir = ::fdopendir(::dup(fd_))) {
    while (const struct dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") ::unlinkat(fd_, entry->d_name, 0);
    }
    ::closedir(dir);
  }
  ::rmdir(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

// Equal styles must give equal hashes, so only fields that operator== compares may go in here. The
// small fields are packed into one number before mixing: horizontal 2, vertical 1 and border 3
// give 2 * 64 + 8 + 3 = 139.
size_t CellStyleHash::operator()(const CellStyle& s) const {
  size_t h = std::hash<std::string>()(s.fontName);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>()(s.numberFormat));
  mix(std::hash<double>()(s.fontSize));
  mix(static_cast<size_t>(s.fontColor));
  mix(static_cast<size_t>(s.fillColor));
  mix(static_cast<size_t>(s.horizontalAlignment) * 64 +
      static_cast<size_t>(s.verticalAlignment) * 8 + static_cast<size_t>(s.borderWeight));
  mix(static_cast<size_t>(s.bold) * 4 + static_cast<size_t>(s.italic) * 2 +
      static_cast<size_t>(s.wrapText));
  return h;
}

// The rows that left memory, each a record: its length (4 bytes), the
// number of its cells, and each cell's column, style number, kind and
// value. Written through a buffer; a record is never split between the
// buffer and the file, and once on the file never changes, so what was read
// stays good.
class CellStore::File {
 public:
  // The file is made without a name in a folder of its own, which goes at
  // once: nothing is left of it once it is closed, whatever ends the
  // program.
  File() : folder_(TemporaryFolder()) {
    // Lives until the constructor returns, and its destructor then removes the folder. The file
    // outlasts it because the open descriptor keeps the data.
    PrivateFolder own;
    refusal_ = own.Refusal();
    if (!refusal_.empty()) {
      // Any nonzero failure makes Read give empty bodies and NoteFailure report a problem; the
      // message then takes its words from refusal_ and not from this number.
      failure_ = EACCES;
      return;
    }
    fd_ = ::open(own.Path().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These errors are how a kernel or file system without O_TMPFILE answers. The fallback makes a
    // named file and unlinks it at once, which leaves the same nameless file.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      std::string name = own.Path() + "/.palveron-sheet.XXXXXX";
      fd_ = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd_ >= 0) ::unlink(name.c_str());
    }
    if (fd_ < 0) failure_ = errno;
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  int Failure() const { return failure_; }
  const std::string& Folder() const { return folder_; }
  // Why the folder may not be used ("" when it may).
  const std::string& Refusal() const { return refusal_; }

  // Where the record goes.
  uint64_t Append(std::string_view body) {
    // Offsets count the file and the buffer as one run of bytes: with 1,000,000 bytes flushed and
    // 40 waiting, the record goes at 1,000,040 and keeps that place after the flush.
    const uint64_t at = flushed_ + out_.size();
    const auto length = static_cast<uint32_t>(body.size());
    char head[4];
    std::memcpy(head, &length, sizeof head);
    out_.append(head, sizeof head);
    out_.append(body);
    // Flushed only after the whole record is in the buffer, which is what keeps a record from
    // being split. The buffer can therefore pass kChunk by the size of one record.
    if (out_.size() >= kChunk) Flush();
    return at;
  }

  // The body of the record at `at`; empty once a write has failed.
  std::string_view Read(uint64_t at) {
    // A failure is final: even records still in the buffer or already read are given as empty from
    // then on.
    if (failure_) return {};
    if (at >= flushed_) return Body(out_, at - flushed_);
    // Three cases: the record still waits in the buffer, lies in the window read last, or needs a
    // new window starting at it. Going through records in file order thus costs about one read for
    // each mebibyte.
    if (at < inStart_ || at + 4 > inStart_ + in_.size()) Load(at, kChunk);
    uint32_t length = 0;
    if (at + 4 <= inStart_ + in_.size()) std::memcpy(&length, in_.data() + (at - inStart_), 4);
    // The length is known but the body runs past the window, so the window is read again from this
    // record on. A body of 3,000,000 bytes makes it 3,000,004 bytes long instead of kChunk. This
    // replaces in_, so views handed out earlier are no longer valid.
    if (at + 4 + length > inStart_ + in_.size()) Load(at, std::max<size_t>(kChunk, 4 + length));
    if (failure_) return {};
    return Body(in_, at - inStart_);
  }

 private:
  static constexpr size_t kChunk = 1 << 20;

  static std::string_view Body(const std::string& bytes, uint64_t at) {
    if (at + 4 > bytes.size()) return {};
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    if (at + 4 + length > bytes.size()) return {};
    return std::string_view(bytes).substr(at + 4, length);
  }

  // Writes until the buffer is empty, as one pwrite may take only part of it. After a failure the
  // bytes are dropped but flushed_ still moves on, so offsets stay distinct and memory does not
  // fill with rows that cannot be written.
  void Flush() {
    size_t done = 0;
    while (!failure_ && done < out_.size()) {
      const ssize_t n = ::pwrite(fd_, out_.data() + done, out_.size() - done,
                                 static_cast<off_t>(flushed_ + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) failure_ = n < 0 ? errno : ENOSPC;
      if (n > 0) done += static_cast<size_t>(n);
    }
    flushed_ += out_.size();
    out_.clear();
  }

  void Load(uint64_t at, size_t size) {
    // Never asks for bytes past the flushed end, so a read that returns 0 below means the file is
    // shorter than what was written, and counts as an I/O error.
    size = static_cast<size_t>(std::min<uint64_t>(size, flushed_ - at));
    in_.resize(size);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = ::pread(fd_, in_.data() + done, size - done, static_cast<off_t>(at + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure_ = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<size_t>(n);
    }
    in_.resize(done);
    inStart_ = at;
  }

  std::string folder_;
  std::string refusal_;
  int fd_ = -1;
  int failure_ = 0;
  std::string out_;
  uint64_t flushed_ = 0;
  std::string in_;
  uint64_t inStart_ = 0;
};

// Defined here and not in the header, because destroying the unique_ptr needs the full definition
// of File.
CellStore::CellStore() = default;
CellStore::~CellStore() = default;

// Narrows a value to the five types a record can hold: Null becomes Empty, and whatever is not
// text, Boolean or Date becomes a Double. A whole number that went to the file therefore comes
// back as a Double.
CellView CellView::Of(long column, const Cell& cell) {
  CellView v;
  v.column = column;
  v.style = &cell.style;
  switch (cell.value.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
      break;
    case vb::VarType::String:
      v.type = vb::VarType::String;
      v.text = cell.value.asString();
      break;
    case vb::VarType::Boolean:
      v.type = vb::VarType::Boolean;
      v.number = cell.value.asBool() ? 1 : 0;
      break;
    case vb::VarType::Date:
      v.type = vb::VarType::Date;
      v.number = cell.value.asDate().serial;
      break;
    default:
      v.type = vb::VarType::Double;
      v.number = vb::CDbl(cell.value);
  }
  return v;
}

vb::Variant CellView::Value() const {
  switch (type) {
    case vb::VarType::String:
      return vb::Variant(std::string(text));
    case vb::VarType::Boolean:
      return vb::Variant(number != 0);
    case vb::VarType::Date:
      return vb::Variant(vb::Date{number});
    case vb::VarType::Double:
      return vb::Variant(number);
    default:
      return {};
  }
}

// A style's number is its index in styles_. Entries are never removed or reordered, since records
// in the file refer to them by number for as long as the store lives.
uint32_t CellStore::StyleId(const CellStyle& style) {
  // Neighbouring cells mostly share a style.
  if (lastStyle_ < styles_.size() && styles_[lastStyle_] == style) return lastStyle_;
  auto it = styleIds_.find(style);
  if (it == styleIds_.end()) {
    it = styleIds_.emplace(style, static_cast<uint32_t>(styles_.size())).first;
    // May move the whole vector, so the style pointers of views made by View do not outlive this.
    styles_.push_back(style);
  }
  return lastStyle_ = it->second;
}

// Called after each write and each read of a record. Only the first failure is kept, as the later
// ones follow from it.
void CellStore::NoteFailure() {
  if (file_->Failure() && problem_.empty()) {
    problem_ =
        "The workbook's rows cannot be kept in \"" + file_->Folder() + "\": " +
        (file_->Refusal().empty() ? ui::FileErrorReason(file_->Failure()) : file_->Refusal()) + ".";
  }
}

// Appends column, style number, kind and value. A number in column 3 with style 0 takes 3 + 8 = 11
// bytes; alone in its row, with the cell count before it and the length ahead of that, the record
// is 16 bytes.
void CellStore::Encode(std::string& body, long column, const Cell& cell) {
  const CellView v = CellView::Of(column, cell);
  // A cell's element with the longest reference and style, and its text
  // with most of its characters escaped.
  leftXml_ += 96 + 3 * v.text.size();
  PutNumber(body, static_cast<uint64_t>(column));
  PutNumber(body, StyleId(cell.style));
  switch (v.type) {
    case vb::VarType::String:
      body += kText;
      PutNumber(body, v.text.size());
      body += v.text;
      // Not counted in the length; it is there so that a view straight into the record ends in a
      // NUL. View steps over it.
      body += '\0';
      break;
    case vb::VarType::Boolean:
      body += v.number != 0 ? kTrue : kFalse;
      break;
    case vb::VarType::Date:
      body += kDate;
      PutDouble(body, v.number);
      break;
    case vb::VarType::Double:
      body += kNumber;
      PutDouble(body, v.number);
      break;
    default:
      body += kEmpty;
  }
}

void CellStore::Put(long row, size_t count, const std::function<void(std::string&)>& each) {
  // Made on the first row that leaves, so a sheet that stays within its limit never opens a file.
  if (!file_) file_ = std::make_unique<File>();
  body_.clear();
  PutNumber(body_, count);
  each(body_);
  const uint64_t at = file_->Append(body_);
  NoteFailure();
  if (static_cast<size_t>(row) >= left_.size())
    left_.resize(std::max<size_t>(static_cast<size_t>(row) + 1, left_.size() * 2));
  // A row that Change writes anew already has an offset and is not counted twice. The slot then
  // points to the new record, and the old one stays in the file unused.
  if (!left_[static_cast<size_t>(row)]) ++leftRows_;
  // One more than the offset, so that the first record, at 0, differs from a row that has not
  // left.
  left_[static_cast<size_t>(row)] = at + 1;
  everLeft_ = true;
}

// The views point into the file's buffers and into styles_, so they hold only until the next
// record is read or written. After a failure the row comes out empty.
void CellStore::View(long row, RowCells& cells) {
  cells.clear();
  const std::string_view body = file_->Read(left_[static_cast<size_t>(row)] - 1);
  NoteFailure();
  size_t at = 0;
  const uint64_t count = GetNumber(body, at);
  for (uint64_t i = 0; i < count && at < body.size(); ++i) {
    CellView v;
    v.column = static_cast<long>(GetNumber(body, at));
    const uint64_t style = GetNumber(body, at);
    static const CellStyle kPlain;
    v.style = style < styles_.size() ? &styles_[style] : &kPlain;
    switch (at < body.size() ? body[at++] : static_cast<char>(kEmpty)) {
      case kText: {
        const uint64_t length = GetNumber(body, at);
        v.type = vb::VarType::String;
        v.text = body.substr(at, length);
        at += length + 1;
        break;
      }
      case kTrue:
      case kFalse:
        v.type = vb::VarType::Boolean;
        // The kind was already stepped over when the switch read it, hence the byte before.
        v.number = body[at - 1] == kTrue ? 1 : 0;
        break;
      case kDate:
        v.type = vb::VarType::Date;
        v.number = GetDouble(body, at);
        break;
      case kNumber:
        v.type = vb::VarType::Double;
        v.number = GetDouble(body, at);
        break;
      default:
        break;
    }
    cells.push_back(v);
  }
}

// Copies text and styles out of the file's buffers, so the row may be changed and written again
// while those buffers move.
void CellStore::Take(long row, Row& cells) {
  RowCells views;
  View(row, views);
  cells.clear();
  cells.reserve(views.size());
  for (const CellView& v : views) cells.emplace_back(v.column, Cell{v.Value(), *v.style});
}

// Sends rows to the file until `cells` are held: the lowest rows first,
// then, when only `keepRow` is left below, the highest.
CellStore::Held::iterator CellStore::Leave(Held::iterator it) {
  // Tens of thousands of rows may leave at once: long work ticks on each
  // (the store is whole between two).
  jet::TickLongWork();
  const Row& row = it->second;
  // The record is written before the row is erased below, since the encoder reads the cells where
  // they are held.
  Put(it->first, row.size(), [&](std::string& body) {
    for (const auto& [column, cell] : row) Encode(body, column, cell);
  });
  heldCells_ -= row.size();
  // The pointer would dangle once the row is erased; null makes the next Touch look the row up
  // again.
  if (lastRow_ == &it->second) lastRow_ = nullptr;
  ++generation_;
  return held_.erase(it);
}

// With rows 3 to 9 held and 5 kept, 3 and 4 go first, then 9, 8 and so on down. If the kept row
// alone exceeds `cells`, both loops stop at it and it stays.
void CellStore::LeaveDownTo(size_t cells, long keepRow) {
  while (heldCells_ > cells && held_.begin()->first != keepRow) Leave(held_.begin());
  while (heldCells_ > cells && std::prev(held_.end())->first != keepRow)
    Leave(std::prev(held_.end()));
}

void CellStore::LeaveBelow(long row) {
  for (auto it = held_.upper_bound(row); it != held_.end();) it = Leave(it);
}

// The slot is cleared as the row returns to held_, so a row is in one place only; EachRow and
// RowCount rely on that. The old record is not reused.
void CellStore::Bring(long row) {
  Row cells;
  Take(row, cells);
  left_[static_cast<size_t>(row)] = 0;
  --leftRows_;
  ++generation_;
  heldCells_ += cells.size();
  held_[row] = std::move(cells);
}

Cell* CellStore::Find(long row, long column) {
  if (static_cast<size_t>(row) < left_.size() && left_[static_cast<size_t>(row)]) {
    Bring(row);
    // Goes down to half the limit, not just below it, so that rows leave in batches: past 262,144
    // cells, down to 131,072. The row asked for is kept, as the pointer returned lies in it.
    if (heldCells_ > CurrentLimits().heldCells) LeaveDownTo(CurrentLimits().heldCells / 2, row);
  }
  auto it = held_.find(row);
  if (it == held_.end()) return nullptr;
  Row& cells = it->second;
  auto at = std::lower_bound(cells.begin(), cells.end(), column,
                             [](const auto& cell, long c) { return cell.first < c; });
  return at == cells.end() || at->first != column ? nullptr : &at->second;
}

Cell& CellStore::Touch(long row, long column, bool& made) {
  // Writers mostly go on in the row they wrote last, left to right; long
  // work has its tick on each new row, before anything changes.
  if (!lastRow_ || lastRowNumber_ != row) jet::TickLongWork();
  if (static_cast<size_t>(row) < left_.size() && left_[static_cast<size_t>(row)]) Bring(row);
  if (!lastRow_ || lastRowNumber_ != row) {
    // A map's elements do not move when others come or go, so this pointer stays good until its
    // own row leaves, where Leave clears it.
    lastRow_ = &held_[row];
    lastRowNumber_ = row;
  }
  Row& cells = *lastRow_;
  // A column right of the last cell is simply appended; the search is needed only when writing
  // goes back to the left.
  auto at = cells.end();
  if (!cells.empty() && cells.back().first >= column)
    at = std::lower_bound(cells.begin(), cells.end(), column,
                          [](const auto& cell, long c) { return cell.first < c; });
  made = at == cells.end() || at->first != column;
  if (made) {
    at = cells.emplace(at, column, Cell{});
    ++heldCells_;
    if (heldCells_ > CurrentLimits().heldCells) {
      const size_t index = static_cast<size_t>(at - cells.begin());
      LeaveDownTo(CurrentLimits().heldCells / 2, row);
      // Only other rows have left, so the new cell is still at the same index of this row.
      return cells[index].second;
    }
  }
  return at->second;
}

void CellStore::Read(const Block& b, const std::function<void(long, const CellView&)>& f,
                     Rows rows) {
  if (rows != Rows::Left) {
    for (auto it = held_.lower_bound(b.row1); it != held_.end() && it->first <= b.row2; ++it) {
      jet::TickLongWork();
      for (const auto& [column, cell] : it->second)
        if (column >= b.column1 && column <= b.column2) f(it->first, CellView::Of(column, cell));
    }
  }
  if (!leftRows_ || rows == Rows::Held) return;
  RowCells cells;
  // left_ is indexed by row number and may be longer or shorter than the block; slot 0 stands for
  // no row, so the pass starts at 1.
  const long last = std::min<long>(b.row2, static_cast<long>(left_.size()) - 1);
  for (long r = std::max(b.row1, 1L); r <= last; ++r) {
    if (!left_[static_cast<size_t>(r)]) continue;
    jet::TickLongWork();
    View(r, cells);
    for (const CellView& cell : cells)
      if (cell.column >= b.column1 && cell.column <= b.column2) f(r, cell);
  }
}

void CellStore::Change(const Block& b, const std::function<void(Cell&)>& f) {
  // What was worked out over the rows that left is stale from here on,
  // even when long work's tick stops the pass half-way.
  ++generation_;
  for (auto it = held_.lower_bound(b.row1); it != held_.end() && it->first <= b.row2; ++it) {
    jet::TickLongWork();
    for (auto& [column, cell] : it->second)
      if (column >= b.column1 && column <= b.column2) f(cell);
  }
  if (!leftRows_) return;
  Row cells;
  const long last = std::min<long>(b.row2, static_cast<long>(left_.size()) - 1);
  for (long r = std::max(b.row1, 1L); r <= last; ++r) {
    if (!left_[static_cast<size_t>(r)]) continue;
    jet::TickLongWork();
    Take(r, cells);
    bool changed = false;
    for (auto& [column, cell] : cells) {
      if (column >= b.column1 && column <= b.column2) {
        f(cell);
        changed = true;
      }
    }
    // A row with no cell inside the block is not written again, which keeps the file from growing
    // for nothing.
    if (changed) {
      Put(r, cells.size(), [&](std::string& body) {
        for (const auto& [column, cell] : cells) Encode(body, column, cell);
      });
    }
  }
}

// Merges two ordered sequences, the map and the offsets by row number, always taking the lower
// row. With 1 and 2 in the file and 3 held, the order is 1, 2, 3; LONG_MAX stands for a side that
// has run out.
void CellStore::EachRow(const std::function<void(long, const RowCells&)>& f) {
  RowCells row;
  auto it = held_.begin();
  size_t next = 1;
  for (;;) {
    while (next < left_.size() && !left_[next]) ++next;
    const long leftRow = next < left_.size() ? static_cast<long>(next) : LONG_MAX;
    const long heldRow = it != held_.end() ? it->first : LONG_MAX;
    if (leftRow == LONG_MAX && heldRow == LONG_MAX) break;
    jet::TickLongWork();
    if (leftRow < heldRow) {
      View(leftRow, row);
      ++next;
      f(leftRow, row);
    } else {
      row.clear();
      for (const auto& [column, cell] : it->second) row.push_back(CellView::Of(column, cell));
      ++it;
      // A held row can be without cells, for one when its record could not be read back; it is
      // passed over.
      if (!row.empty()) f(heldRow, row);
    }
  }
}

}  // namespace host::excel
