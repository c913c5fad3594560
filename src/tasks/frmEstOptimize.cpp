// The estimation analysis window: design, the computation shown in the
// chart and the statistics panel, previous and next, saving the chart, and
// the resize layout.
#include "tasks/frmEstOptimize.h"

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shading.h"
#include "host/system.h"
#include "jet/database.h"
#include "tasks/estimation.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/frmWOSetup.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace {

using ui::kNavy;
// Each series colour serves both the chart's pen and the swatch in the key below it. The chart's
// own legend is switched off, so the two must stay the same for the key to be true.
constexpr ui::Color kActual = ui::RGB(42, 111, 151);
constexpr ui::Color kMean = ui::RGB(231, 111, 81);
constexpr ui::Color kEstimate = ui::RGB(60, 154, 60);
// The figures' panel: its height, where the current estimate starts, the
// width the five figures and the verdict take side by side, and the line
// a second row of them adds.
constexpr int kFiguresHeight = 700, kCurrentLeft = 6600, kFiguresWidth = 10380, kFigureLine = 600;

}  // namespace

// What one computation hands from Fill to ShowVerdict, in whole minutes. `any` stays false until a
// closed order has been charted, and without it no verdict is given.
struct frmEstOptimize::Shown {
  bool any = false;
  long mean = 0, median = 0, estimate = 0;
};

// The controls are sized and laid out before the handlers are attached, so nothing Design sets can
// start a computation. The 11400 by 8400 given here is the size Design's positions are worked out
// for; Form_Resize arrives at the same positions for it.
frmEstOptimize::frmEstOptimize(core::Program& p) : Form(p.Driver(), "frmEstOptimize"), p_(p) {
  SetCaption("Estimation Analysis");
  SetSavesNothing(true);  // its boxes choose what it shows
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  SetMinButton(false);
  Move(0, 0, 11400, 8400);
  Design();
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  cmdClip.Click = [this] { cmdClip_Click(); };
  Command2.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
  Check1.Click = [this] { Compute(); };
  Check2.Click = [this] { Compute(); };
}

