// The save of a workbook: its cells handed to libxlsxwriter, the library's
// save and compression in a child process that a Cancel ends, and the
// archive read back whole before the file takes its place.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "host/child_work.h"
#include "host/excel.h"
#include "host/excel_check.h"
#include "host/system.h"
#include "host/text.h"
#include "host/zip_reader.h"
#include "jet/database.h"
#include "ui/export_file.h"
#include "vb/strings.h"

namespace host::excel {
namespace {

lxw_color_t LxwColor(long bgr) {
  uint32_t c = static_cast<uint32_t>(bgr);
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The formats of one file being written, one per distinct style.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* book) : book_(book) {}

  lxw_format* Get(const CellStyle& style) {
    // Neighbouring cells mostly share a style: the last one found is
    // checked before the table.
    if (last_ && last_->first == style) return last_->second;
    if (style == CellStyle{}) return nullptr;
    auto it = formats_.find(style);
    if (it != formats_.end()) {
      last_ = &*it;
      return it->second;
    }
    lxw_format* f = workbook_add_format(book_);
    if (style.bold) format_set_bold(f);
    if (style.italic) format_set_italic(f);
    if (style.fontSize > 0) format_set_font_size(f, style.fontSize);
    if (!style.fontName.empty()) format_set_font_name(f, style.fontName.c_str());
    if (style.fontColor >= 0) format_set_font_color(f, LxwColor(style.fontColor));
    if (style.fillColor >= 0) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, LxwColor(style.fillColor));
    }
    if (!style.numberFormat.empty()) format_set_num_format(f, style.numberFormat.c_str());
    static const uint8_t kHorizontal[] = {
        LXW_ALIGN_NONE,    LXW_ALIGN_NONE,          LXW_ALIGN_LEFT,
        LXW_ALIGN_CENTER,  LXW_ALIGN_RIGHT,         LXW_ALIGN_FILL,
        LXW_ALIGN_JUSTIFY, LXW_ALIGN_CENTER_ACROSS, LXW_ALIGN_DISTRIBUTED};
    static const uint8_t kVertical[] = {LXW_ALIGN_NONE,
                                        LXW_ALIGN_VERTICAL_TOP,
                                        LXW_ALIGN_VERTICAL_CENTER,
                                        LXW_ALIGN_VERTICAL_BOTTOM,
                                        LXW_ALIGN_VERTICAL_JUSTIFY,
                                        LXW_ALIGN_VERTICAL_DISTRIBUTED};
    if (style.horizontalAlignment > 1) format_set_align(f, kHorizontal[style.horizontalAlignment]);
    if (style.verticalAlignment > 0) format_set_align(f, kVertical[style.verticalAlignment]);
    if (style.wrapText) format_set_text_wrap(f);
    static const uint8_t kBorders[] = {LXW_BORDER_NONE, LXW_BORDER_HAIR, LXW_BORDER_THIN,
                                       LXW_BORDER_MEDIUM, LXW_BORDER_THICK};
    if (style.borderWeight > 0) format_set_border(f, kBorders[style.borderWeight]);
    last_ = &*formats_.emplace(style, f).first;
    return f;
  }

 private:
  lxw_workbook* book_;
  std::unordered_map<CellStyle, lxw_format*, CellStyleHash> formats_;
  const std::pair<const CellStyle, lxw_format*>* last_ = nullptr;
};

// What a sheet's rows pass handed the library, and which texts it cut.
struct Handed {
  SheetWritten& sheet;
  // Texts stand in the sheet's own cells (the constant-memory mode).
  bool inlineTexts;
  long& sharedCells;
  long& cut;
  std::vector<std::string>& cutCells;
  const std::string& sheetName;
};

