// The upgrade of a site being made: a program on the new site, with the
// headless driver and the profile's user, runs the database upgrade.
#include "admin/new_site.h"

#include <memory>
#include <stdexcept>

#include "admin/upgrade.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/headless_driver.h"

namespace admin {

// Builds a short-lived Program on the new site's folders, lets UpgradeDatabases run in it, and
// then judges the outcome from outside. UpgradeDatabases returns no result, so the evidence is
// checked in turn: message boxes the driver recorded, failures it recorded, then the markers in
// eKeys. MakeNewSite hands this function to the host's site maker as a callback.
void UpgradeNewSiteDatabases(const host::HostProfile& profile, const host::SiteLayout& layout) {
  // Declared outside the block below because its records are read after the Program that points to
  // it is gone.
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
    throw std::runtime_error("the database upgrade reported \"" + driver.MsgBoxes().front().Prompt +
                             "\"");
  }
  if (!driver.Failures().empty()) {
    throw std::runtime_error("the database upgrade failed: " + driver.Failures().front());
  }
  jet::Database parm((layout.dataFolder / "QMPARM.MDB").string(),
                     profile.constants.databasePassword);
  // UpgradeDatabases can catch an exception and return normally with steps left undone, so each
  // marker is looked up here.
  for (const UpgradeStep& step : UpgradeSteps()) {
    if (parm.OpenRecordset("SELECT Variable FROM eKeys WHERE Variable = ?", {step.marker}).Eof()) {
      throw std::runtime_error(std::string("the upgrade step ") + step.marker + " did not run");
    }
  }
}

host::NewSite MakeNewSite(const std::filesystem::path& folder) {
  return host::CreateNewSite(folder, host::CurrentSystemUser(), UpgradeNewSiteDatabases);
}

}  // namespace admin
