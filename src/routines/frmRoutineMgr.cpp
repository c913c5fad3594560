// The Routine Manager's design, its load and resize, and the binding of its
// events; the commands are in frmRoutineMgr_commands.cpp.
#include "routines/frmRoutineMgr.h"

#include <algorithm>
#include <utility>

#include "core/failure.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "routines/routine_list.h"
#include "tasks/manager_window.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"

// Lays out the routine list's window, ties its controls and menus to their handlers and refits
// everything when the size changes. The constructor makes the frame, then the controls, the menus
// and the bindings. The captions of the category sorts come from the shared RoutineListState; they
// are applied while the menus are designed and again on load, after that state has been refreshed.
// Resizing works from the button row upwards, and later steps read positions set by earlier ones,
// so its order matters.
frmRoutineMgr::frmRoutineMgr(core::Program& p) : Form(p.Driver(), "frmRoutineMgr"), p_(p) {
  tasks::DesignManagerFrame(*this, "Routine Manager");
  Design();
  DesignMenus();
  BindHandlers();
}

void frmRoutineMgr::Design() {
  core::Program& p = p_;
  // The frame, the common controls and the picture buttons come from helpers in tasks; this window
  // passes in only its own values and texts.
  tasks::DesignManagerControls(
      p, *this,
      {.logoLeft = 9015,
       .cols = routines::kRoutineCols,
       .countTip = "Displays the total number of routines.",
       .hint = "Right-click on the routine listing to display sorting options. Press M to "
               "mark/unmark routine.",
       .closeTip = "Close the routine manager."});
  tasks::DesignPictureButtons(p, {{Command10, "new", "Add a new routine."},
                                  {Command1, "clipboard", "Copy the selected routine."},
                                  {Command11, "edit", "Edit the selected routine."},
                                  {Command8, "delete", "Delete the selected routine."},
                                  {Command5, "new", "Manually post the selected routine."},
                                  {Command3, "clipboard", "Bulk copy individual routines."},
                                  {Command6, "clipboard", "Bulk copy all routines."},
                                  {Command7, "calendar", "Update routine start dates."},
                                  {cmdHeir, "hierarchy", "Click to view routine hierarchy."},
                                  {Command12, "analyzer", "Routine Analyzer."},
                                  {Command9, "skip", "Occurrence Bypass Viewer."}});
  tasks::DesignPictureButton(p, {cmdShowFilterOptions, "filter", "Filter options."}, 9540);
  tasks::DesignPictureButton(p, {Command4, "tasks", "Display the task manager."}, 10860);

  auto pic = [&p](std::string_view file) { return core::ProgramPicture(p, file); };
  // clang-format off
  d(lblFilter).In(Picture1).Caption(" Listing is Filtered - Click any key to remove filter")
      .Back(ui::RGB(255, 255, 192)).Bold().Hidden().At(0, 0, 11620, 220);
  d(Image1).Tip("Click to view image at normal size.").At(120, 20, 1300, 650);
  d(Image3).Picture(pic(core::kPicNoImage)).At(0, 9600, 300, 300);
  d(Image4).Picture(pic(core::kPicBadImage)).At(400, 9600, 300, 300);
  // clang-format on
}

void frmRoutineMgr::DesignMenus() {
  menPopup.SetCaption("Popup");
  // Hidden so that the popup takes no place on a menu bar.
  menPopup.SetVisible(false);
  menViewTask.SetCaption("View Task");
  menRA.SetCaption("Routine Analysis");
  menViewAssoc.SetCaption("View Associations");
  mnuBulkDel.SetCaption("Delete Marked Routines");
  // A caption of a single dash makes a menu item a separator line.
  for (ui::Menu* sep : {&menSep1, &menSep2}) sep->SetCaption("-");
  menSort1.SetCaption("Sort by ROUTINE #");
  menSort3.SetCaption("Sort by ITEM");
  menSort12.SetCaption("Sort by METER");
  menSort11.SetCaption("Sort by START DATE");
  menSort4.SetCaption("Sort by TASK #");
  menSort13.SetCaption("Sort by TASK DESCRIPTION");
  menSort2.SetCaption("Sort by TYPE");
  menSort5.SetCaption("Sort by LAST UPDATE DATE");
  menSort6.SetCaption("Sort by LAST UPDATED BY");
  // The four category sorts, menSort7 to menSort10, get their captions here instead of a fixed
  // text.
  ShowCategorySorts();
}

