// The save-filter-group dialog and the stored choice form of GPFilter.
//
// A save replaces a group of the same name inside one transaction with
// bound values, so a refused insert leaves the old row in place.
#include "calendar/frmSaveFilterGroup.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/program.h"
#include "core/shared.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kSaveFilterGroupSaveFailure{"PV420", "Update Failed",
                                                    "Could not update database."};

// Marks used in the stored text of a choice. The dot opens a single value; the other two take the
// place of the apostrophe and the comma in a list.
constexpr const char* kMiddleDot = "\u00B7";
constexpr const char* kApostropheMark = "\u00F9";  // ù
constexpr const char* kCommaMark = "\u00F8";       // ø
constexpr long kNameLength = 30;

// The name as typed, without the characters a name may not hold, in upper
// case, at most kNameLength characters.
std::string FilteredName(const std::string& text) {
  // Works byte by byte and raises only a to z, so the bytes of other characters pass unchanged.
  // "o'brien, a|b" becomes "OBRIEN AB".
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\'' || c == ',' || c == '|') continue;
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // The cut comes after the removal, so dropped characters do not use up the length.
  return vb::Left(out, kNameLength);
}

}  // namespace

namespace calendar {

// The leading dot is what lets ReadStoredChoice tell a single value from a list.
std::string StoredSingleChoice(const std::string& value) {
  return kMiddleDot + value;
}

// Builds a list of quoted SQL literals and then swaps its apostrophes and commas for the marks.
// The members A and O'Hare become 'A','O''Hare' and are stored as ùAùøùOùùHareù. An empty vector
// gives an empty string, which reads back as no choice.
std::string StoredChoiceList(const std::vector<std::string>& members) {
  std::string literals;
  for (const std::string& m : members) {
    if (!literals.empty()) literals += ',';
    literals += "'" + vb::Replace(m, "'", "''") + "'";
  }
  return vb::Replace(vb::Replace(literals, "'", kApostropheMark), ",", kCommaMark);
}

// Reads back what StoredSingleChoice and StoredChoiceList write. Blank text gives the default
// choice, a leading dot a single value, and all else is taken as a list.
StoredChoice ReadStoredChoice(const std::string& stored) {
  StoredChoice choice;
  const std::string text = vb::Trim(stored);
  if (text.empty()) return choice;
  if (text.rfind(kMiddleDot, 0) == 0) {
    choice.single = true;
    // Cuts the mark by its own length, because in UTF-8 it takes more than one byte.
    choice.value = vb::Trim(text.substr(std::string(kMiddleDot).size()));
    return choice;
  }
  // Undoes the marks first, so the scan below deals with plain apostrophes and commas only.
  const std::string sql =
      vb::Replace(vb::Replace(text, kCommaMark, ","), kApostropheMark, "'");
  // Quoted members separated by commas. Inside quotes a doubled apostrophe
  // is one; an apostrophe that neither doubles nor ends the member (a list
  // stored before members were escaped) is kept as it stands.
  std::size_t i = 0;
  const std::size_t n = sql.size();
  auto skipBlanks = [&] {
    while (i < n && sql[i] == ' ') ++i;
  };
  while (i < n) {
    skipBlanks();
    if (i >= n) break;
    std::string member;
    if (sql[i] == '\'') {
      ++i;
      while (i < n) {
        if (sql[i] != '\'') {
          member += sql[i++];
          continue;
        }
        // Tested before the closing case, so that the pair in 'O''Hare' gives one apostrophe and
        // does not end the member.
        if (i + 1 < n && sql[i + 1] == '\'') {
          member += '\'';
          i += 2;
          continue;
        }
        // An apostrophe closes the member only if a comma or the end follows, blanks aside. In
        // 'O'Hare' the second one is followed by H, so it is kept and the member reads O'Hare.
        std::size_t j = i + 1;
        while (j < n && sql[j] == ' ') ++j;
        if (j >= n || sql[j] == ',') {
          i = j;
          break;
        }
        member += sql[i++];
      }
    } else {
      while (i < n && sql[i] != ',') member += sql[i++];
      // Only an unquoted member is trimmed; blanks inside quotes belong to the value.
      member = vb::Trim(member);
    }
    choice.list.push_back(member);
    // Stepping over the comma also moves the scan on when an unquoted member is empty. A comma at
    // the very end adds no member, because the loop stops there.
    if (i < n && sql[i] == ',') ++i;
  }
  return choice;
}

}  // namespace calendar

