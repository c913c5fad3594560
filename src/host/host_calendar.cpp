// The host library's date picker window.
#include "host/host_calendar.h"

#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"

namespace host {
namespace {

constexpr int kCellWidth = 520;
constexpr int kCellHeight = 300;
// Today's day: bold navy on light blue.
constexpr ui::Color kTodayBack = ui::RGB(198, 224, 250);
constexpr ui::Color kTodayFore = ui::RGB(0, 0, 128);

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
    ShowMonth(month_ == 1 ? year_ - 1 : year_, month_ == 1 ? 12 : month_ - 1);
  };
  cmdNext.Click = [this] {
    ShowMonth(month_ == 12 ? year_ + 1 : year_, month_ == 12 ? 1 : month_ + 1);
  };
  grdDays.Click = [this] { grdDays_Click(); };
  grdDays.DblClick = [this] {
    grdDays_Click();
    if (!viewOnly_) cmdOK_Click();
  };
  cmdOK.Click = [this] { cmdOK_Click(); };
  cmdCancel.Click = [this] { ui::Unload(*this); };

  txtDate.SetText(vb::Format(vb::Variant(start), datePattern_));
  ShowMonth(vb::Year(start), vb::Month(start));
}

void HostCalendarForm::ShowMonth(int year, int month) {
  if (year < 100 || year > 9999) return;
  year_ = year;
  month_ = month;
  lblMonth.SetCaption(vb::MonthName(month) + " " + std::to_string(year));
  for (int r = 1; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) grdDays.SetTextMatrix(r, c, "");
  }
  // The day cells as the grid draws them, with the current cell kept.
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
  const vb::Date today = vb::Today();
  vb::Date first = vb::DateSerial(year, month, 1);
  int column = vb::Weekday(first) - 1;
  int row = 1;
  for (int day = 1; vb::Month(vb::DateSerial(year, month, day)) == month; ++day) {
    grdDays.SetTextMatrix(row, column, std::to_string(day));
    if (vb::DateSerial(year, month, day).serial == today.serial) {
      // Today stands out, whichever date is picked.
      grdDays.SetRow(row);
      grdDays.SetCol(column);
      grdDays.SetCellBackColor(kTodayBack);
      grdDays.SetCellForeColor(kTodayFore);
      grdDays.SetCellFontBold(true);
    }
    if (++column == 7) {
      column = 0;
      ++row;
    }
  }
  grdDays.SetRow(row0);
  grdDays.SetCol(col0);
}

void HostCalendarForm::grdDays_Click() {
  if (viewOnly_ || grdDays.Row() < 1) return;
  const std::string& day = grdDays.TextMatrix(grdDays.Row(), grdDays.Col());
  if (day.empty()) return;
  txtDate.SetText(
      vb::Format(vb::Variant(vb::DateSerial(year_, month_, std::stoi(day))), datePattern_));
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
