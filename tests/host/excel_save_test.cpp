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
#include "ui/whole_file.h"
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

void Put64(std::string& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}

// A ZIP archive of deflated members, as a workbook writer lays it out; in
// the large-archive form (ZIP64) when `large`.
std::string Zip(const std::vector<Member>& members, bool large = false) {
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
      if (entry) Put16(*record, 45);
      for (uint32_t v : {45u, 0u, 8u, 0u, 0u}) Put16(*record, v);
      Put32(*record, crc);
      Put32(*record, large ? 0xFFFFFFFF : static_cast<uint32_t>(packed.size()));
      Put32(*record, large ? 0xFFFFFFFF : static_cast<uint32_t>(m.bytes.size()));
      Put16(*record, static_cast<uint32_t>(m.name.size()));
      std::string extra;
      if (large) {
        Put16(extra, 1);
        Put16(extra, entry ? 24 : 16);
        Put64(extra, m.bytes.size());
        Put64(extra, packed.size());
        if (entry) Put64(extra, at);
      }
      Put16(*record, static_cast<uint32_t>(extra.size()));
      if (entry) {
        for (int i = 0; i < 3; ++i) Put16(*record, 0);
        Put32(*record, 0);
        Put32(*record, large ? 0xFFFFFFFF : at);
      }
      *record += m.name;
      *record += extra;
    }
    out += packed;
  }
  const auto directoryAt = static_cast<uint32_t>(out.size());
  out += directory;
  if (large) {
    const auto recordAt = static_cast<uint64_t>(out.size());
    Put32(out, 0x06064b50);
    Put64(out, 44);
    Put16(out, 45);
    Put16(out, 45);
    Put32(out, 0);
    Put32(out, 0);
    Put64(out, members.size());
    Put64(out, members.size());
    Put64(out, directory.size());
    Put64(out, directoryAt);
    Put32(out, 0x07064b50);
    Put32(out, 0);
    Put64(out, recordAt);
    Put32(out, 1);
  }
  Put32(out, 0x06054b50);
  Put32(out, 0);
  Put16(out, large ? 0xFFFF : static_cast<uint32_t>(members.size()));
  Put16(out, large ? 0xFFFF : static_cast<uint32_t>(members.size()));
  Put32(out, large ? 0xFFFFFFFF : static_cast<uint32_t>(directory.size()));
  Put32(out, large ? 0xFFFFFFFF : directoryAt);
  Put16(out, 0);
  return out;
}

// What a save handed over: each sheet's rows, cells and own texts, and the
// shared texts with the cells that refer to them (none: no table).
struct SheetHanded {
  long rows, cells;
  std::vector<std::string> texts = {};
};
host::excel::WorkbookWritten Written(const std::vector<SheetHanded>& sheets,
                                     const std::vector<std::string>& shared = {},
                                     long sharedCells = 0) {
  host::excel::WorkbookWritten written;
  for (const SheetHanded& sheet : sheets) {
    host::excel::SheetWritten& w = written.sheets.emplace_back();
    w.rows = sheet.rows;
    w.cells = sheet.cells;
    for (const std::string& text : sheet.texts) w.texts.Add(text);
  }
  written.sharedTable = sharedCells > 0;
  written.sharedCells = sharedCells;
  for (const std::string& text : shared) written.sharedTexts.Add(text);
  return written;
}

host::excel::WorkbookCheck Check(const std::string& path,
                                 const host::excel::WorkbookWritten& written) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  ::fstat(fd, &st);
  host::excel::WorkbookCheck check = host::excel::CheckWorkbookFile(fd, st.st_size, written);
  ::close(fd);
  return check;
}

// The members of the workbook at `path`, each changed by `change` when it
// names it (a member whose change answers false is left out), as an
// archive again.
using Change = std::function<bool(Member&)>;
std::string Changed(const std::string& path, const std::string& name, const Change& change,
                    bool large = false) {
  std::vector<Member> members;
  for (const std::string& member : host_test::ZipEntryNames(path))
    members.push_back({member, host_test::ReadZipEntry(path, member)});
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (it->name == name) {
      if (!change(*it)) members.erase(it);
      break;
    }
  }
  return Zip(members, large);
}

// Takes out of a member's bytes what runs from the first `open` after
// `after` to the end of the first `close` after it.
Change Erase(std::string open, std::string close, std::string after = {}) {
  return [open, close, after](Member& m) {
    const size_t from = m.bytes.find(open, after.empty() ? 0 : m.bytes.find(after));
    m.bytes.erase(from, m.bytes.find(close, from) + close.size() - from);
    return true;
  };
}

