// The non-working days window.
#include "generation/frmBadDays.h"

#include <algorithm>

#include "core/failure.h"
#include "core/frmDateRange.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kLoadFailure{"PV131", "Retrieval Failure",
                                     "Could not retrieve data from database."};
constexpr core::Failure kSaveFailure{"PV108", "Update Failed", "Could not update database.",
                                     core::kReportTightTitle};

// The most dates a site keeps.
constexpr int kMostDates = 364;

// Two digits each, so that the sorted list runs in calendar order and equal dates are equal texts,
// which the duplicate checks rely on. The year is dropped: 4 July of any year is "07/04".
std::string MonthDay(vb::Date date) {
  return vb::Format(vb::Variant(date), "mm/dd");
}

}  // namespace

// clang-format off
frmBadDays::frmBadDays(core::Program& p) : Form(p.Driver(), "frmBadDays"), p_(p) {
  SetCaption("Non-Working Days");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 6000, 7200);
  d(Picture2).Border(0).At(0, 0, 6000, 7200);
  d(Picture1).In(Picture2).Border(0).At(3840, 60, 1920, 780);
  d(Label1).In(Picture2).Caption("NON-WORKING DAYS").Clear().Bold().Size(10).At(240, 330, 3400, 285);
  d(Label2).In(Picture2)
      .Caption("The following are dates that work orders will not be generated. These dates "
               "are not dependent on the year.")
      .Clear().Wrap().At(240, 960, 5520, 510);
  d(Label3).In(Picture2).Caption("Format: MONTH / DAY").Clear().Bold().At(240, 1560, 3000, 255);
  d(List1).In(Picture2).At(240, 1830, 3600, 4200);
  // The list places new items itself, so the index of an added date is not known to the code that
  // adds it.
  List1.SetSorted(true);
  d(Label12).In(Picture2).Caption("0 dates listed.").Clear().At(240, 6090, 3600, 255);
  d(Command10).In(Picture2).Caption("&Add").Tip("Type a date to add.").At(4080, 1830, 1680, 375);
  d(Command29).In(Picture2).Caption("Ca&lendar").Tip("Pick a date from the calendar (F2).")
      .At(4080, 2280, 1680, 375);
  d(Command3).In(Picture2).Caption("&Range").Tip("Add a range of dates.").At(4080, 2730, 1680, 375);
  d(Command8).In(Picture2).Caption("Re&move").Tip("Remove the selected date (Delete).")
      .At(4080, 3180, 1680, 375);
  d(Command1).In(Picture2).Caption("&Save").At(4080, 5220, 1680, 375);
  d(Command2).In(Picture2).Caption("&Close").At(4080, 5670, 1680, 375);
  // clang-format on
  List1.KeyDown = [this](int& key, int shift) { List1_KeyDown(key, shift); };
  Command10.Click = [this] { Command10_Click(); };
  Command29.Click = [this] { Command29_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  // Uses the main window only if it is already loaded; without it the window simply has no
  // background picture or logo.
  if (const frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { Picture2.SetPicture(m->picFade.GetPicture()); });
    core::Guard(p, [&] { core::ShowLogoIn(p, Picture1); });
  }
}

// The label does not follow the list by itself, so code that adds or removes dates calls this
// afterwards. Only a count of 1 takes the singular; 0 reads "0 dates listed."
void frmBadDays::ShowCount() {
  const int n = List1.ListCount();
  Label12.SetCaption(std::to_string(n) + (n == 1 ? " date listed." : " dates listed."));
}

// The keys go through the same handlers as the Calendar and Remove buttons, so both ways keep the
// same rules.
void frmBadDays::List1_KeyDown(int& keyCode, int /*shift*/) {
  if (keyCode == ui::vbKeyF2) Command29_Click();
  if (keyCode == ui::vbKeyDelete) Command8_Click();
}

