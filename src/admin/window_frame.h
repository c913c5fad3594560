// What the administration windows share: the fading banner and the title
// picture's place under large fonts, and the closing "Success" message.
#pragma once

#include <string_view>

namespace ui {
class Form;
class PictureBox;
}  // namespace ui

namespace core {
class Program;
}

namespace admin {

// Copies the main window's fading banner into `banner`; with 12 twips per
// pixel (large fonts) moves `title` to 360 twips from the top and 200 from
// the window's right edge. Each step is guarded.
void ShowBanner(core::Program& p, ui::Form& form, ui::PictureBox& banner, ui::PictureBox& title);

// The title picture's move alone.
void PlaceTitle(core::Program& p, ui::Form& form, ui::PictureBox& title);

// A save's closing message, titled "Success", unless confirmations are
// bypassed.
void Confirm(core::Program& p, std::string_view prompt);

}  // namespace admin
