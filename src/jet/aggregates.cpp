// The aggregates of translated SQL (jet_sum, jet_avg, jet_stdev, jet_first,
// ...), computed as Jet computes them.
#include <sqlite3.h>

#include <cmath>
#include <span>
#include <string>

#include "jet/function_bridge.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/maths.h"
#include "vb/variant.h"

namespace jet {
namespace {

using functions::ReportCurrentException;

// A value summed as Jet sums it: numbers as they are, texts that read as
// numbers or dates converted; blank texts and Nulls are left out.
bool Numeric(sqlite3_value* v, double& d, bool& isInt, long long& i) {
  // False means that the value is left out, not that it failed; a text that cannot be read throws
  // instead.
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
      return false;
    case SQLITE_INTEGER:
      i = sqlite3_value_int64(v);
      d = static_cast<double>(i);
      isInt = true;
      return true;
    case SQLITE_FLOAT:
      d = sqlite3_value_double(v);
      isInt = false;
      return true;
    default: {
      // The text is fetched before its length, because fetching may convert the value and so
      // change its byte count.
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      const vb::Variant t(std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))));
      const std::string& s = t.asString();
      if (s.find_first_not_of(" \t") == std::string::npos) return false;
      isInt = false;
      // Numbers are tried before dates, so a text that reads as both counts as a number.
      if (vb::IsNumeric(t)) {
        d = vb::CDbl(t);
        return true;
      }
      if (auto date = vb::ParseDate(s)) {
        d = date->serial;
        return true;
      }
      throw vb::Error(vb::kErrTypeMismatch);
    }
  }
}

struct SumState {
  long long count = 0;
  bool allInt = true;
  long long isum = 0;
  double dsum = 0;
  // For StDev and Var (Welford).
  double mean = 0, m2 = 0;
};

void StepNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // SQLite hands out a zero-filled block at a group's first row and the same block at later ones,
  // so the count, dsum, mean and m2 start at 0.
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
  if (!s) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  // Exceptions must not travel through SQLite's C code, so they are caught and reported on the
  // context.
  try {
    double d;
    bool isInt;
    long long i = 0;
    if (!Numeric(argv[0], d, isInt, i)) return;
    ++s->count;
    if (!isInt || !s->allInt || __builtin_add_overflow(s->isum, i, &s->isum)) s->allInt = false;
    s->dsum += d;
    // The distance is taken from the old mean, and m2 then multiplies it by the distance from the
    // new one, so the order counts. For 2 and 4 the mean goes 2, 3 and m2 goes 0, 2.
    double delta = d - s->mean;
    s->mean += delta / static_cast<double>(s->count);
    s->m2 += delta * (d - s->mean);
  } catch (...) {
    ReportCurrentException(ctx);
  }
}

void FinalSum(sqlite3_context* ctx) {
  // Size 0 asks for the block without creating one, so a group without rows gives null here. A
  // group of only Nulls has a block with count 0; both answer Null rather than 0.
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->count == 0)
    sqlite3_result_null(ctx);
  else if (s->allInt)
    sqlite3_result_int64(ctx, s->isum);
  else
    sqlite3_result_double(ctx, s->dsum);
}

void FinalAvg(sqlite3_context* ctx) {
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
  // Divides by the values counted, not the rows: 2, Null and 4 give 3.
  if (!s || s->count == 0)
    sqlite3_result_null(ctx);
  else
    sqlite3_result_double(ctx, s->dsum / static_cast<double>(s->count));
}

// Sample divides by n - 1 instead of n, and Root gives the deviation instead of the variance. For
// 2 and 4, m2 is 2, so the sample variance is 2 and the population variance 1. A single value
// gives Null for a sample and 0 for a population.
template <bool Sample, bool Root>
void FinalSpread(sqlite3_context* ctx) {
  auto* s = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
  long long n = s ? s->count : 0;
  if (n == 0 || (Sample && n < 2)) {
    sqlite3_result_null(ctx);
    return;
  }
  double var = s->m2 / static_cast<double>(Sample ? n - 1 : n);
  // Keeps a rounding error below zero from reaching the square root.
  if (var < 0) var = 0;
  sqlite3_result_double(ctx, Root ? std::sqrt(var) : var);
}

// Holds a copy of the picked value that StepPick and FinalPick must free. `have` is separate
// because a Null is a pick too.
struct PickState {
  sqlite3_value* value;
  bool have;
};

template <bool Last>
void StepPick(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* s = static_cast<PickState*>(sqlite3_aggregate_context(ctx, sizeof(PickState)));
  if (!s) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  // The first row settles jet_first even when it is Null: Null then 5 gives Null, while jet_last
  // gives 5. Which row comes first is decided by the order in which SQLite delivers them.
  if (s->have && !Last) return;
  sqlite3_value_free(s->value);
  // The argument is valid only during this call, so a copy is kept. Freeing the earlier one is
  // harmless on the first row, when the pointer is null.
  s->value = sqlite3_value_dup(argv[0]);
  s->have = true;
}

void FinalPick(sqlite3_context* ctx) {
  auto* s = static_cast<PickState*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || !s->value) {
    sqlite3_result_null(ctx);
    return;
  }
  // SQLite copies the result, so the kept value can be freed straight after.
  sqlite3_result_value(ctx, s->value);
  sqlite3_value_free(s->value);
  s->value = nullptr;
}

constexpr functions::Aggregate kAggregates[] = {
    {"jet_sum", StepNumeric, FinalSum},
    {"jet_avg", StepNumeric, FinalAvg},
    {"jet_stdev", StepNumeric, FinalSpread<true, true>},
    {"jet_stdevp", StepNumeric, FinalSpread<false, true>},
    {"jet_var", StepNumeric, FinalSpread<true, false>},
    {"jet_varp", StepNumeric, FinalSpread<false, false>},
    {"jet_first", StepPick<false>, FinalPick},
    {"jet_last", StepPick<true>, FinalPick},
};

}  // namespace

std::span<const functions::Aggregate> functions::Aggregates() {
  return kAggregates;
}

}  // namespace jet
