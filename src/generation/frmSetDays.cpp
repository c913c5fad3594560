// The scheduler configuration window: its loading, its tiles and its save.
#include "generation/frmSetDays.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "generation/frmBadDays.h"
#include "jet/database.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kSetDaysLoadFailure{"PV118", "Retrieval Failure",
                                            "Could not retrieve data from database."};
constexpr core::Failure kSetDaysSaveFailure{"PV132", "Update Failure",
                                            "Could not update database."};

const ui::Color kSelected = ui::RGB(0, 105, 0);
const ui::Color kNotSelected = ui::RGB(53, 53, 53);

// MaintDay's columns, Sunday to Saturday, and the tile of each.
constexpr const char* kDayColumns[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The tiles run from Monday at 1 to Sunday at 7, while the columns begin with Sunday. Column 0,
// "Sun", is therefore tile 7, and column 3, "Wed", is tile 3. Loading and saving both go through
// this table, so its order must match kDayColumns and the column list of the insert.
constexpr int kTileOfDay[7] = {7, 1, 2, 3, 4, 5, 6};

}  // namespace

// clang-format off
frmSetDays::frmSetDays(core::Program& p) : Form(p.Driver(), "frmSetDays"), p_(p) {
  SetCaption("Scheduler Configuration");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpOwner);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 8400, 7200);
  d(Picture2).Border(0).At(0, 0, 8400, 7200);
  // Element 0 of this array is the logo; the day tiles are elements 1 to 7.
  d(Picture1[0]).In(Picture2).Border(0).At(6240, 60, 1920, 780);
  d(Label1).In(Picture2).Caption("Select the days in which work orders should can be scheduled:")
      .Clear().Bold().At(240, 960, 7800, 255);
  const char* days[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                        "Sunday"};
  // The days are 1 to 7; the array's first label is never shown.
  lblDay[0].SetVisible(false);
  for (int i = 1; i <= 7; ++i) {
    d(Picture1[i]).In(Picture2).Border(0).At(240 + (i - 1) * 1110, 1290, 1020, 780);
    d(lblDay[i]).In(Picture2).Caption(days[i]).Clear().Align(ui::vbCenter)
        .At(240 + (i - 1) * 1110, 2100, 1020, 255);
  }
  d(Picture10).In(Picture2).Hidden().At(0, 0, 480, 480);
  d(Picture11).In(Picture2).Hidden().At(0, 0, 480, 480);
  // The two hidden boxes hold the pictures that SetTile copies onto the tiles, so they must be
  // filled before the first SetTile call below.
  core::StorePicture(p, Picture10, core::kPicCheckYes);
  core::StorePicture(p, Picture11, core::kPicCheckNo);
  d(Label2).In(Picture2).Caption("Generate Work Orders for the upcoming").Clear()
      .At(240, 2580, 3200, 255);
  d(Text1).In(Picture2).Align(ui::vbCenter).At(3480, 2535, 720, 315);
  Text1.SetMaxLength(4);
  d(Label3).In(Picture2).Caption("days.").Clear().At(4320, 2580, 800, 255);
  d(Frame1).In(Picture2).Caption("Work Order Scheduling").At(240, 3000, 7920, 960);
  d(Option1).In(Frame1).Caption("Bump WO's assigned on non-scheduled days to the prior available day.")
      .At(120, 270, 7600, 255);
  d(Option2).In(Frame1).Caption("Bump WO's assigned on non-scheduled days to the next available day.")
      .At(120, 570, 7600, 255);
  d(Frame2).In(Picture2).Caption("Work Order Creation").At(240, 4080, 7920, 1620);
  d(Option3).In(Frame2).Caption("Post all scheduled work orders.").At(120, 270, 7600, 255);
  d(Option4).In(Frame2)
      .Caption("Update OLD work order to NEW work order due date if OLD work order exists.")
      .At(120, 570, 7600, 255);
  d(Option5).In(Frame2).Caption("Do not create a NEW work order if OLD work order already exists.")
      .At(120, 870, 7600, 255);
  d(chkPostinPast).In(Frame2).Caption("Allow work orders scheduled in the past to be posted.")
      .At(120, 1200, 7600, 255);
  d(Command3).In(Picture2).Caption("Set &Non-Working Days").At(240, 6180, 2400, 375);
  d(Command1).In(Picture2).Caption("&Save").At(5880, 6180, 1095, 375);
  d(Command2).In(Picture2).Caption("&Close").At(7080, 6180, 1095, 375);
  // clang-format on
  for (int i = 1; i <= 7; ++i) SetTile(i, true);
  // On a large-fonts screen the logo moves in from the right edge.
  if (p.Driver().TwipsPerPixelX() == 12) {
    core::Guard(p, [&] { Picture1[0].Move(Width() - 200 - Picture1[0].Width(), 360); });
  }
  Picture1.Click = [this](int index) { Picture1_Click(index); };
  Text1.KeyPress = [this](int& key) { Text1_KeyPress(key); };
  Text1.GotFocus = [this] {
    Text1.SetSelStart(0);
    Text1.SetSelLength(static_cast<int>(vb::Len(vb::Trim(Text1.Text()))));
  };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  if (const frmMain* m = p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { Picture2.SetPicture(m->picFade.GetPicture()); });
    core::Guard(p, [&] { core::ShowLogoIn(p, Picture1[0]); });
  }
}

