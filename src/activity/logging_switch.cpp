// The individual-logging switch. Each direction is one transaction: the
// conversion of every open order on QTASKS, or the deletion of the rows of
// both files on a QTASKS connection that reaches QWOC, so that a failure
// leaves the rows and texts as they were.
#include "activity/logging_switch.h"

#include <string>
#include <vector>

#include "activity/log_totals.h"
#include "core/cross_file.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "jet/error.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace activity {

namespace {

std::string LoggingSwitchText(const vb::Variant& v) {
  return core::FieldText(v);
}

// The stored option's state, or nullopt when it has no row.
std::optional<bool> StoredOption(core::Program& p) {
  std::optional<bool> stored;
  core::Guard(p, [&] {
    jet::Database parm = p.OpenData(core::kQMParm);
    jet::Recordset rs =
        parm.OpenRecordset("Select [value] from eKeys where Variable = 'INDAUDIT'");
    if (!rs.Eof()) stored = vb::Val(vb::Trim(LoggingSwitchText(rs.Value(0)))) == 1;
  });
  return stored;
}

bool Confirmed(core::Program& p, const std::string& first, const char* title) {
  int answer = ui::vbNo;
  core::Guard(p, [&] {
    answer = p.Driver().MsgBox(first, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, title);
  });
  if (answer != ui::vbYes) return false;
  answer = ui::vbNo;
  core::Guard(p, [&] {
    answer = p.Driver().MsgBox("Are you ABSOLUTELY sure you want to do this?",
                               ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2,
                               "Confirmation");
  });
  return answer == ui::vbYes;
}

void ShowFailure(core::Program& p) {
  core::Guard(p, [&] {
    p.Driver().MsgBox("Could not update database.\r\n(" + p.LastErrText + ")",
                      ui::vbOKOnly | ui::vbCritical, "Update Failed");
  });
}

// A number column of the row: "0" for an empty one, which the row refuses.
std::string LoggingSwitchMinutes(const vb::Variant& v) {
  const std::string t = vb::Trim(LoggingSwitchText(v));
  return t.empty() ? "0" : t;
}

// Every open order's activity text becomes its one "SYSTEM" row, and the
// text is rebuilt from it.
bool MoveTextsIntoRows(core::Program& p) {
  core::Settings& s = p.Get<core::Settings>();
  const bool wasOn = s.IndLogging;
  const bool ok = core::RetrySilently(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    db.Execute("Delete * from Ind_Audit");
    struct Order {
      std::string wo, worked, down, text;
    };
    std::vector<Order> orders;
    {
      jet::Recordset rs =
          db.OpenRecordset("Select WONum, CmpMin, Downtime, AuditTrail from OpenWO");
      for (; !rs.Eof(); rs.MoveNext()) {
        Order o{vb::Trim(LoggingSwitchText(rs.Value(0))), LoggingSwitchMinutes(rs.Value(1)),
                LoggingSwitchMinutes(rs.Value(2)), vb::Trim(LoggingSwitchText(rs.Value(3)))};
        if (!o.text.empty()) orders.push_back(std::move(o));
      }
    }
    const vb::Date now = vb::Now();
    // Month first, as the log keeps every stamp, whatever the host's format.
    const std::string logDate = vb::Format(vb::Variant(now), "mm/dd/yyyy hh:mm:ss am/pm");
    s.IndLogging = true;
    for (const Order& o : orders) {
      db.Execute(
          "Insert into Ind_Audit (WONum, AccountID, LogDate, CmpMin, Downtime, AuditTrail) "
          "values (?, 'SYSTEM', ?, ?, ?, ?)",
          {o.wo, logDate, o.worked, o.down, o.text});
      if (!BuildAuditTrail(p, db, o.wo, 0)) throw jet::Error(3146, p.Err.Description);
    }
    db.CommitTrans();
  });
  if (!ok) s.IndLogging = wasOn;
  return ok;
}

// The rows of open and closed orders go together or not at all.
bool DeleteAllRows(core::Program& p) {
  return core::RetrySilently(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    db.BeginTrans();
    db.Execute("Delete * from Ind_Audit");
    db.Execute("Delete * from cAudit" + core::InDataFile(p, db, core::kQWoc));
    db.CommitTrans();
  });
}

}  // namespace

std::optional<bool> ApplyIndAuditOption(core::Program& p) {
  const bool requested = p.Get<core::OptionStore>().IsChecked(core::kBoxIndividualLogs);
  const std::optional<bool> stored = StoredOption(p);
  if (!stored || *stored == requested) return std::nullopt;

  if (requested) {
    if (!Confirmed(p,
                   "You are about to enable INDIVIDUAL ACTIVITY LOG RECORDING.\r\nEnabling this "
                   "feature will move all of the existing activity logs on open work orders into "
                   "a single activity log. This cannot be undone.\r\n\r\nAre you sure you want "
                   "to do this?",
                   "Enable Individual Activity Logging"))
      return false;
    if (!MoveTextsIntoRows(p)) {
      ShowFailure(p);
      return false;
    }
    return std::nullopt;
  }
  if (!Confirmed(p,
                 "You are about to disable INDIVIDUAL ACTIVITY LOG RECORDING.\r\nDisabling this "
                 "feature will delete all individual activity logs on both OPEN and CLOSED work "
                 "orders. This cannot be undone.\r\n\r\nAre you sure you want to do this?",
                 "Disable Individual Activity Logging"))
    return true;
  if (!DeleteAllRows(p)) {
    ShowFailure(p);
    return true;
  }
  return std::nullopt;
}

}  // namespace activity
