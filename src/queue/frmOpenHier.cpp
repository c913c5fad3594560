// The open-order hierarchy: the tree from one query, its copy as text, the
// jump to an order in the queue, detaching, and the queue analysis' opener.
#include "queue/frmOpenHier.h"

#include <set>
#include <unordered_map>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "jet/database.h"
#include "queue/frmQueue.h"
#include "queue/status.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kBuild{"PV383", "Retrieval Failure",
                               "Could not retrieve data from database."};

using core::Step;

// A grouping: its name, the column it groups by, its image and its order.
// StoredDate reads the stored due dates month first on any workstation,
// and Val reads an empty completion as 0, so neither fails the list.
struct Grouping {
  const char* name;
  const char* column;
  const char* image;
  // Appended straight after the WHERE condition, so it may begin with a further condition, as
  // ITEM's " and ReqApproval = '0'" does, before its "order by".
  const char* order;  // followed by the due-date order unless `whole`
  // True when `order` already sorts by due date and number, as DUE DATE's does; kThenDue is then
  // left off.
  bool whole = false;
};
// Sorts the orders inside a group, latest due date first, then highest number. Nodes are appended
// in record order, so the SQL sort is also the order seen in the tree.
constexpr const char* kThenDue = ", StoredDate(DueOn) desc, WONum DESC";
// ITEM must stay first: Form_Load selects index 0, and BuildOpenHierarchy falls back to entry 0
// and recognizes the item grouping by that entry's address. The image keys must be among T1 to
// T16, which the constructor loads.
constexpr Grouping kGroupings[] = {
    {"ITEM", "RoutItem", "T1", " and ReqApproval = '0' order by RoutItem asc"},
    {"TASK TYPE", "TaskType", "T10", " order by TaskType asc"},
    {"PROJECT", "Project", "T12", " order by Project asc"},
    {"DUE DATE", "DueOn", "T13", " order by StoredDate(DueOn) desc, WONum DESC", true},
    {"CLASS", "Class", "T4", " order by Class asc"},
    {"ASSIGNED TO", "AssignTo", "T11", " order by AssignTo asc"},
    {"CONTRACTOR", "Contractor", "T9", " order by Contractor asc"},
    {"PRIORITY", "Priority", "T8", " order by Priority asc"},
    {"STATUS", "wStat", "T5", " order by wStat asc"},
    {"TASK NUMBER", "TaskNum", "T6", " order by TaskNum asc"},
    {"ROUTINE NUMBER", "RoutNum", "T7", " order by RoutNum asc"},
    {"ITEM TYPE", "RoutType", "T10", " order by RoutType asc"},
    {"COMPLETION %", "PerComp", "T15", " order by Val(PerComp) desc"},
    {"TASK DESCRIPTION", "TaskDesc", "T6", " order by TaskDesc asc"},
    {"REQUESTED BY", "ReqBy", "T11", " order by ReqBy asc"},
    {"ROUTINE CATEGORY 1", "rCat1", "T14", " order by rCat1 asc"},
    {"ROUTINE CATEGORY 2", "rCat2", "T14", " order by rCat2 asc"},
    {"ROUTINE CATEGORY 3", "rCat3", "T14", " order by rCat3 asc"},
    {"ROUTINE CATEGORY 4", "rCat4", "T14", " order by rCat4 asc"},
    {"WORK LIST", "WorkList", "T16", " order by WorkList asc"},
};

// Null when the text matches no entry exactly; the caller then uses the first grouping.
const Grouping* GroupingOf(const std::string& name) {
  for (const Grouping& g : kGroupings) {
    if (name == g.name) return &g;
  }
  return nullptr;
}

// Text that does not parse as a date comes back trimmed but otherwise as stored, so an odd due
// date still shows instead of failing the build.
std::string OpenHierShown(core::Program& p, const std::string& stored) {
  const std::optional<vb::Date> d = vb::ParseDate(vb::Trim(stored), vb::DateOrder::MonthFirst);
  return d ? vb::Format(vb::Variant(*d), p.Flags.DateFmt) : vb::Trim(stored);
}

// Every equipment description by the folded identifier, read once.
std::unordered_map<std::string, std::string> EquipmentDescriptions(core::Program& p) {
  std::unordered_map<std::string, std::string> d;
  // Without an equipment location the map stays empty and the ITEM groups show the bare
  // identifiers.
  if (vb::Trim(p.EquipDLOC).empty()) return d;
  Step(p, [&] {
    jet::Database db = p.OpenFile(p.EquipDLOC, "qEInfo.mdb");
    for (jet::Recordset rs = db.OpenRecordset("Select e_ID, e_Desc from Equip"); !rs.Eof();
         rs.MoveNext()) {
      // The key is trimmed and folded just as the lookup in BuildOpenHierarchy does it; both must
      // change together. emplace keeps the first description when two identifiers fold to the same
      // key.
      d.emplace(vb::FoldCase(vb::Trim(core::FieldText(rs["e_ID"]))),
                vb::Trim(core::FieldText(rs["e_Desc"])));
    }
  });
  return d;
}

