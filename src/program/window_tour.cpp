// Showing the windows of the tour at their sizes.
#include "program/window_tour.h"

#include <chrono>

#include "core/frmMain.h"
#include "core/program.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "ui/form.h"

namespace program {
namespace {

struct PixelSize {
  int width, height;
};

std::string SizeName(PixelSize s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Resizes a window to a size in pixels (its Resize fires, as when the user
// drags its frame).
void ResizeTo(ui::Form& f, PixelSize s) {
  const ui::Driver& d = f.GetDriver();
  f.Move(f.Left(), f.Top(), s.width * d.TwipsPerPixelX(), s.height * d.TwipsPerPixelY());
}

}  // namespace

void LetLayoutSettle(const TourWindow& window, ui::Form& shown) {
  shown.GetDriver().DoEvents();
  if (!window.settled) return;
  // A window that never settles is measured as it stands after a while,
  // and the check then says what it finds, rather than waiting for good.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!shown.IsUnloaded() && !window.settled(shown) &&
         std::chrono::steady_clock::now() < until)
    shown.GetDriver().DoEvents();
}

void VisitMainWindow(core::Program& p, const TourVisit& visit) {
  frmMain& m = p.Form<frmMain>();
  if (m.WindowState() != ui::vbNormal) m.SetWindowState(ui::vbNormal);
  const int width = m.Width(), height = m.Height();
  visit(m, "design");
  for (PixelSize s : {PixelSize{800, 600}, PixelSize{1920, 1080}}) {
    ResizeTo(m, s);
    p.Driver().DoEvents();
    visit(m, SizeName(s));
  }
  m.Move(m.Left(), m.Top(), width, height);
  p.Driver().DoEvents();
}

bool VisitWindow(core::Program& p, const TourWindow& window, const TourVisit& visit) {
  const bool wasLoaded = window.loaded(p) != nullptr;
  ui::Form& f = window.open(p);
  if (f.IsUnloaded()) return false;
  const bool wasVisible = f.Visible();
  if (!wasVisible) f.Show(ui::vbModeless);
  LetLayoutSettle(window, f);
  if (f.IsUnloaded()) return false;
  visit(f, "design");
  const bool sizable =
      f.BorderStyle() == ui::vbSizable || f.BorderStyle() == ui::vbSizableToolWindow;
  if (sizable && f.WindowState() == ui::vbNormal && !f.IsUnloaded()) {
    const int width = f.Width(), height = f.Height();
    ResizeTo(f, {1920, 1080});
    LetLayoutSettle(window, f);
    if (!f.IsUnloaded()) visit(f, "1920x1080");
    if (!f.IsUnloaded()) f.Move(f.Left(), f.Top(), width, height);
  }
  if (f.IsUnloaded()) return true;
  if (!wasLoaded) {
    ui::Unload(f);
  } else if (!wasVisible) {
    f.Hide();
  }
  p.Driver().DoEvents();
  return true;
}

}  // namespace program