// clang-format off
void frmEstOptimize::Design() {
  core::Program& p = p_;
  auto button = [&p](std::string_view role) {
    return core::ProgramPicture(p, core::ButtonPicture(role));
  };
  // The banner's white goes on past its fading picture as the window widens.
  d(Picture2).Border(0).Back(ui::kWhite).At(0, 0, 11600, 1000);
  Shape1.SetShape(ui::vbShapeRectangle);
  d(Shape1).Line(ui::RGB(160, 170, 185)).At(0, 1000, 11600, 15);
  d(Picture4).Border(0).At(8000, 120, 2200, 690);
  d(Picture1).In(Picture4).Border(0).At(0, 0, 2200, 690);

  // The chart starts under its previous and next buttons.
  d(m1).At(180, 1580, 11040, 4670);
  m1.SetChartType(ui::VtChChartType2dLine);
  // The column order is fixed for the whole window: 1 the actual time, 2 the running mean, 3 the
  // estimate. Fill writes its values by these numbers, and the pens below go by them too.
  m1.SetColumnCount(3);
  m1.SetRowCount(1);
  m1.SetColumnLabelAt(1, "Actual Time");
  m1.SetColumnLabelAt(2, "Mean");
  m1.SetColumnLabelAt(3, "Estimate");
  m1.Series(1).SetPenColor(kActual).SetPenWidth(30).SetMarkerVisible(true).SetMarkerFillColor(kActual);
  m1.Series(2).SetPenColor(kMean).SetPenWidth(30);
  m1.Series(3).SetPenColor(kEstimate).SetPenWidth(30).SetPenStyle(ui::VtPenStyleDashed);
  m1.Axis(ui::VtChAxisIdY).SetTitle("Minutes");
  m1.Axis(ui::VtChAxisIdX).SetTitle("Work Order");
  m1.SetShowLegend(false);
  d(Command1).Caption("<").Bold().Tip("Previous task.").At(9810, 1160, 600, 360);
  d(Command3).Caption(">").Bold().Tip("Next task.").At(10490, 1160, 600, 360);

  d(Picture3).Border(0).At(180, 6440, 11040, kFiguresHeight);
  struct Figure {
    ui::Label& caption;
    const char* text;
    ui::Label& value;
    ui::Label& hours;
  };
  Figure figures[] = {{Label1, "Mean:", Label4, Label12},
                      {Label2, "Median:", Label5, Label13},
                      {Label3, "Max:", Label6, Label14},
                      {Label8, "Min:", Label7, Label15},
                      {Label9, "Current Estimate:", Label10, Label11}};
  // Four figures step by 720 + 900 = 1620, from 120 to 1740, 3360 and 4980, so the current
  // estimate starts at 6600. That is kCurrentLeft, which Form_Resize uses to put it back on the
  // first line; a change of a width or a step here has to be carried over there.
  int x = 120;
  for (Figure& f : figures) {
    const int captionWidth = f.caption.Name() == "Label9" ? 1500 : 720;
    d(f.caption).In(Picture3).Caption(f.text).Clear().Bold().Fore(kNavy).At(x, 90, captionWidth, 255);
    d(f.value).In(Picture3).Clear().Bold().At(x + captionWidth + 60, 90, 700, 255);
    // The hours line is as wide as the caption, the gap of 60 and the value of 700 above it
    // together, so both lines of a figure end at the same place.
    d(f.hours).In(Picture3).Clear().At(x, 390, captionWidth + 760, 255);
    x += captionWidth + 900;
  }
  d(Label16).In(Picture3).Caption("N/A").Clear().Bold().Size(12).Align(ui::vbRightJustify)
      .Fore(ui::RGB(155, 155, 155)).At(9640, 180, 1200, 330);

  d(Picture5).Border(0).At(3570, 7180, 4260, 240);
  struct Key {
    ui::Shape& swatch;
    ui::Label& caption;
    const char* text;
    ui::Color colour;
  };
  Key keys[] = {{Shape2, Label17, "Actual Time", kActual},
                {Shape3, Label18, "Running Mean", kMean},
                {Shape4, Label19, "Estimate", kEstimate}};
  // A swatch of 300, a gap of 60 and a caption of 1000 fit the step of 1400. The third key ends at
  // 60 + 2800 + 1360 = 4220, just inside the 4260 of Picture5.
  x = 60;
  for (Key& k : keys) {
    k.swatch.SetShape(ui::vbShapeRectangle);
    k.swatch.SetFillStyle(0);
    k.swatch.SetFillColor(k.colour);
    d(k.swatch).In(Picture5).Line(k.colour).At(x, 90, 300, 60);
    d(k.caption).In(Picture5).Caption(k.text).Clear().At(x + 360, 0, 1000, 240);
    x += 1400;
  }

  d(cmdClip).Style(1).Tip("Save chart to a file.").Picture(button("print")).At(180, 7300, 600, 500);
  d(Check1).Caption("Show original estimates.").At(900, 7530, 2300, 255);
  d(Check2).Caption("Include Skipped Work Orders").At(3300, 7530, 2600, 255);
  d(Command2).Style(1).Tip("Close form.").Picture(button("exit")).At(10560, 7300, 600, 500);
  Command2.SetLeavesWindow(true);  // the exit picture
  // Cancelling the dialog raises no error, so cmdClip_Click has to tell a cancel by the file name.
  CommonDialog1.SetCancelError(false);
}
// clang-format on

void frmEstOptimize::Form_Load() {
  core::Program& p = p_;
  // The panel picture's colour goes on below its end.
  core::Guard(p, [&] { Picture3.SetBackColor(core::kPanelTopColour); });
  ShadeAcross();
  // Row 1 counts as the first task and Rows() - 1 as the last. With a single task, row 1 of 2
  // rows, both buttons go off. Walk keeps them up to date from here on.
  if (frmTaskMgr* t = p.IfLoaded<frmTaskMgr>()) {
    const long row = t->Flx1.Row();
    if (row == t->Flx1.Rows() - 1) core::Guard(p, [&] { Command3.SetEnabled(false); });
    if (row <= 1) core::Guard(p, [&] { Command1.SetEnabled(false); });
  }
  Compute();
}

