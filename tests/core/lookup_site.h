// A site at the program's level with the sibling add-ins known to the
// program (their folders set as start-up sets them) and small helpers that
// add rows to the host's and the add-ins' files.
#pragma once

#include <filesystem>
#include <string>

#include "core/program.h"
#include "jet/database.h"
#include "support/upgraded_site.h"

namespace test {

// Joins the program's folder settings to the site's database files, so that a test can write a row
// straight into a file and then have a lookup read it through the program. The constructor sets
// the folders, the path methods name the files, and the Add methods insert rows with just the
// columns a test cares about. Broken takes one of these files away for the length of a scope, to
// make lookups fail.
struct LookupSite : UpgradedProgramFixture {
  explicit LookupSite(SiteOptions options = {}) : UpgradedProgramFixture(options) {
    core::Program& pr = p();
    pr.RetryLimit = 2;
    pr.Paths.UserDbFolder = site.userDbFolder().string();
    // Without add-ins their folder settings stay as they were, which is how the item lookups come
    // to find none; the user database is set above in both cases.
    if (!options.addIns) return;
    const host::HostProfile& prof = site.profile();
    pr.EquipCLOC = prof.equipment.programFolder;
    pr.EquipDLOC = prof.equipment.dataFolder;
    pr.InvCLOC = prof.inventory.programFolder;
    pr.InvDLOC = prof.inventory.dataFolder;
    pr.InvResvDLOC = prof.inventory.dataFolder;
    pr.ContactCLOC = prof.contacts.programFolder;
    pr.ContactDLOC = prof.contacts.dataFolder;
  }

  std::filesystem::path users() const { return site.userDbFolder() / "q_udat.mdb"; }
  std::filesystem::path equip() const { return site.addInDataFolder("Equipment") / "qEInfo.mdb"; }
  std::filesystem::path inv() const { return site.addInDataFolder("Inventory") / "qInvm.mdb"; }
  std::filesystem::path contacts() const {
    return site.addInDataFolder("Contacts") / "qMatrix.mdb";
  }

  void AddEmployee(const std::string& no, const std::string& name) {
    Exec(users(), "INSERT INTO EMPS (EmpNo, EmpName) VALUES (?, ?)", {no, name});
  }
  void AddSiteRole(const std::string& no, int siteId, int role) {
    Exec(users(), "INSERT INTO usites (EmpNo, SiteID, Role) VALUES (?, ?, ?)", {no, siteId, role});
  }
  void AddClass(const std::string& cls) {
    Exec(users(), "INSERT INTO uClass (Class) VALUES (?)", {cls});
  }
  void AddEquip(const std::string& id, const std::string& desc) {
    Exec(equip(), "INSERT INTO Equip (e_ID, e_Desc) VALUES (?, ?)", {id, desc});
  }
  void AddItem(const std::string& item, const std::string& desc, const std::string& cost = "",
               const std::string& active = "YES") {
    Exec(inv(), "INSERT INTO qItems (Item, Desc, Cost, Active) VALUES (?, ?, ?, ?)",
         {item, desc, cost, active});
  }
  void AddCompany(const std::string& name) {
    Exec(contacts(), "INSERT INTO Listing (Company_Name) VALUES (?)", {name});
  }
  void AddOpenWO(const std::string& num, const std::string& routNum = "N/A") {
    Exec(site.qtasks(), "INSERT INTO OpenWO (WONum, RoutNum) VALUES (?, ?)", {num, routNum});
  }
  void AddClosedWO(const std::string& num, const std::string& assignTo = "",
                   const std::string& closedBy = "") {
    Exec(site.qwoc(), "INSERT INTO WOC (WONum, AssignTo, ClosedBy) VALUES (?, ?, ?)",
         {num, assignTo, closedBy});
  }

  // The lines of the host log that report an error.
  std::string LogText() const { return site.HostLogText(); }
};

// Makes a database file unreachable: renames it away, and back when the
// object goes.
class Broken {
 public:
  explicit Broken(std::filesystem::path file) : file_(std::move(file)) {
    // Closed first because a connection kept open could go on reading the renamed file, or on
    // Windows block the rename. The rename throws when the file is missing, so a wrong path stops
    // the test.
    jet::CloseCached(file_.string());
    std::filesystem::rename(file_, moved());
  }
  ~Broken() {
    std::error_code ec;
    // The error_code form is used because an exception leaving a destructor would end the whole
    // test run.
    std::filesystem::rename(moved(), file_, ec);
  }
  // A copy would put the file back when it went, while the first object still counted on it being
  // away.
  Broken(const Broken&) = delete;
  Broken& operator=(const Broken&) = delete;

 private:
  std::filesystem::path moved() const { return file_.string() + ".away"; }
  std::filesystem::path file_;
};

}  // namespace test
