// The history edit window: its design, tabs, key filters, links and zooms,
// and the load, checks and save of the order it edits.
#include "history/frmEditHistory.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/hours_minutes.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/routine_links.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "history/frmEditTaskDesc.h"
#include "history/frmSelWO.h"
#include "history/history_edit.h"
#include "history/viewer_details.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "jet/error.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "workorders/max_hooks.h"

namespace {

using ui::kWhite;
// The background of boxes that are locked because activity logging keeps their values.
constexpr ui::Color kGrey = ui::RGB(224, 224, 224);
using ui::kBlue;
// The width a tab's light (16 pixels at 96 dpi) takes at the tab's left.
constexpr int kTabLight = 240;

void CaptionAt(ui::Label& l, ui::Control& in, const char* text, int left, int top, int width) {
  d(l).In(in).Caption(text).Clear().At(left, top, width, 255);
}

// Puts a value into a list: the entry that holds it, else the value added
// as an entry of its own, so a stored value no longer in its table still
// shows and saves back unchanged.
void PutValue(ui::ComboBox& list, const std::string& value) {
  // A stored priority "OLD" that is no longer in the table is not found, gets its own entry and is
  // selected. NewIndex gives the place of the entry just added, which in a sorted list need not be
  // the last.
  int i = list.FindExact(value);
  if (i < 0) {
    list.AddItem(value);
    i = list.NewIndex();
  }
  list.SetListIndex(i);
}

std::string EditHistoryMinutes(const ui::TextBox& hours, const ui::TextBox& minutes) {
  // The reverse of ShowMinutes: hours "1" and minutes "30" become "90", the form in which the
  // columns hold times. Blank boxes count as 0.
  const double total = vb::Val(hours.Text()) * 60 + vb::Val(minutes.Text());
  return vb::CStr(vb::Variant(total));
}

// The fields of the save in the user's words.
constexpr core::EditField kHistoryFields[] = {
    {"EstTime", "Estimated Time"},
    {"CmpMin", "Time Worked"},
    {"Downtime", "Downtime"},
    {"TaskDesc", "Description"},
    {"AuditTrail", "Activity Log History"},
    {"WorkInst", "Work Instructions"},
    {"SafetyInst", "Safety Instructions"},
    {"ReqExt", "Phone / Ext."},
    {"Project", "Project"},
    {"Priority", "Priority"},
    {"TaskType", "Task Type"},
    {"ReqBy", "Requested By"},
    {"FailCode", "Failure Mode"},
    {"RCFACode", "Root Cause"},
    {"CloseType", "Closed or Skipped"},
};

// PerComp depends on the estimate and the time worked, so the save recomputes it when one of these
// is written. Downtime has no part in it.
bool WritesTimes(const core::FieldValues& write) {
  return std::any_of(write.begin(), write.end(),
                     [](const auto& c) { return c.first == "EstTime" || c.first == "CmpMin"; });
}

// The completion of the times as they are after the write.
std::string PerComp(const core::FieldValues& write, const core::StoredRow& row) {
  // A time missing from the write is taken from the stored row, so changing one of the two still
  // gives the right ratio. Worked 90 against an estimate of 120 gives "75"; an estimate of 0 gives
  // "0" instead of dividing by it.
  const double estimate = vb::Val(core::TextAfterWrite(write, row, "EstTime"));
  const double worked = vb::Val(core::TextAfterWrite(write, row, "CmpMin"));
  return estimate == 0 ? "0"
                       : vb::CStr(vb::Variant(vb::CLng(vb::Variant(worked / estimate * 100))));
}

// The fields as the save writes them from what the window shows; the
// texts with grave accents for apostrophes, as the save puts them in the
// boxes first.
core::FieldValues EditedValues(frmEditHistory& f) {
  // Codes and names are stored trimmed and in capitals, so a blank list entry such as " " is saved
  // as an empty text.
  auto upper = [](const std::string& s) { return vb::UCase(vb::Trim(s)); };
  auto text = [](const ui::TextBox& t) { return vb::Trim(vb::Replace(t.Text(), "'", "`")); };
  // The names must match the columns of WOC and the entries of kHistoryFields. Both RecordShown
  // and SaveHistoryEdit take their values from here, which is what makes the two comparable: a
  // conversion added in one place alone would make untouched fields look edited.
  return {
      {"EstTime", EditHistoryMinutes(f.Text15, f.Text16)},
      {"CmpMin", EditHistoryMinutes(f.Text4, f.Text5)},
      {"Downtime", EditHistoryMinutes(f.Text11, f.Text10)},
      {"TaskDesc", vb::Trim(f.Label22.Caption())},
      {"AuditTrail", text(f.Text6)},
      {"WorkInst", text(f.Text9)},
      {"SafetyInst", text(f.Text12)},
      {"ReqExt", upper(f.Text13.Text())},
      {"Project", upper(f.Combo3.Text())},
      {"Priority", upper(f.Combo2.Text())},
      {"TaskType", upper(f.Combo1.Text())},
      {"ReqBy", upper(f.Combo11.Text())},
      {"FailCode", upper(f.Combo4.Text())},
      {"RCFACode", upper(f.Combo10.Text())},
      {"CloseType", std::string(f.Option2.Value() ? "1" : "0")},
  };
}

// Records in the loaded row what the save would write from the window as
// it stands (of `only` those columns, when given): a field the user leaves
// as it is keeps its stored value.
void RecordShown(core::Program& p, frmEditHistory& f,
                 std::initializer_list<std::string_view> only = {}) {
  core::Guard(p, [&] {
    // The stored text can differ from what the window would write, for example in capitals or
    // spaces. Recording the window's own form keeps such a difference from counting as an edit by
    // the user.
    f.loaded.ShowAs(EditedValues(f), only);
    // The times show in whole minutes: a stored time that reads otherwise
    // cannot show.
    for (const char* time : {"EstTime", "CmpMin", "Downtime"}) f.loaded.CannotShow(time);
  });
}

// Splits a stored total over the two boxes: 90 minutes show as 1 and 30. EditHistoryMinutes joins
// them again on saving.
void ShowMinutes(const std::string& stored, ui::TextBox& hours, ui::TextBox& minutes) {
  const core::HoursMinutes t = core::SplitStoredMinutes(stored);
  hours.SetText(std::to_string(t.hours));
  minutes.SetText(std::to_string(t.minutes));
}

using vb::Blank;

}  // namespace

