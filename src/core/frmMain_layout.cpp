// The main window's frame: its load, the layout of every resize, the page
// buttons and scroll bar of the detail pane, the lock, the two switches,
// help, the picture zoom, the About box and closing.
#include <algorithm>
#include <cmath>

#include "core/failure.h"
#include "core/frmAbout.h"
#include "core/frmBigLogo.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/helpers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "host/shell.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace core {

// Ends the program through the driver's End, run under Guard; Command2_Click below is a caller.
void EndProgram(Program& p) {
  Guard(p, [&] { p.Driver().End(); });
}

}  // namespace core

namespace {

// A length computed with fractions, as a twip count (halves to even).
int Twips(double v) {
  // A bare cast would cut the fraction off. Under the default rounding mode, nearbyint gives 2 for
  // 2.5 and 4 for 3.5, so 3914.88 becomes 3915 rather than 3914.
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace

// Sets up what does not depend on the window's size; positions that do are left to Form_Resize.
void frmMain::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] { Combo1.SetDropHeight(650); });
  // The drop-down list is made as wide as the combo itself. Widths on the form are in twips, so
  // the value is converted to pixels first.
  core::Guard(p, [&] { core::SetDropWidth(Combo1, core::TwipsToPixels(p, Combo1.Width(), 0)); });
  core::Guard(p, [&] { Picture8.SetPicture(picFade.GetPicture()); });
  // There are 1440 twips to an inch, so 12 per pixel means a 120 dpi display. The test is for that
  // exact value; at other scalings the controls keep their design settings.
  if (p.Driver().TwipsPerPixelX() == 12) {
    const ui::Color light = ui::RGB(246, 246, 246);
    // The picture is emptied so that the flat back colour shows, and the three check boxes get the
    // same colour to blend in with it.
    core::Guard(p, [&] { Picture5.SetPicture(ui::Picture()); });
    core::Guard(p, [&] { Picture5.SetBackColor(light); });
    for (ui::CheckBox* c : {&Check2, &Check3, &Check4}) {
      core::Guard(p, [&] { c->SetBackColor(light); });
    }
    core::Guard(p, [&] { Picture18.SetHeight(190); });
    // The size set here lasts, but the position does not: Form_Resize centres Picture10 again from
    // its current width and height.
    core::Guard(p, [&] { Picture10.Move(1080, Picture10.Top(), 1780, 560); });
  }
}

