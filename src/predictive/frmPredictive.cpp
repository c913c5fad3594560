// The predictive window's design, its opening, the lists and filter
// controls, the begin date, the locks used by the weekly detail and the
// layout on resize.
#include "predictive/frmPredictive.h"

#include <algorithm>
#include <cmath>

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
constexpr ui::Color kButtonFace = 0x8000000F;
// The data range row under the item list, as designed, and the line a
// second row of it takes.
constexpr int kRangeWidth = 6280, kRangeTop = 3660, kRangeHeight = 420, kRangeLine = 360;
// The hint below the item list.
constexpr int kHintWidth = 4000, kHintHeight = 255;

constexpr core::Failure kItemListFailure{"PV387", "Retrieval Failure",
                                         "Could not retrieve data from database."};

}  // namespace

frmPredictive::frmPredictive(core::Program& p) : Form(p.Driver(), "frmPredictive"), p_(p) {
  Design();
  DesignGrids();

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Combo1.Click = [this] { LoadPredItemList(); };
  Check1.Click = [this] { CheckAll_Click(Check1, List1); };
  Check2.Click = [this] { CheckAll_Click(Check2, List2); };
  Check3.Click = [this] { CheckAll_Click(Check3, List3); };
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
  d(Check2).Caption("Select ALL Task Types").At(7760, 1140, 2400, 255);
  d(Label8).Clear().Caption("Priorities:").At(6560, 2520, 2000, 255);
  d(List3).At(6560, 2760, 3200, 840);
  List3.SetMultiSelect(2);
  d(Label1).Clear().Tip("Priority count.").Align(ui::vbRightJustify).At(9920, 2760, 600, 255);
  d(Check3).Caption("Select ALL Priorities").At(7760, 2520, 2400, 255);
  d(Command4).Caption("AND").Tip("Switch between AND and OR.").At(10700, 2160, 600, 315);
  d(Picture3).Border(0).At(8960, 3660, 2300, 500);
  d(Shape2).At(9320, 3660, 15, 500);

  d(Picture8).Border(0).At(120, kRangeTop, kRangeWidth, kRangeHeight);
  d(Label9).In(Picture8).Clear().Caption("Data Range:").At(0, 60, 1100, 255);
  d(Option1).In(Picture8).Caption("All").At(1140, 60, 700, 255);
  d(Option2).In(Picture8).Caption("Begin:").At(1900, 60, 900, 255);
  // The analysis reads the whole history unless "Begin:" is chosen: the
  // window opens saying so, with the calendar button off.
  Option1.SetValue(true);
  d(Label28).In(Picture8).Fore(kNavy).At(2840, 60, 1300, 255);
  d(Text1).In(Picture8).Hidden().At(2840, 40, 1300, 285);
  d(Command29).In(Picture8).Tip("Click to select a different due date.").At(4200, 30, 400, 330);
  Command29.SetEnabled(false);
  core::PictureButton(p_, Command29, "calendar");

  d(Label11).Clear().Caption("Filter Group:").At(6560, 3660, 1200, 255);
  d(Combo2).At(6560, 3900, 2800, 315);
  d(Command16).Tip("Save filter settings.").At(9420, 3900, 330, 315);
  d(Command8).Tip("Delete filter group.").At(9800, 3900, 330, 315);

  d(Label10).Clear().Bold().Caption("Results:").At(120, 4200, 6000, 255);
  d(Command1).Caption("Analyze").Tip("Perform analysis.").Back(kWhite).At(13800, 5460, 1320, 400);
  d(Command3).Caption("Show Data").Tip("Show data.").At(13800, 4960, 1320, 400);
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

  menGroup.SetCaption("Group Menu");
  menGroup.SetVisible(false);
  menSaveGroup.SetCaption("Save Selections to a Group");
  menLoadGroup.SetCaption("Load Selected Group Details");
  menDeleteGroup.SetCaption("Delete Selected Group");

  d(Picture7).Border(0).Hidden().At(14020, 3560, 1200, 900);
  struct ChartButtonDesign {
    ui::CommandButton* button;
    const char* tip;
  };
  const ChartButtonDesign buttons[] = {{&Command12, "Show/hide Availability %"},
                                       {&Command13, "Show/hide MTBF"},
                                       {&Command14, "Show/hide Downtime"},
                                       {&Command15, "Show/hide Markers"},
                                       {&Command11, "Increase Y1 Axis"},
                                       {&Command9, "Reduce Y1 Axis"},
                                       {&Command10, "Reset Y1 Axis"},
                                       {&Command5, "Change view size."}};
  int left = 2100;
  for (const ChartButtonDesign& b : buttons) {
    d(*b.button).Tip(b.tip).Hidden().At(left, 7000, 400, 400);
    left += 440;
  }
}

