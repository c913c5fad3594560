#include "core/program_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <system_error>

#include "jet/path.h"
#include "jet/safe_files.h"
#include "vb/strings.h"

namespace core {

namespace fs = std::filesystem;

namespace {

// The manifest's mark of a file the site changed.
constexpr std::string_view kSiteOwn = "site";

struct Manifest {
  std::string version;
  // By file name: the hash of the file as written, or kSiteOwn.
  std::map<std::string, std::string> files;

  bool operator==(const Manifest&) const = default;
};

// An empty manifest when there is none (a folder the program has not
// written into since it keeps manifests).
Manifest ReadManifest(const fs::path& path) {
  Manifest m;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t space = line.find(' ');
    if (line.starts_with('#') || space == std::string::npos || space == 0 ||
        space + 1 == line.size())
      continue;
    std::string key = line.substr(0, space);
    std::string value = line.substr(space + 1);
    if (key == "version")
      m.version = std::move(value);
    else
      m.files[std::move(value)] = std::move(key);
  }
  return m;
}

std::string ManifestText(const Manifest& m) {
  std::string text =
      "# Written by the program: the files it put into this folder, each with the hash of its\n"
      "# content as written. A file whose content no longer has it is the site's own (\"site\")\n"
      "# and is kept.\n";
  text += "version " + m.version + "\n";
  for (const auto& [name, hash] : m.files) text += hash + " " + name + "\n";
  return text;
}

std::optional<fs::path> Locate(const fs::path& folder, const std::string& name, bool anyCase) {
  const fs::path path = folder / name;
  if (anyCase) {
    if (std::optional<std::string> found = jet::FindPath(path.string())) return fs::path(*found);
    return std::nullopt;
  }
  if (fs::exists(path)) return path;
  return std::nullopt;
}

// The parts WriteWholeFile writes: "<file name>.<16 hex digits>.part".
constexpr size_t kTagDigits = 16;
constexpr std::string_view kPartEnd = ".part";

fs::filesystem_error FileError(const char* what, const fs::path& path) {
  return fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// The name of the file whose part `name` is, or "" when it is no part.
std::string_view PartOf(std::string_view name) {
  if (!name.ends_with(kPartEnd)) return {};
  name.remove_suffix(kPartEnd.size());
  if (name.size() < kTagDigits + 2 || name[name.size() - kTagDigits - 1] != '.') return {};
  for (const char c : name.substr(name.size() - kTagDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  }
  return name.substr(0, name.size() - kTagDigits - 1);
}

// Removes the parts of the set's files and manifest that killed starts
// left in `folder`: those whose lock nobody holds (another start may be
// writing one at this moment). A site's own file that merely ends in
// ".part" is no part of a file of the set and stays.
void RemoveLeftOverParts(const fs::path& folder, const ProgramFileSet& set) {
  auto ofTheSet = [&](std::string_view file) {
    auto same = [&](std::string_view name) {
      return set.anyCase ? vb::EqualsNoCase(name, file) : name == file;
    };
    return same(set.manifest) || std::any_of(set.files.begin(), set.files.end(),
                                             [&](const auto& f) { return same(f.name); });
  };
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string_view file = PartOf(name);
    if (file.empty() || !ofTheSet(file)) continue;
    const int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (jet::LockWhileWriting(fd)) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) bytes.append(buffer, in.gcount());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::string ContentHash(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return text;
}

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0;; ++attempt) {
    char tag[kTagDigits + 1];
    std::snprintf(tag, sizeof tag, "%016" PRIx64, static_cast<uint64_t>(random()));
    const fs::path part = path.parent_path() / (path.filename().string() + "." + tag + ".part");
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      throw FileError("cannot write", part);
    }
    // Taken by another start's clean-up, which removes the name (where such
    // locks do not exist, no clean-up removes a part either).
    const bool taken = !jet::LockWhileWriting(fd) && (errno == EAGAIN || errno == EACCES);
    if (taken || !jet::StillNamed(fd, part.string())) {
      ::close(fd);
      if (attempt < 100) continue;
      throw FileError("cannot write", part);
    }
    jet::AnnounceFileStep("part created");
    const bool written = jet::WriteAllBytes(fd, bytes);
    if (written) jet::AnnounceFileStep("part written");
    // Renamed while locked: no clean-up takes it for a killed start's.
    if (!written || ::rename(part.c_str(), path.c_str()) != 0) {
      const int error = errno;
      ::unlink(part.c_str());  // no half-written file stays behind
      ::close(fd);
      errno = error;
      throw FileError(written ? "cannot replace" : "cannot write", written ? path : part);
    }
    ::close(fd);
    return;
  }
}

std::vector<fs::path> RefreshProgramFiles(const fs::path& folder, const ProgramFileSet& set,
                                          bool overwrite) {
  std::vector<fs::path> written;
  fs::create_directories(folder);
  RemoveLeftOverParts(folder, set);
  const fs::path manifestPath = folder / set.manifest;
  const Manifest old = ReadManifest(manifestPath);
  // The files of this version are in place already but for missing ones.
  const bool current = !overwrite && old.version == set.version;
  Manifest now{set.version, {}};
  for (const ProgramFileSet::File& f : set.files) {
    const auto known = old.files.find(f.name);
    const std::string* recorded = known == old.files.end() ? nullptr : &known->second;
    const std::optional<fs::path> present = Locate(folder, f.name, set.anyCase);
    if (present && !overwrite) {
      std::optional<std::string> bytes;
      if (!current && (!recorded || *recorded != kSiteOwn)) bytes = ReadWholeFile(*present);
      if (!bytes) {
        // Nothing to decide (or nothing readable to decide on): as it was.
        if (recorded) now.files[f.name] = *recorded;
        continue;
      }
      const std::string hash = ContentHash(*bytes);
      const std::string content = f.content();
      const std::string ours = ContentHash(content);
      // A file equal to this program's copy is its own whatever the record
      // says, as when another workstation has just written it.
      const bool own =
          hash == ours ||
          (recorded ? hash == *recorded : !set.ownUnrecorded || set.ownUnrecorded(f.name, hash));
      if (!own) {
        now.files[f.name] = kSiteOwn;
        continue;
      }
      if (hash != ours) {
        WriteWholeFile(*present, content);
        written.push_back(*present);
      }
      now.files[f.name] = ours;
      continue;
    }
    const fs::path path = present.value_or(folder / f.name);
    const std::string content = f.content();
    WriteWholeFile(path, content);
    written.push_back(path);
    now.files[f.name] = ContentHash(content);
  }
  if (now != old) WriteWholeFile(manifestPath, ManifestText(now));
  return written;
}

}  // namespace core