// Shares the height below Picture7's top among three stacked panels, then hands the share of a
// switched-off panel to those that stay visible. Check3 governs Picture16 and Check4 governs
// Picture12, while Picture7 is shown in every case. It reads Picture6's height, so Form_Resize
// calls it only after that height is settled.
void frmMain::LayoutTextPanels() {
  core::Program& p = p_;
  ui::PictureBox* panels[] = {&Picture7, &Picture16, &Picture12};
  // Paired with panels by index, and the order is not numeric: Picture16 holds Text3 and Picture12
  // holds Text2. Changing one array means changing the other.
  ui::TextBox* boxes[] = {&Text1, &Text3, &Text2};
  // Makes a text box reach to 30 twips above its panel's bottom. It must run again after each
  // change of a panel's height.
  auto fit = [&](int i) {
    core::Guard(p, [&] { boxes[i]->SetHeight(panels[i]->Height() - boxes[i]->Top() - 30); });
  };
  for (ui::PictureBox* b : panels) core::Guard(p, [&] { b->SetVisible(false); });
  int c = 0;
  // Dividing by 3.02 instead of 3 leaves a small margin at the bottom. With a height of 7040 and a
  // top of 1000, c is 2000: the panels start at 1000, 3000 and 5000 and end at 7000.
  core::Guard(p, [&] { c = Twips((Picture6.Height() - Picture7.Top()) / 3.02); });
  core::Guard(p, [&] { Picture16.SetTop(Picture7.Top() + c); });
  core::Guard(p, [&] { Picture12.SetTop(Picture16.Top() + c); });
  for (int i = 0; i < 3; ++i) {
    core::Guard(p, [&] { panels[i]->SetHeight(c); });
    fit(i);
  }

  const bool audit = Check3.Value() == ui::vbChecked;
  const bool safety = Check4.Value() == ui::vbChecked;
  if (audit && safety) {
    for (ui::PictureBox* b : panels) core::Guard(p, [&] { b->SetVisible(true); });
  } else if (!audit && safety) {
    // Picture16 stays hidden and its share is split. With shares of 2000, Picture7 grows to 3000
    // and Picture12 moves up by 1000 and grows to 3000, so the lower edge stays where it was.
    const int half = Twips(Picture16.Height() / 2.0);
    core::Guard(p, [&] { Picture7.SetHeight(Picture7.Height() + half); });
    core::Guard(p, [&] { Picture12.SetTop(Picture12.Top() - half); });
    core::Guard(p, [&] { Picture12.SetHeight(Picture12.Height() + half); });
    fit(0);
    fit(2);
    core::Guard(p, [&] { Picture7.SetVisible(true); });
    core::Guard(p, [&] { Picture12.SetVisible(true); });
  } else if (audit && !safety) {
    // The mirror case: Picture12 is hidden, Picture16 moves down by half a share and both visible
    // panels grow by that half. The heights are read before they are changed.
    const int half = Twips(Picture12.Height() / 2.0);
    core::Guard(p, [&] { Picture7.SetHeight(Picture7.Height() + half); });
    core::Guard(p, [&] { Picture16.SetTop(Picture16.Top() + half); });
    core::Guard(p, [&] { Picture16.SetHeight(Picture16.Height() + half); });
    fit(0);
    fit(1);
    core::Guard(p, [&] { Picture7.SetVisible(true); });
    core::Guard(p, [&] { Picture16.SetVisible(true); });
  } else {
    // With both switches off, Picture7 takes all three shares, for example 2000 + 4000 = 6000.
    const int grow = Picture16.Height() + Picture12.Height();
    core::Guard(p, [&] { Picture7.SetHeight(Picture7.Height() + grow); });
    core::Guard(p, [&] { Text1.SetHeight(Text1.Height() + grow); });
    fit(0);
    core::Guard(p, [&] { Picture7.SetVisible(true); });
  }
  // The marks are set here from the same two flags as the panels, so they agree with the layout
  // whichever route led to it.
  const ui::Picture yes = core::ProgramPicture(p, core::kPicCheckYes);
  const ui::Picture no = core::ProgramPicture(p, core::kPicCheckNo);
  core::Guard(p, [&] { Picture30.SetPicture(audit ? yes : no); });
  core::Guard(p, [&] { Picture31.SetPicture(safety ? yes : no); });
}

