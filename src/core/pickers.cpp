// The prompt procedures: each shows its picker modally and returns when it
// has closed.
#include "core/pickers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "core/failure.h"
#include "core/frmDateRange.h"
#include "core/frmMain.h"
#include "core/frmSelCostCenter.h"
#include "core/frmSelCustom.h"
#include "core/frmSelItem.h"
#include "core/frmSelProject.h"
#include "core/frmSelType.h"
#include "core/frmSelUser.h"
#include "core/frmSelUserCont.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/canvas.h"
#include "ui/controls.h"
#include "ui/driver.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace core {

namespace {

template <class T>
void ShowModal(Program& p) {
  Guard(p, [&] { p.Form<T>().Show(ui::vbModal); });
}

void ShowDateRange(Program& p, vb::Date from, vb::Date to) {
  Guard(p, [&] {
    frmDateRange& f = p.Form<frmDateRange>();
    f.SetStart(from);
    f.SetEnd(to);
    f.Show(ui::vbModal);
  });
}

}  // namespace

void PromptItem(Program& p) {
  ShowModal<frmSelItem>(p);
}
void PromptTaskType(Program& p) {
  ShowModal<frmSelType>(p);
}
void PromptCostCenter(Program& p) {
  ShowModal<frmSelCostCenter>(p);
}
void PromptProject(Program& p) {
  ShowModal<frmSelProject>(p);
}
void PromptUser(Program& p) {
  ShowModal<frmSelUser>(p);
}
void PromptUserCont(Program& p) {
  ShowModal<frmSelUserCont>(p);
}
void PromptCustomCat(Program& p) {
  ShowModal<frmSelCustom>(p);
}

void PromptInput(Program& p) {
  Guard(p, [&] { p.Get<PickerHooks>().showInputDialog(); });
}

void PromptInput(Program& p, const Pickers::InputSetup& setup) {
  Pickers& answers = p.Get<Pickers>();
  answers.InputDialog = setup;
  PromptInput(p);
  answers.InputDialog = {};
}

void PromptDateRange(Program& p) {
  const vb::Date today = vb::Today();
  ShowDateRange(p, vb::DateAdd("d", -30, today), today);
}

void PromptFutureDateRange(Program& p) {
  const vb::Date today = vb::Today();
  ShowDateRange(p, today, vb::DateAdd("d", 7, today));
}

ui::Picture FadePicture(Program& p) {
  return p.Get<PickerHooks>().fadePicture();
}

void DesignDialogFrame(ui::Form& form, std::string caption, int width, int height) {
  form.SetCaption(std::move(caption));
  form.SetBorderStyle(ui::vbFixedDialog);
  form.SetStartUpPosition(ui::vbStartUpScreen);
  form.SetMinButton(false);
  form.SetMaxButton(false);
  form.SetShowInTaskbar(false);
  form.Move(0, 0, width, height);
}

ui::Picture LogoPicture(Program& p) {
  if (const frmMain* m = p.IfLoaded<frmMain>(); m && m->Picture1.GetPicture())
    return m->Picture1.GetPicture();
  return ProgramPicture(p, kPicLogo);
}

