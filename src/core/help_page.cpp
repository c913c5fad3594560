// Finding the help guide: it is installed with the program's executable
// (CMake's install puts it under share/palveron), not in the program's data
// folder, so one guide serves every site.
#include "core/help_page.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "host/profile.h"

namespace core {

std::string HelpPageAddress(const host::HostProfile& profile) {
  if (!profile.helpPage.empty()) return profile.helpPage;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> places;
  if (!ec) {
    places.push_back(program.parent_path() / "help" / "index.html");
    places.push_back(program.parent_path().parent_path() / "share" / "palveron" / "help" /
                     "index.html");
  }
#ifdef PALVERON_SOURCE_HELP
  places.push_back(fs::path(PALVERON_SOURCE_HELP) / "index.html");
#endif
  for (const fs::path& place : places) {
    if (fs::is_regular_file(place, ec)) return place.lexically_normal().string();
  }
  return {};
}

}  // namespace core
