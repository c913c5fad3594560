// The multi-select picker: the values of a field of WOC, pre-selection,
// select all and none, accept and cancel.
#include "history/frmSelectMany.h"

#include <string_view>

#include "core/failure.h"
#include "core/item_descriptions.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

using history::ViewerState;

// What the picker shows for a kind. `describe` names the add-in whose
// description follows an item: 'E' equipment, 'I' inventory.
struct KindView {
  const char* kind;
  const char* itemType;  // for "ITEM" only
  const char* caption;
  const char* prompt;
  const char* sql;
  char describe;
  bool upperCase;
};

constexpr KindView kViews[] = {
    {"ITEM", "EQUIPMENT", "Equipment Selection",
     "Select Items:", "Select Distinct RoutItem from WOC where RoutType = 'EQUIPMENT'", 'E', false},
    {"ITEM", "CONTACT", "Contact Selection",
     "Select Items:", "Select Distinct RoutItem from WOC where RoutType = 'CONTACT'", 0, true},
    {"ITEM", "INVENTORY", "Inventory Selection",
     "Select Items:", "Select Distinct RoutItem from WOC where RoutType = 'INVENTORY'", 'I', false},
    {"TASKTYPE", nullptr, "Task Type Selection",
     "Select Task Types:", "Select Distinct TaskType from WOC", 0, false},
    {"PRIORITY", nullptr, "Priority Selection",
     "Select Priorities:", "Select Distinct Priority from WOC", 0, false},
    {"PROJECT", nullptr, "Project Selection",
     "Select Projects:", "Select Distinct Project from WOC where trim(Project)<>''", 0, false},
    {"TASKNUMBER", nullptr, "Task Number Selection",
     "Select Task Numbers:", "Select Distinct TaskNum from WOC", 0, false},
    {"ROUTINENUMBER", nullptr, "Routine Number Selection",
     "Select Routine Numbers:", "Select Distinct RoutNum from WOC", 0, false},
    {"ASSIGNEDTO", nullptr, "Assigned To Selection",
     "Select Assigned To:", "Select Distinct AssignTo from WOC where AssignTo <> ''", 0, false},
    {"CONTRACTOR", nullptr, "Contractor Selection",
     "Select Contractors:", "Select Distinct Contractor from WOC where Contractor <> ''", 0, false},
    {"COSTCENTER", nullptr, "Cost Center Selection", "Select Cost Centers:",
     "Select Distinct IHCostC from WOC where IHCostC<>'' and IHCostC <> 'NONE' UNION Select "
     "Distinct ConCostC from WOC where ConCostC <> '' and ConCostC<>'NONE'",
     0, false},
    {"FAILUREMODE", nullptr, "Failure Mode Selection",
     "Select Failure Modes:", "Select Distinct FailCode from WOC where FailCode <> ''", 0, false},
    {"ROOTCAUSE", nullptr, "Root Cause Selection",
     "Select Root Causes:", "Select Distinct RCFACode from WOC where RCFACode <> ''", 0, false},
    {"CLOSEDBY", nullptr, "Closed By Selection",
     "Select Closed By:", "Select Distinct ClosedBy from WOC", 0, false},
    {"REQUESTEDBY", nullptr, "Requested By Selection",
     "Select Requested By:", "Select Distinct ReqBy from WOC", 0, false},
};

const KindView* ViewOf(const ViewerState& h) {
  for (const KindView& v : kViews) {
    if (h.HistSelKind != v.kind) continue;
    if (v.itemType && h.HistSelItemType != v.itemType) continue;
    return &v;
  }
  return nullptr;
}

}  // namespace

