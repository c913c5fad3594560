// The administration windows with a logo box and a title box in their
// banner show the logo once, in the logo box, with normal and large fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "admin/frmAlerts.h"
#include "admin/frmBackup.h"
#include "admin/frmClassCost.h"
#include "admin/frmDefaultViews.h"
#include "admin/frmOverride.h"
#include "admin/frmParams.h"
#include "admin/frmPriorEditor.h"
#include "admin/frmSummary.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "support/demo_program.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

bool Shown(const ui::Control& c) {
  for (const ui::Control* at = &c; at; at = at->Container())
    if (!at->Visible()) return false;
  return true;
}

// The names of the boxes of `form` on screen that show the logo.
std::string LogoBoxes(core::Program& p, const ui::Form& form) {
  const ui::Picture logo = core::LogoPicture(p);
  std::string names;
  for (const ui::Control* c : form.Controls()) {
    const auto* box = dynamic_cast<const ui::PictureBox*>(c);
    if (!box || !Shown(*box)) continue;
    const ui::Picture& picture = box->GetPicture();
    const ui::DrawList* drawing = picture.Drawing();
    const bool drawn =
        drawing && std::any_of(drawing->Commands.begin(), drawing->Commands.end(),
                               [&](const ui::DrawCommand& d) {
                                 return d.kind == ui::DrawCommand::Kind::Picture && d.Image == logo;
                               });
    if (picture == logo || drawn) names += (names.empty() ? "" : " ") + box->Name();
  }
  return names;
}

template <typename Window>
void Expect(test::DemoProgramFixture& f, const char* logoBox) {
  Window& w = f.p().Form<Window>();
  EXPECT_EQ(LogoBoxes(f.p(), w), logoBox) << w.Name();
  ui::Unload(w);
}

TEST(AdminHeaderLogo, TheLogoShowsOnceInTheLogoBox) {
  test::DemoProgramFixture f;
  core::WriteProgramPictures(f.p().AppFolder);
  f.p().Get<core::ProgramPictures>().loaded.clear();  // read before they were there
  ASSERT_TRUE(core::LogoPicture(f.p()));
  for (int twipsPerPixel : {15, 12}) {
    SCOPED_TRACE(twipsPerPixel);
    f.driver.SetTwipsPerPixel(twipsPerPixel, twipsPerPixel);
    Expect<frmOverride>(f, "Picture1");
    Expect<frmParams>(f, "Picture3");
    Expect<frmPriorEditor>(f, "Picture1");
    Expect<frmDefaultViews>(f, "Picture1");
    Expect<frmAlerts>(f, "Picture3");
    Expect<frmBackup>(f, "Picture3");
    Expect<frmSummary>(f, "Picture3");
    Expect<frmClassCost>(f, "Picture3");
    Expect<frmAddCost>(f, "Picture1");
  }
}

}  // namespace
