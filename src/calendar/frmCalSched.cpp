// The calendar window: its design, opening and loading, the layout on
// resize, the size and scroll commands, the view switch, the keys and the
// close. The views are drawn in calendar_views.cpp, the drag and drop in
// calendar_drag.cpp, the details panel in calendar_details.cpp.
#include "calendar/frmCalSched.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "calendar/calendar_hooks.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

constexpr ui::Color kCalSchedTeal = 0x808000;
constexpr ui::Color kCalSchedPanelBack = ui::RGB(236, 241, 247);
constexpr int kResetCellHeight = 2055;

}  // namespace

namespace calendar {

// The piece starts with AND, so it can only be appended to a condition that is already there. The
// null test is needed because in Jet a null compared with '1' gives null rather than true, and
// orders with no NWOPROJ value would drop out of the work order view.
std::string WorkOrderTypePiece(bool showWOs) {
  return showWOs ? " AND (NWOPROJ <> '1' or ISNULL(NWOPROJ)=True or trim(NWOPROJ)='')"
                 : " AND NWOPROJ = '1'";
}

std::string LiveDataPath(core::Program& p) {
  return p.DataFolder + "/" + core::kQTasks;
}

// Sets the geometry, loads and sizes the window, shows it modally and, once it is closed, reloads
// the main window's queue. The geometry has to be ready before the Form call, since loading the
// window already draws a view from it.
void ShowVisualScheduler(core::Program& p) {
  long woDays = 0;
  // If WODays cannot be read or has no row, woDays stays 0 and the calendar gets its minimum of 3
  // weeks.
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQMParm);
    jet::Recordset rs = db.OpenRecordset("SELECT WODays from WODays");
    if (!rs.Eof()) woDays = static_cast<long>(std::trunc(vb::Val("0" + core::FieldText(rs[0]))));
  });
  Geometry& g = p.Get<Geometry>();
  // Starting from a fresh Geometry drops the cell size and scroll state of the last opening. For
  // the weeks set next, a WODays of 30 gives 30 / 7 = 4.29, rounded to 4, and so 3 + 4 = 7 weeks.
  g = Geometry{};
  // The whole number nearest to WODays / 7, halves to even as the language
  // rounds.
  g.CalWeeks = 3 + static_cast<long>(std::nearbyint(static_cast<double>(woDays) / 7.0));
  // The window loads (and draws) with this geometry, hidden until shown.
  frmCalSched& w = p.Form<frmCalSched>();
  // What was drawn at load was drawn for the designed size, so the grid is kept out of sight while
  // the window takes its real one.
  Step(p, [&] { w.picMaster.SetVisible(false); });
  const core::Settings& s = p.Get<core::Settings>();
  frmMain* m = p.IfLoaded<frmMain>();
  if (s.AutoSizeForms && m) {
    Step(p, [&] { w.Move(w.Left(), w.Top(), m->Width() - 600, m->Height() - 600); });
  }
  // Form_Resize takes 2220 off the height for what lies around the grid, so this minimum leaves
  // the grid at least 4780.
  if (w.Height() < 7000) Step(p, [&] { w.SetHeight(7000); });
  if (m) {
    Step(p, [&] { core::ShowLogoIn(p, w.Picture1); });
    Step(p, [&] { w.Picture6.SetPicture(m->picFade.GetPicture()); });
  }
  // Once shown and sized, the grid is drawn for the window's size.
  Step(p, [&] { w.Timer2.SetEnabled(true); });
  Step(p, [&] {
    if (m) {
      w.Show(ui::vbModal, *m);
    } else {
      w.Show(ui::vbModal);
    }
  });
  if (!m) return;
  // Everything from here on runs after the calendar has closed. The scroll position and current
  // row are noted before the queue is reloaded and set again afterwards, so the user returns to
  // the same place in the list.
  const long top = m->MF1.TopRow(), row = m->MF1.Row();
  Step(p, [&] { m->SetMousePointer(ui::vbHourglass); });
  // Lets the hourglass appear before the reload occupies the program.
  Step(p, [&] { p.Driver().DoEvents(); });
  Step(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  Step(p, [&] { m->MF1.SetTopRow(top); });
  Step(p, [&] { m->MF1.SetRow(row); });
  Step(p, [&] { m->SetMousePointer(ui::vbDefault); });
}

}  // namespace calendar

frmCalSched::frmCalSched(core::Program& p) : Form(p.Driver(), "frmCalSched"), p_(p) {
  SetCaption("Visual Scheduler");
  SetBorderStyle(2);
  SetWidth(15000);
  SetHeight(10500);
  // With the preview on, the form sees keys before the focused control does, which the Ctrl+F in
  // Form_KeyDown depends on.
  SetKeyPreview(true);
  // clang-format off
  d(Picture1).Border(0).At(120, 60, 1500, 600);
  d(Picture6).Border(0).Hidden().At(0, 0, 600, 600);
  d(Picture4).Border(0).At(12000, 60, 1500, 600);
  d(Shape1).At(0, 700, 15300, 30);
  // clang-format on
  DesignGrid();
  DesignPanels();
  // Done before BindHandlers on purpose: setting an option raises its Click, and with the handler
  // already bound this would draw a view while the form is still being built.
  Option1.SetValue(true);
  cmdCloseCalendar.SetCancel(true);
  Timer1.SetInterval(1000);
  Timer1.SetEnabled(false);
  // Timer2 is used as a one-shot: code enables it to have a redraw or view switch run just after
  // the current handler, and its tick turns it off again.
  Timer2.SetInterval(1);
  Timer2.SetEnabled(false);
  Timer3.SetInterval(500);
  Timer3.SetEnabled(false);
  BindHandlers();
}

