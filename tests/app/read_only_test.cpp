// A read-only account on the demo site: the controls the program greys or
// hides for it take no click, key, choice or drop, in the main window and
// in the windows such an account can open, through the headless driver and
// through the Qt driver's widgets; no data file changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/qt_app.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/registry.h"
#include "core/rights.h"
#include "core/startup.h"
#include "program/install_all.h"
#include "qtui/app.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "ui/controls.h"
#include "ui/flexgrid.h"
#include "ui/input.h"
#include "ui/lists.h"
#include "ui/treeview.h"

namespace {

namespace fs = std::filesystem;

// The content of every database file of the site, by path.
std::map<std::string, std::string> DataFiles(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".MDB" && ext != ".mdb")) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    files[fs::relative(e.path(), root).string()] = text.str();
  }
  return files;
}

std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [name, content] : after) {
    auto it = before.find(name);
    if (it == before.end() || it->second != content) changed.push_back(name);
  }
  return changed;
}

// The controls of a form that the user cannot act on but that a window
// system could still deliver input to (they exist on the form).
std::vector<ui::Control*> Refusing(ui::Form& f) {
  std::vector<ui::Control*> out;
  for (ui::Control* c : f.Controls()) {
    if (!ui::AcceptsInput(*c)) out.push_back(c);
  }
  return out;
}

// Everything a user could try on a control, through the window layer.
void ActOn(ui::Control& c) {
  for (int button : {ui::vbLeftButton, ui::vbRightButton}) {
    ui::UserMouseDown(c, button, 0, 30, 30);
    ui::UserMouseUp(c, button, 0, 30, 30);
  }
  ui::UserDblClick(c);
  ui::UserDragDrop(c, c, 30, 30);
  if (auto* t = dynamic_cast<ui::TextBox*>(&c)) {
    t->UserTypeChar('x');
    t->UserSetText("changed");
  } else if (auto* cb = dynamic_cast<ui::ComboBox*>(&c)) {
    if (cb->ListCount() > 0) cb->UserPick(cb->ListCount() - 1);
    cb->UserSetText("changed");
  } else if (auto* l = dynamic_cast<ui::ListBox*>(&c)) {
    if (l->ListCount() > 0) l->UserClickItem(l->ListCount() - 1);
  } else if (auto* check = dynamic_cast<ui::CheckBox*>(&c)) {
    check->UserToggle();
  } else if (auto* range = dynamic_cast<ui::RangeControl*>(&c)) {
    range->UserScroll(range->Max());
  } else if (auto* grid = dynamic_cast<ui::FlexGrid*>(&c)) {
    if (grid->Rows() > grid->FixedRows()) {
      grid->UserClickCell(grid->FixedRows(), 0);
      grid->UserDblClickCell(grid->FixedRows(), 0);
    }
    grid->UserKeyDown(ui::vbKeyDelete, 0);
  } else if (auto* tree = dynamic_cast<ui::TreeView*>(&c)) {
    if (ui::NodePtr first = tree->Nodes.Count() ? tree->Nodes.Item(1) : nullptr) {
      tree->UserClickNode(first);
      tree->UserDblClick();
    }
  }
}

int NegativeAnswer(const ui::MsgBoxCall& box) {
  switch (box.Buttons & 7) {
    case ui::vbOKCancel:
    case ui::vbYesNoCancel:
    case ui::vbRetryCancel:
      return ui::vbCancel;
    case ui::vbAbortRetryIgnore:
      return ui::vbAbort;
    case ui::vbYesNo:
      return ui::vbNo;
    default:
      return ui::vbOK;
  }
}

// The demo site with a read-only account, started as the host starts the
// program, the first order shown in the detail pane.
struct ReadOnlySite : test::DemoProgramFixture {
  ReadOnlySite() : DemoProgramFixture(Options()) {
    p().Get<core::StartUpState>().instanceLockFile = site.root() / "run" / "instance.lock";
    p().Get<core::Registry>().UseFile(site.root() / "config" / "registry.ini");
    driver.OnMsgBox([](const ui::MsgBoxCall& box) { return NegativeAnswer(box); });
    driver.OnInputBox([](const ui::InputBoxCall&) { return std::optional<std::string>(""); });
    core::clsMain(p()).M_Execute();
    driver.AdvanceTime(10);
  }
  static test::SiteOptions Options() {
    test::SiteOptions o;
    o.accessLevel = "0";
    return o;
  }
  frmMain& main() { return p().Form<frmMain>(); }
};

