// The routine window itself: its first texts, its opening on large fonts,
// the look-only mode, the statistics of each activation, the switches'
// colours, its keys and its item link.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/itemlinks.h"
#include "core/shared.h"
#include "routines/frmAddRoutine.h"
#include "routines/hooks.h"
#include "routines/routine_site.h"
#include "ui/constants.h"

namespace {

using test::RoutineSite;

// Nothing here calls Show, so these are the texts from before the first activation. "?%" in lblOT
// is one that activation replaces with the percentage or "NH".
TEST(RoutineWindow, AFreshWindowHoldsItsFirstTexts) {
  RoutineSite f;
  frmAddRoutine& w = f.Window();
  EXPECT_EQ(w.Caption(), "Maintenance Routine");
  EXPECT_EQ(w.Text1.Text(), "000000");
  for (const ui::TextBox* t : {&w.Text3, &w.Text4, &w.Text5}) EXPECT_EQ(t->Text(), "N/A");
  EXPECT_EQ(w.Text6.Text(), "0");
  for (const ui::Label* l : {&w.Label51, &w.lblBypCount, &w.lblResp, &w.lblORActive})
    EXPECT_EQ(l->Caption(), "0") << l->Name();
  EXPECT_EQ(w.lblOT.Caption(), "?%");
  for (const ui::Label* l :
       {&w.Label5, &w.Label13, &w.Label17, &w.Label22, &w.Label24, &w.Label27, &w.Label29})
    EXPECT_EQ(l->Caption(), "N/A") << l->Name();
  for (const ui::Label* l : {&w.lblCat1, &w.lblCat4, &w.lblTaxLabor, &w.lblClass, &w.lblConTax})
    EXPECT_EQ(l->Caption(), "") << l->Name();
  EXPECT_EQ(w.Check1.Caption(), "Generate W.O. Automatically");
  EXPECT_EQ(w.Label21.Caption(), "CASCADING FREQUENCY - ASSOCIATED ITEM");
  EXPECT_EQ(w.Command10.Caption(), "Associated Items && Responsibilities");
  EXPECT_FALSE(w.List1.Visible());
  // The combo lists open 400 pixels wide, the item list 330 pixels tall
  // with its box.
  EXPECT_EQ(w.Combo2.DropWidth(), 400);
  // Control heights are in twips, and at 15 twips to the pixel Height() / 15 is the box in pixels.
  // What is left of the 330 is the list below it; Combo3 follows the same rule with 300.
  EXPECT_EQ(w.Combo2.DropHeight(), 330 - w.Combo2.Height() / 15);
  EXPECT_EQ(w.Combo3.DropHeight(), 300 - w.Combo3.Height() / 15);
}

TEST(RoutineWindow, LargeFontsMoveTheLogoAndPlainTheInformation) {
  RoutineSite f;
  // 1440 twips to the inch over 12 is 120 dpi, against 96 dpi at 15. The scale is set before the
  // window is first asked for, so that its opening already sees it.
  f.driver.SetTwipsPerPixel(12, 12);
  frmAddRoutine& w = f.Window();
  EXPECT_EQ(w.Picture3.Top(), 360);
  // The logo sits against the right edge with a 200 twip margin, so its place follows from both
  // widths.
  EXPECT_EQ(w.Picture3.Left(), w.Width() - w.Picture3.Width() - 200);
  EXPECT_TRUE(w.Picture4.GetPicture().IsNothing());
  // The panel keeps the colour of its neighbours.
  EXPECT_EQ(w.Picture4.BackColor(), w.Picture7.BackColor());
}

TEST(RoutineWindow, LookOnlyLocksTheListsAndTheOptions) {
  // Each mode gets a site of its own, and the mode is stored before Filled() so that the window is
  // set up under it.
  for (const char* mode : {"VIEW", "EDIT"}) {
    SCOPED_TRACE(mode);
    RoutineSite f;
    f.p().Get<core::WindowModes>().RoutViewMode = mode;
    frmAddRoutine& w = f.Filled();
    w.Show();
    const bool locked = std::string(mode) == "VIEW";
    for (const ui::ComboBox* c : {&w.Combo1, &w.Combo2, &w.Combo3, &w.Combo5})
      EXPECT_EQ(c->Locked(), locked) << c->Name();
    // Combo4 is the exception among the lists: it stays unlocked in both modes.
    EXPECT_FALSE(w.Combo4.Locked());
    EXPECT_EQ(w.Picture7.Enabled(), !locked);
    // The cast gives both branches the common type ui::Control&. Focus lands on Command2 when
    // looking only and on Combo2 when editing.
    EXPECT_TRUE((locked ? w.Command2 : static_cast<ui::Control&>(w.Combo2)).HasFocus());
  }
}

// Each activation shows the on-time percentage and the maturity badge.
TEST(RoutineWindow, TheMaturityFollowsTimesGeneratedAndOnTime) {
  struct Case {
    const char* timesGen;
    const char* onTime;  // what the analyzer answers
    const char* mode;
    const char* shown;
    int level;
  };
  // The level depends on both values: 16 times at 96% gives 4, 12 at 70% gives 3, but 4 at 100%
  // only 1. An empty answer shows "NH" and gives 2 at 25 times. Mode NEW gives 1 even for 25 at
  // 100%, and so does a count that is not a number.
  const Case cases[] = {{"12", "70%", "EDIT", "70%", 3},  {"16", "96%", "EDIT", "96%", 4},
                        {"4", "100%", "EDIT", "100%", 1}, {"25", "", "EDIT", "NH", 2},
                        {"25", "100%", "NEW", "100%", 1}, {"N/A", "99%", "EDIT", "99%", 1}};
  RoutineSite f;
  routines::RoutineHooks& hooks = f.p().Get<routines::RoutineHooks>();
  hooks.maturityBadge = [](int level) { return ui::Picture::Blank(level, 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.timesGen << " at " << c.onTime << " " << c.mode);
    std::string askedFor;
    // The hook is set anew for each case, before Show, because activation is what calls it. It
    // notes the number it was asked about and answers with the case's text.
    hooks.onTimeText = [&](const std::string& routNum) {
      askedFor = routNum;
      return std::string(c.onTime);
    };
    frmAddRoutine& w = f.Window();
    // The spaces around the number must be gone by the time the hook receives it.
    w.Text1.SetText(" 000042 ");
    w.Label17.SetCaption(c.timesGen);
    w.SetModes(c.mode, "EDIT");
    w.Show();
    EXPECT_EQ(askedFor, "000042");
    EXPECT_EQ(w.lblOT.Caption(), c.shown);
    EXPECT_EQ(w.Picture6.GetPicture().WidthPixels(), c.level);
    // Unloading here gives the next case a fresh Show to activate the window.
    ui::Unload(w);
  }
}

TEST(RoutineWindow, TheSwitchesPaintTheirColours) {
  RoutineSite f;
  frmAddRoutine& w = f.Window();
  const ui::Color grey = ui::RGB(64, 64, 64), red = ui::RGB(255, 0, 0);
  // Joins the three colours into one text, so that a single comparison covers both shapes and the
  // number field.
  auto state = [&] {
    return std::to_string(w.Shape2.FillColor()) + "," + std::to_string(w.Shape3.FillColor()) + "," +
           std::to_string(w.Text1.BackColor());
  };
  const std::string greyState =
      std::to_string(grey) + "," + std::to_string(grey) + "," + std::to_string(grey);
  const std::string redState =
      std::to_string(red) + "," + std::to_string(red) + "," + std::to_string(red);
  // Grey needs Check1 ticked and Check2 clear. Ticking Check2 turns all three red again although
  // Check1 stays ticked, and clearing it brings the grey back.
  EXPECT_EQ(state(), redState);
  w.Check1.SetValue(ui::vbChecked);
  EXPECT_EQ(state(), greyState);
  w.Check2.SetValue(ui::vbChecked);
  EXPECT_EQ(state(), redState);
  w.Check2.SetValue(ui::vbUnchecked);
  EXPECT_EQ(state(), greyState);

  w.Check6.SetValue(ui::vbChecked);
  for (const ui::Label* l :
       {&w.Label18, &w.Label16, &w.Label21, &w.Label14, &w.Label25, &w.Label19})
    EXPECT_EQ(l->BackColor(), ui::RGB(0, 0, 150)) << l->Name();
  w.Check6.SetValue(ui::vbUnchecked);
  EXPECT_EQ(w.Label25.BackColor(), ui::RGB(0, 128, 128));
}

TEST(RoutineWindow, TheKeysOfTheFields) {
  RoutineSite f;
  frmAddRoutine& w = f.Filled();
  w.Show();
  // F2 runs the command beside the field.
  std::string ran;
  // Replaces the buttons' own handlers with ones that only note the name. The pointer b is
  // captured by value because it changes with each turn of the loop.
  for (ui::CommandButton* b : {&w.Command5, &w.Command6, &w.Command11, &w.Command1, &w.Command29})
    b->Click = [&ran, b] { ran += b->Name() + " "; };
  // The fields stand in the order of the buttons above, so the joined names prove each pairing,
  // such as Combo2 with Command5 and Text2 with Command29.
  for (ui::Control* field :
       {static_cast<ui::Control*>(&w.Combo2), static_cast<ui::Control*>(&w.Combo3),
        static_cast<ui::Control*>(&w.Combo4), static_cast<ui::Control*>(&w.Combo5),
        static_cast<ui::Control*>(&w.Text2)}) {
    int key = ui::vbKeyF2;
    field->KeyDown(key, 0);
  }
  EXPECT_EQ(ran, "Command5 Command6 Command11 Command1 Command29 ");

  // The readings take digits, backspace and tab only.
  for (int key : {int{'7'}, 8, 9, int{'a'}, int{'-'}, int{'.'}, 13}) {
    // KeyPress refuses a key by setting its argument to 0, so a copy is passed and the original
    // stays for the comparison. Of the control keys, 8 and 9 pass and 13 does not.
    int k = key;
    w.Text4.KeyPress(k);
    EXPECT_EQ(k != 0, (key >= '0' && key <= '9') || key < 10) << key;
  }
  // The last occurrence is kept as a number; focus selects it.
  w.txtOC.SetText("03x");
  // SetText alone triggers the clean-up: the leading zero and the trailing letter go, and an empty
  // text becomes "0".
  EXPECT_EQ(w.txtOC.Text(), "3");
  w.txtOC.SetText("");
  EXPECT_EQ(w.txtOC.Text(), "0");
  w.Text3.SetText(" 12 ");
  w.Text3.GotFocus();
  EXPECT_EQ(w.Text3.SelStart(), 0);
  // Two characters, not four: the surrounding spaces are no longer counted when the text is
  // selected.
  EXPECT_EQ(w.Text3.SelLength(), 2);
}

// While the window shows, its item answers the item links; a contact not
// while the addendum window shows over it.
TEST(RoutineWindow, TheItemAnswersTheItemLinks) {
  RoutineSite f;
  Add(f.site, test::Equip{.e_ID = "PUMP-1", .e_Desc = "Feed pump", .e_DateRetired = ""});
  core::ItemLinkHooks& links = f.p().Get<core::ItemLinkHooks>();
  frmAddRoutine& w = f.Filled();
  w.Combo1.SetText("EQUIPMENT");
  w.Combo2.SetText("PUMP-1 : FEED PUMP");
  // Even with an item chosen, the link has no answer until the window is shown.
  EXPECT_EQ(links.addRoutine(core::ItemKind::Equipment), std::nullopt);
  w.Show();
  EXPECT_EQ(links.addRoutine(core::ItemKind::Equipment), "PUMP-1 : FEED PUMP");
  bool xtraShown = true;
  // The hook reads xtraShown by reference, so changing the variable below changes its answer
  // without setting the hook again.
  f.p().Get<routines::RoutineHooks>().routineXtraVisible = [&] { return xtraShown; };
  EXPECT_EQ(links.addRoutine(core::ItemKind::Contact), std::nullopt);
  EXPECT_EQ(links.addRoutine(core::ItemKind::Inventory), "PUMP-1 : FEED PUMP");
  xtraShown = false;
  EXPECT_EQ(links.addRoutine(core::ItemKind::Contact), "PUMP-1 : FEED PUMP");
}

}  // namespace
