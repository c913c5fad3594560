// The two bulk-copy windows: their design, their lists and details, the
// starting date and stagger, and the copy.
#include "routines/frmBulkCopy.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "routines/bulk_copy.h"
#include "routines/routine_list.h"
#include "routines/routine_manager.h"
#include "routines/routine_record.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using vb::Blank;

// The shared pictures of a window's set-up, the drop-down sizes of its
// item lists.
void SetUpWindow(core::Program& p, ui::PictureBox& background, ui::PictureBox& logoBox,
                 ui::PictureBox& logo,
                 std::initializer_list<std::pair<ui::ComboBox*, std::pair<int, int>>> drops) {
  // Each step has its own guard, so a picture that fails to load does not stop the logo or the
  // drop-down sizes from being set.
  core::Guard(p, [&] { background.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] {
    // Twelve twips per pixel is a display at 120 dots per inch (1440 / 12). With the design sizes
    // the left edge comes out at 7800 - 2200 - 200 = 5400, where the box already stands, so in
    // effect only its top moves, from 0 to 360.
    if (p.Driver().TwipsPerPixelX() == 12)
      logoBox.Move(background.Width() - logoBox.Width() - 200, 360);
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, logo); });
  // The first number of a pair is the height of the opened list and the second its width; {310,
  // 380} sets height 310 and width 380.
  for (const auto& [combo, size] : drops) {
    core::Guard(p, [&] { combo->SetDropHeight(size.first); });
    core::Guard(p, [&] { core::SetDropWidth(*combo, size.second); });
  }
}

// Shows the wait notice and keeps the window from starting a second copy
// while one runs; both are put back however the copy ends.
class CopyRunning {
 public:
  // The start button is disabled before DoEvents runs, because DoEvents delivers waiting clicks
  // and a second click on an enabled button would enter the copy again. Refresh and DoEvents come
  // last so that the notice is painted before the copy keeps the thread busy.
  CopyRunning(core::Program& p, ui::Form& w, ui::Label& notice, ui::PictureBox& picture,
              ui::CommandButton& start)
      : p_(p), notice_(notice), picture_(picture), start_(start) {
    core::Guard(p_, [&] { notice_.SetVisible(true); });
    core::Guard(p_, [&] { picture_.SetVisible(true); });
    core::Guard(p_, [&] { start_.SetEnabled(false); });
    core::Guard(p_, [&] { w.Refresh(); });
    core::Guard(p_, [&] { p_.Driver().DoEvents(); });
  }
  // Covers a return or exception before the explicit Done. After a normal copy it runs Done a
  // second time, which is harmless because Done only sets fixed states.
  ~CopyRunning() { Done(); }
  // A copy of the object would enable the start button from its own destructor while the first
  // copy was still running.
  CopyRunning(const CopyRunning&) = delete;
  CopyRunning& operator=(const CopyRunning&) = delete;
  void Done() {
    core::Guard(p_, [&] { notice_.SetVisible(false); });
    core::Guard(p_, [&] { picture_.SetVisible(false); });
    core::Guard(p_, [&] { start_.SetEnabled(true); });
  }

 private:
  // These refer to the window's own controls. The click handlers unload the window while this
  // object is still in scope, so the form object has to outlive the handler for the destructor's
  // last Done.
  core::Program& p_;
  ui::Label& notice_;
  ui::PictureBox& picture_;
  ui::CommandButton& start_;
};

// After a copy: the manager's list refilled, the skipped copies named, and
// then, unless confirmations are off, the success message. It comes after
// the skips, so that success is never told before them; it says how many
// were made when some were skipped, and is not shown at all when every copy
// was skipped (the skipped copies' message says what happened). A copy
// that skipped nothing made all it was asked for, and says so as it always
// has.
void AfterCopy(core::Program& p, const routines::CopyOutcome& outcome) {
  // The refill comes before the messages, so the list behind them already holds the new routines,
  // and it happens in quiet mode as well.
  routines::RefreshRoutineList(p);
  routines::ReportSkipped(p, outcome.skipped);
  // Quiet mode drops only the success message; the skipped copies have been reported by now.
  if (p.Get<core::Settings>().QuietMode) return;
  const size_t made = outcome.created.size();
  // Nothing made and nothing skipped passes this test and gets the plain success text below.
  if (made == 0 && !outcome.skipped.empty()) return;
  std::string text = "Bulk routines successfully created.";
  // With 3 made and 1 skipped the text reads "3 bulk routines successfully created."; with 1 made
  // it reads "1 bulk routine successfully created."
  if (!outcome.skipped.empty())
    text = std::to_string(made) + (made == 1 ? " bulk routine" : " bulk routines") +
           " successfully created.";
  core::Guard(p, [&] { p.Driver().MsgBox(text, ui::vbOKOnly | ui::vbInformation, "Success"); });
}

