// The word-search windows' shared layout and search.
#include "history/search_window.h"

#include "core/frmMain.h"
#include "core/pickers.h"
#include "core/program.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace history {

using ui::Design;

// The whole text must match, and the first such entry wins: with an entry "12 : Pump", the text
// "12" selects nothing.
void SelectListEntry(ui::ListBox& list, const std::string& text) {
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == text) return list.SetListIndex(i);
  }
}

SearchWindow::SearchWindow(core::Program& p, const Kind& kind)
    : Form(p.Driver(), kind.name), p_(p), kind_(kind) {
  core::DesignDialogFrame(*this, kind.caption, 6360, 6360);
  // clang-format off
  Design(Picture5).Border(0).At(0, 0, 6360, 6360);
  Design(Picture1).In(Picture5).Border(0).At(4920, 120, 1215, 615);
  Design(Picture2).In(Picture1).Border(0).AutoSize().At(0, 0, 1215, 615);
  Design(Label1).In(Picture5).Clear().Bold().Caption("Enter Search Word/Phrase:")
      .At(180, 240, 3000, 255);
  Design(Text1).In(Picture5).Tip("Search word or phrase.").At(180, 540, 3555, 315);
  Design(Command1).In(Picture5).Caption("Search").Tip("Start the search.")
      .At(3840, 510, 1035, 375);
  // The switches stand on the white of the fading picture.
  Design(Check3).In(Picture5).Caption("+Search Work Orders").Back(ui::kWhite)
      .At(180, 960, 2400, 255);
  Design(Check1).In(Picture5).Caption(kind.partsCaption).Back(ui::kWhite).At(180, 1230, 2400, 255);
  Design(Check2).In(Picture5).Caption(kind.attachCaption).Back(ui::kWhite)
      .At(180, 1500, 2400, 255);
  Design(Label2).In(Picture5).Clear().Bold()
      .Caption("Work Orders that contain your Search Word/Phrase:").At(180, 1860, 5000, 255);
  Design(List1).In(Picture5).At(180, 2160, 6000, 3255);
  // Lies inside the area of List1 (3300 to 3795 within the list's 2160 to 5415 from the top), so
  // Command1_Click hides the list while this panel shows.
  Design(Picture4).In(Picture5).Border(1).Hidden().At(1680, 3300, 3000, 495);
  Design(Label3).In(Picture4).Clear().Bold().Align(ui::vbCenter)
      .Caption("Searching... Please wait.").At(0, 120, 2970, 255);
  Design(Label4).In(Picture5).Clear().Caption("0 Matches").At(180, 5520, 3000, 255);
  Design(Command15).In(Picture5).Caption("Close").Tip("Close window.")
      .At(5145, 5460, 1035, 375);
  // clang-format on
  for (ui::CheckBox* c : {&Check3, &Check1, &Check2}) c->SetValue(ui::vbChecked);

  // LoadExtras is virtual and so runs from Load, not from here: during this constructor a derived
  // window's override would not be called.
  Load = [this] { Form_Load(); };
  Command1.Click = [this] { Command1_Click(); };
  Text1.KeyDown = [this](int& key, int shift) { Text1_KeyDown(key, shift); };
  List1.DblClick = [this] { List1_DblClick(); };
  Command15.Click = [this] { Command15_Click(); };
}

void SearchWindow::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  core::Guard(p_, [&] {
    // 12 twips per pixel is 120 dpi (1440 / 12). The frame moves to 1100 from the right edge, at a
    // Width of 6360 from 4920 to 5260, and takes the logo inside it along.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture1.Move(Width() - 1100, 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture2); });
  LoadExtras();
}

void SearchWindow::ShowBusy(bool busy) {
  core::Guard(p_, [&] { Picture4.SetVisible(busy); });
  // Repaints now, because the search runs inside the click handler and could otherwise hold up the
  // painting of the panel.
  core::Guard(p_, [&] { Refresh(); });
}

void SearchWindow::Command1_Click() {
  ShowBusy(true);
  core::Guard(p_, [&] {
    List1.SetVisible(false);
    SetMousePointer(ui::vbHourglass);
    List1.Clear();
  });
  const std::string text = vb::Trim(Text1.Text());
  core::Guard(p_, [&] { Text1.SetText(text); });
  WordSearch search;
  search.text = text;
  search.orderColumns = Check3.Value() == ui::vbChecked;
  search.parts = Check1.Value() == ui::vbChecked;
  search.attachments = Check2.Value() == ui::vbChecked;

  std::vector<std::string> lines;
  p_.RetryCount = 0;
  // Scope runs inside the attempt, so a scope that cannot be told is handled like a failed search.
  // lines is assigned only when FindOrders returns, so a broken attempt adds nothing to the list.
  const bool found = core::detail::RetryAttempts(
      p_, p_.RetryLimit,
      [&] {
        core::Guard(p_, [&] { SetMousePointer(ui::vbHourglass); });
        lines = FindOrders(p_, kind_.store, Scope(), search);
      },
      &p_.RetryCount);
  if (!found) {
    // The busy panel goes and the list returns before the failure is told. The search text stays
    // in the box for another try.
    ShowBusy(false);
    core::Guard(p_, [&] {
      SetMousePointer(ui::vbDefault);
      List1.SetVisible(true);
    });
    core::ReportFailure(p_, kind_.failure);
    return;
  }
  core::Guard(p_, [&] {
    for (const std::string& line : lines) List1.AddItem(line);
  });
  ShowBusy(false);
  const size_t n = lines.size();
  core::Guard(p_,
              [&] { Label4.SetCaption(std::to_string(n) + (n == 1 ? " Match." : " Matches.")); });
  core::Guard(p_, [&] {
    SetMousePointer(ui::vbDefault);
    List1.SetVisible(true);
    // Leaves a single space, which the trim of the next search takes off again: typing after it
    // gives " pump", searched as "pump".
    Text1.SetText(" ");
    Text1.SetFocus();
  });
}

void SearchWindow::Text1_KeyDown(int& keyCode, int) {
  if (!kind_.enterSearches || keyCode != ui::vbKeyReturn) return;
  // Zeroed so that the key is used up here and the text box does not act on it as well.
  keyCode = 0;
  Command1_Click();
}

void SearchWindow::List1_DblClick() {
  // With no line selected the index is -1 and the double-click is ignored.
  if (List1.ListIndex() < 0) return;
  ResultChosen(List1.Text());
}

void SearchWindow::Command15_Click() {
  if (ClearsQueueBold()) {
    if (frmMain* m = p_.IfLoaded<frmMain>())
      core::Guard(p_, [&] { m->MF1.SetCellFontBold(false); });
  }
  core::Guard(p_, [&] { ui::Unload(*this); });
}

}  // namespace history
