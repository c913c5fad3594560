// A connection of a test's own on a site's file, with the Jet functions, for
// what the database layer does not offer: query plans and the index list.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "jet/database.h"
#include "jet/sql.h"

namespace test {

class RawFile {
 public:
  explicit RawFile(const std::filesystem::path& file) {
    jet::CloseCached(file.string());
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
    jet::RegisterFunctions(db_);
  }
  ~RawFile() { sqlite3_close(db_); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // The first column of every row.
  std::vector<std::string> Column(const std::string& sql) {
    sqlite3_stmt* st = Prepare(sql);
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out.emplace_back(text ? text : "");
    }
    sqlite3_finalize(st);
    return out;
  }

  // Attaches another file under the name a translated statement uses.
  void Attach(const std::filesystem::path& file, const std::string& schema) {
    jet::CloseCached(file.string());
    Column("ATTACH DATABASE '" + file.string() + "' AS " + schema);
  }

  // The lines of the plan of a Jet statement, as translated.
  std::vector<std::string> Plan(const std::string& jetSql) {
    sqlite3_stmt* st = Prepare("EXPLAIN QUERY PLAN " + jet::Translate(jetSql)->sql);
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return out;
  }

  std::set<std::string> Indexes() {
    const auto names =
        Column("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'");
    return {names.begin(), names.end()};
  }

 private:
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    return st;
  }
  sqlite3* db_ = nullptr;
};

}  // namespace test
