// The predictive window at the sizes it opens at, from its design size down
// to a window opened from the main window on a small screen, with normal
// and large fonts: the data range with its calendar button, the hint
// between the list and the range, and the results' headings, all whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pictures.h"
#include "pred_site.h"
#include "predictive/frmPredictive.h"
#include "ui/layout_check.h"

namespace {

TEST(PredictiveLayout, TheRangeHintAndHeadingsShowWholeAtEverySize) {
  struct Size {
    int width, height;  // pixels, frame included
  };
  for (int twipsPerPixel : {15, 12}) {
    PredSite f;
    f.driver.SetTwipsPerPixel(twipsPerPixel, twipsPerPixel);
    core::WriteProgramPictures(f.site.appFolder());
    bool shown = false;
    f.driver.OnModalOnce<frmPredictive>([&](frmPredictive& w) {
      shown = true;
      for (Size size : {Size{1024, 600}, Size{900, 560}, Size{750, 550}, Size{700, 550}}) {
        SCOPED_TRACE(testing::Message()
                     << twipsPerPixel << " twips a pixel, " << size.width << "x" << size.height);
        w.Move(0, 0, size.width * twipsPerPixel, size.height * twipsPerPixel);
        // The banner takes the main window's fading picture, not loaded here.
        std::vector<std::string> found;
        for (const ui::LayoutProblem& p : ui::CheckLayout(w)) {
          if (p.control != "Picture5" && p.control != "Picture6" && p.control != "Picture1")
            found.push_back(p.text);
        }
        EXPECT_EQ(found, std::vector<std::string>{});
        // The begin date can be picked once "Begin:" is chosen.
        const ui::CommandButton& calendar = w.Command29;
        EXPECT_LE(calendar.Left() + calendar.Width(), w.Picture8.Width());
      }
      ui::Unload(w);
    });
    predictive::ShowPredictive(f.p());
    EXPECT_TRUE(shown);
  }
}

}  // namespace
