// The preference variables editor and its entry window.
#include "reports/frmPreferences.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// A typed name or value as stored: trimmed, in capitals, apostrophes as
// grave accents.
std::string Stored(const std::string& typed) {
  // "don't " is stored as DON`T. Lookups by name have to use this same form, or they miss the
  // record.
  return vb::Replace(vb::UCase(vb::Trim(typed)), "'", "`");
}

// Turns grave accents back into apostrophes and a null into an empty text. The capitals stay, as
// the typed case is not stored.
std::string Shown(const vb::Variant& v) {
  return vb::Replace(vb::Trim(v.isNull() ? std::string() : vb::CStr(v)), "`", "'");
}

}  // namespace

namespace reports {

// The pictures are set before Show, because a modal Show does not return until the window is
// closed.
void ShowPreferences(core::Program& p) {
  frmPreferences& f = p.Form<frmPreferences>();
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  core::Guard(p, [&] { f.Picture2.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace reports

// Everything sits inside Picture2, so the positions are relative to it, and the logo Picture3 is
// relative to its box Picture1. Double click and Enter in the grid lead to the same edit as the
// Edit button.
frmPreferences::frmPreferences(core::Program& p) : Form(p.Driver(), "frmPreferences"), p_(p) {
  SetCaption("Preferences");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  SetBorderStyle(ui::vbFixedDialog);
  Move(0, 0, 7500, 6600);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  ui::Design(Picture2).Border(0).Back(white).At(0, 0, 7500, 6600);
  ui::Design(Picture1).In(Picture2).Border(0).Back(white).At(5100, 120, 2200, 720);
  ui::Design(Picture3).In(Picture1).Border(0).AutoSize().At(0, 0);
  ui::Design(Label1).In(Picture2).Caption("Preference Listing:").Clear().Bold().At(150, 900, 3000, 255);
  ui::Design(Flx1).In(Picture2).At(150, 1170, 7080, 4320);
  ui::Design(Label51).In(Picture2).Tip("Displays the total number of preferences.").Clear()
      .At(150, 5550, 1200, 255);
  ui::Design(Command10).In(Picture2).Caption("Add").Tip("Add a new preference.").At(2400, 5580, 1080, 420);
  ui::Design(Command11).In(Picture2).Caption("Edit").Tip("Edit the selected preference.")
      .At(3540, 5580, 1080, 420);
  ui::Design(Command8).In(Picture2).Caption("Delete").Tip("Delete the selected preference.")
      .At(4680, 5580, 1080, 420);
  ui::Design(Command2).In(Picture2).Caption("Close").Tip("Close preference menu.").At(6150, 5580, 1080, 420);
  // clang-format on
  Flx1.SetFixedCols(0);
  Load = [this] { Form_Load(); };
  Command10.Click = [this] { Command10_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Flx1.DblClick = [this] { Command11_Click(); };
  Flx1.KeyDown = [this](int& key, int shift) { Flx1_KeyDown(key, shift); };
}

void frmPreferences::Form_Load() {
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  core::Guard(p_, [&] {
    // At 120 dpi (12 twips a pixel) the logo's box moves down from 120 to 360. With its height of
    // 720 it ends at 1080, still above the grid at 1170.
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Picture1.SetTop(360);
      Picture1.SetLeft(Width() - Picture1.Width() - 200);
    }
  });
  LoadPreferenceList();
}

// Rebuilds the whole grid from the table, and is called again after each add, edit or delete. The
// steps are guarded apart, so an unreadable table leaves the headings and a count of 0. The
// selection goes back to the first preference, not to the one worked on.
void frmPreferences::LoadPreferenceList() {
  core::Guard(p_, [&] {
    // Cutting the grid to one row drops the records of the previous load.
    Flx1.SetRows(1);
    Flx1.SetCols(2);
    Flx1.SetFixedRows(1);
    Flx1.Clear();
    Flx1.SetTextMatrix(0, 0, "Variable");
    Flx1.SetTextMatrix(0, 1, "Value");
    Flx1.SetColWidth(0, 2000);
    Flx1.SetColWidth(1, 4700);
    Flx1.SetColAlignment(0, ui::flexAlignLeftCenter);
    Flx1.SetColAlignment(1, ui::flexAlignLeftCenter);
  });
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from PrefVar order by PrefVar asc");
    long row = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
      // The grid has to grow before the cells are written: record 1 goes to row 1, below the
      // headings, and needs 2 rows.
      Flx1.SetRows(row + 1);
      Flx1.SetTextMatrix(row, 0, Shown(rs.Value("PrefVar")));
      Flx1.SetTextMatrix(row, 1, Shown(rs.Value("PrefVal")));
    }
  });
  core::Guard(p_, [&] {
    // Selects the first record across both columns; a list with headings alone has nothing to
    // select.
    if (Flx1.Rows() > 1) {
      Flx1.SetRow(1);
      Flx1.SetCol(0);
      Flx1.SetRowSel(1);
      Flx1.SetColSel(1);
    }
  });
  core::Guard(p_, [&] { Label51.SetCaption(std::to_string(Flx1.Rows() - 1)); });
}

// Gives the name as shown, with apostrophes, so a caller has to turn them back into grave accents
// before it looks for the record. The heading row and a failed read both give an empty name, on
// which the callers stop.
std::string frmPreferences::SelectedName() {
  std::string name;
  core::Guard(p_, [&] {
    Flx1.SetCol(0);
    if (Flx1.Row() > 0) name = vb::Trim(Flx1.TextMatrix(Flx1.Row(), 0));
  });
  return name;
}

void frmPreferences::Command10_Click() {
  core::Guard(p_, [&] {
    frmPreferenceAdd& add = p_.Form<frmPreferenceAdd>();
    add.Picture2.SetPicture(Picture2.GetPicture());
    add.Show(ui::vbModal);
  });
  LoadPreferenceList();
}

void frmPreferences::Command11_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  core::Guard(p_, [&] {
    frmPreferenceAdd& add = p_.Form<frmPreferenceAdd>();
    add.Text2.SetText(name);
    add.Text1.SetText(Flx1.TextMatrix(Flx1.Row(), 1));
    // The lock is more than display: the entry window reads it to put the focus on the value and
    // to update instead of insert. It has to be set before Show, which brings on the window's
    // Activate.
    add.Text2.SetLocked(true);
    add.Text2.SetBackColor(0xE0E0E0);
    add.SetCaption("Edit Preference");
    add.Picture2.SetPicture(Picture2.GetPicture());
    add.Show(ui::vbModal);
  });
  LoadPreferenceList();
}

