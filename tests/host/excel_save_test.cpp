// Saving workbooks whole: the read-back that finds what a workbook lost,
// a temporary folder that fills before or during a save, the program's
// own temporary folder, and a Cancel at each point of a save; with long
// work's tick on the way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/small_disk.h"
#include "host/excel.h"
#include "host/excel_check.h"
#include "host_fixtures.h"
#include "jet/database.h"
#include "support/sheet_limits.h"
#include "support/xlsx_reader.h"
#include "vb/error.h"

namespace {

namespace fs = std::filesystem;
using host::excel::Application;
using host::excel::Limits;
using host_test::EnvVar;
using host_test::SheetLimits;

// --- Archives made by hand ---

void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::string Deflate(const std::string& bytes) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

struct Member {
  std::string name, bytes;
  bool wrongCrc = false;
};

// A ZIP archive of deflated members, as a workbook writer lays it out.
std::string Zip(const std::vector<Member>& members) {
  std::string out, directory;
  for (const Member& m : members) {
    const std::string packed = Deflate(m.bytes);
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(m.bytes.data()),
                                    static_cast<uInt>(m.bytes.size()))) ^
        (m.wrongCrc ? 1u : 0u);
    const auto at = static_cast<uint32_t>(out.size());
    for (std::string* record : {&out, &directory}) {
      const bool entry = record == &directory;
      Put32(*record, entry ? 0x02014b50 : 0x04034b50);
      if (entry) Put16(*record, 20);
      for (uint32_t v : {20u, 0u, 8u, 0u, 0u}) Put16(*record, v);
      Put32(*record, crc);
      Put32(*record, static_cast<uint32_t>(packed.size()));
      Put32(*record, static_cast<uint32_t>(m.bytes.size()));
      Put16(*record, static_cast<uint32_t>(m.name.size()));
      Put16(*record, 0);
      if (entry) {
        for (int i = 0; i < 3; ++i) Put16(*record, 0);
        Put32(*record, 0);
        Put32(*record, at);
      }
      *record += m.name;
    }
    out += packed;
  }
  const auto directoryAt = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  Put32(out, 0);
  Put16(out, static_cast<uint32_t>(members.size()));
  Put16(out, static_cast<uint32_t>(members.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, directoryAt);
  Put16(out, 0);
  return out;
}

host::excel::WorkbookCheck Check(const std::string& path, const std::vector<long>& sheetRows) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  ::fstat(fd, &st);
  host::excel::WorkbookCheck check = host::excel::CheckWorkbookFile(fd, st.st_size, sheetRows);
  ::close(fd);
  return check;
}

// Each way a workbook's archive can come out short of what was written is
// found, and told as a lost part or a damaged archive.
TEST(HostExcelCheck, FindsWhatAWorkbookLost) {
  host_test::TempDir dir;
  const std::string good = (dir / "good.xlsx").string();
  {
    Application app(nullptr, "M/d/yyyy");
    host::excel::Workbook& book = app.AddWorkbook();
    for (long r = 1; r <= 5; ++r)
      app.Cells(r, 1).SetValue(vb::Variant("'row " + std::to_string(r)));
    book.AddWorksheet();
    for (long r = 1; r <= 3; ++r) app.Cells(r, 2).SetValue(vb::Variant(r));
    book.SaveAs(good);
  }
  std::vector<Member> members;
  for (const std::string& name : host_test::ZipEntryNames(good))
    members.push_back({name, host_test::ReadZipEntry(good, name)});
  auto changed = [&](const std::string& name, auto change) {
    std::vector<Member> copy = members;
    for (auto it = copy.begin(); it != copy.end(); ++it) {
      if (it->name == name) {
        if (!change(*it)) copy.erase(it);
        break;
      }
    }
    return Zip(copy);
  };
  const std::string original = host_test::ReadFile(good);
  struct Case {
    const char* what;
    std::string archive;
    std::string fault;
    bool inPart = false;
  };
  const std::string sheet1 = "xl/worksheets/sheet1.xml", sheet2 = "xl/worksheets/sheet2.xml";
  const Case cases[] = {
      {"as saved", original, ""},
      {"made again", Zip(members), ""},
      {"a part cut short",
       changed(sheet1,
               [](Member& m) {
                 m.bytes.resize(m.bytes.size() / 2);
                 return true;
               }),
       sheet1 + " is cut short", true},
      {"an empty list of contents",
       changed("[Content_Types].xml",
               [](Member& m) {
                 m.bytes.clear();
                 return true;
               }),
       "[Content_Types].xml is empty", true},
      {"a sheet short of a row",
       changed(sheet2,
               [](Member& m) {
                 const size_t row = m.bytes.find("<row ");
                 m.bytes.erase(row, m.bytes.find("</row>", row) + 6 - row);
                 return true;
               }),
       sheet2 + " holds 2 of the 3 rows written", true},
      {"a sheet part missing", changed(sheet2, [](Member&) { return false; }),
       sheet2 + " is missing", true},
      {"a CRC that does not match",
       changed("xl/styles.xml",
               [](Member& m) {
                 m.wrongCrc = true;
                 return true;
               }),
       "xl/styles.xml fails its CRC check"},
      {"an archive cut short", original.substr(0, original.size() - 100),
       "the archive has no end record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = (dir / "case.xlsx").string();
    host_test::WriteFile(file, c.archive);
    const host::excel::WorkbookCheck check = Check(file, {5, 3});
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.inPart, c.inPart);
  }
  EXPECT_EQ(Check(good, {5, 4}).fault, sheet2 + " holds 3 of the 4 rows written");
}

