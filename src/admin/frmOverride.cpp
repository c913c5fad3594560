// The override access window: moves between the two lists and the save.
#include "admin/frmOverride.h"

#include <string>

#include "admin/window_frame.h"
#include "approvals/approver_lists.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Lets the user shift account names between two list boxes and stores the right-hand one as the
// override list. ShowOverrideAccess fills both boxes before the modal show, and from then on the
// boxes themselves are the working state. Granting and revoking, by button, double click or key,
// both go through Move, which changes the boxes and the counts but not the database.
// Command16_Click alone writes, replacing the contents of OverrideListing with List2; closing
// through Command2 leaves the table as it was.
frmOverride::frmOverride(core::Program& p) : Form(p.Driver(), "frmOverride"), p_(p) {
  core::DesignDialogFrame(*this, "Override Access", 8400, 6600);
  // clang-format off
  ui::Design(Picture2).Border(0).At(0, 0, 8400, 720);
  ui::Design(Picture1).Border(0).At(120, 60, 2160, 600);
  ui::Design(Picture5).Border(0).At(6120, 60, 2160, 600);
  ui::Design(Picture3).Border(0).At(0, 720, 8400, 120);
  ui::Design(Picture4).Border(0).At(0, 6000, 8400, 120);
  ui::Design(Label1).Caption("User Listing:").Clear().At(120, 960, 3400, 255);
  ui::Design(List1).Tip("Users that do not have override access.").At(120, 1260, 3400, 4080);
  ui::Design(Label51).Caption("0").Tip("Displays the total number of users without override access.").Clear().At(120, 5400, 1200, 255);
  ui::Design(Command10).Caption(">").Tip("Grant user override access.").At(3720, 2400, 780, 375);
  ui::Design(Command21).Caption("<").Tip("Revoke user override access.").At(3720, 2940, 780, 375);
  ui::Design(Label2).Caption("Users with Override Access:").Clear().At(4700, 960, 3400, 255);
  ui::Design(List2).Tip("Users with override access.").At(4700, 1260, 3400, 4080);
  ui::Design(Label3).Caption("0").Tip("Displays the total number of users with override access.").Clear().At(4700, 5400, 1200, 255);
  ui::Design(Command16).Tip("Save override configuration.").At(6780, 5460, 600, 480);
  ui::Design(Command2).Tip("Close override menu.").At(7500, 5460, 600, 480);
  core::PictureButton(p_, Command16, "save");
  core::PictureButton(p_, Command2, "exit");
  // clang-format on

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Command10.Click = [this] { Command10_Click(); };
  List1.DblClick = [this] { Command10_Click(); };
  List1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyReturn) Command10_Click();
  };
  Command21.Click = [this] { Command21_Click(); };
  List2.DblClick = [this] { Command21_Click(); };
  List2.KeyDown = [this](int& key, int) {
    // Delete works as a revoke key here but has no counterpart in List1, where Return alone
    // grants.
    if (key == ui::vbKeyReturn || key == ui::vbKeyDelete) Command21_Click();
  };
  Command16.Click = [this] { Command16_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmOverride::Form_Load() {
  admin::ShowBanner(p_, *this, Picture2, Picture5);
  for (ui::PictureBox* box : {&Picture3, &Picture4})
    core::Guard(p_, [&] { box->SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    // At 1440 twips to the inch, 12 twips per pixel means 120 pixels per inch, the large-fonts
    // setting. The upper strip then loses the picture just given to it, so this has to follow the
    // loop; Picture4 keeps its own.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture3.SetPicture({});
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

// Selects the first row of each filled list so that the move buttons have a row to act on; an
// empty list is left without a selection. The counts are set here because the lists were filled
// before the window was shown.
void frmOverride::Form_Activate() {
  for (ui::ListBox* list : {&List1, &List2}) {
    core::Guard(p_, [&] {
      if (list->ListCount() > 0) list->SetListIndex(0);
    });
  }
  ShowOverrideCounts();
}

void frmOverride::ShowOverrideCounts() {
  Label51.SetCaption(std::to_string(List1.ListCount()));
  Label3.SetCaption(std::to_string(List2.ListCount()));
}

void frmOverride::Move(ui::ListBox& from, ui::ListBox& to) {
  const int current = from.ListIndex();
  // An index of -1 means that no row is selected. Blank rows stay where they are, so a move cannot
  // carry an empty name into the list that is saved.
  if (current < 0 || vb::Trim(from.List(current)).empty()) return;
  // Copy before removing: the text is read from the source by index, and after RemoveItem that
  // index would belong to the next row or to none.
  to.AddItem(from.List(current));
  from.RemoveItem(current);
  core::Guard(p_, [&] { from.SetFocus(); });
  core::Guard(p_, [&] {
    // Selects the row above the one that left, so the user can go on without choosing again: after
    // row 3 goes, row 2 is selected; after row 0 goes, the new row 0 is.
    if (from.ListCount() > 0) from.SetListIndex(current > 0 ? current - 1 : 0);
  });
  ShowOverrideCounts();
}

void frmOverride::Command10_Click() {
  Move(List1, List2);
}

void frmOverride::Command21_Click() {
  Move(List2, List1);
}

// The new list replaces the old one whole: a failure keeps the old rows.
void frmOverride::Command16_Click() {
  static constexpr core::Failure kSave{"PV267", "Update Failed", "Could not update database."};
  // Each run opens the database, starts its own transaction and begins with the delete, so a
  // repeated run ends with the same rows rather than doubled ones.
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    db.Execute("Delete * from OverrideListing");
    // An empty List2 is valid and leaves the table empty, which revokes access for everyone. Names
    // go in as parameters, so an apostrophe in one cannot break the statement.
    for (int i = 0; i < List2.ListCount(); ++i)
      db.Execute("Insert into OverrideListing (UserName) values (?)", {List2.List(i)});
    db.CommitTrans();
  });
  // After a failed save the window stays open with the moves still in the lists, and nothing is
  // logged.
  if (!saved) return;
  core::WriteHostLog(p_, "Updated list of Override accounts.");
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace admin {

void ShowOverrideAccess(core::Program& p) {
  const approvals::AccountLists lists = approvals::LoadOverrideLists(p);
  frmOverride& f = p.Form<frmOverride>();
  // Both lists are emptied first, since rows left from an earlier showing would otherwise appear a
  // second time.
  f.List1.Clear();
  f.List2.Clear();
  for (const std::string& name : lists.listed) f.List2.AddItem(name);
  for (const std::string& name : lists.candidates) f.List1.AddItem(name);
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  f.Show(ui::vbModal);
}

}  // namespace admin
