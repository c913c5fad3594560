// The start date change window.
#include "generation/frmGlobalStarts.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "generation/due_dates.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kUpdateFailure{"PV292", "Update Failed", "Could not update database."};

// The text stops after "order by", so LoadList has to append the sort columns. The join leaves out
// routines whose task is not in qTasks.
constexpr const char* kListQuery =
    "Select RoutNum, RoutType, RoutItem, AutoGen, RoutSuspend, RoutStart, q.TaskNum, TaskDesc, "
    "RoutedOn, RoutedBy from rTasks r, qTasks q where q.TaskNum = r.TaskNum order by ";

// A line's routine number: the text before " : ".
std::string RoutineOfLine(const std::string& line) {
  // LoadList writes the number first, so the first " : " ends it, even if the item's name holds
  // another. "1042 : Grease (Pump)" gives "1042".
  const size_t at = line.find(" : ");
  return vb::Trim(at == std::string::npos ? line : line.substr(0, at));
}

}  // namespace

// clang-format off
frmGlobalStarts::frmGlobalStarts(core::Program& p) : Form(p.Driver(), "frmGlobalStarts"), p_(p) {
  SetCaption("Start Date Change");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 9000, 7800);
  d(Picture2).Border(0).At(0, 0, 9000, 7800);
  d(Picture1).In(Picture2).Border(0).At(6840, 60, 1920, 780);
  d(Label1).In(Picture2).Caption("Please select an option:").Clear().Bold().At(240, 960, 4000, 255);
  d(Option1).In(Picture2).Caption("Set the start date for all ACTIVE routines to today's date.")
      .At(240, 1290, 8400, 255);
  d(Option2).In(Picture2).Caption("Set the start date for ALL routines to today's date.")
      .At(240, 1590, 8400, 255);
  d(Option3).In(Picture2)
      .Caption("Set the start date to today's date for the selected routines: (CSD = Current "
               "Starting Date)")
      .At(240, 1890, 8400, 255);
  d(List1).In(Picture2).At(480, 2220, 8280, 3960);
  List1.SetMultiSelect(1);
  // None of the three main options is chosen at the start, so the list and its sort panel stay
  // disabled until Option3 is clicked.
  List1.SetEnabled(false);
  d(Picture4).In(Picture2).Border(0).At(480, 6240, 8280, 360);
  Picture4.SetEnabled(false);
  d(Label2).In(Picture4).Caption("Sort Options:").Clear().Bold().At(0, 60, 1320, 255);
  d(Option4).In(Picture4).Caption("By Routine Item").At(1440, 60, 2040, 255);
  d(Option5).In(Picture4).Caption("By Routine Number").At(3600, 60, 2160, 255);
  d(Option6).In(Picture4).Caption("By Task Description").At(5880, 60, 2280, 255);
  // This is set before the Click handlers are attached; the first fill of the list comes from
  // Form_Load. Option buttons group by their container, so the choice in Picture4 doesn't disturb
  // Option1 to Option3.
  Option4.SetValue(true);
  d(Command3).In(Picture2).Caption("&Apply").At(6480, 6900, 1095, 375);
  d(Command2).In(Picture2).Caption("&Close").At(7680, 6900, 1095, 375);
  // clang-format on
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  Option3.Click = [this] { Option3_Click(); };
  // A new sort order rebuilds the whole list, so lines already selected lose their selection.
  for (ui::OptionButton* o : {&Option4, &Option5, &Option6}) o->Click = [this] { LoadList(); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Load = [this] { Form_Load(); };
}

void frmGlobalStarts::Form_Load() {
  if (const frmMain* m = p_.IfLoaded<frmMain>()) {
    core::Guard(p_, [&] { Picture2.SetPicture(m->picFade.GetPicture()); });
    core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  }
  LoadList();
}

void frmGlobalStarts::LoadList() {
  core::Guard(p_, [&] { List1.SetVisible(false); });
  core::Guard(p_, [&] { List1.Clear(); });
  // Sorting by item is the fallback when neither Option5 nor Option6 is set.
  const char* order = Option5.Value()   ? "RoutNum, RoutItem, TaskDesc asc"
                      : Option6.Value() ? "TaskDesc, RoutItem, RoutNum asc"
                                        : "RoutItem, TaskDesc, RoutNum asc";
  core::Guard(p_, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    for (jet::Recordset rs = db.OpenRecordset(std::string(kListQuery) + order); !rs.Eof();
         rs.MoveNext()) {
      const std::optional<vb::Date> start =
          core::StoredDate(core::FieldText(rs.Value("RoutStart")));
      // A routine without a readable start date gets no line and can't be picked through Option3.
      // The updates behind Option1 and Option2 don't use the list and can still reach it.
      if (!start) continue;
      // RoutineOfLine takes the number back out of this text, so the number must stay first with "
      // : " after it. The date is in the display format and is not read back.
      List1.AddItem(vb::Trim(core::FieldText(rs.Value("RoutNum"))) + " : " +
                    vb::Trim(core::FieldText(rs.Value("RoutItem"))) + " (" +
                    vb::Trim(core::FieldText(rs.Value("TaskDesc"))) +
                    ") - CSD: " + vb::Format(vb::Variant(*start), p_.Flags.DateFmt));
    }
  });
  core::Guard(p_, [&] { List1.SetVisible(true); });
}

