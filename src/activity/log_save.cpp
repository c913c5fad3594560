// The activity log window's save: the checks, the entry written in one
// transaction on QTASKS, the finished mark, the closure and the endings.
//
// The rows, the totals and text, the codes and the timespan marks and
// flags of one save are written together: a failed attempt leaves the
// order as it was, so the attempt that follows writes each row once. The
// time stamps of a multi-item save (one second per row) are taken before
// the transaction opens, so the write lock is not held while they wait.
// The finished mark, its notice and the closure follow the commit; in
// closure mode the closure's code requirements are tested before anything
// is written.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "activity/frmLog.h"
#include "activity/log_totals.h"
#include "activity/timespans.h"
#include "core/approval_hooks.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/row_changes.h"
#include "core/settings.h"
#include "core/startup.h"
#include "history/close_from_log.h"
#include "history/frmCloseWO.h"
#include "history/shown_date.h"
#include "jet/database.h"
#include "jet/error.h"
#include "queue/status.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/frmMax.h"
#include "workorders/order_codes.h"
#include "workorders/request_hooks.h"

namespace {

constexpr core::Failure kLogSaveSaveFail{"PV219", "Update Failed", "Could not update database."};
constexpr const char* kLogSaveMultiItem = "MULTIPLE ITEM TASK";

using vb::Blank;

long Number(const std::string& text) {
  return std::lround(vb::Val(text));
}

void LogSaveBox(core::Program& p, const std::string& text, int buttons, const char* title) {
  core::Guard(p, [&] { p.Driver().MsgBox(text, buttons, title); });
}

// One row of the save: the item line (multi-item) and its log date.
struct RowPlan {
  activity::ItemLine line;
  std::string logDate;
};

// What the save reads of the window.
struct Entry {
  std::string n;
  long workedH = 0, workedM = 0, downH = 0, downM = 0;
  long worked = 0, down = 0;
  std::string description;  // trimmed, apostrophes as grave accents
  std::string user;         // the user box's text
  std::string account;
  std::string stamp;  // the entry text's date and time
  bool multi = false;
  bool estimates = false, downEqualsWorked = false;
  std::string routNum;
  std::string mark, spanTime;  // the timespan mark and its stored moment
  std::optional<vb::Date> spanEnd;
  std::string failCode, rcfaCode;
  core::StoredRow codes;  // as the window loaded and showed them
  std::vector<RowPlan> rows;
};

// What the transaction leaves for the endings.
struct Written {
  std::string activityText;
  long workedTotal = 0, downTotal = 0;
  double percent = 0;
  bool gone = false;            // the order was closed meanwhile
  std::string otherInitiator;   // a span of the item runs from that order
  workorders::CodesWritten codes;  // the codes' clashes, or as stored now
};

std::string LogDateNow(core::Program& p, frmLog& f, vb::Date now) {
  const std::string time = vb::Format(vb::Variant(now), " hh:mm:ss am/pm");
  if (!f.Picture14.Visible()) return vb::Format(vb::Variant(now), "MM/DD/YYYY") + time;
  const std::optional<vb::Date> day = history::DateShown(p, f.Label10.Caption());
  if (!day) throw vb::Error(vb::kErrTypeMismatch);
  return vb::Format(vb::Variant(*day), "MM/DD/YYYY") + time;
}

// The stamps of a multi-item save, each in a second of its own: waits,
// yielding to the interface, until the clock shows a new second.
std::vector<std::string> ItemStamps(core::Program& p, frmLog& f, size_t count,
                                    std::vector<vb::Date>& moments) {
  std::vector<std::string> stamps;
  std::string previous;
  const std::string shape = p.Flags.DateFmt + " hh:mm:ss am/pm";
  for (size_t i = 0; i < count; ++i) {
    vb::Date now = vb::Now();
    if (i > 0) {
      while (vb::Format(vb::Variant(now), shape) == previous) {
        p.Driver().DoEvents();
        now = vb::Now();
      }
    }
    previous = vb::Format(vb::Variant(now), shape);
    moments.push_back(now);
    stamps.push_back(LogDateNow(p, f, now));
  }
  return stamps;
}

Entry ReadEntry(core::Program& p, frmLog& f) {
  Entry e;
  e.n = vb::Trim(f.Label9.Caption());
  e.workedH = Number(f.Text4.Text());
  e.workedM = Number(f.Text5.Text());
  e.downH = Number(f.Text1.Text());
  e.downM = Number(f.Text2.Text());
  e.worked = e.workedH * 60 + e.workedM;
  e.down = e.downH * 60 + e.downM;
  e.description = vb::Replace(vb::Trim(f.txtWorkTrail.Text()), "'", "`");
  e.user = f.Combo12.Text();
  e.account = p.UserInfo.AcctID;
  if (f.Picture14.Visible()) {
    const std::string empNo = core::GetEmpNo(p, vb::Trim(e.user));
    if (!Blank(empNo)) e.account = empNo;
  }
  e.multi = f.picMulti.Visible();
  e.estimates = f.Check3.Value() == ui::vbChecked;
  e.downEqualsWorked = f.Check1.Value() == ui::vbChecked;
  if (frmMain* m = p.IfLoaded<frmMain>()) e.routNum = vb::Trim(m->Label16.Caption());
  e.failCode = f.Combo5.Text();
  e.rcfaCode = f.Combo1.Text();
  e.codes = f.codes;
  const core::Settings& s = p.Get<core::Settings>();
  if (s.TimespanOn && vb::Trim(f.Label13.Caption()) == "1") {
    const std::optional<vb::Date> moment = activity::ReadShownMoment(p, f.txtTimeSpan.Text());
    if (moment) {
      e.mark = vb::UCase(vb::Trim(f.Command4.Caption())) == "ACTIVATE" ? "START" : "END";
      e.spanTime = activity::StoredMoment(*moment);
      e.spanEnd = moment;
    }
  }
  return e;
}

// The rows or the text, the totals, the codes and the timespan marks and
// flags, in one transaction.
Written WriteEntry(core::Program& p, const Entry& e) {
  const core::Settings& s = p.Get<core::Settings>();
  Written w;
  jet::Database db = p.OpenData(core::kQTasks);
  db.BeginTrans();
  std::string previous;
  long c0 = 0, d0 = 0;
  double estimate = 0;
  {
    jet::Recordset rs = db.OpenRecordset(
        "Select AuditTrail, CmpMin, EstTime, Downtime from OpenWO where WONum = ?", {e.n});
    if (rs.Eof()) {
      w.gone = true;
      return w;
    }
    previous = vb::Trim(core::FieldText(rs.Value(0)));
    c0 = Number(core::FieldText(rs.Value(1)));
    estimate = vb::Val(core::FieldText(rs.Value(2)));
    d0 = Number(core::FieldText(rs.Value(3)));
  }
  if (e.mark == "START") {
    w.otherInitiator = activity::OtherInitiator(db, e.n);
    if (!w.otherInitiator.empty()) return w;
  }
  long down = e.down;
  if (e.mark == "END" && e.spanEnd) {
    if (const std::optional<vb::Date> start = activity::OpenSpanStart(db, e.n))
      down = activity::SpanMinutes(*start, *e.spanEnd);
  }
  w.percent = estimate > 0 ? 100.0 * (c0 + e.worked) / estimate : 0;
  const long perComp = estimate > 0 ? vb::CLng(vb::Variant(w.percent)) : 0;
  const std::string entry = e.description + " -- " + e.user + ", " + e.stamp +
                            " (TW: " + std::to_string(e.workedH) + "H " +
                            std::to_string(e.workedM) + "M, DT: " + std::to_string(e.downH) +
                            "H " + std::to_string(e.downM) + "M)\r\n\r\n";
  w.activityText = entry + previous;
  w.workedTotal = c0 + e.worked;
  w.downTotal = d0 + down;

  if (!e.multi) {
    if (s.IndLogging) {
      db.Execute(
          "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, "
          "TimeMark, TimeSpan) values (?, ?, ?, ?, ?, ?, ?, ?)",
          {e.n, e.account, e.rows.at(0).logDate, e.description, std::to_string(e.worked),
           std::to_string(down), e.mark, e.spanTime});
      activity::SyncWOFromLog(p, db, e.n, 0);
    } else {
      db.Execute(
          "Update OpenWO set AuditTrail = ?, CmpMin = ?, Downtime = ?, PerComp = ? where WONum = ?",
          {w.activityText, std::to_string(w.workedTotal), std::to_string(w.downTotal),
           std::to_string(perComp), e.n});
    }
  } else {
    for (const RowPlan& r : e.rows) {
      long worked = e.worked, itemDown = down;
      if (e.estimates) {
        worked = history::GetMIEstTime(db, e.routNum, r.line.item, r.line.type, r.line.resp);
        if (e.downEqualsWorked) itemDown = worked;
      }
      db.Execute(
          "Insert into Ind_Audit(WONum, AccountID, LogDate, AuditTrail, CmpMin, Downtime, "
          "TimeMark, TimeSpan, miRoutItem, miRoutType, miResp) values (?, ?, ?, ?, ?, ?, ?, ?, "
          "?, ?, ?)",
          {e.n, e.account, r.logDate, r.line.item + ": " + e.description, std::to_string(worked),
           std::to_string(itemDown), e.mark, e.spanTime, r.line.item, r.line.type, r.line.resp});
      activity::SyncWOFromLog(p, db, e.n, 0);
    }
  }
  w.codes = workorders::WriteChangedCodes(db, e.n, e.codes, e.failCode, e.rcfaCode);
  if (!w.codes.clashes.empty()) {
    db.Rollback();
    return w;
  }
  if (!e.multi && !e.mark.empty()) activity::ApplySpanMark(db, e.n, e.mark);
  db.CommitTrans();
  return w;
}

// The zoom window's fields after a save. The columns the log wrote are
// read again as the row the window's values come from, so that its own
// save takes them as loaded, not as another user's change.
void ShowInZoom(core::Program& p, const Written& w, const std::string& woNum) {
  frmMax* z = p.IfLoaded<frmMax>();
  if (!z || !z->Visible()) return;
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQTasks);
    jet::Recordset rs = db.OpenRecordset(
        "Select AuditTrail, CmpMin, Downtime from OpenWO where WONum = ?", {woNum});
    if (!rs.Eof()) z->loaded.Update(core::StoredRow::Of(rs));
  });
  core::Guard(p, [&] { z->Text3.SetText(w.activityText); });
  core::Guard(p, [&] { z->Text4.SetText(std::to_string(w.workedTotal / 60)); });
  core::Guard(p, [&] { z->Text5.SetText(std::to_string(w.workedTotal % 60)); });
  core::Guard(p, [&] { z->Text11.SetText(std::to_string(w.downTotal / 60)); });
  core::Guard(p, [&] { z->Text10.SetText(std::to_string(w.downTotal % 60)); });
  core::Guard(p, [&] {
    z->Label30.SetCaption(" " + vb::Format(vb::Variant(w.percent), "0") + "% ");
  });
  z->ShowCompletion(w.percent, false);
  z->RecordShown({"AuditTrail", "CmpMin", "Downtime"});
}

}  // namespace

