// The frequency window: design, opening from the task window, the type
// panels, the unit lookup, and OK's checks and writes.
#include "tasks/frmFreq.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "tasks/frmWOSetup.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Highlight paints every type panel kGrey first and then the chosen one kLightGreen; Design starts
// them all in kGrey, so no panel stands out until a type is chosen.
constexpr ui::Color kGrey = ui::RGB(224, 224, 224);
constexpr ui::Color kLightGreen = ui::RGB(220, 236, 160);

// The week list in order, week 1 first.
constexpr std::array<const char*, 4> kWeeks = {"First", "Second", "Third", "Fourth"};
// The weekday list shows Monday first; the stored numbers run Sunday 1 to
// Saturday 7, so entries are matched by name, never by place.
constexpr std::array<const char*, 7> kWeekdayList = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                     "Friday", "Saturday", "Sunday"};
// The place in this array plus one is the number stored in the task window's amount: Monday is 2
// here although the list shows it first. Command1_Click writes by this order and ShowFrequency
// reads by it, so reordering the array would change the meaning of amounts already stored.
constexpr std::array<const char*, 7> kWeekdayNumbers = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

using vb::Blank;

// The 1-based place of `name` in `names`; 0 when it is not there.
template <size_t N>
int NumberOf(const std::array<const char*, N>& names, const std::string& name) {
  // The match is exact, case included.
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i) + 1;
  return 0;
}

// A stored number 1 to n as the name it stands for; "" outside that range.
template <size_t N>
std::string NameOf(const std::array<const char*, N>& names, const std::string& number) {
  // Only digits get past this test, so a text such as "2x" gives "" and is not read as 2.
  const std::string t = vb::Trim(number);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return "";
  // The range is tested on the double before the cast, so a very long run of digits cannot become
  // a wild index. With kWeekdayNumbers, "2" gives place 1, "Monday"; "0" and "8" give "".
  const double n = vb::Val(t);
  return n >= 1 && n <= static_cast<double>(N) ? names[static_cast<size_t>(n) - 1] : "";
}

// The empty string counts as no digits, which lets SeasonDate pass its pieces to std::stoi without
// a conversion error.
bool AllDigits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A seasonal date as typed, month then day with a separator in the third
// place ("05/13", "05-13", "12.1"), as "MM/DD"; nullopt when it is not a
// day of the year 2000 (a leap year, so 02/29 passes). The month always
// comes first: the workstation's date order does not turn "13/05" into a
// date.
std::optional<std::string> SeasonDate(const std::string& typed) {
  const std::string text = vb::Trim(typed);
  // Two month digits, a separator and one or two day digits make four or five characters. "5/13"
  // has four as well, but its month piece is then "5/", which fails the digit test below.
  if (text.size() < 4 || text.size() > 5) return std::nullopt;
  const std::string month = text.substr(0, 2);
  // The character at index 2 is skipped without being looked at; SeparatorThird tests it in a row
  // of its own in Command1_Click.
  const std::string day = text.substr(3);
  if (!AllDigits(month) || !AllDigits(day)) return std::nullopt;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int m = std::stoi(month);
  const int dd = std::stoi(day);
  // The month is tested before kDays is read, because m - 1 is the index into it.
  if (m < 1 || m > 12 || dd < 1 || dd > kDays[m - 1]) return std::nullopt;
  // The month already has two digits, but the day may have one, so it is rebuilt from its number:
  // "05-1" and "05/01" both come out as "05/01". The check for equal start and end dates relies on
  // this single form.
  return month + "/" + (dd < 10 ? "0" : "") + std::to_string(dd);
}

// This reads the text as typed, untrimmed, while SeasonDate trims first; a date has to pass both.
bool SeparatorThird(const std::string& text) {
  const std::string third = vb::Mid(text, 3, 1);
  return third == "/" || third == "-" || third == ".";
}

}  // namespace

frmFreq::frmFreq(core::Program& p) : Form(p.Driver(), "frmFreq"), p_(p) {
  SetCaption("Task Frequency");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 7800, 8040);
  // Handlers are attached only after the design is done, so nothing set in Design reaches
  // Option_Click or Check1_Click.
  Design();
  BindHandlers();
}

