// The chart subsystem's hooks: the charts buttons of the main window and of
// the history viewer open the Performance Charts window through core's
// hook; the routine window takes its on-time percentage, its maturity badge
// and legend and the Routine Analyzer from here.
#include "charts/install.h"

#include <algorithm>

#include "charts/analyze_routine.h"
#include "charts/chart_state.h"
#include "charts/frmChartPerform.h"
#include "charts/frmCharts.h"
#include "charts/frmMaturity.h"
#include "charts/frmOpenAnalysis.h"
#include "charts/frmRoutineAnalyzer.h"
#include "core/chart_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/routine_links.h"
#include "core/settings.h"
#include "history/viewer_state.h"
#include "routines/hooks.h"

namespace charts {

void ShowPerformanceCharts(core::Program& p) {
  if (p.Visible<frmWOSplash>()) return;
  frmCharts& f = p.Form<frmCharts>();
  // May be null when the main window is not loaded. The sizing is then skipped and the window is
  // shown without an owner.
  frmMain* m = p.IfLoaded<frmMain>();
  if (m && p.Get<core::Settings>().AutoSizeForms)
    core::Guard(p, [&] { f.Move(f.Left(), f.Top(), m->Width() - 600, m->Height() - 600); });
  // Runs after the sizing above so that the minimum has the last word: a main window 7000 high
  // gives 6400, which is raised to 7600 here.
  core::Guard(p, [&] { f.SetHeight(std::max(f.Height(), 7600)); });
  core::Guard(p, [&] { f.Show(ui::vbModal, m); });
}

// The hooks are objects held by the program, and most of the functions stored in them capture it
// by reference, so they may run only while it exists.
void Install(core::Program& p) {
  p.Get<core::ChartWindowHooks>().showPerformanceCharts = [&p] { ShowPerformanceCharts(p); };

  routines::RoutineHooks& routine = p.Get<routines::RoutineHooks>();
  // The saved rule is read on each call and not when the hook is installed, so a change made in
  // the On-Time % Settings window counts from the next text on.
  routine.onTimeText = [&p](const std::string& routNum) {
    return AnalyzeRoutine(p, routNum, SavedOnTimeRule(p.Get<core::Settings>())).PercentText();
  };
  routine.maturityBadge = [](int level) { return MaturityBadge(level); };
  routine.showMaturityLegend = [&p](int top, int right) { ShowMaturityLegend(p, top, right); };
  p.Get<core::RoutineAnalyzerHooks>().showRoutineAnalyzer = [&p] { ShowRoutineAnalyzer(p); };
  p.Get<ChartHooks>().showOpenAnalysis = [&p](const jet::Where& projReq) {
    ShowOpenAnalysis(p, projReq);
  };
  p.Get<core::MainCommandHooks>().showItemAnalyzer = [&p](const std::string& type,
                                                          const std::string& item) {
    ShowItemAnalyzer(p, type, item, false);
  };
  // The same analyzer as for the main window's command above; only the last argument differs, true
  // here and false there.
  p.Get<history::ViewerHooks>().showItemAnalyzer = [&p](const std::string& type,
                                                        const std::string& item) {
    ShowItemAnalyzer(p, type, item, true);
  };
}

}  // namespace charts
