// Every window of the program on the demo site, under the Qt driver, at its
// design size and at the sizes it can be resized to: no visible control
// outside what holds it, no neighbours over each other, every caption
// whole in the font the screen uses, every button with a caption or a
// picture and every picture button with a tooltip, the focus, as each
// window opens, on a control that takes keys, and Esc leaving it; on a
// screen Qt scales by two, every picture at the screen's resolution. And every
// window as it opens on the smallest screen, 800x600 with large fonts:
// whole, and with every command where the user can reach it. On the old
// demo site too, whose names and texts are odd: the main window, every
// window at its design size, and the windows showing an order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "activity/frmLog.h"
#include "app/qt_app.h"
#include "app/window_layout_known.h"
#include "common/spawn_self.h"
#include "core/clsMain.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/frmSelWO.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "program/install_all.h"
#include "program/window_tour.h"
#include "qtui/app.h"
#include "qtui/picture_check.h"
#include "qtui/qt_driver.h"
#include "support/demo_program.h"
#include "support/lookup_site.h"
#include "ui/layout_check.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/zoom_window.h"

extern char** environ;

namespace {

// Findings the design keeps on purpose, as "window size: control: finding".
// The approval count is a badge on its button's corner.
const std::set<std::string> kLayeredByDesign = [] {
  std::set<std::string> out;
  for (const char* pass : {"", "large ", "144dpi ", "192dpi "})
    for (const char* size : {"design", "800x600", "1920x1080"})
      out.insert(std::string("frmMain ") + pass + size + ": Command31: is covered by picAppCount");
  return out;
}();

// Panels that lie over other controls by design at every size, as the
// window (the tour's name for it) and the end of the finding: the history
// viewer's filtering menu lies over its listing and the listing's counts
// while it is open, and the predictive window's averages over its results.
const std::vector<std::pair<std::string, std::string>> kPanelsOver = {
    {"frmSelWO filtering menu", "is covered by Picture14"},
    {"frmPredictive averages", "is covered by Picture15"},
};

bool OverByDesign(const std::string& window, const std::string& finding) {
  return std::any_of(kPanelsOver.begin(), kPanelsOver.end(), [&](const auto& panel) {
    return panel.first == window && finding.size() >= panel.second.size() &&
           finding.compare(finding.size() - panel.second.size(), panel.second.size(),
                           panel.second) == 0;
  });
}

// Twips per pixel of a screen with large fonts (120 dpi). That pass looks
// at the other windows at their design size (a 120-dpi screen is a large
// one) and at the main window at all its sizes; its findings name the size
// "large design", "large 800x600" and so on.
constexpr int kLargeFonts = 12;
// Twips per pixel of a full-HD screen at 144 dpi (150 %): every window at
// its design size and at the size of that screen; the findings name the
// size "144dpi design" and "144dpi 1920x1080".
constexpr int k144Dpi = 10;

// The passes at 192 dpi run in a copy of the test program whose offscreen
// screen has 192 dpi (1920 by 1080 pixels), which Qt scales by two, as a
// real one: the windows are drawn and their texts measured as on such a
// screen. This variable tells the copy that it is one; its findings name
// the size "192dpi design" and so on.
constexpr const char* kAt192Dpi = "PALVERON_WINDOWS_AT_192_DPI";

bool At192Dpi() {
  return std::getenv(kAt192Dpi) != nullptr;
}

// Runs the test `name` in such a copy; a failure there, with its findings,
// fails the test here.
void RunAt192Dpi(const std::string& name) {
  QTemporaryDir dir;
  QFile screen(dir.filePath(QStringLiteral("screen.json")));
  ASSERT_TRUE(screen.open(QIODevice::WriteOnly));
  screen.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
               R"( "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}]})");
  screen.close();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (var.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(var);
  }
  env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screen.fileName().toStdString());
  env.push_back(std::string(kAt192Dpi) + "=1");
  const std::string log = dir.filePath(QStringLiteral("child.log")).toStdString();
  const int status = test_processes::RunSelf("app_tests", name, env, log);
  if (status == 0) return;
  QFile childLog(QString::fromStdString(log));
  childLog.open(QIODevice::ReadOnly);
  std::string out;
  for (const QByteArray& line : childLog.readAll().split('\n')) {
    if (!line.startsWith("This plugin")) out += line.toStdString() + "\n";
  }
  ADD_FAILURE() << "at 192 dpi (status " << status << "):\n" << out;
}

