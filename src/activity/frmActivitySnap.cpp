// The activity snapshot window: its design, its fill from ReadSnapshot,
// the totals and counts, the sorts, the item links and the export.
#include "activity/frmActivitySnap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "activity/snapshot.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/workbook_work.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/excel.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Shows the activity log of the last one to five days in a grid and lets the user sort it, open an
// item's details or export it to Excel. Form_Load sets the boxes from the preferences, then
// LoadSnapshot reads the rows, fills the grid, counts and totals, and sorts the newest first. The
// range buttons and both check boxes run LoadSnapshot again. The grid is the store the other steps
// read from: ShowNotes, the header sorts, the export and SnapshotItem take their data from its
// cells, three zero-width columns included.
enum ActivitySnapGridColumn : long {
  kActivitySnapColDate = 0,
  kActivitySnapColAccount = 1,
  kColClosed = 2,
  kColWO = 3,
  kActivitySnapColItem = 4,
  kActivitySnapColWorked = 5,
  kActivitySnapColDown = 6,
  kActivitySnapColNotes = 7,
  // The columns from here on get no width. They carry the sort key of the date, the item's type
  // for the link and the task text for the notes box. They must stay behind the notes, as the
  // export drops the last three.
  kColKey = 8,
  kColType = 9,
  kColTask = 10,
  kColumns = 11,
};

// Background of the date cell by half of the day, so that mornings and afternoons stand apart in a
// long list.
constexpr ui::Color kPM = ui::RGB(216, 195, 255);
constexpr ui::Color kAM = ui::RGB(240, 248, 216);
using ui::kYellow;
// The count of rows below the grid's right end; a narrow window gives it a
// third of that.
constexpr int kCountWidth = 3100;

// Collects the trimmed texts of one column in a set, from row 1 on because row 0 holds the
// headings. "1001", "1001 " and "1002" count as 2. Upper and lower case count as different.
long CountDistinct(const ui::FlexGrid& g, long col) {
  std::set<std::string> seen;
  for (long r = 1; r < g.Rows(); ++r) seen.insert(vb::Trim(g.TextMatrix(r, col)));
  return static_cast<long>(seen.size());
}

// A text the spreadsheet reads as a number.
bool IsNumber(const std::string& text) {
  // The export leaves such a text as it is, so that the sheet gets a number, and marks the others
  // as text.
  return vb::IsNumeric(vb::Variant(text));
}

}  // namespace

