// A child process doing one piece of work that only ending it can stop:
// see child_work.h.
#include "host/child_work.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace host {

ChildWork::ChildWork(const std::function<int()>& work) {
  int go[2];
  if (::pipe2(go, O_CLOEXEC) != 0) {
    error_ = errno;
    return;
  }
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) {
    error_ = errno;
    ::close(go[0]);
    ::close(go[1]);
    return;
  }
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::close(go[1]);
    char begin = 0;
    ssize_t n;
    do {
      n = ::read(go[0], &begin, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) ::_exit(127);  // given up before it began
    ::_exit(work() & 0xFF);
  }
  ::close(go[0]);
  go_ = go[1];
}

ChildWork::~ChildWork() {
  End();
  Wait();
}

void ChildWork::Begin() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (go_ < 0) return;
  const char begin = 1;
  while (::write(go_, &begin, 1) < 0 && errno == EINTR) {
  }
  ::close(go_);
  go_ = -1;
}

int ChildWork::Wait() {
  if (pid_ <= 0) return kEnded;
  // Waited for without being reaped, so that its number stays its own
  // while End() may still signal it.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!reaped_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    answer_ = WIFEXITED(status) ? WEXITSTATUS(status) : kEnded;
  }
  return answer_;
}

bool ChildWork::Ended() {
  if (pid_ <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  if (reaped_) return true;
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid_;
}

void ChildWork::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (go_ >= 0) {
    ::close(go_);
    go_ = -1;
  }
  if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

}  // namespace host
