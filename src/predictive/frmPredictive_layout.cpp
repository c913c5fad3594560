// The predictive window's layout on resize: the filter column anchored to
// the right edge with the item list widening between, the bottom row, the
// results grids with their buttons, and the weekly chart above its grid.
//
// On a small screen the results stay readable: the grids' columns close up
// to keep every heading in view, "Analyze", "Show Data" and "Return to
// Groups" join the bottom row when the grid needs the width beside it, and
// the filter lists give up entries (down to three), then the banner some
// of its height, so that the results show kResultRows rows. The weekly grid
// lies under the chart, never beneath it.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "predictive/frmPredictive.h"
#include "ui/driver.h"

namespace {

// The bottom row's buttons stand this far above the window's inside edge:
// the results take the blank strip the design left under them.
constexpr int kButtonHeight = 400, kBottomMargin = 120;
// The gap between the buttons of a row, and the one between the results and
// the bottom row or the buttons beside them.
constexpr int kButtonGap = 60, kResultsGap = 120;
// The result buttons' width beside the results, as designed.
constexpr int kResultButtonWidth = 1320;
// The note's width in the bottom row, as designed.
constexpr int kNoteWidth = 6430;
// The rows the results show where the filter lists can give them room, and
// those the weekly grid keeps under the chart.
constexpr long kResultRows = 8, kWeekRows = 6;
// A filter list keeps room for this many entries when it gives the rest.
constexpr int kListRows = 3;
// The least width of the item or group column of the results.
constexpr long kItemLeast = 1500;
// The chart's height in its normal view, as designed.
constexpr int kChartHeight = 4140;
// The banner's height, its logo panel's and its logo's, as designed, and
// what they give up at most when the results need the room.
constexpr int kBannerHeight = 1035, kLogoPanelHeight = 900, kLogoHeight = 780, kBannerGive = 360;

// The columns of a grid: the designed share of each (a fraction of R, or a
// fixed width in twips when negative; 0 hides it) and the width it needs
// beyond its heading (0: the heading's).
struct ColumnDesign {
  double share;
  long least = 0;
};

// The widths the columns need: their headings', or more where given and
// `comfortable`.
std::vector<long> LeastWidths(const ui::FlexGrid& g, const std::vector<ColumnDesign>& design,
                              bool comfortable = true) {
  std::vector<long> least;
  for (size_t c = 0; c < design.size() && static_cast<long>(c) < g.Cols(); ++c) {
    const long heading = g.HeadingWidth(static_cast<long>(c));
    least.push_back(design[c].share == 0 ? 0
                    : comfortable        ? std::max(design[c].least, heading)
                                         : heading);
  }
  return least;
}

// What a grid needs to show every column at its least width with a
// vertical scroll bar.
long GridNeed(const ui::FlexGrid& g, const std::vector<ColumnDesign>& design) {
  long need = ui::FlexGrid::kBorderTwips + ui::FlexGrid::kScrollBarTwips;
  for (long w : LeastWidths(g, design)) need += w;
  return need;
}

// Gives the columns of `g` their designed widths for its width (R = 0.973995
// times it), each at least its least width. Where together they are wider
// than the grid shows with a vertical scroll bar, each gives up part of what
// it has over its least width, in proportion, and then, if that is not
// enough, of what it has over its heading's width: every heading stays in
// view as long as the grid is wide enough for them; it scrolls past that.
void FitColumns(ui::FlexGrid& g, const std::vector<ColumnDesign>& design) {
  const double R = 0.973995 * g.Width();
  const std::vector<long> least = LeastWidths(g, design);
  std::vector<long> width(least.size());
  for (size_t c = 0; c < least.size(); ++c) {
    const double share = design[c].share;
    width[c] = share == 0 ? 0 : std::max(least[c], std::lround(share < 0 ? -share : share * R));
  }
  const long view = g.Width() - ui::FlexGrid::kBorderTwips - ui::FlexGrid::kScrollBarTwips;
  const auto giveDownTo = [&](const std::vector<long>& floor) {
    long total = 0, slack = 0;
    for (size_t c = 0; c < width.size(); ++c) {
      total += width[c];
      slack += width[c] - floor[c];
    }
    if (total <= view || slack <= 0) return;
    const double part = std::min(1.0, static_cast<double>(total - view) / slack);
    for (size_t c = 0; c < width.size(); ++c)
      width[c] -= static_cast<long>(std::ceil((width[c] - floor[c]) * part));
  };
  giveDownTo(least);
  giveDownTo(LeastWidths(g, design, false));
  for (size_t c = 0; c < width.size(); ++c) g.SetColWidth(static_cast<long>(c), width[c]);
}

}  // namespace