void frmPredictive::DesignGrids() {
  d(grd1).At(120, 4500, 13480, 2300);
  d(grdGroup).Hidden().At(120, 4500, 13480, 2300);
  d(Picture14).Border(0).Hidden().At(14020, 3560, 1200, 900);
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
    g->SetRows(1);
    for (int c = 0; c < 9; ++c) {
      g->SetTextMatrix(0, c, g == &grd1 ? itemHeaders[c] : groupHeaders[c]);
      g->SetFixedAlignment(c, c == 0 ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
    }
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
    grd2.SetColAlignment(c, c < 2 ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
    grd2.SetFixedAlignment(c, c < 2 ? ui::flexAlignLeftCenter : ui::flexAlignRightCenter);
  }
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
  Joiner = " AND ";
  core::Guard(p, [&] {
    const vb::Date start{vb::Today().serial - 2};
    Label28.SetCaption(vb::Format(vb::Variant(start), p.Flags.DateFmt));
    Text1.SetText(vb::Format(vb::Variant(start), "mm/dd/yyyy"));
  });
  core::Guard(p, [&] {
    if (frmMain* m = p.IfLoaded<frmMain>()) Picture5.SetPicture(m->picFade.GetPicture());
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture1); });
  FillPredItemTypes();
  LoadPredTaskTypes();
  LoadPredPriorities();
  LoadPredFilterGroups("");
}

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

void frmPredictive::LoadPredItemList() {
  core::Program& p = p_;
  const std::string type = Combo1.Text();
  p.Driver().SetScreenMousePointer(ui::vbHourglass);
  List1.Clear();
  const bool ok = core::Retry(p, kItemListFailure, [&] {
    List1.Clear();
    if (type == "EQUIPMENT") {
      jet::Database db = p.OpenFile(p.EquipDLOC, core::kEquipDb);
      // A retired item has a non-blank retirement date; Null is not retired.
      jet::Recordset rs = db.OpenRecordset(
          "SELECT e_ID, e_Desc from Equip where e_DateRetired Is Null or Trim(e_DateRetired) = ''");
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
      jet::Recordset rs = db.OpenRecordset("SELECT DISTINCT [Group] from aGroups");
      for (; !rs.Eof(); rs.MoveNext()) List1.AddItem(vb::UCase(vb::Trim(core::FieldText(rs[0]))));
    }
  });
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

void frmPredictive::SelectAll(ui::ListBox& list, bool on) {
  list.SetVisible(false);
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.Selected(i) != on) list.SetSelected(i, on);
  list.SetVisible(true);
  if (list.ListCount() > 0) list.SetListIndex(0);
}

void frmPredictive::CheckAll_Click(ui::CheckBox& box, ui::ListBox& list) {
  core::Guard(p_, [&] { SelectAll(list, box.Value() == ui::vbChecked); });
}