// Hands one cell to the library; `wrote` says whether it wrote anything
// (an empty cell without a look is no cell, nor is an empty text).
lxw_error WriteCell(lxw_worksheet* ws, long row, const CellView& cell, FormatCache& formats,
                    const std::string& dateFormat, Handed& handed, bool& wrote) {
  const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
  const lxw_col_t c = static_cast<lxw_col_t>(cell.column - 1);
  lxw_format* f = nullptr;
  if (cell.type == vb::VarType::Date && cell.style->numberFormat.empty()) {
    CellStyle dated = *cell.style;
    dated.numberFormat = dateFormat;
    f = formats.Get(dated);
  } else {
    f = formats.Get(*cell.style);
  }
  wrote = true;
  auto writeText = [&](const char* text) {
    if (handed.inlineTexts) {
      handed.sheet.texts.Add(text);
    } else {
      ++handed.sharedCells;
    }
    return worksheet_write_string(ws, r, c, text, f);
  };
  switch (cell.type) {
    case vb::VarType::Empty:
      wrote = f != nullptr;
      return f ? worksheet_write_blank(ws, r, c, f) : LXW_NO_ERROR;
    case vb::VarType::String: {
      if (cell.text.empty()) {
        wrote = f != nullptr;
        return f ? worksheet_write_blank(ws, r, c, f) : LXW_NO_ERROR;
      }
      // The text ends in a NUL (CellView).
      std::string own;
      const char* text = cell.text.data();
      if (cell.text.size() > static_cast<size_t>(kMaxTextLength) || !IsValidUtf8(cell.text)) {
        own = ToUtf8(cell.text);
        if (static_cast<long>(vb::Len(own)) > kMaxTextLength) {
          own = vb::Left(own, kMaxTextLength);
          if (handed.cut++ < kCutCellsNamed) {
            handed.cutCells.push_back("'" + handed.sheetName + "'!" + ColumnLetters(cell.column) +
                                      std::to_string(row));
          }
        }
        text = own.c_str();
      }
      return writeText(text);
    }
    case vb::VarType::Boolean:
      return worksheet_write_boolean(ws, r, c, cell.number != 0, f);
    case vb::VarType::Date:
      return worksheet_write_number(ws, r, c, cell.number, f);
    default:
      if (std::isfinite(cell.number)) return worksheet_write_number(ws, r, c, cell.number, f);
      return writeText("#NUM!");
  }
}

// The bytes this user may still fill on the file system of `folder`;
// none known, as many as can be.
uint64_t FreeBytes(const std::string& folder) {
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return UINT64_MAX;
  const unsigned long long blocks = ::geteuid() == 0 ? fs.f_bfree : fs.f_bavail;
  return static_cast<uint64_t>(blocks) * fs.f_frsize;
}

// Less room than this is a folder that is full, or all but.
constexpr uint64_t kNearlyFull = 1 << 20;

// A workbook whose XML may come to more than this is written in the
// archive's large form.
constexpr uint64_t kLargeFormBeyond = 3'500'000'000;

std::mutex gHookMutex;
std::function<void(SaveStage)> gSaveHook;

// The texts of the library's table of shared texts, in its order.
void DigestSharedTexts(const lxw_workbook* book, TextDigest& digest) {
  if (!book->sst || !book->sst->order_list) return;
  for (const sst_element* e = STAILQ_FIRST(book->sst->order_list); e;
       e = STAILQ_NEXT(e, sst_order_pointers)) {
    digest.Add(e->string ? e->string : "");
  }
}

// Work of the program's that goes on off the windows' thread once they
// have left it (a save given up, a workbook being freed): waited for by
// WaitForAbandonedSaves and as the program ends.
class Background {
 public:
  ~Background() { WaitAll(); }
  void Run(std::function<void()> work) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), done]() mutable {
      work();
      work = nullptr;
      done->store(true);
    });
    std::lock_guard<std::mutex> lock(mutex_);
    // Those that have ended since are let go of.
    for (auto it = works_.begin(); it != works_.end();) {
      if (it->second->load()) {
        it->first.join();
        it = works_.erase(it);
      } else {
        ++it;
      }
    }
    works_.emplace_back(std::move(thread), std::move(done));
  }
  bool Idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::all_of(works_.begin(), works_.end(),
                       [](const auto& w) { return w.second->load(); });
  }
  void WaitAll() {
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> works;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      works.swap(works_);
    }
    for (auto& work : works) work.first.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> works_;
};

Background& TheBackground() {
  static Background background;
  return background;
}

// Whether the archive the library writes at `path` has come to its end:
// its directory and end record written, the last thing it writes.
class ArchiveEnd {
 public:
  explicit ArchiveEnd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ArchiveEnd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ArchiveEnd(const ArchiveEnd&) = delete;
  ArchiveEnd& operator=(const ArchiveEnd&) = delete;

