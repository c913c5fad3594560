// The meter hierarchy: one read of the routines, one grouped read of the
// last closings, the tree and its copy.
#include "routines/frmMeterHier.h"

#include <map>
#include <unordered_map>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "jet/database.h"
#include "routines/item_texts.h"
#include "routines/meter_date.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

// Builds a two-level tree with a parent node for each run of rows sharing a meter type and a child
// for each task row under it. Loading puts the last closing dates into a map, then walks the task
// rows in meter order and joins the two in memory through PairKey. Copying walks the same nodes,
// so its text follows what is expanded at that moment. GetLastClosing answers the same question
// for a single routine and task with a query of its own, sharing the date text and the fallback
// with the tree.
constexpr core::Failure kLoad{"PV283", "Retrieval Failure",
                              "Could not retrieve data from database."};
constexpr const char* kNoHistory = "NO HISTORY";

using core::Step;

// Both sides of the join build their key here, so numbers that differ only in case or outer blanks
// still meet. The separator keeps routine "1" with task "23" apart from routine "12" with task
// "3".
std::string PairKey(const std::string& routNum, const std::string& taskNum) {
  return vb::FoldCase(vb::Trim(routNum)) + '\x1f' + vb::FoldCase(vb::Trim(taskNum));
}

// A null or empty maximum means that no closing was found. CDate can fail on a value that is not a
// date, so both callers run this inside a Guard with the fallback text already set.
std::string Shown(core::Program& p, const vb::Variant& md) {
  if (md.isNull() || md.isEmpty()) return kNoHistory;
  const vb::Variant date(vb::CDate(md));
  return vb::Trim(vb::Format(date, p.Flags.DateFmt));
}

// The last closings of every routine and task, from one grouped read of
// the closed orders; an empty map when the history cannot be read.
std::unordered_map<std::string, std::string> LastClosings(core::Program& p) {
  std::unordered_map<std::string, std::string> out;
  core::Guard(p, [&] {
    jet::Database qwoc = p.OpenData(core::kQWoc);
    // One row comes back for each routine and task, which spares the tree a query for each of its
    // lines.
    jet::Recordset rs = qwoc.OpenRecordset(
        "Select RoutNum, TaskNum, max(StoredDate(CloseDate)) as MD from WOC where CloseType = "
        "'0' group by RoutNum, TaskNum");
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string shown = kNoHistory;
      // The inner guard confines an unreadable date to its own pair: shown keeps the fallback and
      // the loop goes on.
      core::Guard(p, [&] { shown = Shown(p, rs.Value("MD")); });
      out.emplace(PairKey(core::FieldText(rs.Value("RoutNum")), core::FieldText(rs.Value("TaskNum"))),
                  shown);
    }
  });
  return out;
}

}  // namespace

frmMeterHier::frmMeterHier(core::Program& p) : Form(p.Driver(), "frmMeterHier"), p_(p) {
  SetCaption("Meter Hierarchy");
  SetStartUpPosition(ui::vbStartUpOwner);
  Move(0, 0, 9000, 7500);
  // clang-format off
  // White goes on past the fading picture as the window widens.
  ui::Design(Picture5).Border(0).Back(ui::kWhite).At(0, 0, 30000, 30000);
  ui::Design(Picture3).In(Picture5).Border(0).AutoSize().At(7180, 120);
  ui::Design(Label1).In(Picture5).Caption("Meter Hierarchy:").Clear().Bold().At(150, 1020, 3000, 255);
  ui::Design(TV1).In(Picture5).Tip("Hierarchy.").At(150, 1290, 8660, 4900);
  ui::Design(cmdExpandAll).In(Picture5).Caption("+").Tip("Expand all nodes.").At(150, 6500, 600, 420);
  ui::Design(cmdCollapseAll).In(Picture5).Caption("-").Tip("Collapse all nodes.").At(810, 6500, 600, 420);
  ui::Design(cmdClip).In(Picture5).Caption("Copy")
      .Tip("Click to copy the hierarchy structure to your clipboard.").At(1470, 6500, 600, 420);
  ui::Design(cmdExit).In(Picture5).Caption("Close").Tip("Close the hierarchy view.")
      .At(8175, 6500, 600, 420);
  // clang-format on
  TV1.SetLineStyle(ui::tvwRootLines);
  // Keeps the selected node marked while the focus is on one of the buttons.
  TV1.SetHideSelection(false);
  ImageList1.SetImageWidth(16);
  ImageList1.SetImageHeight(16);
  // LoadMeterHierarchy names these two keys when it adds nodes, so they must change together.
  ImageList1.ListImages.Add("PARENT", core::ProgramPicture(p, core::TreePicture(6)));
  ImageList1.ListImages.Add("CHILD", core::ProgramPicture(p, core::TreePicture(7)));
  TV1.SetImageList(&ImageList1);

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  cmdExpandAll.Click = [this] { ExpandAll(true); };
  cmdCollapseAll.Click = [this] { ExpandAll(false); };
  cmdClip.Click = [this] { cmdClip_Click(); };
  cmdExit.Click = [this] { Step(p_, [&] { ui::Unload(*this); }); };
}

void frmMeterHier::Form_Load() {
  Step(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  LoadMeterHierarchy();
}

void frmMeterHier::Form_Resize() {
  const int w = Width(), h = Height();
  // The offsets reproduce the designed layout at the designed size: 9000 by 7500 gives a tree of
  // 8660 by 4900, buttons at 6500 and Close at 8175.
  Step(p_, [&] { TV1.Move(TV1.Left(), TV1.Top(), w - 340, h - 2600); });
  Step(p_, [&] { cmdExit.Move(w - 825, h - 1000); });
  for (ui::CommandButton* b : {&cmdExpandAll, &cmdCollapseAll, &cmdClip})
    Step(p_, [&] { b->SetTop(h - 1000); });
  // 12 twips to the pixel is 120 DPI. There the logo is placed by its own width and moved down to
  // 360; otherwise only its left changes, and 9000 - 1820 gives the designed 7180.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    Step(p_, [&] { Picture3.Move(w - Picture3.Width() - 200, 360); });
  } else {
    Step(p_, [&] { Picture3.SetLeft(w - 1820); });
  }
}

