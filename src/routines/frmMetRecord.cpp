// The meter recording window: the meter's values, the reading's checks, the
// record step and the run that follows closing.
#include "routines/frmMetRecord.h"

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/shared.h"
#include "core/startup.h"
#include "host/registry.h"
#include "jet/database.h"
#include "routines/frmMeterHier.h"
#include "routines/hooks.h"
#include "routines/meter_date.h"
#include "ui/constants.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

constexpr core::Failure kChoose{"PV123", "Retrieval Failure",
                                "Could not retrieve data from database."};

using core::Step;

}  // namespace

frmMetRecord::frmMetRecord(core::Program& p) : Form(p.Driver(), "frmMetRecord"), p_(p) {
  core::DesignDialogFrame(*this, "Meter Recording", 6120, 4800);
  // clang-format off
  d(Picture1).Border(0).At(0, 0, 6120, 4800);
  d(Picture3).In(Picture1).Border(0).AutoSize().At(4300, 120);
  d(capMeter).In(Picture1).Caption("Select Meter:").Clear().Bold().At(150, 240, 1500, 255);
  d(Combo1).In(Picture1).Style(2).At(150, 510, 3600, 315);
  d(Frame1).In(Picture1).At(150, 960, 5800, 1620);
  d(capPrev).In(Frame1).Caption("Previous Reading:").Clear().At(120, 120, 2000, 255);
  d(Label6).In(Frame1).Clear().Bold().At(2200, 120, 3400, 255);
  d(capMax).In(Frame1).Caption("Maximum Value:").Clear().At(120, 420, 2000, 255);
  d(Label3).In(Frame1).Clear().Bold().At(2200, 420, 3400, 255);
  d(capAssoc).In(Frame1).Caption("Associated Routines:").Clear().At(120, 720, 2000, 255);
  d(Label8).In(Frame1).Clear().Bold().At(2200, 720, 800, 255);
  d(Picture14).In(Frame1).Border(0).At(3000, 690, 300, 300).Hidden();
  d(capRecorded).In(Frame1).Caption("Last Recorded On:").Clear().At(120, 1020, 2000, 255);
  d(Label11).In(Frame1).Clear().Bold().At(2200, 1020, 3400, 255);
  d(capGenerated).In(Frame1).Caption("Last WO Generated On:").Clear().At(120, 1320, 2000, 255);
  d(Label12).In(Frame1).Clear().Bold().At(2200, 1320, 3400, 255);
  d(Picture2).In(Picture1).Border(0).At(150, 2700, 5800, 700);
  d(capEntry).In(Picture2).Caption("Enter new reading:").Clear().Bold().At(0, 60, 2000, 255);
  d(Text1).In(Picture2).At(2200, 0, 1800, 315);
  d(picLoop).In(Picture2).Border(0).At(4200, 0, 300, 300).Hidden();
  d(lblLoop).In(Picture2).Clear().At(4560, 30, 800, 255);
  d(Check1).In(Picture1).Caption("Keep Visible").At(150, 3500, 2000, 255);
  d(cmdHeir).In(Picture1).Style(1).Picture(core::ProgramPicture(p_, core::ButtonPicture("hierarchy")))
      .Tip("View meter hierarchy.").At(3300, 3900, 420, 420);
  d(Command3).In(Picture1).Caption("&Record").At(3840, 3900, 1000, 420);
  d(Command2).In(Picture1).Caption("&Close").At(4920, 3900, 1000, 420);
  // The hidden labels hold state: lblMeterPrev and lblMeterMin the bare numbers that
  // ReadingAccepted compares, without the unit shown in the visible labels, and Label9 turns from
  // "0" to "1" once a reading has been sent for recording.
  d(lblMeterPrev).Hidden();
  d(lblMeterMin).Hidden();
  d(Label9).Caption("0").Hidden();
  // clang-format on
  Picture2.SetEnabled(false);
  Text1.SetMaxLength(10);
  // Set before Check1.Click is attached below, so this starting tick does not go through
  // SaveRegFlag.
  Check1.SetValue(1);
  // The meter list only chooses whose values show, and "Keep Visible" is
  // stored as it is ticked: neither is work to lose. A reading typed and not
  // recorded is: Esc, the close button and the window's close box ask
  // before they leave it behind.
  Combo1.SetSavesNothing(true);
  Check1.SetSavesNothing(true);
  Command2.SetCancel(true);

  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  // Asks only for the window's close box. The Unload calls in Command2_Click and Command3_Click
  // come with another mode, so a reading already asked about or recorded raises no second
  // question.
  QueryUnload = [this](bool& cancel, int mode) {
    if (mode == ui::vbFormControlMenu && !MayLeaveReading()) cancel = true;
  };
  Combo1.Click = [this] { Combo1_Click(); };
  Text1.KeyPress = [this](int& k) { Text1_KeyPress(k); };
  Text1.GotFocus = [this] {
    Step(p_, [&] {
      Text1.SetSelStart(0);
      Text1.SetSelLength(static_cast<int>(vb::Trim(Text1.Text()).size()));
    });
  };
  Check1.Click = [this] { core::SaveRegFlag(p_, host::kRegMeterStay, Check1.Value()); };
  Command3.Click = [this] { Command3_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  cmdHeir.Click = [this] { Step(p_, [&] { p_.Form<frmMeterHier>().Show(ui::vbModal); }); };
}

void frmMetRecord::Form_Load() {
  Step(p_, [&] { Picture1.SetPicture(core::FadePicture(p_)); });
  Step(p_, [&] { core::ShowLogoIn(p_, Picture3); });
  Step(p_, [&] { Combo1.SetDropHeight(200 - core::TwipsToPixels(p_, Combo1.Height(), 1)); });
  Step(p_, [&] { core::SetDropWidth(Combo1, 300); });
}

void frmMetRecord::Form_Activate() {
  // With no meter chosen the entry panel is still disabled, so the focus is left where it is.
  if (!vb::Trim(Combo1.Text()).empty()) Step(p_, [&] { Text1.SetFocus(); });
}

// Return records the reading, as the Record button does. Otherwise only digits and control codes
// up to 9 get through, so a reading is typed as a whole number without a sign.
void frmMetRecord::Text1_KeyPress(int& keyAscii) {
  if (keyAscii == ui::vbKeyReturn) {
    keyAscii = 0;
    Command3_Click();
    return;
  }
  if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii <= 9) return;
  keyAscii = 0;
}