  bool Reached() {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size == size_) return false;
    size_ = st.st_size;
    // The library writes no comment after the end record: it ends the
    // file, and then the directory before it is read.
    unsigned char last[22];
    if (size_ < 22 || ::pread(fd_, last, sizeof last, size_ - 22) != 22 || last[0] != 'P' ||
        last[1] != 'K' || last[2] != 5 || last[3] != 6)
      return false;
    return ZipReader(fd_, size_).Fault().empty();
  }

 private:
  int fd_;
  off_t size_ = 0;
};

// Where the library's save runs: in a child process, which ending stops
// at once; or on a thread of this process, which nothing stops once it has
// begun, for a workbook held in memory: its save is short, and a child
// would pay as much again for it (each page of the workbook that it
// writes is copied first).
class LibraryRun {
 public:
  virtual ~LibraryRun() = default;
  virtual void Begin() = 0;
  virtual bool Ended() = 0;
  // The library's answer, or ChildWork::kEnded.
  virtual int Wait() = 0;
  // Stops it, where it can be.
  virtual void End() = 0;
  // Whether this process's copy of the workbook is left to free.
  virtual bool LeavesACopy() const = 0;
};

class RunInChild : public LibraryRun {
 public:
  explicit RunInChild(lxw_workbook* book)
      : child_([book] { return static_cast<int>(workbook_close(book)); }) {}
  int Error() const { return child_.Error(); }
  void Begin() override { child_.Begin(); }
  bool Ended() override { return child_.Ended(); }
  int Wait() override { return child_.Wait(); }
  void End() override { child_.End(); }
  bool LeavesACopy() const override { return true; }

 private:
  ChildWork child_;
};

class RunOnThread : public LibraryRun {
 public:
  explicit RunOnThread(lxw_workbook* book) : book_(book) {}
  ~RunOnThread() override {
    if (thread_.joinable()) thread_.join();
  }
  void Begin() override {
    thread_ = std::thread([this] {
      answer_ = static_cast<int>(workbook_close(book_));  // frees the workbook
      done_.store(true);
    });
  }
  bool Ended() override { return done_.load(); }
  int Wait() override {
    if (thread_.joinable()) thread_.join();
    return answer_;
  }
  void End() override {}
  bool LeavesACopy() const override { return !thread_.joinable() && !done_.load(); }

 private:
  lxw_workbook* book_;
  std::thread thread_;
  std::atomic<bool> done_{false};
  int answer_ = ChildWork::kEnded;
};

