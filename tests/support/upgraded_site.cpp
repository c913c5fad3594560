/*
 * Gives test sites upgraded data files without running the upgrade for each of them.
 * UpgradeSiteDatabases copies the files from UpgradedFiles, which gets its folder from
 * CachedFolder; only when no finished folder exists for this build does MakeUpgradedFiles run the
 * real upgrade on a site of its own. WritePictures uses the same cache for the program's pictures.
 * Processes share the cache through the build folder, kept apart by a file lock, and a marker file
 * tells a finished folder from a broken-off one.
 */
#include "support/upgraded_site.h"

#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "admin/upgrade.h"
#include "core/pictures.h"
#include "jet/database.h"

namespace test {

namespace {

// The program's code this process runs: the test program and the build's
// own shared libraries. A cached folder belongs to one build of all of them.
std::string BuildStamp() {
  // Named separately because dl_iterate_phdr reports the main program with an empty name, which
  // the prefix test below leaves out.
  std::vector<std::string> files{std::filesystem::read_symlink("/proc/self/exe").string()};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.rfind(PALVERON_BINARY_DIR, 0) == 0)
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      &files);
  // The stamp is the sum of the sizes and the latest change time in nanoseconds: files of 100 and
  // 50 bytes, changed at 2 s and at 3 s and 5 ns, give "150-3000000005".
  unsigned long long size = 0, newest = 0;
  for (const std::string& file : files) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) throw std::runtime_error("cannot read " + file);
    size += static_cast<unsigned long long>(st.st_size);
    newest = std::max(newest, static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ULL +
                                  static_cast<unsigned long long>(st.st_mtim.tv_nsec));
  }
  return std::to_string(size) + "-" + std::to_string(newest);
}

constexpr const char* kDataFiles[] = {core::kQTasks, core::kQWoc, core::kQMParm};

// Upgrades a new site and copies its data files into `out`.
void MakeUpgradedFiles(const std::filesystem::path& out) {
  // This has to be the plain fixture: UpgradedProgramFixture would ask UpgradedFiles for the very
  // files being made here.
  ProgramFixture f;
  admin::UpgradeDatabases(f.p());
  // Compares the eKeys rows holding YES with the number of steps. The throw keeps CachedFolder
  // from marking an incomplete upgrade as finished.
  const auto markers = Rows(f.site.qmparm(), "SELECT Variable FROM eKeys WHERE [Value] = 'YES'");
  if (markers.size() != admin::UpgradeSteps().size())
    throw std::runtime_error("the upgrade of the template site did not finish");
  for (const char* name : kDataFiles) {
    const auto from = f.site.dataFolder() / name;
    jet::CloseCached(from.string());
    std::filesystem::copy_file(from, out / name);
  }
}

const std::filesystem::path& UpgradedFiles() {
  // The static runs this once per process. If it throws, the next call tries again.
  static const std::filesystem::path files = CachedFolder("upgraded", MakeUpgradedFiles);
  return files;
}

}  // namespace

std::filesystem::path CachedFolder(const std::string& kind,
                                   const std::function<void(const std::filesystem::path&)>& make) {
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  // For kind "upgraded" and a program "mail_tests", the folder is "upgraded-mail_tests-" plus the
  // stamp, and the lock file is "upgraded-mail_tests-lock". The lock's name has no stamp, so all
  // builds of one program share it.
  const std::string prefix = kind + "-" + exe.filename().string() + "-";
  const std::filesystem::path cache = std::filesystem::path(PALVERON_BINARY_DIR) / "test-cache";
  const std::filesystem::path dir = cache / (prefix + BuildStamp());
  std::filesystem::create_directories(cache);
  const std::string lockPath = (cache / (prefix + "lock")).string();
  const int lock = ::open(lockPath.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + lockPath);
  try {
    // Checked only under the lock, so a process that waited while another made the folder finds it
    // finished.
    if (!std::filesystem::exists(dir / "complete")) {
      // Folders of earlier builds of this program are no longer wanted.
      for (const auto& entry : std::filesystem::directory_iterator(cache)) {
        const std::string name = entry.path().filename().string();
        // The lock file has the same prefix, and the directory test spares it. A half-made folder
        // of this very build is removed as well.
        if (entry.is_directory() && name.rfind(prefix, 0) == 0) std::filesystem::remove_all(entry);
      }
      std::filesystem::create_directories(dir);
      make(dir);
      // Written last: if `make` throws or the process dies, the marker is missing and the next
      // process starts afresh.
      WriteFile(dir / "complete", "");
    }
  } catch (...) {
    ::close(lock);
    // Closing the descriptor, here and on the normal way out, releases the lock.
    throw;
  }
  ::close(lock);
  return dir;
}

void WritePictures(const std::filesystem::path& folder) {
  static const std::filesystem::path drawn = CachedFolder(
      "pictures", [](const std::filesystem::path& dir) { core::WriteProgramPictures(dir); });
  std::filesystem::create_directories(folder);
  // Pictures already in the folder are kept as they are, so a test can put its own there first.
  for (const std::string& name : core::ProgramPictureFiles())
    std::filesystem::copy_file(drawn / name, folder / name,
                               std::filesystem::copy_options::skip_existing);
}

void UpgradeSiteDatabases(const Site& site) {
  for (const char* name : kDataFiles) {
    const auto to = site.dataFolder() / name;
    // Comes before the file is replaced, because the site's program may already have used the old
    // database.
    jet::CloseCached(to.string());
    std::filesystem::copy_file(UpgradedFiles() / name, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

UpgradedProgramFixture::UpgradedProgramFixture(SiteOptions options)
    : ProgramFixture(std::move(options)) {
  // The base class has already built the site and its Program by now, so the files are replaced
  // under an existing Program.
  UpgradeSiteDatabases(site);
}

}  // namespace test
