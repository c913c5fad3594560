// The core subsystem's handlers on the main window, its frame: its load,
// the layout of every resize, the page buttons and scroll bar of the detail
// pane, the lock, the two switches, help, the picture zoom, the About box
// and closing. (The handlers of a later subsystem are bound in its own
// frmMain_<subsystem>.cpp, through MainWindowHooks.)
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/failure.h"
#include "core/frmAbout.h"
#include "core/frmBigLogo.h"
#include "core/frmHelpView.h"
#include "core/frmMain.h"
#include "core/frmWOSplash.h"
#include "core/help_page.h"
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

void EndProgram(Program& p) {
  Guard(p, [&] { p.Driver().End(); });
}

int OrderNumberSize(const ui::Driver& d, bool suffixed) {
  if (d.TwipsPerPixelX() < 15) return 12;
  return suffixed ? 13 : 16;
}

}  // namespace core

namespace {

// A length computed with fractions, as a twip count (halves to even).
int Twips(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// One resize of the main window: each step places one part of it, in the
// order the layout needs (later steps build on the places of earlier ones).
// A failing step is skipped.
class ResizeSteps {
 public:
  ResizeSteps(frmMain& m, core::Program& p) : m(m), p(p), W(m.Width()), H(m.Height()) {}

  // Step 1: the main panel hides while the layout changes.
  void HideMainPanel() {
    contentVisible = m.Picture6.Visible();
    step([&] { m.Picture3.SetVisible(false); });
  }

  // Step 2: the bottom row of buttons above the window's lower edge.
  void BottomRow() {
    const int frame = (H - m.ScaleHeight()) - (W - m.ScaleWidth());
    step([&] { m.Command5.SetTop(H - frame - 640); });
    for (ui::CommandButton* b :
         {&m.Command2, &m.Command10, &m.Command24, &m.Command28, &m.Command16, &m.Command29,
          &m.Command23, &m.Command31, &m.Command12, &m.Command26, &m.Command4, &m.Command25,
          &m.Command9, &m.Command6, &m.Command7, &m.Command30, &m.Command1, &m.Command3,
          &m.Command43}) {
      step([&] { b->SetTop(m.Command5.Top()); });
    }
  }

  // Step 3: tighter titles and header with large fonts.
  void LargeFonts() {
    if (p.Driver().TwipsPerPixelX() != 12) return;
    step([&] { m.Label2.SetTop(15); });
    step([&] { m.Label18.SetTop(15); });
    step([&] { m.cmdPageOne.SetHeight(215); });
    step([&] { m.cmdPageTwo.SetHeight(215); });
    step([&] { m.Label9.SetFontSize(12); });
    step([&] { m.Label28.SetFontSize(12); });
    step([&] { m.Label8.SetTop(50); });
    step([&] { m.Command27.Move(5, 5); });
  }

  // Step 4: the right edge of the top strip.
  void TopStrip() {
    step([&] { m.Image1.SetLeft(W - 150 - m.Image1.Width()); });
    step([&] { m.Combo1.SetLeft(m.Image1.Left() - 150 - m.Combo1.Width()); });
    step([&] { m.Combo2.SetLeft(m.Image1.Left() - 150 - m.Combo2.Width()); });
    step([&] { m.Label49.SetLeft(m.Combo2.Left() - 150 - m.Label49.Width()); });
    step([&] { m.Label1.SetLeft(m.Label49.Left()); });
  }

  // Step 5: the main panel fills the window above the bottom row.
  void MainPanel() {
    step([&] { m.Picture3.SetWidth(W - 280); });
    step([&] { m.Picture3.SetHeight(m.Command5.Top() - m.Picture3.Top() - 100); });
    mainW = m.Picture3.Width();
    mainH = m.Picture3.Height();
  }

  // Step 6: the right-hand buttons of the bottom row, right to left. When
  // the window is too narrow for both groups at their design pitch, the
  // whole row takes a smaller pitch and narrower buttons. The left-hand
  // buttons keep their slots (the options move some of them), read from
  // their places at the pitch they have now.
  void RightButtons() {
    ui::CommandButton* left[] = {&m.Command2,  &m.Command10, &m.Command5,
                                 &m.Command31, &m.Command24, &m.Command28,
                                 &m.Command23, &m.Command29, &m.Command16};
    ui::CommandButton* chain[] = {&m.Command43, &m.Command3,  &m.Command1, &m.Command30,
                                  &m.Command7,  &m.Command25, &m.Command6, &m.Command9,
                                  &m.Command4,  &m.Command26, &m.Command12};
    const int was = std::max(1, m.Command10.Left() - m.Command2.Left());
    int slot[9] = {}, slots = 0;
    for (int i = 0; i < 9; ++i) {
      slot[i] = static_cast<int>(std::lround((left[i]->Left() - 60) / static_cast<double>(was)));
      if (left[i]->Visible()) slots = std::max(slots, slot[i] + 1);
    }
    const bool fits = W - 780 - 10 * 660 >= 60 + slots * 660;
    const int pitch = fits ? 660 : (m.ScaleWidth() - 60) / (slots + 11);
    for (int i = 0; i < 9; ++i) {
      step([&] {
        left[i]->Move(60 + slot[i] * pitch, left[i]->Top(), pitch - 45, left[i]->Height());
      });
    }
    const int first = fits ? W - 780 : 60 + (slots + 10) * pitch;
    for (int i = 0; i < 11; ++i) {
      step([&] {
        chain[i]->Move(first - i * pitch, chain[i]->Top(), pitch - 45, chain[i]->Height());
      });
    }
  }

  // Step 7: the count of open orders, the hidden lock box and the lock.
  void CountAndLock() {
    step([&] { m.Label51.SetTop(mainH - 360); });
    step([&] { m.Check1.SetTop(H + 1000); });
    step([&] { m.picLock.SetTop(m.Label51.Top() + 40); });
    step([&] { m.Shape1.SetWidth(W + 200); });
  }

  // Step 8: the split between the queue and the detail pane.
  void QueueAndDetailSplit() {
    // The queue keeps at least its design width, the room its quick
    // buttons and the buttons under it need.
    step([&] { m.Picture17.SetWidth(std::max(Twips(mainW * 0.27), 3670)); });
    step([&] { m.Picture4.SetLeft(m.Picture17.Width() + 250); });
    step([&] { m.Picture4.SetWidth(mainW - m.Picture4.Left() - 150); });
    // The two switches stay on the title row while they fit left of the
    // open-request count; on a narrower pane they take a row of their own
    // above it.
    switchesOwnRow = SwitchesLeft() + 2670 + m.Label72.Width() > mainW - kCountFromRight;
    step([&] { m.Picture4.SetTop(switchesOwnRow ? 330 + kSwitchRow : 330); });
    step([&] { m.Picture6.SetWidth(m.Picture4.Width()); });
    // The scroll bar stands inside the pane's right border.
    step([&] {
      m.VScroll1.SetLeft(static_cast<int>(m.Picture4.ScaleWidth()) - m.VScroll1.Width());
    });
    step([&] { m.Picture4.SetHeight(mainH - m.Picture4.Top() - 740); });
  }

  // Step 8a: the header band's rows. The dates stand beside the order's
  // number on its row, or on two half rows at the band's right; where even
  // those would reach the number (at 144 dpi on a small window), they take
  // a row each under it, and the band grows by them, the fields below
  // moving down with it.
  void HeaderBand() {
    contentW = m.Picture6.Width();
    const int right = contentW - 380;
    if (right - kDueWidth - 2000 - 1480 - 80 >= m.Shape6.Left() + m.Shape6.Width() + 60) {
      dates = Dates::kOneRow;
    } else {
      // The due date's half row lies beside the number; the schedule box's
      // under it, unless the number reaches down into it.
      const int clear = NumberEnd() + 60;
      const bool fits = right - DueWidth() - DueCaptionWidth() - 15 >= clear &&
                        (right - kScheduleWidth >= clear || NumberBottom() <= kLowerHalfRow);
      dates = fits ? Dates::kHalfRows : Dates::kRowsUnder;
    }
    const int band = kBandHeight + (dates == Dates::kRowsUnder ? kRowsUnderHeight : 0);
    step([&] { m.Picture15.SetHeight(band); });
    step([&] { m.Picture5.SetTop(band); });
  }

  // Step 8b: a pane too narrow for two columns of fields shows them in one:
  // the second column goes under the first, the task description's marks
  // under its caption, and the text panels move down by what that adds.
  void FieldsInOneColumn() {
    contentW = m.Picture6.Width();
    oneColumn = Columns().oneColumn;
    const int down = oneColumn ? kSecondColumnDown : 0;
    const int shift = down - (m.Label44.Top() - m.Label4.Top());
    if (shift != 0) {
      for (ui::Control* c : std::initializer_list<ui::Control*>{
               &m.Label44,      &m.Label45,   &m.Label42, &m.Label43, &m.Label21, &m.Label17,
               &m.Label12,      &m.Picture18, &m.Label30, &m.Label13, &m.Label26, &m.picMulti,
               &m.Label7,       &m.Label50,   &m.Label34, &m.Label36, &m.Label40, &m.Label48,
               &m.Label3,       &m.Label52,   &m.Label60, &m.Label64, &m.Label61, &m.Label65,
               &m.picAuditHist, &m.Label58,   &m.Label20, &m.Label59, &m.Label29, &m.Shape3}) {
        step([&] { c->SetTop(c->Top() + shift); });
      }
      step([&] { m.Picture5.SetHeight(m.Picture5.Height() + shift); });
    }
    const int panelsTop = m.Picture7.Top();
    step([&] { m.Picture11.SetTop(m.Picture5.Top() + m.Picture5.Height()); });
    step([&] { m.Picture11.SetHeight(oneColumn ? 1380 : 900); });
    step([&] { m.Picture7.SetTop(m.Picture11.Top() + m.Picture11.Height() + 60); });
    step([&] { m.Picture6.SetHeight(m.Picture6.Height() + m.Picture7.Top() - panelsTop); });
  }

  // Step 9: the approval-count badge on the approvals button's upper right
  // corner, clear of the next button.
  void ApprovalBadge() {
    step([&] { m.picAppCount.SetTop(m.Command31.Top() - 90); });
    step([&] {
      m.picAppCount.SetLeft(m.Command31.Left() + m.Command31.Width() - m.picAppCount.Width());
    });
  }

  // Step 10: the quick-button panel (lowered out of sight when collapsed)
  // and the queue's height above it.
  void QuickButtonPanel() {
    collapsed = p.Get<core::QueueState>().FilterPanelCollapsed != 0;
    const int lowered = collapsed ? 1000 : 0;
    step([&] { m.Picture13.SetTop(m.Label51.Top() - m.Picture13.Height() - 80 + lowered); });
    step([&] { m.Picture17.SetHeight(m.Picture13.Top() - m.Picture17.Top() - 80); });
    step([&] { m.MF1.SetHeight(m.Picture17.Height() - 50); });
    step([&] { m.Picture13.SetWidth(m.Picture17.Width()); });
    step([&] { m.Picture40.SetLeft(m.Picture13.Width() - 300); });
  }

  // Step 11: a content shorter than its panel is stretched to it.
  void StretchShortContent() {
    if (m.Picture4.Height() <= m.Picture6.Height()) return;
    step([&] { m.Picture6.SetTop(0); });
    step([&] { m.VScroll1.SetValue(0); });
    step([&] { m.Picture6.SetHeight(m.Picture4.Height()); });
  }

  // Step 14: the work order's buttons under the detail pane, the first six
  // from the left, the others from the right.
  void WorkOrderButtons() {
    step([&] { m.Command18.SetTop(mainH - 620); });
    for (ui::CommandButton* b :
         {&m.Command19, &m.Command21, &m.Command11, &m.Command22, &m.cmdLogWork, &m.cmdSnapshot,
          &m.Command8, &m.Command20, &m.Command15, &m.Command14, &m.cmdMail, &m.Command13,
          &m.Command17}) {
      step([&] { b->SetTop(m.Command18.Top()); });
    }
    step([&] { m.Command18.SetLeft(m.Picture4.Left() + 5); });
    // Too narrow a pane for the two groups at their design places: the
    // fourteen buttons are spaced evenly under it, narrower.
    ui::CommandButton* all[] = {&m.Command18,  &m.Command19,   &m.Command21, &m.Command11,
                                &m.cmdLogWork, &m.cmdSnapshot, &m.Command22, &m.Command8,
                                &m.Command20,  &m.Command15,   &m.Command14, &m.cmdMail,
                                &m.Command13,  &m.Command17};
    const int room = m.Picture4.Width() - 5;
    if (room < 3280 + 600 + 120 + 8 * 640) {
      const int pitch = room / 14;
      int at = m.Command18.Left();
      for (ui::CommandButton* b : all) {
        step([&] { b->Move(at, b->Top(), pitch - 40, b->Height()); });
        at += pitch;
      }
      return;
    }
    for (ui::CommandButton* b : all) step([&] { b->SetWidth(600); });
    step([&] { m.Command19.SetLeft(m.Command18.Left() + 680); });
    step([&] { m.Command21.SetLeft(m.Command19.Left() + 690); });
    step([&] { m.Command11.SetLeft(m.Command21.Left() + 630); });
    step([&] { m.cmdLogWork.SetLeft(m.Command11.Left() + 640); });
    step([&] { m.cmdSnapshot.SetLeft(m.cmdLogWork.Left() + 640); });
    step(
        [&] { m.Command17.SetLeft(m.Picture4.Left() + m.Picture4.Width() - m.Command17.Width()); });
    ui::CommandButton* chain[] = {&m.Command17, &m.Command13, &m.cmdMail,  &m.Command14,
                                  &m.Command15, &m.Command20, &m.Command8, &m.Command22};
    for (int i = 1; i < 8; ++i) step([&] { chain[i]->SetLeft(chain[i - 1]->Left() - 640); });
  }

  // Step 15: the page buttons.
  void PageButtons() {
    step([&] { m.cmdPageOne.SetLeft(mainW - 650); });
    step([&] { m.cmdPageTwo.SetLeft(mainW - 400); });
  }

  // Step 16: the grid and its column widths.
  void Grid() {
    step([&] { m.MF1.SetWidth(m.Picture17.Width() - 60); });
    step([&] { m.MF1.SetColWidth(0, 780); });
    step([&] { m.MF1.SetColWidth(1, 200); });
    step([&] { m.MF1.SetColWidth(2, 510); });
    step([&] { m.MF1.SetColWidth(3, m.MF1.Width() - 1445); });
  }

  // Step 17: the lock, the scroll bar's height and range, the centred hint
  // (on a pane narrower than it, as wide as the pane and on two lines).
  void LockAndScrollBar() {
    step([&] { m.picLock.SetLeft(m.Picture17.Width() - m.picLock.Width() + 225); });
    step([&] { m.VScroll1.SetHeight(static_cast<int>(m.Picture4.ScaleHeight())); });
    step([&] { m.VScroll1.SetMax(Twips(m.Picture6.Height() - m.Picture4.Height() + 200.0)); });
    const int hint = std::clamp(m.Picture4.Width() - 240, 0, kHintWidth);
    step([&] { m.Picture9.SetWidth(hint); });
    step([&] { m.Label86.Move(0, m.Label86.Top(), hint, hint < kHintWidth ? 420 : 255); });
    step([&] {
      m.Picture9.Move((m.Picture4.Width() - m.Picture9.Width()) / 2,
                      (m.Picture4.Height() - m.Picture9.Height()) / 2);
    });
  }

  // Step 18: the titles over the queue and the detail pane.
  void Titles() {
    step([&] { m.Label2.SetWidth(m.Picture17.Width()); });
    step([&] { m.Label18.SetLeft(m.Picture4.Left()); });
    step([&] { m.Label18.SetWidth(m.Picture4.Width()); });
    // The two switches on the title row keep their place from the detail
    // pane's right edge, and stay right of the title's text; on their own
    // row they start at the pane's left edge.
    const int first = switchesOwnRow ? m.Picture4.Left() : SwitchesLeft();
    const int top = switchesOwnRow ? kSwitchRow : 0;
    step([&] { m.Picture30.Move(first, top + 60); });
    step([&] { m.Label71.Move(first + 270, top + 75); });
    step([&] { m.Picture31.Move(first + 2400, top + 60); });
    step([&] { m.Label72.Move(first + 2670, top + 75); });
  }

  // Step 19: the buttons under the queue (the dashboard moves right of the
  // timespan button when timespans are on) and the queue switch.
  void QueueButtons() {
    const bool timespans = p.Get<core::Settings>().TimespanOn;
    step([&] { m.cmdDashboard.SetLeft(timespans ? 2680 : 2240); });
    step([&] { m.cmdFuture.SetLeft(m.cmdDashboard.Left() + 440); });
    step([&] { m.Picture28.SetLeft(mainW - 1120); });
    step([&] { m.Label83.SetLeft(mainW - kCountFromRight); });
  }

  // Step 20: the field area and the text panels across the content.
  void FieldArea() {
    contentW = m.Picture6.Width();
    step([&] { m.Picture11.SetWidth(contentW - m.Picture11.Left() - 370); });
    step([&] { m.Label22.SetWidth(m.Picture11.Width() - m.Label22.Left() - 180); });
    step([&] { m.Label22.SetHeight(m.Picture11.Height() - 90); });
    step([&] { m.Picture5.SetWidth(m.Picture11.Width()); });
    for (ui::PictureBox* b : {&m.Picture7, &m.Picture16, &m.Picture12}) {
      step([&] { b->SetWidth(contentW); });
    }
    for (ui::TextBox* t : {&m.Text1, &m.Text2, &m.Text3}) {
      step([&] { t->SetWidth(m.Picture11.Width()); });
    }
  }

  // Step 21: the dates of the header band, from the right, in the rows of
  // step 8a. On one row the due date and the boxed schedule date stand
  // beside the number; on two half rows, and on rows under the number, the
  // due date comes first and the schedule box under it, both ending at the
  // band's right, and the due date and its caption take only their texts'
  // widths.
  void HeaderDates() {
    const int right = contentW - 380;
    const bool oneRow = dates == Dates::kOneRow;
    const int dueWidth = oneRow ? kDueWidth : DueWidth();
    const int dueLeft = right - dueWidth;
    const int captionLeft = oneRow ? dueLeft - 765 : dueLeft - DueCaptionWidth() - 15;
    const int dueTop = dates == Dates::kRowsUnder ? kBandHeight : 20;
    step([&] { m.Label28.Move(dueLeft, oneRow ? 165 : dueTop, dueWidth, m.Label28.Height()); });
    step([&] { m.Label15.Move(captionLeft, oneRow ? 180 : dueTop + 15); });
    if (oneRow) {
      // The schedule box ends before the due date's caption, whose letters
      // follow its leading blank, and holds the schedule date's text.
      const int px = p.Driver().TwipsPerPixelX();
      const int letters = captionLeft + Twips(p.Driver().TextWidth(m.Label15.GetFont(), " "));
      const int boxRight = letters - 4 * px;
      const int dateLeft = std::min(dueLeft - 2000, boxRight - 4 * px - ScheduleDateWidth());
      step([&] { m.Label66.Move(dateLeft, 180); });
      step([&] { m.Label63.Move(m.Label66.Left() - 1480, 180); });
      const int boxLeft = m.Label63.Left() - 80;
      step([&] { m.Shape4.Move(boxLeft, 120, std::min(kScheduleWidth, boxRight - boxLeft), 360); });
    } else {
      const int boxTop = dates == Dates::kRowsUnder ? kBandHeight + 300 : kLowerHalfRow;
      step([&] { m.Shape4.Move(right - kScheduleWidth, boxTop, kScheduleWidth, 280); });
      step([&] { m.Label63.Move(m.Shape4.Left() + 80, boxTop + 12); });
      step([&] { m.Label66.Move(m.Label63.Left() + 1480, boxTop + 12); });
    }
  }

  // Step 22: the two columns of fields, the second at 48 % of the content;
  // in one column the second column's captions line up with the first's.
  void FieldColumns() {
    const ColumnPlan plan = Columns();
    valueGap = plan.valueGap;
    const int column2 = plan.column2, valueEnd = m.Picture5.Width() - 60;
    const int leftValuesEnd = oneColumn ? valueEnd : column2 - 70;
    step([&] { m.Label44.SetLeft(oneColumn ? m.Label4.Left() : column2); });
    step([&] { m.Label42.SetLeft(m.Label44.Left()); });
    step([&] {
      m.Label45.SetLeft(oneColumn ? m.Label23.Left() : m.Label44.Left() + m.Label44.Width() + 70);
    });
    step([&] { m.Label43.SetLeft(m.Label45.Left()); });
    step([&] { m.Check2.SetLeft(m.Label6.Left()); });
    step([&] { m.Label23.SetWidth(leftValuesEnd - m.Label23.Left()); });
    step([&] { m.Label41.SetWidth(leftValuesEnd - m.Label41.Left()); });
    step([&] { m.Label45.SetWidth(valueEnd - m.Label45.Left()); });
    step([&] { m.Label43.SetWidth(valueEnd - m.Label43.Left()); });
    for (ui::Label* l : {&m.Label34, &m.Label40, &m.Label3, &m.Label60, &m.Label61, &m.Label58}) {
      step([&] { l->SetLeft(column2 - 140); });
    }
    // The short captions above the box end where the first column's do.
    const int captionsEnd = m.Label4.Left() + m.Label4.Width();
    for (ui::Label* l : {&m.Label12, &m.Label13, &m.Label7, &m.Label21}) {
      step([&] { l->SetLeft(oneColumn ? captionsEnd - l->Width() : column2 - 140); });
      step([&] { l->SetAlignment(oneColumn ? ui::vbRightJustify : ui::vbLeftJustify); });
    }
    step([&] { m.Shape3.SetLeft(m.Label34.Left() - 105); });
    step([&] { m.Shape3.SetWidth(contentW); });
    step([&] { m.picMultiDetails.SetWidth(oneColumn ? m.Picture5.Width() : m.Shape3.Left() - 5); });
    step([&] { m.Label70.SetWidth(m.picMultiDetails.Width() - 275); });
  }

  // Step 23: the field values beside their captions.
  void FieldValues() {
    // The item's history link after its caption, or before it when the
    // caption ends at the values.
    step([&] {
      const int before = m.Label13.Left() + m.Label13.Width() - m.Picture14.Width() - 60 -
                         Twips(p.Driver().TextWidth(m.Label13.GetFont(), m.Label13.Caption()));
      m.Picture14.Move(oneColumn ? before : m.Label13.Left() + 500, m.Label26.Top() + 20);
    });
    step([&] {
      m.Label26.SetLeft(oneColumn ? m.Label23.Left() : m.Label13.Left() + m.Label13.Width() + 370);
    });
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&m.Label17, &m.Label50, &m.Picture18}) {
      step([&] { c->SetLeft(m.Label26.Left()); });
    }
    step([&] { m.Label48.SetLeft(m.Label40.Left() + valueGap); });
    for (ui::Label* l : {&m.Label52, &m.Label64, &m.Label65, &m.Label59, &m.Label36}) {
      step([&] { l->SetLeft(m.Label48.Left()); });
    }
    // The activity-log history button follows the count of logs.
    step([&] { m.picAuditHist.SetLeft(m.Label64.Left() + 628); });
    step([&] { m.Label20.SetLeft(m.Label58.Left() + 550); });
    step([&] { m.Label29.SetLeft(m.Label59.Left() + 1250); });
    // The attachments' count keeps within the field area.
    step([&] {
      m.Label29.SetWidth(std::clamp(m.Picture5.Width() - 60 - m.Label29.Left(), 0, kCountWidth));
    });
    const int leftValuesEnd = oneColumn ? m.Picture5.Width() - 60 : m.Label12.Left() - 70;
    step([&] { m.Label16.SetWidth(leftValuesEnd - m.Label16.Left()); });
    for (ui::Label* l :
         {&m.Label24, &m.Label35, &m.Label47, &m.Label37, &m.Label38, &m.Label39, &m.lblCost}) {
      step([&] { l->SetWidth(m.Label16.Width()); });
    }
    step([&] { m.Label26.SetWidth(contentW - 620 - m.Label26.Left()); });
    step([&] { m.Label17.SetWidth(m.Label26.Width()); });
    step([&] { m.Label50.SetWidth(m.Label26.Width()); });
    step([&] { m.Label48.SetWidth(contentW - 620 - m.Label48.Left()); });
    // The times and the last date reach into the right margin; the count of
    // activity logs leaves it to the history button.
    step([&] { m.Label64.SetWidth(m.Label48.Width()); });
    step([&] { m.Label48.SetWidth(m.Picture5.Width() - 60 - m.Label48.Left()); });
    for (ui::Label* l : {&m.Label52, &m.Label65, &m.Label36}) {
      step([&] { l->SetWidth(m.Label48.Width()); });
    }
  }

