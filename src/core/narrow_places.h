// Places a sizable window gives some of its controls when it is narrower
// than it was designed for (a small screen with large fonts), and the
// designed places it puts them back at when it is wide again.
#pragma once

#include <vector>

namespace ui {
class Control;
}

namespace core {

class Program;

class NarrowPlaces {
 public:
  struct Place {
    ui::Control* control;
    int left, top, width;
  };
  // Moves each control of `narrowPlaces` to its place there when `narrow`,
  // else back to where it was the first time it was named; heights stay.
  void Apply(Program& p, bool narrow, const std::vector<Place>& narrowPlaces);

 private:
  std::vector<Place> design_;
};

}  // namespace core
