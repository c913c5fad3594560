// The predictive window's named groups: filter groups (rows of PredGPFilter,
// saved through the calendar's save dialog) and asset groups (rows of
// aGroups: a name, an item type and one row per member).
#include <set>

#include "calendar/save_filter_group.h"
#include "core/failure.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "predictive/frmAssetGpSave.h"
#include "predictive/frmPredictive.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kLoadGroupFailure{"PV390", "Retrieval Failure",
                                          "Could not retrieve data from database."};
constexpr core::Failure kDeleteGroupFailure{"PV385", "Update Failed", "Could not update database."};

// Joined writes this dot after each value and Members splits on it, so both must use the same
// character or stored groups can no longer be read back.
const char* const kDot = "\u00B7";

// The values of a "·"-terminated list.
std::set<std::string> Members(const std::string& joined) {
  // The terminator leaves an empty last piece, which is dropped below. "a1·B2·" becomes {A1, B2}:
  // trimmed, in upper case and without duplicates.
  std::set<std::string> out;
  for (const std::string& v : vb::Split(joined, kDot)) {
    const std::string t = vb::UCase(vb::Trim(v));
    if (!t.empty()) out.insert(t);
  }
  return out;
}

// Selects exactly the entries whose ID (or whole text) is among `values`.
void SelectExactly(ui::ListBox& list, const std::set<std::string>& values, bool byId) {
  list.SetVisible(false);
  for (int i = 0; i < list.ListCount(); ++i) {
    // The key is put in upper case like the output of Members, so `values` must already be in
    // upper case or nothing matches.
    const std::string key =
        vb::UCase(byId ? predictive::EntryId(list.List(i)) : vb::Trim(list.List(i)));
    const bool on = values.count(key) > 0;
    // Only entries whose state differs are touched, so an unchanged line gets no needless
    // selection change.
    if (list.Selected(i) != on) list.SetSelected(i, on);
  }
  if (list.ListCount() > 0) list.SetListIndex(0);
  list.SetVisible(true);
}

// Builds the text that Members takes apart: each selected entry followed by a dot, and an empty
// string when none is selected. By ID, "P1 : Pump" and "P2 : Fan" give "P1·P2·".
std::string Joined(const ui::ListBox& list, bool byId) {
  std::string out;
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.Selected(i)) out += (byId ? predictive::EntryId(list.List(i)) : list.List(i)) + kDot;
  return out;
}

}  // namespace

// Refills the combo from the table and then puts `group` into it. A blank `group`, as passed after
// a deletion, leaves no name chosen. The name goes in last because the clearing comes first.
void frmPredictive::LoadPredFilterGroups(const std::string& group) {
  core::Program& p = p_;
  core::Guard(p, [&] { Combo2.Clear(); });
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select GroupName from PredGPFilter");
    for (; !rs.Eof(); rs.MoveNext()) Combo2.AddItem(vb::Trim(core::FieldText(rs["GroupName"])));
  });
  if (!vb::Trim(group).empty()) core::Guard(p, [&] { Combo2.SetText(group); });
}

// Takes a snapshot of the window in the form a PredGPFilter row stores. LoadPredFilterGroup reads
// the same fields back, so a change to a flag or list format here must be matched there.
calendar::PredFilterGroupRow frmPredictive::GroupValues() const {
  calendar::PredFilterGroupRow r;
  r.itemType = vb::Trim(Combo1.Text());
  r.itemCheck = Check1.Value() == ui::vbChecked ? "1" : "0";
  // Under "* GROUPS" the entries are group names, not "ID : description" lines, so they are kept
  // whole; EntryId would cut a name at a colon.
  r.items = Joined(List1, r.itemType != "* GROUPS");
  // "0" stands for a begin date and "1" for the whole range, the reverse of Option2's own value.
  r.dateRangeCheck = Option2.Value() ? "0" : "1";
  r.beginOnDate = vb::Trim(Text1.Text());
  r.taskTypesCheck = Check2.Value() == ui::vbChecked ? "1" : "0";
  r.taskTypes = Joined(List2, false);
  r.prioritiesCheck = Check3.Value() == ui::vbChecked ? "1" : "0";
  r.priorities = Joined(List3, false);
  // The comparison includes the spaces around OR, so Joiner must keep exactly that form.
  r.andOr = Joiner == " OR " ? "O" : "A";
  return r;
}

