// The defaults window: its design, the colour choice, the refill on each
// activation, and the save of every default in one transaction.
#include "admin/frmDefaults.h"

#include <string>
#include <vector>

#include "activity/frmHealthConfig.h"
#include "admin/frmDefaultViews.h"
#include "admin/window_frame.h"
#include "approvals/frmMailNotify.h"
#include "calendar/calendar.h"
#include "charts/frmRoutineAnalyzerDefaults.h"
#include "core/ekeys.h"
#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "routines/frmRoutineHdrs.h"
#include "ui/design.h"
#include "vb/strings.h"
#include "vb/variant.h"
#include "workorders/frmAttachDefaults.h"

namespace {

// A sort list's entry: its text and the number stored for it.
struct SortEntry {
  const char* text;
  // Independent of the entry's place in the list: "SORT BY DESCRIPTION" stands second among the
  // task sorts but is stored as 8.
  int number;
};

// The order here is the order on screen and can be changed freely. The numbers are saved under
// TMDEF, so changing one would give settings already stored another meaning.
constexpr SortEntry kTaskSorts[] = {
    {"SORT BY TASK NUMBER", 1}, {"SORT BY DESCRIPTION", 8},      {"SORT BY MULTI-ITEM STATUS", 9},
    {"SORT BY TYPE", 2},        {"SORT BY PROJECT", 4},          {"SORT BY PRIORITY", 3},
    {"SORT BY STATUS", 7},      {"SORT BY LAST UPDATE DATE", 5}, {"SORT BY LAST UPDATE BY", 6},
};
// Saved under RMDEF, with the same rule: entries may move, but their numbers must stay. The start
// date stands second and is stored as 11.
constexpr SortEntry kRoutineSorts[] = {
    {"SORT BY ROUTINE NUMBER", 1},
    {"SORT BY START DATE", 11},
    {"SORT BY TYPE", 4},
    {"SORT BY ITEM", 2},
    {"SORT BY TASK NUMBER", 5},
    {"SORT BY TASK DESCRIPTION", 13},
    {"SORT BY METER", 12},
    {"SORT BY LAST UPDATE DATE", 3},
    {"SORT BY LAST UPDATE BY", 6},
    {"SORT BY ROUTINE CATEGORY 1", 7},
    {"SORT BY ROUTINE CATEGORY 2", 8},
    {"SORT BY ROUTINE CATEGORY 3", 9},
    {"SORT BY ROUTINE CATEGORY 4", 10},
};
// Unlike the sort tables, these have no numbers. The text itself is saved under SFIL1, so after a
// rewording, texts already stored would match no entry.
constexpr const char* kOrders[] = {
    "SORT WORK ORDERS BY NUMBER",       "SORT WORK ORDERS BY PRIORITY",
    "SORT WORK ORDERS BY DUE DATE",     "SORT WORK ORDERS BY SCHEDULE DATE",
    "SORT WORK ORDERS BY STATUS",       "SORT WORK ORDERS BY ITEM",
    "SORT WORK ORDERS BY TASK TYPE",    "SORT WORK ORDERS BY DESCRIPTION",
    "SORT WORK ORDERS BY COMPLETION %",
};
// Saved as text under SFIL2, so the same care with wording applies.
constexpr const char* kFormats[] = {
    "WORK ORDER NUMBER & DUE DATE",    "WORK ORDER NUMBER & ITEM",
    "WORK ORDER NUMBER & DESCRIPTION", "WORK ORDER NUMBER & SCHEDULE DATE",
    "WORK ORDER NUMBER & TASK TYPE",   "WORK ORDER NUMBER & MULTI-ITEM TASKS",
};

// What the colour dialog starts with: when it answers this same colour the
// choice was cancelled.
constexpr ui::Color kUnchosen = ui::RGB(20, 10, 30);

// The array size is deduced from the table, so adding an entry needs no change here. With current
// 8, the task table gives index 1. An unknown number leaves nothing selected, and SortNumber then
// hands back that same number, so a save does not lose it.
template <size_t N>
void FillSorts(ui::ComboBox& box, const SortEntry (&entries)[N], int current) {
  box.Clear();
  for (const SortEntry& e : entries) box.AddItem(e.text);
  box.SetListIndex(-1);
  for (size_t i = 0; i < N; ++i) {
    // The numbers within a table are unique, so at most one entry matches and the loop needs no
    // early exit.
    if (entries[i].number == current) box.SetListIndex(static_cast<int>(i));
  }
}

// The number of the shown text, or `current` when it matches no entry.
template <size_t N>
int16_t SortNumber(const ui::ComboBox& box, const SortEntry (&entries)[N], int16_t current) {
  // Looks up by the shown text and not by the index, so "SORT BY PRIORITY" gives 3 wherever it
  // stands in the list.
  for (const SortEntry& e : entries) {
    if (box.Text() == e.text) return static_cast<int16_t>(e.number);
  }
  return current;
}

// The stored text is put in the box directly, after the entries, so no number or index has to be
// translated.
template <size_t N>
void FillTexts(ui::ComboBox& box, const char* const (&entries)[N], const std::string& shown) {
  box.Clear();
  for (const char* e : entries) box.AddItem(e);
  box.SetText(shown);
}

// Reads a colour kept as a decimal number in text, the reverse of TextOf. Empty or unreadable text
// gives 0, which is black.
ui::Color ColorOf(const std::string& text) {
  return static_cast<ui::Color>(vb::Val(text));
}
std::string TextOf(const ui::PictureBox& swatch) {
  // Writes the plain decimal value, so yellow, RGB(255, 255, 0), becomes "65535".
  return std::to_string(swatch.BackColor());
}

}  // namespace