// The library's save of a workbook (its parts written to its temporary
// files, then compressed into the archive), in a child process that a
// Cancel ends at once where the workbook is long (LibraryRun); and, on a
// thread of its own, the wait for it and the read-back of the archive. The job owns whatever it
// touches, so that the windows' thread may leave it when the user cancels.
//
// A save has one moment after which a Cancel comes too late: once the
// archive has been read back whole, the file is put in place, and the
// save is told as done. A Cancel before that moment ends the child, stops
// the read-back and discards the file: nothing of the user's changes.
class Closing {
 public:
  Closing(lxw_workbook* book, ui::WholeFile file, WorkbookWritten written,
          std::unique_ptr<PrivateFolder> folder)
      : book_(book),
        file_(std::move(file)),
        written_(std::move(written)),
        folder_(std::move(folder)),
        temporary_(TemporaryFolder()) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    hook_ = gSaveHook;
  }
  ~Closing() {
    const bool copy = !run_ || run_->LeavesACopy();
    run_.reset();
    if (book_ && copy) lxw_workbook_free(book_);
  }
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;

  // On the windows' thread: where the library will save the workbook, in
  // a child from the workbook as it is now, or on a thread. Answers the
  // system's error number when no child could be made (0 when it was).
  int Start(bool inChild) {
    if (!inChild) {
      run_ = std::make_unique<RunOnThread>(book_);
      return 0;
    }
    auto child = std::make_unique<RunInChild>(book_);
    const int error = child->Error();
    run_ = std::move(child);
    return error;
  }

  void Run() {
    if (hook_) hook_(SaveStage::Closing);
    freeBefore_ = FreeBytes(temporary_);
    // The library frees its table of texts as it saves.
    if (written_.sharedTable) DigestSharedTexts(book_, written_.sharedTexts);
    const bool began = !abandoned_.load();
    if (began) run_->Begin();
    // The room left in the temporary folder is watched while the library
    // works: full for a moment, it tells why a part came out short. Once
    // the archive ends with its directory, all that is left of a child's
    // work is freeing its copy of the workbook, which costs it as much
    // again (every page it frees is copied first): it is ended there, and
    // the read-back finds whether the archive is whole.
    uint64_t least = freeBefore_;
    ArchiveEnd end(file_.TemporaryPath());
    bool written = false;
    while (began && !run_->Ended()) {
      least = std::min(least, FreeBytes(temporary_));
      if (end.Reached()) {
        written = true;
        run_->End();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int answer = began ? run_->Wait() : ChildWork::kEnded;
    if (written && answer == ChildWork::kEnded) answer = LXW_NO_ERROR;
    freeAfter_ = std::min(least, FreeBytes(temporary_));
    // This process's copy of the workbook, where a child saved it, was
    // never closed (the child's files went with the child): freeing it can
    // wait.
    lxw_workbook* book = std::exchange(book_, nullptr);
    if (run_->LeavesACopy()) InBackground([book] { lxw_workbook_free(book); });
    folder_->Remove();
    ended_ = answer == ChildWork::kEnded;
    error_ = ended_ ? LXW_NO_ERROR : static_cast<lxw_error>(answer);
    if (abandoned_.load()) {
      file_.Discard();
    } else {
      committed_ = file_.Commit([this](int fd, off_t size) {
        if (ended_ || error_ != LXW_NO_ERROR) return false;
        if (hook_) hook_(SaveStage::Checking);
        check_ = CheckWorkbookFile(fd, size, written_, &abandoned_);
        if (!check_.fault.empty() || check_.stopped) return false;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (abandoned_.load()) return false;
          late_ = true;
        }
        if (hook_) hook_(SaveStage::Committing);
        return true;
      });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    done_cv_.notify_all();
  }

  // Until the job is done, long work has its tick every hundredth of a
  // second. A Cancel before the save's last moment ends the job and goes
  // on to the caller (vb::Cancelled); one after it comes too late: the
  // windows still have their events while the file is put in place, and
  // the answer is true.
  bool Wait() {
    bool tooLate = false;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      lock.unlock();
      if (tooLate) {
        jet::TickLongWorkQuietly();
      } else {
        try {
          jet::TickLongWork();
        } catch (const vb::Cancelled&) {
          if (Abandon()) throw;
          tooLate = true;
        }
      }
      lock.lock();
      done_cv_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
    }
    return tooLate;
  }

  // Gives the save up: false when it comes too late for that.
  bool Abandon() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (late_) return false;
      abandoned_.store(true);
    }
    run_->End();
    return true;
  }

  bool Committed() const { return committed_; }
  const std::string& Path() const { return file_.Path(); }

  // Why the workbook was not saved: the temporary folder's lack of room
  // when its parts were cut short there and it is (nearly) full, or was
  // as the library began; else what the check found, or the file's own
  // failure.
  std::string Problem() const {
    const std::string cannot = "Cannot save \"" + file_.Path() + "\": ";
    const std::string temporary = "the temporary folder \"" + temporary_ + "\"";
    if (ended_) return cannot + "the workbook library was stopped before it had saved it.";
    const bool lostThere = check_.inPart || error_ == LXW_ERROR_CREATING_TMPFILE ||
                           error_ == LXW_ERROR_READING_TMPFILE;
    if (lostThere) {
      const bool full = std::min(freeBefore_, freeAfter_) < kNearlyFull ||
                        (check_.inPart && check_.partBytes + kNearlyFull >= freeBefore_);
      if (full) return cannot + "there is not enough space on the disk of " + temporary + ".";
      if (!check_.inPart) return cannot + "its files cannot be made in " + temporary + ".";
      return cannot + "the workbook came out incomplete in " + temporary + " (" + check_.fault +
             ").";
    }
    if (file_.ErrorNumber() == EIO) {
      if (error_ != LXW_NO_ERROR) return cannot + lxw_strerror(error_);
      if (check_.fault.ends_with(ZipReader::kTooLarge))
        return cannot + "the workbook is too large: " + check_.fault + ".";
      if (!check_.fault.empty())
        return cannot + ui::FileErrorReason(EIO) + " (" + check_.fault + ").";
    }
    return file_.Problem();
  }

 private:
  lxw_workbook* book_;
  ui::WholeFile file_;
  WorkbookWritten written_;
  std::unique_ptr<PrivateFolder> folder_;
  const std::string temporary_;
  std::unique_ptr<LibraryRun> run_;
  std::function<void(SaveStage)> hook_;
  std::atomic<bool> abandoned_{false};
  bool ended_ = false;
  lxw_error error_ = LXW_NO_ERROR;
  bool committed_ = false;
  WorkbookCheck check_;
  uint64_t freeBefore_ = 0, freeAfter_ = 0;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool late_ = false;
};

