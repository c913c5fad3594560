/*
 * Builds a small fixed window that first shows only a waiting notice, then grows to show who holds
 * the update and an exit button. The constructor places the second label and the button hidden,
 * and ShowHolder fills and reveals them. A click on the button only sets a flag, which the code
 * that shows the window must read and act on.
 */
#include "admin/frmUpgradeWait.h"

#include "core/program.h"
#include "ui/constants.h"

namespace admin {

namespace {

// The window's height before and after it names the holder.
constexpr int kWaitHeight = 1500;
// Must leave room for the exit button, whose lower edge is at 2280 + 375 = 2655.
constexpr int kHolderHeight = 3240;

}  // namespace

frmUpgradeWait::frmUpgradeWait(core::Program& p) : ui::Form(p.Driver(), "frmUpgradeWait"), p_(p) {
  SetBorderStyle(ui::vbFixedDialog);
  SetControlBox(false);
  SetCaption("Palveron");
  SetStartUpPosition(2);  // centre of the screen
  SetWidth(5400);
  SetHeight(kWaitHeight);
  Label1.SetCaption(
      "The databases are being updated by another workstation. Palveron starts when the "
      "update has finished.");
  Label1.SetAlignment(2);  // centred
  Label1.SetWordWrap(true);
  Label1.Move(240, 240, 4800, 720);
  Label2.SetWordWrap(true);
  Label2.Move(240, 1080, 4800, 1080);
  Label2.SetVisible(false);
  cmdExit.SetCaption("Exit Palveron");
  cmdExit.Move(3360, 2280, 1680, 375);
  cmdExit.SetVisible(false);
  cmdExit.Click = [this] { exitChosen_ = true; };
}

// A repeated call only replaces the text; the other settings are the same each time.
void frmUpgradeWait::ShowHolder(const std::optional<UpgradeHolder>& holder) {
  std::string text;
  if (holder) {
    text = "The update has been running on " + core::HolderText(p_, *holder) +
           ". If that workstation has stopped responding, you can exit Palveron and start it "
           "again later.";
  } else {
    text =
        "Palveron cannot tell which workstation is updating them. If the update does not "
        "finish, you can exit Palveron and start it again later.";
  }
  Label2.SetCaption(text);
  Label2.SetVisible(true);
  cmdExit.SetVisible(true);
  SetHeight(kHolderHeight);
}

}  // namespace admin
