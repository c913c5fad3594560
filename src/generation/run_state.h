// What a generation run shares with its procedures and with the meter
// recording, p.Get<...>() of each:
//   RunState        the mode of the run and its horizon (kept while the
//                   program runs);
//   ForecastRequest what a forecast's maker sets before RunScheduler(p, 1);
//   SchedOptions    the scheduler options LoadSchedOptions reads;
//   RunPacing       how often a run yields and commits (tests shorten it).
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vb/datetime.h"

namespace generation {

// The separator of a reservation line, U+00B7.
inline constexpr const char* kResvSeparator = "\xC2\xB7";

struct RunState {
  // True while a forecast run lasts. Orders made while it is false are live:
  // they send notices and add reservation lines.
  bool ForecastMode = false;
  // Today plus the look-ahead days: due dates on or before it are handled.
  vb::Date HorizonDate{};
  // Tasks whose bypass count LastCount cannot hold, logged once per run.
  std::set<std::string> WideBypassLogged;
};

struct ForecastRequest {
  std::string ForecastPath;     // the copy of QTASKS the run works on
  long ForecastDays = 0;        // the look-ahead, from today
  std::string ForecastRoutNum;  // one routine, or "" for all
  // Several routines instead, keyed by the routine number in vb::FoldCase
  // (empty for the cases above), each with the look-aheads from today that
  // its own forecast tries, narrowest first. The run looks as far as the
  // widest; once a routine's first order is made, it looks only as far as
  // the narrowest that holds that order's due date, where its own forecast
  // stops. No routine issues another's occurrence (no cascades): each
  // routine's orders are those its own forecast makes.
  std::map<std::string, std::vector<long>> ForecastRoutines;
};

struct SchedOptions {
  std::string WOCreateRule;            // WOCreate of WOpt, trimmed: "0", "1" or "2"
  std::array<bool, 7> WorkDayFlags{};  // Sunday first: true for a working weekday
};

struct RunPacing {
  // The run yields to the user interface at most this often.
  std::chrono::milliseconds yieldEvery{50};
  // A batch of occurrences is committed once it has run this long, so that
  // other workstations wait for the write lock only briefly.
  std::chrono::milliseconds batchLength{200};
};

}  // namespace generation
