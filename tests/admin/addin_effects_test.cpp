// The add-in connectivity window: add-ins linked, missing, and an inventory
// add-in too old for part reservations.
#include "admin/frmAddinEffects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "host/addins.h"
#include "host/automation.h"
#include "support/site.h"
#include "support/versioned_inventory.h"
#include "ui/testing.h"

namespace {

// Plain copies of what one frame showed, so the tests can compare them after the window has
// closed.
struct Shown {
  int check;
  std::string status, text;
};

// The window's frames after the check: {check box, status, text} per add-in
// in frame order.
std::vector<Shown> Check(test::ProgramFixture& f) {
  std::vector<Shown> shown;
  f.driver.OnModalOnce<frmAddinEffects>([&](frmAddinEffects& w) {
    // The control numbers do not follow the frames, so each row ties a check box to its own status
    // and text labels. The tests rely on the resulting positions: 0 is Dastrel, 1 Quenmar, 3
    // Tarvence, 4 Brisolt.
    for (auto [check, status, text] :
         {std::tuple{&w.Check8, &w.Label4, &w.Label1}, std::tuple{&w.Check1, &w.Label3, &w.Label2},
          std::tuple{&w.Check3, &w.Label7, &w.Label8}, std::tuple{&w.Check2, &w.Label6, &w.Label5},
          std::tuple{&w.Check4, &w.Label9, &w.Label10}})
      shown.push_back({check->Value(), status->Caption(), text->Caption()});
    ui::testing::Click(w.Command2);
  });
  admin::ShowAddinEffects(f.p());
  return shown;
}

TEST(AdminAddinConnectivity, LinkedAddIns) {
  test::ProgramFixture f;
  {
    // Looks at the form before any check has run, when the status still reads UNDETERMINED, then
    // unloads it so that the check below starts from a new form.
    frmAddinEffects& w = f.p().Form<frmAddinEffects>();
    EXPECT_EQ(w.Label6.Caption(), "UNDETERMINED");
    EXPECT_EQ(w.Frame4.Caption(), " Tarvence Add-In");
    ui::Unload(w);
  }
  const std::vector<Shown> shown = Check(f);
  // Stops the test here if a frame is absent, because the positions are used as indexes below.
  ASSERT_EQ(shown.size(), 5u);
  for (int i : {0, 1, 2, 4}) {
    EXPECT_EQ(shown[i].check, ui::vbChecked) << i;
    EXPECT_EQ(shown[i].status, "S U C C E S S F U L   L I N K !") << i;
  }
  EXPECT_EQ(shown[1].text,
            "The Quenmar Add-In has been detected and provides information to this add-in.");
  EXPECT_EQ(shown[3].text,
            "The Tarvence Add-In has been detected and provides information to this add-in. Part "
            "consumption routines are ACTIVE.");
  EXPECT_EQ(shown[4].text,
            "The Brisolt Add-In has been detected. E-Mail functionality has been enabled.");
}

TEST(AdminAddinConnectivity, MissingAddInsAndAnOldInventory) {
  test::SiteOptions o;
  o.addIns = false;
  test::ProgramFixture f(o);
  const std::vector<Shown> none = Check(f);
  for (const Shown& s : none) {
    EXPECT_EQ(s.check, ui::vbUnchecked);
    EXPECT_EQ(s.status, "N O  L I N K  A V A I L A B L E");
  }
  EXPECT_EQ(none[0].text,
            "The Dastrel Add-In was not detected. Manufacturer information will not be available.");
  EXPECT_EQ(none[4].text,
            "The Brisolt Add-In was not detected. E-Mail functionality has been disabled.");

  test::ProgramFixture old;
  auto profile = old.site.sharedProfile();
  // Must be registered before the check, which creates the add-in through this factory. The
  // profile is captured by value because the factory runs later.
  old.p().Automation().Register(host::kInventoryProgId, [profile] {
    return std::make_unique<test::VersionedInventory>(profile, "Version 1.9");
  });
  const std::vector<Shown> shown = Check(old);
  // An old version still counts as linked; only the last sentence of the text turns from ACTIVE to
  // INACTIVE.
  EXPECT_EQ(shown[3].status, "S U C C E S S F U L   L I N K !");
  EXPECT_EQ(shown[3].text,
            "The Tarvence Add-In has been detected and provides information to this add-in. Part "
            "consumption routines are INACTIVE due to incompatible version.");
}

}  // namespace
