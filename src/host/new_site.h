// A new empty site for real use: what the host console's installation
// leaves, with the program installed on it. The host databases with their
// starting rows, the program folder whose FMAIN.MDB names the site's data
// and backup folders, the program's upgrade steps run, and a private
// profile whose user is the person who made the site, as a system
// administrator. No work orders, tasks, routines or people.
//
// The folders follow site_setup.h; every sibling add-in's stand-in is
// installed. The constants the host and the add-ins share are drawn at
// random from the system's generator, so that no two sites share a
// password or a key; the company, support and mail lines are left for the
// administrator to fill in.
#pragma once

#include <filesystem>
#include <string>

#include "host/host_schema.h"
#include "host/profile.h"
#include "host/site_setup.h"

namespace host {

// The person a new site is made for.
struct SiteOwner {
  std::string account;   // the login name
  std::string fullName;  // the name in the system's user database, else the login name
};

// The person running this process.
SiteOwner CurrentSystemUser();

struct NewSite {
  std::filesystem::path folder;
  std::filesystem::path profilePath;
  HostProfile profile;
  SiteLayout layout;
};

// Makes a new site in `folder`, which must not exist or be empty; a folder
// that holds anything is refused before anything changes. When a step
// fails, everything made is removed again and the error is rethrown.
NewSite CreateNewSite(const std::filesystem::path& folder, const SiteOwner& owner,
                      const SiteUpgrade& runUpgrades);

}  // namespace host