// With automatic sizing on, the window takes 80% of the main window's width and 90% of its height:
// 12000 by 9000 gives 9600 by 8100. Its position is kept.
void SizeToMain(core::Program& p, frmOpenHier& f) {
  frmMain& m = p.Form<frmMain>();
  if (p.Get<core::Settings>().AutoSizeForms) {
    Step(p, [&] { f.Move(f.Left(), f.Top(), m.Width() * 8 / 10, m.Height() * 9 / 10); });
  }
  Step(p, [&] { f.TV1.SetFontSize(vb::CDbl(vb::Variant(p.Get<core::Settings>().MemoFontSize))); });
}

}  // namespace

frmOpenHier::frmOpenHier(core::Program& p) : Form(p.Driver(), "frmOpenHier"), p_(p) {
  SetCaption("Open Work Order Hierarchy");
  SetStartUpPosition(ui::vbStartUpOwner);
  Move(0, 0, 9000, 8000);
  const ui::Color white = ui::RGB(255, 255, 255);
  // clang-format off
  // White goes on past the fading picture as the window widens.
  ui::Design(Picture5).Border(0).Back(white).At(0, 0, 30000, 30000);
  ui::Design(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 900, 10000, 15);
  ui::Design(Picture1).In(Picture5).Border(0).Back(white).At(7180, 120, 1600, 720);
  ui::Design(Picture3).In(Picture1).Border(0).Back(white).AutoSize().At(0, 0);
  ui::Design(Label1).In(Picture5).Caption("Group By Category:").Clear().Bold().At(150, 180, 2000, 255);
  ui::Design(Combo1).In(Picture5).Style(2).At(150, 450, 3600, 315);
  ui::Design(Label3).In(Picture5).Caption("Open Work Orders:").Clear().Bold().At(150, 1020, 3000, 255);
  ui::Design(TV1).In(Picture5).At(150, 1290, 8700, 5100);
  ui::Design(cmdExpandAll).In(Picture5).Caption("+").Tip("Expand all nodes.").At(150, 7000, 600, 420);
  ui::Design(cmdCollapseAll).In(Picture5).Caption("-").Tip("Collapse all nodes.").At(810, 7000, 600, 420);
  ui::Design(cmdClip).In(Picture5).Caption("Copy").Tip("Click to copy the hierarchy structure to your clipboard.")
      .At(1470, 7000, 600, 420);
  ui::Design(Command1).In(Picture5).Caption("Detach").Tip("Click to detach hierarchy window.")
      .At(7560, 7000, 600, 420);
  ui::Design(Command2).In(Picture5).Caption("Close").Tip("Close.").At(8220, 7000, 600, 420);
  ui::Design(Label2).In(Picture5).Caption("Non-approved work orders do not appear in the hierarchy.")
      .Clear().At(150, 6510, 5000, 255);
  // clang-format on
  TV1.SetLineStyle(ui::tvwRootLines);
  // Keeps the selected order marked when the focus moves to another window, as it can once the
  // hierarchy is detached.
  TV1.SetHideSelection(false);
  ImageList1.SetImageWidth(16);
  ImageList1.SetImageHeight(16);
  // The keys T1 to T16 are what kGroupings and the order nodes (T2 and T3) name as their images.
  for (int n = 1; n <= 16; ++n) {
    ImageList1.ListImages.Add("T" + std::to_string(n),
                              core::ProgramPicture(p, core::TreePicture(n)));
  }
  TV1.SetImageList(&ImageList1);

  // The handlers are attached after the design above, so none of the moves and settings there can
  // run them.
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Combo1.Click = [this] { Combo1_Click(); };
  TV1.DblClick = [this] { TV1_DblClick(); };
  cmdExpandAll.Click = [this] { cmdExpandAll_Click(); };
  cmdCollapseAll.Click = [this] { cmdCollapseAll_Click(); };
  cmdClip.Click = [this] { cmdClip_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmOpenHier::Form_Load() {
  // A tall drop-down list: 450 pixels with the box.
  Step(p_, [&] { Combo1.SetDropHeight(450 - core::TwipsToPixels(p_, Combo1.Height(), 1)); });
  Step(p_, [&] { Picture3.SetPicture(p_.Form<frmMain>().Picture1.GetPicture()); });
  Step(p_, [&] { Picture5.SetPicture(p_.Form<frmMain>().picFade.GetPicture()); });
  // Must come before the selection below, because that builds the tree and the build reads this
  // flag.
  expandAll_ = false;
  for (const Grouping& g : kGroupings) Step(p_, [&] { Combo1.AddItem(g.name); });
  // Selecting the first entry builds the tree (Combo1_Click).
  Step(p_, [&] { Combo1.SetListIndex(0); });
}

// The offsets reproduce the design at its own size: 9000 by 8000 puts Command2 at 8220, 7000 and
// makes the tree 8700 by 5100. Command2 moves first, since the other buttons take their top from
// it, and the note takes its place from the resized tree.
void frmOpenHier::Form_Resize() {
  const int w = Width(), h = Height();
  Step(p_, [&] { Command2.Move(w - 780, h - 1000); });
  Step(p_, [&] { Command1.Move(Command2.Left() - 660, Command2.Top()); });
  Step(p_, [&] { TV1.SetHeight(h - 2900); });
  Step(p_, [&] { TV1.SetWidth(w - 300); });
  Step(p_, [&] { Shape1.SetWidth(w + 1000); });
  // Each button is 600 wide with a gap of 60, hence steps of 660: 150, 810, 1470.
  int left = cmdExpandAll.Left();
  for (ui::CommandButton* b : {&cmdExpandAll, &cmdCollapseAll, &cmdClip}) {
    Step(p_, [&] { b->Move(left, Command2.Top()); });
    left += 660;
  }
  // The note stands in the gap between the tree and the buttons.
  Step(p_, [&] { Label2.SetTop(TV1.Top() + TV1.Height() + 120); });
  // Twelve twips to the pixel is a 120 DPI display (1440 / 12). There the logo's box is placed by
  // its actual width and set lower; otherwise w - 1820 gives the designed 7180 at a width of 9000.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    Step(p_, [&] { Picture1.Move(w - Picture1.Width() - 200, 360); });
  } else {
    Step(p_, [&] { Picture1.SetLeft(w - 1820); });
  }
}

void frmOpenHier::Combo1_Click() {
  BuildOpenHierarchy();
}

// Runs one sorted query and adds a group node when its value first turns up, then the order
// beneath it. The counts and the expansion follow once the rows are in.
void frmOpenHier::BuildOpenHierarchy() {
  frmMain& m = p_.Form<frmMain>();
  Step(p_, [&] { m.SetMousePointer(ui::vbHourglass); });
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  // Lets the hourglass appear before the query occupies the thread.
  Step(p_, [&] { p_.Driver().DoEvents(); });
  // A null NWOPROJ needs its own test, because in SQL null <> '1' is not true and the row would
  // drop out. The outer parentheses matter too: ITEM appends an "and" condition, which would
  // otherwise bind to the last "or" alone.
  const std::string kind = p_.Get<core::QueueState>().ShowWOs
                               ? "(NWOPROJ <> '1' or NWOPROJ is null or Trim(NWOPROJ) = '')"
                               : "NWOPROJ = '1'";
  const Grouping* grouping = GroupingOf(Combo1.Text());
  if (!grouping) grouping = &kGroupings[0];
  const bool item = grouping == &kGroupings[0];
  // PRIORITY, for example, ends in "order by Priority asc, StoredDate(DueOn) desc, WONum DESC".
  // The alias GroupValue lets the loop read whichever column was chosen under one name.
  const std::string sql = std::string("Select WONum, TaskDesc, PerComp, DueOn, ReqBy, ") +
                          grouping->column + " as GroupValue from OpenWO WHERE " + kind +
                          grouping->order + (grouping->whole ? "" : kThenDue);
  // Read for ITEM alone and outside the retried block, so a further attempt reuses the
  // descriptions.
  const std::unordered_map<std::string, std::string> descriptions =
      item ? EquipmentDescriptions(p_) : std::unordered_map<std::string, std::string>();

  // The block clears the nodes and starts with an empty group set, so a repeated attempt leaves no
  // duplicates from a partial one. The tree is hidden meanwhile to avoid repainting for each node.
  const bool ok = core::RetrySilently(p_, [&] {
    TV1.SetVisible(false);
    TV1.Nodes.Clear();
    // Holds the group texts as shown, not as stored, so stored values that read alike after
    // conversion share one node.
    std::set<std::string> groups;
    jet::Database db = p_.OpenData("QTASKS.MDB");
    for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
      auto f = [&rs](const char* name) { return vb::Trim(core::FieldText(rs[name])); };
      std::string value = f("GroupValue");
      if (item) {
        const auto it = descriptions.find(vb::FoldCase(value));
        // The trim drops the trailing blank when no description is found. "P10" with "Pump"
        // becomes "P10 Pump"; a blank item without a description stays empty and falls under
        // "(NONE)".
        value = vb::Trim(value + " " + (it == descriptions.end() ? std::string() : it->second));
      } else if (grouping->column == std::string("DueOn")) {
        value = OpenHierShown(p_, value);
      } else if (grouping->column == std::string("wStat")) {
        value = queue::StatusGroupName(value);
      } else if (grouping->column == std::string("PerComp")) {
        value += "%";
      }
      if (value.empty()) value = "(NONE)";
      const std::string wo = f("WONum");
      // The order number must stay at the very start: TV1_DblClick cuts it back out of this text.
      const std::string text = wo + "    " + f("TaskDesc") + "    " + " (" + f("PerComp") + "%)" +
                               "    " + "Due: " + OpenHierShown(p_, f("DueOn"));
      // The group must exist before its first order, which finds its parent by the same key, the
      // value plus "X": "HIGH" is filed as "HIGHX".
      if (groups.insert(value).second) {
        TV1.Nodes.Add({}, ui::tvwLast, value + "X", value, grouping->image);
      }
      TV1.Nodes.Add(value + "X", ui::tvwChild, text + " (" + wo + ")", text,
                    f("ReqBy") == "SYSTEM" ? "T2" : "T3");
    }
    // Done after the last row, when the counts are final: "HIGH" with three orders becomes "HIGH
    // (3)". Order nodes have no children, so their text stays as TV1_DblClick expects it.
    for (const ui::NodePtr& n : TV1.Nodes) {
      if (n->Children() > 0) n->SetText(n->Text() + " (" + std::to_string(n->Children()) + ")");
    }
    // Carries the last expand or collapse choice over to the new grouping.
    if (expandAll_) {
      for (const ui::NodePtr& n : TV1.Nodes) n->SetExpanded(true);
    }
    TV1.SetVisible(true);
  });
  // The pointers are reset on success and failure alike, before any message appears.
  Step(p_, [&] { m.SetMousePointer(ui::vbDefault); });
  Step(p_, [&] { SetMousePointer(ui::vbDefault); });
  if (!ok) core::ReportFailure(p_, kBuild);
}