// Replaces the first `from` in a member's bytes with `to`.
Change Replace(std::string from, std::string to) {
  return [from, to](Member& m) {
    const size_t at = m.bytes.find(from);
    if (at == std::string::npos) return true;
    m.bytes.replace(at, from.size(), to);
    return true;
  };
}

// Each way a workbook's archive can come out short of what was written is
// found, and told as a lost part or a damaged archive: its sheets, its
// shared texts, the parts they name, the archive itself.
TEST(HostExcelCheck, FindsWhatAWorkbookLost) {
  host_test::TempDir dir;
  const std::string good = (dir / "good.xlsx").string();
  std::vector<std::string> texts;
  {
    Application app(nullptr, "M/d/yyyy");
    host::excel::Workbook& book = app.AddWorkbook();
    for (long r = 1; r <= 5; ++r) {
      texts.push_back("row " + std::to_string(r) + (r == 2 ? " & <more>" : ""));
      app.Cells(r, 1).SetValue(vb::Variant("'" + texts.back()));
    }
    book.AddWorksheet();
    for (long r = 1; r <= 3; ++r) app.Cells(r, 2).SetValue(vb::Variant(r));
    book.SaveAs(good);
  }
  const host::excel::WorkbookWritten written = Written({{5, 5}, {3, 3}}, texts, 5);
  const std::string original = host_test::ReadFile(good);
  struct Case {
    const char* what;
    std::string archive;
    std::string fault;
    bool inPart = false;
  };
  const std::string sheet1 = "xl/worksheets/sheet1.xml", sheet2 = "xl/worksheets/sheet2.xml";
  const std::string table = "xl/sharedStrings.xml";
  auto keep = [](Member&) { return true; };
  const Case cases[] = {
      {"as saved", original, ""},
      {"made again", Changed(good, "", keep), ""},
      {"made again as a large archive", Changed(good, "", keep, true), ""},
      {"a part cut short",
       Changed(good, sheet1,
               [](Member& m) {
                 m.bytes.resize(m.bytes.size() / 2);
                 return true;
               }),
       sheet1 + " is cut short", true},
      {"an empty list of contents",
       Changed(good, "[Content_Types].xml",
               [](Member& m) {
                 m.bytes.clear();
                 return true;
               }),
       "[Content_Types].xml is empty", true},
      {"a sheet short of a row", Changed(good, sheet2, Erase("<row ", "</row>")),
       sheet2 + " holds 2 of the 3 rows written", true},
      {"a cell taken out of its row", Changed(good, sheet2, Erase("<c ", "</c>")),
       sheet2 + " holds 2 of the 3 cells written", true},
      {"a sheet part missing", Changed(good, sheet2, [](Member&) { return false; }),
       sheet2 + " is missing", true},
      {"a shared text taken out", Changed(good, table, Erase("<si>", "</si>", "row 2")),
       table + " holds 4 of the 5 texts written", true},
      {"a stretch of the shared texts lost",
       Changed(good, table,
               [](Member& m) {
                 const size_t from = m.bytes.find("row 2") + 3;
                 m.bytes.erase(from, m.bytes.find("row 4") + 3 - from);
                 return true;
               }),
       table + " holds 3 of the 5 texts written", true},
      {"a shared text changed", Changed(good, table, Replace("row 3", "row 8")),
       table + " holds other texts than those written", true},
      {"a cell referring past the shared texts",
       Changed(good, sheet1, Replace("<v>4</v>", "<v>7</v>")),
       "cell A5 of " + sheet1 + " refers to a shared text that " + table + " does not hold", true},
      {"the shared texts missing", Changed(good, table, [](Member&) { return false; }),
       table + " is missing", true},
      {"a part a relationship names missing",
       Changed(good, "xl/theme/theme1.xml", [](Member&) { return false; }),
       "xl/_rels/workbook.xml.rels names xl/theme/theme1.xml, which is missing", true},
      {"a relationship a part refers to missing",
       Changed(good, "xl/_rels/workbook.xml.rels", Replace("Id=\"rId1\"", "Id=\"rId99\"")),
       "xl/workbook.xml refers to rId1, which xl/_rels/workbook.xml.rels lacks", true},
      {"a CRC that does not match",
       Changed(good, "xl/styles.xml",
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
    const host::excel::WorkbookCheck check = Check(file, written);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.inPart, c.inPart);
  }
  EXPECT_EQ(Check(good, Written({{5, 5}, {4, 4}}, texts, 5)).fault,
            sheet2 + " holds 3 of the 4 rows written");
  EXPECT_EQ(Check(good, Written({{5, 5}, {3, 3}}, texts, 6)).fault,
            table + " declares 5 of the 6 cells written with its texts");
}

// Texts that stand in their cells (a long workbook's) are read back too,
// as a reader reads them: a stretch lost inside one long text is found,
// and the library's escapes read as what they stand for.
TEST(HostExcelCheck, FindsTextsLostInTheirCells) {
  host_test::TempDir dir;
  const std::string good = (dir / "good.xlsx").string();
  const std::vector<std::string> texts = {std::string(10000, 'a') + std::string(10000, 'b'),
                                          "tab\there, line\r\nend, _x0041_ & <b>", " padded "};
  {
    SheetLimits limits(Limits{.heldCells = 1});
    Application app(nullptr, "M/d/yyyy");
    app.AddWorkbook();
    for (size_t i = 0; i < texts.size(); ++i)
      app.Cells(static_cast<long>(i) + 1, 1).SetValue(vb::Variant("'" + texts[i]));
    app.ActiveWorkbook().SaveAs(good);
  }
  const host::excel::WorkbookWritten written = Written({{3, 3, texts}});
  EXPECT_EQ(Check(good, written).fault, "");
  const std::string sheet = "xl/worksheets/sheet1.xml";
  host_test::WriteFile(good, Changed(good, sheet, [](Member& m) {
                         const size_t from = m.bytes.find("aaab") - 4096;
                         m.bytes.erase(from, 4096 + 3);
                         return true;
                       }));
  EXPECT_EQ(Check(good, written).fault, sheet + " holds other texts than those written");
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
// On a real file system of 32 MB, mounted for this thread alone (and the
// library's child process, which it forks).
TEST(HostExcelSave, ATemporaryFolderThatFillsSavesNothing) {
  host_test::TempDir dir;
  const fs::path small = dir / "small";
  fs::create_directories(small);
  const test_files::SmallDisk disk(small, 32 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const EnvVar temporary("TMPDIR", small.c_str());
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
    // The library's save begins on the save's own thread; the folder is
    // filled from this one, which can see it.
    std::atomic<bool> closing{false};
    SaveHook hook([&](host::excel::SaveStage stage) {
      if (stage == host::excel::SaveStage::Closing) closing = true;
    });
    long ticks = 0;
    bool filled = false;
    jet::StatementTicks tick([&] {
      const bool now = c.at == FillAt::RowsPass ? ++ticks == 10000
                                                : c.at == FillAt::LibrarySave && closing.load();
      if (now && !filled) Fill(filler, c.room), filled = true;
      return true;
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
                         small.string() + "\".");
    EXPECT_TRUE(host_test::ReadFile(file) == "the old workbook");
  }
}

// A temporary folder full for a moment while the library writes a
// workbook of shared texts loses a stretch of what it writes there: at
// whatever moment that comes, the save is either whole or not made, never
// a workbook short of texts called saved.
TEST(HostExcelSave, AFolderFullForAMomentNeverMakesAShortWorkbook) {
  host_test::TempDir dir;
  const fs::path small = dir / "small";
  fs::create_directories(small);
  const test_files::SmallDisk disk(small, 16 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const EnvVar temporary("TMPDIR", small.c_str());
  const fs::path filler = small / "filler";
  const std::string file = (dir / "book.xlsx").string();
  // 10,000 rows of a key and a text of 200 characters, all different.
  Application app(nullptr, "M/d/yyyy");
  app.AddWorkbook();
  for (long r = 1; r <= 10000; ++r) {
    app.Cells(r, 1).SetValue(vb::Variant(r));
    app.Cells(r, 2).SetValue(vb::Variant("'" + std::to_string(r) + std::string(195, 'x')));
  }
  std::atomic<bool> closing{false};
  SaveHook hook([&](host::excel::SaveStage stage) {
    if (stage == host::excel::SaveStage::Closing) closing = true;
  });
  // Full from a tick of the library's save on, for three ticks (never, the
  // first time).
  for (const int point : {-1, 0, 2, 4, 8, 16}) {
    SCOPED_TRACE("full from tick " + std::to_string(point));
    host_test::WriteFile(file, "the old workbook");
    closing = false;
    int ticks = 0;
    jet::StatementTicks tick([&] {
      if (!closing.load()) return true;
      if (ticks == point) Fill(filler, 0);
      if (ticks == point + 3) fs::remove(filler);
      ++ticks;
      return true;
    });
    std::string error;
    try {
      app.ActiveWorkbook().SaveAs(file);
    } catch (const vb::Error& e) {
      error = e.description();
    }
    fs::remove(filler);
    if (point < 0) {
      EXPECT_EQ(error, "");
    }
    if (error.empty()) {
      const host_test::XlsxSheet sheet = host_test::ReadXlsxSheet(file);
      ASSERT_EQ(sheet.cells.size(), 20000u);
      EXPECT_EQ(sheet.cells.at("B10000").text, "10000" + std::string(195, 'x'));
    } else {
      EXPECT_TRUE(host_test::ReadFile(file) == "the old workbook") << error;
    }
  }
}

// Each save makes the library's folder afresh, for this user alone, and
// removes it: what another user made in the temporary folder under any
// name never stops a save, and one that cannot be made is told.
TEST(HostExcelSave, TheTemporaryFolderIsTheUsersAlone) {
  host_test::TempDir dir;
  const fs::path temporary = dir / "tmp";
  fs::create_directories(temporary);
  const EnvVar tmpdir("TMPDIR", temporary.c_str());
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
  // The library works in a folder of 0700 of the save's own; nothing is
  // left of it afterwards.
  std::vector<std::string> seen;
  SaveHook hook([&](host::excel::SaveStage stage) {
    if (stage != host::excel::SaveStage::Closing) return;
    for (const auto& entry : fs::directory_iterator(temporary)) {
      struct stat st {};
      ::lstat(entry.path().c_str(), &st);
      seen.push_back(entry.path().filename().string() + " " + std::to_string(st.st_mode & 07777) +
                     (st.st_uid == ::geteuid() ? " mine" : " not mine"));
    }
  });
  const std::string prefix = "palveron-" + std::to_string(::geteuid()) + "-";
  ASSERT_EQ(save(), "");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].starts_with(prefix)) << seen[0];
  EXPECT_TRUE(seen[0].ends_with(" " + std::to_string(0700) + " mine")) << seen[0];
  EXPECT_EQ(FilesIn(temporary), 0u);

  // What others may have made under the names of this user's folders.
  const fs::path taken = temporary / ("palveron-" + std::to_string(::geteuid()));
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a folder open to others",
       [](const fs::path& at) { fs::create_directory(at), ::chmod(at.c_str(), 0777); }},
      {"a link", [&](const fs::path& at) { fs::create_directory_symlink(dir.path(), at); }},
      {"a file", [](const fs::path& at) { host_test::WriteFile(at, ""); }},
      {"another user's folder",
       [](const fs::path& at) {
         fs::create_directory(at), (void)!::chown(at.c_str(), 12345, 12345);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(taken);
    c.make(temporary / (prefix + "AAAAAA"));
    EXPECT_EQ(save(), "");
    EXPECT_EQ(FilesIn(temporary), 2u);
    fs::remove(taken);
    fs::remove(temporary / (prefix + "AAAAAA"));
  }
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

// A Cancel anywhere in a save before its file is put in place goes on to
// the caller at once and leaves no file once the save left to itself has
// ended; the file that was there stays as it was. One that comes once the
// workbook is read back whole comes too late: the save ends as saved,
// and says so.
TEST(HostExcelSave, ACancelLeavesNoFileOrComesTooLate) {
  host_test::TempDir dir;
  const std::string file = (dir / "book.xlsx").string();
  enum class CancelAt { RowsPass, LibrarySave, ReadBack, PuttingInPlace };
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
      {"as the file is put in place", CancelAt::PuttingInPlace, 1 << 18},
  };
  const auto stageOf = [](CancelAt at) {
    return at == CancelAt::LibrarySave ? host::excel::SaveStage::Closing
           : at == CancelAt::ReadBack  ? host::excel::SaveStage::Checking
                                       : host::excel::SaveStage::Committing;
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
      if (c.at == CancelAt::RowsPass || stage != stageOf(c.at)) return;
      std::unique_lock<std::mutex> lock(mutex);
      reached = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    });
    long ticks = 0;
    jet::StatementTicks tick([&] {
      if (c.at == CancelAt::RowsPass) return ++ticks < 10000;
      std::lock_guard<std::mutex> lock(mutex);
      if (reached && !released) {
        released = true;
        changed.notify_all();
      }
      return !reached;
    });
    bool cancelled = false;
    try {
      app.ActiveWorkbook().SaveAs(file);
    } catch (const vb::Cancelled&) {
      cancelled = true;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      released = true;
      changed.notify_all();
    }
    host::excel::WaitForAbandonedSaves();
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    if (c.at == CancelAt::PuttingInPlace) {
      EXPECT_FALSE(cancelled);
      EXPECT_TRUE(app.ActiveWorkbook().SavedDespiteCancel());
      EXPECT_EQ(app.ActiveWorkbook().FullName(), file);
      EXPECT_EQ(host_test::ReadXlsxSheet(file).cells.size(), 80000u);
      continue;
    }
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(host_test::ReadFile(file) == "the old workbook");
    EXPECT_EQ(app.ActiveWorkbook().FullName(), "");
  }
}

}  // namespace
