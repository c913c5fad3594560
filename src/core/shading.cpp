// Shading pictures stretched over the boxes that show them.
#include "core/shading.h"

#include <algorithm>
#include <memory>

#include "ui/canvas.h"
#include "ui/driver.h"
#include "ui/form.h"

namespace core {

ui::Picture ShadeOver(const ui::Picture& picture, const ui::PictureBox& box, int width, int height,
                      ui::Color back) {
  if (!picture || !box.Parent()) return picture;
  // A drawn picture takes 15 twips to its pixel, whatever the screen's
  // scale.
  const ui::Driver& d = box.Parent()->GetDriver();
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

}  // namespace core
