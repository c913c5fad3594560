// The queue fill: one query for the rows, then the grid, the counters, the
// filter button and the detail pane's visibility.
#include "queue/load_queue.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <unordered_map>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "queue/filter_state.h"
#include "queue/frmFilter.h"
#include "queue/queue_cells.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace queue {

namespace {

// Turns the filter state, the settings and the main window's two combo boxes into one query on
// OpenWO and paints the result into the grid MF1. LoadWOQueue makes one Fill and runs its Attempt
// under silent retries. QueueWhere supplies the condition and QueueOrderBy the order, then Rows
// reads each record into strings and Row sets its four cells. The grid's drawing is off from the
// start of an attempt until Finish, which both the successful and the failed path reach.
constexpr core::Failure kFill{"PV155", "Retrieval Failure",
                              "Could not retrieve data from database."};

constexpr ui::Color kHeaderWO = ui::RGB(51, 28, 95);
constexpr ui::Color kHeaderPR = ui::RGB(0, 0, 150);
constexpr ui::Color kFilterOffColor = 14737632;  // &HE0E0E0
constexpr int kRowHeight = 205;
// The grid yields to the window system at most this often while it fills.
constexpr auto kYieldEvery = std::chrono::milliseconds(20);
constexpr long kRowsPerClockRead = 32;

// The columns the fill reads, in this order.
enum Column {
  // The order must match the field list in kSelect, since Rows reads fields by these numbers:
  // kDueOn is 4, the fifth field. A new column goes into the same place in both, ahead of
  // kColumnCount.
  kWONum,
  kPriority,
  kWOGenDate,
  kWStat,
  kDueOn,
  kScheduleDate,
  kRoutType,
  kRoutItem,
  kTaskDesc,
  kTaskType,
  kEstTime,
  kCmpMin,
  kColumnCount
};
// The text ends without a blank, so the condition appended to it has to bring its own leading
// space and WHERE.
constexpr const char* kSelect =
    "Select WONum, Priority, WOGenDate, wStat, DueOn, ScheduleDate, RoutType, RoutItem, "
    "TaskDesc, TaskType, EstTime, CmpMin from OpenWO";

// StoredDate (our own SQL function) reads "MM/DD/YYYY" month first whatever
// the workstation's order and gives Null for an empty or unreadable date, so
// such an order sorts first; an empty schedule date sorts as early as
// 01/01/1900 would.
struct SortOrder {
  // Must equal the text in the main window's Combo1 letter for letter, because QueueOrderBy
  // compares whole strings.
  const char* entry;
  const char* orderBy;
};
// Each order ends in WONum, which settles ties, so equal rows do not change places between fills.
// Val makes the completion sort as a number; as text, "9" would come above "100" in a descending
// list.
constexpr SortOrder kSorts[] = {
    {"SORT WORK ORDERS BY NUMBER", "WONum Asc"},
    {"SORT WORK ORDERS BY PRIORITY", "Priority, StoredDate(DueOn), WONum Asc"},
    {"SORT WORK ORDERS BY DUE DATE", "StoredDate(DueOn), Priority, WONum Asc"},
    {"SORT WORK ORDERS BY SCHEDULE DATE", "StoredDate(ScheduleDate), Priority, WONum Asc"},
    {"SORT WORK ORDERS BY ITEM", "RoutItem, StoredDate(DueOn), Priority, WONum Asc"},
    {"SORT WORK ORDERS BY DESCRIPTION", "TaskDesc Asc, WONum Asc"},
    {"SORT WORK ORDERS BY COMPLETION %", "Val(PerComp) Desc, WONum Asc"},
    {"SORT WORK ORDERS BY STATUS", "wStat, WONum Desc"},
    {"SORT WORK ORDERS BY TASK TYPE", "TaskType, StoredDate(DueOn), Priority, WONum Asc"},
};

using vb::Blank;

using core::StoredDate;

// The only-mine condition; nullopt when the override names nobody.
std::optional<jet::Where> OnlyMine(core::Program& p) {
  const FilterState& f = p.Get<FilterState>();
  jet::Where mine;
  if (f.FilterOverOn) {
    const bool allContractors = f.FilterContractors == kAllContractors;
    // The classes and the person are alternatives. Classes A and B with user SMITH list the orders
    // of either class and also SMITH's orders in other classes.
    if (!f.FilterClasses.empty()) mine.Or("Class in", f.FilterClasses);
    // A given user wins over a given contractor.
    if (!Blank(f.FilterAssignTo)) {
      mine.Or("AssignTo = ?", f.FilterAssignTo);
    } else if (allContractors) {
      mine.Or("Resp = '1'");
    } else if (!Blank(f.FilterContractors)) {
      mine.Or("Contractor = ?", f.FilterContractors);
    }
    // QueueWhere then adds no only-mine condition at all, so everybody's orders are listed.
    if (mine.empty()) return std::nullopt;
    return mine;
  }
  // A user without a class is matched by name alone.
  if (!Blank(p.UserInfo.UserClass)) mine.Or("Class in", p.UserClassList);
  mine.Or("AssignTo = ?", vb::UCase(vb::Trim(p.UserInfo.FullName)));
  return mine;
}

// Descriptions of the items of one add-in, by the folded identifier, read
// once per fill; empty without the add-in or on any failure (as
// GetEquipDesc and GetItemDesc answer "").
using Descriptions = std::unordered_map<std::string, std::string>;
Descriptions ReadDescriptions(core::Program& p, const std::string& folder, const char* file,
                              const char* sql) {
  Descriptions d;
  if (Blank(folder)) return d;
  core::Guard(p, [&] {
    jet::Database db = p.OpenFile(folder, file);
    for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
      // The key is folded here and again at the lookup in FourthColumn, so the two must fold
      // alike. When two identifiers fold to the same key, emplace keeps the first description.
      d.emplace(vb::FoldCase(core::FieldText(rs.Value(0))), vb::Trim(core::FieldText(rs.Value(1))));
    }
  });
  return d;
}

