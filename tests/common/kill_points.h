// Kills a child process at a chosen point of its file work, as a crash or a
// kill -9 would, so that a test can check what every such point leaves
// behind. Each write, truncation and deletion that SQLite makes (through its
// system-call table) and each step that the database layer's file operations
// announce (jet::SetFileStepHook) is one point; RunKilledAt runs a piece of
// work in a child that kills itself at point n. Header-only, for the tests
// of the database layer and of the program alike.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "jet/safe_files.h"

namespace kill_points {

inline long gPoint = 0;
inline long gKillAt = 0;
inline sqlite3_syscall_ptr gPwrite64 = nullptr;
inline sqlite3_syscall_ptr gPwrite = nullptr;
inline sqlite3_syscall_ptr gWrite = nullptr;
inline sqlite3_syscall_ptr gFtruncate = nullptr;
inline sqlite3_syscall_ptr gUnlink = nullptr;

inline void Reached() {
  if (++gPoint == gKillAt) ::kill(::getpid(), SIGKILL);
}

inline ssize_t Pwrite64(int fd, const void* buf, size_t n, off_t at) {
  Reached();
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(gPwrite64)(fd, buf, n, at);
}
inline ssize_t Pwrite(int fd, const void* buf, size_t n, off_t at) {
  Reached();
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(gPwrite)(fd, buf, n, at);
}
inline ssize_t Write(int fd, const void* buf, size_t n) {
  Reached();
  return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(gWrite)(fd, buf, n);
}
inline int Ftruncate(int fd, off_t size) {
  Reached();
  return reinterpret_cast<int (*)(int, off_t)>(gFtruncate)(fd, size);
}
inline int Unlink(const char* path) {
  Reached();
  return reinterpret_cast<int (*)(const char*)>(gUnlink)(path);
}

// Makes this process kill itself at point `n` (counted from 1).
inline void KillAt(long n) {
  gPoint = 0;
  gKillAt = n;
  sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
  auto wrap = [vfs](const char* name, sqlite3_syscall_ptr& original, sqlite3_syscall_ptr ours) {
    original = vfs->xGetSystemCall(vfs, name);
    if (original) vfs->xSetSystemCall(vfs, name, ours);
  };
  wrap("pwrite64", gPwrite64, reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite64));
  wrap("pwrite", gPwrite, reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite));
  wrap("write", gWrite, reinterpret_cast<sqlite3_syscall_ptr>(&Write));
  wrap("ftruncate", gFtruncate, reinterpret_cast<sqlite3_syscall_ptr>(&Ftruncate));
  wrap("unlink", gUnlink, reinterpret_cast<sqlite3_syscall_ptr>(&Unlink));
  jet::SetFileStepHook([](const char*) { Reached(); });
}

enum class Outcome { Killed, Finished, Failed };

// The points a test process tries, as `for (long n = points.first; ;
// n += points.step)` until a run finishes: every point, or with
// PALVERON_KILL_SHARD=k/n in the environment every n-th from the k-th, so
// that one long case can run as n shorter processes side by side.
struct Points {
  long first = 1;
  long step = 1;
};
inline Points PointsOfThisProcess() {
  Points p;
  long k = 0, n = 0;
  if (const char* shard = std::getenv("PALVERON_KILL_SHARD");
      shard && std::sscanf(shard, "%ld/%ld", &k, &n) == 2 && n > 0 && k >= 1 && k <= n) {
    p.first = k;
    p.step = n;
  }
  return p;
}

// Runs `work` in a child process that kills itself at point `n`. Finished:
// the work ended before point n (true); Failed: it ended false or the child
// died otherwise.
inline Outcome RunKilledAt(long n, const std::function<bool()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    KillAt(n);
    const bool ok = work();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return Outcome::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Outcome::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
}

// Runs `work` killed at one point after another, forking each run from a
// small process made once: the test's own process is then forked once, not
// once per point, and does not pay for its memory turning copy-on-write
// each time. Each run starts from the state of the test process when the
// Runner was made (close the database connections kept for reuse first).
class Runner {
 public:
  explicit Runner(std::function<bool()> work) {
    int toZygote[2], fromZygote[2];
    if (::pipe(toZygote) != 0 || ::pipe(fromZygote) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(toZygote[1]);
      ::close(fromZygote[0]);
      Serve(toZygote[0], fromZygote[1], work);
    }
    ::close(toZygote[0]);
    ::close(fromZygote[1]);
    if (pid < 0) {
      ::close(toZygote[1]);
      ::close(fromZygote[0]);
      return;
    }
    zygote_ = pid;
    commands_ = toZygote[1];
    answers_ = fromZygote[0];
  }
  ~Runner() {
    if (zygote_ <= 0) return;
    ::close(commands_);  // the zygote ends when its command pipe closes
    ::close(answers_);
    int status = 0;
    ::waitpid(zygote_, &status, 0);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The outcome of a run killed at point `n`, as RunKilledAt answers it.
  Outcome RunKilledAt(long n) {
    if (zygote_ <= 0) return Outcome::Failed;
    int status = 0;
    if (::write(commands_, &n, sizeof n) != sizeof n) return Outcome::Failed;
    if (::read(answers_, &status, sizeof status) != sizeof status) return Outcome::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Outcome::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
  }

 private:
  [[noreturn]] static void Serve(int commands, int answers, const std::function<bool()>& work) {
    for (long n; ::read(commands, &n, sizeof n) == sizeof n;) {
      int status = -1;
      const pid_t pid = ::fork();
      if (pid == 0) {
        KillAt(n);
        const bool ok = work();
        ::_exit(ok ? 0 : 1);
      }
      if (pid < 0 || ::waitpid(pid, &status, 0) != pid) status = -1;
      if (::write(answers, &status, sizeof status) != sizeof status) break;
    }
    ::_exit(0);
  }

  pid_t zygote_ = -1;
  int commands_ = -1;
  int answers_ = -1;
};

// How many points `work` passes when nothing stops it (0 when it failed).
inline long CountPoints(const std::function<bool()>& work) {
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    KillAt(-1);
    long points = work() ? gPoint : 0;
    ::_exit(::write(fds[1], &points, sizeof points) == sizeof points ? 0 : 1);
  }
  ::close(fds[1]);
  long points = 0;
  if (::read(fds[0], &points, sizeof points) != sizeof points) points = 0;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return points;
}

// The points at which `work`, run to its end, announces the file step
// `step` (jet::AnnounceFileStep): a run killed at one of them stops right
// as that step is announced. Empty when the work failed.
inline std::vector<long> PointsOfStep(const std::function<bool()>& work, const char* step) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    static const char* wanted = nullptr;
    static std::vector<long> found;
    wanted = step;
    KillAt(-1);
    jet::SetFileStepHook([](const char* name) {
      Reached();
      if (std::strcmp(name, wanted) == 0) found.push_back(gPoint);
    });
    if (!work()) found.clear();
    const long n = static_cast<long>(found.size());
    bool ok = ::write(fds[1], &n, sizeof n) == sizeof n;
    for (const long point : found) ok = ok && ::write(fds[1], &point, sizeof point) == sizeof point;
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  std::vector<long> points;
  long n = 0;
  if (::read(fds[0], &n, sizeof n) == sizeof n) {
    for (long point = 0; n-- > 0 && ::read(fds[0], &point, sizeof point) == sizeof point;)
      points.push_back(point);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return points;
}

}  // namespace kill_points
