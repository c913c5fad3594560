// The display filter dialog: its design, its controls' handlers, the
// presetting from the filter state and Save.
#include "queue/frmFilter.h"

#include <optional>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "queue/filter_state.h"
#include "queue/frmSelClasses.h"
#include "queue/views.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr ui::Color kNavy = ui::RGB(29, 53, 87);
constexpr ui::Color kPanel = ui::RGB(236, 240, 245);

using vb::Blank;

// Any value other than vbChecked counts as off.
bool Checked(const ui::CheckBox& c) {
  return c.Value() == ui::vbChecked;
}

int CheckValue(bool on) {
  return on ? ui::vbChecked : ui::vbUnchecked;
}

// An item list entry's identifier: the text before its first ":", trimmed,
// in capitals (the whole entry without one).
std::string ItemKey(const std::string& entry) {
  const size_t colon = entry.find(':');
  // "P-10 : FEED PUMP" gives "P-10", and a typed "p-10" without a colon gives the same key.
  return vb::UCase(vb::Trim(colon == std::string::npos ? entry : entry.substr(0, colon)));
}

// For texts kept in the fixed "mm/dd/yyyy" form (Text3, Text4 and the stored due dates), where
// "03/04/2024" is March 4 whatever the workstation's order. Text that is not a date gives an empty
// optional, which callers must test before using the value.
std::optional<vb::Date> MonthFirstDate(const std::string& text) {
  return vb::ParseDate(vb::Trim(text), vb::DateOrder::MonthFirst);
}

}  // namespace

// Lays out the controls first and binds their handlers afterwards, so nothing set during the
// design reaches a handler. Values come later: the lists from LoadFilterLists, the choices from
// Preset.
frmFilter::frmFilter(core::Program& p) : Form(p.Driver(), "frmFilter"), p_(p) {
  SetCaption("Display Filter");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetBackColor(kPanel);
  Move(0, 0, 9120, 7440);
  // clang-format off
  d(Picture3).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 9120, 600);
  d(lblTitle).In(Picture3).Caption("DISPLAY FILTER").Clear().Bold().Size(11).Fore(kNavy)
      .At(120, 150, 4000, 300);
  d(Picture4).In(Picture3).Border(0).Back(ui::RGB(255, 255, 255)).At(8400, 60, 600, 480);
  // clang-format on
  DesignSections();
  DesignTaskTypes();
  // clang-format off
  d(cmdSaveFilter).Caption("&Save").Tip("Click to set filters.").At(4560, 6480, 1335, 420);
  d(Command1).Caption("C&lear").Tip("Click to deselect all filters.").At(6045, 6480, 1335, 420);
  d(cmdExitFilter).Caption("&Close").Tip("Close the filter menu.").At(7530, 6480, 1335, 420);
  // clang-format on
  cmdExitFilter.SetCancel(true);

  Load = [this] { Form_Load(); };
  chkFilterItem.Click = [this] { chkFilterItem_Click(); };
  chkFilterDate.Click = [this] { chkFilterDate_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Check3.Click = [this] { Check3_Click(); };
  Check4.Click = [this] { Check4_Click(); };
  Command29.Click = [this] { Command29_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  cmdTaskTypeMulti.Click = [this] { cmdTaskTypeMulti_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  cmdCloseMulti.Click = [this] { cmdCloseMulti_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  cmdOverClass.Click = [this] { cmdOverClass_Click(); };
  cmdSaveFilter.Click = [this] { cmdSaveFilter_Click(); };
  cmdExitFilter.Click = [this] { cmdExitFilter_Click(); };
  // F2 opens the picker of the field.
  Text1.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command29_Click();
  };
  Text2.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command3_Click();
  };
  cboTaskType.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) cmdTaskTypeMulti_Click();
  };
  // The chosen option's list shows.
  ui::OptionButton* options[] = {&Option1, &Option2, &Option3};
  ui::ComboBox* lists[] = {&cboEquipment, &cboInventory, &cboContact};
  // Options and lists are paired by position: Option2 goes with cboInventory. The order has to
  // match the 1, 2, 3 item types that Store writes.
  for (int i = 0; i < 3; ++i) {
    // Capturing lists by value copies the three pointers into the handler. The local array is gone
    // once the constructor returns, so a reference capture would dangle.
    options[i]->Click = [this, i, lists] {
      for (int k = 0; k < 3; ++k) core::Guard(p_, [&] { lists[k]->SetVisible(k == i); });
    };
  }
}