// clang-format off
frmSaveFilterGroup::frmSaveFilterGroup(core::Program& p)
    : Form(p.Driver(), "frmSaveFilterGroup"), p_(p) {
  SetCaption("Save Filter Group");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 4620, 1950);
  d(Label10).Caption("Select / Enter group name:").Clear().At(180, 180, 4200, 255);
  d(cboGroup).At(180, 480, 4200, 315);
  d(cmdSave).Caption("&Save").At(2160, 1020, 1035, 375);
  d(Command3).Caption("&Cancel").At(3345, 1020, 1035, 375);
  // Hidden, and holds the mode: "0" saves a calendar group, "1" a predictive one. OpenDialog sets
  // it before the window is shown.
  d(Label1).Caption("0").Hidden().At(180, 1080, 600, 255);
  // clang-format on
  cboGroup.SetStyle(0);
  Command3.SetCancel(true);
  cboGroup.KeyPress = [this](int& key) { cboGroup_KeyPress(key); };
  cboGroup.Change = [this] { cboGroup_Change(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  Command3.Click = [this] { Command3_Click(); };
}

// Applies the name rules as keys arrive. The code is passed by reference, so setting it to 0
// swallows the key: Enter starts the save instead, and the three forbidden characters do not reach
// the text.
void frmSaveFilterGroup::cboGroup_KeyPress(int& keyAscii) {
  if (keyAscii == 13) {
    keyAscii = 0;
    cmdSave_Click();
    return;
  }
  if (keyAscii == '\'' || keyAscii == ',' || keyAscii == '|') {
    keyAscii = 0;
    return;
  }
  if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 'a' - 'A';
}

// Text that did not come key by key (pasted) is held to the same rules.
void frmSaveFilterGroup::cboGroup_Change() {
  // Setting the text below can raise Change again; the flag makes that nested call return at once.
  if (filtering_) return;
  const std::string filtered = FilteredName(cboGroup.Text());
  if (filtered == cboGroup.Text()) return;
  filtering_ = true;
  core::Guard(p_, [&] {
    cboGroup.SetText(filtered);
    // Replacing the text can move the caret, so it is put at the end, counted in characters.
    cboGroup.SetSelStart(static_cast<int>(vb::Len(filtered)));
  });
  // Stands outside the guarded body, so a failure in there does not leave the filter switched off.
  filtering_ = false;
}

// The result is false both for a missing group and for a failed query, so the caller has to look
// at `failed` before taking the name as free. The table name goes into the statement as text and
// must be one of the caller's fixed names; the group name is bound.
bool frmSaveFilterGroup::GroupExists(const std::string& table, const std::string& name,
                                     bool& failed) {
  bool exists = false;
  failed = !core::Retry(p_, kSaveFilterGroupSaveFailure, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    jet::Recordset rs =
        db.OpenRecordset("Select GroupName from " + table + " where GroupName = ?", {name});
    exists = !rs.Eof();
  });
  return exists;
}

bool frmSaveFilterGroup::StoreCalendarGroup(const std::string& name) {
  calendar::CalFilterGroupRow r;
  // The row is gathered once, before the transaction; without a callback the default row is
  // stored.
  if (calendarTarget.values) r = calendarTarget.values();
  return core::Retry(p_, kSaveFilterGroupSaveFailure, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    // For a new name this deletes nothing, so one path serves both a new group and an overwrite.
    db.Execute("Delete from GPFilter where GroupName = ?", {name});
    db.Execute(
        "Insert into GPFilter (GroupName, ItemCheck, ItemType, ItemSel, ProjectCheck, "
        "ProjectSel, TaskTypeCheck, TaskTypeSel, WOTypeCheck, WOTypeSel, RoutineCheck, "
        "RoutineSel, TaskCheck, TaskSel, WorkListCheck, WorkListSel, AssignmentCheck, "
        "AssignmentType, AssignmentSel) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {name, r.itemCheck, r.itemType, r.itemSel, r.projectCheck, r.projectSel, r.taskTypeCheck,
         r.taskTypeSel, r.woTypeCheck, r.woTypeSel, r.routineCheck, r.routineSel, r.taskCheck,
         r.taskSel, r.workListCheck, r.workListSel, r.assignmentCheck, r.assignmentType,
         r.assignmentSel});
    db.CommitTrans();
  });
}

