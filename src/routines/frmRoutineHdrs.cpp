// The routine category editor.
#include "routines/frmRoutineHdrs.h"

#include <string>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Edits four numbered categories, each a caption with an on/off switch. Field and Box turn the
// number into its controls, so design, load and save all loop over the same 1 to 4 that is stored
// as rHdrType. Loading copies the rows into the controls. Saving checks them, replaces
// apostrophes, writes all four in one transaction and then closes the window; until then the
// changes exist only on screen.
constexpr core::Failure kRoutineHdrsLoad{"PV296", "Retrieval Error",
                                         "Could not retrieve header information."};
constexpr core::Failure kSave{"PV286", "Update Failed", "Could not update database."};

using core::Step;

}  // namespace

frmRoutineHdrs::frmRoutineHdrs(core::Program& p) : Form(p.Driver(), "frmRoutineHdrs"), p_(p) {
  core::DesignDialogFrame(*this, "Routine Category Editor", 6600, 4000);
  // clang-format off
  ui::Design(Picture5).Border(0).At(0, 0, 6600, 4000);
  ui::Design(Picture3).In(Picture5).Border(0).At(4700, 120, 1600, 600);
  ui::Design(Picture1).In(Picture3).Border(0).AutoSize().At(0, 0);
  ui::Design(Picture2).In(Picture5).Border(1).At(150, 780, 6200, 2000);
  ui::Design(Label1).In(Picture2).Caption("ROUTINE CATEGORIES").Clear().Bold().Fore(ui::kNavy)
      .At(120, 45, 6000, 255);
  // clang-format on
  ui::Label* labels[] = {&Label2, &Label3, &Label4, &Label5};
  for (int n = 1; n <= 4; ++n) {
    // The rows stand 400 twips apart from 300 down, so the third starts at 1100.
    const int top = 300 + (n - 1) * 400;
    ui::Design(*labels[n - 1]).In(Picture2).Caption("Custom Field (" + std::to_string(n) + "):")
        .Clear().At(120, top + 30, 1600, 255);
    ui::Design(Field(n)).In(Picture2).At(1800, top, 3000, 315);
    // On the white of the panel's fading picture.
    ui::Design(Box(n)).In(Picture2).Caption("Enabled").Back(ui::kWhite).At(4950, top, 1100, 255);
    Field(n).SetMaxLength(40);
    // The number is captured by value because the loop variable is gone when the click arrives. A
    // field can be typed in only while its box is ticked.
    Box(n).Click = [this, n] { Step(p_, [&] { Field(n).SetEnabled(Box(n).Value() == 1); }); };
  }
  ui::Design(Command3).In(Picture5).Caption("&Save").At(4140, 2950, 1100, 420);
  ui::Design(Command2).In(Picture5).Caption("&Close").At(5340, 2950, 1100, 420);

  Load = [this] { Form_Load(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

// Numbers run from 1 to 4 and are not checked here, so a caller must keep to that range; a number
// read from the table is tested first.
ui::TextBox& frmRoutineHdrs::Field(int n) {
  ui::TextBox* f[] = {&Text1, &Text2, &Text3, &Text4};
  return *f[n - 1];
}

ui::CheckBox& frmRoutineHdrs::Box(int n) {
  ui::CheckBox* b[] = {&Check1, &Check2, &Check3, &Check4};
  return *b[n - 1];
}

void frmRoutineHdrs::Form_Load() {
  for (ui::PictureBox* b : {&Picture5, &Picture2})
    Step(p_, [&] { b->SetPicture(core::FadePicture(p_)); });
  if (p_.Driver().TwipsPerPixelX() == 12)
    Step(p_, [&] { Picture3.Move(Width() - Picture3.Width() - 200, 360); });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  LoadCategoryHeaders();
}

void frmRoutineHdrs::LoadCategoryHeaders() {
  core::Retry(p_, kRoutineHdrsLoad, [&] {
    jet::Database qtasks = p_.OpenData(core::kQTasks);
    jet::Recordset rs = qtasks.OpenRecordset("Select * from tRoutineHdr");
    // Saving only updates rows and never inserts them, so with an empty table there is nothing to
    // switch and the boxes are disabled. The return ends the block normally, not as a failure to
    // retry.
    if (rs.Eof()) {
      for (int n = 1; n <= 4; ++n) Box(n).SetEnabled(false);
      return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      // Val gives 0 for text that does not start with a number, so such a row fails the range test
      // along with any number above 4.
      const int n = static_cast<int>(vb::Val(core::FieldText(rs.Value("rHdrType"))));
      if (n < 1 || n > 4) continue;
      Field(n).SetText(vb::Trim(core::FieldText(rs.Value("rHeader"))));
      const bool on = vb::Val(core::FieldText(rs.Value("rEnabled"))) == 1;
      Box(n).SetValue(on ? 1 : 0);
      // Set here as well, so the field's state does not depend on the box raising a click when its
      // value is loaded.
      Field(n).SetEnabled(on);
    }
  });
}

void frmRoutineHdrs::Command3_Click() {
  for (int n = 1; n <= 4; ++n) {
    // Only a ticked category needs a caption, and blanks alone do not count as one. The check
    // stops at the first offender, before any text is changed.
    if (Box(n).Value() == 1 && vb::Trim(Field(n).Text()).empty()) {
      Step(p_, [&] { Field(n).SetFocus(); });
      Step(p_, [&] {
        p_.Driver().MsgBox("Enabled categories cannot be blank.", ui::vbOKOnly | ui::vbCritical,
                           "Missing Information");
      });
      return;
    }
  }
  // The replacement is made in the fields themselves, so after a failed save the user sees the
  // changed text.
  for (int n = 1; n <= 4; ++n) Step(p_, [&] { Field(n).SetText(vb::Replace(Field(n).Text(), "'", "`")); });
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database qtasks = p_.OpenData(core::kQTasks);
    qtasks.BeginTrans();
    try {
      // Captions are stored trimmed and in capitals: " Pumps " becomes "PUMPS".
      for (int n = 1; n <= 4; ++n)
        qtasks.Execute("Update tRoutineHdr SET rHeader = ? where rHdrType = ?",
                       {vb::UCase(vb::Trim(Field(n).Text())), std::to_string(n)});
      for (int n = 1; n <= 4; ++n)
        qtasks.Execute("Update tRoutineHdr SET rEnabled = ? where rHdrType = ?",
                       {Box(n).Value() == 1 ? "1" : "0", std::to_string(n)});
      qtasks.CommitTrans();
    } catch (...) {
      // Undoing before the rethrow lets Retry start over without half of the rows already changed.
      qtasks.Rollback();
      throw;
    }
  });
  // After a failure the window stays open with the entries still in it.
  if (!saved) return;
  // Quiet mode drops only the message; the window closes either way.
  if (!p_.Get<core::Settings>().QuietMode) {
    Step(p_, [&] {
      p_.Driver().MsgBox("Custom Entities have been updated.", ui::vbOKOnly | ui::vbInformation,
                         "Save Successful");
    });
  }
  Step(p_, [&] { ui::Unload(*this); });
}

namespace routines {

void ShowRoutineHdrs(core::Program& p) {
  Step(p, [&] { p.Form<frmRoutineHdrs>().Show(ui::vbModal); });
}

}  // namespace routines
