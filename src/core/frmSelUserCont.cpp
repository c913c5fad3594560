// The user-or-contractor picker: its two lists, the rule that only one of
// them holds a choice, OK and Cancel.
#include "core/frmSelUserCont.h"

#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// Both fills report this same failure.
constexpr core::Failure kFail{"PV325", "Retrieval Failure",
                              "Could not retrieve data from database."};

std::string TrimCaps(const vb::Variant& v) {
  return vb::UCase(vb::Trim(core::FieldText(v)));
}

// The list itself is the record of what was already added, so values from different sources are
// checked against each other. Callers pass trimmed capitals, the form in which the entries are
// stored.
void AddNew(ui::ComboBox& list, const std::string& value) {
  if (list.FindExact(value) < 0) list.AddItem(value);
}

// Adds each value of the query's first column that the list does not hold.
void AddNew(ui::ComboBox& list, jet::Database& db, std::string_view sql) {
  jet::Recordset rs = db.OpenRecordset(sql);
  for (; !rs.Eof(); rs.MoveNext()) AddNew(list, TrimCaps(rs.Value(0)));
}

// The assignees, closers, classes and contractors of the history, in one
// read of it.
std::vector<std::vector<std::string>> HistoryNames(core::Program& p) {
  jet::Database db = p.OpenData(core::kQWoc);
  // Callers pick the columns by position: 0 to 2 go to the user list and 3 to the contractors, so
  // a change of order here must be made there too.
  return core::DistinctTexts(db, "WOC", {"ASSIGNTO", "CLOSEDBY", "CLASS", "CONTRACTOR"});
}

}  // namespace

frmSelUserCont::frmSelUserCont(core::Program& p) : Form(p.Driver(), "frmSelUserCont"), p_(p) {
  core::DesignDialogFrame(*this, "Select User or Contractor", 4800, 2580);
  Label1.SetCaption("User or Class:");
  Label1.Move(120, 120, 2000, 255);
  Combo2.Move(120, 390, 4440, 315);
  Label2.SetCaption("Contractor:");
  Label2.Move(120, 810, 2000, 255);
  Combo1.Move(120, 1080, 4440, 315);
  Command3.SetCaption("&OK");
  Command3.SetDefault(true);
  Command3.Move(2280, 1620, 1095, 375);
  Command15.SetCaption("&Cancel");
  Command15.SetCancel(true);
  Command15.Move(3465, 1620, 1095, 375);

  // Choosing or typing in one list clears the other.
  auto clear = [this](ui::ComboBox& other) { core::Guard(p_, [&] { other.SetText(" "); }); };
  // The other list is set to a space, not to an empty text; Command3_Click trims it, so it counts
  // as no choice.
  Combo2.Click = [this, clear] { clear(Combo1); };
  Combo2.KeyPress = [this, clear](int&) { clear(Combo1); };
  Combo1.Click = [this, clear] { clear(Combo2); };
  Combo1.KeyPress = [this, clear](int&) { clear(Combo2); };
  Load = [this] { Form_Load(); };
  Command3.Click = [this] { Command3_Click(); };
  Command15.Click = [this] { Command15_Click(); };
}

void frmSelUserCont::Form_Load() {
  // Passed by reference through both fills, so the order matters: the users' fill reads the
  // history and the contractors' fill reuses it.
  std::vector<std::vector<std::string>> history;
  core::Guard(p_, [&] { FillUsers(history); });
  core::Guard(p_, [&] { FillContractors(history); });
}

void frmSelUserCont::FillUsers(std::vector<std::vector<std::string>>& history) {
  core::Retry(p_, kFail, [&] {
    // Clearing at the start of the block lets a repeated run begin from an empty list.
    Combo2.Clear();
    Combo2.AddItem("");
    {
      jet::Database users = p_.OpenFile(p_.Paths.UserDbFolder, core::kUserDb);
      {
        jet::Recordset rs = core::OpenEmployees(p_, users);
        // Employees are added without a check, so two of one name both show; the classes and
        // history names that follow go through AddNew.
        for (; !rs.Eof(); rs.MoveNext()) Combo2.AddItem(TrimCaps(rs.Value("EmpName")));
      }
      AddNew(Combo2, users, "SELECT class from uCLASS");
    }
    {
      jet::Database tasks = p_.OpenData(core::kQTasks);
      AddNew(Combo2, tasks, "SELECT DISTINCT CLASS FROM OPENWO");
    }
    // Assigned only after the employees and classes have been read, so a failure in those leaves
    // the history empty for FillContractors to notice.
    history = HistoryNames(p_);
    for (size_t column : {0, 1, 2})
      for (const std::string& text : history[column]) AddNew(Combo2, vb::UCase(vb::Trim(text)));
  });
}

void frmSelUserCont::FillContractors(std::vector<std::vector<std::string>>& history) {
  core::Retry(p_, kFail, [&] {
    Combo1.Clear();
    Combo1.AddItem("");
    // Without a contacts folder the list is built from the history alone.
    if (!vb::Trim(p_.ContactDLOC).empty()) {
      jet::Database contacts = p_.OpenFile(p_.ContactDLOC, core::kContactDb);
      jet::Recordset rs = contacts.OpenRecordset("SELECT * from Listing");
      for (; !rs.Eof(); rs.MoveNext()) Combo1.AddItem(TrimCaps(rs.Value("Company_Name")));
    }
    // An empty outer vector means the history was not read. The index 3 below relies on one inner
    // list for each column asked for.
    if (history.empty()) history = HistoryNames(p_);
    for (const std::string& text : history[3]) AddNew(Combo1, vb::UCase(vb::Trim(text)));
  });
}

void frmSelUserCont::Command3_Click() {
  const std::string user = vb::UCase(vb::Trim(Combo2.Text()));
  const std::string contractor = vb::UCase(vb::Trim(Combo1.Text()));
  // With neither list filled the window stays open and the focus goes to the user list.
  if (user.empty() && contractor.empty()) {
    core::Guard(p_, [&] { Combo2.SetFocus(); });
    return;
  }
  // The other list is cleared only on Click and KeyPress, so text that arrives another way can
  // leave both filled; this test keeps the rule at OK.
  if (!user.empty() && !contractor.empty()) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("You must select either a USER/CLASS or CONTRACTOR; not both.",
                         ui::vbOKOnly | ui::vbCritical, "Invalid Selection");
    });
    core::Guard(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  // Here exactly one text is filled: a contractor "Acme " gives SelType "ACME" and an empty
  // SelValue.
  core::Pickers& a = p_.Get<core::Pickers>();
  a.SelOK = "x";
  a.SelType = contractor;
  a.SelValue = user;
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSelUserCont::Command15_Click() {
  core::Pickers& a = p_.Get<core::Pickers>();
  // The spaces replace any earlier answer, and SelOK loses the "x" that OK sets.
  a.SelType = " ";
  a.SelValue = " ";
  a.SelOK = " ";
  core::Guard(p_, [&] { ui::Unload(*this); });
}
