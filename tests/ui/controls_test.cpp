// Controls: events fired by code and by the user, containers, control
// arrays, text editing and focus.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_of.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/testing.h"
#include "vb/error.h"

namespace {

using ui::testing::Click;
using ui::testing::Type;

// Drives the controls of one form both by code, through setters, and as a user would, through
// Click and Type. Panel holds the controls and puts some of them into a frame and a picture box;
// the fixture builds it on a test driver, shows it before each case and keeps a log for handlers
// to append to. The cases compare that log, or the controls' state, with what is expected. Members
// of a control array share one handler, which gets the member's index.
class Panel : public ui::Form {
 public:
  // The body runs after the members below are built, so the controls exist when they are placed.
  // Option4 gets no container and stays on the form itself.
  explicit Panel(ui::Driver& d) : Form(d, "frmPanel") {
    Frame1.Move(100, 200, 3000, 2000);
    Picture1.Move(3500, 200, 3000, 2000);
    for (auto* o : {&Option1, &Option2}) o->SetContainer(&Frame1);
    Option3.SetContainer(&Picture1);
    Text2.SetContainer(&Frame1);
    Text2.Move(50, 60);
    // Member 0 is the lowest of its array, so its caption, size and tag are what a member loaded
    // later starts with.
    Check1[0].SetCaption("First");
    Check1[0].Move(10, 20, 900, 300);
    Check1[0].SetTag("design");
  }
  ui::Frame Frame1{this, "Frame1"};
  ui::PictureBox Picture1{this, "Picture1"};
  ui::OptionButton Option1{this, "Option1"};
  ui::OptionButton Option2{this, "Option2"};
  ui::OptionButton Option3{this, "Option3"};
  ui::OptionButton Option4{this, "Option4"};
  ui::TextBox Text1{this, "Text1"};
  ui::TextBox Text2{this, "Text2"};
  ui::CheckBox Check{this, "Check"};
  ui::CommandButton Command1{this, "Command1"};
  ui::HScrollBar HScroll1{this, "HScroll1"};
  ui::ProgressBar Progress{this, "Progress"};
  ui::ControlArray<ui::CheckBox> Check1{this, "Check1", {0, 1}};
  ui::ControlArray<ui::TextBox> txtArr{this, "txtArr", 2};
};

class UiControls : public ::testing::Test {
 protected:
  void SetUp() override { form.Show(); }
  ui::TestDriver driver;
  // Declared after driver, because the form is built on it and members are destroyed in reverse
  // order, the form first.
  Panel form{driver};
  std::vector<std::string> log;
  void Count(ui::Event<>& e, const std::string& name) {
    e = [this, name] { log.push_back(name); };
  }
};

TEST_F(UiControls, ValuesSetByCodeFireTheirEventsOnlyOnChange) {
  Count(form.Check.Click, "check");
  Count(form.Text1.Change, "text");
  Count(form.HScroll1.Change, "scroll");
  Count(form.Command1.Click, "button");

  // The repeated vbChecked is no change and fires nothing; vbGrayed is a third state and counts as
  // a change, which makes two "check" entries.
  form.Check.SetValue(ui::vbChecked);
  form.Check.SetValue(ui::vbChecked);
  form.Check.SetValue(ui::vbGrayed);
  form.Text1.SetText("a");
  form.Text1.SetText("a");
  form.HScroll1.SetValue(5);
  form.HScroll1.SetValue(5);
  // Setting a command button to true acts as a press each time, so the repeat fires again.
  form.Command1.SetValue(true);
  form.Command1.SetValue(true);
  EXPECT_EQ(log,
            (std::vector<std::string>{"check", "check", "text", "scroll", "button", "button"}));
  EXPECT_EQ(ErrorOf([&] { form.Check.SetValue(3); }), 380);
}

TEST_F(UiControls, OptionButtonsFormOneGroupPerContainer) {
  Count(form.Option1.Click, "1");
  Count(form.Option2.Click, "2");
  Count(form.Option3.Click, "3");
  form.Option1.SetValue(true);
  form.Option3.SetValue(true);  // another container: Option1 stays on
  form.Option4.SetValue(true);  // on the form itself
  EXPECT_TRUE(form.Option1.Value());
  // Option1 and Option2 share Frame1, so choosing one turns the other off, and the one turned off
  // fires no Click. Option3 and Option4 are in groups of their own and stay on. Option4 has no
  // handler, so it leaves no entry.
  Click(form.Option2);
  EXPECT_FALSE(form.Option1.Value());
  EXPECT_TRUE(form.Option2.Value());
  EXPECT_TRUE(form.Option3.Value());
  EXPECT_TRUE(form.Option4.Value());
  Click(form.Option2);  // already on: no Click
  form.Option2.SetValue(false);
  EXPECT_EQ(log, (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(UiControls, ContainersDisableHideAndPlaceTheirChildren) {
  // A child's position is relative to its container: 100 + 50 = 150 across and 200 + 60 = 260
  // down.
  EXPECT_EQ(form.Text2.FormLeft(), 150);
  EXPECT_EQ(form.Text2.FormTop(), 260);
  form.Frame1.Move(1000, 1000);
  EXPECT_EQ(form.Text2.FormLeft(), 1050);
  EXPECT_EQ(form.Text2.Left(), 50);

  // The child's own Enabled stays true; EffectivelyEnabled also takes its containers into account.
  form.Frame1.SetEnabled(false);
  EXPECT_TRUE(form.Option1.Enabled());
  EXPECT_FALSE(form.Option1.EffectivelyEnabled());
  // The click must both report a failure with this text and throw. Without the throw EXPECT_THROW
  // would add a failure of its own, and the outer macro accepts exactly one.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(Click(form.Option1), ui::HeadlessFailure),
                          "frmPanel.Option1 is disabled");
  EXPECT_EQ(ErrorOf([&] { form.Text2.SetFocus(); }), 5);
  form.Frame1.SetEnabled(true);
  form.Frame1.SetVisible(false);
  EXPECT_FALSE(form.Option1.EffectivelyVisible());
}

TEST_F(UiControls, ControlArrayMembersShareHandlersAndLoadFromTheLowestMember) {
  std::vector<int> clicked;
  form.Check1.Click = [&](int index) { clicked.push_back(index); };
  // Adding 100 tells the text boxes from the check boxes in the shared list: member 1 logs 101.
  form.txtArr.Change = [&](int index) { clicked.push_back(100 + index); };

  // Index 5 leaves a gap after 0 and 1, so UBound is 5 while Count is 3. The new member starts
  // hidden, so it is shown before it is clicked, and it needs no handler of its own.
  ui::CheckBox& added = form.Check1.Load(5);
  EXPECT_EQ(added.Index(), 5);
  EXPECT_EQ(added.Caption(), "First");
  EXPECT_EQ(added.Tag(), "design");
  EXPECT_EQ(added.Width(), 900);
  EXPECT_FALSE(added.Visible());
  added.SetVisible(true);
  Click(added);
  form.Check1[1].SetValue(ui::vbChecked);
  form.txtArr[1].SetText("x");
  EXPECT_EQ(clicked, (std::vector<int>{5, 1, 101}));

  EXPECT_EQ(form.Check1.LBound(), 0);
  EXPECT_EQ(form.Check1.UBound(), 5);
  EXPECT_EQ(form.Check1.Count(), 3);
  EXPECT_EQ(form.FindControl("Check1", 5), &added);
  // The errors tell the cases apart: 360 for an index already loaded, 362 for unloading a member
  // made with the form, 340 for an index with no member.
  EXPECT_EQ(ErrorOf([&] { form.Check1.Load(5); }), 360);
  EXPECT_EQ(ErrorOf([&] { form.Check1.Unload(0); }), 362);
  EXPECT_EQ(ErrorOf([&] { form.Check1[3]; }), 340);
  // Unloading takes the member out of the array and out of the form's lookup; the reference added
  // must not be used from here on.
  form.Check1.Unload(5);
  EXPECT_FALSE(form.Check1.Exists(5));
  EXPECT_EQ(form.FindControl("Check1", 5), nullptr);
  int sum = 0;
  for (ui::CheckBox& c : form.Check1) sum += c.Index();
  EXPECT_EQ(sum, 1);
}

TEST_F(UiControls, TypingGoesThroughKeyPressAndMaxLength) {
  // Only digits and control keys up to 10 reach the box.
  form.Text1.KeyPress = [](int& k) {
    // Setting k to 0 drops the key. Codes 48 to 57 are the digits, and backspace, 8, lies below
    // the refused range, which the "\b\b9" further down needs.
    if (k > 57 || (k >= 11 && k <= 47)) k = 0;
  };
  int changes = 0;
  form.Text1.Change = [&] { ++changes; };
  form.Text1.SetMaxLength(3);
  // The handler drops the letters and the blank, and MaxLength stops the 4, so only three keys
  // change the text.
  Type(form.Text1, "1a2 b34");
  EXPECT_EQ(form.Text1.Text(), "123");
  EXPECT_EQ(changes, 3);
  Type(form.Text1, "\b\b9");
  EXPECT_EQ(form.Text1.Text(), "19");

  form.Text1.SetLocked(true);
  Type(form.Text1, "5");
  EXPECT_EQ(form.Text1.Text(), "19");
  // Code is not held to MaxLength.
  form.Text1.SetText("12345");
  EXPECT_EQ(form.Text1.Text(), "12345");
}

TEST_F(UiControls, SelectionOfATextBox) {
  // Positions count characters, not bytes: "é" takes two bytes in UTF-8, yet "world" starts at 6.
  form.Text1.SetText("héllo world");
  form.Text1.SetSelStart(6);
  // A length past the end is cut to what remains: 11 - 6 = 5.
  form.Text1.SetSelLength(50);
  EXPECT_EQ(form.Text1.SelLength(), 5);
  EXPECT_EQ(form.Text1.SelText(), "world");
  // The caret ends up behind the inserted text: 6 + 5 = 11.
  form.Text1.SetSelText("there");
  EXPECT_EQ(form.Text1.Text(), "héllo there");
  EXPECT_EQ(form.Text1.SelStart(), 11);
  form.Text1.SetSelStart(0);
  form.Text1.SetSelLength(2);
  EXPECT_EQ(form.Text1.SelText(), "hé");
  EXPECT_EQ(ErrorOf([&] { form.Text1.SetSelStart(-1); }), 380);
}

TEST_F(UiControls, ValidateCancelKeepsTheFocusAndStopsTheClick) {
  form.Text1.SetFocus();
  bool refuse = true;
  form.Text1.Validate = [&](bool& cancel) { cancel = refuse; };
  int clicks = 0;
  form.Command1.Click = [&] { ++clicks; };
  // The click would move the focus away from Text1, which runs Validate first; the cancel stops
  // both the move and the Click.
  Click(form.Command1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(form.Text1.HasFocus());
  // The handler would still refuse, but a button with CausesValidation off takes the focus without
  // asking it.
  form.Command1.SetCausesValidation(false);
  Click(form.Command1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(form.Command1.HasFocus());
}

TEST_F(UiControls, RangesAndTheirErrors) {
  form.HScroll1.SetMax(100);
  // A scroll bar cuts a value that is too large to its maximum, whereas the progress bar below
  // raises 380 for one.
  form.HScroll1.SetValue(250);
  EXPECT_EQ(form.HScroll1.Value(), 100);
  form.HScroll1.SetMax(40);  // pulls the value in
  EXPECT_EQ(form.HScroll1.Value(), 40);
  EXPECT_EQ(ErrorOf([&] { form.HScroll1.SetMax(40000); }), 380);

  form.Progress.SetValue(100);
  EXPECT_EQ(ErrorOf([&] { form.Progress.SetValue(101); }), 380);
  EXPECT_EQ(ErrorOf([&] { form.Progress.SetValue(-1); }), 380);
  EXPECT_EQ(ErrorOf([&] { form.Progress.SetMax(0); }), 380);
  // Lowering the maximum below the current value raises no error here but pulls the value from 100
  // down to 50.
  form.Progress.SetMax(50);
  EXPECT_EQ(form.Progress.Value(), 50);
}

TEST_F(UiControls, LabelAutoSizeFollowsItsCaption) {
  ui::Label label{&form, "Label1"};
  label.SetAutoSize(true);
  label.SetCaption("&Name:");  // "&" marks the access key and takes no room
  // Five characters at 8.25 * 10 each make 412.5; adding 0.5 before the cast rounds that to 413.
  EXPECT_EQ(label.Width(), static_cast<int>(5 * 8.25 * 10 + 0.5));
  EXPECT_EQ(label.Height(), static_cast<int>(8.25 * 24 + 0.5));
  label.SetCaption("Two\r\nlines");
  // CR LF counts as one line break, so two lines of 198 make 396.
  EXPECT_EQ(label.Height(), static_cast<int>(2 * 8.25 * 24 + 0.5));
}

}  // namespace
