// The upgrade driver: runs each step whose marker eKeys lacks, in order.
#include "admin/upgrade.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "admin/frmVersionUpdate.h"
#include "admin/upgrade_claim.h"
#include "admin/upgrade_frame.h"
#include "core/failure.h"
#include "core/frmWait.h"
#include "core/program.h"
#include "host/host_schema.h"
#include "jet/where.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace admin {

namespace {

constexpr UpgradeStep kSteps[] = {
    {"V20", UpgradeV20},   {"V25", UpgradeV25},   {"V28", UpgradeV28},   {"V29", UpgradeV29},
    {"V30", UpgradeV30},   {"V31", UpgradeV31},   {"V32", UpgradeV32},   {"V33", UpgradeV33},
    {"V35", UpgradeV35},   {"V37", UpgradeV37},   {"V40", UpgradeV40},   {"V41", UpgradeV41},
    {"V42", UpgradeV42},   {"V43", UpgradeV43},   {"V45", UpgradeV45},   {"V50", UpgradeV50},
    {"V54", UpgradeV54},   {"V55", UpgradeV55},   {"V56", UpgradeV56},   {"V63", UpgradeV63},
    {"V70", UpgradeV70},   {"V72", UpgradeV72},   {"V75", UpgradeV75},   {"V76", UpgradeV76},
    {"V80", UpgradeV80},   {"V90", UpgradeV90},   {"V91", UpgradeV91},   {"V92", UpgradeV92},
    {"V95", UpgradeV95},   {"V96", UpgradeV96},   {"V97", UpgradeV97},   {"V100", UpgradeV100},
    {"V101", UpgradeV101}, {"V105", UpgradeV105}, {"V110", UpgradeV110}, {"V112", UpgradeV112},
    {"V120", UpgradeV120}, {"V125", UpgradeV125}, {"V130", UpgradeV130},
};
static_assert(std::size(kSteps) == 39);

// Keys that settings windows update but no step seeds, with the values the
// program assumes while they are missing. Without the rows those saves
// would change nothing.
constexpr upgrade::Setting kUnseededKeys[] = {
    {"wbDH", "14"},
    {"mpAhead", "1"},
    {"rptHeader", "0"},
    {"rptFile", " "},
};

void HideProgress(core::Program& p) {
  if (frmVersionUpdate* f = p.IfLoaded<frmVersionUpdate>()) f->Hide();
  p.Driver().DoEvents();
}

// The program's own tables and the indexes of its lookups that a site made
// before them lacks; each is one statement, so a failure leaves the others
// in place, and a run cut short is finished by the next.
void AddMissingIndexes(core::Program& p) {
  for (const char* file : {core::kQTasks, core::kQWoc, core::kQMParm}) {
    core::Guard(p, [&] {
      jet::Database db = p.OpenData(file);
      host::CreateProgramTables(db, file);
      host::CreateSiteIndexes(db, file);
    });
  }
}

// The start-up's "Loading..." window steps aside while the upgrade's own
// boxes (the wait for another workstation, the progress) stand in the middle
// of the screen: they are smaller than it, and its edges would show around
// them as a strip of another window. It comes back when the upgrade is over,
// unless the start has ended meanwhile (and unloaded it).
class LoadingWindowAside {
 public:
  explicit LoadingWindowAside(core::Program& p) : p_(p) {
    frmWait* w = p.IfLoaded<frmWait>();
    aside_ = w && w->Visible();
    if (aside_) core::Guard(p, [&] { w->Hide(); });
  }
  ~LoadingWindowAside() {
    frmWait* w = aside_ ? p_.IfLoaded<frmWait>() : nullptr;
    if (!w) return;
    core::Guard(p_, [&] {
      w->Show();
      w->Refresh();
    });
  }
  LoadingWindowAside(const LoadingWindowAside&) = delete;
  LoadingWindowAside& operator=(const LoadingWindowAside&) = delete;

 private:
  core::Program& p_;
  bool aside_ = false;
};

bool MarkerPresent(jet::Database& parm, const char* marker) {
  jet::Recordset rs = parm.OpenRecordset("SELECT * from eKeys where Variable = ?", {marker});
  return !rs.Eof();
}

// The step markers and unseeded keys that eKeys holds, read in one query.
class KeysPresent {
 public:
  explicit KeysPresent(jet::Database& parm) {
    std::vector<std::string> wanted;
    for (const UpgradeStep& step : kSteps) wanted.emplace_back(step.marker);
    for (const upgrade::Setting& s : kUnseededKeys) wanted.emplace_back(s.key);
    jet::Where w;
    w.And("Variable in", wanted);
    jet::Recordset rs = parm.OpenRecordset("SELECT Variable FROM eKeys" + w.Sql(), w.Params());
    for (; !rs.Eof(); rs.MoveNext()) found_.push_back(vb::CStr(rs.Value(0)));
  }
  bool Has(const char* key) const {
    return std::any_of(found_.begin(), found_.end(),
                       [&](const std::string& f) { return vb::EqualsNoCase(f, key); });
  }
  // Whether the upgrade has nothing left to do.
  bool All() const {
    return std::all_of(std::begin(kSteps), std::end(kSteps),
                       [&](const UpgradeStep& step) { return Has(step.marker); }) &&
           std::all_of(std::begin(kUnseededKeys), std::end(kUnseededKeys),
                       [&](const upgrade::Setting& s) { return Has(s.key); });
  }

 private:
  std::vector<std::string> found_;
};

}  // namespace

std::span<const UpgradeStep> UpgradeSteps() {
  return kSteps;
}

void UpgradeDatabases(core::Program& p) {
  static constexpr core::Failure kCannotOpen{"PV241", "Retrieval Error",
                                             "Could not retrieve data from database."};
  jet::Database parm;
  if (!core::Retry(p, kCannotOpen, [&] { parm = p.OpenData(core::kQMParm); })) return;

  // From here a failure of the driver's own (a marker query, QMPARM not
  // reopening after a step) ends the steps silently; the markers after it
  // are examined at the next start-up.
  try {
    // A site upgraded before needs no claim: one query and it is done.
    if (!KeysPresent(parm).All()) {
      parm.Close();
      const LoadingWindowAside aside(p);
      upgrade::Claim claim(p);
      // Without the claim the start has ended: the files stay as they are.
      if (!claim.Held()) return;
      // What another workstation did while this one waited is done.
      parm = p.OpenData(core::kQMParm);
      const KeysPresent done(parm);
      bool allDone = true;
      for (const UpgradeStep& step : kSteps) {
        if (done.Has(step.marker)) continue;
        parm.Close();
        step.run(p);
        parm = p.OpenData(core::kQMParm);
        HideProgress(p);
        // A step without its marker has failed and said so. The steps after
        // it build on its work, so they wait until the next start-up has run
        // it again.
        if (!MarkerPresent(parm, step.marker)) {
          allDone = false;
          break;
        }
      }
      // After the steps' own rows, as a site upgraded in one go has them.
      // Each key on its own and only when missing, so that a run cut short
      // is finished by the next.
      if (allDone) {
        for (const upgrade::Setting& s : kUnseededKeys)
          core::Guard(p,
                      [&] { upgrade::InsertSettingIfAbsent(parm, s.key, vb::Variant(s.value)); });
      }
    }
    parm.Close();
  } catch (...) {
    p.Err.SetFromCurrentException();
    parm.Close();
    HideProgress(p);
  }
  AddMissingIndexes(p);
}

}  // namespace admin