// Places the controls for a window of 14400 by 9600 twips. Form_Resize works from the lefts, tops
// and heights given here, so a change of place here usually needs a look there too.
frmActivitySnap::frmActivitySnap(core::Program& p) : Form(p.Driver(), "frmActivitySnap"), p_(p) {
  SetCaption("Activity Snapshot");
  SetSavesNothing(true);  // its boxes choose what it shows
  SetBorderStyle(ui::vbSizable);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetShowInTaskbar(false);
  Move(0, 0, 14400, 9600);
  // clang-format off
  // The banner's white goes on past its fading picture as the window widens.
  d(Picture1).Border(0).Back(ui::kWhite).At(0, 0, 15400, 1080);
  // Children of a panel are placed from the panel's own corner, here 12400 from the left of the
  // banner.
  d(Picture2).In(Picture1).Border(0).At(12400, 150, 1815, 780);
  d(Shape1).At(0, 1080, 15400, 60);
  d(Option1).Caption("Last 24 Hours").At(240, 1260, 1700, 255);
  d(Option2).Caption("Last 48 Hours").At(2000, 1260, 1700, 255);
  d(Option3).Caption("Last 72 Hours").At(3760, 1260, 1700, 255);
  d(Option4).Caption("Last 96 Hours").At(5520, 1260, 1700, 255);
  d(Option5).Caption("Last 120 Hours").At(7280, 1260, 1800, 255);
  d(Check1).Caption("Merge Cells").Tip("Merge equal neighbouring cells.").At(9300, 1260, 1600, 255);
  d(Flx1).Tip("The activity of all work orders, newest first.").At(120, 1620, 14065, 3900);
  d(Check2).Caption("Hide System Events").Tip("Leave out what the system logged.").At(9000, 5580, 2000, 255);
  d(lblCount).Caption("0").Clear().Align(ui::vbRightJustify).At(11085, 5580, kCountWidth, 255);
  d(Label1).Caption("Description / Notes:").Clear().Bold().At(120, 5580, 3000, 255);
  d(Text1).Tip("The task and the notes of the chosen row.").At(120, 5820, 14065, 1080);
  Text1.SetMultiLine(true);
  Text1.SetScrollBars(ui::vbVertical);
  // The notes are for reading: ShowNotes writes the box anew for the current row, and nothing
  // typed here would be kept.
  Text1.SetLocked(true);
  d(Picture3).Border(1).At(120, 7000, 14065, 780);
  d(Label2).In(Picture3).Caption("Unique Work Orders").Clear().At(120, 90, 1900, 255);
  d(Label7).In(Picture3).Caption("0").Clear().Bold().At(2040, 90, 900, 255);
  d(Label3).In(Picture3).Caption("Unique Items").Clear().At(120, 390, 1900, 255);
  d(Label8).In(Picture3).Caption("0").Clear().Bold().At(2040, 390, 900, 255);
  d(Label4).In(Picture3).Caption("Unique Accounts").Clear().At(3200, 90, 1900, 255);
  d(Label12).In(Picture3).Caption("0").Clear().Bold().At(5120, 90, 900, 255);
  d(Label5).In(Picture3).Caption("Total Time Worked").Clear().Align(ui::vbRightJustify).At(7600, 90, 2200, 255);
  d(Label9).In(Picture3).Caption("0 (0.0 Hrs)").Clear().Bold().At(9860, 90, 2000, 255);
  d(Label6).In(Picture3).Caption("Total Downtime").Clear().Align(ui::vbRightJustify).At(7600, 390, 2200, 255);
  d(Label10).In(Picture3).Caption("0 (0.0 Hrs)").Clear().Bold().At(9860, 390, 2000, 255);
  // Shown by Display in place of the grid while the export runs.
  d(lblExport).Caption("Exporting Report to Excel... Please wait.").Clear().Bold()
      .Align(ui::vbCenter).Hidden().At(0, 3800, 14400, 255);
  d(cmdExport).Caption("&Export").Tip("Export the list to Excel.").At(120, 8040, 1215, 435);
  d(cmdExit).Caption("E&xit").Tip("Close this window.").At(12405, 8040, 1215, 435);
  // clang-format on
  Flx1.SetFixedCols(0);
  // A click marks the whole row, which is why the sorts set the column range back to all visible
  // columns when they finish.
  Flx1.SetSelectionMode(ui::flexSelectionByRow);
  // Sets the manner of merging. Which columns take part is decided in LoadSnapshot from the "Merge
  // Cells" box.
  Flx1.SetMergeCells(ui::flexMergeRestrictColumns);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3, &Option4, &Option5})
    o->Click = [this] { LoadSnapshot(); };
  // Ticking this box reads the rows again too, as the merging is applied at the end of
  // LoadSnapshot.
  Check1.Click = [this] { LoadSnapshot(); };
  Check2.Click = [this] { LoadSnapshot(); };
  Flx1.RowColChange = [this] { ShowNotes(); };
  Flx1.MouseDown = [this](int, int, float, float) {
    // A press on the headings makes row 0 the current row. Flx1_DblClick takes that as a call for
    // a sort, and ShowNotes as no row chosen.
    if (Flx1.MouseRow() == 0) Flx1.SetRow(0);
  };
  Flx1.DblClick = [this] { Flx1_DblClick(); };
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdExit.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// Runs each step in a Guard of its own, so that a missing picture or a bad setting does not keep
// the rows from being read at the end.
void frmActivitySnap::Form_Load() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  const core::PrefSwitches& pref = p.Get<core::PrefSwitches>();
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture2); });
  core::Guard(p, [&] {
    if (!s.AutoSizeForms) return;
    frmMain& m = p.Form<frmMain>();
    Move(Left(), Top(), m.Width() - 600, m.Height() - 600);
  });
  core::Guard(p, [&] {
    // Comes after the fit to the main window, which may have made this one too low for the grid,
    // the notes, the totals and the buttons together.
    if (Height() < 7000) Move(Left(), Top(), Width(), 7000);
  });
  core::Guard(p, [&] { Text1.SetFontSize(vb::Val(s.MemoFontSize)); });
  // Setting the boxes below can raise their Click handlers, and each of those calls LoadSnapshot.
  // The flag makes those calls return at once, so the log is read one time, after all boxes have
  // their values.
  loading_ = true;
  core::Guard(p, [&] { Check1.SetValue(pref.ActivityCellMerge == 1 ? 1 : 0); });
  core::Guard(p, [&] {
    // The preference counts from 0: 0 is 24 hours, 2 is 72 hours, 4 is 120 hours. A value outside
    // 1 to 4 falls back to 24 hours, so the index stays within the array.
    ui::OptionButton* range[] = {&Option1, &Option2, &Option3, &Option4, &Option5};
    const int n =
        pref.ActivityDefRange >= 1 && pref.ActivityDefRange <= 4 ? pref.ActivityDefRange : 0;
    range[n]->SetValue(true);
  });
  core::Guard(p, [&] { Check2.SetValue(pref.ActivityHideSys == 1 ? 1 : 0); });
  // Must be cleared before the call below, or LoadSnapshot would return without reading.
  loading_ = false;
  LoadSnapshot();
}

