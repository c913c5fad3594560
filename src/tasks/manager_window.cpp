// The pieces the Task Manager and the Routine Manager share.
#include "tasks/manager_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pictures.h"
#include "queue/frmWOSearch.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace tasks {

void DesignPictureButton(core::Program& p, const PictureButton& b, int left) {
  core::PictureButton(p, b.button, b.role);
  d(b.button).Tip(b.tip).At(left, 7050, 600, 495);
}

void DesignPictureButtons(core::Program& p, std::initializer_list<PictureButton> buttons) {
  int x = 120;
  for (const PictureButton& b : buttons) {
    DesignPictureButton(p, b, x);
    // A button is 600 wide, which leaves a gap of 60; the third one stands at 1440.
    x += 660;
  }
}

void DesignManagerFrame(ui::Form& f, const char* caption) {
  f.SetCaption(caption);
  f.SetStartUpPosition(ui::vbStartUpScreen);
  f.SetShowInTaskbar(false);
  f.SetKeyPreview(true);
  // Its one box, "Maximize on startup.", is stored as it is ticked.
  f.SetSavesNothing(true);
  f.Move(0, 0, 12000, 8400);
}

int FitManagerHint(core::Program& p, ui::Label& hint, const ui::Control& beside, int top) {
  constexpr int kLine = 255;
  const ui::Driver& d = p.Driver();
  // With the hint at 1080 and the switch at 9750 this is 8610; the floor of 1000 keeps a usable
  // width in a narrow window.
  const int width = std::max(1000, beside.Left() - 60 - hint.Left());
  const bool two = d.TextWidth(hint.GetFont(), hint.Caption()) > width;
  const int extra = two ? static_cast<int>(std::ceil(d.TextHeight(hint.GetFont()))) : 0;
  // The top rises by as much as the height grows, so the bottom edge stays put: a text height of
  // 195 gives a label 450 high starting 195 further up.
  core::Guard(p, [&] { hint.Move(hint.Left(), top - extra, width, kLine + extra); });
  return extra;
}

void SelectRowCells(core::Program& p, ui::FlexGrid& g, long first, long last) {
  core::Guard(p, [&] { g.SetCol(first); });
  core::Guard(p, [&] { g.SetColSel(last); });
}

void ToggleRowMark(core::Program& p, ui::FlexGrid& g) {
  for (long c = 0; c < g.Cols(); ++c) {
    core::Guard(p, [&] {
      // Style changes act on the current cell, so the column moves along and ends on the last one;
      // the row's earlier column selection is lost.
      g.SetCol(c);
      g.SetCellFontStrikeThrough(!g.CellFontStrikeThrough());
    });
  }
}

void SearchByNumber(core::Program& p, ui::Form& owner, ui::FlexGrid& g, const NumberSearch& s) {
  core::Guard(p, [&] {
    frmWOSearch& search = p.Form<frmWOSearch>();
    search.SetCaption(s.caption);
    search.Label5.SetCaption(s.prompt);
    search.Show(ui::vbModal, &owner);
  });
  // The answer is read only after the modal window has closed.
  const std::string text = vb::Trim(p.Get<queue::SearchAnswer>().SearchText);
  if (text.empty() || vb::Val(text) == 0) return;
  const double wanted = vb::Val(text);
  for (long r = 1; r < g.Rows(); ++r) {
    // Both sides are compared as numbers, so "0012" finds task 12; row 0 is the header and is
    // skipped.
    if (vb::Val(g.TextMatrix(r, 0)) != wanted) continue;
    core::Guard(p, [&] { g.SetTopRow(r); });
    core::Guard(p, [&] { g.SetRow(r); });
    // Columns are selected last because setting the row resets the selection.
    SelectRowCells(p, g, 0, s.lastCol);
    return;
  }
  core::Guard(p, [&] { p.Driver().MsgBox(s.notFound, ui::vbOKOnly | ui::vbInformation, s.title); });
}

void FocusQueueGrid(core::Program& p) {
  // Each step is guarded by itself, so the focus is still tried when the selection fails.
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { m->MF1.SetCol(0); });
    core::Guard(p, [&] { m->MF1.SetColSel(3); });
    core::Guard(p, [&] { m->MF1.SetFocus(); });
  }
}

}  // namespace tasks
