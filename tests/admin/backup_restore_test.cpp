// Backup and restore of the three data files, and every whole-file
// operation of the maintenance functions killed part-way: repair, backup
// and restore leave each database and each backup whole, old or new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/frmBackup.h"
#include "admin/maintenance.h"
#include "common/kill_points.h"
#include "common/processes.h"
#include "core/frmDataZoom.h"
#include "history/transfer.h"
#include "jet/database.h"
#include "jet/path.h"
#include "jet/safe_files.h"
#include "support/demo_program.h"
#include "support/start_site.h"
#include "ui/testing.h"
#include "vb/datetime.h"

namespace {

// The administration window as the user has it open.
frmAdmin& Admin(core::Program& p) {
  frmAdmin& a = p.Form<frmAdmin>();
  if (!a.Visible()) a.Show();
  return a;
}

namespace fs = std::filesystem;
using ui::testing::Click;

// A database file's rows, table by table: each table's row count and the
// sum of its rows' hashes, equal for two files that hold the same data
// whatever their page layout and row order.
std::string Content(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "(unreadable)";
  }
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                     &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  std::string out;
  for (const std::string& t : tables) {
    const std::string sql = "SELECT * FROM \"" + t + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return "(damaged)";
    }
    uint64_t sum = 0, rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      uint64_t h = 14695981039346656037ull;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
        const int n = sqlite3_column_bytes(st, i);
        h = (h ^ static_cast<uint64_t>(sqlite3_column_type(st, i))) * 1099511628211ull;
        for (int b = 0; b < n; ++b) h = (h ^ bytes[b]) * 1099511628211ull;
      }
      sum += h;
      ++rows;
    }
    sqlite3_finalize(st);
    out += t + ":" + std::to_string(rows) + ":" + std::to_string(sum) + ";";
  }
  sqlite3_close(db);
  return out;
}

std::string Check(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string out;
  // Read-write, so that a journal a killed writer left is rolled back.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out.empty() ? "(unreadable)" : out;
}

const char* const kNames[] = {"QTASKS", "QWOC", "QMPARM"};

struct BackupSite : test::DemoProgramFixture {
  BackupSite() { fs::create_directories(site.backupFolder()); }
  fs::path bak(const std::string& name) const { return site.backupFolder() / (name + ".BAK"); }
  fs::path mdb(const std::string& name) const { return site.dataFolder() / (name + ".MDB"); }
  std::string data() const { return site.dataFolder().string(); }
  std::string backups() const { return site.backupFolder().string(); }
  void Backup(bool tasks = true, bool history = true, bool params = true) {
    driver.ExpectMsgBox("Backup has been completed.");
    admin::BackupDatabases(p(), data(), backups(), tasks, history, params);
    EXPECT_TRUE(driver.VerifyAllExpectationsUsed());
  }
  // A change to each file, so that a backup and its database differ.
  void Change() {
    test::Exec(mdb("QTASKS"), "UPDATE OpenWO SET TaskNotes = 'changed'");
    test::Exec(mdb("QWOC"), "DELETE FROM WOC WHERE WONum = (SELECT Min(WONum) FROM WOC)");
    test::Exec(mdb("QMPARM"), "UPDATE eKeys SET [Value] = 'changed' WHERE Variable = 'V20'");
  }
};

