// The files the program writes into its folder from copies it carries (its
// pictures and print templates), kept up to date across program versions
// without touching what a site made its own.
//
// Beside each set of files lies a manifest, a text file that records the
// set's version and the hash of every file as the program wrote it:
//
//   version 5d0f3c1a9b2e7f64
//   9a1c0d5e7f3b2a48 logo.png
//   site tblpnt.htm
//
// A file whose content still has the recorded hash is the program's own and
// is replaced when the program's copy differs; a file whose content no
// longer has it was changed by the site, is marked "site" and is never
// replaced again (only written anew once it is gone). While the manifest's
// version is the program's, no file is read or made but the missing ones.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A 64-bit FNV-1a hash of `bytes` in 16 hexadecimal digits, as manifests
// record it.
std::string ContentHash(std::string_view bytes);

struct ProgramFileSet {
  // The manifest's file name in the folder.
  std::string manifest;
  // Changes whenever the content of any file may have changed.
  std::string version;
  struct File {
    std::string name;
    std::function<std::string()> content;
  };
  std::vector<File> files;
  // Whether a present file that the manifest does not know, with the given
  // name and content hash, is the program's own (a folder written before
  // manifests existed). Unset: every such file is.
  std::function<bool(const std::string& name, const std::string& hash)> ownUnrecorded;
  // Files are found under their name in any letter case.
  bool anyCase = false;
};

// Brings the set's files in `folder` up to date as above (with `overwrite`,
// every file is written anew) and records them in the manifest; answers
// the files written. First removes the parts of the set's files that a
// killed start left (see WriteWholeFile). Throws when the folder cannot be
// written.
std::vector<std::filesystem::path> RefreshProgramFiles(const std::filesystem::path& folder,
                                                       const ProgramFileSet& set,
                                                       bool overwrite = false);

// Writes `bytes` to `path` under a temporary name of its own beside it
// ("<name>.<16 hex digits>.part", locked while it is written) and renames
// it over the file, so that a reader, or another workstation writing the
// same file at once, never sees a part. Throws on failure.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace core
