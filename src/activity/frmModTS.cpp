// The timespan editor. Its point, the pair's minutes, the order's downtime
// total and the rebuilt totals are written in one transaction: a failure
// changes nothing, on screen or in the files, and is reported.
#include "activity/frmModTS.h"

#include <optional>
#include <string>

#include "activity/frmActivityHistory.h"
#include "activity/log_totals.h"
#include "activity/timespans.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/program.h"
#include "core/settings.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

namespace {

// Writes a corrected start or end of a timespan back to the log and carries its effect into the
// order's downtime. The type label steers a save: 1 is a start without a pair number, 2 the end
// and 3 the start of a numbered pair. cmdSave_Click takes the order, mark and pair number from
// labels, and the tables from the closed field, so these have to be filled before Save. It checks
// the text, works out the minutes, writes the rows, and after the commit patches the history
// window's grid if that window is loaded.
constexpr core::Failure kModTSSaveFail{"PV287", "Update Failed", "Could not update database."};

// Columns of the history window's Flx1 that a save patches in place; they have to follow that
// grid's layout.
enum ModTSGridColumn : long { kModTSColDown = 3, kModTSColMark = 4, kModTSColTSDate = 5 };

}  // namespace

frmModTS::frmModTS(core::Program& p) : Form(p.Driver(), "frmModTS"), p_(p) {
  core::DesignDialogFrame(*this, "Modify Timespan", 6600, 3960);
  // clang-format off
  d(Picture1).Border(0).At(0, 0, 6600, 420);
  d(Label1).Caption("Work Order #").Clear().Bold().Align(ui::vbRightJustify).At(120, 585, 2400, 255);
  d(lblWO).Clear().Bold().Fore(ui::RGB(0, 0, 128)).At(2580, 585, 2000, 255);
  d(Label2).Caption("Timespan Mark:").Clear().Align(ui::vbRightJustify).At(120, 945, 2400, 255);
  d(Label3).Caption("Error").Clear().Bold().At(2580, 945, 2000, 255);
  d(lblType).Caption("0").Hidden().At(4800, 945, 300, 255);
  d(lblTSNumber).Caption("0").Hidden().At(5160, 945, 300, 255);
  d(Label4).Caption("Current Starting Point:").Clear().Align(ui::vbRightJustify).At(120, 1350, 2400, 255);
  d(txtStart).Tip("The moment the timespan started.").At(2580, 1305, 2580, 315);
  d(Label7).Caption("Current Ending Point:").Clear().Align(ui::vbRightJustify).At(120, 1755, 2400, 255);
  d(txtEnd).Tip("The moment the timespan ended.").At(2580, 1710, 2580, 315);
  d(Label5).Clear().At(360, 2220, 5880, 255);
  d(Label6).Caption("(hh is listed in 24 hour time. (i.e. 3pm = 15:00:00)").Clear().At(360, 2520, 5880, 255);
  d(cmdSave).Caption("&Save").Tip("Save this timespan point.").At(3900, 3060, 1215, 435);
  d(cmdExit).Caption("E&xit").Tip("Close without saving.").At(5175, 3060, 1215, 435);
  // clang-format on
  txtStart.SetMaxLength(19);
  txtEnd.SetMaxLength(19);
  Load = [this] { Form_Load(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdExit.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

void frmModTS::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] {
    Label5.SetCaption("Timespan Point format: " + vb::Trim(p.Flags.DateFmt) + " hh:mm:ss");
  });
  core::Guard(p, [&] { Picture1.SetPicture(core::FadePicture(p)); });
}