// On the demo site, as an administrator uses it: back up, change an order,
// restore; the program ends and the change is gone.
TEST(BackupRestore, TheWindowBacksUpAndRestoresAndTheProgramEnds) {
  BackupSite f;
  ::chmod(f.mdb("QWOC").c_str(), 0640);
  f.driver.OnModalOnce<frmBackup>([&](frmBackup& b) {
    EXPECT_TRUE(b.Option1.Value());
    // The labels show the folder fields in capitals, which name the same
    // folders.
    EXPECT_EQ(fs::canonical(*jet::FindPath(b.Label4.Caption())),
              fs::canonical(f.site.dataFolder()));
    f.driver.OnModalOnce<frmDataZoom>([&](frmDataZoom& z) {
      EXPECT_EQ(z.Text1.Text(), b.Label5.Caption());
      ui::testing::Close(z);
    });
    Click(b.Label5);
    for (ui::CheckBox* c : {&b.Check1, &b.Check2, &b.Check3}) Click(*c);
    f.driver.ExpectMsgBox("Backup has been completed.");
    Click(b.Command1);
  });
  Click(Admin(f.p()).Command7);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  for (const char* name : kNames) {
    EXPECT_EQ(Content(f.bak(name)), Content(f.mdb(name))) << name;
    EXPECT_EQ(fs::status(f.bak(name)).permissions(), fs::status(f.mdb(name)).permissions()) << name;
  }
  const std::string before = Content(f.mdb("QTASKS"));
  f.Change();
  ASSERT_NE(Content(f.mdb("QTASKS")), before);

  f.driver.OnModalOnce<frmBackup>([&](frmBackup& b) {
    Click(b.Option2);
    for (ui::CheckBox* c : {&b.Check1, &b.Check2, &b.Check3}) Click(*c);
    f.driver.ExpectMsgBox(
        "Restoration has been completed.\r\nYou will need to restart this "
        "application.");
    Click(b.Command1);
  });
  Click(Admin(f.p()).Command7);
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(f.driver.EndCount(), 1);
  EXPECT_EQ(Content(f.mdb("QTASKS")), before);
  EXPECT_EQ(fs::status(f.mdb("QWOC")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string log = f.site.HostLogText();
  EXPECT_NE(log.find("Database backup performed. (Palveron)"), std::string::npos);
  EXPECT_NE(log.find("Database restoration performed. (Palveron)"), std::string::npos);
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a backup set's file can be instead of a whole database of its name.
enum class Spoilt { Missing, Empty, Truncated, Scrambled, NotADatabase, AnotherFiles };

// Spoils `file`; `other` is a whole database of another name.
void Spoil(const fs::path& file, Spoilt how, const fs::path& other) {
  switch (how) {
    case Spoilt::Missing:
      fs::remove(file);
      break;
    case Spoilt::Empty:
      fs::resize_file(file, 0);
      break;
    case Spoilt::Truncated:
      fs::resize_file(file, fs::file_size(file) / 2);
      break;
    case Spoilt::Scrambled: {
      // Pages from the middle of the file overwritten.
      std::mt19937 random(7);
      std::string noise(12000, '\0');
      for (char& c : noise) c = static_cast<char>(random());
      std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
      damage.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
      damage << noise;
      damage.close();
      ASSERT_NE(Check(file), "ok");
      break;
    }
    case Spoilt::NotADatabase:
      std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(9000, 'x');
      break;
    case Spoilt::AnotherFiles:
      fs::copy_file(other, file, fs::copy_options::overwrite_existing);
      break;
  }
}

const char* Named(Spoilt how) {
  static const char* const kNamed[] = {"missing",   "zero bytes",     "truncated",
                                       "scrambled", "not a database", "another file's database"};
  return kNamed[static_cast<int>(how)];
}

// A restore whose set lacks one backup, or holds one that is not a whole
// database of its name, in any place of the set: no database changes, not
// even the others (which would mix two generations), and the message names
// the file.
TEST(BackupRestore, ABackupThatIsNotAWholeDatabaseOfItsNameRestoresNothing) {
  BackupSite f;
  f.Backup();
  f.Change();
  const fs::path pristine = f.site.root() / "pristine";
  fs::create_directories(pristine);
  for (const char* name : kNames)
    fs::copy_file(f.bak(name), pristine / (std::string(name) + ".BAK"));
  for (const Spoilt how : {Spoilt::Missing, Spoilt::Empty, Spoilt::Truncated, Spoilt::Scrambled,
                           Spoilt::NotADatabase, Spoilt::AnotherFiles}) {
    for (size_t bad = 0; bad < std::size(kNames); ++bad) {
      const std::string badName = kNames[bad];
      SCOPED_TRACE(std::string(Named(how)) + " " + badName + ".BAK");
      jet::CloseAllCached();
      for (const char* name : kNames)
        fs::copy_file(pristine / (std::string(name) + ".BAK"), f.bak(name),
                      fs::copy_options::overwrite_existing);
      Spoil(f.bak(badName), how, f.bak(kNames[(bad + 1) % std::size(kNames)]));
      std::vector<std::string> before;
      for (const char* name : kNames) before.push_back(Bytes(f.mdb(name)));
      const bool missing = how == Spoilt::Missing;
      const size_t boxes = f.driver.MsgBoxes().size();
      f.driver.ExpectMsgBox(missing ? "No Database Found" : "PV142 : Activity Failed");
      admin::RestoreDatabases(f.p(), f.data(), f.backups(), true, true, true);
      ASSERT_TRUE(f.driver.VerifyAllExpectationsUsed());
      ASSERT_EQ(f.driver.MsgBoxes().size(), boxes + 1);
      EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
                missing ? "The backup path does not contain a " + badName +
                              ".BAK database.\r\n\r\nRestoring your database could not be "
                              "performed.\r\n\r\nNo database has been restored."
                        : "The backup file " + badName +
                              ".BAK is damaged and cannot be restored.\r\nNo database has "
                              "been restored.");
      EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
      for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Bytes(f.mdb(kNames[i])) == before[i]) << kNames[i] << " changed";
      for (const auto& e : fs::directory_iterator(f.site.dataFolder())) {
        EXPECT_EQ(e.path().filename().string().find(".set-"), std::string::npos) << e.path();
        EXPECT_NE(e.path().extension(), ".JNL") << e.path();
      }
      EXPECT_EQ(f.driver.EndCount(), 0);
    }
  }
  const std::string log = f.site.HostLogText();
  EXPECT_EQ(log.find("Database restoration performed."), std::string::npos);
  EXPECT_NE(log.find("ERROR: PV142 : Activity Failed"), std::string::npos);
}

// A whole set restores: the one just backed up, and one saved before the
// upgrades, which lacks the tables they add (the next start adds them).
TEST(BackupRestore, AWholeSetRestoresAlsoFromBeforeTheUpgrades) {
  for (const bool beforeUpgrades : {false, true}) {
    SCOPED_TRACE(beforeUpgrades ? "before the upgrades" : "just backed up");
    BackupSite f;
    f.Backup();
    if (beforeUpgrades) {
      const test::Site base;  // the host's files before the program first ran
      for (const char* name : kNames)
        fs::copy_file(base.dataFolder() / (std::string(name) + ".MDB"), f.bak(name),
                      fs::copy_options::overwrite_existing);
    }
    f.Change();
    std::vector<std::string> backups;
    for (const char* name : kNames) backups.push_back(Content(f.bak(name)));
    f.driver.ExpectMsgBox("Restoration has been completed.");
    admin::RestoreDatabases(f.p(), f.data(), f.backups(), true, true, true);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.driver.EndCount(), 1);
    for (size_t i = 0; i < backups.size(); ++i)
      EXPECT_EQ(Content(f.mdb(kNames[i])), backups[i]) << kNames[i];
  }
}

