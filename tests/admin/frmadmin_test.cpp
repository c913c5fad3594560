/*
 * Tests the administration window's option boxes, its pages, its link to the option store, and the
 * buttons here and in the defaults window that open other windows modally. Each test builds its
 * own program fixture and takes the form from the program, so no option or window state carries
 * over. The window and the store work in both directions: stored values fill the boxes when the
 * form loads, a user's change goes back at once, and a settings hook makes a loaded window read
 * the store again. The store test therefore fills the store before it asks for the form.
 */
#include "admin/frmAdmin.h"

#include <gtest/gtest.h>

#include "admin/frmDefaults.h"
#include "core/option_store.h"
#include "core/settings.h"
#include "program/install_all.h"
#include "support/site.h"
#include "support/upgraded_site.h"
#include "ui/testing.h"
#include "vb/error.h"

namespace {

TEST(AdminWindow, BoxesByNumberOnTheirPages) {
  test::ProgramFixture f;
  frmAdmin& a = f.p().Form<frmAdmin>();
  EXPECT_EQ(a.Caption(), "Palveron Administration");
  EXPECT_FALSE(a.Visible());

  struct Case {
    int n;
    ui::Control* page;
    const char* caption;
  };
  // The doubled ampersand in box 34's caption is the escape for a literal one; a single ampersand
  // would mark an access key.
  const Case cases[] = {
      {1, &a.Picture3, "Close system from all non-administrator accounts."},
      {16, &a.Picture3, "Allow costs to be viewed by non-administrator accounts."},
      {17, &a.Picture6, "Automatically generate new work orders on startup."},
      {18, &a.Picture3, "Allow read-only accounts to create a work request."},
      {34, &a.Picture3, "Disable links to view tasks && routines for non-administrator accounts."},
      {36, &a.Picture6, "Do not display the \"Items Pending\" balloon on startup."},
      {39, &a.Picture6, "Bypass confirmation messages."},
      {43, &a.Picture8, "Remove time worked when viewing totals on workload balancing graph."},
      {50, &a.Picture8, "Enable 'Timespan' downtime recording capability."},
      {60, &a.Picture8, "Prevent users from clearing work lists (to view all open work orders.)"},
  };
  for (const Case& c : cases) {
    ui::CheckBox& box = a.Check(c.n);
    EXPECT_EQ(box.Name(), "Check" + std::to_string(c.n));
    EXPECT_EQ(box.Container(), c.page) << c.n;
    EXPECT_EQ(box.Caption(), c.caption);
    EXPECT_EQ(box.Value(), ui::vbUnchecked);
  }
  // The addresses are compared, so the lookup by number must hand out the member itself and not a
  // second control with the same name.
  EXPECT_EQ(&a.Check(57), &a.Check57);
  // Numbers 1 and 60 are accepted above; 0 and 61, one step outside, must raise the subscript
  // error. ADD_FAILURE catches a lookup that returns normally, which the catch block alone would
  // let pass.
  for (int n : {0, 61}) {
    try {
      a.Check(n);
      ADD_FAILURE() << "box " << n;
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number(), vb::kErrSubscript);
    }
  }

  // Page 1 shows first; a selector shows its own page and mark only.
  EXPECT_TRUE(a.Picture3.Visible());
  EXPECT_TRUE(a.Shape2.Visible());
  EXPECT_FALSE(a.Picture6.Visible());
  EXPECT_FALSE(a.Picture8.Visible());
  // The page checks above ran before Show, so the first page is chosen when the form loads, not
  // when it appears.
  a.Show();
  ui::testing::Click(a.Picture7);
  EXPECT_FALSE(a.Picture3.Visible());
  EXPECT_FALSE(a.Shape2.Visible());
  EXPECT_TRUE(a.Picture8.Visible());
  EXPECT_TRUE(a.Shape4.Visible());
}

