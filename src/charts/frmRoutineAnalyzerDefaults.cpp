// The On-Time % Settings window. A save writes its three rows in one
// transaction and changes the shared settings only once that has
// committed, so the program and the settings table always agree.
#include "charts/frmRoutineAnalyzerDefaults.h"

#include <cmath>

#include "charts/frmRoutineAnalyzer.h"
#include "core/ekeys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace {
// Handed to SaveKeys together with the three rows, for a save that does not go through.
constexpr core::Failure kSaveFail{"PV354", "Update Failed", "Could not update database."};
}

frmRoutineAnalyzerDefaults::frmRoutineAnalyzerDefaults(core::Program& p)
    : Form(p.Driver(), "frmRoutineAnalyzerDefaults"), p_(p) {
  using ui::Design;
  core::DesignDialogFrame(*this, "On-Time % Settings", 7200, 4300);
  // clang-format off
  Design(Picture2).Border(0).At(0, 0, 7200, 900);
  Design(Picture3).Border(0).At(4140, 60, 1920, 780);
  Design(Label1).Caption("Sample size (closed work orders):").At(240, 1080, 3000, 255);
  Design(Slider1).At(240, 1380, 4200, 450);
  Design(Label2).Caption("10").Bold().At(4560, 1440, 600, 255);
  Design(Label3).Caption("On-Time Variance (+/- Days):").At(240, 2040, 2400, 255);
  Design(txtBuff).At(2700, 2000, 900, 285);
  Design(Shape3).Hidden().At(160, 2520, 6720, 400);
  Design(Check1).Caption("Do not include early completions in the ON-TIME % calculation.")
      .At(240, 2580, 6500, 255);
  Design(cmdSave).Caption("Save").At(4320, 3360, 1200, 400);
  Design(cmdCancel).Caption("Cancel").At(5640, 3360, 1200, 400);
  // clang-format on
  Slider1.SetMin(1);
  Slider1.SetMax(10);
  // Set before Change is assigned below, so this does not run Slider1_Change. The caption "10"
  // given to Label2 above already matches it.
  Slider1.SetValue(10);

  Load = [this] { Form_Load(); };
  Slider1.Change = [this] { Slider1_Change(); };
  // Scroll shares the Change handler so that Label2 follows the thumb while it is being dragged.
  // The label must keep up, because the save takes the sample size from it.
  Slider1.Scroll = [this] { Slider1_Change(); };
  Check1.Click = [this] { Check1_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdCancel.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmRoutineAnalyzerDefaults::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] { Picture2.SetPicture(core::FadePicture(p)); });
  // With large fonts the logo stands lower; placed before it is drawn, its
  // box ends inside the banner. The banner itself stays at the window's
  // left edge, where it begins.
  if (p.Driver().TwipsPerPixelX() == 12)
    core::Guard(p, [&] { Picture3.Move(Width() - 200 - Picture3.Width(), 360); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture3); });
  core::Guard(p, [&] { txtBuff.SetText(std::to_string(s.OnTimeVar)); });
  core::Guard(p, [&] { Check1.SetValue(s.OnTimeExclEarly ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] { Shape3.SetVisible(Check1.Value() == ui::vbChecked); });
  // The label on the next line is filled from the slider and not from the setting, so the two
  // agree whatever value the slider took.
  core::Guard(p, [&] { Slider1.SetValue(s.OnTimeSample); });
  core::Guard(p, [&] { Label2.SetCaption(std::to_string(Slider1.Value())); });
  if (p.Driver().TwipsPerPixelX() == 12) core::Guard(p, [&] { Shape3.SetWidth(830); });
}

void frmRoutineAnalyzerDefaults::Slider1_Change() {
  core::Guard(p_, [&] { Label2.SetCaption(std::to_string(Slider1.Value())); });
}

void frmRoutineAnalyzerDefaults::Check1_Click() {
  core::Guard(p_, [&] { Shape3.SetVisible(Check1.Value() == ui::vbChecked); });
}

// The order matters: check the entry, write the rows, then change the shared settings, then tell
// the user and close. Each early return leaves the window open with the shared settings as they
// were.
void frmRoutineAnalyzerDefaults::cmdSave_Click() {
  core::Program& p = p_;
  // Only a blank box is stopped here. Text that does not start with a number passes, and Val reads
  // it as 0.
  if (vb::Trim(txtBuff.Text()).empty()) {
    core::Guard(p, [&] { txtBuff.SetFocus(); });
    return;
  }
  const double value = vb::Val(txtBuff.Text());
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  // The range test looks at the rounded number, so 32767.4 passes and 32767.5 is refused. It has
  // to come before the cast to int16_t, which is undefined for a value out of range.
  const double whole = std::nearbyint(value);
  // The setting is 16-bit: a variance it cannot hold is refused before
  // anything is written.
  if (!(whole >= -32768 && whole <= 32767)) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("On-time variance must be between -32768 and 32767.",
                        ui::vbOKOnly | ui::vbExclamation, "Invalid Value");
    });
    core::Guard(p, [&] { txtBuff.SetFocus(); });
    return;
  }
  // Made from the number as read, before rounding, so "3 days" is shown back as "3". The same text
  // goes to an open Routine Analyzer further down.
  const std::string text = vb::CStr(vb::Variant(value));
  core::Guard(p, [&] { txtBuff.SetText(text); });
  const auto variance = static_cast<int16_t>(whole);
  const bool exclude = Check1.Value() == ui::vbChecked;
  const auto sample = static_cast<int16_t>(vb::Val(Label2.Caption()));
  // On failure the window stays open with the user's entries, and nothing below runs.
  if (!core::SaveKeys(p, kSaveFail,
                      {{"OTVAR", std::to_string(variance)},
                       {"OTXLUDE", exclude ? "1" : "0"},
                       {"OTDAYS", std::to_string(sample)}})) {
    return;
  }
  core::Settings& s = p.Get<core::Settings>();
  s.OnTimeVar = variance;
  s.OnTimeExclEarly = exclude;
  s.OnTimeSample = sample;
  // IfLoaded finds an analyzer that is already open and does not create one. Only its variance box
  // is updated; its exclusion box keeps its own state.
  if (frmRoutineAnalyzer* analyzer = p.IfLoaded<frmRoutineAnalyzer>())
    core::Guard(p, [&] { analyzer->txtBuff.SetText(text); });
  core::WriteHostLog(p, "Updated routine analyzer defaults.");
  if (!s.QuietMode) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Default settings updated successfully.", ui::vbOKOnly | ui::vbInformation,
                        "Success");
    });
  }
  core::Guard(p, [&] { ui::Unload(*this); });
}

namespace charts {

void ShowRoutineAnalyzerDefaults(core::Program& p) {
  frmRoutineAnalyzerDefaults& f = p.Form<frmRoutineAnalyzerDefaults>();
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace charts
