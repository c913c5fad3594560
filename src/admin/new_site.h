// Sites the program makes itself, at the program's level: the host's site
// makers (host/new_site.h, host/demo_site.h) with the program's database
// upgrade run on the new databases.
#pragma once

#include <filesystem>

#include "host/new_site.h"

namespace admin {

// Runs the program's upgrade on the databases of a site being made, as the
// profile's user, with nobody to answer: a message box, or a step whose
// marker is missing afterwards, means the upgrade failed, and this throws.
void UpgradeNewSiteDatabases(const host::HostProfile& profile, const host::SiteLayout& layout);

// Makes a new empty site in `folder` for the person running the program
// (see host::CreateNewSite). Throws when the folder is not new or empty,
// when the upgrade does not run all its steps, or when a file cannot be
// written; nothing is left behind then.
host::NewSite MakeNewSite(const std::filesystem::path& folder);

}  // namespace admin