void frmFilter::DesignSections() {
  // One row per filter section. The rows are initialised by position, so the order of these
  // members matters; the width is the same for all and is set in the loop.
  struct Section {
    ui::PictureBox& panel;
    ui::CheckBox& check;
    const char* caption;
    int left, top, height;
  };
  // Two columns with gaps of 120 units. The left one spans 120 to 4440 and the right one starts at
  // 4560. Downwards, each panel starts 120 below the end of the one above: 720 + 1620 = 2340, and
  // picDue begins at 2460. Changing a height means moving the panels below it.
  const Section sections[] = {
      {picItem, chkFilterItem, "Filter listing by Item:", 120, 720, 1620},
      {picDue, chkFilterDate, "Filter listing by DUE date:", 120, 2460, 1320},
      {Picture5, Check1, "Only show items that have been assigned to me or my class(es).", 120,
       3900, 780},
      {picProject, chkPrjFilter, "Filter listing by Project:", 120, 4800, 840},
      {picCategories, Check2, "Filter listing by Custom Category:", 4560, 720, 2460},
      {picWOType, Check3, "Work Order Type:", 4560, 3300, 780},
      {picTaskType, Check4, "Filter listing by Task Type:", 4560, 4200, 840},
      {picPriority, chkPriorityFilter, "Filter listing by Priority:", 4560, 5160, 840},
  };
  for (const Section& s : sections) {
    d(s.panel).Border(1).Back(kPanel).At(s.left, s.top, 4320, s.height);
    d(s.check).In(s.panel).Caption(s.caption).Back(kPanel).At(120, 90, 3960, 255);
  }
  // clang-format off
  // Item.
  d(Option1).In(picItem).Caption("Equipment").Back(kPanel).At(360, 420, 1200, 255);
  d(Option2).In(picItem).Caption("Inventory").Back(kPanel).At(1620, 420, 1200, 255);
  d(Option3).In(picItem).Caption("Contact").Back(kPanel).At(2880, 420, 1200, 255);
  for (ui::ComboBox* c : {&cboEquipment, &cboInventory, &cboContact}) {
    d(*c).In(picItem).At(360, 780, 3780, 315);
    // The three lists share one position, so at most one may show. All start hidden, and the
    // option handlers bound in the constructor reveal the matching one.
    c->SetVisible(false);
  }
  d(Label7).In(picItem).Caption("(Does not include items within multi-item tasks.)").Clear()
      .Fore(ui::RGB(110, 110, 110)).At(360, 1200, 3780, 255);

  // Due date.
  d(lblBetween).In(picDue).Caption("Between:").Clear().At(360, 480, 800, 255);
  d(Text1).In(picDue).At(1200, 450, 1500, 315);
  d(Command29).In(picDue).Caption("...").Tip("Click to select new starting date.")
      .At(2760, 450, 375, 315);
  d(lblAnd).In(picDue).Caption("and").Clear().At(360, 900, 800, 255);
  d(Text2).In(picDue).At(1200, 870, 1500, 315);
  d(Command3).In(picDue).Caption("...").Tip("Click to select new ending date.")
      .At(2760, 870, 375, 315);
  // Text3 and Text4 are the companions of Text1 and Text2. The visible boxes show a date in the
  // host's format, the hidden ones hold it as "mm/dd/yyyy", and SaveChecks and Store read the date
  // from the hidden ones.
  d(Text3).In(picDue).Hidden();
  d(Text4).In(picDue).Hidden();
  // clang-format on
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&Text1, &Text2, &Command29, &Command3}) {
    // Matches the unchecked date box; chkFilterDate_Click switches all four together.
    c->SetEnabled(false);
  }
  // The dates come from the pickers, so the two boxes always match their
  // companions.
  Text1.SetLocked(true);
  Text2.SetLocked(true);

  // Only mine.
  Check1.SetHeight(480);
  Check1.SetWidth(3480);
  cmdOverClass.SetContainer(&Picture5);
  cmdOverClass.SetStyle(1);
  cmdOverClass.SetToolTipText("Change assigned user/class view.");
  cmdOverClass.Move(3720, 90, 480, 480);
  // The override only matters for the only-mine filter, so Check1_Click enables the button
  // together with that box.
  cmdOverClass.SetEnabled(false);

  d(cboProject).In(picProject).At(360, 420, 3780, 315);

  // Custom categories.
  ui::Label* labels[] = {&Label2, &Label3, &Label4, &Label5};
  ui::ComboBox* combos[] = {&Combo1, &Combo2, &Combo3, &Combo4};
  for (int i = 0; i < 4; ++i) {
    // A placeholder until LoadCategories puts in the header from tRoutineHdr or "(Disabled
    // Category)".
    const std::string caption = "Custom Category (" + std::to_string(i + 1) + "):";
    // Rows are 420 units apart, so the fourth label is at 450 + 3 * 420 = 1710. Labels sit 30
    // units lower than their combo boxes to line up with the text in them.
    d(*labels[i]).In(picCategories).Caption(caption).Clear().At(360, 450 + i * 420, 1680, 255);
    d(*combos[i]).In(picCategories).At(2100, 420 + i * 420, 2040, 315);
  }
  // clang-format off
  d(Label6).In(picCategories).Caption("(Set field to blank to skip category)").Clear()
      .Fore(ui::RGB(110, 110, 110)).At(360, 2130, 3780, 255);

  d(Option4).In(picWOType).Caption("Work Requests").Back(kPanel).At(360, 420, 1800, 255);
  d(Option5).In(picWOType).Caption("Scheduled Tasks").Back(kPanel).At(2160, 420, 1800, 255);
  // clang-format on
  Option4.SetEnabled(false);
  Option5.SetEnabled(false);

  d(cboPriority).In(picPriority).At(360, 420, 3780, 315);
}