namespace {

// The box's left edge in its window's client area.
int WindowLeft(const ui::Control& c) {
  int left = c.Left();
  for (const ui::Control* holder = c.Container(); holder; holder = holder->Container())
    left += holder->Left();
  return left;
}

bool Holds(const ui::Control& outer, const ui::Control& inner) {
  return outer.Left() <= inner.Left() && outer.Top() <= inner.Top() &&
         outer.Left() + outer.Width() >= inner.Left() + inner.Width() &&
         outer.Top() + outer.Height() >= inner.Top() + inner.Height();
}

// A banner on the window (a box with a picture, not inside another) under
// the box: one that holds all of it, or else only its top edge, as a logo
// box moved down on a large-font screen overhangs its banner.
const ui::PictureBox* BannerUnder(const ui::PictureBox& box, bool whole) {
  for (const ui::Control* c : box.Parent()->Controls()) {
    const auto* banner = dynamic_cast<const ui::PictureBox*>(c);
    if (!banner || banner == &box || banner->Container() || !banner->GetPicture()) continue;
    if (whole ? Holds(*banner, box)
              : banner->Left() <= box.Left() && banner->Top() <= box.Top() &&
                    banner->Left() + banner->Width() >= box.Left() + box.Width() &&
                    banner->Top() + banner->Height() > box.Top())
      return banner;
  }
  return nullptr;
}

// The colour at the top of a picture a header box lies on: the program's
// panel picture's own, a drawing's ground (a frame drawn by ShowLogoIn
// before), else white (a banner or the window's fading picture).
ui::Color TopColour(const ui::Picture& picture) {
  if (picture.Drawing()) return picture.BackColor();
  return std::filesystem::path(picture.Path()).filename() == kPicPanel ? kPanelTopColour
                                                                       : ui::RGB(255, 255, 255);
}

// What a header box is seen against.
ui::Color ColourUnder(const ui::PictureBox& box) {
  if (const auto* holder = dynamic_cast<const ui::PictureBox*>(box.Container()))
    return holder->GetPicture() ? TopColour(holder->GetPicture()) : holder->BackColor();
  if (box.Container()) return box.Container()->BackColor();
  const ui::Form& form = *box.Parent();
  if (form.GetPicture()) return TopColour(form.GetPicture());
  if (const ui::PictureBox* banner = BannerUnder(box, true)) return TopColour(banner->GetPicture());
  return form.BackColor();
}

// The picture box that holds `box` and nothing else, with no picture of its
// own and left in the face colour: on screen it is part of the box, a margin
// around it. One given a colour of its own is a panel on purpose.
ui::PictureBox* LoneHolder(const ui::PictureBox& box) {
  auto* holder = dynamic_cast<ui::PictureBox*>(box.Container());
  if (!holder || holder->GetPicture() || !holder->Drawing().Commands.empty() ||
      holder->BackColor() != ui::Color{0x8000000F})  // vbButtonFace
    return nullptr;
  for (const ui::Control* c : box.Parent()->Controls()) {
    if (c != &box && c->Container() == holder) return nullptr;
  }
  return holder;
}

// Shortens a box that reaches below what it lies on, or under a control
// with a window of its own below it (a panel), so that it ends `gap` above
// that edge: a header box moved down on a large-font screen would
// otherwise show its lower part cut off.
void KeepAbove(ui::PictureBox& box, int gap) {
  const int end = box.Top() + box.Height();
  int bottom = end;
  if (const auto* holder = dynamic_cast<const ui::PictureBox*>(box.Container())) {
    const int border = holder->BorderStyle() ? 2 * box.Parent()->GetDriver().TwipsPerPixelY() : 0;
    if (end > holder->Height() - border) bottom = holder->Height() - border - gap;
  } else if (!box.Container()) {
    const ui::PictureBox* banner = BannerUnder(box, false);
    if (banner && end > banner->Top() + banner->Height())
      bottom = banner->Top() + banner->Height() - gap;
  }
  for (const ui::Control* c : box.Parent()->Controls()) {
    static constexpr std::string_view kPainted[] = {
        "Label", "Image", "Shape", "Line", "Timer", "Menu", "CommonDialog", "ImageList", "Data"};
    const bool windowed =
        std::find(std::begin(kPainted), std::end(kPainted), c->TypeName()) == std::end(kPainted);
    if (c != &box && windowed && c->Container() == box.Container() && c->Visible() &&
        c->Top() > box.Top() && c->Top() < bottom && c->Left() < box.Left() + box.Width() &&
        c->Left() + c->Width() > box.Left())
      bottom = c->Top() - gap;
  }
  if (bottom < end) box.SetHeight(std::max(1, bottom - box.Top()));
}

// What shows under a box: the picture of what lies beneath it and the
// pixel of that picture under the box's top left corner, as the driver
// places both (whole pixels, the holder's picture drawn from its own top left
// corner at its size).
struct Beneath {
  ui::Picture picture;
  int x = 0, y = 0;
};

int Pixels(int twips, int twipsPerPixel) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel));
}

