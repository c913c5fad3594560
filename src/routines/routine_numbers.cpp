// The routine counter and the deletion of a routine.
#include "routines/routine_numbers.h"

#include <cmath>
#include <unordered_set>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "routines/hooks.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace routines {

namespace {

// A counter at or above this starts again at 1, so numbers keep six digits.
constexpr long kWrapAt = 999999;
// The numbers a full cycle tries: 1 to 999998.
constexpr long kCycle = kWrapAt - 1;

std::string SixDigits(long n) {
  return vb::Format(vb::Variant(n), "000000");
}

// The number a counter value stands for, 1 when it is below 1 or wraps.
long CounterNumber(double value) {
  const double n = std::nearbyint(value);
  if (!(n >= 1) || n >= kWrapAt) return 1;
  return static_cast<long>(n);
}

long NextNumber(long n) {
  return n + 1 >= kWrapAt ? 1 : n + 1;
}

bool InUse(jet::Database& qtasks, const std::string& number) {
  return !qtasks.OpenRecordset("Select RoutNum from rTasks where RoutNum = ?", {number}).Eof();
}

// The six-digit routine numbers in use, read once.
std::unordered_set<long> NumbersInUse(jet::Database& qtasks) {
  std::unordered_set<long> used;
  for (jet::Recordset rs = qtasks.OpenRecordset("Select RoutNum from rTasks"); !rs.Eof();
       rs.MoveNext()) {
    const std::string n = core::FieldText(rs.Value(0));
    bool digits = n.size() == 6;
    for (char c : n) digits = digits && c >= '0' && c <= '9';
    if (digits) used.insert(std::stol(n));
  }
  return used;
}

}  // namespace

std::string GetNextRoutNum(jet::Database& qtasks) {
  // A counter that cannot be read counts as 0.
  double counter = 0;
  try {
    jet::Recordset rs = qtasks.OpenRecordset("Select RouteNum from Counters");
    if (!rs.Eof()) counter = vb::Val(vb::Trim(core::FieldText(rs.Value(0))));
  } catch (const vb::Error&) {
    counter = 0;
  }
  long number = CounterNumber(counter);
  if (!InUse(qtasks, SixDigits(number))) return SixDigits(number);

  // Taken: look for the next free number among those in use, read once.
  const std::unordered_set<long> used = NumbersInUse(qtasks);
  for (long tried = 1; used.count(number); ++tried) {
    if (tried >= kCycle)
      throw jet::Error(jet::kErrInvalidOperation, "No routine number is free.", "Palveron");
    number = NextNumber(number);
  }
  qtasks.Execute("Update Counters set RouteNum = ?", {std::to_string(number)});
  return SixDigits(number);
}

std::string GetNextRoutNum(core::Program& p) {
  try {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    // The first statement takes the write lock, so the counter is read,
    // checked and moved in one step for every other workstation.
    qtasks.BeginTrans();
    std::string number = GetNextRoutNum(qtasks);
    qtasks.CommitTrans();
    return number;
  } catch (...) {
    p.Err.SetFromCurrentException();
    return "";
  }
}

void AdvanceRoutNum(jet::Database& qtasks, const std::string& savedRoutNum) {
  const long next = CounterNumber(std::nearbyint(vb::Val(vb::Trim(savedRoutNum))) + 1);
  qtasks.Execute("Update Counters set RouteNum = ?", {SixDigits(next)});
}

bool DeleteRoutine(core::Program& p, const std::string& routNum, bool refresh) {
  static constexpr core::Failure kFail{"PV193", "Update Failed", "Could not update database."};
  const bool deleted = core::Retry(p, kFail, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    qtasks.BeginTrans();
    qtasks.Execute("Delete * from rTasks where RoutNum = ?", {routNum});
    qtasks.Execute("Delete * from rMultiItem where miRoutNum = ?", {routNum});
    qtasks.CommitTrans();
  });
  if (!deleted || !refresh) return deleted;
  core::Guard(p, [&] { p.Get<RoutineHooks>().refreshRoutineList(); });
  if (!p.Get<core::Settings>().QuietMode) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Routine successfully deleted.", ui::vbOKOnly | ui::vbInformation,
                        "Success");
    });
  }
  return true;
}

}  // namespace routines