// One fill of the grid. An attempt runs the steps in order; a failure before
// the rows are read ends it (the caller starts another), a failure after
// skips only its step.
class Fill {
 public:
  // The format, date style, day and font size are taken once, so all rows agree even though events
  // are handled during the fill. A retry uses the same values, while the sort order is read again
  // in each attempt.
  Fill(core::Program& p, frmMain& m)
      : p(p),
        m(m),
        g(m.MF1),
        s(p.Get<core::Settings>()),
        q(p.Get<core::QueueState>()),
        format(ListFormatOf(m.Combo2.Text())),
        dates(p.Flags.DateFmt, p.MonthFirst, p.Get<core::DateSettings>().DateNoSlash,
              s.DeltaShow == 1, s.DeltaInWeeks == 1),
        today(vb::Today()),
        size(std::min(vb::Val(s.MemoFontSize), 10.0)) {}

  void Attempt() {
    g.SetRedraw(false);
    // Has to come before QueueWhere, which reads the FilterMine that this may clear.
    AdminShowAll();
    Header();
    const std::optional<jet::Where> where = QueueWhere(p);
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs;
    // Without a condition no query is run: rs stays closed, n stays 0 and the queue shows empty.
    if (where) {
      rs = db.OpenRecordset(
          std::string(kSelect) + where->Sql() + " order by " + QueueOrderBy(m.Combo1.Text()),
          where->Params());
    }
    // From here on a failing step is skipped.
    long n = 0;
    step([&] {
      if (!rs.IsOpen() || rs.Eof()) return;
      // RecordCount covers the whole set only after the last record has been visited, hence the
      // trip to the end and back.
      rs.MoveLast();
      n = rs.RecordCount();
      rs.MoveFirst();
    });
    Rows(rs, n);
    step([&] { rs.Close(); });
    OtherQueueCount(db);
    step([&] { db.Close(); });
    step([&] { m.Label51.SetCaption(std::to_string(n)); });
    step([&] { m.Picture17.SetVisible(true); });
    FilterButton();
    EmptyQueue(n);
    Finish();
  }

  // After the last failed attempt: the grid shows and redraws again.
  void Finish() {
    step([&] { m.Picture17.SetVisible(true); });
    step([&] { g.SetRedraw(true); });
    step([&] { m.SetMousePointer(ui::vbDefault); });
  }

 private:
  template <class F>
  void step(F&& fn) {
    core::Guard(p, fn);
  }