  // Step 24: the multi-item mark after the item, the work-list title, the
  // header band.
  void ItemMarkAndBands() {
    step([&] { m.picMulti.SetLeft(m.Label26.Left() + (m.Label26.GetFont().Bold ? 2150 : 1750)); });
    step([&] { m.lblWorkList.SetWidth(m.Picture17.Width() - 450); });
    step([&] { m.Picture15.SetWidth(contentW - m.Picture15.Left() - 360); });
    // The number's box ends with the band.
    step([&] {
      m.Label9.SetWidth(std::clamp(m.Picture15.Width() - m.Label9.Left(), 0, kNumberWidth));
    });
  }

  // Step 25: the completion bar, at most 5,000 twips, filled to its percent.
  void CompletionBar() {
    step([&] { m.Picture18.SetWidth(std::min(contentW - m.Picture18.Left() - 1230, 5000)); });
    step([&] { m.Label30.SetLeft(m.Picture18.Left() + m.Picture18.Width() + 60); });
    step([&] {
      const double percent = vb::Val(m.Label30.Caption());
      const double left = percent * m.Picture18.Width() / 100 - m.Picture19.Width();
      m.Picture19.SetLeft(percent >= 100 ? 0 : Twips(left));
    });
  }

  // Step 26: the scroll bar shows with the content.
  void ScrollBarWithContent() {
    step([&] { m.VScroll1.SetVisible(contentVisible); });
  }

