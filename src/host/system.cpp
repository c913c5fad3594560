// System values.
#include "host/system.h"

#include <langinfo.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/profile.h"

namespace host {

// Answers questions about the machine and the user from the environment, the C library and the
// host profile. Where a profile is taken, its non-empty setting wins over the system's value.
// HomeFolder is the base on which the configuration and export folders fall back, and
// ExportDialogFolder is the one function here that creates anything on disk. Nothing is cached, so
// a changed environment shows at the next call.
std::string ComputerName() {
  char buf[512] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return "";
  return buf;
}

std::string TempFolder() {
  std::string dir;
  if (const char* env = std::getenv("TMPDIR"); env && *env) dir = env;
  if (dir.empty()) dir = "/tmp";
  // The folder cannot be empty here, so back() is valid: "/var/tmp" becomes "/var/tmp/", and
  // "/tmp/" stays as it is.
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string LocaleShortDateFormat() {
  // nl_langinfo gives a strftime pattern such as "%m/%d/%y"; translate the
  // date fields into the platform notation and keep the separators.
  std::string pattern = ::nl_langinfo(D_FMT);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A lone "%" at the very end has no field letter after it and is copied like a separator.
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    char f = pattern[++i];
    // E and O only ask for alternative digits or eras, so "%Ey" is read as "%y".
    if (f == 'E' || f == 'O') {
      if (i + 1 >= pattern.size()) break;
      f = pattern[++i];
    }
    switch (f) {
      case 'd':
        out += "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += "MM";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'b':
      case 'h':
        out += "MMM";
        break;
      case 'D':
        out += "MM/dd/yy";
        break;
      case 'F':
        out += "yyyy-MM-dd";
        break;
      // Other fields are dropped, while the separators around them stay.
      default:
        break;
    }
  }
  return out.empty() ? "M/d/yyyy" : out;
}

std::string ShortDateFormat(const HostProfile* profile) {
  if (profile && !profile->shortDateFormat.empty()) return profile->shortDateFormat;
  return LocaleShortDateFormat();
}

std::string DatePatternOf(std::string_view shortDateFormat) {
  std::string pattern;
  // Only the capital M differs between the notations: "dd/MM/yyyy" gives "dd/mm/yyyy".
  for (char c : shortDateFormat) pattern += c == 'M' ? 'm' : c;
  return pattern.empty() ? "m/d/yyyy" : pattern;
}

std::string GetUNCPath(std::string_view) {
  return "~";
}

std::string NetworkPath(std::string_view folder) {
  return std::string(folder);
}

std::filesystem::path HomeFolder() {
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  }
  return home.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(home);
}

std::filesystem::path UserConfigFolder() {
  // A relative path is ignored, since it would move with the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "palveron";
  }
  return HomeFolder() / ".config" / "palveron";
}

std::filesystem::path ExportFolder(const HostProfile* profile) {
  if (profile && !profile->exportFolder.empty()) return profile->exportFolder;
  return HomeFolder() / "Palveron exports";
}

std::filesystem::path ExportDialogFolder(const HostProfile* profile) {
  const std::filesystem::path folder = ExportFolder(profile);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // The outcome of creating the folder is judged here: an existing folder passes, while a plain
  // file of that name or a failed creation leads to the home folder. The error_code forms keep
  // both calls from throwing on file system errors.
  return std::filesystem::is_directory(folder, ec) ? folder : HomeFolder();
}

}  // namespace host
