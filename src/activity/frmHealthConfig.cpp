// The activity health thresholds: their window, its checks and its save
// into the four eKeys rows HEALTH0 to HEALTH3 (one transaction; a missing
// row writes nothing and is reported).
#include "activity/frmHealthConfig.h"

#include <array>
#include <string>

#include "core/ekeys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/variant.h"
#include "vb/strings.h"

namespace {

// Lets the user set the four ages in days that part the activity health bands. ShowHealthConfig
// copies the shared settings into the boxes and shows the window modally. Saving turns the texts
// into numbers, checks their range and rising order, writes the keys and then updates the shared
// settings, in that order, so a refused or failed save leaves the settings as they were. RESET
// fills the boxes and no more.
constexpr core::Failure kHealthConfigSaveFail{"PV372", "Update Failed",
                                              "Could not update database."};

}  // namespace

frmHealthConfig::frmHealthConfig(core::Program& p) : Form(p.Driver(), "frmHealthConfig"), p_(p) {
  core::DesignDialogFrame(*this, "Activity Health Configuration", 6300, 5520);
  // clang-format off
  d(Picture1).Border(0).At(0, 0, 6300, 1080);
  d(Picture2).In(Picture1).Border(0).At(4290, 150, 1815, 780);
  d(Label1).Caption("Activity Health Indicators represent  the activity associated with a work "
                    "order. The system will check the latest activity record's date to determine "
                    "its health. If no activity records exist, the system will use the work "
                    "order's generation date.").Clear().Wrap().At(240, 1200, 5820, 1020);
  d(Label2).Caption("Enter thresholds (in Days) to indicate associated health:").Clear().Bold()
      .At(240, 2340, 5820, 255);
  // Two lines: nothing stands beside the rows below it.
  d(Label7).Caption("- Recent activity exists or is a newly-generated work order.").Clear()
      .At(2400, 2760, 3780, 510);
  // The rows are 420 apart, so the fourth stands at 2760 + 1260 = 4020. The legend of the cold end
  // uses the same sum and moves with it.
  const int top = 2760;
  ui::Image* images[] = {&Image1, &Image2, &Image3, &Image4};
  ui::Label* labels[] = {&Label3, &Label4, &Label5, &Label6};
  ui::TextBox* boxes[] = {&H0, &H1, &H2, &H3};
  const char* names[] = {"HOT", "WARM", "COOL", "COLD"};
  for (int i = 0; i < 4; ++i) {
    d(*images[i]).At(240, top + i * 420, 300, 300);
    d(*labels[i]).Caption(names[i]).Clear().Bold().At(600, top + 30 + i * 420, 780, 255);
    d(*boxes[i]).Align(ui::vbRightJustify).Tip("Days.").At(1440, top + i * 420, 780, 315);
  }
  d(Label8).Caption("- No activity has been recorded in a while.").Clear()
      .At(2400, top + 3 * 420, 3780, 255);
  d(cmdSave).Caption("&Save").Tip("Save the thresholds.").At(1860, 4560, 1275, 435);
  d(cmdReset).Caption("RESET").Tip("The thresholds the system starts with.").At(3195, 4560, 1275, 435);
  d(cmdExit).Caption("E&xit").Tip("Close without saving.").At(4530, 4560, 1275, 435);
  // clang-format on
  Load = [this] { Form_Load(); };
  cmdReset.Click = [this] { cmdReset_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdExit.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmHealthConfig::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture2); });
  // The pictures' names run one step colder than the labels: the one named cold stands beside COOL
  // and the frozen one beside COLD.
  const char* files[] = {core::kPicHealthHot, core::kPicHealthWarm, core::kPicHealthCold,
                         core::kPicHealthFrozen};
  ui::Image* images[] = {&Image1, &Image2, &Image3, &Image4};
  for (int i = 0; i < 4; ++i)
    core::Guard(p, [&] { images[i]->SetPicture(core::ProgramPicture(p, files[i])); });
  core::Guard(p, [&] {
    // 12 twips to the pixel means 1440 / 12 = 120 dots per inch, the large font setting, where the
    // logo needs a place of its own.
    if (p.Driver().TwipsPerPixelX() == 12) Picture2.Move(Width() - Picture2.Width() - 190, 360);
  });
}

