// The date popup's design, its unrolling and its calendar.
#include "core/frmDateDetail.h"

#include <cstdlib>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "core/program.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {
// Shows one date with its weekday and its distance from today, and opens the calendar on it.
// FillDateDetail writes the labels and the hidden Text1 before the window is shown. Form_Load then
// picks the starting height, and Form_Activate either moves the full window inside the screen or
// unrolls it step by step. Both ask the same animation option, since the height set by the first
// is where the second starts.
constexpr int kFullHeight = 2280;
constexpr int kStartHeight = 20;
constexpr int kStep = 30;

// Captions end at 120 + 1,560 = 1,680 and the values start at 1,740, which leaves 60 twips between
// the two columns.
void DateDetailCaptionLabel(ui::Label& l, const char* text, int top) {
  l.SetCaption(text);
  l.SetBackStyle(0);
  l.SetAlignment(ui::vbRightJustify);
  l.SetForeColor(ui::RGB(70, 70, 70));
  l.Move(120, top, 1560, 255);
}
void DateDetailValueLabel(ui::Label& l, int top) {
  l.SetBackStyle(0);
  l.SetFontBold(true);
  l.Move(1740, top, 1500, 255);
}
}  // namespace

frmDateDetail::frmDateDetail(core::Program& p) : Form(p.Driver(), "frmDateDetail"), p_(p) {
  SetBorderStyle(ui::vbFixedToolWindow);
  SetCaption("Date");
  SetShowInTaskbar(false);
  SetControlBox(false);
  Move(0, 0, 3420, kFullHeight);
  SetPicture(core::ProgramPicture(p, core::kPicFade));

  DateDetailCaptionLabel(lblDate, "Due Date:", 240);
  DateDetailValueLabel(lblDueDate, 240);
  lblDueDate.SetForeColor(ui::RGB(0, 0, 200));
  lblDueDate.SetFontUnderline(true);
  lblDueDate.SetToolTipText("View the calendar of this date.");
  DateDetailCaptionLabel(lblDUD, "Days until due:", 600);
  DateDetailValueLabel(lblDaysUntilDue, 600);
  DateDetailCaptionLabel(Label1, "Day of the week:", 960);
  DateDetailValueLabel(lblDayofWeek, 960);
  Text1.SetVisible(false);
  cmdCal.SetCaption("&Calendar");
  cmdCal.SetToolTipText("View the calendar.");
  cmdCal.Move(300, 1440, 1275, 375);
  cmdExit.SetCaption("&Close");
  cmdExit.Move(1740, 1440, 1275, 375);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  cmdCal.Click = [this] { cmdCal_Click(); };
  lblDueDate.Click = [this] { lblDueDate_Click(); };
  cmdExit.Click = [this] { cmdExit_Click(); };
}

void frmDateDetail::Form_Load() {
  bool animate = false;
  core::Guard(p_, [&] { animate = p_.Get<core::OptionStore>().IsChecked(core::kBoxAnimations); });
  core::Guard(p_, [&] { SetHeight(animate ? kStartHeight : kFullHeight); });
  // At 12 twips per pixel, which is 120 dots per inch, the window goes without its fading picture.
  if (p_.Driver().TwipsPerPixelX() == 12) core::Guard(p_, [&] { SetPicture(ui::Picture()); });
}

void frmDateDetail::KeepOnScreen(bool bottom) {
  ui::Driver& d = p_.Driver();
  core::Guard(p_, [&] {
    if (Left() + Width() > d.ScreenWidth()) SetLeft(d.ScreenWidth() - Width());
  });
  core::Guard(p_, [&] {
    // The left edge is tested after the right one, so a window wider than the screen ends with its
    // left side in view.
    if (Left() < 0) SetLeft(0);
  });
  if (bottom) {
    core::Guard(p_, [&] {
      if (Top() + Height() > d.ScreenHeight()) SetTop(d.ScreenHeight() - Height());
    });
  }
}