// The controls nest: picMaster is the fixed frame, picScroller slides inside it under the scroll
// bar, and the day cells lie on the scroller. A position given after In() is relative to that
// container.
void frmCalSched::DesignGrid() {
  core::Program& p = p_;
  // clang-format off
  d(picMaster).Border(1).Back(ui::RGB(255, 255, 255)).At(100, 800, 14660, 8280);
  d(picScroller[0]).In(picMaster).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 14320, 8280);
  d(VScroll1).In(picMaster).At(14300, 0, 300, 8170);
  // Element 0 is the hidden pattern of a day cell, with its title strip, text, progress bar and
  // order bar inside it. The size commands change the height of this element before they redraw.
  d(picMain[0]).In(picScroller[0]).Border(1).Back(ui::RGB(255, 255, 255)).Hidden().At(0, 0, 2055, 2020);
  d(picTop[0]).In(picMain[0]).Border(0).Back(ui::RGB(0, 0, 128)).At(0, 0, 1995, 230);
  d(lblDate[0]).In(picTop[0]).Clear().Fore(ui::RGB(255, 255, 255)).Bold().Size(7).Align(ui::vbCenter).At(0, 0, 1995, 240);
  d(lblDetail[0]).In(picMain[0]).Clear().Size(7).Hidden().At(60, 300, 1900, 1400);
  d(picPCholder[0]).In(picMain[0]).Border(1).Back(ui::RGB(0, 160, 0)).Hidden().At(60, 1740, 1880, 150);
  d(picPCBar[0]).In(picPCholder[0]).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 1880, 150);
  d(picWOBg[0]).In(picMain[0]).Border(0).Hidden().At(-20, 260, 2095, 225);
  d(lblWODesc[0]).In(picWOBg[0]).Clear().Size(7).At(60, 10, 2000, 200);

  // These boxes only hold pictures for the drawing code and are parked at 20000, below the window.
  // The colour ones are not hidden, so Form_Resize moves them down again whenever the height
  // changes.
  d(picNoWork).Border(0).Hidden().Picture(core::ProgramPicture(p, core::kPicCalNoWork)).At(0, 20000, 300, 300);
  d(picUrgent).Border(0).Hidden().Picture(core::ProgramPicture(p, core::kPicCalUrgent)).At(0, 20000, 300, 300);
  d(picColorUrgent).Border(0).Picture(core::ProgramPicture(p, core::kPicBarUrgent)).At(300, 20000, 300, 225);
  d(picColorHigh).Border(0).Picture(core::ProgramPicture(p, core::kPicBarHigh)).At(600, 20000, 300, 225);
  d(picColorRest).Border(0).Picture(core::ProgramPicture(p, core::kPicBarRest)).At(900, 20000, 300, 225);
  d(picColorLow).Border(0).Picture(core::ProgramPicture(p, core::kPicBarLow)).At(1200, 20000, 300, 225);
  d(picColorForecast).Border(0).Picture(core::ProgramPicture(p, core::kPicBarForecast)).At(1500, 20000, 300, 225);

  d(lblWOCount).Caption("0").Clear().Bold().At(100, 9125, 3000, 255);
  d(picOptions).Border(0).At(3300, 9205, 3600, 300);
  d(Option1).In(picOptions).Caption("Summary View").At(0, 0, 1700, 255);
  d(Option2).In(picOptions).Caption("Work Order View").At(1750, 0, 1800, 255);
  d(picWait).Border(1).Back(ui::RGB(255, 255, 192)).Hidden().At(3300, 9285, 1800, 300);
  d(lblWait).In(picWait).Caption("Please wait.").Clear().Align(ui::vbCenter).At(0, 30, 1780, 255);
  d(picForecasted).Border(0).Hidden().Tip("A forecast is shown.").At(7100, 9185, 360, 360);
  d(picFilterNotice).Border(0).Hidden().Tip("A filter is applied.").At(7500, 9195, 360, 360);
  d(picType).Border(0).At(7900, 9245, 360, 360);
  d(cmdShrinkSize).Caption("-").Tip("Shrink the day cells.").At(100, 9415, 450, 300);
  d(cmdResetSize).Caption("=").Tip("Reset the size of the day cells.").At(580, 9415, 450, 300);
  d(cmdExpandSize).Caption("+").Tip("Expand the day cells.").At(1060, 9415, 450, 300);
  d(picDelete).Border(0).Hidden().Picture(core::ProgramPicture(p, core::ButtonPicture("delete"))).Tip("Drag a work order here to delete it.").At(8600, 9800, 480, 480);
  d(Picture11).Border(1).Hidden().At(8800, 10000, 1200, 150);
  d(lblExport).Clear().Hidden().At(8800, 9780, 1200, 200);

  // Only the starting row of the toolbar; Form_Resize puts these ten buttons in place from the
  // window's real size.
  const int row = 9830;
  d(cmdCloseCalendar).Caption("Close").Tip("Close the calendar.").At(14270, row, 600, 500);
  d(cmdSearch).Caption("Find").Tip("Find a work order (Ctrl+F).").At(13610, row, 600, 500);
  d(cmdPrint).Caption("Print").Tip("Print the calendar.").At(12950, row, 600, 500);
  d(cmdReport).Caption("Report").Tip("Schedule report.").At(12290, row, 600, 500);
  d(cmdShowFilterOptions).Caption("Filter").Tip("Filters.").At(11630, row, 600, 500);
  d(cmdFieldChooser).Caption("Bars").Tip("Display options.").At(10970, row, 600, 500);
  d(Command5).Caption("Fcst").Tip("Forecast.").At(10310, row, 600, 500);
  d(Command24).Caption("Load").Tip("Workload balancing.").At(9650, row, 600, 500);
  d(Command26).Caption("Cal").Tip("View calendar.").At(8990, row, 600, 500);
  d(cmdExport).Caption("Excel").Tip("Export to Excel.").At(8330, row, 600, 500);
  // clang-format on
}

