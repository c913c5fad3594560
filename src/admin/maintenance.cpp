// Compact and repair, the data clean-up, the deletion of every open work
// order, the summary counts and the history-size notice.
#include "admin/maintenance.h"

#include <set>
#include <vector>

#include "admin/frmAdmin.h"
#include "admin/frmFunctions.h"
#include "admin/frmSummary.h"
#include "core/clsMain.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/startup.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/database.h"
#include "jet/path.h"
#include "jet/where.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace admin {

namespace {

std::string WithoutTrailingSeparator(std::string folder) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

// A folder field as the maintenance functions read it.
std::string FolderShown(core::Program& p, const std::string& field) {
  const std::string text = vb::Trim(field);
  return WithoutTrailingSeparator(vb::UCase(text) == "$APP" ? p.AppFolder : text);
}

int Ask(core::Program& p, const std::string& prompt, int buttons, const char* title) {
  int answer = 0;
  core::Guard(p, [&] { answer = p.Driver().MsgBox(prompt, buttons, title); });
  return answer;
}

void MaintenanceTell(core::Program& p, const std::string& prompt, int icon, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(prompt, ui::vbOKOnly | icon, title); });
}

class Hourglass {
 public:
  explicit Hourglass(core::Program& p) : p_(p) {
    core::Guard(p_, [&] { p_.Driver().SetScreenMousePointer(ui::vbHourglass); });
  }
  ~Hourglass() {
    core::Guard(p_, [&] { p_.Driver().SetScreenMousePointer(ui::vbDefault); });
  }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  core::Program& p_;
};

// --- Compact and repair ----------------------------------------------------------

struct RepairFile {
  std::string folder;
  std::string stem;
};

// Whether "<folder>/<stem>.MDB" is there and passes the integrity check.
bool IsSound(core::Program& p, const RepairFile& f) {
  try {
    jet::Database db(core::JoinPath(f.folder, f.stem + ".MDB"), p.DbPassword());
    return db.IntegrityCheck() == "ok";
  } catch (const vb::Error&) {
    return false;
  }
}

// The compact copies earlier repairs left: removed where their database is
// sound; where it is not, the copy may be the only good one and the repair
// must not go on.
void ClearLeftOverCopies(core::Program& p, const std::vector<RepairFile>& files) {
  std::vector<std::string> stale;
  for (const RepairFile& f : files) {
    const auto copy = jet::FindPath(core::JoinPath(f.folder, f.stem + "X.MDB"));
    if (!copy) continue;
    if (!IsSound(p, f))
      throw jet::Error(3049, "'" + *copy + "' may be the only good copy of " + f.stem +
                                 ".MDB, which is missing or damaged; nothing was repaired.");
    stale.push_back(*copy);
  }
  for (const std::string& copy : stale) {
    if (std::remove(copy.c_str()) != 0) throw jet::Error(3051, "Could not remove '" + copy + "'.");
  }
}

// --- Clean-up --------------------------------------------------------------------

// Runs one statement of the clean-up; a failing one is skipped.
void Run(core::Program& p, jet::Database& db, const char* sql) {
  core::Guard(p, [&] { db.Execute(sql); });
}

// The notification rules of accounts that are no employee name any more.
// Only a lookup that ran can tell that an account vanished.
void RemoveRulesOfVanishedAccounts(core::Program& p) {
  jet::Database tasks = p.OpenData(core::kQTasks);
  std::vector<std::string> accounts;
  {
    jet::Recordset rs = tasks.OpenRecordset("Select Distinct Account from NotifyRules");
    for (; !rs.Eof(); rs.MoveNext()) accounts.push_back(core::FieldText(rs.Value(0)));
  }
  if (accounts.empty()) return;
  std::set<std::string> employees;
  {
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = users.OpenRecordset("Select EmpName from Emps");
    for (; !rs.Eof(); rs.MoveNext()) employees.insert(vb::UCase(core::FieldText(rs.Value(0))));
  }
  std::vector<std::string> vanished;
  for (const std::string& a : accounts) {
    if (!employees.count(vb::UCase(a))) vanished.push_back(a);
  }
  if (vanished.empty()) return;
  jet::Where w;
  w.And("Account in", vanished);
  tasks.Execute("Delete * from NotifyRules" + w.Sql(), w.Params());
}

