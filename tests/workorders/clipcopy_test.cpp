// The clipboard copy of a work order: the exact text from the detail pane
// and from the zoom window, titled and not, the boxes' buttons, hidden
// estimates, and a clipboard that refuses the text.
#include <gtest/gtest.h>

#include "max_site.h"
#include "workorders/frmClipCopy.h"
#include "workorders/zoom_window.h"

namespace max_test {
namespace {

// Checks the text that the copy window puts on the clipboard, character for character. Copy()
// registers what is to happen in the next copy window, so it must be called before whatever opens
// that window. The window then takes its values from the zoom window if that is showing, and
// otherwise from the detail pane of the selected order. The two sources word some fields
// differently, which is why each has its own full expected text.
constexpr const char* kTitles = "Do you want field titles to accompany the data?";

// Prepares the next copy window: it ticks the boxes `tick` chooses (all
// when empty) and copies, answering the question.
void Copy(MaxSite& f, bool titled, const std::function<void(frmClipCopy&)>& tick = {}) {
  // The handler runs after Copy() has returned, so titled and tick are captured by value. The site
  // is held by reference and must outlive the window.
  f.driver.OnModalOnce<frmClipCopy>([&f, titled, tick](frmClipCopy& c) {
    EXPECT_EQ(c.Caption(), "Copy to Clipboard");
    tick ? tick(c) : Click(c.Command4);
    // The answer has to be queued before the click, because the question comes up during it.
    f.driver.ExpectMsgBox(kTitles, titled ? ui::vbYes : ui::vbNo);
    Click(c.Command1);
    EXPECT_FALSE(c.Visible());
  });
}

// All 26 fields in the window's own order, each ended by a line break. The three long texts start
// on a line of their own below their title.
TEST(ClipCopy, EveryFieldTitledFromThePane) {
  MaxSite f;
  f.Select(kInHouse);
  Copy(f, true);
  workorders::ShowClipCopy(f.p());
  EXPECT_EQ(f.driver.ClipboardGetText(),
            "WORK ORDER #: 009001\r\n"
            "DUE ON: 03/14/2025\r\n"
            "GENERATED ON: 03/03/2025\r\n"
            "REQUESTED BY: NORA GRANT\r\n"
            "EXTENSION: X214\r\n"
            "LAST PERFORMED ON: N/A\r\n"
            "SCHEDULE DATE: 03/12/2025\r\n"
            "DESCRIPTION: RE-SEAT THE PRESS GUARD\r\n"
            "PRIORITY: (3) NORMAL\r\n"
            "COMPLETION %:  150% \r\n"
            "ROUTINE #: N/A\r\n"
            "TASK #: N/A\r\n"
            "TASK TYPE: CORRECTIVE\r\n"
            "PROJECT: N/A\r\n"
            "TYPE: EQUIPMENT\r\n"
            "ITEM: P2L3-PRESS-03\r\n"
            "TIME ESTIMATED: 1 HOUR 0 MINUTES\r\n"
            "TIME WORKED: 1 HOUR 30 MINUTES\r\n"
            "DOWNTIME: 0 HOURS 15 MINUTES\r\n"
            "CLASS: MECHANIC\r\n"
            "ASSIGNED TO: FELIX MARSH\r\n"
            "STAFF QUANTITY: 1\r\n"
            "CONTRACTED: NO\r\n"
            "WORK INSTRUCTIONS: \r\nLoosen the guard bolts.\r\n"
            "ACTIVITY LOG HISTORY:\r\nStarted.\r\n"
            "SAFETY INSTRUCTIONS: \r\nLock out the press.\r\n");
  EXPECT_EQ(f.calls.back(), "box Information has been copied.");
}

// The copy takes what the window shows at that moment, saved or not: the minutes changed to 5
// appear at once, while the completion still reads 150%. Unlike the pane, this source adds the
// item's description, writes "1 HOURS" and leaves a blank after the empty project.
TEST(ClipCopy, TheZoomWindowIsTheSourceWhileItShows) {
  MaxSite f;
  f.Edit(kInHouse, [&](frmMax& w) {
    // Empties two lists in two ways, a blank text and no selected entry; both must be copied as
    // "N/A".
    w.Combo1.SetText(" ");
    w.Combo3.SetListIndex(-1);
    w.Text5.SetText("5");
    // Prepares the copy window that the next click opens on top of the zoom window.
    Copy(f, true);
    Click(w.Command3);
    EXPECT_EQ(f.driver.ClipboardGetText(),
              "WORK ORDER #: 009001\r\n"
              "DUE ON: 03/14/2025\r\n"
              "GENERATED ON: 03/03/2025\r\n"
              "REQUESTED BY: NORA GRANT\r\n"
              "EXTENSION: X214\r\n"
              "LAST PERFORMED ON: N/A\r\n"
              "SCHEDULE DATE: 03/12/2025\r\n"
              "DESCRIPTION: RE-SEAT THE PRESS GUARD\r\n"
              "PRIORITY: (3) NORMAL\r\n"
              "COMPLETION %:  150% \r\n"
              "ROUTINE #: N/A\r\n"
              "TASK #: N/A\r\n"
              "TASK TYPE: CORRECTIVE\r\n"
              "PROJECT: N/A \r\n"
              "TYPE: EQUIPMENT\r\n"
              "ITEM: P2L3-PRESS-03 : STAMPING PRESS 03 - ARLEN PRESSWORKS\r\n"
              "TIME ESTIMATED: 1 HOURS 0 MINUTES\r\n"
              "TIME WORKED: 1 HOURS 5 MINUTES\r\n"
              "DOWNTIME: 0 HOURS 15 MINUTES\r\n"
              "CLASS: N/A\r\n"
              "ASSIGNED TO: FELIX MARSH\r\n"
              "STAFF QUANTITY: 1\r\n"
              "CONTRACTED: NO\r\n"
              "WORK INSTRUCTIONS: \r\nLoosen the guard bolts.\r\n"
              "ACTIVITY LOG HISTORY:\r\nStarted.\r\n"
              "SAFETY INSTRUCTIONS: \r\nLock out the press.\r\n");
    // Untitled, the blank lists give "N/A".
    Copy(f, false, [](frmClipCopy& c) {
      for (ui::CheckBox* b : {&c.Check24, &c.Check17, &c.Check20, &c.Check21}) Click(*b);
    });
    Click(w.Command3);
    EXPECT_EQ(f.driver.ClipboardGetText(), "N/A\r\nN/A\r\nNO\r\nLoosen the guard bolts.\r\n");
  });
}

TEST(ClipCopy, UntitledTextsAndSingleFieldsFromThePane) {
  MaxSite f;
  f.Select(kContracted);
  struct Case {
    bool titled;
    // Pointers to members, because the window does not exist yet when the table is built; each
    // case applies them to the window it gets.
    std::vector<ui::CheckBox frmClipCopy::*> boxes;
    const char* text;
  } cases[] = {
      {false, {&frmClipCopy::Check21, &frmClipCopy::Check23}, "\r\n\r\n"},
      {true, {&frmClipCopy::Check1}, "WORK ORDER #: 009002\r\n"},
      {true,
       {&frmClipCopy::Check20, &frmClipCopy::Check18},
       "ASSIGNED TO: CLEARFLOW HVAC\r\nCONTRACTED: YES\r\n"},
      {false, {&frmClipCopy::Check8, &frmClipCopy::Check19}, "(3) NORMAL\r\nN/A\r\n"},
      {true, {}, ""},
  };
  for (const Case& c : cases) {
    Copy(f, c.titled, [&](frmClipCopy& w) {
      // The ticking order has no effect on the text: Check20 is clicked before Check18, yet the
      // assignee comes out ahead of the contracted line.
      for (auto box : c.boxes) Click(w.*box);
    });
    workorders::ShowClipCopy(f.p());
    // Two empty texts still give a line break each. With nothing ticked the clipboard is
    // overwritten with an empty text, since the case before had left two lines on it, and the
    // success box appears all the same.
    EXPECT_EQ(f.driver.ClipboardGetText(), c.text);
    EXPECT_EQ(f.calls.back(), "box Information has been copied.");
  }
  // A zoom window loaded but hidden is not the source.
  f.p().Form<frmMax>().Label9.SetCaption("HIDDEN");
  Copy(f, true, [](frmClipCopy& w) { Click(w.Check1); });
  workorders::ShowClipCopy(f.p());
  EXPECT_EQ(f.driver.ClipboardGetText(), "WORK ORDER #: 009002\r\n");
}

TEST(ClipCopy, ButtonsAndHiddenEstimates) {
  MaxSite f;
  f.Select(kInHouse);
  // Must be set before the window opens, which is when the box for the estimate is disabled.
  f.p().EstTimeHidden = true;
  f.driver.OnModalOnce<frmClipCopy>([&](frmClipCopy& c) {
    EXPECT_FALSE(c.Check15.Enabled());
    Click(c.Command4);
    int ticked = 0;
    for (ui::CheckBox* b : c.InCopyOrder()) ticked += b->Value() == ui::vbChecked;
    // The 26 fields less the estimated time: ticking all passes over the disabled box, so a hidden
    // estimate cannot get into the text that way.
    EXPECT_EQ(ticked, 25);
    EXPECT_EQ(c.Check15.Value(), ui::vbUnchecked);
    Click(c.Command3);
    for (ui::CheckBox* b : c.InCopyOrder()) EXPECT_EQ(b->Value(), ui::vbUnchecked);
    // Closes the window without copying, so the clipboard is still empty at the end.
    Click(c.Command2);
  });
  workorders::ShowClipCopy(f.p());
  EXPECT_EQ(f.driver.ClipboardGetText(), "");
}

// The question is still asked and the window still closes, as Copy() checks. What must be missing
// is the box saying that the information was copied.
TEST(ClipCopy, ARefusingClipboardGivesNoSuccess) {
  MaxSite f;
  f.Select(kInHouse);
  f.driver.SetClipboardRefuses(true);
  Copy(f, true, [](frmClipCopy& c) { Click(c.Check1); });
  workorders::ShowClipCopy(f.p());
  EXPECT_TRUE(f.calls.empty());
  EXPECT_FALSE(f.p().Visible<frmClipCopy>());
}

}  // namespace
}  // namespace max_test
