// The sites that the program makes itself, a demo site or a new empty site
// for real use, share one layout under the site folder:
//   profile.ini                   the host profile (mode 0600), written last
//   app/                          program folder: FMAIN.MDB
//   data/                         QTASKS.MDB, QWOC.MDB, QMPARM.MDB
//   backup/  outbox/  docs/       backups, mail outbox, documents
//   host/{log,users,sites,app,one,two,three}
//   addins/<Name>, addindata/<Name>   Inventory, Equipment, Contacts,
//                                     Purchasing, Mail
// and one way of being made: into a new or empty folder, removed again
// whole when anything fails, the profile last, so that a folder with a
// profile holds a whole site.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "host/host_schema.h"
#include "host/ini.h"
#include "host/profile.h"

namespace host {

// Brings a new site's host databases up to the program's schema (the
// program's upgrade steps), before anything else is written into them.
using SiteUpgrade = std::function<void(const HostProfile&, const SiteLayout&)>;

// The profile of the site in `folder`; the site exists when this file does.
std::filesystem::path SiteProfilePath(const std::filesystem::path& folder);

// The database folders of the layout above.
SiteLayout SiteLayoutOf(const std::filesystem::path& folder);

// A site's profile with its sections in the template's order and its
// folders filled in: the host folders, the program folder, the sibling
// add-ins' folders (every stand-in installed) and the mail outbox.
IniDocument SiteProfileFolders(const std::filesystem::path& folder);

// The host flags and the system's date format of such a site: month-first
// dates, reminders on, the date picker's style 3, reminders a week ahead.
void SetSiteFlags(IniDocument& ini);

// A site being made in a folder. The constructor checks that the folder
// holds no site and is new or empty (`what` names the kind of site in the
// messages), makes it and the layout's folders, private to their owner.
// Unless Keep is called, the destructor removes everything made again:
// the folder itself when it made it, else everything in it.
class SiteUnderConstruction {
 public:
  SiteUnderConstruction(const std::filesystem::path& folder, std::string_view what);
  ~SiteUnderConstruction();
  SiteUnderConstruction(const SiteUnderConstruction&) = delete;
  SiteUnderConstruction& operator=(const SiteUnderConstruction&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // Lets go of the database connections kept open on the site's files.
  void CloseConnections() const noexcept;
  void Keep() { kept_ = true; }

 private:
  void Remove() noexcept;

  std::filesystem::path folder_;
  bool madeFolder_ = false;
  bool kept_ = false;
};

}  // namespace host