  // Step 27: the marks of the task description: at its right, or in one
  // column two by two under its caption.
  void Banners() {
    if (oneColumn) {
      const int left = m.Label62.Left() + m.Label62.Width() - 970, top = m.Label62.Top() + 300;
      step([&] { m.picTS.Move(left, top); });
      step([&] { m.picOR.Move(left + 490, top); });
      step([&] { m.picReopened.Move(left, top + 490); });
      step([&] { m.picBanner.Move(left + 490, top + 490); });
      return;
    }
    step([&] { m.picBanner.Move(m.Picture4.Width() - 824, 60); });
    step([&] { m.picReopened.Move(m.picBanner.Left() - 490, 60); });
    step([&] { m.picOR.Move(m.picReopened.Left() - 490, 60); });
    step([&] { m.picTS.Move(m.picOR.Left() - 490, 60); });
    // A long description wraps before the marks rather than running under
    // them.
    step([&] { m.Label22.SetWidth(std::max(0, m.picTS.Left() - m.Label22.Left() - 60)); });
  }

  // Step 28: the collapse button (on the queue when the panel is
  // collapsed), the history count, the empty-queue picture.
  void CornerMarks() {
    if (collapsed) {
      step([&] {
        m.Picture41.Move(m.Picture17.Left() + m.Picture17.Width() - 540,
                         m.Picture17.Top() + m.Picture17.Height() - 210);
      });
    } else {
      step([&] {
        m.Picture41.Move(m.Picture13.Left() + m.Picture13.Width() - 240, m.Picture13.Top() + 45);
      });
    }
    step(
        [&] { m.Picture42.Move(m.Picture5.Width() - m.Picture42.Width() - 100, m.Label17.Top()); });
    step([&] {
      m.Picture10.Move((m.Picture17.Left() + m.Picture17.Width()) / 2 - m.Picture10.Width() / 2,
                       (m.Picture17.Top() + m.Picture17.Height()) / 2 - m.Picture10.Height() / 2);
    });
  }

