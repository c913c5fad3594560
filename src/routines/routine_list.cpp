// The Routine Manager's list.
//
// Each routine's open-order count comes with its row (a count over
// OpenWO's routine-number index within the list's one statement); the
// routines with associations (the routine numbers of rMultiItem) and the
// equipment and inventory descriptions (each add-in's list, read once) are
// read once per fill rather than with a query per row; each row's values
// are those its own lookups would give (keys compared as the text columns
// compare them, without regard to case, the first row of a key winning).
// bench/routine_list_bench.cpp measures the fill on the large demo site.
#include "routines/routine_list.h"

#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "jet/database.h"
#include "routines/frmRoutineMgr.h"
#include "tasks/manager_list.h"
#include "vb/strings.h"

namespace routines {
namespace {

constexpr const char* kSelect =
    "Select RoutNum, RoutType, RoutItem, AutoGen, RoutStart, EnableOR, metType, RoutSuspend, "
    "TimesGen, rcat1, rcat2, rcat3, rcat4, q.TaskNum, TaskDesc, RoutedOn, RoutedBy, Phantom, "
    "(Select count(*) from OpenWO o where o.RoutNum = Trim(r.RoutNum)) as OpenCount "
    "from rTasks r, qTasks q where q.TaskNum = r.TaskNum ";
constexpr int kOpenCountField = 18;

constexpr const char* kRoutineListHeaders[kColCat1] = {
    "ROUTINE #", "OWC",      "START",    "TYPE",      "ITEM",     "TASK #", "TASK DESCRIPTION",
    "TIMES GEN", "AUTOGEN?", "SUSPEND?", "OVERRIDE?", "PHANTOM?", "METER",  "UPDATED ON",
    "UPDATED BY"};
constexpr long kWidths[kColCat1] = {1000, 480,  950,  1350, 3675, 800,  3150, 1050,
                                    1050, 1050, 1050, 1050, 2050, 1150, 2550};
constexpr long kCategoryWidth = 2550;
constexpr long kRowHeight = 190;

using ui::kBlue;
using ui::kRed;
using ui::kWhite;
using ui::kYellow;
constexpr ui::Color kDarkBlue = ui::RGB(0, 0, 200);

// One record of the list, as read: views of the recordset's current row
// (or of `spill` for a field that is not stored as text), valid until it
// moves.
struct Routine {
  std::string_view num, type, item, autoGen, start, enableOR, meter, suspend, timesGen;
  std::string_view cats[4];
  std::string_view taskNum, taskDesc, routedOn, routedBy, phantom;
  std::string spill[kOpenCountField];
};

void ReadRoutine(jet::Recordset& rs, Routine& r) {
  auto text = [&](int i) { return core::FieldText(rs, i, r.spill[i]); };
  r.num = text(0);
  r.type = text(1);
  r.item = text(2);
  r.autoGen = text(3);
  r.start = text(4);
  r.enableOR = text(5);
  r.meter = text(6);
  r.suspend = text(7);
  r.timesGen = text(8);
  for (int i = 0; i < 4; ++i) r.cats[i] = text(9 + i);
  r.taskNum = text(13);
  r.taskDesc = text(14);
  r.routedOn = text(15);
  r.routedBy = text(16);
  r.phantom = text(17);
}

// The text without its leading and trailing spaces, as vb::Trim gives it,
// viewed in place.
std::string_view TrimmedView(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Values keyed by a folded text; the first row of a key is kept.
using Lookup = std::unordered_map<std::string, std::string>;

// Every key and trimmed value of a two-column query on an add-in, folded;
// empty when the add-in is not installed or cannot be read.
Lookup ReadLookup(core::Program& p, const std::string& folder, const char* file,
                  const char* sql) {
  Lookup out;
  if (vb::Trim(folder).empty()) return out;
  core::Guard(p, [&] {
    jet::Database db = p.OpenFile(folder, file);
    for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
      out.emplace(vb::FoldCase(core::FieldText(rs.Value(0))),
                  vb::Trim(core::FieldText(rs.Value(1))));
  });
  return out;
}

std::string Find(const Lookup& l, std::string_view key) {
  auto it = l.find(vb::FoldCase(vb::UCase(vb::Trim(key))));
  return it == l.end() ? "" : it->second;
}

// What one fill reads besides the list.
struct Extras {
  Lookup equip, inv;
  std::unordered_set<std::string> multi;  // routines with associations
};

// The item column's text; `multi` tells a multi-item routine with
// associations (its text keeps trailing spaces).
std::string ItemText(const Routine& r, const Extras& x, bool& multi) {
  const std::string_view item = TrimmedView(r.item);
  multi = item == kMultiItemText && x.multi.count(vb::FoldCase(TrimmedView(r.num)));
  if (multi) return std::string(kMultiItemText) + "     ";
  const std::string_view type = TrimmedView(r.type);
  const Lookup* descriptions = nullptr;
  const std::string kind = vb::UCase(type);
  if (kind == "EQUIPMENT") descriptions = &x.equip;
  if (kind == "INVENTORY") descriptions = &x.inv;
  if (descriptions) return vb::Trim(std::string(r.item) + " : " + Find(*descriptions, r.item));
  return std::string(item);
}

// The grid with the header row alone.
void ResetGrid(ui::FlexGrid& g, const RoutineListState& state, ui::Color back, ui::Color fore) {
  tasks::ResetListGrid(g, kRoutineCols, back);
  // Rows take the list's colours as the grid's own; only a suspended row
  // and the highlighted cells carry colours of their own.
  g.SetBackColor(back);
  g.SetForeColor(fore);
  g.SetRowHeight(0, kRowHeight);
  for (long c = 0; c < kRoutineCols; ++c) {
    std::string header;
    long width = 0;
    if (c < kColCat1) {
      header = kRoutineListHeaders[c];
      width = kWidths[c];
    } else {
      header = state.captions[static_cast<size_t>(c - kColCat1)];
      width = vb::Trim(header).empty() ? 0 : kCategoryWidth;
    }
    tasks::WriteListHeader(g, c, header, width);
  }
  tasks::PaintListHeader(g);
}

// Stored dates as shown, each distinct text converted once per fill.
class ShownDates {
 public:
  explicit ShownDates(core::Program& p) : p_(p) { shown_.reserve(4096); }
  const std::string& operator()(std::string_view stored) {
    auto it = shown_.find(stored);
    if (it == shown_.end()) {
      std::string key(stored);
      std::string shown = core::ShownStoredDate(p_, key);
      it = shown_.emplace(std::move(key), std::move(shown)).first;
    }
    return it->second;
  }

 private:
  // Looked up by a view of the stored text, without a copy of it.
  struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  core::Program& p_;
  std::unordered_map<std::string, std::string, ViewHash, std::equal_to<>> shown_;
};

void FillRow(ui::FlexGrid& g, long r, const Routine& t, std::string_view num, const Extras& x,
             ShownDates& date, const ui::Picture& multiIcon) {
  const bool suspended = vb::Val(t.suspend) != 0;
  bool multi = false;
  const std::string item = ItemText(t, x, multi);
  const bool autoGen = TrimmedView(t.autoGen) == "1";
  const bool override = TrimmedView(t.enableOR) == "1";
  const std::string_view phantomFlag = TrimmedView(t.phantom);
  const bool phantom = phantomFlag == "Y" || phantomFlag == "y";
  const std::string_view cells[kColCat1] = {num,
                                            "0",
                                            date(t.start),
                                            TrimmedView(t.type),
                                            item,
                                            TrimmedView(t.taskNum),
                                            TrimmedView(t.taskDesc),
                                            TrimmedView(t.timesGen),
                                            autoGen ? "YES" : "NO",
                                            TrimmedView(t.suspend) == "1" ? "YES" : "NO",
                                            override ? "YES" : "NO",
                                            phantom ? "YES" : "NO",
                                            TrimmedView(t.meter),
                                            date(t.routedOn),
                                            TrimmedView(t.routedBy)};
  for (long c = 0; c < kColCat1; ++c) g.SetTextMatrix(r, c, cells[c]);
  for (long c = 0; c < 4; ++c) g.SetTextMatrix(r, kColCat1 + c, TrimmedView(t.cats[c]));
  g.SetRowHeight(r, kRowHeight);

  g.SetRow(r);
  if (suspended) tasks::PaintCurrentRow(g, kRed, kWhite);
  auto highlight = [&](long c) {
    g.SetCol(c);
    g.SetCellBackColor(kYellow);
    g.SetCellForeColor(kBlue);
    g.SetCellFontBold(true);
  };
  if (!autoGen) highlight(kColAutoGen);
  if (override) highlight(kColOverride);
  if (phantom) highlight(kColPhantom);
  if (multi) {
    g.SetCol(kColItem);
    g.SetCellPicture(multiIcon);
  }
}

std::unordered_set<std::string> MultiItemRoutines(jet::Database& qtasks) {
  std::unordered_set<std::string> out;
  for (jet::Recordset rs = qtasks.OpenRecordset("Select Distinct miRoutNum from rMultiItem");
       !rs.Eof(); rs.MoveNext())
    out.insert(vb::FoldCase(core::FieldText(rs.Value(0))));
  return out;
}

}  // namespace

std::string RoutineListOrder(int sort) {
  switch (sort) {
    case 2:
      return "order by RoutItem, RoutNum asc";
    case 3:
      return "order by StoredDate(RoutedOn), RoutNum asc";
    case 4:
      return "order by RoutType, RoutNum asc";
    case 5:
      return "order by q.TaskNum, RoutNum asc";
    case 6:
      return "order by RoutedBy, RoutNum asc";
    case 7:
      return "order by rCat1, RoutNum asc";
    case 8:
      return "order by rCat2, RoutNum asc";
    case 9:
      return "order by rCat3, RoutNum asc";
    case 10:
      return "order by rCat4, RoutNum asc";
    case 11:
      return "order by StoredDate(RoutStart), RoutNum asc";
    case 12:
      return "order by metType, RoutNum asc";
    case 13:
      return "order by TaskDesc, RoutNum asc";
    default:
      return "order by RoutNum asc";
  }
}

void LoadRoutineCaptions(core::Program& p) {
  RoutineListState& state = p.Get<RoutineListState>();
  state.captions = RoutineListState().captions;
  core::Guard(p, [&] {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    for (jet::Recordset rs = qtasks.OpenRecordset("Select rHdrType, rHeader from tRoutineHdr");
         !rs.Eof(); rs.MoveNext()) {
      const double n = vb::Val("0" + core::FieldText(rs.Value(0)));
      if (n >= 1 && n <= 4 && n == static_cast<int>(n))
        state.captions[static_cast<size_t>(n) - 1] = vb::Trim(core::FieldText(rs.Value(1)));
    }
  });
}

void LoadRoutineList(core::Program& p) {
  static constexpr core::Failure kFail{"PV192", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  frmRoutineMgr& f = p.Form<frmRoutineMgr>();
  ui::FlexGrid& g = f.Flx1;
  const RoutineListState& state = p.Get<RoutineListState>();
  const core::Settings& s = p.Get<core::Settings>();
  const ui::Color back = tasks::SettingColor(s.ColorRoutMgr);
  const ui::Color fore = tasks::SettingColor(s.ColorRoutMgrFont);
  ui::Picture multiIcon;
  core::Guard(p, [&] { multiIcon = core::ProgramPicture(p, core::kPicTaskMulti); });

  std::string sql = kSelect;
  jet::Params params;
  if (state.filtered) {
    sql += "AND RoutType = ? and RoutItem = ? ";
    params = {state.filterType, state.filterItem};
  }
  sql += RoutineListOrder(p.Get<core::RoutineValues>().RoutMgrSort);

  struct Filling {
    frmRoutineMgr& f;
    explicit Filling(frmRoutineMgr& form) : f(form) { f.Filling = true; }
    ~Filling() { f.Filling = false; }
  } filling(f);
  const bool filled = core::Retry(p, kFail, [&] {
    tasks::HideListForFill(f.Picture1, g);
    Extras x;
    x.equip = ReadLookup(p, p.EquipDLOC, core::kEquipDb, "Select e_ID, e_Desc from Equip");
    x.inv = ReadLookup(p, p.InvDLOC, core::kInvDb, "Select Item, Desc from qItems");
    jet::Database qtasks = p.OpenData(core::kQTasks);
    x.multi = MultiItemRoutines(qtasks);
    jet::Recordset rs = qtasks.OpenRecordset(sql, params);
    long rows = 0;
    if (!rs.Eof()) {
      rs.MoveLast();
      rows = rs.RecordCount();
      rs.MoveFirst();
    }

    ShownDates date(p);
    ResetGrid(g, state, back, fore);
    g.SetRows(rows + 1);
    Routine t;
    for (long r = 1; r <= rows; ++r, rs.MoveNext()) {
      ReadRoutine(rs, t);
      const std::string_view num = TrimmedView(t.num);
      FillRow(g, r, t, num, x, date, multiIcon);
      const long n = vb::CLng(rs.Value(kOpenCountField));
      if (n != 0) {
        g.SetTextMatrix(r, kColOWC, std::to_string(n));
        g.SetRow(r);
        g.SetCol(kColOWC);
        g.SetCellFontBold(true);
        g.SetCellForeColor(kDarkBlue);
      }
    }
  });
  tasks::ShowFilledList(p, filled, f.label2, f.Picture1, g);
}

}  // namespace routines
