#include "support/upgraded_site.h"

#include <memory>
#include <stdexcept>

#include "admin/upgrade.h"
#include "jet/database.h"

namespace test {

namespace {

constexpr const char* kDataFiles[] = {core::kQTasks, core::kQWoc, core::kQMParm};

// The folder holding the upgraded files, made on first use.
const std::filesystem::path& UpgradedFiles() {
  static const std::unique_ptr<TempDir> files = [] {
    auto out = std::make_unique<TempDir>();
    ProgramFixture f;
    admin::UpgradeDatabases(f.p());
    const auto markers = Rows(f.site.qmparm(), "SELECT Variable FROM eKeys WHERE [Value] = 'YES'");
    if (markers.size() != admin::UpgradeSteps().size())
      throw std::runtime_error("the upgrade of the template site did not finish");
    for (const char* name : kDataFiles) {
      const auto from = f.site.dataFolder() / name;
      jet::CloseCached(from.string());
      std::filesystem::copy_file(from, out->path() / name);
    }
    return out;
  }();
  return files->path();
}

}  // namespace

void UpgradeSiteDatabases(const Site& site) {
  for (const char* name : kDataFiles) {
    const auto to = site.dataFolder() / name;
    jet::CloseCached(to.string());
    std::filesystem::copy_file(UpgradedFiles() / name, to,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

UpgradedProgramFixture::UpgradedProgramFixture(SiteOptions options)
    : ProgramFixture(std::move(options)) {
  UpgradeSiteDatabases(site);
}

}  // namespace test