// Lays out the frames, builds the colour rows and the picture buttons from tables, and connects
// the events. No values are set here: ShowDefaults sets some before the window opens, and
// Form_Activate sets the rest.
frmDefaults::frmDefaults(core::Program& p) : Form(p.Driver(), "frmDefaults"), p_(p) {
  core::DesignDialogFrame(*this, "Defaults", 11400, 9000);
  admin::DesignHeader(11400, Picture2, Picture1, Picture4);
  // clang-format off
  ui::Design(Frame1).Caption(" Priority Indicator Colors ").At(120, 840, 5520, 2400);
  ui::Design(Frame2).Caption(" Task && Routine Managers ").At(120, 3360, 5520, 3000);
  ui::Design(Frame3).Caption(" Startup Filters ").At(120, 6480, 5520, 1560);
  ui::Design(Frame4).Caption(" Report Matrix Preferences ").At(5760, 840, 5400, 3120);
  ui::Design(Frame5).Caption(" Taxes ").At(5760, 4080, 5400, 1080);
  ui::Design(Frame6).Caption("  Dashboard on Startup ").At(5760, 5280, 5400, 1200);

  ui::Design(cboTaskDef).In(Frame2).At(2880, 1800, 2520, 315);
  ui::Design(Label9).In(Frame2).Caption("Task Manager Default Sort Order:").Clear().At(120, 1830, 2700, 255);
  ui::Design(cboRoutineDef).In(Frame2).At(2880, 2220, 2520, 315);
  ui::Design(Label10).In(Frame2).Caption("Routine Manager Default Sort Order:").Clear().At(120, 2250, 2700, 255);
  ui::Design(cmdResetGeneral).In(Frame2).Caption("RESET").At(4320, 2580, 1080, 315);
  ui::Design(cmdResetPriority).In(Frame1).Caption("RESET").At(4320, 1860, 1080, 315);

  ui::Design(Label11).In(Frame3).Caption("List Order:").Clear().At(120, 300, 1200, 255);
  ui::Design(cboWOList).In(Frame3).At(1380, 270, 3960, 315);
  ui::Design(Label12).In(Frame3).Caption("List Format:").Clear().At(120, 690, 1200, 255);
  ui::Design(cboListType).In(Frame3).At(1380, 660, 3960, 315);
  ui::Design(chkLockit).In(Frame3).Caption("Startup with work order window locked.").At(120, 1080, 5200, 255);

  ui::Design(Label18).In(Frame4).Caption("Report output font size:").Clear().At(120, 2220, 2400, 255);
  ui::Design(Text2).In(Frame4).At(2640, 2190, 720, 315);
  ui::Design(Label19).In(Frame4).Caption("Default column width:").Clear().At(120, 2610, 2400, 255);
  ui::Design(Text3).In(Frame4).At(2640, 2580, 720, 315);
  ui::Design(cmdReset).In(Frame4).Caption("RESET").At(3960, 2580, 1080, 315);

  ui::Design(chkLabor).In(Frame5).Caption("Tax Labor").At(120, 300, 2400, 255);
  ui::Design(chkParts).In(Frame5).Caption("Tax Parts").At(120, 660, 2400, 255);
  ui::Design(chkMisc).In(Frame5).Caption("Tax Miscellaneous Items").At(2640, 300, 2640, 255);
  ui::Design(chkTaxLok).In(Frame5).Caption("Lock Tax Options").At(2640, 660, 2640, 255);

  ui::Design(Check2).In(Frame6).Caption("Show for Administrator Accounts").At(120, 300, 5200, 255);
  ui::Design(Check3).In(Frame6).Caption("Show for Regular Accounts").At(120, 570, 5200, 255);
  ui::Design(Check4).In(Frame6).Caption("Show for Read-Only Accounts").At(120, 840, 5200, 255);
  // clang-format on

  // Each swatch row: label, swatch, CHANGE button and their frame.
  struct Row {
    ui::Frame& frame;
    ui::Label& label;
    const char* caption;
    ui::PictureBox& swatch;
    ui::CommandButton& change;
    const char* changeCaption;
  };
  // Rows of the same frame have to stay together. The loop below starts again at the top whenever
  // the frame changes, so a row out of its group would be laid over an earlier one.
  const Row rows[] = {
      {Frame1, Label1, "EMERGENCY Priority Color:", picColorEmergency, cmdChange1, "CHANGE"},
      {Frame1, Label2, "HIGH Priority Color:", picColorHigh, cmdChange2, "CHANGE"},
      {Frame1, Label3, "NORMAL Priority Color:", picColorNormal, cmdChange3, "CHANGE"},
      {Frame1, Label4, "LOW Priority Color:", picColorLow, cmdChange4, "CHANGE"},
      {Frame2, Label5, "Task Manager Matrix Color:", picColorTM, cmdChange5, "CHANGE"},
      {Frame2, Label6, "Task Manager Text Color:", picColorTMF, cmdChange8, "CHANGE"},
      {Frame2, Label7, "Routine Manager Matrix Color:", picColorRM, cmdChange6, "CHANGE"},
      {Frame2, Label8, "Routine Manager Text Color:", picColorRMF, cmdChange7, "CHANGE"},
      {Frame4, Label13, "Report background:", Picture5, Command3, "CHA&NGE"},
      {Frame4, Label14, "Report foreground:", Picture6, Command4, "CHAN&GE"},
      {Frame4, Label15, "Heading background:", Picture7, Command6, "&CHANGE"},
      {Frame4, Label16, "Heading foreground:", Picture8, Command7, "CHANG&E"},
      {Frame4, Label17, "Output background:", Picture9, Command8, "CHANGE"},
  };
  const ui::Frame* last = nullptr;
  int top = 0;
  for (const Row& r : rows) {
    // The first row of a frame stands at 300 and each further row is 390 lower. The four priority
    // colours stand at 300, 690, 1080 and 1470, which leaves 1860 for that frame's RESET button.
    if (&r.frame != last) top = 300;
    last = &r.frame;
    ui::Design(r.label).In(r.frame).Caption(r.caption).Clear().At(120, top + 30, 2700, 255);
    ui::Design(r.swatch).In(r.frame).At(2880, top, 960, 315);
    ui::Design(r.change).In(r.frame).Caption(r.changeCaption).At(3960, top, 1080, 315);
    // The capture refers to the swatch control, a member of the form, and not to the table row.
    // The rows are local and are gone by the time a button is clicked.
    r.change.Click = [this, &swatch = r.swatch] { ChooseColor(swatch); };
    top += 390;
  }

  struct PictureButtonDesign {
    ui::CommandButton* button;
    const char* tip;
    const char* role;
  };
  // The order here is the order from left to right on screen.
  const PictureButtonDesign buttons[] = {
      {&cmdSaveDef, "Save the defaults.", "save"},
      {&cmdExitFilter, "Close without saving.", "exit"},
      {&Command2, "Default views.", "queue"},
      {&Command1, "Routine categories.", "routines"},
      {&cmdAttachPrint, "Attachment printing.", "print"},
      {&Command5, "Activity health.", "timespans"},
      {&Command11, "E-mail notifications.", "mail"},
      {&cmdVisSchedCfg, "Visual scheduler settings.", "scheduler"},
      {&Command12, "On-time % settings.", "dashboard"},
  };
  // The nine buttons start at 5760 and are 600 apart, so the last stands at 10560 and ends at
  // 11100, within the window's width of 11400. A tenth would not fit.
  int left = 5760;
  for (const auto& [button, tip, role] : buttons) {
    ui::Design(*button).Tip(tip).At(left, 7800, 540, 540);
    core::PictureButton(p_, *button, role);
    left += 600;
  }

  // These two values are saved as typed, without a range check, so the key filter is what keeps
  // them to digits.
  for (ui::TextBox* box : {&Text2, &Text3}) {
    core::DigitKeys(*box);
    core::SelectOnFocus(*box);
  }
  // The RESET buttons change only what is shown. The standard values take effect when the window
  // is saved.
  cmdResetPriority.Click = [this] {
    picColorEmergency.SetBackColor(ui::RGB(255, 0, 0));
    picColorHigh.SetBackColor(ui::RGB(255, 255, 0));
    picColorNormal.SetBackColor(ui::RGB(255, 255, 255));
    picColorLow.SetBackColor(ui::RGB(0, 240, 0));
  };
  cmdResetGeneral.Click = [this] {
    picColorTM.SetBackColor(ui::RGB(235, 235, 235));
    picColorTMF.SetBackColor(64);
    picColorRM.SetBackColor(ui::RGB(235, 235, 235));
    picColorRMF.SetBackColor(64);
  };
  // Resets the font size and the column width along with the five report colours.
  cmdReset.Click = [this] {
    Picture5.SetBackColor(16777215);
    Picture6.SetBackColor(8388608);
    Picture7.SetBackColor(16711680);
    Picture8.SetBackColor(16777215);
    Picture9.SetBackColor(16777215);
    Text2.SetText("8");
    Text3.SetText("2500");
  };
  cmdSaveDef.Click = [this] { cmdSaveDef_Click(); };
  cmdExitFilter.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Command1.Click = [this] { routines::ShowRoutineHdrs(p_); };
  Command2.Click = [this] { core::Guard(p_, [&] { admin::ShowDefaultViews(p_); }); };
  Command11.Click = [this] { core::Guard(p_, [&] { approvals::ShowMailNotify(p_); }); };
  cmdVisSchedCfg.Click = [this] { calendar::ShowCalSchedConfig(p_); };
  Command5.Click = [this] { activity::ShowHealthConfig(p_); };
  Command12.Click = [this] { charts::ShowRoutineAnalyzerDefaults(p_); };
  cmdAttachPrint.Click = [this] { core::Guard(p_, [&] { workorders::ShowAttachDefaults(p_); }); };
  Load = [this] {
    // The title is placed before its logo is drawn, so that with large
    // fonts it is cut to end inside the banner instead of over the frame
    // below it.
    core::Guard(p_, [&] { Picture2.SetPicture(core::FadePicture(p_)); });
    admin::PlaceTitle(p_, *this, Picture4);
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture4); });
  };
  Activate = [this] { Form_Activate(); };
}