void frmPredictive::NoteDesign() {
  const auto note = [&](Under under, std::initializer_list<ui::Control*> controls) {
    for (ui::Control* c : controls) designTops_.push_back({c, c->Top(), under});
  };
  note(Under::Banner, {&Shape1, &Label5, &Combo1, &Check1, &Label7, &Label2, &List1, &Label6,
                       &Check2, &List2, &Label51, &m1});
  note(Under::Tasks, {&Label8, &Check3, &List3, &Label1, &Command4});
  note(Under::Lists, {&Label11, &Picture3, &Shape2, &Combo2, &Command16, &Command8, &Label10});
  tasksHeight_ = List2.Height();
  prioritiesHeight_ = List3.Height();
  itemsTop_ = List1.Top();
  gridTop_ = grd1.Top();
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
    PlaceFilters(W);
    PlaceBottomRow(W, H);
    PlaceResults();
    picWait.Move((W - picWait.Width()) / 2, (H - picWait.Height()) / 2);
    Picture15.Move((W - Picture15.Width()) / 2, (H - Picture15.Height()) / 2);
  });
}

// The filter column at the right edge, the item list widening to it, and
// the data range under the list; their tops as designed (PlaceResults
// lifts them when the lists give the results room).
void frmPredictive::PlaceFilters(int W) {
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
  Shape1.SetWidth(W + 500);
  Picture5.SetWidth(W + 500);
  Label11.SetLeft(W - 4890);
  Combo2.SetLeft(W - 4890);
  Command16.SetLeft(Combo2.Left() + Combo2.Width() + 60);
  Command8.SetLeft(Command16.Left() + Command16.Width() + 40);
}

void frmPredictive::PlaceBottomRow(int W, int H) {
  const int bottom = H - kBottomMargin - kButtonHeight;
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{&Command6, &Command7, &Command2, &Command19, &cmdExport})
    c->SetTop(bottom);
  Command2.SetLeft(W - 780);
  Picture4.SetTop(cmdExport.Top() + 75);
  Label3.SetTop(cmdExport.Top() + 120);
  for (ui::CommandButton* b : {&Command12, &Command13, &Command14, &Command15, &Command11,
                               &Command9, &Command10, &Command5})
    b->SetTop(bottom);
}

// The height a filter list of `height` keeps when it gives the results
// room: kListRows entries.
int frmPredictive::ListRoom(const ui::ListBox& list, int height) const {
  const int rows = static_cast<int>(std::ceil(kListRows * p_.Driver().TextHeight(list.GetFont())));
  return std::min(height, std::max(600, rows + 90));
}

