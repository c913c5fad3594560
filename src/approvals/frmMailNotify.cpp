// The notification rules window: its six lists and seven switches, the
// account picker, and the save of both in one transaction.
#include "approvals/frmMailNotify.h"

#include "approvals/admin_saves.h"
#include "approvals/frmMailConfig.h"
#include "approvals/frmSelAccounts.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// The seven switches in the order the save writes them.
struct Switch {
  // Pointers to members again: the box belongs to the window, the flag to the shared settings, and
  // both are bound where the row is used.
  ui::CheckBox frmMailNotify::*box;
  const char* key;
  bool core::Settings::*flag;
};
// Check5 stands before Check4 because the rows follow the save order, not the numbers of the
// boxes. What counts is that box, key and flag of a row belong together.
constexpr Switch kSwitches[] = {
    {&frmMailNotify::Check1, "NOTIFYASSIGN", &core::Settings::NotifyAssign},
    {&frmMailNotify::Check2, "NOTIFYBYPWO", &core::Settings::NotifyBypWO},
    {&frmMailNotify::Check3, "CREATEBYPSYS", &core::Settings::CreateBypSys},
    {&frmMailNotify::Check5, "NOTIFYORGCLOSE", &core::Settings::NotifyOrgClose},
    {&frmMailNotify::Check4, "NOTIFYORGFINISH", &core::Settings::NotifyOrgFinish},
    {&frmMailNotify::Check6, "NOTIFYORGSKIP", &core::Settings::NotifyOrgSkip},
    {&frmMailNotify::Check7, "NOTIFYORGDEL", &core::Settings::NotifyOrgDel},
};

}  // namespace

// Builds the six event blocks in one loop over parallel arrays: entry i of captions, labels, edits
// and Events() must describe the same event, and its Edit button passes i + 1 as the picker code.
// Reordering one array alone would put a caption over another event's list.
frmMailNotify::frmMailNotify(core::Program& p) : Form(p.Driver(), "frmMailNotify"), p_(p) {
  SetCaption("E-Mail Notifications");
  SetBorderStyle(3);
  SetWidth(9600);
  SetHeight(8400);
  const char* captions[] = {
      "When a WORK ORDER / REQUEST requires approval, notify the following user(s):",
      "When a WORK ORDER / REQUEST is closed, notify the following user(s):",
      "When a WORK ORDER / REQUEST is skipped, notify the following user(s):",
      "When a WORK ORDER / REQUEST is deleted, notify the following user(s):",
      "When a WORK ORDER / REQUEST is created, notify the following user(s):",
      "When a WORK ORDER / REQUEST is marked FINISHED, notify the following user(s):"};
  ui::Label* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  ui::CommandButton* edits[] = {&cmdEdit, &Command2, &Command3, &Command4, &Command5, &Command6};
  const std::array<Event, 6> events = Events();
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows: for i = 3, left is 120 + 1 * 4680 = 4800 and top is 120 + 1 *
    // 1800 = 1920, so the DELETED list starts at 2370 and its count label at 8520 from the left.
    const int left = 120 + (i % 2) * 4680, top = 120 + (i / 2) * 1800;
    // clang-format off
    d(*labels[i]).Caption(captions[i]).Clear().Wrap().At(left, top, 4500, 420);
    d(*events[i].list).At(left, top + 450, 3600, 1080);
    d(*events[i].count).Caption("0").Clear().At(left + 3720, top + 450, 780, 255);
    d(*edits[i]).Caption("Edit").At(left + 3720, top + 1155, 780, 375);
    // clang-format on
    edits[i]->Click = [this, i] { EditList(i + 1); };
  }
  // clang-format off
  d(Check1).Caption("Notify assignee(s) when work order / request has been approved.").At(120, 5580, 9000, 255);
  d(Check2).Caption("Bypass notifications for system-generated work orders.").At(120, 5880, 4500, 255);
  d(Check3).Caption("Bypass notifications for system-generated work orders.").At(4800, 5880, 4500, 255);
  // A long caption takes two lines (on a large-fonts screen each of them):
  // the rows make room.
  d(Check5).Caption("Notify originator when work order / request has been closed.").At(120, 6180, 4500, 480);
  d(Check4).Caption("Notify originator when work order / request has been marked finished.").At(4800, 6180, 4500, 480);
  d(Check6).Caption("Notify originator when work order / request has been skipped.").At(120, 6720, 4500, 480);
  d(Check7).Caption("Notify originator when work order / request has been deleted.").At(4800, 6720, 4500, 480);
  d(Picture1).Border(0).At(7900, 7260, 1500, 600);
  // Hidden holder of a picture that Command1_Click hands on to the manual e-mail window.
  d(Picture2).Border(0).Hidden().At(0, 0, 600, 600);
  d(Command1).Caption("Manual E-Mail").At(120, 7500, 1600, 375);
  d(cmdSave).Caption("&Save").At(5400, 7500, 1155, 375);
  d(cmdClose).Caption("&Close").At(6645, 7500, 1155, 375);
  // clang-format on

  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdClose.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// The one place that ties a list, its count label and its Rule text in NotifyRules. Position
// carries meaning: index 0 is picker code 1, so code 3 is SKIPPED. The pointers lead to this
// form's own controls and hold only as long as the form lives.
std::array<frmMailNotify::Event, 6> frmMailNotify::Events() {
  return {{{&List1, &lblCount, "NEEDSAPPROVAL"},
           {&List2, &lblCount2, "CLOSURE"},
           {&List3, &lblCount3, "SKIPPED"},
           {&List4, &lblCount4, "DELETED"},
           {&List5, &lblCount5, "CREATED"},
           {&List6, &lblCount6, "FINISHED"}}};
}

