// Whole database files: compaction in place and replacement by a checked
// copy, each killed at every point of its work; owner, group and permissions
// kept (or the replacement refused); and the super-journals that processes
// killed during a commit to two files leave behind.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "common/kill_points.h"
#include "dao_fixture.h"
#include "jet/safe_files.h"

namespace jet::test {
namespace {

namespace fs = std::filesystem;

long Count(const std::string& path, const std::string& sql = "SELECT Count(*) FROM T") {
  Database db(path);
  return vb::CLng(db.OpenRecordset(sql).Value(0));
}

std::string Check(const std::string& path) {
  Database db(path);
  return db.IntegrityCheck();
}

// The names in a folder.
std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

class JetSafeFiles : public DaoTest {
 protected:
  void TearDown() override {
    SetFileStepHook({});
    DaoTest::TearDown();
  }

  // A table T of rows 1..n, with room left by deleted rows so that
  // compaction has work to do.
  std::string MakeDb(const std::string& name, int rows) {
    const std::string path = NewDb(name, {"CREATE TABLE T (ID LONG, Name TEXT(200))"});
    Database db(path);
    db.BeginTrans();
    for (int i = 1; i <= 2 * rows; ++i)
      db.Execute("INSERT INTO T VALUES (?, ?)", {i, std::string(150, 'a' + i % 26)});
    db.Execute("DELETE FROM T WHERE ID > ?", {rows});
    db.CommitTrans();
    return path;
  }
};

bool Succeeds(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    return false;
  }
}

// Killed at any write, truncation or deletion SQLite makes while it
// compacts, or at any step of the compaction: the file reads whole with
// every row, and the next run succeeds and leaves nothing beside the file.
TEST_F(JetSafeFiles, CompactionKilledAtAnyPointLosesNothing) {
  const std::string path = MakeDb("QTASKS.MDB", 150);
  const std::string pristine = Path("pristine");
  fs::copy_file(path, pristine);
  const auto before = fs::file_size(path);
  long point = 1;
  for (;; ++point) {
    CloseAllCached();
    fs::copy_file(pristine, path, fs::copy_options::overwrite_existing);
    auto outcome =
        kill_points::RunKilledAt(point, [&] { return Succeeds([&] { CompactInPlace(path); }); });
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    ASSERT_EQ(Count(path), 150) << "point " << point;
    ASSERT_EQ(Check(path), "ok") << "point " << point;
    CompactInPlace(path);
    CloseAllCached();
    ASSERT_EQ(Names(dir_), (std::set<std::string>{"QTASKS.MDB", "pristine"})) << "point " << point;
    ASSERT_LT(fs::file_size(path), before);
  }
  EXPECT_GT(point, 20) << "the compaction wrote the file";
  EXPECT_LT(fs::file_size(path), before);
  EXPECT_EQ(Count(path), 150);
}

// Killed anywhere, a replacement leaves the old file or the new one, whole;
// the next run removes the copy a killed one left.
TEST_F(JetSafeFiles, ReplacementKilledAtAnyPointLeavesTheOldFileOrTheNew) {
  const std::string target = MakeDb("QTASKS.MDB", 50);
  const std::string source = MakeDb("QTASKS.BAK", 80);
  const std::string pristine = Path("pristine");
  fs::copy_file(target, pristine);
  std::set<long> seen;
  long point = 1;
  for (;; ++point) {
    CloseAllCached();
    fs::copy_file(pristine, target, fs::copy_options::overwrite_existing);
    auto outcome = kill_points::RunKilledAt(
        point, [&] { return Succeeds([&] { ReplaceDatabaseFile(source, target); }); });
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    const long rows = Count(target);
    ASSERT_TRUE(rows == 50 || rows == 80) << "point " << point << ": " << rows;
    seen.insert(rows);
    ASSERT_EQ(Check(target), "ok") << "point " << point;
    CloseAllCached();
    // At most the copy of the run just killed: each run removes the last.
    int copies = 0;
    for (const std::string& n : Names(dir_)) copies += n.find(".copy-") != std::string::npos;
    ASSERT_LE(copies, 2) << "point " << point << ": a copy and its journal";
  }
  EXPECT_EQ(seen, (std::set<long>{50, 80}));
  EXPECT_EQ(Count(target), 80);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"QTASKS.MDB", "QTASKS.BAK", "pristine"}));
}