  // Step 29: the hidden item pictures below the window, the queue's buttons
  // on the count's line.
  void HiddenPicturesAndQueueButtons() {
    step([&] { m.Image3.SetTop(m.Top() + 1000); });
    step([&] { m.Image4.SetTop(m.Top() + 1000); });
    for (ui::CommandButton* b : {&m.cmdFilter, &m.cmdTS, &m.cmdDashboard, &m.cmdFuture}) {
      step([&] { b->SetTop(m.Label51.Top()); });
    }
  }

  // Step 30: the main panel shows again, the grid takes the focus.
  void ShowMainPanel() {
    step([&] { m.Picture3.SetVisible(true); });
    step([&] { m.MF1.SetFocus(); });
  }

 private:
  // The due date's width in the header band, as designed, the schedule
  // box's, and the order number's box.
  static constexpr int kDueWidth = 1500, kScheduleWidth = 3000, kNumberWidth = 2200;
  // The hint's width where nothing is selected, and the attachments'
  // count's.
  static constexpr int kHintWidth = 4200, kCountWidth = 900;
  // The header band's height as designed, and what the rows of its dates
  // add under the number where they cannot stand beside it (within the
  // height of the band's picture at 144 dpi).
  static constexpr int kBandHeight = 600, kRowsUnderHeight = 600, kLowerHalfRow = 315;
  enum class Dates { kOneRow, kHalfRows, kRowsUnder };
  // The suffixed number's top, as the detail pane places it.
  static constexpr int kSuffixedNumberTop = 80;
  // The title row's switches below it, and the count's place from the
  // right of the main panel.
  static constexpr int kSwitchRow = 300, kCountFromRight = 1740;
  // How far the second column of fields moves down to go under the first.
  static constexpr int kSecondColumnDown = 12 * 270 + 60;
  // The least room for the values of the first column beside the second.
  static constexpr int kLeftValueRoom = 1500;

