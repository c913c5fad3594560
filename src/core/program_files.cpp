#include "core/program_files.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

#include "jet/path.h"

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
  char tag[17];
  std::snprintf(tag, sizeof tag, "%016" PRIx64, static_cast<uint64_t>(random()));
  const fs::path temp = path.parent_path() / (path.filename().string() + "." + tag + ".part");
  try {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + temp.string());
    fs::rename(temp, path);
  } catch (...) {
    // No half-written file stays behind.
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
}

std::vector<fs::path> RefreshProgramFiles(const fs::path& folder, const ProgramFileSet& set,
                                          bool overwrite) {
  std::vector<fs::path> written;
  fs::create_directories(folder);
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
