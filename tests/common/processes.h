// Work of several workstations at once: each in a child process of the
// test program, started together and waited for.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "jet/database.h"

namespace test_processes {

// How long a process of a test waits for a lock that another one holds. The
// program's few seconds are too short on a busy machine, where the holder
// may not be scheduled for that long; a test waits on the lock itself.
inline constexpr int kOtherProcessLockWaitMs = 120000;

// Sets that wait for the scope of a test (and the children it forks), and
// then the program's own again.
class GenerousLockWait {
 public:
  GenerousLockWait() : before_(jet::LockTimeout()) { jet::SetLockTimeout(kOtherProcessLockWaitMs); }
  ~GenerousLockWait() { jet::SetLockTimeout(before_); }
  GenerousLockWait(const GenerousLockWait&) = delete;
  GenerousLockWait& operator=(const GenerousLockWait&) = delete;

 private:
  int before_;
};

// Runs `work(id)` for ids 0 to count - 1, each in a child process, and
// answers their exit statuses in id order: work's answer, 3 when it threw,
// -1 when the child did not end normally. Each child waits for the others'
// locks as long as kOtherProcessLockWaitMs. Close the database connections
// kept for reuse first (jet::CloseAllCached): none may cross the fork.
inline std::vector<int> InChildProcesses(int count, const std::function<int(int id)>& work) {
  std::vector<pid_t> children;
  for (int id = 0; id < count; ++id) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      jet::SetLockTimeout(kOtherProcessLockWaitMs);
      int status = 3;
      try {
        status = work(id);
      } catch (...) {
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  std::vector<int> statuses;
  for (pid_t pid : children) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      statuses.push_back(-1);
    } else {
      statuses.push_back(WEXITSTATUS(status));
    }
  }
  return statuses;
}

// A copy of this process started now, running `work` while this one goes
// on; Wait answers its exit status as InChildProcesses does. The
// connections kept for reuse are closed first; hold no lock of a database
// file across the fork, or the copy takes it for its own.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int()>& work) {
    jet::CloseAllCached();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      jet::SetLockTimeout(kOtherProcessLockWaitMs);
      int status = 3;
      try {
        status = work();
      } catch (...) {
      }
      ::_exit(status);
    }
  }
  ~ChildProcess() { Wait(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The copy's process, to send it a signal (0 once it has been waited for).
  pid_t pid() const { return pid_; }
  // Whether the copy has ended, without waiting for it.
  bool Ended() { return Reap(WNOHANG); }
  int Wait() {
    Reap(0);
    return status_;
  }

 private:
  bool Reap(int options) {
    if (pid_ <= 0) return true;
    int status = 0;
    const pid_t got = ::waitpid(pid_, &status, options);
    if (got == 0) return false;
    status_ = got == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = 0;
    return true;
  }
  pid_t pid_ = 0;
  int status_ = -1;
};

// Another workstation that has the same windows open as this process at
// this moment: a copy of the process runs `work` and ends. Answers its exit
// status as InChildProcesses does (the connections kept for reuse are
// closed first).
inline int AsAnotherWorkstation(const std::function<int()>& work) {
  jet::CloseAllCached();
  return InChildProcesses(1, [&](int) { return work(); }).at(0);
}

}  // namespace test_processes
