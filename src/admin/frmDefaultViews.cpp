// The default views window and its save.
#include "admin/frmDefaultViews.h"

#include <algorithm>
#include <string>
#include <vector>

#include "admin/window_frame.h"
#include "core/ekeys.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "ui/layout_check.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace {

// The slider's value with one space on each side.
void ShowValue(ui::Label& label, const ui::Slider& slider) {
  label.SetCaption(" " + std::to_string(slider.Value()) + " ");
}

}  // namespace

// Lays out the controls, sets their limits and connects the events. The values come later, in
// Form_Load, which copies them from the settings.
frmDefaultViews::frmDefaultViews(core::Program& p) : Form(p.Driver(), "frmDefaultViews"), p_(p) {
  core::DesignDialogFrame(*this, "Default Views", 9600, 8700);
  admin::DesignHeader(9600, Picture3, Picture1, Picture2);
  // clang-format off
  ui::Design(Frame1).Caption(" Startup Options ").At(120, 840, 9240, 1200);
  ui::Design(Check1).In(Frame1).Caption("Show Activity Log History").At(120, 270, 4200, 255);
  ui::Design(Check2).In(Frame1).Caption("Show Safety Instructions").At(4440, 270, 4200, 255);
  // The long run of spaces is the place for Text1. The code further down measures it to position
  // the box, so shortening it would narrow the box or leave it no room.
  ui::Design(Check5).In(Frame1).Caption("Show NEW ITEM indicator on work orders that have been generated within the past          days.").At(120, 660, 9000, 255);
  ui::Design(Text1).In(Frame1).At(6480, 630, 480, 285);
  ui::Design(Frame2).Caption("  Delta Indicator ").At(120, 2160, 4500, 720);
  ui::Design(Check4).In(Frame2).Caption("Default to weeks.").At(120, 300, 4200, 255);
  ui::Design(Frame3).Caption("  Form Auto-Size  ").At(4860, 2160, 4500, 720);
  ui::Design(Check3).In(Frame3).Caption("Enable Auto-Size to expand sizable forms.").At(120, 300, 4200, 255);
  ui::Design(Frame4).Caption(" Accessibility ").At(120, 3000, 4500, 1080);
  ui::Design(Label3).In(Frame4).Caption("Font Size:").Clear().At(120, 330, 960, 255);
  ui::Design(Slider1).In(Frame4).At(1080, 270, 2160, 450);
  ui::Design(Label1).In(Frame4).Clear().At(3300, 330, 480, 255);
  ui::Design(Command1).In(Frame4).Caption("RESET").At(3780, 270, 660, 315);
  ui::Design(Frame5).Caption(" Interface Font Enhancements ").At(4860, 3000, 4500, 1080);
  ui::Design(chkArialBlack).In(Frame5).Caption("Arial Black").At(120, 300, 2000, 255);
  ui::Design(chkSegoeUI).In(Frame5).Caption("Segoe UI").At(2280, 300, 2000, 255);
  ui::Design(Frame6).Caption(" Task Description Size on Main Screen").At(120, 4200, 4500, 1080);
  ui::Design(Label4).In(Frame6).Caption("Font Size:").Clear().At(120, 330, 960, 255);
  ui::Design(Slider2).In(Frame6).At(1080, 270, 2160, 450);
  ui::Design(Label2).In(Frame6).Clear().At(3300, 330, 480, 255);
  ui::Design(cmdReset).In(Frame6).Caption("RESET").At(3780, 270, 660, 315);
  ui::Design(Frame7).Caption(" Work Order Closure Message").At(120, 5400, 9240, 2040);
  ui::Design(Check7).In(Frame7).Caption("Enable Closure Message").At(120, 270, 4200, 255);
  // The doubled ampersand shows as a single one. Alone it would mark the next character as the
  // access key.
  ui::Design(Check6).In(Frame7).Caption("Only allow Admins && Approvers to use Closure Message").At(4440, 270, 4680, 255);
  ui::Design(Label6).In(Frame7).Caption("Closure Message:").Clear().At(120, 600, 2400, 255);
  ui::Design(Text2).In(Frame7).At(120, 870, 9000, 840);
  ui::Design(Label5).In(Frame7).Clear().At(120, 1740, 4800, 255);
  ui::Design(cmdSave).Tip("Save the views.").At(7920, 7560, 600, 540);
  ui::Design(cmdCancel).Tip("Close without saving.").At(8640, 7560, 600, 540);
  core::PictureButton(p_, cmdSave, "save");
  core::PictureButton(p_, cmdCancel, "exit");
  // clang-format on
  // The days box stands in the blank its caption leaves before "days.",
  // where the screen's font puts it, and no wider than that blank less a
  // few pixels each side: where the caption starts beside its box varies a
  // little with the screen's scale, and the box must not cover a letter.
  if (const auto blanks = ui::CaptionBlanks(Check5); !blanks.empty()) {
    // The last blank is taken because the days box belongs before the final word of the caption.
    const ui::CaptionBlank& gap = blanks.back();
    const int margin = 4 * p_.Driver().TwipsPerPixelX();
    // Worked example at 15 twips per pixel: the margin is 60, and a gap from 6400 to 6900 leaves
    // 500 - 120 = 380 for a box designed 480 wide. It then starts at (6400 + 6900 - 380) / 2 =
    // 6460, which leaves 60 free on each side.
    const int width =
        std::min(Text1.Width(), static_cast<int>(gap.right - gap.left) - 2 * margin);
    Text1.Move(static_cast<int>((gap.left + gap.right - width) / 2), Text1.Top(), width,
               Text1.Height());
  }
  Text2.SetMultiLine(true);
  // The same constant limits the text and feeds the countdown below, so the count reaches 0 just
  // when the box is full.
  Text2.SetMaxLength(kMessageLength);
  // The range is set here, before Form_Load puts the stored sizes into the sliders. The RESET
  // values 8 and 10 lie inside it.
  for (ui::Slider* s : {&Slider1, &Slider2}) {
    s->SetMin(6);
    s->SetMax(20);
  }
  // Scroll keeps the number in step while the slider is dragged, and Change covers the other ways
  // its value moves.
  Slider1.Change = Slider1.Scroll = [this] { ShowValue(Label1, Slider1); };
  Slider2.Change = Slider2.Scroll = [this] { ShowValue(Label2, Slider2); };
  // Resets only the slider. The setting itself changes when the window is saved.
  Command1.Click = [this] { Slider1.SetValue(8); };
  cmdReset.Click = [this] { Slider2.SetValue(10); };
  Text2.Change = [this] {
    // Str puts a space where a minus sign would stand, so "Hello" gives 255 - 5 and the caption "
    // 250 Characters Remaining".
    Label5.SetCaption(vb::Str(vb::Variant(kMessageLength - vb::Len(Text2.Text()))) +
                      " Characters Remaining");
  };
  Check7.Click = [this] { Check7_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdCancel.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Load = [this] { Form_Load(); };
}

void frmDefaultViews::Form_Load() {
  // The logo box, made before the banner, is brought in front of it.
  admin::ShowBanner(p_, *this, Picture3, Picture2);
  core::Guard(p_, [&] { Picture1.ZOrder(0); });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  const core::Settings& s = p_.Get<core::Settings>();
  admin::SetChecked(Check4, s.DeltaInWeeks != 0);
  admin::SetChecked(Check1, s.ShowAuditTab != 0);
  admin::SetChecked(Check2, s.ShowSafetyTab != 0);
  admin::SetChecked(Check3, s.AutoSizeForms);
  admin::SetChecked(Check5, s.NewItemInd);
  admin::SetChecked(chkArialBlack, s.UIFontArialBlack);
  admin::SetChecked(chkSegoeUI, s.UIFontSegoeUI);
  Text1.SetText(std::to_string(s.NewItemDays));
  Text2.SetText(s.CloseMsgText);
  // Check6 depends on Check7: with the closure message off, it is both cleared and disabled.
  // Check7_Click keeps the same rule while the window is open, so the two have to change together.
  if (s.CloseMsgOn == 1) {
    admin::SetChecked(Check7, true);
    admin::SetChecked(Check6, s.CloseMsgAdminOnly == 1);
  } else {
    admin::SetChecked(Check7, false);
    admin::SetChecked(Check6, false);
    Check6.SetEnabled(false);
  }
  // The sizes are kept as text, so "10" goes through Val and CInt to become 10. Each slider has
  // its own guard because a stored text may hold a number that cannot be converted or set.
  core::Guard(p_, [&] { Slider1.SetValue(vb::CInt(vb::Variant(vb::Val(s.MemoFontSize)))); });
  core::Guard(p_, [&] { Slider2.SetValue(vb::CInt(vb::Variant(vb::Val(s.TaskFontSize)))); });
  // The labels are written here directly, so they are right even if setting a slider to the value
  // it already has raises no Change event.
  ShowValue(Label1, Slider1);
  ShowValue(Label2, Slider2);
}

// Turning the message off also clears Check6, so a save then stores both as off. Turning it on
// again brings back the value in the settings, not a tick made earlier in this window.
void frmDefaultViews::Check7_Click() {
  const core::Settings& s = p_.Get<core::Settings>();
  if (Check7.Value() == ui::vbChecked) {
    Check6.SetEnabled(true);
    admin::SetChecked(Check6, s.CloseMsgAdminOnly == 1);
  } else {
    Check6.SetEnabled(false);
    admin::SetChecked(Check6, false);
  }
}

// Copies the controls into the shared settings, checks the number of days, and then writes the
// keys to the database. Only a completed save is logged and closes the window.
void frmDefaultViews::cmdSave_Click() {
  static constexpr core::Failure kSave{"PV324", "Update Failed", "Could not update database."};
  core::Settings& s = p_.Get<core::Settings>();
  auto on = [](const ui::CheckBox& box) { return box.Value() == ui::vbChecked; };
  s.DeltaInWeeks = on(Check4) ? 1 : 0;
  s.ShowAuditTab = on(Check1) ? 1 : 0;
  s.ShowSafetyTab = on(Check2) ? 1 : 0;
  s.AutoSizeForms = on(Check3);
  s.NewItemInd = on(Check5);
  s.UIFontArialBlack = on(chkArialBlack);
  s.UIFontSegoeUI = on(chkSegoeUI);
  // The sizes become text here, and the same text is written to MEMFNT and TASKFONT below, so the
  // settings and the database agree.
  s.MemoFontSize = std::to_string(Slider1.Value());
  s.TaskFontSize = std::to_string(Slider2.Value());
  s.CloseMsgOn = on(Check7) ? 1 : 0;
  s.CloseMsgAdminOnly = on(Check6) ? 1 : 0;
  s.CloseMsgText = vb::Trim(Text2.Text());
  // If the main window is loaded, its label takes the new size at once. Otherwise there is nothing
  // to update.
  if (frmMain* m = p_.IfLoaded<frmMain>())
    core::Guard(p_, [&] { m->Label22.SetFontSize(Slider2.Value()); });

  const double days = vb::Val(Text1.Text());
  // The number that was understood is put back in the box before it is checked: "14 days" becomes
  // "14". The same text is what is stored under WNEWVAL.
  Text1.SetText(vb::CStr(vb::Variant(days)));
  // Used for both limits. The window stays open with the focus on the days box, and no key has
  // been written at that point.
  auto refuse = [&](const char* prompt) {
    core::Guard(p_, [&] { p_.Driver().MsgBox(prompt, ui::vbCritical, "Invalid Value"); });
    core::Guard(p_, [&] { Text1.SetFocus(); });
  };
  // Also catches an empty box and text such as "none", because Val reads both as 0.
  if (days <= 0) return refuse("NEW ITEM value must be greater than 0.");
  // Above this the value could not be loaded again.
  if (days > 32767) return refuse("NEW ITEM value must be between 1 and 32767.");
  // CInt fails above 32767, which the check before it has already ruled out.
  s.NewItemDays = vb::CInt(vb::Variant(days));

  // The database gets a backquote for each apostrophe, so "don't" is stored as "don`t". The
  // settings above keep the text as typed, apart from outer spaces.
  const std::string message = vb::Replace(vb::Trim(Text2.Text()), "'", "`");
  // Filled by the save with the keys it did not find, so they can be named to the user afterwards.
  std::vector<std::string> missing;
  if (!core::SaveExistingKeys(p_, kSave,
                              {{"DEFDELTA", admin::StoredFlag(Check4)},
                               {"SHWSAFETY", admin::StoredFlag(Check2)},
                               {"SHWAUDIT", admin::StoredFlag(Check1)},
                               {"FRMAUTO", admin::StoredFlag(Check3)},
                               {"WNEWIND", admin::StoredFlag(Check5)},
                               {"WNEWVAL", vb::Trim(Text1.Text())},
                               {"MEMFNT", s.MemoFontSize},
                               {"UIF_AB", admin::StoredFlag(chkArialBlack)},
                               {"UIF_SUI", admin::StoredFlag(chkSegoeUI)},
                               {"TASKFONT", s.TaskFontSize},
                               {"CM_ENABLE", admin::StoredFlag(Check7)},
                               {"CM_ADMIN", admin::StoredFlag(Check6)},
                               {"CM_MSG", message}},
                              missing))
    return;
  core::WriteHostLog(p_, "Updated default views.");
  // Missing keys do not count as a failed save: the log entry is written and the window closes in
  // both cases, and only the message differs.
  if (missing.empty()) {
    admin::Confirm(p_, "Views updated successfully.");
  } else {
    core::ReportMissingKeys(p_, kSave, missing);
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace admin {

// Needs no preparation by the caller, because Form_Load fills the window from the settings.
void ShowDefaultViews(core::Program& p) {
  p.Form<frmDefaultViews>().Show(ui::vbModal);
}

}  // namespace admin