// clang-format off
frmEditHistory::frmEditHistory(core::Program& p) : Form(p.Driver(), "frmEditHistory"), p_(p) {
  SetCaption("Edit Work Order from History");
  SetBorderStyle(ui::vbFixedSingle);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  // The form sees keys before the focused control does, which lets Form_KeyDown catch Alt+K from
  // within a text box.
  SetKeyPreview(true);
  Move(0, 0, 9480, 8460);
  d(Picture9).Border(0).At(0, 0, 9480, 3240);
  d(Picture4).In(Picture9).Border(0).At(7800, 120, 1455, 735);
  d(Picture3).In(Picture4).Border(0).At(0, 0, 1455, 735);
  CaptionAt(Label8, Picture9, "Work Order #", 120, 120, 1300);
  d(lblWO).In(Picture9).Clear().Bold().At(1500, 120, 1500, 255);
  CaptionAt(Label23, Picture9, "Description:", 120, 450, 1300);
  d(Label22).In(Picture9).Clear().Bold().At(1500, 450, 5700, 255);
  // The pencil is see-through on the header's fading white.
  d(picTitleEdit).In(Picture9).Border(0).Back(kWhite).Tip("Edit the description.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("edit"))).At(7245, 405, 330, 330);
  CaptionAt(Label7, Picture9, "Date Generated:", 120, 840, 1300);
  d(Label6).In(Picture9).Clear().Bold().At(1500, 840, 1800, 255);
  CaptionAt(Label49, Picture9, "Date Closed:", 3480, 840, 1300);
  d(Label50).In(Picture9).Clear().Bold().At(4860, 840, 1800, 255);
  CaptionAt(Label56, Picture9, "Date Due:", 120, 1170, 1300);
  d(Label57).In(Picture9).Clear().Bold().At(1500, 1170, 1800, 255);
  CaptionAt(Label59, Picture9, "Schedule Date:", 3480, 1170, 1300);
  d(Label58).In(Picture9).Clear().Bold().At(4860, 1170, 1800, 255);
  CaptionAt(Label10, Picture9, "Routine #", 120, 1500, 1300);
  d(Label16).In(Picture9).Clear().Bold().Fore(kBlue).At(1500, 1500, 1800, 255);
  CaptionAt(Label11, Picture9, "Task #", 3480, 1500, 1300);
  d(Label24).In(Picture9).Clear().Bold().Fore(kBlue).At(4860, 1500, 1800, 255);
  CaptionAt(Label12, Picture9, "Type:", 120, 1830, 1300);
  d(Label17).In(Picture9).Clear().Bold().At(1500, 1830, 1800, 255);
  CaptionAt(Label13, Picture9, "Item:", 120, 2160, 1300);
  d(Label26).In(Picture9).Clear().Bold().Fore(kBlue).At(1500, 2160, 5700, 255);

  // These arrays are parallel, and the panels stand in the same order here, in the click loop
  // below and in ShowTab. A tab that is added or moved must change in all of them, and Form_Load
  // lists the tabs and captions once more.
  ui::PictureBox* tabs[] = {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30};
  ui::Label* tabCaptions[] = {&Label53, &Label52, &Label51, &Label45, &Label25};
  const char* tabTexts[] = {"Work Instructions", "Activity Log History", "Safety Instructions",
                            "Details", "Times"};
  // A tab's light stands at its left; the caption takes the rest of it.
  for (int i = 0; i < 5; ++i) {
    // The tabs stand 1810 twips apart and are 1790 wide, which leaves a gap of 20. The fifth runs
    // from 7440 to 9230, inside the window's 9480.
    d(*tabs[i]).Border(0).At(200 + i * 1810, 3280, 1790, 375);
    d(*tabCaptions[i]).In(*tabs[i]).Caption(tabTexts[i]).Clear().Bold().Align(ui::vbCenter)
        .At(kTabLight, 60, 1790 - kTabLight, 255);
  }
  // These two hidden boxes just hold the lit and unlit tab pictures. ShowTab copies from them, so
  // the pictures need not be fetched again on a tab change.
  d(picLight).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicTabLight))
      .At(0, 0, 10, 10);
  d(picNoLight).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicTabNoLight))
      .At(0, 0, 10, 10);
  // The panels lie on the same rectangle and start hidden; ShowTab brings one of them forward.
  for (ui::PictureBox* panel : {&Picture10, &Picture11, &Picture12, &Picture13, &Picture14})
    d(*panel).Border(1).Hidden().At(200, 3700, 9000, 3700);
  CaptionAt(Label41, Picture10, "Work Instructions:", 120, 90, 3000);
  CaptionAt(Label39, Picture11, "Activity Log History:", 120, 90, 3000);
  CaptionAt(Label40, Picture12, "Safety Instructions:", 120, 90, 3000);
  for (auto [box, panel] : {std::pair{&Text9, &Picture10}, std::pair{&Text6, &Picture11},
                            std::pair{&Text12, &Picture12}}) {
    d(*box).In(*panel).At(120, 390, 8700, 3150);
    box->SetMultiLine(true);
    box->SetScrollBars(ui::vbVertical);
  }
  // Narrowed to make room for the history button: the box now ends at 120 + 8200 = 8320, and the
  // button starts at 8400.
  Text6.SetWidth(8200);
  d(picAuditHist).In(Picture11).Border(0).Tip("View activity log history. (Alt+K)")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("history"))).At(8400, 390, 480, 480);

  CaptionAt(Label30, Picture13, "Requested By:", 120, 150, 1600);
  // Requested By takes free text, which is why it gets a key filter and a length limit below. The
  // lists with Style(2) accept a choice from their entries and no typing, so a stored value must
  // first be an entry before it can show.
  d(Combo11).In(Picture13).At(1800, 120, 3000, 315);
  CaptionAt(Label31, Picture13, "Phone / Ext.:", 120, 570, 1600);
  d(Text13).In(Picture13).At(1800, 540, 3000, 315);
  CaptionAt(Label32, Picture13, "Task Type:", 120, 990, 1600);
  d(Combo1).In(Picture13).Style(2).At(1800, 960, 3000, 315);
  CaptionAt(Label33, Picture13, "Priority:", 120, 1410, 1600);
  d(Combo2).In(Picture13).Style(2).At(1800, 1380, 3000, 315);
  CaptionAt(Label34, Picture13, "Project:", 120, 1830, 1600);
  d(Combo3).In(Picture13).Style(2).At(1800, 1800, 3000, 315);
  CaptionAt(Label35, Picture13, "Failure Mode:", 120, 2250, 1600);
  d(Combo4).In(Picture13).Style(2).At(1800, 2220, 3000, 315);
  d(Command11).In(Picture13).Caption("...").Tip("Failure mode lookup. (F2)").At(4860, 2220, 375, 315);
  CaptionAt(Label42, Picture13, "Root Cause:", 120, 2670, 1600);
  d(Combo10).In(Picture13).Style(2).At(1800, 2640, 3000, 315);
  d(Command1).In(Picture13).Caption("...").Tip("Root cause lookup. (F2)").At(4860, 2640, 375, 315);

  // Both option buttons sit in Picture14, so choosing one clears the other. EditedValues can
  // therefore read Option2 alone.
  d(Option1).In(Picture14).Caption("Closed").At(240, 150, 1500, 255);
  d(Option2).In(Picture14).Caption("Skipped").At(1920, 150, 1500, 255);
  CaptionAt(Label36, Picture14, "Estimated Time to Complete:", 240, 660, 2800);
  d(Text15).In(Picture14).At(3120, 630, 700, 315);
  d(Text16).In(Picture14).At(3900, 630, 700, 315);
  CaptionAt(Label37, Picture14, "Cumulative Time Worked:", 240, 1080, 2800);
  d(Text4).In(Picture14).At(3120, 1050, 700, 315);
  d(Text5).In(Picture14).At(3900, 1050, 700, 315);
  CaptionAt(Label38, Picture14, "Cumulative Downtime:", 240, 1500, 2800);
  d(Text11).In(Picture14).At(3120, 1470, 700, 315);
  d(Text10).In(Picture14).At(3900, 1470, 700, 315);

  d(Command21).Caption("&Save").Tip("Save changes.").At(6840, 7560, 1140, 375);
  d(cmdExit).Caption("E&xit").Tip("Exit without saving.").At(8060, 7560, 1140, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  KeyDown = [this](int& key, int shift) { Form_KeyDown(key, shift); };
  for (int i = 0; i < 5; ++i) {
    ui::PictureBox* panels[] = {&Picture10, &Picture11, &Picture12, &Picture13, &Picture14};
    // The pointer is copied out of the array because the click handlers outlive this loop;
    // capturing the array by reference would leave them with a dead one.
    ui::PictureBox* panel = panels[i];
    tabs[i]->Click = [this, panel] { ShowTab(*panel); };
    tabCaptions[i]->Click = [this, panel] { ShowTab(*panel); };
  }
  Command21.Click = [this] { Command21_Click(); };
  cmdExit.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  picAuditHist.Click = [this] { picAuditHist_Click(); };
  picTitleEdit.Click = [this] { picTitleEdit_Click(); };
  Label16.Click = [this] { Label16_Click(); };
  Label24.Click = [this] { Label24_Click(); };
  Label26.Click = [this] { Label26_Click(); };

  // Code lookups: the buttons and F2 in their lists.
  auto failLookup = [this] {
    core::LookupIntoList(p_, Combo4,
                         [this] { p_.Get<core::AdminLookupHooks>().showLookup2("FAIL"); });
  };
  auto causeLookup = [this] {
    core::LookupIntoList(p_, Combo10,
                         [this] { p_.Get<core::AdminLookupHooks>().showLookup2("CAUSE"); });
  };
  // The button and F2 share one lambda, so the two ways into a lookup stay the same.
  Command11.Click = failLookup;
  Command1.Click = causeLookup;
  Combo4.KeyDown = [failLookup](int& key, int) {
    if (key == ui::vbKeyF2) failLookup();
  };
  Combo10.KeyDown = [causeLookup](int& key, int) {
    if (key == ui::vbKeyF2) causeLookup();
  };

  // Each caption zooms the text it heads.
  const std::pair<ui::Label*, std::function<std::string()>> zooms[] = {
      {&Label8, [this] { return lblWO.Caption(); }},
      {&Label7, [this] { return Label6.Caption(); }},
      {&Label49, [this] { return Label50.Caption(); }},
      {&Label10, [this] { return Label16.Caption(); }},
      {&Label11, [this] { return Label24.Caption(); }},
      {&Label12, [this] { return Label17.Caption(); }},
      {&Label13, [this] { return Label26.Caption(); }},
      {&Label23, [this] { return Label22.Caption(); }},
      {&Label41, [this] { return Text9.Text(); }},
      {&Label39, [this] { return Text6.Text(); }},
      {&Label40, [this] { return Text12.Text(); }},
      {&Label42, [this] { return Combo10.Text(); }},
  };
  for (const auto& [caption, text] : zooms) {
    // The function is copied into the handler, since the zooms array is gone once the constructor
    // ends. The text itself is fetched at the click, so the zoom shows what the window holds then.
    auto get = text;
    caption->Click = [this, get] { Zoom(get()); };
  }

  // Key filters.
  auto noQuoteOrBar = [](int& key) {
    if (key == '\'' || key == '|') key = 0;
  };
  Combo11.KeyPress = [this, noQuoteOrBar](int& key) {
    noQuoteOrBar(key);
    // Enter moves on to the phone box; setting the key to 0 keeps the Enter from being handled by
    // the list as well.
    if (key == 13) {
      key = 0;
      core::Guard(p_, [&] { Text13.SetFocus(); });
      return;
    }
    // The limit of 50 holds for printable characters. Control keys such as Backspace (8) lie below
    // 32 and still work in a full box.
    if (key >= 32 && Combo11.Text().size() >= 50) key = 0;
  };
  Text13.KeyPress = [this, noQuoteOrBar](int& key) {
    noQuoteOrBar(key);
    if (key == 13) {
      key = 0;
      core::Guard(p_, [&] { Text15.SetFocus(); });
    }
  };
  for (ui::TextBox* hours : {&Text15, &Text4, &Text11}) {
    hours->KeyPress = [](int& key) {
      // Digits pass, and so do codes below 10, among them Backspace (8) and Tab (9). A minus sign,
      // a decimal point or Enter is dropped.
      if (!(key >= '0' && key <= '9') && key >= 10) key = 0;
    };
  }
  for (ui::TextBox* minutes : {&Text16, &Text5, &Text10}) {
    minutes->KeyPress = [minutes](int& key) {
      if (!(key >= '0' && key <= '9') && key >= 10) key = 0;
      // A further digit after a value above 5 would make 60 or more. After "5" a 9 may follow,
      // giving 59; after "6" no digit is taken.
      if (key >= '0' && key <= '9' && vb::Val(minutes->Text()) > 5) key = 0;
    };
  }
  for (ui::TextBox* free : {&Text9, &Text12, &Text6}) {
    free->KeyPress = [](int& key) {
      if (key == '|') key = 0;
    };
  }
  for (ui::TextBox* t : {&Text4, &Text5, &Text10, &Text11, &Text13, &Text15, &Text16}) {
    // Selecting the text on entry lets the user overwrite the old value without deleting it first.
    t->GotFocus = [t] {
      t->SetSelStart(0);
      t->SetSelLength(vb::Len(vb::Trim(t->Text())));
    };
  }
}