  // A text's width in a label's type, with a pixel to spare each side.
  int TextIn(const ui::Label& l, const std::string& text) const {
    const ui::Driver& d = p.Driver();
    return Twips(d.TextWidth(l.GetFont(), text)) + 2 * d.TwipsPerPixelX();
  }
  // The due date's width and its caption's off the one row: their texts'.
  int DueWidth() const {
    return std::max(TextIn(m.Label28, m.Label28.Caption()), TextIn(m.Label28, "00/00/0000"));
  }
  int DueCaptionWidth() const { return TextIn(m.Label15, m.Label15.Caption()); }
  // The schedule date's text, or that of a date where it shows none yet.
  int ScheduleDateWidth() const {
    return std::max(TextIn(m.Label66, m.Label66.Caption()), TextIn(m.Label66, "00/00/0000"));
  }
  // Where the order's number ends: its widest forms (six digits, and an
  // item's suffix after them) in the type the detail pane gives them.
  int NumberEnd() const {
    ui::Font font = m.Label9.GetFont();
    int widest = 0;
    for (const bool suffixed : {false, true}) {
      font.Size = core::OrderNumberSize(p.Driver(), suffixed);
      const char* number = suffixed ? "000000-0" : "000000";
      widest = std::max(widest, Twips(p.Driver().TextWidth(font, number)));
    }
    return m.Label9.Left() + widest;
  }
  // Where its line ends at the lowest (a suffixed number stands lower).
  int NumberBottom() const {
    ui::Font font = m.Label9.GetFont();
    double tallest = 0;
    for (const bool suffixed : {false, true}) {
      font.Size = core::OrderNumberSize(p.Driver(), suffixed);
      tallest = std::max(tallest, p.Driver().TextHeight(font));
    }
    return kSuffixedNumberTop + Twips(tallest);
  }

