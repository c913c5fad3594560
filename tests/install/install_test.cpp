// The program's one install list: after InstallAll every hook is set, but
// for those whose subsystem has not landed yet, listed here with the issue
// that fills each. A subsystem that lands takes the hooks it fills off this
// list and adds the ones it leaves; by the last one the list is empty.
//
// A group counts once code of the program reaches it (p.Get<Group>()); this
// test program links every object of the subsystems, so that none is
// missed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/hooks.h"
#include "core/itemlinks.h"
#include "core/main_command_hooks.h"
#include "core/startup.h"
#include "core/frmRepDisplay.h"
#include "program/install_all.h"
#include "reports/run.h"
#include "support/site.h"
#include "workorders/frmMax.h"
#include "workorders/frmSearchInv.h"
#include "workorders/frmTools.h"

namespace {

// Hooks not yet filled, by the tracker issue that fills each: none now, as
// every subsystem has landed. A hook added later for a subsystem still to
// come is listed here until its owner sets it.
const std::set<std::string> kNotYetFilled = {};

// Fails, naming the hook, for every hook unset but not on the list and for
// every hook on the list that is set. A hook that holds a stand-in counts as
// not yet filled.
void ExpectInstalled(core::Program& p, const std::set<std::string>& notYetFilled) {
  const std::vector<std::string> unset = core::UnfilledHooks(p);
  for (const std::string& name : unset) {
    EXPECT_TRUE(notYetFilled.count(name))
        << name << " is not set after InstallAll: set it in its subsystem's Install, or list it "
        << "with the issue that fills it";
  }
  for (const std::string& name : notYetFilled) {
    EXPECT_TRUE(std::count(unset.begin(), unset.end(), name))
        << name << " is set now: take it off the list of hooks not yet filled";
  }
}

struct Installed : test::ProgramFixture {
  Installed() { InstallAll(p()); }
};

TEST(Install, EveryHookIsSetButThoseNotYetFilled) {
  Installed f;
  ExpectInstalled(f.p(), kNotYetFilled);
}

TEST(Install, AnUnsetHookFailsTheCheckByName) {
  Installed f;
  f.p().Get<core::ClsMainHooks>().enableStartTimer = nullptr;
  EXPECT_NONFATAL_FAILURE(ExpectInstalled(f.p(), kNotYetFilled), "ClsMainHooks::enableStartTimer");
  // A listed hook that gets set fails it too, so the list never goes stale.
  f.p().Get<core::ClsMainHooks>().enableStartTimer = [] {};
  std::set<std::string> stale = kNotYetFilled;
  stale.insert("ReportBodies::code5");
  EXPECT_NONFATAL_FAILURE(ExpectInstalled(f.p(), stale), "ReportBodies::code5");
}

TEST(Install, AStandInCountsAsNotYetFilledUntilItsOwnerSetsTheHook) {
  Installed f;
  core::StartUpHooks& h = f.p().Get<core::StartUpHooks>();
  h.runScheduler.SetStandIn([] {});
  EXPECT_TRUE(h.runScheduler.IsSet());
  EXPECT_TRUE(h.runScheduler.IsStandIn());
  const std::vector<std::string> unfilled = core::UnfilledHooks(f.p());
  EXPECT_TRUE(std::count(unfilled.begin(), unfilled.end(), "StartUpHooks::runScheduler"));
  EXPECT_NONFATAL_FAILURE(ExpectInstalled(f.p(), kNotYetFilled), "StartUpHooks::runScheduler");
  // The owner's Install sets it plainly.
  h.runScheduler = [] {};
  EXPECT_FALSE(h.runScheduler.IsStandIn());
  ExpectInstalled(f.p(), kNotYetFilled);
}

TEST(Install, HooksAreNamedByGroupAndMemberOnce) {
  Installed f;
  std::set<std::string> names;
  for (const core::HookGroupBase* g : core::HookGroups(f.p())) {
    std::string group;
    for (const core::HookBase* h : g->Hooks()) {
      const std::string name = h->Name();
      const size_t colons = name.find("::");
      ASSERT_NE(colons, std::string::npos) << name;
      if (group.empty()) group = name.substr(0, colons);
      EXPECT_EQ(name.substr(0, colons), group) << name;
      EXPECT_TRUE(names.insert(name).second) << name << " is declared twice";
    }
  }
  EXPECT_TRUE(names.count("StartUpHooks::runScheduler"));
}

TEST(Install, AnUnsetHookIsSkippedAndNamedOnStandardError) {
  Installed f;
  core::StartUpHooks& h = f.p().Get<core::StartUpHooks>();
  *f.p().Get<reports::ReportBodies>().Of(5) = nullptr;
  h.getUserWorkList = nullptr;
  testing::internal::CaptureStderr();
  reports::ReportRun run(f.p(), 5, f.p().Form<frmRepDisplay>(), [] {});
  (*f.p().Get<reports::ReportBodies>().Of(5))(run);
  EXPECT_EQ(h.getUserWorkList(), "");  // a hook with a result answers an empty value
  const std::string err = testing::internal::GetCapturedStderr();
#ifdef NDEBUG
  EXPECT_EQ(err, "");
#else
  EXPECT_EQ(err,
            "palveron: hook ReportBodies::code5 is not set\n"
            "palveron: hook StartUpHooks::getUserWorkList is not set\n");
#endif
}

TEST(Install, TheInstalledWindowsAnswerTheItemLinks) {
  Installed f;
  core::ItemLinkHooks& links = f.p().Get<core::ItemLinkHooks>();
  // The main window's item, while the window is loaded.
  EXPECT_EQ(links.Find(core::ItemKind::Equipment), std::nullopt);
  frmMain& m = f.p().Form<frmMain>();
  m.Label26.SetCaption("PUMP-7 : FEED PUMP");
  EXPECT_EQ(links.Find(core::ItemKind::Equipment), "PUMP-7 : FEED PUMP");
  // The inventory search's current row comes first, for inventory only and
  // while the window shows.
  frmSearchInv& s = f.p().Form<frmSearchInv>();
  s.Flx1.SetRows(2);
  s.Flx1.SetTextMatrix(1, 0, "S-9");
  s.Flx1.SetRow(1);
  EXPECT_EQ(links.Find(core::ItemKind::Inventory), "PUMP-7 : FEED PUMP");
  s.Show();
  EXPECT_EQ(links.Find(core::ItemKind::Inventory), "S-9");
  EXPECT_EQ(links.Find(core::ItemKind::Equipment), "PUMP-7 : FEED PUMP");
  ui::Unload(s);
  // The zoom window's item while it shows; for inventory the parts editor's
  // line while that one shows over it.
  frmMax& z = f.p().Form<frmMax>();
  z.Label26.SetCaption("PRESS-3 : STAMPING PRESS");
  EXPECT_EQ(links.Find(core::ItemKind::Equipment), "PUMP-7 : FEED PUMP");
  z.Show();
  EXPECT_EQ(links.Find(core::ItemKind::Equipment), "PRESS-3 : STAMPING PRESS");
  EXPECT_EQ(links.Find(core::ItemKind::Inventory), "PRESS-3 : STAMPING PRESS");
  frmTools& t = f.p().Form<frmTools>();
  t.Flx1.SetRows(2);
  t.Flx1.SetTextMatrix(1, 1, "BELT-4 : V-BELT");
  t.Flx1.SetRow(1);
  t.Show();
  EXPECT_EQ(links.Find(core::ItemKind::Inventory), "BELT-4 : V-BELT");
  EXPECT_EQ(links.Find(core::ItemKind::Equipment), "PRESS-3 : STAMPING PRESS");
  ui::Unload(t);
  ui::Unload(z);
}

}  // namespace
