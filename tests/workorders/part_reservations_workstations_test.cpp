// Part reservations with other workstations at work: a hand-over that waits
// for a hung inventory add-in holds up no other workstation's close or
// save, and every user of the site can take the hand-overs' turn.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "common/processes.h"
#include "host/addins.h"
#include "reservation_site.h"
#include "support/gated_inventory.h"

namespace reservation_test {
namespace {

namespace fs = std::filesystem;

long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// Program A saves a raised line of OIL and its add-in hangs in AddReserved
// until the test lets it go; meanwhile program B, a workstation that waits
// a second for a lock, closes 000042 (an inventory part) and saves a plain
// line of 000043. B's steps end without waiting for A's add-in; A's save
// ends once its add-in does; the next start carries out B's consumption.
TEST(PartReservationsTwoWorkstations, AHungAddInHoldsUpNoOtherWorkstation) {
  test_processes::GenerousLockWait wait;
  constexpr int kLockWaitOfB = 1000, kHung = 10000, kLong = 60000;
  ReservationSite f;
  test::Gates gates(f.site.root() / "gates");
  std::string who;
  f.p().Automation().Register(host::kInventoryProgId, [&] {
    return std::make_unique<test::GatedInventory>(f.site.sharedProfile(), gates, &who);
  });
  gates.Close("A");
  test_processes::ChildProcess a([&] {
    who = "A";
    const bool saved = f.Save("000041", {{"1", "OIL", "5"}, {"0", "RAG", "1"}});
    return saved && f.driver.MsgBoxes().empty() ? 0 : 1;
  });
  ASSERT_TRUE(gates.Reached("A", kLong));
  const fs::path timings = f.site.root() / "timings";
  const auto start = std::chrono::steady_clock::now();
  test_processes::ChildProcess b([&] {
    who = "B";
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
  gates.Open("A");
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
