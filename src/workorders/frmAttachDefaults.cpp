/*
 * Edits the two stored settings that govern printing attachments with work orders: a mode number
 * and a string of four flags, one per document type. Form_Load turns the settings in memory into
 * option buttons and check boxes, and cmdSave_Click turns the controls back into the same two
 * values. Saving refuses a printing mode without a type, then writes the database, and copies the
 * values into the shared settings once that has succeeded. The order of the check boxes is the
 * order of the flags, so loading and saving must list them alike.
 */
#include "workorders/frmAttachDefaults.h"

#include <string>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"

namespace workorders {

void ShowAttachDefaults(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmAttachDefaults>().Show(ui::vbModal); });
}

}  // namespace workorders

namespace {
using ui::Design;
}

frmAttachDefaults::frmAttachDefaults(core::Program& p)
    : Form(p.Driver(), "frmAttachDefaults"), p_(p) {
  core::DesignDialogFrame(*this, "Attachment Printing", 7560, 5475);
  // clang-format off
  Design(Picture1).Border(0).At(0, 0, 7560, 840).Picture(core::FadePicture(p));
  Design(Picture3).In(Picture1).At(5760, 120, 1560, 600);
  Design(Frame1).Caption(" Attachment Printing ").At(120, 960, 7200, 1320);
  Design(Option1).In(Frame1).Caption("Do NOT automatically print attachments when a work order is printed.").At(240, 300, 6840, 255);
  Design(Option2).In(Frame1).Caption("Print the selected attachment types automatically when a work order is printed.").At(240, 600, 6840, 255);
  Design(Option3).In(Frame1).Caption("Prompt user to ask if attachments should be printed.").At(240, 900, 6840, 255);
  Design(Frame2).Caption(" Attachment Types ").At(120, 2400, 7200, 1560);
  Design(Check1).In(Frame2).Caption("Microsoft\xC2\xAE Word\xE2\x84\xA2 Documents (.DOC, DOCX)").At(240, 300, 4800, 255);
  Design(Check2).In(Frame2).Caption("Microsoft\xC2\xAE Excel\xE2\x84\xA2 Documents (.XLS, XLSX)").At(240, 600, 4800, 255);
  Design(Check3).In(Frame2).Caption("Adobe\xC2\xAE PDF\xE2\x84\xA2 Documents (.PDF)").At(240, 900, 4800, 255);
  Design(Check4).In(Frame2).Caption("Microsoft\xC2\xAE Visio\xE2\x84\xA2 Documents (.VSD)").At(240, 1200, 4800, 255);
  Design(Command3).In(Frame2).Caption("Clear All").At(5400, 300, 1680, 360);
  Design(Command4).In(Frame2).Caption("Select All").At(5400, 720, 1680, 360);
  Design(Label1).Caption("Note: Attachment printing is only applicable on the main, bulk printing, and work order zoom screens.").Wrap().At(120, 4080, 4800, 480);
  Design(cmdSave).Caption("Save").At(4920, 4560, 1140, 390);
  Design(cmdCancel).Caption("Cancel").At(6180, 4560, 1140, 390);
  // clang-format on
  core::Guard(p, [&] {
    // At 12 twips per pixel the logo goes 200 from the right edge: with a width of 7560 its left
    // side is at 7560 - 1560 - 200 = 5800.
    if (p.Driver().TwipsPerPixelX() == 12) Picture3.Move(Width() - Picture3.Width() - 200, 360);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  // This button and Select All change the boxes alone; nothing is kept until Save.
  Command3.Click = [this] {
    for (ui::CheckBox* c : {&Check1, &Check2, &Check3, &Check4}) c->SetValue(0);
  };
  Command4.Click = [this] {
    for (ui::CheckBox* c : {&Check1, &Check2, &Check3, &Check4}) c->SetValue(1);
  };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdCancel.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Load = [this] { Form_Load(); };
}

void frmAttachDefaults::Form_Load() {
  const core::Settings& s = p_.Get<core::Settings>();
  Option2.SetValue(s.AttachPrint == 1);
  Option3.SetValue(s.AttachPrint == 2);
  // A mode other than 1 or 2 falls back to not printing, so exactly one option is set whatever was
  // stored.
  Option1.SetValue(s.AttachPrint != 1 && s.AttachPrint != 2);
  ui::CheckBox* boxes[] = {&Check1, &Check2, &Check3, &Check4};
  for (size_t i = 0; i < 4; ++i) {
    // "1010" ticks Check1 and Check3, Word and PDF. A string shorter than four characters leaves
    // the remaining boxes clear.
    boxes[i]->SetValue(i < s.AttachTypes.size() && s.AttachTypes[i] == '1' ? 1 : 0);
  }
}

void frmAttachDefaults::cmdSave_Click() {
  static constexpr core::Failure kSave{"PV308", "Update Failed", "Could not update database."};
  std::string types;
  // Builds the flags in the order Form_Load reads them: Word and Excel alone give "1100". A box
  // added to one list must be added to the other at the same place.
  for (ui::CheckBox* c : {&Check1, &Check2, &Check3, &Check4}) types += c->Value() == 1 ? '1' : '0';
  const bool none = types == "0000";
  auto refuse = [&](const char* first) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(std::string(first) +
                             "\r\n\r\nIf this is the case, select the option to NOT print "
                             "attachments automatically.",
                         ui::vbOKOnly | ui::vbInformation, "Configuration Issue");
    });
  };
  // With the option not to print, an empty selection is accepted; the two printing modes each get
  // their own refusal, before anything is written.
  if (Option2.Value() && none) {
    return refuse(
        "Although you have attachments set to print automatically, there are no attachments "
        "types selected. Therefore, attachments will never be printed.");
  }
  if (Option3.Value() && none) {
    return refuse(
        "Although you prompt for printing attachments, there are no attachments types selected. "
        "Therefore, attachments will never be printed.");
  }
  const int16_t print = Option2.Value() ? 1 : Option3.Value() ? 2 : 0;
  // Both keys are written in one transaction, so a mode is not stored without its types. The
  // rollback is followed by a rethrow, because Retry has to see the failure to handle it.
  const bool saved = core::Retry(p_, kSave, [&] {
    jet::Database db = p_.OpenData(core::kQMParm);
    db.BeginTrans();
    try {
      db.Execute("Update eKeys set [value] = ? where Variable = 'ATTACHPRINT'",
                 {std::to_string(print)});
      db.Execute("Update eKeys set [value] = ? where Variable = 'ATTACHTYPES'", {types});
      db.CommitTrans();
    } catch (...) {
      db.Rollback();
      throw;
    }
  });
  // Without a successful write the settings in memory keep their old values, and the window stays
  // open with the user's choices.
  if (!saved) return;
  core::Settings& s = p_.Get<core::Settings>();
  s.AttachPrint = print;
  s.AttachTypes = types;
  if (!s.QuietMode) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Attachment defaults have been successfully saved.",
                         ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}
