// Form lifecycle: loading on first touch, design state after unload,
// QueryUnload, modal shows (nested), owners, activation, the control a
// window opens with the focus on, keys.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/chart.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/lists.h"
#include "ui/testing.h"
#include "vb/error.h"

namespace {

using ui::testing::Click;
using ui::testing::PressKey;

// A small dialog whose events write to a shared log.
class DialogForm : public ui::Form {
 public:
  // Every handler writes through the log reference, so the log must outlive the form. Entries
  // start with the form's name, which lets two dialogs share one log and still be told apart.
  DialogForm(ui::Driver& d, std::vector<std::string>& log, std::string name = "frmDialog")
      : Form(d, std::move(name)), log_(log) {
    // Set in the constructor, not in Load, so each new object starts with this text. The lifecycle
    // test relies on it to recognise a fresh form.
    Text1.SetText("design");
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    Load = [this] { Note("Load"); };
    Activate = [this] { Note("Activate"); };
    Deactivate = [this] { Note("Deactivate"); };
    // The entry is written before the answer is given, so a refused close shows up in the log too.
    // The flag is read at the time of the query, and a test can switch it on an open form.
    QueryUnload = [this](bool& cancel, int mode) {
      Note("QueryUnload " + std::to_string(mode));
      cancel = refuseClose;
    };
    Unload = [this](bool&) { Note("Unload"); };
    // The two buttons differ on purpose: OK unloads, which empties the slot holding the form,
    // while Cancel only hides, so the text can still be read afterwards.
    cmdOK.Click = [this] {
      Note("OK");
      ui::Unload(*this);
    };
    cmdCancel.Click = [this] {
      Note("Cancel");
      Hide();
    };
  }
  void Note(const std::string& what) { log_.push_back(Name() + " " + what); }

  // These initialisers run after the Form base is built and before the constructor body, which is
  // why the body can already set properties on the controls.
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton cmdOK{this, "cmdOK"};
  ui::CommandButton cmdCancel{this, "cmdCancel"};
  bool refuseClose = false;

