// The Routine Forecaster.
#include "generation/frmAddRoutineForecast.h"

#include <fmt/format.h>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "generation/due_dates.h"
#include "generation/forecast.h"
#include "generation/run_scheduler.h"
#include "generation/run_state.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kForecastFailure{"PV378", "Forecasting Failure",
                                         "Could not generate forecast."};

// Pairs a span with a member pointer instead of a control, so one constant table serves whichever
// window it is applied to.
struct Span {
  ui::OptionButton frmAddRoutineForecast::*option;
  long days;
};
// The order matters: the constructor lays the buttons out by index and takes their captions from a
// list of its own, which has to stay in step with the days here.
constexpr Span kSpans[] = {
    {&frmAddRoutineForecast::Option1, 30},  {&frmAddRoutineForecast::Option2, 60},
    {&frmAddRoutineForecast::Option3, 90},  {&frmAddRoutineForecast::Option4, 120},
    {&frmAddRoutineForecast::Option5, 180}, {&frmAddRoutineForecast::Option6, 270},
    {&frmAddRoutineForecast::Option7, 365}, {&frmAddRoutineForecast::Option8, 730},
};

}  // namespace

// clang-format off
frmAddRoutineForecast::frmAddRoutineForecast(core::Program& p)
    : Form(p.Driver(), "frmAddRoutineForecast"), p_(p) {
  SetCaption("Routine Forecaster");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 6300, 6600);
  // Picture2 fills the window and holds the other controls, so the positions that follow are
  // relative to it, and Label5's to picWait.
  d(Picture2).Border(0).At(0, 0, 6300, 6600);
  d(Label1).In(Picture2).Caption("Routine Number:").Clear().Bold().At(240, 240, 1800, 255);
  d(txtRnum).In(Picture2).At(240, 510, 1800, 315);
  txtRnum.SetLocked(true);
  d(Label2).In(Picture2).Caption("Starting Date:").Clear().Bold().At(2280, 240, 1800, 255);
  d(Text2).In(Picture2).At(2280, 510, 1800, 315);
  Text2.SetLocked(true);
  d(Label3).In(Picture2).Caption("Forecast Out:").Clear().Bold().At(240, 1020, 1800, 255);
  const char* captions[] = {"30 Days", "60 Days", "90 Days", "120 Days",
                            "180 Days", "270 Days", "365 Days", "730 Days"};
  for (int i = 0; i < 8; ++i) {
    // Four buttons to a row: index 5 is column 1 of row 1, at 240 + 1440 = 1680 across and 1320 +
    // 300 = 1620 down.
    d(this->*kSpans[i].option).In(Picture2).Caption(captions[i])
        .At(240 + (i % 4) * 1440, 1320 + (i / 4) * 300, 1320, 255);
  }
  // One span is selected from the start, so a forecast can be run without choosing.
  Option1.SetValue(true);
  d(Label4).In(Picture2).Caption("Forecasted Date(s):").Clear().Bold().At(240, 2040, 3000, 255);
  d(List1).In(Picture2).At(240, 2310, 5760, 3000);
  d(pb1).In(Picture2).Hidden().At(240, 5400, 5760, 240);
  d(picWait).In(Picture2).Hidden().Border(0).At(2040, 3300, 2160, 600);
  picWait.SetPicture(core::ProgramPicture(p, core::kPicHourglass));
  d(Label5).In(picWait).Caption("Please wait...").Clear().Bold().At(120, 180, 1920, 255);
  d(cmdSaveFilter).In(Picture2).Caption("&Forecast").Tip("Forecast the routine.")
      .At(2520, 5700, 1095, 375);
  d(Command20).In(Picture2).Caption("&Copy").Tip("Copy the forecast to the clipboard.")
      .At(3720, 5700, 1095, 375);
  d(Command2).In(Picture2).Caption("C&lose").At(4920, 5700, 1095, 375);
  cmdSaveFilter.Click = [this] { cmdSaveFilter_Click(); };
  Command20.Click = [this] { Command20_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}
// clang-format on

long frmAddRoutineForecast::SpanDays() {
  for (const Span& s : kSpans) {
    if ((this->*s.option).Value()) return s.days;
  }
  // Reached only if no button is set; it matches the default, Option1.
  return 30;
}

