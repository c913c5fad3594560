// The safety window: design, opening, and the template commands.
#include "tasks/frmSafety.h"

#include <optional>
#include <string>

#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "tasks/frmSaveTemp.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using vb::Blank;

// Texts longer than this are cleared only after a question.
constexpr long kClearWithoutAsking = 50;

}  // namespace

// clang-format off
frmSafety::frmSafety(core::Program& p) : Form(p.Driver(), "frmSafety"), p_(p) {
  SetCaption("Safety Instructions");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 9900, 6600);
  d(Picture2).Border(0).At(0, 0, 9900, 960);
  d(Label1).In(Picture2).Caption("SAFETY INSTRUCTIONS").Clear().Bold().Size(10)
      .At(240, 360, 4000, 285);
  d(Picture3).In(Picture2).Border(0).At(7740, 60, 1920, 840);
  // The logo fills Picture3 from its corner, so moving Picture3 in Form_Load carries the logo with
  // it.
  d(Picture1).In(Picture3).Border(0).At(0, 0, 1920, 840);
  d(Text1).Tip("Safety instructions.").At(240, 1080, 5400, 4080);
  // Needed because UseTemplate joins texts with a line break, which a single-line box could not
  // show as separate lines.
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(ui::vbVertical);
  d(Label2).Caption("Safety Templates: (Double-Click to add to Safety Instructions)").Clear()
      .Wrap().At(5880, 1080, 3780, 435);
  d(List1).Tip("List of available safety templates.").At(5880, 1560, 3780, 3120);
  d(Label3).Caption("Templates:").Clear().At(5880, 4740, 1000, 255);
  d(Label51).Caption("0").Clear().Bold().Tip("Displays the total number of safety templates.")
      .At(6900, 4740, 800, 255);
  d(Command10).Caption("&Add").Tip("Click to add contents of template to instructions.")
      .At(5880, 5160, 1200, 375);
  d(cmdPreview).Caption("&Preview").Tip("Preview selected template.").At(7170, 5160, 1200, 375);
  d(Command8).Caption("&Delete").Tip("Click to delete selected template.")
      .At(8460, 5160, 1200, 375);
  d(Command4).Caption("Save &Template").Tip("Saves data into a template.")
      .At(240, 5280, 1500, 375);
  d(cmdClear).Caption("C&lear").Tip("Click to clear safety instructions.")
      .At(1830, 5280, 1200, 375);
  d(Command3).Caption("&OK").Tip("Click to save safety instructions.").At(3240, 5760, 1095, 375);
  d(Command2).Caption("&Close").Tip("Click to close safety instruction window.")
      .At(4440, 5760, 1095, 375);

  Load = [this] { Form_Load(); };
  List1.DblClick = [this] { List1_DblClick(); };
  // The key calls the handler directly and so bypasses the button. The Enabled test keeps it to
  // the same limits that ShowSafety sets on Command8.
  List1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyDelete && Command8.Enabled()) Command8_Click();
  };
  // Setting the key to 0 swallows it, so a vertical bar cannot be typed. Text set from code does
  // not pass through this handler.
  Text1.KeyPress = [](int& key) {
    if (key == '|') key = 0;
  };
  Command10.Click = [this] { Command10_Click(); };
  cmdPreview.Click = [this] { cmdPreview_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  cmdClear.Click = [this] { cmdClear_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}
// clang-format on

void frmSafety::Form_Load() {
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    // 12 twips per pixel means 120 dots per inch (1440 / 12). With the designed widths the logo
    // box then goes to 9900 - 200 - 1920 = 7780, and its top drops from 60 to 360.
    if (p_.Driver().TwipsPerPixelX() == 12)
      Picture3.Move(Picture2.Width() - 200 - Picture3.Width(), 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  core::Guard(
      p_, [&] { Text1.SetFontSize(vb::CDbl(vb::Variant(p_.Get<core::Settings>().MemoFontSize))); });
}

void frmSafety::UseTemplate(bool add) {
  static constexpr core::Failure kReadFail{"PV127", "Retrieval Failure",
                                           "Could not retrieve data from database."};
  // Names are stored trimmed and in capitals by the save in frmSaveTemp, so the lookup brings the
  // selected entry to the same form.
  const std::string name = vb::UCase(vb::Trim(List1.Text()));
  std::optional<std::string> details;
  const bool read = core::Retry(p_, kReadFail, [&] {
    // Emptied at the start of every attempt, so that a repeated run cannot keep a text read by an
    // earlier one.
    details.reset();
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select Details from Safety where Template = ?", {name});
    // Stays unset when no row has the name. A template whose text trims to nothing still counts as
    // found and does not lead to the message below.
    if (!rs.Eof()) details = vb::Trim(core::FieldText(rs.Value("Details")));
  });
  if (!read) return;
  if (!details) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Template could not be retrieved.", ui::vbOKOnly | ui::vbCritical,
                         "PV128: Retrieval Failure");
    });
    return;
  }
  if (add) {
    core::Guard(p_, [&] {
      // A blank box takes the template alone, without a leading line break. Otherwise "Wear
      // gloves." and the template "Lock out power." become two lines, and what was already typed
      // is kept.
      Text1.SetText(Blank(Text1.Text()) ? *details : Text1.Text() + "\r\n" + *details);
    });
    return;
  }
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    // The text must be set before the modal Show, which returns only once the zoom window is
    // closed.
    z.Text1.SetText(*details);
    z.Show(ui::vbModal);
  });
}