// Lays the window out from the bottom up: buttons, totals, then the grid's height, and last the
// notes box in what remains. The order matters, since each place is worked out from the one
// before.
void frmActivitySnap::Form_Resize() {
  core::Guard(p_, [&] {
    const int w = Width(), h = Height();
    // Below this size the subtractions that follow would leave too little or negative room, so the
    // last layout stays.
    if (w < 4000 || h < 6000) return;
    Shape1.Move(0, Shape1.Top(), w + 1000, Shape1.Height());
    // The banner spans the window, its logo at the right.
    Picture1.Move(0, 0, w + 1000, Picture1.Height());
    Picture2.SetLeft(w - 2000);
    // The grid keeps 120 twips at the left and the rest of the 335 at the right: a width of 14400
    // gives the designed 14065.
    const int gridWidth = w - 335;
    // The buttons stand as far above the window's bottom edge as the grid
    // stands from its left one.
    const int buttons = ScaleHeight() - 120 - cmdExport.Height();
    cmdExport.Move(cmdExport.Left(), buttons);
    // At the designed width this gives 14400 - 780 - 1215 = 12405, the place set in the
    // constructor.
    cmdExit.Move(w - 780 - cmdExit.Width(), buttons);
    // The totals stand just above the buttons; the grid takes up to 45% of
    // the height and leaves the notes room for three lines of their font
    // above the totals, at least 600 twips.
    // Narrower than the totals' row, the totals take three rows in two
    // columns, and the cell merging leaves the range row for the row below
    // the grid.
    const bool narrow = gridWidth < 12000;
    narrow_.Apply(p_, narrow,
                  {{&Option1, 240, 1260, 1600},
                   {&Option2, 1920, 1260, 1600},
                   {&Option3, 3600, 1260, 1600},
                   {&Option4, 5280, 1260, 1600},
                   {&Option5, 6960, 1260, 1600},
                   {&Label4, 120, 690, 1900},
                   {&Label12, 2040, 690, 900},
                   {&Label5, 3200, 90, 2200},
                   {&Label9, 5460, 90, 2000},
                   {&Label6, 3200, 390, 2200},
                   {&Label10, 5460, 390, 2000}});
    // The third row of totals stands at 690 and is 255 high, so it ends at 945 and needs the
    // taller panel.
    const int totalsHeight = narrow ? 1080 : 780;
    const int totals = buttons - 200 - totalsHeight;
    Picture3.Move(Picture3.Left(), totals, gridWidth, totalsHeight);
    const int px = GetDriver().TwipsPerPixelY();
    // Three lines and 12 pixels for the box's edges. With a line of 225 twips and 15 twips to the
    // pixel this is 675 + 180 = 855.
    const int notes = std::max(
        600, static_cast<int>(std::ceil(3 * GetDriver().TextHeight(Text1.GetFont()))) + 12 * px);
    // The 300 is the row with the count and the notes' heading, the 100 the gap above the totals.
    // With notes of 855, a height of 9600 and totals at 7665 leave 4790, so the 45% limit of 4320
    // holds; a height of 7000 and totals at 5065 give 2190.
    const int gridHeight = std::max(
        600, std::min(static_cast<int>(h * 0.45), totals - 100 - 300 - notes - Flx1.Top()));
    Flx1.Move(Flx1.Left(), Flx1.Top(), gridWidth, gridHeight);
    const int below = Flx1.Top() + gridHeight;
    const int countWidth = narrow ? kCountWidth / 3 : kCountWidth;
    lblCount.Move(Flx1.Left() + gridWidth - countWidth, below + 30, countWidth, lblCount.Height());
    // Stands left of the count with a gap of 80, being 2000 wide, and so must be placed after it.
    Check2.Move(lblCount.Left() - 2080, below + 30);
    // Applied apart from the other narrow places because it depends on where "Hide System Events"
    // has just been put.
    narrow_.Apply(p_, narrow, {{&Check1, Check2.Left() - 1800, below + 30, 1600}});
    Label1.Move(Label1.Left(), below + 30);
    // Takes the room between the heading row and the totals, which grows once the grid has reached
    // its limit.
    Text1.Move(Text1.Left(), below + 300, gridWidth,
               std::max(300, Picture3.Top() - 100 - (below + 300)));
    lblExport.Move(0, h / 2 - 1000, w, lblExport.Height());
  });
}

