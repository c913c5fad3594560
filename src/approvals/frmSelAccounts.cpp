// The account picker: the host's employees (of the current site), those of
// the event list pre-selected.
#include "approvals/frmSelAccounts.h"

#include "approvals/admin_saves.h"
#include "approvals/frmMailNotify.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "vb/strings.h"

// Lets the user mark employees for one event list of the notification window. The caller puts the
// list's code into lblLoc and then shows the form; each activation reads the employees afresh and
// selects those already in that list. Saving copies the marked names back into the list and renews
// its count, but writes nothing to the database: that is left to the notification window's own
// save. Closing leaves the list as it was.
frmSelAccounts::frmSelAccounts(core::Program& p) : Form(p.Driver(), "frmSelAccounts"), p_(p) {
  core::DesignDialogFrame(*this, "Select Users", 4680, 6000);
  // clang-format off
  d(List1).At(120, 120, 4320, 4800);
  d(lblLoc).Hidden().At(0, 0, 300, 255);
  d(cmdYesSel).Caption("All").At(120, 5040, 780, 375);
  d(cmdNoSel).Caption("None").At(960, 5040, 780, 375);
  d(cmdSave).Caption("&Save").At(2160, 5040, 1095, 375);
  d(cmdClose).Caption("&Close").At(3345, 5040, 1095, 375);
  // clang-format on
  List1.SetMultiSelect(1);

  Activate = [this] { LoadAccountPicker(); };
  cmdYesSel.Click = [this] { SelectAll(true); };
  cmdNoSel.Click = [this] { SelectAll(false); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdClose.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmSelAccounts::LoadAccountPicker() {
  static constexpr core::Failure kFail{"KD227", "Retrieval Error",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kFail, [&] {
    // Emptied inside the retried body, so a repeated read does not list employees twice.
    List1.Clear();
    jet::Database db = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = core::OpenEmployees(p_, db);
    for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(vb::Trim(core::FieldText(rs.Value("EmpName"))));
  });
  // An account is listed in capitals, the host may store it otherwise.
  frmMailNotify* w = p_.IfLoaded<frmMailNotify>();
  // Without a loaded notification window, or with a code outside 1 to 6, nothing is pre-selected.
  if (ui::ListBox* listed = w ? w->ListOf(lblLoc.Caption()) : nullptr) {
    for (int i = 0; i < List1.ListCount(); ++i) {
      const std::string name = vb::UCase(vb::Trim(List1.List(i)));
      for (int j = 0; j < listed->ListCount(); ++j) {
        // Both sides are trimmed and capitalised, so a host name "Smith " matches the listed
        // "SMITH".
        if (vb::UCase(vb::Trim(listed->List(j))) != name) continue;
        core::Guard(p_, [&] { List1.SetSelected(i, true); });
        break;
      }
    }
  }
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmSelAccounts::SelectAll(bool selected) {
  approvals::SelectEvery(p_, List1, selected);
}

void frmSelAccounts::cmdSave_Click() {
  frmMailNotify* w = p_.IfLoaded<frmMailNotify>();
  ui::ListBox* listed = w ? w->ListOf(lblLoc.Caption()) : nullptr;
  ui::Label* count = w ? w->CountOf(lblLoc.Caption()) : nullptr;
  if (listed && count) {
    // The marked names replace the old content, so unmarking an employee removes the account from
    // the list.
    listed->Clear();
    for (int i = 0; i < List1.ListCount(); ++i) {
      if (List1.Selected(i)) listed->AddItem(vb::UCase(vb::Trim(List1.List(i))));
    }
    count->SetCaption(std::to_string(listed->ListCount()));
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}
