// The Task Manager's list.
//
// The routine counts and the attachment flags are read once per fill (one
// grouped count of rTasks, one list of the task numbers in Attach) rather
// than with two queries per task; a task's count and flag are those its own
// per-task queries would give (task numbers compared as the text columns
// compare them, without regard to case). bench/task_manager_bench.cpp
// measures the fill on the large demo site.
#include "tasks/task_list.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "tasks/frmTaskMgr.h"
#include "tasks/manager_list.h"
#include "vb/strings.h"

namespace tasks {
namespace {

constexpr const char* kFields =
    "Select TaskNum, TaskDesc, TaskType, Project, Priority, TaskStatus, TaskNotes, SuspendWO, "
    "EstTime, UpdatedOn AS [Updated On], UpdatedBy, MultiItem from qTasks ";

constexpr long kCols = 11;
constexpr const char* kHeaders[kCols] = {"TASK #",       "A/R",        "MI",        "DESCRIPTION",
                                         "TYPE",         "PRIORITY",   "PROJECT",   "STATUS",
                                         "LAST UPDATED", "UPDATED BY", "TASK NOTES"};
constexpr long kWidths[kCols] = {790, 500, 300, 3350, 2300, 2000, 1950, 1950, 1850, 1850, 4850};
enum Col : long {
  kNum = 0,
  kCount = 1,
  kMulti = 2,
  kDesc = 3,
  kType = 4,
  kPriority = 5,
  kProject = 6,
  kStatus = 7,
  kUpdated = 8,
  kUpdatedBy = 9,
  kNotes = 10
};

using ui::kBlue;
using ui::kRed;
using ui::kWhite;
constexpr ui::Color kDarkBlue = ui::RGB(0, 0, 200);
using ui::kBlack;

// What every row is drawn with, read once per fill.
struct Look {
  ui::Color back = 0, fore = 0;
  std::pair<std::string, ui::Color> classes[4];
  ui::Picture attach, season, multi;
};

Look LookOf(core::Program& p, frmTaskMgr& f) {
  const core::Settings& s = p.Get<core::Settings>();
  Look l;
  l.back = SettingColor(s.ColorTaskMgr);
  l.fore = SettingColor(s.ColorTaskMgrFont);
  l.classes[0] = {s.PriorityName1, SettingColor(s.ColorEmergency)};
  l.classes[1] = {s.PriorityName2, SettingColor(s.ColorHigh)};
  l.classes[2] = {s.PriorityName3, SettingColor(s.ColorNormal)};
  l.classes[3] = {s.PriorityName4, SettingColor(s.ColorLow)};
  core::Guard(p, [&] { l.attach = f.picTaskAttach.GetPicture(); });
  core::Guard(p, [&] { l.season = f.Picture4.GetPicture(); });
  core::Guard(p, [&] {
    if (f.ImageList1.ListImages.Count() > 0) l.multi = f.ImageList1.ListImages(1).Picture;
  });
  return l;
}

// One record of the list, as read.
struct Task {
  std::string num, desc, type, project, priority, status, notes, suspend, estimate, updatedOn,
      updatedBy, multi;
  bool projectNull = false;
};

Task ReadTask(jet::Recordset& rs) {
  auto text = [&](int i) { return core::FieldText(rs.Value(i)); };
  Task t;
  t.num = text(0);
  t.desc = text(1);
  t.type = text(2);
  t.projectNull = rs.Value(3).isNull();
  t.project = text(3);
  t.priority = text(4);
  t.status = text(5);
  t.notes = text(6);
  t.suspend = text(7);
  t.estimate = text(8);
  t.updatedOn = text(9);
  t.updatedBy = text(10);
  t.multi = text(11);
  return t;
}

// The grid with the header row alone and the eleven headers.
void ResetGrid(ui::FlexGrid& g, const Look& look) {
  ResetListGrid(g, kCols, look.back);
  for (long c = 0; c < kCols; ++c) WriteListHeader(g, c, kHeaders[c], kWidths[c]);
  PaintListHeader(g);
}

// The current cell is (row, col).
void At(ui::FlexGrid& g, long row, long col) {
  g.SetRow(row);
  g.SetCol(col);
}

// Fills row `r` as steps, each run through `step`: plainly (a failure
// throws) or guarded (a failure is skipped). The first part runs up to the
// STATUS cell, the second from LAST UPDATED on.
template <class Step>
void FillFirstPart(ui::FlexGrid& g, long r, const Task& t, const Look& look,
                   const std::set<std::string>& attached, Step step) {
  const bool suspended = vb::Trim(t.status) == "1";
  const std::string num = vb::Trim(t.num);
  step([&] { g.SetTextMatrix(r, kNum, num); });
  step([&] { g.SetTextMatrix(r, kCount, "0"); });
  step([&] { g.SetTextMatrix(r, kDesc, vb::Trim(t.desc)); });
  step([&] { g.SetTextMatrix(r, kType, vb::Trim(t.type)); });
  const std::string priority = vb::Trim(t.priority);
  step([&] { g.SetTextMatrix(r, kPriority, priority); });
  step([&] { g.SetTextMatrix(r, kProject, t.projectNull ? " " : vb::Trim(t.project)); });
  step([&] { g.SetTextMatrix(r, kStatus, suspended ? "SUSPENDED" : "ACTIVE"); });

  // The row's colours, then the PRIORITY cell's class.
  step([&] {
    g.SetRow(r);
    PaintCurrentRow(g, suspended ? kRed : look.back, suspended ? kWhite : look.fore);
  });
  if (!suspended) {
    step([&] {
      At(g, r, kPriority);
      const ui::Color* cls = nullptr;
      for (const auto& [name, colour] : look.classes) {
        if (priority == name) {
          cls = &colour;
          break;
        }
      }
      g.SetCellBackColor(cls ? *cls : 0);
      g.SetCellForeColor(cls ? kBlack : 0);
    });
  }
  // A task without a time estimate.
  if (vb::Val(t.estimate) == 0 && vb::Trim(t.multi) != "Y") {
    step([&] {
      At(g, r, kNum);
      g.SetCellForeColor(kBlue);
    });
  }
  auto icon = [&](long col, const ui::Picture& picture) {
    step([&] {
      At(g, r, col);
      g.SetCellPicture(picture);
      g.SetCellPictureAlignment(ui::flexAlignRightCenter);
    });
  };
  if (attached.count(vb::FoldCase(num))) icon(kNum, look.attach);
  if (vb::Trim(t.multi) == "Y") {
    step([&] {
      At(g, r, kMulti);
      g.SetCellPicture(look.multi);
      g.SetCellPictureAlignment(ui::flexAlignCenterCenter);
    });
  }
  if (vb::Val(t.suspend) == 1) icon(kStatus, look.season);
}

template <class Step>
void FillSecondPart(core::Program& p, ui::FlexGrid& g, long r, const Task& t, Step step) {
  step([&] { g.SetTextMatrix(r, kUpdated, core::ShownStoredDate(p, t.updatedOn)); });
  step([&] { g.SetTextMatrix(r, kUpdatedBy, vb::Trim(t.updatedBy)); });
  step([&] { g.SetTextMatrix(r, kNotes, vb::Replace(vb::Trim(t.notes), "\r\n", " ")); });
}

// The task numbers with attachments, folded; none when they cannot be read.
std::set<std::string> AttachedTasks(core::Program& p, jet::Database& db) {
  std::set<std::string> numbers;
  core::Guard(p, [&] {
    jet::Recordset rs = db.OpenRecordset("Select Distinct TaskNum from Attach");
    for (; !rs.Eof(); rs.MoveNext()) numbers.insert(vb::FoldCase(core::FieldText(rs.Value(0))));
  });
  return numbers;
}

// The number of routines of each task, by folded task number.
std::map<std::string, long> RoutineCounts(jet::Database& db) {
  std::map<std::string, long> counts;
  jet::Recordset rs =
      db.OpenRecordset("Select TaskNum, Count(*) as CNT from rTasks group by TaskNum");
  for (; !rs.Eof(); rs.MoveNext())
    counts[vb::FoldCase(core::FieldText(rs.Value(0)))] += vb::CLng(rs.Value(1));
  return counts;
}

}  // namespace

std::string TaskListOrder(int sort) {
  switch (sort) {
    case 2:
      return "order by TaskType, TaskNum asc";
    case 3:
      return "order by Priority, TaskNum asc";
    case 4:
      return "order by Project, TaskNum asc";
    case 5:
      return "order by StoredDate(UpdatedOn), TaskNum asc";
    case 6:
      return "order by UpdatedBy, TaskNum asc";
    case 7:
      return "order by TaskStatus, TaskNum asc";
    case 8:
      return "order by TaskDesc, TaskNum asc";
    case 9:
      return "order by MultiItem desc";
    default:
      return "order by TaskNum asc";
  }
}

void LoadTaskList(core::Program& p) {
  static constexpr core::Failure kFail{"PV182", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  frmTaskMgr& f = p.Form<frmTaskMgr>();
  ui::FlexGrid& g = f.Flx1;
  const Look look = LookOf(p, f);
  const std::string sql = kFields + TaskListOrder(p.Get<core::Settings>().TaskMgrSort);
  auto plain = [](auto&& run) { run(); };
  auto guarded = [&p](auto&& run) { core::Guard(p, run); };

  std::optional<jet::Database> db;
  jet::Recordset rs;
  std::set<std::string> attached;
  std::optional<Task> first;
  const bool opened = core::Retry(p, kFail, [&] {
    rs = jet::Recordset();
    db.reset();
    first.reset();
    HideListForFill(f.Picture1, g);
    db.emplace(p.OpenData(core::kQTasks));
    rs = db->OpenRecordset(sql);
    attached = AttachedTasks(p, *db);
    ResetGrid(g, look);
    if (rs.Eof()) return;
    first = ReadTask(rs);
    g.SetRows(2);
    FillFirstPart(g, 1, *first, look, attached, plain);
  });

  if (opened && first) {
    FillSecondPart(p, g, 1, *first, guarded);
    for (long r = 2;; ++r) {
      bool more = false;
      core::Guard(p, [&] {
        rs.MoveNext();
        more = !rs.Eof();
      });
      if (!more) break;
      std::optional<Task> t;
      core::Guard(p, [&] { t = ReadTask(rs); });
      if (!t) {
        --r;
        continue;
      }
      core::Guard(p, [&] { g.SetRows(r + 1); });
      FillFirstPart(g, r, *t, look, attached, guarded);
      FillSecondPart(p, g, r, *t, guarded);
    }
  }
  rs = jet::Recordset();

  if (opened && db) {
    std::map<std::string, long> counts;
    core::Guard(p, [&] { counts = RoutineCounts(*db); });
    for (long r = 1; r < g.Rows(); ++r) {
      auto it = counts.find(vb::FoldCase(g.TextMatrix(r, kNum)));
      const long n = it == counts.end() ? 0 : it->second;
      core::Guard(p, [&] {
        g.SetTextMatrix(r, kCount, std::to_string(n));
        At(g, r, kCount);
        g.SetCellFontBold(n > 0);
        g.SetCellForeColor(n > 0 ? kDarkBlue : look.fore);
      });
    }
  }
  db.reset();

  ShowFilledList(p, opened, f.label2, f.Picture1, g);
}

}  // namespace tasks
