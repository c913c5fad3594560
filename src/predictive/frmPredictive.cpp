// The predictive window's design, its opening, the lists and filter
// controls, the begin date and the locks used by the weekly detail.
#include "predictive/frmPredictive.h"

#include <algorithm>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using ui::kNavy;
using ui::kWhite;
// LockPredFilters gives this colour to "Analyze"; UnlockPredFilters puts back the white that
// Design chose.
constexpr ui::Color kButtonFace = 0x8000000F;

constexpr core::Failure kItemListFailure{"PV387", "Retrieval Failure",
                                         "Could not retrieve data from database."};

}  // namespace

// The design comes first and the handlers are wired last, so nothing that Design sets on a control
// (the "All" option, for one) can run a handler of this window while it is half built. A new
// control that starts in a state its handler would normally produce must have that state set in
// Design.
frmPredictive::frmPredictive(core::Program& p) : Form(p.Driver(), "frmPredictive"), p_(p) {
  Design();
  DesignGrids();
  NoteDesign();

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  // Form_Load does not call LoadPredItemList itself: the item list is filled from here, when an
  // item type becomes selected.
  Combo1.Click = [this] { LoadPredItemList(); };
  Check1.Click = [this] { CheckAll_Click(Check1, List1); };
  Check2.Click = [this] { CheckAll_Click(Check2, List2); };
  Check3.Click = [this] { CheckAll_Click(Check3, List3); };
  // Selects through the three check boxes rather than on the lists: their Click handlers, wired
  // just above, pass the change on to SelectAll.
  Command6.Click = [this] {
    core::Guard(p_, [&] {
      Check1.SetValue(ui::vbChecked);
      Check2.SetValue(ui::vbChecked);
      Check3.SetValue(ui::vbChecked);
    });
  };
  Command7.Click = [this] {
    core::Guard(p_, [&] {
      Check1.SetValue(ui::vbUnchecked);
      Check2.SetValue(ui::vbUnchecked);
      Check3.SetValue(ui::vbUnchecked);
    });
  };
  Command4.Click = [this] { Command4_Click(); };
  // The two options only switch the calendar button. The date in Label28 and Text1 is left alone,
  // so going from "Begin:" to "All" and back finds the same begin date.
  Option1.Click = [this] { Command29.SetEnabled(false); };
  Option2.Click = [this] { Command29.SetEnabled(true); };
  Command29.Click = [this] { Command29_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { ui::Unload(*this); };
  List1.MouseDown = [this](int button, int, float, float) { List1_MouseDown(button); };
  grd1.Click = [this] { grd1_Click(); };
  grd1.MouseDown = [this](int, int, float, float) { GridMouseDown(grd1); };
  grd1.DblClick = [this] { GridDblClick(grd1); };
  grdGroup.MouseDown = [this](int, int, float, float) { GridMouseDown(grdGroup); };
  grdGroup.DblClick = [this] { GridDblClick(grdGroup); };
  grdGroup.Click = [this] { grdGroup_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  Combo2.Click = [this] { LoadPredFilterGroup(); };
  Command16.Click = [this] { Command16_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  menSaveGroup.Click = [this] { SaveAssetGroupMenu(); };
  menLoadGroup.Click = [this] { LoadAssetGroup(); };
  menDeleteGroup.Click = [this] { DeleteAssetGroup(); };
  Command3.Click = [this] { Command3_Click(); };
  Command12.Click = [this] { ChartButton(12); };
  Command13.Click = [this] { ChartButton(13); };
  Command14.Click = [this] { ChartButton(14); };
  Command15.Click = [this] { ChartButton(15); };
  Command11.Click = [this] { ChartButton(11); };
  Command9.Click = [this] { ChartButton(9); };
  Command10.Click = [this] { ChartButton(10); };
  Command5.Click = [this] { ChartButton(5); };
  m1.PointSelected = [this](int, int point, int, int&) { m1_PointSelected(point); };
  Command19.Click = [this] { Command19_Click(); };
  Command18.Click = [this] { Picture15.SetVisible(false); };
  Command20.Click = [this] { Command20_Click(); };
  cmdExport.Click = [this] { cmdExport_Click(); };
}

void frmPredictive::Design() {
  SetCaption("Predictive Analysis");
  SetBorderStyle(2);
  SetWidth(15360);
  SetHeight(8000);
  // The banner's white goes on past its fading picture as the window widens.
  d(Picture5).Border(0).Back(ui::RGB(255, 255, 255)).At(0, 0, 15860, 1035);
  d(Shape1).At(0, 1035, 15860, 15);
  d(Picture6).Border(0).Back(ui::RGB(255, 255, 255)).At(11400, 60, 3600, 900);
  d(Picture1).Border(0).At(11730, 120, 3400, 780);
  d(Picture2).Border(0).Hidden().At(120, 60, 3000, 900);

  d(Label5).Clear().Caption("Item Type:").At(120, 1140, 1200, 255);
  d(Combo1).Style(2).At(120, 1380, 3000, 315);
  d(Label7).Clear().Caption("Items:").At(120, 1740, 1200, 255);
  d(Label2).Clear().Tip("Item listing count.").Align(ui::vbRightJustify).At(5400, 1740, 1000, 255);
  d(List1).At(120, 1980, 6280, 1620);
  List1.SetMultiSelect(2);
  d(Label12)
      .Clear()
      .Caption("Right-click on item listing for group options.")
      .Align(ui::vbRightJustify)
      .At(2400, 3600, kHintWidth, kHintHeight);
  d(Check1).Caption("Select ALL items").At(3240, 1380, 2000, 255);
  d(lstHidden).Hidden().At(0, 0, 100, 100);
  lstHidden.SetMultiSelect(2);

  d(Label6).Clear().Caption("Task Types:").At(6560, 1140, 2000, 255);
  d(List2).At(6560, 1380, 3200, 1100);
  List2.SetMultiSelect(2);
  d(Label51).Clear().Tip("Task type count.").Align(ui::vbRightJustify).At(9920, 1380, 600, 255);
  d(Check2).Caption("Select ALL Task Types").At(7760, 1140, 2400, 240);
  d(Label8).Clear().Caption("Priorities:").At(6560, 2520, 2000, 255);
  d(List3).At(6560, 2760, 3200, 840);
  List3.SetMultiSelect(2);
  d(Label1).Clear().Tip("Priority count.").Align(ui::vbRightJustify).At(9920, 2760, 600, 255);
  d(Check3).Caption("Select ALL Priorities").At(7760, 2520, 2400, 240);
  d(Command4).Caption("AND").Tip("Switch between AND and OR.").At(10700, 2160, 600, 315);
  d(Picture3).Border(0).At(8960, 3660, 2300, 500);
  d(Shape2).At(9320, 3660, 15, 500);

  // The parts of the date row are placed within Picture8, not on the window: Label9 at (0, 60)
  // stands at (120, 3720), as Picture8 starts at (120, 3660). Moving or disabling the box
  // therefore takes the whole row with it.
  d(Picture8).Border(0).At(120, kRangeTop, kRangeWidth, kRangeHeight);
  d(Label9).In(Picture8).Clear().Caption("Data Range:").At(0, 60, 1100, 255);
  d(Option1).In(Picture8).Caption("All").At(1140, 60, 700, 255);
  d(Option2).In(Picture8).Caption("Begin:").At(1900, 60, 900, 255);
  // The analysis reads the whole history unless "Begin:" is chosen: the
  // window opens saying so, with the calendar button off.
  Option1.SetValue(true);
  // The begin date is held twice. Label28 shows it in the user's format, while Text1 behind it
  // holds month/day/year text, which is what BeginDate reads. Whatever changes one must change the
  // other.
  d(Label28).In(Picture8).Fore(kNavy).At(2840, 60, 1300, 255);
  d(Text1).In(Picture8).Hidden().At(2840, 40, 1300, 285);
  d(Command29).In(Picture8).Tip("Click to select a different due date.").At(4200, 30, 400, 330);
  // Set by hand, because Option1's Click handler, which does the same, is not wired yet when
  // Design runs.
  Command29.SetEnabled(false);
  core::PictureButton(p_, Command29, "calendar");

  d(Label11).Clear().Caption("Filter Group:").At(6560, 3660, 1200, 255);
  d(Combo2).At(6560, 3900, 2800, 315);
  d(Command16).Tip("Save filter settings.").At(9420, 3900, 330, 315);
  d(Command8).Tip("Delete filter group.").At(9800, 3900, 330, 315);

  d(Label10).Clear().Bold().Caption("Results:").At(120, 4200, 6000, 255);
  d(Command1).Caption("Analyze").Tip("Perform analysis.").Back(kWhite).At(13800, 5460, 1320, 400);
  d(Command3).Caption("Show Data").Tip("Show data.").At(13800, 4960, 1320, 400);
  // Off until grd1_Click finds a row with something in its "Occurrences" column.
  Command3.SetEnabled(false);
  d(Command17)
      .Caption("Return to Groups")
      .Tip("Return to group view.")
      .Hidden()
      .At(13800, 4460, 1320, 400);
  d(Command6).Tip("Click to select items.").At(120, 7000, 400, 400);
  d(Command7).Tip("Click to deselect all items.").At(600, 7000, 400, 400);
  d(Command19)
      .Tip("Click to view average metrics for items in results listing.")
      .At(1080, 7000, 400, 400);
  d(cmdExport).Tip("Click to export listing to an excel spreadsheet.").At(1560, 7000, 400, 400);
  // The first entry spells out std::pair so that the list's type can be deduced; the others are
  // plain braces converted to it. Each entry must therefore be a CommandButton and a role name.
  for (auto [button, role] : {std::pair{&Command16, "save"},
                              {&Command8, "delete"},
                              {&Command6, "select"},
                              {&Command7, "deselect"},
                              {&Command19, "charts"},
                              {&cmdExport, "export"},
                              {&Command2, "exit"}})
    core::PictureButton(p_, *button, role);
  d(Command2).Tip("Close.").At(14580, 7000, 540, 400);
  d(Label4)
      .Clear()
      .Caption("Events with no downtime are excluded from calculations.")
      .Align(ui::vbRightJustify)
      .At(8000, 7240, 6430, 255);

  // These boxes stay hidden and serve as holders of the status pictures for the "Next Prediction"
  // column, so their place on the window does not matter.
  for (ui::PictureBox* pic : {&Picture9, &Picture10, &Picture11, &Picture12, &Picture13})
    d(*pic).Hidden().Border(0).At(0, 0, 240, 240);
  d(Picture9).Picture(core::ProgramPicture(p_, core::kPicHealthNone));
  d(Picture10).Picture(core::ProgramPicture(p_, core::kPicHealthFrozen));
  d(Picture11).Picture(core::ProgramPicture(p_, core::kPicHealthCold));
  d(Picture12).Picture(core::ProgramPicture(p_, core::kPicHealthWarm));
  d(Picture13).Picture(core::ProgramPicture(p_, core::kPicHealthHot));

  d(picWait).Hidden().At(5500, 4800, 4200, 1000);
  d(lblWait)
      .In(picWait)
      .Clear()
      .Caption("Analyzing... please wait.")
      .Align(ui::vbCenter)
      .At(120, 120, 3960, 255);
  d(pb1).In(picWait).At(120, 480, 3960, 300);
  d(Label3).Clear().Caption("Processing... please wait.").Hidden().At(2100, 7120, 2400, 255);
  d(Picture4).Border(0).Hidden().At(2040, 7075, 300, 300);

  // The value labels do not follow the numbers of their captions. By row, Label13 goes with
  // Label16, Label14 with Label17, Label15 with Label22 (MTBF in hours) and Label21 with Label18
  // (MTBF in weeks). The values read "NC" until figures are written.
  d(Picture15).Hidden().At(5400, 4400, 4560, 2700);
  d(Label19).In(Picture15).Clear().Bold().Caption("Summation Averages").At(120, 120, 4300, 255);
  d(Label13).In(Picture15).Clear().Caption("Total Availability %").At(120, 480, 2400, 255);
  d(Label14).In(Picture15).Clear().Caption("Total MMTR (HR):").At(120, 780, 2400, 255);
  d(Label15).In(Picture15).Clear().Caption("Total MTBF (HR):").At(120, 1080, 2400, 255);
  d(Label21).In(Picture15).Clear().Caption("Total MTBF (WK):").At(120, 1380, 2400, 255);
  d(Label16).In(Picture15).Clear().Caption("NC").Align(ui::vbRightJustify).At(2600, 480, 1800, 255);
  d(Label17).In(Picture15).Clear().Caption("NC").Align(ui::vbRightJustify).At(2600, 780, 1800, 255);
  d(Label22)
      .In(Picture15)
      .Clear()
      .Caption("NC")
      .Align(ui::vbRightJustify)
      .At(2600, 1080, 1800, 255);
  d(Label18)
      .In(Picture15)
      .Clear()
      .Caption("NC")
      .Align(ui::vbRightJustify)
      .At(2600, 1380, 1800, 255);
  d(Label20)
      .In(Picture15)
      .Clear()
      .Wrap()
      .Caption("Items having no data are not included in these results.")
      .At(120, 1740, 4300, 400);
  d(Command18).In(Picture15).Tip("Close.").At(3960, 2220, 400, 360);
  d(Command20).In(Picture15).Tip("Copy metrics to your clipboard.").At(3480, 2220, 400, 360);
  // The panel's close takes the done mark, not the exit picture: it closes
  // the panel, not the window.
  core::PictureButton(p_, Command18, "close");
  core::PictureButton(p_, Command20, "clipboard");

  menGroup.SetCaption("Group Menu");
  // The parent entry stays invisible on the window; List1_MouseDown pops it up at the item list
  // and decides there which of its three commands are enabled.
  menGroup.SetVisible(false);
  menSaveGroup.SetCaption("Save Selections to a Group");
  menLoadGroup.SetCaption("Load Selected Group Details");
  menDeleteGroup.SetCaption("Delete Selected Group");

  // The detail and the group results show a picture box each beside their
  // buttons; this program has no picture for them, and an empty box would
  // show as a grey patch over the chart, so they take no room.
  d(Picture7).Border(0).Hidden().At(14020, 3560, 0, 0);
  // The chart's buttons, each with the picture of what it changes: a
  // series in its colour, the markers, the value axis, the chart's size.
  struct ChartButtonDesign {
    ui::CommandButton* button;
    const char* tip;
    const char* role;
  };
  // The order of this table is the order on the window from left to right, not the order of the
  // button numbers.
  const ChartButtonDesign buttons[] = {{&Command12, "Show/hide Availability %", "chart_series1"},
                                       {&Command13, "Show/hide MTBF", "chart_series2"},
                                       {&Command14, "Show/hide Downtime", "chart_series3"},
                                       {&Command15, "Show/hide Markers", "chart_markers"},
                                       {&Command11, "Increase Y1 Axis", "chart_axis_up"},
                                       {&Command9, "Reduce Y1 Axis", "chart_axis_down"},
                                       {&Command10, "Reset Y1 Axis", "chart_axis_reset"},
                                       {&Command5, "Change view size.", "chart_size"}};
  // Each button is 400 wide with a gap of 40, so the eight start at 2100, 2540 and so on up to
  // 5180, clear of the export button, which ends at 1960. The row shares its place with the
  // "Processing..." label and Picture4, also hidden at first.
  int left = 2100;
  for (const ChartButtonDesign& b : buttons) {
    d(*b.button).Tip(b.tip).Hidden().At(left, 7000, 400, 400);
    core::PictureButton(p_, *b.button, b.role);
    left += 440;
  }
}

// The three grids have the same rectangle and only grd1 starts visible, so code that shows one of
// the others has to hide the one before it. The item and group grids share one column plan, which
// lets the same loops set them up; the weekly grid has its own six columns.
void frmPredictive::DesignGrids() {
  d(grd1).At(120, 4500, 13480, 2300);
  d(grdGroup).Hidden().At(120, 4500, 13480, 2300);
  d(Picture14).Border(0).Hidden().At(14020, 3560, 0, 0);
  d(grd2).Hidden().At(120, 4500, 13480, 2300);
  for (ui::FlexGrid* g : {&grd1, &grdGroup, &grd2}) {
    g->SetFixedCols(0);
    g->SetSelectionMode(ui::flexSelectionByRow);
    g->SetAllowBigSelection(false);
  }
  const char* itemHeaders[] = {"Item",           "Occurrences",     "Downtime (Min)",
                               "Availability %", "MTTR (HR)",       "MTBF (HR)",
                               "MTBF (WK)",      "Next Prediction", ""};
  const char* groupHeaders[] = {
      "Group",     "Occurrences", "Downtime (Min)", "Availability % (Avg)",
      "MTTR (HR)", "MTBF (HR)",   "MTBF (WK)",      "Link",
      ""};
  for (ui::FlexGrid* g : {&grd1, &grdGroup}) {
    g->SetCols(9);
    // One row, the headings, is the empty state of a results grid. Data rows count from 1, which
    // grd1_Click relies on.
    g->SetRows(1);
    for (int c = 0; c < 9; ++c) {
      // The two sets of headings differ only in columns 0, 3 and 7. Columns 1 to 6 hold the same
      // kinds of figure in both grids, so a column moved in one has to move in the other, and in
      // the alignment loop below.
      g->SetTextMatrix(0, c, g == &grd1 ? itemHeaders[c] : groupHeaders[c]);
      g->SetFixedAlignment(c, c == 0 ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
    }
    // The ninth column has a blank heading and no width, so text put in it is carried by the row
    // without being seen.
    g->SetColWidth(8, 0);
  }
  // The figures stand right under their right-aligned headings, a
  // percentage or a "-" as much as a number; the prediction's date too,
  // clear of its status picture.
  for (ui::FlexGrid* g : {&grd1, &grdGroup})
    for (int c = 1; c <= 6; ++c) g->SetColAlignment(c, ui::flexAlignRightCenter);
  grd1.SetColAlignment(7, ui::flexAlignRightCenter);
  grd2.SetCols(6);
  grd2.SetRows(1);
  const char* headers[] = {"Beginning Date", "Ending Date",    "Occurrences",
                           "Downtime (Min)", "Availability %", "MTBF (HR)"};
  for (int c = 0; c < 6; ++c) {
    grd2.SetTextMatrix(0, c, headers[c]);
    // The first two columns are dates and stand left; the four figures after them stand right,
    // headings and cells alike.
    grd2.SetColAlignment(c, c < 2 ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
    grd2.SetFixedAlignment(c, c < 2 ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
  }
  // The chart starts just below the banner's line (1035 + 15 = 1050) and reaches down to 5220,
  // over the filters and over the top of the grids at 4500. What lies beneath has to be hidden
  // while it shows.
  d(m1).Hidden().At(-100, 1080, 15460, 4140);
  m1.SetChartType(ui::VtChChartType2dLine);
}

void frmPredictive::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    Combo2.SetDropHeight(330);
    core::SetDropWidth(Combo2, 200);
  });
  WeekHours = predictive::kWeekHours;
  // Has to agree with the caption "AND" that Design gives Command4, because Command4_Click decides
  // by the caption and never looks at Joiner.
  Joiner = " AND ";
  core::Guard(p, [&] {
    // A date's serial counts days, so the begin date offered is two days before today: opened on
    // 10 March, the window proposes 8 March. It has no effect on the choice of "All", which stays
    // selected.
    const vb::Date start{vb::Today().serial - 2};
    Label28.SetCaption(vb::Format(vb::Variant(start), p.Flags.DateFmt));
    Text1.SetText(vb::Format(vb::Variant(start), "mm/dd/yyyy"));
  });
  core::Guard(p, [&] {
    // The faded picture is borrowed from the main window. When that is not loaded, the banner
    // keeps the plain white from Design.
    if (frmMain* m = p.IfLoaded<frmMain>()) Picture5.SetPicture(m->picFade.GetPicture());
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture1); });
  FillPredItemTypes();
  LoadPredTaskTypes();
  LoadPredPriorities();
  LoadPredFilterGroups("");
}

// A type is offered only when its location is not blank; "* GROUPS" is always there. EQUIPMENT is
// looked up, not taken to be first, since it may be absent, and then no type is selected here.
// LoadPredItemList and List1_MouseDown compare these texts exactly, so a changed wording must be
// changed in all three.
void frmPredictive::FillPredItemTypes() {
  core::Guard(p_, [&] {
    Combo1.Clear();
    if (!vb::Trim(p_.EquipDLOC).empty()) Combo1.AddItem("EQUIPMENT");
    if (!vb::Trim(p_.ContactDLOC).empty()) Combo1.AddItem("CONTACT");
    if (!vb::Trim(p_.InvDLOC).empty()) Combo1.AddItem("INVENTORY");
    Combo1.AddItem("* GROUPS");
    const int equipment = Combo1.FindExact("EQUIPMENT");
    if (equipment >= 0) Combo1.SetListIndex(equipment);
  });
}

// Refills List1 from the database that belongs to the selected type. An empty or unknown type
// matches no branch and leaves the list empty with a count of 0.
void frmPredictive::LoadPredItemList() {
  core::Program& p = p_;
  const std::string type = Combo1.Text();
  p.Driver().SetScreenMousePointer(ui::vbHourglass);
  List1.Clear();
  const bool ok = core::Retry(p, kItemListFailure, [&] {
    // Cleared inside the attempt as well: a second try runs this block from the top, and rows
    // added before a failure halfway would otherwise be listed twice.
    List1.Clear();
    if (type == "EQUIPMENT") {
      jet::Database db = p.OpenFile(p.EquipDLOC, core::kEquipDb);
      // A retired item has a non-blank retirement date; Null is not retired.
      jet::Recordset rs = db.OpenRecordset(
          "SELECT e_ID, e_Desc from Equip where e_DateRetired Is Null or Trim(e_DateRetired) = ''");
      // An entry is the ID in capitals, " : " and the description as stored: " p-101 " with "Feed
      // pump " becomes "P-101 : Feed pump". Inventory follows the same form, but contacts and
      // groups are a bare name without the separator, which code taking an entry apart has to
      // allow for.
      for (; !rs.Eof(); rs.MoveNext())
        List1.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["e_ID"]))) + " : " +
                      vb::Trim(core::FieldText(rs["e_Desc"])));
    } else if (type == "INVENTORY") {
      jet::Database db = p.OpenFile(p.InvDLOC, core::kInvDb);
      jet::Recordset rs = db.OpenRecordset("SELECT Item, Desc from qItems");
      for (; !rs.Eof(); rs.MoveNext())
        List1.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["Item"]))) + " : " +
                      vb::Trim(core::FieldText(rs["Desc"])));
    } else if (type == "CONTACT") {
      jet::Database db = p.OpenFile(p.ContactDLOC, core::kContactDb);
      jet::Recordset rs = db.OpenRecordset("SELECT Company_Name from Listing");
      for (; !rs.Eof(); rs.MoveNext())
        List1.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["Company_Name"]))));
    } else if (type == "* GROUPS") {
      jet::Database db = p.OpenData(core::kQTasks);
      // Group is a reserved word in Jet SQL and needs its brackets. DISTINCT gives one entry for a
      // group name that stands in several rows.
      jet::Recordset rs = db.OpenRecordset("SELECT DISTINCT [Group] from aGroups");
      for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(vb::UCase(vb::Trim(core::FieldText(rs[0]))));
    }
  });
  // Runs whether or not the reading succeeded, so the count is what the list really holds. The new
  // entries are unselected, so a "Select ALL items" left checked from the previous type would be
  // untrue and is cleared.
  core::Guard(p, [&] {
    Label2.SetCaption(std::to_string(List1.ListCount()));
    if (Check1.Value() != ui::vbUnchecked) Check1.SetValue(ui::vbUnchecked);
  });
  p.Driver().SetScreenMousePointer(ui::vbDefault);
  (void)ok;
}

