// The Task Manager's export: every grid row, eleven columns, into a new
// workbook.
#include "core/grid_workbook.h"
#include "host/excel.h"
#include "tasks/frmTaskMgr.h"

void frmTaskMgr::cmdExport_Click() {
  core::ExportGridToWorkbook(
      p_, {Flx1, Picture1, Label3, Label4, 11, "A1:G1",
           [](host::excel::Application& app) {
             const std::string address = app.Columns(11).AddressLocal();  // "$K:$K"
             return address.substr(address.size() - 1);
           },
           {"PV312", "Object Creation Error", "Could not create an Excel object.",
            core::kReportNoLog}});
}
