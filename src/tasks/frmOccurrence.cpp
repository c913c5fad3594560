// The occurrence-bypass editor.
#include "tasks/frmOccurrence.h"

#include <cmath>
#include <string>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/program.h"
#include "tasks/frmWOSetup.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace {

// LastCount, the routines' count within a cycle, holds one character.
constexpr double kHighestCount = 9;

}  // namespace

// clang-format off
frmOccurrence::frmOccurrence(core::Program& p) : Form(p.Driver(), "frmOccurrence"), p_(p) {
  SetCaption("Task Occurrence Bypass");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 7620, 7020);
  d(Picture15).Border(0).At(0, 0, 7620, 900);
  d(Label6).In(Picture15).Caption("OCCURRENCE BYPASS").Clear().Bold().Size(10)
      .At(240, 330, 4000, 285);
  d(Picture1).In(Picture15).Border(0).At(5520, 60, 1920, 780);
  d(Check1).Caption("Enable Occurrence Bypass").At(240, 1020, 4000, 285);
  d(Picture2).Border(0).At(240, 1380, 7140, 2760);
  d(Label1).In(Picture2).Caption("Bypass Occurrence #:").Clear().At(60, 105, 1800, 255);
  d(Text2).In(Picture2).Align(ui::vbRightJustify).At(1920, 60, 600, 315);
  // Three characters can be typed, but Command1_Click accepts no count above kHighestCount; the
  // chart still has to cope with the larger ones.
  Text2.SetMaxLength(3);
  d(Label2).In(Picture2).Caption("Occurrence to be bypassed. Value must be > 1.").Clear()
      .At(2640, 105, 4400, 255);
  d(Label3).In(Picture2).Caption("Associated Task #:").Clear().At(60, 525, 1800, 255);
  d(Combo3).In(Picture2).Style(2).At(1920, 480, 5100, 315);
  Combo3.SetSorted(true);
  d(Label4).In(Picture2).Caption("Notes:").Clear().At(60, 945, 1800, 255);
  d(Text4).In(Picture2).At(1920, 900, 5100, 1740);
  Text4.SetMultiLine(true);
  Text4.SetScrollBars(ui::vbVertical);
  Text4.SetMaxLength(800);
  d(Label5).Caption("Cycle Chart:").Clear().At(240, 4260, 1800, 255);
  d(m1).At(240, 4530, 7140, 1500);
  m1.SetChartType(ui::VtChChartType2dBar);
  d(Command1).Caption("&OK").At(5040, 6120, 1095, 375);
  d(Command2).Caption("&Cancel").At(6240, 6120, 1095, 375);

  // The handlers are attached after the controls are set up, so Text2_Change does not run during
  // construction.
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Check1.Click = [this] { Check1_Click(); };
  Text2.Change = [this] { Text2_Change(); };
  // The count is selected on entry, so that typing replaces it.
  Text2.GotFocus = [this] {
    Text2.SetSelStart(0);
    Text2.SetSelLength(static_cast<int>(vb::Len(vb::Trim(Text2.Text()))));
  };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}
// clang-format on

