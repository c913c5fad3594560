// The save of the Close Work Order window: the checks, the closing entry
// with the codes written in one transaction on QTASKS, the transfer into
// history, and the meter readings offered afterwards; the closed-by list.
//
// The closing entry, the totals it changes and the codes are written
// together: a failed attempt leaves the order as it was, so the attempt
// that follows writes the entry once and counts its time once. The transfer
// (CloseWO) is its own move after that commit, so the order carries its
// closing entry even when the transfer fails.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/activity_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "history/closing_hooks.h"
#include "history/frmCloseWO.h"
#include "history/shown_date.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "host/addins.h"
#include "host/automation.h"
#include "jet/database.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmRCFAReqs.h"
#include "workorders/order_codes.h"
#include "workorders/work_request.h"

namespace {

constexpr core::Failure kSaveFail{"PV270", "Update Failed", "Could not update database."};
constexpr core::Failure kStaffFail{"PV186", "Retrieval Failure",
                                   "Could not retrieve data from database."};
constexpr core::Failure kMeterFail{"PV318", "Retrieval Failure",
                                   "Could not retrieve data from database."};

using vb::Blank;

long Number(const std::string& text) {
  return std::lround(vb::Val(text));
}

void CloseSaveBox(core::Program& p, const std::string& text, int buttons, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, buttons, title); });
}

// The hourglass over this window and the main window while the save runs.
void Pointers(core::Program& p, frmCloseWO& f, int pointer) {
  core::Guard(p, [&] { f.SetMousePointer(pointer); });
  core::Guard(p, [&] {
    if (frmMain* m = p.IfLoaded<frmMain>()) m->SetMousePointer(pointer);
  });
}

// Whether the inventory add-in can take the order's parts out of stock;
// a reason it cannot is shown.
bool PartsAvailable(core::Program& p, frmCloseWO& f, const std::string& n) {
  const std::string parts = f.Label12.Caption();
  if (Blank(parts) || vb::Val(parts) == 0 || Blank(p.InvResvDLOC)) return true;
  auto inv = p.Automation().CreateObjectAs<host::InventoryAddin>(host::kInventoryProgId);
  if (!Blank(p.Paths.SiteFolder))
    inv->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey);
  const std::string reason =
      inv->CheckAvailQuantity(n, p.Profile().constants.reservationKey, p.MonthFirst);
  core::Guard(p, [&] { inv->Drop(); });
  if (Blank(reason)) return true;
  CloseSaveBox(
      p, "This work order cannot be closed at this time for the following reason:\r\n\r\n" + reason,
      ui::vbOKOnly | ui::vbExclamation, "Part Consumption Discrepancy");
  return false;
}

// What the save reads of the window (step 8 and the entry's parts).
struct Entry {
  std::string n, item, itemType;
  long worked = 0, down = 0;  // minutes entered now
  std::string comment;        // trimmed, apostrophes as grave accents
  std::string closer;         // the closed-by name: Combo12, or the user's own
  bool panel = false;         // the user-and-date panel shows
  std::string panelDate;      // Label35, trimmed
};

Entry ReadEntry(core::Program& p, frmCloseWO& f) {
  Entry e;
  e.n = vb::Trim(f.Label9.Caption());
  const std::string item = f.Label22.Caption();
  const size_t colon = item.find(':');
  e.item = vb::Trim(colon == std::string::npos ? item : item.substr(0, colon));
  e.itemType = vb::Trim(f.Label21.Caption());
  e.worked = Number(f.Text4.Text()) * 60 + Number(f.Text5.Text());
  e.down = Number(f.Text1.Text()) * 60 + Number(f.Text2.Text());
  e.comment = vb::Replace(vb::Trim(f.txtWorkTrail.Text()), "'", "`");
  // A user who is not on the list of names (no employee of the site)
  // closes in the name of the account.
  e.closer = vb::Trim(f.Combo12.Text());
  if (e.closer.empty()) e.closer = p.UserInfo.FullName;
  e.panel = f.Picture14.Visible();
  e.panelDate = vb::Trim(f.Label35.Caption());
  return e;
}