// The flag and the look of the tile change together here. Command1_Click saves the flags, so a
// tile recoloured elsewhere would show a state that isn't stored. The index must be 1 to 7, as 0
// would paint over the logo.
void frmSetDays::SetTile(int index, bool selected) {
  selected_[index] = selected;
  Picture1[index].SetBackColor(selected ? kSelected : kNotSelected);
  Picture1[index].SetPicture(selected ? Picture10.GetPicture() : Picture11.GetPicture());
}

void frmSetDays::Picture1_Click(int index) {
  // The logo belongs to the same control array, and a click on it arrives here with index 0.
  if (index < 1 || index > 7) return;
  core::Guard(p_, [&] { SetTile(index, !selected_[index]); });
}

void frmSetDays::Text1_KeyPress(int& keyAscii) {
  // Digits are codes 48 to 57. Codes up to 10 also pass, which keeps Backspace (8) working; the
  // minus sign (45), the point (46) and letters are cancelled by setting the code to 0.
  if (keyAscii > 57 || (keyAscii >= 11 && keyAscii <= 47)) keyAscii = 0;
}

void frmSetDays::Command1_Click() {
  ui::Driver& d = p_.Driver();
  const double days = vb::Val(Text1.Text());
  // An empty box reads as 0 and is refused here. Since the value is at least 1, cutting it to a
  // whole number further down can't bring it to 0.
  if (days < 1) {
    core::Guard(p_, [&] {
      d.MsgBox("Invalid work order generation value. Must be greater than zero.",
               ui::vbOKOnly | ui::vbCritical, "Invalid Value");
    });
    core::Guard(p_, [&] { Text1.SetFocus(); });
    return;
  }
  bool any = false;
  for (int i = 1; i <= 7; ++i) any = any || selected_[i];
  if (!any) {
    core::Guard(p_, [&] {
      d.MsgBox("You must select at least one day to perform maintenance!",
               ui::vbOKOnly | ui::vbCritical, "Invalid Timing Setup");
    });
    return;
  }
  jet::Params week;
  // The stored flag is the reverse of the tile: "0" for a selected day, "1" for a day off. With
  // Monday to Friday selected, the values from Sunday to Saturday are 1,0,0,0,0,0,1.
  for (int tile : kTileOfDay) week.emplace_back(std::string(selected_[tile] ? "0" : "1"));
  const long lookAhead = static_cast<long>(days);
  const int sched = Option1.Value() ? 0 : 1;
  // These numbers are what ShowSchedulerConfig turns back into options: 0 for Option3, 1 for
  // Option4, 2 for Option5.
  const int create = Option3.Value() ? 0 : Option4.Value() ? 1 : 2;
  const bool pastPost = chkPostinPast.Value() == ui::vbChecked;
  // One transaction: a failure leaves the stored configuration whole.
  const bool saved = core::Retry(p_, kSetDaysSaveFailure, [&] {
    jet::Database db = p_.OpenData(core::kQMParm);
    db.BeginTrans();
    // Each of the three tables is emptied and given one new row, so saving again can't pile up
    // rows. The loader reads just the first row.
    db.Execute("Delete * from MaintDay");
    db.Execute("Insert into MaintDay (Sun, Mon, Tue, Wed, Thu, Fri, Sat) values(?,?,?,?,?,?,?)",
               week);
    db.Execute("Delete * from WODays");
    db.Execute("Insert into WODays (WODays) values(?)", {lookAhead});
    db.Execute("Delete * from WOpt");
    db.Execute("Insert into WOpt (WOSched, WOCreate) values(?,?)", {sched, create});
    const std::string value = pastPost ? "1" : "0";
    // eKeys is keyed by variable name, so this setting is updated in place and the table is not
    // emptied like the others.
    db.Execute("Update eKeys set [Value] = ? where Variable = 'PASTPOST'", {value});
    // No row changed means the setting was never stored, and it is inserted instead. The count
    // must be read before another statement runs on this database.
    if (db.RecordsAffected() == 0) {
      db.Execute("Insert into eKeys (Variable, [Value]) values ('PASTPOST', ?)", {value});
    }
    db.CommitTrans();
  });
  if (!saved) return;
  core::Settings& s = p_.Get<core::Settings>();
  // The setting in memory follows after the commit, so a failed save leaves it at its old value.
  s.PastPost = pastPost;
  if (!s.QuietMode) {
    core::Guard(p_, [&] {
      d.MsgBox("Timing Parameters successfully saved.", ui::vbOKOnly | ui::vbInformation,
               "Success");
    });
  }
  core::WriteHostLog(p_, "Scheduler Configuration was updated/saved.");
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSetDays::Command2_Click() {
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmSetDays::Command3_Click() {
  // The non-working dates are kept and saved by their own window; the Save button here doesn't
  // write them.
  generation::ShowNonWorkingDays(p_);
}

namespace generation {

// The form has no Load handler, so its stored values are put in from here before it is shown. The
// form is shown when all three tables had a row and the reading succeeded.
void ShowSchedulerConfig(core::Program& p) {
  // Which table had no row, reported without a retry.
  const char* missing = nullptr;
  frmSetDays& f = p.Form<frmSetDays>();
  const bool read = core::Retry(p, kSetDaysLoadFailure, [&] {
    // The block can run more than once, so a code left by an earlier attempt is cleared first.
    missing = nullptr;
    jet::Database db = p.OpenData(core::kQMParm);
    {
      jet::Recordset rs = db.OpenRecordset("SELECT * from MaintDay");
      // An empty table ends the block with a plain return, not a failure. The code in missing says
      // which table it was, and the report is made after the block.
      if (rs.Eof()) {
        missing = "PV119";
        return;
      }
      for (int day = 0; day < 7; ++day) {
        const double v = vb::Val(core::FieldText(rs.Value(kDayColumns[day])));
        // Anything but 1 counts as a working day, a blank included. This undoes the reversal made
        // when saving.
        f.SetTile(kTileOfDay[day], v != 1);
      }
    }
    {
      jet::Recordset rs = db.OpenRecordset("SELECT * from WODays");
      if (rs.Eof()) {
        missing = "PV120";
        return;
      }
      f.Text1.SetText(vb::Trim(core::FieldText(rs.Value("WODays"))));
    }
    {
      jet::Recordset rs = db.OpenRecordset("SELECT * from WOpt");
      if (rs.Eof()) {
        missing = "PV121";
        return;
      }
      (vb::Val(core::FieldText(rs.Value("WOSched"))) == 0 ? f.Option1 : f.Option2).SetValue(true);
      // Any value other than 0 and 1 selects Option5, so one of the three options is set whatever
      // is stored.
      const double create = vb::Val(core::FieldText(rs.Value("WOCreate")));
      (create == 0 ? f.Option3 : create == 1 ? f.Option4 : f.Option5).SetValue(true);
    }
    jet::Recordset rs = db.OpenRecordset("Select [Value] from eKeys where Variable = 'PASTPOST'");
    // A missing PASTPOST row is no error, unlike an empty table above; the box is simply left
    // unchecked. The end of the recordset is tested before the value is read.
    const bool past = !rs.Eof() && vb::Val(core::FieldText(rs.Value(0))) == 1;
    f.chkPostinPast.SetValue(past ? ui::vbChecked : ui::vbUnchecked);
  });
  if (missing) {
    core::ReportFailure(p,
                        {missing, "Retrieval Failure", "Could not retrieve data from database."});
  }
  // The form may be partly filled at this point, so it is unloaded without being shown. Otherwise
  // a later Save could replace the stored configuration with starting values.
  if (!read || missing) {
    core::Guard(p, [&] { ui::Unload(f); });
    return;
  }
  if (p.IfLoaded<frmMain>()) {
    core::Guard(p, [&] { core::ShowLogoIn(p, f.Picture1[0]); });
  }
  core::Guard(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace generation