void frmPredictive::LoadPredTaskTypes() {
  core::Guard(p_, [&] {
    List2.Clear();
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from tType");
    for (; !rs.Eof(); rs.MoveNext())
      List2.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["TaskType"]))));
  });
  // Counted from the list after the reading, not while reading, so the label agrees with what
  // List2 holds.
  core::Guard(p_, [&] { Label51.SetCaption(std::to_string(List2.ListCount())); });
}

void frmPredictive::LoadPredPriorities() {
  core::Guard(p_, [&] {
    List3.Clear();
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from tPrior");
    for (; !rs.Eof(); rs.MoveNext())
      List3.AddItem(vb::UCase(vb::Trim(core::FieldText(rs["tPrior"]))));
  });
  core::Guard(p_, [&] { Label1.SetCaption(std::to_string(List3.ListCount())); });
}

// Hides the list while rows change, so that it is not redrawn for each one, and touches only the
// rows whose state differs. It ends by making the list visible whatever it was before, so it
// should not be called for a list that is meant to stay hidden.
void frmPredictive::SelectAll(ui::ListBox& list, bool on) {
  list.SetVisible(false);
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.Selected(i) != on) list.SetSelected(i, on);
  list.SetVisible(true);
  // An empty list has no row 0 to go to, hence the test.
  if (list.ListCount() > 0) list.SetListIndex(0);
}

