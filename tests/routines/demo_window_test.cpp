// The routine window on the small demo site, opened as a window is: a
// meter task, a cascading task, a multi-item task and a date task picked in
// turn, each arranging the window for itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "admin/demo.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "routines/frmAddRoutine.h"
#include "routines/routine_lists.h"
#include "support/site.h"
#include "ui/constants.h"

namespace {

// The task list's entry of the first task the condition finds.
std::string TaskEntry(const std::filesystem::path& qtasks, const std::string& where) {
  const std::vector<std::string> rows =
      test::Rows(qtasks, "SELECT UCase(Trim(TaskNum & ' : ' & TaskDesc)) FROM qTasks WHERE " +
                             where + " ORDER BY TaskNum");
  return rows.empty() ? "" : rows.front();
}

TEST(RoutineWindowOnDemoSite, EachTaskKindArrangesTheWindow) {
  test::TempDir tmp;
  const host::DemoSite demo = admin::MakeDemoSite(tmp.path() / "site");
  ui::TestDriver driver;
  core::Program::Config config;
  config.driver = &driver;
  config.profile = std::make_shared<const host::HostProfile>(demo.profile);
  config.appFolder = demo.layout.programFolder;
  core::Program p(std::move(config));
  core::TakeProfile(p, demo.profile);
  p.DataFolder = demo.layout.dataFolder.string();
  p.EquipDLOC = demo.profile.equipment.dataFolder;
  p.InvDLOC = demo.profile.inventory.dataFolder;
  p.ContactDLOC = demo.profile.contacts.dataFolder;
  p.RetryLimit = 2;
  p.Get<core::Settings>().IndLogging = true;
  InstallAll(p);

  const std::filesystem::path qtasks = demo.layout.dataFolder / "QTASKS.MDB";
  const std::string meter = TaskEntry(qtasks, "FreqType = '4'");
  const std::string cascade = TaskEntry(qtasks, "FreqType = '5'");
  const std::string multi = TaskEntry(qtasks, "MultiItem = 'Y'");
  const std::string dated = TaskEntry(qtasks, "FreqType = '1' AND MultiItem <> 'Y'");
  ASSERT_FALSE(meter.empty() || cascade.empty() || multi.empty() || dated.empty());

  bool shown = false;
  driver.OnModalOnce<frmAddRoutine>([&](frmAddRoutine& w) {
    shown = true;
    w.Combo1.SetText("EQUIPMENT");
    EXPECT_GT(w.Combo2.ListCount(), 0);

    w.Combo3.SetText(meter);
    EXPECT_TRUE(w.Frame1.Enabled());
    EXPECT_TRUE(w.Picture9.Visible());
    EXPECT_FALSE(w.Text2.Enabled());
    EXPECT_GT(w.Combo4.ListCount(), 0);  // refilled in the open window
    EXPECT_EQ(w.Text3.Text(), "0");
    EXPECT_NE(w.Label13.Caption(), "N/A");

    w.Combo3.SetText(cascade);
    EXPECT_TRUE(w.Picture8.Enabled());
    EXPECT_TRUE(w.Picture10.Visible());
    EXPECT_FALSE(w.Frame1.Enabled());
    EXPECT_FALSE(w.Picture9.Visible());
    EXPECT_GT(w.Combo5.ListCount(), 0);

    w.Combo3.SetText(multi);
    EXPECT_TRUE(w.Picture18.Visible());
    EXPECT_FALSE(w.Combo1.Visible());
    EXPECT_FALSE(w.Combo2.Visible());
    EXPECT_FALSE(w.chkPhantom.Enabled());

    w.Combo3.SetText(dated);
    EXPECT_FALSE(w.Picture18.Visible());
    EXPECT_TRUE(w.Combo2.Visible());
    EXPECT_TRUE(w.Text2.Enabled());
    EXPECT_FALSE(w.Frame1.Enabled());
    EXPECT_FALSE(w.Picture8.Enabled());
    EXPECT_EQ(w.Text3.Text(), "N/A");
    EXPECT_EQ(w.Check4.Value(), ui::vbChecked);
    EXPECT_TRUE(w.Command13.Enabled());  // a stored routine's window
    ui::Unload(w);
  });

  // Opened as the openers open it: filled, then its modes, then shown.
  frmAddRoutine& w = p.Form<frmAddRoutine>();
  core::LoadItemTypes(p, {&w.Combo1});
  routines::LoadRoutineTaskList(p, w);
  core::LoadMeterTypes(p, &w.Combo4);
  w.SetModes("EDIT", "EDIT");
  w.Show(ui::vbModal);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(driver.MsgBoxes().empty());
  jet::CloseAllCached();  // the site's folder goes with the test
}

}  // namespace