// The text before and after the first middle dot of a destination entry.
routines::CopyTarget SplitEntry(const std::string& entry) {
  // Undoes the joining in frmBulkCopy::Command10_Click: an entry of type EQUIPMENT is cut at the
  // separator into that type and the item text behind it. Only the first separator counts, so one
  // inside the item text stays with the item.
  const size_t dot = entry.find(routines::kAssocSeparator);
  // Without a separator the whole entry becomes the type and the item is empty.
  if (dot == std::string::npos) return {vb::Trim(entry), ""};
  const std::string type = vb::Trim(entry.substr(0, dot));
  // The separator's own length is skipped rather than one character, since a middle dot can take
  // more than one byte.
  const std::string item = vb::Trim(entry.substr(dot + routines::kAssocSeparator.size()));
  return {type, routines::ItemKey(item)};
}

}  // namespace

namespace routines {

void SetStartToday(core::Program& p, const BulkCopyDates& dates) {
  // Today is read once for both fields, so they cannot show different days when midnight falls
  // between the two writes.
  const vb::Variant today(vb::Today());
  core::Guard(p, [&] { dates.shown.SetText(vb::Format(today, p.Flags.DateFmt)); });
  // The copy takes its date from this field, whose pattern stays fixed whatever DateFmt the user
  // has for the shown one.
  core::Guard(p, [&] { dates.stored.SetText(vb::Format(today, "mm/dd/yyyy")); });
}

void BindDateFields(core::Program& p, const BulkCopyDates& dates, ui::CommandButton& picker,
                    const char* calendarCode) {
  // The failure is kept with the window's handler, so its code lives on.
  const core::Failure failure = core::CalendarFailure(calendarCode);
  // The struct is captured by value because callers pass a temporary, which is gone once this
  // function returns. What is copied are its references, so the text boxes themselves must live as
  // long as the handlers.
  auto pick = [&p, dates, failure] {
    core::Retry(p, failure, [&] {
      // The calendar opens on the date now stored, or on today when the field yields no date.
      const std::optional<vb::Date> stored = core::StoredDate(dates.stored.Text());
      const std::string picked =
          core::OpenHostCalendar(p, core::WorkstationDate(p, stored ? *stored : vb::Today()), true);
      // A blank answer leaves both date fields as they were.
      if (Blank(picked)) return;
      // The picked text is converted once and both fields are written from that one value, which
      // keeps the shown and the stored date equal.
      const vb::Variant date(vb::CDate(vb::Variant(picked)));
      dates.shown.SetText(vb::Format(date, p.Flags.DateFmt));
      dates.stored.SetText(vb::Format(date, "mm/dd/yyyy"));
    });
  };
  // The button and F2 each hold their own copy of the same handler.
  picker.Click = pick;
  dates.shown.KeyDown = [pick](int& key, int) {
    if (key == ui::vbKeyF2) pick();
  };
  // Digits and the control keys up to 10 (backspace among them).
  dates.stagger.KeyPress = [](int& key) {
    // A key set to 0 is dropped. Codes 48 to 57, the digits, pass; a minus sign (45) falls in 11
    // to 47 and a letter such as A (65) is above 57, so neither can be typed.
    if (key > 57 || (key >= 11 && key <= 47)) key = 0;
  };
}

}  // namespace routines

// --- frmBulkCopy ---