  int SwitchesLeft() const {
    return std::max(m.Picture4.Left() + m.Picture4.Width() - 6425, m.Picture4.Left() + 2200);
  }

  // Where the second column of fields goes on the content's width: at 48 %
  // of it; when its values would have no room there for a date and time,
  // they come closer to their captions, and the column moves left as far
  // as needed. Too far left for the first column's values, the second
  // column goes under the first instead, its captions where the first
  // column's are and its values under theirs.
  struct ColumnPlan {
    bool oneColumn;
    int column2, valueGap;
  };
  ColumnPlan Columns() const {
    int column2 = Twips(contentW * 0.48), gap = 2040;
    const int valueRoom = 2250;
    const int valueEnd = contentW - m.Picture11.Left() - 370 - 60;
    if (column2 - 140 + m.Label40.Width() + 540 + valueRoom > valueEnd) {
      double widest = 0;
      for (ui::Label* l : {&m.Label34, &m.Label40, &m.Label3, &m.Label60, &m.Label61})
        widest = std::max(widest, p.Driver().TextWidth(l->GetFont(), l->Caption()));
      gap = std::min(m.Label40.Width() + 540, Twips(widest + 150));
      column2 = std::min(column2, valueEnd - valueRoom - gap + 140);
    }
    if (column2 - 210 - m.Label16.Left() >= kLeftValueRoom) return {false, column2, gap};
    const int captions = m.Label4.Left();
    return {true, captions + 140, std::max(gap, m.Label23.Left() - captions)};
  }

