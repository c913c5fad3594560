// The demo site's upgrade: a program on the new site, with the headless
// driver and the profile's user, runs the database upgrade. Nothing should
// ask anything; a message box, or a step whose marker is missing afterwards,
// means the upgrade failed and the site is not made.
#include "admin/demo.h"

#include <memory>
#include <stdexcept>

#include "admin/upgrade.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/headless_driver.h"

namespace admin {

namespace {

void UpgradeDemoSite(const host::HostProfile& profile, const host::SiteLayout& layout) {
  ui::HeadlessDriver driver;
  core::Program::Config config;
  config.driver = &driver;
  config.profile = std::make_shared<const host::HostProfile>(profile);
  config.appFolder = layout.programFolder;
  {
    core::Program p(std::move(config));
    core::TakeProfile(p, profile);
    p.DataFolder = layout.dataFolder.string();
    p.BackupFolder = layout.backupFolder.string();
    UpgradeDatabases(p);
  }
  if (!driver.MsgBoxes().empty()) {
    throw std::runtime_error("demo site: the database upgrade reported \"" +
                             driver.MsgBoxes().front().Prompt + "\"");
  }
  if (!driver.Failures().empty()) {
    throw std::runtime_error("demo site: the database upgrade failed: " +
                             driver.Failures().front());
  }
  jet::Database parm((layout.dataFolder / "QMPARM.MDB").string(),
                     profile.constants.databasePassword);
  for (const UpgradeStep& step : UpgradeSteps()) {
    if (parm.OpenRecordset("SELECT Variable FROM eKeys WHERE Variable = ?", {step.marker}).Eof()) {
      throw std::runtime_error(std::string("demo site: the upgrade step ") + step.marker +
                               " did not run");
    }
  }
}

}  // namespace

host::DemoSite MakeDemoSite(const std::filesystem::path& folder, host::DemoSize size,
                            uint64_t seed) {
  return host::CreateDemoSite(folder, host::DemoOptions{size, seed}, UpgradeDemoSite);
}

}  // namespace admin