frmBulkCopy::frmBulkCopy(core::Program& p) : Form(p.Driver(), "frmBulkCopy"), p_(p) {
  core::DesignDialogFrame(*this, "Bulk Copy Individual Routines", 7800, 7425);
  // clang-format off
  d(Picture2).Border(0).At(0, 0, 7800, 7425);
  d(Picture3).Border(0).At(5400, 0, 2200, 690);
  // The logo sits inside the logo box, so it moves along when SetUpWindow moves the box.
  d(Picture1).In(Picture3).Border(0).At(0, 0, 2200, 690);
  d(Label23).In(Picture2).Clear().Bold().At(1500, 1000, 1500, 255);
  d(Label9).In(Picture2).Clear().Bold().At(1500, 1300, 3000, 255);
  d(Label10).In(Picture2).Clear().Bold().At(1500, 1600, 6000, 255);
  d(Combo1).Style(2).Tip("Type of routine classification.").At(1500, 2300, 2400, 315);
  d(Combo2).Style(2).Tip("Item selection.").At(1500, 2700, 4800, 315);
  d(Command5).Tip("Click for item details.").At(6400, 2700, 400, 315);
  d(Command10).Caption("Add").Tip("Add item to listing.").At(6900, 2700, 700, 315);
  // The list ends with the item button above it, clear of the buttons on
  // its right.
  d(List1).Tip("Items in which the routine will be copied.").At(1500, 3100, 5300, 1800);
  d(Command8).Caption("Delete").Tip("Delete selected item.").At(6900, 3100, 700, 315);
  d(Label12).In(Picture2).Caption("0").Clear()
      .Tip("Displays the total number of destination items.")
      .At(1500, 4950, 900, 255);
  d(Text1).Tip("Starting date.").At(1500, 5500, 1400, 315);
  // Its place overlaps the calendar button at 2950, which does no harm as long as the field stays
  // hidden.
  d(Text3).Hidden().At(3000, 5500, 1400, 315);
  d(Command29).Tip("Click to display Calendar.").At(2950, 5500, 400, 315);
  core::PictureButton(p_, Command5, "item");
  core::PictureButton(p_, Command29, "calendar");
  d(Text2).Tip("Stagger day value.").At(1500, 5900, 600, 315);
  d(Command1).Caption("Start").Tip("Start bulk copy.").At(5200, 6500, 1100, 400);
  d(Command2).Caption("Close").Tip("Close bulk copy window.").At(6400, 6500, 1100, 400);
  // This notice and Picture5 start hidden; CopyRunning shows them for the length of a copy.
  d(Label13).In(Picture2).Caption("Creating routines... please wait.").Clear().Bold().Hidden()
      .At(600, 6550, 4000, 255);
  d(Picture5).Border(0).Hidden().At(120, 6500, 400, 400);
  d(capSource).In(Picture2).Caption("SOURCE ITEM").Clear().Bold().At(120, 700, 3000, 255);
  d(capRoutNum).In(Picture2).Caption("Routine #").Clear().At(300, 1000, 1150, 255);
  d(capType).In(Picture2).Caption("Type:").Clear().At(300, 1300, 1150, 255);
  d(capItem).In(Picture2).Caption("Item:").Clear().At(300, 1600, 1150, 255);
  d(capDest).In(Picture2).Caption("DESTINATION ITEM(S)").Clear().Bold().At(120, 2000, 3000, 255);
  d(capDestType).In(Picture2).Caption("Type:").Clear().At(300, 2330, 1150, 255);
  d(capDestItem).In(Picture2).Caption("Item:").Clear().At(300, 2730, 1150, 255);
  d(capItems).In(Picture2).Caption("Items to be copied:").Clear().Wrap().At(120, 3130, 1350, 500);
  d(capParams).In(Picture2).Caption("PARAMETERS").Clear().Bold().At(120, 5230, 3000, 255);
  d(capStart).In(Picture2).Caption("Starting Date:").Clear().At(120, 5530, 1350, 255);
  d(capStagger).In(Picture2).Caption("Stagger each entry by").Clear().Wrap()
      .At(120, 5880, 1350, 420);
  d(capDays).In(Picture2).Caption("days.").Clear().At(2150, 5930, 800, 255);
  // clang-format on
  Text1.SetLocked(true);
  // Ten characters are exactly what the stored pattern mm/dd/yyyy needs.
  Text1.SetMaxLength(10);
  Text3.SetLocked(true);
  Text3.SetMaxLength(10);
  Text2.SetText("0");
  // Three digits limit the typed stagger to 0 through 999 days.
  Text2.SetMaxLength(3);

  Load = [this] { SetUpWindow(p_, Picture2, Picture3, Picture1, {{&Combo2, {310, 380}}}); };
  // Choosing a type refills the item list, so the item picked afterwards belongs to that type.
  Combo1.Click = [this] { routines::FillItemList(p_, vb::Trim(Combo1.Text()), Combo2); };
  auto details = [this] { routines::ShowItemDetails(p_, Combo1.Text(), Combo2.Text()); };
  Command5.Click = details;
  Combo2.KeyDown = [details](int& key, int) {
    if (key == ui::vbKeyF2) details();
  };
  Command10.Click = [this] { Command10_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  List1.KeyDown = [this](int& key, int) {
    // The key obeys the button's state, so disabling the button also blocks deleting by keyboard.
    if (key == ui::vbKeyDelete && Command8.Enabled()) Command8_Click();
  };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  // The order matters: shown, stored, stagger. All three members are text boxes, so the compiler
  // would accept them swapped.
  routines::BindDateFields(p_, {Text1, Text3, Text2}, Command29, "PV159");
}

// The constructor leaves the starting date empty, so whoever opens the window has to call this for
// a date to be there.
void frmBulkCopy::SetStartToday() {
  routines::SetStartToday(p_, {Text1, Text3, Text2});
}

// Adds the chosen type and item to the destination list. A blank choice only moves the focus to
// the field to fill; a duplicate or the source item itself is refused with a message.
void frmBulkCopy::Command10_Click() {
  if (Blank(Combo1.Text())) {
    core::Guard(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  if (Blank(Combo2.Text())) {
    core::Guard(p_, [&] { Combo2.SetFocus(); });
    return;
  }
  // Command1_Click takes this text apart again through SplitEntry, so the separator here and there
  // must stay the same.
  const std::string entry =
      Combo1.Text() + " " + std::string(routines::kAssocSeparator) + " " + Combo2.Text();
  // The entry found is compared once more with the full text, so a hit that differs in any
  // character, such as upper and lower case, does not count as a duplicate.
  if (List1.FindExact(entry) >= 0 && List1.List(List1.FindExact(entry)) == entry) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("This item has already been added!", ui::vbOKOnly | ui::vbCritical,
                         "Duplicate Field");
    });
    return;
  }
  // The type is compared without regard to case or outer blanks, and the item by its key rather
  // than its full text. Label9 and Label10 must therefore hold the source before anything is
  // added.
  const bool source = vb::UCase(vb::Trim(Combo1.Text())) == vb::UCase(vb::Trim(Label9.Caption())) &&
                      routines::ItemKey(Combo2.Text()) == routines::ItemKey(Label10.Caption());
  if (source) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("Cannot add this item because it is the item that is being copied.",
                         ui::vbOKOnly | ui::vbCritical, "Invalid Addition");
    });
    core::Guard(p_, [&] { Combo2.SetFocus(); });
    return;
  }
  core::Guard(p_, [&] { List1.AddItem(entry); });
  // The number is taken from the list itself, so it stays right even if adding the entry failed.
  core::Guard(p_, [&] { Label12.SetCaption(std::to_string(List1.ListCount())); });
}