frmSelectMany::frmSelectMany(core::Program& p) : Form(p.Driver(), "frmSelectMany"), p_(p) {
  core::DesignDialogFrame(*this, "$DESCRIPTION", 5640, 6300);
  // clang-format off
  d(Label2).Caption("$Description").Clear().Bold().At(120, 120, 4000, 255);
  d(List1).At(120, 420, 5280, 4500);
  List1.SetMultiSelect(1);
  d(Label51).Tip("Displays the total number of work orders.").Clear().At(120, 4980, 1500, 255);
  d(Command4).Caption("All").Tip("Click to select all work orders.").At(120, 5340, 780, 375);
  d(Command3).Caption("None").Tip("Click to deselect all work orders.").At(960, 5340, 780, 375);
  d(Command1).Caption("&OK").Tip("Accept").At(3240, 5340, 1035, 375);
  d(Command15).Caption("&Cancel").Tip("Cancel").At(4365, 5340, 1035, 375);
  // clang-format on
  Command15.SetCancel(true);

  Load = [this] { Form_Load(); };
  Command4.Click = [this] { Command4_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

// An item entry is the id, " : " and the description, so the id is what
// stands before the first " : ": an id may hold colons of its own ("AB:1"),
// a description may hold " : " too.
std::string frmSelectMany::Key(const std::string& entry) const {
  if (!keyBeforeColon_) return entry;
  const std::string::size_type joint = entry.find(" : ");
  return joint == std::string::npos ? entry : entry.substr(0, joint);
}

void frmSelectMany::Form_Load() {
  static constexpr core::Failure kFail{"PV394", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
  ViewerState& h = p_.Get<ViewerState>();
  const KindView* view = ViewOf(h);
  if (view) {
    SetCaption(view->caption);
    Label2.SetCaption(view->prompt);
    keyBeforeColon_ = view->describe != 0;
  }
  core::Retry(p_, kFail, [&] {
    List1.Clear();
    jet::Database db = p_.OpenData(core::kQWoc);
    if (!view) return;
    // The item descriptions come from the add-in's file, read once for the
    // whole list; without the add-in the description is empty.
    core::ItemDescriptions descriptions(p_);
    jet::Recordset rs = db.OpenRecordset(view->sql);
    for (; !rs.Eof(); rs.MoveNext()) {
      std::string entry = vb::Trim(core::FieldText(rs.Value(0)));
      if (view->upperCase) entry = vb::UCase(entry);
      if (view->describe) {
        entry += " : " + (view->describe == 'E' ? descriptions.Equipment(entry)
                                                : descriptions.Inventory(entry));
      }
      List1.AddItem(entry);
    }
  });
  // Pre-select the values of the current selection.
  if (const history::Selection* current = history::SelectionOfKind(h, h.HistSelKind)) {
    for (int i = 0; i < List1.ListCount(); ++i) {
      const std::string key = Key(List1.List(i));
      for (const std::string& v : *current) {
        if (v == key) {
          core::Guard(p_, [&] { List1.SetSelected(i, true); });
          break;
        }
      }
    }
  }
  core::Guard(p_, [&] { Label51.SetCaption(std::to_string(List1.ListCount())); });
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmSelectMany::SelectAll(bool selected) {
  const int current = List1.ListIndex();
  core::Guard(p_, [&] { List1.SetVisible(false); });
  for (int i = 0; i < List1.ListCount(); ++i)
    core::Guard(p_, [&] { List1.SetSelected(i, selected); });
  core::Guard(p_, [&] { List1.SetVisible(true); });
  core::Guard(p_, [&] { List1.SetListIndex(current); });
}

void frmSelectMany::Command4_Click() {
  SelectAll(true);
}

void frmSelectMany::Command3_Click() {
  SelectAll(false);
}

void frmSelectMany::Command1_Click() {
  ViewerState& h = p_.Get<ViewerState>();
  history::Selection chosen;
  for (int i = 0; i < List1.ListCount(); ++i)
    if (List1.Selected(i)) chosen.push_back(vb::Trim(Key(List1.List(i))));
  history::Selection* target = history::SelectionOfKind(h, h.HistSelKind);
  if (chosen.empty() || !target) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(
          "There are no items selected. To remove this filter, click the EXIT button and use the "
          "'X' button located next to this field from the filter screen.",
          ui::vbOKOnly | ui::vbExclamation, "No Selections Made");
    });
    core::Guard(p_, [&] { List1.SetFocus(); });
    return;
  }
  *target = std::move(chosen);
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelectMany::Command15_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
