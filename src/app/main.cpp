// The palveron program: plays the host console and starts the add-in.
//
//   palveron [--profile FILE] [--app DIR] [--user ACCOUNT] [--alert WONUM]
//            [--screenshot FILE | --gallery DIR]
//            [--demo DIR [--demo-size small|large|old] [--demo-seed N]]
//   palveron --new-site DIR
//   palveron --help
//
// The host console reads its profile, hands the add-in its folders, the
// user and its flags, and starts it; the program then runs on the screen
// until it ends. With --demo the demo site in DIR is made first (unless DIR
// already holds one) and its profile and program folder are used.
// --new-site makes an empty site for real use and ends; it needs no screen.
//
// Exit status: 0 after a normal end; 1 when the site, the profile or the
// screen cannot be used (or a picture cannot be written); 2 for a wrong
// command line; 3 when --screenshot gave up waiting; 4 when one of the
// start's checks refused the start (and told the user why).
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "admin/demo.h"
#include "admin/new_site.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/print_templates.h"
#include "core/program.h"
#include "core/startup.h"
#include "host/excel.h"
#include "host/profile.h"
#include "host/system.h"
#include "jet/database.h"
#include "jet/path.h"
#include "program/install_all.h"
#include "program/window_tour.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "ui/form.h"
#include "vb/collection.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::optional<fs::path> profile;         // --profile
  std::optional<fs::path> app;             // --app
  std::optional<std::string> user;         // --user
  std::optional<std::string> alert;        // --alert
  std::optional<fs::path> screenshot;      // --screenshot
  std::optional<fs::path> gallery;         // --gallery
  std::optional<fs::path> demo;            // --demo
  std::optional<host::DemoSize> demoSize;  // --demo-size
  std::optional<uint64_t> demoSeed;        // --demo-seed
  std::optional<fs::path> newSite;         // --new-site
  bool help = false;                       // --help
};

constexpr const char* kUsage =
    "usage: palveron [--profile FILE] [--app DIR] [--user ACCOUNT] [--alert WONUM]\n"
    "                [--screenshot FILE | --gallery DIR]\n"
    "                [--demo DIR [--demo-size small|large|old] [--demo-seed N]]\n"
    "       palveron --new-site DIR\n"
    "       palveron --help\n";

constexpr const char* kHelp =
    "\n"
    "Starts Palveron as the host console would, on the site that a host profile\n"
    "describes, and shows its main window.\n"
    "\n"
    "  --profile FILE     the host profile (default: $PALVERON_PROFILE, else\n"
    "                     ~/.config/palveron/profile.ini); it must be private\n"
    "  --app DIR          the program folder, instead of the profile's\n"
    "                     [Host] PalveronFolder\n"
    "  --user ACCOUNT     start as another account of the host's user database\n"
    "  --alert WONUM      start at a work order\n"
    "  --screenshot FILE  save a picture of the main window as PNG and end; a\n"
    "                     message box that waits for an answer ends the run\n"
    "  --gallery DIR      save a picture of every window as PNG into DIR (the\n"
    "                     main window at its sizes, each other window at its\n"
    "                     design size and, when it can be resized, at\n"
    "                     1920x1080) and end; a question asked on the way is\n"
    "                     written out and answered with the answer that\n"
    "                     changes nothing (Esc's, else No)\n"
    "  --demo DIR         make a demo site in DIR unless it holds one, and start on it\n"
    "  --demo-size small|large|old, --demo-seed N   the demo site's size and seed\n"
    "  --new-site DIR     make an empty site for real use in DIR (new or empty),\n"
    "                     with a private profile for you as its administrator,\n"
    "                     and end; start it with --profile DIR/profile.ini\n"
    "  --help             show this text\n"
    "\n"
    "Without a desktop session, take a screenshot under the offscreen platform:\n"
    "  QT_QPA_PLATFORM=offscreen palveron --profile FILE --screenshot main.png\n";