// Anything other than fully checked deselects the whole list. The link goes one way: selecting or
// deselecting single rows by hand does not change the box.
void frmPredictive::CheckAll_Click(ui::CheckBox& box, ui::ListBox& list) {
  core::Guard(p_, [&] { SelectAll(list, box.Value() == ui::vbChecked); });
}

// The caption is the state and Joiner follows it. Joiner carries a space on both sides so that it
// can stand directly between two conditions.
void frmPredictive::Command4_Click() {
  if (Command4.Caption() == "AND") {
    Command4.SetCaption("OR");
    Joiner = " OR ";
  } else {
    Command4.SetCaption("AND");
    Joiner = " AND ";
  }
}

// Month first wins whenever it makes a date: "03/04/2024" is 4 March. "25/12/2024" has no month
// 25, so the second reading makes it 25 December. Text that fits neither gives nullopt, which a
// caller must handle; Command29_Click then starts from today.
std::optional<vb::Date> frmPredictive::BeginDate() const {
  const std::string text = vb::Trim(Text1.Text());
  if (auto d = vb::ParseDate(text, vb::DateOrder::MonthFirst)) return d;
  return vb::ParseDate(text, vb::DateOrder::DayFirst);
}

// The date box is kept behind the date label until a begin date that is
// not a date is refused: it is then shown, so that the date can be typed
// over, with its whole text selected.
void frmPredictive::RefuseBeginDate() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    p.Driver().MsgBox("The 'begin on' date appears to be invalid. Please enter a valid date.",
                      ui::vbOKOnly | ui::vbCritical, "Invalid Date");
  });
  core::Guard(p, [&] { Text1.SetVisible(true); });
  core::Guard(p, [&] {
    Text1.SetSelStart(0);
    Text1.SetSelLength(static_cast<int>(Text1.Text().size()));
  });
  // Comes after the box is made visible, since a hidden control cannot take the focus.
  core::Guard(p, [&] { Text1.SetFocus(); });
}