void frmMeterHier::LoadMeterHierarchy() {
  routines::ItemTexts items(p_);
  // The map and its flag live outside the retried block, so a new attempt rebuilds the tree
  // without reading the history again. LastClosings guards its own failures, so the flag is set
  // even when it returns nothing.
  std::unordered_map<std::string, std::string> closings;
  bool closingsRead = false;
  const bool loaded = core::Retry(p_, kLoad, [&] {
    // Each attempt starts from a cleared tree; otherwise a retry would add its nodes after those
    // of the failed one.
    TV1.SetVisible(false);
    TV1.Nodes.Clear();
    jet::Database qtasks = p_.OpenData(core::kQTasks);
    // The grouping below depends on MetType coming first in the order, because a new parent starts
    // whenever the type changes.
    jet::Recordset rs = qtasks.OpenRecordset(
        "Select MetType, RoutNum, RoutType, RoutItem, TaskNum, LastMeterDate from rtasks order by "
        "MetType, RoutNum, RoutType, RoutItem asc");
    if (!closingsRead) {
      closings = LastClosings(p_);
      closingsRead = true;
    }
    std::string meter, recorded;
    ui::NodePtr meterNode;
    for (; !rs.Eof(); rs.MoveNext()) {
      auto f = [&](const char* c) { return core::FieldText(rs.Value(c)); };
      const std::string type = vb::Trim(f("MetType"));
      // Routines without a meter have no place in this tree.
      if (type.empty()) continue;
      // Rows with HOURS, HOURS and MILES give two parents, the first with two children and the
      // second with one.
      if (!meterNode || type != meter) {
        meter = type;
        meterNode = TV1.Nodes.Add({}, ui::tvwLast, {}, type, "PARENT");
        // The recording date is taken from the meter's first row and repeated on its other
        // children; their own LastMeterDate is not looked at.
        recorded = routines::ShownMeterDate(p_, f("LastMeterDate"));
        if (recorded.empty()) recorded = "UNKNOWN";
      }
      const auto last = closings.find(PairKey(f("RoutNum"), f("TaskNum")));
      TV1.Nodes.Add(meterNode, ui::tvwChild, {},
                    "R#" + vb::Trim(f("RoutNum")) + " : " +
                        vb::Trim(items.Text(f("RoutType"), f("RoutItem"))) + " (Last Performed on " +
                        (last == closings.end() ? std::string(kNoHistory) : last->second) +
                        ", Last Recorded: " + recorded + ")",
                    "CHILD");
    }
    // The counts are added after the rows are read, when they are final: HOURS with two routines
    // becomes "HOURS (2)". Child nodes have no children and keep their text.
    for (const ui::NodePtr& n : TV1.Nodes) {
      if (n->Children() > 0) n->SetText(n->Text() + " (" + std::to_string(n->Children()) + ")");
    }
    TV1.SetVisible(true);
  });
  // After a failed load the tree shows what the last attempt added.
  if (!loaded) Step(p_, [&] { TV1.SetVisible(true); });
}

void frmMeterHier::ExpandAll(bool expand) {
  Step(p_, [&] { TV1.SetVisible(false); });
  for (const ui::NodePtr& n : TV1.Nodes) Step(p_, [&] { n->SetExpanded(expand); });
  Step(p_, [&] { TV1.SetVisible(true); });
}

std::string frmMeterHier::ClipboardText() const {
  std::string text = "METER HIERARCHY\r\n";
  // Two levels are enough, since the load adds no deeper ones. A collapsed parent gives its own
  // line, count included, but none of its children.
  for (ui::NodePtr n = TV1.FirstRoot(); n; n = n->Next()) {
    text += "\r\n[]-- " + n->Text() + "\r\n";
    if (!n->Expanded()) continue;
    for (ui::NodePtr c = n->Child(); c; c = c->Next()) text += "      |-- " + c->Text() + "\r\n";
  }
  return text;
}

void frmMeterHier::cmdClip_Click() {
  const std::string text = ClipboardText();
  Step(p_, [&] { p_.Driver().ClipboardClear(); });
  Step(p_, [&] { p_.Driver().ClipboardSetText(text); });
  Step(p_, [&] {
    p_.Driver().MsgBox("Hierarchy structure has been copied to your clipboard.",
                       ui::vbOKOnly | ui::vbInformation, "Success");
  });
}

namespace routines {

std::string GetLastClosing(core::Program& p, const std::string& routNum,
                           const std::string& taskNum) {
  std::string out = kNoHistory;
  core::Guard(p, [&] {
    jet::Database qwoc = p.OpenData(core::kQWoc);
    // Without a group by, the maximum over no matching rows is one row holding Null, which Shown
    // turns into the fallback. The numbers are bound as given, so matching is left to the database
    // and does not pass through PairKey.
    jet::Recordset rs = qwoc.OpenRecordset(
        "Select max(StoredDate(CloseDate)) as MD from WOC where RoutNum = ? and TaskNum = ? and "
        "CloseType = '0'",
        {routNum, taskNum});
    if (!rs.Eof()) out = Shown(p, rs.Value("MD"));
  });
  return out;
}

}  // namespace routines
