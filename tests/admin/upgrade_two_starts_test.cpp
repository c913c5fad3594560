// Workstations that start the program together on a site that needs the
// upgrade: each start ends normally, none shows a failure, and the files end
// as one upgrade leaves them. A start that waits for another's upgrade says
// so and goes on when it has finished.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "admin/frmUpgradeWait.h"
#include "admin/upgrade.h"
#include "admin/upgrade_claim.h"
#include "common/kill_points.h"
#include "common/processes.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/registry.h"
#include "core/startup.h"
#include "host/system.h"
#include "jet/safe_files.h"
#include "program/install_all.h"
#include "support/upgraded_site.h"
#include "ui/constants.h"
#include "upgrade_test_util.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using Shown = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

// Makes this (child) process another user than the one who owns the site:
// nobody, without root's groups.
bool BecomeAnotherUser() {
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// The answer a user gives a message box that nobody expects: its first
// button.
int FirstButton(int buttons) {
  switch (buttons & 7) {
    case ui::vbAbortRetryIgnore:
      return ui::vbAbort;
    case ui::vbYesNoCancel:
    case ui::vbYesNo:
      return ui::vbYes;
    case ui::vbRetryCancel:
      return ui::vbRetry;
    default:
      return ui::vbOK;
  }
}

// A host site with the whole program installed. Each start is a workstation
// of its own (its single-instance lock and registry) in a child process.
struct TwoStartsSite : admin_test::SavedHostSite {
  TwoStartsSite() { InstallAll(p()); }

  // Starts the program as workstation `id`, and answers what it showed:
  // each message box as "title: prompt", then "main window" when the main
  // window shows at the end.
  std::vector<std::string> Start(int id) {
    const fs::path own = site.root() / ("workstation" + std::to_string(id));
    p().Get<core::StartUpState>().instanceLockFile = own / "instance.lock";
    p().Get<core::Registry>().UseFile(own / "registry.ini");
    driver.OnMsgBox([](const ui::MsgBoxCall& box) { return FirstButton(box.Buttons); });
    core::clsMain(p()).M_Execute();
    driver.AdvanceTime(10);
    std::vector<std::string> shown;
    for (const ui::MsgBoxCall& box : driver.MsgBoxes())
      shown.push_back(box.Title + ": " + vb::Replace(box.Prompt, "\r\n", " "));
    if (p().Visible<frmMain>() && driver.EndCount() == 0) shown.push_back("main window");
    if (driver.EndCount() > 0) shown.push_back("ended");
    return shown;
  }

  // Lets every user use the site, as the members of a site's group may:
  // every folder may be written, every file read and written.
  void OpenToEveryone() {
    const fs::perms file = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::group_write | fs::perms::others_read |
                           fs::perms::others_write;
    fs::permissions(site.root(), fs::perms::all);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(site.root()))
      fs::permissions(e.path(), e.is_directory() ? fs::perms::all : file);
  }
  // Whether another user reaches the site (the temporary folder above it
  // may be closed to others).
  bool AnotherUserReaches() {
    const std::string root = site.root().string();
    return test_processes::InChildProcesses(1, [&](int) {
             return BecomeAnotherUser() && ::access(root.c_str(), W_OK | X_OK) == 0 ? 0 : 1;
           }) == std::vector<int>{0};
  }
  fs::path ClaimFile() const { return site.dataFolder() / "UPGRADE.LOCK"; }

  // Runs `work(id)` for each id in a child process, and answers the lines
  // each wrote. Each child ends normally unless `statuses` says otherwise.
  Shown InChildren(int count, const std::function<std::vector<std::string>(int id)>& work,
                   std::vector<int> statuses = {}) {
    if (statuses.empty()) statuses.assign(count, 0);
    for (int id = 0; id < count; ++id) fs::remove(OutcomeFile(id));
    jet::CloseAllCached();
    const std::vector<int> ended =
        test_processes::InChildProcesses(count, [&](int id) { return WriteOutcome(id, work(id)); });
    EXPECT_EQ(ended, statuses);
    Shown shown;
    for (int id = 0; id < count; ++id) shown.push_back(ReadOutcome(id));
    return shown;
  }
  // A child's lines, for the test to read when it has ended.
  int WriteOutcome(int id, const std::vector<std::string>& lines) {
    std::ofstream out(OutcomeFile(id));
    for (const std::string& line : lines) out << line << "\n";
    return out ? 0 : 2;
  }
  std::vector<std::string> ReadOutcome(int id) {
    std::vector<std::string> lines;
    std::ifstream in(OutcomeFile(id));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Starts one workstation per delay, each after its delay; each as another
  // user than the site's owner when asked.
  Shown StartTogether(const std::vector<int>& delaysMs, bool asAnotherUser = false) {
    return InChildren(static_cast<int>(delaysMs.size()), [&](int id) {
      if (asAnotherUser && !BecomeAnotherUser()) return Lines{"not another user"};
      ::usleep(static_cast<useconds_t>(delaysMs[id]) * 1000);
      return Start(id);
    });
  }

  fs::path OutcomeFile(int id) const { return site.root() / ("outcome" + std::to_string(id)); }
};

// Two starts together, the second anywhere from the same moment to late in
// the first's steps. A round takes about a second, so the rounds are shared
// among the shards of the case (PALVERON_KILL_SHARD), as the kill tests share
// their points.
TEST(AdminUpgradeTwoStarts, RoundsOfTwoStartsTogetherEachStartNormallyAndUpgradeOnce) {
  TwoStartsSite f;
  const std::vector<std::string> normal = {"main window"};
  ASSERT_EQ(f.StartTogether({0}), Shown{normal});
  const std::vector<std::string> once = f.Dump();

  constexpr int kRounds = 24;
  std::mt19937 random(20250914);
  std::uniform_int_distribution<int> delay(0, 400);
  std::vector<std::vector<int>> delays;
  for (int round = 0; round < kRounds; ++round) delays.push_back({delay(random), delay(random)});

  const kill_points::Points shard = kill_points::PointsOfThisProcess();
  int tried = 0;
  for (int round = static_cast<int>(shard.first - 1); round < kRounds;
       round += static_cast<int>(shard.step)) {
    const std::string at = "round " + std::to_string(round) + ", delays " +
                           std::to_string(delays[round][0]) + " and " +
                           std::to_string(delays[round][1]) + " ms";
    f.Restore();
    EXPECT_EQ(f.StartTogether(delays[round]), Shown(2, normal)) << at;
    ASSERT_EQ(f.Dump(), once) << at;
    ++tried;
  }
  RecordProperty("rounds", tried);
}

// Rounds of two and of three starts together by a user who may use the
// site's databases but not write the claim file, which another user's start
// made (a file takes its creator's owner): each takes the claim all the
// same and starts normally, and the files end as one upgrade leaves them.
// Shared among the shards as the rounds above.
TEST(AdminUpgradeTwoStarts, RoundsOfStartsByAUserWhoMayNotWriteTheClaimFileEachStartNormally) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another user";
  TwoStartsSite f;
  const std::vector<std::string> normal = {"main window"};
  ASSERT_EQ(f.StartTogether({0}), Shown{normal});
  const std::vector<std::string> once = f.Dump();
  ASSERT_TRUE(fs::exists(f.ClaimFile()));
  f.OpenToEveryone();
  if (!f.AnotherUserReaches()) GTEST_SKIP() << "the temporary folder is closed to other users";

  constexpr int kRounds = 9;  // every third round three starts, the others two
  std::mt19937 random(20251215);
  std::uniform_int_distribution<int> delay(0, 400);
  std::vector<std::vector<int>> delays;
  for (int round = 0; round < kRounds; ++round) {
    delays.emplace_back();
    for (int start = 0; start < (round % 3 == 2 ? 3 : 2); ++start)
      delays.back().push_back(delay(random));
  }

  const kill_points::Points shard = kill_points::PointsOfThisProcess();
  int tried = 0;
  for (int round = static_cast<int>(shard.first - 1); round < kRounds;
       round += static_cast<int>(shard.step)) {
    std::string at = "round " + std::to_string(round) + ", delays";
    for (const int ms : delays[round]) at += " " + std::to_string(ms);
    f.Restore();
    f.OpenToEveryone();
    fs::permissions(f.ClaimFile(), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(f.StartTogether(delays[round], true), Shown(delays[round].size(), normal)) << at;
    ASSERT_EQ(f.Dump(), once) << at;
    ++tried;
  }
  RecordProperty("rounds", tried);
}

// The claim file and the holder's note that a start makes are the site's:
// they get the group and permissions of QMPARM.MDB, whatever the maker's
// own group and umask, so that every user of the databases may take the
// claim and read who holds it.
TEST(AdminUpgradeTwoStarts, TheClaimFilesAStartMakesHaveTheGroupAndPermissionsOfTheDatabases) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file another group";
  test::UpgradedProgramFixture f;
  core::Program& p = f.p();
  jet::CloseAllCached();
  fs::remove(f.site.dataFolder() / "UPGRADE.LOCK");
  ASSERT_EQ(::chown(f.site.qmparm().c_str(), static_cast<uid_t>(-1), 4243), 0);
  ASSERT_EQ(::chmod(f.site.qmparm().c_str(), 0660), 0);
  const mode_t umask = ::umask(077);
  {
    admin::upgrade::Claim claim(p);
    ASSERT_TRUE(claim.Held());
    for (const char* name : {"UPGRADE.LOCK", "UPGRADE.HOLDER"}) {
      SCOPED_TRACE(name);
      struct stat st {};
      ASSERT_EQ(::stat((f.site.dataFolder() / name).c_str(), &st), 0);
      EXPECT_EQ(st.st_gid, 4243u);
      EXPECT_EQ(st.st_mode & 07777, 0660u);
    }
  }
  ::umask(umask);
}

