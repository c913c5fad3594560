// The calendar settings window: the five VS keys shown and saved together.
// The save writes all five in one transaction; a key without its row (the
// settings saves never insert one) writes nothing and is reported.
#include "calendar/frmCalSchedConfig.h"

#include <array>
#include <string>

#include "calendar/calendar.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

// Used twice in the save: for a transaction that fails and for a key that has no row, so both are
// reported under one code.
constexpr core::Failure kSaveFailure{"PV381", "Update Failed", "Could not update database."};

// The bar captions by their VSDISP code 0 to 10.
constexpr std::array<const char*, 11> kDisplays = {
    "Comp. % + Task Description", "Comp. % + Task Desc + WO #",     "Item + Task Description",
    "Item + Task Desc + WO #",    "Item + Task Type",               "Routine # + Item",
    "Task # + Item",              "Project + Task Description",     "Assignment + Task Desc",
    "Work Order # + Estimate (Mins)", "Work Order # + Schedule Date"};

// The size names, font size 5 first.
constexpr std::array<const char*, 5> kSizes = {"VERY SMALL", "SMALL", "MEDIUM", "LARGE",
                                               "VERY LARGE"};

// Turns a size name into the stored number by its position plus 5, so "MEDIUM" at position 2 gives
// "7". A name outside the table gives an empty string. It is the inverse of SelectSize, and both
// rely on the order of kSizes.
std::string SizeOf(const std::string& name) {
  for (size_t i = 0; i < kSizes.size(); ++i) {
    if (name == kSizes[i]) return std::to_string(5 + i);
  }
  return "";
}

// Selects the entry whose size or code matches `value`; none when no entry
// does.
void SelectSize(ui::ComboBox& combo, const std::string& value) {
  // Val reads only the leading number, so "7pt" would pass as 7; the IsNumeric test below turns
  // such text away. The bound is the combo's own length: "8" gives index 3, which is LARGE in
  // Combo2 but selects nothing in Combo3 with its three entries.
  const int index = static_cast<int>(vb::Val(value)) - 5;
  combo.SetListIndex(vb::IsNumeric(value) && index >= 0 && index < combo.ListCount() ? index : -1);
}

}  // namespace

namespace calendar {

void ShowCalSchedConfig(core::Program& p) {
  Step(p, [&] { p.Form<frmCalSchedConfig>().Show(ui::vbModal); });
}

}  // namespace calendar

frmCalSchedConfig::frmCalSchedConfig(core::Program& p) : Form(p.Driver(), "frmCalSchedConfig"), p_(p) {
  SetCaption("Visual Scheduler Settings");
  SetBorderStyle(ui::vbFixedDialog);
  SetMinButton(false);
  SetMaxButton(false);
  Move(0, 0, 5400, 5600);
  // clang-format off
  d(Picture6).Border(0).At(120, 60, 1500, 600);
  d(Picture11).Border(0).Hidden().At(0, 0, 600, 600);
  d(Frame1).Caption(" Startup View ").At(120, 780, 5040, 660);
  d(Option1).In(Frame1).Caption("Summary View").At(180, 300, 2100, 255);
  d(Option2).In(Frame1).Caption("Work Order View").At(2520, 300, 2300, 255);
  d(Frame2).Caption(" Startup Display ").At(120, 1560, 5040, 720);
  d(Combo1).In(Frame2).Style(2).At(180, 300, 4680, 315);
  d(Frame3).Caption(" Export / Printout Font Size  ").At(120, 2400, 5040, 1080);
  d(Label1).In(Frame3).Caption("Header:").At(180, 330, 1000, 255);
  d(Combo2).In(Frame3).Style(2).At(1260, 300, 2400, 315);
  d(Label2).In(Frame3).Caption("Details:").At(180, 690, 1000, 255);
  d(Combo3).In(Frame3).Style(2).At(1260, 660, 2400, 315);
  d(Frame4).Caption(" Printout Detail Separation ").At(120, 3600, 5040, 660);
  d(Option3).In(Frame4).Caption("None").At(180, 300, 1200, 255);
  d(Option4).In(Frame4).Caption("Space").At(1500, 300, 1200, 255);
  d(Option5).In(Frame4).Caption("Horizontal Line").At(2820, 300, 2000, 255);
  d(Command21).Caption("Save").At(2640, 4440, 1200, 375);
  d(Command2).Caption("Close").At(3960, 4440, 1200, 375);
  // clang-format on
  for (size_t code = 0; code < kDisplays.size(); ++code) {
    // The code travels inside the entry's text, because the load and the save both read it back
    // from there. Padding the caption to 128 characters puts the bar at the same place in each
    // entry, well past the caption. No caption may contain a bar itself, since the readers cut at
    // the first one.
    std::string item = kDisplays[code];
    item.resize(128, ' ');
    Combo1.AddItem(item + "|" + std::to_string(code));
  }
  for (const char* size : kSizes) Combo2.AddItem(size);
  // Details go no larger than MEDIUM, size 7. The entries must stay in kSizes order from its
  // start, because SelectSize turns a size into a list position.
  for (size_t i = 0; i < 3; ++i) Combo3.AddItem(kSizes[i]);
  // The focus order: the start view, the caption, the sizes, the
  // separation, then the buttons.
  int tab = 0;
  // The position in this list becomes the tab index, from 0 for Option1 to 9 for Command2, so a
  // new control goes in where the focus should reach it.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Option1, &Option2, &Combo1, &Combo2, &Combo3, &Option3, &Option4, &Option5,
           &Command21, &Command2})
    c->SetTabIndex(tab++);

  Load = [this] { Form_Load(); };
  Command21.Click = [this] { Command21_Click(); };
  Command2.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