// What the findings of a pass put before the size they name.
std::string PassPrefix(int twipsPerPixel) {
  if (twipsPerPixel == kLargeFonts) return "large ";
  if (twipsPerPixel == k144Dpi) return "144dpi ";
  if (At192Dpi()) return "192dpi ";
  return "";
}

// Every finding that is allowed for a window at the sizes looked at is
// still there: an entry the windows no longer need is dropped from the
// lists.
void ExpectAllowedSeen(const std::vector<std::string>& seen, const std::string& window,
                       int twipsPerPixel, const std::set<std::string>& sizes) {
  const std::string prefix = window + " " + PassPrefix(twipsPerPixel);
  for (const std::set<std::string>* list : {&kLayeredByDesign, &kNotYetWhole}) {
    for (const std::string& entry : *list) {
      if (entry.rfind(prefix, 0) != 0) continue;
      const std::string size = entry.substr(prefix.size(), entry.find(':') - prefix.size());
      if (sizes.count(size) && std::find(seen.begin(), seen.end(), entry) == seen.end())
        ADD_FAILURE() << "allowed but no longer found: " << entry;
    }
  }
}

// The demo site's program under the Qt driver with an administrator's
// account, its main window shown; questions are closed as they come. The
// driver draws at `twipsPerPixel` (0: the screen's own).
class QtProgram {
 public:
  // `fitToScreen`: the windows open as on a person's screen, fitted to it
  // (see QtDriver::SetFitWindowsToScreen), rather than at their design size.
  explicit QtProgram(int twipsPerPixel = 0, bool fitToScreen = false,
                     host::DemoSize demo = host::DemoSize::Small)
      : site_({.demo = demo}), driver_(twipsPerPixel) {
    driver_.SetFitWindowsToScreen(fitToScreen);
    core::WriteProgramPictures(site_.site.appFolder());
    program_ = app_test::QtProgramOn(site_, driver_);
    core::Program& p = *program_;
    p.Get<core::StartUpState>().instanceLockFile = site_.site.root() / "run" / "instance.lock";
    p.Get<core::Registry>().UseFile(site_.site.root() / "config" / "registry.ini");
    core::clsMain(p).M_Execute();
    // The windows open at the sizes the demo site's settings give them.
    p.Get<core::Settings>().AutoSizeForms = true;
    frmMain& m = p.Form<frmMain>();
    for (int i = 0; i < 500 && (m.Timer1.Enabled() || m.Timer2.Enabled()); ++i) {
      driver_.DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    app_test::Settle();
  }
  ~QtProgram() {
    program_->Slot<frmMain>().Unload();
    app_test::Settle();
    program_.reset();
    app_test::Settle();
  }
  core::Program& p() { return *program_; }
  // Whether questions are closed as they come; a test that waits for a
  // modal window of its own answers them itself meanwhile.
  void CloseQuestions(bool on) {
    if (on && !closer_) closer_.emplace();
    if (!on) closer_.reset();
  }

 private:
  test::DemoProgramFixture site_;
  qtui::QtDriver driver_;
  std::optional<qtui::QuestionCloser> closer_{std::in_place};
  std::unique_ptr<core::Program> program_;
};

// Panes whose content scrolls, by window.
const std::map<std::string, std::set<std::string>> kScrolledPanes = {
    {"frmMain", {"Picture6"}},
    {"frmCalSched", {"picScroller(0)"}},
};

// What the check finds in a window at a size, less what the design layers;
// the findings name the window as `label` (the tour's name for it, which
// names the state it is shown in), or by its own name.
void CheckWindow(ui::Form& w, const std::string& size, std::vector<std::string>& found,
                 std::vector<std::string>& seen, const std::string& label = "") {
  const auto panes = kScrolledPanes.find(w.Name());
  const std::string pass = PassPrefix(w.GetDriver().TwipsPerPixelX());
  const std::string window = label.empty() ? w.Name() : label;
  std::vector<ui::LayoutProblem> problems =
      ui::CheckLayout(w, panes == kScrolledPanes.end() ? std::set<std::string>{} : panes->second);
  // On a screen Qt scales, a picture is also drawn at the screen's
  // resolution, not made larger from a drawing of fewer pixels.
  if (At192Dpi()) {
    for (ui::LayoutProblem& problem : qtui::CheckPictureResolution(w))
      problems.push_back(std::move(problem));
  }
  for (const ui::LayoutProblem& problem : problems) {
    if (OverByDesign(window, problem.text)) continue;
    const std::string line = window + " " + pass + size + ": " + problem.text;
    seen.push_back(line);
    if (!kLayeredByDesign.count(line) && !kNotYetWhole.count(line)) found.push_back(line);
  }
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

void CheckMainWindow(int twipsPerPixel, host::DemoSize demo = host::DemoSize::Small) {
  QtProgram program(twipsPerPixel, false, demo);
  if (twipsPerPixel) {
    ASSERT_EQ(program.p().Driver().TwipsPerPixelX(), twipsPerPixel);
  }
  std::vector<std::string> found, seen;
  std::vector<std::string> sizes;
  program::VisitMainWindow(program.p(), [&](ui::Form& w, const std::string& size) {
    sizes.push_back(size);
    CheckWindow(w, size, found, seen);
  });
  ExpectAllowedSeen(seen, "frmMain", twipsPerPixel, {sizes.begin(), sizes.end()});
  EXPECT_EQ(sizes, (std::vector<std::string>{"design", "800x600", "1920x1080"}));
  EXPECT_TRUE(found.empty()) << Lines(found);
}

TEST(WindowLayout, TheMainWindowIsWholeAtEverySize) {
  CheckMainWindow(0);
}

TEST(WindowLayout, TheMainWindowIsWholeWithLargeFonts) {
  CheckMainWindow(kLargeFonts);
}

TEST(WindowLayout, TheMainWindowIsWholeAt144Dpi) {
  CheckMainWindow(k144Dpi);
}

// On a screen of 192 dpi, which Qt scales by two.
TEST(WindowLayoutAt192Dpi, TheMainWindowIsWholeAtEverySize) {
  if (!At192Dpi()) return RunAt192Dpi("WindowLayoutAt192Dpi.TheMainWindowIsWholeAtEverySize");
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
  CheckMainWindow(0);
}

// The history viewer's filter label at 96, 120 and 144 dpi, with each
// caption it shows, at the viewer's sizes: whole, and clear of the sort box
// and of the listing.
TEST(WindowLayout, TheHistoryViewersFilterCaptionShowsWholeAtEveryResolution) {
  const auto viewer =
      std::find_if(program::TourWindows().begin(), program::TourWindows().end(),
                   [](const program::TourWindow& w) { return std::string(w.name) == "frmSelWO"; });
  ASSERT_NE(viewer, program::TourWindows().end());
  for (int twipsPerPixel : {0, kLargeFonts, k144Dpi}) {
    SCOPED_TRACE(twipsPerPixel);
    QtProgram program(twipsPerPixel);
    // As a task's or routine's link opens it: filtered to equipment.
    program.p().Get<history::ViewerState>().HistViewMode = 1;
    const bool shown =
        program::VisitWindow(program.p(), *viewer, [&](ui::Form& w, const std::string& size) {
          auto& f = static_cast<frmSelWO&>(w);
          if (size == "design") {
            EXPECT_EQ(f.lblFilter.Caption(), "ITEM TYPE FILTER ACTIVE: EQUIPMENT");
          }
          for (const char* caption :
               {"", "ITEM TYPE FILTER ACTIVE: INVENTORY", "ALL CLOSED & SKIPPED WORK ORDERS",
                " ACTIVE FILTER ENABLED"}) {
            if (*caption) f.lblFilter.SetCaption(caption);
            for (const ui::LayoutProblem& problem : ui::CheckLayout(w)) {
              if (problem.control == "lblFilter" || problem.control == "Combo1") {
                ADD_FAILURE() << size << ", \"" << f.lblFilter.Caption() << "\": " << problem.text;
              }
            }
          }
        });
    EXPECT_TRUE(shown);
  }
}

// The windows that Esc does not leave: the busy and progress windows (the
// upgrade's wait window among them: its one button ends the program), the
// start-up balloon, the hidden logo holder and the print preview (which
// takes Esc itself). Every other window, as it opens, leaves by Esc as it
// does by its close button, or closes on it when it only shows something
// and has no button (the image zoom).
const std::set<std::string> kEscDoesNotLeave = {
    "frmApproveBox",  "frmLogo",          "frmPrint",    "frmSplashAttach",
    "frmUpgradeWait", "frmVersionUpdate", "frmWOSplash", "frmWait",
};

// The other windows in two halves, each on its own program.
void CheckWindows(size_t part, size_t parts, int twipsPerPixel = 0,
                  host::DemoSize demo = host::DemoSize::Small) {
  QtProgram program(twipsPerPixel, false, demo);
  const auto& all = program::TourWindows();
  const size_t from = all.size() * part / parts, to = all.size() * (part + 1) / parts;
  std::vector<std::string> found, seen, opened, closed;
  for (size_t i = from; i < to; ++i) {
    std::set<std::string> sizes;
    const bool shown =
        program::VisitWindow(program.p(), all[i], [&](ui::Form& w, const std::string& size) {
          if (size == "design") opened.push_back(all[i].name);
          if (size == "design" && twipsPerPixel == 0 &&
              w.EscLeaves() == (kEscDoesNotLeave.count(w.Name()) != 0))
            found.push_back(w.Name() +
                            (w.EscLeaves() ? ": Esc leaves it" : ": Esc does not leave it"));
          if (twipsPerPixel != kLargeFonts || size == "design") {
            CheckWindow(w, size, found, seen, all[i].name);
            sizes.insert(size);
          }
        });
    if (!shown) closed.push_back(all[i].name);
    ExpectAllowedSeen(seen, all[i].name, twipsPerPixel, sizes);
    app_test::Settle();
  }
  EXPECT_TRUE(found.empty()) << Lines(found);
  // Most windows show without an order or item chosen.
  EXPECT_GT(opened.size(), (to - from) / 2) << "not shown:\n" << Lines(closed);
}

TEST(WindowLayout, EveryWindowIsWholeFirstHalf) {
  CheckWindows(0, 2);
}

TEST(WindowLayout, EveryWindowIsWholeSecondHalf) {
  CheckWindows(1, 2);
}

// The passes over every window at another resolution, and on the small
// screen, in suites of their own (two each), so that they run side by side.
TEST(WindowLayoutWithLargeFonts, EveryWindowIsWholeFirstHalf) {
  CheckWindows(0, 2, kLargeFonts);
}

TEST(WindowLayoutWithLargeFonts, EveryWindowIsWholeSecondHalf) {
  CheckWindows(1, 2, kLargeFonts);
}

TEST(WindowLayoutAt144Dpi, EveryWindowIsWholeFirstHalf) {
  CheckWindows(0, 2, k144Dpi);
}

TEST(WindowLayoutAt144Dpi, EveryWindowIsWholeSecondHalf) {
  CheckWindows(1, 2, k144Dpi);
}

// The halves at 192 dpi in suites of their own, so that they run side by
// side.
TEST(WindowLayoutAt192DpiFirstHalf, EveryWindowIsWhole) {
  if (!At192Dpi()) return RunAt192Dpi("WindowLayoutAt192DpiFirstHalf.EveryWindowIsWhole");
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
  CheckWindows(0, 2);
}

TEST(WindowLayoutAt192DpiSecondHalf, EveryWindowIsWhole) {
  if (!At192Dpi()) return RunAt192Dpi("WindowLayoutAt192DpiSecondHalf.EveryWindowIsWhole");
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
  CheckWindows(1, 2);
}

// A window opened from the main window on the small screen: its size, in
// pixels, in the findings' names.
const std::string kOpenedSize = "750x550";

// A window whose inside scrolls opens at its top left, where it says what
// it shows (an order's number, the labels of its fields), unless the box
// with the focus does not show there: its top left corner and kCornerPx of
// it each way, or all of it. The finding, when it opened elsewhere.
constexpr int kCornerPx = 40;
std::string OpenedAwayFromItsTopLeft(ui::Form& w) {
  QWidget* window = qtui::WindowOf(w);
  auto* body = window ? window->findChild<QScrollArea*>() : nullptr;
  if (!body || !body->widget()) return {};
  const int across = body->horizontalScrollBar()->value();
  const int down = body->verticalScrollBar()->value();
  if (across == 0 && down == 0) return {};
  ui::Control* focus = w.ActiveControl();
  QWidget* box = focus ? qtui::WidgetOf(*focus) : nullptr;
  if (box && body->widget()->isAncestorOf(box)) {
    const QRect r(box->mapTo(body->widget(), QPoint(0, 0)), box->size());
    const QSize port = body->viewport()->size();
    if (r.left() + std::min(r.width(), kCornerPx) > port.width() ||
        r.top() + std::min(r.height(), kCornerPx) > port.height())
      return {};
  }
  return "opens scrolled " + std::to_string(across) + "px across and " + std::to_string(down) +
         "px down, away from its top left" +
         (focus ? ", where " + focus->Name() + " with the focus shows" : std::string());
}

// Acts on the window `find` gives once its window shows (a modal window
// the program is about to open), closing any other modal window that comes
// first (a question).
void WhenShown(std::function<ui::Form*()> find, std::function<void(ui::Form&)> act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, find, act] {
    ui::Form* f = find();
    QWidget* w = f ? qtui::WindowOf(*f) : nullptr;
    if (!w || !w->isVisible()) {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal != w) modal->close();
      return;
    }
    poll->stop();
    poll->deleteLater();
    app_test::Settle();
    act(*f);
  });
  poll->start(10);
}

