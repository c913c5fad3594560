// The hierarchy picker: the equipment tree built breadth first from one
// read of the equipment table, the flat inventory list, the task tree, and
// the pick.
#include "routines/frmGenericHier.h"

#include <deque>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/shading.h"
#include "jet/database.h"
#include "routines/frmAddRoutine.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Fills a modal tree window and hands the double-clicked node back to whoever opened it.
// ShowPicker puts the tree kind into Label1 and the target into Label2, then shows the form;
// activation runs BuildPickerTree, which picks a builder by kind. TV1_DblClick either writes the
// text into the routine window or leaves it in the program-held HierarchyPick, then unloads the
// form, and ShowPicker returns what was left there. Both captions must therefore be set before
// Show, and the pick may only be read after it.
constexpr core::Failure kEquipRead{"PV284", "Retrieval Error",
                                   "Could not retrieve data from database."};
constexpr core::Failure kTasks{"PV288", "Retrieval Error",
                               "Could not retrieve data from database."};
// The double-click handler strips this same wording from the picked text, so the two must change
// together. The leading space is not part of what it replaces; its Trim removes that.
constexpr const char* kMark = " \xC2\xB7 Non-working asset";

// The pick for the work request, kept past the picker's unload.
struct HierarchyPick {
  // Filled for target "2" alone; stays empty when the window is closed without a pick.
  std::string text;
};

using core::Step;

struct EquipRow {
  std::string id, desc, status;  // trimmed
};

// Id "p1" with description "Pump" gives "P1 : PUMP". The result serves as tree key and as the
// start of the node text, so two rows with equal id and description collide in the tree.
std::string KeyOf(const EquipRow& r) {
  return vb::UCase(vb::Trim(r.id + " : " + r.desc));
}

// An item of a top-level item's tree that cannot be added: the parent's
// key, for the report.
struct RecursiveCycle {
  std::string parent;
};

void ReportCycle(core::Program& p, const std::string& parent) {
  core::WriteHostLog(p, "ERROR: PV285 : " + parent + " creating recursive hierarchy.");
  Step(p, [&] {
    p.Driver().MsgBox("Item " + parent +
                          " is creating a recursive hierarchy.\r\nHierarchy cannot be completed "
                          "since this creates a duplicate key.\r\nPlease fix the parent<>child "
                          "relationships.",
                      ui::vbOKOnly | ui::vbCritical, "PV285 : Recursive Cycle");
  });
}

}  // namespace