// Lays out the whole window from its current size. Sizes flow from the window to Picture3, then to
// Picture17 and Picture4, then to Picture6 and its fields, and many steps read a position set just
// before, so their order matters. The switches Check3 and Check4 also call it directly, so it must
// work when the size has not changed.
void frmMain::Form_Resize() {
  core::Program& p = p_;
  auto step = [&](auto&& fn) { core::Guard(p, fn); };
  const int W = Width();
  const int H = Height();

  // 1. Hide the main panel while the layout changes.
  const bool contentVisible = Picture6.Visible();
  // Picture3 stays hidden until step 30, so an early return added in between would leave the main
  // panel invisible.
  step([&] { Picture3.SetVisible(false); });

  // 2. The bottom row.
  const int frame = (H - ScaleHeight()) - (W - ScaleWidth());
  // The height outside the client area less the width outside it leaves roughly the title bar.
  // With 500 and 120 the frame is 380, and a window 9000 high puts the row at 9000 - 380 - 640 =
  // 7980.
  step([&] { Command5.SetTop(H - frame - 640); });
  for (ui::CommandButton* b :
       {&Command2, &Command10, &Command24, &Command28, &Command16, &Command29, &Command23,
        &Command31, &Command12, &Command26, &Command4, &Command25, &Command9, &Command6, &Command7,
        &Command30, &Command1, &Command3, &Command43}) {
    step([&] { b->SetTop(Command5.Top()); });
  }

  // 3. Large fonts.
  if (p.Driver().TwipsPerPixelX() == 12) {
    step([&] { Label2.SetTop(15); });
    step([&] { Label18.SetTop(15); });
    step([&] { cmdPageOne.SetHeight(215); });
    step([&] { cmdPageTwo.SetHeight(215); });
    step([&] { Label9.SetFontSize(12); });
    step([&] { Label28.SetFontSize(12); });
    step([&] { Label8.SetTop(50); });
    step([&] { Command27.Move(5, 5); });
  }

  // 4. The right edge of the top strip.
  step([&] { Image1.SetLeft(W - 150 - Image1.Width()); });
  // Each control is placed from the one to its right, so Image1 comes first. Both combos end 150
  // twips to the left of it.
  step([&] { Combo1.SetLeft(Image1.Left() - 150 - Combo1.Width()); });
  step([&] { Combo2.SetLeft(Image1.Left() - 150 - Combo2.Width()); });
  step([&] { Label49.SetLeft(Combo2.Left() - 150 - Label49.Width()); });
  step([&] { Label1.SetLeft(Label49.Left()); });

  // 5. The main panel.
  step([&] { Picture3.SetWidth(W - 280); });
  // The panel ends 100 twips above the bottom row, which is why that row is placed first.
  step([&] { Picture3.SetHeight(Command5.Top() - Picture3.Top() - 100); });
  const int mainW = Picture3.Width();
  const int mainH = Picture3.Height();

  // 6. The right-hand buttons, right to left.
  step([&] { Command43.SetLeft(W - 780); });
  {
    ui::CommandButton* chain[] = {&Command43, &Command3,  &Command1, &Command30,
                                  &Command7,  &Command25, &Command6, &Command9,
                                  &Command4,  &Command26, &Command12};
    // Each button stands 660 twips left of the one before it. For a window 12000 wide, Command43
    // is at 11220, Command3 at 10560 and the last, Command12, at 4620. The bound 11 is the array's
    // length and must change with it.
    for (int i = 1; i < 11; ++i) step([&] { chain[i]->SetLeft(chain[i - 1]->Left() - 660); });
  }

  // 7.
  step([&] { Label51.SetTop(mainH - 360); });
  // Puts the check box below the window's bottom edge, out of view. It still holds the lock state,
  // which picLock_Click toggles.
  step([&] { Check1.SetTop(H + 1000); });
  step([&] { picLock.SetTop(Label51.Top() + 40); });
  step([&] { Shape1.SetWidth(W + 200); });

  // 8. The split between the queue and the detail pane.
  step([&] { Picture17.SetWidth(Twips(mainW * 0.27)); });
  // The detail pane starts 250 twips past the queue's width. For a main panel of 11720 the queue
  // is 3164 wide, the pane starts at 3414 and its width is 11720 - 3414 - 150 = 8156.
  step([&] { Picture4.SetLeft(Picture17.Width() + 250); });
  step([&] { Picture4.SetWidth(mainW - Picture4.Left() - 150); });
  step([&] { Picture6.SetWidth(Picture4.Width()); });
  step([&] { VScroll1.SetLeft(Picture6.Width() - 285); });
  // The 740 twips kept free below the pane make room for the work order's buttons, which step 14
  // places at 620 from the bottom.
  step([&] { Picture4.SetHeight(mainH - Picture4.Top() - 740); });

  // 9. The approval-count badge.
  step([&] { picAppCount.SetTop(Command31.Top() - 90); });
  step([&] { picAppCount.SetLeft(Command31.Left() + 400); });

  // 10. The quick-button panel and the queue's height.
  const bool collapsed = p.Get<core::QueueState>().FilterPanelCollapsed != 0;
  step([&] { Picture13.SetTop(Label51.Top() - Picture13.Height() - 80 + (collapsed ? 1000 : 0)); });
  // The queue's height follows from the top of Picture13. When the filter panel is collapsed, that
  // top lies 1000 twips lower and the queue grows by the same 1000.
  step([&] { Picture17.SetHeight(Picture13.Top() - Picture17.Top() - 80); });
  step([&] { MF1.SetHeight(Picture17.Height() - 50); });
  step([&] { Picture13.SetWidth(Picture17.Width()); });
  step([&] { Picture40.SetLeft(Picture13.Width() - 300); });

  // 11. A content shorter than its panel is stretched to it.
  if (Picture4.Height() > Picture6.Height()) {
    // The content now fits its pane, so it goes back to the top and the bar to 0. This comes
    // before LayoutTextPanels, which divides the new height of Picture6.
    step([&] { Picture6.SetTop(0); });
    step([&] { VScroll1.SetValue(0); });
    step([&] { Picture6.SetHeight(Picture4.Height()); });
  }

  // 12 and 13. The text panels after the switches.
  LayoutTextPanels();

  // 14. The work order's buttons.
  step([&] { Command18.SetTop(mainH - 620); });
  for (ui::CommandButton* b :
       {&Command19, &Command21, &Command11, &Command22, &cmdLogWork, &cmdSnapshot, &Command8,
        &Command20, &Command15, &Command14, &cmdMail, &Command13, &Command17}) {
    step([&] { b->SetTop(Command18.Top()); });
  }
  step([&] { Command18.SetLeft(Picture4.Left() + 5); });
  step([&] { Command19.SetLeft(Command18.Left() + 680); });
  step([&] { Command21.SetLeft(Command19.Left() + 690); });
  step([&] { Command11.SetLeft(Command21.Left() + 630); });
  step([&] { cmdLogWork.SetLeft(Command11.Left() + 640); });
  step([&] { cmdSnapshot.SetLeft(cmdLogWork.Left() + 640); });
  step([&] { Command17.SetLeft(Picture4.Left() + Picture4.Width() - Command17.Width()); });
  {
    // A second chain runs leftwards from the pane's right edge. Seven gaps of 640 put Command22
    // 4480 twips left of Command17.
    ui::CommandButton* chain[] = {&Command17, &Command13, &cmdMail,  &Command14,
                                  &Command15, &Command20, &Command8, &Command22};
    for (int i = 1; i < 8; ++i) step([&] { chain[i]->SetLeft(chain[i - 1]->Left() - 640); });
  }

  // 15. The page buttons.
  step([&] { cmdPageOne.SetLeft(mainW - 650); });
  step([&] { cmdPageTwo.SetLeft(mainW - 400); });

  // 16. The grid.
  step([&] { MF1.SetWidth(Picture17.Width() - 60); });
  step([&] { MF1.SetColWidth(0, 780); });
  step([&] { MF1.SetColWidth(1, 200); });
  step([&] { MF1.SetColWidth(2, 510); });
  // The last column follows the grid's width, so the grid is sized first. A queue of 3164 gives a
  // grid of 3104 and a column of 1659.
  step([&] { MF1.SetColWidth(3, MF1.Width() - 1445); });

  // 17.
  step([&] { picLock.SetLeft(Picture17.Width() - picLock.Width() + 225); });
  step([&] { VScroll1.SetHeight(Picture4.Height() - 50); });
  // Step 11 made the content at least as high as the pane, so the range does not go below 200.
  // Content of 9000 in a pane of 6000 gives 3200, which lets the user scroll 200 twips past the
  // end.
  step([&] { VScroll1.SetMax(Twips(Picture6.Height() - Picture4.Height() + 200.0)); });
  step([&] {
    Picture9.Move((Picture4.Width() - Picture9.Width()) / 2,
                  (Picture4.Height() - Picture9.Height()) / 2);
  });

  // 18. The titles.
  step([&] { Label2.SetWidth(Picture17.Width()); });
  step([&] { Label18.SetLeft(Picture4.Left()); });
  step([&] { Label18.SetWidth(Picture4.Width()); });

  // 19.
  const bool timespans = p.Get<core::Settings>().TimespanOn;
  // The shift of 440 equals the distance to cmdFuture, so both buttons move by one place when
  // timespans are on.
  step([&] { cmdDashboard.SetLeft(timespans ? 2680 : 2240); });
  step([&] { cmdFuture.SetLeft(cmdDashboard.Left() + 440); });
  step([&] { Picture28.SetLeft(mainW - 1120); });
  step([&] { Label83.SetLeft(Picture28.Left() - 620); });

  // 20. The field area.
  const int contentW = Picture6.Width();
  step([&] { Picture11.SetWidth(contentW - Picture11.Left() - 370); });
  step([&] { Label22.SetWidth(Picture11.Width() - Label22.Left() - 180); });
  step([&] { Picture5.SetWidth(Picture11.Width()); });
  for (ui::PictureBox* b : {&Picture7, &Picture16, &Picture12}) {
    step([&] { b->SetWidth(contentW); });
  }
  for (ui::TextBox* t : {&Text1, &Text2, &Text3}) step([&] { t->SetWidth(Picture11.Width()); });

  // 21. The header dates.
  step([&] { Label28.SetLeft(contentW - Label28.Width() - 380); });
  // These positions are all measured leftwards from Label28, whose own width sets where it starts.
  // If it starts at 6776, Label66 is at 4776 and Label63 at 3296.
  step([&] { Label15.SetLeft(Label28.Left() - 765); });
  step([&] { Label66.SetLeft(Label28.Left() - 2000); });
  step([&] { Label63.SetLeft(Label66.Left() - 1480); });
  step([&] { Shape4.SetLeft(Label63.Left() - 80); });

  // 22. The two columns of fields.
  const int column2 = Twips(contentW * 0.48);
  step([&] { Label44.SetLeft(column2); });
  step([&] { Label42.SetLeft(column2); });
  step([&] { Label45.SetLeft(Label44.Left() + Label44.Width() + 70); });
  step([&] { Label43.SetLeft(Label45.Left()); });
  step([&] { Check2.SetLeft(Label6.Left()); });
  // Values in the left column stop 70 twips short of the second column, and those in the right
  // column stop 320 short of the content's edge. Each width is worked out from the label's own
  // left, so the lefts are set first.
  step([&] { Label23.SetWidth(column2 - 70 - Label23.Left()); });
  step([&] { Label41.SetWidth(column2 - 70 - Label41.Left()); });
  step([&] { Label45.SetWidth(contentW - 320 - Label45.Left()); });
  step([&] { Label43.SetWidth(contentW - 320 - Label43.Left()); });
  for (ui::Label* l : {&Label12, &Label13, &Label7, &Label21, &Label34, &Label40, &Label3, &Label60,
                       &Label61, &Label58}) {
    step([&] { l->SetLeft(column2 - 140); });
  }
  step([&] { Shape3.SetLeft(Label34.Left() - 105); });
  step([&] { Shape3.SetWidth(contentW); });
  step([&] { picMultiDetails.SetWidth(Shape3.Left() - 5); });
  step([&] { Label70.SetWidth(Shape3.Left() - 280); });

  // 23. The field values.
  step([&] { Picture14.Move(Label13.Left() + 500, Label26.Top() + 20); });
  // The values start after the width of Label13, so a wider caption pushes them right. Label17,
  // Label50 and Picture18 then line up with Label26.
  step([&] { Label26.SetLeft(Label13.Left() + Label13.Width() + 370); });
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label17, &Label50, &Picture18}) {
    step([&] { c->SetLeft(Label26.Left()); });
  }
  step([&] { Label48.SetLeft(Label40.Left() + Label40.Width() + 540); });
  for (ui::Label* l : {&Label52, &Label64, &Label65, &Label59, &Label36}) {
    step([&] { l->SetLeft(Label48.Left()); });
  }
  step([&] { Label20.SetLeft(Label58.Left() + 550); });
  step([&] { Label29.SetLeft(Label59.Left() + 1250); });
  // Label16 gets the room up to 70 twips before the second column's captions, and the labels below
  // copy its width.
  step([&] { Label16.SetWidth(Label12.Left() - 70 - Label16.Left()); });
  for (ui::Label* l : {&Label24, &Label35, &Label47, &Label37, &Label38, &Label39, &lblCost}) {
    step([&] { l->SetWidth(Label16.Width()); });
  }
  step([&] { Label26.SetWidth(contentW - 620 - Label26.Left()); });
  step([&] { Label17.SetWidth(Label26.Width()); });
  step([&] { Label50.SetWidth(Label26.Width()); });
  step([&] { Label48.SetWidth(contentW - 620 - Label48.Left()); });
  for (ui::Label* l : {&Label52, &Label64, &Label65, &Label36}) {
    step([&] { l->SetWidth(Label48.Width()); });
  }

  // 24.
  step([&] { picMulti.SetLeft(Label26.Left() + (Label26.GetFont().Bold ? 2150 : 1750)); });
  step([&] { lblWorkList.SetWidth(Picture17.Width() - 450); });
  step([&] { Picture15.SetWidth(contentW - Picture15.Left() - 360); });

  // 25. The completion bar.
  step([&] { Picture18.SetWidth(std::min(contentW - Picture18.Left() - 1230, 5000)); });
  step([&] { Label30.SetLeft(Picture18.Left() + Picture18.Width() + 60); });
  // Picture19 slides sideways to show the progress. With both pictures 5000 wide, 40 percent gives
  // 2000 - 5000 = -3000, so 2000 twips of it lie within the bar. A caption without a leading
  // number counts as 0 and puts it wholly to the left; from 100 up it rests at 0. Picture18's
  // width must be set before this.
  step([&] {
    const double percent = vb::Val(Label30.Caption());
    const double left = percent * Picture18.Width() / 100 - Picture19.Width();
    Picture19.SetLeft(percent >= 100 ? 0 : Twips(left));
  });

  // 26.
  step([&] { VScroll1.SetVisible(contentVisible); });

  // 27. The banners.
  step([&] { picBanner.SetLeft(Picture4.Width() - 824); });
  step([&] { picReopened.SetLeft(picBanner.Left() - 490); });

  // 28.
  if (collapsed) {
    // Picture41 sits at the queue's lower right corner while the panel is collapsed, as Picture13
    // has then moved down; otherwise it sits at the top right of Picture13.
    step([&] {
      Picture41.Move(Picture17.Left() + Picture17.Width() - 540,
                     Picture17.Top() + Picture17.Height() - 210);
    });
  } else {
    step([&] { Picture41.Move(Picture13.Left() + Picture13.Width() - 240, Picture13.Top() + 45); });
  }
  step([&] { Picture42.Move(Picture5.Width() - Picture42.Width() - 100, Label17.Top()); });
  step([&] {
    Picture10.Move((Picture17.Left() + Picture17.Width()) / 2 - Picture10.Width() / 2,
                   (Picture17.Top() + Picture17.Height()) / 2 - Picture10.Height() / 2);
  });

  // 29.
  step([&] { Image3.SetTop(Top() + 1000); });
  step([&] { Image4.SetTop(Top() + 1000); });
  for (ui::CommandButton* b : {&cmdFilter, &cmdTS, &cmdDashboard, &cmdFuture}) {
    step([&] { b->SetTop(Label51.Top()); });
  }

  // 30.
  step([&] { Picture3.SetVisible(true); });
  // A hidden control cannot take the focus, so the panel is shown first. Clicking either switch
  // therefore also ends with the focus on the grid.
  step([&] { MF1.SetFocus(); });
}