// On a small screen with large fonts (the offscreen screen is 800x600)
// every window opens as a person sees it: a sizable one fitted to the
// screen and laid out for that size, which must show whole, and a fixed one
// larger than the screen with its inside scrolled. In both every command can
// be reached on the screen, and the row along the window's bottom stays in
// view.
void CheckSmallScreen(size_t part, size_t parts) {
  QtProgram program(kLargeFonts, true);
  if (QGuiApplication::platformName() != "offscreen")
    GTEST_SKIP() << "the small screen is the offscreen platform's";
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->geometry().size(), QSize(800, 600));
  std::vector<std::string> found, seen;
  size_t checked = 0;
  // The window as the tour names it, and its entry (none for the main
  // window).
  std::string name;
  const program::TourWindow* tour = nullptr;
  const auto commands = [&](ui::Form& w, const std::string& size) {
    const auto panes = kScrolledPanes.find(w.Name());
    for (const ui::LayoutProblem& problem : ui::CheckCommandsOnScreen(
             w, panes == kScrolledPanes.end() ? std::set<std::string>{} : panes->second))
      found.push_back(name + " on " + size + ": " + problem.text);
  };
  const auto check = [&](ui::Form& w) {
    ++checked;
    const bool sizable =
        w.BorderStyle() == ui::vbSizable || w.BorderStyle() == ui::vbSizableToolWindow;
    if (sizable) CheckWindow(w, "800x600", found, seen, name);
    commands(w, "800x600");
    if (const std::string away = OpenedAwayFromItsTopLeft(w); !away.empty())
      found.push_back(name + " on 800x600: " + away);
    // The program opens most windows 600 twips smaller each way than the
    // main window, which fills the screen: a window that lays itself out
    // for its size must hold there too.
    const bool laysOut = sizable && w.Resize && !w.MinWidth() && !w.MinHeight();
    const int width = w.Width(), height = w.Height();
    const int px = w.GetDriver().TwipsPerPixelX();
    const int openedWidth = 800 * px - 600, openedHeight = 600 * px - 600;
    if (laysOut && tour && w.WindowState() == ui::vbNormal &&
        (width > openedWidth || height > openedHeight)) {
      w.Move(w.Left(), w.Top(), std::min(width, openedWidth), std::min(height, openedHeight));
      program::LetLayoutSettle(*tour, w);
      CheckWindow(w, kOpenedSize, found, seen, name);
      commands(w, kOpenedSize);
      w.Move(w.Left(), w.Top(), width, height);
      program.p().Driver().DoEvents();
    }
  };
  if (part == 0) {
    name = "frmMain";
    program::VisitMainWindow(program.p(), [&](ui::Form& w, const std::string& size) {
      if (size == "design") check(w);
    });
  }
  const auto& all = program::TourWindows();
  const size_t from = all.size() * part / parts, to = all.size() * (part + 1) / parts;
  for (size_t i = from; i < to; ++i) {
    name = all[i].name;
    tour = &all[i];
    program::VisitWindow(program.p(), all[i], [&](ui::Form& w, const std::string& size) {
      if (size == "design") check(w);
    });
    app_test::Settle();
  }
  EXPECT_TRUE(found.empty()) << Lines(found);
  // Most windows show without an order or item chosen.
  EXPECT_GT(checked, (to - from) / 2);
}