// Puts a stored filter group back into the window. The row's switches, type and date are set while
// the record is open; its three lists are only copied there and applied afterwards, once the type
// that decides how List1 is matched is in place.
void frmPredictive::LoadPredFilterGroup() {
  core::Program& p = p_;
  const std::string name = vb::Trim(Combo2.Text());
  if (name.empty()) return;
  // SaveAssetGroupMenu offers this name, and a filter group's settings do not belong to the asset
  // group loaded before.
  LoadedAssetGroup.clear();
  std::string items, taskTypes, priorities;
  core::Retry(p, kLoadGroupFailure, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from PredGPFilter where GroupName = ?", {name});
    if (rs.Eof()) return;
    items = vb::Trim(core::FieldText(rs["Items"]));
    taskTypes = vb::Trim(core::FieldText(rs["TaskTypes"]));
    priorities = vb::Trim(core::FieldText(rs["Priorities"]));
    // Only "A" gives AND; a blank or other value gives OR. Caption and Joiner change together, as
    // the filter uses Joiner while the user sees the caption.
    if (vb::UCase(vb::Trim(core::FieldText(rs["AndOr"]))) == "A") {
      Command4.SetCaption("AND");
      Joiner = " AND ";
    } else {
      Command4.SetCaption("OR");
      Joiner = " OR ";
    }
    Combo1.SetText(vb::Trim(core::FieldText(rs["ItemType"])));
    // Any stored value that is not numerically 1, blank included, unticks the box. The box is set
    // only when its state changes.
    auto tick = [](ui::CheckBox& box, const vb::Variant& v) {
      const int want = vb::Val(core::FieldText(v)) == 1 ? ui::vbChecked : ui::vbUnchecked;
      if (box.Value() != want) box.SetValue(want);
    };
    tick(Check1, rs["ItemCheck"]);
    tick(Check2, rs["TaskTypesCheck"]);
    tick(Check3, rs["PrioritiesCheck"]);
    if (vb::Val(core::FieldText(rs["DateRangeCheck"])) != 1) {
      Option2.SetValue(true);
      // Rows of older versions may hold the begin date day first.
      const std::string stored = vb::Trim(core::FieldText(rs["BeginOnDate"]));
      // Month first wins where both orders are possible, so "03/04/2020" is 4 March. Text that is
      // no date in either order goes into Text1 as stored.
      std::optional<vb::Date> d = vb::ParseDate(stored, vb::DateOrder::MonthFirst);
      if (!d) d = vb::ParseDate(stored, vb::DateOrder::DayFirst);
      // The analysis reads Text1; the date shown in Label28 changes only
      // through the calendar.
      Text1.SetText(d ? vb::Format(vb::Variant(*d), "mm/dd/yyyy") : stored);
    } else {
      Option1.SetValue(true);
    }
  });
  // The stored values are applied only to lists whose box is unticked; a ticked box leaves its
  // list's selection alone.
  core::Guard(p, [&] {
    if (Check1.Value() != ui::vbChecked)
      SelectExactly(List1, Members(items), Combo1.Text() != "* GROUPS");
    if (Check2.Value() != ui::vbChecked) SelectExactly(List2, Members(taskTypes), false);
    if (Check3.Value() != ui::vbChecked) SelectExactly(List3, Members(priorities), false);
  });
}

// Opens the save dialog with the existing group names and the current one. A begin date that
// BeginDate cannot supply is refused first, before it can reach a stored row.
void frmPredictive::Command16_Click() {
  core::Program& p = p_;
  if (Option2.Value() && !BeginDate()) return RefuseBeginDate();
  std::vector<std::string> names;
  for (int i = 0; i < Combo2.ListCount(); ++i) names.push_back(Combo2.List(i));
  core::Guard(p, [&] { calendar::ShowSavePredFilterGroup(p, names, vb::Trim(Combo2.Text())); });
}

