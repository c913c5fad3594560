// The failure convention of generation's procedures. Each counts its own
// attempts; when they are used up it reports with its code and throws
// OccurrenceFailed, which passes through the callers' conventions untried,
// so that the occurrence's unit is dropped whole.
#pragma once

#include <algorithm>

#include "core/failure.h"
#include "generation/gen_context.h"

namespace generation {

constexpr core::Failure ScheduleFailure(const char* code) {
  return {code, "Schedule Failure", "Schedule failure."};
}

template <class F>
auto Procedure(core::Program& p, const core::Failure& failure, F&& attempt) -> decltype(attempt()) {
  const int limit = std::max(1, p.RetryLimit);
  for (int n = 1;; ++n) {
    try {
      return attempt();
    } catch (const OccurrenceFailed&) {
      throw;
    } catch (...) {
      p.RecordError();
    }
    if (n >= limit) {
      core::ReportFailure(p, failure);
      throw OccurrenceFailed();
    }
  }
}

}  // namespace generation
