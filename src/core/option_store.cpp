// The option store's values and their save.
#include "core/option_store.h"

#include <array>
#include <string>
#include <vector>

#include "core/ekeys.h"
#include "core/failure.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/errors.h"
#include "vb/strings.h"

namespace core {

namespace {

bool IsAppToken(const std::string& folder) {
  return vb::UCase(vb::Trim(folder)) == "$APP";
}

// The option variables that mirror a box.
void MirrorBoxes(Settings& s, const OptionStore& admin) {
  s.QuietMode = admin.IsChecked(kBoxQuietMode);
  s.RegStatusEdit = admin.IsChecked(kBoxRegularStatusEdit) ? 1 : 0;
  s.OnHoldLimit = admin.IsChecked(kBoxOnHoldLimit) ? 1 : 0;
  s.DeltaShow = admin.IsChecked(kBoxShowDelta) ? 1 : 0;
  s.BalanceNetWork = admin.IsChecked(kBoxBalanceNetWork);
  s.FailModeReq = admin.IsChecked(kBoxFailModeRequired);
  s.RootCauseReq = admin.IsChecked(kBoxRootCauseRequired);
  s.ReqLogStamp = admin.IsChecked(kBoxRequestLogStamp);
  s.IndLogging = admin.IsChecked(kBoxIndividualLogs);
  s.DueEditOpen = admin.IsChecked(kBoxDueDateEdit);
  s.RegularSkip = admin.IsChecked(kBoxRegularSkip);
  s.PredictRegular = admin.IsChecked(kBoxRegularPredictive);
  s.EstHide = admin.IsChecked(kBoxHideEstimates);
  s.EstShowApprovers = admin.IsChecked(kBoxEstimatesForApprovers);
  s.WorkListAtStart = admin.IsChecked(kBoxWorkListAtStart);
  s.WorkListNoClear = admin.IsChecked(kBoxWorkListNoClear);
}

}  // namespace

void OptionStore::SetValue(OptionBox box, int value) {
  if (value < ui::vbUnchecked || value > ui::vbGrayed) ui::RaiseError(ui::kErrInvalidPropertyValue);
  boxes_[box] = value;
}

bool SaveOptionStore(Program& p) {
  static constexpr Failure kSave{"PV203", "Update Failed", "Could not update database."};
  const OptionStore& admin = p.Get<OptionStore>();
  Settings& s = p.Get<Settings>();
  const bool site = !vb::Trim(p.Paths.SiteFolder).empty();
  // A folder is stored as typed (paths here tell letter cases apart); the
  // program-folder token as "$APP".
  auto stored = [](const std::string& text) {
    return IsAppToken(text) ? std::string("$APP") : vb::Trim(text);
  };
  const std::string active = stored(admin.activeFolder.text);
  const std::string backup = stored(admin.backupFolder.text);
  const std::string dataFolder =
      site ? p.Paths.SiteFolder : (IsAppToken(active) ? p.AppFolder : active);
  const std::string backupFolder =
      site ? p.Paths.SiteFolder : (IsAppToken(backup) ? p.AppFolder : backup);

  std::array<std::string, kRightBoxCount + 1> rights;
  std::vector<KeyValue> options;
  for (int n = 1; n <= kRightBoxCount; ++n) {
    // A box's value is kept as it is: a stored "2" loads as a grayed box
    // and is written back unchanged.
    rights[n] = std::to_string(admin.Value(static_cast<OptionBox>(n)));
  }
  for (const OptionBoxDef& d : kOptionBoxes) {
    if (!d.key) continue;
    const bool on = admin.IsChecked(d.box);
    options.push_back({d.key, d.box == kBoxQuietMode ? (on ? "YES" : "NO") : (on ? "1" : "0")});
  }

  std::string missing;
  const bool written = Retry(p, kSave, [&] {
    // Rights and options go into the QMPARM of the folder being saved, as
    // one change, before the folder row names that folder: a folder whose
    // QMPARM cannot be written is never stored.
    jet::Database parm = p.OpenFile(dataFolder, kQMParm);
    parm.BeginTrans();
    for (int n = 1; n <= kRightBoxCount; ++n)
      parm.Execute("Update sysP set sysPar" + std::to_string(n) + " = ?", {rights[n]});
    missing = UpdateKeys(parm, options);
    if (!missing.empty()) {
      parm.Rollback();
      return;
    }
    parm.CommitTrans();
    parm.Close();

    if (!site) {
      // Only the existing row is updated; without one nothing is stored.
      jet::Database fmain = p.OpenFile(p.AppFolder, kFMain);
      fmain.BeginTrans();
      fmain.Execute("Update mPath set ActiveDB = ?", {active});
      fmain.Execute("Update mPath set BackupDB = ?", {backup});
      fmain.CommitTrans();
    }
  });
  if (written && !missing.empty()) ReportMissingKey(p, kSave, missing);
  if (!written || !missing.empty()) return false;

  p.DataFolder = dataFolder;
  p.BackupFolder = backupFolder;
  for (int n = 1; n <= kRightBoxCount; ++n) p.SysRights[n] = rights[n];
  MirrorBoxes(s, admin);
  if (admin.IsChecked(kBoxTimespans)) return true;
  return Retry(p, kSave, [&] {
    jet::Database tasks = p.OpenData(kQTasks);
    tasks.BeginTrans();
    tasks.Execute("Delete from Ind_Audit where TimeMark = 'START'");
    tasks.Execute("Update OpenWO set TSActive = 'N'");
    tasks.CommitTrans();
  });
}

}  // namespace core
