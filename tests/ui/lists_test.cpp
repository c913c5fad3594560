// Combo boxes and list boxes: entries, sorting, selection and the Click
// each fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_of.h"
#include "ui/form.h"
#include "ui/headless_gtest.h"
#include "ui/lists.h"
#include "ui/testing.h"
#include "vb/error.h"

namespace {

// Drives combo boxes and list boxes on a form through a test driver, and compares their entries,
// indexes, error numbers and events with what is expected. The fixture gives every test a fresh
// form, with three entries in Combo1 while Combo2 and List1 start empty. Handlers set on Click,
// Change and ItemCheck count or log their calls, so a test can tell a change that fires from one
// that stays silent. Setters stand for changes from code; Pick and Type stand for the user, and
// are called once the form has been shown.
class ListsForm : public ui::Form {
 public:
  explicit ListsForm(ui::Driver& d) : Form(d, "frmLists") {
    // The controls declared below are constructed before this body runs, so they can be used here.
    Combo1.SetStyle(2);
    for (const char* s : {"High", "Low", "Medium"}) Combo1.AddItem(s);
  }
  ui::ComboBox Combo1{this, "Combo1"};  // a drop-down list
  ui::ComboBox Combo2{this, "Combo2"};  // a drop-down combo
  ui::ListBox List1{this, "List1"};
};

class UiLists : public ::testing::Test {
 protected:
  ui::TestDriver driver;
  // Declared after the driver because it keeps to a reference: the driver is built first and
  // destroyed last.
  ListsForm form{driver};
  int clicks = 0;
};

TEST_F(UiLists, SortedListsInsertIgnoringCase) {
  form.List1.SetSorted(true);
  for (const char* s : {"delta", "Alpha", "charlie", "Bravo", "alpha"}) form.List1.AddItem(s);
  std::vector<std::string> items;
  for (int i = 0; i < form.List1.ListCount(); ++i) items.push_back(form.List1.List(i));
  // Entries equal but for case keep the order of adding: the second "alpha" lands after "Alpha",
  // at index 1, which NewIndex then reports.
  EXPECT_EQ(items, (std::vector<std::string>{"Alpha", "alpha", "Bravo", "charlie", "delta"}));
  EXPECT_EQ(form.List1.NewIndex(), 1);
  form.List1.SetItemData(form.List1.NewIndex(), 42);
  EXPECT_EQ(form.List1.ItemData(1), 42);
  // Five entries make 0 to 4 valid. Reading the text of a missing entry gives an empty string,
  // while the calls below raise errors.
  EXPECT_EQ(form.List1.List(99), "");
  EXPECT_EQ(ErrorOf([&] { form.List1.ItemData(5); }), 381);
  EXPECT_EQ(ErrorOf([&] { form.List1.RemoveItem(5); }), 5);
  EXPECT_EQ(ErrorOf([&] { form.List1.AddItem("x", 7); }), 5);
  EXPECT_EQ(ErrorOf([&] { form.List1.SetListIndex(5); }), 380);
}

TEST_F(UiLists, ComboListIndexAndText) {
  form.Combo1.Click = [&] { ++clicks; };
  form.Combo1.SetListIndex(1);
  form.Combo1.SetListIndex(1);  // a combo box clicks again
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(form.Combo1.Text(), "Low");
  form.Combo1.SetText("medium");  // the entry of that text, ignoring case
  EXPECT_EQ(form.Combo1.ListIndex(), 2);
  EXPECT_EQ(form.Combo1.Text(), "Medium");
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(ErrorOf([&] { form.Combo1.SetText("Urgent"); }), 383);
  // Clearing the selection empties the text but fires no Click, so the count stays at 3.
  form.Combo1.SetListIndex(-1);
  EXPECT_EQ(form.Combo1.Text(), "");
  EXPECT_EQ(clicks, 3);

  // The selection follows inserted and removed entries.
  form.Combo1.SetListIndex(1);
  // Inserting at 0 pushes the selected "Low" from 1 to 2; removing that entry brings it back to 1.
  form.Combo1.AddItem("Critical", 0);
  EXPECT_EQ(form.Combo1.ListIndex(), 2);
  form.Combo1.RemoveItem(0);
  EXPECT_EQ(form.Combo1.ListIndex(), 1);
  form.Combo1.RemoveItem(1);
  EXPECT_EQ(form.Combo1.ListIndex(), -1);
  EXPECT_EQ(form.Combo1.Text(), "");
}

TEST_F(UiLists, DropDownComboKeepsTypedText) {
  int changes = 0;
  form.Combo2.Change = [&] { ++changes; };
  form.Combo2.Click = [&] { ++clicks; };
  form.Combo2.AddItem("North");
  form.Combo2.AddItem("South");
  form.Combo2.SetText("south");
  EXPECT_EQ(form.Combo2.ListIndex(), 1);
  // The match ignores case but the text stays as typed, unlike Combo1, which takes the entry's
  // spelling.
  EXPECT_EQ(form.Combo2.Text(), "south");
  form.Combo2.SetText("West");
  EXPECT_EQ(form.Combo2.ListIndex(), -1);
  // Each SetText fired one Change, and neither fired Click, though "south" did select an entry.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(clicks, 0);

  form.Show();
  ui::testing::Pick(form.Combo2, "North");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form.Combo2.Text(), "North");
  ui::testing::Type(form.Combo2, "x");  // the picked text is selected: typing replaces it
  EXPECT_EQ(form.Combo2.Text(), "x");
  EXPECT_EQ(form.Combo2.ListIndex(), -1);
  form.Combo2.Clear();
  EXPECT_EQ(form.Combo2.Text(), "");
  EXPECT_EQ(form.Combo2.NewIndex(), -1);
}