// How long a start with --screenshot or --gallery may take before the
// program gives up.
constexpr auto kScreenshotDeadline = std::chrono::minutes(3);
constexpr auto kGalleryDeadline = std::chrono::minutes(10);

// Reads the command line into `o`; the reason when it cannot.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The option's value, when it takes one.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needs = [&](const char* what) { return std::string(arg) + " needs " + what; };
    auto text = [&](auto& target, const char* what) -> std::optional<std::string> {
      if (!value || !*value) return needs(what);
      target = value;
      ++i;
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (arg == "--help") {
      o.help = true;
      return std::nullopt;
    } else if (arg == "--new-site") {
      error = text(o.newSite, "a folder");
    } else if (arg == "--profile") {
      error = text(o.profile, "a file");
    } else if (arg == "--app") {
      error = text(o.app, "a folder");
    } else if (arg == "--user") {
      error = text(o.user, "an account");
    } else if (arg == "--alert") {
      error = text(o.alert, "a work-order number");
    } else if (arg == "--screenshot") {
      error = text(o.screenshot, "a file");
    } else if (arg == "--gallery") {
      error = text(o.gallery, "a folder");
    } else if (arg == "--demo") {
      error = text(o.demo, "a folder");
    } else if (arg == "--demo-size") {
      if (!value || !(o.demoSize = host::ParseDemoSize(value))) return needs("small, large or old");
      ++i;
    } else if (arg == "--demo-seed") {
      uint64_t seed = 0;
      const std::string_view v = value ? value : "";
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return needs("a whole number");
      o.demoSeed = seed;
      ++i;
    } else {
      return "unknown argument \"" + std::string(arg) + "\"";
    }
    if (error) return error;
  }
  if (!o.demo && (o.demoSize || o.demoSeed)) return "--demo-size and --demo-seed go with --demo";
  if (o.newSite && (o.profile || o.app || o.user || o.alert || o.screenshot || o.gallery || o.demo))
    return "--new-site takes no other option";
  return std::nullopt;
}

