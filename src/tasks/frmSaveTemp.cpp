// The template-name window and the template's write.
#include "tasks/frmSaveTemp.h"

#include <string>

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "tasks/frmSafety.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// The size of Safety.template.
constexpr int kNameLength = 50;

// Replaces the template of that name in one transaction, so a failure keeps
// the old one.
void WriteTemplate(core::Program& p, const std::string& name, const std::string& details) {
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  // For a new name this matches nothing and only the insert has an effect. For an existing one it
  // makes room, so the name ends up with a single row.
  db.Execute("Delete * from Safety where Template = ?", {name});
  db.Execute("Insert into Safety (template, details) values (?, ?)", {name, details});
  db.CommitTrans();
}

}  // namespace

frmSaveTemp::frmSaveTemp(core::Program& p) : Form(p.Driver(), "frmSaveTemp"), p_(p) {
  SetCaption("Save New Template");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 5400, 2640);
  d(Picture1).Border(0).At(0, 0, 5400, 2640);
  d(Label1).In(Picture1).Caption("Enter name of template:").Clear().At(240, 240, 4800, 255);
  d(Text5).In(Picture1).Tip("Enter title of template.").At(240, 510, 4800, 315);
  Text5.SetMaxLength(kNameLength);
  d(Check1)
      .In(Picture1)
      .Caption("Use selected template name.")
      .Tip("Enable to overwrite the existing template.")
      .Back(ui::kWhite)  // on the white of the window's fading picture
      .At(240, 930, 4800, 285);
  d(Command3).In(Picture1).Caption("&Save").Tip("Save template.").At(2760, 1440, 1095, 375);
  d(Command2)
      .In(Picture1)
      .Caption("&Cancel")
      .Tip("Abort saving template.")
      .At(3945, 1440, 1095, 375);
  // Makes the Escape key act as a click on this button.
  Command2.SetCancel(true);

  Load = [this] { Form_Load(); };
  Check1.Click = [this] { Check1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  core::NameKeys(Text5);
  core::SelectOnFocus(Text5);
}

void frmSaveTemp::Form_Load() {
  core::Guard(p_, [&] { Picture1.SetPicture(core::FadePicture(p_)); });
}

void frmSaveTemp::Check1_Click() {
  core::Guard(p_, [&] {
    const frmSafety* safety = p_.IfLoaded<frmSafety>();
    // The pointer test is part of the flag, so the next line reads the list only when the safety
    // window is loaded. Without a tick the name box is emptied, including anything typed by hand.
    const bool use = Check1.Value() == ui::vbChecked && safety;
    Text5.SetText(use ? vb::UCase(vb::Trim(safety->List1.Text())) : "");
  });
}

void frmSaveTemp::Command3_Click() {
  static constexpr core::Failure kSaveFail{"PV129", "Update Failure", "Could not update database."};
  // A name of blanks only is ignored without a message, and the window stays open.
  if (vb::Trim(Text5.Text()).empty()) return;
  // The safety window supplies the text to store and is refreshed afterwards, so nothing is saved
  // without it.
  frmSafety* safety = p_.IfLoaded<frmSafety>();
  if (!safety) return;
  // Stored texts carry grave accents for apostrophes; both boxes show them.
  core::Guard(p_, [&] { Text5.SetText(vb::Replace(Text5.Text(), "'", "`")); });
  core::Guard(p_, [&] { safety->Text1.SetText(vb::Replace(safety->Text1.Text(), "'", "`")); });
  // Taken after the accents were replaced, so "welder's kit" is stored as "WELDER`S KIT".
  // UseTemplate and the delete in frmSafety look names up in the same trimmed capitals.
  const std::string name = vb::UCase(vb::Trim(Text5.Text()));
  const std::string details = vb::Trim(safety->Text1.Text());
  // If the write fails, this window stays open with the name still in place for another try.
  if (!core::Retry(p_, kSaveFail, [&] { WriteTemplate(p_, name, details); })) return;
  // This modal window has to go first, because TemplatesChanged puts the focus on the list of the
  // window beneath. After the unload only the local pointer to that window is used.
  core::Guard(p_, [&] { ui::Unload(*this); });
  safety->TemplatesChanged("Template successfully saved.");
}

void frmSaveTemp::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
