// The Qt driver's windows on a screen too small for them: a sizable one
// fitted to the screen, a fixed one scrolling its inside with its commands
// kept in view, and a maximised one's client area.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/spawn_self.h"
#include "qt_test_env.h"
#include "qtui/app.h"
#include "qtui/picture_check.h"
#include "qtui/qt_driver.h"
#include "small_form.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/driver.h"

extern char** environ;

namespace qtui_test {
namespace {

// A sizable window larger than the screen is made to fit it as it first
// shows, and lays itself out for that size, as far as the least size its
// form names; a fixed one keeps its size, and what is still too large
// scrolls its inside. Every window keeps its size when the program shows
// windows at their own size.
TEST(QtDriverForms, ASizableWindowLargerThanTheScreenOpensWhole) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    bool fit;
    int border;
    bool least;  // the form names its size as the least it lays out at
    bool fitted;
  } cases[] = {{true, ui::vbSizable, false, true},
               {true, ui::vbFixedSingle, false, false},
               {true, ui::vbSizable, true, false},
               {false, ui::vbSizable, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "fit " << c.fit << " border " << c.border << " least " << c.least);
    qtui::QtDriver driver;
    driver.SetFitWindowsToScreen(c.fit);
    SmallForm form(driver);
    form.SetBorderStyle(c.border);
    const int t = driver.TwipsPerPixelX();
    const int wide = (area.width() + 200) * t, tall = (area.height() + 100) * t;
    form.Move(0, 0, wide, tall);
    if (c.least) form.SetMinSize(wide, tall);
    int resized = 0;
    form.Resize = [&] { ++resized; };
    form.Show();
    Settle();
    QWidget* w = qtui::WindowOf(form);
    if (c.fit) {
      EXPECT_TRUE(area.contains(w->frameGeometry()));
      EXPECT_EQ(w->findChild<QScrollArea*>() != nullptr, !c.fitted);
    }
    if (c.fitted) {
      EXPECT_GT(resized, 0);
    } else {
      EXPECT_EQ(form.Width(), wide);
      EXPECT_EQ(form.Height(), tall);
    }
    ui::Unload(form);
    Settle();
  }
}

