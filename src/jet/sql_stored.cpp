// Where a statement's values hold stored dates (see sql_stored.h).
#include "jet/sql_stored.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "vb/format.h"

namespace jet::sql {
namespace {

bool Named(const Func& f, const char* name) {
  return std::strcmp(f.name, name) == 0;
}

// The functions that give their first argument's text, or a piece of it.
bool KeepsTheText(const Func& f) {
  static constexpr const char* kKeepingTheText[] = {"TRIM", "LTRIM", "RTRIM", "LEFT",
                                                    "MIN",  "MAX",   "FIRST", "LAST"};
  return std::any_of(std::begin(kKeepingTheText), std::end(kKeepingTheText),
                     [&](const char* name) { return Named(f, name); });
}

const Func* CalledFunc(const Expr& e) {
  return e.kind == ExprKind::Call && !e.args.empty() && e.args[0] ? FindFunc(e.text) : nullptr;
}

// Whether the value of `e` reads a stored text as a date anywhere among
// its arguments (a subquery is a statement of its own and not looked into).
bool ReadsStoredDate(const Expr& e) {
  if (const Func* f = e.kind == ExprKind::Call ? FindFunc(e.text) : nullptr) {
    for (size_t i = 0; i < e.args.size(); ++i)
      if (e.args[i] && ReadsArgAsDate(e, *f, i) && HoldsStoredText(*e.args[i])) return true;
  }
  return std::any_of(e.args.begin(), e.args.end(),
                     [](const ExprPtr& a) { return a && ReadsStoredDate(*a); });
}

}  // namespace

bool HoldsStoredText(const Expr& e) {
  if (e.kind == ExprKind::Column) return true;
  const Func* f = CalledFunc(e);
  return f && KeepsTheText(*f) && HoldsStoredText(*e.args[0]);
}

bool ReadsArgAsDate(const Expr& e, const Func& f, size_t i) {
  if (i < 32 && (f.dateArgs >> i & 1u)) return true;
  if (i != 0 || !Named(f, "FORMAT") || e.args.size() < 2 || !e.args[1] ||
      e.args[1]->kind != ExprKind::String)
    return false;
  return vb::FormatPattern(e.args[1]->text).ReadsTextsAsDates();
}

bool WritesStoredDate(const Expr& e) {
  const Func* f = CalledFunc(e);
  if (!f) return false;
  if (Named(*f, "FORMAT")) return ReadsStoredDate(e);
  return KeepsTheText(*f) && WritesStoredDate(*e.args[0]);
}

}  // namespace jet::sql
