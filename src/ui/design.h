// One control's design state on one line, read like a designer's table:
//
//   d(Label8).In(Picture15).Caption("Work Order #").Clear().Bold().Fore(kCaption)
//       .At(540, 180, 1200, 255);
//
// Each step sets one property through the control's own setter, in the
// order written; a step the control has no setter for does not compile. A
// window's constructor uses it for its controls through the shorthand `d`,
// which argument-dependent lookup finds from any namespace.
#pragma once

#include <string>

#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

template <class C>
class Designer {
 public:
  explicit Designer(C& control) : c_(control) {}

  // Placement.
  Designer& In(Control& container) {
    c_.SetContainer(&container);
    return *this;
  }
  Designer& At(int left, int top, int width = -1, int height = -1) {
    c_.Move(left, top, width, height);
    return *this;
  }
  Designer& Hidden() {
    c_.SetVisible(false);
    return *this;
  }
  Designer& Tip(std::string text) {
    c_.SetToolTipText(std::move(text));
    return *this;
  }

  // Text and font.
  Designer& Caption(std::string text) requires requires(C& c) { c.SetCaption(std::string()); }
  {
    c_.SetCaption(std::move(text));
    return *this;
  }
  Designer& Bold(bool on = true) {
    c_.SetFontBold(on);
    return *this;
  }
  Designer& Size(double points) {
    c_.SetFontSize(points);
    return *this;
  }
  Designer& Align(int alignment) requires requires(C& c) { c.SetAlignment(0); }
  {
    c_.SetAlignment(alignment);
    return *this;
  }
  Designer& Wrap() requires requires(C& c) { c.SetWordWrap(true); }
  {
    c_.SetWordWrap(true);
    return *this;
  }

  // Kind and behaviour.
  Designer& Style(int style) requires requires(C& c) { c.SetStyle(0); }
  {
    c_.SetStyle(style);
    return *this;
  }
  Designer& AutoSize() requires requires(C& c) { c.SetAutoSize(true); }
  {
    c_.SetAutoSize(true);
    return *this;
  }
  Designer& Stretch() requires requires(C& c) { c.SetStretch(true); }
  {
    c_.SetStretch(true);
    return *this;
  }

  // Colours and frame.
  Designer& Fore(Color color) {
    c_.SetForeColor(color);
    return *this;
  }
  Designer& Back(Color color) {
    c_.SetBackColor(color);
    return *this;
  }
  // A transparent background (BackStyle 0).
  Designer& Clear() requires requires(C& c) { c.SetBackStyle(0); }
  {
    c_.SetBackStyle(0);
    return *this;
  }
  Designer& Border(int style) requires requires(C& c) { c.SetBorderStyle(0); }
  {
    c_.SetBorderStyle(style);
    return *this;
  }
  Designer& Line(Color color) requires requires(C& c) { c.SetBorderColor(color); }
  {
    c_.SetBorderColor(color);
    return *this;
  }
  Designer& Picture(const ui::Picture& picture) requires requires(C& c) { c.SetPicture(picture); }
  {
    c_.SetPicture(picture);
    return *this;
  }

 private:
  C& c_;
};

template <class C>
Designer<C> Design(C& control) {
  return Designer<C>(control);
}

template <class C>
Designer<C> d(C& control) {
  return Designer<C>(control);
}

}  // namespace ui