void frmEditHistory::Form_Load() {
  core::Guard(p_, [&] {
    // The header shares the main window's background when that window is loaded, and otherwise
    // loads the picture itself.
    if (frmMain* m = p_.IfLoaded<frmMain>()) {
      Picture9.SetPicture(m->picFade.GetPicture());
    } else {
      Picture9.SetPicture(core::ProgramPicture(p_, core::kPicFade));
    }
  });
  // With large fonts, and on any screen the program draws at more than 96
  // dpi itself (at 144 dpi a tab's caption is wider still), the tabs take
  // smaller captions side by side.
  core::Guard(p_, [&] {
    // 1440 twips to the inch at 96 dpi make 15 twips per pixel, so at normal size nothing moves.
    // At 144 dpi the value is 10 and the layout below applies.
    if (p_.Driver().TwipsPerPixelX() >= 15) return;
    ui::PictureBox* tabs[] = {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30};
    ui::Label* captions[] = {&Label53, &Label52, &Label51, &Label45, &Label25};
    int left = 200;
    for (int i = 0; i < 5; ++i) {
      captions[i]->SetFontSize(7);
      tabs[i]->Move(left, 3280);
      // The next tab starts where this one really ends, whatever width it has at this resolution.
      left += tabs[i]->Width();
    }
    Picture4.Move(Width() - Picture4.Width() - 200, 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  core::Guard(p_, [&] {
    for (ui::ComboBox* c : {&Combo2, &Combo1, &Combo3, &Combo11}) {
      c->SetDropHeight(330);
      core::SetDropWidth(*c, 300);
    }
  });
  // The panels start hidden, so one has to be chosen here or the window would open without any.
  ShowTab(Picture10);
}

void frmEditHistory::ShowTab(ui::PictureBox& panel) {
  ui::PictureBox* panels[] = {&Picture10, &Picture11, &Picture12, &Picture13, &Picture14};
  ui::PictureBox* tabs[] = {&Picture27, &Picture26, &Picture28, &Picture29, &Picture30};
  core::Guard(p_, [&] {
    for (int i = 0; i < 5; ++i) {
      // Panels are compared by address, so the argument must be one of the five listed; any other
      // would hide them all and leave the tabs unlit.
      const bool on = panels[i] == &panel;
      panels[i]->SetVisible(on);
      tabs[i]->SetPicture(on ? picLight.GetPicture() : picNoLight.GetPicture());
    }
  });
}

void frmEditHistory::Form_KeyDown(int& keyCode, int shift) {
  // Alt+K works under the same setting that makes picAuditHist visible in ShowHistoryEdit, so the
  // key does not open what the button does not offer.
  if (keyCode == 'K' && (shift & ui::vbAltMask) && p_.Get<core::Settings>().IndLogging) {
    // Clearing the key code keeps the focused control from acting on the same key.
    keyCode = 0;
    picAuditHist_Click();
  }
}

void frmEditHistory::Zoom(const std::string& text) {
  frmDataZoom& z = p_.Form<frmDataZoom>();
  core::Guard(p_, [&] { z.Text1.SetText(text); });
  core::Guard(p_, [&] { z.Show(ui::vbModal, *this); });
}

// The checks run in a fixed order, and the first one that fails shows its message, puts the cursor
// in the box concerned and ends the save. Nothing is written before SaveHistoryEdit is reached.
void frmEditHistory::Command21_Click() {
  auto refuse = [this](const char* text, ui::TextBox& focus) {
    core::Guard(p_,
                [&] { p_.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, "Invalid Value"); });
    // The box is on the Times tab, which comes to the front for it.
    if (auto* panel = dynamic_cast<ui::PictureBox*>(focus.Container())) ShowTab(*panel);
    core::Guard(p_, [&] { focus.SetFocus(); });
  };
  // A negative hours or minutes box; the minutes box when both are.
  auto negative = [](ui::TextBox& hours, ui::TextBox& minutes) -> ui::TextBox* {
    // Minutes are tested first, so with both boxes negative the user is sent to the minutes.
    if (vb::Val(minutes.Text()) < 0) return &minutes;
    if (vb::Val(hours.Text()) < 0) return &hours;
    return nullptr;
  };
  if (ui::TextBox* box = negative(Text4, Text5))
    return refuse("Invalid value-- must be >= 0", *box);
  // 59 passes and 60 is refused: a full hour belongs in the hours box.
  if (vb::Val(Text5.Text()) > 59)
    return refuse("Worked MINUTES cannot exceed 59. Please adjust value.", Text5);
  if (ui::TextBox* box = negative(Text11, Text10))
    return refuse("Invalid value-- must be >= 0.", *box);
  if (ui::TextBox* box = negative(Text15, Text16))
    return refuse("Invalid value-- must be >= 0.", *box);
  history::SaveHistoryEdit(p_);
}

// Shows the order's log entries when there are some, then reads the log text and the times again.
// The window shown in between may have changed them in the database, and the editor would
// otherwise go on with old figures.
void frmEditHistory::picAuditHist_Click() {
  const std::string n = vb::Trim(lblWO.Caption());
  long rows = 0;
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQWoc);
    // A count is enough to decide whether there is anything to show. The order number is bound as
    // a parameter, not built into the statement.
    jet::Recordset rs = db.OpenRecordset("Select Count(*) from cAudit where WONum = ?", {n});
    rows = static_cast<long>(vb::Val(core::FieldText(rs.Value(0))));
  });
  if (rows == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("No activity logs exist.", ui::vbOKOnly | ui::vbInformation, "No Records");
    });
    return;
  }
  core::Guard(p_, [&] { p_.Get<history::ViewerHooks>().showClosedActivityHistory(n); });
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQWoc);
    jet::Recordset rs = db.OpenRecordset(
        "Select AuditTrail, EstTime, cmpMin, Downtime from WOC where WONum = ?", {n});
    // If the order is gone by now, the boxes keep what they show.
    if (rs.Eof()) return;
    // Read again, these are the row the window's values come from.
    for (const char* shown : {"AuditTrail", "CmpMin", "Downtime"}) loaded.Set(shown, rs[shown]);
    // The boxes follow the row just read, in step with the columns set in loaded above. Updating
    // one without the other would make the save take the difference for an edit by the user.
    Text6.SetText(vb::Trim(core::FieldText(rs.Value("AuditTrail"))));
    ShowMinutes(core::FieldText(rs.Value("cmpMin")), Text4, Text5);
    ShowMinutes(core::FieldText(rs.Value("Downtime")), Text11, Text10);
  });
  // Limited to the columns just read again. Recording the whole window here would take unsaved
  // edits in other fields as their loaded values, and the save would then skip them as unchanged.
  RecordShown(p_, *this, {"AuditTrail", "CmpMin", "Downtime"});
}