// Opens the calendar on the current begin date, or on today when Text1 holds no valid date, and
// writes the answer back to both the label and the box.
void frmPredictive::Command29_Click() {
  core::Program& p = p_;
  const std::optional<vb::Date> current = BeginDate();
  std::string answer;
  if (!core::Retry(p, core::CalendarFailure("PV384"), [&] {
        answer = core::OpenHostCalendar(
            p, core::WorkstationDate(p, current ? *current : vb::Today()), true);
      })) {
    return;
  }
  answer = vb::Trim(answer);
  // An empty answer means no date was picked: the old date stays, and so does the box if a refusal
  // had brought it into view.
  if (answer.empty()) return;
  core::Guard(p, [&] {
    // Converted before either control is written, so an answer that is not a date changes neither,
    // and both are then written from the same value.
    const vb::Date picked = vb::CDate(vb::Variant(answer));
    Label28.SetCaption(vb::Format(vb::Variant(picked), p.Flags.DateFmt));
    Text1.SetText(vb::Format(vb::Variant(picked), "mm/dd/yyyy"));
  });
  // The label now shows a valid date again, so the box that RefuseBeginDate may have uncovered
  // goes back behind it.
  core::Guard(p, [&] { Text1.SetVisible(false); });
}

// The state of the window has to be taken before the first change, because PutBack can only
// restore what it held then. Hiding the averages and forgetting the loaded group already count as
// changes, so both come after it.
void frmPredictive::Command1_Click() {
  const ShownBefore before = Shown();
  core::Guard(p_, [&] { Picture15.SetVisible(false); });
  LoadedAssetGroup.clear();
  if (!AnalyzeReliability("")) return PutBack(before);
  // Only a finished analysis reaches this point. "Return to Groups" is hidden before the buttons
  // are placed, so that the placing works from the final set of visible ones.
  core::Guard(p_, [&] { Command17.SetVisible(false); });
  PlaceResultButtons();
}