// Runs on load, on either check box and after each step to another task, and reads everything
// again each time. The verdict comes after the retry, and only when the filling succeeded and
// found closed orders.
void frmEstOptimize::Compute() {
  static constexpr core::Failure kFail{"PV279", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  Shown shown;
  const bool filled = core::Retry(p_, kFail, [&] {
    // Starts from empty figures on each run of the body, so that nothing of an attempt that broke
    // off reaches the verdict.
    shown = Shown();
    Fill(shown);
  });
  if (filled && shown.any) core::Guard(p_, [&] { ShowVerdict(shown); });
}

bool frmEstOptimize::Fill(Shown& shown) {
  core::Program& p = p_;
  // 1. The chart starts again with three series and one point.
  m1.SetColumnCount(3);
  // The task shown before may have left up to 50 points; cutting back to one and zeroing it
  // removes them before anything is read.
  m1.SetRowCount(1);
  for (int c = 1; c <= 3; ++c) m1.SetValue(1, c, 0);
  m1.SetRowLabelAt(1, "");

  // 2 and 3. The task and its estimate: the task window's fields as typed
  // while it shows, else the Task Manager's current row and qTasks.
  std::string taskNum, hoursText;
  frmWOSetup* w = p.IfLoaded<frmWOSetup>();
  // Decided on each computation by what is visible, not by where the analysis was opened from. A
  // task window that is loaded but hidden leaves the choice to the Task Manager's row.
  if (w && w->Visible()) {
    taskNum = vb::Trim(w->Text1.Text());
    m1.SetTitleText("Task #" + taskNum + " Completion Times");
    // Hours and minutes are rounded apart, the hours after the multiplication, so a fraction of an
    // hour counts: "1.5" and "20" give 90 + 20 = 110. Text that is no number counts as 0.
    shown.estimate = tasks::WholeMinutes(vb::Val(w->Text9.Text()) * 60) +
                     tasks::WholeMinutes(vb::Val(w->Text10.Text()));
    hoursText = "(" + w->Text9.Text() + " h " + w->Text10.Text() + " m)";
  } else {
    if (frmTaskMgr* t = p.IfLoaded<frmTaskMgr>()) taskNum = t->Flx1.TextMatrix(t->Flx1.Row(), 0);
    m1.SetTitleText("Task #" + taskNum + " Completion Time History");
    double estimate = 0;
    {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs =
          db.OpenRecordset("SELECT ESTTIME FROM QTASKS WHERE TASKNUM = ?", {vb::Variant(taskNum)});
      // A task without a row in qTasks keeps an estimate of 0.
      if (!rs.Eof()) estimate = tasks::StoredNumber(core::FieldText(rs.Value(0)));
    }
    // The estimate is put together again from the split parts, so the number in Label10 and the
    // hours and minutes in Label11 always state the same time.
    const core::HoursMinutes t = core::SplitMinutes(estimate);
    shown.estimate = static_cast<long>(t.hours * 60 + t.minutes);
    hoursText = "(" + std::to_string(t.hours) + " h " + std::to_string(t.minutes) + " m)";
  }

  // 4. The closed orders.
  const std::vector<tasks::ClosedTime> times =
      tasks::ReadClosedTimes(p, taskNum, Check2.Value() == ui::vbChecked);

  // 5. None: one zero point and every figure "N/A".
  if (times.empty()) {
    m1.SetRowLabelAt(1, "0");
    // ShowVerdict does not run for a task without history, so its label is reset here in full;
    // otherwise the red box of an earlier task's " ADJUST " would stay.
    Label16.SetCaption("N/A");
    Label16.SetAlignment(ui::vbRightJustify);
    Label16.SetBackStyle(ui::vbTransparent);
    Label16.SetForeColor(ui::RGB(155, 155, 155));
    for (ui::Label* value : {&Label4, &Label5, &Label6, &Label7, &Label10})
      value->SetCaption("N/A");
    for (ui::Label* hm : {&Label11, &Label12, &Label13, &Label14, &Label15}) hm->SetCaption("");
    m1.SetTitleText("Task #" + taskNum + " - No historical data exists!");
    return false;
  }

  // 6 and 7. One point per order: its time, the running mean, the estimate
  // (or the estimate the order carried).
  std::vector<double> actual;
  // FiguresOf returns one running mean for each time, which is why index k - 1 serves both lists
  // below. Times of 30, 50 and 40 give running means of 30, 40 and 40. The list is not empty here,
  // as the case of no orders has returned above.
  for (const tasks::ClosedTime& t : times) actual.push_back(t.actual);
  const tasks::EstimationFigures figures = tasks::FiguresOf(actual);
  const bool originals = Check1.Value() == ui::vbChecked;
  const int n = static_cast<int>(times.size());
  m1.SetRowCount(n);
  for (int k = 1; k <= n; ++k) {
    const tasks::ClosedTime& t = times[static_cast<size_t>(k - 1)];
    m1.SetRowLabelAt(k, std::to_string(k));
    m1.SetValue(k, 1, t.actual);
    m1.SetValue(k, 2, figures.runningMean[static_cast<size_t>(k - 1)]);
    // The check box changes the plotted line alone: Label10 and the verdict go by the current
    // estimate either way. An order's own estimate is rounded to whole minutes.
    m1.SetValue(k, 3,
                originals ? static_cast<double>(tasks::WholeMinutes(t.original))
                          : static_cast<double>(shown.estimate));
  }

  // 8. The figures, each with its hours and minutes.
  shown.any = true;
  shown.mean = figures.mean;
  shown.median = figures.median;
  const std::pair<ui::Label*, ui::Label*> labels[] = {
      {&Label4, &Label12}, {&Label5, &Label13}, {&Label6, &Label14}, {&Label7, &Label15}};
  // In the order of the label pairs above: mean, median, maximum, minimum. The two lists are
  // matched by position.
  const long values[] = {figures.mean, figures.median, figures.max, figures.min};
  for (int i = 0; i < 4; ++i) {
    labels[i].first->SetCaption(std::to_string(values[i]));
    labels[i].second->SetCaption(tasks::HoursAndMinutes(values[i]));
  }
  Label10.SetCaption(std::to_string(shown.estimate));
  Label11.SetCaption(hoursText);
  return true;
}

// One of the two tests is enough. For an estimate of 100, a mean of 120 fails, but a median of 104
// passes (2080 lies between 1900 and 2100), so the answer is "OK"; with a median of 106 (2120) it
// is " ADJUST ". Each branch sets text, alignment, back style and colour, because the label still
// has the look of the verdict before.
void frmEstOptimize::ShowVerdict(const Shown& shown) {
  if (tasks::EstimateFits(shown.mean, shown.median, shown.estimate)) {
    Label16.SetCaption("OK");
    Label16.SetAlignment(ui::vbRightJustify);
    Label16.SetBackStyle(ui::vbTransparent);
    Label16.SetForeColor(ui::RGB(0, 150, 0));
  } else {
    Label16.SetCaption(" ADJUST ");
    Label16.SetAlignment(ui::vbCenter);
    Label16.SetBackStyle(ui::vbOpaque);
    Label16.SetBackColor(ui::RGB(200, 0, 0));
    Label16.SetForeColor(ui::RGB(255, 255, 255));
  }
  // Only the left edge is set, 200 short of the panel's right end. The top belongs to Form_Resize,
  // which may have moved the label to the second line.
  Label16.SetLeft(Picture3.Width() - Label16.Width() - 200);
}

// Moves the current row of the Task Manager's own grid, which is where Fill then reads the task
// number, so the grid follows the analysis. Having stepped away from a row, there is a task to go
// back to, so the opposite button comes on; the button of the direction taken goes off at the end.
// With 5 rows, a step from 3 to 4 turns ">" off.
void frmEstOptimize::Walk(long step) {
  frmTaskMgr* t = p_.IfLoaded<frmTaskMgr>();
  if (!t) return;
  core::Guard(p_, [&] { t->Flx1.SetRow(t->Flx1.Row() + step); });
  // Read back from the grid rather than worked out from the step, so the buttons follow the row
  // the grid really has.
  const long row = t->Flx1.Row();
  if (step < 0) {
    core::Guard(p_, [&] { Command3.SetEnabled(true); });
    if (row <= 1) core::Guard(p_, [&] { Command1.SetEnabled(false); });
  } else {
    core::Guard(p_, [&] { Command1.SetEnabled(true); });
    if (row == t->Flx1.Rows() - 1) core::Guard(p_, [&] { Command3.SetEnabled(false); });
  }
  Compute();
}

void frmEstOptimize::Command1_Click() {
  Walk(-1);
}

void frmEstOptimize::Command3_Click() {
  Walk(1);
}

// The chart reaches the file by way of the clipboard: EditCopy puts it there and SavePicture
// writes what the clipboard then holds. Whatever the user had copied is replaced, and the
// clipboard is emptied after success and failure alike.
void frmEstOptimize::cmdClip_Click() {
  static constexpr core::Failure kFail{"PV280", "File Error", "Could not save chart to a file."};
  core::Program& p = p_;
  ui::Driver& d = p.Driver();
  core::Guard(p, [&] {
    CommonDialog1.SetFileName("*.bmp");
    CommonDialog1.SetFilter("Bitmap File (*.bmp)|*.bmp");
    CommonDialog1.SetInitDir(host::ExportDialogFolder(&p.Profile()).string());
    CommonDialog1.SetDialogTitle("Select location and filename to save Graph");
    CommonDialog1.ShowSave();
  });
  const std::string name = CommonDialog1.FileName();
  // The name preset above is still there when the user cancels, and that ends the save before the
  // clipboard is touched.
  if (vb::UCase(vb::Trim(name)) == "*.BMP") return;
  try {
    m1.EditCopy();
    // A refusal comes back as false, so it is turned into an error to take the same path as a
    // failing copy.
    if (!d.SavePicture(d.ClipboardGetPicture(), name))
      throw vb::Error(75, "Path/File access error", "SavePicture");
    // Quiet mode drops the success message; a failure is reported regardless.
    if (!p.Get<core::Settings>().QuietMode) {
      core::Guard(p, [&] {
        d.MsgBox("Graph has been successfully saved.", ui::vbOKOnly | ui::vbInformation, "Success");
      });
    }
    core::Guard(p, [&] { d.ClipboardClear(); });
  } catch (...) {
    // The error is recorded first, as clearing the clipboard may meet an error of its own.
    p.RecordError();
    core::Guard(p, [&] { d.ClipboardClear(); });
    core::ReportFailure(p, kFail);
  }
}

// The order matters, as later controls are placed from earlier ones: Command3 from the chart's
// width and Command1 from Command3, the check boxes from cmdClip, and the key and the verdict from
// Picture3.
void frmEstOptimize::Form_Resize() {
  core::Program& p = p_;
  const int w = Width();
  const int h = Height();
  core::Guard(p, [&] { Picture2.SetWidth(w + 200); });
  core::Guard(p, [&] { Shape1.SetWidth(w + 200); });
  // A window too narrow for the five figures and the verdict side by side
  // shows the current estimate and the verdict on a second line of the
  // panel, which takes that line from the chart.
  const bool twoLines = w - 360 < kFiguresWidth;
  const int extra = twoLines ? kFigureLine : 0;
  core::Guard(p, [&] { m1.Move(m1.Left(), m1.Top(), w - 360, h - 3730 - extra); });
  core::Guard(p, [&] { Command2.Move(w - 840, h - 1100); });
  core::Guard(p, [&] { cmdClip.SetTop(h - 1100); });
  core::Guard(p, [&] {
    Picture3.Move(Picture3.Left(), h - 1960 - extra, w - 360, kFiguresHeight + extra);
  });
  core::Guard(p, [&] {
    Label9.Move(twoLines ? 120 : kCurrentLeft, 90 + extra);
    Label10.SetTop(90 + extra);
    Label10.SetLeft(Label9.Left() + Label9.Width() + 60);
    Label11.Move(Label9.Left(), 390 + extra);
  });
  // Has to follow the new sizes of Picture2 and Picture3, since the shading is made to their width
  // and height.
  ShadeAcross();
  core::Guard(p, [&] {
    // 12 twips a pixel is a screen at 120 dots per inch (1440 / 120).
    if (p.Driver().TwipsPerPixelX() == 12) {
      Picture4.Move(w - Picture4.Width() - 200, 360);
    } else {
      Picture4.SetLeft(w - 3400);
    }
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture1); });
  core::Guard(p, [&] { Check1.SetTop(cmdClip.Top() + 230); });
  core::Guard(p, [&] { Check2.SetTop(cmdClip.Top() + 230); });
  core::Guard(p, [&] { Command3.SetLeft(m1.Width() - 550); });
  core::Guard(p, [&] { Command1.SetLeft(Command3.Left() - 680); });
  core::Guard(p, [&] {
    Picture5.Move((w - Picture5.Width()) / 2, Picture3.Top() + Picture3.Height() + 40);
  });
  core::Guard(p, [&] { Label16.Move(Picture3.Width() - Label16.Width() - 200, 180 + extra); });
}

// Makes both background pictures anew for the present size, on load and on each resize. The
// panel's picture is taken from the main window; while that is not loaded, the panel keeps the
// background it has.
void frmEstOptimize::ShadeAcross() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    Picture2.SetPicture(core::ShadeOver(core::FadePicture(p), Picture2, Picture2.Width(),
                                        Picture2.Height(), ui::kWhite));
  });
  if (const frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] {
      Picture3.SetPicture(core::ShadeOver(m->Picture15.GetPicture(), Picture3, Picture3.Width(),
                                          Picture3.Height(), core::kPanelTopColour));
    });
  }
}
