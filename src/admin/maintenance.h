// The administrator's database maintenance: compact and repair, the data
// clean-up, the deletion of every open work order, the table counts of the
// summary report, the history-size notice at start-up, and backup and
// restore of the three data files.
//
// Whole files are compacted and replaced only through the database layer's
// safe operations (jet/safe_files.h): at every moment each file is whole,
// old or new, and a file replaced under other workstations is replaced
// while its write lock is held.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace admin {

// The folders the maintenance functions work in, from the administration
// window's fields: each trimmed and in capitals, the program folder (in
// capitals) for "$APP", without a trailing separator.
std::string ActiveFolderShown(core::Program& p);
std::string BackupFolderShown(core::Program& p);

// "REPAIR DATABASES": QWOC, QTASKS and QMPARM of the data folder, then
// FMAIN, each compacted in place. A compact copy "<NAME>X.MDB" that an
// earlier kind of repair left is removed when its database is sound;
// beside a missing or damaged one it may be the only good copy, and the
// repair stops (PV049) naming it before it touches anything.
void RepairDatabases(core::Program& p);

// "DATA CLEANUP" after its question; the clean-up itself.
void AskCleanupDatabase(core::Program& p);
void CleanupDatabase(core::Program& p);

// "DELETE ALL OPEN WO'S" after its two questions; the deletion itself.
void AskDeleteAllOpenWOs(core::Program& p);
void DeleteAllOpenWOs(core::Program& p);

// The six counts of frmSummary (PV262).
void LoadTableCounts(core::Program& p);
// "SUMMARY REPORT": the counts, the logo, frmSummary shown.
void ShowSummary(core::Program& p);

// The notice administrators get at start-up when the history grows large:
// for the number of work orders in history, its title, icon and text, or no
// title while listing the whole history is no burden yet.
struct HistorySizeNotice {
  const char* title = nullptr;
  int icon = 0;
  const char* text = nullptr;
};
HistorySizeNotice HistorySizeNoticeFor(long orders);
void CheckHistorySize(core::Program& p);

// "BACKUP / RESTORE DB": frmBackup preset with the two folders and shown.
void ShowBackup(core::Program& p);
// The action of frmBackup: the checked databases ("QTASKS", "QWOC",
// "QMPARM", in that order) backed up into, or restored from, the backup
// folder, each as one set: all of its files replaced or none. Every copy
// must be a sound database holding the tables the host made in its file,
// or nothing is replaced and the message names the file; a restore also
// stops, changing nothing, at a missing backup. A backup or restore started
// while another runs into the same folder says so. A restore that completes
// ends the program.
void BackupDatabases(core::Program& p, const std::string& activeFolder,
                     const std::string& backupFolder, bool tasks, bool history, bool params);
void RestoreDatabases(core::Program& p, const std::string& activeFolder,
                      const std::string& backupFolder, bool tasks, bool history, bool params);

// At start-up, once the folders are known: finishes a backup or a restore
// that a killed run left part-way (each done as a whole set), logs it and,
// for a restore, tells the user whether it was completed or undone. True
// when a restore was completed, so that what was read before is stale.
bool FinishInterruptedSets(core::Program& p);

// "ADDITIONAL FUNCTIONS".
void ShowFunctions(core::Program& p);

}  // namespace admin
