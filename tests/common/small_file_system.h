// A disk that is really full: a file system of a given size of its own,
// mounted in a private mount namespace of a child process, where the test's
// work runs.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace test_files {

// What OnSmallFileSystem answers when no file system can be mounted here.
inline constexpr int kNoSmallFileSystem = 77;

// Mounts a file system of `size` ("64k") at `folder` in a child process and
// runs `work` there; answers work's answer, 99 when it threw, -1 when the
// child did not end normally, or kNoSmallFileSystem.
inline int OnSmallFileSystem(const std::filesystem::path& folder, const std::string& size,
                             const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      ::_exit(kNoSmallFileSystem);
    int status = 99;
    try {
      status = work();
    } catch (...) {
    }
    ::_exit(status);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace test_files
