// The work-instruction window.
#include "tasks/frmWKInst.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "tasks/frmWOSetup.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Edits a task's work instructions on a copy of the task window's Text6. ShowWorkInstructions sets
// taskWindow, fills Text1, enables Command1 only if the task window's own save button is enabled,
// and shows the form modally. Command1_Click copies the text back and closes; Command2_Click
// closes without copying. Form_Load sizes the logo box before the logo is drawn, and Form_Resize
// works out every position again from the window's size. The task window is held by a plain
// pointer, so it must outlive its use here.
frmWKInst::frmWKInst(core::Program& p) : Form(p.Driver(), "frmWKInst"), p_(p) {
  SetCaption("Work Instructions");
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 8400, 6600);
  Shape1.SetShape(ui::vbShapeRectangle);
  d(Shape1).At(-300, 0, 9000, 900);
  d(Label1).Caption("WORK INSTRUCTIONS").Clear().Bold().Size(10).At(240, 330, 4000, 285);
  d(Picture7).Border(0).At(5200, 30, 1920, 840);
  d(Picture1).In(Picture7).Border(0).At(0, 0, 1920, 840);
  // White goes on past the fading picture as the window widens.
  d(Picture2).Border(0).Back(ui::kWhite).At(0, 900, 8400, 4600);
  d(Text1).In(Picture2).Tip("Enter work instructions for this task.").At(120, 120, 8060, 4000);
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(ui::vbVertical);
  d(Command1).Caption("&OK").Tip("Click to save work instructions.").At(120, 5500, 615, 375);
  d(cmdCopy).Caption("Co&py").Tip("Copy work instructions to clipboard.").At(780, 5500, 615, 375);
  d(Command2)
      .Caption("&Close")
      .Tip("Click to close work instruction window.")
      .At(7600, 5500, 615, 375);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Text1.KeyPress = [](int& key) {
    if (key == '|') key = 0;
  };
  Command1.Click = [this] { Command1_Click(); };
  cmdCopy.Click = [this] { cmdCopy_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmWKInst::Form_Load() {
  core::Guard(
      p_, [&] { Text1.SetFontSize(vb::CDbl(vb::Variant(p_.Get<core::Settings>().MemoFontSize))); });
  core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
  // With large fonts the logo box stands lower (Form_Resize): it is cut to
  // end in the header, above the text's background, before the logo is
  // drawn to its size.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    core::Guard(p_, [&] {
      // With Picture2 at 900 this gives 900 - 360 - 60 = 480. Form_Resize puts the box at 360, so
      // it ends at 840, 60 twips above the background.
      const int height = Picture2.Top() - 360 - 60;
      Picture7.SetHeight(height);
      Picture1.SetHeight(height);
    });
  }
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

void frmWKInst::Form_Resize() {
  // The offsets below reproduce the constructor's layout at 8400 by 6600: the text is 8400 - 340 =
  // 8060 wide and 6600 - 2600 = 4000 high, and the buttons stand at 6600 - 1100 = 5500. Change
  // both places together.
  const int w = Width();
  const int h = Height();
  core::Guard(p_, [&] { Picture2.Move(Picture2.Left(), Picture2.Top(), w, h - 2000); });
  core::Guard(p_, [&] { Text1.Move(Text1.Left(), Text1.Top(), w - 340, h - 2600); });
  core::Guard(p_, [&] { Shape1.SetWidth(w + 600); });
  core::Guard(p_, [&] {
    if (p_.Driver().TwipsPerPixelX() == 12) {
      Picture7.Move(w - Picture7.Width() - 200, 360);
    } else {
      Picture7.SetLeft(w - 3200);
    }
  });
  for (ui::CommandButton* b : {&Command1, &cmdCopy, &Command2})
    core::Guard(p_, [&] { b->SetTop(h - 1100); });
  core::Guard(p_, [&] { Command2.SetLeft(w - 800); });
}

void frmWKInst::Command1_Click() {
  core::Guard(p_, [&] {
    // taskWindow is null until ShowWorkInstructions has run; the text is then not copied anywhere
    // and the window just closes.
    if (taskWindow) taskWindow->Text6.SetText(Text1.Text());
  });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmWKInst::cmdCopy_Click() {
  ui::Driver& drv = p_.Driver();
  core::Guard(p_, [&] { drv.ClipboardClear(); });
  core::Guard(p_, [&] { drv.ClipboardSetText(Text1.Text()); });
  core::Guard(p_, [&] {
    drv.MsgBox("Work instructions have been copied to your clipboard.",
               ui::vbOKOnly | ui::vbInformation, "Copy to Clipboard");
  });
}

void frmWKInst::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace tasks {

void ShowWorkInstructions(core::Program& p, frmWOSetup& w) {
  frmWKInst& f = p.Form<frmWKInst>();
  // Must be set before the modal Show, which returns only once the window has closed, after
  // Command1_Click needed the pointer.
  f.taskWindow = &w;
  core::Guard(p, [&] { f.Text1.SetText(w.Text6.Text()); });
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  core::Guard(p, [&] { f.Command1.SetEnabled(w.Command1.Enabled()); });
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

void ClearWorkInstructions(core::Program& p) {
  if (frmWKInst* f = p.IfLoaded<frmWKInst>()) core::Guard(p, [&] { f->Text1.SetText(""); });
}

}  // namespace tasks
