// The real program started under the offscreen window system: on a freshly
// made demo site, on its profile, on a new empty site; what it does where
// nobody can answer a question, and without any window system at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/site.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // the exit status, -1 when it did not exit normally
  std::string output;
  double seconds = 0;
};

enum class Screen {
  Offscreen,  // QT_QPA_PLATFORM=offscreen
  None,       // no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM at all
};

// How long a run may take before it counts as hung and is killed, well
// within the suite's time: a program waiting for an answer nobody gives
// ends the test, not the whole suite.
constexpr auto kRunDeadline = std::chrono::seconds(150);

// Runs the built program with `args`, its output and errors into one file,
// with `extraEnv` ("NAME=value") added to its environment.
Outcome RunProgram(const test::TempDir& dir, const std::vector<std::string>& args,
                   Screen screen = Screen::Offscreen,
                   const std::vector<std::string>& extraEnv = {}) {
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

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    const std::string name = var.substr(0, var.find('='));
    const bool given = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
      return x.substr(0, x.find('=')) == name;
    });
    if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && !given)
      env.push_back(var);
  }
  if (screen == Screen::Offscreen) env.push_back("QT_QPA_PLATFORM=offscreen");
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, cargs.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome out;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return out;
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > kRunDeadline) {
      ADD_FAILURE() << "the program did not end within " << kRunDeadline.count() << " s";
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  out.output = test::ReadFile(log);
  return out;
}

bool Has(const Outcome& out, const std::string& text) {
  return out.output.find(text) != std::string::npos;
}

uint32_t BigEndian(const std::string& s, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The picture of the main window a start with --screenshot saved.
void ExpectMainWindowPicture(const fs::path& shot, const Outcome& out) {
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
}

// Rewrites a profile line by line (`edit` returns the new line, "" drops
// it), keeping the file private.
void EditProfile(
    const fs::path& profile,
    const std::function<std::string(const std::string& section, const std::string& line)>& edit) {
  std::string text = test::ReadFile(profile), out, section;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line[0] == '[') section = line.substr(1, line.find(']') - 1);
    const std::string changed = edit(section, line);
    if (!changed.empty()) out += changed + "\n";
  }
  test::WriteFile(profile, out);
  fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Every file and folder under a folder with its size, time and mode.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::stat(e.path().c_str(), &st);
    out[e.path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) +
                             "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                             std::to_string(st.st_mode);
  }
  return out;
}

TEST(AppOffscreenStart, DemoSiteStartsByItselfAndOnItsProfile) {
  test::TempDir dir;
  const fs::path site = dir / "site";
  const fs::path profile = site / "profile.ini";
  ExpectMainWindowPicture(
      dir / "demo.png",
      RunProgram(dir, {"--demo", site.string(), "--screenshot", (dir / "demo.png").string()}));
  // The program wrote its pictures into its folder.
  EXPECT_TRUE(fs::exists(site / "app" / "logo.png"));
  EXPECT_TRUE(fs::exists(site / "app" / "btn_exit.png"));

  // As the README says: the profile alone names everything.
  ExpectMainWindowPicture(dir / "profile.png",
                          RunProgram(dir, {"--profile", profile.string(), "--screenshot",
                                           (dir / "profile.png").string()}));

  // A demo site made before profiles named the program folder still starts
  // with --demo; its profile alone is refused, naming the key.
  EditProfile(profile, [](const std::string&, const std::string& line) {
    return StartsWith(line, "PalveronFolder") ? std::string() : line;
  });
  ExpectMainWindowPicture(dir / "old.png", RunProgram(dir, {"--demo", site.string(), "--screenshot",
                                                            (dir / "old.png").string()}));
  const Outcome unnamed = RunProgram(dir, {"--profile", profile.string()});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_TRUE(Has(unnamed,
                  "does not name the program folder: set PalveronFolder in its [Host] "
                  "section, or give --app"))
      << unnamed.output;

  // A program folder without FMAIN.MDB is refused before any window shows,
  // naming where the folder came from.
  const fs::path empty = dir / "empty";
  fs::create_directory(empty);
  const Outcome noMain = RunProgram(dir, {"--profile", profile.string(), "--app", empty.string()});
  EXPECT_EQ(noMain.status, 1);
  EXPECT_TRUE(
      Has(noMain, "palveron: the program folder " + empty.string() + " (--app) holds no FMAIN.MDB"))
      << noMain.output;
  EditProfile(profile, [&](const std::string& section, const std::string& line) {
    return section == "Host" && StartsWith(line, "SiteFolder")
               ? line + "\nPalveronFolder = " + empty.string()
               : line;
  });
  const Outcome keyed = RunProgram(dir, {"--profile", profile.string()});
  EXPECT_EQ(keyed.status, 1);
  EXPECT_TRUE(Has(keyed, "palveron: the program folder " + empty.string() +
                             " (PalveronFolder in [Host] of " + profile.string() +
                             ") holds no FMAIN.MDB"))
      << keyed.output;
}

