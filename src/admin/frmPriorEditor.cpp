// The priority editor and the save of the required levels.
#include "admin/frmPriorEditor.h"

#include <string>

#include "admin/window_frame.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using ui::Design;

// A field of the current row as text, "" when Null or when the table has no
// such column (the one-column tPrior of older databases).
std::string FieldText(jet::Recordset& rs, std::string_view name) {
  // Walks the columns by position and compares names without regard to case, so the recordset is
  // never asked for a name it may lack. Callers can treat a missing column, a Null and an empty
  // text alike.
  for (int i = 0; i < rs.FieldCount(); ++i) {
    if (vb::EqualsNoCase(rs.Fields(i).Name(), name)) {
      const vb::Variant v = rs.Value(i);
      return v.isNull() ? std::string() : vb::CStr(v);
    }
  }
  return {};
}

}  // namespace

// The arrays levels_ and days_ run in parallel: index 0 is EMERGENCY, 1 HIGH, 2 NORMAL and 3 LOW,
// and the KeyClass in the table is that index plus one. Loading, checking and saving all rely on
// this order, so a change to either array must be matched in the other and in the labels.
frmPriorEditor::frmPriorEditor(core::Program& p)
    : Form(p.Driver(), "frmPriorEditor"),
      levels_{&cbo1, &cbo2, &cbo3, &cbo4},
      days_{&Text1, &Text2, &Text3, &Text4},
      p_(p) {
  core::DesignDialogFrame(*this, "Priority Editor", 8400, 6600);
  // clang-format off
  Design(Picture2).Border(0).At(0, 0, 8400, 720);
  Design(Picture1).Border(0).At(120, 60, 2160, 600);
  Design(Picture5).Border(0).At(6120, 60, 2160, 600);
  Design(Picture3).Border(0).At(0, 840, 4200, 4560);
  Design(Picture4).Border(0).At(4320, 840, 3960, 4560);
  Design(Label5).In(Picture3).Caption("Key Priority Classifications:").Bold().Clear().At(120, 120, 3960, 255);
  Design(Label7).In(Picture3).Caption("Days Out").Clear().At(3240, 420, 840, 255);
  Design(Label3).In(Picture3).Caption("EMERGENCY:").Clear().At(120, 780, 1080, 255);
  Design(cbo1).In(Picture3).At(1200, 720, 1920, 315);
  Design(Text1).In(Picture3).At(3240, 720, 600, 315);
  Design(Label1).In(Picture3).Caption("HIGH:").Clear().At(120, 1260, 1080, 255);
  Design(cbo2).In(Picture3).At(1200, 1200, 1920, 315);
  Design(Text2).In(Picture3).At(3240, 1200, 600, 315);
  Design(Label2).In(Picture3).Caption("NORMAL:").Clear().At(120, 1740, 1080, 255);
  Design(cbo3).In(Picture3).At(1200, 1680, 1920, 315);
  Design(Text3).In(Picture3).At(3240, 1680, 600, 315);
  Design(Label4).In(Picture3).Caption("LOW:").Clear().At(120, 2220, 1080, 255);
  Design(cbo4).In(Picture3).At(1200, 2160, 1920, 315);
  Design(Text4).In(Picture3).At(3240, 2160, 600, 315);
  Design(Label8).In(Picture3).Caption("Set DAYS OUT to \"0\" to allow manual entry of due date.").Clear().At(120, 2760, 3960, 495);
  Design(Label6).In(Picture4).Caption("Available Priority Classifications:").Bold().Clear().At(120, 120, 3720, 255);
  Design(List1).In(Picture4).At(120, 420, 3720, 3480);
  Design(Label20).In(Picture4).Tip("Displays the number of available priorities.").Clear().At(120, 4020, 1440, 255);
  Design(Command14).Caption("ADD").Tip("Click to ADD a new priority.").At(4440, 5640, 1160, 480);
  Design(Command13).Caption("DELETE").Tip("Click to DELETE the selected priority.").At(5720, 5640, 1160, 480);
  Design(Command1).Caption("SAVE").Tip("Click to save priorities.").At(120, 5640, 1200, 480);
  Design(cmdExit).Caption("CLOSE").Tip("Close form.").At(7000, 5640, 1160, 480);
  // clang-format on
  for (ui::ComboBox* c : levels_) c->SetStyle(2);
  // Makes Escape act as a click on the close button.
  cmdExit.SetCancel(true);
  for (int i = 0; i < 4; ++i) {
    ui::TextBox& box = *days_[static_cast<size_t>(i)];
    // Three characters limit the days out to 999.
    box.SetMaxLength(3);
    core::SelectOnFocus(box);
    core::DigitKeys(box);
    // The index is captured by value because the handler runs long after the loop variable is
    // gone.
    core::OnEnter(box, [this, i] {
      core::Guard(p_, [&] {
        if (i < 3) {
          // Return goes on to the combo box of the next level: from Text2, index 1, to cbo3. The
          // last days box has no next level and leads to the list.
          levels_[static_cast<size_t>(i + 1)]->SetFocus();
        } else {
          List1.SetFocus();
        }
      });
    });
  }
  Command14.Click = [this] { Command14_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  cmdExit.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Load = [this] { Form_Load(); };
}

void frmPriorEditor::Form_Load() {
  admin::ShowBanner(p_, *this, Picture2, Picture5);
  for (ui::PictureBox* b : {&Picture3, &Picture4})
    core::Guard(p_, [&] { b->SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  // The order matters: the first call fills the combo boxes with the names, the second selects
  // among them.
  LoadPriorityList();
  LoadKeyClasses();
}

// Fills the four combo boxes and the list with the same trimmed names, so texts from either can be
// compared directly. Clearing the combo boxes also drops the levels chosen in them, which is why
// the callers run LoadKeyClasses right afterwards.
void frmPriorEditor::LoadPriorityList() {
  static constexpr core::Failure kLoad{"PV320", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kLoad, [&] {
    // Clearing belongs inside the retried block: a run that failed halfway leaves some names
    // behind, and the next run would add them again.
    for (ui::ComboBox* c : levels_) c->Clear();
    List1.Clear();
    jet::Database db = p_.OpenData(core::kQTasks);
    for (jet::Recordset rs = db.OpenRecordset("SELECT * from tPrior"); !rs.Eof(); rs.MoveNext()) {
      const std::string name = vb::Trim(FieldText(rs, "tPrior"));
      for (ui::ComboBox* c : levels_) c->AddItem(name);
      List1.AddItem(name);
    }
  });
  core::Guard(p_, [&] { Label20.SetCaption(std::to_string(List1.ListCount())); });
}

// Puts each priority that holds a level into that level's combo box, with its days beside it. Rows
// are taken in table order, so if two carried the same KeyClass the later one would show.
void frmPriorEditor::LoadKeyClasses() {
  static constexpr core::Failure kLoad{"PV321", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Retry(p_, kLoad, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    for (jet::Recordset rs = db.OpenRecordset("SELECT * from tPrior"); !rs.Eof(); rs.MoveNext()) {
      // The leading "0" gives Val a number even for empty text: "" becomes "0" and yields 0, "3"
      // becomes "03" and yields 3.
      const int level = static_cast<int>(vb::Val("0" + FieldText(rs, "KeyClass")));
      // Level 0 is an ordinary priority without a key level. The check also keeps the index level
      // - 1 within 0 to 3.
      if (level < 1 || level > 4) continue;
      levels_[static_cast<size_t>(level - 1)]->SetText(vb::Trim(FieldText(rs, "tPrior")));
      days_[static_cast<size_t>(level - 1)]->SetText(vb::Trim(FieldText(rs, "DaysOut")));
    }
  });
}

// Asks for a name, refuses one that is already listed, and adds the rest to tPrior. The dialog
// answers through the shared Pickers object rather than a return value, so its fields are emptied
// before the call and read after it.
void frmPriorEditor::Command14_Click() {
  core::Pickers& answers = p_.Get<core::Pickers>();
  // A dialog that does not answer leaves nothing behind to be added.
  answers.SelOK.clear();
  answers.SelValue.clear();
  core::PromptInput(p_, {15, "Priority Entry", "New Priority Entry", "Enter new priority code:"});
  // Names are stored trimmed and in upper case, so " rush " is added as "RUSH".
  const std::string name = vb::UCase(vb::Trim(answers.SelValue));
  // Both conditions are needed: text alone is not enough unless SelOK holds "x", and an accepted
  // but blank entry adds nothing.
  if (name.empty() || answers.SelOK != "x") return;
  // The engine compares names without regard to case.
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (vb::EqualsNoCase(vb::Trim(List1.List(i)), name)) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox("Invalid Value. This priority already exists.", ui::vbCritical,
                           "Invalid Entry");
      });
      return;
    }
  }
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // The empty KeyClass adds the priority without a level; LoadKeyClasses reads it as 0 and skips
    // it until a save assigns one.
    db.Execute("Insert into tPrior (tPrior, KeyClass) values (?, '')", {vb::Variant(name)});
  });
  // Both loads run again so that the new name can be chosen in the combo boxes. The level choices
  // then come from the table, replacing any not yet saved.
  LoadPriorityList();
  LoadKeyClasses();
}

