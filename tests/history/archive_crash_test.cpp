// Archiving killed (SIGKILL, in a forked child) at every point of its run:
// while QWOC is copied, while the copy is emptied, in the middle of a batch
// and between batches. Every order is then whole in exactly one file, QWOC
// or the archive, and a file under the archive's name never holds an order
// that QWOC holds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "archive_site.h"
#include "common/kill_points.h"
#include "history/archive.h"
#include "jet/database.h"

namespace {

namespace fs = std::filesystem;

// The points passed by the end of each batch of a run that nobody stops.
std::vector<long> BatchEnds(const std::function<void(const std::function<void()>&)>& run) {
  jet::CloseAllCached();
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    kill_points::KillAt(-1);
    std::vector<long> ends;
    run([&] { ends.push_back(kill_points::gPoint); });
    const ssize_t size = static_cast<ssize_t>(ends.size() * sizeof(long));
    ::_exit(::write(fds[1], ends.data(), size) == size ? 0 : 1);
  }
  ::close(fds[1]);
  std::vector<long> ends(16);
  const ssize_t got = ::read(fds[0], ends.data(), ends.size() * sizeof(long));
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  ends.resize(got > 0 ? static_cast<size_t>(got) / sizeof(long) : 0);
  return ends;
}

// Commits wait until the files are on disk, as the program's always do
// (the tests' quick writes would make SQLite commit two files one after the
// other).
struct DurableWrites {
  DurableWrites() {
    jet::CloseAllCached();
    jet::SetDurableWrites(true);
  }
  ~DurableWrites() {
    jet::CloseAllCached();
    jet::SetDurableWrites(false);
  }
};

using history_test::ArchiveSite;
using history_test::RowsByNumber;
using history_test::Strings;

TEST(HistoryArchiveCrash, AKilledRunLeavesEveryOrderWholeInOneFile) {
  ArchiveSite f;
  for (const char* wo : {"000101", "000102", "000103", "000104", "000105"})
    f.Closed(wo, "02/05/2025");
  f.Closed("000199", "03/05/2025");
  DurableWrites durable;
  const fs::path saved = f.site.root() / "QWOC.saved";
  fs::copy_file(f.site.qwoc(), saved);
  const auto before = RowsByNumber(f.site.qwoc());
  const fs::path archive = f.DataFile("WO_ARCHIVE_TEST.MDB");
  auto restore = [&] {
    jet::CloseAllCached();
    for (const auto& e : fs::directory_iterator(f.site.dataFolder())) {
      const std::string name = e.path().filename().string();
      if (name != "QTASKS.MDB" && name != "QMPARM.MDB") fs::remove(e.path());
    }
    fs::copy_file(saved, f.site.qwoc());
  };
  auto archiveWith = [&](const std::function<void()>& between) {
    history::ArchiveOrders(f.p(), vb::DateSerial(2025, 3, 1), archive.string(), between, 2);
  };
  auto run = [&] {
    archiveWith({});
    return true;
  };
  // Every point of the middle batch and around each batch's end; one in ten
  // elsewhere (the copy of QWOC, whose every point the database layer's own
  // tests kill, and the other two batches, which do the same).
  restore();
  const std::vector<long> ends = BatchEnds(archiveWith);
  ASSERT_EQ(ends.size(), 3u);
  auto every = [&](long at) {
    for (long end : ends)
      if (at >= end - 4 && at <= end + 4) return true;
    return at > ends[0] && at <= ends[1];
  };
  auto next = [&](long at) {
    for (long step = 1; step < 10; ++step)
      if (every(at) || every(at + step)) return at + step;
    return at + 10;
  };

  kill_points::Runner runner(run);
  const kill_points::Points points = kill_points::PointsOfThisProcess();
  long point = 1;
  long tried = 0;
  long inBetween = 0;  // kills that found some orders moved and some not
  for (long index = 0;; point = next(point), ++index) {
    if (index % points.step != points.first - 1) continue;
    restore();
    ++tried;
    const auto outcome = runner.RunKilledAt(point);
    if (outcome == kill_points::Outcome::Finished) break;
    ASSERT_EQ(outcome, kill_points::Outcome::Killed) << "point " << point;
    const auto kept = RowsByNumber(f.site.qwoc());
    const auto archived = RowsByNumber(archive);
    for (const auto& [number, rows] : before) {
      const bool inQwoc = kept.count(number) > 0;
      const bool inArchive = archived.count(number) > 0;
      ASSERT_NE(inQwoc, inArchive) << "point " << point << ": " << number;
      ASSERT_EQ(inQwoc ? kept.at(number) : archived.at(number), rows)
          << "point " << point << ": " << number;
    }
    ASSERT_EQ(kept.size() + archived.size(), before.size()) << "point " << point;
    if (!archived.empty() && archived.size() < 5) ++inBetween;
  }
  RecordProperty("points", static_cast<int>(tried));
  EXPECT_GT(tried * points.step, ends[1] - ends[0]);
  EXPECT_GT(inBetween, 0);
  const auto archived = RowsByNumber(archive);
  EXPECT_EQ(history_test::Numbers(archived),
            (Strings{"000101", "000102", "000103", "000104", "000105"}));
  EXPECT_EQ(history_test::Numbers(RowsByNumber(f.site.qwoc())), Strings{"000199"});
}

}  // namespace