void frmPredictive::Command4_Click() {
  if (Command4.Caption() == "AND") {
    Command4.SetCaption("OR");
    Joiner = " OR ";
  } else {
    Command4.SetCaption("AND");
    Joiner = " AND ";
  }
}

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
  core::Guard(p, [&] { Text1.SetFocus(); });
}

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
  if (answer.empty()) return;
  core::Guard(p, [&] {
    const vb::Date picked = vb::CDate(vb::Variant(answer));
    Label28.SetCaption(vb::Format(vb::Variant(picked), p.Flags.DateFmt));
    Text1.SetText(vb::Format(vb::Variant(picked), "mm/dd/yyyy"));
  });
  core::Guard(p, [&] { Text1.SetVisible(false); });
}

void frmPredictive::Command1_Click() {
  core::Guard(p_, [&] { Picture15.SetVisible(false); });
  LoadedAssetGroup.clear();
  AnalyzeReliability("");
  core::Guard(p_, [&] { Command17.SetVisible(false); });
  PlaceResultButtons();
}

void frmPredictive::List1_MouseDown(int button) {
  if (button != ui::vbRightButton) return;
  core::Program& p = p_;
  if (p.UserInfo.AccessLevel != "2" && !core::IsApprover(p)) return;
  const bool groups = Combo1.Text() == "* GROUPS";
  const bool typed = !groups && !Combo1.Text().empty();
  menSaveGroup.SetEnabled(typed);
  menLoadGroup.SetEnabled(groups);
  menDeleteGroup.SetEnabled(groups);
  core::Guard(p, [&] { PopupMenu(menGroup); });
}

void frmPredictive::grd1_Click() {
  const long r = grd1.Row();
  Command3.SetEnabled(r >= 1 && r < grd1.Rows() && !vb::Trim(grd1.TextMatrix(r, 1)).empty());
}

void frmPredictive::LockPredFilters() {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Combo1, &Command6, &Command7, &Command4, &Command1, &List1, &List2, &List3, &Check1,
           &Check2, &Check3, &Picture8, &Command16, &Command8, &grd1})
    c->SetEnabled(false);
  Command1.SetBackColor(kButtonFace);
  Combo2.SetVisible(false);
}

void frmPredictive::UnlockPredFilters() {
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Combo1, &Command6, &Command7, &Command4, &Command1, &List1, &List2, &List3, &Check1,
           &Check2, &Check3, &Picture8, &Command16, &Command8, &grd1})
    c->SetEnabled(true);
  Command1.SetBackColor(kWhite);
  Combo2.SetVisible(true);
}

// The places of the data range's parts in a row `width` wide: each as wide
// as its caption (the date as wide as a date), side by side, or the
// caption and "All" on a first line and the begin date on a second when
// one line is too narrow for them.
frmPredictive::RangePlaces frmPredictive::NarrowRange(int width) const {
  const ui::Driver& d = p_.Driver();
  const int px = std::max(1, d.TwipsPerPixelX());
  const auto text = [&](const ui::Control& c, const std::string& caption) {
    return static_cast<int>(std::ceil(d.TextWidth(c.GetFont(), caption))) + 2 * px;
  };
  // An option's circle and its gap come before its caption.
  const auto option = [&](const ui::OptionButton& o) {
    return ui::kCaptionIndentTwips + text(o, o.Caption());
  };
  const int gap = 10 * px;
  RangePlaces r;
  r.label = {0, 60, text(Label9, Label9.Caption())};
  r.all = {0, 60, option(Option1)};
  r.begin = {0, 60, option(Option2)};
  r.date = {0, 60, std::max(text(Label28, Label28.Caption()), text(Label28, "00/00/0000"))};
  r.button = {0, 60, Command29.Width()};
  const int whole =
      r.label.width + r.all.width + r.begin.width + r.date.width + r.button.width + 4 * gap;
  r.twoLines = whole > width;
  int x = 0;
  for (RangePlaces::Part* part : {&r.label, &r.all, &r.begin, &r.date, &r.button}) {
    if (r.twoLines && part == &r.begin) x = 0;
    part->left = x;
    if (r.twoLines && (part == &r.begin || part == &r.date || part == &r.button))
      part->top += kRangeLine;
    x += part->width + gap;
  }
  return r;
}

