/*
 * Connects the generation code to the rest of the program by storing callbacks in hook objects
 * that the Program holds, so that start-up, the main window and the routine windows can start it
 * without calling it directly. Install fills the hooks and has to run before one of them is
 * called. The callbacks keep a reference to the Program, which must therefore outlive them.
 */
#include "generation/install.h"

#include "core/failure.h"
#include "core/main_command_hooks.h"
#include "core/program.h"
#include "core/startup.h"
#include "generation/frmAddRoutineForecast.h"
#include "generation/frmBypassOrg.h"
#include "generation/frmGlobalStarts.h"
#include "generation/frmSetDays.h"
#include "generation/manual_post.h"
#include "generation/meter_recording.h"
#include "generation/run_scheduler.h"
#include "routines/frmAddRoutine.h"
#include "routines/hooks.h"

namespace generation {

namespace {

// The routine window's forecast button: the forecaster over that window,
// with its starting date, background and routine number.
void ShowForecast(core::Program& p, frmAddRoutine& routine) {
  core::Guard(p, [&] {
    // The fields are filled before Show, because a modal window returns control only once it is
    // closed.
    frmAddRoutineForecast& f = p.Form<frmAddRoutineForecast>();
    f.Text2.SetText(routine.Text2.Text());
    f.Picture2.SetPicture(routine.Picture2.GetPicture());
    f.txtRnum.SetText(routine.Text1.Text());
    f.Show(ui::vbModal);
  });
}

}  // namespace

void Install(core::Program& p) {
  p.Get<core::StartUpHooks>().runScheduler = [&p] { RunScheduler(p, 0); };
  p.Get<core::MainCommandHooks>().showSchedulerConfig = [&p] { ShowSchedulerConfig(p); };
  routines::RoutineHooks& r = p.Get<routines::RoutineHooks>();
  r.manualPost = [&p](ui::FlexGrid& flx1) { ManualPost(p, flx1); };
  r.showGlobalStarts = [&p] { ShowGlobalStarts(p); };
  r.showBypassViewer = [&p](const routines::BypassViewerOpening& opening) {
    ShowBypassViewer(p, opening);
  };
  r.showForecast = [&p](frmAddRoutine& routine) { ShowForecast(p, routine); };
  r.recordMeterReading = [&p](const std::string& meterType, const std::string& reading) {
    return RecordMeterReading(p, meterType, reading);
  };
}

}  // namespace generation