  // Step 2: administrators see every order at the first fill of the run.
  void AdminShowAll() {
    FillState& st = p.Get<FillState>();
    if (p.Get<core::OptionStore>().IsChecked(core::kBoxAdminSeesAll) &&
        p.UserInfo.AccessLevel == "2" && !st.AdminShowAllDone) {
      s.FilterMine = 0;
      // An open filter dialog is brought into line, or its box would still show only-mine as on.
      if (frmFilter* dialog = p.IfLoaded<frmFilter>()) dialog->Check1.SetValue(ui::vbUnchecked);
    }
    // Set whether or not the filter was cleared, so the rule gets one chance per run. An
    // administrator who turns only-mine on later keeps it.
    st.AdminShowAllDone = true;
  }

  // Step 3: an empty grid with its four columns and the header row.
  void Header() {
    m.Picture17.SetVisible(false);
    // Clear empties the cells but keeps the rows, so the old rows are dropped first.
    g.SetRows(1);
    g.Clear();
    g.SetFontSize(8);
    g.SetBackColorFixed(q.ShowWOs ? kHeaderWO : kHeaderPR);
    const int widths[] = {780, 200, 510, g.Width() - 1445};
    for (int c = 0; c < 4; ++c) g.SetColWidth(c, widths[c]);
    struct Head {
      std::string text;
      int align;
      ui::Color color;
    };
    const Head heads[] = {
        {"W.O.#", ui::flexAlignLeftCenter, ui::RGB(255, 255, 255)},
        {"S", ui::flexAlignCenterCenter, ui::RGB(255, 255, 0)},
        {"C%", ui::flexAlignLeftCenter, ui::RGB(180, 230, 255)},
        {FormatHeader(format, s.DeltaShow == 1, s.DeltaInWeeks == 1),
         format == ListFormat::None ? ui::flexAlignCenterTop : ui::flexAlignLeftCenter,
         ui::RGB(200, 200, 0)},
    };
    g.SetRow(0);
    for (int c = 0; c < 4; ++c) {
      // SetTextMatrix takes its cell by number, but alignment, bold and colour go to the current
      // cell, so the row and column must be set before them.
      g.SetCol(c);
      g.SetTextMatrix(0, c, heads[c].text);
      g.SetCellAlignment(heads[c].align);
      g.SetCellFontBold(true);
      g.SetCellForeColor(heads[c].color);
    }
    if (IsDateFormat(format)) m.menDelta.SetEnabled(s.DeltaShow == 1);
  }