// A fixed dialog larger than the screen keeps its form's size and layout:
// its inside scrolls, and its row of commands stays whole in view below it,
// on the window's own background, whether the row only has to close a gap
// or has to take a second line, and so does a line of commands right above
// the row, each over the one it was over. What takes the focus scrolls into view,
// and Esc leaves through the exit button.
TEST(QtDriverForms, AFixedWindowLargerThanTheScreenScrollsWithItsCommandsInView) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const ui::PixelBox screen{0, 0, QGuiApplication::primaryScreen()->geometry().width(),
                            QGuiApplication::primaryScreen()->geometry().height()};
  struct Case {
    const char* what;
    int buttons;    // across the window's width, the last at its right edge
    bool packed;    // side by side, or two at the left and the rest at the right
    bool twoLines;  // a second line of buttons right above, each over one below
  } cases[] = {{"a gap to close", 4, false, false},
               {"a packed row", 9, true, false},
               {"two lines", 6, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qtui::QtDriver driver;
    driver.SetFitWindowsToScreen(true);
    ui::Form form(driver, "frmLarge");
    form.SetBorderStyle(ui::vbFixedDialog);
    form.SetBackColor(ui::RGB(0, 128, 0));
    const int t = driver.TwipsPerPixelX();
    const int wide = (area.width() + 200) * t, tall = (area.height() + 100) * t;
    form.Move(0, 0, wide, tall);
    const int inside = tall - driver.FormFrameSize(form).Height;
    ui::TextBox first(&form, "First"), corner(&form, "Corner");
    first.Move(120, 120, 2000, 315);
    corner.Move(wide - 3000, inside - 1500, 2000, 315);
    std::vector<std::unique_ptr<ui::CommandButton>> row, upper;
    const int width = (area.width() + 100) / c.buttons * t - 5 * t;
    for (int i = 0; i < c.buttons; ++i) {
      auto& b = *row.emplace_back(
          std::make_unique<ui::CommandButton>(&form, "Command" + std::to_string(i)));
      b.SetCaption(i + 1 == c.buttons ? "E&xit" : "Go");
      const int left = c.packed || i < 2 ? 120 + i * (width + 5 * t)
                                         : wide - 120 - (c.buttons - i) * (width + 5 * t);
      b.Move(left, inside - 600, width, 435);
      if (c.twoLines && i >= 2) {
        auto& over = *upper.emplace_back(
            std::make_unique<ui::CommandButton>(&form, "Upper" + std::to_string(i)));
        over.SetCaption("Do");
        over.Move(left, inside - 1100, width, 435);
      }
    }
    bool left = false;
    row.back()->Click = [&] {
      left = true;
      ui::Unload(form);
    };
    form.Show();
    Settle();
    QWidget* w = qtui::WindowOf(form);
    EXPECT_TRUE(area.contains(w->frameGeometry()));
    EXPECT_EQ(form.Width(), wide);
    EXPECT_EQ(form.Height(), tall);
    for (const auto* line : {&row, &upper}) {
      for (const auto& b : *line) {
        SCOPED_TRACE(b->Name());
        const std::optional<ui::ScreenPlace> place = driver.PlaceOnScreen(*b);
        ASSERT_TRUE(place);
        EXPECT_TRUE(screen.Holds(place->whole));
        EXPECT_EQ(place->seen, place->whole);
        EXPECT_FALSE(place->scrolls);
      }
    }
    // A button of the upper line stays over its partner below.
    for (size_t i = 0; i < upper.size(); ++i) {
      const ui::PixelBox over = driver.PlaceOnScreen(*upper[i])->whole;
      const ui::PixelBox under = driver.PlaceOnScreen(*row[i + 2])->whole;
      EXPECT_EQ(over.left, under.left) << upper[i]->Name();
      EXPECT_LE(over.bottom, under.top) << upper[i]->Name();
    }
    QWidget* firstButton = qtui::WidgetOf(*row.front());
    const QPoint beside = firstButton->mapTo(w, QPoint(-3, firstButton->height() / 2));
    EXPECT_EQ(Grab(form).pixelColor(beside), QColor(0, 128, 0));

    const std::optional<ui::ScreenPlace> far = driver.PlaceOnScreen(corner);
    ASSERT_TRUE(far);
    EXPECT_TRUE(far->scrolls);
    corner.SetFocus();
    Settle();
    auto* body = w->findChild<QScrollArea*>();
    ASSERT_TRUE(body);
    QWidget* box = qtui::WidgetOf(corner);
    EXPECT_TRUE(InView(*body, *box));

    QTest::keyClick(box, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(left);
    if (!form.IsUnloaded()) ui::Unload(form);
    Settle();
  }
}

// A button of the row that goes while the window shows leaves the strip
// with it; the strip is chosen again when the form changes size.
TEST(QtDriverForms, ARowButtonThatGoesLeavesTheStrip) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  qtui::QtDriver driver;
  driver.SetFitWindowsToScreen(true);
  ui::Form form(driver, "frmLarge");
  form.SetBorderStyle(ui::vbFixedDialog);
  const int t = driver.TwipsPerPixelX();
  const int tall = (area.height() + 100) * t;
  form.Move(0, 0, 6000, tall);
  const int inside = tall - driver.FormFrameSize(form).Height;
  ui::ControlArray<ui::CommandButton> row(&form, "cmdRow", {0});
  row[0].SetCaption("Save");
  row[0].Move(120, inside - 600, 1200, 435);
  ui::CommandButton& more = row.Load(1);
  more.SetCaption("Exit");
  more.Move(1440, inside - 600, 1200, 435);
  more.SetVisible(true);
  form.Show();
  Settle();
  ASSERT_TRUE(driver.PlaceOnScreen(more));
  EXPECT_FALSE(driver.PlaceOnScreen(more)->scrolls);
  row.Unload(1);
  form.Move(300, 300);  // the window is placed and sized again
  Settle();
  form.Move(0, 0, 6000, tall + 300);
  row[0].SetTop(inside - 300);
  Settle();
  const std::optional<ui::ScreenPlace> save = driver.PlaceOnScreen(row[0]);
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->scrolls);
  EXPECT_EQ(save->seen, save->whole);
  ui::Unload(form);
  Settle();
}

