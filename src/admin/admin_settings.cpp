// The administration window's opening and save: the checks before the
// write, the option store written back, the window's answer.
#include "admin/admin_settings.h"

#include <optional>
#include <string>

#include "admin/frmAdmin.h"
#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/path.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace admin {

namespace {

bool IsAppToken(const std::string& folder) {
  return vb::UCase(vb::Trim(folder)) == "$APP";
}

// A refusal of the save: its message, and the field that takes the focus.
void Refuse(core::Program& p, const std::string& prompt, const char* title,
            ui::Control* focus = nullptr) {
  core::Guard(p, [&] { p.Driver().MsgBox(prompt, ui::vbCritical, title); });
  if (focus) core::Guard(p, [&] { focus->SetFocus(); });
}

// The folder fields lose one trailing separator.
void DropTrailingSeparator(ui::TextBox& field) {
  const std::string text = field.Text();
  if (!text.empty() && (text.back() == '\\' || text.back() == '/'))
    field.SetText(text.substr(0, text.size() - 1));
}

// QTASKS.MDB in the site folder, else in the active folder field's folder
// ("$APP" the program folder), matched without regard to case.
bool ActiveDatabaseExists(core::Program& p, const frmAdmin& a) {
  std::string folder = p.Paths.SiteFolder;
  if (vb::Trim(folder).empty()) folder = IsAppToken(a.Text1.Text()) ? p.AppFolder : a.Text1.Text();
  return jet::FindPath(core::JoinPath(folder, core::kQTasks)).has_value();
}

// Whether an open order has an active timespan. When that cannot be read
// the answer is yes: the save then asks before it clears the marks.
bool ActiveTimespans(core::Program& p) {
  return core::GuardIf(p, [&] {
    jet::Database tasks = p.OpenData(core::kQTasks);
    return !tasks
                .OpenRecordset(
                    "Select TSActive from OpenWO where (TSActive = 'Y' or TSActive = 'A')")
                .Eof();
  });
}

}  // namespace

void ShowAdministration(core::Program& p) {
  if (core::BusyBarVisible(p)) return;
  core::LoadSettings(p);
  frmAdmin& a = p.Form<frmAdmin>();
  a.ShowPage(1);
  core::Guard(p, [&] { core::ShowLogoIn(p, a.Picture1); });
  core::Guard(p, [&] { a.Show(ui::vbModal, p.IfLoaded<frmMain>()); });
}

bool SaveAdminSettings(core::Program& p) {
  if (!core::SaveOptionStore(p)) return false;
  frmAdmin* f = p.IfLoaded<frmAdmin>();
  if (!f) return true;
  core::Guard(p, [&] {
    if (f->Visible() && !p.Get<core::Settings>().QuietMode)
      p.Driver().MsgBox("Parameters successfully updated.", ui::vbInformation, "Success");
  });
  core::Guard(p, [&] { f->Hide(); });
  return true;
}

void SaveAdministration(core::Program& p) {
  frmAdmin& a = p.Form<frmAdmin>();
  DropTrailingSeparator(a.Text1);
  DropTrailingSeparator(a.Text2);
  if (vb::Trim(a.Text1.Text()).empty())
    return Refuse(p, "Invalid Active Path. Please enter path of active database.", "Missing Path",
                  &a.Text1);
  if (vb::Trim(a.Text2.Text()).empty())
    return Refuse(p, "Invalid Backup Path. Please enter path of backup database.", "Missing Path",
                  &a.Text2);
  if (!ActiveDatabaseExists(p, a))
    return Refuse(p,
                  "The path of the ACTIVE DATABASE does not contain the QTASKS.MDB database.\r\n"
                  "\r\nThis database must exist in the assigned location before you can change it.",
                  "Invalid Path", &a.Text1);

  const bool timespans = a.IsChecked(core::kBoxTimespans);
  if (timespans && !a.IsChecked(core::kBoxIndividualLogs))
    return Refuse(p,
                  "You cannot enable the TIMESPAN functionality unless you enable the INDIVIDUAL "
                  "ACTIVITY LOG RECORDING option.",
                  "Invalid Condition");
  if (!timespans && ActiveTimespans(p)) {
    int answer = ui::vbNo;
    core::Guard(p, [&] {
      answer = p.Driver().MsgBox(
          "You have ACTIVE timespan information associated with your open work orders. Turning "
          "off the timespan functionality will remove this information. Are you sure you want "
          "to continue?",
          ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Warning - Potential Data Loss");
    });
    if (answer != ui::vbYes) return;
  }
  // Last of the checks, so that the logs are converted or deleted only when
  // the save goes on.
  if (std::optional<bool> putBack = p.Get<core::ActivityHooks>().applyIndAuditOption()) {
    a.Check47.SetValue(*putBack ? ui::vbChecked : ui::vbUnchecked);
    return;
  }

  const bool saved = SaveAdminSettings(p);
  core::LoadSettings(p);
  if (saved) core::WriteHostLog(p, "Administrative options were updated/saved.");
}

}  // namespace admin
