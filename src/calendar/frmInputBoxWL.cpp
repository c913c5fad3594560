/*
 * Collects a name, a public or private scope and, for a private list, an owner, and stores them as
 * one WorkList row. The option buttons switch the owner list on and off, and loading the window
 * fills that list from the user database. Creating checks the input, brings the name to its stored
 * form, inserts the row and leaves the name in WorkListState before the window closes. Cancelling
 * closes the window and leaves that state alone.
 */
#include "calendar/frmInputBoxWL.h"

#include "calendar/balance.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

}  // namespace

frmInputBoxWL::frmInputBoxWL(core::Program& p) : Form(p.Driver(), "frmInputBoxWL"), p_(p) {
  SetCaption("New Work List");
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 5200, 3200);
  // clang-format off
  // The fade strip runs along the top, above the first caption.
  d(Picture9).Border(0).At(0, 0, 5200, 240);
  d(Label1).Caption("Enter the name of the work list:").At(240, 300, 4000, 255);
  d(Text2).At(240, 600, 4600, 315);
  d(Option1).Caption("Public").At(240, 1080, 1500, 255);
  d(Option2).Caption("Private").At(1860, 1080, 1500, 255);
  d(Label2).Caption("Work List Owner:").At(240, 1500, 2000, 255);
  d(Combo1).Style(2).At(240, 1800, 4600, 315);
  d(Command2).Caption("Create").At(2400, 2340, 1200, 375);
  d(Command1).Caption("Cancel").At(3660, 2340, 1200, 375);
  // clang-format on
  Text2.SetMaxLength(50);
  // Option1.Click is not attached yet, so the state that goes with a public list, a disabled owner
  // combo, is set by hand on the next line.
  Option1.SetValue(true);
  Combo1.SetEnabled(false);
  Command1.SetCancel(true);
  Load = [this] { Form_Load(); };
  Option1.Click = [this] {
    Step(p_, [&] { Combo1.SetEnabled(false); });
    // Goes back to the blank entry added by LoadOwnerNames, so an owner picked earlier does not
    // stay on show for a public list.
    Step(p_, [&] { Combo1.SetListIndex(Combo1.FindExact(" ")); });
  };
  Option2.Click = [this] { Step(p_, [&] { Combo1.SetEnabled(true); }); };
  Command2.Click = [this] { Command2_Click(); };
  Command1.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

void frmInputBoxWL::Form_Load() {
  if (frmMain* m = p_.IfLoaded<frmMain>()) {
    Step(p_, [&] { Picture9.SetPicture(m->picFade.GetPicture()); });
  }
  LoadOwnerNames();
}

void frmInputBoxWL::LoadOwnerNames() {
  core::Program& p = p_;
  Step(p, [&] { Combo1.Clear(); });
  // The blank entry stands for no owner: Command2_Click trims it to empty and refuses it for a
  // private list.
  Step(p, [&] { Combo1.AddItem(" "); });
  Step(p, [&] {
    // Without a site folder every name in EMPS is offered. With one, usites narrows the names to
    // employees of the current site whose role is not -1.
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs =
        vb::Trim(p.Paths.SiteFolder).empty()
            ? db.OpenRecordset("SELECT empName FROM EMPS")
            : db.OpenRecordset(
                  "SELECT empName FROM EMPS, usites WHERE EMPS.EmpNo = usites.EmpNo AND "
                  "usites.SiteID = ? AND usites.Role <> -1",
                  {p.CurSiteID});
    for (; !rs.Eof(); rs.MoveNext())
      Combo1.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("empName")))));
  });
}

void frmInputBoxWL::Command2_Click() {
  static constexpr core::Failure kCreate{"PV370", "Update Failed", "Could not update database."};
  core::Program& p = p_;
  // A name of blanks counts as missing; the focus goes to the field at fault and the window stays
  // open.
  if (vb::Trim(Text2.Text()).empty()) {
    Step(p, [&] { Text2.SetFocus(); });
    return;
  }
  const bool isPrivate = Option2.Value();
  if (isPrivate && vb::Trim(Combo1.Text()).empty()) {
    Step(p, [&] { Combo1.SetFocus(); });
    return;
  }
  // Normalized once, so the duplicate check and the insert use the same form: "joe's list" becomes
  // "JOE`S LIST".
  const std::string name = vb::Replace(vb::UCase(vb::Trim(Text2.Text())), "'", "`");
  const std::string owner = isPrivate ? core::GetEmpNo(p, vb::Trim(Combo1.Text())) : "";
  bool duplicate = false;
  const bool saved = core::Retry(p, kCreate, [&] {
    // Reset for each attempt, so a repeated run does not keep an earlier answer.
    duplicate = false;
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    jet::Recordset rs = db.OpenRecordset("SELECT WL_Name FROM WorkList WHERE WL_Name = ?", {name});
    if (!rs.Eof()) {
      // A duplicate is an ordinary result, not a failure: the body returns normally and the flag
      // carries the outcome to the message below.
      duplicate = true;
      rs.Close();
      db.Rollback();
      return;
    }
    rs.Close();
    if (isPrivate) {
      // Scope '1' is a private list and carries the owner's employee number; a public one has '0'
      // and leaves Owner out.
      db.Execute("INSERT INTO WorkList (WL_Name, Scope, Owner) VALUES (?, '1', ?)", {name, owner});
    } else {
      db.Execute("INSERT INTO WorkList (WL_Name, Scope) VALUES (?, '0')", {name});
    }
    db.CommitTrans();
  });
  if (!saved) return;
  if (duplicate) {
    Step(p, [&] {
      p.Driver().MsgBox("This work list already exists!", ui::vbOKOnly | ui::vbCritical,
                        "Duplicate");
    });
    return;
  }
  // Set only after the commit, so a failed or duplicate name never becomes the mark.
  p.Get<calendar::WorkListState>().WorkListMark = name;
  Step(p, [&] { ui::Unload(*this); });
}
