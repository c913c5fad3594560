// A borderless window that a test case fills with controls of its own, at
// the test driver's 15 twips per pixel.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"

namespace ui_test {

inline constexpr int kTwipsPerPixel = 15;

struct CaseWindow {
  ui::TestDriver driver;
  ui::Form form{driver, "frmCase"};
  std::vector<std::unique_ptr<ui::Control>> parts;

  CaseWindow(int widthPixels, int heightPixels) {
    form.SetBorderStyle(ui::vbBSNone);
    form.Move(0, 0, widthPixels * kTwipsPerPixel, heightPixels * kTwipsPerPixel);
  }
  // A control of any kind, inside `in` unless null, placed in twips.
  template <class T>
  T& Add(const std::string& name, ui::Control* in, int left, int top, int width, int height) {
    auto made = std::make_unique<T>(&form, name);
    if (in) made->SetContainer(in);
    made->Move(left, top, width, height);
    T& ref = *made;
    parts.push_back(std::move(made));
    return ref;
  }
};

}  // namespace ui_test
