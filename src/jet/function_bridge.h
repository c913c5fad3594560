// What the files of the Jet functions that SQLite calls share (see
// RegisterFunctions in sql.h): the reporting of a runtime error and the
// aggregates.
#pragma once

#include <sqlite3.h>

#include <span>

namespace jet::functions {

// Fails the function running on `ctx` with the exception being handled, in
// the form the database layer reads back (FunctionErrorFromMessage): a type
// mismatch as 3464 "Data type mismatch in criteria expression.", another
// runtime error with its number and text, a lack of memory as SQLite's own.
void ReportCurrentException(sqlite3_context* ctx);

// Sum, Avg, StDev, StDevP, Var, VarP, First and Last as Jet computes them,
// each registered under its name with one argument.
struct Aggregate {
  const char* name;
  void (*step)(sqlite3_context*, int, sqlite3_value**);
  void (*final)(sqlite3_context*);
};
std::span<const Aggregate> Aggregates();

}  // namespace jet::functions