void frmPredictive::List1_MouseDown(int button) {
  if (button != ui::vbRightButton) return;
  core::Program& p = p_;
  // The access level is text, so it is compared with "2" as a string. A user with neither that
  // level nor approver rights gets no menu at all, rather than one with disabled entries.
  if (p.UserInfo.AccessLevel != "2" && !core::IsApprover(p)) return;
  const bool groups = Combo1.Text() == "* GROUPS";
  // Saving needs a list of single items, loading and deleting need the list of groups, so the two
  // sides are never enabled together. With no item type selected, all three are disabled.
  const bool typed = !groups && !Combo1.Text().empty();
  menSaveGroup.SetEnabled(typed);
  menLoadGroup.SetEnabled(groups);
  menDeleteGroup.SetEnabled(groups);
  core::Guard(p, [&] { PopupMenu(menGroup); });
}

void frmPredictive::grd1_Click() {
  const long r = grd1.Row();
  // The range is tested before the cell is read, so the heading (row 0) and a grid without data
  // rows never reach TextMatrix. Any text in "Occurrences" counts, even "0"; only a blank cell
  // keeps the button off.
  Command3.SetEnabled(r >= 1 && r < grd1.Rows() && !vb::Trim(grd1.TextMatrix(r, 1)).empty());
}