void frmFilter::DesignTaskTypes() {
  // clang-format off
  d(cboTaskType).In(picTaskType).At(360, 420, 3300, 315);
  d(cmdTaskTypeMulti).In(picTaskType).Caption("...").Tip("Select multiple items.")
      .At(3720, 420, 420, 315);
  cmdTaskTypeMulti.SetEnabled(false);

  // Takes the area of the whole right column: it starts at 720 like the category panel and ends at
  // 720 + 5280 = 6000, where the priority panel ends too (5160 + 840).
  d(picLargeList).Border(1).Back(ui::RGB(255, 255, 255)).Hidden().At(4560, 720, 4320, 5280);
  d(lblLargeList).In(picLargeList).Caption("MULTIPLE SELECTION LISTING").Clear().Bold()
      .Fore(kNavy).At(120, 90, 4000, 255);
  d(lstTaskTypeList).In(picLargeList).At(120, 420, 4060, 4200);
  d(Command4).In(picLargeList).Caption("Accept").Tip("Accept selection.").At(120, 4740, 960, 375);
  d(Command7).In(picLargeList).Caption("Select All").Tip("Select all items.")
      .At(1140, 4740, 960, 375);
  d(Command2).In(picLargeList).Caption("Deselect All").Tip("Deselect all items.")
      .At(2160, 4740, 960, 375);
  d(cmdCloseMulti).In(picLargeList).Caption("Close").At(3180, 4740, 960, 375);
  // clang-format on
  lstTaskTypeList.SetMultiSelect(1);
}

// Does the part of the setup that depends on the program's pictures and the user's rights. The
// filter values are not read here but in Preset.
void frmFilter::Form_Load() {
  core::Program& p = p_;
  const ui::Picture fade = core::FadePicture(p);
  for (ui::PictureBox* panel : {&picItem, &picDue, &Picture5, &picProject, &picCategories,
                                &picWOType, &picTaskType, &picPriority}) {
    core::Guard(p, [&] { panel->SetPicture(fade); });
  }
  for (ui::ComboBox* c : {&cboEquipment, &cboInventory, &cboContact}) {
    core::Guard(p, [&] { c->SetDropHeight(330); });
    core::Guard(p, [&] { core::SetDropWidth(*c, 440); });
  }
  // Starts as false, so the override button shows only when one of the two rights checks has
  // answered yes.
  bool allowed = false;
  core::Guard(p, [&] { allowed = core::IsAdministrator(p) || core::IsOverrideUser(p); });
  core::Guard(p, [&] { cmdOverClass.SetVisible(allowed); });
  ShowOverridePicture();
  // The title panel is the dialog's whole header band, title and logo in
  // it, so it stays at the top with large fonts too: moved down and right
  // it would cut the title at the left and the logo at the bottom.
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture4); });
}