// Shows the chosen meter's values and opens the entry field. Several tasks can share one meter:
// the first query takes the values from a single one of them, the second counts them all.
void frmMetRecord::Combo1_Click() {
  const std::string meter = vb::Trim(Combo1.Text());
  if (meter.empty()) return;
  core::Retry(p_, kChoose, [&] {
    jet::Database qtasks = p_.OpenData(core::kQTasks);
    {
      jet::Recordset rs = qtasks.OpenRecordset(
          "Select Top 1 r.metCurr, r.metRollover, r.metRollStart, r.RoutType, r.metLast, "
          "r.LastMeterDate, r.MetPoint, t.MeterUnit from rTasks r, qTasks t where r.TaskNum = "
          "t.TaskNum and r.metType = ?",
          {meter});
      if (!rs.Eof()) {
        auto f = [&](const char* c) { return core::FieldText(rs.Value(c)); };
        const std::string unit = f("MeterUnit");
        Label6.SetCaption(f("metCurr") + " " + unit);
        Label3.SetCaption(f("metRollover") + " " + unit);
        Label12.SetCaption(f("metLast") + " " + unit);
        const std::string recorded = routines::ShownMeterDate(p_, f("LastMeterDate"));
        Label11.SetCaption(recorded.empty() ? "Unknown" : recorded);
        meterMax_ = f("metRollover");
        lblMeterMin.SetCaption(f("metRollStart"));
        lblMeterPrev.SetCaption(f("metCurr"));
        const std::string point = vb::Trim(f("MetPoint"));
        // A MetPoint of 3 shows the loop picture and "x3"; blank or 0 hides the picture and
        // empties the label, since Val gives 0 for a blank text.
        const bool looped = vb::Val(point) != 0;
        picLoop.SetVisible(looped);
        lblLoop.SetCaption(looped ? "x" + point : "");
      }
    }
    jet::Recordset count =
        qtasks.OpenRecordset("Select count(*) as CNT from rTasks where metType = ?", {meter});
    const long n =
        count.Eof() ? 0 : static_cast<long>(vb::Val(core::FieldText(count.Value("CNT"))));
    Label8.SetCaption(std::to_string(n));
    Picture14.SetVisible(n > 1);
    // Enabled before the focus call, because a field inside a disabled panel cannot take the
    // focus.
    Picture2.SetEnabled(true);
    Step(p_, [&] { Text1.SetFocus(); });
  });
}

