// The shading pictures (the main window's fading picture, the panel
// picture) over boxes larger than themselves. Both shade from top to
// bottom only, so a box wider or higher than the picture gets it drawn
// over its whole size: it looks the same, and no seam shows where the
// picture would end. A mark larger than its box is drawn smaller to fit it.
#pragma once

#include "ui/controls.h"
#include "ui/picture.h"

namespace core {

// `picture` drawn over `width` by `height` twips of `box`'s screen (at
// least the picture's own size), on `back`; the picture itself when it
// covers that area already.
ui::Picture ShadeOver(const ui::Picture& picture, const ui::PictureBox& box, int width, int height,
                      ui::Color back);

// `picture` whole in `box`: as it is when it fits, else drawn smaller,
// keeping its shape, centred on the box's colour.
ui::Picture PictureToFit(const ui::Picture& picture, const ui::PictureBox& box);

}  // namespace core
