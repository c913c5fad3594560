// The host library's date picker window.
#include "host/host_calendar.h"

#include <algorithm>

#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"

namespace host {
namespace {

constexpr int kCellWidth = 520;
constexpr int kCellHeight = 300;
// Today's day: bold navy on light blue.
constexpr ui::Color kTodayBack = ui::RGB(198, 224, 250);
constexpr ui::Color kTodayFore = ui::RGB(0, 0, 128);
// The picked day: bold white on navy.
constexpr ui::Color kPickedBack = ui::RGB(0, 0, 128);
constexpr ui::Color kPickedFore = ui::RGB(255, 255, 255);

bool Printable(int key) {
  return key > ' ' && key < 127;
}

}  // namespace

HostCalendarForm::HostCalendarForm(ui::Driver& driver, vb::Date start, bool viewOnly,
                                   std::string datePattern)
    : Form(driver, "frmHostCalendar"), datePattern_(std::move(datePattern)), viewOnly_(viewOnly) {
  SetCaption(viewOnly ? "Calendar" : "Select Date");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  Move(0, 0, 7 * kCellWidth + 600, 7 * kCellHeight + 2100);

  cmdPrev.SetCaption("<");
  cmdPrev.Move(120, 120, 450, 330);
  cmdNext.SetCaption(">");
  cmdNext.Move(7 * kCellWidth - 330, 120, 450, 330);
  lblMonth.SetAlignment(ui::vbCenter);
  lblMonth.Move(600, 160, 7 * kCellWidth - 960, 300);

  grdDays.SetRows(7);
  grdDays.SetCols(7);
  grdDays.SetFixedRows(1);
  grdDays.SetFixedCols(0);
  grdDays.SetScrollBars(ui::flexScrollBarNone);  // every day shows; nothing to scroll
  grdDays.Move(120, 540, 7 * kCellWidth + 60, 7 * kCellHeight + 60);
  for (int r = 0; r < 7; ++r) grdDays.SetRowHeight(r, kCellHeight);
  for (int c = 0; c < 7; ++c) {
    grdDays.SetColWidth(c, kCellWidth);
    grdDays.SetColAlignment(c, ui::flexAlignCenterCenter);
    grdDays.SetTextMatrix(0, c, vb::WeekdayName(c + 1, true).substr(0, 2));
  }

  txtDate.Move(120, 7 * kCellHeight + 720, 1800, 315);
  txtDate.SetLocked(viewOnly);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  cmdOK.Move(2040, 7 * kCellHeight + 720, 780, 330);
  cmdOK.SetVisible(!viewOnly);
  cmdCancel.SetCaption(viewOnly ? "Close" : "Cancel");
  cmdCancel.SetCancel(true);
  cmdCancel.Move(2880, 7 * kCellHeight + 720, 780, 330);

  cmdPrev.Click = [this] {
    ShowMonth(month_ == 1 ? year_ - 1 : year_, month_ == 1 ? 12 : month_ - 1, day_);
  };
  cmdNext.Click = [this] {
    ShowMonth(month_ == 12 ? year_ + 1 : year_, month_ == 12 ? 1 : month_ + 1, day_);
  };
  grdDays.Click = [this] { grdDays_Click(); };
  grdDays.DblClick = [this] {
    grdDays_Click();
    if (!viewOnly_) cmdOK_Click();
  };
  grdDays.KeyDown = [this](int& key, int shift) { grdDays_KeyDown(key, shift); };
  grdDays.KeyPress = [this](int& key) { grdDays_KeyPress(key); };
  txtDate.Change = [this] { MarkDays(); };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { ui::Unload(*this); };

  // The window opens on its days, with the keys starting from its date;
  // Tab goes on to the date box and the buttons.
  int tab = 0;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&grdDays, &txtDate, &cmdOK, &cmdCancel,
                                                            &cmdPrev, &cmdNext})
    c->SetTabIndex(tab++);
  txtDate.SetText(vb::Format(vb::Variant(start), datePattern_));
  ShowMonth(vb::Year(start), vb::Month(start), vb::Day(start));
}

// The month's days, with the current cell on `day` (the month's last when
// it has fewer).
void HostCalendarForm::ShowMonth(int year, int month, int day) {
  if (year < 100 || year > 9999) return;
  year_ = year;
  month_ = month;
  lblMonth.SetCaption(vb::MonthName(month) + " " + std::to_string(year));
  for (int r = 1; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) grdDays.SetTextMatrix(r, c, "");
  }
  const int days = vb::Day(vb::DateSerial(year, month + 1, 0));
  for (int d = 1; d <= days; ++d) {
    const Cell cell = CellOf(d);
    grdDays.SetTextMatrix(cell.row, cell.col, std::to_string(d));
  }
  day_ = std::min(std::max(day, 1), days);
  const Cell current = CellOf(day_);
  grdDays.SetRow(current.row);
  grdDays.SetCol(current.col);
  MarkDays();
}