TEST(WindowLayoutOnASmallScreen, EveryWindowsCommandsAreReachableFirstHalf) {
  CheckSmallScreen(0, 2);
}

TEST(WindowLayoutOnASmallScreen, EveryWindowsCommandsAreReachableSecondHalf) {
  CheckSmallScreen(1, 2);
}

// The queue's row of an order, or -1.
long QueueRow(const frmMain& m, const std::string& wo) {
  for (long r = 1; r < m.MF1.Rows(); ++r) {
    if (vb::Trim(m.MF1.TextMatrix(r, 0)) == wo) return r;
  }
  return -1;
}

// The open order of the item with the longest description on the site.
std::string OrderOfTheLongestItem(core::Program& p) {
  jet::Database equip = p.OpenFile(p.EquipDLOC, core::kEquipDb);
  jet::Recordset items =
      equip.OpenRecordset("SELECT e_ID from Equip order by Len(e_Desc) desc, e_ID");
  jet::Database tasks = p.OpenData(core::kQTasks);
  for (; !items.Eof(); items.MoveNext()) {
    jet::Recordset wo = tasks.OpenRecordset(
        "SELECT Top 1 WONum from OpenWO where RoutItem = ? and ReqApproval = '0' order by WONum",
        {items.Value(0)});
    if (!wo.Eof()) return vb::Trim(core::FieldText(wo.Value(0)));
  }
  return {};
}

