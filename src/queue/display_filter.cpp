// The display filter beside its dialog: the lists of the dialog, the
// opening from the main window's filter button, the reset of all filters
// and the refill that ends each change.
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "jet/database.h"
#include "queue/filter_state.h"
#include "queue/frmFilter.h"
#include "queue/load_queue.h"
#include "queue/views.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace queue {

namespace {

// LoadFilterLists wraps all its reads in one Retry with this failure, so the message is the same
// whichever database or table could not be read.
constexpr core::Failure kLists{"PV243", "Retrieval Failure",
                               "Could not retrieve data from database."};

std::string Text(jet::Recordset& rs, const char* field) {
  return vb::Trim(core::FieldText(rs.Value(field)));
}

// "<identifier> : <description>" in capitals.
void AddItems(jet::Database db, const char* sql, const char* id, const char* desc,
              ui::ComboBox& list) {
  // A row with identifier "p-10" and description "Feed pump" becomes "P-10 : FEED PUMP". ItemKey
  // in frmFilter.cpp cuts the identifier off again at the first colon, so the separator has to
  // stay the same in both places.
  for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
    list.AddItem(vb::UCase(Text(rs, id) + " : " + Text(rs, desc)));
  }
}

// The four custom categories: captions and enabled state from tRoutineHdr,
// values from tRtLookup1 to tRtLookup4.
void LoadCategories(core::Program& p, frmFilter& f, jet::Database& db) {
  // The two arrays run in parallel: header type n of tRoutineHdr and lookup table tRtLookup<n>
  // both belong to index n - 1.
  ui::Label* labels[] = {&f.Label2, &f.Label3, &f.Label4, &f.Label5};
  ui::ComboBox* lists[] = {&f.Combo1, &f.Combo2, &f.Combo3, &f.Combo4};
  bool anyEnabled = false;
  for (jet::Recordset rs = db.OpenRecordset("SELECT * from tRoutineHdr"); !rs.Eof();
       rs.MoveNext()) {
    const int n = static_cast<int>(vb::Val(core::FieldText(rs.Value("rHdrType"))));
    // Keeps the index n - 1 inside the four-element arrays. A category without a row in
    // tRoutineHdr is not touched by this loop and keeps the caption and state it had.
    if (n < 1 || n > 4) continue;
    const bool enabled = vb::Val(core::FieldText(rs.Value("rEnabled"))) == 1;
    anyEnabled = anyEnabled || enabled;
    lists[n - 1]->SetEnabled(enabled);
    labels[n - 1]->SetCaption(enabled ? Text(rs, "rHeader") + ":" : "(Disabled Category)");
    labels[n - 1]->SetForeColor(enabled ? 0x800000 : 0x808080);
  }
  if (!anyEnabled) core::Guard(p, [&] { f.Check2.SetValue(ui::vbUnchecked); });
  f.Check2.SetEnabled(anyEnabled);
  f.Label6.SetEnabled(anyEnabled);
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    // The blank first entry lets the user skip one category while the others still filter, as the
    // hint in Label6 says.
    lists[i]->AddItem("");
    for (jet::Recordset rs = db.OpenRecordset("SELECT * from tRtLookup" + n); !rs.Eof();
         rs.MoveNext()) {
      lists[i]->AddItem(Text(rs, ("tLookup" + n).c_str()));
    }
  }
}

}  // namespace