 private:
  // Held by reference, not copied: the tests read the same vector while the form is alive and
  // after it is gone.
  std::vector<std::string>& log_;
};

// The driver and the log are declared before the slot. Members are destroyed in reverse order, so
// a form still in the slot at the end of a test goes while both are there.
class UiForm : public ::testing::Test {
 protected:
  ui::TestDriver driver;
  std::vector<std::string> log;
  // Counts runs of the slot's factory, which tells a reused form from a second one.
  int made = 0;
  // Runs when the slot needs a form and holds none, so an arrow access after an unload builds a
  // new object instead of reaching the old one.
  ui::FormSlot<DialogForm> slot{[this] {
    ++made;
    return std::make_unique<DialogForm>(driver, log);
  }};
};

// The dot calls ask the slot itself and make nothing, while the arrow loads a form if there is
// none. The checks on an empty slot therefore use the dot and come before the next arrow access.
TEST_F(UiForm, LoadsOnFirstTouchAndStartsFromDesignStateAfterUnload) {
  EXPECT_FALSE(slot.Loaded());
  EXPECT_EQ(slot->Text1.Text(), "design");  // reading a control loads the form
  slot->Text1.SetText("changed");
  // Two more arrow accesses since the first still leave one object and a single Load entry.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"frmDialog Load"}));

  EXPECT_TRUE(slot.Unload());
  EXPECT_FALSE(slot.Loaded());
  EXPECT_FALSE(slot.Visible());
  // This access makes the second form: "changed" went with the first object, the count goes from 1
  // to 2, and the last log entry is the new form's Load.
  EXPECT_EQ(slot->Text1.Text(), "design");
  EXPECT_EQ(made, 2);
  EXPECT_EQ(log.back(), "frmDialog Load");
}

// Closing as the user would reports mode 0, and unloading from code reports mode 1. Two refused
// attempts and one accepted one give the modes 0, 1, 1.
TEST_F(UiForm, QueryUnloadCanRefuseAndTellsWhy) {
  slot->Show();
  slot->refuseClose = true;
  ui::testing::Close(*slot);
  // A refused unload returns false and leaves the form both loaded and visible.
  EXPECT_FALSE(ui::Unload(*slot));
  EXPECT_TRUE(slot.Loaded());
  EXPECT_TRUE(slot->Visible());

  slot->refuseClose = false;
  EXPECT_TRUE(ui::Unload(*slot));
  EXPECT_FALSE(slot.Loaded());
  // The log also holds entries such as Load and Activate, so the queries are picked out before
  // they are compared.
  std::vector<std::string> queries;
  for (const auto& l : log) {
    if (l.find("QueryUnload") != std::string::npos) queries.push_back(l);
  }
  EXPECT_EQ(queries, (std::vector<std::string>{"frmDialog QueryUnload 0", "frmDialog QueryUnload 1",
                                               "frmDialog QueryUnload 1"}));
  // Unload is the last entry because it follows the accepted query; nothing is logged after it.
  EXPECT_EQ(log.back(), "frmDialog Unload");
}

TEST_F(UiForm, ModalShowReturnsWhenTheFormUnloadsOrHides) {
  // Registered before the show, because a modal Show runs the handler inside the call and returns
  // once the form is unloaded or hidden.
  driver.OnModalOnce("frmDialog", [](ui::Form& f) { Click(static_cast<DialogForm&>(f).cmdOK); });
  slot->Show(ui::vbModal);
  EXPECT_FALSE(slot.Loaded());

  // The typed form of the call needs neither a name nor a cast. The handler is set anew because
  // the one above was good for a single show.
  driver.OnModalOnce<DialogForm>([](DialogForm& f) {
    f.Text1.SetText("answer");
    Click(f.cmdCancel);
  });
  // OK unloaded the first form, so this arrow access builds a second one and shows that.
  slot->Show(ui::vbModal);
  // Hidden, not unloaded: the caller reads the answer, then unloads.
  ASSERT_TRUE(slot.Loaded());
  EXPECT_FALSE(slot->Visible());
  EXPECT_EQ(slot->Text1.Text(), "answer");
}

// Typing in the outer dialog fires Change, which opens the inner one in the middle of the
// keystroke. The inner show must finish before Change goes on, and Change before the outer handler
// can click OK.
TEST_F(UiForm, NestedModalsReturnInOrderAndReactivateTheFormBelow) {
  ui::FormSlot<DialogForm> inner{
      [this] { return std::make_unique<DialogForm>(driver, log, "frmInner"); }};
  // The marker is pushed after the modal show, so its place in the log tells when that show
  // returned.
  slot->Text1.Change = [&] {
    inner->Show(ui::vbModal, slot.IfLoaded());
    log.push_back("inner returned");
  };
  driver.OnModal("frmDialog", [&](ui::Form& f) {
    auto& d = static_cast<DialogForm&>(f);
    ui::testing::Type(d.Text1, "x");
    Click(d.cmdOK);
  });
  driver.OnModal("frmInner", [&](ui::Form& f) { Click(static_cast<DialogForm&>(f).cmdOK); });
  // Setting Change above already loaded the outer form. Clearing here drops that Load entry, so
  // the expected list starts with Activate.
  log.clear();
  slot->Show(ui::vbModal);
  log.push_back("outer returned");

  // The outer form loses activation only after the inner one has loaded, and gets it back before
  // the inner Show returns. That is why its second Activate stands ahead of "inner returned".
  EXPECT_EQ(log, (std::vector<std::string>{
                     "frmDialog Activate", "frmInner Load", "frmDialog Deactivate",
                     "frmInner Activate", "frmInner OK", "frmInner QueryUnload 1",
                     "frmInner Unload", "frmDialog Activate", "inner returned", "frmDialog OK",
                     "frmDialog QueryUnload 1", "frmDialog Unload", "outer returned"}));
  EXPECT_FALSE(inner.Loaded());
  EXPECT_FALSE(slot.Loaded());
}

TEST_F(UiForm, AFormUnloadedByItsOwnHandlerCanBeOpenedAgainFromIt) {
  // The handler unloads its form and shows the slot's new one while the old
  // object is still on the stack (run under AddressSanitizer).
  slot->cmdCancel.Click = [this] {
    // After this line the slot is empty, so the next arrow access makes the second form. The
    // handler itself is stored in the old form's button and still uses its captured pointer below,
    // so the old object has to last until the handler returns.
    ui::Unload(*slot);
    slot->Text1.SetText("reopened");
    slot->Show();
    slot->cmdCancel.SetCaption("Detached");
  };
  slot->Show();
  // Taken before the click, since the slot refers to a different object afterwards.
  DialogForm* first = &*slot;
  Click(first->cmdCancel);
  // One form from the first access and one from inside the handler; the text and the caption set
  // there are found on the second.
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(slot->Visible());
  EXPECT_EQ(slot->Text1.Text(), "reopened");
  EXPECT_EQ(slot->cmdCancel.Caption(), "Detached");
}

// Uses a plain HeadlessDriver instead of the fixture's driver, so that the failure it records can
// be read from its list. The forms are plain objects too: with no slot behind them, showing one
// after an unload reaches the same object.
TEST_F(UiForm, ShowErrors) {
  ui::HeadlessDriver plain;
  std::vector<std::string> plainLog;
  DialogForm f(plain, plainLog);
  f.Show();
  try {
    // The form is already visible, and asking for it modally then raises error 400.
    f.Show(ui::vbModal);
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), 400);
  }
  ui::Unload(f);
  try {
    // An unloaded object cannot be shown again and raises error 364; ADD_FAILURE is reached only
    // if nothing is thrown.
    f.Show();
    ADD_FAILURE() << "no error";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number(), 364);
  }

  // A modal form with no handler fails the test clearly.
  DialogForm g(plain, plainLog, "frmNoHandler");
  EXPECT_THROW(g.Show(ui::vbModal), ui::HeadlessFailure);
  // Stops the test if the list is not of size one, as the next line reads its first element.
  ASSERT_EQ(plain.Failures().size(), 1u);
  EXPECT_NE(plain.Failures()[0].find("frmNoHandler"), std::string::npos);
}