void frmOpenHier::ExpandAll(bool expand) {
  Step(p_, [&] { TV1.SetVisible(false); });
  // Remembered for later builds, and set before DoEvents so that a rebuild triggered there already
  // follows it. Opening a single node by hand does not change it.
  expandAll_ = expand;
  Step(p_, [&] { p_.Driver().DoEvents(); });
  for (const ui::NodePtr& n : TV1.Nodes) Step(p_, [&] { n->SetExpanded(expand); });
  Step(p_, [&] { TV1.SetVisible(true); });
}

void frmOpenHier::cmdExpandAll_Click() {
  ExpandAll(true);
}

void frmOpenHier::cmdCollapseAll_Click() {
  ExpandAll(false);
}

// Starts with the grouping's name, then walks the root nodes. A collapsed group gives just its own
// line, so the copy matches what is open in the tree.
std::string frmOpenHier::CopyHierarchyText() {
  std::string text = Combo1.Text();
  for (ui::NodePtr n = TV1.FirstRoot(); n; n = n->Next()) {
    text += "\r\n[]-- " + n->Text() + "\r\n";
    if (n->Children() > 0 && n->Expanded()) AppendChildNodesText(n, text);
  }
  return text;
}

// indent_ must be empty on entry. In the two-level tree each child is a leaf, so the indent grows
// to six spaces for its line and shrinks back to none, ready for the next one.
void frmOpenHier::AppendChildNodesText(const ui::NodePtr& node, std::string& text) {
  const std::string step(6, ' ');
  for (ui::NodePtr c = node->Child(); c; c = c->Next()) {
    indent_ += step;
    const bool leaf = c->Children() == 0;
    text += indent_ + (leaf ? "|-- " : "\r\n[]-- ") + c->Text() + "\r\n";
    if (leaf) {
      indent_.resize(indent_.size() - step.size());
    } else {
      AppendChildNodesText(c, text);
    }
  }
  indent_.clear();
}