struct NoStepHook {
  ~NoStepHook() { jet::SetFileStepHook({}); }
};

// A backup whose copy came out empty or short (a full stick, a device that
// drops writes), or whose database is itself empty: the earlier set stays
// byte for byte, nothing says the backup was made, and the message names
// the file.
TEST(BackupRestore, ACopyThatIsNotWholeReplacesNoBackup) {
  BackupSite f;
  f.Backup();
  f.Change();
  const fs::path pristine = f.site.root() / "pristine";
  fs::create_directories(pristine);
  for (const char* name : kNames) fs::copy_file(f.mdb(name), pristine / name);
  std::vector<std::string> earlier;
  for (const char* name : kNames) earlier.push_back(Bytes(f.bak(name)));
  const size_t logged = f.site.HostLogText().size();
  enum class Fault { CopyEmptied, CopyCutShort, DatabaseEmpty };
  NoStepHook noHook;
  for (const Fault fault : {Fault::CopyEmptied, Fault::CopyCutShort, Fault::DatabaseEmpty}) {
    for (size_t bad = 0; bad < std::size(kNames); ++bad) {
      const std::string badName = kNames[bad];
      SCOPED_TRACE(badName + (fault == Fault::CopyEmptied    ? ": copy emptied"
                              : fault == Fault::CopyCutShort ? ": copy cut short"
                                                             : ": database empty"));
      jet::CloseAllCached();
      for (const char* name : kNames)
        fs::copy_file(pristine / name, f.mdb(name), fs::copy_options::overwrite_existing);
      if (fault == Fault::DatabaseEmpty) fs::resize_file(f.mdb(badName), 0);
      size_t copied = 0;
      jet::SetFileStepHook([&](const char* step) {
        if (fault == Fault::DatabaseEmpty || std::string(step) != "copied" || copied++ != bad)
          return;
        // The copy of the bad file, as the disk holds it.
        for (const auto& e : fs::directory_iterator(f.site.backupFolder())) {
          if (e.path().filename().string().starts_with(badName + ".BAK.set-"))
            fs::resize_file(e.path(), fault == Fault::CopyEmptied ? 0 : e.file_size() / 2);
        }
      });
      f.driver.ExpectMsgBox("PV142 : Activity Failed");
      admin::BackupDatabases(f.p(), f.data(), f.backups(), true, true, true);
      jet::SetFileStepHook({});
      ASSERT_TRUE(f.driver.VerifyAllExpectationsUsed());
      EXPECT_EQ(f.driver.MsgBoxes().back().Prompt,
                "The copy of " + badName +
                    ".MDB is not a whole database and cannot be kept as its backup.\r\nNo "
                    "backup file has been replaced.");
      for (size_t i = 0; i < earlier.size(); ++i)
        EXPECT_TRUE(Bytes(f.bak(kNames[i])) == earlier[i]) << kNames[i] << ".BAK changed";
      for (const auto& e : fs::directory_iterator(f.site.backupFolder())) {
        EXPECT_EQ(e.path().filename().string().find(".set-"), std::string::npos) << e.path();
        EXPECT_NE(e.path().extension(), ".JNL") << e.path();
      }
    }
  }
  EXPECT_EQ(f.site.HostLogText().find("Database backup performed.", logged), std::string::npos);
}

