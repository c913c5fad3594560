// Part reservations with other workstations at work: a hand-over that waits
// for a hung inventory add-in, or has stopped while it holds the turn,
// holds up no other workstation's close, save, run or start, and is named
// once it has been silent for 30 s by the file server's clock, whatever
// the workstations' clocks; a live one is never named; the turn stays one
// at a time when its files are removed or replaced; and every user of the
// site can take it.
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
#include <iterator>
#include <memory>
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

// The holder's note as if its holder had last renewed it `seconds` ago: the
// file server's clock is the only one that judges it.
void AgeNote(const fs::path& note, int seconds) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const struct timespec times[2] = {{now.tv_sec - seconds, now.tv_nsec},
                                    {now.tv_sec - seconds, now.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, note.c_str(), times, 0), 0);
}

// Program A's hand-over stops while it holds the turn (here in its add-in
// call); A's clock runs an hour ahead, in New York, and B's is set to a
// fixed morning. Program B, another workstation with the site's retry
// count, saves a raised line, then starts with a generation run: none of
// its hand-overs waits for A once A has given no sign of life for 30 s by
// the file server's clock (the note's time, here put back 40 s), and each
// names it, with the time it took the turn in B's clock; a hand-over that
// renewed its note a moment ago is waited for briefly and named by nobody,
// whatever A's clock says. The host log tells each wait once. Once A has
// ended, the next hand-over leaves every reservation equal to its lines.
TEST(PartReservationsTwoWorkstations, AStoppedHandOverHoldsUpNoStartOrRunAndIsNamed) {
  const struct Case {
    const char* name;
    bool silent;  // A's note last renewed 40 s ago
  } cases[] = {{"silent for 40 s", true}, {"renewed a moment ago", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kLong = 60000, kPatience = 90000;
    GatedSite f;
    test_processes::ChildProcess a(f.RaiseOilAsA([&] {
      ClockOff(3600, "America/New_York");
      f.p().UserInfo.FullName = "Ann Lee";
    }));
    ASSERT_TRUE(f.gates.Reached("A", kLong));
    ASSERT_EQ(::kill(a.pid(), SIGSTOP), 0);
    if (c.silent) AgeNote(f.site.dataFolder() / "RESERVE.HOLDER", 40);
    const fs::path shown = f.site.root() / "shown";
    test_processes::ChildProcess b([&] {
      ::setenv("TZ", "UTC", 1);
      ::tzset();
      vb::SetClock([] {
        return vb::Date{vb::DateSerial(2025, 3, 14).serial + vb::TimeSerial(9, 26, 59).serial};
      });
      if (!c.silent) jet::SetLockTimeout(1000);
      std::ofstream out(shown);
      f.driver.ExpectMsgBox("Parts Saved");
      out << (f.Save("000042", {{"1", "BELT", "4"}}) ? "saved" : "not saved") << "\n";
      for (const ui::MsgBoxCall& box : f.driver.MsgBoxes())
        out << box.Title << ": " << vb::Replace(box.Prompt, "\r\n", " ") << "\n";
      f.SetKey("REFSTART", "1");
      const size_t boxes = f.driver.MsgBoxes().size();
      f.Start();
      out << (f.p().Visible<frmMain>() && f.driver.MsgBoxes().size() == boxes ? "main window"
                                                                              : "no main window")
          << "\n";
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
    EXPECT_EQ(lines, (Strings{"saved", c.silent ? waits + "  " + heldUp : waits, "main window"}));
    // The save, then the start's own hand-over and the run's two, each went
    // on; the log tells the save's order, the rows waiting and the holder
    // each once.
    EXPECT_EQ(LogLinesWith(f, "ERROR: Part Reservation failed on Work Order #000042"), 1);
    EXPECT_EQ(LogLinesWith(f, "ERROR: Part reservations could not be handed"), 1);
    EXPECT_EQ(LogLinesWith(f, "ERROR: " + heldUp), c.silent ? 1 : 0);
    EXPECT_EQ(LogLinesWith(f, "held up by"), c.silent ? 1 : 0);

    EXPECT_EQ(f.Waiting(), (Strings{"000041|OIL", "000042|BELT"}));
    EXPECT_TRUE(f.StartElsewhere());
    EXPECT_EQ(f.Needed(), (Strings{"000041|OIL|5", "000042|BELT|4"}));
    EXPECT_EQ(f.Reserved(), f.Needed());
    EXPECT_EQ(f.Waiting(), Strings{});
  }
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

// A hand-over that holds the turn longer than a holder may be silent (15
// releases of 0.2 s in one pass, against 2 s), on a workstation whose clock
// runs a minute behind in New York, is never named by another whose clock
// runs an hour ahead in UTC: it renews its note between its steps, and
// only the file server's clock judges it. The other's hand-overs meanwhile
// find the turn kept and let their rows wait.
TEST(PartReservationsTwoWorkstations, ALiveHandOverIsNeverNamedWhateverItsClockOrLength) {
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
  const fs::path started = f.site.root() / "a-started", ended = f.site.root() / "a-ended";
  test_processes::ChildProcess a([&] {
    ClockOff(-60, "America/New_York");
    workorders::HandOverPasses& passes = f.p().Get<workorders::HandOverPasses>();
    passes.passSeconds = 600;
    std::ofstream(started).put('\n');
    const bool handed =
        workorders::HandOverReservations(f.p(), workorders::Patience::kFull).handedOver;
    std::ofstream(ended).put('\n');
    return handed ? 0 : 1;
  });
  ASSERT_TRUE(test::Gates::Await([&] { return fs::exists(started); }, kLong));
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

// The turn's files removed or replaced while a hand-over holds it (a
// clean-up of lock files, a sync tool that writes both): A has read 5 of
// OIL and waits in its add-in call when they go; B raises the line to 7.
// B does not hand over beside A, whatever became of the files: the add-in
// keeps what it held until A hands its 5 over, and B's 7 waits for the next
// hand-over, which the next start makes.
TEST(PartReservationsTwoWorkstations, ATurnWhoseFilesAreRemovedOrReplacedStaysOneAtATime) {
  const auto replace = [](const fs::path& file, const std::string& text) {
    const fs::path made = file.string() + ".new";
    std::ofstream(made) << text;
    fs::rename(made, file);
  };
  const struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> disturb;
  } cases[] = {
      {"the lock file removed", [](const fs::path& d) { fs::remove(d / "RESERVE.LOCK"); }},
      {"the lock file replaced",
       [&](const fs::path& d) { replace(d / "RESERVE.LOCK", std::string(1, '\0')); }},
      {"the lock file and the holder's note removed",
       [](const fs::path& d) {
         fs::remove(d / "RESERVE.LOCK");
         fs::remove(d / "RESERVE.HOLDER");
       }},
      {"the lock file and the holder's note replaced",
       [&](const fs::path& d) {
         replace(d / "RESERVE.LOCK", std::string(1, '\0'));
         replace(d / "RESERVE.HOLDER", "PC9\nSomebody Else\n2020-01-01 00:00:00\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kLong = 60000;
    GatedSite f;
    test_processes::ChildProcess a(f.RaiseOilAsA());
    ASSERT_TRUE(f.gates.Reached("A", kLong));
    c.disturb(f.site.dataFolder());
    const int b = test_processes::AsAnotherWorkstation([&] {
      jet::SetLockTimeout(500);
      f.driver.ExpectMsgBox("Parts Saved");
      const bool saved = f.Save("000041", {{"1", "OIL", "7"}, {"0", "RAG", "1"}});
      return saved && f.driver.VerifyAllExpectationsUsed() ? 0 : 1;
    });
    EXPECT_EQ(b, 0);
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|2", "000042|BELT|3"}));
    f.gates.Open("A");
    EXPECT_EQ(a.Wait(), 0);
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|5", "000042|BELT|3"}));
    EXPECT_EQ(f.Waiting(), Strings{"000041|OIL"});
    EXPECT_TRUE(f.StartElsewhere());
    EXPECT_EQ(f.Reserved(), (Strings{"000041|OIL|7", "000042|BELT|3"}));
    EXPECT_EQ(f.Reserved(), f.Needed());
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
