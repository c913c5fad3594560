// Part reservations with other workstations at work: a hand-over that waits
// for a hung inventory add-in, or has stopped while it holds the turn,
// holds up no other workstation's close, save, run or start, and is named
// once the other has watched it give no sign of life for a while by its own
// steady clock, whatever the workstations' clocks and whoever stamps the
// files' times; a live one is never named; a start waits for a live one
// once in all; the turn stays one at a time, and no older sum reaches the
// add-in after a newer one, when its files or the database are removed or
// replaced; and every user of the site can take it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/processes.h"
#include "core/frmMain.h"
#include "core/startup.h"
#include "host/addins.h"
#include "host/siblings.h"
#include "host/system.h"
#include "reservation_site.h"
#include "support/gated_inventory.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"
#include "workorders/part_reservations.h"

namespace reservation_test {
namespace {

namespace fs = std::filesystem;

long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// The site with the add-in's own stand-in, which hangs in AddReserved in
// the program named "A" until the test opens A's gate.
struct GatedSite : ReservationSite {
  GatedSite() {
    p().Automation().Register(host::kInventoryProgId, [this] {
      return std::make_unique<test::GatedInventory>(site.sharedProfile(), gates, &who);
    });
    gates.Close("A");
  }
  // Program A's work: `before`, then 000041's OIL raised to 5, whose
  // hand-over holds the turn while its add-in call hangs. 0 when it saved
  // without a message.
  std::function<int()> RaiseOilAsA(std::function<void()> before = {}) {
    return [this, before] {
      who = "A";
      if (before) before();
      const bool saved = Save("000041", {{"1", "OIL", "5"}, {"0", "RAG", "1"}});
      return saved && driver.MsgBoxes().empty() ? 0 : 1;
    };
  }

