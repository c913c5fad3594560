// The program's print templates (tblpnt.htm for work orders, tblrpt.htm for
// text reports) and the standard header image CMP.JPG, carried in the
// program and written into the program folder where they are missing, as
// the program's pictures are; a site's own copies are kept.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace core {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// The files of the templates folder, by name.
const std::vector<EmbeddedFile>& ProgramTemplateFiles();

// Writes every template the folder lacks (a file of the same name in any
// letter case counts); answers the files written. Throws when the folder
// cannot be written.
std::vector<std::filesystem::path> WriteProgramTemplates(const std::filesystem::path& folder);

}  // namespace core