void frmEditHistory::picTitleEdit_Click() {
  history::EditTaskDesc(p_, vb::Trim(Label22.Caption()));
}

namespace {

bool LinkAllowed(core::Program& p, const std::string& number) {
  const std::string n = vb::Trim(number);
  // An empty caption, "---" and "N/A" stand for no number, so there is nothing to open.
  if (n.empty() || n == "---" || n == "N/A") return false;
  // With the option unchecked the links work for everyone; with it checked they work for
  // administrators alone.
  return !p.Get<core::OptionStore>().IsChecked(core::kBoxNoTaskLinks) || core::IsAdministrator(p);
}

}  // namespace

void frmEditHistory::Label16_Click() {
  if (!LinkAllowed(p_, Label16.Caption())) return;
  core::Guard(p_, [&] {
    p_.Get<core::RoutineOpenerHooks>().openRoutine(vb::UCase(vb::Trim(Label16.Caption())),
                                                   core::RoutineCaller::HistoryEditor);
  });
}

void frmEditHistory::Label24_Click() {
  if (!LinkAllowed(p_, Label24.Caption())) return;
  core::Guard(p_, [&] {
    p_.Get<workorders::MaxHooks>().showTask(vb::UCase(vb::Trim(Label24.Caption())), false);
  });
}

