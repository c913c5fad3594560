#include "support/demo_program.h"

#include <map>
#include <string>

#include "admin/demo.h"
#include "core/settings.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "support/lookup_site.h"
#include "support/upgraded_site.h"
#include "vb/strings.h"

namespace test {

namespace fs = std::filesystem;

namespace {

// Whether a site's workstations write dates day first.
bool DayFirst(const SiteOptions& options) {
  return !options.shortDateFormat.empty() &&
         (options.shortDateFormat[0] == 'd' || options.shortDateFormat[0] == 'D');
}

}  // namespace

const fs::path& DemoProgramFixture::DemoFolder(host::DemoSize size, bool dayFirst) {
  // The small site holds no text that its workstations wrote in their own
  // order: made day first, its files are the same.
  dayFirst = dayFirst && size == host::DemoSize::Old;
  static std::map<std::string, fs::path> made;
  const std::string kind = std::string(size == host::DemoSize::Old ? "demo-old" : "demo") +
                           (dayFirst ? "-dayfirst" : "");
  auto it = made.find(kind);
  if (it == made.end()) {
    const fs::path dir = CachedFolder(kind, [&](const fs::path& d) {
      admin::MakeDemoSite(d / "site", {.size = size, .dayFirst = dayFirst});
      jet::CloseAllCached();
    });
    it = made.emplace(kind, dir / "site").first;
  }
  return it->second;
}

DemoProgramFixture::DemoProgramFixture(SiteOptions options)
    : ProgramFixture([&] {
        options.databases = false;
        options.addIns = true;
        return options;
      }()),
      demo(options.demo) {
  // Every database file of the demo site, at the same place in this site.
  const fs::path& from = DemoFolder(demo, DayFirst(options));
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
    if (!e.is_regular_file() || vb::UCase(e.path().extension().string()) != ".MDB") continue;
    const fs::path to = site.root() / fs::relative(e.path(), from);
    fs::create_directories(to.parent_path());
    fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
  }
  {
    jet::Database fmain((site.appFolder() / "FMAIN.MDB").string());
    fmain.Execute("UPDATE mPath SET ActiveDB = ?, BackupDB = ?",
                  {site.dataFolder().string(), site.backupFolder().string()});
  }
  core::Program& pr = p();
  KnowSite(pr, site, true);
  InstallAll(pr);
  core::LoadSettings(pr);
}

}  // namespace test