struct FreeWorkbook {
  void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

// A child forked while another thread holds a lock of the allocator of
// the sanitizers (which, unlike the C library's, is not readied for a
// fork) would wait for it for ever: under them, the program's own work in
// the background ends first.
void QuietenBeforeFork() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  while (!TheBackground().Idle()) {
    jet::TickLongWorkQuietly();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
#endif
}

}  // namespace

void WaitForAbandonedSaves() {
  TheBackground().WaitAll();
}

void InBackground(std::function<void()> work) {
  TheBackground().Run(std::move(work));
}

void SetSaveHookForTests(std::function<void(SaveStage)> hook) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gSaveHook = std::move(hook);
}

void Workbook::SaveAs(const std::string& path) {
  Save(ui::WholeFile::Replacing(path));
}

void Workbook::SaveAsNew(const ui::WholeFile::Names& names) {
  Save(ui::WholeFile::New(names));
}

void Workbook::Save(ui::WholeFile file) {
  if (!file.Ok()) Fail(file.Problem());
  savedDespiteCancel_ = false;
  cutCells_.clear();
  cut_ = 0;
  application_->saving_ = true;
  struct Saving {
    bool& flag;
    ~Saving() { flag = false; }
  } saving{application_->saving_};
  // Sheets whose rows went to files are written as they are read back, in
  // the library's constant-memory mode (texts then stand in their cells,
  // not in a table of shared texts); the others as before.
  bool large = false;
  uint64_t xmlBytes = 0;
  for (const auto& sheet : sheets_) {
    if (!sheet->cells_.Problem().empty()) Fail(sheet->cells_.Problem());
    large = large || sheet->cells_.AnyLeft();
    xmlBytes += sheet->cells_.XmlBytesAtMost();
  }
  // The library's files go to a folder made for this save alone: were it
  // missing, the library would put them elsewhere without a word.
  auto folder = std::make_unique<PrivateFolder>();
  if (!folder->Refusal().empty()) {
    Fail("Cannot save \"" + file.Path() + "\": the temporary folder \"" + TemporaryFolder() +
         "\" cannot be used: " + folder->Refusal() + ".");
  }
  // Parts of 4 GB or more need the archive's large form (ZIP64), which
  // only a workbook that needs it is given: some readers take it ill.
  const bool huge = xmlBytes > kLargeFormBeyond;
  lxw_workbook_options options = {large ? LXW_TRUE : LXW_FALSE,
                                  const_cast<char*>(folder->Path().c_str()),
                                  huge ? LXW_TRUE : LXW_FALSE};
  // Freed unclosed, off the windows' thread, when the rows are not all
  // handed over (a Cancel).
  struct FreeLater {
    void operator()(lxw_workbook* book) const {
      InBackground([book] { lxw_workbook_free(book); });
    }
  };
  std::unique_ptr<lxw_workbook, FreeLater> book(
      workbook_new_opt(file.TemporaryPath().c_str(), &options));
  if (!book) Fail("Cannot access '" + file.Path() + "'.");
  WorkbookWritten written;
  written.sharedTable = !large;
  if (const std::string problem = HandOver(book.get(), file.Path(), written); !problem.empty())
    Fail(problem);
  // A workbook without texts has no table of them.
  written.sharedTable = written.sharedCells > 0;

  if (large) QuietenBeforeFork();
  auto job = std::make_shared<Closing>(book.release(), std::move(file), std::move(written),
                                       std::move(folder));
  if (const int error = job->Start(large)) {
    Fail("Cannot save \"" + job->Path() +
         "\": the workbook library cannot be started: " + ui::FileErrorReason(error) + ".");
  }
  std::thread thread([job] { job->Run(); });
  bool tooLate = false;
  try {
    tooLate = job->Wait();
  } catch (...) {
    // The save given up ends by itself in a moment: its child ended, its
    // read-back stopped, its file discarded.
    TheBackground().Run(
        [job, thread = std::make_shared<std::thread>(std::move(thread))] { thread->join(); });
    throw;
  }
  thread.join();
  if (!job->Committed()) Fail(job->Problem());
  fullName_ = job->Path();
  savedDespiteCancel_ = tooLate;
}

