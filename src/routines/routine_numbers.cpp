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

// The number a counter text offers: its numeric value as six digits (more
// when it is larger), but the counter "999999" starts again at "000000".
std::string Candidate(const std::string& counter) {
  const double n = counter == "999999" ? 0 : vb::Val(counter);
  return vb::Format(vb::Variant(n), "000000");
}

// The counter text after `number`: its value plus one, without leading
// zeros.
std::string CounterAfter(const std::string& number) {
  return std::to_string(std::llround(vb::Val(number)) + 1);
}

bool InUse(jet::Database& qtasks, const std::string& number) {
  return !qtasks.OpenRecordset("Select RoutNum from rTasks where RoutNum = ?", {number}).Eof();
}

// The routine numbers in use, read once.
std::unordered_set<std::string> NumbersInUse(jet::Database& qtasks) {
  std::unordered_set<std::string> used;
  for (jet::Recordset rs = qtasks.OpenRecordset("Select RoutNum from rTasks"); !rs.Eof();
       rs.MoveNext())
    used.insert(core::FieldText(rs.Value(0)));
  return used;
}

}  // namespace

std::string GetNextRoutNum(jet::Database& qtasks) {
  // A counter that cannot be read offers "000000".
  std::string counter;
  try {
    jet::Recordset rs = qtasks.OpenRecordset("Select RouteNum from Counters");
    if (!rs.Eof()) counter = vb::Trim(core::FieldText(rs.Value(0)));
  } catch (const vb::Error&) {
    counter.clear();
  }
  std::string number = Candidate(counter);
  if (!InUse(qtasks, number)) return number;

  // Taken: move the counter past the numbers in use, read once. Below a
  // million the numbers run round once through "999999"; every number the
  // walk meets is a different one in use, so it ends within as many steps.
  const std::unordered_set<std::string> used = NumbersInUse(qtasks);
  for (size_t tried = 1; used.count(number); ++tried) {
    if (tried > used.size())
      throw jet::Error(jet::kErrInvalidOperation, "No routine number is free.", "Palveron");
    counter = CounterAfter(number);
    number = Candidate(counter);
  }
  qtasks.Execute("Update Counters set RouteNum = ?", {counter});
  return number;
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
  const double next = std::nearbyint(vb::Val(vb::Trim(savedRoutNum))) + 1;
  qtasks.Execute("Update Counters set RouteNum = ?", {vb::Format(vb::Variant(next), "000000")});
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