// clang-format off
void frmFreq::Design() {
  d(Picture15).Border(0).At(0, 0, 7800, 960);
  d(Label1).In(Picture15).Caption("TASK FREQUENCY").Clear().Bold().Size(10).At(240, 360, 3600, 285);
  d(Picture7).In(Picture15).Border(0).At(5640, 60, 1920, 840);
  d(Picture1).In(Picture7).Border(0).At(0, 0, 1920, 840);

  d(Frame1).Caption(" Select Task Frequency ").At(120, 1080, 7440, 5940);
  struct TypeRow {
    ui::OptionButton& option;
    const char* caption;
    ui::PictureBox& panel;
  };
  // The rows stand in type order, 1 to 6. BindHandlers, ChosenType, Highlight and Option_Click
  // each repeat that order in arrays of their own, indexed by type minus one, so a change of order
  // has to be made in all of them.
  const TypeRow rows[] = {{Option1, "DAY FREQUENCY", Picture3},
                          {Option2, "FIXED MONTH FREQUENCY", Picture4},
                          {Option3, "YEAR FREQUENCY", Picture5},
                          {Option4, "METER READING", Picture6},
                          {Option5, "CASCADING (DEPENDENT FREQUENCY)", Picture10},
                          {Option6, "FIXED DAY FREQUENCY", Picture16}};
  int top = 300;
  for (const TypeRow& r : rows) {
    d(r.option).In(Frame1).Caption(r.caption).At(120, top, 4200, 285);
    d(r.panel).In(Frame1).Border(0).Back(kGrey).At(360, top + 300, 6900, 390);
    r.panel.SetEnabled(&r.panel == &Picture3);
    // Six rows of 720 from 300 put the last option at 3900 and its panel at 4200 to 4590, just
    // above the seasonal check box at 4680.
    top += 720;
  }
  auto words = [](ui::Label& l, ui::PictureBox& in, const char* text, int left, int width) {
    d(l).In(in).Caption(text).Clear().At(left, 75, width, 255);
  };
  // The four amounts: "Create work order ..." [box] "...".
  struct AmountRow {
    ui::PictureBox& panel;
    ui::Label& lead;
    const char* leadText;
    ui::TextBox& box;
    const char* tip;
    int length, width;
    ui::Label* trail;
    const char* trailText;
  };
  // The boxes do not follow their numbers: type 1 uses Text2 and type 2 uses Text1. Command1_Click
  // and ShowFrequency list the boxes in this same order.
  const AmountRow amounts[] = {
      {Picture3, Label2, "Create work order every", Text2, "Days value.", 3, 600, &Label3,
       "day(s)."},
      {Picture4, Label4, "Create work order on the", Text1, "Day of Month value.", 2, 600, &Label5,
       "of each month."},
      {Picture5, Label6, "Create work order every", Text3, "Years value.", 2, 600, &Label7,
       "year(s)."},
      {Picture6, Label8, "Create work order every", Text4, "Cycle value.", 10, 1200, nullptr, ""}};
  for (const AmountRow& a : amounts) {
    words(a.lead, a.panel, a.leadText, 60, 2000);
    d(a.box).In(a.panel).Align(ui::vbRightJustify).Tip(a.tip).At(2100, 30, a.width, 315);
    a.box.SetMaxLength(a.length);
    // The meter row has no trailing label; the unit list and its lookup button take that place.
    if (a.trail) words(*a.trail, a.panel, a.trailText, 2760, 1500);
  }
  d(Combo3).In(Picture6).Style(2).Tip("Unit of Measurement.").At(3360, 30, 2400, 315);
  d(Command3).In(Picture6).Caption("...").Tip("Click to display lookup window.")
      .At(5820, 30, 420, 315);
  words(Label9, Picture10, "Create work order when a work order is created by another routine.",
        60, 6700);
  words(Label10, Picture16, "Create work order every", 60, 2000);
  d(Combo1).In(Picture16).Style(2).At(2100, 30, 1200, 315);
  d(Combo2).In(Picture16).Style(2).At(3360, 30, 1500, 315);
  words(Label11, Picture16, "of each month.", 4920, 1500);

  d(Check1).In(Frame1).Caption("SEASONAL SUSPENSION")
      .Tip("Enable/Disable range to disable work order generation.").At(120, 4680, 4200, 285);
  // Both dates sit in this one panel, which Option_Click enables or disables as a whole.
  d(Picture14).In(Frame1).Border(0).Back(kGrey).At(360, 4980, 6900, 780);
  d(Label12).In(Picture14)
      .Caption("Suspend Work Order Generation for this task between the following dates:").Clear()
      .At(60, 45, 6780, 255);
  d(Text5).In(Picture14).Tip("Start date.").At(60, 360, 720, 315);
  Text5.SetMaxLength(5);
  d(Label13).In(Picture14).Caption("and").Clear().At(840, 405, 360, 255);
  d(Text6).In(Picture14).Tip("Ending date.").At(1260, 360, 720, 315);
  Text6.SetMaxLength(5);
  // A single ampersand in a caption marks an access key, so it is doubled to show as a character.
  d(Label14).In(Picture14).Caption("(Month && Day only-- format: MM/DD)").Clear()
      .At(2040, 405, 4000, 255);

  d(Command1).Caption("&OK").Tip("Click to save frequency settings.").At(5280, 7140, 1095, 375);
  d(Command2).Caption("&Close").Tip("Click to close frequency screen.").At(6465, 7140, 1095, 375);
}
// clang-format on

