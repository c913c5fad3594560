// Paths to database files as the program writes them: "\" or "/" between
// components, perhaps a drive letter, and names in any letter case. The
// files on disk keep whatever case they were created with, so each component
// is matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jet {

// "\" becomes "/", and a leading drive letter ("C:") stands for the root.
std::string NormalizePath(std::string_view path);

// The existing file or folder that `path` names, each component matched
// without regard to letter case (an exact match wins). nullopt when there is
// none.
std::optional<std::string> FindPath(std::string_view path);

// A path for a file that may not exist yet: the folder is found as FindPath
// finds it, and the name keeps the spelling of an existing file that matches
// it without regard to case, or the spelling given. nullopt when the folder
// doesn't exist.
std::optional<std::string> ResolveNewPath(std::string_view path);

}  // namespace jet
