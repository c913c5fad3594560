// The prompt procedures: each shows its picker modally and returns when it
// has closed.
#include "core/pickers.h"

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
#include "core/program.h"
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
  const frmMain* m = p.IfLoaded<frmMain>();
  return m ? m->Picture1.GetPicture() : ui::Picture();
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
