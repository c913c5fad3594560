// The logo a window shows in its header box: on the colour of what lies
// under the box, whole, and with nothing grey around it; judged by the
// window check as well as by the boxes' colours and sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "support/site.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/layout_check.h"

namespace {

// A dialog with a header band, a plain frame in it and the logo box in the
// frame, as the windows lay them out; a panel starts below the band.
class HeaderWindow : public ui::Form {
 public:
  explicit HeaderWindow(ui::Driver& d) : Form(d, "frmHeader") {
    SetBorderStyle(ui::vbFixedDialog);
    Move(0, 0, 9360, 6300);
    Band.Move(0, 0, 9360, 840);
    Band.SetBorderStyle(0);
    Frame.SetContainer(&Band);
    Frame.Move(7560, 120, 1560, 600);
    Logo.SetContainer(&Frame);
    Logo.Move(0, 0, 1560, 600);
    Panel.Move(120, 960, 9000, 2000);
  }
  std::vector<std::string> Findings() const {
    std::vector<std::string> out;
    for (const ui::LayoutProblem& p : ui::CheckLayout(*this)) out.push_back(p.text);
    return out;
  }

  ui::PictureBox Band{this, "Band"};
  ui::PictureBox Frame{this, "Frame"};  // bordered, as a box is until told
  ui::PictureBox Logo{this, "Logo"};
  ui::PictureBox Panel{this, "Panel"};
};

// The header of a PNG file of a size: all the picture loader reads.
std::string PngHeader(int width, int height) {
  std::string png = "\x89PNG\r\n\x1A\n";
  png += std::string("\0\0\0\x0DIHDR", 8);
  for (int v : {width, height}) {
    for (int shift : {24, 16, 8, 0}) png += static_cast<char>((v >> shift) & 0xFF);
  }
  return png;
}

class CoreHeaderLogo : public ::testing::Test {
 protected:
  CoreHeaderLogo() {
    test::WriteFile(f.site.appFolder() / core::kPicLogo, PngHeader(48, 48));
    test::WriteFile(f.site.appFolder() / core::kPicFade, PngHeader(1024, 768));
    test::WriteFile(f.site.appFolder() / core::kPicPanel, PngHeader(1600, 120));
  }
  core::Program& p() { return f.p(); }
  ui::Picture Fade() { return core::ProgramPicture(p(), core::kPicFade); }
  test::ProgramFixture f;
};

TEST_F(CoreHeaderLogo, TheLogoAndItsFrameTakeTheColourOfTheBannerUnderThem) {
  struct Case {
    const char* banner;
    ui::Color colour;
  };
  const Case cases[] = {{core::kPicFade, ui::kWhite}, {core::kPicPanel, core::kPanelTopColour}};
  for (const Case& c : cases) {
    HeaderWindow w(f.driver);
    w.Band.SetPicture(core::ProgramPicture(p(), c.banner));
    core::ShowLogoIn(p(), w.Logo);
    for (const ui::PictureBox* b : {&w.Frame, &w.Logo}) {
      EXPECT_EQ(b->BackColor(), c.colour) << c.banner << " " << b->Name();
      EXPECT_EQ(b->BorderStyle(), 0) << c.banner << " " << b->Name();
    }
    ASSERT_TRUE(w.Logo.GetPicture().Drawing()) << c.banner;
    EXPECT_EQ(w.Logo.GetPicture().BackColor(), c.colour) << c.banner;
    EXPECT_EQ(w.Findings(), std::vector<std::string>{}) << c.banner;
  }
}

TEST_F(CoreHeaderLogo, AHeaderBoxMovedDownWithLargeFontsEndsInsideItsBannerAboveThePanel) {
  f.driver.SetTwipsPerPixel(12, 12);
  struct Case {
    const char* what;
    bool inBand;  // else the frame lies on the window, over the band
    bool banner;  // the band shows the fading picture
    int height, bottom;
  };
  const Case cases[] = {
      {"in the band", true, true, 600, 780},
      {"on the window over the band", false, true, 900, 780},
      {"on the window over a plain band, reaching onto the panel", false, false, 900, 900},
  };
  for (const Case& c : cases) {
    HeaderWindow w(f.driver);
    if (c.banner) w.Band.SetPicture(Fade());
    if (!c.inBand) w.Frame.SetContainer(nullptr);
    w.Frame.Move(w.Width() - 1560 - 200, 360, 1560, c.height);
    w.Logo.SetHeight(c.height);
    core::ShowLogoIn(p(), w.Logo);
    EXPECT_EQ(w.Frame.Top() + w.Frame.Height(), c.bottom) << c.what;
    EXPECT_EQ(w.Logo.Height(), w.Frame.Height()) << c.what;
    EXPECT_EQ(w.Findings(), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(CoreHeaderLogo, ABoxSizedToTheLogoStaysInsideALowerFrame) {
  HeaderWindow w(f.driver);
  w.Band.SetPicture(Fade());
  w.Frame.Move(7560, 120, 1215, 540);
  w.Logo.SetAutoSize(true);
  core::ShowLogoIn(p(), w.Logo);
  EXPECT_LE(w.Logo.GetPicture().HeightPixels() * 15, 540);
  EXPECT_EQ(w.Findings(), std::vector<std::string>{});
}

}  // namespace
