// The work-list selection and the user's own list at start-up. Private lists
// are seen by their owner, administrators and approvers only.
#include "calendar/frmWorkList.h"

#include "calendar/balance.h"
#include "calendar/worklist_windows.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/worklist_view.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

bool Approver(core::Program& p) {
  return core::GuardIf(p, [&] { return core::IsApprover(p); });
}

// The main list's grid focused on its first row.
void FocusQueue(core::Program& p, frmMain& m) {
  Step(p, [&] { m.MF1.SetFocus(); });
  // Row 0 holds the headers, so the first order is in row 1. Row and column set the starting cell,
  // and ColSel then stretches the highlight from column 0 to column 3, which is why it comes last.
  Step(p, [&] { m.MF1.SetRow(1); });
  Step(p, [&] { m.MF1.SetCol(0); });
  Step(p, [&] { m.MF1.SetColSel(3); });
}

}  // namespace

namespace calendar {

// Takes the alphabetically first list owned by the signed-in account, whatever its scope: an owner
// of NIGHT and DAY gets DAY. The result is empty when the account owns none.
std::string GetUserWorkList(core::Program& p) {
  std::string name;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("SELECT TOP 1 WL_Name FROM WorkList WHERE Owner = ? ORDER BY WL_Name ASC",
                         {p.UserInfo.AcctID});
    if (!rs.Eof()) name = vb::Trim(core::FieldText(rs.Value("WL_Name")));
  });
  return name;
}

// The two edit buttons are shown or hidden before Show, because a modal Show returns only when the
// window has closed.
void ShowWorkListSelection(core::Program& p, bool editButtons) {
  frmWorkList& w = p.Form<frmWorkList>();
  Step(p, [&] { w.Command1.SetVisible(editButtons); });
  Step(p, [&] { w.Command4.SetVisible(editButtons); });
  Step(p, [&] { w.Show(ui::vbModal); });
}

// Administrators pass without the approver lookup. Approvers pass only while the WorkListApprovers
// setting is on, and with it off the lookup is not made.
bool MayEditWorkLists(core::Program& p) {
  return core::IsAdministrator(p) || (p.Get<core::Settings>().WorkListApprovers && Approver(p));
}

}  // namespace calendar

frmWorkList::frmWorkList(core::Program& p) : Form(p.Driver(), "frmWorkList"), p_(p) {
  SetCaption("Work List Selection");
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 5600, 2700);
  // clang-format off
  // The fade strip runs along the top, above the first caption.
  d(Picture5).Border(0).At(0, 0, 5600, 360);
  d(Label1).Caption("Select a Work List:").At(240, 420, 3000, 255);
  d(Combo2).Style(2).At(240, 720, 5000, 315);
  d(Command3).Caption("Show List").At(240, 1500, 900, 600);
  d(Command2).Caption("Show All").At(1200, 1500, 900, 600);
  d(Command1).Caption("Manage").At(2160, 1500, 900, 600);
  d(Command4).Caption("Associate").At(3120, 1500, 900, 600);
  d(Command15).Caption("Close").At(4320, 1500, 900, 600);
  // clang-format on
  Load = [this] { Form_Load(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command15.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

void frmWorkList::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  frmMain* m = p.IfLoaded<frmMain>();
  if (m) Step(p, [&] { Picture5.SetPicture(m->picFade.GetPicture()); });
  const bool regular = !core::IsAdministrator(p) && !Approver(p);
  // Show All is disabled only when three things hold together: the user is neither administrator
  // nor approver, WorkListNoClear is on, and WorkListAtStart is on. If one of them is missing, the
  // button stays usable.
  Step(p, [&] { Command2.SetEnabled(!(regular && s.WorkListNoClear && s.WorkListAtStart)); });
  LoadVisibleWorkLists();
  // A visible Picture27 means the main window is showing a work list, and its label is then
  // preselected here. This has to follow LoadVisibleWorkLists, since the name is looked up among
  // the loaded entries.
  if (m && m->Picture27.Visible()) {
    Step(p, [&] { Combo2.SetListIndex(Combo2.FindExact(m->lblWorkList.Caption())); });
  }
}

void frmWorkList::LoadVisibleWorkLists() {
  core::Program& p = p_;
  Step(p, [&] { Combo2.Clear(); });
  const bool all = p.UserInfo.AccessLevel == "2" || Approver(p);
  const std::string me = vb::Trim(p.UserInfo.AcctID);
  Step(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT WL_Name, Scope, Owner FROM WorkList");
    for (; !rs.Eof(); rs.MoveNext()) {
      // The leading "0" gives Val a digit to read when Scope is blank: "" becomes "0" and counts
      // as public, while "1" becomes "01" and counts as private.
      const bool isPrivate = vb::Val("0" + vb::Trim(core::FieldText(rs.Value("Scope")))) != 0;
      // Both sides are trimmed before the comparison, so padding in the stored owner does not hide
      // a user's own list. Public lists pass for everyone.
      if (!all && isPrivate && vb::Trim(core::FieldText(rs.Value("Owner"))) != me) continue;
      Combo2.AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value("WL_Name")))));
    }
  });
}

// Puts the chosen name on the main window and then reloads the queue. The reload hook takes no
// argument, so the label and the work-list view must be in place before it is called.
void frmWorkList::Command3_Click() {
  core::Program& p = p_;
  if (vb::Trim(Combo2.Text()).empty()) {
    Step(p, [&] { Combo2.SetFocus(); });
    return;
  }
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.lblWorkList.SetCaption(Combo2.Text()); });
  core::ShowWorkListView(p, m);
  Step(p, [&] { p.Driver().DoEvents(); });
  Step(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  // This window is modal and would keep the focus from the main window, so it is unloaded before
  // FocusQueue moves to the grid.
  Step(p, [&] { ui::Unload(*this); });
  FocusQueue(p, m);
}

// The reverse of Command3_Click: the work-list view is hidden first and the queue loaded
// afterwards, so that the load meets a main window without a chosen list. No selection in the
// combo is needed.
void frmWorkList::Command2_Click() {
  core::Program& p = p_;
  frmMain& m = p.Form<frmMain>();
  core::HideWorkListView(p, m);
  Step(p, [&] { SetMousePointer(ui::vbHourglass); });
  Step(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  Step(p, [&] { SetMousePointer(ui::vbDefault); });
  Step(p, [&] { ui::Unload(*this); });
  FocusQueue(p, m);
}

void frmWorkList::Command1_Click() {
  // Hands the selection to the management window, whose LoadWorkListNames looks this name up to
  // preselect it. An empty choice is allowed and also replaces the earlier value.
  p_.Get<calendar::WorkListState>().CurWorkList = vb::Trim(Combo2.Text());
  Step(p_, [&] { ui::Unload(*this); });
  calendar::ShowWorkListMgmt(p_);
}

void frmWorkList::Command4_Click() {
  // The name is copied before the unload because it is still needed for the associations window
  // afterwards. The last argument is false here, while the management window passes true.
  const std::string list = Combo2.Text();
  if (vb::Trim(list).empty()) return;
  Step(p_, [&] { ui::Unload(*this); });
  calendar::ShowAssociations(p_, list, false);
}
