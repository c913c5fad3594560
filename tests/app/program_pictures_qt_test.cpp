// The program's pictures on a screen that shows two pixels for one (192
// dpi): a picture with a copy drawn at twice its size shows from that copy,
// which the driver takes only for the same picture.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "core/pictures.h"
#include "qtui/painting.h"
#include "support/site.h"
#include "ui/picture.h"

namespace {

TEST(QtProgramPictures, EveryLargerCopyShowsOnAScreenOfTwoPixelsForOne) {
  test::TempDir dir;
  core::WriteProgramPictures(dir.path());
  EXPECT_TRUE(std::filesystem::exists(dir / core::LargerPicture(core::kPicLogo)));
  for (const std::string& name : core::ProgramPictureFiles()) {
    if (name.find("@2x") != std::string::npos) continue;
    SCOPED_TRACE(name);
    const bool copied = std::filesystem::exists(dir / core::LargerPicture(name));
    const ui::Picture picture = ui::Picture::Load((dir / name).string());
    const QImage shown = qtui::detail::PictureImage(picture, 2);
    EXPECT_EQ(shown.devicePixelRatio(), copied ? 2 : 1);
    EXPECT_EQ(shown.deviceIndependentSize(), QSizeF(picture.WidthPixels(), picture.HeightPixels()));
  }
}

}  // namespace
