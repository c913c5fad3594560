// The backup and restore window, and the backup and restore of the data
// files, each done as one set through the database layer's replacement of
// several files (all of them or none).
#include "admin/frmBackup.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "admin/maintenance.h"
#include "admin/window_frame.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/startup.h"
#include "host/host_schema.h"
#include "host/text.h"
#include "jet/path.h"
#include "jet/safe_files.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

frmBackup::frmBackup(core::Program& p) : Form(p.Driver(), "frmBackup"), p_(p) {
  core::DesignDialogFrame(*this, "Backup / Restore Database Menu", 7200, 4800);
  admin::DesignHeader(7200, Picture5, Picture3, Picture1);
  // clang-format off
  ui::Design(Frame1).Caption(" Select an Activity ").At(240, 900, 4200, 1080);
  ui::Design(Option1).In(Frame1).Caption("BACKUP the active database.").At(240, 300, 3840, 285);
  ui::Design(Option2).In(Frame1).Caption("RESTORE database from backup location.").At(240, 660, 3840, 285);
  ui::Design(Check1).Caption("Work Orders Information").At(4680, 960, 2400, 285);
  ui::Design(Check2).Caption("Work Order History").At(4680, 1320, 2400, 285);
  ui::Design(Check3).Caption("Parameters").At(4680, 1680, 2400, 285);
  ui::Design(Label1).Caption("Active Database Location:").Clear().At(240, 2280, 2400, 255);
  ui::Design(Label4).Clear().At(240, 2580, 6720, 255);
  ui::Design(Label2).Caption("Backup Database Location:").Clear().At(240, 3000, 2400, 255);
  ui::Design(Label5).Clear().At(240, 3300, 6720, 255);
  ui::Design(Command1).Tip("Perform the selected activity.").At(5040, 3720, 600, 540);
  ui::Design(Command15).Tip("Close.").At(5760, 3720, 600, 540);
  core::PictureButton(p_, Command1, "admin");
  core::PictureButton(p_, Command15, "exit");
  // clang-format on
  Option1.SetValue(true);
  // The logo lies on the banner, which is made after it.
  Picture3.ZOrder(0);
  Load = [this] {
    admin::ShowBanner(p_, *this, Picture5, Picture1);
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  };
  Label4.Click = [this] { Zoom(Label4); };
  Label5.Click = [this] { Zoom(Label5); };
  Command1.Click = [this] { Command1_Click(); };
  Command15.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmBackup::Zoom(const ui::Label& label) {
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    z.Text1.SetText(label.Caption());
    z.Show(ui::vbModal, *this);
  });
}

void frmBackup::Command1_Click() {
  auto folder = [](const ui::Label& label) {
    std::string text = label.Caption();
    if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
  };
  const bool tasks = Check1.Value() == ui::vbChecked;
  const bool history = Check2.Value() == ui::vbChecked;
  const bool params = Check3.Value() == ui::vbChecked;
  if (Option1.Value()) {
    admin::BackupDatabases(p_, folder(Label4), folder(Label5), tasks, history, params);
  } else if (Option2.Value()) {
    admin::RestoreDatabases(p_, folder(Label4), folder(Label5), tasks, history, params);
  }
}

namespace admin {

namespace {

constexpr core::Failure kActivity{"PV142", "Activity Failed",
                                  "Activity has failed. Please re-start the activity.",
                                  core::kReportNoErrorText};

// The checked databases' names, in their order.
std::vector<std::string> Chosen(bool tasks, bool history, bool params) {
  std::vector<std::string> names;
  if (tasks) names.push_back("QTASKS");
  if (history) names.push_back("QWOC");
  if (params) names.push_back("QMPARM");
  return names;
}

void Tell(core::Program& p, const std::string& prompt, int icon, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(prompt, ui::vbOKOnly | icon, title); });
}

// The activity's failure told in a sentence of its own, in its usual box.
void ReportActivity(core::Program& p, const std::string& sentence) {
  p.RecordError();
  core::ReportFailure(p, {kActivity.code, kActivity.title, sentence, kActivity.flags});
}

