// Esc and unsaved work on the demo site, through the headless driver: a
// change made through a child window (frequency, instructions, parts,
// attachments, overrides, a date picked with a calendar button) keeps the task window,
// the routine window and the request form open on Esc; the exit buttons of
// windows that hold typed work close them on Esc only while nothing was
// typed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host_calendar.h"
#include "program/window_tour.h"
#include "routines/frmAddRoutine.h"
#include "routines/frmRoutineXtra.h"
#include "routines/routine_openers.h"
#include "support/demo_program.h"
#include "support/site.h"
#include "tasks/frmFreq.h"
#include "tasks/frmOccurrence.h"
#include "tasks/frmSafety.h"
#include "tasks/frmWKInst.h"
#include "tasks/frmWOSetup.h"
#include "tasks/tasks.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/testing.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmAttachName.h"
#include "workorders/frmTools.h"
#include "workorders/frmWorkRequest.h"
#include "workorders/woparts.h"
#include "workorders/work_request.h"

namespace {

using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::PressKey;
using ui::testing::Type;

// The host calendar answering a date.
void PickDate(test::DemoProgramFixture& f, const char* date) {
  // Only registers the answer: call it before clicking the button that opens the calendar, since
  // the click does not return until the modal window is done.
  f.driver.OnModalOnce<host::HostCalendarForm>([date](host::HostCalendarForm& c) {
    c.txtDate.SetText(date);
    Click(c.cmdOK);
  });
}

// A line added in the parts window, and OK.
void AddPart(test::DemoProgramFixture& f) {
  // Like PickDate, this must run before the click that opens the parts window. The line is typed
  // in first, then added with cmdNonInv, and Command1 confirms the window.
  f.driver.OnModalOnce<frmTools>([](frmTools& t) {
    Type(t.txtItem, "gasket");
    Type(t.txtQty, "2");
    Type(t.txtCost, "3");
    Click(t.cmdNonInv);
    Click(t.Command1);
  });
}

// The windows a child window changes, opened modally on the demo site.
enum class Owner { Task, Routine, Request };

// The handler for the owner window must be registered before this call. A failed ASSERT here
// returns only from this helper, so the caller checks for itself that the window was shown.
void Open(test::DemoProgramFixture& f, Owner owner, const std::string& routine) {
  switch (owner) {
    case Owner::Task:
      ASSERT_TRUE(tasks::OpenTask(f.p(), "000002", true));  // with three parts
      break;
    case Owner::Routine:
      ASSERT_TRUE(routines::OpenRoutineForEdit(f.p(), routine));
      break;
    case Owner::Request:
      workorders::OpenNewRequest(f.p());
      break;
  }
}

// The names are the keys under which the modal handler is registered, so each must match the
// window that Open brings up for the same owner.
const char* WindowOf(Owner owner) {
  switch (owner) {
    case Owner::Task:
      return "frmWOSetup";
    case Owner::Routine:
      return "frmAddRoutine";
    case Owner::Request:
      return "frmWorkRequest";
  }
  return "";
}

// Wraps an action on a concrete window class so that all cases fit one table type. The cast is
// unchecked: W must be the class of the window that the case's owner opens.
template <class W>
std::function<void(test::DemoProgramFixture&, ui::Form&)> In(
    std::function<void(test::DemoProgramFixture&, W&)> act) {
  return [act](test::DemoProgramFixture& f, ui::Form& w) { act(f, static_cast<W&>(w)); };
}

// The counterpart of In for reading a value back, with the same unchecked cast and the same demand
// on W.
template <class W>
std::function<std::string(test::DemoProgramFixture&, ui::Form&)> Read(
    std::function<std::string(test::DemoProgramFixture&, W&)> read) {
  return [read](test::DemoProgramFixture& f, ui::Form& w) { return read(f, static_cast<W&>(w)); };
}

// Each case reads a value in the owner window, works through a child window, reads it again and
// presses Esc. The owner must stay open exactly when the case names a changed value.
TEST(WindowEscape, AChangeMadeThroughAChildWindowKeepsItsOwnerOpen) {
  using F = test::DemoProgramFixture;
  struct Case {
    const char* what;
    Owner owner;
    std::function<void(F&, ui::Form&)> act;  // works through a child window
    std::function<std::string(F&, ui::Form&)> read;
    const char* changedTo;  // nullptr: left as it was, and Esc closes the owner
  };
  // Joins both frequency fields, so type 1 with 45 days reads "1|45" and a change to either one
  // shows.
  auto frequency =
      Read<frmWOSetup>([](F&, frmWOSetup& w) { return w.Text11.Text() + "|" + w.Text12.Text(); });
  // Reads the program's shared part count, not the window, which is why the window argument goes
  // unused.
  auto parts = [](F& f, ui::Form&) {
    return std::to_string(f.p().Get<workorders::PartArrays>().PartCount);
  };
  auto startDate = Read<frmAddRoutine>([](F&, frmAddRoutine& w) { return w.Text22.Text(); });
  F f;
  // Takes the lowest routine number that has a task with FreqType '1' and MultiItem other than
  // 'Y'. If the site had none, at(0) would throw and end the test.
  const std::string routine =
      test::Rows(f.site.qtasks(),
                 "SELECT Top 1 r.RoutNum FROM rTasks r INNER JOIN qTasks t ON r.TaskNum = "
                 "t.TaskNum WHERE t.FreqType = '1' AND t.MultiItem <> 'Y' ORDER BY r.RoutNum")
          .at(0);
  const Case cases[] = {
      {"the frequency, 30 days to 45", Owner::Task, In<frmWOSetup>([](F& f, frmWOSetup& w) {
         // Sets a known start of "1|30". The selection of two characters then covers the whole
         // "30", so typing replaces it and gives "45" instead of adding to it.
         w.Text11.SetText("1");
         w.Text12.SetText("30");
         f.driver.OnModalOnce<frmFreq>([](frmFreq& q) {
           q.Text2.SetSelStart(0);
           q.Text2.SetSelLength(2);
           Type(q.Text2, "45");
           Click(q.Command1);
         });
         Click(w.Command4);
       }),
       frequency, "1|45"},
      {"the frequency looked at and confirmed", Owner::Task,
       In<frmWOSetup>([](F& f, frmWOSetup& w) {
         f.driver.OnModalOnce<frmFreq>([](frmFreq& q) { Click(q.Command1); });
         Click(w.Command4);
       }),
       frequency, nullptr},
      {"the work instructions", Owner::Task, In<frmWOSetup>([](F& f, frmWOSetup& w) {
         f.driver.OnModalOnce<frmWKInst>([](frmWKInst& k) {
           // Emptied first so that the typed sentence is the whole text, which is compared exactly
           // afterwards.
           k.Text1.SetText("");
           Type(k.Text1, "Drain first.");
           Click(k.Command1);
         });
         Click(w.Command6);
       }),
       Read<frmWOSetup>([](F&, frmWOSetup& w) { return w.Text6.Text(); }), "Drain first."},
      {"the safety instructions", Owner::Task, In<frmWOSetup>([](F& f, frmWOSetup& w) {
         f.driver.OnModalOnce<frmSafety>([](frmSafety& s) {
           s.Text1.SetText("");
           Type(s.Text1, "Gloves.");
           Click(s.Command3);
         });
         Click(w.Command8);
       }),
       Read<frmWOSetup>([](F&, frmWOSetup& w) { return w.Text17.Text(); }), "Gloves."},
      {"a part", Owner::Task, In<frmWOSetup>([](F& f, frmWOSetup& w) {
         // The task opens with three parts; clearing them makes the count after the addition 1
         // rather than 4.
         f.p().Get<workorders::PartArrays>().Clear();
         AddPart(f);
         Click(w.Command7);
       }),
       parts, "1"},
      {"the parts looked at and confirmed", Owner::Task, In<frmWOSetup>([](F& f, frmWOSetup& w) {
         f.driver.OnModalOnce<frmTools>([](frmTools& t) { Click(t.Command1); });
         Click(w.Command7);
       }),
       parts, nullptr},
      {"the occurrence override", Owner::Task, In<frmWOSetup>([](F& f, frmWOSetup& w) {
         w.chkOC.SetValue(ui::vbUnchecked);
         f.driver.OnModalOnce<frmOccurrence>([](frmOccurrence& o) {
           Click(o.Check1);
           o.Text2.SetSelStart(0);
           // Selects the full text whatever its length, so the typed "3" replaces any earlier
           // count.
           o.Text2.SetSelLength(static_cast<int>(o.Text2.Text().size()));
           Type(o.Text2, "3");
           Click(o.Command1);
         });
         Click(w.Command13);
       }),
       Read<frmWOSetup>([](F&, frmWOSetup& w) { return w.lblOCCount.Caption(); }), "3"},
      {"the start date from the calendar", Owner::Routine,
       In<frmAddRoutine>([](F& f, frmAddRoutine& w) {
         // Given without leading zeros; the field is expected to show the date padded, as
         // 03/07/2031.
         PickDate(f, "3/7/2031");
         Click(w.Command29);
       }),
       startDate, "03/07/2031"},
      {"the calendar cancelled", Owner::Routine, In<frmAddRoutine>([](F& f, frmAddRoutine& w) {
         f.driver.OnModalOnce<host::HostCalendarForm>(
             [](host::HostCalendarForm& c) { Click(c.cmdCancel); });
         Click(w.Command29);
       }),
       startDate, nullptr},
      {"the override's class", Owner::Routine, In<frmAddRoutine>([](F& f, frmAddRoutine& w) {
         f.driver.OnModalOnce<frmRoutineXtra>([](frmRoutineXtra& x) {
           // A click toggles the box, so it is clicked only when not yet checked; otherwise an
           // override already on would be switched off.
           if (x.Check1.Value() != ui::vbChecked) Click(x.Check1);
           Click(x.Option4);
           Pick(x.Combo6, x.Combo6.ListCount() - 1);
           Click(x.Command3);
         });
         Click(w.Command9);
       }),
       Read<frmAddRoutine>([](F&, frmAddRoutine& w) { return w.lblORActive.Caption(); }), "1"},
      {"the due date from the calendar", Owner::Request,
       In<frmWorkRequest>([](F& f, frmWorkRequest& w) {
         PickDate(f, "3/21/2031");
         Click(w.Command29);
       }),
       Read<frmWorkRequest>([](F&, frmWorkRequest& w) { return w.Text11.Text(); }), "03/21/2031"},
      {"a part of the request", Owner::Request, In<frmWorkRequest>([](F& f, frmWorkRequest& w) {
         f.p().Get<workorders::PartArrays>().Clear();
         AddPart(f);
         Click(w.Command7);
       }),
       parts, "1"},
      {"an attachment of the request", Owner::Request,
       In<frmWorkRequest>([](F& f, frmWorkRequest& w) {
         f.driver.OnModalOnce<frmAttach>([&f](frmAttach& a) {
           // The file answer and the name window's handler are both set up before Command10 is
           // clicked, because that click runs through both before it returns. Command1 then
           // confirms the attachment list.
           f.driver.ExpectFileDialog("/srv/manuals/pump.pdf");
           f.driver.OnModalOnce<frmAttachName>([](frmAttachName& n) {
             Type(n.Text2, "manual");
             Click(n.Command26);
           });
           Click(a.Command10);
           Click(a.Command1);
         });
         Click(w.Command5);
       }),
       [](F& f, ui::Form&) {
         return std::to_string(f.p().Get<workorders::AttachArrays>().AttachCount);
       },
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool shown = false;
    // The handler captures this iteration's locals by reference, which holds because it runs
    // inside Open below, before they go out of scope.
    f.driver.OnModalOnce(WindowOf(c.owner), [&](ui::Form& w) {
      shown = true;
      const std::string before = c.read(f, w);
      c.act(f, w);
      const std::string after = c.read(f, w);
      // With no changed value named, the text read before the action is the expected one, so a
      // mere look must alter nothing.
      EXPECT_EQ(after, c.changedTo ? c.changedTo : before);
      PressKey(w, ui::vbKeyEscape);
      EXPECT_EQ(w.IsUnloaded(), c.changedTo == nullptr);
      if (w.IsUnloaded()) return;
      // Esc must not only leave the window open but also keep the change. The unload afterwards
      // ends the modal window so that Open can return.
      EXPECT_EQ(c.read(f, w), after);
      ui::Unload(w);
    });
    Open(f, c.owner, routine);
    EXPECT_TRUE(shown);
  }
}

// The first text box of a window that the user can type in.
ui::TextBox* FirstBox(ui::Form& w) {
  // Goes by the order of the form's controls and skips hidden, disabled and locked boxes; returns
  // null when none is left.
  for (ui::Control* c : w.Controls()) {
    auto* box = dynamic_cast<ui::TextBox*>(c);
    if (box && box->EffectivelyVisible() && box->EffectivelyEnabled() && !box->Locked()) return box;
  }
  return nullptr;
}

// Typed, then Esc: windows whose exit button throws typed work away stay
// open with what was typed; as they open, Esc still leaves them.
TEST(WindowEscape, TypedWorkStaysThroughEsc) {
  struct Case {
    const char* window;
    // Typed in, picked, ticked or chosen; nullptr: its first text box; "": a
    // date typed in the input box of its add button.
    const char* control;
  } cases[] = {
      {"frmEditHistory", nullptr},
      {"frmWKInst", nullptr},
      {"frmSafety", nullptr},
      {"frmEMail", "txtNotes"},
      {"frmCalSchedConfig", "Combo2"},
      {"frmRepEdit", nullptr},
      {"frmFreq", nullptr},
      {"frmMIRoutine", "Text9"},
      {"frmRoutineHdrs", nullptr},
      {"frmSetDays", nullptr},
      {"frmMailConfig", "Check1"},
      {"frmAutoApprove", "Text8"},
      {"frmTaskTypesAppr", "List1"},
      {"frmBadDays", ""},
  };
  test::DemoProgramFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const program::TourWindow* entry = nullptr;
    // Finds the window's opener by name; an unknown name ends the whole test, not just this case.
    for (const program::TourWindow& t : program::TourWindows())
      if (std::string(t.name) == c.window) entry = &t;
    ASSERT_NE(entry, nullptr);
    ui::Form& w = entry->open(f.p());
    ASSERT_FALSE(w.IsUnloaded());
    w.Show(ui::vbModeless);
    // Checked before anything is typed: without an escape button at the start, staying open after
    // Esc would prove nothing about the typing.
    EXPECT_NE(w.EscapeButton(), nullptr) << "as it opens";
    std::string typed;
    ui::Control* target = c.control ? w.FindControl(c.control) : FirstBox(w);
    // A null target is accepted only for the case with the empty name; a misspelled control name
    // or a window without a usable text box stops the test.
    ASSERT_TRUE(target || (c.control && !c.control[0]));
    // The control's class decides how it is changed. A null target fails every cast and so reaches
    // the last branch, the input box.
    if (auto* check = dynamic_cast<ui::CheckBox*>(target)) {
      Click(*check);
      typed = std::to_string(check->Value());
    } else if (auto* list = dynamic_cast<ui::ListBox*>(target)) {
      ASSERT_GT(list->ListCount(), 0);
      Pick(*list, 0);
      typed = list->Selected(0) ? "chosen" : "not chosen";
    } else if (auto* box = dynamic_cast<ui::TextBox*>(target)) {
      Type(*box, "7");
      typed = box->Text();
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(target)) {
      // Picks an entry other than the current one: index 0 moves to 1, and anything else,
      // including no selection at -1, moves to 0.
      Pick(*combo, combo->ListIndex() == 0 ? 1 : 0);
      typed = combo->Text();
    } else {
      // A date typed into the input box its add button asks with.
      f.driver.ExpectInputBox("Enter the month and day", "12/25");
      Click(*w.FindControl("Command10"));
      typed = std::to_string(static_cast<ui::ListBox*>(w.FindControl("List1"))->ListCount());
    }
    PressKey(w, ui::vbKeyEscape);
    EXPECT_FALSE(w.IsUnloaded());
    // An unloaded window has already failed the check above; its controls are not read and the
    // next case goes on.
    if (w.IsUnloaded()) continue;
    if (auto* check = dynamic_cast<ui::CheckBox*>(target)) {
      EXPECT_EQ(std::to_string(check->Value()), typed);
    } else if (auto* text = dynamic_cast<ui::TextBox*>(target)) {
      EXPECT_EQ(text->Text(), typed);
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(target)) {
      EXPECT_EQ(combo->Text(), typed);
    }
    // All cases share one fixture, so each window is closed before the next one opens.
    ui::Unload(w);
  }
}

}  // namespace