// Builds the floating panels, hidden until needed. The positions of the large ones are
// provisional, as Form_Resize centres them on the grid or sets them in its lower right corner.
void frmCalSched::DesignPanels() {
  // clang-format off
  d(picAdjust).Border(1).Back(ui::RGB(255, 255, 192)).Hidden().At(6000, 4000, 2800, 700);
  d(lblAdjust).In(picAdjust).Caption("Adjusting...\r\nPlease wait.").Clear().Align(ui::vbCenter).At(0, 120, 2780, 500);
  d(picForecast).Border(1).Hidden().At(5000, 3000, 4800, 2600);
  d(picForecastSplash).Border(1).Hidden().At(5000, 3000, 4800, 2600);
  d(picLargeList).Border(1).Hidden().At(9000, 1000, 4800, 5000);
  d(picFilter).Border(1).Back(kCalSchedPanelBack).Hidden().At(8000, 1000, 6500, 7000);
  d(lblFilterTitle).In(picFilter).Caption("FILTERS").Bold().Fore(kCalSchedTeal).Clear().At(120, 60, 3000, 255);
  d(Command9).In(picFilter).Caption("...").Tip("Routine Manager.").At(5900, 2000, 400, 300);
  d(Command1).In(picFilter).Caption("...").Tip("Task Manager.").At(5900, 2400, 400, 300);

  d(picDisplays).Border(1).Back(kCalSchedPanelBack).Hidden().At(10000, 3000, 4300, 4200);
  d(lblDisplays).In(picDisplays).Caption("DISPLAY OPTIONS").Bold().Fore(kCalSchedTeal).Clear().At(120, 60, 3000, 255);
  int y = 360;
  // Eleven options 280 apart take y from 360 to 3440. The buttons below start at 3500 and end at
  // 3875, inside the panel's height of 4200, so one more option would still fit but a third would
  // not.
  for (auto [o, caption] : {std::pair{&optView1, "Comp. % + Task Description"},
                            {&optView2, "Item + Task Description"},
                            {&optView3, "Item + Task Type"},
                            {&optView4, "Routine # + Item"},
                            {&optView5, "Task # + Item"},
                            {&optView6, "Project + Task Description"},
                            {&optView7, "Assignment + Task Desc"},
                            {&optView8, "Work Order # + Estimate (Mins)"},
                            {&optView9, "Work Order # + Schedule Date"},
                            {&optView10, "Item + Task Desc + WO #"},
                            {&optView11, "Comp. % + Task Desc + WO #"}}) {
    d(*o).In(picDisplays).Caption(caption).At(180, y, 3900, 255);
    y += 280;
  }
  d(cmdApplyView).In(picDisplays).Caption("Apply").At(1800, y + 60, 1100, 375);
  d(cmdCloseViewOptions).In(picDisplays).Caption("Close").At(3000, y + 60, 1100, 375);

  d(picWODetails).Border(1).Back(kCalSchedPanelBack).Hidden().At(3500, 1000, 7600, 6900);
  d(Picture18).In(picWODetails).Border(0).Back(ui::RGB(0, 0, 128)).At(0, 0, 7600, 330);
  d(lblDetailsTitle).In(Picture18).Caption("WORK ORDER DETAILS").Bold().Fore(ui::RGB(255, 255, 255)).Clear().At(120, 50, 4000, 255);
  d(picFC).In(Picture18).Border(0).Hidden().Picture(core::ProgramPicture(p_, core::kPicBarForecast)).Tip("Forecasted work order.").At(5200, 40, 600, 255);
  struct Row { ui::Label* caption; const char* text; ui::Label* value; };
  const Row rows[] = {
      {&lblCapWONum, "Work Order #:", &lblWONum},    {&lblCapTask, "Task #:", &lblTaskNo},
      {&lblCapRoutine, "Routine #:", &lblRoutineNo}, {&lblCapTaskType, "Task Type:", &lblTaskType},
      {&lblCapProject, "Project:", &lblProject},     {&lblCapDesc, "Description:", &lblTaskDesc},
      {&lblCapPriority, "Priority:", &lblPriority},  {&lblCapDue, "Due On:", &lblDueDate},
      {&lblCapGen, "Generated:", &lblGenDate},       {&lblCapItem, "Item:", &lblRoutItem},
      {&lblCapPerC, "Complete:", &lblPerC},          {&lblCapAssign, "Assigned To:", &lblAssign}};
  y = 420;
  // Twelve rows 270 apart take y from 420 to 3660, where the assignee's description goes next.
  for (const Row& r : rows) {
    d(*r.caption).In(picWODetails).Caption(r.text).Clear().At(120, y, 1400, 255);
    d(*r.value).In(picWODetails).Clear().At(1560, y, 4200, 255);
    y += 270;
  }
  d(lblPriority).AutoSize();
  // The fixed 2850 is the top of the Item row, the tenth: 420 + 9 * 270. A row inserted above it
  // in the table needs this number raised by 270, while lblAssType follows the last row by itself.
  d(lblRoutType).In(picWODetails).Clear().At(5800, 2850, 1600, 255);
  d(lblDesc).In(picWODetails).Clear().At(1560, y, 5900, 255);
  d(lblAssType).In(picWODetails).Clear().At(5800, y - 270, 1600, 255);
  lblTaskNo.SetForeColor(ui::RGB(0, 0, 255));
  lblRoutineNo.SetForeColor(ui::RGB(0, 0, 255));
  y += 330;
  d(Label20).In(picWODetails).Caption("Work Instructions:").Clear().Fore(ui::RGB(0, 0, 255)).Tip("Zoom.").At(120, y, 2000, 255);
  d(txtWorkInst).In(picWODetails).At(120, y + 270, 3600, 1500);
  d(txtAuditTrail).In(picWODetails).Caption("Audit Trail:").Clear().Fore(ui::RGB(0, 0, 255)).Tip("Zoom.").At(3840, y, 2000, 255);
  d(txtAudit).In(picWODetails).At(3840, y + 270, 3600, 1500);
  // Both boxes are locked rather than disabled, so their text can still be scrolled and selected
  // but not edited.
  txtWorkInst.SetMultiLine(true);
  txtWorkInst.SetLocked(true);
  txtAudit.SetMultiLine(true);
  txtAudit.SetLocked(true);
  d(Picture22).In(picWODetails).Border(0).At(6800, 420, 480, 480);
  d(Picture14).In(picWODetails).Border(0).Picture(core::ProgramPicture(p_, core::ButtonPicture("logwork"))).Tip("View Activity Log.").At(6800, 1000, 480, 480);
  d(Picture15).In(picWODetails).Border(0).Picture(core::ProgramPicture(p_, core::ButtonPicture("history"))).Tip("View work order history for this item.").At(6800, 1560, 480, 480);
  d(Command17).In(picWODetails).Caption("Print").Tip("Print work order.").At(4900, 6380, 1200, 375);
  d(cmdCloseWOWindow).In(picWODetails).Caption("Close").At(6200, 6380, 1200, 375);
  d(lblSelWONum).Hidden().At(0, 0, 10, 10);

  // A hidden top-level menu stays out of the window's menu bar while its items can still be popped
  // up. A caption of "-" makes a separator.
  d(menWOPopup).Caption("WOPopup").Hidden();
  d(menWODetail).Caption("");
  d(menSep1).Caption("-");
  d(menViewLog).Caption("View Activity Log");
  d(menPrintWO).Caption("Print Work Order");
  d(menSep2).Caption("-");
  d(menChangeStatus).Caption("Change Status");
  d(menChangePriority).Caption("Change Priority");
  // clang-format on
}