bool frmMetRecord::Confirmed(const std::string& question) {
  // The answer starts as No, so only a Yes actually given accepts the reading. After a No the
  // field is emptied for a new entry.
  int answer = ui::vbNo;
  Step(p_, [&] {
    answer = p_.Driver().MsgBox(question, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation,
                                "Notice");
  });
  if (answer == ui::vbYes) return true;
  Step(p_, [&] { Text1.SetText(""); });
  Step(p_, [&] { Text1.SetFocus(); });
  return false;
}

// Both limits are inclusive and tested first. With a range of 0 to 999 and a previous reading of
// 500, 1000 is refused, 500 and 499 need a Yes, and 620 or 120 passes unasked, as a meter may have
// cycled over. A refusal keeps the typed text, while a No in Confirmed clears it.
bool frmMetRecord::ReadingAccepted(const std::string& reading) {
  const double r = vb::Val(reading);
  const double prev = vb::Val(lblMeterPrev.Caption());
  auto refuse = [&](const char* text) {
    Step(p_, [&] { p_.Driver().MsgBox(text, ui::vbOKOnly | ui::vbCritical, "Invalid Reading"); });
    Step(p_, [&] { Text1.SetFocus(); });
    return false;
  };
  if (r > vb::Val(meterMax_))
    return refuse(
        "The value you have entered exceeds the maximum value for this meter! Please re-enter "
        "value.");
  if (r < vb::Val(lblMeterMin.Caption()))
    return refuse(
        "The value you have entered is lower than the starting point of this meter! Please "
        "re-enter value.");
  if (r == prev) {
    return Confirmed(
        "You've entered a value that matches the previous reading. If the meter hasn't changed, "
        "you do NOT need to enter a new reading.\r\n\r\nDo you want to record this new value "
        "anyway? By doing so, you are assuming that the meter has cycled over and has returned "
        "to the same value, likely creating a new work order.");
  }
  if (r == prev - 1) {
    return Confirmed(
        "You've entered a value is less than one from the previous reading. This may because "
        "the meter was between numbers. You should always record the HIGHER number during these "
        "instances.\r\n\r\nDo you want to record this new value anyway? By doing so, you are "
        "assuming that the meter has cycled over, likely creating a new work order.");
  }
  return true;
}

void frmMetRecord::Command3_Click() {
  const std::string meter = vb::Trim(Combo1.Text());
  if (meter.empty()) return Step(p_, [&] { Combo1.SetFocus(); });
  const std::string typed = Text1.Text();
  const std::string reading = vb::Trim(typed);
  if (reading.empty()) return Step(p_, [&] { Text1.SetFocus(); });
  if (!ReadingAccepted(reading)) return;

  // Marked before the hook runs, so Command2_Click refreshes on closing even when the hook
  // returned false.
  Label9.SetCaption("1");
  // A shared value that holds the reading just while recordMeterReading runs; it is cleared before
  // the early return, whether or not the reading was stored.
  std::string& post = p_.Get<core::RoutineValues>().MeterPostValue;
  post = reading;
  // Stays false unless the hook itself reports success; a reading that was not stored leaves the
  // window open with the typed text in place.
  bool recorded = false;
  Step(p_, [&] { recorded = p_.Get<routines::RoutineHooks>().recordMeterReading(meter, reading); });
  post.clear();
  if (!recorded) return;
  // The reading is stored: nothing typed is lost by leaving now.
  ChangesSaved();

  if (Check1.Value() == 1) {
    Step(p_, [&] { Label6.SetCaption(typed); });
    Step(p_, [&] { Text1.SetText(""); });
    Step(p_, [&] { Combo1.SetFocus(); });
    return;
  }
  // Taken before Unload, as in Command2_Click, so that the steps after it need no member of this
  // window.
  core::Program& p = p_;
  Step(p, [&] { ui::Unload(*this); });
  frmMain& m = p.Form<frmMain>();
  // The scroll position and row are read before the queue is reloaded and put back afterwards, so
  // the user stays at the same place in the main grid.
  const long top = m.MF1.TopRow(), row = m.MF1.Row();
  Step(p, [&] { p.Get<core::StartUpHooks>().loadWOQueue(); });
  Step(p, [&] { m.MF1.SetTopRow(top); });
  Step(p, [&] { m.MF1.SetRow(row); });
}