void frmPredictive::Form_Resize() {
  core::Guard(p_, [&] {
    const int W = ScaleWidth(), H = ScaleHeight();
    if (W <= 5000 || H <= 5000) return;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&List2, &List3, &Label6, &Label8})
      c->SetLeft(W - 4890);
    Check2.SetLeft(W - 3690);
    Check3.SetLeft(W - 3690);
    Label51.SetLeft(W - 1530);
    Label1.SetLeft(W - 1530);
    Command4.SetLeft(W - 750);
    Picture3.SetLeft(W - 2490);
    Shape2.SetLeft(W - 2130);
    Picture6.SetLeft(W - 200 - Picture6.Width());
    Picture1.SetLeft(W - 230 - Picture1.Width());
    List1.SetWidth(std::max(600, List2.Left() - 160 - List1.Left()));
    Label2.SetLeft(List1.Left() + List1.Width() - Label2.Width());
    // Narrower than the data range row: the items' switch keeps to the
    // list, and the range closes up to the list's width, its parts side by
    // side as their captions need, on two lines when one is too narrow.
    // The hint stands between the list and the range, at the list's right.
    const int listRight = List1.Left() + List1.Width();
    const bool narrow = listRight < Picture8.Left() + kRangeWidth + 300;
    const RangePlaces range = NarrowRange(List1.Width());
    const bool twoLines = narrow && range.twoLines;
    narrow_.Apply(
        p_, narrow,
        {{&Check1, listRight - Check1.Width(), Check1.Top(), Check1.Width()},
         {&Combo1, Combo1.Left(), Combo1.Top(), listRight - Check1.Width() - 240},
         {&Picture8, Picture8.Left(), twoLines ? kRangeTop - kRangeLine : kRangeTop, List1.Width()},
         {&Label9, range.label.left, range.label.top, range.label.width},
         {&Option1, range.all.left, range.all.top, range.all.width},
         {&Option2, range.begin.left, range.begin.top, range.begin.width},
         {&Label28, range.date.left, range.date.top, range.date.width},
         {&Text1, range.date.left, range.date.top - 20, std::max(1000, range.date.width)},
         {&Command29, range.button.left, range.button.top - 30, range.button.width}});
    Picture8.SetHeight(twoLines ? kRangeHeight + kRangeLine : kRangeHeight);
    // The hint takes a second line when the list is too narrow for one.
    const double hint = p_.Driver().TextWidth(Label12.GetFont(), Label12.Caption());
    const int hintWidth = std::min(kHintWidth, List1.Width());
    const int hintHeight = hint > hintWidth ? 2 * kHintHeight - 30 : kHintHeight;
    Label12.Move(listRight - hintWidth, Picture8.Top() - hintHeight - 30, hintWidth, hintHeight);
    List1.SetHeight(std::max(600, Label12.Top() - List1.Top()));
    Shape1.SetWidth(W + 500);
    Picture5.SetWidth(W + 500);
    Label11.SetLeft(W - 4890);
    Combo2.SetLeft(W - 4890);
    Command16.SetLeft(Combo2.Left() + Combo2.Width() + 60);
    Command8.SetLeft(Command16.Left() + Command16.Width() + 40);

    const int bottom = H - 1000;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Command6, &Command7, &Command2,
                                                              &Command19, &cmdExport})
      c->SetTop(bottom);
    Command2.SetLeft(W - 780);
    Picture4.SetTop(cmdExport.Top() + 75);
    Label3.SetTop(cmdExport.Top() + 120);
    Label4.SetTop(Command2.Top() + 240);
    Label4.SetLeft(std::max(0, Command2.Left() - 150 - Label4.Width()));
    Command1.SetLeft(Command2.Left() + Command2.Width() - Command1.Width());
    Command3.SetLeft(Command1.Left());
    Command17.SetLeft(Command1.Left());
    PlaceResultButtons();
    for (ui::CommandButton* b : {&Command12, &Command13, &Command14, &Command15, &Command11,
                                 &Command9, &Command10, &Command5})
      b->SetTop(bottom);

    const int gridWidth = std::max(1000, Command1.Left() - 200 - grd1.Left());
    const int gridHeight = std::max(600, cmdExport.Top() - 200 - grd1.Top());
    grd1.Move(grd1.Left(), grd1.Top(), gridWidth, gridHeight);
    grd2.Move(grd1.Left(), grd1.Top(), gridWidth, gridHeight);
    grdGroup.Move(grd1.Left(), grd1.Top(), gridWidth, gridHeight);
    m1.SetLeft(-100);
    m1.SetWidth(W + 70);
    if (m1.Height() != 4140) m1.SetHeight(std::max(600, H - 200 - m1.Top()));
    picWait.Move((W - picWait.Width()) / 2, (H - picWait.Height()) / 2);
    Picture15.Move((W - Picture15.Width()) / 2, (H - Picture15.Height()) / 2);

    const double R = 0.973995 * grd1.Width();
    const double g1[] = {0.2298, 0.11825, 0.116504, -1170, 0.097087, 0.092233, 0.092233, -1450, 0};
    const double gg[] = {0.1818, 0.10425, 0.116504, -1530, 0.115, 0.115, 0.115, -1150, 0};
    // Each column keeps at least its heading's width: a narrow grid
    // scrolls rather than cut them.
    const auto share = [](ui::FlexGrid& g, long c, double w) {
      const long width = w < 0 ? static_cast<long>(-w) : std::lround(w);
      g.SetColWidth(c, width > 0 ? std::max(width, g.HeadingWidth(c)) : 0);
    };
    for (int c = 0; c < 9; ++c) {
      if (c < grd1.Cols()) share(grd1, c, g1[c] < 0 ? g1[c] : g1[c] * R);
      if (c < grdGroup.Cols()) share(grdGroup, c, gg[c] < 0 ? gg[c] : gg[c] * R);
    }
    const double g2[] = {0.15, 0.15, 0.16, 0.16, 0.14, 0.14};
    for (int c = 0; c < 6; ++c) share(grd2, c, g2[c] * R);
  });
}

