#include "support/demo_program.h"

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

void MakeDemo(const fs::path& dir, host::DemoSize size) {
  admin::MakeDemoSite(dir / "site", size);
  jet::CloseAllCached();
}

}  // namespace

const fs::path& DemoProgramFixture::DemoFolder(host::DemoSize size) {
  if (size == host::DemoSize::Old) {
    static const fs::path old =
        CachedFolder("demo-old", [](const fs::path& dir) { MakeDemo(dir, host::DemoSize::Old); }) /
        "site";
    return old;
  }
  static const fs::path folder =
      CachedFolder("demo", [](const fs::path& dir) { MakeDemo(dir, host::DemoSize::Small); }) /
      "site";
  return folder;
}

DemoProgramFixture::DemoProgramFixture(SiteOptions options)
    : ProgramFixture([&] {
        options.databases = false;
        options.addIns = true;
        return options;
      }()),
      demo(options.demo) {
  // Every database file of the demo site, at the same place in this site.
  const fs::path& from = DemoFolder(demo);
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