void frmLog::cmdSave_Click() {
  core::Program& p = p_;
  const core::Settings& s = p.Get<core::Settings>();
  auto focus = [&](ui::Control& c) { core::Guard(p, [&] { c.SetFocus(); }); };

  // The checks, in order; each ends the save.
  if (Blank(txtWorkTrail.Text())) {
    focus(txtWorkTrail);
    return;
  }
  if (Number(Text5.Text()) > 59) {
    LogSaveBox(p, "Worked MINUTES cannot exceed 59. Please adjust value.",
               ui::vbOKOnly | ui::vbCritical, "Invalid Value");
    focus(Text5);
    return;
  }
  if (Number(Text2.Text()) > 59) {
    LogSaveBox(p, "Downtime MINUTES cannot exceed 59. Please adjust value.",
               ui::vbOKOnly | ui::vbCritical, "Invalid Value");
    focus(Text2);
    return;
  }
  if (s.TimespanOn && !Blank(txtTimeSpan.Text()) && vb::Trim(Label13.Caption()) == "0") {
    const bool deactivate = vb::UCase(vb::Trim(Command4.Caption())) == "DEACTIVATE";
    const std::string what = deactivate ? "DEACTIVATE" : "ACTIVATE";
    int answer = ui::vbNo;
    core::Guard(p, [&] {
      answer = p.Driver().MsgBox(
          "The timespan has been marked to " + what +
              ", but not SET. Are you sure you want to continue without setting the timespan?",
          ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
          deactivate ? "Timespan not Set to Deactivate" : "Timespan not Set to Activate");
    });
    if (answer != ui::vbYes) return;
  }
  const bool multi = picMulti.Visible();
  std::vector<int> chosen;
  for (int i = 0; multi && i < List1.ListCount(); ++i)
    if (List1.Selected(i)) chosen.push_back(i);
  if (multi && chosen.empty()) {
    LogSaveBox(
        p,
        "You must select at least one item from the item listing for this activity log to be "
        "applied.",
        ui::vbOKOnly | ui::vbCritical, "No Items Selected");
    focus(List1);
    return;
  }
  const std::string n = vb::Trim(Label9.Caption());
  const char* kClosed =
      "Another user has already closed this work order; most likely during the time you were "
      "creating this log. Your log entry cannot be saved.";
  if (!core::WOExists(p, n)) {
    LogSaveBox(p, kClosed, ui::vbOKOnly | ui::vbCritical, "Work Order Closed");
    return;
  }
  // A closure that would refuse for a missing code refuses before anything
  // is written.
  const bool closure = multi && Picture17.Visible();
  if (closure) {
    const history::MissingCode missing =
        history::CheckCloseCodes(p, Combo5.Text(), Combo1.Text(), vb::Trim(lblTaskType.Caption()));
    if (missing != history::MissingCode::None) {
      focus(missing == history::MissingCode::FailMode ? Combo5 : Combo1);
      return;
    }
  }

  // The busy indicator, the entry and its time stamps.
  if (multi) {
    core::Guard(p, [&] { Picture19.SetVisible(true); });
    core::Guard(p, [&] { p.Driver().DoEvents(); });
  }
  auto idle = [&] { core::Guard(p, [&] { Picture19.SetVisible(false); }); };
  Entry e;
  bool read = false;
  core::Guard(p, [&] {
    e = ReadEntry(p, *this);
    std::vector<vb::Date> moments;
    const std::vector<std::string> stamps =
        ItemStamps(p, *this, multi ? chosen.size() : 1, moments);
    for (size_t i = 0; i < stamps.size(); ++i) {
      RowPlan r;
      if (multi) r.line = activity::ParseItemLine(List1.List(chosen[i]));
      r.logDate = stamps[i];
      e.rows.push_back(r);
    }
    const vb::Variant now(moments.front());
    e.stamp = Picture14.Visible()
                  ? vb::Trim(Label10.Caption()) + vb::Format(now, " hh:mm:ss am/pm")
                  : vb::Format(now, p.Flags.DateFmt) + vb::Format(now, " hh:mm:ss am/pm");
    read = true;
  });
  if (!read) {
    idle();
    core::ReportFailure(p, kLogSaveSaveFail);
    return;
  }

  // The writing.
  Written w;
  if (!core::Retry(p, kLogSaveSaveFail, [&] { w = WriteEntry(p, e); })) {
    idle();
    return;
  }
  if (w.gone) {
    idle();
    LogSaveBox(p, kClosed, ui::vbOKOnly | ui::vbCritical, "Work Order Closed");
    return;
  }
  if (!w.otherInitiator.empty()) {
    idle();
    LogSaveBox(p, activity::LockedText(w.otherInitiator), ui::vbOKOnly | ui::vbCritical,
               "Active Timespan");
    return;
  }
  if (!w.codes.clashes.empty()) {
    idle();
    core::ShowChangedElsewhere(p, "this work order", "the order", w.codes.clashes,
                               "Work Order Changed");
    return;
  }
  codes = w.codes.codes;

  // The finished mark and its notice.
  frmMain* m = p.IfLoaded<frmMain>();
  if (Check2.Enabled() && Check2.Value() == ui::vbChecked) {
    const std::string wo = m ? vb::Trim(m->Label9.Caption()) : n;
    core::Guard(p, [&] { queue::SetWOStatus(p, wo, "F", queue::StatusMode::Always); });
    core::Guard(p, [&] { p.Get<core::ApprovalHooks>().notifyWOFinished(wo); });
  }

  // Closure mode: the order closed from its log.
  if (closure) {
    long top = 0, row = 0;
    if (m) core::Guard(p, [&] {
        top = m->MF1.TopRow();
        row = m->MF1.Row();
      });
    history::LogClosing c;
    c.failMode = Combo5.Text();
    c.rootCause = Combo1.Text();
    c.taskType = vb::Trim(lblTaskType.Caption());
    if (Picture14.Visible()) {
      c.panelDate = history::DateShown(p, Label10.Caption());
      c.user = vb::Trim(Combo12.Text());
    }
    const history::LogCloseResult result = history::CloseWOFromLog(p, n, c);
    if (result != history::LogCloseResult::Closed) {
      idle();
      return;
    }
    core::Guard(p, [&] { p.Get<workorders::RequestHooks>().closeMIRoutine(); });
    core::Guard(p, [&] { p.Get<workorders::RequestHooks>().unloadCloseWO(); });
    if (m) {
      core::Guard(p, [&] {
        m->MF1.SetTopRow(top);
        m->MF1.SetRow(row);
      });
      core::Guard(p, [&] { core::ShowSelectedWO(p); });
      core::Guard(p, [&] {
        m->MF1.SetCol(0);
        m->MF1.SetColSel(3);
      });
    }
    return;
  }

  // The window stays for the next entry.
  if (chkKeepVisible.Value() == ui::vbChecked) {
    idle();
    for (ui::TextBox* box : {&txtWorkTrail, &Text4, &Text5, &Text1, &Text2})
      core::Guard(p, [&] { box->SetText(""); });
    saved = true;
    focus(txtWorkTrail);
    LogSaveBox(p, "Log entry successfully recorded.", ui::vbOKOnly | ui::vbInformation, "Success");
    return;
  }

  // The window closes; the zoom window shows the new totals.
  core::Guard(p, [&] { p.Get<workorders::RequestHooks>().closeMIRoutine(); });
  idle();
  core::Guard(p, [&] { ui::Unload(*this); });
  if (m) {
    core::Guard(p, [&] { m->MF1.SetFocus(); });
    core::Guard(p, [&] { core::ShowSelectedWO(p); });
  }
  ShowInZoom(p, w, n);
  if (!s.QuietMode)
    LogSaveBox(p, "Log entry successfully recorded.", ui::vbOKOnly | ui::vbInformation, "Success");
}
