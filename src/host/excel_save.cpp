// The save of a workbook: its cells handed to libxlsxwriter, the library's
// save and compression on a thread of their own, and the archive read back
// whole before the file takes its place.
#include <sys/statvfs.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "host/excel.h"
#include "host/excel_check.h"
#include "host/system.h"
#include "host/text.h"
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

// Hands one cell to the library; `wrote` says whether it wrote anything
// (an empty cell without a look is no cell).
lxw_error WriteCell(lxw_worksheet* ws, long row, const CellView& cell, FormatCache& formats,
                    const std::string& dateFormat, bool& wrote) {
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
  switch (cell.type) {
    case vb::VarType::Empty:
      wrote = f != nullptr;
      return f ? worksheet_write_blank(ws, r, c, f) : LXW_NO_ERROR;
    case vb::VarType::String:
      // The text ends in a NUL (CellView).
      if (cell.text.size() <= static_cast<size_t>(kMaxTextLength) && IsValidUtf8(cell.text))
        return worksheet_write_string(ws, r, c, cell.text.data(), f);
      return worksheet_write_string(ws, r, c, vb::Left(ToUtf8(cell.text), kMaxTextLength).c_str(),
                                    f);
    case vb::VarType::Boolean:
      return worksheet_write_boolean(ws, r, c, cell.number != 0, f);
    case vb::VarType::Date:
      return worksheet_write_number(ws, r, c, cell.number, f);
    default:
      if (std::isfinite(cell.number)) return worksheet_write_number(ws, r, c, cell.number, f);
      return worksheet_write_string(ws, r, c, "#NUM!", f);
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

std::mutex gHookMutex;
std::function<void(SaveStage)> gSaveHook;

// The library's save of a workbook (its parts written to its temporary
// files, then compressed into the archive) and the read-back of the
// archive, on a thread of their own, which cannot tick long work. The job
// owns whatever it touches, so that the windows' thread may leave it when
// the user cancels: it then finishes the library's save, which cannot be
// stopped, stops its read-back, and discards its file.
class Closing {
 public:
  Closing(lxw_workbook* book, ui::WholeFile file, std::vector<long> sheetRows, std::string folder)
      : book_(book),
        file_(std::move(file)),
        sheetRows_(std::move(sheetRows)),
        folder_(std::move(folder)) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    hook_ = gSaveHook;
  }
  // A workbook never closed (no thread could be had for it) is freed.
  ~Closing() {
    if (book_) lxw_workbook_free(book_);
  }
  Closing(const Closing&) = delete;
  Closing& operator=(const Closing&) = delete;

  void Run() {
    if (hook_) hook_(SaveStage::Closing);
    freeBefore_ = FreeBytes(folder_);
    error_ = workbook_close(book_);  // frees the workbook
    book_ = nullptr;
    freeAfter_ = FreeBytes(folder_);
    if (abandoned_.load()) {
      file_.Discard();
    } else {
      committed_ = file_.Commit([this](int fd, off_t size) {
        if (error_ != LXW_NO_ERROR) return false;
        if (hook_) hook_(SaveStage::Checking);
        check_ = CheckWorkbookFile(fd, size, sheetRows_, &abandoned_);
        return check_.fault.empty() && !check_.stopped && !abandoned_.load();
      });
    }
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    ended_.notify_all();
  }

  // Until the job is done, long work has its tick every few hundredths
  // of a second; a tick that throws (a Cancel) leaves the job to itself.
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      lock.unlock();
      jet::TickLongWork();
      lock.lock();
      ended_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
    }
  }
  void Abandon() { abandoned_.store(true); }
  bool Done() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }

  bool Committed() const { return committed_; }
  const std::string& Path() const { return file_.Path(); }

  // Why the workbook was not saved: the temporary folder's lack of room
  // when its parts were cut short there and it is (nearly) full, or was
  // as the library began; else what the check found, or the file's own
  // failure.
  std::string Problem() const {
    const std::string cannot = "Cannot save \"" + file_.Path() + "\": ";
    const std::string temporary = "the temporary folder \"" + folder_ + "\"";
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
      if (!check_.fault.empty())
        return cannot + ui::FileErrorReason(EIO) + " (" + check_.fault + ").";
    }
    return file_.Problem();
  }

 private:
  lxw_workbook* book_;
  ui::WholeFile file_;
  const std::vector<long> sheetRows_;
  const std::string folder_;
  std::function<void(SaveStage)> hook_;
  std::atomic<bool> abandoned_{false};
  lxw_error error_ = LXW_NO_ERROR;
  bool committed_ = false;
  WorkbookCheck check_;
  uint64_t freeBefore_ = 0, freeAfter_ = 0;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
};