// Shared by the typed date and the calendar. Expects the text as MonthDay forms it, since a
// duplicate is found by plain comparison; "7/4" would not match "07/04".
void frmBadDays::AddDate(const std::string& item) {
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (List1.List(i) == item) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox("This date already exists in the listing.",
                           ui::vbOKOnly | ui::vbCritical, "Invalid Date");
      });
      return;
    }
  }
  List1.AddItem(item);
  core::Guard(p_, [&] { List1.SetFocus(); });
  core::Guard(p_, [&] { List1.SetListIndex(0); });
  ShowCount();
}

void frmBadDays::Command10_Click() {
  ui::Driver& d = p_.Driver();
  std::string answer;
  core::Guard(p_, [&] {
    answer =
        d.InputBox("Enter the month and day (MM/DD) you want to add to the listing.", "Enter Date");
  });
  answer = vb::Trim(answer);
  // A cancelled or blank entry is not an error: the list stays as it was.
  if (answer.empty()) return ShowCount();
  // The month comes first in what the user types, whatever the system's
  // order; a date that only some years have (02/29) is read in 2001's.
  std::optional<vb::Date> date;
  if (p_.MonthFirst) {
    if (vb::IsDate(vb::Variant(answer)))
      date = vb::CDate(vb::Variant(answer));
    else if (vb::IsDate(vb::Variant(answer + " 2001")))
      date = vb::CDate(vb::Variant(answer + " 2001"));
  } else if (vb::IsDate(vb::Variant(answer)) || vb::IsDate(vb::Variant(answer + " 2001"))) {
    date = vb::ParseDate(answer + "/2001", vb::DateOrder::MonthFirst);
    // For an answer that does not parse with a year added, such as one that already carries its
    // own.
    if (!date) date = vb::ParseDate(answer, vb::DateOrder::MonthFirst);
  }
  if (!date) {
    core::Guard(p_, [&] {
      d.MsgBox("Invalid date entered.", ui::vbOKOnly | ui::vbCritical, "Invalid Date");
    });
    return;
  }
  AddDate(MonthDay(*date));
}

void frmBadDays::Command29_Click() {
  // The calendar opens on today unless a selected item gives a better place. Items carry no year,
  // so this year's is added: "07/04" opens on 4 July of the current year.
  vb::Date start = vb::Today();
  if (List1.ListIndex() >= 0) {
    const std::string item = vb::Trim(List1.Text());
    if (const auto d = vb::ParseDate(item + "/" + std::to_string(vb::Year(start)),
                                     vb::DateOrder::MonthFirst)) {
      start = *d;
    }
  }
  std::string picked;
  if (!core::Retry(p_, core::CalendarFailure("PV263"), [&] {
        picked = core::OpenHostCalendar(p_, core::WorkstationDate(p_, start), true);
      })) {
    return;
  }
  // Nothing was picked, so the list stays untouched.
  if (vb::Trim(picked).empty()) return;
  // The picked text becomes a date again and then month and day only, so AddDate compares like
  // with like.
  core::Guard(p_, [&] { AddDate(MonthDay(vb::CDate(vb::Variant(vb::Trim(picked))))); });
}

void frmBadDays::Command3_Click() {
  core::Pickers& a = p_.Get<core::Pickers>();
  // An answer left by an earlier range in another window is no answer here.
  a.SelOK = " ";
  core::Guard(p_, [&] {
    frmDateRange& r = p_.Form<frmDateRange>();
    const vb::Date today = vb::Today();
    r.SetStart(today);
    r.SetEnd(vb::DateAdd("d", 30, today));
    r.Show(ui::vbModal);
  });
  // The range window must have set "x" during this call; leaving it any other way keeps the blank
  // from above and adds nothing.
  if (a.SelOK != "x" || vb::Trim(a.SelFromDate).empty() || vb::Trim(a.SelToDate).empty()) return;
  const vb::DateOrder order = p_.MonthFirst ? vb::DateOrder::MonthFirst : vb::DateOrder::DayFirst;
  const std::optional<vb::Date> from = vb::ParseDate(vb::Trim(a.SelFromDate), order);
  const std::optional<vb::Date> to = vb::ParseDate(vb::Trim(a.SelToDate), order);
  if (!from || !to) return;
  // Items have no year, so a range of more than a year would come round to the same dates; at most
  // 366 days, 0 to 365, are walked. From 12/30 to 01/02 the difference is 3 and four dates are
  // added. A range that ends before it starts gives a negative number and adds none.
  const long days = std::min<long>(static_cast<long>(vb::DateDiff("d", *from, *to)), 365);
  for (long j = 0; j <= days; ++j) {
    const std::string item = MonthDay(vb::DateAdd("d", static_cast<double>(j), *from));
    bool listed = false;
    // Dates already listed are passed over silently; AddDate would show a message for each of
    // them.
    for (int i = 0; i < List1.ListCount() && !listed; ++i) listed = List1.List(i) == item;
    if (!listed) List1.AddItem(item);
  }
  ShowCount();
  if (List1.ListCount() > 0) core::Guard(p_, [&] { List1.SetListIndex(0); });
}

