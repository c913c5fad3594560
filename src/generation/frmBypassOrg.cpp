// The occurrence bypass viewer.
#include "generation/frmBypassOrg.h"

#include <set>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pictures.h"
#include "core/program.h"
#include "jet/database.h"
#include "routines/routine_openers.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using core::Step;

// The routine number of a routine node: the text between "Routine #" and
// " - " (numbers may be longer than six characters).
std::string RoutineOfNode(const std::string& text) {
  // "Routine #" is nine characters, so the text must be known to begin with it before this call; a
  // text shorter than that makes substr throw. TV1_DblClick checks it on the same trimmed text.
  // "Routine #1234 - Bypass: [3]" leaves "1234 - Bypass: [3]" here and "1234" in the end.
  const std::string rest = vb::Trim(text).substr(9);
  const size_t end = rest.find(" - ");
  return vb::Trim(end == std::string::npos ? rest : rest.substr(0, end));
}

}  // namespace

// clang-format off
frmBypassOrg::frmBypassOrg(core::Program& p) : Form(p.Driver(), "frmBypassOrg"), p_(p) {
  SetCaption("Occurrence Bypass Viewer");
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 9000, 7500);
  d(Picture5).Border(0).At(0, 0, 30000, 30000);
  d(Picture2).In(Picture5).Border(0).At(6840, 60, 1920, 780);
  d(Label1).In(Picture5).Caption("OCCURRENCE BYPASS VIEWER").Clear().Bold().Size(10)
      .At(240, 330, 5000, 285);
  d(TV1).In(Picture5).At(150, 960, 8550, 5400);
  d(cmdExpandAll).In(Picture5).Caption("+").Tip("Expand all nodes.").At(150, 6480, 600, 420);
  d(cmdCollapseAll).In(Picture5).Caption("-").Tip("Collapse all nodes.").At(810, 6480, 600, 420);
  d(Command2).In(Picture5).Caption("Close").Tip("Close.").At(8100, 6480, 600, 420);
  // A hidden label carries the mode. It starts at "0", view only, until ShowBypassViewer writes
  // the manager's choice into it.
  d(lblMode).In(Picture5).Hidden().Caption("0").At(0, 0, 300, 255);
  // clang-format on
  TV1.SetLineStyle(ui::tvwRootLines);
  TV1.SetHideSelection(false);
  ImageList1.SetImageWidth(16);
  ImageList1.SetImageHeight(16);
  // LoadTree names these pictures by the keys "PARENT" and "CHILD", so a key changed here must
  // change there too.
  ImageList1.ListImages.Add("PARENT", core::ProgramPicture(p, core::TreePicture(6)));
  ImageList1.ListImages.Add("CHILD", core::ProgramPicture(p, core::TreePicture(7)));
  TV1.SetImageList(&ImageList1);
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  TV1.DblClick = [this] { TV1_DblClick(); };
  cmdExpandAll.Click = [this] { cmdExpandAll_Click(); };
  cmdCollapseAll.Click = [this] { cmdCollapseAll_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

void frmBypassOrg::Form_Load() {
  LoadTree();
}

// One pass over the joined rows builds both levels, with one row for each routine of a bypassed
// task. The inner join drops a rule whose task has no routine; the left join keeps a task that
// qTasks doesn't hold.
void frmBypassOrg::LoadTree() {
  Step(p_, [&] { TV1.SetVisible(false); });
  Step(p_, [&] { TV1.Nodes.Clear(); });
  Step(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "SELECT b.Tasknum, b.BypCount, b.AssocTask, r.RoutNum, r.RoutItem, r.LastCount, "
        "q.TaskDesc from (BypassOC b inner join rTasks r on r.TaskNum = b.Tasknum) left join "
        "qTasks q on q.TaskNum = b.Tasknum");
    std::set<std::string> tasks;
    for (; !rs.Eof(); rs.MoveNext()) {
      auto f = [&](int i) { return vb::Trim(core::FieldText(rs.Value(i))); };
      const std::string task = f(0);
      // The case is folded, so task numbers that differ in case alone share one parent. Task 12
      // gets the key "T12".
      const std::string key = "T" + vb::FoldCase(task);
      Step(p_, [&] {
        // This return leaves the step, not the loop, so the routine below is still added. Two rows
        // for task 12 give one parent and two children.
        if (!tasks.insert(key).second) return;
        TV1.Nodes.Add({}, ui::tvwLast, key,
                      "Task #" + task + " - " + f(6) + " - Associated Task: #" + f(2), "PARENT");
      });
      Step(p_, [&] {
        const long count = static_cast<long>(vb::Val(f(5)));
        // The parent's key must already be in the tree. TV1_DblClick and RoutineOfNode read this
        // text back, so it has to begin with "Routine #" and have " - " right after the number.
        TV1.Nodes.Add(key, ui::tvwChild, {},
                      "Routine #" + f(3) + " - Bypass: [" + f(1) + "] - Last Count: [" +
                          std::to_string(count) + "] - " + f(4),
                      "CHILD");
      });
    }
  });
  Step(p_, [&] { TV1.SetVisible(true); });
}

