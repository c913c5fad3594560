// The report subsystem's hooks: the reports commands of the main and zoom
// windows open the catalogue, the report viewer prints through the
// text-report template, the history viewer's closed-order report takes the
// catalogue's selected title, and the e-mail window asks whether the
// catalogue shows. The report bodies are registered by their families
// (run.h); until then a code's hook is unset and its run ends as stopped.
#include "reports/install.h"

#include "approvals/hooks.h"
#include "core/frmRepDisplay.h"
#include "core/main_command_hooks.h"
#include "core/pickers.h"
#include "core/program.h"
#include "history/viewer_state.h"
#include "predictive/hooks.h"
#include "reports/accountability.h"
#include "reports/activity_by_user.h"
#include "reports/activity_log_totals.h"
#include "reports/activity_matrices.h"
#include "reports/activity_workbook.h"
#include "reports/cost_reports.h"
#include "reports/custom_reports.h"
#include "reports/downtime_reports.h"
#include "reports/failure_modes.h"
#include "reports/frmReports.h"
#include "reports/frmSchema.h"
#include "reports/frmSelInput.h"
#include "reports/history_reports.h"
#include "reports/routine_reports.h"
#include "reports/runner.h"
#include "reports/schedules.h"
#include "reports/task_reports.h"
#include "reports/text_print.h"

namespace reports {

void Install(core::Program& p) {
  p.Get<core::MainCommandHooks>().showReports = [&p] { ShowReports(p); };
  p.Get<core::ReportViewerHooks>().printReport = [&p](frmRepDisplay& v) { PrintTextReport(p, v); };
  p.Get<history::ViewerHooks>().selectedReportTitle = [&p]() -> std::string {
    const frmReports* f = p.IfLoaded<frmReports>();
    if (!f) return "";
    const ui::NodePtr node = f->TV1.SelectedItem();
    return node ? node->Text() : "";
  };
  p.Get<approvals::EMailHooks>().reportsVisible = [&p] { return p.Visible<frmReports>(); };
  // Custom reports: the list, the free-value dialog and the field list.
  p.Get<ReportsWindowHooks>().showCustomReports = [&p](frmReports& f) { ShowCustomReports(p, f); };
  p.Get<core::PickerHooks>().showInputDialog = [&p] { ShowInputDialog(p); };
  p.Get<predictive::DashboardHooks>().showSchema = [&p] { ShowSchema(p); };
  InstallHistoryReports(p);
  InstallDowntimeReports(p);
  InstallCostReports(p);
  InstallActivityMatrices(p);
  InstallActivityByUser(p);
  InstallActivityLogTotals(p);
  InstallFailureModes(p);
  InstallRoutineReports(p);
  InstallTaskReports(p);
  InstallSchedules(p);
  InstallAccountability(p);
  InstallActivityWorkbook(p);
}

}  // namespace reports