// The journals of a backup set and of a restored set, beside their files.
constexpr const char* kBackupJournal = "BACKUP.JNL";
constexpr const char* kRestoreJournal = "RESTORE.JNL";

// Each copy of a set must hold the tables the host made in that file. The
// integrity check passes an empty database (a copy onto a full stick, a
// placeholder file) and another file's database, either of which would
// wipe a site. The tables of the upgrade steps are not asked for: a file
// saved before an upgrade is still whole, and the live file may be the
// damaged one a restore is to replace, so it cannot say what is required.
jet::CopyTablesCheck HoldsItsTables(const std::vector<std::string>& names) {
  return [names](size_t member, const std::vector<std::string>& tables) {
    for (const std::string& wanted : host::BaseTableNames(names.at(member) + ".MDB")) {
      if (std::none_of(tables.begin(), tables.end(),
                       [&](const std::string& t) { return host::SameNoCase(t, wanted); }))
        return false;
    }
    return true;
  };
}

// Whether `e` says that the file of a set's member is no sound database of
// its name.
bool NotWhole(const vb::Error& e, std::optional<size_t> member) {
  return member && (e.number() == 3049 || e.number() == 3343);
}

// Where a set's files are: a folder and the files' ending.
struct SetFiles {
  const std::string& folder;
  const char* ending;
  std::string Of(const std::string& name) const { return core::JoinPath(folder, name + ending); }
};

// Replaces the files `names` of `to` by checked copies of those of `from`,
// all or none. False when `told` has told the user why a member's file is
// not whole (nothing replaced); any other failure throws.
template <class Told>
bool ReplaceSet(const std::string& journal, jet::Access access,
                const std::vector<std::string>& names, SetFiles from, SetFiles to, Told&& told) {
  jet::ReplacementSet set(journal, access);
  set.CheckTables(HoldsItsTables(names));
  for (size_t i = 0; i < names.size(); ++i) {
    try {
      set.Add(from.Of(names[i]), to.Of(names[i]));
    } catch (const vb::Error& e) {
      if (told(e, i)) return false;
      throw;
    }
  }
  try {
    set.WriteCopies();
  } catch (const vb::Error& e) {
    if (told(e, set.FailedMember())) return false;
    throw;
  }
  set.Commit();
  return true;
}

void UnloadWindow(core::Program& p) {
  if (frmBackup* f = p.IfLoaded<frmBackup>()) core::Guard(p, [&] { ui::Unload(*f); });
}

}  // namespace

void ShowBackup(core::Program& p) {
  frmBackup& f = p.Form<frmBackup>();
  core::Guard(p, [&] { f.Label4.SetCaption(ActiveFolderShown(p)); });
  core::Guard(p, [&] { f.Label5.SetCaption(BackupFolderShown(p)); });
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  f.Show(ui::vbModal);
}

void BackupDatabases(core::Program& p, const std::string& activeFolder,
                     const std::string& backupFolder, bool tasks, bool history, bool params) {
  const std::vector<std::string> chosen = Chosen(tasks, history, params);
  // A copy that is not a whole database of its name replaces no backup.
  auto notWhole = [&](const vb::Error& e, std::optional<size_t> member) {
    if (!NotWhole(e, member)) return false;
    ReportActivity(p, "The copy of " + chosen[*member] +
                          ".MDB is not a whole database and cannot be kept as its "
                          "backup.\r\nNo backup file has been replaced.");
    return true;
  };
  try {
    if (!ReplaceSet(core::JoinPath(backupFolder, kBackupJournal), jet::Access::OfSource, chosen,
                    {activeFolder, ".MDB"}, {backupFolder, ".BAK"}, notWhole))
      return;
  } catch (const jet::SetUnderWayError&) {
    ReportActivity(p,
                   "A backup into this folder is already under way. Wait until it has finished, "
                   "then start the activity again.");
    return;
  } catch (...) {
    p.RecordError();
    core::ReportFailure(p, kActivity);
    return;
  }
  core::WriteHostLog(p, "Database backup performed.");
  Tell(p, "Backup has been completed.", ui::vbInformation, "Success");
  UnloadWindow(p);
}