// A second workstation starts a backup or a restore while one runs: it is
// told which activity is under way, and the one running completes.
TEST(BackupRestore, AnActivityStartedWhileOneRunsSaysSo) {
  struct Case {
    bool runningBackup;
    bool startedBackup;
    const char* sentence;
  };
  const Case cases[] = {
      {true, true,
       "A backup into this folder is already under way. Wait until it has finished, then start "
       "the activity again."},
      {true, false,
       "A backup into the backup folder is under way. Wait until it has finished, then start the "
       "activity again."},
      {false, false,
       "A restoration of these databases is already under way. Wait until it has finished, then "
       "start the activity again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runningBackup ? "backup" : "restore") + " running, " +
                 (c.startedBackup ? "backup" : "restore") + " started");
    BackupSite f;
    f.Backup();
    f.Change();
    std::vector<std::string> goal;  // what the running activity makes of its targets
    for (const char* name : kNames)
      goal.push_back(Content(c.runningBackup ? f.mdb(name) : f.bak(name)));
    auto run = [&](bool backup) {
      if (backup) {
        admin::BackupDatabases(f.p(), f.data(), f.backups(), true, true, true);
      } else {
        admin::RestoreDatabases(f.p(), f.data(), f.backups(), true, true, true);
      }
    };
    // The other workstation stops after its first copy until told to go on.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    jet::CloseAllCached();  // no connection crosses the fork
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      bool stopped = false;
      jet::SetFileStepHook([&](const char* step) {
        if (stopped || std::string(step) != "copied") return;
        stopped = true;
        char x = 0;
        if (::write(ready[1], "x", 1) != 1 || ::read(go[0], &x, 1) != 1) ::_exit(3);
      });
      f.driver.OnMsgBox([](const ui::MsgBoxCall&) { return ui::vbOK; });
      run(c.runningBackup);
      ::_exit(!f.driver.MsgBoxes().empty() && f.driver.MsgBoxes().back().Title == "Success" ? 0
                                                                                            : 1);
    }
    char x = 0;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    f.driver.ExpectMsgBox("PV142 : Activity Failed");
    run(c.startedBackup);
    EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
    EXPECT_EQ(f.driver.MsgBoxes().back().Prompt, c.sentence);
    EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(f.driver.EndCount(), 0);
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (size_t i = 0; i < goal.size(); ++i)
      EXPECT_EQ(Content(c.runningBackup ? f.bak(kNames[i]) : f.mdb(kNames[i])), goal[i])
          << kNames[i];
  }
}

