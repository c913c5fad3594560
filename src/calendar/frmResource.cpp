// The breakdown chart. Its counts come from one grouped query with the five
// queue filters it honours as bound conditions; the due range and the due
// order read the stored dates month first whatever the workstation's order.
// Cost: bench/balance_bench.cpp.
#include "calendar/frmResource.h"

#include <algorithm>
#include <optional>

#include "calendar/balance.h"
#include "calendar/balance_util.h"
#include "calendar/frmTransfer.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "jet/database.h"
#include "queue/filter_state.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

using core::Step;
// The selected point's line below the chart, as designed; a narrow window
// ends it short of the buttons.
constexpr int kPointLineWidth = 9000;

// Decides the query, the way labels are shown and whether a date transfer can be offered.
enum class Grouping { DueDate, Item, Description, TaskType };

// Matches the main list's grouping text exactly. Other text falls to the due date, and so does the
// empty text used when the main window is not loaded.
Grouping GroupingOf(const std::string& format) {
  if (format == "WORK ORDER NUMBER & ITEM" || format == "WORK ORDER NUMBER & MULTI-ITEM TASKS")
    return Grouping::Item;
  if (format == "WORK ORDER NUMBER & DESCRIPTION") return Grouping::Description;
  if (format == "WORK ORDER NUMBER & TASK TYPE") return Grouping::TaskType;
  return Grouping::DueDate;
}

// The conditions of the five queue filters the chart honours; nullopt when
// the due range cannot be read (nothing then matches).
std::optional<jet::Where> BreakdownWhere(core::Program& p) {
  const queue::FilterState& f = p.Get<queue::FilterState>();
  const core::Settings& s = p.Get<core::Settings>();
  jet::Where w;
  w.And("ReqApproval = '0'");
  // A user with a class sees orders of the class list or assigned to the user by name; a user
  // without one sees only the latter.
  if (s.FilterMine == 1) {
    const std::string name = vb::UCase(vb::Trim(p.UserInfo.FullName));
    if (!vb::Trim(p.UserInfo.UserClass).empty()) {
      w.And(jet::Where().Or("Class in", p.UserClassList).Or("AssignTo = ?", name));
    } else {
      w.And("AssignTo = ?", name);
    }
  }
  // The project filter needs both its switch and a project; a switch left on with a blank project
  // does not narrow the chart.
  if (f.FilterProjOn == 1 && !vb::Trim(f.FilterProject).empty())
    w.And("Project = ?", f.FilterProject);
  if (!vb::Trim(f.FilterItemType).empty()) w.And("RoutItem = ?", f.FilterItem);
  // The start date alone turns the range on, and then both ends must be readable. The bounds are
  // inclusive, so an order due on the last day is counted.
  if (!vb::Trim(f.FilterDueFrom).empty()) {
    const std::optional<vb::Date> from = core::StoredDate(f.FilterDueFrom);
    const std::optional<vb::Date> to = core::StoredDate(f.FilterDueTo);
    if (!from || !to) return std::nullopt;
    w.And("StoredDate(DueOn) >= ?", *from).And("StoredDate(DueOn) <= ?", *to);
  }
  if (s.ProjReqOn) w.And(calendar::balance::QueueKind(p));
  return w;
}

// The parts of the statement that change with the grouping. ShowWOBreakdown puts the count column,
// the table and the conditions between `select` and `tail`.
struct Query {
  const char* title;
  const char* select;
  const char* tail;
};

// Item, description and task type sort by count, largest first, so the cap of kMaxBars drops the
// smallest groups; the column itself settles ties. Labels are cut to 20 characters but the
// grouping uses the whole column, so two long descriptions with the same beginning give two bars
// with the same label.
Query QueryOf(Grouping g) {
  switch (g) {
    case Grouping::Item:
      return {"Number of Open Work Orders by Item", "SELECT Left(RoutItem, 20) AS CT",
              " GROUP BY RoutItem ORDER BY Count(WONum) DESC, RoutItem"};
    case Grouping::Description:
      return {"Number of Open Work Orders by Task Description", "SELECT Left(TaskDesc, 20) AS CT",
              " GROUP BY TaskDesc ORDER BY Count(WONum) DESC, TaskDesc"};
    case Grouping::TaskType:
      return {"Number of Open Work Orders by Task Type", "SELECT Left(TaskType, 20) AS CT",
              " GROUP BY TaskType ORDER BY Count(WONum) DESC, TaskType"};
    case Grouping::DueDate:
      break;
  }
  // Dates run in calendar order, so here the cap keeps the earliest 20. The grouping is by the
  // stored text: one day stored in two spellings gives two bars side by side, the smaller count
  // first.
  return {"Number of Open Work Orders by Due Date", "SELECT DueOn AS CT",
          " GROUP BY DueOn ORDER BY StoredDate(DueOn), Count(WONum)"};
}

