// The routine and task hierarchy: the groupings as a table, the build from
// one query, the edit from a node and the clipboard text.
#include "routines/frmHeirView.h"

#include <functional>
#include <optional>
#include <unordered_map>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/shading.h"
#include "jet/database.h"
#include "routines/item_texts.h"
#include "routines/routine_openers.h"
#include "tasks/frmTaskMgr.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Shows routines or tasks as a two-level tree of groups and leaves, regrouped by whichever option
// is chosen. Each grouping is a table row holding its option button, query tail, text functions
// and heading; Chosen finds the active row from lblMgr and the option buttons. LoadHierarchy runs
// that row's query and fills the tree, both when ShowHierarchy opens the window and when Regroup
// answers an option click. Leaf texts carry a marked number, which cmdEdit_Click reads back to
// open the record. lblMgr must hold the kind before LoadHierarchy is called.
constexpr core::Failure kBuild{"PV264", "Retrieval Error",
                               "Could not retrieve data from database."};
// Written in front of R# or T# in leaf texts and searched for by MarkedNumber, so both sides have
// to use this constant.
constexpr const char* kDot = "\xC2\xB7";

using core::Step;

// What a build reads besides its query: item and task descriptions, each
// read once.
struct Lookups {
  explicit Lookups(core::Program& p) : items(p), p_(p) {}
  routines::ItemTexts items;
  // Numbers are trimmed and case-folded both when stored and when looked up. An unknown number
  // gives an empty description, and of rows with the same number the first one read is kept.
  std::string TaskDesc(const std::string& taskNum) {
    // The table is read at the first request only, so groupings that never ask for a description
    // do not pay for it. The optional tells "not read yet" from "read, but empty".
    if (!tasks) {
      tasks.emplace();
      jet::Database qtasks = p_.OpenData(core::kQTasks);
      for (jet::Recordset rs = qtasks.OpenRecordset("Select TaskNum, TaskDesc from qTasks");
           !rs.Eof(); rs.MoveNext())
        tasks->emplace(vb::FoldCase(vb::Trim(core::FieldText(rs.Value("TaskNum")))),
                       core::FieldText(rs.Value("TaskDesc")));
    }
    const auto it = tasks->find(vb::FoldCase(vb::Trim(taskNum)));
    return it == tasks->end() ? std::string() : it->second;
  }
  std::optional<std::unordered_map<std::string, std::string>> tasks;

 private:
  core::Program& p_;
};

using Row = std::function<std::string(const char*)>;

// One grouping: its option, its query, its group and leaf texts, and the
// heading of its clipboard text.
struct Grouping {
  ui::OptionButton frmHeirView::*option;
  // Only the tail of the query, appended directly to kRoutineColumns or kTaskColumns, hence the
  // leading space in each entry.
  const char* sql;
  // Rows whose group function returns the same text share one parent node.
  std::string (*group)(core::Program&, Lookups&, const Row&);
  std::string (*leaf)(core::Program&, Lookups&, const Row&);
  const char* heading;
};

std::string Item(core::Program&, Lookups& l, const Row& f) {
  return l.items.Text(f("RoutType"), f("RoutItem"));
}
std::string Trimmed(const Row& f, const char* column) {
  return vb::Trim(f(column));
}

// The start is parsed month first and shown in the program's date format. A start that cannot be
// parsed gives an empty text, which gathers such routines in one group.
std::string StartGroup(core::Program& p, Lookups&, const Row& f) {
  const std::optional<vb::Date> d =
      vb::ParseDate(vb::Trim(f("RoutStart")), vb::DateOrder::MonthFirst);
  return d ? vb::Format(vb::Variant(*d), p.Flags.DateFmt) : std::string();
}