// The position of the chosen button is the number of days: the third one, 72 hours, gives 3. With
// none chosen it is one day.
int frmActivitySnap::Days() const {
  const ui::OptionButton* range[] = {&Option1, &Option2, &Option3, &Option4, &Option5};
  for (int i = 0; i < 5; ++i)
    if (range[i]->Value()) return i + 1;
  return 1;
}

// Empties and sizes the grid, reads the rows, fills them in, then counts, sorts and shows the
// first row's notes. The stages have separate Guards, so a failure in one still lets the later
// ones run and the grid become visible again.
void frmActivitySnap::LoadSnapshot() {
  if (loading_) return;
  core::Program& p = p_;
  ui::FlexGrid& g = Flx1;
  core::Guard(p, [&] {
    // Hidden while it is filled, so that it is not drawn again for each cell.
    g.SetVisible(false);
    // Dropping to the heading row throws away the rows of the last read before new ones come.
    g.SetRows(1);
    g.SetCols(kColumns);
    g.ClearFormatting();
    static constexpr const char* kHeaders[] = {
        "Log Date",       "Account", "CL", "WO#", "Item", "Time Worked (Min)",
        "Downtime (Min)", "Notes",   "",   "",    ""};
    for (long c = 0; c < kColumns; ++c) g.SetTextMatrix(0, c, kHeaders[c]);
    const double w = g.Width();
    // Widths for the first seven columns, some as a share of the grid. At 14065 the shares give
    // 2080, 1201 and 1857, all seven add up to 10118, and the notes get 14065 - 10118 - 320 = 3627
    // if no heading needs more.
    const long widths[] = {
        1995, std::lround(0.1479 * w), 285, std::lround(0.0854 * w), std::lround(0.132 * w), 1440,
        1260};
    // Every column at least as wide as its heading; the notes take the
    // rest.
    long used = 0;
    for (long c = 0; c < 7; ++c) {
      g.SetColWidth(c, std::max(widths[c], g.HeadingWidth(c)));
      used += g.ColWidth(c);
    }
    g.SetColWidth(kActivitySnapColNotes, std::max(g.HeadingWidth(kActivitySnapColNotes),
                                                  static_cast<long>(w) - used - 320));
    // No width, but the cells can still be read and sorted by.
    for (long c = kColKey; c < kColumns; ++c) g.SetColWidth(c, 0);
    for (long c : {kActivitySnapColDate, kActivitySnapColAccount, kColClosed, kColWO,
                   kActivitySnapColItem, kActivitySnapColNotes}) {
      g.SetColAlignment(c, ui::flexAlignLeftCenter);
      g.SetFixedAlignment(c, ui::flexAlignLeftCenter);
    }
  });

  double worked = 0, down = 0;
  std::vector<activity::SnapshotRow> rows;
  // A failing read leaves the list as far as it was filled.
  core::Guard(p, [&] {
    // A date's serial counts days, so subtracting 3 goes back exactly 72 hours from this moment
    // and not to a midnight.
    const vb::Date since{vb::Now().serial - Days()};
    rows = activity::ReadSnapshot(p, since, Check2.Value() == 1);
  });
  const ui::Picture closedWO = core::ProgramPicture(p, core::kPicCloseOnTime);
  const ui::Picture closedProject = core::ProgramPicture(p, core::kPicCloseOnTimeStar);
  core::Guard(p, [&] {
    // One more than the rows read, for the headings. An empty read leaves the headings alone.
    g.SetRows(static_cast<long>(rows.size()) + 1);
    const std::string dateFmt = p.Flags.DateFmt;
    for (size_t i = 0; i < rows.size(); ++i) {
      const activity::SnapshotRow& s = rows[i];
      const long r = static_cast<long>(i) + 1;
      // Colours, underlines and pictures go to the grid's current cell, so each of them needs the
      // cell made current first. Texts are set by row and column and do not.
      const auto at = [&](long col) {
        g.SetRow(r);
        g.SetCol(col);
      };
      const std::string shown = vb::Format(vb::Variant(s.when), dateFmt) + " " +
                                vb::Format(vb::Variant(s.when), "HH:MM:SS AM/PM");
      g.SetTextMatrix(r, kActivitySnapColDate, shown);
      at(kActivitySnapColDate);
      // The time part ends in AM or PM, so 2:05 in the afternoon finds "PM" and gets the afternoon
      // colour.
      g.SetCellBackColor(shown.find("PM") != std::string::npos ? kPM : kAM);
      g.SetTextMatrix(r, kActivitySnapColAccount, s.account);
      if (s.unknownAccount) {
        at(kActivitySnapColAccount);
        g.SetCellBackColor(kYellow);
      }
      g.SetTextMatrix(r, kColWO, s.woNum);
      g.SetTextMatrix(r, kActivitySnapColWorked, s.cmpMin);
      g.SetTextMatrix(r, kActivitySnapColDown, s.downtime);
      g.SetTextMatrix(r, kActivitySnapColNotes, s.notes);
      // A blank or wordy entry is shown as it stands but adds nothing to the total.
      if (vb::IsNumeric(vb::Variant(s.cmpMin))) worked += vb::Val(s.cmpMin);
      if (vb::IsNumeric(vb::Variant(s.downtime))) down += vb::Val(s.downtime);
      // The shown date follows the user's format, whose text need not sort by time. This key is
      // what the date sorts use.
      g.SetTextMatrix(r, kColKey, activity::LogDateKey(s.when));
      // An open order gets a space, a closed one that was found gets a picture. A closed one that
      // was not found keeps an empty cell.
      if (!s.closed) g.SetTextMatrix(r, kColClosed, " ");
      if (s.closed && s.orderFound) {
        at(kColClosed);
        g.SetCellPicture(s.project ? closedProject : closedWO);
      }
      g.SetTextMatrix(r, kActivitySnapColItem, s.item);
      if (s.orderFound) {
        if (s.item != "MULTIPLE ITEM TASK") {
          at(kActivitySnapColItem);
          // The underline is more than looks: Flx1_DblClick opens the item's details for an
          // underlined cell alone. A task over several items has no single item to open and stays
          // plain.
          g.SetCellFontUnderline(true);
        }
        g.SetTextMatrix(r, kColType, s.routType);
        g.SetTextMatrix(r, kColTask, s.taskDesc);
      }
    }
  });
  core::Guard(p, [&] {
    // The fill left the current cell on the last cell it formatted, so the selection is put back
    // on the first row.
    if (g.Rows() > 1) {
      g.SetRow(1);
      g.SetCol(0);
      g.SetColSel(kActivitySnapColNotes);
    }
    g.SetVisible(true);
    const bool merge = Check1.Value() == 1;
    // Columns where neighbouring rows often repeat. They are set to the box's state each time, so
    // clearing the box also ends the merging.
    for (long c : {kActivitySnapColAccount, kColWO, kActivitySnapColItem}) g.SetMergeCol(c, merge);
  });
  core::Guard(p, [&] {
    lblCount.SetCaption(std::to_string(g.Rows() - 1));
    Label7.SetCaption(std::to_string(CountDistinct(g, kColWO)));
    Label8.SetCaption(std::to_string(CountDistinct(g, kActivitySnapColItem)));
    Label12.SetCaption(std::to_string(CountDistinct(g, kActivitySnapColAccount)));
    Label9.SetCaption(activity::TotalText(worked));
    Label10.SetCaption(activity::TotalText(down));
  });
  // The counts do not depend on the order, so sorting after them is fine, but ShowNotes must
  // follow the sort to describe the row that ends up current.
  SortNewestFirst();
  ShowNotes();
}

