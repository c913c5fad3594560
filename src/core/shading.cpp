// Shading pictures stretched over the boxes that show them, and marks
// shrunk into them.
#include "core/shading.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/canvas.h"
#include "ui/driver.h"
#include "ui/form.h"

namespace core {

ui::Picture ShadeOver(const ui::Picture& picture, const ui::PictureBox& box, int width, int height,
                      ui::Color back) {
  // A box without a parent has no driver to give the screen's scale, so the picture comes back
  // unchanged.
  if (!picture || !box.Parent()) return picture;
  // A drawn picture takes 15 twips to its pixel, whatever the screen's
  // scale.
  const ui::Driver& d = box.Parent()->GetDriver();
  // Multiplying before dividing keeps the integer maths exact: at 12 twips per pixel, 2400 twips
  // are 200 pixels, giving 3000. The outer max means the picture is never shrunk.
  const int w = std::max(picture.WidthTwips(), width * 15 / std::max(1, d.TwipsPerPixelX()));
  const int h = std::max(picture.HeightTwips(), height * 15 / std::max(1, d.TwipsPerPixelY()));
  if (w == picture.WidthTwips() && h == picture.HeightTwips()) return picture;
  ui::DrawCommand draw;
  draw.kind = ui::DrawCommand::Kind::Picture;
  draw.Image = picture;
  draw.Width = w;
  draw.Height = h;
  auto drawing = std::make_shared<ui::DrawList>();
  drawing->Commands.push_back(std::move(draw));
  return ui::Picture::FromDrawing(std::move(drawing), w, h, back);
}

ui::Picture PictureToFit(const ui::Picture& picture, const ui::PictureBox& box) {
  // The picture's sizes are divisors for the scale below, so they must be positive.
  if (!picture || !box.Parent() || picture.WidthTwips() <= 0 || picture.HeightTwips() <= 0)
    return picture;
  const ui::Driver& d = box.Parent()->GetDriver();
  const int w = box.Width() * 15 / std::max(1, d.TwipsPerPixelX());
  const int h = box.Height() * 15 / std::max(1, d.TwipsPerPixelY());
  if (w <= 0 || h <= 0 || (picture.WidthTwips() <= w && picture.HeightTwips() <= h)) return picture;
  // The smaller ratio makes both sides fit; it is below 1, since a picture that fits has already
  // returned.
  const double scale = std::min(static_cast<double>(w) / picture.WidthTwips(),
                                static_cast<double>(h) / picture.HeightTwips());
  ui::DrawCommand draw;
  draw.kind = ui::DrawCommand::Kind::Picture;
  draw.Image = picture;
  // Sizes and offsets round down to whole 15-twip pixels. A 1200 by 800 picture in a 600 by 600
  // box scales by 0.5 to 600 by 390, with Y1 at 105.
  draw.Width = std::floor(picture.WidthTwips() * scale / 15) * 15;
  draw.Height = std::floor(picture.HeightTwips() * scale / 15) * 15;
  draw.X1 = std::floor((w - draw.Width) / 30) * 15;
  draw.Y1 = std::floor((h - draw.Height) / 30) * 15;
  auto drawing = std::make_shared<ui::DrawList>();
  drawing->Commands.push_back(std::move(draw));
  return ui::Picture::FromDrawing(std::move(drawing), w, h, box.BackColor());
}

}  // namespace core