// Steps 9 to 14: the closing entry, the totals and the codes, in one
// transaction. A code is written when the user changed it; when another
// user changed it too, nothing is written and its name is answered.
std::vector<std::string> WriteClosingEntry(core::Program& p, frmCloseWO& f, const Entry& e) {
  const core::Settings& s = p.Get<core::Settings>();
  const vb::Variant now(vb::Now());
  const std::string time = vb::Format(now, " hh:mm:ss am/pm");
  const std::string stamp = e.panel ? e.panelDate + time : vb::Format(now, p.Flags.DateFmt) + time;
  std::string account = p.UserInfo.AcctID;
  // The log keeps its stamps month first, whatever the host's format: its
  // readers take them so.
  std::string logDate = vb::Format(now, "mm/dd/yyyy") + time;
  if (s.IndLogging && e.panel) {
    const std::optional<vb::Date> day = history::DateShown(p, e.panelDate);
    if (!day) throw vb::Error(vb::kErrTypeMismatch);
    logDate = vb::Format(vb::Variant(*day), "MM/DD/YYYY") + time;
    // The log needs an account: a name without an employee number logs
    // under the user's own.
    const std::string empNo = core::GetEmpNo(p, e.closer);
    if (!Blank(empNo)) account = empNo;
  }

  history::detail::Move m(p, "close entry", e.n, false);
  jet::Recordset rs =
      m.Read("Select AuditTrail, CmpMin, EstTime, Downtime from OpenWO where WONum = ?", {e.n});
  // Closed elsewhere since the check: the attempt fails and the next one
  // says so.
  if (rs.Eof()) throw jet::Error(3021, "No current record.");
  const std::string t0 = vb::Trim(core::FieldText(rs.Value(0)));
  const long c0 = Number(core::FieldText(rs.Value(1)));
  const double estimate = vb::Val(core::FieldText(rs.Value(2)));
  const long d0 = Number(core::FieldText(rs.Value(3)));
  rs.Close();
  const long perComp = estimate > 0 ? vb::CLng(vb::Variant((c0 + e.worked) / estimate * 100)) : 0;
  const std::string entry = e.comment + " -- " + e.closer + ", " + stamp +
                            " (TW: " + std::to_string(Number(f.Text4.Text())) + "H " +
                            std::to_string(Number(f.Text5.Text())) +
                            "M, DT: " + std::to_string(Number(f.Text1.Text())) + "H " +
                            std::to_string(Number(f.Text2.Text())) + "M)";

  if (s.IndLogging) {
    m.Run(
        "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, TimeMark, "
        "TimeSpan) values (?, ?, ?, ?, ?, ?, '', '')",
        {e.n, account, logDate, e.comment, std::to_string(e.worked), std::to_string(e.down)});
    p.Get<core::ActivityHooks>().syncWOFromLog(m.Db(), e.n, 0);
  } else {
    m.Run("Update OpenWO set AuditTrail = ?, CmpMin = ?, Downtime = ?, PerComp = ? where WONum = ?",
          {entry + "\r\n\r\n" + t0, std::to_string(c0 + e.worked), std::to_string(d0 + e.down),
           std::to_string(perComp), e.n});
  }
  core::StoredRow stored;
  {
    jet::Recordset read = m.Read(workorders::kCodesNow, {e.n});
    if (!read.Eof()) stored = core::StoredRow::Of(read);
  }
  const workorders::CodesWritten codes = workorders::ChangedCodes(
      e.n, f.codes, std::move(stored), vb::Trim(f.Combo5.Text()), vb::Trim(f.Combo1.Text()));
  if (!codes.clashes.empty()) return codes.clashes;  // the move rolls back
  if (!codes.sql.empty()) m.Run(codes.sql, codes.params);
  m.Commit();
  return {};
}

}  // namespace

void frmCloseWO::cmdSave_Click() {
  core::Program& p = p_;
  Entry e;
  bool written = false;
  std::vector<std::string> clashes;
  core::Retry(p, kSaveFail, [&] {
    written = false;
    clashes.clear();
    if (Blank(txtWorkTrail.Text())) {
      ShowComments();
      core::Guard(p, [&] { txtWorkTrail.SetFocus(); });
      return;
    }
    const history::MissingCode missing =
        history::CheckCloseCodes(p, Combo5.Text(), Combo1.Text(), vb::Trim(lblTaskType.Caption()));
    if (missing != history::MissingCode::None) {
      ui::ComboBox& list = missing == history::MissingCode::FailMode ? Combo5 : Combo1;
      core::Guard(p, [&] { list.SetFocus(); });
      return;
    }
    const std::string n = vb::Trim(Label9.Caption());
    if (!core::WOExists(p, n)) {
      CloseSaveBox(p, "Another user has already closed this work order. Cannot close work order.",
                   ui::vbOKOnly | ui::vbCritical, "Work Order Removed");
      return;
    }
    {
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs =
          db.OpenRecordset("Select WONum from OpenWO where WONum = ? and TSActive = 'Y'", {n});
      if (!rs.Eof()) {
        rs.Close();
        db.Close();
        CloseSaveBox(
            p,
            "You cannot close this work order because it has an active TIMESPAN. To disable the "
            "timespan, click the LOG button below by clicking the LOG button.",
            ui::vbOKOnly | ui::vbCritical, "Active Timespan");
        return;
      }
    }
    if (!PartsAvailable(p, *this, n)) return;
    Pointers(p, *this, ui::vbHourglass);
    core::Guard(p, [&] { p.Driver().DoEvents(); });
    e = ReadEntry(p, *this);
    clashes = WriteClosingEntry(p, *this, e);
    written = clashes.empty();
  });
  if (!written) {
    Pointers(p, *this, ui::vbDefault);
    if (!clashes.empty()) {
      core::ShowChangedElsewhere(p, "this work order", "the order", clashes, "Work Order Changed");
    }
    return;
  }

  p.Get<workorders::RequestState>().NewWONum.clear();
  vb::Date closeDate = vb::Today();
  if (e.panel) {
    if (const std::optional<vb::Date> day = history::DateShown(p, e.panelDate)) closeDate = *day;
  }
  history::CloseWO(p, e.n, false, e.closer, closeDate);

  core::Guard(p, [&] { ui::Unload(*this); });
  if (p.Get<core::OptionStore>().IsChecked(core::kBoxMeterPromptOnClose))
    history::PromptMeterUpdate(p, e.itemType, e.item);
  if (frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { m->MF1.SetFocus(); });
    core::Guard(p, [&] { m->MF1.SetCol(0); });
    core::Guard(p, [&] { m->MF1.SetColSel(3); });
  }
  Pointers(p, *this, ui::vbDefault);
}

