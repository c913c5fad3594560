// The configurable parameters window and its save.
#include "admin/frmParams.h"

#include <string>
#include <vector>

#include "admin/window_frame.h"
#include "core/ekeys.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "reports/frmPreferences.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace {

// The whole part of the box's number, as text.
std::string WholeText(const ui::TextBox& box) {
  // Val reads the leading number and Fix cuts the fraction toward zero, so "12.7" becomes "12" and
  // an empty box becomes "0".
  return vb::CStr(vb::Fix(vb::Variant(vb::Val(box.Text()))));
}

}  // namespace

// Lays out the window and wires its handlers. Return leads from Text1 to Text2 to Text3 and from
// there into the save, so the three values can be entered without the mouse. The range labels
// beside the boxes are plain captions; the limits themselves are enforced in Command3_Click and
// have to be changed in both places.
frmParams::frmParams(core::Program& p) : Form(p.Driver(), "frmParams"), p_(p) {
  core::DesignDialogFrame(*this, "Configurable System Parameters", 8400, 4560);
  admin::DesignHeader(8400, Picture1, Picture3, Picture7);
  // clang-format off
  ui::Design(Label1).Caption("Load Balancing -- default number days to view at once:").Clear().At(240, 1020, 5400, 255);
  ui::Design(Label4).Caption("(5-80)").Clear().At(6360, 1020, 720, 255);
  ui::Design(Text1).At(5700, 960, 600, 315);
  ui::Design(cmdResetGeneral).Caption("RESET").At(7140, 960, 960, 315);
  ui::Design(Label2).Caption("Manual posting - days to advance due date:").Clear().At(240, 1680, 5400, 255);
  ui::Design(Label7).Caption("(Set to \"0\" if you want to set days out based on priority.)").Clear().At(240, 1950, 5400, 255);
  ui::Design(Label5).Caption("(1-999)").Clear().At(6360, 1680, 720, 255);
  ui::Design(Text2).At(5700, 1620, 600, 315);
  ui::Design(Command4).Caption("RESET").At(7140, 1620, 960, 315);
  ui::Design(Label3).Caption("Charts Bar Count - maximum number of bars to display:").Clear().At(240, 2580, 5400, 255);
  ui::Design(Label6).Caption("(1-50)").Clear().At(6360, 2580, 720, 255);
  ui::Design(Text3).At(5700, 2520, 600, 315);
  ui::Design(Command5).Caption("RESET").At(7140, 2520, 960, 315);
  ui::Design(Command1).Tip("Preference variables.").At(240, 3480, 600, 540);
  ui::Design(Command3).Tip("Save the parameters.").At(6600, 3480, 600, 540);
  ui::Design(Command2).Tip("Close without saving.").At(7380, 3480, 600, 540);
  core::PictureButton(p_, Command1, "setup");
  core::PictureButton(p_, Command3, "save");
  core::PictureButton(p_, Command2, "exit");
  // clang-format on
  for (ui::TextBox* box : {&Text1, &Text2, &Text3}) {
    core::DigitKeys(*box);
    core::SelectOnFocus(*box);
  }
  core::OnEnter(Text1, [this] { core::Guard(p_, [&] { Text2.SetFocus(); }); });
  core::OnEnter(Text2, [this] { core::Guard(p_, [&] { Text3.SetFocus(); }); });
  core::OnEnter(Text3, [this] { Command3_Click(); });
  // The three reset buttons only put a preset into their box; the stored value changes when the
  // window is saved.
  cmdResetGeneral.Click = [this] { Text1.SetText("14"); };
  Command4.Click = [this] { Text2.SetText("30"); };
  Command5.Click = [this] { Text3.SetText("25"); };
  Command1.Click = [this] { reports::ShowPreferences(p_); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Command3.Click = [this] { Command3_Click(); };
  Load = [this] { Form_Load(); };
}

void frmParams::Form_Load() {
  admin::ShowBanner(p_, *this, Picture1, Picture7);
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
}

// Checks the boxes from top to bottom and stops at the first bad one, which gets a message and the
// focus; SaveSysParams is reached only when all three pass. The first two boxes are rewritten as
// whole numbers beforehand, so the text that is checked is also the text that is stored.
void frmParams::Command3_Click() {
  Text1.SetText(WholeText(Text1));
  Text2.SetText(WholeText(Text2));
  auto refuse = [&](const char* prompt, const char* title, ui::TextBox& box) {
    core::Guard(p_, [&] { p_.Driver().MsgBox(prompt, ui::vbCritical, title); });
    core::Guard(p_, [&] { box.SetFocus(); });
  };
  // Val gives 0 for empty text. An empty Text1 or Text3 therefore fails its lower bound, while an
  // empty Text2 counts as 0, the setting that bases the days on the priority.
  const double days = vb::Val(Text1.Text()), ahead = vb::Val(Text2.Text());
  const double bars = vb::Val(Text3.Text());
  // Both ends are allowed: 5 and 80 pass, 4 and 81 are refused.
  if (days < 5 || days > 80)
    return refuse("Invalid value-- must be be between 5 and 80.", "Invalid View Value", Text1);
  if (ahead < 0)
    return refuse("Invalid value-- must be be greater than zero.", "Invalid Advance Value", Text2);
  // Above the window's range the value could not be loaded again.
  if (ahead > 999)
    return refuse("Invalid value-- must be between 0 and 999.", "Invalid Advance Value", Text2);
  if (bars < 1 || bars > 50)
    return refuse("Invalid value-- must be between 1 an 50.", "Invalid Limit Value", Text3);
  // The result is not needed here: SaveSysParams closes the window itself after a write and leaves
  // it open with the entries when it returns false.
  admin::SaveSysParams(p_);
}

namespace admin {

// Fills the boxes from the shared settings, not from the database, and does so before the modal
// show, replacing anything left in them from an earlier showing.
void ShowParams(core::Program& p) {
  const core::Settings& s = p.Get<core::Settings>();
  frmParams& f = p.Form<frmParams>();
  f.Text1.SetText(std::to_string(s.BalanceDays));
  f.Text2.SetText(std::to_string(s.ManualPostDays));
  f.Text3.SetText(std::to_string(s.ChartMaxBars));
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  f.Show(ui::vbModal);
}

// Reads the boxes of the same form object that ShowParams displayed. It checks no ranges itself,
// so a caller must validate first, as Command3_Click does. The database is written before the
// shared settings change, so after a failed write the running program keeps its old values.
bool SaveSysParams(core::Program& p) {
  static constexpr core::Failure kSave{"PV206", "Update Failed", "Could not update database."};
  frmParams& f = p.Form<frmParams>();
  // The texts are copied once, so the stored keys and the shared settings come from the same
  // input.
  const std::string days = f.Text1.Text(), ahead = f.Text2.Text(), bars = f.Text3.Text();
  std::vector<std::string> missing;
  if (!core::SaveExistingKeys(p, kSave, {{"wbDH", days}, {"mpAhead", ahead}, {"ChartMax", bars}},
                              missing))
    return false;
  core::Settings& s = p.Get<core::Settings>();
  // The current value and BalanceDaysDef are set together so that they agree after a save. The
  // texts are turned back into numbers here, "14" into 14.
  s.BalanceDays = s.BalanceDaysDef = vb::CInt(vb::Variant(vb::Val(days)));
  s.ManualPostDays = vb::CInt(vb::Variant(vb::Val(ahead)));
  s.ChartMaxBars = vb::CInt(vb::Variant(vb::Val(bars)));
  core::WriteHostLog(p, "Updated System Parameters.");
  // Keys listed in missing do not make the save fail: the shared values are already set and the
  // function still returns true, but the user gets the list of those keys in place of the
  // confirmation.
  if (missing.empty()) {
    Confirm(p, "Parameters updated successfully.");
  } else {
    core::ReportMissingKeys(p, kSave, missing);
  }
  // The form is unloaded last, after the message and after the last use of its texts.
  core::Guard(p, [&] { ui::Unload(f); });
  return true;
}

}  // namespace admin