TEST(AppOffscreenStart, NewSiteOpensOnItsProfileWithAnEmptyQueue) {
  test::TempDir dir;
  const fs::path site = dir / "site";
  const fs::path profile = site / "profile.ini";
  // Made without any window system, as over a remote shell.
  const Outcome made = RunProgram(dir, {"--new-site", site.string()}, Screen::None);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(Has(made, "Its profile: " + profile.string())) << made.output;
  struct stat st {};
  ASSERT_EQ(::stat(profile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  ExpectMainWindowPicture(dir / "main.png",
                          RunProgram(dir, {"--profile", profile.string(), "--screenshot",
                                           (dir / "main.png").string()}));
  EXPECT_EQ(test::Rows(site / "data" / "QTASKS.MDB", "SELECT COUNT(*) FROM OpenWO"),
            std::vector<std::string>{"0"});

  // A second --new-site on the folder is refused and changes nothing.
  const auto before = Tree(site);
  const std::string profileText = test::ReadFile(profile);
  const Outcome again = RunProgram(dir, {"--new-site", site.string()}, Screen::None);
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(Has(again, "palveron: new site: " + site.string() + " already holds a site"))
      << again.output;
  EXPECT_EQ(Tree(site), before);
  EXPECT_EQ(test::ReadFile(profile), profileText);
}

// Under --screenshot nobody answers: a notice with only OK goes to the
// errors and start-up goes on. (A question ends the run; no start-up of
// today's program asks one, so the Qt driver's tests check that part.)
TEST(AppOffscreenStart, UnderScreenshotANoticeGoesToTheErrorsAndStartUpGoesOn) {
  test::TempDir dir;
  const fs::path site = dir / "site";
  ASSERT_EQ(RunProgram(dir, {"--new-site", site.string()}).status, 0);
  // Without the equipment, inventory and contacts add-ins, start-up tells
  // administrators that nothing can be generated.
  EditProfile(site / "profile.ini", [](const std::string& section, const std::string& line) {
    const bool addIn = section == "Inventory" || section == "Equipment" || section == "Contacts";
    if (addIn && (StartsWith(line, "ProgramFolder") || StartsWith(line, "DataFolder")))
      return line.substr(0, line.find('=') + 1);
    return line;
  });
  const Outcome out = RunProgram(dir, {"--profile", (site / "profile.ini").string(), "--screenshot",
                                       (dir / "main.png").string()});
  ExpectMainWindowPicture(dir / "main.png", out);
  EXPECT_TRUE(Has(out,
                  "message box \"Notice\": Your system does not have any of the required "
                  "add-in's installed to generated work orders. Depending on"))
      << out.output;
  EXPECT_LT(out.seconds, 60);
}

TEST(AppOffscreenStart, WithoutAWindowSystem) {
  test::TempDir dir;
  const Outcome help = RunProgram(dir, {"--help"}, Screen::None);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(StartsWith(help.output, "usage: palveron")) << help.output;
  EXPECT_TRUE(Has(help, "--new-site DIR")) << help.output;

  const fs::path site = dir / "site";
  ASSERT_EQ(RunProgram(dir, {"--new-site", site.string()}, Screen::None).status, 0);
  // A start that would show a window says so in one line, and does not abort.
  const Outcome start =
      RunProgram(dir, {"--profile", (site / "profile.ini").string()}, Screen::None);
  EXPECT_EQ(start.status, 1);
  EXPECT_TRUE(StartsWith(start.output, "palveron: no desktop session")) << start.output;
  EXPECT_TRUE(Has(start, "QT_QPA_PLATFORM=offscreen")) << start.output;
  EXPECT_EQ(start.output.find('\n'), start.output.size() - 1) << start.output;

  // The screen is the first thing looked at: no demo site is made for a
  // start that cannot show it.
  const fs::path demo = dir / "demo";
  const Outcome demoStart = RunProgram(dir, {"--demo", demo.string()}, Screen::None);
  EXPECT_EQ(demoStart.status, 1);
  EXPECT_TRUE(StartsWith(demoStart.output, "palveron: no desktop session")) << demoStart.output;
  EXPECT_FALSE(fs::exists(demo));
}

// A check at start that refuses the start tells the user and ends with a
// status that says so.
TEST(AppOffscreenStart, ARefusedStartEndsWithAFailureStatus) {
  test::TempDir dir;
  const fs::path site = dir / "site";
  ASSERT_EQ(RunProgram(dir, {"--new-site", site.string()}).status, 0);
  // The host's date format puts the day first, the system's the month.
  EditProfile(site / "profile.ini", [](const std::string& section, const std::string& line) {
    if (section == "Flags" && StartsWith(line, "DateFmt"))
      return std::string("DateFmt = DD/MM/YYYY");
    if (section == "System" && StartsWith(line, "ShortDateFormat"))
      return std::string("ShortDateFormat = M/d/yyyy");
    return line;
  });
  const Outcome out = RunProgram(dir, {"--profile", (site / "profile.ini").string(), "--screenshot",
                                       (dir / "main.png").string()});
  EXPECT_EQ(out.status, 4) << out.output;
  EXPECT_TRUE(Has(out, "message box \"Date Formatting Error\"")) << out.output;
  EXPECT_FALSE(fs::exists(dir / "main.png"));
}

// A screen too small for the program (the offscreen screen's 800x600
// pixels at 192 dpi are 400x300): the start's check refuses it with a
// notice that neither a picture of the main window nor the gallery waits
// for; each writes it to the errors and ends with the refusal's status.
TEST(AppOffscreenStart, PictureRunsOnATooSmallScreenEndWithoutWaiting) {
  test::TempDir dir;
  const fs::path site = dir / "site";
  ASSERT_EQ(RunProgram(dir, {"--new-site", site.string()}).status, 0);
  for (const char* option : {"--screenshot", "--gallery"}) {
    SCOPED_TRACE(option);
    const fs::path out = dir / (std::string(option + 2) + "-out");
    const Outcome run =
        RunProgram(dir, {"--profile", (site / "profile.ini").string(), option, out.string()},
                   Screen::Offscreen, {"QT_FONT_DPI=192"});
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_TRUE(Has(run, "message box \"Invalid Resolution\": ")) << run.output;
    EXPECT_TRUE(Has(run, "Please change your resolution to at least 800x600 pixels.\n"))
        << run.output;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(AppOffscreenStart, RefusesWhatItCannotStart) {
  test::TempDir dir;
  const Outcome bad = RunProgram(dir, {"--alert"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Has(bad, "--alert needs a work-order number")) << bad.output;
  const Outcome mixed = RunProgram(dir, {"--new-site", (dir / "s").string(), "--user", "x"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_TRUE(Has(mixed, "--new-site takes no other option")) << mixed.output;

  const Outcome missing = RunProgram(dir, {"--profile", (dir / "none.ini").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(Has(missing, "palveron:")) << missing.output;
}

}  // namespace