// "Show Data" and "Return to Groups" are left out of the list on purpose of use: they are not
// filters, and this lock does not change them. A control added here must also be added to
// UnlockPredFilters, or it stays disabled.
void frmPredictive::LockPredFilters() {
  // The element type is written out because the addresses are of different control classes, from
  // which no common type can be deduced.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Combo1, &Command6, &Command7, &Command4, &Command1, &List1, &List2, &List3, &Check1,
           &Check2, &Check3, &Picture8, &Command16, &Command8, &grd1})
    c->SetEnabled(false);
  Command1.SetBackColor(kButtonFace);
  Combo2.SetVisible(false);
}

// Enables every control of the list without regard to its state before the lock, so only controls
// that are normally enabled belong in it. The calendar button is not among them: it is covered by
// Picture8, and its own setting from "All" or "Begin:" outlasts the lock.
void frmPredictive::UnlockPredFilters() {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Combo1, &Command6, &Command7, &Command4, &Command1, &List1, &List2, &List3, &Check1,
           &Check2, &Check3, &Picture8, &Command16, &Command8, &grd1})
    c->SetEnabled(true);
  Command1.SetBackColor(kWhite);
  Combo2.SetVisible(true);
}

namespace predictive {

// Sizes the window before showing it, since a modal Show returns only once the window is closed.
// The main window may not be loaded; then there is no automatic sizing and m is passed on as null.
void ShowPredictive(core::Program& p) {
  frmPredictive& f = p.Form<frmPredictive>();
  frmMain* m = p.IfLoaded<frmMain>();
  if (m && p.Get<core::Settings>().AutoSizeForms)
    core::Guard(p, [&] { f.Move(f.Left(), f.Top(), m->Width() - 600, m->Height() - 600); });
  // Applied after the automatic sizing, and also without it, so the height never starts below the
  // designed 8000: a main window 7500 high would give 6900, which is raised to 8000. The width has
  // no such floor.
  core::Guard(p, [&] { f.SetHeight(std::max(f.Height(), 8000)); });
  core::Guard(p, [&] { f.Show(ui::vbModal, m); });
}

}  // namespace predictive
