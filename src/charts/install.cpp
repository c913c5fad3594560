// The chart subsystem's hooks: the charts buttons of the main window and of
// the history viewer open the Performance Charts window through core's
// hook. Chart code 54 opens the workload performance analysis through
// ChartHooks::showOpenAnalysis, which that window's Install sets.
#include "charts/install.h"

#include <algorithm>

#include "charts/frmCharts.h"
#include "core/chart_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"

namespace charts {

void ShowPerformanceCharts(core::Program& p) {
  if (p.Visible<frmWOSplash>()) return;
  frmCharts& f = p.Form<frmCharts>();
  frmMain* m = p.IfLoaded<frmMain>();
  if (m && p.Get<core::Settings>().AutoSizeForms)
    core::Guard(p, [&] { f.Move(f.Left(), f.Top(), m->Width() - 600, m->Height() - 600); });
  core::Guard(p, [&] { f.SetHeight(std::max(f.Height(), 7600)); });
  core::Guard(p, [&] { f.Picture1.SetPicture(core::LogoPicture(p)); });
  core::Guard(p, [&] { f.Show(ui::vbModal, m); });
}

void Install(core::Program& p) {
  p.Get<core::ChartWindowHooks>().showPerformanceCharts = [&p] { ShowPerformanceCharts(p); };
}

}  // namespace charts