// --- One moment ---------------------------------------------------------------------

// Whether process `pid` holds SQLite's pending lock on some file: a writer
// takes it when it commits and holds it while it waits for the readers.
bool WaitsToCommit(pid_t pid) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos) continue;  // a lock asked for, not held
    std::istringstream in(line);
    std::string id, kind, mode, type, file;
    long owner = 0;
    long long start = 0;
    if ((in >> id >> kind >> mode >> type >> owner >> file >> start) && owner == pid &&
        start == 0x40000000)
      return true;
  }
  return false;
}

// Where a backup set (or the live files) holds an order: "open", "closed".
std::vector<std::string> PlacesOf(const fs::path& tasks, const fs::path& history,
                                  const std::string& wo) {
  std::vector<std::string> places;
  if (test::Rows(tasks, "SELECT Count(*) FROM OpenWO WHERE WONum = ?", {wo}).at(0) != "0")
    places.push_back("open");
  if (test::Rows(history, "SELECT Count(*) FROM WOC WHERE WONum = ?", {wo}).at(0) != "0")
    places.push_back("closed");
  return places;
}

// The open orders of the demo site that have no history rows yet.
std::vector<std::string> OrdersToClose(BackupSite& f, size_t count) {
  std::vector<std::string> orders;
  for (const std::string& wo :
       test::Rows(f.mdb("QTASKS"), "SELECT WONum FROM OpenWO ORDER BY WONum")) {
    if (orders.size() == count) break;
    if (PlacesOf(f.mdb("QTASKS"), f.mdb("QWOC"), wo) == std::vector<std::string>{"open"})
      orders.push_back(wo);
  }
  return orders;
}