void frmModTS::cmdSave_Click() {
  core::Program& p = p_;
  const std::string type = lblType.Caption();
  if (type != "1" && type != "2" && type != "3") {
    // A mark of another form has no point to correct.
    core::Guard(p, [&] { ui::Unload(*this); });
    return;
  }
  // Type 2 corrects the end; types 1 and 3 both correct a start. The other box is still read for
  // the minutes of a pair.
  ui::TextBox& edited = type == "2" ? txtEnd : txtStart;
  const std::string text = vb::Trim(edited.Text());
  const std::optional<vb::Date> point = activity::ReadShownMoment(p, text);
  // The length test also refuses dates that parse but are too short: "01/02/24 03:04:05" has 17
  // characters and fails, "01/02/2024 03:04:05" has 19 and passes.
  if (!point || vb::Len(text) <= 17) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Timespan value is not a valid date.", ui::vbOKOnly | ui::vbCritical,
                        "Invalid Date");
    });
    core::Guard(p, [&] { edited.SetFocus(); });
    return;
  }
  const std::string shown = activity::ShownMoment(p, *point);
  // The box takes the normalized text before both boxes are read again below, so the minutes are
  // worked out from the moment as shown.
  edited.SetText(shown);

  long minutes = 0;
  if (type != "1") {
    const std::optional<vb::Date> start = activity::ReadShownMoment(p, txtStart.Text());
    const std::optional<vb::Date> end = activity::ReadShownMoment(p, txtEnd.Text());
    if (!start || !end) return;
    // Serials count days, so the factor 86400 gives seconds. Equal moments pass, and so does an
    // end half a second early (-0.5); an end two seconds early (-2) is refused.
    if ((end->serial - start->serial) * 86400 <= -1) {
      core::Guard(p, [&] {
        p.Driver().MsgBox(
            "The date you selected to deactivate the timespan is before the timespan starting "
            "date.",
            ui::vbOKOnly | ui::vbCritical, "Invalid Timespan Date");
      });
      core::Guard(p, [&] { edited.SetFocus(); });
      return;
    }
    minutes = activity::SpanMinutes(*start, *end);
  }
  const std::string stored = activity::StoredMoment(*point);
  const std::string wo = lblWO.Caption();
  const std::string mark = Label3.Caption();
  const std::string n = lblTSNumber.Caption();
  // The log and order tables must switch together with the database opened below: cAudit and WOC
  // in kQWoc for a closed order, Ind_Audit and OpenWO in kQTasks for an open one. These names are
  // joined into the SQL, while the values go in as parameters.
  const std::string log = closed != 0 ? "cAudit" : "Ind_Audit";
  const std::string order = closed != 0 ? "WOC" : "OpenWO";

  // The database is opened inside the retried block, so an attempt begins with its own connection
  // and transaction. What the block uses from outside was computed beforehand and stays the same
  // between attempts.
  const bool saved = core::Retry(p, kModTSSaveFail, [&] {
    jet::Database db = p.OpenData(closed != 0 ? core::kQWoc : core::kQTasks);
    db.BeginTrans();
    const std::string setPoint =
        "Update " + log + " set TimeSpan = ? Where TimeMark = ? and WONum = ?";
    const std::string setMinutes =
        "Update " + log + " set Downtime = ? Where TimeMark = ? and WONum = ?";
    // A lone start is stored under "START". Paired marks carry the number: with n = "3" the rows
    // are "_START3" and "_END3".
    if (type == "1") db.Execute(setPoint, {stored, "START", wo});
    if (type == "2") db.Execute(setPoint, {stored, "_END" + n, wo});
    if (type == "3") db.Execute(setPoint, {stored, "_START" + n, wo});
    // A pair's minutes live on its end row, even when the start was the point corrected. Type 1
    // has no end yet, so its downtime is left alone.
    if (type != "1") db.Execute(setMinutes, {std::to_string(minutes), "_END" + n, wo});
    // UpdateWODowntime: the order's downtime is the sum over its rows.
    long total = 0;
    {
      // Summed after the minutes are written and on the same connection, so the total includes the
      // corrected pair.
      jet::Recordset rs =
          db.OpenRecordset("Select sum(Downtime) as TOT from " + log + " where WONum = ?", {wo});
      if (!rs.Eof()) total = static_cast<long>(vb::Val(core::FieldText(rs.Value(0))));
    }
    db.Execute("Update " + order + " set Downtime = ? where WONum = ?",
               {std::to_string(total), wo});
    // The rebuild shares this connection and so belongs to the transaction. It reports failure by
    // returning false, which has to become a throw here or the commit below would still run; 3146
    // stands in when Err.Number is 0.
    if (p.Get<core::Settings>().IndLogging && !activity::SyncWOFromLog(p, db, wo, closed))
      throw vb::Error(p.Err.Number ? p.Err.Number : 3146, p.Err.Description, p.Err.Source);
    db.CommitTrans();
  });
  if (!saved) return;

  if (frmActivityHistory* h = p.IfLoaded<frmActivityHistory>()) {
    core::Guard(p, [&] {
      ui::FlexGrid& g = h->Flx1;
      const long row = g.Row();
      if (row >= 1 && row < g.Rows()) g.SetTextMatrix(row, kModTSColTSDate, shown);
      if (type == "2" && row >= 1 && row < g.Rows())
        g.SetTextMatrix(row, kModTSColDown, std::to_string(minutes));
      // The selected row is the pair's start, but the minutes belong to its end row, so that row
      // is looked up by its mark. Row 0 is passed over.
      if (type == "3") {
        for (long r = 1; r < g.Rows(); ++r) {
          if (vb::UCase(vb::Trim(g.TextMatrix(r, kModTSColMark))) == "_END" + n)
            g.SetTextMatrix(r, kModTSColDown, std::to_string(minutes));
        }
      }
    });
    h->UpdateIndicators();
  }
  core::WriteHostLog(p, "Timespan " + mark + " for WO#" + wo + " was updated.");
  core::Guard(p, [&] { ui::Unload(*this); });
}