// Sorts by the hidden date key as text, highest first, and resets the header toggle, so that the
// next header sort goes upwards.
void frmActivitySnap::SortNewestFirst() {
  core::Guard(p_, [&] {
    if (Flx1.Rows() < 2) return;
    // Row and RowSel on the same row make the grid sort all data rows, and Col to ColSel name the
    // column it sorts by.
    Flx1.SetRow(1);
    Flx1.SetRowSel(1);
    Flx1.SetCol(kColKey);
    Flx1.SetColSel(kColKey);
    Flx1.SetSort(ui::flexSortStringDescending);
    // Widens the selection from the key column back to the visible ones, so that the row is marked
    // as a whole.
    Flx1.SetCol(0);
    Flx1.SetColSel(kActivitySnapColNotes);
  });
  sortToggle_ = false;
}

// Empties the box when the headings or no valid row are current. Otherwise it joins the hidden
// task text and the notes cell.
void frmActivitySnap::ShowNotes() {
  core::Guard(p_, [&] {
    const long r = Flx1.Row();
    if (r < 1 || r >= Flx1.Rows()) {
      Text1.SetText("");
      return;
    }
    Text1.SetText("Description: " + Flx1.TextMatrix(r, kColTask) + "\r\n\r\n" +
                  Flx1.TextMatrix(r, kActivitySnapColNotes));
  });
}

