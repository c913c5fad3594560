// Part reservations with other workstations at work: a hand-over that waits
// for a hung inventory add-in, or has stopped while it holds the turn,
// holds up no other workstation's close, save, run or start; the turn stays
// one at a time when its file is removed or replaced; and every user of the
// site can take it.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "common/processes.h"
#include "core/frmMain.h"
#include "host/addins.h"
#include "host/system.h"
#include "reservation_site.h"
#include "support/gated_inventory.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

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

// Program A's hand-over stops while it holds the turn (here in its add-in
// call). Program B, another workstation with the site's retry count, saves
// a raised line, then starts with a generation run: neither waits for the
// stopped hand-over once it has held the turn longer than a hand-over takes
// (B waits two minutes for a lock, longer than the test waits for B), and
// both name it where their reservations wait; a hand-over that took the
// turn a moment ago is waited for briefly and named by nobody. Once A has
// ended, the next hand-over leaves every reservation equal to its lines.
TEST(PartReservationsTwoWorkstations, AStoppedHandOverHoldsUpNoStartOrRunAndIsNamed) {
  const struct Case {
    const char* name;
    bool hung;  // A took the turn an hour before
  } cases[] = {{"taken an hour ago", true}, {"taken a moment ago", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    constexpr int kLong = 60000, kPatience = 90000;
    GatedSite f;
    test_processes::ChildProcess a(f.RaiseOilAsA([&] {
      if (c.hung) {
        vb::SetClock([] {
          return vb::Date{vb::DateSerial(2025, 3, 14).serial + vb::TimeSerial(9, 26, 53).serial};
        });
      }
      f.p().UserInfo.FullName = "Ann Lee";
    }));
    ASSERT_TRUE(f.gates.Reached("A", kLong));
    ASSERT_EQ(::kill(a.pid(), SIGSTOP), 0);
    const fs::path shown = f.site.root() / "shown";
    test_processes::ChildProcess b([&] {
      if (!c.hung) jet::SetLockTimeout(1000);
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
    EXPECT_EQ(lines, (Strings{"saved", c.hung ? waits + "  " + heldUp : waits, "main window"}));
    // The save, the run's two hand-overs and the start's own each went on
    // and, where A had hung, named it.
    EXPECT_EQ(LogLinesWith(f, "ERROR: Part Reservation failed on Work Order #000042"), 1);
    EXPECT_EQ(LogLinesWith(f, "ERROR: Part reservations could not be handed"), 3);
    EXPECT_EQ(LogLinesWith(f, "ERROR: " + heldUp), c.hung ? 4 : 0);

    EXPECT_EQ(f.Waiting(), (Strings{"000041|OIL", "000042|BELT"}));
    EXPECT_TRUE(f.StartElsewhere());
    EXPECT_EQ(f.Needed(), (Strings{"000041|OIL|5", "000042|BELT|4"}));
    EXPECT_EQ(f.Reserved(), f.Needed());
    EXPECT_EQ(f.Waiting(), Strings{});
  }
}

// The turn's file removed or replaced while a hand-over holds it (a
// clean-up of lock files, a sync tool): A has read 5 of OIL and waits in
// its add-in call when the file goes; B raises the line to 7. B's hand-over
// does not take the new file's turn while A lives, or, where A's note went
// with the file, A hands its parts over again after B. Either way the
// add-in keeps the 7 the lines say and nothing waits.
TEST(PartReservationsTwoWorkstations, ATurnWhoseFileIsRemovedOrReplacedStaysOneAtATime) {
  const struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> disturb;
    bool bWaits;  // B's reservation waits for A's hand-over
  } cases[] = {
      {"the lock file removed", [](const fs::path& d) { fs::remove(d / "RESERVE.LOCK"); }, true},
      {"the lock file replaced",
       [](const fs::path& d) {
         std::ofstream(d / "RESERVE.LOCK.new").put('\0');
         fs::rename(d / "RESERVE.LOCK.new", d / "RESERVE.LOCK");
       },
       true},
      {"the lock file and the holder's note removed",
       [](const fs::path& d) {
         fs::remove(d / "RESERVE.LOCK");
         fs::remove(d / "RESERVE.HOLDER");
       },
       false},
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
      if (c.bWaits) f.driver.ExpectMsgBox("Parts Saved");
      const bool saved = f.Save("000041", {{"1", "OIL", "7"}, {"0", "RAG", "1"}});
      return saved && f.driver.VerifyAllExpectationsUsed() ? 0 : 1;
    });
    EXPECT_EQ(b, 0);
    f.gates.Open("A");
    EXPECT_EQ(a.Wait(), 0);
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