// The buttons right of the results, from the close button up: "Analyze",
// "Show Data" and, while it shows, "Return to Groups", 500 apart as
// designed, lower down to just above the close button on a window too short
// to keep them clear of the filter group's row that way.
void frmPredictive::PlaceResultButtons() {
  core::Guard(p_, [&] {
    std::vector<ui::CommandButton*> column{&Command1, &Command3};
    if (Command17.Visible()) column.push_back(&Command17);
    const int pitch = 500, height = Command1.Height();
    const int need = static_cast<int>(column.size() - 1) * pitch + height;
    const int ceiling = Command8.Top() + Command8.Height() + 60;
    int bottom = Command2.Top() - 500;
    if (bottom - need < ceiling) bottom = std::min(Command2.Top() - 60, ceiling + need);
    for (size_t i = 0; i < column.size(); ++i)
      column[i]->SetTop(bottom - height - static_cast<int>(i) * pitch);
    if (!Command17.Visible()) Command17.SetTop(Command3.Top() - pitch);
    Picture7.Move(Command3.Left() + 220, Command3.Top() - 900);
    Picture14.Move(Command3.Left() + 220, Command3.Top() - 900);
  });
}

namespace predictive {

void ShowPredictive(core::Program& p) {
  frmPredictive& f = p.Form<frmPredictive>();
  frmMain* m = p.IfLoaded<frmMain>();
  if (m && p.Get<core::Settings>().AutoSizeForms)
    core::Guard(p, [&] { f.Move(f.Left(), f.Top(), m->Width() - 600, m->Height() - 600); });
  core::Guard(p, [&] { f.SetHeight(std::max(f.Height(), 8000)); });
  core::Guard(p, [&] { f.Show(ui::vbModal, m); });
}

}  // namespace predictive