// Fills every list of the dialog in one retried body. The add-in lists (equipment, contacts,
// inventory) each come from their own file; projects, task types, priorities and categories share
// the one task database opened further down.
void LoadFilterLists(core::Program& p) {
  frmFilter& f = p.Form<frmFilter>();
  core::Retry(p, kLists, [&] {
    // Clearing is part of the retried body, so a run that follows a half-finished one starts from
    // empty lists and does not add its entries twice.
    for (ui::ListControl* l : std::initializer_list<ui::ListControl*>{
             &f.cboEquipment, &f.cboContact, &f.cboInventory, &f.cboProject, &f.cboTaskType,
             &f.lstTaskTypeList, &f.cboPriority, &f.Combo1, &f.Combo2, &f.Combo3, &f.Combo4}) {
      l->Clear();
    }
    // An add-in without a configured path is not opened and its list stays empty; the same holds
    // for contacts and inventory below.
    if (!vb::Trim(p.EquipDLOC).empty()) {
      AddItems(p.OpenFile(p.EquipDLOC, core::kEquipDb),
               "SELECT e_ID, e_Desc from Equip where trim(e_DateRetired)=''", "e_ID", "e_Desc",
               f.cboEquipment);
    }
    if (!vb::Trim(p.ContactDLOC).empty()) {
      jet::Database db = p.OpenFile(p.ContactDLOC, core::kContactDb);
      for (jet::Recordset rs = db.OpenRecordset("SELECT * from Listing"); !rs.Eof();
           rs.MoveNext()) {
        f.cboContact.AddItem(vb::UCase(Text(rs, "Company_Name")));
      }
    }
    if (!vb::Trim(p.InvDLOC).empty()) {
      AddItems(p.OpenFile(p.InvDLOC, core::kInvDb), "Select Item, Desc from qItems", "Item", "Desc",
               f.cboInventory);
    }
    jet::Database db = p.OpenData(core::kQTasks);
    for (jet::Recordset rs = db.OpenRecordset("SELECT * from Projects"); !rs.Eof(); rs.MoveNext()) {
      f.cboProject.AddItem(Text(rs, "prjName"));
    }
    // The projects of open orders that the project table lacks.
    for (jet::Recordset rs = db.OpenRecordset(
             "Select Distinct(Project) as PrjName from OpenWO where Project not in "
             "(Select * from Projects)");
         !rs.Eof(); rs.MoveNext()) {
      f.cboProject.AddItem(Text(rs, "PrjName"));
    }
    // The blank entry lets the user take back a single type, for example to choose several
    // instead.
    f.cboTaskType.AddItem("");
    for (jet::Recordset rs = db.OpenRecordset("SELECT Distinct TaskType from tType"); !rs.Eof();
         rs.MoveNext()) {
      f.cboTaskType.AddItem(Text(rs, "TaskType"));
      // The multiple-selection list holds capitals, the combo box the stored case. Accepted types
      // are copied from this list, so FilterTaskTypes is in capitals too.
      f.lstTaskTypeList.AddItem(vb::UCase(Text(rs, "TaskType")));
    }
    // Priorities are taken from the open orders themselves, so a priority that no open order
    // carries is not offered.
    for (jet::Recordset rs = db.OpenRecordset("SELECT Distinct Priority from OpenWO"); !rs.Eof();
         rs.MoveNext()) {
      f.cboPriority.AddItem(Text(rs, "Priority"));
    }
    LoadCategories(p, f, db);
  });
}

// The lists must be filled before Preset: filling clears the combo boxes and can uncheck the
// category box, and Preset then sets both from the filter state. The modal Show comes last, when
// the dialog is complete.
void OpenDisplayFilter(core::Program& p) {
  if (core::BusyBarVisible(p)) return;
  frmMain& m = p.Form<frmMain>();
  core::Guard(p, [&] { m.SetMousePointer(ui::vbHourglass); });
  // Lets the hourglass appear before the slow reading of the lists starts.
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  LoadFilterLists(p);
  frmFilter& f = p.Form<frmFilter>();
  f.Preset();
  core::Guard(p, [&] { m.SetMousePointer(ui::vbDefault); });
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  core::Guard(p, [&] { f.Show(ui::vbModal, m); });
}

void ResetAllFilters(core::Program& p) {
  FilterState& f = p.Get<FilterState>();
  // The several task types stay: they do nothing while the task-type filter
  // is off.
  std::vector<std::string> taskTypes = std::move(f.FilterTaskTypes);
  // A fresh FilterState returns every field to "no filter", including the assignment override and
  // the due-date texts. The task types have to be moved out before this line, or they would be
  // lost.
  f = FilterState{};
  f.FilterTaskTypes = std::move(taskTypes);
  ShowQuickButtons(p, false);
  const core::OptionStore& admin = p.Get<core::OptionStore>();
  // Only-mine lives in core::Settings, so the new FilterState does not reset it; it returns to the
  // program options. With kBoxOnlyMine checked it becomes 1, but an administrator gets 0 when
  // kBoxAdminSeesAll is checked as well.
  int mine = admin.IsChecked(core::kBoxOnlyMine) ? 1 : 0;
  if (core::IsAdministrator(p) && admin.IsChecked(core::kBoxAdminSeesAll)) mine = 0;
  p.Get<core::Settings>().FilterMine = mine;
  RefillFromFirstRow(p);
}

void RefillFromFirstRow(core::Program& p) {
  LoadWOQueue(p);
  frmMain& m = p.Form<frmMain>();
  // With Picture6 hidden only the queue is refilled; neither the selected row nor the detail pane
  // is touched.
  if (!m.Picture6.Visible()) return;
  {
    // The inner braces end this guard before the details are loaded, so it covers the selection of
    // the row and nothing more.
    QuietRowChanges quiet(p);
    SelectFirstRow(p);
  }
  // Loads the pane explicitly for the row just selected, taking the order number from column 0 of
  // row 1.
  core::Guard(p, [&] { p.Get<core::StartUpHooks>().loadWODetails(m.MF1.TextMatrix(1, 0)); });
}

}  // namespace queue
