// The work-request window's timespan activation.
#include "activity/frmNewTS.h"

#include "activity/timespans.h"
#include "core/failure.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/strings.h"

// Lets the user choose a timespan's starting moment in two steps, then hands it back as text.
// ACTIVATE fills the box with the present moment, SET checks and freezes it, and Save accepts it
// once the set flag is true. ShowNewTimespan prepares the box, the flag and the answer pointer
// before showing the window modally, and the save writes through that pointer. Nothing is stored
// in a database here.
frmNewTS::frmNewTS(core::Program& p) : Form(p.Driver(), "frmNewTS"), p_(p) {
  SetCaption("Activate Timespan");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 6900, 2220);
  // clang-format off
  d(Picture1).Border(1).At(120, 120, 6540, 1020);
  d(Label11).In(Picture1).Caption("TIMESPAN DOWNTIME").Clear().Bold().At(60, 60, 2400, 255);
  d(Command4).In(Picture1).Caption("ACTIVATE").Tip("Take the current moment.").At(60, 420, 1380, 375);
  d(Label12).In(Picture1).Caption("Activated On:").Clear().Align(ui::vbRightJustify).At(1500, 480, 1260, 255);
  d(txtTimeSpan).In(Picture1).Tip("The moment the timespan starts.").At(2820, 435, 2580, 315);
  txtTimeSpan.SetMaxLength(19);
  d(Command5).In(Picture1).Caption("SET").Tip("Set the moment.").At(5460, 420, 900, 375);
  d(cmdSave).Caption("&Save").Tip("Keep this timespan for the request.").At(4140, 1260, 1215, 435);
  d(Command1).Caption("&Close").Tip("Leave without saving.").At(5445, 1260, 1215, 435);
  // clang-format on
  Command5.SetEnabled(false);
  Command4.Click = [this] { Command4_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  Command1.Click = [this] { core::Guard(p_, [&] { ui::Unload(*this); }); };
}

// A fresh moment clears the flag, so after a second ACTIVATE the user has to press SET again
// before Save accepts it.
void frmNewTS::Command4_Click() {
  core::Guard(p_, [&] { txtTimeSpan.SetText(activity::ShownMoment(p_, vb::Now())); });
  core::Guard(p_, [&] { Command5.SetEnabled(true); });
  set = false;
}

void frmNewTS::Command5_Click() {
  core::Program& p = p_;
  const std::string text = vb::Trim(txtTimeSpan.Text());
  const std::optional<vb::Date> moment = activity::ReadShownMoment(p, text);
  // A readable date still fails at 17 characters or fewer, so a two-digit year such as "01/02/24
  // 03:04:05" is refused.
  if (!moment || vb::Len(text) <= 17) {
    core::Guard(p, [&] {
      p.Driver().MsgBox("Timespan value is not a valid date.", ui::vbOKOnly | ui::vbCritical,
                        "Invalid Date");
    });
    core::Guard(p, [&] { txtTimeSpan.SetFocus(); });
    return;
  }
  // The checked moment is written back in the program's own format, and the box is then disabled
  // so that the text saved is the text checked.
  core::Guard(p, [&] { txtTimeSpan.SetText(activity::ShownMoment(p, *moment)); });
  core::Guard(p, [&] { Command5.SetEnabled(false); });
  core::Guard(p, [&] { txtTimeSpan.SetEnabled(false); });
  set = true;
}

// The empty box is tested first, so its message wins over the one for a moment not yet SET. Either
// refusal leaves the window open.
void frmNewTS::cmdSave_Click() {
  core::Program& p = p_;
  const char* refusal = nullptr;
  if (vb::Trim(txtTimeSpan.Text()).empty())
    refusal = "Cannot save; you have not activated a timespan date.";
  else if (!set)
    refusal = "Cannot save; you must set the timespan before continuing.";
  if (refusal) {
    core::Guard(p, [&] {
      p.Driver().MsgBox(refusal, ui::vbOKOnly | ui::vbCritical, "Cannot Activate Timespan");
    });
    return;
  }
  // The answer has to be written before the unload, which ends the modal call in ShowNewTimespan.
  if (answer) *answer = vb::Trim(txtTimeSpan.Text());
  core::Guard(p, [&] { ui::Unload(*this); });
}

namespace activity {

// Since a save refuses an empty box, "" as the result means that nothing was saved, whether the
// window was closed or could not be created.
std::string ShowNewTimespan(core::Program& p, const std::string& start) {
  frmNewTS* f = nullptr;
  core::Guard(p, [&] { f = &p.Form<frmNewTS>(); });
  if (!f) return "";
  core::Guard(p, [&] { f->txtTimeSpan.SetText(start); });
  // A moment handed in by the request counts as already SET, so Save accepts it at once.
  f->set = !vb::Trim(start).empty();
  std::string saved;
  // The form writes into this local, which works because the modal Show below returns before the
  // local goes away.
  f->answer = &saved;
  core::Guard(p, [&] { f->Show(ui::vbModal); });
  return saved;
}

}  // namespace activity