void frmHealthConfig::cmdReset_Click() {
  // Fills the boxes with values that pass the checks of cmdSave_Click. Nothing is stored until the
  // user saves.
  H0.SetText("3");
  H1.SetText("14");
  H2.SetText("60");
  H3.SetText("9999");
}

// Checks all four values before it writes any. Each refusal shows its reason, puts the focus in
// the box concerned and leaves the window open.
void frmHealthConfig::cmdSave_Click() {
  core::Program& p = p_;
  std::array<ui::TextBox*, 4> boxes{&H0, &H1, &H2, &H3};
  std::array<double, 4> v{};
  for (size_t i = 0; i < boxes.size(); ++i) {
    // Val reads the number at the start of the text, so "14 days" becomes 14 and a blank 0. The
    // result goes back into the box, and the user sees the value that is checked and saved.
    v[i] = vb::Val(boxes[i]->Text());
    boxes[i]->SetText(vb::CStr(vb::Variant(v[i])));
  }
  const auto refuse = [&](const std::string& text, ui::TextBox& box) {
    core::Guard(p, [&] {
      p.Driver().MsgBox(text + "\r\n\r\nPlease adjust your settings.",
                        ui::vbOKOnly | ui::vbInformation, "Invalid Setting");
    });
    core::Guard(p, [&] { box.SetFocus(); });
  };
  // The shared values are 16-bit: a threshold they cannot hold is refused
  // before anything is written.
  for (size_t i = 0; i < boxes.size(); ++i) {
    // The conversion to 16 bits rounds first: 32767.4 still becomes 32767, but 32767.5 would round
    // up to 32768 and overflow.
    if (v[i] < -32768 || v[i] >= 32767.5)
      return refuse("Each value must lie between -32768 and 32767.", *boxes[i]);
  }
  // Index pairs of a lower box and one above it. With 3, 14, 10 and 9999 the first three pairs
  // pass, then {2, 1} finds 10 not above 14 and sends the focus to the third box. Equal values are
  // refused too.
  static constexpr std::array<std::array<int, 2>, 6> kOrder{
      {{1, 0}, {2, 0}, {3, 0}, {2, 1}, {3, 1}, {3, 2}}};
  for (const auto& [later, earlier] : kOrder) {
    if (v[later] <= v[earlier]) {
      return refuse(
          "Each value must be greater than the value displayed above it. For example, the WARM "
          "value must be greater than the HOT value.",
          *boxes[later]);
    }
  }
  const bool saved = core::SaveKeys(p, kHealthConfigSaveFail,
                                    {{"HEALTH0", vb::Trim(H0.Text())},
                                     {"HEALTH1", vb::Trim(H1.Text())},
                                     {"HEALTH2", vb::Trim(H2.Text())},
                                     {"HEALTH3", vb::Trim(H3.Text())}});
  // The shared settings change after this point, so they do not run ahead of the stored keys when
  // the save fails.
  if (!saved) return;
  core::Settings& s = p.Get<core::Settings>();
  int16_t* shared[] = {&s.Health0, &s.Health1, &s.Health2, &s.Health3};
  for (size_t i = 0; i < boxes.size(); ++i) *shared[i] = vb::CInt(vb::Variant(v[i]));
  // The window closes before the message comes up. The lines after it use p and s, which belong to
  // the program and not to the window.
  core::Guard(p, [&] { ui::Unload(*this); });
  if (!s.QuietMode) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Activity Health settings saved successfully.",
                        ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
}

namespace activity {

// The boxes must be filled before Show, which as a modal call returns when the window has closed.
void ShowHealthConfig(core::Program& p) {
  const core::Settings& s = p.Get<core::Settings>();
  core::Guard(p, [&] {
    frmHealthConfig& f = p.Form<frmHealthConfig>();
    f.H0.SetText(std::to_string(s.Health0));
    f.H1.SetText(std::to_string(s.Health1));
    f.H2.SetText(std::to_string(s.Health2));
    f.H3.SetText(std::to_string(s.Health3));
    f.Show(ui::vbModal);
  });
}

}  // namespace activity
