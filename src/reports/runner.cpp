#include "reports/runner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmRepDisplay.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/reading_words.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/viewer_details.h"
#include "history/viewer_state.h"
#include "reports/conventions.h"
#include "reports/frmReports.h"
#include "reports/run.h"
#include "ui/busy.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/mapped_memory.h"
#include "vb/strings.h"

namespace reports {

namespace {

constexpr core::Failure kRetrieval{"PV163", "Retrieval Error",
                                   "Could not retrieve data from database."};

// What a run leaves free in the heap past this goes back to the system
// when it ends (the cells of a workbook, the strings of its statements).
constexpr size_t kHeapKeptFree = size_t{32} << 20;

constexpr const char* kWorkOrders = "(NWOPROJ <> '1' Or NWOPROJ Is Null Or Trim(NWOPROJ) = '')";
constexpr const char* kProjectRequests = "NWOPROJ = '1'";

void ShowWait(core::Program& p, frmReports& f, bool visible) {
  core::Guard(p, [&] {
    f.Label3.SetVisible(visible);
    f.Picture4.SetVisible(visible);
  });
  core::Guard(p, [&] {
    f.Refresh();
    p.Driver().DoEvents();
  });
}

// Codes 1 to 3: the history viewer, with the item of [02] and [03] and the
// closing dates of [03] preset. A cancelled question ends the run.
void RunHistoryViewer(core::Program& p, frmReports& f, long code) {
  history::ReportViewerPresets presets;
  presets.mode = code;
  core::Pickers& a = p.Get<core::Pickers>();
  if (code >= 2) {
    core::PromptItem(p);
    if (vb::Trim(a.SelValue).empty()) return ShowWait(p, f, false);
    presets.itemType = a.SelType;
    presets.item = vb::Trim(a.SelValue);
  }
  if (code == 3) {
    core::PromptDateRange(p);
    if (Cancelled(p)) return ShowWait(p, f, false);
    const std::optional<DateWindow> window = PickedWindow(p);
    // A range that is no date lists nothing rather than everything.
    presets.dates = window ? history::ClosedDates{window->from, window->to}
                           : history::ClosedDates{vb::Date{1}, vb::Date{0}};
    presets.fromText = a.SelFromDate;
    presets.toText = a.SelToDate;
  }
  history::OpenViewerForReport(p, presets);
  ShowWait(p, f, false);
}

void DropViewer(core::Program& p) {
  if (frmRepDisplay* v = p.IfLoaded<frmRepDisplay>()) core::Guard(p, [&] { ui::Unload(*v); });
}

enum class RunEnd { Stopped, Cancelled, Failed, Finished };

std::string LinesSoFar(const frmRepDisplay& viewer) {
  // The two heading lines are the runner's, not the report's.
  const long lines = std::max(0L, static_cast<long>(viewer.List1.ListCount()) - 2);
  if (lines == 0) return "Generating report...";
  return "Generating report... " + vb::Format(vb::Variant(lines), "#,##0") +
         (lines == 1 ? " line so far" : " lines so far");
}

// Runs the code's body as long work: the windows answer while it reads and
// writes, and the progress window's Cancel stops it (nothing is shown).
RunEnd RunBody(core::Program& p, ReportRun& run, const std::string& title) {
  ReportBodies::Body* body = p.Get<ReportBodies>().Of(run.code);
  if (!body || !body->IsSet()) return RunEnd::Stopped;
  ui::BusyWork busy(p.Driver(), title, [&] { return LinesSoFar(run.viewer); });
  busy.SetReading(core::ReadingWords);
  run.SetBusyWork(&busy);
  struct Unset {
    ReportRun& run;
    ~Unset() { run.SetBusyWork(nullptr); }
  } unset{run};
  RunEnd ran = RunEnd::Failed;
  try {
    const BodyEnd end = (*body)(run);
    ran = busy.Cancelled()           ? RunEnd::Cancelled
          : end == BodyEnd::Finished ? RunEnd::Finished
                                     : RunEnd::Stopped;
  } catch (const vb::Cancelled&) {
    ran = RunEnd::Cancelled;
  } catch (...) {
    if (busy.Cancelled()) {
      ran = RunEnd::Cancelled;
    } else {
      p.RecordError();
    }
  }
  // A cancelled report's lines (millions, maybe) go back while the work
  // still lets the windows have their events between their pieces.
  if (ran == RunEnd::Cancelled) core::Guard(p, [&] { run.viewer.List1.Clear(); });
  return ran;
}

// The viewer's horizontal scroll range, in pixels of a 96-dpi screen: its
// widest line and a little room.
int ExtentOf(core::Program& p, const frmRepDisplay& viewer, const std::string& widest) {
  const double twips = p.Driver().TextWidth(viewer.List1.GetFont(), widest);
  return static_cast<int>(std::ceil(twips / 15)) + 8;
}

}  // namespace

void SetProjReqClause(core::Program& p, frmReports& f) {
  RunState& s = p.Get<RunState>();
  s.ProjReq = jet::Where();
  s.ProjReqWhere.clear();
  s.ProjReqWhereAnd = " WHERE ";
  if (!p.Get<core::Settings>().ProjReqOn) {
    core::Guard(p, [&] { f.Check2.SetEnabled(false); });
    return;
  }
  core::Guard(p, [&] { f.Check2.SetEnabled(true); });
  if (f.Check2.Value() == ui::vbChecked) return;
  if (p.Get<core::QueueState>().ShowWOs) {
    s.ProjReq.And(kWorkOrders);
    s.ProjReqWhere = " WHERE (NWOPROJ <> '1' or ISNULL(NWOPROJ)=True or trim(NWOPROJ)='')";
    s.ProjReqWhereAnd = s.ProjReqWhere + " AND ";
  } else {
    s.ProjReq.And(kProjectRequests);
    s.ProjReqWhere = " WHERE NWOPROJ = '1'";
    s.ProjReqWhereAnd = " WHERE NWOPROJ = '1' AND";
  }
}

void StartReport(core::Program& p, frmReports& f) {
  const ui::NodePtr node = f.TV1.SelectedItem();
  if (!node || node->Key().find('_') == std::string::npos) {
    core::Guard(p, [&] { f.TV1.SetFocus(); });
    return;
  }
  if (f.Check1.Value() == ui::vbChecked) {
    core::Guard(p, [&] { p.Form<frmRepDisplay>().SetWindowState(ui::vbMaximized); });
  }
  history::ClearHistorySelections(p.Get<history::ViewerState>());
  RunReport(p, f);
}

void RunReport(core::Program& p, frmReports& f) {
  const ui::NodePtr node = f.TV1.SelectedItem();
  if (!node) return;
  // 1. The wait label, painted before the first query.
  ShowWait(p, f, true);
  // 2. and 3. The run state and the project-request clause.
  RunState& s = p.Get<RunState>();
  s.RepWrapLines = false;
  s.LaborCostSum = s.MaterialCostSum = s.MiscCostSum = s.TotalCostSum = 0;
  SetProjReqClause(p, f);
  // 4. The code.
  s.ReportCode = static_cast<long>(vb::Val(vb::Replace(node->Key(), "_", "")));
  const long code = s.ReportCode;
  // 5. The heading lines.
  frmRepDisplay& viewer = p.Form<frmRepDisplay>();
  ReportRun run(p, code, viewer, [&] { ShowWait(p, f, false); });
  run.title = vb::Trim(node->Text());
  viewer.ReportName = run.title;
  core::Guard(p, [&] {
    viewer.List1.Clear();
    for (const std::string& line :
         {vb::UCase(vb::Trim(node->Text())),
          vb::Format(vb::Variant(vb::Now()), p.Flags.DateFmt + " HH:MM:SS AM/PM")}) {
      viewer.List1.AddItem(line);
      run.NoteLine(line);
    }
  });
  core::Guard(p, [&] {
    viewer.List1.SetFontSize(vb::CDbl(vb::Variant(p.Get<core::Settings>().MemoFontSize)));
  });
  // 6. One attempt.
  p.Get<history::ViewerState>().HistViewMode = code;
  if (code >= 1 && code <= 3) {
    DropViewer(p);
    RunHistoryViewer(p, f, code);
    vb::GiveBackFreeHeap(kHeapKeptFree);
    return;
  }
  const RunEnd end = RunBody(p, run, vb::Trim(node->Text()));
  vb::GiveBackFreeHeap(kHeapKeptFree);
  if (end == RunEnd::Failed) {
    ShowWait(p, f, false);
    DropViewer(p);
    core::ReportFailure(p, kRetrieval);
    return;
  }
  // Ending the run.
  ShowWait(p, f, false);
  if (end != RunEnd::Finished || code == 700) {
    DropViewer(p);
    return;
  }
  core::Guard(p, [&] { viewer.List1.SetHorizontalExtent(ExtentOf(p, viewer, run.WidestLine())); });
  core::Guard(p, [&] {
    const frmMain* m = p.IfLoaded<frmMain>();
    if (m && p.Get<core::Settings>().AutoSizeForms) {
      viewer.SetWidth(m->Width() - 600);
      viewer.SetHeight(m->Height() - 600);
    }
  });
  core::Guard(p, [&] { viewer.Show(ui::vbModal); });
}

void ShowReports(core::Program& p) {
  frmReports& f = p.Form<frmReports>();
  core::Guard(p, [&] {
    f.Check1.SetValue(core::RegFlagIsSet(p, "PV_RPMax") ? ui::vbChecked : ui::vbUnchecked);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace reports