// --- Saves ---

// 20,000 rows of four texts, all different; as the first sheet of a new
// workbook of `app`.
void FillRows(Application& app) {
  app.AddWorkbook();
  unsigned seed = 11;
  for (long r = 1; r <= 20000; ++r) {
    for (long c = 1; c <= 4; ++c) {
      seed = seed * 1103515245u + 12345u;
      app.Cells(r, c).SetValue(vb::Variant("'" + std::to_string(seed) + "-" + std::to_string(r)));
    }
  }
}

size_t FilesIn(const fs::path& folder) {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Fills the file system that holds `filler`, by writing that file, until
// `room` bytes are left.
void Fill(const fs::path& filler, off_t room) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const std::string block(64 * 1024, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 512) > 0) {
  }
  struct stat st {};
  ::fstat(fd, &st);
  if (room > 0) (void)!::ftruncate(fd, std::max<off_t>(0, st.st_size - room));
  ::close(fd);
}

// Calls `hook` with the library's save's stage while it lives.
class SaveHook {
 public:
  explicit SaveHook(std::function<void(host::excel::SaveStage)> hook) {
    host::excel::SetSaveHookForTests(std::move(hook));
  }
  ~SaveHook() { host::excel::SetSaveHookForTests({}); }
  SaveHook(const SaveHook&) = delete;
  SaveHook& operator=(const SaveHook&) = delete;
};

// A temporary folder that fills before a save, or during it, loses the
// workbook's parts there: the file that was there stays as it was, no
// other is left, and the error names the temporary folder and the lack of
// room, also where the space came back once the library's files were gone.
// On a real file system of 32 MB, mounted for this thread alone.
TEST(HostExcelSave, ATemporaryFolderThatFillsSavesNothing) {
  host_test::TempDir dir;
  const fs::path small = dir / "small";
  fs::create_directories(small);
  const test_files::SmallDisk disk(small, 32 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const EnvVar temporary("TMPDIR", small.c_str());
  ASSERT_EQ(host::excel::PrepareTemporaryFolder(), "");
  const std::string folder = host::excel::TemporaryFolder();
  const fs::path filler = small / "filler";
  const fs::path exports = dir / "exports";
  const std::string file = (exports / "book.xlsx").string();

  enum class FillAt { Never, Start, RowsPass, LibrarySave };
  struct Case {
    const char* what;
    FillAt at;
    bool held;   // every row in memory (else in the rows' file, and the
                 // library in its constant-memory mode)
    off_t room;  // left when the folder is filled
  };
  const Case cases[] = {
      {"never filled", FillAt::Never, false, 0},
      {"full from the start", FillAt::Start, true, 0},
      {"filled half-way through the rows", FillAt::RowsPass, false, 0},
      {"2 MB left as the library saves", FillAt::LibrarySave, false, 2 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(filler);
    host_test::WriteFile(file, "the old workbook");
    SheetLimits limits(Limits{.heldCells = c.held ? size_t{1} << 18 : 4096});
    Application app(nullptr, "M/d/yyyy");
    FillRows(app);
    if (c.at == FillAt::Start) Fill(filler, c.room);
    long ticks = 0;
    jet::StatementTicks tick([&] {
      if (c.at == FillAt::RowsPass && ++ticks == 10000) Fill(filler, c.room);
      return true;
    });
    SaveHook hook([&](host::excel::SaveStage stage) {
      if (c.at == FillAt::LibrarySave && stage == host::excel::SaveStage::Closing)
        Fill(filler, c.room);
    });
    std::string error;
    try {
      app.ActiveWorkbook().SaveAs(file);
    } catch (const vb::Error& e) {
      error = e.description();
    }
    EXPECT_EQ(FilesIn(exports), 1u);
    if (c.at == FillAt::Never) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(host_test::ReadXlsxSheet(file).cells.size(), 80000u);
      continue;
    }
    EXPECT_EQ(error, "Cannot save \"" + file +
                         "\": there is not enough space on the disk of the temporary folder \"" +
                         folder + "\".");
    EXPECT_TRUE(host_test::ReadFile(file) == "the old workbook");
  }
}

// The program's own temporary folder is made for this user alone, the
// library's files go there, and one that others could reach is refused.
TEST(HostExcelSave, TheTemporaryFolderIsTheUsersAlone) {
  host_test::TempDir dir;
  const EnvVar temporary("TMPDIR", dir.path().c_str());
  const fs::path folder = host::excel::TemporaryFolder();
  EXPECT_EQ(folder.parent_path(), dir.path());
  const std::string file = (dir / "book.xlsx").string();
  auto save = [&] {
    Application app(nullptr, "M/d/yyyy");
    app.AddWorkbook();
    app.Cells(1, 1).SetValue(vb::Variant("'one"));
    try {
      app.ActiveWorkbook().SaveAs(file);
    } catch (const vb::Error& e) {
      return e.description();
    }
    return std::string();
  };

  // Made when missing, 0700; the library makes its files in it.
  fs::remove_all(folder);
  ASSERT_EQ(save(), "");
  struct stat st {};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
  ASSERT_EQ(save(), "");
  char events[4096];
  EXPECT_GT(::read(watch, events, sizeof events), 0);
  ::close(watch);

  struct Case {
    const char* what;
    std::function<void()> make;
    std::string reason;
  };
  const Case cases[] = {
      {"open to others", [&] { fs::create_directory(folder), ::chmod(folder.c_str(), 0755); },
       "other users may enter it"},
      {"a link", [&] { fs::create_directory_symlink(dir.path(), folder); },
       "it is a link, not a folder"},
      {"a file", [&] { host_test::WriteFile(folder, ""); }, "it is not a folder"},
      {"another user's",
       [&] { fs::create_directory(folder), (void)!::chown(folder.c_str(), 12345, 12345); },
       "it belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "another user's" && ::geteuid() != 0) continue;
    fs::remove_all(folder);
    c.make();
    EXPECT_EQ(save(), "Cannot save \"" + file + "\": the temporary folder \"" + folder.string() +
                          "\" cannot be used: " + c.reason + ".");
  }
  fs::remove_all(folder);
}

// Long work ticks on every row a writer fills, fits and saves, without the
// writer ticking on its own, and is told that the workbook is being saved
// all through the save.
TEST(HostExcelSave, LongWorkTicksOnEveryRow) {
  host_test::TempDir dir;
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "rows held" : "rows left");
    SheetLimits limits(Limits{.heldCells = held ? size_t{1} << 18 : 64});
    Application app(nullptr, "M/d/yyyy");
    long ticks = 0;
    std::vector<std::string> told;
    jet::StatementTicks tick([&] {
      ++ticks;
      told.push_back(app.Progress());
      return true;
    });
    app.AddWorkbook();
    for (long r = 1; r <= 500; ++r) {
      for (long c = 1; c <= 3; ++c) app.Cells(r, c).SetValue(vb::Variant(r * c));
    }
    EXPECT_GE(ticks, 500);
    ticks = 0;
    app.Columns(2).AutoFit();
    EXPECT_GE(ticks, 500);
    ticks = 0;
    app.Columns(3).SetNumberFormat("0.00");
    EXPECT_GE(ticks, 500);
    ticks = 0;
    told.clear();
    app.ActiveWorkbook().SaveAs((dir / "ticks.xlsx").string());
    EXPECT_GE(ticks, 500);
    EXPECT_EQ(std::count(told.begin(), told.end(), "Saving the workbook..."), ticks);
  }
}