// --- Delete all ------------------------------------------------------------------

// Releases every order's part reservations; a failure is logged and the
// deletion goes on.
void ClearAllReservations(core::Program& p) {
  if (p.InvResvDLOC.empty()) return;
  std::unique_ptr<host::InventoryAddin> inv;
  bool cleared = false;
  try {
    inv = p.Automation().CreateObjectAs<host::InventoryAddin>(host::kInventoryProgId);
    if (!vb::Trim(p.Paths.SiteFolder).empty())
      inv->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey);
    cleared = inv->DeleteReserved("*", p.Profile().constants.reservationKey, p.UserInfo.FullName);
  } catch (...) {
    p.Err.SetFromCurrentException();
  }
  if (!cleared) core::WriteHostLog(p, "ERROR: Could not clear all part reservations.");
  if (inv) core::Guard(p, [&] { inv->Drop(); });
}

long CountOf(jet::Database& db, const char* sql) {
  jet::Recordset rs = db.OpenRecordset(sql);
  return rs.Eof() ? 0 : vb::CLng(rs.Value(0));
}

}  // namespace

std::string ActiveFolderShown(core::Program& p) {
  return FolderShown(p, p.Form<frmAdmin>().Text1.Text());
}

std::string BackupFolderShown(core::Program& p) {
  return FolderShown(p, p.Form<frmAdmin>().Text2.Text());
}

void RepairDatabases(core::Program& p) {
  static constexpr core::Failure kRepair{"PV049", "Repair Failed", "Could not repair database(s).",
                                         core::kReportInfo};
  Hourglass busy(p);
  try {
    const std::string data = ActiveFolderShown(p);
    frmAdmin& a = p.Form<frmAdmin>();
    const std::string fmain = a.Command8.Enabled() ? WithoutTrailingSeparator(p.AppFolder) : data;
    const std::vector<RepairFile> files = {
        {data, "QWOC"}, {data, "QTASKS"}, {data, "QMPARM"}, {fmain, "FMAIN"}};
    ClearLeftOverCopies(p, files);
    for (const RepairFile& f : files) core::CompactFile(f.folder, f.stem);
  } catch (...) {
    p.RecordError();
    core::ReportFailure(p, kRepair);
    return;
  }
  MaintenanceTell(p, "Databases succesfully compacted & repaired.", ui::vbInformation, "Success");
}

void AskCleanupDatabase(core::Program& p) {
  const int answer = Ask(p,
                         "Performing this function will perform a data validity check on all key "
                         "tables. Any irregular data will be cleaned up.\r\n\r\nAre you sure you "
                         "want to perform a data cleanup?",
                         ui::vbYesNo | ui::vbInformation, "Data Cleanup");
  if (answer == ui::vbYes) CleanupDatabase(p);
}