// Another workstation closes an order (one commit to QTASKS and QWOC) while
// a backup has copied QTASKS and not yet QWOC: the close waits for the
// copies, so the set holds the order open, and then succeeds.
TEST(BackupRestore, ACloseBetweenTwoCopiesIsNotHalfInTheSet) {
  BackupSite f;
  const std::vector<std::string> orders = OrdersToClose(f, 1);
  ASSERT_EQ(orders.size(), 1u);
  const std::string wo = orders[0];
  test_processes::GenerousLockWait wait;
  jet::CloseAllCached();  // no connection crosses the fork
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t closer = ::fork();
  ASSERT_GE(closer, 0);
  if (closer == 0) {
    ::close(go[1]);
    char c = 0;
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    ::_exit(history::CloseWOCore(f.p(), wo, "", vb::Today()) ? 0 : 1);
  }
  ::close(go[0]);
  int status = -1;
  bool signalled = false;
  NoStepHook noHook;
  jet::SetFileStepHook([&](const char* step) {
    if (signalled || std::string(step) != "copied") return;
    signalled = true;
    // QTASKS is copied: the close starts, and runs until it has committed
    // or waits to commit.
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(test_processes::kOtherProcessLockWaitMs);
    while (std::chrono::steady_clock::now() < until && !WaitsToCommit(closer) &&
           ::waitpid(closer, &status, WNOHANG) == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  f.Backup();
  jet::SetFileStepHook({});
  ::close(go[1]);
  if (status == -1) ::waitpid(closer, &status, 0);
  ASSERT_TRUE(signalled);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(PlacesOf(f.bak("QTASKS"), f.bak("QWOC"), wo), std::vector<std::string>{"open"});
  EXPECT_EQ(PlacesOf(f.mdb("QTASKS"), f.mdb("QWOC"), wo), std::vector<std::string>{"closed"});
}

// Backups taken one after another while another workstation closes orders:
// every set holds every order in one place, and neither side fails.
TEST(BackupRestore, BackupsWhileAnotherWorkstationClosesOrders) {
  BackupSite f;
  const std::vector<std::string> orders = OrdersToClose(f, 30);
  ASSERT_EQ(orders.size(), 30u);
  test_processes::GenerousLockWait wait;
  jet::CloseAllCached();
  const pid_t closer = ::fork();
  ASSERT_GE(closer, 0);
  if (closer == 0) {
    for (const std::string& wo : orders)
      if (!history::CloseWOCore(f.p(), wo, "", vb::Today())) ::_exit(1);
    ::_exit(0);
  }
  int status = -1;
  int sets = 0;
  for (bool last = false; !last; ++sets) {
    last = ::waitpid(closer, &status, WNOHANG) != 0;
    f.Backup();
    for (const std::string& wo : orders) {
      const size_t n = PlacesOf(f.bak("QTASKS"), f.bak("QWOC"), wo).size();
      ASSERT_EQ(n, 1u) << "set " << sets << ", order " << wo;
    }
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const std::string& wo : orders)
    EXPECT_EQ(PlacesOf(f.bak("QTASKS"), f.bak("QWOC"), wo), std::vector<std::string>{"closed"});
  testing::Test::RecordProperty("sets", sets);
}

// A backup takes the database's permissions, also over an older backup that
// was more readable; a restore keeps the database's own.
TEST(BackupRestore, PermissionsOfBackupsAndRestoredFiles) {
  BackupSite f;
  std::ofstream(f.bak("QTASKS")) << "an old backup";
  ::chmod(f.bak("QTASKS").c_str(), 0666);
  ::chmod(f.mdb("QTASKS").c_str(), 0600);
  ::chmod(f.mdb("QWOC").c_str(), 0640);
  f.Backup(true, true, false);
  EXPECT_EQ(fs::status(f.bak("QTASKS")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(f.bak("QWOC")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ::chmod(f.bak("QTASKS").c_str(), 0644);
  f.driver.ExpectMsgBox("Restoration has been completed.");
  admin::RestoreDatabases(f.p(), f.data(), f.backups(), true, false, false);
  EXPECT_EQ(fs::status(f.mdb("QTASKS")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// A restore killed after its set was committed, and the program started
// again: start-up completes it before it reads the settings on, and says so.
TEST(BackupRestore, StartUpCompletesARestoreThatWasKilledPartWay) {
  test::StartSite f;
  const fs::path backup = f.site.backupFolder() / "QMPARM.BAK";
  fs::create_directories(f.site.backupFolder());
  fs::copy_file(f.site.qmparm(), backup);
  test::Exec(backup, "INSERT INTO eKeys (Variable, [Value]) VALUES ('RESTORED', 'yes')");
  const std::string restored = Content(backup);
  {
    jet::ReplacementSet set((f.site.dataFolder() / "RESTORE.JNL").string(), jet::Access::OfTarget,
                            [](const char* step) {
                              if (std::string(step) == "committed")
                                throw std::runtime_error("kill");
                            });
    set.Add(backup.string(), f.site.qmparm().string());
    EXPECT_THROW(set.Commit(), std::runtime_error);
  }
  ASSERT_NE(Content(f.site.qmparm()), restored);
  f.driver.ExpectMsgBox("Restoration Completed");
  f.Start();
  EXPECT_TRUE(f.driver.VerifyAllExpectationsUsed());
  EXPECT_EQ(f.driver.MsgBoxes().front().Prompt,
            "A database restoration was interrupted. It has now been completed: QMPARM.MDB "
            "restored from the backup.");
  EXPECT_EQ(Content(f.site.qmparm()), restored);
  EXPECT_FALSE(fs::exists(f.site.dataFolder() / "RESTORE.JNL"));
  EXPECT_NE(f.site.HostLogText().find("An interrupted database restoration was completed."),
            std::string::npos);
}

// --- Killed part-way ----------------------------------------------------------------

// Runs `work` in a child that kills itself at the `n`th step the database
// layer reports (a run of "compacting" reports counts once), or, with
// `fileSizeLimit`, when a write passes that size. True when the child was
// killed, false when it finished first.
bool KilledAt(long n, rlim_t fileSizeLimit, const std::function<void()>& work) {
  jet::CloseAllCached();
  const pid_t pid = ::fork();
  if (pid == 0) {
    static long seen = 0;
    static long killAt = 0;
    static bool compacting = false;
    killAt = n;
    jet::SetFileStepHook([](const char* step) {
      const bool again = compacting && std::string(step) == "compacting";
      compacting = std::string(step) == "compacting";
      if (!again && ++seen == killAt) ::kill(::getpid(), SIGKILL);
    });
    if (fileSizeLimit) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::signal(SIGXFSZ, SIG_DFL);
      const rlimit size{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &size);
    }
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

// A kill loses what the process had not written, never what it had: the
// test does without waiting for the disk.
struct NoSyncs {
  NoSyncs() { jet::SetDurableWrites(false); }
  ~NoSyncs() { jet::SetDurableWrites(true); }
};

// The small site of the killed runs: the demo site's open orders and
// history cut to a few dozen, backed up, then changed, so that each backup
// and its database differ.
struct KillSite : BackupSite {
  KillSite() {
    test::ExecRaw(mdb("QWOC"),
                  "DELETE FROM WOC WHERE rowid > 30; DELETE FROM cParts WHERE WONum NOT IN "
                  "(SELECT WONum FROM WOC); DELETE FROM cAttach WHERE WONum NOT IN (SELECT WONum "
                  "FROM WOC); DELETE FROM cAudit WHERE WONum NOT IN (SELECT WONum FROM WOC); "
                  "VACUUM");
    test::ExecRaw(mdb("QTASKS"),
                  "DELETE FROM OpenWO WHERE rowid > 20; DELETE FROM Ind_Audit WHERE WONum NOT IN "
                  "(SELECT WONum FROM OpenWO); DELETE FROM WOParts WHERE WONum NOT IN (SELECT "
                  "WONum FROM OpenWO); VACUUM");
    p().DataFolder = data();
    p().BackupFolder = backups();
  }
};

// Repair killed at each step, then part-way through writing a file: every
// database stays whole and the next run completes.
TEST(KilledPartWay, RepairLeavesEveryFileWhole) {
  NoSyncs noSyncs;
  KillSite f;
  f.Backup();
  f.Change();
  std::vector<fs::path> files = {f.site.appFolder() / "FMAIN.MDB"};
  for (const char* name : kNames) files.push_back(f.mdb(name));
  const fs::path pristine = f.site.root() / "pristine";
  fs::create_directories(pristine);
  std::map<fs::path, std::string> before;
  for (const fs::path& file : files) {
    fs::copy_file(file, pristine / file.filename());
    before[file] = Content(file);
  }
  auto reset = [&] {
    jet::CloseAllCached();
    for (const fs::path& file : files)
      fs::copy_file(pristine / file.filename(), file, fs::copy_options::overwrite_existing);
  };
  f.driver.OnMsgBox([](const ui::MsgBoxCall&) { return ui::vbOK; });
  auto run = [&] { admin::RepairDatabases(f.p()); };
  auto expectWhole = [&](const std::string& at) {
    for (const fs::path& file : files) {
      ASSERT_EQ(Check(file), "ok") << at << ": " << file;
      ASSERT_EQ(Content(file), before[file]) << at << ": " << file;
    }
  };
  auto expectDone = [&](const std::string& at) {
    expectWhole(at);
    for (const auto& e : fs::directory_iterator(f.site.dataFolder()))
      ASSERT_EQ(e.path().filename().string().find(".copy-"), std::string::npos) << e.path();
  };
  long step = 1;
  for (;; ++step) {
    reset();
    if (!KilledAt(step, 0, run)) break;
    expectWhole("step " + std::to_string(step));
    run();  // the next run completes
    expectDone("after step " + std::to_string(step));
  }
  EXPECT_GT(step, 4);
  reset();
  const auto limit = static_cast<rlim_t>(fs::file_size(f.mdb("QTASKS")) / 2);
  EXPECT_TRUE(KilledAt(0, limit, run));
  expectWhole("part-way");
  run();
  expectDone("after part-way");
}

// Backup or restore of a set killed at every point (each step of the file
// operations and each write SQLite makes), then the program started again:
// the backups are all of the old set or all of the new, and so are the
// databases; start-up says what it did with a restore it found part-way;
// the next run completes.
void SetKilledEverywhere(bool backup) {
  NoSyncs noSyncs;
  KillSite f;
  f.Backup();
  f.Change();
  std::vector<fs::path> backups, databases;
  for (const char* name : kNames) {
    backups.push_back(f.bak(name));
    databases.push_back(f.mdb(name));
  }
  const fs::path pristine = f.site.root() / "pristine";
  fs::create_directories(pristine);
  auto all = [&] {
    std::vector<fs::path> files = backups;
    files.insert(files.end(), databases.begin(), databases.end());
    return files;
  }();
  auto contents = [](const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const fs::path& file : files) out.push_back(Content(file));
    return out;
  };
  for (const fs::path& file : all) fs::copy_file(file, pristine / file.filename());
  const std::vector<std::string> oldBackups = contents(backups);
  const std::vector<std::string> oldDatabases = contents(databases);
  const std::vector<std::string>& newBackups = backup ? oldDatabases : oldBackups;
  const std::vector<std::string>& newDatabases = backup ? oldDatabases : oldBackups;
  ASSERT_NE(oldBackups, oldDatabases);
  auto reset = [&] {
    jet::CloseAllCached();
    for (const auto& e : fs::directory_iterator(f.site.dataFolder()))
      if (e.path().extension() == ".JNL" || e.path().string().find(".set-") != std::string::npos)
        fs::remove(e.path());
    for (const auto& e : fs::directory_iterator(f.site.backupFolder()))
      if (e.path().extension() == ".JNL" || e.path().string().find(".set-") != std::string::npos)
        fs::remove(e.path());
    for (const fs::path& file : all)
      fs::copy_file(pristine / file.filename(), file, fs::copy_options::overwrite_existing);
  };
  f.driver.OnMsgBox([](const ui::MsgBoxCall&) { return ui::vbOK; });
  auto run = [&] {
    if (backup) {
      admin::BackupDatabases(f.p(), f.data(), f.backups(), true, true, true);
    } else {
      admin::RestoreDatabases(f.p(), f.data(), f.backups(), true, true, true);
    }
  };
  jet::CloseAllCached();
  kill_points::Runner runner([&] {
    run();
    return true;
  });
  long point = 1;
  for (;; ++point) {
    const std::string at = "point " + std::to_string(point);
    reset();
    const auto outcome = runner.RunKilledAt(point);
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << at;
    // The program starts again.
    const size_t boxes = f.driver.MsgBoxes().size();
    const bool completed = admin::FinishInterruptedSets(f.p());
    ASSERT_EQ(completed, !backup && f.driver.MsgBoxes().size() > boxes &&
                             f.driver.MsgBoxes().back().Title == "Restoration Completed")
        << at;
    for (const fs::path& file : all) ASSERT_EQ(Check(file), "ok") << at << ": " << file;
    const std::vector<std::string> b = contents(backups), d = contents(databases);
    ASSERT_TRUE(b == oldBackups || b == newBackups) << at;
    ASSERT_TRUE(d == oldDatabases || d == newDatabases) << at;
    if (f.driver.MsgBoxes().size() > boxes) {
      ASSERT_FALSE(backup) << at;
      EXPECT_EQ(f.driver.MsgBoxes().back().Title,
                d == newDatabases ? "Restoration Completed" : "Restoration Not Performed")
          << at;
    }
    for (const fs::path& folder : {f.site.dataFolder(), f.site.backupFolder()})
      for (const auto& e : fs::directory_iterator(folder))
        ASSERT_EQ(e.path().filename().string().find(".set-"), std::string::npos) << at << e.path();
    if ((backup ? b : d) == (backup ? oldBackups : oldDatabases)) {
      run();  // the next run completes
      ASSERT_EQ(contents(backups), newBackups) << at;
      ASSERT_EQ(contents(databases), newDatabases) << at;
    }
  }
  testing::Test::RecordProperty("points", static_cast<int>(point - 1));
  EXPECT_GT(point, 20);
}

TEST(KilledPartWay, BackupLeavesTheOldSetOrTheNewWhole) {
  SetKilledEverywhere(true);
}

TEST(KilledPartWay, RestoreLeavesTheDatabasesOfOneSet) {
  SetKilledEverywhere(false);
}

}  // namespace