void RestoreDatabases(core::Program& p, const std::string& activeFolder,
                      const std::string& backupFolder, bool tasks, bool history, bool params) {
  const std::vector<std::string> chosen = Chosen(tasks, history, params);
  // A damaged backup, or one that is not a database of its name, stops the
  // restore before any database changes.
  auto damaged = [&](const vb::Error& e, std::optional<size_t> member) {
    if (!NotWhole(e, member)) return false;
    ReportActivity(p, "The backup file " + chosen[*member] +
                          ".BAK is damaged and cannot be restored.\r\nNo database has "
                          "been restored.");
    return true;
  };
  try {
    // A backup that was killed part-way is finished first, so that the
    // files read are of one set; one still running stops the restore.
    try {
      jet::FinishReplacementSet(core::JoinPath(backupFolder, kBackupJournal));
    } catch (const jet::SetUnderWayError&) {
      ReportActivity(p,
                     "A backup into the backup folder is under way. Wait until it has finished, "
                     "then start the activity again.");
      return;
    }
    // The chosen databases are restored together or not at all: some of
    // them restored beside the others left would mix two generations.
    for (const std::string& name : chosen) {
      if (jet::FindPath(core::JoinPath(backupFolder, name + ".BAK"))) continue;
      Tell(p,
           "The backup path does not contain a " + name +
               ".BAK database.\r\n\r\nRestoring your database could not be "
               "performed.\r\n\r\nNo database has been restored.",
           ui::vbCritical, "No Database Found");
      return;
    }
    if (!chosen.empty() &&
        !ReplaceSet(core::JoinPath(activeFolder, kRestoreJournal), jet::Access::OfTarget, chosen,
                    {backupFolder, ".BAK"}, {activeFolder, ".MDB"}, damaged))
      return;
  } catch (const jet::SetUnderWayError&) {
    ReportActivity(p,
                   "A restoration of these databases is already under way. Wait until it has "
                   "finished, then start the activity again.");
    return;
  } catch (...) {
    p.RecordError();
    core::ReportFailure(p, kActivity);
    return;
  }
  core::WriteHostLog(p, "Database restoration performed.");
  Tell(p, "Restoration has been completed.\r\nYou will need to restart this application.",
       ui::vbInformation, "Success");
  UnloadWindow(p);
  core::EndProgram(p);
}

bool FinishInterruptedSets(core::Program& p) {
  if (!p.BackupFolder.empty()) {
    const jet::FinishedSet backup =
        jet::FinishReplacementSet(core::JoinPath(p.BackupFolder, kBackupJournal));
    if (backup.outcome == jet::SetOutcome::Completed) {
      core::WriteHostLog(p, "An interrupted database backup was completed.");
    } else if (backup.outcome == jet::SetOutcome::KeptOld) {
      core::WriteHostLog(p,
                         "An interrupted database backup was undone; the earlier backup is kept.");
    }
  }
  if (p.DataFolder.empty()) return false;
  const jet::FinishedSet restore =
      jet::FinishReplacementSet(core::JoinPath(p.DataFolder, kRestoreJournal));
  if (restore.outcome == jet::SetOutcome::Completed) {
    std::string files;
    for (const std::string& target : restore.targets) {
      if (!files.empty()) files += ", ";
      files += target.substr(target.find_last_of('/') + 1);
    }
    core::WriteHostLog(p, "An interrupted database restoration was completed.");
    Tell(p,
         "A database restoration was interrupted. It has now been completed: " + files +
             " restored from the backup.",
         ui::vbInformation, "Restoration Completed");
    return true;
  }
  if (restore.outcome == jet::SetOutcome::KeptOld) {
    core::WriteHostLog(p, "An interrupted database restoration was undone.");
    Tell(p,
         "A database restoration was interrupted before it changed any database. The databases "
         "are as they were; nothing was restored.",
         ui::vbExclamation, "Restoration Not Performed");
  }
  return false;
}

}  // namespace admin
