// The lookup window and the rename window.
#include "admin/frmLookup.h"

#include <string>

#include "admin/lookup_editors.h"
#include "admin/window_frame.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/rights.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::Design;

// Looks the kind up afresh from Pickers::LookupType at each call, so both windows work on the list
// the caller chose. The result can be null, and each caller tests it.
const admin::LookupKind* Kind(core::Program& p) {
  return admin::FindLookupKind(p.Get<core::Pickers>().LookupType);
}

// Runs the kind's editor in `mode`.
void RunEditor(core::Program& p, const admin::LookupKind& kind, int mode) {
  // The type codes exclude one another, so at most one of these comparisons matches. Routine
  // categories are recognised by the kind's flag instead of by a type code, and a kind that
  // matches nothing here is left unedited.
  const std::string_view t = kind.type;
  if (t == "TY") admin::EditTaskTypes(p, mode);
  if (t == "PJ") admin::EditProjects(p, mode);
  if (t == "CC") admin::EditCostCenters(p, mode);
  if (t == "UM") admin::EditUnits(p, mode);
  if (t == "MX") admin::EditMeterTypes(p, mode);
  if (kind.category) admin::EditRoutCategories(p, mode);
}

}  // namespace

// Builds the list and the hidden entry panel on top of it, then binds the events. Double click and
// Enter in the grid both pick, and Enter in the text box saves like the button.
frmLookup::frmLookup(core::Program& p) : Form(p.Driver(), "frmLookup"), p_(p) {
  core::DesignDialogFrame(*this, "Lookup Table", 9360, 6900);
  // clang-format off
  Design(Picture5).Border(0).At(0, 0, 9360, 720);
  Design(Picture1).Border(0).At(7080, 60, 2160, 600);
  Design(MSFlexGrid1).At(120, 840, 9060, 4560);
  Design(Label20).Caption("0").Clear().Tip("Record count.").At(120, 5520, 1440, 255);
  Design(Command14).Caption("ADD").Tip("Click to ADD a new entry to the lookup table.").At(120, 5880, 1200, 480);
  Design(Command13).Caption("DELETE").Tip("Click to DELETE a new entry to the lookup table.").At(1440, 5880, 1200, 480);
  Design(Command59).Caption("RENAME").Hidden().Tip("Click to RENAME the selected entry.").At(2760, 5880, 1200, 480);
  Design(Command1).Caption("CLOSE").Tip("Click to close.").At(7980, 5880, 1200, 480);
  Design(Picture2).Hidden().At(1200, 1800, 6960, 2160);
  Design(Label1).In(Picture2).Caption("Add Lookup Value").Bold().Clear().At(120, 120, 6600, 255);
  Design(Label2).In(Picture2).Caption("Enter New Value:").Clear().At(120, 600, 6600, 255);
  Design(Text1).In(Picture2).Tip("Enter new lookup value.").At(120, 900, 6600, 315);
  Design(Command16).In(Picture2).Caption("SAVE").Tip("Click to SAVE entry to the lookup table.").At(4320, 1440, 1200, 480);
  Design(Command5).In(Picture2).Caption("CLOSE").Tip("Click to close the lookup addition window.").At(5640, 1440, 1200, 480);
  // clang-format on
  MSFlexGrid1.SetFixedRows(1);
  MSFlexGrid1.SetFixedCols(0);
  MSFlexGrid1.SetDataSource(&Data1);
  Data1.SetVisible(false);
  Data1.SetReadOnly(true);
  Command1.SetCancel(true);
  core::SelectOnFocus(Text1);
  core::NameKeys(Text1);
  core::OnEnter(Text1, [this] { Command16_Click(); });
  MSFlexGrid1.DblClick = [this] { Pick(); };
  MSFlexGrid1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyReturn) {
      Pick();
    } else if (key == ui::vbKeyDelete && Command13.Enabled()) {
      Command13_Click();
    }
  };
  Command14.Click = [this] { Command14_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command59.Click = [this] { Command59_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
}

void frmLookup::Form_Load() {
  // One right covers adding, deleting and renaming. A user without it can still browse and pick
  // values.
  const bool allowed = core::HasRight(p_, 14);
  for (ui::CommandButton* b : {&Command14, &Command13, &Command59}) b->SetEnabled(allowed);
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  // The title is placed before its logo is drawn, so that with large fonts
  // it is cut to end inside the banner instead of over the grid.
  core::Guard(p_, [&] {
    // There are 1440 twips to the inch, so 12 per pixel means 120 dpi. At the usual 96 dpi the
    // value is 15 and the title stays where the constructor put it.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture1.Move(5360, 380);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

void frmLookup::Form_Activate() {
  ShowCount();
  const std::string& type = p_.Get<core::Pickers>().LookupType;
  // The rename button is designed hidden and appears for these two types alone, the same two that
  // frmRename's OK handler accepts.
  if (type == "PJ" || type == "TY") Command59.SetVisible(true);
}

std::string frmLookup::CurrentValue() const {
  const long row = MSFlexGrid1.Row();
  // With one fixed row, row 0 is the heading and gives an empty string, which the delete and
  // rename handlers take as nothing selected.
  if (row < MSFlexGrid1.FixedRows() || MSFlexGrid1.Cols() < 1) return {};
  return MSFlexGrid1.TextMatrix(row, 0);
}

void frmLookup::ShowCount() {
  core::Guard(p_, [&] {
    Label20.SetCaption(std::to_string(MSFlexGrid1.Rows() - MSFlexGrid1.FixedRows()));
  });
}

// Undoes what Command14_Click did to the buttons, and gives Esc back to the window's CLOSE button
// after it served the panel's.
void frmLookup::EnableList() {
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&MSFlexGrid1, &Command1, &Command13, &Command14})
    c->SetEnabled(true);
  Command1.SetCancel(true);
}

void frmLookup::Pick() {
  if (MSFlexGrid1.Row() < MSFlexGrid1.FixedRows()) return;
  core::Guard(p_, [&] {
    MSFlexGrid1.SetCol(0);
    // The value is stored before the window unloads, because the modal Show in ShowLookup returns
    // to the caller once the window is gone.
    p_.Get<core::Pickers>().LookupPick = MSFlexGrid1.TextMatrix(MSFlexGrid1.Row(), 0);
    ui::Unload(*this);
  });
}

void frmLookup::Command14_Click() {
  Text1.SetText("");
  // While a value is being typed, the list behind the panel is locked, so the window cannot be
  // closed or another row picked. Esc now closes the panel instead of the window.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&MSFlexGrid1, &Command1, &Command13, &Command14})
    c->SetEnabled(false);
  Command5.SetCancel(true);
  Picture2.SetVisible(true);
  core::Guard(p_, [&] { Text1.SetFocus(); });
}

void frmLookup::Command16_Click() {
  // A blank or all-space entry is not saved; the cursor goes back to the box and the panel stays
  // open.
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  // A pasted apostrophe is stored as the grave accent typed text would
  // have had.
  Text1.SetText(vb::Replace(Text1.Text(), "'", "`"));
  if (const admin::LookupKind* kind = Kind(p_)) RunEditor(p_, *kind, kind->addMode);
  EnableList();
  ShowCount();
}

void frmLookup::Command5_Click() {
  EnableList();
  Picture2.SetVisible(false);
}

void frmLookup::Command13_Click() {
  // Taken from the current row before asking, so that the question names the value. The heading
  // row or a blank cell ends here without a question.
  const std::string value = CurrentValue();
  if (vb::Trim(value).empty()) return;
  const int answer = p_.Driver().MsgBox(
      "Are you sure you want to delete " + vb::UCase(value) + " from the lookup?",
      ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, "Confirmation");
  if (answer == ui::vbYes) {
    // Add and delete share the kind's editor and differ only in the mode number, which comes from
    // the kind itself.
    if (const admin::LookupKind* kind = Kind(p_)) RunEditor(p_, *kind, kind->deleteMode);
  }
  ShowCount();
}

void frmLookup::Command59_Click() {
  const std::string value = vb::Trim(CurrentValue());
  if (value.empty()) return;
  frmRename& r = p_.Form<frmRename>();
  // The limit ShowLookup set for new values carries over to renamed ones. Limit and caption must
  // be set before Show, because the rename window's Activate copies the caption into its text box.
  r.Text1.SetMaxLength(Text1.MaxLength());
  r.Label3.SetCaption(vb::UCase(value));
  core::Guard(p_, [&] { r.Show(ui::vbModal, this); });
  core::Guard(p_, [&] { MSFlexGrid1.SetFocus(); });
}

// --- frmRename ---

frmRename::frmRename(core::Program& p) : Form(p.Driver(), "frmRename"), p_(p) {
  core::DesignDialogFrame(*this, "Rename Value", 6240, 2520);
  // clang-format off
  Design(Picture1).Border(0).At(0, 0, 6240, 2520);
  Design(Label2).In(Picture1).Caption("Current Value:").Clear().At(240, 240, 1560, 255);
  Design(Label3).In(Picture1).Caption("-").Bold().Clear().At(1920, 240, 4080, 255);
  Design(Label1).In(Picture1).Caption("Enter New Value:").Clear().At(240, 720, 1560, 255);
  Design(Text1).In(Picture1).At(1920, 660, 4080, 315);
  Design(Command3).In(Picture1).Caption("OK").At(3600, 1440, 1080, 480);
  Design(Command1).In(Picture1).Caption("CANCEL").At(4920, 1440, 1080, 480);
  // clang-format on
  Command1.SetCancel(true);
  core::NameKeys(Text1);
  Command3.Click = [this] { Command3_Click(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Load = [this] { core::Guard(p_, [&] { Picture1.SetPicture(core::FadePicture(p_)); }); };
  Activate = [this] {
    // The old name is offered fully selected, so typing replaces it and an arrow key keeps it for
    // a small correction.
    Text1.SetText(Label3.Caption());
    core::Guard(p_, [&] { Text1.SetFocus(); });
    Text1.SetSelStart(0);
    Text1.SetSelLength(static_cast<int>(vb::Len(Text1.Text())));
  };
}

void frmRename::Command3_Click() {
  // Shows the reason and, if asked, puts the cursor back in the box. The window stays open, so the
  // user can try again or cancel.
  auto refuse = [&](const char* prompt, const char* title, bool focus) {
    core::Guard(p_, [&] { p_.Driver().MsgBox(prompt, ui::vbCritical, title); });
    if (focus) core::Guard(p_, [&] { Text1.SetFocus(); });
  };
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  const admin::LookupKind* kind = Kind(p_);
  if (!kind || (kind->type != "PJ" && kind->type != "TY")) return;
  // New names are trimmed and put in capitals, so " north wing " becomes "NORTH WING". The old
  // name already came in capitals from Command59_Click.
  const std::string to = vb::UCase(vb::Trim(Text1.Text()));
  const std::string from = Label3.Caption();
  const bool project = kind->type == "PJ";
  // Only the task type PROJECT is protected; a project that happens to have this name may be
  // renamed. The focus is not moved, as no other text would help.
  if (!project && vb::UCase(vb::Trim(from)) == "PROJECT")
    return refuse("You cannot rename the PROJECT task type.", "Invalid Selection", false);
  // Renamed is the only result that reaches the code below. Exists and Failed both leave the
  // window open, and the grid keeps the old name.
  switch (admin::RenameLookupValue(p_, *kind, from, to)) {
    case admin::RenameResult::Exists:
      return refuse(project ? "This project already exists. You must enter a unique value."
                            : "This task type already exists. You must enter a unique value.",
                    "Invalid Value", true);
    case admin::RenameResult::Failed:
      return;
    case admin::RenameResult::Renamed:
      break;
  }
  // Only the shown cell is changed, without a refresh, so the row keeps its place and stays
  // current. The lookup window is looked up and not created if it is not loaded.
  if (frmLookup* f = p_.IfLoaded<frmLookup>()) {
    core::Guard(p_, [&] { f->MSFlexGrid1.SetTextMatrix(f->MSFlexGrid1.Row(), 0, to); });
  }
  // Shown whatever QuietMode says: a rename reaches many tables.
  core::Guard(p_, [&] {
    p_.Driver().MsgBox(project ? "Project has been successfully renamed."
                               : "Task Type has been successfully renamed.",
                       ui::vbInformation, "Success");
  });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace admin {

// The caller sets Pickers::LookupType first and finds a picked value in Pickers::LookupPick
// afterwards. All list settings are made before the modal Show, which holds control until the
// window closes.
void ShowLookup(core::Program& p) {
  const LookupKind* kind = FindLookupKind(p.Get<core::Pickers>().LookupType);
  if (!kind) return;
  frmLookup& f = p.Form<frmLookup>();
  // The kind's flag decides both the folder here and the file name below, and the two must agree:
  // equipment lists pair EquipDLOC with kEquipDb, the others DataFolder with kQTasks.
  const std::string folder = kind->equipmentFile ? p.EquipDLOC : p.DataFolder;
  f.Data1.SetConnect("MS Access;PWD=" + p.DbPassword());
  f.Data1.SetDatabaseName(
      core::JoinPath(folder, kind->equipmentFile ? core::kEquipDb : core::kQTasks));
  f.Data1.SetRecordSource(kind->source);
  f.Label2.SetCaption(LookupEntryCaption(p, *kind));
  f.Text1.SetMaxLength(kind->length);
  core::Guard(p, [&] { f.Data1.Refresh(); });
  core::Guard(p, [&] { f.MSFlexGrid1.SetColWidth(0, 8500); });
  f.Show(ui::vbModal);
}

}  // namespace admin