void frmBypassOrg::Form_Resize() {
  const int w = ScaleWidth(), h = ScaleHeight();
  // The close button is placed first because the steps below take their positions from its new
  // top. With h at 7000 it goes to 6100, and a tree with its top at 960 becomes 6100 - 120 - 960 =
  // 5020 high.
  Step(p_, [&] { Command2.Move(w - 900, h - 900); });
  Step(p_, [&] { cmdExpandAll.SetTop(Command2.Top()); });
  Step(p_, [&] { cmdCollapseAll.SetTop(Command2.Top()); });
  Step(p_, [&] { Picture2.SetLeft(w - 240 - Picture2.Width()); });
  Step(p_, [&] { TV1.SetWidth(w - 300); });
  Step(p_, [&] { TV1.SetHeight(Command2.Top() - 120 - TV1.Top()); });
}

void frmBypassOrg::TV1_DblClick() {
  ui::NodePtr node;
  Step(p_, [&] { node = TV1.SelectedItem(); });
  if (!node) return;
  const std::string text = node->Text();
  // Task nodes end here; the text alone tells the two levels apart.
  if (vb::UCase(vb::Trim(text)).rfind("ROUTINE #", 0) != 0) return;
  ui::Driver& d = p_.Driver();
  Step(p_, [&] { d.SetScreenMousePointer(ui::vbHourglass); });
  if (!routines::LinksOffForUser(p_)) {
    const bool editable = vb::Trim(lblMode.Caption()) == "1";
    const std::string routNum = RoutineOfNode(text);
    Step(p_, [&] {
      // The pointer returns before the modal window shows.
      d.SetScreenMousePointer(ui::vbDefault);
      routines::OpenRoutineFromBypassViewer(p_, routNum, editable);
    });
  }
  // This also restores the pointer when links are off for the user and nothing was opened.
  Step(p_, [&] { d.SetScreenMousePointer(ui::vbDefault); });
}

void frmBypassOrg::ExpandAll(bool expand) {
  Step(p_, [&] { TV1.SetVisible(false); });
  for (const ui::NodePtr& n : TV1.Nodes) Step(p_, [&] { n->SetExpanded(expand); });
  Step(p_, [&] { TV1.SetVisible(true); });
}

void frmBypassOrg::cmdExpandAll_Click() {
  ExpandAll(true);
}

void frmBypassOrg::cmdCollapseAll_Click() {
  ExpandAll(false);
}

void frmBypassOrg::Command2_Click() {
  Step(p_, [&] { ui::Unload(*this); });
}

namespace generation {

void ShowBypassViewer(core::Program& p, const routines::BypassViewerOpening& opening) {
  frmBypassOrg& f = p.Form<frmBypassOrg>();
  Step(p, [&] { f.lblMode.SetCaption(opening.editAllowed ? "1" : "0"); });
  // Both sizes must be positive, or the form keeps the size it has.
  if (opening.width > 0 && opening.height > 0) {
    Step(p, [&] { f.Move(f.Left(), f.Top(), opening.width, opening.height); });
  }
  Step(p, [&] { f.Picture2.SetPicture(opening.picture2); });
  Step(p, [&] { f.Picture5.SetPicture(opening.picture5); });
  // The modal show comes last because it holds this function until the window closes; mode, size
  // and pictures must be set by then.
  Step(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace generation
