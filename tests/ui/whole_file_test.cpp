// The files written for the user: whole or not there, with the mode a new
// file gets or the one the replaced file had, their failures named, and
// what a killed writer left removed by the next writer into its folder.
#include "ui/whole_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_size_limit.h"
#include "common/small_disk.h"
#include "common/temp_files.h"

namespace {

namespace fs = std::filesystem;
using test_files::ReadFile;
using test_files::TempDir;
using test_files::WriteFile;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Sets the process's umask for the scope.
class Umask {
 public:
  explicit Umask(mode_t mask) : before_(::umask(mask)) {}
  ~Umask() { ::umask(before_); }

 private:
  mode_t before_;
};

// Writes `text` whole to `path` in chunks, in place of a file there.
ui::WholeFile WriteChunks(const fs::path& path, const std::string& text) {
  ui::WholeFile file = ui::WholeFile::Replacing(path.string());
  for (size_t at = 0; at < text.size(); at += 4096)
    file.Write(std::string_view(text).substr(at, 4096));
  return file;
}

// Makes this (child) process another user: nobody, without root's groups.
bool BecomeNobody() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// A new file gets the mode of any new file of the user; a replaced one keeps
// its own, and its owner and group where they can be given. A link is
// followed to its file, which is replaced, the link staying.
TEST(UiWholeFile, ANewFileHasTheUsersModeAndAReplacedOneKeepsItsOwn) {
  TempDir dir;
  struct Case {
    mode_t umask;
    std::optional<mode_t> old;  // the replaced file's mode
    mode_t expected;
  };
  const Case cases[] = {{022, std::nullopt, 0644}, {027, std::nullopt, 0640},
                        {002, std::nullopt, 0664}, {022, 0600, 0600},
                        {077, 0664, 0664},         {022, 0604, 0604}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    const fs::path path = dir / ("file" + std::to_string(++n) + ".csv");
    if (c.old) {
      WriteFile(path, "old");
      ::chmod(path.c_str(), *c.old);
    }
    Umask mask(c.umask);
    ui::WholeFile file = WriteChunks(path, "new text");
    ASSERT_TRUE(file.Commit()) << file.Problem();
    EXPECT_EQ(ReadFile(path), "new text");
    EXPECT_EQ(ModeOf(path), c.expected);
  }
  EXPECT_EQ(Names(dir.path()).size(), std::size(cases)) << "no temporary file stays";

  fs::create_symlink(dir / "file1.csv", dir / "link.csv");
  ui::WholeFile viaLink = WriteChunks(dir / "link.csv", "through the link");
  ASSERT_TRUE(viaLink.Commit());
  EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
  EXPECT_EQ(ReadFile(dir / "file1.csv"), "through the link");

  if (::geteuid() != 0) return;
  // Another user's file in a shared folder keeps its owner and group.
  const fs::path theirs = dir / "theirs.csv";
  WriteFile(theirs, "theirs");
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  ::chmod(theirs.c_str(), 0640);
  ui::WholeFile replaced = WriteChunks(theirs, "replaced");
  ASSERT_TRUE(replaced.Commit());
  struct stat st {};
  ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A write that the disk refuses, at once or only when the file is flushed,
// fails the file: the old one stays as it was, no temporary file stays, and
// the failure names the file and why.
TEST(UiWholeFile, AFileTheDiskCannotHoldLeavesTheOldOneAndSaysWhy) {
  TempDir dir;
  const fs::path path = dir / "export.csv";
  const std::string big(300 * 1024, 'x');
  struct Case {
    const char* what;
    int error;  // 0: the file size limit, as a full disk
    long number;
    const char* reason;
  };
  const Case cases[] = {
      {"disk full", ENOSPC, 61, "there is not enough space on the disk"},
      {"file too large", 0, 61, "the file is larger than may be written there"},
      {"device error", EIO, 75, "the file could not be written whole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, "the whole old file");
    bool committed = true;
    std::string problem;
    long number = 0;
    {
      std::optional<test_files::FileSizeLimit> limit;
      if (c.error) {
        ui::WholeFile::FailWritesAfter(100 * 1024, c.error);
      } else {
        limit.emplace(100 * 1024);
      }
      ui::WholeFile file = WriteChunks(path, big);
      EXPECT_FALSE(file.Ok());
      committed = file.Commit();
      ui::WholeFile::FailWritesAfter(0, 0);
      problem = file.Problem();
      number = file.Error("frmOutput").number();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(ReadFile(path), "the whole old file");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"export.csv"});
    EXPECT_EQ(problem, "Cannot save \"" + path.string() + "\": " + c.reason + ".");
    EXPECT_EQ(number, c.number);
  }

  // What a library wrote by name is put in place only when its check
  // agrees.
  ui::WholeFile library = ui::WholeFile::Replacing(path.string());
  WriteFile(library.TemporaryPath(), "half of a file");
  EXPECT_FALSE(library.Commit([](int, off_t size) { return size == 100; }));
  EXPECT_EQ(ReadFile(path), "the whole old file");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"export.csv"});
}