// Reads the flag afresh at each call and keeps nothing, so it has to be called again after every
// change of FilterOverOn, as Check1_Click and cmdOverClass_Click do.
void frmFilter::ShowOverridePicture() {
  const bool on = p_.Get<queue::FilterState>().FilterOverOn;
  core::Guard(p_, [&] {
    cmdOverClass.SetPicture(
        core::ProgramPicture(p_, on ? core::kPicOverrideOn : core::kPicOverrideOff));
  });
}

void frmFilter::chkFilterItem_Click() {
  // A checked item filter needs a kind: with no option chosen, neither SaveChecks nor Store would
  // find a matching branch. Equipment is the default, and a choice already made is kept.
  if (!Option1.Value() && !Option2.Value() && !Option3.Value()) {
    core::Guard(p_, [&] { Option1.SetValue(true); });
  }
}

void frmFilter::chkFilterDate_Click() {
  const bool on = Checked(chkFilterDate);
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&Text1, &Text2, &Command29, &Command3}) {
    core::Guard(p_, [&] { c->SetEnabled(on); });
  }
}

void frmFilter::Check1_Click() {
  if (Checked(Check1)) {
    core::Guard(p_, [&] { cmdOverClass.SetEnabled(true); });
    return;
  }
  core::Guard(p_, [&] { cmdOverClass.SetEnabled(false); });
  // Unchecking only-mine ends the override at once, saved or not.
  queue::FilterState& f = p_.Get<queue::FilterState>();
  // All four override fields go together, so no user, contractor or class is left behind for the
  // next time the override is switched on. The picture is refreshed after the flag, because it is
  // drawn from it.
  f.FilterOverOn = false;
  f.FilterAssignTo.clear();
  f.FilterContractors.clear();
  f.FilterClasses.clear();
  ShowOverridePicture();
}

void frmFilter::Check3_Click() {
  const bool on = Checked(Check3);
  core::Guard(p_, [&] { Option4.SetEnabled(on); });
  core::Guard(p_, [&] { Option5.SetEnabled(on); });
}

void frmFilter::Check4_Click() {
  core::Guard(p_, [&] { cmdTaskTypeMulti.SetEnabled(Checked(Check4)); });
}

// Serves both ends of the range: shown and hidden are the pair being picked, the other two the
// opposite end, and code is the failure reported when the calendar cannot be used. Cancelling, or
// an answer that is not a date, leaves all four boxes as they were.
void frmFilter::PickDate(ui::TextBox& shown, ui::TextBox& hidden, ui::TextBox& otherShown,
                         ui::TextBox& otherHidden, const char* code) {
  core::Program& p = p_;
  const std::string& dateFmt = p.Flags.DateFmt;
  core::Retry(p, core::CalendarFailure(code), [&] {
    // The hidden box is read because its order is fixed; the visible one is in the host's format
    // and could swap day and month. With no date yet, the calendar starts on today.
    const std::optional<vb::Date> current = MonthFirstDate(hidden.Text());
    const std::string start = vb::Format(vb::Variant(current.value_or(vb::Today())), dateFmt);
    const std::string answer = vb::Trim(core::OpenHostCalendar(p, start, true));
    if (answer.empty()) return;  // cancelled
    // The calendar answers in the workstation's date order.
    const std::optional<vb::Date> picked =
        vb::ParseDate(answer, p.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst);
    if (!picked) return;
    const std::string display = vb::Format(vb::Variant(*picked), dateFmt);
    // With a DateFmt of "dd/mm/yyyy", March 4, 2024 shows as "04/03/2024" and is stored as
    // "03/04/2024". Both boxes must be set together, or the user would see one date and save
    // another.
    const std::string stored = vb::Format(vb::Variant(*picked), "mm/dd/yyyy");
    shown.SetText(display);
    hidden.SetText(stored);
    // The first pick fills both ends, giving a range of one day that is valid at once. An end that
    // already has a date is left alone, even if the range is now reversed; SaveChecks catches
    // that.
    if (Blank(otherShown.Text())) {
      otherShown.SetText(display);
      otherHidden.SetText(stored);
    }
  });
}