void frmAddRoutineForecast::Forecast(long days) {
  // Number and start come from the routine window's text boxes, not from the database, so a start
  // not yet saved is forecast as shown.
  const frmAddRoutine* routine = p_.IfLoaded<frmAddRoutine>();
  if (!routine) throw vb::Error(vb::kErrInvalidCall, "The routine window is closed.", "Palveron");
  const std::string routNum = vb::Trim(routine->Text1.Text());
  // A text that is no date makes CDate throw, which ends the attempt before a copy is made.
  const vb::Date start = vb::CDate(vb::Variant(vb::Trim(routine->Text2.Text())));
  generation::ForecastRequest& request = p_.Get<generation::ForecastRequest>();
  // Days from today to the end of the span: a start 5 days ago with a span of 60 gives 55.
  request.ForecastDays = static_cast<long>(vb::DateDiff("d", vb::Today(), start)) + days;
  request.ForecastRoutNum = routNum;
  generation::ForecastCopy copy(p_, 100, 899, true);
  request.ForecastPath = copy.Path();
  {
    // The block closes this connection before the run starts. The start is written into the copy
    // only, so the stored routine stays as it is.
    jet::Database db(copy.Path(), p_.DbPassword());
    db.Execute("Update rTasks set RoutStart = ? where RoutNum = ?",
               {generation::StoredDateText(start), routNum});
  }
  generation::RunScheduler(p_, 1, &pb1);
  // Collected apart from the list box, which is then filled in one go, so an attempt that fails
  // while reading leaves no partial list.
  std::vector<std::string> lines;
  {
    jet::Database db(copy.Path(), p_.DbPassword());
    jet::Recordset rs = db.OpenRecordset("SELECT DueOn from OpenWO where RoutNum = ?", {routNum});
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::optional<vb::Date> due = core::StoredDate(core::FieldText(rs.Value(0)));
      // Skipped before the line is numbered, so the numbers run on without gaps: "01.", "02." and
      // so forth.
      if (!due) continue;
      const vb::Variant v(*due);
      lines.push_back(fmt::format("{:02}. {} - {}", lines.size() + 1,
                                  vb::Format(v, p_.Flags.DateFmt), vb::Format(v, "dddd")));
    }
  }
  List1.Clear();
  if (lines.empty()) lines.push_back("No forecasted dates exist within this timeframe.");
  for (std::string& line : lines) List1.AddItem(std::move(line));
}

void frmAddRoutineForecast::cmdSaveFilter_Click() {
  ui::Driver& d = p_.Driver();
  // Read once, before events are let through, so a retried attempt uses the same span even if
  // another button is chosen meanwhile. keptDays_ keeps it for the clipboard text.
  const long days = SpanDays();
  keptDays_ = std::to_string(days);
  core::Guard(p_, [&] { pb1.SetValue(0); });
  core::Guard(p_, [&] { pb1.SetVisible(true); });
  core::Guard(p_, [&] { List1.Clear(); });
  core::Guard(p_, [&] { picWait.SetVisible(true); });
  core::Guard(p_, [&] { d.SetScreenMousePointer(ui::vbHourglass); });
  // Lets the hourglass picture and the cleared list be painted before the run takes hold of the
  // thread.
  core::Guard(p_, [&] { d.DoEvents(); });
  // Both ways out use this. Each step has its own guard, so one that fails does not keep the mouse
  // pointer from being reset.
  auto done = [&] {
    core::Guard(p_, [&] { picWait.SetVisible(false); });
    core::Guard(p_, [&] { pb1.SetValue(0); });
    core::Guard(p_, [&] { d.SetScreenMousePointer(ui::vbDefault); });
  };
  if (core::RetrySilently(p_, [&] { Forecast(days); })) return done();
  // Before the report, so that the failure message does not appear over the wait picture with the
  // hourglass pointer still on.
  done();
  core::ReportFailure(p_, kForecastFailure);
}

void frmAddRoutineForecast::Command20_Click() {
  ui::Driver& d = p_.Driver();
  // Names the span of the last forecast, not the button selected now, since the dates in the list
  // belong to that forecast.
  std::string text = "Routine #" + txtRnum.Text() + "\r\nStarting Date: " + Text2.Text() +
                     "\r\nForecast: " + keptDays_ + " days\r\n\r\nForecasted Dates:\r\n";
  for (int i = 0; i < List1.ListCount(); ++i) text += "   " + List1.List(i) + "\r\n";
  core::Guard(p_, [&] { d.ClipboardClear(); });
  core::Guard(p_, [&] { d.ClipboardSetText(text); });
  core::Guard(p_, [&] {
    d.MsgBox("Information has been copied.", ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

void frmAddRoutineForecast::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