// Runs last in the constructor, so that setting up the controls raises no handler.
void frmCalSched::BindHandlers() {
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Activate = [this] { Form_Activate(); };
  KeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Timer2.Tick = [this] { Timer2_Timer(); };
  Timer3.Tick = [this] { Timer3_Timer(); };
  cmdCloseCalendar.Click = [this] { cmdCloseCalendar_Click(); };
  cmdShrinkSize.Click = [this] { cmdShrinkSize_Click(); };
  cmdResetSize.Click = [this] { cmdResetSize_Click(); };
  cmdExpandSize.Click = [this] { cmdExpandSize_Click(); };
  // Change comes when the thumb is released or an arrow is used, Scroll while the thumb is being
  // dragged; sharing one handler makes the days follow the drag.
  VScroll1.Change = [this] { VScroll1_Change(); };
  VScroll1.Scroll = [this] { VScroll1_Change(); };
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  // The label covers part of its cell and would swallow the double-click, so both lead to the same
  // switch.
  picMain.DblClick = [this](int) { ToggleCalView(); };
  lblDetail.DblClick = [this](int) { ToggleCalView(); };
  cmdSearch.Click = [this] { cmdSearch_Click(); };
  cmdFieldChooser.Click = [this] { cmdFieldChooser_Click(); };
  cmdApplyView.Click = [this] { ApplyViewOption(); };
  cmdCloseViewOptions.Click = [this] { cmdCloseViewOptions_Click(); };
  lblWODesc.MouseDown = [this](int i, int b, int s, float x, float y) {
    lblWODesc_MouseDown(i, b, s, x, y);
  };
  lblWODesc.MouseMove = [this](int i, int, int, float, float) { lblWODesc_MouseMove(i); };
  lblWODesc.DblClick = [this](int i) { lblWODesc_DblClick(i); };
  picMain.DragDrop = [this](int i, ui::Control& source, float, float) {
    picMain_DragDrop(i, source);
  };
  picDelete.DragDrop = [this](ui::Control& source, float, float) { picDelete_DragDrop(source); };
  cmdCloseWOWindow.Click = [this] { cmdCloseWOWindow_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  Picture14.Click = [this] { Picture14_Click(); };
  menViewLog.Click = [this] { menViewLog_Click(); };
  menPrintWO.Click = [this] { menPrintWO_Click(); };
  lblRoutineNo.Click = [this] { lblRoutineNo_Click(); };
  lblTaskNo.Click = [this] { lblTaskNo_Click(); };
  Picture15.Click = [this] { Picture15_Click(); };
  // Handlers keep a copy of this lambda, since the local one ends with the method. The text box is
  // read at the click, so the zoom shows the text of the order then displayed.
  auto zoom = [this](ui::TextBox& text) {
    Step(p_, [&] {
      frmDataZoom& z = p_.Form<frmDataZoom>();
      z.Text1.SetText(text.Text());
      z.Show(ui::vbModal);
    });
  };
  Label20.Click = [this, zoom] { zoom(txtWorkInst); };
  txtAuditTrail.Click = [this, zoom] { zoom(txtAudit); };
  // The details panel moves with the mouse held on it or on its title.
  auto press = [this](int button, int, float x, float y) {
    // Notes where inside the panel the button went down; the move handler measures from that
    // point.
    if (button != ui::vbLeftButton) return;
    panelMoving_ = true;
    panelX_ = x;
    panelY_ = y;
  };
  auto move = [this](int button, int, float x, float y) {
    // A mouse move reports the held buttons as a bit mask, unlike a press, which names one button,
    // so the test here is & and not ==. It also stops the panel from following the pointer when
    // the release was missed.
    if (!panelMoving_ || !(button & ui::vbLeftButton)) return;
    Step(p_, [&] {
      // The coordinates are relative to the control, which travels along with the panel. Pressed
      // at 300 and now at 450, the panel moves by 150 and the pointer is at 300 in it again, so
      // the start point needs no update.
      picWODetails.Move(picWODetails.Left() + static_cast<int>(x - panelX_),
                        picWODetails.Top() + static_cast<int>(y - panelY_));
    });
    Step(p_, [&] { Refresh(); });
  };
  auto release = [this](int, int, float, float) { panelMoving_ = false; };
  picWODetails.MouseDown = press;
  picWODetails.MouseMove = move;
  picWODetails.MouseUp = release;
  Picture18.MouseDown = press;
  Picture18.MouseMove = move;
  Picture18.MouseUp = release;

  // The commands that other calendar pieces fill, and the main window's.
  calendar::CalSchedHooks& h = p_.Get<calendar::CalSchedHooks>();
  // The hooks are captured by reference and looked up at the click, so a piece that fills its hook
  // after this window was built is still reached. The hooks object belongs to the program and must
  // outlive the window.
  Command5.Click = [this, &h] { Step(p_, [&] { h.showForecast(*this); }); };
  cmdShowFilterOptions.Click = [this, &h] { Step(p_, [&] { h.showFilterOptions(*this); }); };
  cmdPrint.Click = [this, &h] { Step(p_, [&] { h.print(*this); }); };
  cmdExport.Click = [this, &h] { Step(p_, [&] { h.exportToExcel(*this); }); };
  cmdReport.Click = [this, &h] { Step(p_, [&] { h.report(*this); }); };
  Command24.Click = [this, &h] {
    // No second heavy load is started while the busy bar is up.
    if (core::BusyBarVisible(p_)) return;
    Step(p_, [&] { h.showWorkload(*this); });
  };
  // Takes a pointer to a member so that one lambda can stand for several buttons of the main
  // window. It runs that button's own Click, so the command behaves as if pressed there; without a
  // main window it does nothing.
  auto mainCommand = [this](ui::CommandButton frmMain::*button) {
    frmMain* m = p_.IfLoaded<frmMain>();
    if (!m) return;
    ui::CommandButton& b = m->*button;
    Step(p_, [&] { b.Fire(b.Click); });
  };
  Command26.Click = [mainCommand] { mainCommand(&frmMain::Command26); };
  Command9.Click = [mainCommand] { mainCommand(&frmMain::Command9); };
  // Here Command1 stands for the main window's Command4. Form_Load copies the enabled state from
  // that same button, so the two places must be changed together.
  Command1.Click = [mainCommand] { mainCommand(&frmMain::Command4); };
}

// Resets the state of the last opening, then chooses the data file, bar format, rights,
// non-working days and base filter, and draws the starting view last because the drawing uses
// them. CalDrawn stays 0 until that first draw is done.
void frmCalSched::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  calendar::CalSchedHooks& h = p.Get<calendar::CalSchedHooks>();
  CalDrawn = 0;
  bars_.clear();
  DragBarIndex = FoundBarIndex = CalCellCount = 0;
  Step(p, [&] {
    // An empty or non-numeric setting reads as 0 and leaves the designed font size.
    const double size = vb::Val(s.MemoFontSize);
    if (size > 0) {
      txtWorkInst.SetFontSize(size);
      txtAudit.SetFontSize(size);
    }
  });
  ResizeSeen = false;
  if (h.loadCalFilterGroups.IsSet()) Step(p, [&] { h.loadCalFilterGroups(*this, ""); });
  // Each opening starts without the multiple selections of the last one.
  p.Get<calendar::CalFilterLists>() = {};
  // A forecast copy of its own per opening, in the data folder.
  Step(p, [&] {
    std::mt19937 random{std::random_device{}()};
    const int n = std::uniform_int_distribution<int>(100, 499)(random);
    // Only the name is settled here, for example QWOFORC237.MDB; no file is made. Both ways of
    // closing hand the same path to removeForecastCopy.
    ForecastPath = p.DataFolder + "/QWOFORC" + std::to_string(n) + ".MDB";
  });
  // Each opening starts on the live data, not on a forecast.
  CalDataPath = calendar::LiveDataPath(p);
  const std::string disp = vb::Trim(s.VSDisplay);
  BarLabelFormat = 1;
  // The position in this table, counted from 1, is the bar format: the stored code "4" is third
  // and gives 3, while "1" is last and gives 11. A code not listed, or an empty one, keeps format
  // 1. Reordering the entries would change what saved settings mean.
  constexpr const char* kCodes[] = {"0", "2", "4", "5", "6", "7", "8", "9", "10", "3", "1"};
  for (int f = 0; f < 11; ++f) {
    if (disp == kCodes[f]) BarLabelFormat = f + 1;
  }
  Step(p, [&] { core::ShowLogoIn(p, Picture1); });
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    Step(p, [&] { Command9.SetEnabled(m->Command9.Enabled()); });
    Step(p, [&] { Command1.SetEnabled(m->Command4.Enabled()); });
  }
  // Level "2" may delete, level "1" only with SysRights[9] set to "1", and other levels may not.
  const std::string level = p.UserInfo.AccessLevel;
  CanDeleteWO = level == "2" || (level == "1" && p.SysRights[9] == "1");
  LoadNoWorkDays();
  // One flag drives both the picture and the filter piece below, so the icon and the listed orders
  // agree.
  const bool showWOs = p.Get<core::QueueState>().ShowWOs;
  Step(p, [&] {
    picType.SetPicture(core::ProgramPicture(p, showWOs ? core::kPicViewWO : core::kPicViewPR));
  });
  CalFilterClause = {calendar::WorkOrderTypePiece(showWOs), {}};
  // An empty setting reads as 0 and gives the summary. That view is drawn directly because Option1
  // is already on from the constructor, so setting it again would be no change to react to.
  if (vb::Val(s.VSStartView) == 0) {
    DrawSummaryView();
  } else {
    Step(p, [&] { Option2.SetValue(true); });  // its Click draws the work-order view
  }
  CalDrawn = 1;
}

