// The demo site at the program's level: the host's generator with the
// program's upgrade run on the new databases before they are filled.
#include "admin/demo.h"

#include "admin/new_site.h"

namespace admin {

host::DemoSite MakeDemoSite(const std::filesystem::path& folder, host::DemoSize size,
                            uint64_t seed) {
  return MakeDemoSite(folder, host::DemoOptions{.size = size, .seed = seed});
}

host::DemoSite MakeDemoSite(const std::filesystem::path& folder, const host::DemoOptions& options) {
  return host::CreateDemoSite(folder, options, UpgradeNewSiteDatabases);
}

}  // namespace admin