// A double click asks for the selected template even when there is none,
// and so says it cannot be found.
void frmSafety::List1_DblClick() {
  UseTemplate(true);
}

void frmSafety::Command10_Click() {
  // Unlike a double click, the button stays silent when no template is selected.
  if (Blank(List1.Text())) return;
  UseTemplate(true);
}

void frmSafety::cmdPreview_Click() {
  if (Blank(List1.Text())) return;
  UseTemplate(false);
}

void frmSafety::TemplatesChanged(const char* success) {
  // The list is refilled before the message, so the count behind it already includes the change.
  core::LoadSafetyTemplates(p_, &List1, &Label51);
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_,
                [&] { p_.Driver().MsgBox(success, ui::vbOKOnly | ui::vbInformation, "Success"); });
  }
  core::Guard(p_, [&] { List1.SetFocus(); });
  core::Guard(p_, [&] {
    // An emptied list has no entry 0 to select, for instance after its last template was deleted.
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmSafety::Command8_Click() {
  static constexpr core::Failure kDeleteFail{"PV126", "Update Failure",
                                             "Could not update database."};
  ui::Driver& drv = p_.Driver();
  const std::string name = vb::UCase(vb::Trim(List1.Text()));
  if (name.empty()) return;
  // Starts as No, so the delete runs only if the message box has really returned Yes.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer = drv.MsgBox("Are you sure you want to delete the \r\n" + name + " template?",
                        ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation, "Confirmation");
  });
  if (answer != ui::vbYes) return;
  const bool deleted = core::Retry(p_, kDeleteFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    // Only the stored template goes. Text already added from it to Text1 stays as it is.
    db.Execute("Delete * from Safety where template = ?", {name});
  });
  // The list is refreshed and success reported only after a completed delete.
  if (deleted) TemplatesChanged("Template successfully deleted.");
}

void frmSafety::Command4_Click() {
  if (Blank(Text1.Text())) return;
  // No text is handed over: the name window finds this form among the loaded ones and reads Text1
  // itself, so this form must stay loaded until that window closes.
  core::Guard(p_, [&] { p_.Form<frmSaveTemp>().Show(ui::vbModal); });
}

void frmSafety::cmdClear_Click() {
  bool clear = true;
  // A text of 50 characters is cleared at once, one of 51 only after a Yes.
  if (vb::Len(Text1.Text()) > kClearWithoutAsking) {
    core::Guard(p_, [&] {
      clear = p_.Driver().MsgBox("Are you sure you want to clear the safety instructions?",
                                 ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                                 "Clear Information?") == ui::vbYes;
    });
  }
  if (clear) core::Guard(p_, [&] { Text1.SetText(""); });
  core::Guard(p_, [&] { Text1.SetFocus(); });
}

void frmSafety::Command3_Click() {
  core::Guard(p_, [&] {
    // The opener's box changes only here. For example, " Don't touch " is written back as "Don`t
    // touch".
    if (store) store->SetText(vb::Trim(vb::Replace(Text1.Text(), "'", "`")));
  });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSafety::Command2_Click() {
  // Edits to the text are dropped, since the opener's box is not written. Templates saved or
  // deleted meanwhile stay that way.
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace tasks {

void ShowSafety(core::Program& p, ui::TextBox& store, bool templateButtons, bool editing) {
  frmSafety& f = p.Form<frmSafety>();
  // Only the address is kept, so the opener's box must live at least until the modal window
  // closes.
  f.store = &store;
  core::LoadSafetyTemplates(p, &f.List1, &f.Label51);
  // Always starts from the opener's current text, replacing whatever the box held before.
  core::Guard(p, [&] { f.Text1.SetText(store.Text()); });
  // Preview and Close are in neither of these two loops, so both arguments leave them as they are.
  for (ui::CommandButton* b : {&f.Command8, &f.Command10, &f.Command4})
    core::Guard(p, [&] { b->SetEnabled(templateButtons); });
  for (ui::CommandButton* b : {&f.Command3, &f.cmdClear})
    core::Guard(p, [&] { b->SetEnabled(editing); });
  // Returns after the window has closed. By then an accepted text is already in the opener's box.
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace tasks
