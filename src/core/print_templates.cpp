#include "core/print_templates.h"

#include <string>
#include <string_view>

#include "core/program_files.h"

namespace core {

namespace {

// The hashes (ContentHash) of every version of the templates that programs
// have carried, this one's included. When a file of templates/ changes, add
// its new hash (the core tests fail until it is listed, and print it).
struct Shipped {
  std::string_view name;
  std::string_view hash;
};
constexpr Shipped kShippedTemplates[] = {
    {"CMP.JPG", "f72eabf08ce93647"},
    {"rptpnt.htm", "7998257a3e95e4f8"},
    {"tblpnt.htm", "0cb97271dc14f498"},  // before its completion cells grew taller
    {"tblpnt.htm", "63dc4e9af5effb4d"},  // before its labels kept to one line
    {"tblpnt.htm", "6877d2305a63eae0"},
    {"tblrpt.htm", "9930c104ebf94d9f"},  // before its footer bracketed the user's fields
    {"tblrpt.htm", "3585b91af8b5f4c4"},
};

}  // namespace

bool ShippedTemplate(std::string_view name, std::string_view hash) {
  for (const Shipped& s : kShippedTemplates)
    if (s.name == name && s.hash == hash) return true;
  return false;
}

std::vector<std::filesystem::path> WriteProgramTemplates(const std::filesystem::path& folder) {
  ProgramFileSet set{kTemplatesManifest, "", {}, {}, true};
  std::string hashes;
  for (const EmbeddedFile& f : ProgramTemplateFiles()) {
    const std::string_view bytes(reinterpret_cast<const char*>(f.data), f.size);
    hashes += ContentHash(bytes) + " " + f.name + "\n";
    set.files.push_back({f.name, [bytes] { return std::string(bytes); }});
  }
  set.version = ContentHash(hashes);
  set.ownUnrecorded = ShippedTemplate;
  return RefreshProgramFiles(folder, set);
}

}  // namespace core