void frmMain::Timer1_Timer() {
  core::StartTimer(p_);
}

void frmMain::Command2_Click() {
  core::EndProgram(p_);
}

// Does nothing while the scroll bar is hidden, which step 26 of the layout ties to the visibility
// of Picture6. The new value moves the content through VScroll1_Change.
void frmMain::cmdPageOne_Click() {
  if (!VScroll1.Visible()) return;
  core::Guard(p_, [&] { VScroll1.SetValue(0); });
  core::Guard(p_, [&] { MF1.SetFocus(); });
}

void frmMain::cmdPageTwo_Click() {
  if (!VScroll1.Visible()) return;
  // The second page starts at 4700, held to the bar's range: with a maximum of 3200 the value is
  // 3200, with 6000 it is 4700.
  core::Guard(p_, [&] { VScroll1.SetValue(VScroll1.Max() <= 4699 ? VScroll1.Max() : 4700); });
  core::Guard(p_, [&] { MF1.SetFocus(); });
}

void frmMain::VScroll1_Change() {
  // The content moves up by the bar's value, so a larger value shows lower parts of it.
  core::Guard(p_, [&] { Picture6.SetTop(-VScroll1.Value()); });
  // Lets the window repaint during scrolling. Other event handlers can run inside this call, so
  // code added after it must not assume that nothing has changed.
  core::Guard(p_, [&] { p_.Driver().DoEvents(); });
}