// Builds the text that tasks are grouped by, so two tasks share a group only if type, amount and,
// for meters, unit give the same phrase.
std::string FrequencyPhrase(const Row& f) {
  const std::string type = vb::Trim(f("FreqType"));
  const std::string amount = vb::Trim(f("FreqAmount"));
  std::string phrase;
  if (type == "1") {
    phrase = "DAY - EVERY " + amount + " DAYS";
  } else if (type == "2") {
    phrase = "FIXED MONTH - DAY " + amount + " OF EACH MONTH";
  } else if (type == "3") {
    phrase = "YEARLY - EVERY " + amount + " YEARS";
  } else if (type == "4") {
    // The outer Trim drops the space left by a blank unit: 500 with "HOURS" gives "METER - EVERY
    // 500 HOURS", without a unit "METER - EVERY 500".
    phrase = "METER - EVERY " + vb::Trim(f("FreqAmount") + " " + vb::Trim(f("MeterUnit")));
  } else if (type == "5") {
    phrase = "CASCADING";
  } else if (type == "6") {
    static constexpr const char* kOrdinals[] = {"First", "Second", "Third", "Fourth"};
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    // For this type the amount holds two numbers, the ordinal and the weekday with Sunday as 1.
    // "2|3" becomes "FIXED DAY - EVERY SECOND TUESDAY OF EACH MONTH".
    const size_t bar = amount.find('|');
    const int n = static_cast<int>(vb::Val(amount.substr(0, bar)));
    // Without a bar there is no weekday; 0 falls outside the range tested below and leaves the day
    // blank.
    const int w = bar == std::string::npos ? 0 : static_cast<int>(vb::Val(amount.substr(bar + 1)));
    // The range tests here and on the next line keep a bad number from indexing outside the
    // arrays; it yields an empty word instead.
    const std::string ordinal = n >= 1 && n <= 4 ? kOrdinals[n - 1] : "";
    const std::string day = w >= 1 && w <= 7 ? kDays[w - 1] : "";
    phrase = vb::Trim(vb::UCase("FIXED DAY - EVERY " + ordinal + " " + day + " OF EACH MONTH"));
  } else {
    // A type not handled above is shown as stored. A blank one stays blank and becomes "(NONE)" in
    // the task grouping.
    phrase = type;
  }
  return phrase;
}

// Covers what the group and leaf functions below read, plus RoutNum and RoutSuspend for
// LoadHierarchy. A grouping that needs another column must have it added here.
constexpr const char* kRoutineColumns =
    "Select RoutNum, RoutType, RoutItem, TaskNum, CascRoutine, RoutStart, RoutSuspend from Rtasks";

// The first entry is the fallback when no option is set. The cascade entry filters as well as
// sorts: routines without a CascRoutine do not appear in it.
const Grouping kRoutineGroupings[] = {
    {&frmHeirView::optType, " order by RoutType, RoutItem asc",
     [](core::Program&, Lookups&, const Row& f) { return Trimmed(f, "RoutType"); }, Item,
     "TYPE HIERARCHY"},
    {&frmHeirView::optItem, " order by RoutItem, TaskNum asc", Item,
     [](core::Program&, Lookups&, const Row& f) { return Trimmed(f, "TaskNum"); },
     "ITEM HIERARCHY"},
    {&frmHeirView::optTask, " order by TaskNum, RoutItem asc",
     [](core::Program&, Lookups& l, const Row& f) {
       // Task 12 described as "Grease" heads its group as "T12 : Grease". The text has no marker,
       // so the group itself cannot be opened for editing.
       return "T" + vb::Trim(f("TaskNum")) + " : " + l.TaskDesc(f("TaskNum"));
     },
     Item, "TASK HIERARCHY"},
    {&frmHeirView::optCascade, " where CascRoutine <> '' order by CascRoutine, RoutItem asc",
     [](core::Program&, Lookups&, const Row& f) { return "R" + vb::Trim(f("CascRoutine")); },
     Item, "CASCADE HIERARCHY"},
    // By date, routines without a start first.
    {&frmHeirView::Option1, " order by StoredDate(RoutStart), RoutNum asc", StartGroup,
     [](core::Program&, Lookups&, const Row& f) { return Trimmed(f, "RoutItem"); },
     "STARTING DATE HIERARCHY"},
};

// FreqAmount and MeterUnit are here for FrequencyPhrase, TaskNum and TaskStatus for the leaves
// built in LoadHierarchy.
constexpr const char* kTaskColumns =
    "Select TaskNum, TaskDesc, TaskType, Priority, Project, FreqType, FreqAmount, MeterUnit, "
    "TaskStatus from Qtasks";

std::string TaskLeaf(core::Program&, Lookups&, const Row& f) {
  return vb::Trim(f("TaskDesc"));
}
// Gives tasks without a project or frequency a group with a readable name.
std::string NoneWhenBlank(std::string s) {
  return s.empty() ? "(NONE)" : s;
}