// The open order in the queue with the longest task description among those
// that show the custom-categories mark beside it, one with a schedule date
// (boxed in the header band) where there is one; or "".
std::string OrderOfTheLongestMarkedDescription(core::Program& p) {
  const frmMain& m = p.Form<frmMain>();
  jet::Database tasks = p.OpenData(core::kQTasks);
  jet::Recordset wo = tasks.OpenRecordset(
      "SELECT WONum from OpenWO where ReqApproval = '0' and "
      "(Trim(RtOR) = '1' or Trim(rCat1 & rCat2 & rCat3 & rCat4) <> '') "
      "order by IIf(Trim(ScheduleDate & '') = '', 1, 0), Len(Trim(TaskDesc)) desc, WONum");
  for (; !wo.Eof(); wo.MoveNext()) {
    const std::string number = vb::Trim(core::FieldText(wo.Value(0)));
    if (QueueRow(m, number) > 0) return number;
  }
  return {};
}

// The windows that show an order, with the orders whose texts and marks
// take the most room: a multi-item order with categories of its own (the
// item's marks, the multi-item banner, the item type "MULTIPLE ITEM TASK"),
// the order of the item with the longest description and the marked order
// with the longest task description (its text beside the marks). The main
// window's detail pane at its sizes, the edit window as the program opens
// it from there on the small screen and at 1024x768, and the multi-item
// order's activity log as its log button opens it on the small screen and
// as the main and zoom windows' close buttons open it to close the order,
// with both screens' fonts.
void CheckWindowsShowingAnOrder(int twipsPerPixel, host::DemoSize demo = host::DemoSize::Small) {
  SCOPED_TRACE(twipsPerPixel);
  QtProgram program(twipsPerPixel, true, demo);
  core::Program& p = program.p();
  frmMain& m = p.Form<frmMain>();
  long multi = -1;
  for (long r = 1; r < m.MF1.Rows() && multi < 0; ++r) {
    m.MF1.SetRow(r);
    if (m.picMulti.Visible() && m.picOR.Visible()) multi = r;
  }
  const long longest = QueueRow(m, OrderOfTheLongestItem(p));
  const long described = QueueRow(m, OrderOfTheLongestMarkedDescription(p));
  ASSERT_GT(multi, 0);
  ASSERT_GT(longest, 0);
  ASSERT_GT(described, 0);
  std::vector<std::string> found, seen;
  for (long row : {multi, longest, described}) {
    m.MF1.SetRow(row);
    app_test::Settle();
    const std::string wo = m.Label9.Caption();
    if (row == described) {
      EXPECT_TRUE(m.picOR.Visible()) << wo;
    }
    // The findings of a window at a size, named with the order shown.
    // The multi-item panel lies over the single item's fields on purpose.
    const auto check = [&](ui::Form& w, const std::string& size) {
      std::vector<std::string> now;
      CheckWindow(w, size, now, seen);
      for (const std::string& line : now) {
        if (line.find("is covered by picMultiDetails") == std::string::npos)
          found.push_back(line + " (order " + wo + ")");
      }
    };
    program::VisitMainWindow(p, check);
    // The activity log as `open` opens it, named `size` in the findings.
    const auto checkLog = [&](const std::string& size, const std::function<void()>& open) {
      bool logged = false;
      WhenShown([&] { return p.IfLoaded<frmLog>(); },
                [&](ui::Form& f) {
                  logged = true;
                  check(f, size);
                  for (const ui::LayoutProblem& problem : ui::CheckCommandsOnScreen(f))
                    found.push_back("frmLog " + size + ": " + problem.text + " (order " + wo + ")");
                  if (const std::string away = OpenedAwayFromItsTopLeft(f); !away.empty())
                    found.push_back("frmLog " + size + ": " + away + " (order " + wo + ")");
                  ui::Unload(f);
                });
      program.CloseQuestions(false);
      open();
      program.CloseQuestions(true);
      app_test::Settle();
      EXPECT_TRUE(logged) << size;
    };
    QTimer::singleShot(0, [&] {
      frmMax* f = p.IfLoaded<frmMax>();
      if (!f) return;
      app_test::Settle();
      check(*f, "opened");
      const int px = f->GetDriver().TwipsPerPixelX();
      f->Move(f->Left(), f->Top(), 1024 * px, 768 * px);
      app_test::Settle();
      check(*f, "1024x768");
      // The multi-item order is closed through its log.
      if (row == multi)
        checkLog("closing from the zoom", [&] { f->Command18.Fire(f->Command18.Click); });
      if (frmMax* still = p.IfLoaded<frmMax>()) ui::Unload(*still);
    });
    workorders::OpenEdit(p);
    app_test::Settle();
    EXPECT_EQ(p.IfLoaded<frmMax>(), nullptr);
    if (row != multi) continue;
    // The activity log of the multi-item order, with its list of items
    // at its right edge, as the log button opens it and as the main
    // window's close opens it to close the order.
    checkLog("opened", [&] { m.cmdLogWork.Fire(m.cmdLogWork.Click); });
    checkLog("closing", [&] { m.Command18.Fire(m.Command18.Click); });
  }
  ExpectAllowedSeen(seen, "frmLog", twipsPerPixel, {"opened", "closing", "closing from the zoom"});
  EXPECT_TRUE(found.empty()) << Lines(found);
}

TEST(WindowLayout, TheWindowsShowingAnOrderAreWholeWithItsLongestTexts) {
  for (int twipsPerPixel : {0, kLargeFonts}) CheckWindowsShowingAnOrder(twipsPerPixel);
}

TEST(WindowLayoutOnTheOldSite, TheMainWindowIsWholeAtEverySize) {
  CheckMainWindow(0, host::DemoSize::Old);
}

TEST(WindowLayoutOnTheOldSite, TheWindowsShowingAnOrderAreWholeWithItsLongestTexts) {
  CheckWindowsShowingAnOrder(0, host::DemoSize::Old);
}

// The halves in suites of their own, so that they run side by side.
TEST(WindowLayoutOnTheOldSiteFirstHalf, EveryWindowIsWhole) {
  CheckWindows(0, 2, 0, host::DemoSize::Old);
}

TEST(WindowLayoutOnTheOldSiteSecondHalf, EveryWindowIsWhole) {
  CheckWindows(1, 2, 0, host::DemoSize::Old);
}

}  // namespace
