// The approval access window: moves between the two lists and the save.
#include "approvals/frmAppUsers.h"

#include <string>

#include "approvals/admin_saves.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

frmAppUsers::frmAppUsers(core::Program& p) : Form(p.Driver(), "frmAppUsers"), p_(p) {
  SetCaption("Approval Access");
  SetBorderStyle(3);
  SetWidth(8400);
  SetHeight(6600);
  // clang-format off
  d(Picture1).Border(0).At(120, 120, 1500, 600);
  d(Picture5).Border(0).At(6780, 120, 1500, 600);
  d(Label4).Caption("Approvers have access to all features within the Approvals menu, even if the feature has been disabled on the main screen.").Clear().Wrap().At(1740, 120, 4900, 600);
  d(Label1).Caption("User Listing:").Clear().At(120, 840, 3400, 255);
  d(List1).At(120, 1140, 3400, 4200);
  d(Label51).Caption("0").Clear().At(120, 5400, 1200, 255);
  d(Command10).Caption(">").At(3720, 2400, 780, 375);
  d(Command21).Caption("<").At(3720, 2940, 780, 375);
  d(Label2).Caption("Users with Approval Access:").Clear().At(4700, 840, 3400, 255);
  d(List2).At(4700, 1140, 3400, 4200);
  d(Label3).Caption("0").Clear().At(4700, 5400, 1200, 255);
  d(Command16).Caption("&Save").At(5700, 5760, 1155, 375);
  d(Command2).Caption("&Close").At(6945, 5760, 1155, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  // The button, a double click and Return share one handler for each direction; in List2 the
  // Delete key removes as well.
  Command10.Click = [this] { Command10_Click(); };
  List1.DblClick = [this] { Command10_Click(); };
  List1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyReturn) Command10_Click();
  };
  Command21.Click = [this] { Command21_Click(); };
  List2.DblClick = [this] { Command21_Click(); };
  List2.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyReturn || key == ui::vbKeyDelete) Command21_Click();
  };
  Command16.Click = [this] { Command16_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmAppUsers::Form_Load() {
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
  for (ui::PictureBox* box : {&Picture1, &Picture5})
    core::Guard(p_, [&] { core::ShowLogoIn(p_, *box); });
  core::Guard(p_, [&] {
    // 12 twips per pixel is 120 dpi. The box is placed by its own width, so this follows the logo
    // step: at 1500 wide, its left edge becomes 8400 - 200 - 1500 = 6700.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture5.Move(Width() - 200 - Picture5.Width(), 360);
  });
}

void frmAppUsers::Form_Activate() {
  // ShowApprovalAccess fills the lists before it shows the window, so the first selection and the
  // counts can be set here. An empty list gets no selection.
  for (ui::ListBox* list : {&List1, &List2}) {
    core::Guard(p_, [&] {
      if (list->ListCount() > 0) list->SetListIndex(0);
    });
  }
  ShowCounts();
}

void frmAppUsers::ShowCounts() {
  Label51.SetCaption(std::to_string(List1.ListCount()));
  Label3.SetCaption(std::to_string(List2.ListCount()));
}

void frmAppUsers::Move(ui::ListBox& from, ui::ListBox& to) {
  const int current = from.ListIndex();
  if (current < 0) return;
  // The text is copied before the removal, since afterwards the index would point at the next
  // name. Nothing reaches the database until the save.
  to.AddItem(from.List(current));
  from.RemoveItem(current);
  core::Guard(p_, [&] {
    from.SetFocus();
    // The selection goes to the name above: after index 2 is moved, 1 is selected. After index 0
    // it stays at 0, and a list left empty selects nothing.
    if (from.ListCount() > 0) from.SetListIndex(current > 0 ? current - 1 : 0);
  });
  ShowCounts();
}

void frmAppUsers::Command10_Click() {
  Move(List1, List2);
}

void frmAppUsers::Command21_Click() {
  Move(List2, List1);
}

void frmAppUsers::Command16_Click() {
  static constexpr core::Failure kFail{"PV224", "Update Failed", "Could not update database."};
  if (!approvals::AdministratorAtTheAction(p_)) return;
  const bool saved = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // The table is replaced as a whole, with the delete and the inserts in one transaction, so a
    // failing insert does not leave a half-written list committed. An empty List2 clears the
    // table. Names are trimmed here because the candidates come as stored.
    db.BeginTrans();
    db.Execute("Delete from WOApprovers");
    for (int i = 0; i < List2.ListCount(); ++i)
      db.Execute("Insert into WOApprovers (UserName) values (?)", {vb::Trim(List2.List(i))});
    db.CommitTrans();
  });
  // Without a successful save the window stays open with its lists intact, and no log entry is
  // written.
  if (!saved) return;
  core::WriteHostLog(p_, "Updated list of Approvers.");
  core::Guard(p_, [&] { ui::Unload(*this); });
}