std::optional<Beneath> PictureBeneath(const ui::PictureBox& box, int twipsPerPixel) {
  const auto at = [&](const ui::Picture& picture, int left, int top) {
    return Beneath{picture, Pixels(left, twipsPerPixel), Pixels(top, twipsPerPixel)};
  };
  if (const auto* holder = dynamic_cast<const ui::PictureBox*>(box.Container())) {
    if (!holder->GetPicture()) return std::nullopt;
    return at(holder->GetPicture(), box.Left(), box.Top());
  }
  if (box.Container()) return std::nullopt;
  const ui::Form& form = *box.Parent();
  if (form.GetPicture()) return at(form.GetPicture(), box.Left(), box.Top());
  const ui::PictureBox* banner = BannerUnder(box, true);
  if (!banner) return std::nullopt;
  const int border = banner->BorderStyle() ? (banner->Appearance() ? 2 : 1) : 0;
  Beneath b = at(banner->GetPicture(), 0, 0);
  b.x = Pixels(box.Left(), twipsPerPixel) - Pixels(banner->Left(), twipsPerPixel) - border;
  b.y = Pixels(box.Top(), twipsPerPixel) - Pixels(banner->Top(), twipsPerPixel) - border;
  return b;
}

// Adds to `drawing` (in its 15-twip measure) the part of the picture beneath
// a box that shows through the box's rectangle `left`, `top`, `width` x
// `height` (in its pixels), where the picture covers it: past the picture's
// edges the holder's colour shows, as the box's own.
void AddGround(ui::DrawList& drawing, const std::optional<Beneath>& beneath, int left, int top,
               int width, int height) {
  if (!beneath || !beneath->picture) return;
  const ui::Picture& picture = beneath->picture;
  const int x1 = std::max(0, beneath->x + left), y1 = std::max(0, beneath->y + top);
  const int x2 = std::min(picture.WidthPixels(), beneath->x + left + width);
  const int y2 = std::min(picture.HeightPixels(), beneath->y + top + height);
  if (x2 <= x1 || y2 <= y1) return;
  ui::DrawCommand draw;
  draw.kind = ui::DrawCommand::Kind::Picture;
  draw.Image = picture;
  draw.X1 = (x1 - beneath->x) * 15.0;
  draw.Y1 = (y1 - beneath->y) * 15.0;
  draw.Width = (x2 - x1) * 15.0;
  draw.Height = (y2 - y1) * 15.0;
  // The source rectangle is in twips of the picture.
  const double kx = picture.WidthPixels() > 0
                        ? static_cast<double>(picture.WidthTwips()) / picture.WidthPixels()
                        : 15.0;
  const double ky = picture.HeightPixels() > 0
                        ? static_cast<double>(picture.HeightTwips()) / picture.HeightPixels()
                        : 15.0;
  draw.SrcX = x1 * kx;
  draw.SrcY = y1 * ky;
  draw.SrcWidth = (x2 - x1) * kx;
  draw.SrcHeight = (y2 - y1) * ky;
  drawing.Commands.push_back(std::move(draw));
}

}  // namespace

