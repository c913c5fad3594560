// A window's commands and the row of them along its bottom: which buttons
// and pictures count, and which of them make the row a small screen keeps
// in view, in one line or several.
#include "ui/window_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"

#include "case_window.h"

namespace {

// Builds small windows of buttons, pictures and panels and checks which controls BottomCommands
// takes as the row along the bottom, and in what order. Every case gets a fresh window, places its
// controls in pixels through the helpers, which turn them into twips, and compares the names Row
// reads back. Layouts that join the row stand beside near misses that must stay out.
constexpr int kTwips = ui_test::kTwipsPerPixel;

// A window 800 by 500 pixels with the controls a case adds, in pixels.
struct CommandWindow : ui_test::CaseWindow {
  CommandWindow() : CaseWindow(800, 500) {}
  template <class T>
  T& Add(const std::string& name, ui::Control* in, int left, int top, int width, int height) {
    // The base class must be named here: this template hides the base's Add, and an unqualified
    // call would call itself without end.
    return CaseWindow::Add<T>(name, in, left * kTwips, top * kTwips, width * kTwips,
                              height * kTwips);
  }
  ui::CommandButton& Button(const std::string& name, int left, int top, ui::Control* in = nullptr) {
    // With a fixed height of 30, a button at top 455 ends at 485, inside the 500 of the window.
    auto& b = Add<ui::CommandButton>(name, in, left, top, 80, 30);
    b.SetCaption(name);
    return b;
  }
  // A picture box showing a picture, that acts on a click when `clicks`.
  ui::PictureBox& Picture(const std::string& name, int left, int top, int size, bool clicks) {
    auto& box = Add<ui::PictureBox>(name, nullptr, left, top, size, size);
    box.SetBorderStyle(0);
    box.SetPicture(ui::Picture::Blank(size, size));
    // An empty handler is enough, since what counts is that one is set.
    if (clicks) box.Click = [] {};
    return box;
  }
  std::vector<std::string> Row() const {
    std::vector<std::string> out;
    for (const ui::Control* c : ui::BottomCommands(form)) out.push_back(c->Name());
    return out;
  }
};

TEST(UiWindowCommands, TheRowAlongTheBottomIsTheLowestButtonsAndPicturesThatActAsButtons) {
  struct Case {
    const char* what;
    std::function<void(CommandWindow&)> build;
    std::vector<std::string> row;
  } cases[] = {
      {"buttons level with the lowest",
       [](CommandWindow& w) {
         // Tops of 455 and 450 still count as level; Find, at 100, is far above them.
         w.Button("Save", 10, 455);
         w.Button("Exit", 700, 450);
         w.Button("Find", 10, 100);
       },
       {"Save", "Exit"}},
      {"not the end of a column of buttons beside the row",
       [](CommandWindow& w) {
         // Page2 is at 10 + 400 in a frame at 40, so at 450 in the window, level with Save. Only
         // its place under Page0 and Page1 keeps it out.
         auto& column = w.Add<ui::Frame>("Column", nullptr, 600, 40, 180, 450);
         for (int i = 0; i < 3; ++i)
           w.Button("Page" + std::to_string(i), 10, 10 + 200 * i, &column);
         w.Button("Save", 10, 455);
       },
       {"Save"}},
      {"the row inside a bar along the bottom",
       [](CommandWindow& w) {
         // Tops count from the bar, so 10 in a bar at 440 is 450 in the window.
         auto& bar = w.Add<ui::PictureBox>("Bar", nullptr, 0, 440, 800, 60);
         w.Button("Save", 10, 10, &bar);
         w.Button("Exit", 700, 10, &bar);
       },
       {"Save", "Exit"}},
      {"a small picture that acts on a click, not one that does not nor a logo",
       [](CommandWindow& w) {
         w.Button("Save", 10, 455);
         w.Picture("Print", 100, 455, 30, true);
         w.Picture("Mark", 140, 455, 30, false);
         // Reaches down to 496 and acts on a click, so only its size of 96 keeps it out.
         w.Picture("Logo", 400, 400, 96, true);
       },
       {"Save", "Print"}},
      {"no row when the lowest buttons are high up",
       [](CommandWindow& w) { w.Button("Close", 700, 10); },
       {}},
      {"a line of buttons right above the row joins it, with a lone button level with it",
       [](CommandWindow& w) {
         // The lowest line comes first in the result though it is added last. The three buttons at
         // 400 follow, then Refresh, whose top of 410 is near enough to theirs.
         int left = 300;
         for (const char* name : {"Approve", "Edit", "Skip"}) {
           w.Button(name, left, 400);
           left += 90;
         }
         w.Button("Refresh", 10, 410);
         w.Button("All", 10, 455);
         w.Button("Close", 700, 455);
       },
       {"All", "Close", "Approve", "Edit", "Skip", "Refresh"}},
      {"not two buttons above it, a line further up, or a line inside a panel",
       [](CommandWindow& w) {
         w.Button("Prev", 10, 410);
         w.Button("Next", 100, 410);
         for (int i = 0; i < 3; ++i) w.Button("Far" + std::to_string(i), 300 + 90 * i, 330);
         // The tabs end up at 300 + 100 = 400 in the window, where three buttons joined the row in
         // the case before; here the panel around them keeps them out.
         auto& panel = w.Add<ui::PictureBox>("Panel", nullptr, 500, 300, 300, 140);
         for (int i = 0; i < 3; ++i) w.Button("Tab" + std::to_string(i), 90 * i, 100, &panel);
         w.Button("All", 10, 455);
         w.Button("Close", 700, 455);
       },
       {"All", "Close"}},
      {"two buttons right above it join it with the switches beside them",
       [](CommandWindow& w) {
         // The list ends at 390, just above the buttons at 400. The check box lets a line of only
         // two buttons join, but is not listed itself.
         w.Add<ui::ListBox>("Tree", nullptr, 10, 10, 780, 380);
         w.Button("Expand", 10, 400);
         w.Button("Collapse", 100, 400);
         w.Add<ui::CheckBox>("Maximize", nullptr, 200, 400, 200, 30).SetCaption("Maximize");
         w.Button("Run", 600, 455);
         w.Button("Close", 700, 455);
       },
       {"Run", "Close", "Expand", "Collapse"}},
      {"none in a hidden panel",
       [](CommandWindow& w) {
         auto& panel = w.Add<ui::PictureBox>("Panel", nullptr, 0, 400, 800, 100);
         w.Button("Apply", 10, 50, &panel);
         // Shown, Apply would be lowest at 450. With its panel hidden, Close at 380 becomes the
         // row.
         panel.SetVisible(false);
         w.Button("Close", 10, 380);
       },
       {"Close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandWindow w;
    c.build(w);
    EXPECT_EQ(w.Row(), c.row);
  }
}

}  // namespace