// Fills the controls from the settings in memory, not from eKeys.
void frmCalSchedConfig::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  if (p.IfLoaded<frmMain>()) {
    Step(p, [&] { core::ShowLogoIn(p, Picture6); });
  }
  Step(p, [&] { Picture11.SetPicture(core::FadePicture(p)); });
  // Only "1" opens on the work order view; a blank or unknown value falls back to the summary
  // view.
  Step(p, [&] { (vb::Trim(s.VSStartView) == "1" ? Option2 : Option1).SetValue(true); });
  Step(p, [&] {
    int index = -1;
    for (int i = 0; i < Combo1.ListCount(); ++i) {
      const std::string& item = Combo1.List(i);
      // Compares the code after the bar, so a setting of "3" finds the entry ending in "|3". A
      // code that matches no entry leaves the index at -1, and the save then stops at this combo
      // until something is chosen.
      if (vb::Trim(item.substr(item.find('|') + 1)) == vb::Trim(s.VSDisplay)) index = i;
    }
    Combo1.SetListIndex(index);
  });
  Step(p, [&] { SelectSize(Combo2, vb::Trim(s.VSHeadFont)); });
  Step(p, [&] { SelectSize(Combo3, vb::Trim(s.VSDataFont)); });
  const std::string sep = vb::Trim(s.VSSeparator);
  Step(p, [&] {
    // A value other than these three sets none of the buttons here; a save with none set writes
    // "0".
    if (sep == "0") Option3.SetValue(true);
    if (sep == "1") Option4.SetValue(true);
    if (sep == "2") Option5.SetValue(true);
  });
}

// Checks the lists, gathers the five values, writes them in one transaction and closes the window
// only when all five rows were updated.
void frmCalSchedConfig::Command21_Click() {
  core::Program& p = p_;
  // The first list without a choice takes the focus and ends the save, before any setting is
  // changed.
  for (ui::ComboBox* c : {&Combo2, &Combo1, &Combo3}) {
    if (c->Text().empty()) {
      Step(p, [&] { c->SetFocus(); });
      return;
    }
  }
  core::Settings& s = p.Get<core::Settings>();
  const std::string& display = Combo1.Text();
  // Undoes the padding of the constructor: an entry ending in "|10" gives "10". At most five
  // characters after the bar are taken.
  s.VSDisplay = vb::Trim(vb::Left(display.substr(display.find('|') + 1), 5));
  s.VSStartView = Option2.Value() ? "1" : "0";
  s.VSSeparator = Option5.Value() ? "2" : Option4.Value() ? "1" : "0";
  s.VSHeadFont = SizeOf(Combo2.Text());
  const std::string dataFont = SizeOf(Combo3.Text());
  // The values are copied here, before the transaction, so a repeated attempt writes the same
  // ones.
  const std::pair<const char*, std::string> keys[] = {{"VSSTARTV", s.VSStartView},
                                                      {"VSHFNT", s.VSHeadFont},
                                                      {"VSDFNT", dataFont},
                                                      {"VSSEP", s.VSSeparator},
                                                      {"VSDISP", s.VSDisplay}};
  std::string missing;
  const bool saved = core::Retry(p, kSaveFailure, [&] {
    // Cleared inside the body so that a repeated attempt does not carry over a key name from the
    // one before.
    missing.clear();
    jet::Database db = p.OpenData(core::kQMParm);
    db.BeginTrans();
    for (const auto& [key, value] : keys) {
      db.Execute("Update eKeys set [value] = ? where Variable = ?", {value, std::string(key)});
      // An update that matches no row is not an error to the database, so the count has to be
      // checked. The rollback also takes back the keys already written in this pass, and the plain
      // return leaves `missing` to tell the caller why nothing was committed.
      if (db.RecordsAffected() == 0) {
        missing = key;
        db.Rollback();
        return;
      }
    }
    db.CommitTrans();
  });
  // The window stays open with the choices as they are, so the user can try again.
  if (!saved) return;
  if (!missing.empty()) {
    // Names the first key without a row, in the order of `keys`; later keys were not tried.
    p.LastErrText = "The setting " + missing + " has no row in eKeys; nothing was saved.";
    core::ReportFailure(p, kSaveFailure);
    return;
  }
  s.VSDataFont = dataFont;
  // From here on only the locals p and s are used, not the members of the window being unloaded.
  Step(p, [&] { ui::Unload(*this); });
  // Quiet mode drops the message only; the save and the closing are the same.
  if (!s.QuietMode) {
    Step(p, [&] {
      p.Driver().MsgBox("Visual Scheduler settings saved successfully.",
                        ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
}