TEST_F(UiLists, ListBoxClicksOnlyOnAChange) {
  form.List1.Click = [&] { ++clicks; };
  for (const char* s : {"a", "b", "c"}) form.List1.AddItem(s);
  form.List1.SetListIndex(2);
  form.List1.SetListIndex(2);
  form.List1.SetSelected(0, true);
  EXPECT_EQ(form.List1.ListIndex(), 0);
  EXPECT_FALSE(form.List1.Selected(2));
  // Selecting entry 0 deselected entry 2, as this is a single selection.
  EXPECT_EQ(form.List1.SelCount(), 1);
  EXPECT_EQ(form.List1.Text(), "a");
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiLists, MultipleSelectionAndCheckBoxLists) {
  for (const char* s : {"a", "b", "c"}) form.List1.AddItem(s);
  form.List1.SetMultiSelect(1);
  form.Show();
  ui::testing::Pick(form.List1, 0);
  ui::testing::Pick(form.List1, 2);
  ui::testing::Pick(form.List1, 0);  // a simple multiple selection toggles
  EXPECT_FALSE(form.List1.Selected(0));
  EXPECT_TRUE(form.List1.Selected(2));
  EXPECT_EQ(form.List1.SelCount(), 1);
  // The index stays on the entry last picked, even though that pick deselected it.
  EXPECT_EQ(form.List1.ListIndex(), 0);

  form.List1.SetMultiSelect(0);
  form.List1.Clear();
  for (const char* s : {"a", "b"}) form.List1.AddItem(s);
  form.List1.SetStyle(1);
  std::vector<std::string> events;
  form.List1.ItemCheck = [&](int item) { events.push_back("check " + std::to_string(item)); };
  form.List1.Click = [&] { events.push_back("click"); };
  form.List1.SetSelected(1, true);
  form.List1.SetSelected(1, true);
  ui::testing::Pick(form.List1, 0);
  // Ticking from code fires ItemCheck alone, and not again when already ticked; a user's pick adds
  // a Click after it.
  EXPECT_EQ(events, (std::vector<std::string>{"check 1", "check 0", "click"}));
  EXPECT_EQ(form.List1.SelCount(), 2);
}

}  // namespace
