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

class CoreHeaderLogo : public ::testing::Test {
 protected:
  CoreHeaderLogo() {
    test::WriteFile(f.site.appFolder() / core::kPicLogo, test::PngHeader(48, 48));
    test::WriteFile(f.site.appFolder() / core::kPicFade, test::PngHeader(1024, 768));
    test::WriteFile(f.site.appFolder() / core::kPicPanel, test::PngHeader(1600, 120));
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

// On a banner's gradient a flat colour would show as a lighter rectangle,
// and the logo's transparent corners as its square: the frame shows the
// banner's picture beneath it, and the logo box that part of it under the
// logo, then the logo. A plain band has nothing to show but its colour.
TEST_F(CoreHeaderLogo, TheFrameAndTheLogosCornersShowTheBannerPictureBeneathThem) {
  for (const bool banner : {true, false}) {
    HeaderWindow w(f.driver);
    if (banner) w.Band.SetPicture(Fade());
    core::ShowLogoIn(p(), w.Logo);
    const ui::DrawList* logo = w.Logo.GetPicture().Drawing();
    ASSERT_TRUE(logo);
    if (!banner) {
      EXPECT_FALSE(w.Frame.GetPicture());
      ASSERT_EQ(logo->Commands.size(), 1u);
      continue;
    }
    // The frame lies 504 x 8 pixels into the band: the band's picture from
    // there, the frame's size.
    const ui::DrawList* frame = w.Frame.GetPicture().Drawing();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->Commands.size(), 1u);
    const ui::DrawCommand& ground = frame->Commands[0];
    EXPECT_EQ(ground.Image, w.Band.GetPicture());
    EXPECT_EQ(std::vector<double>({ground.X1, ground.Y1, ground.Width, ground.Height}),
              std::vector<double>({0, 0, 1560, 600}));
    EXPECT_EQ(std::vector<double>({ground.SrcX, ground.SrcY, ground.SrcWidth, ground.SrcHeight}),
              std::vector<double>({7560, 120, 1560, 600}));
    // The logo, 40 pixels square at the box's right end, on the band's
    // picture 64 pixels further in.
    ASSERT_EQ(logo->Commands.size(), 2u);
    const ui::DrawCommand& under = logo->Commands[0];
    const ui::DrawCommand& mark = logo->Commands[1];
    EXPECT_EQ(under.Image, w.Band.GetPicture());
    EXPECT_EQ(mark.Image, core::LogoPicture(p()));
    EXPECT_EQ(std::vector<double>({under.X1, under.Y1, under.Width, under.Height}),
              std::vector<double>({mark.X1, mark.Y1, mark.Width, mark.Height}));
    EXPECT_EQ(std::vector<double>({under.SrcX, under.SrcY}), std::vector<double>({8520, 120}));
    EXPECT_EQ(w.Findings(), std::vector<std::string>{});
  }
}

// The opener draws the logo again after the window's load did: the frame
// now shows a picture of its own, and the logo box keeps the colour of the
// panel beneath both.
TEST_F(CoreHeaderLogo, DrawnAgainTheLogoKeepsTheColourOfThePanelUnderItsFrame) {
  HeaderWindow w(f.driver);
  w.Band.SetPicture(core::ProgramPicture(p(), core::kPicPanel));
  core::ShowLogoIn(p(), w.Logo);
  core::ShowLogoIn(p(), w.Logo);
  EXPECT_EQ(w.Logo.BackColor(), core::kPanelTopColour);
  EXPECT_EQ(w.Logo.GetPicture().BackColor(), core::kPanelTopColour);
  EXPECT_EQ(w.Findings(), std::vector<std::string>{});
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