  template <class F>
  void step(F&& fn) {
    core::Guard(p, fn);
  }

  frmMain& m;
  core::Program& p;
  const int W, H;
  bool contentVisible = false;
  bool collapsed = false;
  bool switchesOwnRow = false;   // from step 8
  Dates dates = Dates::kOneRow;  // the header band's rows, from step 8a
  bool oneColumn = false;        // the fields in one column, from step 8b
  int mainW = 0, mainH = 0;      // the main panel, after step 5
  int contentW = 0;              // the detail pane's content, from step 20
  int valueGap = 2040;           // from a right-hand caption to its value, step 22
};

}  // namespace

void frmMain::BindFrameHandlers() {
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  QueryUnload = [this](bool&, int) { core::EndProgram(p_); };
  Unload = [this](bool&) { core::EndProgram(p_); };
  Timer1.Tick = [this] { Timer1_Timer(); };
  Command2.Click = [this] { Command2_Click(); };
  cmdPageOne.Click = [this] { cmdPageOne_Click(); };
  cmdPageTwo.Click = [this] { cmdPageTwo_Click(); };
  VScroll1.Change = [this] { VScroll1_Change(); };
  VScroll1.Scroll = [this] { VScroll1_Change(); };
  picLock.Click = [this] { picLock_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Check3.Click = [this] { Check3_Click(); };
  Check4.Click = [this] { Check4_Click(); };
  Picture30.Click = [this] { Check3.SetValue(Check3.Value() ? ui::vbUnchecked : ui::vbChecked); };
  Label71.Click = Picture30.Click.handler();
  Picture31.Click = [this] { Check4.SetValue(Check4.Value() ? ui::vbUnchecked : ui::vbChecked); };
  Label72.Click = Picture31.Click.handler();
  Command43.Click = [this] { Command43_Click(); };
  Image1.Click = [this] { Image1_Click(); };
  Picture1.Click = [this] { Picture1_Click(); };
}

void frmMain::Form_Load() {
  core::Program& p = p_;
  core::Guard(p, [&] { Combo1.SetDropHeight(650); });
  core::Guard(p, [&] { core::SetDropWidth(Combo1, core::TwipsToPixels(p, Combo1.Width(), 0)); });
  core::Guard(p, [&] { Picture8.SetPicture(picFade.GetPicture()); });
  if (p.Driver().TwipsPerPixelX() == 12) {
    const ui::Color light = ui::RGB(246, 246, 246);
    core::Guard(p, [&] { Picture5.SetPicture(ui::Picture()); });
    core::Guard(p, [&] { Picture5.SetBackColor(light); });
    for (ui::CheckBox* c : {&Check2, &Check3, &Check4}) {
      core::Guard(p, [&] { c->SetBackColor(light); });
    }
    // The small pictures on the field area take its colour too, so that no
    // white square shows around them.
    for (ui::PictureBox* b :
         {&Picture22, &Picture14, &picAuditHist, &picContracted, &picMeter, &picMulti}) {
      core::Guard(p, [&] { b->SetBackColor(light); });
    }
    core::Guard(p, [&] { Picture18.SetHeight(190); });
    core::Guard(p, [&] { Picture10.Move(1080, Picture10.Top(), 1780, 560); });
  }
}

void frmMain::LayoutTextPanels() {
  core::Program& p = p_;
  ui::PictureBox* panels[] = {&Picture7, &Picture16, &Picture12};
  ui::TextBox* boxes[] = {&Text1, &Text3, &Text2};
  auto fit = [&](int i) {
    core::Guard(p, [&] { boxes[i]->SetHeight(panels[i]->Height() - boxes[i]->Top() - 30); });
  };
  for (ui::PictureBox* b : panels) core::Guard(p, [&] { b->SetVisible(false); });
  int c = 0;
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
    const int half = Twips(Picture16.Height() / 2.0);
    core::Guard(p, [&] { Picture7.SetHeight(Picture7.Height() + half); });
    core::Guard(p, [&] { Picture12.SetTop(Picture12.Top() - half); });
    core::Guard(p, [&] { Picture12.SetHeight(Picture12.Height() + half); });
    fit(0);
    fit(2);
    core::Guard(p, [&] { Picture7.SetVisible(true); });
    core::Guard(p, [&] { Picture12.SetVisible(true); });
  } else if (audit && !safety) {
    const int half = Twips(Picture12.Height() / 2.0);
    core::Guard(p, [&] { Picture7.SetHeight(Picture7.Height() + half); });
    core::Guard(p, [&] { Picture16.SetTop(Picture16.Top() + half); });
    core::Guard(p, [&] { Picture16.SetHeight(Picture16.Height() + half); });
    fit(0);
    fit(1);
    core::Guard(p, [&] { Picture7.SetVisible(true); });
    core::Guard(p, [&] { Picture16.SetVisible(true); });
  } else {
    const int grow = Picture16.Height() + Picture12.Height();
    core::Guard(p, [&] { Picture7.SetHeight(Picture7.Height() + grow); });
    core::Guard(p, [&] { Text1.SetHeight(Text1.Height() + grow); });
    fit(0);
    core::Guard(p, [&] { Picture7.SetVisible(true); });
  }
  const ui::Picture yes = core::ProgramPicture(p, core::kPicCheckYes);
  const ui::Picture no = core::ProgramPicture(p, core::kPicCheckNo);
  core::Guard(p, [&] { Picture30.SetPicture(audit ? yes : no); });
  core::Guard(p, [&] { Picture31.SetPicture(safety ? yes : no); });
}

