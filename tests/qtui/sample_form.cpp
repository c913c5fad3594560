// The sample form: every control, placed as a designer would place them.
#include "sample_form.h"

#include <cmath>
#include <initializer_list>

namespace qtui_test {

namespace {

// The layout is written in pixels of the original's screen.
constexpr int P(int pixels) {
  // Positions are given to the controls in units of which 15 make a pixel, so 72 pixels become
  // 1080.
  return pixels * 15;
}

void Place(ui::Control& c, int x, int y, int w, int h) {
  c.Move(P(x), P(y), P(w), P(h));
}

}  // namespace

// Builds and fills the controls first and attaches the event handlers last, so nothing that
// happens during the filling reaches the log. A test starts with an empty log.
SampleForm::SampleForm(ui::Driver& driver, const std::string& assets) : Form(driver, "frmSample") {
  SetCaption("Work Order 004711 - Pump 3 overhaul");
  SetBorderStyle(ui::vbFixedSingle);
  SetMaxButton(false);
  SetStartUpPosition(ui::vbStartUpScreen);
  // The controls are laid out in an inside area of 760 by 520 pixels. The rest is added for what
  // surrounds it, giving an outer size of 768 by 567.
  Move(0, 0, P(760 + 8), P(520 + 8 + 19 + 20));

  mnuFile.SetCaption("&File");
  mnuFileOpen.SetCaption("&Open...");
  mnuFileOpen.SetShortcut("Ctrl+O");
  mnuFileSep.SetCaption("-");
  mnuFileExit.SetCaption("E&xit");
  mnuView.SetCaption("&View");
  mnuViewGrid.SetCaption("&Grid lines");
  mnuViewGrid.SetChecked(true);
  mnuHelp.SetCaption("&Help");
  mnuHelpAbout.SetCaption("&About...");

  lblName.SetCaption("&Name:");
  Place(lblName, 8, 10, 60, 16);
  Place(txtName, 72, 6, 168, 21);
  lblNotes.SetCaption("Notes:");
  Place(lblNotes, 8, 36, 60, 16);
  txtNotes.SetMultiLine(true);
  txtNotes.SetScrollBars(ui::vbVertical);
  txtNotes.SetText("Replace the seals.\r\nCheck the bearings.");
  Place(txtNotes, 72, 32, 168, 46);
  lblPriority.SetCaption("Priority:");
  Place(lblPriority, 8, 88, 60, 16);
  cboPriority.SetStyle(2);
  for (const char* p : {"(1) EMERGENCY", "(2) HIGH", "(3) NORMAL", "(4) LOW"})
    cboPriority.AddItem(p);
  cboPriority.SetListIndex(2);
  Place(cboPriority, 72, 84, 168, 21);

  fraStatus.SetCaption("Status");
  Place(fraStatus, 8, 112, 232, 66);
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&optOpen, &optClosed, &chkUrgent, &chkPrinted}) {
    // From here on these four are placed relative to the frame, not the form: optOpen at 12, 20 in
    // a frame at 8, 112 lies at about 20, 132 on the form.
    c->SetContainer(&fraStatus);
  }
  optOpen.SetCaption("&Open");
  optOpen.SetValue(true);
  Place(optOpen, 12, 20, 90, 18);
  optClosed.SetCaption("&Closed");
  Place(optClosed, 12, 40, 90, 18);
  chkUrgent.SetCaption("&Urgent");
  Place(chkUrgent, 120, 20, 100, 18);
  chkPrinted.SetCaption("Printed");
  // The third state of a check box, neither cleared nor ticked, so that the drawing covers it too.
  chkPrinted.SetValue(ui::vbGrayed);
  Place(chkPrinted, 120, 40, 100, 18);

  for (const char* t : {"Drain the pump", "Replace the seals", "Check the bearings",
                        "Refill and test", "Sign off"}) {
    lstTasks.AddItem(t);
  }
  lstTasks.SetListIndex(1);
  Place(lstTasks, 8, 186, 232, 82);
  hsbZoom.SetMax(100);
  hsbZoom.SetValue(40);
  hsbZoom.SetLargeChange(10);
  Place(hsbZoom, 8, 276, 232, 17);
  sldDays.SetMax(10);
  sldDays.SetValue(3);
  Place(sldDays, 8, 298, 232, 30);
  prgLoad.SetValue(60);
  Place(prgLoad, 8, 334, 232, 16);

  // The order grid: a fixed header row and column, coloured priorities, and
  // the item column merged where it repeats.
  grdOrders.SetCols(5);
  // Only the header row exists at first. Each AddItem appends a row, so the eight orders end up in
  // rows 1 to 8 and Rows() is 9.
  grdOrders.SetRows(1);
  // The bars part the five columns, the first of them without a heading. The sign before a heading
  // aligns its column: < left, ^ centred, > right.
  grdOrders.SetFormatString("|<WO #|<Item|^Priority|>Hours");
  const char* rows[][4] = {
      {"004711", "Pump 3", "(1) EMERGENCY", "6.5"}, {"004712", "Pump 3", "(3) NORMAL", "2.0"},
      {"004713", "Boiler 1", "(2) HIGH", "4.0"},    {"004714", "Conveyor", "(4) LOW", "1.5"},
      {"004715", "Conveyor", "(3) NORMAL", "3.0"},  {"004716", "Chiller 2", "(1) EMERGENCY", "8.0"},
      {"004717", "Fan 7", "(3) NORMAL", "0.5"},     {"004718", "Fan 7", "(4) LOW", "1.0"},
  };
  for (const auto& r : rows) {
    // Tabs part the cells. The leading one leaves column 0 empty for the row number, so the order
    // number lands in column 1 and the priority in column 3.
    grdOrders.AddItem(std::string("\t") + r[0] + "\t" + r[1] + "\t" + r[2] + "\t" + r[3]);
  }
  for (long r = 1; r < grdOrders.Rows(); ++r) grdOrders.SetTextMatrix(r, 0, std::to_string(r));
  // The widths add up to 324 pixels in a grid 344 wide.
  grdOrders.SetColWidth(0, P(24));
  grdOrders.SetColWidth(1, P(60));
  grdOrders.SetColWidth(2, P(80));
  grdOrders.SetColWidth(3, P(110));
  grdOrders.SetColWidth(4, P(50));
  // Cell formatting then touches the current cell alone and not a whole selection.
  grdOrders.SetFillStyle(ui::flexFillSingle);
  for (long r = 1; r < grdOrders.Rows(); ++r) {
    // Compares the full text, so the wording must stay the same as in the table above. Rows 1 and
    // 6 match.
    if (grdOrders.TextMatrix(r, 3) != "(1) EMERGENCY") continue;
    // The cell setters have no row or column arguments and work on the current cell, so it is
    // moved first. The grid's handlers are not attached yet, so these moves are not recorded.
    grdOrders.SetRow(r);
    grdOrders.SetCol(3);
    grdOrders.SetCellBackColor(kEmergencyBack);
    grdOrders.SetCellForeColor(ui::RGB(255, 255, 255));
    grdOrders.SetCellFontBold(true);
  }
  grdOrders.SetMergeCells(ui::flexMergeFree);
  // Merging needs both the grid's mode and the column's own flag. Equal neighbours in column 2
  // then become one block: rows 1 and 2 (Pump 3), 4 and 5 (Conveyor), 7 and 8 (Fan 7). The tests
  // count on the first block.
  grdOrders.SetMergeCol(2, true);
  // The loop above left the current cell at row 6, column 3; the form starts from a fixed cell
  // instead.
  grdOrders.SetRow(2);
  grdOrders.SetCol(1);
  Place(grdOrders, 256, 6, 344, 172);

  // The keys given here are the ones the tree's nodes name as their pictures.
  ImageList1.ListImages.AddBuiltIn("site", "folder");
  ImageList1.ListImages.AddBuiltIn("item", "file");
  tvwItems.SetImageList(&ImageList1);
  tvwItems.SetLineStyle(ui::tvwRootLines);
  // An empty relative makes a top node. Children name their parent by its key, so a parent has to
  // be added before them.
  tvwItems.Nodes.Add({}, ui::tvwLast, "A", "Plant A", "site");
  tvwItems.Nodes.Add("A", ui::tvwChild, "A1", "Pump 3", "item");
  tvwItems.Nodes.Add("A", ui::tvwChild, "A2", "Boiler 1", "item");
  tvwItems.Nodes.Add({}, ui::tvwLast, "B", "Plant B", "site");
  tvwItems.Nodes.Add("B", ui::tvwChild, "B1", "Conveyor", "item");
  tvwItems.Nodes.Add("B", ui::tvwChild, "B2", "Chiller 2", "item");
  tvwItems.Nodes.Item("A")->SetExpanded(true);
  tvwItems.Nodes.Item("B")->SetExpanded(true);
  tvwItems.SetSelectedItem(tvwItems.Nodes.Item("A1"));
  Place(tvwItems, 256, 184, 160, 166);

  chtHours.SetRowCount(3);
  chtHours.SetColumnCount(2);
  const char* months[] = {"Jan", "Feb", "Mar"};
  const double hours[][2] = {{42, 38}, {35, 36}, {50, 41}};
  for (int r = 1; r <= 3; ++r) {
    chtHours.SetRowLabelAt(r, months[r - 1]);
    // The chart counts rows and columns from 1 and the arrays from 0: row 2, column 1 takes
    // hours[1][0], the 35 planned for February.
    for (int c = 1; c <= 2; ++c) chtHours.SetValue(r, c, hours[r - 1][c - 1]);
  }
  chtHours.SetColumnLabelAt(1, "Planned");
  chtHours.SetColumnLabelAt(2, "Done");
  chtHours.SetShowLegend(true);
  chtHours.SetLegendLocation(ui::VtChLocationTypeBottom);
  chtHours.SetTitleText("Hours");
  Place(chtHours, 424, 184, 176, 166);

  picGauge.SetBackColor(ui::RGB(255, 255, 255));
  // Keeps what is drawn, since DrawGauge runs here, before the form is shown. It has to be set
  // before the drawing starts.
  picGauge.SetAutoRedraw(true);
  Place(picGauge, 608, 6, 144, 100);
  DrawGauge();

  imgLogo.SetPicture(ui::Picture::Load(assets + "/logo.png"));
  // Only the position is given, unlike Place, which sets a size as well.
  imgLogo.Move(P(610), P(114));
  imgLogo.SetBorderStyle(1);

  shpLamp.SetShape(ui::vbShapeCircle);
  shpLamp.SetFillStyle(ui::vbFSSolid);
  shpLamp.SetFillColor(ui::RGB(0, 170, 0));
  Place(shpLamp, 652, 116, 24, 24);
  shpBox.SetShape(ui::vbShapeRoundedRectangle);
  shpBox.SetBorderColor(ui::RGB(0, 0, 160));
  shpBox.SetBorderWidth(2);
  Place(shpBox, 684, 112, 68, 32);

  linSep.SetX1(P(608));
  linSep.SetY1(P(152));
  linSep.SetX2(P(752));
  linSep.SetY2(P(152));
  linSep.SetBorderColor(ui::RGB(128, 128, 128));

  Place(webNotes, 608, 160, 126, 190);
  vsbPage.SetMax(20);
  Place(vsbPage, 735, 160, 17, 190);
  webNotes.Navigate(assets + "/notes.html");

  lblStatus.SetCaption("Ready - 8 open work orders");
  lblStatus.SetBorderStyle(1);
  Place(lblStatus, 8, 496, 584, 18);
  cmdOK.SetCaption("OK");
  cmdOK.SetDefault(true);
  Place(cmdOK, 600, 490, 72, 25);
  cmdCancel.SetCaption("Cancel");
  // Escape then works this button, and its click handler unloads the form.
  cmdCancel.SetCancel(true);
  Place(cmdCancel, 680, 490, 72, 25);
  // Left off so that no ticks come in between the events a test causes.
  tmrClock.SetEnabled(false);
  tmrClock.SetInterval(1000);

  // Tab order as a designer sets it.
  int tab = 0;
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &txtName, &txtNotes, &cboPriority, &optOpen, &optClosed, &chkUrgent, &chkPrinted,
           &lstTasks, &hsbZoom, &sldDays, &grdOrders, &tvwItems, &chtHours, &picGauge, &vsbPage,
           &webNotes, &cmdOK, &cmdCancel}) {
    // Numbers the controls from 0 (txtName) to 17 (cmdCancel) in the order of the list; a control
    // added in the middle shifts those after it.
    c->SetTabIndex(tab++);
  }

  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&txtName, &cboPriority, &optOpen, &optClosed, &chkUrgent,
                                           &lstTasks, &grdOrders, &cmdOK, &cmdCancel}) {
    // Must come before the handlers below. Watch sets Click on cmdCancel as well, and run later it
    // would replace the one that unloads the form.
    Watch(*c);
  }
  txtName.Change = [this] { Record(txtName, "Change", txtName.Text()); };
  cboPriority.DropDown = [this] { Record(cboPriority, "DropDown"); };
  cboPriority.Change = [this] { Record(cboPriority, "Change", cboPriority.Text()); };
  // Reads the current cell when an event fires, as "row,column", for example "2,1" for the
  // starting cell. The handlers hold copies, because this local is gone once the constructor
  // returns.
  auto cell = [this] {
    return std::to_string(grdOrders.Row()) + "," + std::to_string(grdOrders.Col());
  };
  grdOrders.LeaveCell = [this, cell] { Record(grdOrders, "LeaveCell", cell()); };
  grdOrders.EnterCell = [this, cell] { Record(grdOrders, "EnterCell", cell()); };
  grdOrders.RowColChange = [this, cell] { Record(grdOrders, "RowColChange", cell()); };
  grdOrders.SelChange = [this, cell] { Record(grdOrders, "SelChange", cell()); };
  cmdCancel.Click = [this] {
    // Recorded first, so the click stands in the log ahead of anything that unloading causes.
    Record(cmdCancel, "Click");
    ui::Unload(*this);
  };
}