// Rows of one group need not be adjacent. The frequency query sorts by type and then description,
// so "EVERY 7 DAYS" and "EVERY 30 DAYS" can alternate; LoadHierarchy's map brings each back to its
// own group.
const Grouping kTaskGroupings[] = {
    {&frmHeirView::optType2, " order by TaskType, TaskDesc asc",
     [](core::Program&, Lookups&, const Row& f) { return Trimmed(f, "TaskType"); }, TaskLeaf,
     "TYPE HIERARCHY"},
    {&frmHeirView::optPrior, " order by Priority, TaskDesc asc",
     [](core::Program&, Lookups&, const Row& f) { return Trimmed(f, "Priority"); }, TaskLeaf,
     "PRIORITY HIERARCHY"},
    {&frmHeirView::optProj, " order by Project, TaskDesc asc",
     [](core::Program&, Lookups&, const Row& f) { return NoneWhenBlank(Trimmed(f, "Project")); },
     TaskLeaf, "PROJECT HIERARCHY"},
    {&frmHeirView::optFreq, " order by FreqType, TaskDesc asc",
     [](core::Program&, Lookups&, const Row& f) { return NoneWhenBlank(FrequencyPhrase(f)); },
     TaskLeaf, "FREQUENCY HIERARCHY"},
    {&frmHeirView::optStatus, " order by TaskStatus, TaskDesc asc",
     [](core::Program&, Lookups&, const Row& f) {
       return std::string(vb::Trim(f("TaskStatus")) == "0" ? "ACTIVE" : "SUSPENDED");
     },
     TaskLeaf, "STATUS HIERARCHY"},
};

// The grouping chosen on the strip of the window's kind; nullptr for a
// kind that builds nothing.
const Grouping* Chosen(const frmHeirView& w, bool tasks) {
  // The kind and the tasks flag have to agree: "2" for routines, "1" for tasks. A mismatch gives
  // nullptr just as an unknown kind does, and callers must check for it.
  const std::string kind = vb::Trim(w.lblMgr.Caption());
  if (kind == "2" && !tasks) {
    for (const Grouping& g : kRoutineGroupings)
      if ((w.*g.option).Value()) return &g;
    return &kRoutineGroupings[0];
  }
  if (kind == "1" && tasks) {
    for (const Grouping& g : kTaskGroupings)
      if ((w.*g.option).Value()) return &g;
    return &kTaskGroupings[0];
  }
  return nullptr;
}

// The number after the last marker ("·R#" or "·T#") of a node's text, up
// to its closing bracket; empty when there is no marker.
std::string MarkedNumber(const std::string& text, char kind) {
  // With kind 'R', "PUMP (·R#17)" yields "17", while a group text such as "PUMP (3)" has no marker
  // and yields an empty string.
  const std::string marker = std::string(kDot) + kind + "#";
  // Searching from the end finds the number LoadHierarchy appended, even if the description before
  // it contains the same marker.
  const size_t at = text.rfind(marker);
  if (at == std::string::npos) return {};
  const size_t from = at + marker.size();
  const size_t close = text.find(')', from);
  // With no closing bracket the rest of the text is taken.
  return vb::Trim(text.substr(from, close == std::string::npos ? std::string::npos : close - from));
}

}  // namespace