// Makes a new empty site and says how to start it.
int MakeNewSite(const fs::path& folder) {
  try {
    const host::NewSite site = admin::MakeNewSite(folder);
    std::printf("New site created in %s.\n", site.folder.c_str());
    std::printf("Its profile: %s\n", site.profilePath.c_str());
    std::printf("Start it with: palveron --profile %s\n", site.profilePath.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palveron: %s\n", e.what());
    return 1;
  }
}

// Makes the demo site unless the folder holds one; says where it is.
void PrepareDemoSite(const Options& o, const fs::path& folder) {
  if (host::DemoSiteExists(folder)) {
    std::printf("Demo site: %s\n", folder.c_str());
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const host::DemoSite site =
      admin::MakeDemoSite(folder, o.demoSize.value_or(host::DemoSize::Small),
                          o.demoSeed.value_or(host::kDefaultDemoSeed));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const host::DemoSummary& s = site.summary;
  std::printf(
      "Demo site created in %s (%.1f s): %ld items, %ld tasks, %ld routines, "
      "%ld open work orders, %ld in history.\n",
      site.folder.c_str(), seconds, s.items, s.tasks, s.routines, s.openWorkOrders,
      s.historyOrders);
  std::printf("Its profile: %s\n", site.profilePath.c_str());
}

// The program folder: --app, else the profile's; a demo site made before
// profiles named it keeps its own app folder. Refused, naming the key or
// the option and the folder, when it is not given or holds no FMAIN.MDB.
fs::path ProgramFolder(const Options& o, const host::HostProfile& profile,
                       const fs::path& profilePath, const std::optional<fs::path>& demoFolder) {
  std::string source;
  fs::path folder;
  if (o.app) {
    folder = *o.app;
    source = "--app";
  } else if (!profile.programFolder.empty()) {
    folder = profile.programFolder;
    source = "PalveronFolder in [Host] of " + profilePath.string();
  } else if (demoFolder) {
    folder = *demoFolder / "app";
    source = "the demo site";
  } else {
    throw std::runtime_error("the host profile " + profilePath.string() +
                             " does not name the program folder: set PalveronFolder in its "
                             "[Host] section, or give --app");
  }
  if (!jet::FindPath((folder / core::kFMain).string())) {
    throw std::runtime_error("the program folder " + folder.string() + " (" + source +
                             ") holds no " + core::kFMain);
  }
  return folder;
}

// Qt needs a desktop session, or a platform named in QT_QPA_PLATFORM (the
// offscreen one for pictures); without either it aborts.
bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Makes another user of the host's user database the one handed over: the
// account's name, class, e-mail address and access level from EMPS.
void UseAccount(host::HostProfile& profile, const std::string& account) {
  jet::Database db(core::JoinPath(profile.paths.UserDbFolder, core::kUserDb),
                   profile.constants.databasePassword);
  jet::Recordset rs =
      db.OpenRecordset("SELECT EmpNo, EmpName, EmpClass, EMail, Role FROM EMPS WHERE EmpNo = ?",
                       {vb::Variant(account)});
  if (rs.Eof()) throw std::runtime_error("no account " + account + " in the user database");
  auto field = [&](const char* name) { return vb::Trim(core::FieldText(rs.Value(name))); };
  host::HostUser& u = profile.user;
  u.AcctID = field("EmpNo");
  u.FullName = field("EmpName");
  u.UserClass = field("EmpClass");
  u.EMailAddr = field("EMail");
  u.AccessLevel = field("Role");
  u.JobTitle.clear();
}

// A start that shows a picture of the main window must not wait for a user
// that is not there: it gives up after a while.
void StartDeadline(std::chrono::minutes deadline) {
  std::thread([deadline] {
    std::this_thread::sleep_for(deadline);
    std::fputs("palveron: the main window did not show in time\n", stderr);
    std::fflush(stderr);
    _exit(3);
  }).detach();
}

// The detail pane's deferred stage fires 10 ms after the pane is filled;
// a picture waits for it (two seconds at most).
void WaitForDetailPane(core::Program& program) {
  frmMain& m = program.Form<frmMain>();
  for (int i = 0; i < 200 && m.Timer2.Enabled(); ++i) {
    program.Driver().DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Pictures of every window into `folder`, named after the window as the
// tour names it (a space as "-") and its size ("frmMain.png",
// "frmMain-800x600.png", "frmPredictive-weekly-detail.png"); the status to
// end with.
int SaveGallery(core::Program& program, const fs::path& folder) {
  std::error_code made;
  fs::create_directories(folder, made);
  int saved = 0, failed = 0;
  const auto saver = [&](std::string name) -> program::TourVisit {
    std::replace(name.begin(), name.end(), ' ', '-');
    return [&, name](ui::Form& w, const std::string& size) {
      const fs::path file = folder / (name + (size == "design" ? "" : "-" + size) + ".png");
      if (qtui::SaveScreenshot(w, file.string())) {
        ++saved;
      } else {
        ++failed;
        std::fprintf(stderr, "palveron: cannot write %s\n", file.c_str());
      }
    };
  };
  program::VisitMainWindow(program, saver("frmMain"));
  for (const program::TourWindow& w : program::TourWindows())
    program::VisitWindow(program, w, saver(w.name));
  std::printf("palveron: %d window pictures in %s\n", saved, folder.c_str());
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<std::string> error = ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "palveron: %s\n%s", error->c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::printf("%s%s", kUsage, kHelp);
    return 0;
  }
  if (options.newSite) return MakeNewSite(*options.newSite);
  // Before anything is made or read: a start without a screen goes no further.
  if (!HasDisplay()) {
    std::fputs(
        "palveron: no desktop session to show the window on (DISPLAY, WAYLAND_DISPLAY and "
        "QT_QPA_PLATFORM are unset); start it from a desktop, or save a picture without one: "
        "QT_QPA_PLATFORM=offscreen palveron ... --screenshot FILE\n",
        stderr);
    return 1;
  }

  fs::path profilePath;
  fs::path appFolder;
  auto profile = std::make_shared<host::HostProfile>();
  try {
    std::optional<fs::path> demoFolder;
    if (options.demo) {
      demoFolder = fs::absolute(*options.demo).lexically_normal();
      PrepareDemoSite(options, *demoFolder);
      profilePath = options.profile.value_or(host::DemoProfilePath(*demoFolder));
    } else {
      profilePath = options.profile.value_or(host::DefaultProfilePath());
    }
    *profile = host::LoadHostProfile(profilePath);
    appFolder = ProgramFolder(options, *profile, profilePath, demoFolder);
    if (options.user) UseAccount(*profile, *options.user);
    core::WriteProgramPictures(appFolder);
    core::WriteProgramTemplates(appFolder);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palveron: %s\n", e.what());
    return 1;
  }
  vb::SetShortDateFormat(host::ShortDateFormat(profile.get()));
  if (options.screenshot) StartDeadline(kScreenshotDeadline);
  if (options.gallery) StartDeadline(kGalleryDeadline);

  return qtui::RunApplication(argc, argv, [&](qtui::QtDriver& driver) {
    // Nobody is there to answer under --screenshot and --gallery. A
    // question ends a run for a picture of the main window; on the
    // gallery's walk it is answered with the answer that changes nothing,
    // and a window that the program shows and waits for is closed as its
    // close box does.
    std::optional<qtui::QuestionCloser> closer;
    if (options.gallery) {
      driver.SetUnattendedAnswering();
      closer.emplace();
    } else {
      driver.SetUnattended(options.screenshot.has_value());
    }
    // Pictures show windows at their own size; a person needs them whole.
    driver.SetFitWindowsToScreen(!options.screenshot && !options.gallery);
    driver.SetPdfFolder(host::ExportFolder(profile.get()).string());
    core::Program::Config config;
    config.driver = &driver;
    config.profile = profile;
    config.appFolder = appFolder;
    core::Program program(std::move(config));
    InstallAll(program);

    int status = 0;
    if (options.screenshot) {
      program.Get<core::StartUpState>().started = [&] {
        WaitForDetailPane(program);
        if (!qtui::SaveScreenshot(program.Form<frmMain>(), options.screenshot->string())) {
          std::fprintf(stderr, "palveron: cannot write %s\n", options.screenshot->c_str());
          status = 1;
        }
        core::EndProgram(program);
      };
    }
    if (options.gallery) {
      program.Get<core::StartUpState>().started = [&] {
        WaitForDetailPane(program);
        status = SaveGallery(program, *options.gallery);
        core::EndProgram(program);
      };
    }

    // The host's hand-over, then the start.
    core::clsMain main(program);
    main.R_PATH(profile->RPath());
    main.R_USER(profile->RUser());
    main.R_FLAG(profile->RFlag());
    if (options.alert) {
      main.M_ExecAlert(*options.alert);
    } else {
      main.M_Execute();
    }
    // The start runs from the main window's start timer; the window system
    // runs until it has fired, and then until the program ends.
    frmMain& mainWindow = program.Form<frmMain>();
    while (!driver.Ended() && mainWindow.Timer1.Enabled()) {
      driver.DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int code = driver.Run();
    // The main window goes before the program, so that its screen window is
    // closed before the controls it shows are destroyed.
    program.Slot<frmMain>().Unload();
    // A save given up, a workbook being freed: each ends in a moment.
    host::excel::WaitForAbandonedSaves();
    // A start refused by one of its checks has told the user why; the
    // status tells whoever started it.
    if (program.Get<core::StartUpState>().refused) return 4;
    return status ? status : code;
  });
}