void frmPreferences::Command8_Click() {
  const std::string name = SelectedName();
  if (name.empty()) return;
  // Starts as No, so a question that could not be shown deletes nothing. No is also the default
  // button, so a stray Enter does not delete.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer = p_.Driver().MsgBox("Are you sure you want to delete the " + name + " preference?",
                                ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                                "Delete Preference?");
  });
  if (answer != ui::vbYes) return;
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // The shown DON'T is looked for as DON`T, the form in the table.
    db.Execute("Delete * from PrefVar where PrefVar = ?",
               {vb::Variant(vb::Replace(name, "'", "`"))});
  });
  LoadPreferenceList();
}

void frmPreferences::Flx1_KeyDown(int& key, int) {
  if (key == ui::vbKeyReturn) {
    Command11_Click();
  } else if (key == ui::vbKeyDelete) {
    Command8_Click();
  }
}

frmPreferenceAdd::frmPreferenceAdd(core::Program& p) : Form(p.Driver(), "frmPreferenceAdd"), p_(p) {
  core::DesignDialogFrame(*this, "Add Preference", 5400, 2100);
  // clang-format off
  ui::Design(Picture2).Border(0).At(0, 0, 5400, 2100);
  ui::Design(Label1).In(Picture2).Caption("Name:").Clear().At(120, 165, 900, 255);
  ui::Design(Text2).In(Picture2).At(1080, 120, 4080, 315);
  ui::Design(Label2).In(Picture2).Caption("Value:").Clear().At(120, 585, 900, 255);
  ui::Design(Text1).In(Picture2).At(1080, 540, 4080, 315);
  ui::Design(Command2).In(Picture2).Caption("&Save").Tip("Save preference.").At(2880, 1080, 1095, 375);
  ui::Design(Command1).In(Picture2).Caption("&Close").At(4065, 1080, 1095, 375);
  // clang-format on
  Text2.SetMaxLength(20);
  Text1.SetMaxLength(255);
  // Makes Esc work as the Close button, which leaves without saving.
  Command1.SetCancel(true);
  Activate = [this] { Form_Activate(); };
  Text2.KeyPress = [this](int& key) { Text2_KeyPress(key); };
  Text1.KeyPress = [this](int& key) { Text1_KeyPress(key); };
  Command2.Click = [this] { Command2_Click(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmPreferenceAdd::Form_Activate() {
  core::Guard(p_, [&] {
    // A locked name means an edit, where the value is the one thing to type.
    if (Text2.Locked()) {
      Text1.SetFocus();
    } else {
      Text2.SetFocus();
    }
  });
}

// A typed grave accent is dropped because it stands for an apostrophe in the table and would come
// back as one. Enter moves on to the value, and its key is cleared so that the box does not handle
// it as well.
void frmPreferenceAdd::Text2_KeyPress(int& key) {
  if (key == '`') key = 0;
  if (key == ui::vbKeyReturn) {
    key = 0;
    core::Guard(p_, [&] { Text1.SetFocus(); });
  }
}

void frmPreferenceAdd::Text1_KeyPress(int& key) {
  if (key == '`') key = 0;
  if (key == ui::vbKeyReturn) {
    key = 0;
    // Enter in the value box saves, with the same checks as the button.
    Command2_Click();
  }
}

// Checks the value, then the name; one that is empty or just spaces gets the focus and the window
// stays open. After that the lock on the name chooses between updating the existing record and
// inserting a new one.
void frmPreferenceAdd::Command2_Click() {
  if (vb::Trim(Text1.Text()).empty()) {
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  if (vb::Trim(Text2.Text()).empty()) {
    core::Guard(p_, [&] { Text2.SetFocus(); });
    return;
  }
  const std::string name = Stored(Text2.Text());
  const std::string value = Stored(Text1.Text());
  if (Text2.Locked()) {
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenData(core::kQTasks);
      db.Execute("Update PrefVar set PrefVal = ? where PrefVar = ?",
                 {vb::Variant(value), vb::Variant(name)});
    });
  } else {
    // The lookup uses the stored form, so "color" conflicts with an existing COLOR. On a conflict
    // the window stays open with the focus on the name and nothing is written.
    bool exists = false;
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenData(core::kQTasks);
      exists =
          !db.OpenRecordset("Select PrefVar from PrefVar where PrefVar = ?", {vb::Variant(name)})
               .Eof();
    });
    if (exists) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox("This preference name already exists. Please enter a different name.",
                           ui::vbOKOnly | ui::vbExclamation, "Name Conflict");
      });
      core::Guard(p_, [&] { Text2.SetFocus(); });
      return;
    }
    core::Guard(p_, [&] {
      jet::Database db = p_.OpenData(core::kQTasks);
      db.Execute("Insert into PrefVar (PrefVar, PrefVal) values (?, ?)",
                 {vb::Variant(name), vb::Variant(value)});
    });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}
