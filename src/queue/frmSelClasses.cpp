// The assignment override dialog of the display filter.
#include "queue/frmSelClasses.h"

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"
#include "queue/filter_state.h"
#include "ui/design.h"
#include "vb/strings.h"

namespace {

// Lets another user, contractor or set of classes be chosen in place of the current user's own
// assignment. FillLists gathers the names from four databases, Preselect marks what FilterState
// already holds, and the click handlers change only the controls. FilterState is written in
// Command3_Click alone, so leaving by Command15 keeps the earlier choice. The handlers count on
// entry 0 being the blank user in Combo2 and kAllContractors in Combo1. Names pass through Caps on
// the way in, so that one name spelled in two cases gives one text to compare.
std::string Caps(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}
std::string Caps(const vb::Variant& v) {
  return Caps(core::FieldText(v));
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names) {
    if (n == name) return true;
  }
  return false;
}

// The comparison is exact, so the name must have been through Caps first. An empty name is
// accepted here, and FillLists drops empty classes later.
void AddOnce(std::vector<std::string>& names, const std::string& name) {
  if (!Listed(names, name)) names.push_back(name);
}

}  // namespace

frmSelClasses::frmSelClasses(core::Program& p) : Form(p.Driver(), "frmSelClasses"), p_(p) {
  SetCaption("Filter Override: User/Contractor/Class(es)");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 5280, 6480);
  // clang-format off
  ui::Design(Label1).Caption("Select a User:").Clear().At(120, 120, 4800, 255);
  // Style 2 is the drop-down list without free typing, so the text read back is one of the entries
  // FillLists added.
  ui::Design(Combo2).Style(2).At(120, 375, 4920, 315);
  ui::Design(Label2).Caption("Select a Contractor:").Clear().At(120, 810, 4800, 255);
  ui::Design(Combo1).Style(2).Tip("Contractor selection.").At(120, 1065, 4920, 315);
  ui::Design(Label3).Caption("Select Class(es):").Clear().At(120, 1500, 4800, 255);
  ui::Design(List1).At(120, 1755, 3600, 3300);
  ui::Design(Command7).Caption("Select all").At(3840, 1755, 1200, 375);
  ui::Design(Command8).Caption("Deselect all").At(3840, 2220, 1200, 375);
  ui::Design(Command9).Caption("Inverse selections").At(3840, 2685, 1200, 555);
  ui::Design(Command3).Caption("&Continue").Tip("Continue after selection override options.")
      .At(120, 5280, 1560, 420);
  ui::Design(Command1).Caption("C&lear").Tip("Click to deselect all filters.")
      .At(1800, 5280, 1560, 420);
  ui::Design(Command15).Caption("E&xit").Tip("Exit selection screen.").At(3480, 5280, 1560, 420);
  // clang-format on
  List1.SetMultiSelect(1);
  // Esc now works as a click on Command15 and leaves the filter state as it was.
  Command15.SetCancel(true);

  Load = [this] { Form_Load(); };
  Combo1.Click = [this] { Combo1_Click(); };
  Combo2.Click = [this] { Combo2_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

// The lists must be filled before Preselect, which can only pick entries that are there. A
// background picture that fails to load is passed over.
void frmSelClasses::Form_Load() {
  core::Guard(p_, [&] { SetPicture(core::FadePicture(p_)); });
  FillLists();
  Preselect();
}

void frmSelClasses::FillLists() {
  static constexpr core::Failure kLoad{"PV328", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  core::Program& p = p_;
  // The body may run again after a failure. The vectors are local to it and the lists are cleared
  // in it, so a second run starts from nothing. Entries are added only after all the reading is
  // done, so a failed read leaves no half-filled list.
  core::Retry(p, kLoad, [&] {
    std::vector<std::string> users, classes, contractors;
    Combo2.Clear();
    Combo1.Clear();
    List1.Clear();
    {
      jet::Database db = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
      for (jet::Recordset rs = core::OpenEmployees(p, db); !rs.Eof(); rs.MoveNext()) {
        users.push_back(Caps(rs.Value("EmpName")));
      }
      for (jet::Recordset rs = db.OpenRecordset("SELECT class from uCLASS"); !rs.Eof();
           rs.MoveNext()) {
        AddOnce(classes, Caps(rs.Value(0)));
      }
    }
    {
      jet::Database db = p.OpenData(core::kQTasks);
      for (jet::Recordset rs = db.OpenRecordset("SELECT DISTINCT CLASS FROM OPENWO"); !rs.Eof();
           rs.MoveNext()) {
        AddOnce(classes, Caps(rs.Value(0)));
      }
    }
    jet::Database history = p.OpenData(core::kQWoc);
    // The result follows the order of the column names: 0 is CLASS, 1 ASSIGNTO, 2 CLOSEDBY and 3
    // CONTRACTOR. Columns 1 and 2 both feed the users, so a name found only in the history can
    // still be chosen.
    const auto inHistory =
        core::DistinctTexts(history, "WOC", {"CLASS", "ASSIGNTO", "CLOSEDBY", "CONTRACTOR"});
    for (const std::string& text : inHistory[0]) AddOnce(classes, Caps(text));
    for (size_t column : {1, 2})
      for (const std::string& text : inHistory[column]) AddOnce(users, Caps(text));
    // With no contact folder set, the contractors come from the history alone.
    if (!vb::Trim(p.ContactDLOC).empty()) {
      jet::Database db = p.OpenFile(p.ContactDLOC, core::kContactDb);
      for (jet::Recordset rs = db.OpenRecordset("SELECT * from Listing"); !rs.Eof();
           rs.MoveNext()) {
        contractors.push_back(Caps(rs.Value("Company_Name")));
      }
    }
    for (const std::string& text : inHistory[3]) AddOnce(contractors, Caps(text));
    Combo2.AddItem("");
    for (const std::string& u : users) Combo2.AddItem(u);
    for (const std::string& c : classes) {
      if (!c.empty()) List1.AddItem(c);
    }
    // This must stay entry 0, because Command3_Click tells "every contractor" by the index and not
    // by the text. The blank entry after it stands for no contractor.
    Combo1.AddItem(queue::kAllContractors);
    Combo1.AddItem("");
    for (const std::string& c : contractors) Combo1.AddItem(c);
  });
}

void frmSelClasses::Preselect() {
  const queue::FilterState& f = p_.Get<queue::FilterState>();
  // Without the flag, setting Combo1 could run Combo1_Click, which would put Combo2 back on its
  // blank entry and lose the user just restored.
  syncing_ = true;
  if (!f.FilterAssignTo.empty()) core::Guard(p_, [&] { Combo2.SetText(f.FilterAssignTo); });
  if (!f.FilterContractors.empty()) core::Guard(p_, [&] { Combo1.SetText(f.FilterContractors); });
  syncing_ = false;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (Listed(f.FilterClasses, List1.List(i)))
      core::Guard(p_, [&] { List1.SetSelected(i, true); });
  }
}

// Choosing a contractor puts the user list back on its blank entry, and
// choosing a user puts the contractor list back on every contractor.
void frmSelClasses::Combo1_Click() {
  // Moving the other list can raise its own Click, which would put this list back on entry 0 and
  // undo the choice just made.
  if (syncing_) return;
  syncing_ = true;
  core::Guard(p_, [&] { Combo2.SetListIndex(0); });
  syncing_ = false;
}

void frmSelClasses::Combo2_Click() {
  // Picking the blank user resets the contractor list too, so a contractor has to be chosen after
  // the user and not before.
  if (syncing_) return;
  syncing_ = true;
  core::Guard(p_, [&] { Combo1.SetListIndex(0); });
  syncing_ = false;
}

// The callback gets each entry's present state and returns the new one. With A selected and B not,
// Command9's callback leaves B selected and A not.
template <class F>
void frmSelClasses::SetClasses(F&& selected) {
  for (int i = 0; i < List1.ListCount(); ++i) {
    core::Guard(p_, [&] { List1.SetSelected(i, selected(List1.Selected(i))); });
  }
  core::Guard(p_, [&] { List1.SetListIndex(0); });
}

void frmSelClasses::Command7_Click() {
  SetClasses([](bool) { return true; });
}

void frmSelClasses::Command8_Click() {
  SetClasses([](bool) { return false; });
}

void frmSelClasses::Command9_Click() {
  SetClasses([](bool on) { return !on; });
}

// Only the controls change here; the filter in force stays until Command3 is clicked.
void frmSelClasses::Command1_Click() {
  syncing_ = true;
  core::Guard(p_, [&] { Combo2.SetListIndex(0); });
  core::Guard(p_, [&] { Combo1.SetListIndex(0); });
  syncing_ = false;
  for (int i = 0; i < List1.ListCount(); ++i) {
    core::Guard(p_, [&] { List1.SetSelected(i, false); });
  }
}

void frmSelClasses::Command3_Click() {
  queue::FilterState& f = p_.Get<queue::FilterState>();
  f.FilterOverOn = true;
  f.FilterAssignTo = vb::Trim(Combo2.Text());
  // Every contractor also when the list cannot tell.
  f.FilterContractors = queue::kAllContractors;
  // Entry 0 keeps the value set above, and any other entry gives its own text. The blank entry so
  // gives an empty string, meaning no contractor.
  core::Guard(p_, [&] {
    if (Combo1.ListIndex() != 0) f.FilterContractors = vb::Trim(Combo1.Text());
  });
  f.FilterClasses.clear();
  for (int i = 0; i < List1.ListCount(); ++i) {
    const std::string name = vb::Trim(List1.List(i));
    if (List1.Selected(i) && !name.empty()) f.FilterClasses.push_back(name);
  }
  // With nothing named the override is switched off, and the only-mine filter goes back to the
  // user's own classes and name.
  if (f.FilterClasses.empty() && f.FilterAssignTo.empty() && f.FilterContractors.empty()) {
    f.FilterOverOn = false;
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelClasses::Command15_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}
