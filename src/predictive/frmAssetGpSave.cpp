// Saving an asset group: the selected items of the predictive window's item
// list, by ID, under an upper-case name. A group is replaced whole or not at
// all, and a save without selected items leaves an existing group alone.
#include "predictive/frmAssetGpSave.h"

#include <vector>

#include "core/failure.h"
#include "core/program.h"
#include "jet/database.h"
#include "predictive/frmPredictive.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// SaveAssetGroup gives this to both of its Retry calls, the lookup of the name and the replacement
// of the rows.
constexpr core::Failure kSaveFailure{"PV399", "Update Failed", "Could not update database."};

}  // namespace

frmAssetGpSave::frmAssetGpSave(core::Program& p) : Form(p.Driver(), "frmAssetGpSave"), p_(p) {
  SetCaption("Create / Overwrite Group");
  SetBorderStyle(3);
  SetWidth(4320);
  SetHeight(1800);
  ui::Design(Label1).Clear().Caption("Enter Group Name:").At(120, 120, 3900, 255);
  ui::Design(Text5).At(120, 400, 3900, 315);
  Text5.SetMaxLength(50);
  ui::Design(Command1).Caption("Save").At(1800, 840, 1080, 375);
  ui::Design(Command2).Caption("Close").At(2940, 840, 1080, 375);
  // Selecting the whole text on focus lets the next typed key replace the old name.
  Text5.GotFocus = [this] {
    Text5.SetSelStart(0);
    Text5.SetSelLength(static_cast<int>(Text5.Text().size()));
  };
  Text5.KeyPress = [this](int& key) { Text5_KeyPress(key); };
  Command1.Click = [this] { SaveAssetGroup(); };
  Command2.Click = [this] { ui::Unload(*this); };
}

// The key comes by reference, so a change here is what the text box receives: 0 drops the key, and
// 'b' (98) becomes 'B' (66).
void frmAssetGpSave::Text5_KeyPress(int& keyAscii) {
  if (keyAscii == '|' || keyAscii == '\'' || keyAscii == ',') keyAscii = 0;
  if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 'a' - 'A';
}

void frmAssetGpSave::SaveAssetGroup() {
  // The messages after Unload use this local reference, so no member of the form is read once it
  // is unloaded.
  core::Program& p = p_;
  const std::string name = vb::UCase(vb::Trim(Text5.Text()));
  if (name.empty()) {
    core::Guard(p, [&] { Text5.SetFocus(); });
    return;
  }
  frmPredictive& w = p.Form<frmPredictive>();
  const std::string itemType = w.Combo1.Text();
  // The IDs are collected before the database is opened, so an empty selection ends the save
  // without touching a group.
  std::vector<std::string> ids;
  for (int i = 0; i < w.List1.ListCount(); ++i)
    if (w.List1.Selected(i)) ids.push_back(predictive::EntryId(w.List1.List(i)));
  if (ids.empty()) {
    ui::Unload(*this);
    p.Driver().MsgBox("There are no items selected. Group was not created.",
                      ui::vbOKOnly | ui::vbInformation, "Save Aborted");
    return;
  }
  // Each attempt of the lookup sets this again; it later decides both the question and the wording
  // of the success message.
  bool exists = false;
  if (!core::Retry(p, kSaveFailure, [&] {
        jet::Database db = p.OpenData(core::kQTasks);
        jet::Recordset rs = db.OpenRecordset("Select * from aGroups where [Group] = ?", {name});
        exists = !rs.Eof();
      })) {
    return;
  }
  // No is the default button, so pressing Enter by habit keeps the old group, and the window stays
  // open for another name.
  if (exists && p.Driver().MsgBox("This group already exists. Do you want to overwrite the group?",
                                  ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation,
                                  "Group Exists") != ui::vbYes) {
    return;
  }
  // Each attempt opens its own database and transaction. Three selected items make one delete and
  // three inserts, committed together.
  if (!core::Retry(p, kSaveFailure, [&] {
        jet::Database db = p.OpenData(core::kQTasks);
        db.BeginTrans();
        try {
          // This runs for a new name too, where it normally removes nothing.
          db.Execute("Delete from aGroups where [Group] = ?", {name});
          for (const std::string& id : ids)
            db.Execute("Insert into aGroups ([Group], ItemType, gpItem) values (?, ?, ?)",
                       {name, itemType, id});
          db.CommitTrans();
        } catch (...) {
          // An error from Rollback is swallowed so that the rethrow below passes on the error that
          // stopped the save.
          try {
            db.Rollback();
          } catch (...) {
          }
          throw;
        }
      })) {
    return;
  }
  ui::Unload(*this);
  p.Driver().MsgBox(
      exists ? "Group has been successfully updated." : "Group has been successfully created.",
      ui::vbOKOnly | ui::vbInformation, "Success");
}