// A start that cannot take the claim at all does not upgrade without it: it
// says why and ends, and the files stay as they were.
TEST(AdminUpgradeTwoStarts, AStartThatCannotTakeTheClaimSaysWhyAndEndsWithoutTouchingTheFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start as another user";
  TwoStartsSite f;
  f.OpenToEveryone();
  if (!f.AnotherUserReaches()) GTEST_SKIP() << "the temporary folder is closed to other users";
  const std::vector<std::string> before = f.Dump();
  struct Case {
    const char* name;
    bool claimFile;        // one that only its owner may read is there
    fs::perms dataFolder;  // what the start's user may do in the data folder
  };
  for (const Case c : {Case{"no claim file, and no right to make one", false,
                            fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write)},
                       {"a claim file it may not read", true, fs::perms::all}}) {
    SCOPED_TRACE(c.name);
    f.Restore();
    f.OpenToEveryone();
    fs::remove(f.ClaimFile());
    if (c.claimFile) {
      std::ofstream(f.ClaimFile()).put('\0');
      fs::permissions(f.ClaimFile(), fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::permissions(f.site.dataFolder(), c.dataFolder);
    const Shown shown = f.InChildren(1, [&](int) {
      if (!BecomeAnotherUser()) return Lines{"not another user"};
      return f.Start(0);
    });
    fs::permissions(f.site.dataFolder(), fs::perms::all);
    EXPECT_EQ(shown[0],
              (Lines{"File Error: The databases must be updated before Palveron can start, and "
                     "this workstation cannot lock the file that lets one workstation update "
                     "them at a time:  " +
                         f.ClaimFile().string() +
                         " (Permission denied)  Nothing has been changed. Ask your System "
                         "Administrator to let your account use that file and the data folder, "
                         "then start Palveron again.",
                     "ended"}));
    EXPECT_EQ(f.Dump(), before);
    EXPECT_EQ(fs::exists(f.ClaimFile()), c.claimFile);
  }
}

// Wakes the other process once.
void Signal(int fd) {
  const char c = 1;
  ASSERT_EQ(::write(fd, &c, 1), 1);
}
// Waits for the other process's signal, a minute at most: true when it came.
bool AwaitSignal(int fd) {
  pollfd in{fd, POLLIN, 0};
  char c = 0;
  return ::poll(&in, 1, 60000) == 1 && ::read(fd, &c, 1) == 1;
}

// The first workstation holds the claim; the second starts, waits and says
// why. When the first has run every step, the second runs none; when the
// first is killed part way, the second takes over and runs the rest. The
// claim file removed or replaced while the first holds it (a clean-up of
// lock files, a sync tool) changes nothing of that. Either way the second
// starts normally and the files are those of one upgrade.
TEST(AdminUpgradeTwoStarts, AStartWaitingForAnotherUpgradeSaysSoAndGoesOn) {
  TwoStartsSite f;
  ASSERT_EQ(f.StartTogether({0}), Shown{{"main window"}});
  const std::vector<std::string> once = f.Dump();

  const auto removed = [](const fs::path& file) { fs::remove(file); };
  const auto replaced = [](const fs::path& file) {
    std::ofstream(file.string() + ".new").put('\0');
    fs::rename(file.string() + ".new", file);
  };
  struct Case {
    const char* name;
    long killAt;  // the first's write at which it is killed; 0: none
    std::function<void(const fs::path&)> claimFile;  // done to it once the first holds it
  };
  for (const Case& c : {Case{"the first finishes", 0, {}},
                        {"the first is killed part way", 400, {}},
                        {"the claim file removed while held", 0, removed},
                        {"the claim file replaced while held", 0, replaced}}) {
    SCOPED_TRACE(c.name);
    f.Restore();
    int claimed[2], waiting[2];
    ASSERT_EQ(::pipe(claimed), 0);
    ASSERT_EQ(::pipe(waiting), 0);
    const auto first = [&] {
      std::vector<std::string> lines;
      admin::upgrade::Claim claim(f.p());
      if (c.claimFile) c.claimFile(f.ClaimFile());
      Signal(claimed[1]);
      if (!AwaitSignal(waiting[0])) lines.push_back("the other never waited");
      if (c.killAt) kill_points::KillAt(c.killAt);
      for (const admin::UpgradeStep& step : admin::UpgradeSteps()) step.run(f.p());
      return lines;
    };
    const auto second = [&] {
      std::vector<std::string> lines;
      if (!AwaitSignal(claimed[0])) return std::vector<std::string>{"never claimed"};
      f.p().Get<admin::UpgradeWait>().noticeAfter = std::chrono::milliseconds(0);
      f.driver.OnDoEvents([&] {
        if (lines.empty() && f.p().Visible<admin::frmUpgradeWait>()) {
          lines.push_back("waits: " + f.p().Form<admin::frmUpgradeWait>().Label1.Caption());
          Signal(waiting[1]);
        }
      });
      for (const std::string& line : f.Start(1)) lines.push_back(line);
      int steps = 0;
      for (const ui::ShownForm& form : f.driver.Shown()) {
        if (form.Name == "frmUpgradeWait") lines.push_back("shown frmUpgradeWait");
        if (form.Name == "frmVersionUpdate") ++steps;
      }
      lines.push_back(steps ? "ran steps" : "ran no step");
      if (f.p().Visible<admin::frmUpgradeWait>()) lines.push_back("still waiting");
      return lines;
    };
    const Shown shown = f.InChildren(2, [&](int id) { return id == 0 ? first() : second(); },
                                     {c.killAt ? -1 : 0, 0});
    for (const int fd : {claimed[0], claimed[1], waiting[0], waiting[1]}) ::close(fd);
    EXPECT_EQ(shown[0], std::vector<std::string>{});
    EXPECT_EQ(shown[1], (std::vector<std::string>{
                            "waits: The databases are being updated by another workstation. "
                            "Palveron starts when the update has finished.",
                            "main window",
                            "shown frmUpgradeWait",
                            c.killAt ? "ran steps" : "ran no step",
                        }));
    EXPECT_EQ(f.Dump(), once);
  }
}

// A holder that has stopped keeps the claim, and a start waits for it. After
// a while the wait window names the holder's workstation and user and since
// when, and offers to exit, which ends the program without touching the
// files. When the holder goes on instead, the window closes by itself and
// the start goes on. A holder killed before leaves a note that names nobody.
TEST(AdminUpgradeTwoStarts, AfterALongWaitTheWindowNamesTheHolderAndOffersToExit) {
  TwoStartsSite f;
  ASSERT_EQ(f.StartTogether({0}), Shown{{"main window"}});
  const std::vector<std::string> once = f.Dump();
  f.Restore();
  const std::vector<std::string> before = f.Dump();

  enum class Holder { Stops, GoesOn, StopsAfterAKilledOne };
  struct Case {
    const char* name;
    Holder holder;
  };
  const std::string named = "names: The update has been running on workstation " +
                            host::ComputerName() +
                            " (Ann Lee) since 03/14/2025 09:26 am. If that workstation has "
                            "stopped responding, you can exit Palveron and start it again later.";
  const std::string nobody =
      "names: Palveron cannot tell which workstation is updating them. If the update does not "
      "finish, you can exit Palveron and start it again later.";
  for (const Case c :
       {Case{"the holder has stopped", Holder::Stops},
        {"the holder goes on", Holder::GoesOn},
        {"a holder that left no note stops after one was killed", Holder::StopsAfterAKilledOne}}) {
    SCOPED_TRACE(c.name);
    f.Restore();
    jet::CloseAllCached();
    if (c.holder == Holder::StopsAfterAKilledOne) {
      // Ends without giving up the claim, as a killed holder does.
      ASSERT_EQ(test_processes::AsAnotherWorkstation([&] {
                  admin::upgrade::Claim claim(f.p());
                  ::_exit(claim.Held() ? 0 : 1);
                  return 1;
                }),
                0);
      ASSERT_TRUE(fs::exists(f.site.dataFolder() / "UPGRADE.HOLDER"));
    }
    int claimed[2], offered[2];
    ASSERT_EQ(::pipe(claimed), 0);
    ASSERT_EQ(::pipe(offered), 0);
    test_processes::ChildProcess holder([&] {
      if (c.holder == Holder::StopsAfterAKilledOne) {
        // A holder of the claim's lock that wrote no note.
        const int fd = ::open(f.ClaimFile().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 1;
        Signal(claimed[1]);
        ::raise(SIGSTOP);
        return 0;
      }
      // The holder's clock runs an hour ahead of the waiter's: the window
      // tells when it took the claim by the waiter's clock.
      vb::SetClock([] {
        return vb::Date{vb::DateSerial(2025, 3, 14).serial + vb::TimeSerial(10, 26, 53).serial};
      });
      f.p().UserInfo.FullName = "Ann Lee";
      admin::upgrade::Claim claim(f.p());
      Signal(claimed[1]);
      if (c.holder == Holder::Stops) ::raise(SIGSTOP);
      if (!AwaitSignal(offered[0])) return 5;
      for (const admin::UpgradeStep& step : admin::UpgradeSteps()) step.run(f.p());
      return 0;
    });
    test_processes::ChildProcess waiter([&] {
      Lines lines;
      if (!AwaitSignal(claimed[0])) return f.WriteOutcome(1, {"never claimed"});
      vb::SetClock([] {
        return vb::Date{vb::DateSerial(2025, 3, 14).serial + vb::TimeSerial(9, 26, 59).serial};
      });
      admin::UpgradeWait& wait = f.p().Get<admin::UpgradeWait>();
      wait.noticeAfter = std::chrono::milliseconds(0);
      wait.giveUpAfter = std::chrono::milliseconds(300);
      f.driver.OnDoEvents([&] {
        admin::frmUpgradeWait* w = f.p().IfLoaded<admin::frmUpgradeWait>();
        if (!w || !lines.empty() || !w->cmdExit.Visible()) return;
        lines.push_back("names: " + w->Label2.Caption());
        lines.push_back("offers: " + w->cmdExit.Caption());
        if (c.holder == Holder::GoesOn) {
          Signal(offered[1]);
        } else {
          w->cmdExit.Fire(w->cmdExit.Click);
        }
      });
      for (const std::string& line : f.Start(1)) lines.push_back(line);
      int steps = 0;
      for (const ui::ShownForm& form : f.driver.Shown())
        if (form.Name == "frmVersionUpdate") ++steps;
      lines.push_back(steps ? "ran steps" : "ran no step");
      if (f.p().Visible<admin::frmUpgradeWait>()) lines.push_back("still waiting");
      return f.WriteOutcome(1, lines);
    });
    // Without the offer to exit, a start waits for a stopped holder for
    // ever: after 30 s the holder goes, and the start finds its way on.
    for (int waited = 0; waited < 600 && !waiter.Ended(); ++waited) ::usleep(50000);
    if (!waiter.Ended()) ADD_FAILURE() << "still waiting after 30 s";
    if (c.holder != Holder::GoesOn || !waiter.Ended()) ::kill(holder.pid(), SIGKILL);
    EXPECT_EQ(waiter.Wait(), 0);
    EXPECT_EQ(holder.Wait(), c.holder == Holder::GoesOn ? 0 : -1);
    for (const int fd : {claimed[0], claimed[1], offered[0], offered[1]}) ::close(fd);
    const Lines shown = f.ReadOutcome(1);
    switch (c.holder) {
      case Holder::Stops:
        EXPECT_EQ(shown, (Lines{named, "offers: Exit Palveron", "ended", "ran no step"}));
        EXPECT_EQ(f.Dump(), before);
        break;
      case Holder::GoesOn:
        EXPECT_EQ(shown, (Lines{named, "offers: Exit Palveron", "main window", "ran no step"}));
        EXPECT_EQ(f.Dump(), once);
        break;
      case Holder::StopsAfterAKilledOne:
        EXPECT_EQ(shown, (Lines{nobody, "offers: Exit Palveron", "ended", "ran no step"}));
        EXPECT_EQ(f.Dump(), before);
        break;
    }
  }
}

// A start on a site upgraded before takes no claim, so it never waits for
// one: here another program holds it all along.
TEST(AdminUpgradeTwoStarts, AnUpgradedSiteStartsWithoutWaitingForTheClaim) {
  test::UpgradedProgramFixture f;
  core::Program& p = f.p();
  admin::upgrade::Claim held(p);
  p.Get<admin::UpgradeWait>().noticeAfter = std::chrono::milliseconds(0);
  f.driver.OnDoEvents([&] {
    if (!p.Visible<admin::frmUpgradeWait>()) return;
    ADD_FAILURE() << "waited for the claim";
    admin::upgrade::ReleaseClaim(p);
  });
  admin::UpgradeDatabases(p);
  EXPECT_TRUE(f.driver.Shown().empty());
  EXPECT_EQ(f.driver.DoEventsCount(), 0);
}

// A step that fails ends the run, so its program gives up the claim before
// the report, which may stay on the screen a long time: the others go on.
TEST(AdminUpgradeTwoStarts, AFailedStepGivesUpTheClaimBeforeItsReport) {
  struct Case {
    const char* marker;
    const char* breakSql;
  };
  for (const Case c : {Case{"V20", "ALTER TABLE Parts RENAME TO PartsAside"},  // retried
                       {"V40", "ALTER TABLE tPrior RENAME TO tPriorAside"}}) {
    SCOPED_TRACE(c.marker);
    admin_test::HostSite s;
    test::ExecRaw(s.site.qtasks(), c.breakSql);
    s.p().RetryLimit = 2;
    std::vector<bool> claimFree;
    s.driver.OnMsgBox([&](const ui::MsgBoxCall&) {
      const fs::path file = s.site.dataFolder() / "UPGRADE.LOCK";
      const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
      claimFree.push_back(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
      if (fd >= 0) ::close(fd);
      return ui::vbOK;
    });
    admin::UpgradeDatabases(s.p());
    ASSERT_EQ(s.driver.MsgBoxes().size(), 1u);
    EXPECT_EQ(s.driver.MsgBoxes()[0].Title, "PV242 : Update Failed");
    EXPECT_EQ(claimFree, std::vector<bool>{true});
  }
}

}  // namespace