void CleanupDatabase(core::Program& p) {
  // 1. A large history asks first.
  long closed = -1;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQWoc);
    closed = CountOf(db, "Select count(WONum) as TOT from WOC");
  });
  if (closed < 0 || closed > 10000) {
    const int answer =
        Ask(p,
            "Your history database exceeds 10,000 records. Performing this routine will take "
            "some time. It is recommended that you perform this function during a time when you "
            "can let your computer sit idle for a period of time.\r\n\r\nAre you sure you want to "
            "continue?",
            ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, "Notice");
    if (answer != ui::vbYes) return;
  }
  // 2 and 3. Orphans of open orders, tasks and routines; open orders.
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    Run(p, db, "Delete * from WOParts where WONum not in (Select WONum from OpenWO)");
    Run(p, db, "Delete * from WOAttach where WONum not in (Select WONum from OpenWO)");
    Run(p, db, "Delete * from Parts where TaskNum not in (Select TaskNum from qTasks)");
    Run(p, db, "Delete * from Attach where TaskNum not in (Select TaskNum from qTasks)");
    Run(p, db, "Delete * from rMultiItem where miRoutNum not in (Select RoutNum from rTasks)");
    Run(p, db, "Delete * from oMultiItem where miWONum not in (Select WONum from OpenWO)");
    Run(p, db, "Delete * from OpenWO where RoutNum is null");
    Run(p, db, "Update OpenWO set Downtime = '0' where Downtime is null");
    Run(p, db, "Update OpenWO set CmpMin = '0' where CmpMin is null");
    Run(p, db, "Update OpenWO set EstTime = '0' where EstTime is null");
    Run(p, db, "Delete from OpenWO where RoutNum = '#####'");
    Run(p, db, "Delete from OpenWO where WONum = '################'");
    if (!p.Get<core::OptionStore>().IsChecked(core::kBoxTimespans))
      Run(p, db, "Update OpenWO set TSActive = 'N' where trim(TSActive & '') = ''");
    Run(p, db, "Update OpenWO set ScheduleDate = '' where trim(ScheduleDate & '') = ''");
  });
  // 4. Closed orders.
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQWoc);
    Run(p, db, "Delete from WOC where RoutNum = '#####'");
    Run(p, db, "Delete from WOC where WONum = '################'");
    Run(p, db, "Update WOC set NWOProj = '0' where NWOProj is null");
    Run(p, db, "Update WOC set NWOProj = '0' where NWOProj = ''");
  });
  // 5. Timespan flags that no timespan holds any more.
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    Run(p, db,
        "Update OpenWO set TSActive = 'N' where RoutItem in (Select RoutItem from OpenWO where "
        "TSActive = 'A' and RoutItem not in (Select RoutItem from OpenWO where TSActive = 'Y'))");
    Run(p, db, "Delete from Ind_Audit where TimeMark = 'START' and trim('' & TimeSpan) = ''");
    Run(p, db,
        "Update OpenWO set TSActive = 'N' where TSActive = 'Y' and WONum not in (Select WONum "
        "from Ind_Audit where TimeMark = 'START')");
  });
  // 6. Activity of closed orders that are gone.
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQWoc);
    Run(p, db, "Delete from cAudit where WONum not in (Select WONum from WOC)");
  });
  // 7. Notification rules of vanished accounts.
  core::Guard(p, [&] { RemoveRulesOfVanishedAccounts(p); });
  // 8.
  core::WriteHostLog(p, "Data cleanup function was performed.");
  MaintenanceTell(p, "Data cleanup complete.", ui::vbInformation, "Success");
}

void AskDeleteAllOpenWOs(core::Program& p) {
  const int flags = ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2;
  if (Ask(p,
          "Are you sure you want to delete ALL open work orders? This includes all work orders "
          "assigned to work lists, and all project requests.",
          flags, "Confirmation") != ui::vbYes)
    return;
  if (Ask(p,
          "You are about to delete all open work orders. \r\nNo history will be recorded for "
          "these work orders! Once deleted, these work orders cannot be recovered. \r\n\r\nAre "
          "you absolutely sure you want to do this?",
          flags, "2nd Confirmation") != ui::vbYes)
    return;
  core::Guard(p, [&] { p.Driver().DoEvents(); });
  DeleteAllOpenWOs(p);
}

void DeleteAllOpenWOs(core::Program& p) {
  static constexpr core::Failure kDelete{"PV205", "Update Failed", "Could not update database."};
  // 1. All or nothing: a failing delete leaves every table as it was.
  const bool deleted = core::Retry(p, kDelete, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    db.Execute("Delete * from OpenWO");
    db.Execute("Delete * from WOAttach");
    db.Execute("Delete * from WOParts");
    db.Execute("Delete * from Ind_Audit");
    db.Execute("Delete * from oMultiItem");
    db.CommitTrans();
  });
  if (!deleted) return;
  // 2. Once, after the commit.
  ClearAllReservations(p);
  // 3.
  if (frmFunctions* f = p.IfLoaded<frmFunctions>()) core::Guard(p, [&] { f->Hide(); });
  if (frmAdmin* a = p.IfLoaded<frmAdmin>()) core::Guard(p, [&] { a->Hide(); });
  // 4.
  core::StartUpHooks& start = p.Get<core::StartUpHooks>();
  core::Guard(p, [&] { start.runScheduler(); });
  core::Guard(p, [&] { start.loadWOQueue(); });
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { m->MF1.SetFocus(); });
    core::Guard(p, [&] { m->MF1.SetRow(1); });
    core::Guard(p, [&] { m->MF1.SetCol(0); });
    core::Guard(p, [&] { m->MF1.SetColSel(3); });
    core::Guard(p, [&] { core::ShowSelectedWO(p); });
  }
  // 5.
  core::WriteHostLog(p, "Deleted ALL open work orders.");
  MaintenanceTell(
      p,
      "All work orders have been deleted.\r\n\r\nNew work orders may have been generated during "
      "the refresh process. Use this function again if you want to delete any newly-generated "
      "work orders.",
      ui::vbInformation, "Successful Deletion");
  // 6.
  core::Guard(p, [&] { core::LoadSettings(p); });
  core::Guard(p, [&] {
    frmAdmin& a = p.Form<frmAdmin>();
    core::Guard(p, [&] { core::ShowLogoIn(p, a.Picture1); });
    a.Show(ui::vbModal);
  });
}