constexpr size_t kMaxBars = 20;

}  // namespace

namespace calendar {

// Builds the chart from scratch on each call: clears the shared labels and counts, runs the query
// for the current grouping, fills the chart and shows it modally.
void ShowWOBreakdown(core::Program& p) {
  static constexpr core::Failure kLoad{"PV244", "Retrieval Error",
                                       "Could not retrieve data from database."};
  Balancing& b = p.Get<Balancing>();
  // Emptied before the query, so that after a failed load PointSelected finds no values of an
  // earlier chart.
  b.ChartLabels.clear();
  b.ChartCounts.clear();
  frmResource& w = p.Form<frmResource>();
  Step(p, [&] {
    w.m1.SetColumnCount(1);
    w.m1.SetRowCount(1);
  });
  frmMain* m = p.IfLoaded<frmMain>();
  const Grouping g = GroupingOf(m ? m->Combo2.Text() : std::string());
  const Query q = QueryOf(g);
  std::optional<jet::Where> where = BreakdownWhere(p);
  // Orders without a readable due date have no place on a chart by date; the other groupings still
  // count them.
  if (where && g == Grouping::DueDate) where->And("StoredDate(DueOn) Is Not Null");
  std::vector<std::pair<std::string, long>> bars;
  const bool ok = core::Retry(p, kLoad, [&] {
    // A repeated attempt starts from an empty list, otherwise the bars read before a failure would
    // appear twice.
    bars.clear();
    // An unreadable due range counts as a successful load without bars, so the chart comes up
    // empty and no error is reported.
    if (!where) return;
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        std::string(q.select) + ", Count(WONum) AS CNT FROM OpenWO" + where->Sql() + q.tail,
        where->Params());
    for (; !rs.Eof() && bars.size() < kMaxBars; rs.MoveNext())
      bars.emplace_back(core::FieldText(rs.Value("CT")), vb::CLng(rs.Value("CNT")));
  });
  Step(p, [&] { w.m1.SetTitleText(q.title); });
  const bool admin = core::IsAdministrator(p);
  // A transfer moves orders by date, so it needs the due date grouping as well as the right, which
  // administrators have without the option.
  const bool transfers = g == Grouping::DueDate &&
                         (admin || p.Get<core::OptionStore>().IsChecked(core::kBoxDateTransfers));
  Step(p, [&] { w.cmdTransfer.SetEnabled(transfers); });
  if (ok) {
    Step(p, [&] { w.m1.SetRowCount(static_cast<int>(bars.size())); });
    int i = 0;
    for (const auto& [label, count] : bars) {
      ++i;
      // The label is kept as it was read, because cmdTransfer_Click later parses it as a stored
      // date; only the chart's row label gets the display form.
      b.ChartLabels.push_back(label);
      b.ChartCounts.push_back(std::to_string(count));
      // Chart rows count from 1 while the shared vectors count from 0: the first bar is row 1 and
      // ChartLabels[0].
      Step(p, [&] { w.m1.SetValue(i, 1, static_cast<double>(count)); });
      Step(p, [&] {
        w.m1.SetRowLabelAt(i, g == Grouping::DueDate ? core::ShownStoredDate(p, label)
                                                     : vb::UCase(vb::Trim(label)));
      });
    }
    Step(p, [&] {
      w.m1.Series(1)
          .SetLabelLocation(ui::VtChLabelLocationTypeOutside)
          .SetLabelComponent(ui::VtChLabelComponentValue)
          .SetLabelFontSize(7);
    });
  }
  // Shown even when the query failed; the chart then keeps the single row set at the start.
  Step(p, [&] { w.Show(ui::vbModal); });
}

}  // namespace calendar