void frmGlobalStarts::Option1_Click() {
  // Selected lines are not cleared, but they have no effect in this mode, since Command3_Click
  // reads them for Option3 alone.
  core::Guard(p_, [&] { List1.SetEnabled(false); });
  core::Guard(p_, [&] { Picture4.SetEnabled(false); });
}
void frmGlobalStarts::Option2_Click() {
  Option1_Click();
}
void frmGlobalStarts::Option3_Click() {
  core::Guard(p_, [&] { List1.SetEnabled(true); });
  core::Guard(p_, [&] { Picture4.SetEnabled(true); });
}

std::vector<std::string> frmGlobalStarts::SelectedRoutines() {
  std::vector<std::string> routines;
  for (int i = 0; i < List1.ListCount(); ++i) {
    if (List1.Selected(i)) routines.push_back(RoutineOfLine(List1.List(i)));
  }
  return routines;
}

// The chosen option decides both the warning and the update. Nothing is written until the user
// answers Yes.
void frmGlobalStarts::Command3_Click() {
  ui::Driver& d = p_.Driver();
  const char* action = Option1.Value()   ? "You are about to set the starting date to today's date "
                                           "for ALL ACTIVE routines."
                       : Option2.Value() ? "You are about to set the starting date to today's date "
                                           "for ALL routines."
                       : Option3.Value() ? "You are about to set the starting date to today's date "
                                           "for the selected routines."
                                         : nullptr;
  // With no option chosen there is no warning text, and the click does nothing.
  if (!action) return;
  // The answer starts as No, so a message box that fails to return one can't lead to an update.
  // The second button, No, is also the default one.
  int answer = ui::vbNo;
  core::Guard(p_, [&] {
    answer = d.MsgBox(std::string(action) + "\r\n\r\nAre you absolutely sure you want to do this?",
                      ui::vbYesNo | ui::vbDefaultButton2 | ui::vbExclamation, "Warning");
  });
  if (answer != ui::vbYes) return;
  // The date is taken once, outside the retried block, so a second attempt after midnight still
  // writes the same day.
  const std::string today = generation::StoredDateText(vb::Today());
  bool noneSelected = false;
  const bool updated = core::Retry(p_, kUpdateFailure, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    if (Option1.Value()) {
      // An active routine is one whose RoutSuspend is '0'. The update for Option2 has no such
      // condition and takes in suspended routines as well.
      db.Execute("Update rTasks set RoutStart = ? where RoutSuspend = '0'", {today});
    } else if (Option2.Value()) {
      db.Execute("Update rTasks set RoutStart = ?", {today});
    } else {
      const std::vector<std::string> routines = SelectedRoutines();
      // An empty selection leaves before any statement is run. The flag carries this out of the
      // block, where the message is shown as a user's slip and not as a failed update.
      if (routines.empty()) {
        noneSelected = true;
        return;
      }
      jet::Where w;
      w.And("RoutNum in", routines);
      // The order of the values must follow the placeholders: the new date stands before the where
      // clause, so it goes in first and the clause's own values after it.
      jet::Params values{today};
      for (const vb::Variant& v : w.Params()) values.push_back(v);
      db.Execute("Update rTasks set RoutStart = ?" + w.Sql(), values);
    }
  });
  if (noneSelected) {
    core::Guard(p_, [&] {
      d.MsgBox("No items have been selected.", ui::vbOKOnly | ui::vbCritical, "No Selections");
    });
    return;
  }
  // After a failed update the window stays open with its option and selection as they were.
  if (!updated) return;
  // QuietMode drops the success message alone; the warning and the "No Selections" message are
  // still shown.
  if (!p_.Get<core::Settings>().QuietMode) {
    core::Guard(p_, [&] {
      d.MsgBox("Routines have been successfully updated.", ui::vbOKOnly | ui::vbInformation,
               "Success");
    });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmGlobalStarts::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace generation {

void ShowGlobalStarts(core::Program& p) {
  core::Guard(p, [&] { p.Form<frmGlobalStarts>().Show(ui::vbModal); });
}

}  // namespace generation