// The saves the windows' thread left to finish by themselves; waited for
// by WaitForAbandonedSaves and as the program ends.
class AbandonedSaves {
 public:
  ~AbandonedSaves() { WaitAll(); }
  void Add(std::thread thread, std::shared_ptr<Closing> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Those that have ended since are let go of.
    for (auto it = saves_.begin(); it != saves_.end();) {
      if (it->second->Done()) {
        it->first.join();
        it = saves_.erase(it);
      } else {
        ++it;
      }
    }
    saves_.emplace_back(std::move(thread), std::move(job));
  }
  void WaitAll() {
    std::vector<std::pair<std::thread, std::shared_ptr<Closing>>> saves;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      saves.swap(saves_);
    }
    for (auto& save : saves) save.first.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::thread, std::shared_ptr<Closing>>> saves_;
};

AbandonedSaves& Abandoned() {
  static AbandonedSaves saves;
  return saves;
}

struct FreeWorkbook {
  void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

}  // namespace

void WaitForAbandonedSaves() {
  Abandoned().WaitAll();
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
  application_->saving_ = true;
  struct Saving {
    bool& flag;
    ~Saving() { flag = false; }
  } saving{application_->saving_};
  // Sheets whose rows went to files are written as they are read back, in
  // the library's constant-memory mode (texts then stand in their cells,
  // not in a table of shared texts); the others as before.
  bool large = false;
  for (const auto& sheet : sheets_) {
    if (!sheet->cells_.Problem().empty()) Fail(sheet->cells_.Problem());
    large = large || sheet->cells_.AnyLeft();
  }
  // The library's files go to the program's own temporary folder: were
  // it missing, the library would put them elsewhere without a word.
  std::string temporary = TemporaryFolder();
  if (const std::string refusal = PrepareTemporaryFolder(); !refusal.empty()) {
    Fail("Cannot save \"" + file.Path() + "\": the temporary folder \"" + temporary +
         "\" cannot be used: " + refusal + ".");
  }
  lxw_workbook_options options = {large ? LXW_TRUE : LXW_FALSE, temporary.data(), LXW_FALSE};
  // Freed unclosed when the rows are not all handed over (a Cancel).
  std::unique_ptr<lxw_workbook, FreeWorkbook> book(
      workbook_new_opt(file.TemporaryPath().c_str(), &options));
  if (!book) Fail("Cannot access '" + file.Path() + "'.");
  std::vector<long> sheetRows;
  if (const std::string problem = HandOver(book.get(), file.Path(), sheetRows); !problem.empty())
    Fail(problem);

  auto job = std::make_shared<Closing>(book.release(), std::move(file), std::move(sheetRows),
                                       std::move(temporary));
  std::thread thread([job] { job->Run(); });
  try {
    job->Wait();
  } catch (...) {
    job->Abandon();
    Abandoned().Add(std::move(thread), job);
    throw;
  }
  thread.join();
  if (!job->Committed()) Fail(job->Problem());
  fullName_ = job->Path();
}

// The rows pass: every sheet with its columns, rows and cells handed to
// the library, each sheet's rows counted as the library will write them
// (a row with a cell, or a height or look of its own) into `sheetRows`.
// Answers why not all could be handed over ("" when they were).
std::string Workbook::HandOver(lxw_workbook* book, const std::string& path,
                               std::vector<long>& sheetRows) {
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
    long handed = 0, lastHanded = 0;
    lxw_error error = LXW_NO_ERROR;
    std::string where;  // the cell or row the library refused
    auto hand = [&](lxw_error result, long row, long column) {
      if (result != LXW_NO_ERROR && error == LXW_NO_ERROR) {
        error = result;
        where = column ? "cell " + ColumnLetters(column) + std::to_string(row)
                       : "row " + std::to_string(row);
      }
      if (row != lastHanded) ++handed, lastHanded = row;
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
        const lxw_error result = WriteCell(ws, r, cell, formats, dateFormat, wrote);
        if (wrote) hand(result, r, cell.column);
      }
    });
    rowsUpTo(kMaxRows);
    if (!sheet.cells_.Problem().empty()) return sheet.cells_.Problem();
    if (error != LXW_NO_ERROR) {
      return "Cannot save \"" + path + "\": the " + where + " of the sheet '" + sheet.Name() +
             "' cannot be written: " + lxw_strerror(error);
    }
    sheetRows.push_back(handed);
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