void ShowLogoIn(Program& p, ui::PictureBox& box) {
  // The box with the plain boxes it lies alone in, innermost first: they
  // all take the colour of what lies under the outermost one.
  std::vector<ui::PictureBox*> frame{&box};
  while (ui::PictureBox* holder = LoneHolder(*frame.back())) frame.push_back(holder);
  for (auto it = frame.rbegin(); it != frame.rend(); ++it) {
    (*it)->SetBorderStyle(0);
    KeepAbove(**it, it == frame.rbegin() ? 60 : 0);
  }
  const ui::Color under = ColourUnder(*frame.back());
  for (ui::PictureBox* b : frame) b->SetBackColor(under);
  const int twipsPerPixel = std::max(1, p.Driver().TwipsPerPixelX());
  // Where each box lies on the picture beneath the outermost one; the plain
  // boxes around the logo box show that picture too, so that no rectangle
  // of a flat colour stands out on a banner's or panel's gradient.
  std::optional<Beneath> beneath = PictureBeneath(*frame.back(), twipsPerPixel);
  for (auto it = frame.rbegin(); it != frame.rend(); ++it) {
    ui::PictureBox& b = **it;
    if (it != frame.rbegin() && beneath) {
      beneath->x += Pixels(b.Left(), twipsPerPixel);
      beneath->y += Pixels(b.Top(), twipsPerPixel);
    }
    if (&b == &box) break;
    const int w = Pixels(b.Width(), twipsPerPixel), h = Pixels(b.Height(), twipsPerPixel);
    auto ground = std::make_shared<ui::DrawList>();
    AddGround(*ground, beneath, 0, 0, w, h);
    b.SetPicture(ground->Commands.empty()
                     ? ui::Picture()
                     : ui::Picture::FromDrawing(std::move(ground), w * 15, h * 15, under));
  }
  const ui::Picture logo = LogoPicture(p);
  // A drawn picture takes 15 twips to its pixel, whatever the screen's
  // scale; it is made in that measure at the box's size in pixels, so that
  // it fills the box with large fonts too.
  int width = box.Width() * 15 / twipsPerPixel, height = box.Height() * 15 / twipsPerPixel;
  // A box that takes its picture's size shows the logo alone, as large as
  // the room below its top allows.
  if (box.AutoSize() && logo && logo.HeightTwips() > 0) {
    const auto* holder = dynamic_cast<const ui::PictureBox*>(box.Container());
    const int room = holder ? (holder->Height() - box.Top()) * 15 / twipsPerPixel : 0;
    height = room <= 0 ? logo.HeightTwips() : std::min(room, logo.HeightTwips());
    width = logo.WidthTwips() * height / logo.HeightTwips();
  }
  if (!logo || logo.HeightTwips() <= 0 || width <= 0 || height <= 0) {
    box.SetPicture(ui::Picture());
    return;
  }
  const bool atLeft = 2 * WindowLeft(box) + box.Width() <= box.Parent()->ScaleWidth();
  // The box's own picture, its size, so that its colour shows nowhere: the
  // logo on the ground beneath it, which shows in its transparent corners.
  auto drawing = std::make_shared<ui::DrawList>();
  ui::DrawCommand draw;
  draw.kind = ui::DrawCommand::Kind::Picture;
  draw.Image = logo;
  draw.Height = std::min(height, logo.HeightTwips());
  draw.Width = static_cast<double>(logo.WidthTwips()) * draw.Height / logo.HeightTwips();
  draw.X1 = atLeft ? 0 : width - draw.Width;
  draw.Y1 = (height - draw.Height) / 2;
  AddGround(*drawing, beneath, static_cast<int>(std::lround(draw.X1 / 15)),
            static_cast<int>(std::lround(draw.Y1 / 15)),
            static_cast<int>(std::lround(draw.Width / 15)),
            static_cast<int>(std::lround(draw.Height / 15)));
  drawing->Commands.push_back(std::move(draw));
  box.SetPicture(ui::Picture::FromDrawing(std::move(drawing), width, height, under));
}

void LookupIntoList(Program& p, ui::ComboBox& list, const std::function<void()>& show,
                    const std::function<void()>& refill, ui::ComboBox* other) {
  Pickers& answers = p.Get<Pickers>();
  answers.LookupPick.clear();
  answers.LookupPrev = list.Text();
  const std::string otherText = other ? other->Text() : std::string();
  Guard(p, [&] { show(); });
  if (refill) refill();
  auto blank = [](const std::string& s) { return vb::Trim(s).empty(); };
  Guard(p, [&] {
    if (!blank(answers.LookupPick)) {
      list.SetText(vb::UCase(answers.LookupPick));
    } else if (!blank(answers.LookupPrev)) {
      list.SetText(answers.LookupPrev);
    }
  });
  if (other && !blank(otherText)) Guard(p, [&] { other->SetText(otherText); });
}

void LookupCostCenter(Program& p, ui::ComboBox& list, ui::ComboBox& other,
                      const std::function<void()>& refill) {
  if (vb::Trim(p.EquipDLOC).empty()) {
    Guard(p, [&] {
      p.Driver().MsgBox("You must have the Quenmar add-in installed\r\nto modify Cost Centers.",
                        ui::vbOKOnly | ui::vbCritical, "Missing Add-In");
    });
    return;
  }
  p.Get<Pickers>().LookupType = "CC";
  LookupIntoList(
      p, list, [&p] { p.Get<AdminLookupHooks>().showLookup(); }, refill, &other);
}

}  // namespace core