void frmMain::Form_Resize() {
  ResizeSteps r(*this, p_);
  r.HideMainPanel();
  r.BottomRow();
  r.LargeFonts();
  r.TopStrip();
  r.MainPanel();
  r.RightButtons();
  r.CountAndLock();
  r.QueueAndDetailSplit();
  r.HeaderBand();
  r.FieldsInOneColumn();
  r.ApprovalBadge();
  r.QuickButtonPanel();
  r.StretchShortContent();
  LayoutTextPanels();
  r.WorkOrderButtons();
  r.PageButtons();
  r.Grid();
  r.LockAndScrollBar();
  r.Titles();
  r.QueueButtons();
  r.FieldArea();
  r.HeaderDates();
  r.FieldColumns();
  r.FieldValues();
  r.ItemMarkAndBands();
  r.CompletionBar();
  r.ScrollBarWithContent();
  r.Banners();
  r.CornerMarks();
  r.HiddenPicturesAndQueueButtons();
  r.ShowMainPanel();
}

void frmMain::Timer1_Timer() {
  core::StartTimer(p_);
}

void frmMain::Command2_Click() {
  core::EndProgram(p_);
}

void frmMain::cmdPageOne_Click() {
  if (!VScroll1.Visible()) return;
  core::Guard(p_, [&] { VScroll1.SetValue(0); });
  core::Guard(p_, [&] { MF1.SetFocus(); });
}

void frmMain::cmdPageTwo_Click() {
  if (!VScroll1.Visible()) return;
  core::Guard(p_, [&] { VScroll1.SetValue(VScroll1.Max() <= 4699 ? VScroll1.Max() : 4700); });
  core::Guard(p_, [&] { MF1.SetFocus(); });
}

void frmMain::VScroll1_Change() {
  core::Guard(p_, [&] { Picture6.SetTop(-VScroll1.Value()); });
  core::Guard(p_, [&] { p_.Driver().DoEvents(); });
}

void frmMain::picLock_Click() {
  core::Guard(p_, [&] {
    Check1.SetValue(Check1.Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
  });
}

void frmMain::Check1_Click() {
  core::Guard(p_, [&] {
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
  if (core::BusyBarVisible(p_)) return;
  const std::string page = core::HelpPageAddress(p_.Profile());
  if (page.empty()) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox("The help guide (help/index.html) is not installed with the program.",
                         ui::vbOKOnly | ui::vbExclamation, "Help");
    });
  } else {
    core::Guard(p_, [&] {
      if (p_.Shell().Open(page) > 32) return;
      // The installed guide needs no other program: the help window shows it.
      if (std::filesystem::is_regular_file(page)) {
        core::ShowHelpPage(p_, page);
        return;
      }
      p_.Driver().MsgBox("No program on this computer opens the help page:\r\n" + page,
                         ui::vbOKOnly | ui::vbExclamation, "Help");
    });
  }
  core::Guard(p_, [&] { MF1.SetFocus(); });
}

void frmMain::Image1_Click() {
  core::ShowImageZoom(p_, Image1.GetPicture());
}

void frmMain::Picture1_Click() {
  core::Program& p = p_;
  frmAbout* about = nullptr;
  core::Guard(p, [&] { about = &p.Form<frmAbout>(); });
  if (!about) return;
  core::Guard(p, [&] { about->Label2.SetCaption("Qivo\u2122 Palveron"); });
  core::Guard(p, [&] { about->Label9.SetCaption(vb::UCase(p.UserInfo.FullName)); });
  core::Guard(p, [&] { about->Label13.SetCaption(vb::UCase(p.UserInfo.AcctID)); });
  core::Guard(p, [&] { about->Label14.SetCaption(vb::UCase(p.UserInfo.JobTitle)); });
  core::Guard(p, [&] { about->Picture1.SetPicture(Picture1.GetPicture()); });
  const std::string& level = p.UserInfo.AccessLevel;
  core::Guard(p, [&] {
    about->Label10.SetCaption(level == "0"   ? "READ-ONLY"
                              : level == "1" ? "REGULAR"
                              : level == "2" ? "SYSTEM ADMINISTRATOR"
                                             : "UNKNOWN");
  });
  core::Guard(p, [&] {
    about->Label4.SetCaption("Version " + std::to_string(core::kVersionMajor) + "." +
                             std::to_string(core::kVersionMinor) + " - B" +
                             std::to_string(core::kVersionRevision));
  });
  core::Guard(p, [&] { about->picPreRelease.SetVisible(false); });
  core::Guard(p, [&] { about->Show(ui::vbModal, *this); });
}