void frmBulkCopy::Command8_Click() {
  // The index is negative when no entry is selected, and then nothing is removed.
  if (List1.ListIndex() < 0) return;
  core::Guard(p_, [&] { List1.RemoveItem(List1.ListIndex()); });
  core::Guard(p_, [&] { Label12.SetCaption(std::to_string(List1.ListCount())); });
}

void frmBulkCopy::Command1_Click() {
  if (List1.ListCount() == 0) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("No items to copy.", ui::vbOKOnly | ui::vbInformation, "No Items");
    });
    return;
  }
  // List, date and stagger are read out before CopyRunning lets waiting events through, so those
  // events cannot change what this copy works with.
  std::vector<routines::CopyTarget> targets;
  for (int i = 0; i < List1.ListCount(); ++i) targets.push_back(SplitEntry(List1.List(i)));
  const std::string routNum = vb::Trim(Label23.Caption());
  const std::string start = Text3.Text();
  const long stagger = routines::StaggerDays(Text2.Text());

  CopyRunning running(p_, *this, Label13, Picture5, Command1);
  // The callback repaints the window during the copy, so the wait notice does not go blank.
  const std::optional<routines::CopyOutcome> outcome = routines::CopyRoutineTo(
      p_, routNum, targets, start, stagger, [this] { core::Guard(p_, [&] { Refresh(); }); });
  // The notice is taken down here, before the messages of AfterCopy, instead of waiting for the
  // destructor at the end of the handler.
  running.Done();
  // Without an outcome the window stays open with its entries, ready for another start.
  if (!outcome) return;
  AfterCopy(p_, *outcome);
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// --- frmBulkCopyAll ---