// A copy that leaves out the rows of some tables keeps their definitions,
// every index, view and trigger, and the other tables' rows. Killed at any
// point, the name shows the whole copy or nothing; an existing name is
// never replaced.
TEST_F(JetSafeFiles, ACopyWithoutSomeRowsGetsItsNameOnlyWhenWhole) {
  const std::string source = MakeDb("QWOC.MDB", 40);
  {
    Database db(source);
    db.Execute("CREATE TABLE Other (ID LONG, Note TEXT(20))");
    db.Execute("INSERT INTO Other VALUES (1, 'kept')");
    db.Execute("CREATE INDEX T_Name ON T (Name)");
  }
  CloseAllCached();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(source.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TRIGGER t_audit AFTER INSERT ON T BEGIN "
                         "INSERT INTO Other VALUES (new.ID, 'added'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  const std::string copy = Path("ARCHIVE.MDB");
  auto make = [&] { CompactDatabase(source, copy, {}, {"t"}); };
  long point = 1;
  for (;; ++point) {
    CloseAllCached();
    fs::remove(copy);
    auto outcome = kill_points::RunKilledAt(point, [&] { return Succeeds(make); });
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    if (fs::exists(copy)) {
      ASSERT_EQ(Count(copy), 0) << "point " << point;
      ASSERT_EQ(Count(copy, "SELECT Count(*) FROM Other"), 1) << "point " << point;
    }
  }
  EXPECT_GT(point, 5);
  EXPECT_EQ(Count(copy), 0);
  EXPECT_EQ(Count(source), 40);
  EXPECT_EQ(Check(copy), "ok");
  {
    Database db(copy);
    db.Execute("INSERT INTO T VALUES (7, 'new')");  // the trigger came along
    EXPECT_EQ(vb::CStr(db.OpenRecordset("SELECT Note FROM Other WHERE ID = 7").Value(0)), "added");
  }
  const std::string indexes = "SELECT Count(*) FROM sqlite_master WHERE type = 'index'";
  EXPECT_EQ(Count(copy, indexes), 1);
  EXPECT_EQ(Count(copy, indexes), Count(source, indexes));
  ExpectDaoError(make, 3204);
  EXPECT_EQ(Count(copy), 1);
  for (const std::string& n : Names(dir_)) EXPECT_EQ(n.find(".copy-"), std::string::npos) << n;
}

// Replacing a shared file keeps who may use it; a user who cannot give the
// copy the file's owner and group changes nothing.
TEST_F(JetSafeFiles, ReplacementKeepsOwnerGroupAndPermissions) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  const std::string target = MakeDb("QWOC.MDB", 10);
  const std::string source = MakeDb("QWOC.BAK", 20);
  CloseAllCached();
  ASSERT_EQ(::chown(target.c_str(), 4242, 4243), 0);
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ReplaceDatabaseFile(source, target);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(st.st_gid, 4243u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Count(target), 20);

  // Another user may write the folder and the file, but may not give a
  // file to 4242.
  const std::string other = MakeDb("QMPARM.MDB", 10);
  CloseAllCached();
  ASSERT_EQ(::chown(other.c_str(), 4242, 4243), 0);
  ASSERT_EQ(::chmod(other.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    try {
      ReplaceDatabaseFile(source, other);
      ::_exit(0);
    } catch (const vb::Error& e) {
      ::_exit(e.number() == 3033 ? 33 : 3);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 33) << status;
  ASSERT_EQ(::stat(other.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4242u);
  EXPECT_EQ(Count(other), 10);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"QWOC.MDB", "QWOC.BAK", "QMPARM.MDB"}));
}

TEST_F(JetSafeFiles, RefusesWhatCannotBeDone) {
  const std::string path = MakeDb("QTASKS.MDB", 5);
  ExpectDaoError([&] { CompactInPlace(Path("none.mdb")); }, 3024);
  ExpectDaoError([&] { ReplaceDatabaseFile(path, Path("QTASKS.MDB")); }, 3219);
  ExpectDaoError([&] { ReplaceDatabaseFile(path, Path("no/such/folder.mdb")); }, 3044);
  std::ofstream(Path("notes.txt")) << "This is a text file, long enough to be read as a header.";
  ExpectDaoError([&] { CompactInPlace(Path("notes.txt")); }, 3343);
  ExpectDaoError([&] { ReplaceDatabaseFile(Path("notes.txt"), Path("copy.mdb")); }, 3343);

  // A file another connection keeps locked is in use, once the lock
  // timeout has passed.
  SetLockTimeout(100);
  Database holder(path);
  holder.BeginTrans();
  holder.Execute("INSERT INTO T VALUES (99, 'x')");
  const std::string inUse = "Could not use '" + path + "'; file already in use.";
  ExpectDaoError([&] { CompactInPlace(path); }, 3045, inUse);
  ExpectDaoError([&] { ReplaceDatabaseFile(Path("notes.txt"), path); }, 3343);
  const std::string backup = MakeDb("QTASKS.BAK", 3);
  ExpectDaoError([&] { ReplaceDatabaseFile(backup, path); }, 3045, inUse);
  holder.Rollback();
  SetLockTimeout(3000);
  ReplaceDatabaseFile(backup, path);
  EXPECT_EQ(Count(path), 3);
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"QTASKS.MDB", "QTASKS.BAK", "notes.txt"}));
}