// Only flips Check1; the picture is changed by that box's own click handler, so the two stay in
// step.
void frmMain::picLock_Click() {
  core::Guard(p_, [&] {
    Check1.SetValue(Check1.Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
  });
}

void frmMain::Check1_Click() {
  core::Guard(p_, [&] {
    // The About form serves as the store for both lock pictures, so it is needed here even when it
    // is not shown.
    frmAbout& about = p_.Form<frmAbout>();
    picLock.SetPicture(Check1.Value() == ui::vbChecked ? about.picLockClosed.GetPicture()
                                                       : about.picLockOpen.GetPicture());
  });
}

void frmMain::Check3_Click() {
  const bool on = Check3.Value() == ui::vbChecked;
  core::Guard(p_, [&] { Label64.SetFontUnderline(on); });
  core::Guard(p_, [&] {
    Picture30.SetPicture(core::ProgramPicture(p_, on ? core::kPicCheckYes : core::kPicCheckNo));
  });
  // A full layout is needed because Check3 decides how LayoutTextPanels divides the height and
  // which panels it shows.
  Form_Resize();
}

void frmMain::Check4_Click() {
  const bool on = Check4.Value() == ui::vbChecked;
  core::Guard(p_, [&] {
    Picture31.SetPicture(core::ProgramPicture(p_, on ? core::kPicCheckYes : core::kPicCheckNo));
  });
  Form_Resize();
}

void frmMain::Command43_Click() {
  // The click is ignored while the busy bar is showing.
  if (core::BusyBarVisible(p_)) return;
  core::Guard(p_, [&] { p_.Shell().Open(core::kHelpPage); });
  core::Guard(p_, [&] { MF1.SetFocus(); });
}

void frmMain::Image1_Click() {
  core::ShowImageZoom(p_, Image1.GetPicture());
}

void frmMain::Picture1_Click() {
  core::Program& p = p_;
  // Stays null if the form could not be obtained under Guard; the check below then leaves before
  // anything is dereferenced.
  frmAbout* about = nullptr;
  core::Guard(p, [&] { about = &p.Form<frmAbout>(); });
  if (!about) return;
  core::Guard(p, [&] { about->Label2.SetCaption("Qivo\u2122 Palveron"); });
  core::Guard(p, [&] { about->Label9.SetCaption(vb::UCase(p.UserInfo.FullName)); });
  core::Guard(p, [&] { about->Label13.SetCaption(vb::UCase(p.UserInfo.AcctID)); });
  core::Guard(p, [&] { about->Label14.SetCaption(vb::UCase(p.UserInfo.JobTitle)); });
  core::Guard(p, [&] { about->Picture1.SetPicture(Picture1.GetPicture()); });
  const std::string& level = p.UserInfo.AccessLevel;
  // The level is compared as text, so an empty value or one such as "01" falls through to UNKNOWN.
  core::Guard(p, [&] {
    about->Label10.SetCaption(level == "0"   ? "READ-ONLY"
                              : level == "1" ? "REGULAR"
                              : level == "2" ? "SYSTEM ADMINISTRATOR"
                                             : "UNKNOWN");
  });
  core::Guard(p, [&] {
    // Major 2, minor 5 and revision 17 would read "Version 2.5 - B17".
    about->Label4.SetCaption("Version " + std::to_string(core::kVersionMajor) + "." +
                             std::to_string(core::kVersionMinor) + " - B" +
                             std::to_string(core::kVersionRevision));
  });
  core::Guard(p, [&] { about->picPreRelease.SetVisible(false); });
  // A modal Show returns only when the form is closed, so all captions and pictures have to be set
  // before it.
  core::Guard(p, [&] { about->Show(ui::vbModal, *this); });
}