// Joins the seven day fields into one string, Sunday first, in the order of VB's weekday numbers.
// It is built in a local and assigned at the end, so a failure part-way leaves NoWorkDays empty
// instead of cut short.
void frmCalSched::LoadNoWorkDays() {
  NoWorkDays.clear();
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQMParm);
    jet::Recordset rs = db.OpenRecordset("Select * from MaintDay");
    std::string flags;
    for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
      flags += vb::Trim(core::FieldText(rs[day]));
    NoWorkDays = flags;
  });
}

void frmCalSched::Form_Activate() {
  // Opened from the workload window: no second workload window from here.
  calendar::CalSchedHooks& h = p_.Get<calendar::CalSchedHooks>();
  if (h.workloadVisible.IsSet() && core::GuardIf(p_, [&] { return h.workloadVisible(); })) {
    Step(p_, [&] { Command24.SetEnabled(false); });
  }
}

bool frmCalSched::TrashCovered() const {
  // Two boxes overlap only if they do so in both directions. The comparisons are strict, so one
  // ending at 480 beside another starting at 480 does not count as covered. Positions can be
  // compared because these controls all sit directly on the form.
  const auto meets = [](const ui::Control& a, const ui::Control& b) {
    return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
           a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
  };
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &cmdCloseCalendar, &cmdSearch, &cmdPrint, &cmdReport, &cmdShowFilterOptions,
           &cmdFieldChooser, &Command5, &Command24, &Command26, &cmdExport, &cmdShrinkSize,
           &cmdResetSize, &cmdExpandSize, &lblWOCount, &picOptions}) {
    if (meets(picDelete, *c)) return true;
  }
  return false;
}

