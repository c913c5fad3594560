// A fresh folder per test for the database layer's tests, with helpers that
// make database files and check DAO errors.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/temp_files.h"
#include "jet/database.h"
#include "vb/vb_test_util.h"  // readable Variants in test failures

namespace jet::test {

class DaoTest : public ::testing::Test {
 protected:
  // The folder itself goes with the fixture, after TearDown.
  void TearDown() override { CloseAllCached(); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // An empty database file (SQLite reads an empty file as an empty database).
  std::string NewFile(const std::string& name) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(Path(name)).flush();
    return Path(name);
  }

  // A file with the given Jet DDL and statements run on it.
  std::string NewDb(const std::string& name, std::initializer_list<std::string> sql = {}) {
    std::string path = NewFile(name);
    Database db(path);
    for (const auto& s : sql) db.Execute(s);
    return path;
  }

  test_files::TempDir tmp_;
  const std::filesystem::path dir_ = tmp_.path();
};

// Runs `body` and checks that it throws jet::Error (or vb::Error) with the
// number and, when given, the description.
template <class F>
void ExpectDaoError(F&& body, long number, const std::string& description = {}) {
  try {
    body();
    ADD_FAILURE() << "expected error " << number;
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), number) << e.description();
    if (!description.empty()) {
      EXPECT_EQ(e.description(), description);
    }
  }
}

}  // namespace jet::test