// A maximised window tells its form the size it got, whatever frame the
// window system gave it (none without a window manager), so that the form
// lays out exactly the client area it has.
TEST(QtDriverForms, AMaximisedFormKnowsTheClientAreaItGot) {
  qtui::QtDriver driver;
  SmallForm form(driver);
  form.SetBorderStyle(ui::vbSizable);
  std::vector<int> heights;
  form.Resize = [&] { heights.push_back(form.ScaleHeight()); };
  form.SetWindowState(ui::vbMaximized);
  form.Show();
  Settle();
  QWidget* w = qtui::WindowOf(form);
  const int t = driver.TwipsPerPixelX();
  EXPECT_EQ(form.ScaleWidth(), w->geometry().width() * t);
  EXPECT_EQ(form.ScaleHeight(), w->geometry().height() * t);
  ASSERT_FALSE(heights.empty());
  EXPECT_EQ(heights.back(), form.ScaleHeight());
  ui::Unload(form);
  Settle();
}

// A message box stands centred over the window it belongs to. When the
// active one is kept out of sight (a print window while it prints, moved
// above the screen and left as a sliver at its top), the box stands over
// the frontmost window on the screen, not at the screen's edge.
TEST(QtDriverForms, AMessageBoxStandsOverAWindowOnTheScreen) {
  qtui::QtDriver driver;
  SmallForm owner(driver, "frmOwner");
  owner.Move(3000, 1500, 6000, 4500);
  owner.Show();
  SmallForm printing(driver, "frmPrinting");
  printing.Move(0, -5000, 3000, 200);
  printing.Show();
  Settle();
  driver.ActivateForm(printing);
  ASSERT_EQ(driver.ActiveForm(), &printing);
  for (ui::Form* active : {static_cast<ui::Form*>(&printing), static_cast<ui::Form*>(&owner)}) {
    if (active == &owner) {
      printing.Hide();
      Settle();
    }
    QRect box;
    WhenModal([&](QWidget* w) {
      box = w->frameGeometry();
      QTest::keyClick(w, Qt::Key_Escape);
    });
    driver.MsgBox("The document is saved.", ui::vbOKOnly | ui::vbInformation, "No Printer");
    const QPoint centre = qtui::WindowOf(owner)->frameGeometry().center();
    EXPECT_LE((box.center() - centre).manhattanLength(), 4)
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << " over "
        << centre.x() << "," << centre.y();
  }
  ui::Unload(printing);
  ui::Unload(owner);
  Settle();
}

constexpr const char* kScreenReport = "PALVERON_SCREEN_REPORT";

// Run by AScreenBetweenWholeScalesIsTheProgramsOwnResolution in a copy of
// the test program on the screen it names: writes the screen's resolution
// as the program sees it, Qt's scale and the driver's twips per pixel.
TEST(QtDriverScreen, ReportTheScreen) {
  const char* path = std::getenv(kScreenReport);
  if (!path) GTEST_SKIP() << "run by QtDriverScreen.AScreenBetweenWholeScalesIsTheProgramsOwn...";
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qtui::QtDriver driver;
  QFile out(QString::fromLocal8Bit(path));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QStringLiteral("%1 %2 %3")
                .arg(qRound(screen->logicalDotsPerInchX()))
                .arg(screen->devicePixelRatio())
                .arg(driver.TwipsPerPixelX())
                .toUtf8());
}

// A desktop at 144 dpi (150 %) is not scaled by Qt by a pixel and a half,
// which would lose a one-pixel border at a window's edge: the program
// draws it at its own resolution, 10 twips per pixel, as it does with
// large fonts at 120 dpi. A whole multiple of 96 dpi is Qt's to scale, and
// what lies between is the program's from the multiple below it.
// Runs `test` in a copy of the test program on an offscreen screen of
// 1920 by 1080 pixels at `dpi`, with `variable` naming `file` in `dir`;
// its log when it failed, else "".
std::string RunOnAScreenOf(int dpi, const QTemporaryDir& dir, const char* test,
                           const char* variable, const std::string& file) {
  QFile screen(dir.filePath(QStringLiteral("screen.json")));
  if (!screen.open(QIODevice::WriteOnly)) return "cannot write the screen's file";
  screen.write(QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920,)"
                              R"( "height": 1080, "logicalDpi": %1, "logicalBaseDpi": 96,)"
                              R"( "dpr": 1}]})")
                   .arg(dpi)
                   .toUtf8());
  screen.close();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (var.rfind("QT_", 0) != 0) env.push_back(var);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screen.fileName().toStdString());
  env.push_back(std::string(variable) + "=" + file);
  const std::string log = dir.filePath(QStringLiteral("child.log")).toStdString();
  if (test_processes::RunSelf("qtui_tests", test, env, log) == 0) return {};
  QFile childLog(QString::fromStdString(log));
  childLog.open(QIODevice::ReadOnly);
  const std::string out = childLog.readAll().toStdString();
  return out.empty() ? "the child failed without a word" : out;
}