void frmPredictive::Command8_Click() {
  core::Program& p = p_;
  const std::string name = vb::Trim(Combo2.Text());
  if (name.empty()) return;
  // The second button is the default, so pressing Enter answers No and keeps the group.
  if (p.Driver().MsgBox("Are you sure you want to delete the '" + name + "' group?",
                        ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                        "Delete Group?") != ui::vbYes)
    return;
  // When the deletion does not go through, the combo keeps its names and no success message
  // appears.
  if (!core::Retry(p, kDeleteGroupFailure, [&] {
        jet::Database db = p.OpenData(core::kQTasks);
        db.Execute("Delete from PredGPFilter where GroupName = ?", {name});
      })) {
    return;
  }
  LoadPredFilterGroups("");
  p.Driver().MsgBox("Group successfully deleted.", ui::vbOKOnly | ui::vbInformation, "Success");
}

// The name must be filled in before Show, because the dialog is modal and the call returns only
// after it closes.
void frmPredictive::SaveAssetGroupMenu() {
  core::Program& p = p_;
  frmAssetGpSave& f = p.Form<frmAssetGpSave>();
  core::Guard(p, [&] { f.Text5.SetText(LoadedAssetGroup); });
  core::Guard(p, [&] { f.Show(ui::vbModal, this); });
}

// Turns the group chosen in List1 into a selection of its members. The name is read first, since
// changing the item type below can replace what List1 shows.
void frmPredictive::LoadAssetGroup() {
  core::Program& p = p_;
  const std::string name = vb::Trim(List1.Text());
  if (name.empty()) return;
  LoadedAssetGroup = name;
  std::set<std::string> members;
  core::Guard(p, [&] {
    std::string type;
    {
      // The inner block ends the recordset and the database before the item type changes.
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs = db.OpenRecordset("Select * from aGroups where [Group] = ?", {name});
      // The type is taken from the first row alone and applied to the whole group. A group without
      // rows leaves the type as it is.
      if (!rs.Eof()) type = vb::Trim(core::FieldText(rs["ItemType"]));
      for (; !rs.Eof(); rs.MoveNext())
        members.insert(vb::UCase(vb::Trim(core::FieldText(rs["gpItem"]))));
    }
    if (!type.empty()) Combo1.SetText(type);
  });
  core::Guard(p, [&] { SelectExactly(List1, members, true); });
}

// Asks first, with No as the default, then removes the chosen group's rows in one statement, since
// the group exists only as its member rows.
void frmPredictive::DeleteAssetGroup() {
  core::Program& p = p_;
  const std::string name = vb::Trim(List1.Text());
  if (name.empty()) return;
  if (p.Driver().MsgBox("Are you sure you want to delete the " + name + " group?",
                        ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                        "Delete Group") != ui::vbYes)
    return;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.Execute("Delete from aGroups where [Group] = ?", {name});
  });
  core::Guard(p, [&] { Combo1.SetText("* GROUPS"); });
}

// Fills lstHidden with a group's members, all selected, as "ID : description" for equipment and
// inventory, so that EntryId can recover the ID.
void frmPredictive::LoadAssetGroupItems(const std::string& group) {
  core::Program& p = p_;
  core::Guard(p, [&] { lstHidden.Clear(); });
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from aGroups where [Group] = ?", {group});
    // Each database is opened at the first row that needs it and then kept for the rest, so a
    // group of one type opens just one.
    std::optional<jet::Database> equip, inv;
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string type = vb::UCase(vb::Trim(core::FieldText(rs["ItemType"])));
      const std::string item = vb::Trim(core::FieldText(rs["gpItem"]));
      std::string entry = item;
      // `entry` already holds the bare ID, which is what the list gets for other types or when a
      // lookup stops before replacing it.
      core::Guard(p, [&] {
        if (type == "EQUIPMENT") {
          std::string desc;
          // With no location set, the description stays empty and the entry reads "P1 : ".
          if (!vb::Trim(p.EquipDLOC).empty()) {
            if (!equip) equip.emplace(p.OpenFile(p.EquipDLOC, core::kEquipDb));
            desc = core::GetEquipDescOpen(p, *equip, item);
          }
          entry = item + " : " + desc;
        } else if (type == "INVENTORY") {
          std::string desc;
          if (!vb::Trim(p.InvDLOC).empty()) {
            if (!inv) inv.emplace(p.OpenFile(p.InvDLOC, core::kInvDb));
            desc = core::GetItemDescOpen(p, *inv, item);
          }
          entry = item + " : " + desc;
        }
      });
      lstHidden.AddItem(entry);
      // NewIndex is the place the entry just added received, which need not be the last one in a
      // sorted list.
      lstHidden.SetSelected(lstHidden.NewIndex(), true);
    }
  });
}
