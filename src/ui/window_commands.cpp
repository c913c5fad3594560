// The commands of window_commands.h.
#include "ui/window_commands.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ui/controls.h"
#include "ui/driver.h"
#include "ui/form.h"

namespace ui {
namespace {

// Commands side by side, this many or more, make a line of commands.
constexpr long kRowLength = 3;

// A picture that acts as a button is small: a mark beside a field, a
// button drawn as a picture. A larger one is a logo or a panel.
constexpr int kPictureButtonPixels = 64;

int PixelTwips(const Control& c) {
  return c.Parent() ? std::max(1, c.Parent()->GetDriver().TwipsPerPixelX()) : 15;
}

bool ShowsPicture(const Control& c) {
  if (const auto* box = dynamic_cast<const PictureBox*>(&c))
    return static_cast<bool>(box->GetPicture());
  if (const auto* image = dynamic_cast<const Image*>(&c))
    return static_cast<bool>(image->GetPicture());
  return false;
}

// The top of the highest control of a row.
int RowTop(const std::vector<const Control*>& row) {
  int top = INT_MAX;
  for (const Control* c : row) top = std::min(top, PlaceInForm(*c).top);
  return top;
}

// The check boxes and options shown in `holder` (nullptr: the form).
std::vector<const Control*> Switches(const Form& form, const Control* holder) {
  std::vector<const Control*> out;
  for (const Control* c : form.Controls()) {
    if (c->Container() == holder && c->EffectivelyVisible() && c->Width() > 0 && c->Height() > 0 &&
        (dynamic_cast<const CheckBox*>(c) || dynamic_cast<const OptionButton*>(c)))
      out.push_back(c);
  }
  return out;
}

bool HoldsControls(const Control& c) {
  if (!c.IsContainer() || !c.Parent()) return false;
  const auto& all = c.Parent()->Controls();
  return std::any_of(all.begin(), all.end(),
                     [&](const Control* o) { return o->Container() == &c; });
}

}  // namespace

int InnerOffset(const Control& holder) {
  const auto* box = dynamic_cast<const PictureBox*>(&holder);
  if (!box || !box->BorderStyle()) return 0;
  return (box->Appearance() ? 2 : 1) * PixelTwips(holder);
}

TwipBox PlaceInForm(const Control& c) {
  int left = c.Left(), top = c.Top();
  for (const Control* h = c.Container(); h; h = h->Container()) {
    left += h->Left() + InnerOffset(*h);
    top += h->Top() + InnerOffset(*h);
  }
  return {left, top, left + c.Width(), top + c.Height()};
}

bool IsCommand(const Control& c) {
  if (const auto* b = dynamic_cast<const CommandButton*>(&c))
    return !StripAccessKeys(b->Caption()).empty() || b->GetPicture();
  if (!dynamic_cast<const PictureBox*>(&c) && !dynamic_cast<const Image*>(&c)) return false;
  const int most = kPictureButtonPixels * PixelTwips(c);
  return (c.Click || c.MouseUp) && ShowsPicture(c) && c.Width() <= most && c.Height() <= most &&
         !HoldsControls(c);
}

std::vector<const Control*> WindowCommands(const Form& form) {
  std::vector<const Control*> out;
  for (const Control* c : form.Controls()) {
    if (c->EffectivelyVisible() && c->Width() > 0 && c->Height() > 0 && IsCommand(*c))
      out.push_back(c);
  }
  return out;
}

const Control* HolderChild(const Control* holder, const Control& c) {
  const Control* child = &c;
  while (child->Container() && child->Container() != holder) child = child->Container();
  return child;
}

const Control* RowHolder(const std::vector<const Control*>& row) {
  const Control* holder = nullptr;
  for (;;) {
    const Control* only = nullptr;
    for (const Control* c : row) {
      const Control* child = HolderChild(holder, *c);
      if (child == c || (only && only != child)) return holder;
      only = child;
    }
    if (!only) return holder;
    holder = only;
  }
}

std::vector<const Control*> CommandRows(const Form& form) {
  const std::vector<const Control*> all = WindowCommands(form);
  std::vector<const Control*> out;
  const int px = std::max(1, form.GetDriver().TwipsPerPixelY());
  for (const Control* c : all) {
    const TwipBox box = PlaceInForm(*c);
    const auto level = std::count_if(all.begin(), all.end(), [&](const Control* o) {
      return o->Container() == c->Container() && std::abs(PlaceInForm(*o).top - box.top) <= px;
    });
    if (level >= kRowLength) out.push_back(c);
  }
  return out;
}

std::vector<const Control*> BottomCommands(const Form& form) {
  const std::vector<const Control*> all = WindowCommands(form);
  if (all.empty()) return {};
  const auto lowest = std::max_element(
      all.begin(), all.end(),
      [](const Control* a, const Control* b) { return PlaceInForm(*a).top < PlaceInForm(*b).top; });
  const TwipBox last = PlaceInForm(**lowest);
  // The commands level with a band of the window.
  const auto level = [&](const TwipBox& band) {
    std::vector<const Control*> out;
    for (const Control* c : all) {
      const TwipBox box = PlaceInForm(*c);
      if (box.bottom > band.top && box.top < band.bottom) out.push_back(c);
    }
    return out;
  };
  std::vector<const Control*> row = level(last);
  // A command whose holder in the row's holder reaches above the row by
  // more than the row is high ends a column or a panel: it is not part of
  // the row.
  const int reach = last.bottom - last.top;
  for (;;) {
    const Control* holder = RowHolder(row);
    int top = last.top;
    for (const Control* c : row) top = std::min(top, PlaceInForm(*c).top);
    std::vector<const Control*> kept;
    for (const Control* c : row) {
      if (PlaceInForm(*HolderChild(holder, *c)).top >= top - reach) kept.push_back(c);
    }
    if (kept.empty() || kept.size() == row.size()) break;
    row = std::move(kept);
  }
  // A line of commands in the row's holder right above the row, reaching
  // down to less than a row's height from it, is part of it: a window's
  // commands in two lines, or a few commands with the switches that go
  // with them (a tree's expand and collapse buttons beside the options of
  // its run command), kRowLength of them at least. A lone button there
  // (beside a list, under a box) goes with the line it is level with.
  const Control* holder = RowHolder(row);
  const std::vector<const Control*> switches = Switches(form, holder);
  const auto inRow = [&](const Control* c) {
    return std::find(row.begin(), row.end(), c) != row.end();
  };
  for (int top = RowTop(row);;) {
    const Control* next = nullptr;
    for (const Control* c : all) {
      const TwipBox box = PlaceInForm(*c);
      if (inRow(c) || c->Container() != holder || box.top >= top || box.bottom < top - reach)
        continue;
      if (!next || box.top > PlaceInForm(*next).top) next = c;
    }
    if (!next) break;
    const TwipBox band = PlaceInForm(*next);
    std::vector<const Control*> line;
    for (const Control* c : level(band)) {
      if (!inRow(c) && c->Container() == holder) line.push_back(c);
    }
    const auto beside = std::count_if(switches.begin(), switches.end(), [&](const Control* c) {
      const TwipBox box = PlaceInForm(*c);
      return box.bottom > band.top && box.top < band.bottom;
    });
    if (static_cast<long>(line.size()) + beside < kRowLength) break;
    row.insert(row.end(), line.begin(), line.end());
    top = RowTop(row);
  }
  // A row in the upper two thirds of the window is not along its bottom.
  const int height = form.Height() - form.GetDriver().FormFrameSize(form).Height;
  if (3 * (height - RowTop(row)) > height) return {};
  return row;
}

}  // namespace ui