frmBulkCopyAll::frmBulkCopyAll(core::Program& p) : Form(p.Driver(), "frmBulkCopyAll"), p_(p) {
  core::DesignDialogFrame(*this, "Bulk Copy All Routines", 7800, 6225);
  // clang-format off
  d(Picture2).Border(0).At(0, 0, 7800, 6225);
  d(Picture3).Border(0).At(5400, 0, 2200, 690);
  d(Picture1).In(Picture3).Border(0).At(0, 0, 2200, 690);
  d(Combo1).Style(2).Tip("Type of routine classification (Source).").At(1500, 1000, 2400, 315);
  d(Combo2).Style(2).Tip("Item to associate routine (Source).").At(1500, 1400, 4800, 315);
  d(Command5).Tip("Click for item details.").At(6400, 1400, 400, 315);
  d(Combo4).Style(2).Tip("Type of routine classification (Destination).")
      .At(1500, 2200, 2400, 315);
  d(Combo3).Style(2).Tip("Item to associate routine (Destination).").At(1500, 2600, 4800, 315);
  d(Command1).Tip("Click for item details.").At(6400, 2600, 400, 315);
  d(lblVType).Hidden().At(0, 0, 100, 100);
  d(Text1).Tip("Starting date.").At(1500, 3400, 1400, 315);
  d(Text3).Hidden().At(3000, 3400, 1400, 315);
  d(Command29).Tip("Click to display Calendar.").At(2950, 3400, 400, 315);
  core::PictureButton(p_, Command5, "item");
  core::PictureButton(p_, Command1, "item");
  core::PictureButton(p_, Command29, "calendar");
  d(Text2).Tip("Stagger day value.").At(1500, 3800, 600, 315);
  // On the fading picture, in its colour at the box's height.
  d(Check1).Caption("Keep Visible").Back(ui::RGB(243, 246, 249)).Tip("Enable to keep for visible.").At(1500, 4300, 1800, 255);
  d(Label9).In(Picture2)
      .Caption("Multi-Item routines are NOT included in the bulk-copying process.").Clear()
      .At(120, 4700, 7000, 255);
  d(Command3).Caption("Start").Tip("Start bulk copy.").At(5200, 5300, 1100, 400);
  d(Command2).Caption("Close").Tip("Close bulk copy window.").At(6400, 5300, 1100, 400);
  d(Label13).In(Picture2).Caption("Creating routines... please wait.").Clear().Bold().Hidden()
      .At(600, 5350, 4000, 255);
  d(Picture5).Border(0).Hidden().At(120, 5300, 400, 400);
  d(capSource).In(Picture2).Caption("SOURCE ITEM").Clear().Bold().At(120, 700, 3000, 255);
  d(capType).In(Picture2).Caption("Type:").Clear().At(300, 1030, 1150, 255);
  d(capItem).In(Picture2).Caption("Item:").Clear().At(300, 1430, 1150, 255);
  d(capDest).In(Picture2).Caption("DESTINATION ITEM").Clear().Bold().At(120, 1900, 3000, 255);
  d(capDestType).In(Picture2).Caption("Type:").Clear().At(300, 2230, 1150, 255);
  d(capDestItem).In(Picture2).Caption("Item:").Clear().At(300, 2630, 1150, 255);
  d(capParams).In(Picture2).Caption("PARAMETERS").Clear().Bold().At(120, 3100, 3000, 255);
  d(capStart).In(Picture2).Caption("Starting Date:").Clear().At(120, 3430, 1350, 255);
  d(capStagger).In(Picture2).Caption("Stagger each entry by").Clear().Wrap()
      .At(120, 3780, 1350, 420);
  d(capDays).In(Picture2).Caption("days.").Clear().At(2150, 3830, 800, 255);
  // clang-format on
  Text1.SetLocked(true);
  Text1.SetMaxLength(10);
  Text3.SetLocked(true);
  Text3.SetMaxLength(10);
  Text2.SetText("0");
  Text2.SetMaxLength(3);

  // Both item lists, source and destination, get the same drop-down size.
  Load = [this] {
    SetUpWindow(p_, Picture2, Picture3, Picture1, {{&Combo2, {250, 370}}, {&Combo3, {250, 370}}});
  };
  Combo1.Click = [this] { routines::FillItemList(p_, vb::Trim(Combo1.Text()), Combo2); };
  Combo4.Click = [this] { routines::FillItemList(p_, vb::Trim(Combo4.Text()), Combo3); };
  // The marker is set before the details are asked for, so that it already names the source side
  // while ShowItemDetails runs. A blank item leaves the marker unchanged.
  auto source = [this] {
    if (Blank(Combo2.Text())) return;
    core::Guard(p_, [&] { lblVType.SetCaption("1"); });
    routines::ShowItemDetails(p_, Combo1.Text(), Combo2.Text());
  };
  auto destination = [this] {
    if (Blank(Combo3.Text())) return;
    core::Guard(p_, [&] { lblVType.SetCaption("2"); });
    routines::ShowItemDetails(p_, Combo4.Text(), Combo3.Text());
  };
  Command5.Click = source;
  Command1.Click = destination;
  Combo2.KeyDown = [source](int& key, int) {
    if (key == ui::vbKeyF2) source();
  };
  Combo3.KeyDown = [destination](int& key, int) {
    if (key == ui::vbKeyF2) destination();
  };
  // Selecting the whole number on entry lets the first digit typed replace the preset 0 instead of
  // being added to it.
  Text2.GotFocus = [this] {
    core::Guard(p_, [&] {
      Text2.SetSelStart(0);
      Text2.SetSelLength(static_cast<int>(vb::Trim(Text2.Text()).size()));
    });
  };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  // The same field order as in frmBulkCopy, with this window's own failure code for the calendar.
  routines::BindDateFields(p_, {Text1, Text3, Text2}, Command29, "PV213");
}