void frmRoutineMgr::BindHandlers() {
  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  // The key is passed on by reference, so what the handler writes to it reaches whoever raised the
  // event. The same holds for cancel in QueryUnload and for the grid's key below.
  KeyDown = [this](int& key, int shift) { Form_KeyDown(key, shift); };
  QueryUnload = [this](bool& cancel, int mode) { Form_QueryUnload(cancel, mode); };
  Command10.Click = [this] { Command10_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  cmdHeir.Click = [this] { cmdHeir_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdShowFilterOptions.Click = [this] { cmdShowFilterOptions_Click(); };
  lblFilter.Click = [this] { lblFilter_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Image1.Click = [this] { Image1_Click(); };
  menViewTask.Click = [this] { menViewTask_Click(); };
  // The menu item follows the button's state, so disabling Command12 blocks the analysis by both
  // ways.
  menRA.Click = [this] {
    if (Command12.Enabled()) Command12_Click();
  };
  menViewAssoc.Click = [this] { menViewAssoc_Click(); };
  mnuBulkDel.Click = [this] { mnuBulkDel_Click(); };
  // The sort menus and the order each gives (the value RMDEF stores).
  const std::pair<ui::Menu*, int> sorts[] = {
      {&menSort1, 1},   {&menSort3, 2},   {&menSort5, 3},  {&menSort2, 4}, {&menSort4, 5},
      {&menSort6, 6},   {&menSort7, 7},   {&menSort8, 8},  {&menSort9, 9}, {&menSort10, 10},
      {&menSort11, 11}, {&menSort12, 12}, {&menSort13, 13}};
  // A menu's number is not always its order: menSort3 gives 2, menSort5 gives 3, menSort2 gives 4
  // and menSort4 gives 5. The order is copied into each handler, because the table is gone once
  // this method returns.
  for (const auto& [menu, sort] : sorts) menu->Click = [this, sort = sort] { SortBy(sort); };
  Flx1.SelChange = [this] { Flx1_SelChange(); };
  Flx1.DblClick = [this] { Flx1_DblClick(); };
  Flx1.KeyDown = [this](int& key, int shift) { Flx1_KeyDown(key, shift); };
  Flx1.MouseDown = [this](int button, int shift, float x, float y) {
    Flx1_MouseDown(button, shift, x, y);
  };
}

void frmRoutineMgr::Form_Load() {
  core::Guard(p_, [&] { Picture5.SetPicture(core::FadePicture(p_)); });
  // Must run before ShowCategorySorts, which only reads the captions from the shared state.
  routines::LoadRoutineCaptions(p_);
  ShowCategorySorts();
}

// Entry i of the captions belongs to menSort7 + i. A second caption of PUMPS makes menSort8 read
// "Sort by PUMPS"; a blank one hides the item, so an unused category offers no sort.
void frmRoutineMgr::ShowCategorySorts() {
  const routines::RoutineListState& state = p_.Get<routines::RoutineListState>();
  ui::Menu* items[] = {&menSort7, &menSort8, &menSort9, &menSort10};
  for (size_t i = 0; i < 4; ++i) {
    core::Guard(p_, [&] { items[i]->SetCaption("Sort by " + state.captions[i]); });
    core::Guard(p_, [&] { items[i]->SetVisible(!vb::Trim(state.captions[i]).empty()); });
  }
}

void frmRoutineMgr::Form_Resize() {
  core::Program& p = p_;
  const int w = Width();
  const int h = Height();
  // The caption bar: what the frame takes in height beyond its side borders.
  const int b = (h - ScaleHeight()) - (w - ScaleWidth());
  // With a height of 9000, an inner height of 8400 and side borders of 120 together, the caption
  // bar comes to 600 - 120 = 480, and the buttons stand at 9000 - 480 - 675 = 7845.
  const int top = h - b - 675;
  for (ui::CommandButton* c :
       {&Command10, &Command11, &Command8, &Command1, &Command5, &Command3, &Command6, &Command2,
        &Command4, &cmdExport, &cmdShowFilterOptions, &cmdHeir, &Command7, &Command12, &Command9})
    core::Guard(p, [&] { c->SetTop(top); });
  // The fifteen buttons keep their designed spacing where it fits, and
  // share the width of a narrower window.
  const int pitch = std::min(660, (ScaleWidth() - 360 + 60) / 15);
  // The pitch is a button plus a gap of 60. An inner width of 11880 would allow 772, so the cap of
  // 660 holds and buttons are 600 wide; 9000 gives 580 and buttons of 520. Eleven buttons run from
  // the left edge here, and the other four are set from the right.
  int left = 120;
  for (ui::CommandButton* c : {&Command10, &Command1, &Command11, &Command8, &Command5, &Command3,
                               &Command6, &Command7, &cmdHeir, &Command12, &Command9}) {
    core::Guard(p, [&] { c->Move(left, top, pitch - 60, c->Height()); });
    left += pitch;
  }
  // The right-hand group is chained: each button takes its place from the Left of the one before,
  // so this one must move first. At a width of 12000 and a pitch of 660 they land at 11160, 10500,
  // 9840 and 9180.
  core::Guard(p,
              [&] { Command2.Move(w - (pitch - 60) - 240, top, pitch - 60, Command2.Height()); });
  core::Guard(p,
              [&] { Command4.Move(Command2.Left() - pitch, top, pitch - 60, Command4.Height()); });
  core::Guard(
      p, [&] { cmdExport.Move(Command4.Left() - pitch, top, pitch - 60, cmdExport.Height()); });
  core::Guard(p, [&] {
    cmdShowFilterOptions.Move(cmdExport.Left() - pitch, top, pitch - 60,
                              cmdShowFilterOptions.Height());
  });
  core::Guard(p, [&] { Shape1.SetWidth(w + 600); });
  core::Guard(p, [&] { Picture5.SetWidth(w + 600); });
  core::Guard(p, [&] {
    // At 12 twips to the pixel, which is 120 DPI, the logo panel is placed by its own width;
    // otherwise a fixed distance from the right edge is used.
    if (p.Driver().TwipsPerPixelX() == 12) {
      Picture3.Move(w - Picture3.Width() - 200, 360);
    } else {
      Picture3.SetLeft(w - 2985);
    }
  });
  core::Guard(p, [&] { core::ShowLogoIn(p, Picture2); });
  core::Guard(p, [&] { label2.SetTop(Command4.Top() - 400); });
  core::Guard(p, [&] { Check1.Move(w - 2250, h - 1430); });
  // The result is taken off the panel's height below, so the list gives up the room the hint
  // needs. With the buttons at 7845 and a result of 0, the panel is 6345 high.
  const int hint = tasks::FitManagerHint(p, Label1, Check1, Command4.Top() - 400);
  core::Guard(p, [&] {
    Picture1.Move(Picture1.Left(), Picture1.Top(), w - 360, Command4.Top() - 1500 - hint);
  });
  // The banner's room stays above the grid while a filter is on.
  core::Guard(p, [&] {
    // The grid keeps its present top and loses that much height. In a panel 6345 high, a top of
    // 220 leaves 6105 and a top of 0 leaves 6325.
    const int below = Flx1.Top();
    Flx1.Move(0, below, Picture1.Width() - 20, Picture1.Height() - 20 - below);
  });
  core::Guard(p, [&] { lblFilter.SetWidth(Flx1.Width()); });
  core::Guard(p, [&] { Label3.Move(0, h / 2, ScaleWidth()); });
  // Placed from Label3, so it has to follow that move.
  core::Guard(p, [&] { Label4.Move(0, Label3.Top() - 480, ScaleWidth()); });
  core::Guard(p, [&] { Image3.SetTop(h + 1200); });
  core::Guard(p, [&] { Image4.SetTop(h + 1200); });
  // TASK DESCRIPTION takes what the columns leave of the grid's width.
  core::Guard(p, [&] {
    // The sum covers columns 0 to 12, so a column added to the grid must be added to this range
    // too.
    long used = 0;
    for (long c = 0; c <= 12; ++c) used += Flx1.ColWidth(c);
    // With a grid of 11600 and columns of 10000, of which the description has 3000, the others
    // take 7000 and the description gets 11600 - 7000 - 250 = 4350. Repeating this at the same
    // size gives 4350 again, because the others are counted without it. When the columns already
    // fill the grid, their widths are left alone.
    if (used < Flx1.Width()) {
      long others = used - Flx1.ColWidth(routines::kColTaskDesc);
      Flx1.SetColWidth(routines::kColTaskDesc, Flx1.Width() - others - 250);
    }
  });
}

void frmRoutineMgr::SelectRow(long first, long last) {
  tasks::SelectRowCells(p_, Flx1, first, last);
}

// The mark is read from the strikethrough of the row's cell in the grid's current column, not from
// a list kept beside the grid. Code that changes that font therefore changes which rows count as
// marked.
bool frmRoutineMgr::Marked(long row) const {
  return Flx1.StyleAt(row, Flx1.Col()).font.Strikethrough;
}
