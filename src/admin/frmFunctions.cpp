// The additional functions window.
#include "admin/frmFunctions.h"

#include <string>
#include <vector>

#include "admin/maintenance.h"
#include "admin/window_frame.h"
#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace {

// Puts a Yes/No question with No as the default button. The answer starts at 0, which is not
// vbYes, so nothing but a returned Yes lets the bulk change go ahead.
bool Confirmed(core::Program& p, const char* question) {
  int answer = 0;
  core::Guard(p, [&] {
    answer = p.Driver().MsgBox(question, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
                               "Warning!");
  });
  return answer == ui::vbYes;
}

}  // namespace

// Lays out the window and binds its buttons: three go through Switch with their own question and
// SQL, while the audit trail rebuild has a handler of its own.
frmFunctions::frmFunctions(core::Program& p) : Form(p.Driver(), "frmFunctions"), p_(p) {
  core::DesignDialogFrame(*this, "Additional Functions", 6000, 3855);
  admin::DesignHeader(6000, Picture2, Picture3, Picture1);
  // clang-format off
  ui::Design(Command1).Caption("Set ALL Routines to Project Requests").At(480, 960, 5040, 390);
  ui::Design(Command3).Caption("Set ALL Routines to non-Project Requests").At(480, 1440, 5040, 390);
  ui::Design(Command5).Caption("Move ALL open Project Requests to Work Orders").At(480, 1920, 5040, 390);
  ui::Design(Command4).Caption("Regenerate Audit Trails for ALL Open Work Orders").At(480, 2400, 5040, 390);
  ui::Design(Command2).Caption("Close").At(4320, 2940, 1200, 390);
  // clang-format on
  Load = [this] {
    core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
    for (ui::PictureBox* box : {&Picture3, &Picture1})
      core::Guard(p_, [&] { core::ShowLogoIn(p_, *box); });
  };
  Command1.Click = [this] {
    Switch("Are you sure you want to set the ALL ROUTINES as Project Requests?",
           "Update rTasks set RProj = '1'");
  };
  Command3.Click = [this] {
    Switch("Are you sure you want to set the ALL ROUTINES as non-Project Requests?",
           "Update rTasks set RProj = '0'");
  };
  Command5.Click = [this] {
    Switch("Are you sure you want to move ALL open Project Requests to Work Orders?",
           "Update OpenWO set NWOProj = '0' where NWOProj = '1'");
  };
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// The statement runs as given, with no parameters, so callers pass fixed SQL text. Without a Yes
// the database is not even opened.
void frmFunctions::Switch(const char* question, const char* sql) {
  if (!Confirmed(p_, question)) return;
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    core::Guard(p_, [&] { db.Execute(sql); });
  });
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Function execution complete.", ui::vbOKOnly | ui::vbInformation,
                       "Notification");
  });
}

// Each open order's history text rebuilt from its log rows (which the
// activity log does only while individual logging is on).
void frmFunctions::Command4_Click() {
  static constexpr core::Failure kRebuild{
      "PV397", "Retrieval Failure", "Could not regenerate audit trails for the following reason:"};
  if (!Confirmed(p_, "Are you sure you want to regenerate audit trails for all open work orders?"))
    return;
  // The hourglass goes up before the long run, and DoEvents lets the window repaint before the
  // loop takes over the thread.
  core::Guard(p_, [&] { p_.Driver().SetScreenMousePointer(ui::vbHourglass); });
  core::Guard(p_, [&] { p_.Driver().DoEvents(); });
  bool rebuilt = true;
  try {
    jet::Database db = p_.OpenData(core::kQTasks);
    // The order numbers are read into memory first and the recordset's scope ends before the
    // transaction starts, so the rebuild does not write while a cursor is open on OpenWO.
    std::vector<std::string> orders;
    {
      jet::Recordset rs = db.OpenRecordset("Select WONum from OpenWO");
      for (; !rs.Eof(); rs.MoveNext()) orders.push_back(core::FieldText(rs.Value(0)));
    }
    core::ActivityHooks& activity = p_.Get<core::ActivityHooks>();
    // One transaction spans all orders. If the fifth of ten throws, control jumps to the catch
    // block and CommitTrans is never reached.
    db.BeginTrans();
    for (const std::string& woNum : orders) activity.buildAuditTrail(db, woNum, 0);
    db.CommitTrans();
  } catch (...) {
    // The error is recorded while the exception is still being handled; the message waits until
    // the pointer is back to normal.
    p_.RecordError();
    rebuilt = false;
  }
  // Runs on success and on failure alike, since the catch block falls through to here. Returning
  // from inside it would leave the hourglass on.
  core::Guard(p_, [&] { p_.Driver().SetScreenMousePointer(ui::vbDefault); });
  if (!rebuilt) {
    core::ReportFailure(p_, kRebuild);
    return;
  }
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("This function has been successfully completed.",
                       ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

namespace admin {

void ShowFunctions(core::Program& p) {
  p.Form<frmFunctions>().Show(ui::vbModal);
}

}  // namespace admin