void frmFilter::Command29_Click() {
  PickDate(Text1, Text3, Text2, Text4, "PV221");
}

void frmFilter::Command3_Click() {
  // The pairs are swapped against Command29_Click, so picking the ending date first fills in the
  // starting date.
  PickDate(Text2, Text4, Text1, Text3, "PV222");
}

void frmFilter::cmdTaskTypeMulti_Click() {
  // Marks the types accepted earlier. The comparison is exact, which works because Command4_Click
  // stored the texts of this same list.
  const std::vector<std::string>& chosen = p_.Get<queue::FilterState>().FilterTaskTypes;
  for (int i = 0; i < lstTaskTypeList.ListCount(); ++i) {
    bool on = false;
    for (const std::string& t : chosen) on = on || lstTaskTypeList.List(i) == t;
    core::Guard(p_, [&] { lstTaskTypeList.SetSelected(i, on); });
  }
  core::Guard(p_, [&] { lstTaskTypeList.SetListIndex(0); });
  core::Guard(p_, [&] { picLargeList.SetVisible(true); });
  // The Cancel role moves to the list's own Close button, so Esc closes the list and not the whole
  // dialog. cmdCloseMulti_Click moves it back.
  core::Guard(p_, [&] { cmdExitFilter.SetCancel(false); });
  core::Guard(p_, [&] { cmdCloseMulti.SetCancel(true); });
  core::Guard(p_, [&] { lstTaskTypeList.SetFocus(); });
}

// Changes only the marks in the list. FilterTaskTypes follows when the user presses Accept, so
// closing the list instead drops the change.
void frmFilter::SelectAllTaskTypes(bool on) {
  // The list hides while it changes.
  core::Guard(p_, [&] { lstTaskTypeList.SetVisible(false); });
  for (int i = 0; i < lstTaskTypeList.ListCount(); ++i) {
    core::Guard(p_, [&] { lstTaskTypeList.SetSelected(i, on); });
  }
  core::Guard(p_, [&] { lstTaskTypeList.SetVisible(true); });
  core::Guard(p_, [&] { lstTaskTypeList.SetListIndex(0); });
}

void frmFilter::Command7_Click() {
  SelectAllTaskTypes(true);
}

void frmFilter::Command2_Click() {
  SelectAllTaskTypes(false);
}

void frmFilter::Command4_Click() {
  if (picLargeList.Visible()) {
    // A reference into the filter state: the accepted types are stored here and not by Store.
    // SaveChecks reads them from there to decide whether a task type has been chosen.
    std::vector<std::string>& chosen = p_.Get<queue::FilterState>().FilterTaskTypes;
    chosen.clear();
    for (int i = 0; i < lstTaskTypeList.ListCount(); ++i) {
      if (lstTaskTypeList.Selected(i)) chosen.push_back(lstTaskTypeList.List(i));
    }
    // One type and several exclude each other. While several are chosen the combo box is disabled
    // and blank; a text left in it would make Store clear the several types.
    core::Guard(p_, [&] { cboTaskType.SetEnabled(chosen.empty()); });
    if (!chosen.empty()) core::Guard(p_, [&] { cboTaskType.SetText(""); });
  }
  // Accept closes the list the same way as Close, which also gives the Cancel role back to the
  // dialog.
  cmdCloseMulti_Click();
}

// Undoes the visibility and Cancel changes of cmdTaskTypeMulti_Click and leaves the marks and the
// filter state alone.
void frmFilter::cmdCloseMulti_Click() {
  core::Guard(p_, [&] { picLargeList.SetVisible(false); });
  core::Guard(p_, [&] { cmdCloseMulti.SetCancel(false); });
  core::Guard(p_, [&] { cmdExitFilter.SetCancel(true); });
}