// Appends one line made of the control's name, a dot and the event, then a colon and the detail if
// there is one: "cboPriority.Change:(2) HIGH". An empty detail drops the colon too, so clearing
// txtName gives just "txtName.Change".
void SampleForm::Record(ui::Control& c, const char* event, const std::string& detail) {
  std::string line = c.Name() + "." + event;
  if (!detail.empty()) line += ":" + detail;
  log.push_back(std::move(line));
}

// Replaces the control's handlers with ones that only record. They hold the control by reference,
// which suits members of this form but not a control that goes away sooner.
void SampleForm::Watch(ui::Control& c) {
  c.GotFocus = [this, &c] { Record(c, "GotFocus"); };
  c.LostFocus = [this, &c] { Record(c, "LostFocus"); };
  // The flag is left as it came, so recording does not hold the focus back.
  c.Validate = [this, &c](bool&) { Record(c, "Validate"); };
  // Keeps the button but drops the shift state and the position, so two runs can match even if the
  // pointer was at slightly different points.
  c.MouseDown = [this, &c](int b, int, float, float) { Record(c, "MouseDown", std::to_string(b)); };
  c.MouseUp = [this, &c](int b, int, float, float) { Record(c, "MouseUp", std::to_string(b)); };
  // The detail is the state at the time of the click, such as "chkUrgent.Click:1" or
  // "optOpen.Click:on". Command buttons and the grid match none of the casts and are recorded
  // without one.
  c.Click = [this, &c] {
    std::string detail;
    if (auto* k = dynamic_cast<ui::CheckBox*>(&c)) detail = std::to_string(k->Value());
    if (auto* o = dynamic_cast<ui::OptionButton*>(&c)) detail = o->Value() ? "on" : "off";
    if (auto* b = dynamic_cast<ui::ComboBox*>(&c)) detail = b->Text();
    if (auto* l = dynamic_cast<ui::ListBox*>(&c)) detail = std::to_string(l->ListIndex());
    Record(c, "Click", detail);
  };
  c.DblClick = [this, &c] { Record(c, "DblClick"); };
  // The key code comes by reference and could be changed here; it is only read, so the key goes on
  // as it was.
  c.KeyDown = [this, &c](int& k, int) { Record(c, "KeyDown", std::to_string(k)); };
  c.KeyPress = [this, &c](int& k) { Record(c, "KeyPress", std::to_string(k)); };
  c.KeyUp = [this, &c](int& k, int) { Record(c, "KeyUp", std::to_string(k)); };
}