// Deletes the selected priority after a confirmation. A name shown in one of the four level boxes
// is refused, because each level needs a priority behind it.
void frmPriorEditor::Command13_Click() {
  if (List1.ListIndex() < 0) return;
  const std::string name = List1.List(List1.ListIndex());
  for (ui::ComboBox* c : levels_) {
    if (c->Text() == name) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox(
            "This priority is currently set as one of the required priority levels.\r\nPlease "
            "re-assign and save the new required priorities before deleting this priority.",
            ui::vbInformation, "In-Use Priority");
      });
      return;
    }
  }
  // No is the default button, so a stray Return does not delete anything.
  const int answer =
      p_.Driver().MsgBox("Are you sure you want to delete " + name + "?",
                         ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion, "Delete Priority?");
  if (answer != ui::vbYes) return;
  static constexpr core::Failure kDelete{"PV323", "Update Failed", "Could not update database."};
  core::Retry(p_, kDelete, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.Execute("Delete from tPrior where tPrior = ?", {vb::Variant(name)});
  });
  // Reloads whether or not the delete succeeded, so the lists show what the table holds.
  LoadPriorityList();
  LoadKeyClasses();
}

// Saves the four levels only when each has a priority and a days value and no priority is used
// twice. The first box that fails gets the focus; an empty one gets it without a message.
void frmPriorEditor::Command1_Click() {
  for (ui::ComboBox* c : levels_) {
    if (vb::Trim(c->Text()).empty()) return core::Guard(p_, [&] { c->SetFocus(); });
  }
  for (ui::TextBox* t : days_) {
    if (vb::Trim(t->Text()).empty()) return core::Guard(p_, [&] { t->SetFocus(); });
  }
  // Compares each pair once, six in all: index 0 with 1 to 3, 1 with 2 and 3, and 2 with 3. A row
  // holds a single KeyClass, so with the same name for HIGH and LOW the 4 would overwrite the 2
  // and no row would be left for HIGH.
  for (size_t a = 0; a < 3; ++a) {
    for (size_t b = a + 1; b < 4; ++b) {
      if (levels_[a]->Text() != levels_[b]->Text()) continue;
      core::Guard(p_, [&] {
        p_.Driver().MsgBox("You cannot set the same values for different priority levels.",
                           ui::vbCritical, "Duplicate Error");
      });
      core::Guard(p_, [&] { levels_[a]->SetFocus(); });
      return;
    }
  }
  static constexpr core::Failure kSave{"PV322", "Update Failed", "Could not update database."};
  // One transaction: a failure part-way keeps the old levels, never a table
  // without them.
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // Takes the level from its former holders first. If EMERGENCY moved from one priority to
    // another without this, both rows would carry KeyClass 1.
    db.Execute("Update tPrior set KeyClass = ''");
    for (size_t i = 0; i < 4; ++i) {
      db.Execute("Update tPrior set KeyClass = ? where tPrior = ?",
                 {vb::Variant(std::to_string(i + 1)), vb::Variant(levels_[i]->Text())});
    }
    // Finds the rows by the KeyClass values that the loop above has just written, so it must come
    // second. For i = 0 it sets the days of the row now marked "1", the EMERGENCY one. Priorities
    // without a level keep their DaysOut.
    for (size_t i = 0; i < 4; ++i) {
      db.Execute("Update tPrior set DaysOut = ? where KeyClass = ?",
                 {vb::Variant(vb::Trim(days_[i]->Text())), vb::Variant(std::to_string(i + 1))});
    }
    db.CommitTrans();
  });
  // After a failed save the window stays open with the choices intact, and the steps below, which
  // presume stored levels, are skipped.
  if (!saved) return;
  // Comes after the commit, so that the levels being loaded are the new ones.
  core::LoadPriorityLevels(p_);
  admin::Confirm(p_, "Priorities have been successfully updated.");
  core::WriteHostLog(p_, "Priority settings were updated/saved.");
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace admin {

void ShowPriorEditor(core::Program& p) {
  // Nothing has to be preset here, unlike in ShowParams: Form_Load reads the names, levels and
  // days from the table itself.
  p.Form<frmPriorEditor>().Show(ui::vbModal);
}

}  // namespace admin