// Unchecks the sections but leaves their texts and options in place. Most of the filter state
// changes only when the user saves; the several task types are the exception and are emptied here
// directly.
void frmFilter::Command1_Click() {
  for (ui::CheckBox* c : {&chkFilterItem, &chkFilterDate, &chkPrjFilter, &chkPriorityFilter,
                          &Check4, &Check3, &Check2}) {
    core::Guard(p_, [&] { c->SetValue(ui::vbUnchecked); });
  }
  p_.Get<queue::FilterState>().FilterTaskTypes.clear();
  // Preset disables this panel for users who may not see the work of others, and for them
  // only-mine has to stay as it is.
  if (Picture5.Enabled()) core::Guard(p_, [&] { Check1.SetValue(ui::vbUnchecked); });
  core::Guard(p_, [&] { cmdOverClass.SetEnabled(false); });
}

void frmFilter::cmdOverClass_Click() {
  core::Guard(p_, [&] { p_.Form<frmSelClasses>().Show(ui::vbModal, *this); });
  // The selection dialog is modal, so this line runs after it has closed and the picture shows
  // what was decided there.
  ShowOverridePicture();
}

void frmFilter::cmdExitFilter_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// Copies the filter state into the controls and is the counterpart of Store: a field added to one
// needs its line in the other. It expects the lists to be filled already.
void frmFilter::Preset() {
  core::Program& p = p_;
  const queue::FilterState& f = p.Get<queue::FilterState>();
  const core::Settings& s = p.Get<core::Settings>();
  // Each assignment gets a Guard of its own, so they are guarded one by one and not as a single
  // block.
  auto step = [&](auto&& fn) { core::Guard(p, fn); };
  step([&] { Check1.SetValue(CheckValue(s.FilterMine == 1)); });
  step([&] { chkPrjFilter.SetValue(CheckValue(f.FilterProjOn == 1)); });
  step([&] { cboProject.SetText(f.FilterProject); });
  if (f.FilterItemType == "1") {
    // The option is set before the check box. In the other order chkFilterItem_Click could find no
    // option chosen and pick equipment, whatever the stored type is.
    step([&] { Option1.SetValue(true); });
    step([&] { chkFilterItem.SetValue(ui::vbChecked); });
    // Only the identifier is stored, so the entry is rebuilt in the "P-10 : FEED PUMP" form of the
    // list. ItemKey gets the same identifier back if the user saves without changes.
    step([&] { cboEquipment.SetText(f.FilterItem + " : " + core::GetEquipDesc(p, f.FilterItem)); });
  } else if (f.FilterItemType == "2") {
    step([&] { Option2.SetValue(true); });
    step([&] { chkFilterItem.SetValue(ui::vbChecked); });
    step([&] { cboInventory.SetText(f.FilterItem + " : " + core::GetItemDesc(p, f.FilterItem)); });
  } else if (f.FilterItemType == "3") {
    step([&] { Option3.SetValue(true); });
    step([&] { chkFilterItem.SetValue(ui::vbChecked); });
    // Contact entries have no description part; the name alone is the entry.
    step([&] { cboContact.SetText(f.FilterItem); });
  }
  // The visible boxes in the host's format, the companions as stored.
  if (f.FilterDueOn == 1) {
    step([&] { chkFilterDate.SetValue(ui::vbChecked); });
    const std::optional<vb::Date> from = MonthFirstDate(f.FilterDueFrom);
    const std::optional<vb::Date> to = MonthFirstDate(f.FilterDueTo);
    // A stored date that cannot be read shows as a blank box, which SaveChecks refuses as not set.
    auto shown = [&](std::optional<vb::Date> d) {
      return d ? vb::Format(vb::Variant(*d), p.Flags.DateFmt) : std::string();
    };
    step([&] { Text1.SetText(shown(from)); });
    step([&] { Text2.SetText(shown(to)); });
    step([&] { Text3.SetText(f.FilterDueFrom); });
    step([&] { Text4.SetText(f.FilterDueTo); });
  } else {
    step([&] { chkFilterDate.SetValue(ui::vbUnchecked); });
    // The hidden companions are emptied with the visible boxes, so no earlier date can be saved
    // behind a blank field.
    for (ui::TextBox* t : {&Text1, &Text2, &Text3, &Text4}) step([&] { t->SetText(""); });
  }
  // Users who are not administrators need the kBoxViewOthersWork option to change only-mine.
  // Disabling the panel is also what keeps Command1_Click from unchecking it.
  const bool mayChoose =
      core::IsAdministrator(p) || p.Get<core::OptionStore>().IsChecked(core::kBoxViewOthersWork);
  step([&] { Picture5.SetEnabled(mayChoose); });
  step([&] { Check2.SetValue(CheckValue(f.FilterCatOn == 1)); });
  const std::string* cats[] = {&f.FilterCat1, &f.FilterCat2, &f.FilterCat3, &f.FilterCat4};
  ui::ComboBox* combos[] = {&Combo1, &Combo2, &Combo3, &Combo4};
  for (int i = 0; i < 4; ++i) step([&] { combos[i]->SetText(*cats[i]); });
  if (f.FilterWOType == 1 || f.FilterWOType == 2) {
    step([&] { Check3.SetValue(ui::vbChecked); });
    // Both operands are controls of the same type, so the expression names the control itself and
    // SetValue acts on the chosen option.
    step([&] { (f.FilterWOType == 1 ? Option4 : Option5).SetValue(true); });
  }
  step([&] { Check4.SetValue(CheckValue(f.FilterTaskTypeOn == 1)); });
  // Blank when several types are in force; those appear only in the multiple-selection list.
  step([&] { cboTaskType.SetText(f.FilterTaskType); });
  step([&] { chkPriorityFilter.SetValue(CheckValue(f.FilterPriorityOn == 1)); });
  step([&] { cboPriority.SetText(f.FilterPriority); });
}