// Sets only the report fields. ShowDefaults calls it once before the window opens, and it is not
// part of Form_Activate, so these fields are not filled again when the window is activated later.
void frmDefaults::PresetReport() {
  const core::Settings& s = p_.Get<core::Settings>();
  Picture5.SetBackColor(ColorOf(s.OutBGColor));
  Picture6.SetBackColor(ColorOf(s.OutFGColor));
  Picture7.SetBackColor(ColorOf(s.OutBGColor2));
  Picture8.SetBackColor(ColorOf(s.OutFGColor2));
  Picture9.SetBackColor(ColorOf(s.RepBGColor));
  Text3.SetText(s.OutCellWidth);
  Text2.SetText(s.OutFontSize);
}

// Runs at every activation and puts the stored priority and manager colours, the four lists and
// the lock box back on screen. Code added here must expect to run more than once while the window
// is open.
void frmDefaults::Form_Activate() {
  const core::Settings& s = p_.Get<core::Settings>();
  core::Guard(p_, [&] {
    picColorEmergency.SetBackColor(ColorOf(s.ColorEmergency));
    picColorHigh.SetBackColor(ColorOf(s.ColorHigh));
    picColorNormal.SetBackColor(ColorOf(s.ColorNormal));
    picColorLow.SetBackColor(ColorOf(s.ColorLow));
    picColorTM.SetBackColor(ColorOf(s.ColorTaskMgr));
    picColorTMF.SetBackColor(ColorOf(s.ColorTaskMgrFont));
    picColorRM.SetBackColor(ColorOf(s.ColorRoutMgr));
    picColorRMF.SetBackColor(ColorOf(s.ColorRoutMgrFont));
  });
  // Each list is filled under its own guard, separate from the colours and from the other lists.
  core::Guard(p_, [&] { FillSorts(cboRoutineDef, kRoutineSorts, s.RoutMgrDefSort); });
  core::Guard(p_, [&] { FillSorts(cboTaskDef, kTaskSorts, s.TaskMgrSort); });
  core::Guard(p_, [&] { FillTexts(cboWOList, kOrders, s.QueueSort1); });
  core::Guard(p_, [&] { FillTexts(cboListType, kFormats, s.QueueSort2); });
  core::Guard(p_, [&] { admin::SetChecked(chkLockit, s.StatusLock == 1); });
}

