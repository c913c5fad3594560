// The shading pictures over boxes larger than themselves: unchanged where
// they cover the box, else drawn over the whole of it, in the screen's
// pixels, on the colour given.
#include <gtest/gtest.h>

#include <string>

#include "core/pictures.h"
#include "core/program.h"
#include "core/shading.h"
#include "support/site.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

class ShadedWindow : public ui::Form {
 public:
  explicit ShadedWindow(ui::Driver& d) : Form(d, "frmShaded") { Box.SetBorderStyle(0); }
  ui::PictureBox Box{this, "Box"};
};

TEST(CoreShading, APictureIsDrawnOverTheWholeOfALargerArea) {
  test::ProgramFixture f;
  test::WriteFile(f.site.appFolder() / core::kPicFade, test::PngHeader(1024, 768));
  const ui::Picture fade = core::ProgramPicture(f.p(), core::kPicFade);
  ASSERT_TRUE(fade);
  struct Case {
    int twipsPerPixel, width, height;  // the area, in twips
    int pixelsWide, pixelsHigh;        // the picture drawn over it; 0: the picture itself
  };
  const Case cases[] = {
      {15, 9000, 8000, 0, 0},                  // a design-size window: the picture covers it
      {15, 1920 * 15, 500 * 15, 1920, 768},    // wider only: as high as the picture
      {15, 800 * 15, 1080 * 15, 1024, 1080},   // higher only
      {12, 1920 * 12, 1080 * 12, 1920, 1080},  // large fonts: the screen's pixels
      {12, 1024 * 12, 768 * 12, 0, 0},
  };
  for (const Case& c : cases) {
    f.driver.SetTwipsPerPixel(c.twipsPerPixel, c.twipsPerPixel);
    ShadedWindow w(f.driver);
    const ui::Picture shaded = core::ShadeOver(fade, w.Box, c.width, c.height, ui::kWhite);
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                             std::to_string(c.twipsPerPixel);
    if (c.pixelsWide == 0) {
      EXPECT_TRUE(shaded == fade) << name;
      continue;
    }
    const ui::DrawList* drawing = shaded.Drawing();
    ASSERT_TRUE(drawing) << name;
    EXPECT_EQ(shaded.WidthTwips(), c.pixelsWide * 15) << name;
    EXPECT_EQ(shaded.HeightTwips(), c.pixelsHigh * 15) << name;
    EXPECT_EQ(shaded.BackColor(), ui::kWhite) << name;
    ASSERT_EQ(drawing->Commands.size(), 1u) << name;
    const ui::DrawCommand& draw = drawing->Commands.front();
    EXPECT_TRUE(draw.Image == fade) << name;
    EXPECT_EQ(draw.Width, shaded.WidthTwips()) << name;
    EXPECT_EQ(draw.Height, shaded.HeightTwips()) << name;
  }
}

TEST(CoreShading, NoPictureStaysNone) {
  test::ProgramFixture f;
  ShadedWindow w(f.driver);
  EXPECT_FALSE(core::ShadeOver(ui::Picture(), w.Box, 30000, 30000, ui::kWhite));
}

}  // namespace