void frmEditHistory::Label26_Click() {
  if (vb::Trim(Label26.Caption()) == "---") return;
  // The item's type in Label17 decides which details window opens. A type other than the three
  // below opens none.
  const std::string type = vb::UCase(vb::Trim(Label17.Caption()));
  core::Guard(p_, [&] {
    if (type == "INVENTORY") core::ShowInvDetails(p_);
    if (type == "CONTACT") core::ShowContactDetails(p_);
    if (type == "EQUIPMENT") core::ShowEquipDetails(p_);
  });
}

namespace history {

void ShowHistoryEdit(core::Program& p) {
  frmEditHistory* f = nullptr;
  core::Guard(p, [&] { f = &p.Form<frmEditHistory>(); });
  // If the form could not be created there is nothing to set up or load.
  if (!f) return;
  const bool logged = p.Get<core::Settings>().IndLogging;
  core::Guard(p, [&] {
    f->picAuditHist.SetVisible(logged);
    // With activity logging on, time worked, downtime and the log text are locked, and the two
    // times are greyed. The estimate in Text15 and Text16 stays open to editing either way.
    for (ui::TextBox* t : {&f->Text4, &f->Text5, &f->Text10, &f->Text11}) {
      t->SetLocked(logged);
      t->SetBackColor(logged ? kGrey : kWhite);
    }
    f->Text6.SetLocked(logged);
  });
  // The locks have to be set first, because LoadHistoryEdit ends by showing the window modally and
  // returns after it closes.
  LoadHistoryEdit(p);
}

void LoadHistoryEdit(core::Program& p) {
  static constexpr core::Failure kFail{"PV275", "Retrieval Error",
                                       "Could not retrieve data from database."};
  frmSelWO* viewer = p.IfLoaded<frmSelWO>();
  // The order is the one selected in the viewer. Without a viewer the number is empty and the load
  // ends here, so the code below can rely on the viewer pointer.
  const std::string n = viewer ? vb::Trim(viewer->Label16.Caption()) : "";
  if (n.empty()) return;
  frmEditHistory& f = p.Form<frmEditHistory>();
  auto pointer = [&](int shape) { core::Guard(p, [&] { viewer->SetMousePointer(shape); }); };
  pointer(ui::vbHourglass);
  // A missing row is not a read failure: Retry can succeed while found turns false, and the two
  // cases are answered separately below.
  bool found = true;
  std::string taskType, priority, project, reqBy, failCode, rcfaCode;
  const bool read = core::Retry(p, kFail, [&] {
    f.lblWO.SetCaption(n);
    jet::Database db = p.OpenData(core::kQWoc);
    jet::Recordset rs = db.OpenRecordset("Select * from WOC where WONum = ?", {n});
    if (rs.Eof()) {
      found = false;
      return;
    }
    // The row as it was at loading is kept with the form. SaveHistoryEdit compares it with the row
    // at saving time to notice changes made elsewhere.
    f.loaded = core::StoredRow::Of(rs);
    auto v = [&](const char* column) { return core::FieldText(rs.Value(column)); };
    auto t = [&](const char* column) { return vb::Trim(v(column)); };
    f.Label22.SetCaption(t("TaskDesc"));
    // A date that is empty or no date shows as stored: the row can still
    // be corrected.
    f.Label6.SetCaption(ShownStoredDate(p, v("WOGenDate")));
    f.Label50.SetCaption(ShownStoredDate(p, v("CloseDate")));
    f.Label57.SetCaption(ShownStoredDate(p, v("DueOn")));
    f.Label58.SetCaption(ShownStoredDate(p, v("ScheduleDate")));
    f.Label16.SetCaption(t("RoutNum"));
    f.Label24.SetCaption(t("TaskNum"));
    f.Label17.SetCaption(t("RoutType"));
    f.Label26.SetCaption(ItemWithDescription(p, v("RoutType"), v("RoutItem")));
    // Any value other than 0 counts as skipped; an empty one reads as 0 and so as closed.
    const bool skipped = vb::Val(v("CloseType")) != 0;
    f.Option2.SetValue(skipped);
    f.Option1.SetValue(!skipped);
    f.Text9.SetText(t("WorkInst"));
    f.Text12.SetText(t("SafetyInst"));
    f.Text6.SetText(t("AuditTrail"));
    f.Text13.SetText(v("ReqExt"));
    ShowMinutes(v("EstTime"), f.Text15, f.Text16);
    ShowMinutes(v("CmpMin"), f.Text4, f.Text5);
    ShowMinutes(v("Downtime"), f.Text11, f.Text10);
    // The values for the lists are held back, because the lists are filled further down and
    // filling them would lose a selection made now.
    taskType = v("TaskType");
    priority = v("Priority");
    project = v("Project");
    reqBy = v("ReqBy");
    failCode = v("FailCode");
    rcfaCode = v("RCFACode");
  });
  if (!read) {
    pointer(ui::vbDefault);
    return;
  }
  if (!found) {
    pointer(ui::vbDefault);
    core::Guard(p, [&] {
      p.Driver().MsgBox("Could not retrieve information for this work order.",
                        ui::vbOKOnly | ui::vbCritical, "Missing / Invalid Data");
    });
    // The form was already created for the load, so it is removed again instead of staying loaded
    // with no order in it.
    core::Guard(p, [&] { ui::Unload(f); });
    return;
  }
  // Each list is filled and then given its stored value under a guard of its own, so trouble with
  // one table does not hold up the other lists.
  core::Guard(p, [&] {
    core::LoadHistTaskTypes(p, &f.Combo1);
    PutValue(f.Combo1, taskType);
  });
  core::Guard(p, [&] {
    core::LoadPriorities(p, {.history = &f.Combo2});
    PutValue(f.Combo2, priority);
  });
  core::Guard(p, [&] {
    core::LoadProjects(p, {&f.Combo3});
    // An empty entry lets the user take an order off its project. The list takes no typing, so
    // there would be no other way to clear it.
    f.Combo3.AddItem("");
    PutValue(f.Combo3, project);
  });
  core::Guard(p, [&] {
    LoadHistRequesters(p);
    PutValue(f.Combo11, reqBy);
  });
  core::Guard(p, [&] {
    LoadHistFailCodes(p);
    PutValue(f.Combo4, failCode);
  });
  core::Guard(p, [&] {
    LoadHistRootCauses(p);
    PutValue(f.Combo10, rcfaCode);
  });
  // This must follow the filling of the lists, since EditedValues reads them, and come before the
  // window shows, while nothing has been edited yet.
  RecordShown(p, f);
  // The pointer is reset before the modal Show, which returns only after the editor closes; the
  // viewer would keep the hourglass until then.
  pointer(ui::vbDefault);
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

void SaveHistoryEdit(core::Program& p) {
  static constexpr core::Failure kFail{"PV277", "Update Failed",
                                       "Could not update work order information."};
  frmEditHistory& f = p.Form<frmEditHistory>();
  // An order of type PROJECT needs a project name. The type is compared trimmed and in capitals,
  // so " Project" counts too.
  if (vb::UCase(vb::Trim(f.Combo1.Text())) == "PROJECT" && Blank(f.Combo3.Text())) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("You must select a PROJECT NAME since your task type is set to PROJECT.",
                        ui::vbOKOnly | ui::vbCritical, "Missing Field");
    });
    // Combo3 is on the Details panel, which must be visible before the list can take the focus.
    f.ShowTab(f.Picture13);
    core::Guard(p, [&] { f.Combo3.SetFocus(); });
    return;
  }
  // The replacement is made in the boxes themselves, so if the save stops the user sees the text
  // as it would be stored.
  for (ui::TextBox* t : {&f.Text6, &f.Text9, &f.Text12})
    t->SetText(vb::Replace(t->Text(), "'", "`"));
  const std::string n = vb::Trim(f.lblWO.Caption());
  const core::FieldValues values = EditedValues(f);
  enum class Outcome { Saved, Missing, Changed } outcome = Outcome::Saved;
  std::vector<std::string> clashes;
  // One transaction, with every value bound: the row is written whole or not
  // at all, and a name such as O'NEIL is stored as typed.
  const bool saved = core::Retry(p, kFail, [&] {
    jet::Database db = p.OpenData(core::kQWoc);
    // The transaction starts before the row is read, so the comparison and the write belong
    // together.
    db.BeginTrans();
    core::StoredRow current;
    {
      // The inner block ends the recordset's life before the rollback or the write that follows.
      jet::Recordset rs = db.OpenRecordset("Select * from WOC where WONum = ?", {n});
      if (!rs.Eof()) current = core::StoredRow::Of(rs);
    }
    // An empty row means the order no longer exists in the history.
    if (current.Empty()) {
      db.Rollback();
      outcome = Outcome::Missing;
      return;
    }
    // Three versions meet here: the row as loaded, the row as it is now, and the values in the
    // window. The result holds the fields to write and those that clash with a change made
    // elsewhere.
    core::RowChanges changes = core::CompareWithLoaded(f.loaded, current, values, kHistoryFields);
    clashes = changes.clashes;
    // One clash stops the whole save. The other fields are not written either, so the order does
    // not end up half updated.
    if (!clashes.empty()) {
      db.Rollback();
      outcome = Outcome::Changed;
      return;
    }
    // Set again inside the block, so a repeated run does not keep the outcome of an earlier one.
    outcome = Outcome::Saved;
    core::FieldValues write = std::move(changes.write);
    // The percentage is worked out from the new values and, where a time is not written, from the
    // current row. A new estimate of 120 with a stored 90 worked writes 75.
    if (WritesTimes(write)) write.emplace_back("PerComp", PerComp(write, current));
    core::WriteFields(db, "WOC", write, "WONum", n);
    db.CommitTrans();
  });
  // After a failed, missing or clashing save the function returns before the unload, so the window
  // stays open with what the user entered.
  if (!saved) return;
  if (outcome == Outcome::Missing) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Could not retrieve information for this work order.",
                        ui::vbOKOnly | ui::vbCritical, "Missing / Invalid Data");
    });
    return;
  }
  if (outcome == Outcome::Changed)
    return core::ShowChangedElsewhere(p, "this closed work order", "the order", clashes,
                                      "Work Order Changed");
  // Quiet mode drops the success message alone; the refusals above still show.
  if (!p.Get<core::Settings>().QuietMode) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Work Order successfully updated.", ui::vbOKOnly | ui::vbInformation,
                        "Success");
    });
  }
  // The editor closes before the viewer is refreshed, and f must not be used after this.
  core::Guard(p, [&] { ui::Unload(f); });
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  if (frmSelWO* viewer = p.IfLoaded<frmSelWO>()) {
    core::Guard(p, [&] { viewer->List1.SetFocus(); });
    // Acts as if the user had clicked the selected entry again, so the viewer takes up the saved
    // values.
    core::Guard(p, [&] { viewer->List1_Click(); });
  }
}