namespace history {

MissingCode CheckCloseCodes(core::Program& p, const std::string& failMode,
                            const std::string& rootCause, const std::string& taskType) {
  const core::Settings& s = p.Get<core::Settings>();
  auto refuse = [&](MissingCode code, const char* message) {
    if (!s.QuietMode)
      CloseSaveBox(p, message, ui::vbOKOnly | ui::vbExclamation, "Missing Selection");
    return code;
  };
  if (Blank(failMode) && (s.FailModeReq || workorders::IsRCFARequired(p, taskType, "F")))
    return refuse(MissingCode::FailMode,
                  "You must select a failure mode before closing the work order.");
  if (Blank(rootCause) && (s.RootCauseReq || workorders::IsRCFARequired(p, taskType, "R")))
    return refuse(MissingCode::RootCause,
                  "You must select a root cause code before closing the work order.");
  return MissingCode::None;
}

void LoadCloseStaff(core::Program& p) {
  frmCloseWO* f = p.IfLoaded<frmCloseWO>();
  if (!f) return;
  int& busy = p.Get<core::PickLists>().EmpListBusy;
  if (busy == 1) return;
  busy = 1;
  core::Retry(p, kStaffFail, [&] {
    f->Combo12.Clear();
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    jet::Recordset rs = core::OpenEmployees(p, users);
    for (; !rs.Eof(); rs.MoveNext()) f->Combo12.AddItem(vb::UCase(core::FieldText(rs.Value(0))));
  });
  // The user's own name, when the list holds it.
  core::Guard(p, [&] { f->Combo12.SetText(p.UserInfo.FullName); });
  core::Guard(p, [&] {
    if (f->Combo12.ListCount() > 0) return;
    f->Combo12.Clear();
    f->Combo12.AddItem("SYSTEM");
  });
}

void PromptMeterUpdate(core::Program& p, const std::string& itemType, const std::string& item) {
  if (!core::HasRight(p, 10)) return;
  std::vector<std::string> types;
  for (int attempts = 0;;) {
    try {
      types.clear();
      jet::Database db = p.OpenData(core::kQTasks);
      jet::Recordset rs = db.OpenRecordset(
          "SELECT DISTINCT r.METTYPE From QTASKS Q INNER JOIN RTASKS R ON Q.TASKNUM = R.TASKNUM "
          "Where R.ROUTTYPE = ? AND R.ROUTITEM = ? AND Q.FREQTYPE = '4'",
          {itemType, item});
      for (; !rs.Eof(); rs.MoveNext()) types.push_back(vb::Trim(core::FieldText(rs.Value(0))));
      break;
    } catch (...) {
      p.RecordError();
    }
    if (++attempts >= p.RetryLimit) {
      core::ReportFailure(p, kMeterFail);
      return;
    }
    CloseSaveBox(p, "ERROR\r\n" + p.Err.Description, ui::vbOKOnly, "");
  }
  if (types.empty()) return;
  const size_t k = types.size();
  const std::string question =
      k == 1 ? "This item has an associated meter-based routine.\r\nWould you like to update the "
               "meter reading?"
             : "This item has " + std::to_string(k) +
                   " associated meter-based routines.\r\nWould you like to update the meter "
                   "readings?";
  int answer = ui::vbNo;
  core::Guard(p, [&] {
    answer = p.Driver().MsgBox(question, ui::vbYesNo | ui::vbQuestion,
                               k == 1 ? "Update Meter?" : "Update Meters?");
  });
  if (answer != ui::vbYes) return;
  core::Guard(p, [&] { p.Get<ClosingHooks>().showMeterRecording(types); });
}

}  // namespace history