  test::Gates gates{site.root() / "gates"};
  std::string who;
};

// Program A saves a raised line of OIL and its add-in hangs in AddReserved
// until the test lets it go; meanwhile program B, a workstation that waits
// a second for a lock, closes 000042 (an inventory part) and saves a plain
// line of 000043. B's steps end without waiting for A's add-in; A's save
// ends once its add-in does; the next start carries out B's consumption.
TEST(PartReservationsTwoWorkstations, AHungAddInHoldsUpNoOtherWorkstation) {
  test_processes::GenerousLockWait wait;
  constexpr int kLockWaitOfB = 1000, kHung = 10000, kLong = 60000;
  GatedSite f;
  test_processes::ChildProcess a(f.RaiseOilAsA());
  ASSERT_TRUE(f.gates.Reached("A", kLong));
  const fs::path timings = f.site.root() / "timings";
  const auto start = std::chrono::steady_clock::now();
  test_processes::ChildProcess b([&] {
    f.who = "B";
    jet::SetLockTimeout(kLockWaitOfB);
    std::ofstream out(timings);
    auto t = std::chrono::steady_clock::now();
    const bool closed = f.Close("000042");
    out << MillisecondsSince(t) << " ";
    t = std::chrono::steady_clock::now();
    const bool saved = f.Save("000043", {{"0", "RAG", "5"}});
    out << MillisecondsSince(t) << "\n";
    return closed && saved && f.driver.MsgBoxes().empty() ? 0 : 1;
  });
  test::Gates::Await([&] { return b.Ended() || MillisecondsSince(start) >= kHung; }, kLong);
  f.gates.Open("A");
  EXPECT_EQ(b.Wait(), 0);
  EXPECT_EQ(a.Wait(), 0);
  long closeMs = -1, saveMs = -1;
  std::ifstream(timings) >> closeMs >> saveMs;
  RecordProperty("close_ms", static_cast<int>(closeMs));
  RecordProperty("save_ms", static_cast<int>(saveMs));
  EXPECT_GE(closeMs, 0);
  EXPECT_LT(closeMs, kLockWaitOfB + 3000);
  EXPECT_GE(saveMs, 0);
  EXPECT_LT(saveMs, 3000);

  // B's consumption waits: A held the turn longer than B waits for a lock.
  EXPECT_EQ(f.Open(), (Strings{"000041", "000043"}));
  EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|5", "000042|BELT|3"}));
  EXPECT_EQ(f.Waiting(), Strings{"000042|CONSUME"});
  EXPECT_TRUE(f.StartElsewhere());
  EXPECT_EQ(f.Consumed(), Strings{"000042|BELT|3"});
  EXPECT_EQ(f.Reserved(), Strings{"000041|OIL|5"});
  EXPECT_EQ(f.Waiting(), Strings{});
}

// Lines of the host log that hold `text`.
int LogLinesWith(ReservationSite& f, const std::string& text) {
  int n = 0;
  for (const std::string& line : vb::Split(f.site.HostLogText(), "\n"))
    n += line.find(text) != std::string::npos;
  return n;
}

// This program's clock `offset` seconds off the system's, in the time zone
// `zone`: what a workstation whose clock is set wrong, or that runs in
// another zone, reads as now.
void ClockOff(double offset, const char* zone) {
  ::setenv("TZ", zone, 1);
  ::tzset();
  vb::ResetClock();
  const double now = vb::Now().serial;
  const auto started = std::chrono::steady_clock::now();
  vb::SetClock([now, started, offset] {
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - started;
    return vb::Date{now + (offset + since.count()) / 86400};
  });
}

// The note's times set as a file-sharing client sets them with a clock of
// its own, `offset` seconds off the system's.
void StampNote(const fs::path& note, int offset) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const struct timespec times[2] = {{now.tv_sec + offset, now.tv_nsec},
                                    {now.tv_sec + offset, now.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, note.c_str(), times, 0), 0);
}

// Program A's hand-over stops while it holds the turn (here in its add-in
// call); A's clock runs an hour ahead, in New York, and B's is set to a
// fixed morning, and A's note then carries times that a clock of its own
// stamped, an hour ahead or 40 s behind. Program B, another workstation,
// takes A for stopped once it has watched A's note unchanged for 2 s of its
// own steady clock (30 s in use), whatever the note's times say: its save
// waits that long for the turn, then names A, with the time it took the
// turn in B's clock, and goes on with the reservation waiting; its start
// with a generation run then names A at once and waits for it not at all.
// The host log tells each wait once. Once A has ended, the next hand-over
// leaves every reservation equal to its lines.
TEST(PartReservationsTwoWorkstations, AStoppedHandOverHoldsUpNoStartOrRunAndIsNamed) {
  const struct Case {
    const char* name;
    int stamped;  // seconds off the system's clock
  } cases[] = {{"its note stamped an hour ahead", 3600}, {"its note stamped 40 s behind", -40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kLong = 60000, kPatience = 90000, kLockWait = 10000;
    constexpr double kWatched = 2;
    GatedSite f;
    test_processes::ChildProcess a(f.RaiseOilAsA([&] {
      ClockOff(3600, "America/New_York");
      f.p().UserInfo.FullName = "Ann Lee";
    }));
    ASSERT_TRUE(f.gates.Reached("A", kLong));
    ASSERT_EQ(::kill(a.pid(), SIGSTOP), 0);
    StampNote(f.site.dataFolder() / "RESERVE.HOLDER", c.stamped);
    const fs::path shown = f.site.root() / "shown";
    test_processes::ChildProcess b([&] {
      ::setenv("TZ", "UTC", 1);
      ::tzset();
      vb::SetClock([] {
        return vb::Date{vb::DateSerial(2025, 3, 14).serial + vb::TimeSerial(9, 26, 59).serial};
      });
      jet::SetLockTimeout(kLockWait);
      f.p().Get<workorders::HandOverPasses>().silentAfter = kWatched;
      std::ofstream out(shown);
      f.driver.ExpectMsgBox("Parts Saved");
      auto t = std::chrono::steady_clock::now();
      out << (f.Save("000042", {{"1", "BELT", "4"}}) ? "saved" : "not saved") << "\n";
      const long saveMs = MillisecondsSince(t);
      for (const ui::MsgBoxCall& box : f.driver.MsgBoxes())
        out << box.Title << ": " << vb::Replace(box.Prompt, "\r\n", " ") << "\n";
      f.SetKey("REFSTART", "1");
      const size_t boxes = f.driver.MsgBoxes().size();
      t = std::chrono::steady_clock::now();
      f.Start();
      const long startMs = MillisecondsSince(t);
      out << (f.p().Visible<frmMain>() && f.driver.MsgBoxes().size() == boxes ? "main window"
                                                                              : "no main window")
          << "\n"
          << saveMs << " " << startMs << "\n";
      return 0;
    });
    const bool ended = test::Gates::Await([&] { return b.Ended(); }, kPatience);
    if (!ended) ::kill(b.pid(), SIGKILL);
    ::kill(a.pid(), SIGKILL);
    EXPECT_TRUE(ended) << "B waited for the stopped hand-over";
    EXPECT_EQ(b.Wait(), ended ? 0 : -1);
    EXPECT_EQ(a.Wait(), -1);

    const std::string waits =
        "Parts Saved: The parts of work order 000042 have been saved, but their reservation could "
        "not be handed to the inventory add-in now. It will be handed over at the next save of "
        "parts, the next generation run or the next start of the program.";
    const std::string heldUp =
        "The hand-overs of part reservations are held up by the one running on workstation " +
        host::ComputerName() +
        " (Ann Lee) since 03/14/2025 09:26 am. If Palveron has stopped responding there, end it on "
        "that workstation.";
    std::vector<std::string> lines;
    std::ifstream in(shown);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Strings(lines.begin(), lines.begin() + 3),
              (Strings{"saved", waits + "  " + heldUp, "main window"}));
    // The save named A only once B had watched it for 2 s, and long before
    // its wait was over; the start did not wait for A.
    long saveMs = -1, startMs = -1;
    std::istringstream(lines[3]) >> saveMs >> startMs;
    RecordProperty("save_ms", static_cast<int>(saveMs));
    RecordProperty("start_ms", static_cast<int>(startMs));
    EXPECT_GE(saveMs, kWatched * 1000);
    EXPECT_LT(saveMs, kLockWait);
    EXPECT_LT(startMs, kLockWait);
    // The save, then the start's own hand-over and the run's two, each went
    // on; the log tells the save's order, the rows waiting and the holder
    // each once.
    EXPECT_EQ(LogLinesWith(f, "ERROR: Part Reservation failed on Work Order #000042"), 1);
    EXPECT_EQ(LogLinesWith(f, "ERROR: Part reservations could not be handed"), 1);
    EXPECT_EQ(LogLinesWith(f, "ERROR: " + heldUp), 1);
    EXPECT_EQ(LogLinesWith(f, "held up by"), 1);

    EXPECT_EQ(f.Waiting(), (Strings{"000041|OIL", "000042|BELT"}));
    EXPECT_TRUE(f.StartElsewhere());
    EXPECT_EQ(f.Needed(), (Strings{"000041|OIL|5", "000042|BELT|4"}));
    EXPECT_EQ(f.Reserved(), f.Needed());
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

// A start held up by another workstation's live hand-over (program A, whose
// add-in call takes its time) waits for it once in all: its generation
// run's two hand-overs and its own share one wait for the turn, then go on
// with their rows waiting. Against a start with nothing to wait for, it
// takes one wait longer, not three.
TEST(PartReservationsTwoWorkstations, AStartHeldUpByALiveTurnWaitsOnceInAll) {
  constexpr int kLong = 60000, kLockWait = 2000;
  GatedSite f;
  f.SetKey("REFSTART", "1");
  const fs::path timings = f.site.root() / "timings";
  const auto timedStart = [&] {
    return test_processes::AsAnotherWorkstation([&] {
      jet::SetLockTimeout(kLockWait);
      const auto t = std::chrono::steady_clock::now();
      f.Start();
      std::ofstream(timings, std::ios::app) << MillisecondsSince(t) << "\n";
      return f.p().Visible<frmMain>() && f.driver.MsgBoxes().empty() ? 0 : 1;
    });
  };
  // The first start on the site draws the program's pictures: the start
  // measured alone is the second.
  ASSERT_EQ(timedStart(), 0);
  ASSERT_EQ(timedStart(), 0);
  test_processes::ChildProcess a(f.RaiseOilAsA());
  ASSERT_TRUE(f.gates.Reached("A", kLong));
  EXPECT_EQ(timedStart(), 0);
  f.gates.Open("A");
  EXPECT_EQ(a.Wait(), 0);
  long first = -1, alone = -1, held = -1;
  std::ifstream(timings) >> first >> alone >> held;
  RecordProperty("alone_ms", static_cast<int>(alone));
  RecordProperty("held_ms", static_cast<int>(held));
  EXPECT_GE(held, kLockWait);
  EXPECT_LT(held, alone + kLockWait + 1500);
  EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|5", "000042|BELT|3"}));
  EXPECT_EQ(f.Waiting(), Strings{});
}

// The inventory add-in's own stand-in, a while in each release: a
// hand-over of many settlements that runs long.
class SlowInventory : public host::InventoryStandIn {
 public:
  using InventoryStandIn::InventoryStandIn;
  bool DeleteReserved(const std::string& woNum, const std::string& key,
                      const std::string& fullName) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return InventoryStandIn::DeleteReserved(woNum, key, fullName);
  }
};

// The times of the holder's note stamped as a file-sharing client stamps
// them, with its own clock: a copy of this process that, until the file
// `stop` exists, sets the note's times to `clock()` each time they are not
// the ones it set last (a renewal, a note written anew).
class ClientStamps {
 public:
  ClientStamps(const fs::path& note, const fs::path& stop,
               const std::function<struct timespec()>& clock)
      : stop_(stop), stamper_([note, stop, clock] {
          struct timespec last {};
          while (!fs::exists(stop)) {
            struct stat st {};
            if (::stat(note.c_str(), &st) == 0 &&
                (st.st_mtim.tv_sec != last.tv_sec || st.st_mtim.tv_nsec != last.tv_nsec)) {
              last = clock();
              const struct timespec times[2] = {last, last};
              ::utimensat(AT_FDCWD, note.c_str(), times, 0);
            }
            ::usleep(200);
          }
          return 0;
        }) {}
  ~ClientStamps() {
    std::ofstream(stop_).put('\n');
    stamper_.Wait();
  }

 private:
  fs::path stop_;
  test_processes::ChildProcess stamper_;
};

struct timespec RealNow(int offset) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec += offset;
  return now;
}

// A hand-over that holds the turn longer than a holder may be silent (15
// releases of 0.2 s in one pass, against 2 s), on a workstation whose clock
// runs a minute behind in New York and whose file-sharing client stamps its
// note with a clock of its own (a minute behind, or one that stands still),
// is never named by another whose clock runs an hour ahead in UTC: it
// renews its note between its steps, and the other sees the note change by
// its own steady clock, whatever times are stamped on it. The other's
// hand-overs meanwhile find the turn kept and let their rows wait.
TEST(PartReservationsTwoWorkstations, ALiveHandOverIsNeverNamedWhateverItsClockOrLength) {
  const struct timespec stood = RealNow(-10);
  const struct Case {
    const char* name;
    std::function<struct timespec()> clientClock;
  } cases[] = {
      {"stamped a minute behind", [] { return RealNow(-60); }},
      {"stamped by a clock that stands still", [stood] { return stood; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kLong = 60000;
    ReservationSite f;
    f.p().Automation().Register(host::kInventoryProgId, [&] {
      return std::make_unique<SlowInventory>(f.site.sharedProfile(), nullptr);
    });
    {
      jet::Database tasks(f.site.qtasks().string());
      for (int i = 1; i <= 15; ++i)
        workorders::RecordSettlement(tasks, "0009" + std::to_string(10 + i), false, "Ann Lee");
    }
    jet::CloseAllCached();
    const fs::path note = f.site.dataFolder() / "RESERVE.HOLDER", ended = f.site.root() / "a-ended";
    ClientStamps stamps(note, f.site.root() / "stamps-stop", c.clientClock);
    test_processes::ChildProcess a([&] {
      ClockOff(-60, "America/New_York");
      workorders::HandOverPasses& passes = f.p().Get<workorders::HandOverPasses>();
      passes.passSeconds = 600;
      const bool handed =
          workorders::HandOverReservations(f.p(), workorders::Patience::kFull).handedOver;
      std::ofstream(ended).put('\n');
      return handed ? 0 : 1;
    });
    // A holds the turn once its note is there.
    ASSERT_TRUE(test::Gates::Await([&] { return fs::exists(note); }, kLong));
    const fs::path seen = f.site.root() / "seen";
    const int b = test_processes::AsAnotherWorkstation([&] {
      ClockOff(3600, "UTC");
      f.p().Get<workorders::HandOverPasses>().silentAfter = 2;
      jet::SetLockTimeout(200);
      std::ofstream out(seen);
      int kept = 0;
      while (!fs::exists(ended)) {
        const workorders::ReservationHandOver h =
            workorders::HandOverReservations(f.p(), workorders::Patience::kBrief);
        if (h.heldBy) out << workorders::HeldUpText(f.p(), *h.heldBy) << "\n";
        kept += !h.handedOver;
      }
      out << "kept " << (kept > 0) << "\n";
      return 0;
    });
    EXPECT_EQ(b, 0);
    EXPECT_EQ(a.Wait(), 0);
    std::ifstream in(seen);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "kept 1\n");
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

// This process without the right to write files of other users, as an
// ordinary user is: root's capabilities to pass over file permissions are
// dropped.
bool AsOrdinaryUser() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
    data[0].effective &= ~(1u << cap);
  return ::syscall(SYS_capset, &header, data) == 0;
}

// The turn's files, or the database, removed or replaced while a hand-over
// holds the turn (a clean-up of lock files, a sync tool or a restore that
// writes them): A has read 5 of OIL and waits in its add-in call when they
// go; B raises the line to 7. B does not hand over beside A, whatever
// became of the files: A's turn holds the data folder too. When only the
// turn's files went, the add-in keeps what it held until A hands its 5
// over, and B's 7 waits for the next hand-over, which the next start makes.
// When the database was copied over itself, A finds, once its add-in call
// is over, that the file it read is no longer the one named, and starts
// over on the copy, where it finds B's 7. Where B cannot lock the folder
// (as where a file system keeps a folder's lock to its workstation), B
// hands its 7 over beside A; A's 5 then reaches the add-in after it, and A,
// finding its turn's files all replaced, asks again for what it gave, so
// that the add-in holds 7 once A is done.
TEST(PartReservationsTwoWorkstations, ATurnWhoseFilesAreRemovedOrReplacedStaysOneAtATime) {
  const auto replace = [](const fs::path& file, const std::string& text) {
    const fs::path made = file.string() + ".new";
    std::ofstream(made) << text;
    fs::rename(made, file);
  };
  const auto removeBoth = [](const fs::path& d) {
    fs::remove(d / "RESERVE.LOCK");
    fs::remove(d / "RESERVE.HOLDER");
  };
  const auto replaceBoth = [&](const fs::path& d) {
    replace(d / "RESERVE.LOCK", std::string(1, '\0'));
    replace(d / "RESERVE.HOLDER", "PC9\nSomebody Else\n2020-01-01 00:00:00\n");
  };
  const struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> disturb;
    bool copied;          // the database copied over itself
    bool folderUnlocked;  // B cannot lock the data folder
  } cases[] = {
      {"the lock file removed", [](const fs::path& d) { fs::remove(d / "RESERVE.LOCK"); }, false,
       false},
      {"the lock file replaced",
       [&](const fs::path& d) { replace(d / "RESERVE.LOCK", std::string(1, '\0')); }, false, false},
      {"the lock file and the holder's note removed", removeBoth, false, false},
      {"the lock file and the holder's note replaced", replaceBoth, false, false},
      {"the database copied over itself", [](const fs::path& d) { CopiedOver(d / "QTASKS.MDB"); },
       true, false},
      {"the database copied over itself, both files removed",
       [&](const fs::path& d) {
         CopiedOver(d / "QTASKS.MDB");
         removeBoth(d);
       },
       true, false},
      {"the database copied over itself, both files replaced",
       [&](const fs::path& d) {
         CopiedOver(d / "QTASKS.MDB");
         replaceBoth(d);
       },
       true, false},
      {"all three replaced, and the folder unlocked for B",
       [&](const fs::path& d) {
         CopiedOver(d / "QTASKS.MDB");
         replaceBoth(d);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.folderUnlocked && ::geteuid() != 0) {
      std::cout << "skipped without root: " << c.name << "\n";
      continue;
    }
    constexpr int kLong = 60000;
    GatedSite f;
    test_processes::ChildProcess a(f.RaiseOilAsA());
    ASSERT_TRUE(f.gates.Reached("A", kLong));
    c.disturb(f.site.dataFolder());
    // B may use the folder's files, not read the folder itself.
    if (c.folderUnlocked) fs::permissions(f.site.dataFolder(), fs::perms(0333));
    const int b = test_processes::AsAnotherWorkstation([&] {
      if (c.folderUnlocked && !AsOrdinaryUser()) return 2;
      jet::SetLockTimeout(500);
      if (!c.folderUnlocked) f.driver.ExpectMsgBox("Parts Saved");
      const bool saved = f.Save("000041", {{"1", "OIL", "7"}, {"0", "RAG", "1"}});
      return saved && f.driver.VerifyAllExpectationsUsed() &&
                     f.driver.MsgBoxes().size() == (c.folderUnlocked ? 0u : 1u)
                 ? 0
                 : 1;
    });
    if (c.folderUnlocked) fs::permissions(f.site.dataFolder(), fs::perms(0755));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(f.Reserved(),
              (Strings{c.folderUnlocked ? "000041|OIL|7" : "000041|OIL|2", "000042|BELT|3"}));
    f.gates.Open("A");
    EXPECT_EQ(a.Wait(), 0);
    if (c.copied) {
      EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|7", "000042|BELT|3"}));
      EXPECT_EQ(f.Waiting(), Strings{});
    } else {
      EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|5", "000042|BELT|3"}));
      EXPECT_EQ(f.Waiting(), Strings{"000041|OIL"});
    }
    EXPECT_TRUE(f.StartElsewhere());
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|7", "000042|BELT|3"}));
    EXPECT_EQ(f.Reserved(), f.Needed());
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

// The hand-overs' lock file, made by one user, has the databases' group and
// permissions whatever that user's umask; a user who may only read one
// another user made takes the turn all the same, and one who cannot read it
// still saves, is told that the reservation waits, and another user's
// hand-over takes it.
TEST(PartReservationsTwoWorkstations, EveryUserOfTheSiteTakesTheTurnOrLeavesTheRowsToAnother) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  const struct Case {
    const char* name;
    mode_t mode;  // of a lock file of user 4242 before the save; 0: none
    bool waits;
  } cases[] = {
      {"made by the save, whatever its user's umask", 0, false},
      {"made by another user, read-only for others", 0644, false},
      {"made by another user for itself alone", 0600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReservationSite f;
    ASSERT_EQ(::chmod(f.site.qtasks().c_str(), 0660), 0);
    const fs::path file = f.site.dataFolder() / "RESERVE.LOCK";
    if (c.mode) {
      std::ofstream(file).put('\0');
      ASSERT_EQ(::chown(file.c_str(), 4242, 4243), 0);
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    }
    const int status = test_processes::AsAnotherWorkstation([&] {
      ::umask(077);
      if (!AsOrdinaryUser()) return 2;
      if (c.waits) f.driver.ExpectMsgBox("Parts Saved");
      if (!f.Save("000041", {{"1", "OIL", "5"}})) return 3;
      return f.driver.VerifyAllExpectationsUsed() &&
                     f.driver.MsgBoxes().size() == (c.waits ? 1u : 0u)
                 ? 0
                 : 4;
    });
    EXPECT_EQ(status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.mode ? c.mode : 0660);
    EXPECT_EQ(f.Reserved(), (Strings{c.waits ? "000041|OIL|2" : "000041|OIL|5", "000042|BELT|3"}));
    EXPECT_EQ(f.Waiting().empty(), !c.waits);
    EXPECT_TRUE(f.StartElsewhere());
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|5", "000042|BELT|3"}));
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

}  // namespace
}  // namespace reservation_test
