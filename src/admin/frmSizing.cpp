// The start-up size window: placed at the main window's saved size, it
// shows its own size while the user drags it and saves that size.
#include "admin/frmSizing.h"

#include <string>
#include <vector>

#include "admin/window_frame.h"
#include "core/ekeys.h"
#include "core/failure.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/design.h"
#include "ui/driver.h"

// Lays the window out in code and ties its events to handlers. Height and width shown, tested and
// saved are those of the window itself, so no separate size is kept in a field.
frmSizing::frmSizing(core::Program& p) : Form(p.Driver(), "frmSizing"), p_(p) {
  SetCaption("Startup Screen Sizing");
  SetBorderStyle(ui::vbSizable);
  // clang-format off
  ui::Design(Label1).Caption("Height =").Clear().At(240, 240, 900, 255);
  ui::Design(tH).At(1200, 210, 1200, 315);
  ui::Design(Label2).Caption("Width =").Clear().At(240, 600, 900, 255);
  ui::Design(tW).At(1200, 570, 1200, 315);
  ui::Design(Command1).Caption("RESET").At(2640, 390, 1200, 390);
  ui::Design(Label3).Wrap().Clear().Caption("Drag the bottom-right corner of this form to adjust the size to your preferred startup size. Click the SAVE button to save the new setting, or EXIT to cancel.").At(240, 1200, 7200, 720);
  ui::Design(Label4).Caption("Minimum Height/Width Markers").Clear().At(240, 2160, 3600, 255);
  ui::Design(Command3).Tip("Save the size.").At(4200, 240, 600, 540);
  ui::Design(Command2).Tip("Close without saving.").At(4920, 240, 600, 540);
  core::PictureButton(p_, Command3, "save");
  core::PictureButton(p_, Command2, "exit");
  ui::Design(picA).Border(0).At(0, 0, 480, 480);
  // clang-format on
  Line1.SetX1(kMinWidth - 120);
  Line1.SetX2(kMinWidth - 120);
  Line1.SetY1(0);
  Line1.SetY2(kMinHeight);
  // Line1 stands upright at x = 13875 - 120 = 13755, and Line2 lies level at y = 5070 - 420 =
  // 4650. Both follow the minimum constants, so a changed minimum moves its marker too.
  Line2.SetX1(0);
  Line2.SetX2(kMinWidth);
  Line2.SetY1(kMinHeight - 420);
  Line2.SetY2(kMinHeight - 420);
  Load = [this] {
    const core::Settings& s = p_.Get<core::Settings>();
    core::Guard(p_, [&] { Move(200, 200, s.MainWidth, s.MainHeight); });
  };
  Resize = [this] { Form_Resize(); };
  // Keeps the window where it is and gives it 13875 by 9360, a size that passes both tests in
  // Command3_Click. Nothing is saved until the user clicks save.
  Command1.Click = [this] {
    core::Guard(p_, [&] { Move(Left(), Top(), kMinWidth, kResetHeight); });
  };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Command3.Click = [this] { Command3_Click(); };
}

void frmSizing::Form_Resize() {
  core::Guard(p_, [&] {
    tH.SetText(std::to_string(Height()));
    tW.SetText(std::to_string(Width()));
    // Keeps the picture by the dragged corner: its left edge is 1200 from the right side and its
    // top 1500 above the bottom.
    picA.Move(Width() - 1200, Height() - 1500);
  });
}

// The main window keeps its size: the saved one applies at the next start.
void frmSizing::Command3_Click() {
  static constexpr core::Failure kSave{"PV440", "Update Failed", "Could not update database."};
  auto refuse = [&](const char* prompt) {
    core::Guard(p_, [&] { p_.Driver().MsgBox(prompt, ui::vbExclamation, "Invalid Setting"); });
  };
  // One dimension is corrected for each click, width first, and nothing is saved in that click. A
  // window of 10000 by 4000 becomes 13875 wide, then 5070 high, and the third click saves it.
  // Exactly the minimum passes. The prompts spell the limits out, so they must change together
  // with the constants.
  if (Width() < kMinWidth) {
    refuse("The minimum allowable width is 13875.");
    return core::Guard(p_, [&] { SetWidth(kMinWidth); });
  }
  if (Height() < kMinHeight) {
    refuse("The minimum allowable height is 5070.");
    return core::Guard(p_, [&] { SetHeight(kMinHeight); });
  }
  const std::string width = std::to_string(Width()), height = std::to_string(Height());
  std::vector<std::string> missing;
  // A false result leaves the window open at its size. Keys that were not found come back in
  // missing, and their report takes the place of the success message.
  if (!core::SaveExistingKeys(p_, kSave, {{"_WSIZ", width}, {"_HSIZ", height}}, missing)) return;
  core::Guard(p_, [&] { ui::Unload(*this); });
  if (!missing.empty()) return core::ReportMissingKeys(p_, kSave, missing);
  // Said also when confirmations are bypassed: the size shows only at the
  // next start.
  core::Guard(p_, [&] {
    p_.Driver().MsgBox(
        "Form size has been updated. This new size will take affect the next time you open the "
        "Palveron.",
        ui::vbInformation, "Success");
  });
}

namespace admin {

void ShowSizing(core::Program& p) {
  p.Form<frmSizing>().Show(ui::vbModal);
}

}  // namespace admin
