// Database files as a test prepared them, kept beside the site and put back
// before each run of a kill test: each file, and no journal left beside it.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "jet/database.h"

namespace test {

class SavedFiles {
 public:
  SavedFiles(std::vector<std::filesystem::path> files, std::filesystem::path dir)
      : files_(std::move(files)), dir_(std::move(dir)) {
    jet::CloseAllCached();
    std::filesystem::create_directories(dir_);
    for (size_t i = 0; i < files_.size(); ++i) {
      if (std::filesystem::exists(files_[i]))
        std::filesystem::copy_file(files_[i], dir_ / std::to_string(i));
    }
  }
  void Restore() {
    jet::CloseAllCached();
    for (size_t i = 0; i < files_.size(); ++i) {
      for (const char* tail : {"", "-journal"}) std::filesystem::remove(files_[i].string() + tail);
      if (std::filesystem::exists(dir_ / std::to_string(i)))
        std::filesystem::copy_file(dir_ / std::to_string(i), files_[i]);
    }
  }

 private:
  std::vector<std::filesystem::path> files_;
  std::filesystem::path dir_;
};

}  // namespace test