void LoadTableCounts(core::Program& p) {
  static constexpr core::Failure kCounts{"PV262", "Retrieval Error",
                                         "Could not retrieve data from database."};
  frmSummary& s = p.Form<frmSummary>();
  core::Retry(p, kCounts, [&] {
    {
      jet::Database db = p.OpenData(core::kQTasks);
      s.Label8.SetCaption(std::to_string(CountOf(db, "Select count(*) as Count from OpenWO")));
      s.Label9.SetCaption(std::to_string(CountOf(db, "Select count(*) as Count from WOAttach")));
      s.Label10.SetCaption(std::to_string(CountOf(db, "Select count(*) as Count from WOParts")));
    }
    jet::Database db = p.OpenData(core::kQWoc);
    s.Label11.SetCaption(std::to_string(CountOf(db, "Select count(*) as Count from WOC")));
    s.Label6.SetCaption(std::to_string(CountOf(db, "Select count(*) as Count from CAttach")));
    s.Label7.SetCaption(std::to_string(CountOf(db, "Select count(*) as Count from CParts")));
  });
}

void ShowSummary(core::Program& p) {
  LoadTableCounts(p);
  frmSummary& s = p.Form<frmSummary>();
  core::Guard(p, [&] { core::ShowLogoIn(p, s.Picture3); });
  s.Show(ui::vbModal);
}

// Listing the whole history is what grows with it. Measured in a Release
// build on the large demo site (497,013 orders) and on a copy of it cut to
// 200,000 (a busy 8-core machine): the history viewer's full list takes
// about 1 s at 200,000 and 3 to 4 s at 480,000; most reports over the whole
// history 1 to 2 s and 2 to 4 s; the listing of every order's costs 4 to
// 6 s and 12 to 17 s. The times grow a little faster than the history, so
// from 300,000 orders such a listing takes a few seconds, from 600,000
// several (the full list about 5 s), past 1,000,000 ten or more.
HistorySizeNotice HistorySizeNoticeFor(long orders) {
  if (orders > 1000000) {
    return {"Size Notice Warning", ui::vbCritical,
            "Your history database has grown past 1,000,000 work orders. Listing the whole "
            "history in the history viewer or in a report now takes ten seconds or more. "
            "Archiving should be done IMMEDIATELY to keep the system responsive."};
  }
  if (orders > 600000) {
    return {"Size Notice Alert", ui::vbExclamation,
            "Your history database is very large (more than 600,000 work orders). Listing the "
            "whole history in the history viewer or in a report now takes several seconds. "
            "Archiving the older records from your history database is HIGHLY recommended."};
  }
  if (orders > 300000) {
    return {"Size Notice Notification", ui::vbInformation,
            "Your history database has become quite large (more than 300,000 work orders). "
            "Listing the whole history in the history viewer or in a report now takes a few "
            "seconds. You should archive the older records from your history database."};
  }
  return {};
}

// Only administrators are told. A count of every row is taken from the
// entries of the smallest index, reading no value: some 30 to 50 ms for the
// large demo site.
void CheckHistorySize(core::Program& p) {
  if (p.UserInfo.AccessLevel != "2") return;
  long count = 0;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQWoc);
    count = CountOf(db, "Select count(*) as CNT from WOC");
  });
  const HistorySizeNotice notice = HistorySizeNoticeFor(count);
  if (notice.title) MaintenanceTell(p, notice.text, notice.icon, notice.title);
}

}  // namespace admin
