// The administration windows' shared frame steps.
#include "admin/window_frame.h"

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/controls.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "ui/form.h"

namespace admin {

// The title's left edge is reckoned back from the right: its 2160 twips plus a margin of 120 make
// the 2280. At a width of 9000 it runs from 6720 to 8880, mirroring the logo's 120 on the left.
void DesignHeader(int width, ui::PictureBox& banner, ui::PictureBox& logo, ui::PictureBox& title) {
  ui::Design(banner).Border(0).At(0, 0, width, 720);
  ui::Design(logo).Border(0).At(120, 60, 2160, 600);
  ui::Design(title).Border(0).At(width - 2280, 60, 2160, 600);
}

void PlaceTitle(core::Program& p, ui::Form& form, ui::PictureBox& title) {
  core::Guard(p, [&] {
    // Uses the form's width at the time of the call, so a resized window needs a new call: 9000
    // wide with a 2160 title gives a left of 6640.
    if (p.Driver().TwipsPerPixelX() == 12) title.Move(form.Width() - 200 - title.Width(), 360);
  });
}

void ShowBanner(core::Program& p, ui::Form& form, ui::PictureBox& banner, ui::PictureBox& title) {
  core::Guard(p, [&] { banner.SetPicture(core::FadePicture(p)); });
  PlaceTitle(p, form, title);
  core::Guard(p, [&] { title.SetVisible(false); });
}

void Confirm(core::Program& p, std::string_view prompt) {
  if (p.Get<core::Settings>().QuietMode) return;
  core::Guard(p, [&] { p.Driver().MsgBox(prompt, ui::vbInformation, "Success"); });
}

std::string StoredFlag(const ui::CheckBox& box) {
  // Any value other than vbChecked, a greyed box included, is stored as "0".
  return box.Value() == ui::vbChecked ? "1" : "0";
}

void SetChecked(ui::CheckBox& box, bool on) {
  box.SetValue(on ? ui::vbChecked : ui::vbUnchecked);
}

}  // namespace admin