// Checks the sections in a fixed order and stops at the first one refused, so the user sees one
// message at a time. It changes nothing in the filter state. Store relies on it having returned
// true.
bool frmFilter::SaveChecks() {
  // Shows the message, moves the focus to the control that needs attention and returns false, so
  // that each check can return its result directly.
  auto refuse = [&](const char* text, const char* title, ui::Control& focus) {
    core::Guard(p_, [&] { p_.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, title); });
    core::Guard(p_, [&] { focus.SetFocus(); });
    return false;
  };
  if (Checked(chkFilterItem)) {
    if (Option1.Value() && Blank(cboEquipment.Text())) {
      return refuse("Equipment selection has not been made.", "Missing Item", cboEquipment);
    }
    if (Option2.Value() && Blank(cboInventory.Text())) {
      return refuse("Inventory selection has not been made.", "Missing Item", cboInventory);
    }
    if (Option3.Value() && Blank(cboContact.Text())) {
      return refuse("Contact selection has not been made.", "Missing Item", cboContact);
    }
  }
  if (Checked(chkPrjFilter) && Blank(cboProject.Text())) {
    return refuse("Project selection has not been made.", "Missing Item", cboProject);
  }
  // A blank combo box is accepted when several types have been chosen, since Command4_Click blanks
  // it in that case.
  if (Checked(Check4) && Blank(cboTaskType.Text()) &&
      p_.Get<queue::FilterState>().FilterTaskTypes.empty()) {
    return refuse("Task Type selection has not been made.", "Missing Item", cboTaskType);
  }
  if (Checked(chkPriorityFilter) && Blank(cboPriority.Text())) {
    return refuse("Priority selection has not been made.", "Missing Item", cboPriority);
  }
  if (Checked(chkFilterDate)) {
    // A box whose date cannot be read has not been set either.
    const std::optional<vb::Date> from = MonthFirstDate(Text3.Text());
    const std::optional<vb::Date> to = MonthFirstDate(Text4.Text());
    if (Blank(Text1.Text()) || !from) {
      return refuse("Starting date has not been set.", "Invalid Date", Text1);
    }
    if (Blank(Text2.Text()) || !to) {
      return refuse("Ending date has not been set.", "Invalid Date", Text2);
    }
    // Equal dates pass: 03/04/2024 to 03/04/2024 is a range of one day, while 03/04/2024 to
    // 03/03/2024 is refused.
    if (*from > *to) {
      return refuse("Ending date must equal or exceed starting date.", "Invalid Range", Text2);
    }
  }
  return true;
}

