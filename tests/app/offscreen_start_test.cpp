// The real program started on a freshly made demo site under the offscreen
// window system: it makes the site, runs the whole start-up sequence, shows
// its main window, saves a picture of it and ends by itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/site.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string output;
};

// Runs the built program with `args`, its output and errors into one file.
Outcome RunProgram(const test::TempDir& dir, const std::vector<std::string>& args) {
  const fs::path program = fs::path(PALVERON_BINARY_DIR) / "palveron";
  if (!fs::exists(program)) {
    ADD_FAILURE() << "build the palveron program first: " << program;
    return {};
  }
  const fs::path log = dir / "output.txt";
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  Outcome out;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return out;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  out.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  out.output = test::ReadFile(log);
  return out;
}

uint32_t BigEndian(const std::string& s, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

TEST(AppOffscreenStart, DemoSiteStartsAndShowsTheMainWindow) {
  test::TempDir dir;
  const fs::path shot = dir / "main.png";
  const Outcome out =
      RunProgram(dir, {"--demo", (dir / "site").string(), "--screenshot", shot.string()});
  ASSERT_EQ(out.status, 0) << out.output;
  ASSERT_TRUE(fs::exists(shot)) << out.output;

  const std::string png = test::ReadFile(shot);
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // The main window at its saved size, with its frame.
  EXPECT_GE(BigEndian(png, 16), 800u);
  EXPECT_GE(BigEndian(png, 20), 550u);
  // A blank window compresses to a few kilobytes; the main window with its
  // pictures, grid and buttons does not.
  EXPECT_GT(png.size(), 20000u);
  // The program wrote its pictures into its folder.
  EXPECT_TRUE(fs::exists(dir / "site" / "app" / "logo.png"));
  EXPECT_TRUE(fs::exists(dir / "site" / "app" / "btn_exit.png"));
}

TEST(AppOffscreenStart, RefusesWhatItCannotStart) {
  test::TempDir dir;
  const Outcome bad = RunProgram(dir, {"--alert"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--alert needs a work-order number"), std::string::npos);

  const Outcome missing = RunProgram(dir, {"--profile", (dir / "none.ini").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("palveron:"), std::string::npos);
}

}  // namespace
