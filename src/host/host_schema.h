// The host's database files as the host console and its sibling add-ins
// leave them before the program first runs: every file of a site, with the
// tables, columns, saved queries and starting rows that the host and the
// add-ins own. The program's own tables and columns are added afterwards by
// its upgrade steps.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace host