// On the headings it sorts by the column under the mouse, on an underlined item cell it opens the
// item's details, and elsewhere it does no more than clear the notes.
void frmActivitySnap::Flx1_DblClick() {
  core::Program& p = p_;
  ui::FlexGrid& g = Flx1;
  core::Guard(p, [&] { Text1.SetText(""); });
  if (g.MouseRow() == 0 || g.Row() == 0) {
    core::Guard(p, [&] {
      // Falls back to the current column when the mouse is over none.
      const long col = g.MouseCol() >= 0 ? g.MouseCol() : g.Col();
      if (g.Rows() < 2) return;
      g.SetRow(1);
      g.SetRowSel(1);
      if (col == kActivitySnapColDate) {
        // The date column is sorted by its hidden key. The other columns sort by their own cells,
        // with the generic order for numbers and texts.
        g.SetCol(kColKey);
        g.SetColSel(kColKey);
        g.SetSort(sortToggle_ ? ui::flexSortStringDescending : ui::flexSortStringAscending);
      } else {
        g.SetCol(col);
        g.SetColSel(col);
        g.SetSort(sortToggle_ ? ui::flexSortGenericDescending : ui::flexSortGenericAscending);
      }
      g.SetCol(0);
      g.SetColSel(kActivitySnapColNotes);
    });
    // One toggle serves all columns: a sort by account going up is followed by a sort by item
    // going down.
    sortToggle_ = !sortToggle_;
    return;
  }
  core::Guard(p, [&] {
    if (g.Col() != kActivitySnapColItem || !g.CellFontUnderline()) return;
    // The type cell was filled from the found order. Any other type opens nothing.
    const std::string type = vb::UCase(vb::Trim(g.TextMatrix(g.Row(), kColType)));
    if (type == "INVENTORY") core::ShowInvDetails(p);
    if (type == "CONTACT") core::ShowContactDetails(p);
    if (type == "EQUIPMENT") core::ShowEquipDetails(p);
  });
}

// Swaps the grid and its texts for the waiting line and back. Every way out of cmdExport_Click
// calls it with false.
void frmActivitySnap::Display(bool exporting) {
  lblExport.SetVisible(exporting);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1, &lblCount, &Text1, &Flx1})
    c->SetVisible(!exporting);
}

