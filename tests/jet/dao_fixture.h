// A fresh folder per test for the database layer's tests, with helpers that
// make database files and check DAO errors.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "jet/database.h"

namespace vb {
// Readable Variants in test failures.
inline void PrintTo(const Variant& v, std::ostream* os) {
  *os << TypeName(v);
  if (!v.isNull() && !v.isEmpty()) *os << " " << CStr(v);
}
}  // namespace vb

namespace jet::test {

class DaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("palveron_dao_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    CloseAllCached();
    std::filesystem::remove_all(dir_);
  }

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

  std::filesystem::path dir_;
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
