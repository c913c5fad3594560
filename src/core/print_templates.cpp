#include "core/print_templates.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "jet/path.h"

namespace core {

std::vector<std::filesystem::path> WriteProgramTemplates(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> written;
  std::filesystem::create_directories(folder);
  for (const EmbeddedFile& f : ProgramTemplateFiles()) {
    const std::filesystem::path path = folder / f.name;
    if (jet::FindPath(path.string())) continue;
    // Written beside the file and renamed over it, so a reader never sees
    // half a template.
    const std::filesystem::path temp = folder / (std::string(f.name) + ".part");
    try {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.data), static_cast<std::streamsize>(f.size));
      out.close();
      if (!out) throw std::runtime_error("cannot write " + temp.string());
      std::filesystem::rename(temp, path);
    } catch (...) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      throw;
    }
    written.push_back(path);
  }
  return written;
}

}  // namespace core