TEST(QtDriverScreen, AScreenBetweenWholeScalesIsTheProgramsOwnResolution) {
  struct Case {
    int dpi;
    const char* seen;  // logical dpi, Qt's scale, twips per pixel
  } cases[] = {
      {96, "96 1 15"}, {120, "120 1 12"}, {144, "144 1 10"}, {192, "96 2 15"}, {240, "120 2 12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    QTemporaryDir dir;
    const std::string report = dir.filePath(QStringLiteral("report.txt")).toStdString();
    const std::string failed =
        RunOnAScreenOf(c.dpi, dir, "QtDriverScreen.ReportTheScreen", kScreenReport, report);
    ASSERT_EQ(failed, "");
    QFile seen(QString::fromStdString(report));
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    EXPECT_EQ(seen.readAll().toStdString(), c.seen);
  }
}

constexpr const char* kScreenPicture = "PALVERON_SCREEN_PICTURE";

// A window whose inside is 300 by 200 pixels, with a red square of 40 in
// its lower right corner; its picture has a frame of 4 pixels around it and
// a title bar of 18 above.
constexpr int kShotWidth = 300, kShotHeight = 200, kSquare = 40, kFrame = 4, kTitle = 18;

// Run by APictureOfAWindowHasTheScreensPixels in a copy of the test program
// on the screen it names: writes a picture of the window above.
TEST(QtDriverScreen, TakeAPictureOfAWindow) {
  const char* path = std::getenv(kScreenPicture);
  if (!path) GTEST_SKIP() << "run by QtDriverScreen.APictureOfAWindowHasTheScreensPixels";
  qtui::QtDriver driver;
  const int t = driver.TwipsPerPixelX();
  ui::Form form(driver, "frmShot");
  form.SetBorderStyle(ui::vbFixedSingle);
  const ui::Extent frame = driver.FormFrameSize(form);
  form.Move(0, 0, kShotWidth * t + frame.Width, kShotHeight * t + frame.Height);
  ui::Label square(&form, "Square");
  square.SetBackColor(ui::RGB(255, 0, 0));
  square.Move((kShotWidth - kSquare) * t, (kShotHeight - kSquare) * t, kSquare * t, kSquare * t);
  ASSERT_TRUE(qtui::SaveScreenshot(form, path));
  ui::Unload(form);
}

// A picture of a window (the gallery's, the start's screenshot) has the
// screen's pixels: on a screen Qt scales by two (192 dpi) it is twice the
// window's size, the whole window in it, as the screen shows it, not its
// window drawn at half size in its upper left quarter.
TEST(QtDriverScreen, APictureOfAWindowHasTheScreensPixels) {
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("shot.png")).toStdString();
    ASSERT_EQ(
        RunOnAScreenOf(dpi, dir, "QtDriverScreen.TakeAPictureOfAWindow", kScreenPicture, file), "");
    const QImage shot(QString::fromStdString(file));
    const int scale = dpi / 96;
    ASSERT_EQ(shot.size(),
              QSize(kShotWidth + 2 * kFrame, kShotHeight + 2 * kFrame + kTitle) * scale);
    // The square's middle and its last pixel, inside the frame.
    const QPoint inside(kFrame, kFrame + kTitle - 1);
    for (const QPoint at : {QPoint(kShotWidth - kSquare / 2, kShotHeight - kSquare / 2),
                            QPoint(kShotWidth - 1, kShotHeight - 1)}) {
      EXPECT_EQ(shot.pixelColor((inside + at) * scale), QColor(255, 0, 0))
          << at.x() << "," << at.y();
    }
  }
}

constexpr const char* kPictureFindings = "PALVERON_PICTURE_FINDINGS";