HostCalendarForm::Cell HostCalendarForm::CellOf(int day) const {
  const int at = vb::Weekday(vb::DateSerial(year_, month_, 1)) - 1 + day - 1;
  return {1 + at / 7, at % 7};
}

// Today and the date in the box stand out when the shown month has them.
void HostCalendarForm::MarkDays() {
  if (month_ == 0) return;
  const long row0 = grdDays.Row(), col0 = grdDays.Col();
  grdDays.SetFillStyle(ui::flexFillRepeat);
  grdDays.SetRow(1);
  grdDays.SetCol(0);
  grdDays.SetRowSel(6);
  grdDays.SetColSel(6);
  grdDays.SetCellBackColor(0);
  grdDays.SetCellForeColor(0);
  grdDays.SetCellFontBold(false);
  grdDays.SetFillStyle(ui::flexFillSingle);
  auto mark = [this](vb::Date d, ui::Color back, ui::Color fore) {
    if (vb::Year(d) != year_ || vb::Month(d) != month_) return;
    const Cell cell = CellOf(vb::Day(d));
    grdDays.SetRow(cell.row);
    grdDays.SetCol(cell.col);
    grdDays.SetCellBackColor(back);
    grdDays.SetCellForeColor(fore);
    grdDays.SetCellFontBold(true);
  };
  mark(vb::Today(), kTodayBack, kTodayFore);
  if (!viewOnly_) {
    if (std::optional<vb::Date> picked = vb::ParseDate(txtDate.Text())) {
      mark(*picked, kPickedBack, kPickedFore);
    }
  }
  grdDays.SetRow(row0);
  grdDays.SetCol(col0);
}

void HostCalendarForm::grdDays_Click() {
  if (grdDays.Row() < 1) return;
  const std::string& day = grdDays.TextMatrix(grdDays.Row(), grdDays.Col());
  if (day.empty()) return;
  day_ = std::stoi(day);
  if (viewOnly_) return;
  txtDate.SetText(vb::Format(vb::Variant(vb::DateSerial(year_, month_, day_)), datePattern_));
}

// The arrows move a day or a week, Page Up and Page Down a month, Home and
// End to the month's first and last day, from the current day and across
// months; the day reached is picked.
void HostCalendarForm::grdDays_KeyDown(int& key, int shift) {
  if (shift & (ui::vbCtrlMask | ui::vbAltMask)) return;
  const vb::Date from = vb::DateSerial(year_, month_, day_);
  // Past the calendar's first or last day the pick stays.
  auto add = [&from](const char* interval, int n) {
    try {
      return vb::DateAdd(interval, n, from);
    } catch (const vb::Error&) {
      return from;
    }
  };
  vb::Date to = from;
  switch (key) {
    case ui::vbKeyLeft:
      to = add("d", -1);
      break;
    case ui::vbKeyRight:
      to = add("d", 1);
      break;
    case ui::vbKeyUp:
      to = add("d", -7);
      break;
    case ui::vbKeyDown:
      to = add("d", 7);
      break;
    case ui::vbKeyPageUp:
      to = add("m", -1);
      break;
    case ui::vbKeyPageDown:
      to = add("m", 1);
      break;
    case ui::vbKeyHome:
      to = vb::DateSerial(year_, month_, 1);
      break;
    case ui::vbKeyEnd:
      to = vb::DateSerial(year_, month_ + 1, 0);
      break;
    default:
      return;
  }
  key = 0;  // the grid's own moves know nothing of months
  ShowMonth(vb::Year(to), vb::Month(to), vb::Day(to));
  if (!viewOnly_ && vb::DateSerial(year_, month_, day_).serial == to.serial) {
    txtDate.SetText(vb::Format(vb::Variant(to), datePattern_));
  }
}

// What is typed on the days goes into the date box, in place of its date.
void HostCalendarForm::grdDays_KeyPress(int& key) {
  if (viewOnly_ || !Printable(key)) return;
  const std::string typed(1, static_cast<char>(key));
  key = 0;
  txtDate.SetFocus();
  txtDate.SetText(typed);
  txtDate.SetSelStart(1);
}

void HostCalendarForm::cmdOK_Click() {
  std::optional<vb::Date> date = vb::ParseDate(txtDate.Text());
  if (!date) {
    GetDriver().MsgBox("Please enter a valid date.", ui::vbExclamation, "Invalid Date");
    return;
  }
  picked_ = *date;
  ui::Unload(*this);
}

}  // namespace host