// The owner is asked first, then the child with mode 5. The child is fully unloaded before the
// owner's own Unload runs.
TEST_F(UiForm, UnloadingTheOwnerUnloadsTheFormsItOwns) {
  ui::FormSlot<DialogForm> child{
      [this] { return std::make_unique<DialogForm>(driver, log, "frmChild"); }};
  slot->Show();
  child->Show(ui::vbModeless, slot.IfLoaded());
  // Drops the entries from loading and showing both forms, leaving only what the unload causes.
  log.clear();
  ui::Unload(*slot);
  EXPECT_FALSE(child.Loaded());
  EXPECT_EQ(log, (std::vector<std::string>{"frmDialog QueryUnload 1", "frmChild QueryUnload 5",
                                           "frmChild Unload", "frmDialog Unload"}));
}

TEST_F(UiForm, EnterAndEscClickTheDefaultAndCancelButtons) {
  // Added to the loaded form from outside, to set a multi-line box beside the single-line Text1.
  ui::TextBox notes{&*slot, "Notes"};
  notes.SetMultiLine(true);
  slot->Show();
  int keyPresses = 0;
  // Counts what reaches the box as a character. It must stay at 0, because Esc and Enter in Text1
  // go to the buttons instead.
  slot->Text1.KeyPress = [&](int&) { ++keyPresses; };

  PressKey(slot->Text1, ui::vbKeyEscape);
  // Hiding logs one more entry after the click, so Cancel is the last but one.
  EXPECT_EQ(log.end()[-2], "frmDialog Cancel");
  EXPECT_FALSE(slot->Visible());

  slot->Show();
  PressKey(notes, ui::vbKeyReturn);  // a multi-line box keeps its Enter
  EXPECT_EQ(notes.Text(), "\r\n");
  EXPECT_TRUE(slot.Loaded());
  // In a single-line box Enter clicks the default button, whose handler unloads the form.
  PressKey(slot->Text1, ui::vbKeyReturn);
  EXPECT_EQ(keyPresses, 0);
  EXPECT_FALSE(slot.Loaded());
  // The click is followed by QueryUnload and Unload, which puts OK third from the end.
  EXPECT_EQ(log[log.size() - 3], "frmDialog OK");
}

