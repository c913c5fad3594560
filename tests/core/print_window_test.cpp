// The print preview as it opens, maximised, on screens of every size and
// resolution: whole, with its toolbar's background across the whole window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frmPrint.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "core/print_page.h"
#include "support/start_site.h"
#include "ui/layout_check.h"

namespace {

TEST(CorePrintWindow, ThePreviewIsWholeOnEveryScreen) {
  struct Screen {
    // Width and height are in pixels. At 1440 twips to the inch, 12, 15 and 10 twips per pixel are
    // 120, 96 and 144 dots per inch.
    int width, height, twipsPerPixel;
  };
  for (const Screen s : {Screen{800, 600, 12},
                         {1024, 768, 15},
                         {1920, 1080, 15},
                         {1920, 1080, 10},
                         {2560, 1440, 15}}) {
    const std::string name = std::to_string(s.width) + "x" + std::to_string(s.height) + "@" +
                             std::to_string(s.twipsPerPixel);
    SCOPED_TRACE(name);
    // A new site for each screen, so no setting or handler carries over from the size before.
    test::StartSite f;
    core::WriteProgramPictures(f.site.appFolder());
    f.driver.SetTwipsPerPixel(s.twipsPerPixel, s.twipsPerPixel);
    // The driver takes the size in twips: 800 x 600 at 12 becomes 9600 x 7200.
    f.driver.SetScreenSize(s.width * s.twipsPerPixel, s.height * s.twipsPerPixel);
    f.p().Get<core::OptionStore>().SetChecked(core::kBoxNoPrintPreview, false);
    test::WriteFile(core::PageFilePath(f.p()),
                    "<html><body><p>Work order 004718</p></body></html>");
    std::vector<std::string> found;
    bool shown = false;
    // Set before ShowPrintPage, since the checks run on the window while that call has it open.
    f.driver.OnModalOnce<frmPrint>([&](frmPrint& w) {
      shown = true;
      EXPECT_EQ(w.Width(), s.width * s.twipsPerPixel);
      for (const ui::LayoutProblem& problem : ui::CheckLayout(w)) found.push_back(problem.text);
      w.Picture2_Click();
    });
    core::ShowPrintPage(f.p(), "004718", "");
    // Without this, a preview that never opened would leave the list empty and pass.
    EXPECT_TRUE(shown);
    EXPECT_EQ(found, std::vector<std::string>{});
  }
}

}  // namespace
