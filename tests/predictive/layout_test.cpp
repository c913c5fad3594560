// The predictive window at the sizes it opens at, from its design size down
// to a window opened from the main window on a small screen, with normal
// and large fonts: the data range with its calendar button, the hint
// between the list and the range, and the results' headings, all whole;
// an item's weekly detail with its chart above its grid and the chart's
// buttons with their pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/pictures.h"
#include "pred_site.h"
#include "predictive/frmPredictive.h"
#include "ui/layout_check.h"

namespace {

using pred_test::PredSite;
namespace t = ui::testing;

// Shows the window with normal and large fonts, each at the sizes it opens
// at, and hands it to `check` at each.
void AtEverySize(const std::function<void(PredSite&)>& fill,
                 const std::function<void(frmPredictive&)>& prepare,
                 const std::function<void(frmPredictive&)>& check) {
  struct Size {
    int width, height;  // pixels, frame included
  };
  for (int twipsPerPixel : {15, 12}) {
    PredSite f;
    f.driver.SetTwipsPerPixel(twipsPerPixel, twipsPerPixel);
    core::WriteProgramPictures(f.site.appFolder());
    fill(f);
    f.With([&](frmPredictive& w) {
      prepare(w);
      for (Size size : {Size{1024, 600}, Size{900, 560}, Size{750, 550}, Size{700, 550}}) {
        SCOPED_TRACE(testing::Message()
                     << twipsPerPixel << " twips a pixel, " << size.width << "x" << size.height);
        w.Move(0, 0, size.width * twipsPerPixel, size.height * twipsPerPixel);
        check(w);
      }
    });
  }
}

// What the window check finds; the banner takes the main window's fading
// picture, not loaded here.
std::vector<std::string> Findings(const frmPredictive& w) {
  std::vector<std::string> found;
  for (const ui::LayoutProblem& p : ui::CheckLayout(w)) {
    if (p.control != "Picture5" && p.control != "Picture6" && p.control != "Picture1")
      found.push_back(p.text);
  }
  return found;
}

TEST(PredictiveLayout, TheRangeHintAndHeadingsShowWholeAtEverySize) {
  AtEverySize([](PredSite&) {}, [](frmPredictive&) {},
              [](frmPredictive& w) {
                EXPECT_EQ(Findings(w), std::vector<std::string>{});
                // The begin date can be picked once "Begin:" is chosen.
                const ui::CommandButton& calendar = w.Command29;
                EXPECT_LE(calendar.Left() + calendar.Width(), w.Picture8.Width());
              });
}

// The chart lies over the filters, which are locked and out of sight under
// it, and above the weekly grid, whose headings show; grown to the bottom
// row it leaves that row's buttons clear. Hidden again, the filters and the
// results show as before.
TEST(PredictiveLayout, TheWeeklyDetailShowsItsChartAboveItsGridAtEverySize) {
  AtEverySize(
      [](PredSite& f) {
        f.CloseAll({{"PUMP-1", "03/05/2024", "600"},
                    {"PUMP-1", "03/21/2024", "840"},
                    {"PUMP-1", "04/02/2024", "120"}});
      },
      [](frmPredictive& w) {
        PredSite::Select(w.List1, {"PUMP-1"});
        t::Click(w.Check2);
        t::Click(w.Check3);
        t::Click(w.Command1);
        t::ClickCell(w.grd1, 1, 0);
        t::Click(w.Command3);
        ASSERT_TRUE(w.m1.Visible());
      },
      [](frmPredictive& w) {
        EXPECT_EQ(Findings(w), std::vector<std::string>{});
        EXPECT_LE(w.m1.Top() + w.m1.Height(), w.grd2.Top());
        t::Click(w.Command5);
        EXPECT_LE(w.m1.Top() + w.m1.Height(), w.Command2.Top());
        t::Click(w.Command5);
        t::Click(w.Command3);
        EXPECT_EQ(Findings(w), std::vector<std::string>{});
        EXPECT_TRUE(w.List1.Visible());
        EXPECT_TRUE(w.grd1.Visible());
        t::Click(w.Command3);
      });
}

}  // namespace