// A writer that waited for the lock while the file was replaced must not
// commit into the replaced file: it fails with 3218, and its next attempt
// writes into the new one. The caller's observer hears every step.
TEST_F(JetSafeFiles, AWriterThatWaitedDuringAReplacementFailsAndRetriesOnTheNewFile) {
  const std::string target = MakeDb("QTASKS.MDB", 10);
  const std::string source = MakeDb("QTASKS.BAK", 20);
  CloseAllCached();
  Database writer(target);
  std::thread thread;
  std::atomic<bool> started{false};
  int error = 0;
  std::vector<std::string> steps;
  ReplaceDatabaseFile(source, target, Access::OfTarget, [&](const char* step) {
    steps.push_back(step);
    if (std::string(step) != "copied") return;
    thread = std::thread([&] {
      started = true;
      try {
        writer.BeginTrans();
        writer.Execute("INSERT INTO T VALUES (999, 'late')");
        writer.CommitTrans();
      } catch (const vb::Error& e) {
        error = e.number();
      }
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  thread.join();
  EXPECT_EQ(error, 3218);
  EXPECT_EQ(steps, (std::vector<std::string>{"locked", "copy created", "copied", "checked",
                                             "owner kept", "swapped"}));
  writer.Close();
  {
    Database again(target);
    again.Execute("INSERT INTO T VALUES (999, 'late')");
  }
  EXPECT_EQ(Count(target), 21);
  EXPECT_EQ(Count(source), 20);
}

// A backup takes its source's permissions, over an older, more readable
// backup and as a new file alike.
TEST_F(JetSafeFiles, ABackupIsNeverMoreReadableThanItsSource) {
  const std::string source = MakeDb("QWOC.MDB", 5);
  const std::string old = MakeDb("QWOC.BAK", 3);
  CloseAllCached();
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(old.c_str(), 0666), 0);
  for (const std::string& target : {old, Path("QWOC2.BAK")}) {
    ReplaceDatabaseFile(source, target, Access::OfSource);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << target;
    EXPECT_EQ(Count(target), 5);
  }
}

void Backdate(const fs::path& file) {
  struct timeval old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
  ::utimes(file.c_str(), old);
}

std::set<std::string> SuperJournals(const fs::path& folder) {
  std::set<std::string> out;
  for (const std::string& n : Names(folder)) {
    if (n.find("-mj") != std::string::npos) out.insert(n);
  }
  return out;
}

// A process killed during a commit to two files may leave the super-journal
// that coordinates their journals. Those whose journals are gone are
// removed; one that a journal still needs is kept, so both files roll back
// together.
TEST_F(JetSafeFiles, RemovesOnlySuperJournalsNoJournalNeeds) {
  // A young one may belong to a commit still running.
  const fs::path young = dir_ / "QTASKS.MDB-mj0A1B2C9D3";
  test_files::WriteFile(young, std::string("/nowhere/QWOC.MDB-journal") + '\0');
  EXPECT_EQ(RemoveOrphanSuperJournals(dir_.string()), 0);
  Backdate(young);
  EXPECT_EQ(RemoveOrphanSuperJournals(dir_.string()), 1);
  EXPECT_FALSE(fs::exists(young));

  const std::string a = MakeDb("QTASKS.MDB", 5);
  const std::string b = MakeDb("QWOC.MDB", 5);
  fs::copy_file(a, Path("a.pristine"));
  fs::copy_file(b, Path("b.pristine"));
  auto twoFiles = [&] {
    return Succeeds([&] {
      Database db(a);
      db.BeginTrans();
      db.Execute("INSERT INTO T VALUES (100, 'moved')");
      db.Execute("INSERT INTO T IN '" + b + "' VALUES (100, 'moved')");
      db.CommitTrans();
    });
  };
  int orphans = 0, needed = 0;
  for (long point = 1;; ++point) {
    CloseAllCached();
    for (const std::string& n : Names(dir_)) {
      if (n.find("-") != std::string::npos) fs::remove(dir_ / n);
    }
    fs::copy_file(Path("a.pristine"), a, fs::copy_options::overwrite_existing);
    fs::copy_file(Path("b.pristine"), b, fs::copy_options::overwrite_existing);
    auto outcome = kill_points::RunKilledAt(point, twoFiles);
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    const std::set<std::string> left = SuperJournals(dir_);
    for (const std::string& n : left) Backdate(dir_ / n);
    // Before either file is opened, while their journals are still hot.
    const int removed = RemoveOrphanSuperJournals(dir_.string());
    orphans += removed;
    needed += static_cast<int>(left.size()) - removed;
    EXPECT_EQ(Count(a, "SELECT Count(*) FROM T WHERE ID = 100"),
              Count(b, "SELECT Count(*) FROM T WHERE ID = 100"))
        << "point " << point;
    // A journal that SQLite found not hot stays until the file's next
    // write; after that no super-journal is named by anything.
    for (const std::string& path : {a, b}) {
      Database db(path);
      db.Execute("INSERT INTO T VALUES (7, 'x')");
    }
    CloseAllCached();
    for (const std::string& n : SuperJournals(dir_)) Backdate(dir_ / n);
    RemoveOrphanSuperJournals(dir_.string());
    EXPECT_TRUE(SuperJournals(dir_).empty()) << "point " << point;
  }
  EXPECT_GT(orphans, 0);
  EXPECT_GT(needed, 0);
}

}  // namespace
}  // namespace jet::test
