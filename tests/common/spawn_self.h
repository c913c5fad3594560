// Runs this test program again, as a child with an environment of its own
// (a screen the offscreen platform reads from a file, a page to print), for
// one test that reports back through a file.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace test_processes {

// Starts /proc/self/exe as `name` with the test `filter` and exactly `env`,
// its output going to the file `log`, without waiting for it: its process,
// or -1 when it could not start.
inline pid_t StartSelf(const std::string& name, const std::string& filter,
                       std::vector<std::string> env, const std::string& log) {
  std::vector<std::string> args = {name, "--gtest_filter=" + filter};
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// The same, waiting for it: its exit status, -1 when it could not start or
// did not end normally.
inline int RunSelf(const std::string& name, const std::string& filter, std::vector<std::string> env,
                   const std::string& log) {
  const pid_t pid = StartSelf(name, filter, std::move(env), log);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace test_processes