// Check58 can be used only while Check57 is checked. Unchecking Check57 also clears Check58, so a
// checked box never stays behind disabled.
TEST(AdminWindow, ApproversBoxFollowsTheHideBox) {
  test::ProgramFixture f;
  frmAdmin& a = f.p().Form<frmAdmin>();
  EXPECT_FALSE(a.Check58.Enabled());
  a.Show();
  a.ShowPage(3);
  ui::testing::Click(a.Check57);
  EXPECT_TRUE(a.Check58.Enabled());
  ui::testing::Click(a.Check58);
  EXPECT_EQ(a.Check58.Value(), ui::vbChecked);
  ui::testing::Click(a.Check57);
  EXPECT_FALSE(a.Check58.Enabled());
  EXPECT_EQ(a.Check58.Value(), ui::vbUnchecked);
  // Setting the box from code applies the same rule.
  a.Check57.SetValue(ui::vbChecked);
  EXPECT_TRUE(a.Check58.Enabled());
}

TEST(AdminWindow, ShowsAndEditsTheOptionStore) {
  test::ProgramFixture f;
  InstallAll(f.p());
  core::OptionStore& admin = f.p().Get<core::OptionStore>();
  // Grayed is the third check box state. Finding it again in Check16 shows that the value is not
  // reduced to on or off on its way to the window.
  admin.SetValue(core::kBoxViewCosts, ui::vbGrayed);
  admin.SetChecked(core::kBoxHideEstimates, true);
  admin.activeFolder = {"$APP", "The path of the active database. $APP = /opt/app"};
  frmAdmin& a = f.p().Form<frmAdmin>();
  EXPECT_EQ(a.Check16.Value(), ui::vbGrayed);
  EXPECT_TRUE(a.IsChecked(core::kBoxHideEstimates));
  // Nobody clicked Check57 here: loading its stored value must enable Check58 just as a click
  // does.
  EXPECT_TRUE(a.Check58.Enabled());
  EXPECT_EQ(a.Text1.Text(), "$APP");
  EXPECT_EQ(a.Text1.ToolTipText(), "The path of the active database. $APP = /opt/app");

  // What the user changes is in the store at once.
  a.Show();
  a.ShowPage(3);
  // The box was loaded checked, so a single click clears it and the store must then read false.
  ui::testing::Click(a.Check57);
  EXPECT_FALSE(admin.IsChecked(core::kBoxHideEstimates));
  ui::testing::Type(a.Text2, "/srv/backup");
  EXPECT_EQ(admin.backupFolder.text, "/srv/backup");

  // A settings load while the window is loaded shows the stored values again.
  admin.SetChecked(core::kBoxTimespans, true);
  admin.foldersLocked = true;
  // The hook, not the two assignments to the store, is what brings the window up to date. The
  // folder lock shows as a locked text box and a disabled button.
  f.p().Get<core::SettingsHooks>().showOptions();
  EXPECT_TRUE(a.IsChecked(core::kBoxTimespans));
  EXPECT_TRUE(a.Text2.Locked());
  EXPECT_FALSE(a.Command9.Enabled());
  ui::Unload(a);
}

}  // namespace

namespace {

// The approval buttons of the administration and defaults windows open the
// approvals subsystem's windows, and the defaults window's other buttons
// their subsystems' settings windows, modally.
TEST(AdminWindow, ApprovalButtonsOpenTheirWindows) {
  test::UpgradedProgramFixture f;
  InstallAll(f.p());
  frmAdmin& a = f.p().Form<frmAdmin>();
  frmDefaults& d = f.p().Form<frmDefaults>();
  a.Show();
  d.Show();
  const std::pair<ui::CommandButton*, const char*> cases[] = {
      {&a.cmdAppUsers, "frmAppUsers"},  {&a.Command3, "frmTaskTypesAppr"},
      {&d.Command11, "frmMailNotify"},  {&d.cmdAttachPrint, "frmAttachDefaults"},
      {&d.Command5, "frmHealthConfig"}, {&d.Command12, "frmRoutineAnalyzerDefaults"},
  };
  for (const auto& [button, form] : cases) {
    bool opened = false;
    // The handler is set before the click because the click returns only after the modal window
    // closes, which the Unload brings about. The flag exposes a button that opens nothing.
    f.driver.OnModalOnce(form, [&](ui::Form& w) {
      opened = true;
      ui::Unload(w);
    });
    ui::testing::Click(*button);
    EXPECT_TRUE(opened) << form;
  }
}

}  // namespace
