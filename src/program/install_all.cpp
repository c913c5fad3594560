// Each subsystem sets the hooks it fills, in the order of overview.md's
// Layout (core, queue, workorders, history, tasks, routines, generation,
// activity, approvals, calendar, charts, predictive, reports, admin): a
// subsystem that lands adds its Install at its place in this list.
#include "program/install_all.h"

#include "activity/install.h"
#include "admin/install.h"
#include "approvals/install.h"
#include "calendar/install.h"
#include "charts/install.h"
#include "core/install.h"
#include "generation/install.h"
#include "history/install.h"
#include "predictive/install.h"
#include "queue/install.h"
#include "reports/install.h"
#include "routines/install.h"
#include "tasks/install.h"
#include "workorders/install.h"

void InstallAll(core::Program& p) {
  core::Install(p);
  queue::Install(p);
  workorders::Install(p);
  history::Install(p);
  tasks::Install(p);
  routines::Install(p);
  generation::Install(p);
  activity::Install(p);
  approvals::Install(p);
  calendar::Install(p);
  charts::Install(p);
  predictive::Install(p);
  reports::Install(p);
  admin::Install(p);
}
