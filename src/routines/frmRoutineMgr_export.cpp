// The Routine Manager's export: every grid row and all nineteen columns
// (hidden category columns too) into a new workbook.
#include "core/grid_workbook.h"
#include "routines/frmRoutineMgr.h"
#include "routines/routine_list.h"

void frmRoutineMgr::cmdExport_Click() {
  core::ExportGridToWorkbook(
      p_, {Flx1, Picture1, Label3, Label4, routines::kRoutineCols, "A1:Q1",
           [](host::excel::Application&) { return std::string("S"); },
           {"PV311", "Object Creation Error", "Could not create an Excel object.",
            core::kReportNoLog}});
}
