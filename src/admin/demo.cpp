// The demo site at the program's level: the host's generator with the
// program's upgrade run on the new databases before they are filled.
#include "admin/demo.h"

#include "admin/new_site.h"

namespace admin {

host::DemoSite MakeDemoSite(const std::filesystem::path& folder, host::DemoSize size,
                            uint64_t seed) {
  return host::CreateDemoSite(folder, host::DemoOptions{size, seed}, UpgradeNewSiteDatabases);
}

}  // namespace admin