void frmFreq::BindHandlers() {
  Load = [this] { Form_Load(); };
  ui::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
  for (int type = 1; type <= 6; ++type)
    options[type - 1]->Click = [this, type] { Option_Click(type); };
  Check1.Click = [this] { Check1_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Combo3.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command3_Click();
  };
  for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6})
    core::SelectOnFocus(*box);
  for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) core::DigitKeys(*box);
  // The date boxes need a separator as well as digits, so they get this filter in place of
  // DigitKeys.
  for (ui::TextBox* box : {&Text5, &Text6}) {
    box->KeyPress = [](int& key) {
      if (key < core::kControlKeysBelow || (key >= '0' && key <= '9') || key == '/' || key == '-')
        return;
      // The key comes by reference; setting it to 0 drops the keystroke.
      key = 0;
    };
  }
}

void frmFreq::Form_Load() {
  core::Guard(p_, [&] { Picture15.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    // Twelve twips per pixel is a 120 dpi display (1440 / 12). The logo box is then placed 200
    // twips from the right edge: with the designed widths, 7800 - 200 - 1920 = 5680.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture7.Move(Width() - 200 - Picture7.Width(), 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

int frmFreq::ChosenType() const {
  const ui::OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
  for (int type = 1; type <= 6; ++type)
    if (options[type - 1]->Value()) return type;
  return 0;
}

void frmFreq::Highlight() {
  ui::PictureBox* panels[] = {&Picture3, &Picture4, &Picture5, &Picture6, &Picture10, &Picture16};
  core::Guard(p_, [&] {
    // All panels go back to grey first, so the previously chosen one need not be remembered.
    for (ui::PictureBox* panel : panels) panel->SetBackColor(kGrey);
  });
  core::Guard(p_, [&] {
    // With no option chosen ChosenType gives 0 and the step is skipped; it would otherwise index
    // before the array.
    if (const int type = ChosenType()) panels[type - 1]->SetBackColor(kLightGreen);
  });
  core::Guard(
      p_, [&] { Picture14.SetBackColor(Check1.Value() == ui::vbChecked ? kLightGreen : kGrey); });
}

// A cascading task has no seasonal window.
void frmFreq::Option_Click(int type) {
  ui::PictureBox* panels[] = {&Picture3, &Picture4, &Picture5, &Picture6, &Picture10, &Picture16};
  core::Guard(p_, [&] {
    for (int t = 1; t <= 6; ++t) panels[t - 1]->SetEnabled(t == type);
  });
  core::Guard(p_, [&] {
    const bool seasonal = type != 5;
    Picture14.SetEnabled(seasonal);
    Check1.SetEnabled(seasonal);
    // Command1_Click looks only at this tick, not at the type, to decide on the seasonal window.
    // Clearing it here makes a cascading task skip the date checks and store "0" with two blank
    // dates.
    if (!seasonal) Check1.SetValue(ui::vbUnchecked);
  });
  // This comes last because Highlight reads the tick that may just have been cleared.
  Highlight();
}

// Only the colour follows the tick. The dates stay in their boxes, so unticking and ticking again
// loses nothing until OK is pressed.
void frmFreq::Check1_Click() {
  Highlight();
}

void frmFreq::Command2_Click() {
  // Nothing has to be undone, since only Command1_Click writes to the task window.
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// The units are the equipment add-in's; the lookup window edits them and
// refills this list.
void frmFreq::Command3_Click() {
  p_.Get<core::Pickers>().LookupType = "UM";
  core::LookupIntoList(p_, Combo3, [this] { p_.Get<core::AdminLookupHooks>().showLookup(); });
}

void frmFreq::Command1_Click() {
  const int type = ChosenType();
  const bool seasonal = Check1.Value() == ui::vbChecked;
  auto zeroOrLess = [](const ui::TextBox& box) {
    return Blank(box.Text()) || vb::Val(box.Text()) <= 0;
  };
  // Both dates are parsed even without a seasonal window; the results count only in rows that also
  // test seasonal.
  const std::optional<std::string> start = SeasonDate(Text5.Text());
  const std::optional<std::string> end = SeasonDate(Text6.Text());
  struct Check {
    bool fails;
    const char* message;  // none for the two weekday lists
    const char* title;
    ui::Control& focus;
  };
  constexpr const char* kValue = "Invalid frequency value.";
  // Every condition is worked out as the table is built, and the order decides which failure is
  // reported: day 35 of the month passes the zero test and gets the date message. The equal dates
  // row must stay last, because two unreadable dates would also compare equal. A start later than
  // the end, such as 11/15 to 03/01, is accepted.
  const Check checks[] = {
      {type == 6 && Blank(Combo1.Text()), nullptr, nullptr, Combo1},
      {type == 6 && Blank(Combo2.Text()), nullptr, nullptr, Combo2},
      {type == 1 && zeroOrLess(Text2), kValue, "Invalid Value", Text2},
      {type == 2 && zeroOrLess(Text1), kValue, "Invalid Value", Text1},
      {type == 2 && vb::Val(Text1.Text()) > 31, "Invalid Date setting for frequency.",
       "Invalid Value", Text1},
      {type == 3 && zeroOrLess(Text3), kValue, "Invalid Value", Text3},
      {type == 4 && zeroOrLess(Text4), kValue, "Invalid Value", Text4},
      {type == 4 && Blank(Combo3.Text()), "Invalid Unit selection.", "Invalid Value", Combo3},
      {seasonal && Blank(Text5.Text()), "Invalid starting date.", "Invalid Date", Text5},
      {seasonal && Blank(Text6.Text()), "Invalid ending date.", "Invalid Date", Text6},
      {seasonal && !SeparatorThird(Text5.Text()), "Invalid starting date.", "Invalid Date", Text5},
      {seasonal && !SeparatorThird(Text6.Text()), "Invalid ending date.", "Invalid Date", Text6},
      {seasonal && !start, "Invalid starting date.", "Invalid Date", Text5},
      {seasonal && !end, "Invalid ending date.", "Invalid Date", Text6},
      // The same day however it was typed ("05/01", "05-1").
      {seasonal && start == end, "Invalid suspension range.", "Invalid Range", Text6},
  };
  for (const Check& c : checks) {
    if (!c.fails) continue;
    if (c.message) {
      core::Guard(p_,
                  [&] { p_.Driver().MsgBox(c.message, ui::vbOKOnly | ui::vbCritical, c.title); });
    }
    core::Guard(p_, [&] { c.focus.SetFocus(); });
    // The first failure ends the method with the window still open and the task window untouched.
    return;
  }

  // Without a task window nothing is written and the window just closes.
  frmWOSetup* w = taskWindow ? taskWindow : p_.IfLoaded<frmWOSetup>();
  if (w) {
    const ui::TextBox* amounts[] = {&Text2, &Text1, &Text3, &Text4};
    // This stays empty when no type is chosen, and the task window then keeps its type, amount and
    // unit.
    std::optional<std::array<std::string, 3>> values;
    if (type >= 1 && type <= 4) {
      // The unit goes along with all four amount types, not just meter tasks, and ShowFrequency
      // restores it for the same four.
      values = {std::to_string(type), amounts[type - 1]->Text(), Combo3.Text()};
    } else if (type == 5) {
      values = {"5", "0", ""};
    } else if (type == 6) {
      // The week and weekday share the amount box: "Second" and "Tuesday" are stored as "2|3",
      // which ShowFrequency splits again.
      values = {"6",
                std::to_string(NumberOf(kWeeks, Combo1.Text())) + "|" +
                    std::to_string(NumberOf(kWeekdayNumbers, Combo2.Text())),
                Combo3.Text()};
    }
    if (values) {
      core::Guard(p_, [&] { w->Text11.SetText((*values)[0]); });
      core::Guard(p_, [&] { w->Text12.SetText((*values)[1]); });
      core::Guard(p_, [&] { w->Text13.SetText((*values)[2]); });
    }
    core::Guard(p_, [&] { w->Text14.SetText(seasonal ? "1" : "0"); });
    // The date is dereferenced only when seasonal is set, and the checks above have then already
    // refused a missing one.
    core::Guard(p_, [&] { w->Text15.SetText(seasonal ? *start : ""); });
    core::Guard(p_, [&] { w->Text16.SetText(seasonal ? *end : ""); });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace tasks {

// The lists are filled before any value is put in, since a choice can only be found among existing
// entries, and the modal Show comes last because it holds this function until the window closes.
void ShowFrequency(core::Program& p, frmWOSetup& w) {
  frmFreq& f = p.Form<frmFreq>();
  f.taskWindow = &w;
  core::LoadUnits(p, &f.Combo3);
  core::Guard(p, [&] {
    // Clearing first keeps the entries from doubling if the lists are filled again.
    f.Combo1.Clear();
    for (const char* week : kWeeks) f.Combo1.AddItem(week);
    f.Combo2.Clear();
    for (const char* day : kWeekdayList) f.Combo2.AddItem(day);
  });

  const std::string type = w.Text11.Text();
  const std::string amount = w.Text12.Text();
  // Types 5 and 6 have no amount box and are handled after the loop.
  ui::OptionButton* options[] = {&f.Option1, &f.Option2, &f.Option3, &f.Option4};
  ui::TextBox* amounts[] = {&f.Text2, &f.Text1, &f.Text3, &f.Text4};
  for (int t = 1; t <= 4; ++t) {
    if (type != std::to_string(t)) continue;
    core::Guard(p, [&] { options[t - 1]->SetValue(true); });
    core::Guard(p, [&] { amounts[t - 1]->SetText(amount); });
    // A unit no longer in the list is still the task's.
    core::Guard(p, [&] {
      const std::string unit = w.Text13.Text();
      if (Blank(unit)) return;
      if (f.Combo3.FindExact(unit) < 0) f.Combo3.AddItem(unit);
      // The place is looked up again because it changes when the unit has just been added.
      f.Combo3.SetListIndex(f.Combo3.FindExact(unit));
    });
  }
  if (type == "5") core::Guard(p, [&] { f.Option5.SetValue(true); });
  if (type == "6") {
    core::Guard(p, [&] { f.Option6.SetValue(true); });
    // "2|3" selects "Second" and "Tuesday". A missing or unusable part gives "", its list is left
    // without a choice, and OK then stops at that list.
    const std::vector<std::string> parts = vb::Split(amount, "|");
    const std::string week = NameOf(kWeeks, parts.empty() ? "" : parts[0]);
    const std::string day = NameOf(kWeekdayNumbers, parts.size() > 1 ? parts[1] : "");
    if (!week.empty()) core::Guard(p, [&] { f.Combo1.SetText(week); });
    if (!day.empty()) core::Guard(p, [&] { f.Combo2.SetText(day); });
  }

  core::Guard(p,
              [&] { f.Check1.SetValue(w.Text14.Text() == "1" ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p, [&] { f.Text5.SetText(w.Text15.Text()); });
  core::Guard(p, [&] { f.Text6.SetText(w.Text16.Text()); });
  core::Guard(p, [&] { f.Command1.SetEnabled(w.Command1.Enabled()); });
  // The colours are set here from the final values, whether or not a handler ran while they were
  // filled in.
  f.Highlight();
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace tasks