// The code arrives as text, the caption of frmSelAccounts::lblLoc: "4" gives Events()[3], which is
// List4. A value outside 1 to 6 yields null, as does text without a leading number, which Val
// turns into 0; callers must test for it.
ui::ListBox* frmMailNotify::ListOf(const std::string& code) {
  const int n = static_cast<int>(vb::Val(code));
  return n >= 1 && n <= 6 ? Events()[n - 1].list : nullptr;
}

// Uses the same range test as ListOf, so for a given code both return null or both return a
// control.
ui::Label* frmMailNotify::CountOf(const std::string& code) {
  const int n = static_cast<int>(vb::Val(code));
  return n >= 1 && n <= 6 ? Events()[n - 1].count : nullptr;
}

void frmMailNotify::Form_Load() {
  LoadNotifyRuleLists();
  // Picture1 stays at its place beside the buttons with large fonts too:
  // the window has no header band, and at the top right it would cover
  // the closure list's caption and count.
  const core::Settings& s = p_.Get<core::Settings>();
  for (const Switch& sw : kSwitches) (this->*sw.box).SetValue(s.*sw.flag ? 1 : 0);
}

// Runs one query per event. Names are trimmed and put in capitals, the form in which the save and
// the picker handle them too.
void frmMailNotify::LoadNotifyRuleLists() {
  static constexpr core::Failure kFail{"PV337", "Retrieval Failure",
                                       "Could not retrieve data from database."};
  const std::array<Event, 6> events = Events();
  core::Retry(p_, kFail, [&] {
    // Cleared inside the retried body, so another attempt does not add accounts to those an
    // earlier one had already read.
    for (const Event& e : events) e.list->Clear();
    jet::Database db = p_.OpenData(core::kQTasks);
    for (const Event& e : events) {
      jet::Recordset rs =
          db.OpenRecordset("Select Account from NotifyRules where Rule = ?", {e.rule});
      for (; !rs.Eof(); rs.MoveNext())
        e.list->AddItem(vb::UCase(vb::Trim(core::FieldText(rs.Value(0)))));
    }
  });
  // Runs after a failed read as well, so each count matches what its list then holds.
  for (const Event& e : events) e.count->SetCaption(std::to_string(e.list->ListCount()));
  core::Guard(p_, [&] {
    if (List1.ListCount() > 0) List1.SetListIndex(0);
  });
}

void frmMailNotify::EditList(int code) {
  frmSelAccounts& picker = p_.Form<frmSelAccounts>();
  // Must be set before Show: the picker reads this caption on activation to pre-select accounts,
  // and again on its own save to find the list to fill.
  picker.lblLoc.SetCaption(std::to_string(code));
  core::Guard(p_, [&] { picker.SetPicture(core::FadePicture(p_)); });
  picker.Show(ui::vbModal);
}

void frmMailNotify::Command1_Click() {
  frmMailConfig& config = p_.Form<frmMailConfig>();
  // The pictures are copied under their own guard ahead of the modal Show, so trouble with a
  // picture does not keep the settings window from opening.
  core::Guard(p_, [&] {
    config.Picture11.SetPicture(Picture1.GetPicture());
    config.Picture4.SetPicture(Picture2.GetPicture());
  });
  config.Show(ui::vbModal);
}

// Writes the switches and all six lists as they stand on the screen. Changes made in the picker
// reach the database only here, so closing this window without saving drops them.
void frmMailNotify::cmdSave_Click() {
  static constexpr core::Failure kFail{"PV336", "Update Failed", "Could not update database."};
  if (!approvals::AdministratorAtTheAction(p_)) return;
  std::vector<approvals::KeyValue> values;
  for (const Switch& sw : kSwitches)
    values.push_back({sw.key, approvals::OnOff((this->*sw.box).Value() == 1)});
  const std::array<Event, 6> events = Events();
  // The switches and the rules are one change: a failure keeps both.
  const bool saved = core::Retry(p_, kFail, [&] {
    jet::Database db = p_.OpenData(core::kQTasks);
    db.BeginTrans();
    approvals::UpdateKeys(p_, db, values);
    // The rules are replaced as a whole, which spares working out who was added or removed. With
    // two accounts under CLOSURE and one under DELETED, exactly three rows are there at the
    // commit; an empty list leaves no row for its rule.
    db.Execute("Delete from NotifyRules");
    for (const Event& e : events) {
      for (int i = 0; i < e.list->ListCount(); ++i) {
        db.Execute("Insert into NotifyRules(Account, Rule) values (?, ?)",
                   {vb::UCase(vb::Trim(e.list->List(i))), e.rule});
      }
    }
    db.CommitTrans();
  });
  if (!saved) return;
  core::Settings& s = p_.Get<core::Settings>();
  // The running program takes over the new switches only once they are committed.
  for (const Switch& sw : kSwitches) s.*sw.flag = (this->*sw.box).Value() == 1;
  core::WriteHostLog(p_, "Updated notification settings.");
  p_.Driver().MsgBox("Notifications have been updated successfully.",
                     ui::vbOKOnly | ui::vbInformation, "Success");
  core::Guard(p_, [&] { ui::Unload(*this); });
}

namespace approvals {

void ShowMailNotify(core::Program& p) {
  p.Form<frmMailNotify>().Show(ui::vbModal);
}

}  // namespace approvals
