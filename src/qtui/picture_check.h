// Pictures the screen shows at less than its resolution: on a screen Qt
// scales by two (192 dpi), a picture drawn with one pixel for each pixel of
// the window and then made larger shows each of its pixels as a square of
// two by two, blocky and soft beside the window's sharp text and lines.
// The window checks at such a resolution run it beside ui::CheckLayout.
#pragma once

#include <vector>

#include "ui/layout_check.h"

namespace ui {
class Form;
}

namespace qtui {

// The findings for a shown form: each visible picture box and image, and
// the form itself, whose picture the screen shows made larger from fewer
// pixels, "picLogo: its picture is drawn at a lower resolution than the
// screen's and made larger". Nothing on a screen that Qt does not scale.
// A picture made larger smoothly (a button's face, a stretched image) is
// soft rather than blocky, and not told from a soft picture: it is not
// looked at.
std::vector<ui::LayoutProblem> CheckPictureResolution(ui::Form& form);

}  // namespace qtui