// The header and the rule's panel show the fading picture and the logo on
// every road here; the task window gives them its own when it opens the
// editor.
void frmOccurrence::Form_Load() {
  core::Guard(p_, [&] {
    const ui::Picture fade = core::FadePicture(p_);
    Picture15.SetPicture(fade);
    Picture2.SetPicture(fade);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

void frmOccurrence::Form_Activate() {
  // The chart is drawn from whatever count Text2 holds when the window becomes active, so a preset
  // value shows without any typing.
  core::Guard(p_, [&] { DrawCycle(); });
}

void frmOccurrence::Check1_Click() {
  core::Guard(p_, [&] { Picture2.SetEnabled(Check1.Value() == ui::vbChecked); });
}

double frmOccurrence::RewriteCount() {
  const double n = vb::Val(Text2.Text());
  const std::string text = vb::CStr(vb::Variant(n));
  // Setting the text from within its own Change handler can raise Change again. Writing only when
  // the text differs ends that: "05" becomes "5", and the next pass finds nothing to alter.
  if (text != Text2.Text()) {
    Text2.SetText(text);
    // The caret goes to the end, so that typing carries on after the rewritten number.
    Text2.SetSelStart(static_cast<int>(vb::Len(text)));
  }
  return n;
}

void frmOccurrence::Text2_Change() {
  core::Guard(p_, [&] { RewriteCount(); });
  // Drawing comes second so that it reads the rewritten count.
  core::Guard(p_, [&] { DrawCycle(); });
}

void frmOccurrence::DrawCycle() {
  const long n = std::lrint(vb::Val(Text2.Text()));
  // A count of 4 gives 12 bars, and 10 gives 30, the limit. Zero or less gives no bars, which also
  // keeps the loop below from dividing by zero.
  const int bars = n <= 0 ? 0 : n <= 10 ? static_cast<int>(3 * n) : 30;
  m1.SetColumnCount(1);
  m1.SetRowCount(bars);
  // For a count of 3, bars 3, 6 and 9 are 0 and the other six are 100. Above 30 no bar is a
  // multiple of the count, so no gap shows.
  for (int k = 1; k <= bars; ++k) m1.SetValue(k, 1, k % n == 0 ? 0 : 100);
}

void frmOccurrence::Command1_Click() {
  ui::Driver& d = p_.Driver();
  // Starting from 0 means that a count which was never read is refused below.
  double n = 0;
  core::Guard(p_, [&] { n = RewriteCount(); });
  auto refuse = [&](const char* message) {
    core::Guard(p_, [&] { d.MsgBox(message, ui::vbOKOnly | ui::vbCritical, "Invalid Value"); });
    core::Guard(p_, [&] { Text2.SetFocus(); });
  };
  if (n < 2) return refuse("Your bypass occurrence number must be greater than one (1).");
  if (n > kHighestCount) return refuse("Your bypass occurrence number must be less than ten (10).");

  // All the rule's parts go into the task window's controls; if that window is not loaded, the
  // editor simply closes.
  if (frmWOSetup* task = p_.IfLoaded<frmWOSetup>()) {
    if (Check1.Value() == ui::vbChecked) {
      core::Guard(p_, [&] { task->Picture24.SetVisible(true); });
      core::Guard(p_, [&] { task->chkOC.SetValue(ui::vbChecked); });
      core::Guard(p_, [&] { task->lblOCCount.SetCaption(vb::Trim(Text2.Text())); });
      core::Guard(p_, [&] {
        // Apostrophes in the notes are replaced by backticks, so the text handed over can differ
        // from the text typed.
        task->lblOCMessage.SetCaption(vb::Replace(vb::Trim(Text4.Text()), "'", "`"));
      });
      core::Guard(p_, [&] {
        const std::string entry = vb::Trim(Combo3.Text());
        const long colon = vb::InStr(entry, ":");
        // Only the task number is kept: in "12 : Grease" the colon is at 4, and the three
        // characters before it trim to "12". The first colon counts, so the description may
        // contain others. An entry without one, or no entry, gives "".
        task->lblOCTask.SetCaption(colon > 0 ? vb::Trim(vb::Left(entry, colon - 1)) : "");
      });
    } else {
      core::Guard(p_, [&] { task->chkOC.SetValue(ui::vbUnchecked); });
      core::Guard(p_, [&] {
        // The labels are emptied as well as the box unticked, so no part of an earlier rule stays
        // behind in the hidden panel.
        for (ui::Label* l : {&task->lblOCCount, &task->lblOCMessage, &task->lblOCTask})
          l->SetCaption("");
      });
      core::Guard(p_, [&] { task->Picture24.SetVisible(false); });
    }
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

void frmOccurrence::Command2_Click() {
  // Cancel leaves the task window's rule as it was, since only Command1_Click writes it.
  core::Guard(p_, [&] { ui::Unload(*this); });
}
