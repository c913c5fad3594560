// The host's database files as the host console and its sibling add-ins
// leave them before the program first runs: every file of a site, with the
// tables, columns, saved queries and starting rows that the host and the
// add-ins own. The program's own tables and columns are added afterwards by
// its upgrade steps.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace jet {
class Database;
}

namespace host {

// Where a site's database files live.
struct SiteLayout {
  std::filesystem::path dataFolder;     // QTASKS.MDB, QWOC.MDB, QMPARM.MDB
  std::filesystem::path programFolder;  // FMAIN.MDB
  std::filesystem::path backupFolder;   // only written into FMAIN's mPath row
  std::filesystem::path userDbFolder;   // q_udat.mdb
  std::filesystem::path siteDbFolder;   // q_sdat.mdb
  // The sibling add-ins' data folders; an empty one means the add-in is not
  // installed, and its file is not made.
  std::filesystem::path equipmentFolder;   // qEInfo.mdb
  std::filesystem::path inventoryFolder;   // qInvm.mdb
  std::filesystem::path contactFolder;     // qMatrix.mdb
  std::filesystem::path purchasingFolder;  // QPCMAIN.MDB
  // The database retry limit, kept as the row Retry_Count of q_sdat's Keys;
  // no row when unset.
  std::optional<std::string> retryCount;
};

// Creates every database file of the layout, making missing folders. Refuses
// with jet::Error 3204 when any of the files already exists (in any letter
// case), before making anything; when a file cannot be made, removes the
// files it made and rethrows. Returns the paths of the files made.
std::vector<std::filesystem::path> CreateHostDatabases(const SiteLayout& layout);

// The names of the tables the host makes in its file `fileName` (any case);
// none for a file it does not make. Every later state of the file holds
// them: the program's upgrade steps only add tables.
std::vector<std::string> BaseTableNames(std::string_view fileName);

// An index of a site's file on the columns the program looks rows up by:
// one order by number, one routine, one task; in the sibling add-ins' files,
// the keys of the add-ins' own lookups (one item, one order's
// reservations, one vendor). None is unique: a skipped
// order can leave two history rows of one number. Text columns are indexed
// with the case-ignoring collation they are declared with, so that the
// translated "=" comparisons can use the index.
struct SiteIndex {
  const char* file;  // "QTASKS.MDB"
  const char* table;
  const char* name;     // the index's Jet name (Jet names indexes per table)
  const char* columns;  // "RoutNum, TaskNum"
  // On the sortable key of the column's "MM/DD/YYYY" dates
  // (jet::StoredDateKeySql) rather than on its text: the date ranges of
  // closed orders and of due dates search it.
  bool storedDate = false;
  // Figures the planner takes for the index (jet::Database::SetIndexFigures)
  // instead of its own guess; none for most.
  const char* figures = nullptr;
};
std::span<const SiteIndex> SiteIndexes();

// Creates the indexes of the file `fileName` (any case) that the file lacks,
// where their table exists with all its columns (a table that an upgrade
// step adds gets its indexes once the step has run). Writes through `db`,
// in the caller's transaction if one is open; rows are not touched.
void CreateSiteIndexes(jet::Database& db, std::string_view fileName);
// Tables of the program's own that sites made before them lack, made in
// the file `fileName` (any case) when it has none of that name: by the
// start-up upgrade, and by the code that writes them before its first use.
// A site that has them takes no write lock; a table made meanwhile by
// another workstation counts as made.
//   QTASKS.MDB ResvPending: the open orders' parts whose reservation the
//   inventory add-in is still to be given (ResvID, WONum, ResvLine
//   "order·part·quantity" as the row's writer saw it, Part), written in the
//   transaction of the lines and removed once handed over. Part came later:
//   a table without it gets it, and rows without it name their part in
//   ResvLine.
//   QTASKS.MDB ResvSettle: what the inventory add-in is still to do with
//   the reservation of an order that left the queue (SettleID, WONum,
//   Settle "CONSUME" or "RELEASE", UserName the full name of the user who
//   moved it), written in the transaction of the move and removed once the
//   add-in has done it.
//   QTASKS.MDB NoticePending: the notices of live orders made (NoticeID,
//   WONum, Rule "NEEDSAPPROVAL" or "CREATED", HandOff the held mail-queue
//   file they go into), written in the transaction of their orders and
//   removed once composed into that file.
void CreateProgramTables(jet::Database& db, std::string_view fileName);

// Drops those indexes where the file has them: a writer of many rows builds
// them again afterwards, which is quicker than keeping them up row by row.
void DropSiteIndexes(jet::Database& db, std::string_view fileName);

}  // namespace host