// Without a Cancel button, Esc leaves a window through its one button that
// does so; with two such buttons, or none usable, it does nothing.
TEST(UiFormEscape, EscClicksTheOneButtonThatLeavesTheWindow) {
  // The fields after the caption are given by position: cancel, visible, enabled, leaves. So
  // {"E&xit", false, true, false} is a visible but disabled button without the Cancel property.
  struct Button {
    const char* caption;
    bool cancel = false, visible = true, enabled = true, leaves = false;
  };
  struct Case {
    const char* name;
    std::vector<Button> buttons;
    const char* clicked;  // nullptr: none
  } cases[] = {
      {"an exit button", {{"&Save"}, {"E&xit"}}, "E&xit"},
      {"a close button in capitals", {{"CLOSE"}}, "CLOSE"},
      {"the Cancel button first", {{"&Close"}, {"Stop", true}}, "Stop"},
      {"two that leave", {{"&Close"}, {"Cancel"}}, nullptr},
      {"a hidden one", {{"E&xit", false, false}}, nullptr},
      {"a disabled one", {{"E&xit", false, true, false}}, nullptr},
      {"one that names something else", {{"Close Work Order"}}, nullptr},
      {"an exit picture", {{"&Save"}, {"", false, true, true, true}}, ""},
      {"an exit picture and a close button", {{"Close"}, {"", false, true, true, true}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver and form for each case, so no button or focus carries over.
    ui::TestDriver driver;
    ui::Form form(driver, "frmCase");
    ui::TextBox text(&form, "Text1");
    std::vector<std::unique_ptr<ui::CommandButton>> buttons;
    std::vector<std::string> clicked;
    for (const Button& b : c.buttons) {
      // The name is built before the vector grows, so the first button is Command0. Buttons live
      // on the heap, and the reference caught by the Click handler stays valid when the vector
      // moves its pointers.
      auto& button = *buttons.emplace_back(
          std::make_unique<ui::CommandButton>(&form, "Command" + std::to_string(buttons.size())));
      button.SetCaption(b.caption);
      button.SetCancel(b.cancel);
      button.SetVisible(b.visible);
      button.SetEnabled(b.enabled);
      // Marks a button as an exit where the caption cannot tell, as with the picture whose caption
      // is empty.
      button.SetLeavesWindow(b.leaves);
      button.Click = [&clicked, &button] { clicked.push_back(button.Caption()); };
    }
    form.Show();
    // Esc is sent to a text box, so a click in the log comes from the window's own choice of
    // button.
    text.SetFocus();
    PressKey(text, ui::vbKeyEscape);
    // A null pointer expects an empty list, while "" expects a list of one empty caption. The exit
    // picture needs that difference.
    EXPECT_EQ(clicked,
              c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
  }
}

// A window the user has changed anything in keeps it through Esc, unless
// its Cancel button takes Esc or the window saves nothing it holds; what
// the program itself fills in is no change, and a window hidden and shown
// again starts afresh.
TEST(UiFormEscape, EscLeavesNoChangeOfTheUserBehind) {
  // Its single button has an exit caption but no Cancel property, so Esc may leave through it as
  // long as the user has changed nothing.
  struct Window : ui::Form {
    explicit Window(ui::Driver& d) : Form(d, "frmEntry") {
      Combo1.AddItem("MECHANIC");
      Combo1.AddItem("ELECTRICIAN");
      cmdExit.SetCaption("E&xit");
      cmdExit.Click = [this] { ui::Unload(*this); };
    }
    ui::TextBox Text1{this, "Text1"};
    ui::ComboBox Combo1{this, "Combo1"};
    ui::CheckBox Check1{this, "Check1"};
    ui::OptionButton Option1{this, "Option1"};
    ui::OptionButton Option2{this, "Option2"};
    ui::CommandButton cmdExit{this, "cmdExit"};
  };
  // Each act runs on the shown window, and leaves tells whether Esc should then unload it. Typing
  // counts even when it cancels out: "p" followed by a backspace leaves the box empty, yet the
  // window stays.
  struct Case {
    const char* what;
    std::function<void(Window&)> act;
    bool leaves;
  } cases[] = {
      {"nothing changed", [](Window&) {}, true},
      {"a letter typed", [](Window& w) { ui::testing::Type(w.Text1, "p"); }, false},
      {"a letter typed and rubbed out", [](Window& w) { ui::testing::Type(w.Text1, "p\b"); },
       false},
      {"a name beyond what a key carries",
       [](Window& w) { ui::testing::Type(w.Text1, "\xd0\x96"); }, false},
      {"Delete in a filled box",
       [](Window& w) {
         w.Text1.SetText("PUMP");
         // Puts the cursor before the P, so Delete has a character to remove. Filling the box from
         // code is no change; the key press is.
         w.Text1.SetSelStart(0);
         PressKey(w.Text1, ui::vbKeyDelete);
       },
       false},
      {"an entry picked", [](Window& w) { ui::testing::Pick(w.Combo1, 1); }, false},
      {"a box ticked", [](Window& w) { Click(w.Check1); }, false},
      {"an option chosen", [](Window& w) { Click(w.Option2); }, false},
      {"filled in by the program",
       [](Window& w) {
         // Sets by code the same kinds of control that the cases above change by hand, which
         // leaves the source of the change as the difference.
         w.Text1.SetText("PUMP");
         w.Combo1.SetListIndex(1);
         w.Check1.SetValue(ui::vbChecked);
         w.Option2.SetValue(true);
       },
       true},
      {"typed, and its Cancel button takes Esc",
       [](Window& w) {
         w.cmdExit.SetCancel(true);
         ui::testing::Type(w.Text1, "p");
       },
       true},
      {"typed in a window that saves nothing",
       [](Window& w) {
         w.SetSavesNothing(true);
         ui::testing::Type(w.Text1, "p");
       },
       true},
      {"typed, then hidden and shown again",
       [](Window& w) {
         ui::testing::Type(w.Text1, "p");
         w.Hide();
         w.Show();
       },
       true},
      {"an entry picked in a list that only chooses what shows",
       [](Window& w) {
         w.Combo1.SetSavesNothing(true);
         ui::testing::Pick(w.Combo1, 1);
       },
       true},
      {"picked there, then typed",
       [](Window& w) {
         // The exemption covers this combo box alone: the pick is ignored, but the letter typed in
         // Text1 still holds the window.
         w.Combo1.SetSavesNothing(true);
         ui::testing::Pick(w.Combo1, 1);
         ui::testing::Type(w.Text1, "p");
       },
       false},
      {"typed and stored by the window",
       [](Window& w) {
         ui::testing::Type(w.Text1, "p");
         w.ChangesSaved();
       },
       true},
      {"typed, and stored by a handler that asked through an input box first",
       [](Window& w) {
         // Without this the click on the box would itself count as a change and blur what the case
         // is about.
         w.Check1.SetSavesNothing(true);
         // The answer is scripted before the click, because the handler asks for it while the
         // click is running.
         static_cast<ui::TestDriver&>(w.GetDriver()).ExpectInputBox("Note", "oiled");
         w.Check1.Click = [&w] {
           w.GetDriver().InputBox("Note", "Store");
           w.Text1.SetText("");
           w.ChangesSaved();
         };
         ui::testing::Type(w.Text1, "p");
         Click(w.Check1);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::TestDriver driver;
    Window w(driver);
    w.Show();
    c.act(w);
    // Taken before Esc and compared after it: whether or not the window leaves, the key must not
    // alter the text. The window is a local object, so its box can still be read once unloaded.
    const std::string text = w.Text1.Text();
    PressKey(w, ui::vbKeyEscape);
    EXPECT_EQ(w.IsUnloaded(), c.leaves);
    EXPECT_EQ(w.Text1.Text(), text);
  }
}

// What a modal window opened from a window's button changes in it is the
// user's change of that window: Esc then keeps it open with the change. A
// child window left unchanged or cancelled, a list the program refills and
// sets back, and a child shown by the program outside any user action
// change nothing.
TEST(UiFormEscape, AChangeMadeThroughAChildWindowIsTheOwnersChange) {
  // Cancel is wired here, but the click of cmdOK is left to the owner, which decides what gets
  // stored.
  struct Child : ui::Form {
    explicit Child(ui::Driver& d) : Form(d, "frmChild") {
      cmdOK.SetCaption("OK");
      cmdCancel.SetCaption("Cancel");
      cmdCancel.SetCancel(true);
      cmdCancel.Click = [this] { ui::Unload(*this); };
    }
    ui::TextBox Text1{this, "Text1"};
    ui::CommandButton cmdOK{this, "cmdOK"};
    ui::CommandButton cmdCancel{this, "cmdCancel"};
  };
  struct Owner : ui::Form {
    explicit Owner(ui::Driver& d) : Form(d, "frmOwner") {
      Text1.SetText("30");
      List1.AddItem("MECHANIC");
      List1.SetText("MECHANIC");
      Lines.AddItem("PUMP");
      Lines.AddItem("FAN");
      cmdExit.SetCaption("E&xit");
      cmdExit.Click = [this] { ui::Unload(*this); };
      // The child is a local of this handler. That works because the modal show returns before the
      // handler ends, so the reference caught by its OK button is valid whenever that button is
      // clicked.
      cmdOpen.Click = [this] {
        Child child(GetDriver());
        child.cmdOK.Click = [this, &child] {
          Text1.SetText(child.Text1.Text());  // the child stores into its owner
          ui::Unload(child);
        };
        // The child starts with the owner's text. Pressing OK at once writes "30" over "30", which
        // leaves the owner unchanged.
        child.Text1.SetText(Text1.Text());
        child.Show(ui::vbModal);
        if (answer) Text1.SetText(answer);  // a picker's answer, after it closed
      };
    }
    ui::TextBox Text1{this, "Text1"};
    ui::ComboBox List1{this, "List1"};
    ui::ListBox Lines{this, "Lines"};
    ui::CommandButton cmdOpen{this, "cmdOpen"};
    ui::CommandButton cmdExit{this, "cmdExit"};
    const char* answer = nullptr;
  };
  struct Case {
    const char* what;
    // Plays the user inside the child and must end by closing it, so that the owner's handler can
    // go on.
    std::function<void(Owner&, Child&)> inChild;
    const char* answer;
    const char* kept;  // Text1 of the owner after Esc; nullptr: Esc closed it
  } cases[] = {
      {"changed and stored",
       [](Owner&, Child& c) {
         // The child opens with "30" in the box; it is emptied first so that the typed digits give
         // exactly "45".
         c.Text1.SetText("");
         ui::testing::Type(c.Text1, "45");
         Click(c.cmdOK);
       },
       nullptr, "45"},
      {"stored unchanged", [](Owner&, Child& c) { Click(c.cmdOK); }, nullptr, nullptr},
      {"changed, then cancelled",
       [](Owner&, Child& c) {
         // This edit stays in the child. Cancel unloads it without storing, so the owner still
         // leaves on Esc.
         ui::testing::Type(c.Text1, "5");
         Click(c.cmdCancel);
       },
       nullptr, nullptr},
      {"a date picked", [](Owner&, Child& c) { ui::Unload(c); }, "03/07/2025", "03/07/2025"},
      {"the owner's list refilled and set back",
       [](Owner& owner, Child& c) {
         // The list is emptied on the way but ends as it began, and the outcome is what counts.
         owner.List1.Clear();
         owner.List1.AddItem("MECHANIC");
         owner.List1.SetText("MECHANIC");
         ui::Unload(c);
       },
       nullptr, nullptr},
      {"the owner's list box refilled as it was",
       [](Owner& owner, Child& c) {
         owner.Lines.Clear();
         owner.Lines.AddItem("PUMP");
         owner.Lines.AddItem("FAN");
         ui::Unload(c);
       },
       nullptr, nullptr},
      {"a line added to the owner's list box",
       [](Owner& owner, Child& c) {
         // The text box still holds "30"; the extra line in the list box is what keeps the window
         // open.
         owner.Lines.AddItem("VALVE");
         ui::Unload(c);
       },
       nullptr, "30"},
      {"a line of the owner's list box rewritten",
       [](Owner& owner, Child& c) {
         owner.Lines.SetList(0, "PUMPS");
         ui::Unload(c);
       },
       nullptr, "30"},
      {"lines handed to the owner",
       [](Owner&, Child& c) {
         // No control of the owner differs here, so the child reports the change itself.
         c.HandChangeToOpener();
         ui::Unload(c);
       },
       nullptr, "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::TestDriver driver;
    Owner owner(driver);
    owner.answer = c.answer;
    owner.Show();
    driver.OnModalOnce("frmChild", [&](ui::Form& f) { c.inChild(owner, static_cast<Child&>(f)); });
    Click(owner.cmdOpen);
    PressKey(owner, ui::vbKeyEscape);
    EXPECT_EQ(owner.IsUnloaded(), c.kept == nullptr);
    // A null pointer means that Esc closed the owner, and there is no text to compare.
    if (c.kept) {
      EXPECT_EQ(owner.Text1.Text(), c.kept);
    }
  }

  // Shown by the program while no handler of the owner runs.
  ui::TestDriver driver;
  Owner owner(driver);
  owner.Show();
  // The child is shown by the test below and not by a click on the owner, so the new text counts
  // as the program's own.
  driver.OnModalOnce("frmChild", [&](ui::Form& f) {
    owner.Text1.SetText("program");
    ui::Unload(f);
  });
  // The temporary lives to the end of the statement, which spans the whole modal show.
  Child(driver).Show(ui::vbModal);
  PressKey(owner, ui::vbKeyEscape);
  EXPECT_TRUE(owner.IsUnloaded());
}

TEST_F(UiForm, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
  slot->Show();
  std::vector<std::string> seen;
  // The key code comes by reference, and setting it to 0 swallows the key: Ctrl+F then never
  // reaches the text box.
  slot->KeyDown = [&](int& code, int shift) {
    seen.push_back("form " + std::to_string(code));
    if (code == ui::vbKeyF && (shift & ui::vbCtrlMask)) code = 0;
  };
  slot->KeyPress = [&](int& ch) {
    // 32 is the distance between the two cases in ASCII: 'b' is 98 and becomes 66, 'B'.
    if (ch >= 'a' && ch <= 'z') ch -= 32;  // the form upper-cases what is typed
  };
  slot->Text1.KeyDown = [&](int& code, int) { seen.push_back("text " + std::to_string(code)); };

  slot->Text1.SetText("");
  ui::testing::Type(slot->Text1, "a");
  EXPECT_EQ(seen, (std::vector<std::string>{"text 65"}));  // no preview yet
  EXPECT_EQ(slot->Text1.Text(), "a");

  slot->SetKeyPreview(true);
  seen.clear();
  slot->Text1.SetText("");
  ui::testing::Type(slot->Text1, "b");
  PressKey(slot->Text1, ui::vbKeyF, ui::vbCtrlMask);
  // The plain key is seen by the form and then by the box. Ctrl+F appears for the form alone,
  // since its handler set the code to 0.
  EXPECT_EQ(seen, (std::vector<std::string>{"form 66", "text 66", "form 70"}));
  EXPECT_EQ(slot->Text1.Text(), "B");
}

TEST_F(UiForm, ScaleSizeFollowsTheFrameAndResizeFiresOnChange) {
  int resizes = 0;
  slot->Resize = [&] { ++resizes; };
  slot->Move(0, 0, 6000, 4000);
  slot->Show();
  EXPECT_EQ(resizes, 2);  // the move while loaded, the first show
  // The frame takes 8 * 15 = 120 of the width and 27 * 15 = 405 of the height, leaving 5880 by
  // 3595.
  EXPECT_EQ(slot->ScaleWidth(), 6000 - 8 * 15);
  EXPECT_EQ(slot->ScaleHeight(), 4000 - 27 * 15);
  slot->SetBorderStyle(ui::vbBSNone);
  EXPECT_EQ(slot->ScaleWidth(), 6000);
  // The width is already 6000, so no Resize fires; removing the border above fired none either.
  slot->SetWidth(6000);
  EXPECT_EQ(resizes, 2);
  slot->SetWindowState(ui::vbMaximized);
  EXPECT_EQ(resizes, 3);
  EXPECT_EQ(slot->Width(), driver.ScreenWidth());
  EXPECT_THROW(slot->SetWidth(5000), vb::Error);  // error 384 while maximised
  // Returns to the width held before maximising. The count rises by one for this step, so the
  // rejected SetWidth fired nothing.
  slot->SetWindowState(ui::vbNormal);
  EXPECT_EQ(slot->Width(), 6000);
  EXPECT_EQ(resizes, 4);
}

TEST_F(UiForm, ControlsAreFoundByNameIgnoringCase) {
  // The name is matched whatever its case, and an unknown name gives a null pointer instead of an
  // error.
  EXPECT_EQ(slot->FindControl("text1"), &slot->Text1);
  EXPECT_EQ(slot->FindControl("CMDOK"), &slot->cmdOK);
  EXPECT_EQ(slot->FindControl("Text9"), nullptr);
  EXPECT_EQ(slot->Controls().size(), 3u);
}

// A window laid out on a background picture, as most of the program's are:
// the picture comes first in tab order, a chart and the controls on it after.
class PanelForm : public ui::Form {
 public:
  explicit PanelForm(ui::Driver& d) : Form(d, "frmPanel") {
    // The list type is spelled out because the three pointers have different types, from which a
    // bare braced list could not be deduced.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Chart1, &Text1, &cmdOK})
      c->SetContainer(&Picture1);
  }
  ui::PictureBox Picture1{this, "Picture1"};
  ui::Chart Chart1{this, "Chart1"};
  ui::TextBox Text1{this, "Text1"};
  ui::CommandButton cmdOK{this, "cmdOK"};
};

TEST(UiFormFocus, AWindowOpensOnItsFirstControlThatTakesKeys) {
  // The setup runs before the form is shown, since showing it is what chooses the focus.
  struct Case {
    const char* what;
    std::function<void(PanelForm&)> setup;
    std::string focused;
  };
  const Case cases[] = {
      {"the background and the chart are passed over", [](PanelForm&) {}, "Text1"},
      {"so is a picture that acts on a click", [](PanelForm& f) { f.Picture1.Click = [] {}; },
       "Text1"},
      {"a picture that listens for keys takes them",
       [](PanelForm& f) { f.Picture1.KeyPress = [](int&) {}; }, "Picture1"},
      {"tab order among those that take keys",
       [](PanelForm& f) {
         // Puts the button ahead of the text box; both take keys, so the lower index wins.
         f.Text1.SetTabIndex(2);
         f.cmdOK.SetTabIndex(1);
       },
       "cmdOK"},
      {"a box out of the tab order", [](PanelForm& f) { f.Text1.SetTabStop(false); }, "cmdOK"},
      {"a greyed box", [](PanelForm& f) { f.Text1.SetEnabled(false); }, "cmdOK"},
      {"a locked box", [](PanelForm& f) { f.Text1.SetLocked(true); }, "cmdOK"},
      {"a locked box with a lookup key",
       [](PanelForm& f) {
         // A locked box is normally passed over, but a KeyDown handler gives keys a use there, so
         // it counts again.
         f.Text1.SetLocked(true);
         f.Text1.KeyDown = [](int&, int) {};
       },
       "Text1"},
      {"nothing takes keys: the first that takes the focus",
       [](PanelForm& f) {
         // With both hidden, only the picture and the chart remain, and the picture comes first.
         f.Text1.SetVisible(false);
         f.cmdOK.SetVisible(false);
       },
       "Picture1"},
      {"the window's own Activate code wins",
       [](PanelForm& f) { f.Activate = [&f] { f.Chart1.SetFocus(); }; }, "Chart1"},
  };
  for (const Case& c : cases) {
    ui::TestDriver driver;
    PanelForm f(driver);
    c.setup(f);
    f.Show();
    // Guards the dereference below. It ends the whole test, not just this case, so the message
    // names the case.
    ASSERT_NE(f.ActiveControl(), nullptr) << c.what;
    EXPECT_EQ(f.ActiveControl()->Name(), c.focused) << c.what;
  }
}

}  // namespace