  void Rows(jet::Recordset& rs, long n) {
    if (n <= 0) return;
    // Only the item format shows descriptions, so the two add-in databases are left unopened for
    // the others and for an empty queue.
    if (format == ListFormat::Item) {
      equipment =
          ReadDescriptions(p, p.EquipDLOC, core::kEquipDb, "Select e_ID, e_Desc from Equip");
      inventory = ReadDescriptions(p, p.InvDLOC, core::kInvDb, "Select Item, Desc from qItems");
    }
    newDot = core::ProgramPicture(p, core::kPicNewDot);
    // One row more than the orders, for the header in row 0.
    step([&] { g.SetRows(n + 1); });
    auto lastYield = std::chrono::steady_clock::time_point();
    std::string f[kColumnCount], spill;
    // The grid's own row count is tested as well: if SetRows failed, the grid still has just its
    // header and no row is written.
    for (long r = 1; r <= n && r < g.Rows() && !rs.Eof(); ++r) {
      // The clock is read at rows 1, 33, 65 and so on. Events are handled there only when 20 ms
      // have passed since the last time, which keeps the window alive at little cost.
      if (r % kRowsPerClockRead == 1) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastYield >= kYieldEvery) {
          step([&] { p.Driver().DoEvents(); });
          lastYield = std::chrono::steady_clock::now();
        }
      }
      // The texts are read in place into the row's reused strings.
      for (int c = 0; c < kColumnCount; ++c) {
        step([&] { f[c].assign(core::FieldText(rs, c, spill)); });
      }
      Row(r, f);
      step([&] { rs.MoveNext(); });
    }
  }

  void Row(long r, const std::string (&f)[kColumnCount]) {
    step([&] { g.SetRowHeight(r, kRowHeight); });
    step([&] { g.SetRow(r); });
    // Column 0: the number on its priority's colour, with the new-item dot.
    step([&] { g.SetCol(0); });
    step([&] { g.SetCellAlignment(ui::flexAlignLeftCenter); });
    // The reference stays valid while later priorities are added, because unordered_map does not
    // move its elements.
    const CellLook& priority = PriorityLook(f[kPriority]);
    step([&] { g.SetCellBackColor(priority.back); });
    step([&] { g.SetCellForeColor(priority.fore); });
    step([&] { g.SetCellFontBold(false); });
    step([&] { g.SetTextMatrix(r, 0, vb::Trim(f[kWONum])); });
    step([&] { g.SetCellFontName("Tahoma"); });
    step([&] { g.SetCellFontSize(size); });
    if (s.NewItemInd) {
      const std::optional<vb::Date> generated = StoredDate(f[kWOGenDate]);
      // The day itself counts as 0. With NewItemDays at 3, orders made today, yesterday and two
      // days ago get the dot, and one made three days ago does not.
      if (generated && vb::DateDiff("d", *generated, today) < s.NewItemDays) {
        step([&] { g.SetCellPicture(newDot); });
        step([&] { g.SetCellPictureAlignment(ui::flexAlignRightCenter); });
      }
    }
    // Column 1: the status glyph.
    step([&] { g.SetCol(1); });
    step([&] { g.SetCellAlignment(ui::flexAlignCenterCenter); });
    step([&] { g.SetCellFontBold(true); });
    step([&] { g.SetCellFontSize(6); });
    // A status without a glyph leaves the cell as Header cleared it. Bold and size are set before
    // Look, so that the glyph's own look can replace the size.
    if (const std::optional<StatusGlyph> glyph = StatusGlyphOf(f[kWStat])) {
      step([&] { g.SetTextMatrix(r, 1, glyph->text); });
      Look(glyph->look);
    }
    // Column 3: shaded by the due date whatever the format shows.
    step([&] { g.SetCol(3); });
    step([&] { g.SetCellAlignment(ui::flexAlignLeftCenter); });
    const std::optional<vb::Date> due = StoredDate(f[kDueOn]);
    std::optional<int64_t> days;
    // Counted from today: due in five days gives 5, overdue by two gives -2. Without a readable
    // date days stays empty, and DueShadeOf picks the look for that case.
    if (due) days = vb::DateDiff("d", today, *due);
    Look(DueShadeOf(days, s.OnTimeVar));
    step([&] { g.SetTextMatrix(r, 3, FourthColumn(f, due)); });
    // A fixed-width font keeps the dates lined up from row to row.
    if (IsDateFormat(format)) step([&] { g.SetCellFontName("Courier New"); });
    // Set after Look, so the list's size wins over any size the shade carries.
    step([&] { g.SetCellFontSize(size); });
    // Column 2: the completion, last, so that it is the current cell after
    // the fill.
    step([&] { g.SetCol(2); });
    step([&] { g.SetCellAlignment(ui::flexAlignLeftCenter); });
    const Completion done = CompletionOf(f[kEstTime], f[kCmpMin]);
    if (done.done) Look({ui::RGB(0, 250, 0), ui::RGB(0, 0, 0)});
    // Tested after done, so when both are set the red replaces the green.
    if (done.over) Look({ui::RGB(255, 0, 0), ui::RGB(255, 255, 255)});
    step([&] { g.SetTextMatrix(r, 2, done.text); });
    step([&] { g.SetCellFontSize(size); });
  }

  // Works on the current cell, so the caller sets row and column first. A look with bold off or
  // size 0 leaves the cell's present weight or size alone.
  void Look(const CellLook& look) {
    step([&] { g.SetCellBackColor(look.back); });
    step([&] { g.SetCellForeColor(look.fore); });
    if (look.bold) step([&] { g.SetCellFontBold(true); });
    if (look.size > 0) step([&] { g.SetCellFontSize(look.size); });
  }

  // A priority's colours, worked out once per fill: an open queue holds a
  // handful of priorities.
  const CellLook& PriorityLook(const std::string& priority) {
    auto it = priorityLooks.find(priority);
    if (it == priorityLooks.end()) {
      // The text colour is derived from the background, so a change to a priority's colour brings
      // a matching text colour with it.
      const ui::Color back = PriorityColor(s, priority);
      it = priorityLooks.emplace(priority, CellLook{back, ContrastOf(back)}).first;
    }
    return it->second;
  }

  // A date's cell text, made once per date in a fill: many orders share
  // their dates.
  std::string DateText(std::optional<vb::Date> date) {
    // A missing date has no serial to file it under, so its text is made each time.
    if (!date) return DateCellText(date, today, format, dates);
    // The serial alone is enough as a key because the format, the style and today are fixed for
    // the life of the Fill.
    auto it = dateTexts.find(date->serial);
    if (it == dateTexts.end())
      it = dateTexts.emplace(date->serial, DateCellText(date, today, format, dates)).first;
    return it->second;
  }

  std::string FourthColumn(const std::string (&f)[kColumnCount], std::optional<vb::Date> due) {
    switch (format) {
      case ListFormat::DueDate:
        return DateText(due);
      case ListFormat::ScheduleDate:
        return DateText(StoredDate(f[kScheduleDate]));
      case ListFormat::Item: {
        const std::string item = vb::Trim(f[kRoutItem]);
        const std::string type = vb::Trim(f[kRoutType]);
        const Descriptions* d = type == "EQUIPMENT"   ? &equipment
                                : type == "INVENTORY" ? &inventory
                                                      : nullptr;
        // Items of other types show their number alone. An EQUIPMENT item P-100 described as Pump
        // shows "P-100 : Pump", and one without a description shows "P-100 : ".
        if (!d) return item;
        const auto it = d->find(vb::FoldCase(item));
        return item + " : " + (it == d->end() ? std::string() : it->second);
      }
      case ListFormat::Description:
        return vb::Trim(f[kTaskDesc]);
      case ListFormat::TaskType:
        return vb::Trim(f[kTaskType]);
      case ListFormat::MultiItem:
        return vb::Trim(f[kRoutItem]) == "MULTIPLE ITEM TASK" ? "YES" : "";
      case ListFormat::None:
        break;
    }
    return {};
  }

  // Step 9: the count of the other queue beside the switch.
  void OtherQueueCount(jet::Database& db) {
    // Splits the orders by NWOPROJ as QueueWhere does, with blank and Null counted as work orders.
    // The display filter is left out, so the number covers the whole of the other queue.
    const char* sql = q.ShowWOs
                          ? "Select count(WONum) as CNT from OpenWO where ReqApproval = '0' and "
                            "NWOPROJ = '1'"
                          : "Select count(WONum) as CNT from OpenWO where ReqApproval = '0' and "
                            "(NWOPROJ <> '1' or ISNULL(NWOPROJ)=True or trim(NWOPROJ)='')";
    step([&] {
      m.Label83.SetToolTipText(q.ShowWOs ? "Open Project Request count."
                                         : "Open Work Order count.");
    });
    step([&] {
      jet::Recordset rs = db.OpenRecordset(sql);
      m.Label83.SetCaption(rs.Eof() ? " * " : " " + core::FieldText(rs.Value(0)) + " ");
    });
  }

  // Step 11.
  void FilterButton() {
    const bool on = FilterOn(p);
    step([&] { m.cmdFilter.SetCaption(on ? "FILTER: ON" : "FILTER: OFF"); });
    step([&] { m.cmdFilter.SetBackColor(on ? ui::RGB(255, 255, 0) : kFilterOffColor); });
  }

  // Step 12: without rows the detail pane goes.
  void EmptyQueue(long n) {
    if (n <= 0) {
      step([&] { m.Picture6.SetVisible(false); });
      step([&] { m.VScroll1.SetVisible(false); });
      step([&] { m.Command13.SetPicture(m.picNoAttach.GetPicture()); });
      step([&] { m.Image1.SetPicture(m.Image3.GetPicture()); });
    } else {
      step([&] {
        // A pane already showing is not set again.
        if (!m.Picture6.Visible()) m.Picture6.SetVisible(true);
      });
      step([&] { m.VScroll1.SetVisible(true); });
    }
  }

  core::Program& p;
  frmMain& m;
  ui::FlexGrid& g;
  // Must be declared ahead of dates and size, which are initialised from it: members are set up in
  // the order of declaration.
  core::Settings& s;
  const core::QueueState& q;
  const ListFormat format;
  const DateStyle dates;
  const vb::Date today;
  // Capped at 10: a MemoFontSize of 14 gives 10, while 8 stays 8.
  const double size;
  Descriptions equipment, inventory;
  ui::Picture newDot;
  std::unordered_map<std::string, CellLook> priorityLooks;
  std::unordered_map<double, std::string> dateTexts;
};

}  // namespace