// The same on a real disk that is full: a file system of 64 KB of its own.
TEST(UiWholeFile, AFullFileSystemLeavesTheOldFile) {
  TempDir dir;
  const fs::path mount = dir / "small";
  fs::create_directories(mount);
  const test_files::SmallDisk disk(mount, 64);
  if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
  const fs::path path = mount / "report.csv";
  WriteFile(path, "the whole old file");
  ui::WholeFile file = WriteChunks(path, std::string(200 * 1024, 'x'));
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.ErrorNumber(), ENOSPC);
  EXPECT_EQ(ReadFile(path), "the whole old file");
  EXPECT_EQ(Names(mount), std::vector<std::string>{"report.csv"});
  EXPECT_NE(file.Problem().find("not enough space"), std::string::npos) << file.Problem();
}

// A user without the right to write: a folder of another's, a file of its
// own it may not write. Nothing is made or changed, and the failure says so.
TEST(UiWholeFile, NoRightToWriteIsNamed) {
  TempDir dir;
  const fs::path folder = dir / "theirs";
  const fs::path mine = dir / "mine" / "read-only.csv";
  fs::create_directories(folder);
  WriteFile(mine, "kept");
  ::chmod(mine.c_str(), 0444);
  const bool root = ::geteuid() == 0;
  if (root) {
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_EQ(::chown(mine.parent_path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
  } else {
    ::chmod(folder.c_str(), 0555);
  }
  const auto attempt = [&]() -> int {
    if (root && !BecomeNobody()) return 10;
    ui::WholeFile inFolder = WriteChunks(folder / "new.csv", "text");
    if (inFolder.Commit() || inFolder.ErrorNumber() != EACCES) return 1;
    if (inFolder.Problem() != "Cannot save \"" + (folder / "new.csv").string() +
                                  "\": you have no permission to write there.")
      return 2;
    if (inFolder.Error("x").number() != 70) return 3;
    ui::WholeFile own = WriteChunks(mine, "text");
    if (own.Commit() || own.ErrorNumber() != EACCES) return 4;
    return 0;
  };
  if (root) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(attempt());
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    EXPECT_EQ(attempt(), 0);
    ::chmod(folder.c_str(), 0755);
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(ReadFile(mine), "kept");
  EXPECT_EQ(Names(mine.parent_path()), std::vector<std::string>{"read-only.csv"});
}

// A new file takes the first name nobody has when it is complete, so that it
// never takes the place of a file another made meanwhile.
TEST(UiWholeFile, ANewFileNeverTakesAnothersPlace) {
  TempDir dir;
  const auto names = [&](int n) {
    return (dir / (n == 1 ? std::string("Report.pdf") : "Report (" + std::to_string(n) + ").pdf"))
        .string();
  };
  ui::WholeFile first = ui::WholeFile::New(names);
  first.Write("mine");
  EXPECT_EQ(first.Path(), names(1));
  WriteFile(names(1), "another workstation's");
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(first.Path(), names(2));
  EXPECT_EQ(ReadFile(names(1)), "another workstation's");
  EXPECT_EQ(ReadFile(names(2)), "mine");
  ui::WholeFile second = ui::WholeFile::New(names);
  second.Write("mine again");
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(second.Path(), names(3));
}

// A writer killed part-way leaves its temporary file; the next writer into
// that folder removes it, but not the file of a writer that lives (another
// process), nor any file of the user's, whatever its name: one that looks
// like another program's temporary file, or a copy of the program's own.
TEST(UiWholeFile, AKilledWritersFileIsRemovedByTheNextWriterIntoItsFolder) {
  // Made without a name, as on a local disk, and under a name first, as on a
  // network file system.
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named first" : "made without a name");
    ui::WholeFile::MakeTemporaryFilesNamed(named);
    struct Reset {
      ~Reset() { ui::WholeFile::MakeTemporaryFilesNamed(false); }
    } reset;
    TempDir dir;
    WriteFile(dir / "report.csv", "the whole old report");
    std::vector<std::string> users = {
        "notes.part",         ".notes.part", ".x.abcdef.txt",          ".thesis.backup.part",
        ".notes.2024ab.part", "plan.csv",    ".report.csv.Ab12Cd.part"};
    for (const std::string& name : users) WriteFile(dir / name, "the user's " + name);

    // Each child writes a file and tells through its pipe once it has begun;
    // the living one then waits for a word to finish.
    const auto start = [&](const std::string& name, int ready[2], int go[2]) {
      EXPECT_EQ(::pipe(ready), 0);
      EXPECT_EQ(::pipe(go), 0);
      const pid_t pid = ::fork();
      if (pid == 0) {
        ui::WholeFile file = ui::WholeFile::Replacing((dir / name).string());
        file.Write("begun ");
        (void)!::write(ready[1], "x", 1);
        char word = 0;
        while (::read(go[0], &word, 1) < 0 && errno == EINTR) {
        }
        file.Write("and ended");
        ::_exit(file.Commit() ? 0 : 1);
      }
      char word = 0;
      EXPECT_EQ(::read(ready[0], &word, 1), 1);
      return pid;
    };
    int killedReady[2], killedGo[2], livingReady[2], livingGo[2];
    const pid_t killed = start("report.csv", killedReady, killedGo);
    const pid_t living = start("living.csv", livingReady, livingGo);
    ASSERT_GT(killed, 0);
    ASSERT_GT(living, 0);
    ::kill(killed, SIGKILL);
    int status = 0;
    ::waitpid(killed, &status, 0);
    const size_t temporary = Names(dir.path()).size() - users.size() - 1;
    EXPECT_EQ(temporary, 2u) << "the killed writer's and the living one's";
    // The user's copy of each, under the name of its own but another tag: its
    // name gives the number of the file it copies.
    for (const std::string& name : Names(dir.path())) {
      if (!name.ends_with(".part") || !name.starts_with(".report.csv.palveron-")) continue;
      const std::string copy = name.substr(0, name.size() - 11) + "cOpY00.part";
      ASSERT_NE(copy, name);
      WriteFile(dir / copy, "the user's " + copy);
      users.push_back(copy);
    }
    ASSERT_EQ(users.size(), 8u) << "the killed writer's file is named as the program names them";

    ui::WholeFile next = WriteChunks(dir / "next.csv", "next");
    ASSERT_TRUE(next.Commit());
    std::vector<std::string> left = Names(dir.path());
    std::vector<std::string> expected = users;
    expected.push_back("next.csv");
    expected.push_back("report.csv");
    EXPECT_EQ(left.size(), expected.size() + 1) << "the living writer's file stays";
    for (const std::string& name : expected)
      EXPECT_NE(std::find(left.begin(), left.end(), name), left.end()) << name;
    EXPECT_EQ(ReadFile(dir / "report.csv"), "the whole old report");
    for (const std::string& name : users) EXPECT_EQ(ReadFile(dir / name), "the user's " + name);

    (void)!::write(livingGo[1], "x", 1);
    ASSERT_EQ(::waitpid(living, &status, 0), living);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(dir / "living.csv"), "begun and ended");
    expected.push_back("living.csv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
    for (int fd : {killedReady[0], killedReady[1], killedGo[0], killedGo[1], livingReady[0],
                   livingReady[1], livingGo[0], livingGo[1]})
      ::close(fd);
  }
}

}  // namespace
