// Drawing surfaces, pictures and window regions.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/region.h"
#include "vb/error.h"

namespace {

using Kind = ui::DrawCommand::Kind;

// Gives the drawing tests a form with a single picture box of known inner size, so scale factors
// and recorded coordinates come out as whole numbers.
class Canvas : public ui::Form {
 public:
  explicit Canvas(ui::Driver& d) : Form(d, "frmCanvas") {
    Picture1.Move(0, 0, 3060, 2060);  // 3000 x 2000 inside its 3D border
  }
  ui::PictureBox Picture1{this, "Picture1"};
};

// The member order matters: the form is built on the driver, and `pic` refers to a control inside
// the form. gtest makes a new fixture for each test, so scale, drawing and current point never
// carry over.
class UiCanvas : public ::testing::Test {
 protected:
  ui::TestDriver driver;
  Canvas form{driver};
  ui::PictureBox& pic = form.Picture1;
};

TEST_F(UiCanvas, DrawingCommandsAreKeptInTwips) {
  pic.SetForeColor(ui::RGB(0, 0, 200));
  // kForeColor is looked up as the box is drawn, so the command holds the blue set above. The box
  // also moves the current point to its second corner (110, 220), where LineTo then starts.
  pic.Line(10, 20, 110, 220, ui::kForeColor, ui::LineKind::FilledBox);
  pic.LineTo(500, 20, ui::RGB(255, 0, 0));
  pic.SetCurrentX(100);
  pic.SetCurrentY(50);
  // The line break splits the text into two commands, which with the box, the line and the TextOut
  // makes five.
  pic.Print("one\r\ntwo");
  pic.TextOut(1520, 1000, "REMOVED", ui::Font{"Arial", 30, true}, 125, ui::RGB(0, 0, 200));

  const auto& c = pic.Drawing().Commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].kind, Kind::FilledBox);
  EXPECT_EQ(c[0].PenColor, ui::RGB(0, 0, 200));
  EXPECT_EQ(c[1].kind, Kind::Line);  // from where the box ended
  EXPECT_EQ(c[1].X1, 110);
  EXPECT_EQ(c[1].Y1, 220);
  EXPECT_EQ(c[1].PenColor, ui::RGB(255, 0, 0));
  EXPECT_EQ(c[2].Text, "one");
  EXPECT_EQ(c[2].X1, 100);
  EXPECT_EQ(c[3].Text, "two");
  EXPECT_EQ(c[3].X1, 0);  // a new line starts at the left
  EXPECT_EQ(c[3].Y1, 50 + 198);
  // Print ends with a line break of its own: two lines of 198 twips from 50 leave the current
  // point at 446.
  EXPECT_EQ(pic.CurrentY(), 50 + 2 * 198);
  EXPECT_EQ(c[4].Escapement, 125);
  EXPECT_TRUE(c[4].TextFont.Bold);

  pic.Cls();
  EXPECT_TRUE(pic.Drawing().Commands.empty());
  EXPECT_EQ(pic.CurrentX(), 0);
}

TEST_F(UiCanvas, ScalesConvertToTwips) {
  EXPECT_EQ(pic.ScaleWidth(), 3000);
  EXPECT_EQ(pic.ScaleHeight(), 2000);
  // Must come before the Move: 4 pixels of 12 twips take 48 off 3048 x 2048, so the inside stays
  // 3000 x 2000.
  driver.SetTwipsPerPixel(12, 12);  // large fonts: the 3D border is 4 pixels of 12 twips
  pic.Move(0, 0, 3048, 2048);
  pic.SetScaleMode(ui::vbPixels);
  EXPECT_EQ(pic.ScaleWidth(), 3000 / 12.0);
  pic.PSet(10, 10);
  // The corners are now (0, 100) at top left and (100, 0) at bottom right. The point (50, 25) is
  // halfway across, 1500 of 3000 twips, and 75 of 100 units down, 1500 of 2000 twips.
  pic.Scale(0, 100, 100, 0);  // y grows upwards
  pic.PSet(50, 25);
  const auto& c = pic.Drawing().Commands;
  // The first point was set in pixels, 10 * 12 twips, and the later change of scale leaves it as
  // recorded.
  EXPECT_EQ(c[0].X1, 120);
  EXPECT_EQ(c[1].X1, 1500);
  EXPECT_EQ(c[1].Y1, 1500);
  EXPECT_EQ(pic.ScaleX(1440, ui::vbTwips, ui::vbInches), 1);
  EXPECT_THROW(pic.SetScaleWidth(0), vb::Error);
}

TEST_F(UiCanvas, WithoutAutoRedrawAPaintDrawsAfresh) {
  int paints = 0;
  pic.Paint = [&] {
    ++paints;
    pic.Line(0, 0, 100, 100);
  };
  pic.NotifyPaint();
  pic.NotifyPaint();
  // Two paints leave one line, because each paint starts from an empty drawing while AutoRedraw is
  // off.
  EXPECT_EQ(pic.Drawing().Commands.size(), 1u);
  pic.SetAutoRedraw(true);
  pic.NotifyPaint();
  // With AutoRedraw on, the handler still runs but its line is added to the one already there.
  EXPECT_EQ(pic.Drawing().Commands.size(), 2u);
  EXPECT_EQ(paints, 3);

  ui::Picture image = pic.Image();
  ASSERT_NE(image.Drawing(), nullptr);
  EXPECT_EQ(image.Drawing()->Commands.size(), 2u);
  // The image has the size of the inside, without the 60 twips of border.
  EXPECT_EQ(image.WidthTwips(), 3000);
}