frmHeirView::frmHeirView(core::Program& p) : Form(p.Driver(), "frmHeirView"), p_(p) {
  SetCaption("Routine Hierarchy");
  SetStartUpPosition(ui::vbStartUpOwner);
  Move(0, 0, 9000, 8000);
  // clang-format off
  // White goes on past the fading picture as the window widens.
  ui::Design(Picture5).Border(0).Back(ui::kWhite).At(0, 0, 30000, 30000);
  ui::Design(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 900, 9400, 15);
  ui::Design(Picture3).In(Picture5).Border(0).At(7180, 120, 1600, 720);
  ui::Design(Picture2).In(Picture3).Border(0).AutoSize().At(0, 0);
  ui::Design(lblMgr).Hidden();
  // Remembers whether the tree was last expanded ("1") or collapsed ("0"), for Regroup.
  ui::Design(Label1).Caption("0").Hidden();
  ui::Design(TV1).In(Picture5).At(150, 1080, 8690, 5000);
  ui::Design(Picture1).In(Picture5).Border(0).At(150, 6260, 8690, 300);
  ui::Design(optType).In(Picture1).Caption("By Type").Tip("View type hierarchy.").At(0, 0, 1300, 255);
  ui::Design(optItem).In(Picture1).Caption("By Item").Tip("View item hierarchy.").At(1400, 0, 1300, 255);
  ui::Design(optTask).In(Picture1).Caption("By Task").Tip("View task hierarchy.").At(2800, 0, 1300, 255);
  ui::Design(optCascade).In(Picture1).Caption("By Cascade").Tip("View cascade hierarchy.").At(4200, 0, 1500, 255);
  ui::Design(Option1).In(Picture1).Caption("By Starting Date").Tip("View starting date hierarchy.")
      .At(5800, 0, 2000, 255);
  // Lies exactly over Picture1; ShowHierarchy makes one of the two option strips visible.
  ui::Design(Picture4).In(Picture5).Border(0).At(150, 6260, 8690, 300);
  ui::Design(optType2).In(Picture4).Caption("By Type").Tip("View type hierarchy.").At(0, 0, 1300, 255);
  ui::Design(optPrior).In(Picture4).Caption("By Priority").Tip("View priority hierarchy.").At(1400, 0, 1400, 255);
  ui::Design(optProj).In(Picture4).Caption("By Project").Tip("View project hierarchy.").At(2900, 0, 1400, 255);
  ui::Design(optFreq).In(Picture4).Caption("By Frequency").Tip("View frequency hierarchy.").At(4400, 0, 1600, 255);
  ui::Design(optStatus).In(Picture4).Caption("By Status").Tip("View status.").At(6100, 0, 1400, 255);
  ui::Design(cmdEdit).In(Picture5).Caption("Edit").Tip("Edit item.").At(150, 6980, 600, 420);
  ui::Design(cmdExpandAll).In(Picture5).Caption("+").Tip("Expand all nodes.").At(810, 6980, 600, 420);
  ui::Design(cmdCollapseAll).In(Picture5).Caption("-").Tip("Collapse all nodes.").At(1470, 6980, 600, 420);
  ui::Design(cmdClip).In(Picture5).Caption("Copy")
      .Tip("Click to copy the hierarchy structure to your clipboard.").At(2130, 6980, 600, 420);
  ui::Design(cmdExit).In(Picture5).Caption("Close").Tip("Close the hierarchy view.")
      .At(8230, 6980, 600, 420);
  // clang-format on
  optType.SetValue(true);
  // The defaults are set before the Click handlers are attached below, so they cannot start a
  // build from the constructor.
  optType2.SetValue(true);
  TV1.SetLineStyle(ui::tvwRootLines);
  TV1.SetHideSelection(false);
  ImageList1.SetImageWidth(16);
  ImageList1.SetImageHeight(16);
  ImageList1.ListImages.Add("PARENT", core::ProgramPicture(p, core::TreePicture(6)));
  ImageList1.ListImages.Add("CHILD", core::ProgramPicture(p, core::TreePicture(7)));
  ImageList1.ListImages.Add("CHILDINACTIVE", core::ProgramPicture(p, core::TreePicture(3)));
  TV1.SetImageList(&ImageList1);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  // The handlers come from the tables, so a grouping added there gets its option wired without a
  // change here.
  for (const Grouping& g : kRoutineGroupings) (this->*g.option).Click = [this] { Regroup(); };
  for (const Grouping& g : kTaskGroupings) (this->*g.option).Click = [this] { Regroup(); };
  TV1.DblClick = [this] { cmdEdit_Click(); };
  cmdEdit.Click = [this] { cmdEdit_Click(); };
  cmdExpandAll.Click = [this] { ExpandAll(true); };
  cmdCollapseAll.Click = [this] { ExpandAll(false); };
  cmdClip.Click = [this] { TraverseTree(); };
  cmdExit.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

void frmHeirView::Form_Load() {
  for (ui::PictureBox* b : {&Picture5, &Picture1, &Picture4}) {
    Step(p_, [&] { b->SetPicture(core::FadePicture(p_)); });
    Step(p_, [&] { b->SetBackColor(ui::kWhite); });
  }
  Label1.SetCaption("0");
}

// At the constructor's 9000 by 8000 the offsets give back its layout: buttons at 8000 - 1020 =
// 6980, option strips at 6980 - 720 = 6260, tree 8690 by 5000. A control moved in one place has to
// be moved in the other.
void frmHeirView::Form_Resize() {
  const int w = Width(), h = Height();
  const int buttons = h - 1020;
  for (ui::CommandButton* b : {&cmdEdit, &cmdExpandAll, &cmdCollapseAll, &cmdClip})
    Step(p_, [&] { b->SetTop(buttons); });
  Step(p_, [&] { cmdExit.Move(w - 770, buttons); });
  Step(p_, [&] { Shape1.SetWidth(w + 400); });
  // The fading picture over the whole of a window larger than it.
  Step(p_, [&] {
    Picture5.SetPicture(core::ShadeOver(core::FadePicture(p_), Picture5, w, h, ui::kWhite));
  });
  Step(p_, [&] { TV1.Move(TV1.Left(), TV1.Top(), w - 310, h - 3000); });
  for (ui::PictureBox* s : {&Picture1, &Picture4})
    Step(p_, [&] { s->Move(s->Left(), buttons - 720, w - 310, s->Height()); });
  if (p_.Driver().TwipsPerPixelX() == 12) {
    Step(p_, [&] { Picture3.Move(w - Picture3.Width() - 200, 360); });
  } else {
    Step(p_, [&] { Picture3.SetLeft(w - 1820); });
  }
  Step(p_, [&] { core::ShowLogoIn(p_, Picture2); });
}

void frmHeirView::Regroup() {
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  routines::LoadHierarchy(p_);
  Step(p_, [&] { SetMousePointer(ui::vbDefault); });
  // The rebuild has replaced the nodes, so a tree that was expanded must be expanded again.
  if (Label1.Caption() == "1") ExpandAll(true);
}

// The tree is hidden while the nodes change, so it need not be redrawn for each of them.
void frmHeirView::ExpandAll(bool expand) {
  Step(p_, [&] { TV1.SetVisible(false); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  for (const ui::NodePtr& n : TV1.Nodes) Step(p_, [&] { n->SetExpanded(expand); });
  Step(p_, [&] { TV1.SetVisible(true); });
  Label1.SetCaption(expand ? "1" : "0");
}

void frmHeirView::cmdEdit_Click() {
  // Double-clicking the tree comes here too, so disabling the button alone would not stop an edit
  // by that route.
  if (!cmdEdit.Enabled()) return;
  const ui::NodePtr node = TV1.SelectedItem();
  if (!node || vb::Trim(node->Text()).empty()) return;
  const std::string kind = vb::Trim(lblMgr.Caption());
  if (kind == "1") {
    const std::string task = MarkedNumber(node->Text(), 'T');
    // Group nodes carry no marker, so Edit does nothing on them.
    if (task.empty()) return;
    // The last argument is false only when the task manager is loaded and its Command11 is
    // disabled; without a loaded manager it is true.
    const frmTaskMgr* manager = p_.IfLoaded<frmTaskMgr>();
    routines::ShowTaskWindow(p_, task, !manager || manager->Command11.Enabled());
  } else if (kind == "2") {
    const std::string routine = MarkedNumber(node->Text(), 'R');
    if (routine.empty()) return;
    routines::OpenRoutineForEdit(p_, routine);
  }
}

std::string frmHeirView::ClipboardText() const {
  // ShowHierarchy shows Picture4 for tasks only, so its visibility tells which table the heading
  // comes from.
  const bool tasks = Picture4.Visible();
  const Grouping* g = Chosen(*this, tasks);
  std::string text = std::string(g ? g->heading : "") + "\r\n";
  for (ui::NodePtr n = TV1.FirstRoot(); n; n = n->Next()) {
    text += "\r\n[]-- " + n->Text() + "\r\n";
    // The copy follows what is on screen: a collapsed group contributes its own line but not its
    // leaves.
    if (n->Children() == 0 || !n->Expanded()) continue;
    // One level of children is enough, since LoadHierarchy hangs leaves directly under the groups.
    for (ui::NodePtr c = n->Child(); c; c = c->Next()) text += "      |-- " + c->Text() + "\r\n";
  }
  return text;
}

void frmHeirView::TraverseTree() {
  const std::string text = ClipboardText();
  Step(p_, [&] { p_.Driver().ClipboardClear(); });
  Step(p_, [&] { p_.Driver().ClipboardSetText(text); });
  Step(p_, [&] {
    p_.Driver().MsgBox("Hierarchy structure has been copied to your clipboard.",
                       ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

namespace routines {

void LoadHierarchy(core::Program& p) {
  frmHeirView& w = p.Form<frmHeirView>();
  // The kind comes from lblMgr, not from an argument, so an option click can rebuild without
  // knowing how the window was opened.
  const bool tasks = vb::Trim(w.lblMgr.Caption()) == "1";
  const Grouping* g = Chosen(w, tasks);
  // One instance serves the whole build, so descriptions are not read again for each row.
  Lookups lookups(p);
  core::Retry(p, kBuild, [&] {
    w.TV1.SetVisible(false);
    // Clearing here and keeping the groups map inside the lambda let a repeated attempt start from
    // nothing.
    w.TV1.Nodes.Clear();
    // Without a grouping there is no query to run; the emptied tree is made visible again.
    if (!g) {
      w.TV1.SetVisible(true);
      return;
    }
    std::unordered_map<std::string, ui::NodePtr> groups;
    jet::Database qtasks = p.OpenData(core::kQTasks);
    jet::Recordset rs =
        qtasks.OpenRecordset(std::string(tasks ? kTaskColumns : kRoutineColumns) + g->sql);
    // Holds the recordset by reference, so this one function reads whichever record MoveNext has
    // reached.
    const Row f = [&rs](const char* c) { return core::FieldText(rs.Value(c)); };
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string group = g->group(p, lookups, f);
      const std::string leaf = g->leaf(p, lookups, f);
      ui::NodePtr& parent = groups[group];
      // A null entry means the group is new. The "X" keeps the key non-empty when the group text
      // is blank.
      if (!parent) parent = w.TV1.Nodes.Add({}, ui::tvwLast, group + "X", group, "PARENT");
      const std::string number = vb::Trim(f(tasks ? "TaskNum" : "RoutNum"));
      // Any non-zero number selects the inactive picture; blank text counts as 0.
      const bool inactive = vb::Val(f(tasks ? "TaskStatus" : "RoutSuspend")) != 0;
      // Task 12 "Grease" gets the key "Grease (12)" and the text "Grease (·T#12)"; MarkedNumber
      // depends on that text form.
      w.TV1.Nodes.Add(parent, ui::tvwChild, leaf + " (" + number + ")",
                      leaf + " (" + kDot + (tasks ? "T#" : "R#") + number + ")",
                      inactive ? "CHILDINACTIVE" : "CHILD");
    }
    // The counts are final only after the last row, so "PUMP" becomes "PUMP (3)" here. The map's
    // arbitrary order does no harm, because only texts change, not positions.
    for (const auto& [text, node] : groups)
      node->SetText(node->Text() + " (" + std::to_string(node->Children()) + ")");
    w.TV1.SetVisible(true);
  });
}

void ShowHierarchy(core::Program& p, const std::string& kind, bool canEdit) {
  frmHeirView& w = p.Form<frmHeirView>();
  const bool tasks = kind == "1";
  // Has to come before LoadHierarchy, which reads the kind from this label.
  w.lblMgr.SetCaption(kind);
  // The Routine Manager shows the wait pointer while the tree is built.
  if (!tasks) Step(p, [&] { p.Driver().SetScreenMousePointer(ui::vbHourglass); });
  LoadHierarchy(p);
  if (!tasks) Step(p, [&] { p.Driver().SetScreenMousePointer(ui::vbDefault); });
  Step(p, [&] { w.SetCaption(tasks ? "Task Hierarchy" : "Routine Hierarchy"); });
  Step(p, [&] { w.Picture1.SetVisible(!tasks); });
  Step(p, [&] { w.Picture4.SetVisible(tasks); });
  // Also governs double-clicks, because cmdEdit_Click checks the button's state.
  Step(p, [&] { w.cmdEdit.SetEnabled(canEdit); });
  // Comes last because a modal Show returns only once the window is closed; the tree, strips and
  // edit state must be ready by then.
  Step(p, [&] { w.Show(ui::vbModal); });
}

}  // namespace routines
