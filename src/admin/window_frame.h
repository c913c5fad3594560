// What the administration windows share: the fading banner and the title
// picture's place under large fonts, the closing "Success" message, and
// check boxes stored as "1"/"0".
#pragma once

#include <string>
#include <string_view>

namespace ui {
class CheckBox;
class Form;
class PictureBox;
}  // namespace ui

namespace core {
class Program;
}

namespace admin {

// The header of an administration dialog `width` twips wide: the banner
// across its top, the logo at its left and the title picture at its right.
void DesignHeader(int width, ui::PictureBox& banner, ui::PictureBox& logo, ui::PictureBox& title);

// Copies the main window's fading banner into `banner`; with 12 twips per
// pixel (large fonts) moves `title` to 360 twips from the top and 200 from
// the window's right edge. The title picture has no picture of its own to
// show and is hidden: the window shows the logo once, in its logo box
// (core::ShowLogoIn), which the caller fills. Each step is guarded.
void ShowBanner(core::Program& p, ui::Form& form, ui::PictureBox& banner, ui::PictureBox& title);

// The title picture's move alone.
void PlaceTitle(core::Program& p, ui::Form& form, ui::PictureBox& title);

// A save's closing message, titled "Success", unless confirmations are
// bypassed.
void Confirm(core::Program& p, std::string_view prompt);

// A check box as stored, "1" or "0", and set from an on/off value.
std::string StoredFlag(const ui::CheckBox& box);
void SetChecked(ui::CheckBox& box, bool on);

}  // namespace admin
