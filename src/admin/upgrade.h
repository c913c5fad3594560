// The database upgrade: the ordered steps that bring QTASKS, QWOC and QMPARM
// of the data folder to the schema, settings and rows the program expects.
//
// Start-up calls UpgradeDatabases once. For each step, in order, it looks for
// the step's marker row in eKeys (Variable "V20".."V130"; any Value counts)
// and runs the step when there is none. One program upgrades a site at a
// time: when a first look finds work to do, the driver takes the site's
// upgrade claim (upgrade_claim.h), waiting while another workstation holds
// it, and reads the markers again under it; a start that cannot take the
// claim, or whose user chooses to exit while waiting, ends without touching
// the files. A step's work on each file is one transaction, and its marker
// is written with its settings in QMPARM, the last file it commits: a step
// killed part way is not marked, and runs again at the next start-up.
// Steps keep to what is still missing: a table or field that exists is left
// alone, a field is filled in the transaction that adds it and never again,
// and a setting or seeded row is inserted only when absent, so a step that
// runs a second time neither duplicates rows nor overwrites what users have
// entered since.
//
// A step that fails reports PV242 and stays unmarked, and the run stops
// there: the later steps build on it, and the next start-up runs it again
// first. V20 and V25 retry their whole work under the retry convention
// before they report.
//
// After the steps it seeds the settings keys no step seeds, and makes the
// program's own tables and the indexes of its lookups that the site lacks
// (host::SiteIndexes).
#pragma once

#include <chrono>
#include <span>

namespace core {
class Program;
}

namespace admin {

void UpgradeDatabases(core::Program& p);

// How long a start waits for another workstation's upgrade before the wait
// window names that workstation and offers to exit: long enough for any
// step of a sound upgrade, short enough not to keep a user from a hung one.
inline constexpr std::chrono::seconds kExitOfferedAfter{30};

// How long a start waits for another workstation's upgrade before a window
// (frmUpgradeWait) says so, and before that window names the holder and
// offers to exit (p.Get<UpgradeWait>()).
struct UpgradeWait {
  std::chrono::milliseconds noticeAfter{2000};
  std::chrono::milliseconds giveUpAfter{kExitOfferedAfter};
};

void UpgradeV20(core::Program& p);
void UpgradeV25(core::Program& p);
void UpgradeV28(core::Program& p);
void UpgradeV29(core::Program& p);
void UpgradeV30(core::Program& p);
void UpgradeV31(core::Program& p);
void UpgradeV32(core::Program& p);
void UpgradeV33(core::Program& p);
void UpgradeV35(core::Program& p);
void UpgradeV37(core::Program& p);
void UpgradeV40(core::Program& p);
void UpgradeV41(core::Program& p);
void UpgradeV42(core::Program& p);
void UpgradeV43(core::Program& p);
void UpgradeV45(core::Program& p);
void UpgradeV50(core::Program& p);
void UpgradeV54(core::Program& p);
void UpgradeV55(core::Program& p);
void UpgradeV56(core::Program& p);
void UpgradeV63(core::Program& p);
void UpgradeV70(core::Program& p);
void UpgradeV72(core::Program& p);
void UpgradeV75(core::Program& p);
void UpgradeV76(core::Program& p);
void UpgradeV80(core::Program& p);
void UpgradeV90(core::Program& p);
void UpgradeV91(core::Program& p);
void UpgradeV92(core::Program& p);
void UpgradeV95(core::Program& p);
void UpgradeV96(core::Program& p);
void UpgradeV97(core::Program& p);
void UpgradeV100(core::Program& p);
void UpgradeV101(core::Program& p);
void UpgradeV105(core::Program& p);
void UpgradeV110(core::Program& p);
void UpgradeV112(core::Program& p);
void UpgradeV120(core::Program& p);
void UpgradeV125(core::Program& p);
void UpgradeV130(core::Program& p);

struct UpgradeStep {
  const char* marker;  // "V20"
  void (*run)(core::Program&);
};

// The 39 steps in the order the driver examines their markers.
std::span<const UpgradeStep> UpgradeSteps();

}  // namespace admin