TEST(ReadOnlyAccount, GreyedControlsOfEveryWindowItOpensChangeNothing) {
  ReadOnlySite f;
  ASSERT_TRUE(core::IsReadOnlyAccount(f.p()));
  frmMain& m = f.main();
  ASSERT_TRUE(m.Visible());
  // The close and scheduler commands are greyed for this account.
  ASSERT_FALSE(ui::AcceptsInput(m.Command18));
  ASSERT_FALSE(ui::AcceptsInput(m.Command6));
  const size_t shown = f.driver.Shown().size();
  auto before = DataFiles(f.site.root());
  for (ui::Control* c : Refusing(m)) ActOn(*c);
  EXPECT_EQ(f.driver.Shown().size(), shown)
      << "a greyed control of the main window opened " << f.driver.Shown().back().Name;
  EXPECT_EQ(Changed(before, DataFiles(f.site.root())), std::vector<std::string>{});

  // Every window the account can open from the main window's commands: its
  // greyed controls are tried the same way, then it is closed. (Opening and
  // closing a window may store its own settings; the tries store nothing.)
  std::vector<std::string> tried;
  auto tryWindow = [&](ui::Form& w) {
    tried.push_back(w.Name());
    const size_t opened = f.driver.Shown().size();
    before = DataFiles(f.site.root());
    for (ui::Control* c : Refusing(w)) ActOn(*c);
    EXPECT_EQ(f.driver.Shown().size(), opened)
        << "a greyed control of " << w.Name() << " opened " << f.driver.Shown().back().Name;
    EXPECT_EQ(Changed(before, DataFiles(f.site.root())), std::vector<std::string>{})
        << "greyed controls of " << w.Name();
    if (!w.IsUnloaded()) ui::Unload(w);
  };
  f.driver.OnModal<ui::Form>([&](ui::Form& w) { tryWindow(w); });
  for (ui::Control* c : m.Controls()) {
    auto* button = dynamic_cast<ui::CommandButton*>(c);
    if (!button || !ui::AcceptsInput(*button)) continue;
    // Commands that only hand over to another program or end this one.
    if (button == &m.Command2 || button == &m.cmdMail || button == &m.Command26 ||
        button == &m.Command1 || button == &m.Command17)
      continue;
    ui::UserMouseDown(*button, ui::vbLeftButton, 0, 10, 10);
    ui::UserMouseUp(*button, ui::vbLeftButton, 0, 10, 10);
    f.driver.AdvanceTime(10);
    std::vector<ui::Form*> open = f.driver.OpenForms();
    for (ui::Form* w : open) {
      if (w != &m && !w->IsUnloaded()) tryWindow(*w);
    }
  }
  EXPECT_GT(tried.size(), 3u) << ::testing::PrintToString(tried);
}

// --- The same through the Qt driver's widgets ---

using app_test::Settle;

TEST(ReadOnlyAccount, GreyedButtonsRefuseTheMouseAndKeysUnderQt) {
  test::DemoProgramFixture f(ReadOnlySite::Options());
  qtui::QtDriver driver;
  auto program = app_test::QtProgramOn(f, driver);
  core::Program& p = *program;
  p.Get<core::StartUpState>().instanceLockFile = f.site.root() / "run" / "instance.lock";
  p.Get<core::Registry>().UseFile(f.site.root() / "config" / "registry.ini");
  // Anything that waits for an answer is an opened window here: closed and
  // counted.
  int modal = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ++modal;
      ADD_FAILURE() << "a window opened: " << w->windowTitle().toStdString();
      w->close();
    }
  });
  watch.start(20);
  core::clsMain(p).M_Execute();
  frmMain& m = p.Form<frmMain>();
  for (int i = 0; i < 500 && m.Timer1.Enabled(); ++i) {
    driver.DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Settle();
  ASSERT_TRUE(core::IsReadOnlyAccount(p));
  const auto before = DataFiles(f.site.root());

  int tried = 0;
  for (ui::Control* c : Refusing(m)) {
    QWidget* widget = qtui::WidgetOf(*c);
    if (!widget) continue;
    ++tried;
    const QPoint middle(widget->width() / 2, widget->height() / 2);
    QTest::mouseClick(widget, Qt::LeftButton, {}, middle);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, middle);
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Space);
    Settle();
  }
  EXPECT_GT(tried, 5);
  EXPECT_EQ(modal, 0);
  EXPECT_EQ(Changed(before, DataFiles(f.site.root())), std::vector<std::string>{});

  watch.stop();
  p.Slot<frmMain>().Unload();
  Settle();
  program.reset();
  Settle();
}

}  // namespace