// Minimal headers of each image format.
std::vector<unsigned char> ImageBytes(const std::string& kind, int w, int h) {
  std::vector<unsigned char> b;
  if (kind == "png") {
    b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int v : {w, h}) {
      // PNG stores width and height as four bytes each, highest byte first.
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    }
  } else if (kind == "gif") {
    // GIF sizes are two bytes, lowest first. The high bytes are fixed at 0, so w and h must stay
    // below 256.
    b = {'G',
         'I',
         'F',
         '8',
         '9',
         'a',
         static_cast<unsigned char>(w),
         0,
         static_cast<unsigned char>(h),
         0};
  } else if (kind == "bmp") {
    b.assign(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    b[14] = 40;
    b[18] = static_cast<unsigned char>(w);
    b[22] = static_cast<unsigned char>(-h);  // top-down rows: a negative height
    // Extends the sign over the upper three bytes: a height of 30 is stored as E2 FF FF FF, which
    // is -30. This needs h to be at least 1.
    for (int i = 23; i < 26; ++i) b[i] = 0xFF;
  } else if (kind == "jpg") {
    // The size is in the frame header (FF C0), behind an APP0 segment of length 4, and JPEG puts
    // the height before the width.
    b = {0xFF,
         0xD8,
         0xFF,
         0xE0,
         0,
         4,
         0,
         0,
         0xFF,
         0xC0,
         0,
         11,
         8,
         0,
         static_cast<unsigned char>(h),
         0,
         static_cast<unsigned char>(w),
         3,
         0,
         0,
         0};
  } else {
    b = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  }
  return b;
}

TEST_F(UiCanvas, PicturesTakeTheirSizeFromTheFileHeader) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir =
      std::filesystem::temp_directory_path() / ("uicanvas_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const char* kind : {"png", "gif", "bmp", "jpg"}) {
    SCOPED_TRACE(kind);
    const std::string path = (dir / (std::string("logo.") + kind)).string();
    auto bytes = ImageBytes(kind, 40, 30);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before Load opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ui::Picture p = ui::Picture::Load(path);
    // Width and height differ so that a reader swapping them fails.
    EXPECT_EQ(p.WidthPixels(), 40);
    EXPECT_EQ(p.HeightPixels(), 30);
    EXPECT_EQ(p.WidthTwips(), 600);
  }
  const std::string text = (dir / "notes.txt").string();
  auto bytes = ImageBytes("txt", 0, 0);
  std::ofstream(text, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Returns the number of the error Load raises, or 0 if it raises none.
  auto errorOf = [](const std::string& path) {
    try {
      ui::Picture::Load(path);
    } catch (const vb::Error& e) {
      return e.number();
    }
    return 0L;
  };
  EXPECT_EQ(errorOf(text), 481);
  EXPECT_EQ(errorOf((dir / "missing.bmp").string()), 53);
  EXPECT_FALSE(ui::Picture::Load(""));

  // An image control without Stretch takes the picture's size.
  ui::Image image{&form, "Image1"};
  image.SetPicture(ui::Picture::Load((dir / "logo.gif").string()));
  // 40 x 30 pixels at 15 twips each.
  EXPECT_EQ(image.Width(), 600);
  EXPECT_EQ(image.Height(), 450);
  std::filesystem::remove_all(dir);
}

TEST(UiRegion, PointsInsideShapes) {
  // The speech balloon's outline: a box with cut corners and a tail.
  const ui::Region balloon = ui::Region::Polygon({{4, 0},
                                                  {98, 0},
                                                  {102, 4},
                                                  {102, 50},
                                                  {98, 54},
                                                  {56, 54},
                                                  {48, 74},
                                                  {44, 54},
                                                  {4, 54},
                                                  {0, 50},
                                                  {0, 4}});
  // The last two arguments are the full width and height of the corner ellipse, so the radius is
  // 10: (3, 3) lies about 9.9 from the corner's centre (10, 10) and is inside, while (0, 0) at
  // about 14.1 is not.
  const ui::Region round = ui::Region::RoundRect(0, 0, 100, 60, 20, 20);
  const ui::Region ring =
      ui::Region::Combine(ui::Region::Ellipse(0, 0, 100, 100), ui::Region::Ellipse(25, 25, 75, 75),
                          ui::Region::Op::Diff);
  // The points sit close to the edges on purpose. At y 70 the balloon's tail spans only x 47.2 to
  // 49.6, so 48 is inside. On the rounded box the top edge belongs to the region, but the right
  // edge at x 100 does not.
  struct Case {
    const ui::Region* region;
    int x, y;
    bool inside;
  } cases[] = {
      {&balloon, 50, 30, true}, {&balloon, 48, 70, true}, {&balloon, 20, 70, false},
      {&balloon, 1, 1, false},  {&round, 50, 0, true},    {&round, 0, 0, false},
      {&round, 3, 3, true},     {&round, 99, 59, false},  {&round, 100, 30, false},
      {&ring, 50, 5, true},     {&ring, 50, 50, false},   {&ring, 2, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.region->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

}  // namespace