void frmOpenHier::cmdClip_Click() {
  Step(p_, [&] { SetMousePointer(ui::vbHourglass); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  // Built before the clipboard is cleared, so the old contents remain until the new text is ready.
  const std::string text = CopyHierarchyText();
  Step(p_, [&] { p_.Driver().ClipboardClear(); });
  Step(p_, [&] { p_.Driver().ClipboardSetText(text); });
  Step(p_, [&] { SetMousePointer(ui::vbDefault); });
  Step(p_, [&] {
    p_.Driver().MsgBox("Hierarchy structure has been copied to your clipboard.",
                       ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

void frmOpenHier::TV1_DblClick() {
  const ui::NodePtr node = TV1.SelectedItem();
  // Group nodes have children and are passed over; an order node has none.
  if (!node || node->Children() > 0) return;
  const std::string text = node->Text();
  // A hyphen as seventh character marks a number of eight characters, otherwise it has six:
  // "123456-1    Oil pump" gives "123456-1", "123456    Oil pump" gives "123456". The size test
  // comes first so that text[6] exists.
  const std::string number =
      text.size() >= 7 && text[6] == '-' ? text.substr(0, 8) : text.substr(0, 6);
  frmMain& m = p_.Form<frmMain>();
  ui::FlexGrid& g = m.MF1;
  Step(p_, [&] { g.SetVisible(false); });
  // The underline belongs to the current cell, so it is removed here before the search moves to
  // another row.
  Step(p_, [&] { g.SetCellFontUnderline(false); });
  Step(p_, [&] { m.Picture6.SetVisible(false); });
  Step(p_, [&] { m.VScroll1.SetVisible(false); });
  Step(p_, [&] { m.Command13.SetPicture(m.picNoAttach.GetPicture()); });
  Step(p_, [&] { g.SetCol(0); });
  Step(p_, [&] { g.SetColSel(3); });
  bool found = false;
  // Row 0 is the heading. Each row is made current because clearing an old underline acts on the
  // current cell; on a match the loop stops with that row current, which the lines below rely on.
  for (long r = 1; r < g.Rows(); ++r) {
    Step(p_, [&] { g.SetRow(r); });
    if (g.TextMatrix(r, 0) == number) {
      found = true;
      break;
    }
    Step(p_, [&] { g.SetCellFontUnderline(false); });
  }
  if (found) {
    Step(p_, [&] { g.SetCellFontUnderline(true); });
    Step(p_, [&] { g.SetTopRow(g.Row()); });
    Step(p_, [&] { g.SetVisible(true); });
    // Called explicitly, since row changes leave the detail pane alone while this window shows.
    core::ShowSelectedWO(p_);
    return;
  }
  Step(p_, [&] {
    p_.Driver().MsgBox(
        "Cannot display the work order because it does not appear within your work order "
        "queue.\r\n\r\nThis may be due to the work order being unapproved or cannot be displayed "
        "because of your current display filter settings.",
        ui::vbOKOnly | ui::vbInformation, "Work Order View");
  });
  Step(p_, [&] { g.SetVisible(true); });
  // Without a match the search has ended on the last row, and the pane is filled from the row now
  // current.
  core::ShowSelectedWO(p_);
}

void frmOpenHier::Command1_Click() {
  // Taken before the unload so that nothing after it reads a member of this window.
  core::Program& p = p_;
  // The window unloads and loads afresh (grouping ITEM), modeless now.
  Step(p, [&] { ui::Unload(*this); });
  frmMain& m = p.Form<frmMain>();
  Step(p, [&] { m.SetMousePointer(ui::vbHourglass); });
  Step(p, [&] { p.Driver().DoEvents(); });
  frmOpenHier& f = p.Form<frmOpenHier>();
  // The window is already detached, so its button is switched off.
  Step(p, [&] { f.Command1.SetEnabled(false); });
  Step(p, [&] { f.Picture3.SetPicture(m.Picture1.GetPicture()); });
  SizeToMain(p, f);
  Step(p, [&] { f.Show(ui::vbModeless, m); });
  Step(p, [&] { core::SetTopmost(f, true); });
  Step(p, [&] { m.SetMousePointer(ui::vbDefault); });
}

void frmOpenHier::Command2_Click() {
  Step(p_, [&] { ui::Unload(*this); });
}

namespace queue {

void ShowOpenHierarchy(core::Program& p) {
  frmMain& m = p.Form<frmMain>();
  frmOpenHier& f = p.Form<frmOpenHier>();
  // Sized before Show, because a modal Show returns only after the window has closed.
  SizeToMain(p, f);
  Step(p, [&] { f.Show(ui::vbModal, m); });
}

void ShowQueueAnalysis(core::Program& p) {
  // The analysis computes its figures while loading, from the rows the queue lists at that moment.
  Step(p, [&] { p.Form<frmQueue>().Show(ui::vbModal, p.Form<frmMain>()); });
}

}  // namespace queue
