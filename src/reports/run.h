// A built-in report's run as its body sees it: the run state shared with the
// print, the body registry keyed by report code, and the context a body is
// handed.
//
// A report family registers its bodies in its own Install, one line per
// code (or a loop over its codes):
//
//   reports::SetBody(p, 41, [](reports::ReportRun& r) { return CostByEquipment(r); });
//
// The runner has already emptied the viewer and written the two heading
// lines. A body asks its questions through the pickers (a cancel:
// `return r.Stop();`), reads its data (a failure is thrown: the runner
// reports PV163 once and shows no viewer; bodies never retry), writes its
// lines with r.Put and answers BodyEnd::Finished. The helpers of the report
// conventions are in conventions.h.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "jet/where.h"

namespace core {
class Program;
}
class frmRepDisplay;
namespace ui {
class BusyWork;
}

namespace reports {

// p.Get<reports::RunState>(): what the runner sets at the start of every
// run and the bodies and the text-report print read.
struct RunState {
  long ReportCode = 0;
  // Set by the bodies whose lines wrap: the print then keeps blanks as they
  // are instead of writing "&nbsp;".
  bool RepWrapLines = false;
  // Report-wide costs, added to by the cost of each closed order.
  double LaborCostSum = 0;
  double MaterialCostSum = 0;
  double MiscCostSum = 0;
  double TotalCostSum = 0;
  // The project-request clause of the run: the conditions that select the
  // orders of OpenWO and WOC the run covers (none: every order). Bodies
  // start their own Where from it (OrdersWhere in conventions.h).
  jet::Where ProjReq;
  // The same clause as text, for display only: "" or " WHERE (...)", and
  // " WHERE " or " WHERE (...) AND " / " WHERE NWOPROJ = '1' AND".
  std::string ProjReqWhere;
  std::string ProjReqWhereAnd;
};

// How a body ended: ran to its end (the viewer is shown) or stopped at a
// cancelled question or a refusal message (nothing is shown).
enum class BodyEnd { Stopped, Finished };

// What a body is handed.
class ReportRun {
 public:
  ReportRun(core::Program& p, long code, frmRepDisplay& viewer, std::function<void()> hideWait)
      : p(p), code(code), viewer(viewer), hideWait_(std::move(hideWait)) {}

  core::Program& p;
  const long code;
  frmRepDisplay& viewer;
  // The report's name as the reports window lists it ("[700] Activity Log
  // Summary ..."); "" for a body run outside it.
  std::string title;

  // Appends one report line to the viewer. In a run of the reports window
  // the windows have their events meanwhile, and a cancelled run throws
  // vb::Cancelled here (ui::BusyWork).
  void Put(const std::string& line);
  // The cancel path: hides the reports window's wait label and busy
  // picture and answers Stopped.
  BodyEnd Stop();

  // The long work the run's lines are written in; none outside the
  // reports window (a benchmark, a test of a body).
  void SetBusyWork(ui::BusyWork* busy) { busy_ = busy; }
  // The line with the most characters written so far (the viewer's font
  // is of fixed pitch: its widest).
  const std::string& WidestLine() const { return widest_; }
  void NoteLine(const std::string& line);

 private:
  std::function<void()> hideWait_;
  ui::BusyWork* busy_ = nullptr;
  std::string widest_;
  size_t widestChars_ = 0;
};

using BodyFn = std::function<BodyEnd(ReportRun&)>;

// One hook per report code of the catalogue, named "ReportBodies::code<N>";
// a code whose family has not registered its body yet is unset and ends
// its run as stopped.
struct ReportBodies : core::HookGroup<ReportBodies> {
  ReportBodies();
  ~ReportBodies();
  using Body = core::Hook<BodyEnd(ReportRun&)>;
  // The hook of a code; nullptr for a code the catalogue does not list, or
  // codes 1 to 3 (the history viewer).
  Body* Of(long code);

 private:
  std::vector<std::unique_ptr<Body>> hooks_;
  std::map<long, Body*> byCode_;
};

// Registers the body of a report code (in the family's Install). Throws
// std::out_of_range for a code that has no catalogue entry.
void SetBody(core::Program& p, long code, BodyFn body);

}  // namespace reports