// The results: the result buttons beside the grids or in the bottom row, the
// grids' width and columns, the room the filter lists give them, and the
// chart with the weekly grid.
void frmPredictive::PlaceResults() {
  const ui::Driver& d = p_.Driver();
  const int px = std::max(1, d.TwipsPerPixelX());
  const int W = ScaleWidth();
  const int right = Command2.Left() + Command2.Width();
  const int gridBottom = Command2.Top() - kResultsGap;

  // The columns; a figure's column takes at least its heading, the item or
  // group its least width, the prediction its date beside its picture.
  const long inset = ui::FlexGrid::kCellInsetPixels * px;
  const long date = std::lround(d.TextWidth(grd1.GetFont(), "00/00/0000")) + inset;
  const long link = std::lround(d.TextWidth(grdGroup.GetFont(), "View Details")) + inset;
  const std::vector<ColumnDesign> items = {{0.2298, kItemLeast},
                                           {0.11825},
                                           {0.116504},
                                           {-1170},
                                           {0.097087},
                                           {0.092233},
                                           {0.092233},
                                           {-1450, date + Picture9.Width() + 2 * px},
                                           {0}};
  const std::vector<ColumnDesign> groups = {
      {0.1818, kItemLeast}, {0.10425}, {0.116504}, {-1530}, {0.115}, {0.115}, {0.115},
      {-1150, link},        {0}};
  const std::vector<ColumnDesign> weeks = {{0.15}, {0.15}, {0.16}, {0.16}, {0.14}, {0.14}};

  // The result buttons join the bottom row when the grids beside them
  // would not show every column, each as wide as its captions there.
  const int beside = right - kResultButtonWidth - kResultsGap - grd1.Left();
  resultsInRow_ = std::max(GridNeed(grd1, items), GridNeed(grdGroup, groups)) > beside;
  const auto captionsWidth = [&](const ui::CommandButton& b, std::initializer_list<const char*> c) {
    double widest = 0;
    for (const char* caption : c) widest = std::max(widest, d.TextWidth(b.GetFont(), caption));
    return static_cast<int>(std::ceil(widest)) + 16 * px;
  };
  Command1.SetWidth(resultsInRow_ ? captionsWidth(Command1, {"Analyze"}) : kResultButtonWidth);
  Command3.SetWidth(resultsInRow_ ? captionsWidth(Command3, {"Show Data", "Hide Data"})
                                  : kResultButtonWidth);
  Command17.SetWidth(resultsInRow_ ? captionsWidth(Command17, {"Return to Groups"})
                                   : kResultButtonWidth);
  // In the row, the results take the window's width, their margin the same
  // on either side.
  const int gridRight = resultsInRow_ ? W - grd1.Left() : right - kResultButtonWidth - kResultsGap;
  const int gridWidth = std::max(1000, gridRight - grd1.Left());

  // The note under the results goes up beside "Results:" when the bottom
  // row holds the result buttons, where the detail's chart covers it.
  Label4.SetVisible(!resultsInRow_ || covered_.empty());
  if (resultsInRow_) {
    const int results = static_cast<int>(std::ceil(d.TextWidth(Label10.GetFont(), "Results:")));
    const int width = std::min(kNoteWidth, gridWidth - results - 240);
    Label4.SetLeft(grd1.Left() + gridWidth - width);
    Label4.SetWidth(width);
  } else {
    Label4.Move(std::max(0, Command2.Left() - 150 - kNoteWidth), Command2.Top() + 240, kNoteWidth);
  }

  for (ui::FlexGrid* g : {&grd1, &grdGroup, &grd2}) g->SetWidth(gridWidth);
  FitColumns(grd1, items);
  FitColumns(grdGroup, groups);
  FitColumns(grd2, weeks);

  // The room the results need for kResultRows rows.
  long across = 0;
  for (long c = 0; c < grd1.Cols(); ++c) across += grd1.ColWidth(c);
  const bool scrollsAcross =
      across > gridWidth - ui::FlexGrid::kBorderTwips - ui::FlexGrid::kScrollBarTwips;
  const long need = ui::FlexGrid::kBorderTwips +
                    (scrollsAcross ? ui::FlexGrid::kScrollBarTwips : 0) +
                    (kResultRows + 1) * grd1.RowHeight(0);
  const int gridTop = GiveResultsRoom(need, gridBottom);
  PlaceResultButtons();
  if (resultsInRow_) Label4.SetTop(gridTop - Label4.Height() - 15);
  for (ui::FlexGrid* g : {&grd1, &grdGroup, &grd2})
    g->Move(grd1.Left(), gridTop, gridWidth, std::max(600, gridBottom - gridTop));
  m1.SetLeft(0);
  m1.SetWidth(W);
  PlaceChart();
}