// A dial with its scale, a needle, a caption and a turned label.
void SampleForm::DrawGauge() {
  // Starts from an empty picture, so drawing again does not pile up on the old dial.
  picGauge.Cls();
  picGauge.SetFillStyle(ui::vbFSSolid);
  picGauge.SetFillColor(ui::RGB(255, 244, 200));
  picGauge.Circle(P(50), P(52), P(38), ui::RGB(80, 80, 80));
  picGauge.SetFillStyle(ui::vbFSTransparent);
  for (int i = 0; i <= 10; ++i) {
    // Eleven marks run along the upper half circle from left to right: the angle is about pi at i
    // = 0, half of that at i = 5 and 0 at i = 10.
    const double a = 3.14159 * (1.0 - i / 10.0);
    // The sine is subtracted because y grows downwards. The mark for i = 5 goes from 50, 22 to 50,
    // 16, straight above the centre at 50, 52.
    picGauge.Line(P(50) + P(30) * std::cos(a), P(52) - P(30) * std::sin(a),
                  P(50) + P(36) * std::cos(a), P(52) - P(36) * std::sin(a), ui::RGB(0, 0, 0));
  }
  picGauge.SetDrawWidth(2);
  // With a length of 26 the needle ends short of the marks, which begin at 30.
  picGauge.Line(P(50), P(52), P(50) + P(26) * std::cos(0.9), P(52) - P(26) * std::sin(0.9),
                ui::RGB(200, 0, 0));
  picGauge.SetDrawWidth(1);
  // The pixel test looks for this colour at 50, 90, inside the bar.
  picGauge.Line(P(4), P(84), P(96), P(96), ui::RGB(0, 90, 160), ui::LineKind::FilledBox);
  picGauge.SetForeColor(ui::RGB(0, 0, 0));
  // Print writes from the current position, here between the dial's centre and the bar.
  picGauge.SetCurrentX(P(30));
  picGauge.SetCurrentY(P(62));
  picGauge.Print("65 %");
  ui::Font turned;
  turned.Name = "Arial";
  turned.Size = 8;
  turned.Bold = true;
  // Stands right of the bar, which ends at x = 96. The pixel test counts this colour from x = 110
  // on, so the bar does not add to its count.
  picGauge.TextOut(P(112), P(88), "Pressure", turned, 900, ui::RGB(0, 90, 160));
}

}  // namespace qtui_test