// A field that is blank or holds only spaces is nothing to lose and passes without a question.
// Otherwise only a Yes lets the window go; Escape counts as No.
bool frmMetRecord::MayLeaveReading() {
  const std::string typed = vb::Trim(Text1.Text());
  if (typed.empty()) return true;
  int answer = ui::vbNo;
  Step(p_, [&] {
    answer = p_.Driver().MsgBox(
        "The reading " + typed + " has not been recorded.\r\n\r\nClose without recording it?",
        ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2 | ui::kMsgBoxEscapeNo,
        "Reading Not Recorded");
  });
  if (answer == ui::vbYes) return true;
  Step(p_, [&] { Text1.SetFocus(); });
  return false;
}

void frmMetRecord::Command2_Click() {
  if (!MayLeaveReading()) return;
  core::Program& p = p_;
  // Read before Unload, because Label9 belongs to this window.
  const bool recorded = Label9.Caption() == "1";
  Step(p, [&] { ui::Unload(*this); });
  if (recorded) {
    // The scheduler runs when kBoxRefresh is ticked or the user's access level is "2"; otherwise
    // only the work order queue is reloaded. With nothing sent for recording neither happens.
    const bool run =
        p.Get<core::OptionStore>().IsChecked(core::kBoxRefresh) || p.UserInfo.AccessLevel == "2";
    core::StartUpHooks& hooks = p.Get<core::StartUpHooks>();
    Step(p, [&] { run ? hooks.runScheduler() : hooks.loadWOQueue(); });
  }
  Step(p, [&] { p.Form<frmMain>().MF1.SetFocus(); });
}

namespace routines {

// Everything has to be set before the last step, since the modal Show holds the caller until the
// window closes. With all set, meterTypes is ignored and the list comes from the tasks, blank
// types left out; otherwise the given types are added as they are.
void ShowMeterRecording(core::Program& p, const std::vector<std::string>& meterTypes, bool all) {
  frmMetRecord& f = p.Form<frmMetRecord>();
  Step(p, [&] { f.Combo1.Clear(); });
  if (all) {
    core::Guard(p, [&] {
      jet::Database qtasks = p.OpenData(core::kQTasks);
      for (jet::Recordset rs = qtasks.OpenRecordset("Select Distinct metType from rTasks");
           !rs.Eof(); rs.MoveNext()) {
        const std::string type = vb::Trim(core::FieldText(rs.Value("metType")));
        if (!type.empty()) f.Combo1.AddItem(type);
      }
    });
  } else {
    for (const std::string& type : meterTypes) Step(p, [&] { f.Combo1.AddItem(type); });
  }
  // A single meter is chosen at once, and Check1 is unticked so that the window closes after its
  // one reading; with several the tick is left as it is.
  if (f.Combo1.ListCount() == 1) {
    Step(p, [&] { f.Combo1.SetListIndex(0); });
    Step(p, [&] { f.Check1.SetValue(0); });
  }
  Step(p, [&] { core::ShowLogoIn(p, f.Picture3); });
  Step(p, [&] { f.Show(ui::vbModal); });
}

}  // namespace routines
