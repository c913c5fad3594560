// Every window of the program, opened one after the other on a running
// program: the main window at the sizes it is used at, then each other
// window shown on its own, modeless, at its design size and, when the user
// can resize it, at the size of a full-HD screen. The window check of the
// app tests and `palveron --gallery` walk it. A window that needs an order
// or item chosen first opens as it does when nothing is chosen; a window
// that shows more once something is done in it comes a second time, named
// for what it shows ("frmPredictive weekly detail"). Questions its opening
// asks are the caller's to answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace core {
class Program;
}
namespace ui {
class Form;
}

namespace program {

struct TourWindow {
  const char* name;
  // The window when it is loaded already (the tour then leaves it loaded).
  std::function<ui::Form*(core::Program&)> loaded;
  // Loads the window (its Load runs) and returns it.
  std::function<ui::Form&(core::Program&)> open;
  // Whether the window has laid itself out for the size it has, for one
  // that puts its layout off until the events after a resize have passed
  // (a redraw a timer runs once the resizing stops); empty for the others,
  // laid out when the waiting events have run.
  std::function<bool(const ui::Form&)> settled = {};
};

// Every window but the main window, in name order.
const std::vector<TourWindow>& TourWindows();

// A window at one of its sizes: "design", "800x600" (pixels).
using TourVisit = std::function<void(ui::Form& window, const std::string& size)>;

// The main window (shown already) at its design size, at 800x600 and at
// 1920x1080; it is put back to its design size afterwards.
void VisitMainWindow(core::Program& p, const TourVisit& visit);

// Shows one window modeless and visits it at its sizes, then unloads it
// unless it was loaded before. False when the window unloaded itself while
// opening (nothing to show).
bool VisitWindow(core::Program& p, const TourWindow& window, const TourVisit& visit);

// Lets the events run until `shown`, the tour's `window`, has laid itself
// out for its size, as the visits do before each size: what measures a
// window after changing its size calls it first, and so waits for the
// layout, not for time.
void LetLayoutSettle(const TourWindow& window, ui::Form& shown);

}  // namespace program