void LoadHistRequesters(core::Program& p) {
  static constexpr core::Failure kFail{"PV276", "Retrieval Error",
                                       "Could not retrieve data from database."};
  frmEditHistory& f = p.Form<frmEditHistory>();
  core::Retry(p, kFail, [&] {
    // Clearing inside the block keeps a repeated run from listing the names twice.
    f.Combo11.Clear();
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    // Employees come from the user database, not from the work order data. The names are listed in
    // capitals, the form in which EditedValues saves ReqBy.
    jet::Recordset rs = core::OpenEmployees(p, db);
    for (; !rs.Eof(); rs.MoveNext())
      f.Combo11.AddItem(vb::UCase(core::FieldText(rs.Value("EmpName"))));
  });
}

namespace {

void LoadCodes(core::Program& p, ui::ComboBox& list, const char* table) {
  core::Guard(p, [&] { list.Clear(); });
  // The blank entry allows an order without a code; EditedValues trims it to an empty text. It is
  // added before the table is opened, so it is there even if the table cannot be read.
  core::Guard(p, [&] { list.AddItem(" "); });
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    // The table and its column share one name, so a single argument serves for both. Names cannot
    // be bound as parameters, so it is built into the statement; callers must pass a fixed name
    // and no user input.
    jet::Recordset rs = db.OpenRecordset(std::string("Select ") + table + " from " + table);
    for (; !rs.Eof(); rs.MoveNext()) list.AddItem(vb::Trim(core::FieldText(rs.Value(0))));
  });
}

}  // namespace

void LoadHistFailCodes(core::Program& p) {
  LoadCodes(p, p.Form<frmEditHistory>().Combo4, "FailCode");
}

void LoadHistRootCauses(core::Program& p) {
  LoadCodes(p, p.Form<frmEditHistory>().Combo10, "RCFACode");
}

}  // namespace history