frmGenericHier::frmGenericHier(core::Program& p) : Form(p.Driver(), "frmGenericHier"), p_(p) {
  SetCaption("Hierarchy View");
  SetStartUpPosition(ui::vbStartUpOwner);
  Move(0, 0, 8000, 7600);
  // clang-format off
  // White goes on past the fading picture as the window widens.
  ui::Design(Picture5).Border(0).Back(ui::kWhite).At(0, 0, 30000, 30000);
  ui::Design(Shape1).Line(ui::RGB(190, 200, 212)).At(-100, 900, 9400, 15);
  ui::Design(Picture3).In(Picture5).Border(0).At(6180, 120, 1600, 720);
  ui::Design(Picture2).In(Picture3).Border(0).AutoSize().At(0, 0);
  ui::Design(Label1).Hidden();
  ui::Design(Label2).Hidden();
  ui::Design(Label7).In(Picture5).Caption("Hierarchy:").Clear().Bold().At(150, 1020, 5000, 255);
  ui::Design(TV1).In(Picture5).Tip("Hierarchy.").At(150, 1290, 7560, 5000);
  ui::Design(Picture4).In(Picture5).Border(1).At(2000, 3300, 3800, 600).Hidden();
  ui::Design(Label3).In(Picture4).Caption("Processing... please wait.").Clear().Bold()
      .At(120, 150, 3500, 255).Hidden();
  ui::Design(cmdExpandAll).In(Picture5).Caption("+").Tip("Expand all nodes.").At(150, 6500, 600, 420);
  ui::Design(cmdCollapseAll).In(Picture5).Caption("-").Tip("Collapse all nodes.").At(810, 6500, 600, 420);
  ui::Design(cmdExit).In(Picture5).Caption("Close").Tip("Close the hierarchy view.")
      .At(7175, 6500, 600, 420);
  // clang-format on
  TV1.SetLineStyle(ui::tvwRootLines);
  TV1.SetHideSelection(false);
  ImageList1.SetImageWidth(16);
  ImageList1.SetImageHeight(16);
  // The builders name pictures by these keys, so a renamed key has to be changed in their
  // Nodes.Add calls too.
  ImageList1.ListImages.Add("PARENT", core::ProgramPicture(p, core::TreePicture(6)));
  ImageList1.ListImages.Add("CHILD", core::ProgramPicture(p, core::TreePicture(7)));
  ImageList1.ListImages.Add("ITEM", core::ProgramPicture(p, core::TreePicture(1)));
  TV1.SetImageList(&ImageList1);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  // Building on activation means the captions set by ShowPicker are already in place. Since it can
  // run again, each builder clears the tree first.
  Activate = [this] { BuildPickerTree(); };
  TV1.DblClick = [this] { TV1_DblClick(); };
  cmdExpandAll.Click = [this] { ExpandAll(true); };
  cmdCollapseAll.Click = [this] { ExpandAll(false); };
  cmdExit.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

void frmGenericHier::Form_Load() {
  Step(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
}

// The offsets reproduce the constructor's layout at its 8000 by 7600 size: the tree gets 8000 -
// 440 = 7560 by 7600 - 2600 = 5000, and the buttons' top is 7600 - 1100 = 6500. Change both places
// together.
void frmGenericHier::Form_Resize() {
  const int w = Width(), h = Height();
  // Widened before the picture is made, because the shading below is given Picture5's width.
  Step(p_, [&] { Picture5.SetWidth(w + 400); });
  // The fading picture over the whole of a window larger than it.
  Step(p_, [&] {
    Picture5.SetPicture(
        core::ShadeOver(core::FadePicture(p_), Picture5, Picture5.Width(), h, ui::kWhite));
  });
  Step(p_, [&] { Shape1.SetWidth(w + 1400); });
  for (ui::CommandButton* b : {&cmdExpandAll, &cmdCollapseAll})
    Step(p_, [&] { b->SetTop(h - 1100); });
  Step(p_, [&] { cmdExit.Move(w - 825, h - 1100); });
  Step(p_, [&] { TV1.Move(TV1.Left(), TV1.Top(), w - 440, h - 2600); });
  // 12 twips per pixel is 120 dpi (1440 / 12). There the logo is placed by its actual width and
  // lower down; otherwise it keeps its designed distance from the right edge, 8000 - 1820 = 6180.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    Step(p_, [&] { Picture3.Move(w - Picture3.Width() - 200, 360); });
  } else {
    Step(p_, [&] { Picture3.SetLeft(w - 1820); });
  }
  Step(p_, [&] { core::ShowLogoIn(p_, Picture2); });
}

void frmGenericHier::BuildPickerTree() {
  Step(p_, [&] { Label3.SetVisible(true); });
  Step(p_, [&] { Picture4.SetVisible(true); });
  // Lets the notice paint before the build occupies the thread.
  Step(p_, [&] { p_.Driver().DoEvents(); });
  // A kind other than these three builds nothing and leaves the heading as it was.
  const std::string kind = Label1.Caption();
  if (kind == "1") {
    Step(p_, [&] { Label7.SetCaption("Equipment Hierarchy (By Parent Item):"); });
    LoadEquipHierarchy();
  } else if (kind == "2") {
    Step(p_, [&] { Label7.SetCaption("Item Hierarchy (By Parent Item):"); });
    Type2();
  } else if (kind == "3") {
    Step(p_, [&] { Label7.SetCaption("Task Hierarchy (By Task Type):"); });
    Type3();
  }
  Step(p_, [&] { Label3.SetVisible(false); });
  Step(p_, [&] { Picture4.SetVisible(false); });
}

// Every top-level item with the items below it, breadth first, level by
// level, children in e_ID order. The table is read once; an item that
// cannot be added (its key is already in the tree) ends its top-level
// item's tree with PV285, and the next top-level item is built. Each item
// carries the non-working mark by its own status.
void frmGenericHier::LoadEquipHierarchy() {
  // Cleared before the read, so a failed read leaves an empty tree rather than the previous one.
  Step(p_, [&] { TV1.Nodes.Clear(); });
  std::vector<EquipRow> tops;
  // Keys are trimmed and case-folded, so each lookup has to fold the id in the same way.
  std::unordered_map<std::string, std::vector<EquipRow>> children;  // by folded parent id
  std::unordered_set<std::string> nonWorking;
  const bool read = core::Retry(p_, kEquipRead, [&] {
    // A repeated attempt must not add its rows to those of an attempt that broke off.
    tops.clear();
    children.clear();
    nonWorking.clear();
    jet::Database db = p_.OpenFile(p_.EquipDLOC, core::kEquipDb);
    for (jet::Recordset rs = db.OpenRecordset("Select Op_Status from OpStatus where OpState = '0'");
         !rs.Eof(); rs.MoveNext())
      nonWorking.insert(vb::Trim(core::FieldText(rs.Value("Op_Status"))));
    for (jet::Recordset rs =
             db.OpenRecordset("Select e_ID, e_Desc, ParentItem, e_Status from Equip order by e_ID asc");
         !rs.Eof(); rs.MoveNext()) {
      auto f = [&](const char* c) { return core::FieldText(rs.Value(c)); };
      EquipRow r{vb::Trim(f("e_ID")), vb::Trim(f("e_Desc")), vb::Trim(f("e_Status"))};
      const std::string parent = f("ParentItem");
      // An empty but non-null ParentItem makes a top-level item. A null one that reads as empty
      // text matches neither branch, so that row is not shown.
      if (parent.empty() && !rs.Value("ParentItem").isNull()) {
        tops.push_back(std::move(r));
      } else if (!parent.empty()) {
        children[vb::FoldCase(vb::Trim(parent))].push_back(std::move(r));
      }
    }
  });
  if (!read) return;

  auto text = [&](const EquipRow& r) {
    return KeyOf(r) + (!r.status.empty() && nonWorking.count(r.status) ? kMark : "");
  };
  // The picture depends on whether some row names this item as its parent, which is known before
  // any child node is added.
  auto image = [&](const EquipRow& r) {
    return children.count(vb::FoldCase(r.id)) ? "PARENT" : "CHILD";
  };
  for (const EquipRow& top : tops) {
    // Stays empty until an item with children is reached. The catch uses it to tell a failed
    // child, reported as a cycle under its parent, from a top-level item that could not be added.
    std::string parentKey;
    try {
      ui::NodePtr topNode = TV1.Nodes.Add({}, ui::tvwLast, KeyOf(top), text(top), image(top));
      // The queue holds pointers into tops and children, so neither container may be changed while
      // the tree is built. Taking from the front and adding at the back gives the level order: A
      // with children B and C, and D under B, is added as A, B, C, D.
      std::deque<std::pair<const EquipRow*, ui::NodePtr>> level{{&top, topNode}};
      while (!level.empty()) {
        // Copied rather than bound by reference, since the next line destroys the queue's front
        // element.
        auto [row, node] = level.front();
        level.pop_front();
        const auto it = children.find(vb::FoldCase(row->id));
        if (it == children.end()) continue;
        parentKey = node->Key();
        for (const EquipRow& child : it->second) {
          ui::NodePtr c = TV1.Nodes.Add(node, ui::tvwChild, KeyOf(child), text(child), image(child));
          level.emplace_back(&child, c);
        }
      }
    } catch (...) {
      // Nodes added before the failure stay in the tree, and the loop goes on with the next
      // top-level item.
      p_.RecordError();
      if (!parentKey.empty()) {
        ReportCycle(p_, parentKey);
      } else {
        core::ReportFailure(p_, kEquipRead);
      }
    }
  }
}

void frmGenericHier::Type2() {
  Step(p_, [&] { TV1.Nodes.Clear(); });
  Step(p_, [&] {
    jet::Database db = p_.OpenFile(p_.InvDLOC, core::kInvDb);
    for (jet::Recordset rs = db.OpenRecordset("Select Item, Desc from qItems order by Item asc");
         !rs.Eof(); rs.MoveNext()) {
      // Key and text are the same string, and the nodes are all roots, so the list has no levels.
      const std::string key = vb::UCase(vb::Trim(core::FieldText(rs.Value("Item")) + " : " +
                                                 core::FieldText(rs.Value("Desc"))));
      Step(p_, [&] { TV1.Nodes.Add({}, ui::tvwLast, key, key, "ITEM"); });
    }
  });
}

void frmGenericHier::Type3() {
  core::Retry(p_, kTasks, [&] {
    TV1.SetVisible(false);
    TV1.Nodes.Clear();
    // Local to the attempt, like the clearing above, so that a rerun never hangs tasks on nodes
    // already cleared.
    std::unordered_map<std::string, ui::NodePtr> types;
    jet::Database db = p_.OpenData(core::kQTasks);
    for (jet::Recordset rs =
             db.OpenRecordset("Select * from Qtasks order by TaskType, TaskDesc, taskNum asc");
         !rs.Eof(); rs.MoveNext()) {
      auto f = [&](const char* c) { return core::FieldText(rs.Value(c)); };
      const std::string type = vb::Trim(f("TaskType"));
      // A new type yields a null entry, and assigning through the reference stores the node for
      // later rows. The query's order puts the types in sequence.
      ui::NodePtr& parent = types[type];
      // The suffix gives even a blank type a non-empty key, "X".
      if (!parent) parent = TV1.Nodes.Add({}, ui::tvwLast, type + "X", type, "PARENT");
      const std::string desc = vb::Trim(f("TaskDesc"));
      // Task 7 "Grease" gets the key "Grease (7)" but shows "7 : Grease"; the shown text is what a
      // pick delivers.
      TV1.Nodes.Add(parent, ui::tvwChild, desc + " (" + f("TaskNum") + ")",
                    f("TaskNum") + " : " + desc, "CHILD");
    }
    TV1.SetVisible(true);
  });
}

void frmGenericHier::ExpandAll(bool expand) {
  Step(p_, [&] { TV1.SetVisible(false); });
  Step(p_, [&] { p_.Driver().DoEvents(); });
  for (const ui::NodePtr& n : TV1.Nodes) Step(p_, [&] { n->SetExpanded(expand); });
  Step(p_, [&] { TV1.SetVisible(true); });
}

void frmGenericHier::TV1_DblClick() {
  const ui::NodePtr node = TV1.SelectedItem();
  if (!node || vb::Trim(node->Text()).empty()) return;
  const std::string target = Label2.Caption();
  // Task type nodes only group tasks, so double-clicking one is no pick and the window stays open.
  if (target == "3" && node->Children() > 0) return;
  const std::string text = vb::Trim(vb::Replace(node->Text(), "\xC2\xB7 Non-working asset", ""));
  core::Program& p = p_;
  if (target == "3") {
    Step(p, [&] { p.Form<frmAddRoutine>().Combo3.SetText(text); });
  } else if (target == "1") {
    Step(p, [&] { p.Form<frmAddRoutine>().Combo2.SetText(text); });
  } else if (target == "2") {
    // The form is about to be unloaded, so the text goes to the program's store, where ShowPicker
    // collects it.
    p.Get<HierarchyPick>().text = text;
  }
  Step(p, [&] { ui::Unload(*this); });
}

namespace routines {

std::string ShowPicker(core::Program& p, const std::string& kind, const std::string& target) {
  // Drops an earlier pick, so that closing without choosing returns an empty string.
  p.Get<HierarchyPick>().text.clear();
  frmGenericHier& f = p.Form<frmGenericHier>();
  f.Label1.SetCaption(kind);
  f.Label2.SetCaption(target);
  Step(p, [&] { f.Show(ui::vbModal); });
  // Takes the pick and empties the store in one step. For targets "1" and "3" the result is empty,
  // as the double-click has already written the field.
  return std::exchange(p.Get<HierarchyPick>().text, std::string());
}

}  // namespace routines