// Writes the whole dialog into FilterState and the only-mine setting. It must run only after
// SaveChecks has returned true and while the controls still exist.
void frmFilter::Store() {
  queue::FilterState& f = p_.Get<queue::FilterState>();
  // Item.
  if (!Checked(chkFilterItem)) {
    // Type and item are emptied together, because an empty type is what means "no item filter".
    f.FilterItemType.clear();
    f.FilterItem.clear();
  } else if (Option1.Value()) {
    f.FilterItemType = "1";
    f.FilterItem = ItemKey(cboEquipment.Text());
  } else if (Option2.Value()) {
    f.FilterItemType = "2";
    f.FilterItem = ItemKey(cboInventory.Text());
  } else if (Option3.Value()) {
    f.FilterItemType = "3";
    // Stored whole and not through ItemKey, which would cut a company name at a colon.
    f.FilterItem = cboContact.Text();
  }
  f.FilterProjOn = Checked(chkPrjFilter) ? 1 : 0;
  // The project text is kept even with the check box off, so Preset offers it again next time; the
  // priority further down is emptied instead.
  f.FilterProject = vb::UCase(vb::Trim(cboProject.Text()));
  // Task type: one type typed or picked wins over several.
  if (!Checked(Check4)) {
    // The several types are not cleared with the filter; cmdTaskTypeMulti_Click marks them again
    // when the list is next opened.
    f.FilterTaskTypeOn = 0;
    f.FilterTaskType.clear();
  } else {
    f.FilterTaskTypeOn = 1;
    f.FilterTaskType = vb::Trim(cboTaskType.Text());
    // The blank test matters: when several types are in use the combo box is blank, and clearing
    // without it would lose them.
    if (!f.FilterTaskType.empty()) f.FilterTaskTypes.clear();
  }
  f.FilterPriorityOn = Checked(chkPriorityFilter) ? 1 : 0;
  f.FilterPriority = Checked(chkPriorityFilter) ? vb::Trim(cboPriority.Text()) : std::string();
  // Only mine.
  const bool mine = Checked(Check1);
  p_.Get<core::Settings>().FilterMine = mine ? 1 : 0;
  core::Guard(p_, [&] { cmdOverClass.SetEnabled(mine); });
  // Due date, always stored month first.
  const bool dated = Checked(chkFilterDate);
  f.FilterDueOn = dated ? 1 : 0;
  // The optionals are used without a test here and for the ending date. That holds because
  // SaveChecks refuses a checked date filter whose hidden dates cannot be read. An unchecked
  // filter stores empty texts, which is what the queue fill tests.
  f.FilterDueFrom =
      dated ? vb::Format(vb::Variant(*MonthFirstDate(Text3.Text())), "mm/dd/yyyy") : std::string();
  f.FilterDueTo =
      dated ? vb::Format(vb::Variant(*MonthFirstDate(Text4.Text())), "mm/dd/yyyy") : std::string();
  // Custom categories.
  f.FilterCatOn = Checked(Check2) ? 1 : 0;
  // The four values are stored whether or not Check2 is checked, so unchecking the box does not
  // lose them. Capitals and trimming make them independent of how they were typed.
  f.FilterCat1 = vb::UCase(vb::Trim(Combo1.Text()));
  f.FilterCat2 = vb::UCase(vb::Trim(Combo2.Text()));
  f.FilterCat3 = vb::UCase(vb::Trim(Combo3.Text()));
  f.FilterCat4 = vb::UCase(vb::Trim(Combo4.Text()));
  // Work-order type.
  f.FilterWOType = !Checked(Check3) ? 0 : Option4.Value() ? 1 : Option5.Value() ? 2 : 0;
  // ResetAllFilters makes the same call with false, since it leaves no due-date range.
  queue::ShowQuickButtons(p_, dated);
}

void frmFilter::cmdSaveFilter_Click() {
  // Every section is checked before any is stored, so a refusal leaves the
  // filter as it was.
  if (!SaveChecks()) return;
  // Has to come before the unload, because it reads the controls.
  Store();
  core::Guard(p_, [&] { ui::Unload(*this); });
  // Lets the dialog disappear from the screen before the refill starts.
  core::Guard(p_, [&] { p_.Driver().DoEvents(); });
  // Comes last, so that the queue is read with the filter state and only-mine setting that Store
  // has just written.
  queue::RefillFromFirstRow(p_);
}