// Serves all the CHANGE buttons. The swatch's background is the only place where the choice is
// kept until cmdSaveDef_Click reads it back with TextOf.
void frmDefaults::ChooseColor(ui::PictureBox& swatch) {
  core::Guard(p_, [&] {
    // Set before each use, because the dialog object keeps its last answer. Otherwise a cancelled
    // dialog could hand an earlier choice to another swatch.
    CommonDialog1.SetColor(kUnchosen);
    CommonDialog1.ShowColor();
    if (CommonDialog1.GetColor() != kUnchosen) swatch.SetBackColor(CommonDialog1.GetColor());
  });
}

// Gathers the values, writes them all with one call, and only then updates the settings in memory.
// If the write fails, the settings keep their old values.
void frmDefaults::cmdSaveDef_Click() {
  static constexpr core::Failure kSave{"PV223", "Update Failed", "Could not update database."};
  core::Settings& s = p_.Get<core::Settings>();
  // Three boxes packed into one number: 1 for administrators, 2 for regular and 4 for read-only
  // accounts. Administrators and read-only together give 5, which ShowDefaults takes apart again.
  const int16_t dash = (Check2.Value() == ui::vbChecked ? 1 : 0) +
                       (Check3.Value() == ui::vbChecked ? 2 : 0) +
                       (Check4.Value() == ui::vbChecked ? 4 : 0);
  // A black emergency colour is stored as the colour number 1.
  if (picColorEmergency.BackColor() == 0) picColorEmergency.SetBackColor(1);
  // Passing the current setting keeps it when the box shows no entry of the table. Both numbers
  // are worked out once, so the database and the settings receive the same ones.
  const int16_t routineSort = SortNumber(cboRoutineDef, kRoutineSorts, s.RoutMgrDefSort);
  const int16_t taskSort = SortNumber(cboTaskDef, kTaskSorts, s.TaskMgrSort);
  // Trimmed once, for both the database and the settings.
  const std::string fontSize = vb::Trim(Text2.Text()), cellWidth = vb::Trim(Text3.Text());
  // The keys are the names under which the values are stored, so renaming one would cut it off
  // from what was saved before.
  const std::vector<core::KeyValue> values = {
      {"DASHSTART", std::to_string(dash)},
      {"COLEMG", TextOf(picColorEmergency)},
      {"COLHIH", TextOf(picColorHigh)},
      {"COLNML", TextOf(picColorNormal)},
      {"COLLOW", TextOf(picColorLow)},
      {"COLTM", TextOf(picColorTM)},
      {"COLTMF", TextOf(picColorTMF)},
      {"COLRM", TextOf(picColorRM)},
      {"COLRMF", TextOf(picColorRMF)},
      {"TXLAB", admin::StoredFlag(chkLabor)},
      {"TXLOK", admin::StoredFlag(chkTaxLok)},
      {"TXPTS", admin::StoredFlag(chkParts)},
      {"TXMISC", admin::StoredFlag(chkMisc)},
      {"OUTFONT", fontSize},
      {"OUTCELLWIDTH", cellWidth},
      {"OUTBG", TextOf(Picture5)},
      {"OUTFG", TextOf(Picture6)},
      {"OUTBG2", TextOf(Picture7)},
      {"OUTFG2", TextOf(Picture8)},
      {"REPBG", TextOf(Picture9)},
      {"RMDEF", std::to_string(routineSort)},
      {"TMDEF", std::to_string(taskSort)},
      {"SFIL1", cboWOList.Text()},
      {"SFIL2", cboListType.Text()},
      {"STLOCK", admin::StoredFlag(chkLockit)},
  };
  // On failure the window stays open with the user's choices, and neither the log entry nor the
  // confirmation follows.
  if (!core::SaveKeys(p_, kSave, values)) return;

  // From here on the database holds the new values, and the settings are brought into line with
  // them.
  s.DashStart = dash;
  s.DefTaxLabor = chkLabor.Value() == ui::vbChecked ? 1 : 0;
  s.TaxLock = chkTaxLok.Value() == ui::vbChecked ? 1 : 0;
  s.DefTaxParts = chkParts.Value() == ui::vbChecked ? 1 : 0;
  s.DefTaxMisc = chkMisc.Value() == ui::vbChecked ? 1 : 0;
  s.OutFontSize = fontSize;
  s.OutCellWidth = cellWidth;
  s.OutBGColor = TextOf(Picture5);
  s.OutFGColor = TextOf(Picture6);
  s.OutBGColor2 = TextOf(Picture7);
  s.OutFGColor2 = TextOf(Picture8);
  s.RepBGColor = TextOf(Picture9);
  s.RoutMgrDefSort = routineSort;
  s.TaskMgrSort = taskSort;
  s.StatusLock = chkLockit.Value() == ui::vbChecked ? 1 : 0;
  s.QueueSort1 = cboWOList.Text();
  s.QueueSort2 = cboListType.Text();
  // The assignments above leave out the priority, task manager and routine manager colours. This
  // call follows the save, when their new values are already in the database.
  core::LoadColors(p_);
  // No control is read after this point. The window closes first, and the confirmation then
  // appears without it.
  core::Guard(p_, [&] { ui::Unload(*this); });
  core::WriteHostLog(p_, "Default settings updated.");
  admin::Confirm(p_, "Default settings updated successfully.");
}

namespace admin {

// Sets the report fields, the tax boxes and the dashboard boxes before the window opens. The
// colours and lists are left to Form_Activate.
void ShowDefaults(core::Program& p) {
  const core::Settings& s = p.Get<core::Settings>();
  frmDefaults& f = p.Form<frmDefaults>();
  f.PresetReport();
  admin::SetChecked(f.chkLabor, s.DefTaxLabor != 0);
  admin::SetChecked(f.chkParts, s.DefTaxParts != 0);
  admin::SetChecked(f.chkMisc, s.DefTaxMisc != 0);
  admin::SetChecked(f.chkTaxLok, s.TaxLock != 0);
  // Tests the bits that cmdSaveDef_Click packed. For 5, the first test finds 1 and the second
  // finds 0, so administrators are ticked and regular accounts are not.
  admin::SetChecked(f.Check2, s.DashStart & 1);
  admin::SetChecked(f.Check3, s.DashStart & 2);
  // For the values 0 to 7 that the save can produce, being 4 or more is the same as having the
  // third bit set.
  admin::SetChecked(f.Check4, s.DashStart >= 4);
  core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  // The modal Show returns only when the window has been closed, by a save or by the exit button.
  f.Show(ui::vbModal);
}

}  // namespace admin
