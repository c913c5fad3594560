// The demo site at the program's level: the host's demo site generator,
// with the program's database upgrade run on the new databases before they
// are filled.
#pragma once

#include <cstdint>
#include <filesystem>

#include "host/demo_site.h"

namespace admin {

// Creates a demo site in `folder` (see host::CreateDemoSite). Throws when
// the folder is not new or empty, when the upgrade does not run all its
// steps, or when a file cannot be written; nothing is left behind then.
host::DemoSite MakeDemoSite(const std::filesystem::path& folder,
                            host::DemoSize size = host::DemoSize::Small,
                            uint64_t seed = host::kDefaultDemoSeed);
host::DemoSite MakeDemoSite(const std::filesystem::path& folder, const host::DemoOptions& options);

}  // namespace admin
