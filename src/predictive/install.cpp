/*
 * Connects the start-up and main window hooks to the dashboard and predictive windows, and lets
 * the save dialog read and refresh the predictive window's filter groups.
 */
#include "predictive/install.h"

#include "calendar/save_filter_group.h"
#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/startup.h"
#include "predictive/frmDashBoard.h"
#include "predictive/frmPredictive.h"

namespace predictive {

void Install(core::Program& p) {
  p.Get<core::StartUpHooks>().showDashboard = [&p] { ShowDashboard(p); };
  p.Get<core::MainCommandHooks>().showDashboard = [&p] { ShowDashboard(p); };
  p.Get<core::MainCommandHooks>().showPredictive = [&p] { ShowPredictive(p); };
  calendar::SaveFilterGroupHooks& save = p.Get<calendar::SaveFilterGroupHooks>();
  save.predictiveValues = [&p] {
    // The window is looked up at each call; when it is not loaded, a default row is returned.
    frmPredictive* f = p.IfLoaded<frmPredictive>();
    return f ? f->GroupValues() : calendar::PredFilterGroupRow{};
  };
  save.loadPredFilterGroups = [&p](const std::string& group) {
    if (frmPredictive* f = p.IfLoaded<frmPredictive>()) f->LoadPredFilterGroups(group);
  };
}

}  // namespace predictive
