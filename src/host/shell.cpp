// Shell open and print.
#include "host/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <thread>

#include "jet/database.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/strings.h"

// Turns a text into one checked target and passes it to the desktop's handler: Open takes
// addresses, files and folders, Print takes files. Both trim the text, refuse control characters
// and put local paths through IsProgramFile before anything is launched. ShellRun then calls the
// launcher given to the constructor, or Spawn when there is none, and reduces its exit status to
// kShellOk or kShellNoAssociation. The launcher is the object's only state, so no call depends on
// an earlier one.
extern char** environ;

namespace host {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast keeps bytes above 0x7F from reaching tolower as negative numbers, which is undefined
  // behaviour.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Compares as unsigned, so the bytes of UTF-8 names count as 0x80 and up and pass; a signed char
// would put them below 0x20.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// The scheme of a web address ("http"), or "" when the text is not one.
std::string SchemeOf(std::string_view target) {
  size_t colon = target.find(':');
  // A colon at index 0 or 1 makes no scheme, so "C:\x" goes on as a path.
  if (colon == std::string_view::npos || colon < 2) return "";
  for (size_t i = 0; i < colon; ++i) {
    char c = target[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
  }
  return Lower(target.substr(0, colon));
}

// Decodes once, without rescanning its output: "%2561" gives "%61". A percent sign without two hex
// digits after it is kept as it stands.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A mailto: address without its attach= and attachment= fields, with which
// a mail program would add a file of this machine to the message.
std::string WithoutAttachments(std::string_view mailto) {
  const size_t query = mailto.find('?');
  if (query == std::string_view::npos) return std::string(mailto);
  std::string out(mailto.substr(0, query));
  char separator = '?';
  // Rebuilds the query from the fields that may stay: "mailto:x?attach=f&subject=Hi" becomes
  // "mailto:x?subject=Hi", since the separator turns to "&" only after a field is kept. When i
  // equals the size, the last field is empty and the loop ends.
  for (size_t i = query + 1; i <= mailto.size();) {
    size_t end = mailto.find('&', i);
    if (end == std::string_view::npos) end = mailto.size();
    const std::string_view field = mailto.substr(i, end - i);
    // The name is decoded for the comparison only, so "%61ttach" is recognised too; fields that
    // are kept go out in their original encoding.
    const std::string name = Lower(vb::Trim(PercentDecoded(field.substr(0, field.find('=')))));
    if (!field.empty() && name != "attach" && name != "attachment") {
      out += separator;
      out += field;
      separator = '&';
    }
    i = end + 1;
  }
  return out;
}

int ShellRun(const Shell::Launcher& launcher, const std::vector<std::string>& argv) {
  int status = launcher ? launcher(argv) : Shell::Spawn(argv);
  return status == 0 ? kShellOk : kShellNoAssociation;
}

}  // namespace

Shell::Shell(Launcher launcher) : launcher_(std::move(launcher)) {}

// The extension is tested before the disk is touched, so a missing file or a folder with a listed
// extension also answers true. After that only regular files can be program files, and stat
// follows a symbolic link to its target.
bool Shell::IsProgramFile(const std::filesystem::path& path) {
  static const char* kProgramExtensions[] = {
      "sh",   "bash",       "zsh", "csh",     "ksh", "fish",  "py",       "pyc",  "pyw", "pl",
      "rb",   "php",        "lua", "tcl",     "js",  "mjs",   "jar",      "exe",  "com", "bat",
      "cmd",  "msi",        "ps1", "vbs",     "vbe", "wsf",   "wsh",      "scr",  "pif", "cpl",
      "reg",  "lnk",        "hta", "desktop", "run", "bin",   "appimage", "deb",  "rpm", "apk",
      "snap", "flatpakref", "so",  "out",     "elf", "class", "command",  "tool", "app", "x86_64"};
  std::string ext = Lower(path.extension().string());
  if (!ext.empty()) ext.erase(0, 1);
  for (const char* e : kProgramExtensions) {
    if (ext == e) return true;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return false;
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  // A script or an executable without the permission bit.
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  // The count guards the comparisons below against files shorter than four bytes.
  std::streamsize n = in.gcount();
  if (n >= 2 && head[0] == '#' && head[1] == '!') return true;
  if (n >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return true;
  if (n >= 2 && head[0] == 'M' && head[1] == 'Z') return true;
  return false;
}

int Shell::Open(std::string_view target) {
  std::string text = vb::Trim(target);
  if (text.empty() || HasControl(text)) return kShellFileNotFound;

  if (Lower(text.substr(0, 4)) == "www.") text = "http://" + text;
  std::string scheme = SchemeOf(text);
  if (scheme == "file") {
    text = text.substr(5);
    if (text.rfind("//", 0) == 0) text = text.substr(2);
    scheme.clear();
  }
  if (!scheme.empty()) {
    if (scheme != "http" && scheme != "https" && scheme != "mailto") return kShellAccessDenied;
    if (scheme == "mailto") text = WithoutAttachments(text);
    return ShellRun(launcher_, {"xdg-open", text});
  }

  std::error_code ec;
  // Made absolute so that a relative name beginning with "-" cannot reach the handler as an
  // option.
  std::filesystem::path path = std::filesystem::absolute(text, ec);
  if (ec) return kShellFileNotFound;
  if (!std::filesystem::exists(path, ec)) {
    // Tells a missing file in an existing folder (2) from a missing folder (3).
    return std::filesystem::exists(path.parent_path(), ec) ? kShellFileNotFound
                                                           : kShellPathNotFound;
  }
  if (IsProgramFile(path)) return kShellAccessDenied;
  return ShellRun(launcher_, {"xdg-open", path.string()});
}

int Shell::Print(std::string_view target) {
  std::string text = vb::Trim(target);
  if (text.empty() || HasControl(text)) return kShellFileNotFound;
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(text, ec);
  // Unlike Open, this refuses folders and knows no schemes: the text is taken as a path.
  if (ec || !std::filesystem::is_regular_file(path, ec)) return kShellFileNotFound;
  if (IsProgramFile(path)) return kShellAccessDenied;
  // An absolute path begins with "/", so lp cannot take it for an option.
  return ShellRun(launcher_, {"lp", path.string()});
}

int Shell::Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which outlive the spawn call; the list must end in
  // a null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as its input, the handler cannot wait for or consume this program's standard
  // input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno, so any nonzero value means
  // failure.
  if (rc != 0) return -1;

  // Handlers usually hand the file to an application and exit at once; some
  // run the application in the foreground. Wait a little for an answer,
  // the windows having their events meanwhile when long work shows the
  // file (a cancel comes too late to take anything back then).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  bool ticking = true;
  for (;;) {
    if (ticking) {
      try {
        jet::TickLongWork();
      } catch (const vb::Cancelled&) {
        // The exception must not leave the loop, or the child would never be reaped; polling goes
        // on without further ticks.
        ticking = false;
      }
    }
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    // WNOHANG gives 0 while the child runs. A child ended by a signal has no exit status and
    // counts as -1.
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Some thread must still wait for the child, or it would stay a zombie after it exits. The pid
  // is captured by value because this call returns first.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return 0;
}

// The launcher keeps a reference, so the driver must outlive each Shell that uses it. It expects
// exactly a program name and one target, the form in which Open and Print call it.
Shell::Launcher Shell::ThroughDriver(ui::Driver& driver) {
  return [&driver](const std::vector<std::string>& argv) {
    if (argv.size() != 2) return -1;
    return driver.ShellOpen(argv[1], argv[0] == "lp" ? "print" : "open") ? 0 : 1;
  };
}

}  // namespace host