// Lays out from the outside in: the toolbar and grid come from the window's size, then the
// controls under the grid, the trash and the panels from those. Moving a step ahead of the one it
// reads from would place it by the old size.
void frmCalSched::Form_Resize() {
  core::Program& p = p_;
  const int w = Width(), h = Height();
  // The height lost to the frame includes the title bar and the width lost does not, so the
  // difference is the title bar alone. With 500 lost in height and 120 in width it is 380, and at
  // a height of 10500 the toolbar's top is 10500 - 380 - 640 = 9480.
  const int title = (h - ScaleHeight()) - (w - ScaleWidth());
  const int toolTop = h - title - 640;
  // The toolbar ends where the grid below does, as far from the window's
  // edge.
  const int gridRight = picMaster.Left() + w - 340;
  Step(p, [&] {
    ui::CommandButton* row[] = {&cmdCloseCalendar, &cmdSearch, &cmdPrint, &cmdReport,
                                &cmdShowFilterOptions, &cmdFieldChooser, &Command5, &Command24,
                                &Command26, &cmdExport};
    // The row is filled from the right, Close first. A step of 660 leaves 60 between buttons 600
    // wide, and at a width of 15000 Close lands at 14160 and Find at 13500.
    int left = gridRight - cmdCloseCalendar.Width();
    for (ui::CommandButton* b : row) {
      b->Move(left, toolTop);
      left -= 660;
    }
  });
  // The export's progress box and its label hang from the Excel button, so the toolbar must
  // already be in place.
  Step(p, [&] { Picture11.Move(cmdExport.Left() - 500, cmdExport.Top() + 130); });
  Step(p, [&] { lblExport.Move(Picture11.Left(), Picture11.Top() - 220); });
  // The grid keeps its right border inside the window's frame, as far from
  // the window's edge as from its left.
  Step(p, [&] { picMaster.Move(picMaster.Left(), picMaster.Top(), w - 340, h - 2220); });
  // The days (20 twips narrower than their scroller) end where the scroll
  // bar begins.
  Step(p, [&] {
    picScroller[0].SetWidth(static_cast<int>(picMaster.ScaleWidth()) - VScroll1.Width() + 20);
  });
  // Needs the grid's new height, so it comes after the grid's move. At a height of 10500 the grid
  // ends at 800 + 8280 = 9080 and the count goes to 9125; everything below the grid is offset from
  // this value.
  const int countTop = picMaster.Top() + picMaster.Height() + 45;
  Step(p, [&] { lblWOCount.SetTop(countTop); });
  Step(p, [&] { picOptions.SetTop(countTop + 80); });
  Step(p, [&] { picWait.SetTop(picOptions.Top() + 80); });
  Step(p, [&] { picForecasted.SetTop(countTop + 60); });
  Step(p, [&] { picFilterNotice.SetTop(countTop + 70); });
  Step(p, [&] { picType.SetTop(countTop + 120); });
  for (ui::CommandButton* b : {&cmdShrinkSize, &cmdResetSize, &cmdExpandSize})
    Step(p, [&] { b->SetTop(countTop + 290); });
  // The scroll bar stands inside the grid's right border.
  Step(p, [&] {
    VScroll1.Move(static_cast<int>(picMaster.ScaleWidth()) - VScroll1.Width(), VScroll1.Top(),
                  VScroll1.Width(), h - 2330);
  });
  // The trash halfway between the filter notice and the export's progress;
  // on a window too narrow for it there (it would lie under the toolbar,
  // showing a red corner, or over the count or the view's options), left of
  // the toolbar, level with it.
  Step(p, [&] {
    const int right = picFilterNotice.Left() + picFilterNotice.Width();
    picDelete.Move((right + Picture11.Left()) / 2 - picDelete.Width() / 4, toolTop - 30);
    // Tested only after the trash has been put in its usual place, since the check compares its
    // current position with the other controls.
    if (TrashCovered()) {
      picDelete.Move(cmdExport.Left() - 60 - picDelete.Width(),
                     toolTop + (cmdExport.Height() - picDelete.Height()) / 2);
    }
  });
  // Keeps the picture stores below the visible area even when the window is made taller; they are
  // not hidden and would otherwise show.
  for (ui::PictureBox* c : {&picColorForecast, &picColorHigh, &picColorLow, &picColorRest,
                            &picColorUrgent})
    Step(p, [&] { c->SetTop(h + 2000); });
  Step(p, [&] { Shape1.SetWidth(w + 300); });
  // Centred on the grid rather than the window, so the grid's final position and size must be set
  // before this.
  for (ui::PictureBox* c : {&picForecast, &picForecastSplash, &picAdjust, &picWODetails}) {
    Step(p, [&] {
      c->Move(picMaster.Left() + (picMaster.Width() - c->Width()) / 2,
              picMaster.Top() + (picMaster.Height() - c->Height()) / 2);
    });
  }
  for (ui::PictureBox* c : {&picDisplays, &picFilter, &picLargeList}) {
    Step(p, [&] {
      c->Move(picMaster.Width() - c->Width() - 300,
              picMaster.Top() + picMaster.Height() - 80 - c->Height());
    });
  }
  Step(p, [&] {
    // At 120 pixels per inch the box goes down to 360 and gets the height 700 - 60 - 360 = 280, so
    // it ends at 640, 60 above the rule.
    if (p.Driver().TwipsPerPixelX() == 12) {
      // Lowered, the box ends above the header's rule instead of hiding it.
      Picture4.Move(w - Picture4.Width() - 200, 360, Picture4.Width(), Shape1.Top() - 60 - 360);
    } else {
      Picture4.SetLeft(w - 3000);
    }
  });
  // A taller grid shows more weeks before the redraw.
  Step(p, [&] { ShowVisibleBars(); });
  // The first resize after loading only lays out. Later ones leave the redraw to Timer2, so it
  // runs after this handler has returned and with the final positions.
  if (ResizeSeen) {
    Step(p, [&] { Timer2.SetEnabled(true); });
  } else {
    ResizeSeen = true;
  }
}