// The combo's text only picks a row of kSorts and never enters the SQL itself. A text not in the
// table, an empty one included, sorts by number.
std::string QueueOrderBy(const std::string& sort) {
  for (const SortOrder& o : kSorts) {
    if (sort == o.entry) return o.orderBy;
  }
  return kSorts[0].orderBy;
}

// Each active filter narrows the list by one more And, with the chosen values passed as parameters
// in the order of their marks. An empty result means that no row can match, and the caller then
// runs no query.
std::optional<jet::Where> QueueWhere(core::Program& p) {
  const FilterState& f = p.Get<FilterState>();
  const core::Settings& s = p.Get<core::Settings>();
  jet::Where w;
  w.And("ReqApproval = '0'");
  if (s.FilterMine == 1) {
    if (std::optional<jet::Where> mine = OnlyMine(p)) w.And(*mine);
  }
  // The type only tells whether an item filter is set; the comparison uses the item.
  if (!Blank(f.FilterItemType)) w.And("RoutItem = ?", f.FilterItem);
  if (f.FilterProjOn == 1) w.And("Project = ?", f.FilterProject);
  if (f.FilterWOType == 1) w.And("RoutNum = 'N/A'");
  if (f.FilterWOType == 2) w.And("RoutNum <> 'N/A'");
  if (f.FilterTaskTypeOn == 1) {
    // A list of task types takes precedence over the single type.
    if (f.FilterTaskTypes.empty()) {
      w.And("TaskType = ?", f.FilterTaskType);
    } else {
      w.And("TaskType in", f.FilterTaskTypes);
    }
  }
  if (f.FilterPriorityOn == 1) w.And("Priority = ?", f.FilterPriority);
  // A work list narrows the queue only while its panel is visible on a loaded main window.
  if (const frmMain* m = p.IfLoaded<frmMain>(); m && m->Picture27.Visible()) {
    w.And("WorkList = ?", m->lblWorkList.Caption());
  }
  if (p.Get<core::QueueState>().ShowWOs) {
    // In SQL, Null <> '1' is not true, so orders with a Null mark need their own test. The three
    // tests sit in a Where of their own, so that the Or stays inside one bracketed condition.
    w.And(jet::Where().Or("NWOProj <> '1'").Or("NWOProj Is Null").Or("Trim(NWOProj) = ''"));
  } else {
    w.And("NWOProj = '1'");
  }
  if (!Blank(f.FilterDueFrom)) {
    const std::optional<vb::Date> from = StoredDate(f.FilterDueFrom);
    const std::optional<vb::Date> to = StoredDate(f.FilterDueTo);
    // A start date without a readable end date lists nothing, instead of quietly dropping the
    // range.
    if (!from || !to) return std::nullopt;
    // Both ends count: from the 1st to the 5th includes orders due on either day. An order without
    // a readable due date has Null here and drops out.
    w.And("StoredDate(DueOn) >= ?", *from).And("StoredDate(DueOn) <= ?", *to);
  }
  if (f.FilterCatOn == 1) {
    const std::string* cats[] = {&f.FilterCat1, &f.FilterCat2, &f.FilterCat3, &f.FilterCat4};
    for (int i = 0; i < 4; ++i) {
      // The fields are numbered from 1, so index 0 goes to rCat1. A blank category sets no
      // condition.
      if (!Blank(*cats[i])) w.And("rCat" + std::to_string(i + 1) + " = ?", *cats[i]);
    }
  }
  return w;
}

// Follows the filters that QueueWhere applies, except the work list and the choice between work
// orders and project requests, which leave the button at OFF.
bool FilterOn(core::Program& p) {
  const FilterState& f = p.Get<FilterState>();
  return p.Get<core::Settings>().FilterMine != 0 || !Blank(f.FilterItemType) ||
         !Blank(f.FilterDueFrom) || f.FilterProjOn != 0 || f.FilterCatOn != 0 ||
         f.FilterWOType != 0 || f.FilterTaskTypeOn != 0 || f.FilterPriorityOn != 0;
}

void LoadWOQueue(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  core::Guard(p, [&] { m.SetMousePointer(ui::vbHourglass); });
  // Lets the hourglass appear and waiting events finish before Fill takes its values from the
  // window.
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  Fill fill(p, m);
  p.RetryCount = 0;
  // A successful attempt has already called Finish itself.
  if (core::RetrySilently(p, [&] { fill.Attempt(); })) return;
  // Comes before the report, so the grid draws again and the pointer is back to normal by the time
  // the failure is reported.
  fill.Finish();
  core::ReportFailure(p, kFill);
}

}  // namespace queue