void frmActivitySnap::cmdExport_Click() {
  core::Program& p = p_;
  core::Guard(p, [&] { Display(true); });
  // Fetched again to compare with the cells, since the grid holds the closed mark as a picture and
  // not as text.
  const ui::Picture closedWO = core::ProgramPicture(p, core::kPicCloseOnTime);
  const ui::Picture closedProject = core::ProgramPicture(p, core::kPicCloseOnTimeStar);
  std::unique_ptr<host::excel::Application> app;
  // The windows answer while a long grid goes over, and the progress
  // window's Cancel ends the export with nothing shown.
  core::WorkbookWork work(p, "Exporting to Excel", app);
  try {
    app = p.Automation().CreateObjectAs<host::excel::Application>(host::kExcelProgId);
    // Named after the window it comes from.
    app->AddWorkbook().SetTitle(Caption());
    ui::FlexGrid& g = Flx1;
    // 11 columns less 4 gives 7, the index of the notes, so the three hidden columns stay out of
    // the sheet.
    const long lastCol = g.Cols() - 4;
    host::excel::SheetRows rows(app->ActiveWorkbook(), 1);
    for (long r = 0; r < g.Rows(); ++r) {
      // The running number starts at 1 with the headings. Place answers with the sheet row to
      // write to, so the cells must use its result and not r.
      const long row = rows.Place(r + 1);
      for (long c = 0; c <= lastCol; ++c) {
        std::string value;
        if (c == kColClosed) {
          if (r == 0) {
            value = "CL";
          } else {
            const ui::Picture pic = g.StyleAt(r, c).picture;
            // Either closed picture becomes an X, as the sheet gets no pictures.
            value = pic && (pic == closedWO || pic == closedProject) ? "X" : " ";
          }
        } else {
          value = vb::Replace(g.TextMatrix(r, c), "\r\n", " ");
          // A leading apostrophe makes Excel keep the value as text, so a note that begins with
          // "=" is not taken for a formula. "45" goes over without it and becomes a number.
          if (!IsNumber(value)) value = "'" + value;
        }
        app->Cells(row, c + 1).SetValue(vb::Variant(value));
      }
      work.Step();
    }
    rows.Finish([&](long lastRow) {
      for (long c = 1; c <= 10; ++c) app->Columns(c).AutoFit();
      const std::string address = app->Columns(g.Cols()).AddressLocal();
      // Takes the letter out of an address such as "$K:$K": the colon is at 2, so one character
      // from position 1 gives "K".
      const std::string letter = address.substr(1, address.find(':') - 1);
      app->GetRange("a1:" + letter + std::to_string(lastRow)).AutoFormat(0);
      host::excel::Range header = app->GetRange("A1:H1");
      header.Font().SetBold(true);
      // Excel's colour number is red + 256 x green + 65536 x blue, here 16535170.
      header.Interior().SetColor(130 + 256L * 78 + 65536L * 252);
    });
    app->SetVisible(true);
  } catch (const vb::Cancelled&) {
    core::Guard(p, [&] { Display(false); });
    return;
  } catch (...) {
    // Comes first, while the failure is still being handled: the message below shows the text it
    // records.
    p.RecordError();
    app.reset();
    core::Guard(p, [&] { Display(false); });
    core::Guard(p, [&] {
      p.Driver().MsgBox("Could not create an Excel object.\r\n(" + p.LastErrText + ")",
                        ui::vbOKOnly | ui::vbCritical, "PV382 : Object Creation Error");
    });
    return;
  }
  // Reached after a complete export, since both handlers return before it.
  work.Release(app);
  core::Guard(p, [&] { Display(false); });
}

namespace activity {

// The item of the snapshot's current "Item" cell while the window is shown:
// the identifier before " : " for equipment and inventory, the whole text
// for a contact.
std::optional<std::string> SnapshotItem(core::Program& p, core::ItemKind kind) {
  // Gives nothing unless the window is loaded, visible and on a data row, so a caller can tell
  // that the item has to come from elsewhere.
  frmActivitySnap* f = p.IfLoaded<frmActivitySnap>();
  if (!f || !f->Visible()) return std::nullopt;
  const ui::FlexGrid& g = f->Flx1;
  if (g.Row() < 1 || g.Row() >= g.Rows()) return std::nullopt;
  const std::string text = g.TextMatrix(g.Row(), kActivitySnapColItem);
  if (kind == core::ItemKind::Contact) return vb::UCase(vb::Trim(text));
  // "p-100 : Feed pump" gives "P-100". A text without a colon is used whole.
  const size_t colon = text.find(':');
  return vb::UCase(vb::Trim(colon == std::string::npos ? text : text.substr(0, colon)));
}

}  // namespace activity
