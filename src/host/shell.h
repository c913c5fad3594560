// Opening and printing files and web addresses with the desktop's handler,
// as the original platform's shell does for attachments, pictures and links.
//
// The path goes to the handler ("xdg-open", "lp") as one argument of a
// spawned process, never through a command shell. Program files (anything
// with an execute permission bit, a script or binary extension, or script or
// binary content) are never handed over, so a stored attachment path cannot
// start a program.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Driver;
}

namespace host {

// Results as the original shell call gives them: above 32 is success.
inline constexpr int kShellOk = 42;
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellPathNotFound = 3;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellNoAssociation = 31;

class Shell {
 public:
  // Runs a program with its arguments (argv[0] is the program's name, looked
  // up in PATH) and answers its exit status, or -1 when it could not start.
  using Launcher = std::function<int(const std::vector<std::string>& argv)>;

  // With no launcher, processes are spawned for real.
  explicit Shell(Launcher launcher = {});

  // The verb "Open": a file, a folder or a web address (http, https, mailto;
  // "www." is taken as http).
  int Open(std::string_view target);
  // The verb "PRINT": a file to the default printer.
  int Print(std::string_view path);

  // True for a file that must not be opened: execute permission, a script or
  // program extension, or script or binary content.
  static bool IsProgramFile(const std::filesystem::path& path);

  // The default launcher: spawns the program and waits a short while for its
  // exit status; a handler still running after that counts as started and is
  // reaped in the background.
  static int Spawn(const std::vector<std::string>& argv);

  // A launcher that hands the checked target to the window driver's
  // ShellOpen ("open" for xdg-open, "print" for lp) instead of spawning.
  static Launcher ThroughDriver(ui::Driver& driver);

 private:
  Launcher launcher_;
};

}  // namespace host