frmResource::frmResource(core::Program& p) : Form(p.Driver(), "frmResource"), p_(p) {
  SetCaption("Work Order Breakdown");
  Move(0, 0, 12000, 8500);
  // clang-format off
  d(picLogo).Border(0).At(120, 60, 1500, 600);
  // Holders of the main window's fading picture, kept out of sight: on
  // this plain window they would show as white squares.
  d(Picture3).Border(0).Hidden().At(0, 0, 600, 600);
  d(Picture5).Border(0).Hidden().At(0, 0, 600, 600);
  d(m1).At(240, 780, 11300, 6200);
  // The visible text and the hidden Label2 share a place: Label1 is for the reader, Label2 holds
  // the raw value for the transfer.
  d(Label1).Caption("No data point selected.").At(240, 7770, kPointLineWidth, 255);
  d(Label2).Hidden().At(240, 7770, 1200, 255);
  d(Command3).Caption("Close").At(11205, 7450, 600, 600);
  d(cmdTransfer).Caption("Transfer").At(10245, 7450, 900, 600);
  // clang-format on
  m1.SetChartType(ui::VtChChartType2dBar);
  m1.SetAllowSelections(true);
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  // Only the point number of the event matters, since the chart has one series; it is the row of
  // the bar.
  m1.PointSelected = [this](int, int point, int, int&) { PointSelected(point); };
  Command3.Click = [this] { Command3_Click(); };
  cmdTransfer.Click = [this] { cmdTransfer_Click(); };
}

void frmResource::Form_Load() {
  if (frmMain* m = p_.IfLoaded<frmMain>()) {
    Step(p_, [&] { Picture3.SetPicture(m->picFade.GetPicture()); });
    Step(p_, [&] { Picture5.SetPicture(m->picFade.GetPicture()); });
  }
  // The logo on every road that opens the window.
  Step(p_, [&] { core::ShowLogoIn(p_, picLogo); });
}

// Keeps the designed distances to the right and bottom edges. At the designed 12000 by 8500 the
// chart comes out at 11300 by 6200 and Command3 at 11205, 7450, as in the constructor, so a change
// to the layout must be made in both places. Command3 moves first, because the transfer button and
// the label take their places from it.
void frmResource::Form_Resize() {
  const int w = Width(), h = Height();
  Step(p_, [&] { m1.Move(m1.Left(), m1.Top(), w - 700, h - 2300); });
  Step(p_, [&] { Command3.Move(w - 795, h - 1050); });
  Step(p_, [&] { cmdTransfer.Move(Command3.Left() - cmdTransfer.Width() - 60, h - 1050); });
  // The selected point ends short of the buttons.
  Step(p_, [&] {
    // At width 12000 the transfer button starts at 10245, which leaves 9885, so the designed 9000
    // holds. At width 10000 it starts at 8245 and the label shrinks to 7885.
    Label1.Move(Label1.Left(), Command3.Top() + 320,
                std::min(kPointLineWidth, cmdTransfer.Left() - 120 - Label1.Left()));
  });
}

void frmResource::PointSelected(int row) {
  const calendar::Balancing& b = p_.Get<calendar::Balancing>();
  // The chart can have a row without a value behind it, as after a failed load with its one row
  // and empty vectors; such a click changes nothing.
  if (row < 1 || row > static_cast<int>(b.ChartLabels.size())) return;
  const std::string& value = b.ChartLabels[static_cast<size_t>(row - 1)];
  const std::string& count = b.ChartCounts[static_cast<size_t>(row - 1)];
  Step(p_, [&] { Label2.SetCaption(value); });
  // A label that reads as a stored date is shown in the display form; other text stays as it was
  // stored.
  const std::string shown = core::StoredDate(value) ? core::ShownStoredDate(p_, value) : value;
  Step(p_, [&] {
    // The count is held as text, so the singular is chosen by comparing with "1".
    Label1.SetCaption(shown + " has " + count + (count == "1" ? " work order." : " work orders."));
  });
}

void frmResource::Command3_Click() {
  Step(p_, [&] { ui::Unload(*this); });
  if (p_.Get<calendar::Balancing>().TransferDone) calendar::balance::RefillMainQueue(p_);
}

void frmResource::cmdTransfer_Click() {
  frmTransfer& t = p_.Form<frmTransfer>();
  // Without a chosen bar the caption is no date, and the transfer window opens without a day
  // filled in from here.
  if (const std::optional<vb::Date> day = core::StoredDate(vb::Trim(Label2.Caption()))) {
    // The same day goes over twice: Text1 in the user's date format, Text3 in the stored form.
    Step(p_, [&] { t.Text1.SetText(vb::Format(vb::Variant(*day), p_.Flags.DateFmt)); });
    Step(p_, [&] { t.Text3.SetText(calendar::balance::StoredText(*day)); });
  }
  if (p_.IfLoaded<frmMain>()) Step(p_, [&] { core::ShowLogoIn(p_, t.Picture2); });
  Step(p_, [&] { t.Show(ui::vbModal); });
}
