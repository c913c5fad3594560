// The failure convention of every data operation.
//
// An operation runs its database work as one section under Retry: a section
// that throws is run again from its start until the retry limit is used up
// (always at least one attempt), then the failure is reported once: the line
// "ERROR: PVnnn : Title" in the host log and a message box titled
// "PVnnn : Title" with the site's sentence and the recorded error. Sections
// own their databases and recordsets as objects, so a failed attempt has
// closed everything it opened before the next one starts.
//
//   static constexpr core::Failure kLoad{"PV172", "Retrieval Failure",
//                                        "Could not retrieve data from database."};
//   bool ok = core::Retry(p, kLoad, [&] { ... });
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"
#include "vb/error.h"

namespace core {

enum FailureFlags : unsigned {
  kReportNoLog = 1,        // message box only, no host-log line
  kReportWarning = 2,      // warning icon instead of the critical-stop icon
  kReportInfo = 4,         // information icon
  kReportNoErrorText = 8,  // the sentence lines only, without "(LastErrText)"
  kReportTightTitle = 16,  // "PV104: Title" (no blank before the colon)
  kReportNoBox = 32,       // host-log line only
};

struct Failure {
  std::string_view code;      // "PV333"
  std::string_view title;     // "Update Failed"
  std::string_view sentence;  // "Could not update database." (may hold "\r\n" for two lines)
  unsigned flags = 0;
};

// Writes one line to the host log through the host library, with
// " (Palveron)" appended and the user's full name. A missing or failing host
// library loses the line silently.
void WriteHostLog(Program& p, std::string_view text);

// Writes the report of a failure that has used up its attempts.
void ReportFailure(Program& p, const Failure& failure);

namespace detail {

// Runs `section` until an attempt completes (true) or the attempts reach
// `limit` (false). Each failure is recorded, and the attempts so far are
// kept in `*attempted` when it is given.
template <class F>
bool RetryAttempts(Program& p, int limit, F&& section, int* attempted) {
  int attempts = 0;
  for (;;) {
    try {
      section();
      return true;
    } catch (const vb::Cancelled&) {
      throw;
    } catch (...) {
      p.RecordError();
    }
    ++attempts;
    if (attempted) *attempted = attempts;
    if (attempts >= limit) return false;
  }
}

}  // namespace detail

// Runs `section` under the retry convention. True when an attempt
// completed; false after the report.
template <class F>
bool Retry(Program& p, const Failure& failure, F&& section) {
  p.RetryCount = 0;
  if (detail::RetryAttempts(p, p.RetryLimit, section, &p.RetryCount)) return true;
  ReportFailure(p, failure);
  return false;
}

// As Retry, but without a report: the caller decides what a failure means.
template <class F>
bool RetrySilently(Program& p, F&& section) {
  return detail::RetryAttempts(p, p.RetryLimit, section, nullptr);
}

// As RetrySilently, with a fixed number of attempts instead of the retry
// limit.
template <class F>
bool RetrySilently(Program& p, int attempts, F&& section) {
  return detail::RetryAttempts(p, attempts, section, nullptr);
}

// Runs one guarded step: a failure is recorded in p.Err and skipped. A
// cancelled piece of long work (vb::Cancelled) is no failure: it passes, as
// it does through Retry and GuardIf.
template <class F>
void Guard(Program& p, F&& step) {
  try {
    step();
  } catch (const vb::Cancelled&) {
    throw;
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
}

// The same, under the name the windows' handlers use for their steps.
template <class F>
void Step(Program& p, F&& step) {
  Guard(p, step);
}

// A guarded if-test: a test that fails counts as true.
template <class F>
bool GuardIf(Program& p, F&& test) {
  try {
    return static_cast<bool>(test());
  } catch (const vb::Cancelled&) {
    throw;
  } catch (...) {
    p.Err.SetFromCurrentException();
    return true;
  }
}

}  // namespace core
