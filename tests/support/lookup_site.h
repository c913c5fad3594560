// A site at the program's level with the sibling add-ins known to the
// program (their folders set as start-up sets them). Rows go into the
// host's and the add-ins' files through the row builders (support/rows.h).
#pragma once

#include <filesystem>
#include <string>

#include "core/program.h"
#include "jet/database.h"
#include "support/rows.h"
#include "support/upgraded_site.h"

namespace test {

// The users' folder and, with `addIns`, the add-ins' folders of the site's
// profile, as start-up sets them; two attempts per operation.
inline void KnowSite(core::Program& pr, const Site& site, bool addIns) {
  pr.RetryLimit = 2;
  pr.Paths.UserDbFolder = site.userDbFolder().string();
  if (!addIns) return;
  const host::HostProfile& prof = site.profile();
  pr.EquipCLOC = prof.equipment.programFolder;
  pr.EquipDLOC = prof.equipment.dataFolder;
  pr.InvCLOC = prof.inventory.programFolder;
  pr.InvDLOC = prof.inventory.dataFolder;
  pr.InvResvDLOC = prof.inventory.dataFolder;
  pr.ContactCLOC = prof.contacts.programFolder;
  pr.ContactDLOC = prof.contacts.dataFolder;
}

struct LookupSite : UpgradedProgramFixture {
  explicit LookupSite(SiteOptions options = {}) : UpgradedProgramFixture(options) {
    KnowSite(p(), site, options.addIns);
  }

  std::filesystem::path users() const { return site.userDbFolder() / "q_udat.mdb"; }
  std::filesystem::path equip() const { return site.addInDataFolder("Equipment") / "qEInfo.mdb"; }
  std::filesystem::path inv() const { return site.addInDataFolder("Inventory") / "qInvm.mdb"; }
  std::filesystem::path contacts() const {
    return site.addInDataFolder("Contacts") / "qMatrix.mdb";
  }

  // The lines of the host log that report an error.
  std::string LogText() const { return site.HostLogText(); }
};

// Makes a database file unreachable: renames it away, and back when the
// object goes.
class Broken {
 public:
  explicit Broken(std::filesystem::path file) : file_(std::move(file)) {
    jet::CloseCached(file_.string());
    std::filesystem::rename(file_, moved());
  }
  ~Broken() {
    std::error_code ec;
    std::filesystem::rename(moved(), file_, ec);
  }
  Broken(const Broken&) = delete;
  Broken& operator=(const Broken&) = delete;

 private:
  std::filesystem::path moved() const { return file_.string() + ".away"; }
  std::filesystem::path file_;
};

}  // namespace test
