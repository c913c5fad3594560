// The program's print templates (tblpnt.htm for work orders, tblrpt.htm for
// text reports) and the standard header image CMP.JPG, carried in the
// program and written into the program folder where they are missing, as
// the program's pictures are. A template a site has edited is its own and
// is kept; one still as an earlier program wrote it is updated.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace core {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The files of the templates folder, by name.
const std::vector<EmbeddedFile>& ProgramTemplateFiles();

// Whether content with this hash (ContentHash) is a version of the template
// `name` that a program has carried: in a folder written before the program
// kept a manifest, such a file is the program's own, any other the site's.
bool ShippedTemplate(std::string_view name, std::string_view hash);

// The manifest of the templates in the program folder (program_files.h).
inline constexpr const char* kTemplatesManifest = "templates.manifest";

// Writes every template the folder lacks (a file of the same name in any
// letter case counts), and replaces those an earlier program wrote that
// nobody has changed since; answers the files written. Throws when the
// folder cannot be written.
std::vector<std::filesystem::path> WriteProgramTemplates(const std::filesystem::path& folder);

}  // namespace core