// The rows pass: every sheet with its columns, rows and cells handed to
// the library, what each sheet holds counted as the library will write it
// (a row with a cell, or a height or look of its own; a cell with a value
// or a look; the texts) into `written`. Answers why not all could be
// handed over ("" when they were).
std::string Workbook::HandOver(lxw_workbook* book, const std::string& path,
                               WorkbookWritten& written) {
  FormatCache formats(book);
  const std::string dateFormat = DatePatternOf(application_->DateFormat());
  for (auto& sheetPtr : sheets_) {
    Worksheet& sheet = *sheetPtr;
    if (const lxw_error named = workbook_validate_sheet_name(book, sheet.Name().c_str()))
      return named == LXW_ERROR_SHEETNAME_ALREADY_USED
                 ? "The sheet name '" + sheet.Name() + "' is used twice."
                 : "The sheet name '" + sheet.Name() + "' cannot be used: " + lxw_strerror(named);
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.Name().c_str());
    if (!ws) {
      return "Cannot save \"" + path + "\": its files cannot be made in the temporary folder \"" +
             TemporaryFolder() + "\".";
    }
    std::map<long, bool> columns;
    for (auto& [c, w] : sheet.columnWidths_) columns[c] = true;
    for (auto& [c, s] : sheet.columnStyles_) columns[c] = true;
    for (auto& [c, unused] : columns) {
      auto w = sheet.columnWidths_.find(c);
      auto s = sheet.columnStyles_.find(c);
      worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1),
                           w == sheet.columnWidths_.end() ? LXW_DEF_COL_WIDTH : w->second,
                           s == sheet.columnStyles_.end() ? nullptr : formats.Get(s->second));
    }
    SheetWritten& counted = written.sheets.emplace_back();
    Handed handed{counted,   !written.sharedTable, written.sharedCells, cut_,
                  cutCells_, sheet.Name()};
    long lastHanded = 0;
    lxw_error error = LXW_NO_ERROR;
    std::string where;  // the cell or row the library refused
    auto hand = [&](lxw_error result, long row, long column) {
      if (result != LXW_NO_ERROR && error == LXW_NO_ERROR) {
        error = result;
        where = column ? "cell " + ColumnLetters(column) + std::to_string(row)
                       : "row " + std::to_string(row);
      }
      if (column) ++counted.cells;
      if (row != lastHanded) ++counted.rows, lastHanded = row;
    };
    std::map<long, bool> rows;
    for (auto& [r, h] : sheet.rowHeights_) rows[r] = true;
    for (auto& [r, s] : sheet.rowStyles_) rows[r] = true;
    // In row order, each row's height and look before its cells: the
    // library's constant-memory mode takes nothing else.
    auto nextRow = rows.begin();
    auto rowsUpTo = [&](long last) {
      for (; nextRow != rows.end() && nextRow->first <= last; ++nextRow) {
        const long r = nextRow->first;
        auto h = sheet.rowHeights_.find(r);
        auto s = sheet.rowStyles_.find(r);
        hand(worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1),
                               h == sheet.rowHeights_.end() ? LXW_DEF_ROW_HEIGHT : h->second,
                               s == sheet.rowStyles_.end() ? nullptr : formats.Get(s->second)),
             r, 0);
      }
    };
    sheet.cells_.EachRow([&](long r, const CellStore::RowCells& cells) {
      rowsUpTo(r);
      for (const CellView& cell : cells) {
        bool wrote = false;
        const lxw_error result = WriteCell(ws, r, cell, formats, dateFormat, handed, wrote);
        if (wrote) hand(result, r, cell.column);
      }
    });
    rowsUpTo(kMaxRows);
    if (!sheet.cells_.Problem().empty()) return sheet.cells_.Problem();
    if (error != LXW_NO_ERROR) {
      return "Cannot save \"" + path + "\": the " + where + " of the sheet '" + sheet.Name() +
             "' cannot be written: " + lxw_strerror(error);
    }
    for (const auto& picture : sheet.pictures_) {
      lxw_error err =
          worksheet_insert_image(ws, static_cast<lxw_row_t>(picture.row - 1),
                                 static_cast<lxw_col_t>(picture.column - 1), picture.path.c_str());
      if (err != LXW_NO_ERROR)
        return "The picture '" + picture.path + "' cannot be placed: " + lxw_strerror(err);
    }
  }
  return "";
}

}  // namespace host::excel