void frmBadDays::Command8_Click() {
  // Kept from before the removal, as the position to select afterwards.
  const int at = List1.ListIndex();
  if (at < 0) return;
  List1.RemoveItem(at);
  ShowCount();
  core::Guard(p_, [&] { List1.SetFocus(); });
  const int n = List1.ListCount();
  // Selects the item that moved into the gap, or the new last one: removing index 4 of five leaves
  // four, so index 3 is taken. Pressing Delete repeatedly thus works down the list.
  if (n > 0) core::Guard(p_, [&] { List1.SetListIndex(std::min(at, n - 1)); });
}

void frmBadDays::Command1_Click() {
  ui::Driver& d = p_.Driver();
  // The limit is tested only on saving, so the list may grow past it meanwhile: 364 dates are
  // saved, 365 are refused and the window stays open for removals.
  if (List1.ListCount() > kMostDates) {
    core::Guard(p_, [&] {
      d.MsgBox(
          "Maximum allowed dates has been met. \r\nYou can not have more than 364 dates "
          "selected.",
          ui::vbOKOnly | ui::vbCritical, "Maximum Reached");
    });
    return;
  }
  // Taken from the list once, so that each attempt of the retry writes the same dates.
  std::vector<std::string> items;
  for (int i = 0; i < List1.ListCount(); ++i) items.push_back(List1.List(i));
  // One transaction: a failure keeps the stored dates.
  if (!core::Retry(p_, kSaveFailure, [&] {
        jet::Database db = p_.OpenData(core::kQMParm);
        db.BeginTrans();
        // The table is replaced as a whole, which spares tracking what was added or removed since
        // it was loaded.
        db.Execute("Delete * from NoDay");
        for (const std::string& item : items) {
          db.Execute("Insert into NoDay (NoDays) values(?)", {item});
        }
        db.CommitTrans();
      })) {
    // The window stays open with its list, so a failed save does not cost the user the changes.
    return;
  }
  // Quiet mode leaves out only this success message; the limit and a failed save are still
  // reported.
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      d.MsgBox("Dates updated successfully.", ui::vbOKOnly | ui::vbInformation, "Success");
    });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmBadDays::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace generation {

void ShowNonWorkingDays(core::Program& p) {
  frmBadDays& f = p.Form<frmBadDays>();
  if (!core::Retry(p, kLoadFailure, [&] {
        // Cleared within the attempt, so a retry after a partial read does not list dates twice.
        f.List1.Clear();
        jet::Database db = p.OpenData(core::kQMParm);
        for (jet::Recordset rs = db.OpenRecordset("SELECT * from NoDay"); !rs.Eof();
             rs.MoveNext()) {
          // Stored rows go in directly, without AddDate's duplicate message or its moves of focus
          // while the window is not yet shown.
          f.List1.AddItem(vb::Trim(core::FieldText(rs.Value("NoDays"))));
        }
      })) {
    // The form was obtained before the read, so it is unloaded here instead of staying loaded
    // unseen.
    core::Guard(p, [&] { ui::Unload(f); });
    return;
  }
  // After the load and before the modal Show, which does not return until the window is closed.
  f.ShowCount();
  if (p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1); });
  }
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace generation