// A mark with rounded and slanted edges, 40 by 30 pixels, drawn at `scale`;
// `other` draws another mark.
QImage Mark(int scale, bool other = false) {
  QImage image(40 * scale, 30 * scale, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  p.setPen(QPen(QColor(200, 60, 40), 2.5));
  p.setBrush(QColor(20, 50, 120));
  if (other) {
    p.drawRect(QRectF(22.5, 3.5, 14, 22));
  } else {
    p.drawEllipse(QRectF(3.5, 3.5, 22, 22));
    p.drawLine(QPointF(4, 27), QPointF(37, 4));
  }
  return image;
}

// Run by APictureShowsAtTheScreensResolution in a copy of the test program
// on the screen it names: a window with the pictures it names, and the
// window check's findings on them written, one control a line.
TEST(QtDriverScreen, LookAtPictures) {
  const char* path = std::getenv(kPictureFindings);
  if (!path) GTEST_SKIP() << "run by QtDriverScreen.APictureShowsAtTheScreensResolution";
  QTemporaryDir folder;
  const QDir dir(folder.path());
  const auto save = [&](const QImage& image, const char* name) {
    ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(name)), "PNG"));
  };
  save(Mark(1), "sharp.png");
  save(Mark(2), "sharp@2x.png");
  // A picture the site changed and whose larger copy shows the old one.
  save(Mark(1, true), "changed.png");
  save(Mark(2), "changed@2x.png");
  save(Mark(1), "alone.png");
  QImage band(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < band.height(); ++y)
    for (int x = 0; x < band.width(); ++x) band.setPixelColor(x, y, QColor(255 - y, 255 - y, 250));
  save(band, "band.png");

  qtui::QtDriver driver;
  ui::Form form(driver, "frmPictures");
  form.SetBorderStyle(ui::vbFixedSingle);
  form.Move(0, 0, 6000, 3000);
  // The window's picture is a drawing with words, as a balloon's is.
  ui::PictureBox draw(&form, "picDraw");
  draw.SetVisible(false);
  draw.SetAutoRedraw(true);
  draw.Move(0, 0, 3000, 1100);
  draw.SetFontBold(true);
  draw.SetFontSize(9);
  draw.SetCurrentX(150);
  draw.SetCurrentY(180);
  draw.Print("Items Pending");
  form.SetPicture(draw.Image());
  ui::Image sharp(&form, "imgSharp"), changed(&form, "imgChanged"), alone(&form, "imgAlone");
  ui::PictureBox gradient(&form, "picBand");
  int left = 150;
  for (auto [control, file] :
       std::initializer_list<std::pair<ui::Control*, const char*>>{{&sharp, "sharp.png"},
                                                                   {&changed, "changed.png"},
                                                                   {&alone, "alone.png"},
                                                                   {&gradient, "band.png"}}) {
    const ui::Picture picture =
        ui::Picture::Load(dir.filePath(QString::fromLatin1(file)).toStdString());
    if (auto* image = dynamic_cast<ui::Image*>(control)) image->SetPicture(picture);
    if (auto* box = dynamic_cast<ui::PictureBox*>(control)) {
      box->SetBorderStyle(0);
      box->SetPicture(picture);
    }
    control->Move(left, 1500, 40 * 15, 30 * 15);
    left += 900;
  }
  form.Show();
  Settle();
  QFile out(QString::fromLocal8Bit(path));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  for (const ui::LayoutProblem& problem : qtui::CheckPictureResolution(form))
    out.write((problem.control + "\n").c_str());
  ui::Unload(form);
  Settle();
}

// On a screen Qt scales by two, a window's picture drawn by the program
// (text included) and a picture file with a copy of twice its size beside
// it ("sharp@2x.png") show at the screen's resolution. A file without such
// a copy, or whose copy shows another picture (the site changed the file
// and left the copy), is its own pixels made larger, and the window check
// finds it; a gradient loses nothing by it. A screen of one pixel for one
// has nothing to find.
TEST(QtDriverScreen, APictureShowsAtTheScreensResolution) {
  for (const auto& [dpi, found] :
       {std::pair<int, std::string>{192, "imgChanged\nimgAlone\n"}, {96, ""}}) {
    SCOPED_TRACE(dpi);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("found.txt")).toStdString();
    ASSERT_EQ(RunOnAScreenOf(dpi, dir, "QtDriverScreen.LookAtPictures", kPictureFindings, file),
              "");
    QFile seen(QString::fromStdString(file));
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    EXPECT_EQ(seen.readAll().toStdString(), found);
  }
}

}  // namespace
}  // namespace qtui_test
