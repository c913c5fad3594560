// The prompt procedures: each shows its picker modally and returns when it
// has closed.
#include "core/pickers.h"

#include <algorithm>
#include <memory>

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

// What a header box is seen against: a picture under it is a banner or the
// window's fading picture, white at the top.
ui::Color ColourUnder(const ui::PictureBox& box) {
  const ui::Color white = ui::RGB(255, 255, 255);
  if (const auto* holder = dynamic_cast<const ui::PictureBox*>(box.Container()))
    return holder->GetPicture() ? white : holder->BackColor();
  if (box.Container()) return box.Container()->BackColor();
  const ui::Form& form = *box.Parent();
  if (form.GetPicture()) return white;
  for (const ui::Control* c : form.Controls()) {
    const auto* banner = dynamic_cast<const ui::PictureBox*>(c);
    if (banner && banner != &box && !banner->Container() && banner->GetPicture() &&
        banner->Left() <= box.Left() && banner->Top() <= box.Top() &&
        banner->Left() + banner->Width() >= box.Left() + box.Width() &&
        banner->Top() + banner->Height() >= box.Top() + box.Height())
      return white;
  }
  return form.BackColor();
}

}  // namespace

void ShowLogoIn(Program& p, ui::PictureBox& box) {
  const ui::Color under = ColourUnder(box);
  box.SetBorderStyle(0);
  box.SetBackColor(under);
  const ui::Picture logo = LogoPicture(p);
  // A box that takes its picture's size shows the logo alone.
  if (box.AutoSize()) return box.SetPicture(logo);
  // A drawn picture takes 15 twips to its pixel, whatever the screen's
  // scale; it is made in that measure at the box's size in pixels, so that
  // it fills the box with large fonts too.
  const int twipsPerPixel = std::max(1, p.Driver().TwipsPerPixelX());
  const int width = box.Width() * 15 / twipsPerPixel, height = box.Height() * 15 / twipsPerPixel;
  if (!logo || logo.HeightTwips() <= 0 || width <= 0 || height <= 0) {
    box.SetPicture(ui::Picture());
    return;
  }
  const bool atLeft = 2 * WindowLeft(box) + box.Width() <= box.Parent()->ScaleWidth();
  // The box's own picture, its size, so that its colour shows nowhere.
  ui::DrawCommand draw;
  draw.kind = ui::DrawCommand::Kind::Picture;
  draw.Image = logo;
  draw.Height = std::min(height, logo.HeightTwips());
  draw.Width = static_cast<double>(logo.WidthTwips()) * draw.Height / logo.HeightTwips();
  draw.X1 = atLeft ? 0 : width - draw.Width;
  draw.Y1 = (height - draw.Height) / 2;
  auto drawing = std::make_shared<ui::DrawList>();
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