// Moves the filters up so that the results, from their designed top down to
// `gridBottom`, get the room `need`, as far as the filter lists can give it
// (the task types first, then the priorities, the item list as much on its
// side), then the banner; answers the results' top. All on whole pixels, so
// that what lies together stays together on screen.
int frmPredictive::GiveResultsRoom(long need, int gridBottom) {
  const int px = std::max(1, p_.Driver().TwipsPerPixelX());
  const int rangeTop = Picture8.Top();
  const double hint = p_.Driver().TextWidth(Label12.GetFont(), Label12.Caption());
  const int hintWidth = std::min(kHintWidth, List1.Width());
  const int hintHeight = hint > hintWidth ? 2 * kHintHeight - 30 : kHintHeight;
  const int itemsHeight = rangeTop - hintHeight - 30 - itemsTop_;
  const int tasksGive = (tasksHeight_ - ListRoom(List2, tasksHeight_)) / px * px;
  const int prioritiesGive = prioritiesHeight_ - ListRoom(List3, prioritiesHeight_);
  const int itemsGive = std::max(0, itemsHeight - ListRoom(List1, itemsHeight));
  const long wanted = std::max(0L, need - (gridBottom - gridTop_));
  const int lists = static_cast<int>(
      std::min<long>(wanted, std::max(0, std::min(tasksGive + prioritiesGive, itemsGive))) / px *
      px);
  const int banner = static_cast<int>(std::min<long>(wanted - lists, kBannerGive) / px * px);
  const int fromTasks = std::min(lists, tasksGive);
  PlaceBanner(banner);
  for (const DesignTop& t : designTops_) {
    const int up = t.under == Under::Banner ? 0 : t.under == Under::Tasks ? fromTasks : lists;
    t.control->SetTop(t.top - banner - up);
  }
  List2.SetHeight(tasksHeight_ - fromTasks);
  List3.SetHeight(prioritiesHeight_ - (lists - fromTasks));
  Picture8.SetTop(rangeTop - banner - lists);
  const int listRight = List1.Left() + List1.Width();
  Label12.Move(listRight - hintWidth, Picture8.Top() - hintHeight - 30, hintWidth, hintHeight);
  List1.SetHeight(std::max(600, Label12.Top() - List1.Top()));
  return gridTop_ - banner - lists;
}

// The banner `give` lower than designed, its logo drawn again to its box
// when that changes.
void frmPredictive::PlaceBanner(int give) {
  if (give == bannerGive_) return;
  bannerGive_ = give;
  Picture5.SetHeight(kBannerHeight - give);
  Picture6.SetHeight(kLogoPanelHeight - give);
  Picture1.SetHeight(kLogoHeight - give);
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

// The buttons of the results. Beside them, from the close button up:
// "Analyze", "Show Data" and, while it shows, "Return to Groups", 500 apart
// as designed, lower down to just above the close button on a window too
// short to keep them clear of the filter group's row that way. In the
// bottom row: from the close button leftwards in the same order.
void frmPredictive::PlaceResultButtons() {
  core::Guard(p_, [&] {
    std::vector<ui::CommandButton*> column{&Command1, &Command3};
    if (Command17.Visible()) column.push_back(&Command17);
    if (resultsInRow_) {
      int right = Command2.Left() - kButtonGap;
      for (ui::CommandButton* b : column) {
        b->Move(right - b->Width(), Command2.Top());
        right = b->Left() - kButtonGap;
      }
      if (!Command17.Visible()) Command17.Move(right - Command17.Width(), Command2.Top());
      return;
    }
    const int left = Command2.Left() + Command2.Width() - kResultButtonWidth;
    const int pitch = 500, height = Command1.Height();
    const int need = static_cast<int>(column.size() - 1) * pitch + height;
    const int ceiling = Command8.Top() + Command8.Height() + 60;
    int bottom = Command2.Top() - 500;
    if (bottom - need < ceiling) bottom = std::min(Command2.Top() - 60, ceiling + need);
    for (size_t i = 0; i < column.size(); ++i)
      column[i]->Move(left, bottom - height - static_cast<int>(i) * pitch);
    if (!Command17.Visible()) Command17.Move(left, Command3.Top() - pitch);
  });
}

// The chart under the banner, as high as designed where the weekly grid
// under it keeps kWeekRows rows, else lower; the weekly grid takes the rest
// of the results' place. "Change view size." lets the chart reach down to
// the bottom row over the weekly grid.
void frmPredictive::PlaceChart() {
  core::Guard(p_, [&] {
    const int bottom = grd1.Top() + grd1.Height();
    const int weekNeed =
        static_cast<int>(ui::FlexGrid::kBorderTwips + (kWeekRows + 1) * grd2.RowHeight(0));
    const int normal = std::clamp(bottom - kButtonGap - weekNeed - m1.Top(), 600, kChartHeight);
    const int big = std::max(normal, Command2.Top() - kButtonGap - m1.Top());
    m1.SetHeight(bigChart_ ? big : normal);
    const int weekTop = m1.Top() + normal + kButtonGap;
    grd2.Move(grd1.Left(), weekTop, grd1.Width(), std::max(600, bottom - weekTop));
  });
}