void frmDateDetail::Form_Activate() {
  bool animate = false;
  core::Guard(p_, [&] { animate = p_.Get<core::OptionStore>().IsChecked(core::kBoxAnimations); });
  if (!animate) {
    KeepOnScreen(true);
    return;
  }
  ui::Driver& d = p_.Driver();
  // The heights run 20, 50, 80 and so on up to 2,270, the last step that does not pass 2,280.
  // DoEvents lets the window be painted between the steps.
  for (int h = kStartHeight; h <= kFullHeight; h += kStep) {
    core::Guard(p_, [&] { d.DoEvents(); });
    core::Guard(p_, [&] { SetHeight(h); });
    core::Guard(p_, [&] {
      // Once the bottom edge passes the screen, the window rises by the 30 twips it has just
      // grown, so the edge stays where it was. That is why KeepOnScreen is told to leave the
      // bottom alone here.
      if (Top() + Height() > d.ScreenHeight()) SetTop(Top() - kStep);
    });
    KeepOnScreen(false);
  }
}

// The code tells the failure of one button from that of the other: PV214 for the Calendar button,
// PV215 for a click on the date.
void frmDateDetail::ShowCalendar(const std::string& date, const char* code) {
  core::Retry(p_, core::CalendarFailure(code), [&] { core::OpenHostCalendar(p_, date, false); });
}

void frmDateDetail::cmdCal_Click() {
  ShowCalendar(core::TodayText(p_), "PV214");
}

void frmDateDetail::lblDueDate_Click() {
  std::string date = vb::Trim(Text1.Text());
  bool isDate = false;
  // isDate stays false for a blank text or one that is no date, and the calendar then opens on
  // today.
  core::Guard(p_, [&] { isDate = !date.empty() && vb::IsDate(vb::Variant(date)); });
  ShowCalendar(isDate ? date : core::TodayText(p_), "PV215");
}

void frmDateDetail::cmdExit_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace core {

frmDateDetail& FillDateDetail(Program& p, DateDetailKind kind, const std::string& shown,
                              const std::string& text, std::optional<vb::Date> date) {
  const vb::Date today = vb::Today();
  // Today is read once, so the count and the past flag agree. For a date three days back the
  // difference is -3, shown as "3", and past selects the overdue captions. A date of today is not
  // past and shows 0.
  const long long days = date ? vb::DateDiff("d", today, *date) : 0;
  const bool past = date && *date < today;
  frmDateDetail& d = p.Form<frmDateDetail>();
  Guard(p, [&] { d.lblDueDate.SetCaption(shown); });
  Guard(p, [&] { d.lblDaysUntilDue.SetCaption(std::to_string(std::llabs(days))); });
  Guard(p, [&] { d.Text1.SetText(text); });
  Guard(p, [&] {
    d.lblDayofWeek.SetCaption(date ? vb::Format(vb::Variant(*date), "dddd") : std::string());
  });
  // A null leaves that label as it stands. Inside the lambda, date and days are caption texts and
  // hide the outer date and day count.
  auto captions = [&](const char* date, const char* days) {
    if (date) Guard(p, [&] { d.lblDate.SetCaption(date); });
    if (days) Guard(p, [&] { d.lblDUD.SetCaption(days); });
  };
  switch (kind) {
    case DateDetailKind::Generated:
      captions("Generated on:", "Days ago:");
      break;
    case DateDetailKind::Due:
      // The design's "Due Date:" and "Days until due:" otherwise.
      captions(nullptr, past ? "Days past due:" : nullptr);
      break;
    case DateDetailKind::Schedule:
      captions("Schedule Date:", past ? "Days over schedule:" : "Days until scheduled:");
      break;
    case DateDetailKind::LastPerformed:
      captions("Closed on:", "Days ago:");
      break;
  }
  return d;
}

}  // namespace core
