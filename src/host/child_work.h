// Work that cannot be stopped once it has begun (a library's call that
// runs for a long while and never returns early) done in a child process,
// which can be stopped: the child is forked, so it has this process's
// memory as it was at the fork; it waits until it is told to begin, does
// the work and ends with the work's answer. Ending it (SIGKILL) stops the
// work at once, and the kernel closes whatever it had open. It ends too
// when this process does (PR_SET_PDEATHSIG), so a program that is killed
// leaves no child working on.
//
// The child is a copy of one thread: it must call nothing that takes a
// lock another thread of this process may have held at the fork (windows,
// databases, the program's own mutexes), only the library it was made
// for, and it leaves by _exit, running no handler of this process.
//
//   host::ChildWork child([book] { return workbook_close(book); });
//   if (child.Error()) ... the system's error number ...
//   child.Begin();
//   std::thread([&] { answer = child.Wait(); });   // End() from another thread stops it
#pragma once

#include <sys/types.h>

#include <functional>
#include <mutex>

namespace host {

class ChildWork {
 public:
  // The answer of a child that did not end by itself (ended, or killed by
  // the system).
  static constexpr int kEnded = -1;

  explicit ChildWork(const std::function<int()>& work);
  // Ends the child unless it has ended, and reaps it.
  ~ChildWork();
  ChildWork(const ChildWork&) = delete;
  ChildWork& operator=(const ChildWork&) = delete;

  // 0 when the child was made; else the system's error number.
  int Error() const { return error_; }
  // Lets the child do its work.
  void Begin();
  // Waits until the child has ended: the work's answer (0 to 255), or
  // kEnded.
  int Wait();
  // Whether the child has ended (then Wait answers at once).
  bool Ended();
  // Ends the child now (any thread, also while another waits).
  void End();

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  int error_ = 0;
  std::mutex mutex_;
  bool reaped_ = false;
  int answer_ = kEnded;
};

}  // namespace host