void frmBulkCopyAll::SetStartToday() {
  routines::SetStartToday(p_, {Text1, Text3, Text2});
}

void frmBulkCopyAll::Command3_Click() {
  // The first blank field in this order gets the focus and the copy does not start, so past the
  // loop both items, both types and the shown date are filled in.
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&Combo1, &Combo2, &Combo3, &Combo4, &Text1}) {
    // The cast holds only because everything in the list except Text1 is a combo box; another kind
    // of control added here needs its own branch.
    const std::string text = c == &Text1 ? Text1.Text() : static_cast<ui::ComboBox*>(c)->Text();
    if (Blank(text)) {
      core::Guard(p_, [&] { c->SetFocus(); });
      return;
    }
  }
  // As in the other window, the inputs are read before CopyRunning processes waiting events.
  const std::string sourceType = Combo1.Text();
  const std::string sourceItem = routines::ItemKey(Combo2.Text());
  const routines::CopyTarget target{Combo4.Text(), routines::ItemKey(Combo3.Text())};
  const std::string start = Text3.Text();
  const long stagger = routines::StaggerDays(Text2.Text());

  CopyRunning running(p_, *this, Label13, Picture5, Command3);
  const std::optional<routines::CopyOutcome> outcome =
      routines::CopyItemRoutines(p_, {sourceType, sourceItem}, target, start, stagger,
                                 [this] { core::Guard(p_, [&] { Refresh(); }); });
  // Also enables the start button again, which a window kept open needs for its next copy.
  running.Done();
  if (!outcome) return;
  AfterCopy(p_, *outcome);
  // With "Keep Visible" ticked the window stays open with its choices, so another copy can follow;
  // otherwise it closes even if some routines were skipped.
  if (Check1.Value() != ui::vbChecked) core::Guard(p_, [&] { ui::Unload(*this); });
}