// Does one of two jobs: a view switch left pending by ToggleCalView, or else a redraw of the
// current view at the new size. The timer goes off first, because DoEvents below could otherwise
// let it tick again during the redraw.
void frmCalSched::Timer2_Timer() {
  Timer2.SetEnabled(false);
  if (toggleView_) {
    toggleView_ = false;
    // Turning on the other option raises its Click, which draws that view and hides the wait
    // notice, so no redraw follows here.
    if (Option1.Value()) {
      Step(p_, [&] { Option2.SetValue(true); });
    } else {
      Step(p_, [&] { Option1.SetValue(true); });
    }
    return;
  }
  Step(p_, [&] { picAdjust.SetVisible(true); });
  // Gives the notice a chance to be painted; the drawing that follows would otherwise keep it from
  // appearing.
  Step(p_, [&] { p_.Driver().DoEvents(); });
  RedrawCurrent();
  Step(p_, [&] { picAdjust.SetVisible(false); });
}

void frmCalSched::RedrawCurrent() {
  if (Option1.Value()) {
    DrawSummaryView();
  } else if (Option2.Value()) {
    DrawWorkOrderView();
  }
}

void frmCalSched::RedrawWithWait(ui::PictureBox& notice) {
  Step(p_, [&] { notice.SetVisible(true); });
  RedrawCurrent();
  Step(p_, [&] { notice.SetVisible(false); });
}

