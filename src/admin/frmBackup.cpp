// The backup and restore window, and the backup and restore of the data
// files through the database layer's checked replacement.
#include "admin/frmBackup.h"

#include <string>

#include "admin/maintenance.h"
#include "admin/window_frame.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/startup.h"
#include "jet/path.h"
#include "jet/safe_files.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

frmBackup::frmBackup(core::Program& p) : Form(p.Driver(), "frmBackup"), p_(p) {
  core::DesignDialogFrame(*this, "Backup / Restore Database Menu", 7200, 4800);
  admin::DesignHeader(7200, Picture5, Picture3, Picture1);
  // clang-format off
  ui::Design(Frame1).Caption(" Select an Activity ").At(240, 900, 4200, 1080);
  ui::Design(Option1).In(Frame1).Caption("BACKUP the active database.").At(240, 300, 3840, 285);
  ui::Design(Option2).In(Frame1).Caption("RESTORE database from backup location.").At(240, 660, 3840, 285);
  ui::Design(Check1).Caption("Work Orders Information").At(4680, 960, 2400, 285);
  ui::Design(Check2).Caption("Work Order History").At(4680, 1320, 2400, 285);
  ui::Design(Check3).Caption("Parameters").At(4680, 1680, 2400, 285);
  ui::Design(Label1).Caption("Active Database Location:").Clear().At(240, 2280, 2400, 255);
  ui::Design(Label4).Clear().At(240, 2580, 6720, 255);
  ui::Design(Label2).Caption("Backup Database Location:").Clear().At(240, 3000, 2400, 255);
  ui::Design(Label5).Clear().At(240, 3300, 6720, 255);
  ui::Design(Command1).Tip("Perform the selected activity.").At(5040, 3840, 600, 540);
  ui::Design(Command15).Tip("Close.").At(5760, 3840, 600, 540);
  core::PictureButton(p_, Command1, "admin");
  core::PictureButton(p_, Command15, "exit");
  // clang-format on
  Option1.SetValue(true);
  Load = [this] { admin::ShowBanner(p_, *this, Picture5, Picture1); };
  Label4.Click = [this] { Zoom(Label4); };
  Label5.Click = [this] { Zoom(Label5); };
  Command1.Click = [this] { Command1_Click(); };
  Command15.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmBackup::Zoom(const ui::Label& label) {
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    z.Text1.SetText(label.Caption());
    z.Show(ui::vbModal, *this);
  });
}

void frmBackup::Command1_Click() {
  auto folder = [](const ui::Label& label) {
    std::string text = label.Caption();
    if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return text;
  };
  const bool tasks = Check1.Value() == ui::vbChecked;
  const bool history = Check2.Value() == ui::vbChecked;
  const bool params = Check3.Value() == ui::vbChecked;
  if (Option1.Value()) {
    admin::BackupDatabases(p_, folder(Label4), folder(Label5), tasks, history, params);
  } else if (Option2.Value()) {
    admin::RestoreDatabases(p_, folder(Label4), folder(Label5), tasks, history, params);
  }
}

namespace admin {

namespace {

constexpr core::Failure kActivity{"PV142", "Activity Failed",
                                  "Activity has failed. Please re-start the activity.",
                                  core::kReportNoErrorText};

// The checked databases' names, in their order.
std::vector<std::string> Chosen(bool tasks, bool history, bool params) {
  std::vector<std::string> names;
  if (tasks) names.push_back("QTASKS");
  if (history) names.push_back("QWOC");
  if (params) names.push_back("QMPARM");
  return names;
}

void Tell(core::Program& p, const std::string& prompt, int icon, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(prompt, ui::vbOKOnly | icon, title); });
}

void UnloadWindow(core::Program& p) {
  if (frmBackup* f = p.IfLoaded<frmBackup>()) core::Guard(p, [&] { ui::Unload(*f); });
}

}  // namespace

void ShowBackup(core::Program& p) {
  frmBackup& f = p.Form<frmBackup>();
  core::Guard(p, [&] { f.Label4.SetCaption(ActiveFolderShown(p)); });
  core::Guard(p, [&] { f.Label5.SetCaption(BackupFolderShown(p)); });
  core::Guard(p, [&] { f.Picture3.SetPicture(core::LogoPicture(p)); });
  f.Show(ui::vbModal);
}

void BackupDatabases(core::Program& p, const std::string& activeFolder,
                     const std::string& backupFolder, bool tasks, bool history, bool params) {
  for (const std::string& name : Chosen(tasks, history, params)) {
    try {
      jet::ReplaceDatabaseFile(core::JoinPath(activeFolder, name + ".MDB"),
                               core::JoinPath(backupFolder, name + ".BAK"), jet::Access::OfSource);
    } catch (...) {
      p.RecordError();
      core::ReportFailure(p, kActivity);
      return;
    }
  }
  core::WriteHostLog(p, "Database backup performed.");
  Tell(p, "Backup has been completed.", ui::vbInformation, "Success");
  UnloadWindow(p);
}

void RestoreDatabases(core::Program& p, const std::string& activeFolder,
                      const std::string& backupFolder, bool tasks, bool history, bool params) {
  for (const std::string& name : Chosen(tasks, history, params)) {
    const std::string backup = core::JoinPath(backupFolder, name + ".BAK");
    if (!jet::FindPath(backup)) {
      Tell(p,
           "The backup path does not contain a " + name +
               ".BAK database.\r\n\r\nRestoring your database could not be performed.",
           ui::vbCritical, "No Database Found");
      return;
    }
    try {
      // Checked before it replaces anything: a damaged backup ends the
      // restore with this database and the later ones as they were.
      jet::ReplaceDatabaseFile(backup, core::JoinPath(activeFolder, name + ".MDB"));
    } catch (...) {
      p.RecordError();
      core::ReportFailure(p, kActivity);
      return;
    }
  }
  core::WriteHostLog(p, "Database restoration performed.");
  Tell(p, "Restoration has been completed.\r\nYou will need to restart this application.",
       ui::vbInformation, "Success");
  UnloadWindow(p);
  core::EndProgram(p);
}

}  // namespace admin