// The counterpart of StoreCalendarGroup for PredGPFilter. Values are bound by position, and this
// table lists the item type before the item check, the reverse of GPFilter, so the two lists
// cannot be copied from one to the other.
bool frmSaveFilterGroup::StorePredictiveGroup(const std::string& name) {
  const calendar::PredFilterGroupRow r = p_.Get<calendar::SaveFilterGroupHooks>().predictiveValues();
  return core::Retry(p_, kSaveFilterGroupSaveFailure, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    db.Execute("Delete from PredGPFilter where GroupName = ?", {name});
    db.Execute(
        "Insert into PredGPFilter (GroupName, ItemType, ItemCheck, Items, DateRangeCheck, "
        "BeginOnDate, TaskTypesCheck, TaskTypes, PrioritiesCheck, Priorities, AndOr) "
        "values(?,?,?,?,?,?,?,?,?,?,?)",
        {name, r.itemType, r.itemCheck, r.items, r.dateRangeCheck, r.beginOnDate,
         r.taskTypesCheck, r.taskTypes, r.prioritiesCheck, r.priorities, r.andOr});
    db.CommitTrans();
  });
}

// Looks for the name, asks before an overwrite, stores the group, then closes the dialog and has
// the owner refresh its list.
void frmSaveFilterGroup::cmdSave_Click() {
  const std::string name = vb::UCase(vb::Trim(cboGroup.Text()));
  if (name.empty()) {
    core::Guard(p_, [&] { cboGroup.SetFocus(); });
    return;
  }
  const std::string mode = Label1.Caption();
  // Any other mode has no table to go to, so the click does nothing.
  if (mode != "0" && mode != "1") return;
  const std::string table = mode == "0" ? "GPFilter" : "PredGPFilter";
  bool failed = false;
  if (GroupExists(table, name, failed)) {
    // Starts as No, so a message box that cannot be shown never leads to an overwrite.
    int answer = ui::vbNo;
    core::Guard(p_, [&] {
      answer = p_.Driver().MsgBox("This group already exists. Do you want to overwrite this group?",
                                  ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                                  "Overwrite Group?");
    });
    if (answer != ui::vbYes) {
      core::Guard(p_, [&] { cboGroup.SetFocus(); });
      return;
    }
  }
  // After a failed lookup the question above is skipped, and the save stops here because it is not
  // known whether the group exists.
  if (failed) return;
  const bool stored = mode == "0" ? StoreCalendarGroup(name) : StorePredictiveGroup(name);
  if (!stored) return;
  core::Guard(p_, [&] {
    p_.Driver().MsgBox("Group saved successfully.", ui::vbOKOnly | ui::vbInformation, "Success");
  });
  // The dialog's members go with it: keep what the refresh needs.
  auto saved = calendarTarget.saved;
  core::Guard(p_, [&] { ui::Unload(*this); });
  if (mode == "0") {
    // The callback is optional, and it gets the name in its stored form, trimmed and in upper
    // case.
    if (saved) core::Guard(p_, [&] { saved(name); });
  } else {
    core::Guard(p_, [&] { p_.Get<calendar::SaveFilterGroupHooks>().loadPredFilterGroups(name); });
  }
}

void frmSaveFilterGroup::Command3_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace {

// Common start of both entry points. It sets the mode, replaces the names in the list and only
// then puts in the current group, since the list is cleared first.
frmSaveFilterGroup& OpenDialog(core::Program& p, const std::string& mode,
                               const std::vector<std::string>& groupNames,
                               const std::string& currentGroup) {
  frmSaveFilterGroup& f = p.Form<frmSaveFilterGroup>();
  f.Label1.SetCaption(mode);
  core::Guard(p, [&] {
    f.cboGroup.Clear();
    for (const std::string& g : groupNames) f.cboGroup.AddItem(g);
  });
  core::Guard(p, [&] { f.cboGroup.SetText(vb::Trim(currentGroup)); });
  return f;
}

void ShowDialog(core::Program& p, frmSaveFilterGroup& f) {
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace

namespace calendar {

void ShowSaveCalFilterGroup(core::Program& p, const std::vector<std::string>& groupNames,
                            const std::string& currentGroup, CalFilterGroupTarget target) {
  frmSaveFilterGroup& f = OpenDialog(p, "0", groupNames, currentGroup);
  // Must be in place before the modal show, because a save made while the dialog is open calls its
  // `values` and copies its `saved`.
  f.calendarTarget = std::move(target);
  ShowDialog(p, f);
}

void ShowSavePredFilterGroup(core::Program& p, const std::vector<std::string>& groupNames,
                             const std::string& currentGroup) {
  // No target is set here: in mode "1" the row and the refresh come from SaveFilterGroupHooks.
  ShowDialog(p, OpenDialog(p, "1", groupNames, currentGroup));
}

}  // namespace calendar
