// A raw SQLite connection with the Jet functions, running Jet SQL through the
// translator, for the translator's and the functions' tests.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_files.h"
#include "jet/error.h"
#include "jet/sql.h"

namespace jet::test {

using Rows = std::vector<std::vector<std::string>>;

class SqlDb {
 public:
  explicit SqlDb(const std::string& path = ":memory:") {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
    RegisterFunctions(db_);
  }
  ~SqlDb() { sqlite3_close(db_); }
  SqlDb(const SqlDb&) = delete;
  SqlDb& operator=(const SqlDb&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs Jet SQL and returns the rows as texts: NULL as "NULL", REAL with up
  // to 15 significant digits. Errors come back as jet::Error (translator) or
  // std::runtime_error carrying SQLite's message.
  Rows Query(const std::string& jetSql) {
    auto t = Translate(jetSql);
    for (const AttachedFile& f : t->attachments) Attach(f);
    return Raw(t->sql);
  }
  void Exec(const std::string& jetSql) { Query(jetSql); }

  // A table of text columns {name, size} that take empty texts, as the
  // host's tables do (Jet's DDL makes fields that refuse them).
  void TextTable(const std::string& table, const std::vector<std::pair<std::string, int>>& cols) {
    std::string sql = "CREATE TABLE \"" + table + "\" (";
    for (size_t i = 0; i < cols.size(); ++i) {
      ColumnDef c;
      c.name = cols[i].first;
      c.jetType = "TEXT";
      c.size = cols[i].second;
      sql += (i ? ", " : "") + SqliteColumnDecl(c);
    }
    Raw(sql + ")");
  }

  Rows Raw(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) row.push_back(Text(st, i));
      rows.push_back(std::move(row));
    }
    std::string err = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    if (!err.empty()) throw std::runtime_error(err);
    return rows;
  }

  // The names of the result columns of a Jet SELECT.
  std::vector<std::string> ColumnNames(const std::string& jetSql) {
    auto t = Translate(jetSql);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, t->sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(st); ++i) names.push_back(sqlite3_column_name(st, i));
    sqlite3_finalize(st);
    return names;
  }

 private:
  void Attach(const AttachedFile& f) {
    for (const auto& row : Raw("PRAGMA database_list"))
      if (row.size() > 1 && row[1] == f.schema) return;
    std::string path = f.path;
    for (char& c : path)
      if (c == '\\') c = '/';
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, path.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, f.schema.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

  static std::string Text(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_NULL:
        return "NULL";
      case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(st, i));
      case SQLITE_FLOAT: {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", sqlite3_column_double(st, i));
        return buf;
      }
      default:
        return reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    }
  }

  sqlite3* db_ = nullptr;
};

using test_files::TempDir;

}  // namespace jet::test
