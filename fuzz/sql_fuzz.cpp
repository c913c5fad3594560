// libFuzzer target for the Jet SQL translator: any text must either translate
// or be refused with a jet::Error, never crash, hang or leak. What translates
// is then run on a tiny database with the Jet functions registered, with a
// step budget, so that the SQL the writer produces and the functions it calls
// see the same inputs.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "jet/error.h"
#include "jet/sql.h"
#include "jet/sql_writer.h"

namespace {

int& Budget() {
  static int n = 0;
  return n;
}

sqlite3* Db() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    jet::RegisterFunctions(d);
    sqlite3_exec(d,
                 "CREATE TABLE T (a VARCHAR(20) COLLATE NOCASE, b INT, c DOUBLE, d DATETIME REAL);"
                 "INSERT INTO T VALUES ('PUMP-1', 1, 2.5, 45000.5), ('12/31/2024', -3, NULL, NULL),"
                 " (NULL, NULL, 0, 1), ('', 0, 1e300, -700000);",
                 nullptr, nullptr, nullptr);
    // Bound every statement so that a cross join of many tables ends quickly.
    sqlite3_progress_handler(
        d, 1000, [](void* n) { return ++*static_cast<int*>(n) > 200 ? 1 : 0; }, &Budget());
    return d;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view sql(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const jet::Translation> t;
  try {
    t = jet::sql::TranslateUncached(sql);
  } catch (const jet::Error&) {
    return 0;
  }
  // Only statements that read: writing or dropping would change the fixture.
  if (t->kind != jet::StatementKind::Select || !t->attachments.empty()) return 0;
  sqlite3* db = Db();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, t->sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
    // Unknown names are the statement's business; SQL that SQLite can't even
    // read is the writer's fault.
    std::string_view m = sqlite3_errmsg(db);
    if (m.rfind("near ", 0) == 0 || m.rfind("unrecognized token", 0) == 0 ||
        m == "incomplete input") {
      std::fprintf(stderr, "writer produced invalid SQL: %s\n%s\n", std::string(m).c_str(),
                   t->sql.c_str());
      std::abort();
    }
    return 0;
  }
  Budget() = 0;
  for (int rows = 0; rows < 1000 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
  }
  sqlite3_finalize(st);
  return 0;
}
