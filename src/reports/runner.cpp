#include "reports/runner.h"

#include <string>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmRepDisplay.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/shared.h"
#include "history/viewer_details.h"
#include "history/viewer_state.h"
#include "reports/conventions.h"
#include "reports/frmReports.h"
#include "reports/run.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace reports {

namespace {

constexpr core::Failure kRetrieval{"PV163", "Retrieval Error",
                                   "Could not retrieve data from database."};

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
  core::Guard(p, [&] {
    viewer.List1.Clear();
    viewer.List1.AddItem(vb::UCase(vb::Trim(node->Text())));
    viewer.List1.AddItem(vb::Format(vb::Variant(vb::Now()), p.Flags.DateFmt + " HH:MM:SS AM/PM"));
  });
  core::Guard(p, [&] {
    viewer.List1.SetFontSize(vb::CDbl(vb::Variant(p.Get<core::Settings>().MemoFontSize)));
  });
  // 6. One attempt.
  p.Get<history::ViewerState>().HistViewMode = code;
  if (code >= 1 && code <= 3) {
    DropViewer(p);
    RunHistoryViewer(p, f, code);
    return;
  }
  BodyEnd end = BodyEnd::Stopped;
  ReportBodies::Body* body = p.Get<ReportBodies>().Of(code);
  if (body && body->IsSet()) {
    ReportRun run(p, code, viewer, [&] { ShowWait(p, f, false); });
    try {
      end = (*body)(run);
    } catch (...) {
      p.RecordError();
      ShowWait(p, f, false);
      DropViewer(p);
      core::ReportFailure(p, kRetrieval);
      return;
    }
  }
  // Ending the run.
  ShowWait(p, f, false);
  if (end == BodyEnd::Stopped || code == 700) {
    DropViewer(p);
    return;
  }
  core::Guard(p, [&] { viewer.List1.SetHorizontalExtent(6000); });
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