// The limit is tested before the step: a cell height of 800 may still shrink (800 + 700 = 1500)
// and 799 may not. The geometry and the pattern cell are changed by the same step, so they keep
// their distance, and the redraw then applies the new size to the days.
void frmCalSched::cmdShrinkSize_Click() {
  calendar::Geometry& g = p_.Get<calendar::Geometry>();
  if (g.CalCellHeight + 700 >= 1500) {
    g.CalCellHeight -= g.CalSizeStep;
    Step(p_, [&] { picMain[0].SetHeight(picMain[0].Height() - g.CalSizeStep); });
    RedrawWithWait(picWait);
  } else {
    Step(p_, [&] {
      p_.Driver().MsgBox("Minimum limit reached.", ui::vbInformation, "Limit Reached");
    });
  }
}

void frmCalSched::cmdResetSize_Click() {
  Step(p_, [&] { picMain[0].SetHeight(kResetCellHeight); });
  RedrawWithWait(picWait);
}

void frmCalSched::cmdExpandSize_Click() {
  calendar::Geometry& g = p_.Get<calendar::Geometry>();
  // A cell height of 6200 may still grow, as 6900 is below 6901; from 6201 on the message appears
  // instead.
  if (g.CalCellHeight + 700 < 6901) {
    g.CalCellHeight += g.CalSizeStep;
    Step(p_, [&] { picMain[0].SetHeight(picMain[0].Height() + g.CalSizeStep); });
    RedrawWithWait(picWait);
  } else {
    Step(p_, [&] {
      p_.Driver().MsgBox("Maximum limit reached.", ui::vbInformation, "Limit Reached");
    });
  }
}

void frmCalSched::VScroll1_Change() {
  const double factor = p_.Get<calendar::Geometry>().CalScrollFactor;
  // The bar's value times CalScrollFactor is the distance scrolled, and the negative top slides
  // the days up: a value of 1000 with a factor of 2 puts the scroller at -2000. The visible bars
  // are worked out afterwards, from the new position.
  Step(p_, [&] { picScroller[0].SetTop(static_cast<int>(-VScroll1.Value() * factor)); });
  Step(p_, [&] { ShowVisibleBars(); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
}

// Reached by the user's click and also when code sets the option, as Timer2_Timer does, so both
// ways draw the view and clear the wait notice.
void frmCalSched::Option1_Click() {
  Step(p_, [&] { picWait.SetVisible(true); });
  DrawSummaryView();
  Step(p_, [&] { picWait.SetVisible(false); });
}

void frmCalSched::Option2_Click() {
  Step(p_, [&] { picWait.SetVisible(true); });
  DrawWorkOrderView();
  Step(p_, [&] { picWait.SetVisible(false); });
}

// The switch waits for the double-click's handler to return: the draw
// unloads the cell that was clicked.
void frmCalSched::ToggleCalView() {
  Step(p_, [&] { picWait.SetVisible(true); });
  // Set before the timer is enabled, so that the tick finds the switch pending and does not take
  // it for a plain redraw.
  toggleView_ = true;
  Step(p_, [&] { Timer2.SetEnabled(true); });
}

void frmCalSched::Form_KeyDown(int& keyCode, int shift) {
  // 70 is the key code of F. The handler is called directly and not through the button, so the
  // button's enabled and visible states have to be checked here.
  if (keyCode == 70 && (shift & ui::vbCtrlMask) && cmdSearch.Enabled() && cmdSearch.Visible()) {
    cmdSearch_Click();
  }
}

// A form has one Cancel button at a time, so this takes the role from the button that had it, and
// Esc then works the given one, such as a panel's Close, instead of closing the calendar.
void frmCalSched::ShowPanelCancel(ui::CommandButton& cancel) {
  Step(p_, [&] { cancel.SetCancel(true); });
}

void frmCalSched::cmdCloseCalendar_Click() {
  // The timers stop first, so that no tick starts a redraw while the window is being taken down.
  for (ui::Timer* t : {&Timer1, &Timer2, &Timer3}) Step(p_, [&] { t->SetEnabled(false); });
  calendar::CalSchedHooks& h = p_.Get<calendar::CalSchedHooks>();
  if (h.removeForecastCopy.IsSet()) Step(p_, [&] { h.removeForecastCopy(ForecastPath); });
  // The workload chart takes its source from this path; cleared, it reads the live data again.
  p_.Get<calendar::Shared>().ForecastDB.clear();
  Step(p_, [&] { ui::Unload(*this); });
}

// Repeats the clean-up of cmdCloseCalendar_Click because closing by the title bar does not go
// through that button. When the button is used, both run, so the removal hook is called twice with
// the same path and must accept a copy that is already gone. The close is never refused.
void frmCalSched::Form_Unload(bool&) {
  p_.Get<calendar::Shared>().ForecastDB.clear();
  calendar::CalSchedHooks& h = p_.Get<calendar::CalSchedHooks>();
  if (h.removeForecastCopy.IsSet()) Step(p_, [&] { h.removeForecastCopy(ForecastPath); });
}