// A Cancel anywhere in a save goes on to the caller at once and leaves no
// file once the save left to itself has ended; the file that was there
// stays as it was.
TEST(HostExcelSave, ACancelLeavesNoFile) {
  host_test::TempDir dir;
  const std::string file = (dir / "book.xlsx").string();
  enum class CancelAt { RowsPass, LibrarySave, ReadBack };
  struct Case {
    const char* what;
    CancelAt at;
    long heldCells;
  };
  const Case cases[] = {
      {"handing over the rows", CancelAt::RowsPass, 1 << 18},
      {"handing over rows that left memory", CancelAt::RowsPass, 4096},
      {"in the library's save", CancelAt::LibrarySave, 1 << 18},
      {"in the read-back", CancelAt::ReadBack, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_test::WriteFile(file, "the old workbook");
    SheetLimits limits(Limits{.heldCells = static_cast<size_t>(c.heldCells)});
    Application app(nullptr, "M/d/yyyy");
    FillRows(app);
    // The save's thread waits at its stage until the Cancel has gone by.
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false, released = false;
    SaveHook hook([&](host::excel::SaveStage stage) {
      if ((stage == host::excel::SaveStage::Closing) != (c.at == CancelAt::LibrarySave)) return;
      std::unique_lock<std::mutex> lock(mutex);
      reached = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    });
    long ticks = 0;
    jet::StatementTicks tick([&] {
      if (c.at == CancelAt::RowsPass) return ++ticks < 10000;
      std::lock_guard<std::mutex> lock(mutex);
      return !reached;
    });
    bool cancelled = false;
    try {
      app.ActiveWorkbook().SaveAs(file);
    } catch (const vb::Cancelled&) {
      cancelled = true;
    }
    EXPECT_TRUE(cancelled);
    {
      std::lock_guard<std::mutex> lock(mutex);
      released = true;
      changed.notify_all();
    }
    host::excel::WaitForAbandonedSaves();
    EXPECT_TRUE(host_test::ReadFile(file) == "the old workbook");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    EXPECT_EQ(app.ActiveWorkbook().FullName(), "");
  }
}

}  // namespace
