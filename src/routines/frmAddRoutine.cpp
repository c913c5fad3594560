// The routine window's design state, its opening, its two modes, the
// statistics shown each time it becomes active, the switches' colours and
// its keys. The choices of item type, item, task and meter are in
// frmAddRoutine_choices.cpp.
#include "routines/frmAddRoutine.h"

#include <string>
#include <type_traits>

#include "core/failure.h"
#include "core/helpers.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/shared.h"
#include "routines/hooks.h"
#include "routines/maturity.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace {

// Check boxes and markers take this same back colour, so they blend into the panel behind them; a
// change here must suit all of them.
constexpr ui::Color kPanel = ui::RGB(236, 240, 245);
using ui::kWhite;
// The panel headers: dark blue while "Project Request" is ticked, else teal.
constexpr ui::Color kHeaderProject = ui::RGB(0, 0, 150);
constexpr ui::Color kHeaderPlain = ui::RGB(0, 128, 128);
// The state shapes and the number box: dark grey while the routine
// generates work orders, red while it does not.
constexpr ui::Color kGenerating = ui::RGB(64, 64, 64);
constexpr ui::Color kNotGenerating = ui::RGB(255, 0, 0);

// What a picture box panel's border takes from its width, both sides together.
constexpr int kPanelBorder = 60;

// A panel (a picture box or a frame) and its coloured header across its top.
template <class Box>
void Panel(Box& box, ui::Control& in, ui::Label& header, const char* caption, int left, int top,
           int width, int height) {
  d(box).In(in).Border(1).Back(kPanel).At(left, top, width, height);
  // The heading spans the panel inside a picture box's border, and a
  // frame's up to the etched line along its right edge, two pixels wide.
  const int px = in.Parent() ? in.Parent()->GetDriver().TwipsPerPixelX() : 15;
  // At 15 twips to the pixel a picture box 6900 wide gets a 6840 header (6900 - 60), and a frame
  // 4440 wide gets one of 4410 (4440 - 2 * 15). When the container has no parent to ask for a
  // driver, 15 is assumed.
  const int inside = std::is_same_v<Box, ui::PictureBox> ? width - kPanelBorder : width - 2 * px;
  // The header takes the top 270 twips of the box, and positions inside the box count from its own
  // corner, so a panel's other controls have to start below that.
  d(header).In(box).Caption(caption).Bold().Fore(kWhite).Back(kHeaderPlain).At(0, 0, inside, 270);
}

// The default width fits the usual column: a label at 120 that is 1560 wide ends at 1680, clear of
// the fields that begin at 1740.
void CaptionLabel(ui::Label& l, ui::Control& box, const char* text, int left, int top,
                  int width = 1560) {
  d(l).In(box).Caption(text).Clear().At(left, top, width, 255);
}

// A small button that shows a program picture and says what it does.
void IconButton(core::Program& p, ui::CommandButton& b, ui::Control& box, const char* role,
                const char* tip, int left, int top) {
  // Style 1 is the graphical button; in the standard style the picture would not show.
  d(b).In(box)
      .Style(1)
      .Picture(core::ProgramPicture(p, core::ButtonPicture(role)))
      .Tip(tip)
      .At(left, top, 315, 315);
}

void Marker(core::Program& p, ui::PictureBox& pic, ui::Control& box, const char* role,
            const char* tip, int left, int top) {
  // A marker's tip states a condition of the routine or its task, so it starts hidden and has to
  // be shown once that condition is known to hold.
  d(pic)
      .In(box)
      .Border(0)
      .Back(kPanel)
      .Picture(core::ProgramPicture(p, core::ButtonPicture(role)))
      .Tip(tip)
      .At(left, top, 315, 315)
      .Hidden();
}

}  // namespace

frmAddRoutine::frmAddRoutine(core::Program& p) : Form(p.Driver(), "frmAddRoutine"), p_(p) {
  // The design comes before the handlers are attached, so the initial texts and settings cannot
  // run a choice handler on a half-built window.
  Design();

  Load = [this] { Form_Load(); };
  Resize = [this] { Form_Resize(); };
  Activate = [this] { Form_Activate(); };
  Combo1.Click = [this] { Combo1_Click(); };
  Combo2.Click = [this] { Combo2_Click(); };
  Combo3.Click = [this] { Combo3_Click(); };
  Combo4.Click = [this] { Combo4_Click(); };
  // Both boxes run the same handler because the colour depends on the two together, not on the one
  // just clicked.
  Check1.Click = [this] { ShowGenerationState(); };
  Check2.Click = [this] { ShowGenerationState(); };
  Check6.Click = [this] { Check6_Click(); };
  // The order of these two calls does not matter for F2: its handler looks up the button's Click
  // when the key is pressed, not when it is bound.
  BindKeys();
  BindCommands();
}

void frmAddRoutine::Design() {
  SetCaption("Maintenance Routine");
  SetBorderStyle(ui::vbFixedSingle);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 11790, 8550);

  // clang-format off
  d(Picture2).Border(0).Back(kPanel).At(0, 0, 11700, 8100);
  d(Picture19).In(Picture2).Border(0).Back(kPanel).At(0, 0, 11700, 900);
  d(Picture11).In(Picture2).Border(0).Back(kPanel).At(120, 960, 6900, 45);
  d(Picture12).In(Picture2).Border(0).Back(kPanel).At(7140, 960, 4440, 45);
  d(Picture13).In(Picture2).Border(0).Back(kPanel).At(120, 7080, 6900, 780);
  d(Picture3).In(Picture2).Border(0).Back(kWhite).At(8640, 60, 2940, 780);
  // AutoSize fits this box to its picture, so it is given a position but no size.
  d(Picture1).In(Picture3).Border(0).Back(kWhite).AutoSize().At(60, 60)
      .Picture(core::ProgramPicture(p_, core::kPicLogo));
  // clang-format on

  DesignSetup();
  DesignOptions();
  DesignMeter();
  DesignInformation();

  // clang-format off
  d(Command4).In(Picture13).Caption("&Save").Tip("Save routine.").At(120, 150, 1200, 495);
  d(Command2).In(Picture13).Caption("&Close").Tip("Close routine window.")
      .At(1440, 150, 1200, 495);
  d(Command9).In(Picture13).Style(1).Picture(core::ProgramPicture(p_, core::ButtonPicture("edit")))
      .Tip("Routine addendums.").At(2760, 150, 600, 495);
  d(Command12).In(Picture13).Style(1)
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("analyzer")))
      .Tip("Routine Analyzer.").At(3480, 150, 600, 495);

  // The holders other windows fill and the save reads.
  for (ui::TextBox* t : {&Text22, &Text6, &Text7}) d(*t).In(Picture2).Hidden().At(0, 0, 1200, 315);
  d(List1).In(Picture2).Hidden().At(0, 0, 2400, 600);
  for (ui::Label* l : {&lblCat1, &lblCat2, &lblCat3, &lblCat4, &lblORActive, &lblTaxLabor,
                       &lblTaxParts, &lblResp, &lblClass, &lblAssignTo, &lblIHCostCenter,
                       &lblIHStaffQty, &lblIHTax, &lblContractor, &lblRateHR, &lblConCostCenter,
                       &lblConTax})
    d(*l).In(Picture2).Hidden().At(0, 0, 1200, 255);
  d(Image3).In(Picture2).Hidden().Picture(core::ProgramPicture(p_, core::kPicNoImage));
  d(Image4).In(Picture2).Hidden().Picture(core::ProgramPicture(p_, core::kPicBadImage));
  // clang-format on

  // The initial texts of a freshly opened window.
  Text1.SetText("000000");
  for (ui::TextBox* t : {&Text3, &Text4, &Text5}) t->SetText("N/A");
  Label13.SetCaption("N/A");
  Text6.SetText("0");
  // These zeros are values as well as texts: in lblResp "0" means in-house, and in lblORActive
  // anything but "1" means no override, so an untouched window stands for an in-house routine
  // without one.
  for (ui::Label* l : {&Label51, &lblBypCount, &lblResp, &lblORActive}) l->SetCaption("0");
  lblOT.SetCaption("?%");
  for (ui::Label* l : {&Label5, &Label17, &Label22, &Label24, &Label27, &Label29})
    l->SetCaption("N/A");
  // Called by hand because no Click handler is attached yet; without it the number box and its
  // shapes would keep their default colours until one of the two boxes is clicked.
  ShowGenerationState();
}

void frmAddRoutine::DesignSetup() {
  Panel(Picture5, Picture2, Label18, "ROUTINE SETUP", 120, 1020, 6900, 3990);
  // clang-format off
  CaptionLabel(capRoutNum, Picture5, "Routine Number:", 120, 450);
  d(Text1).In(Picture5).Bold().Fore(kWhite).At(1740, 420, 1200, 315);
  for (ui::Shape* s : {&Shape2, &Shape3}) {
    // ShowGenerationState colours these shapes through their fill, which shows only with a solid
    // fill style; the line around them is left out so that they merge with the number box.
    s->SetShape(ui::vbShapeRectangle);
    s->SetFillStyle(ui::vbFSSolid);
    s->SetBorderStyle(0);
  }
  // The state shapes close the number box at either end, in its colour:
  // apart from it they would be empty boxes that say nothing.
  d(Shape2).In(Picture5).At(1680, 420, 60, 315);
  // The three pieces meet without a gap: the left shape ends at 1680 + 60 = 1740, where Text1
  // begins, and Text1 ends at 1740 + 1200 = 2940, where this one begins. Moving or widening Text1
  // means moving the shapes too.
  d(Shape3).In(Picture5).At(2940, 420, 60, 315);
  CaptionLabel(capRoutType, Picture5, "Routine Type:", 120, 840);
  d(Combo1).In(Picture5).Style(2).At(1740, 810, 2400, 315);
  CaptionLabel(capItem, Picture5, "Associated Item:", 120, 1230);
  d(Combo2).In(Picture5).Style(2).At(1740, 1200, 4200, 315);
  IconButton(p_, Command5, Picture5, "item", "Click for item details.", 5985, 1200);
  IconButton(p_, Command8, Picture5, "hierarchy", "View item hierarchy.", 6330, 1200);
  // This panel lies over the item type and item rows: it runs from 810, the top of Combo1, to 810
  // + 705 = 1515, the bottom of Combo2 (1200 + 315). A multi-item task shows it in place of a
  // single item, so it must keep covering both rows when they move.
  d(Picture18).In(Picture5).Border(0).Back(kPanel).At(120, 810, 6660, 705).Hidden();
  CaptionLabel(Label31, Picture18, "Multi-Item Task:", 0, 30);
  d(Label51).In(Picture18).Clear().Bold().At(1620, 30, 600, 255);
  d(Command10).In(Picture18).Caption("Associated Items && Responsibilities")
      .Tip("Click to set associated items & responsibilities.").At(2280, 0, 3600, 375);
  CaptionLabel(capTask, Picture5, "Task Number:", 120, 1620);
  d(Combo3).In(Picture5).Style(2).At(1740, 1590, 4200, 315);
  IconButton(p_, Command6, Picture5, "tasks", "View task information.", 5985, 1590);
  IconButton(p_, Command7, Picture5, "hierarchy", "View task hierarchy.", 6330, 1590);
  CaptionLabel(capStart, Picture5, "Starting Date:", 120, 2010);
  d(Text2).In(Picture5).At(1740, 1980, 1200, 315);
  IconButton(p_, Command29, Picture5, "calendar", "Click to display calendar.", 2985, 1980);
  d(Command3).In(Picture5).Caption("Today").Tip("Sets starting date to today's date.")
      .At(3345, 1980, 700, 315);
  IconButton(p_, Command13, Picture5, "scheduler",
             "Forecast future work orders for this routine.", 4090, 1980);
  // Off until SetModes finds a stored routine with a date-based task; a window that is still being
  // filled has nothing to forecast.
  Command13.SetEnabled(false);
  CaptionLabel(capLastOcc, Picture5, "Last Occurrence:", 120, 2400);
  d(txtOC).In(Picture5).At(1740, 2370, 600, 315).Hidden();
  d(lblBypCount).In(Picture5).Clear().Hidden().At(2400, 2400, 600, 255);
  // Shares its place with txtOC and lblBypCount, which start hidden. This text and those two are
  // alternatives, so whatever shows the one has to hide the other.
  d(Label33).In(Picture5).Caption("Not applicable").Clear().At(1740, 2400, 1800, 255);
  // Stretch scales each picture to the box, so a large item picture cannot grow over the fields
  // beside it.
  d(Image1).In(Picture5).Stretch().Border(1).At(4560, 2370, 2160, 1500)
      .Picture(core::ProgramPicture(p_, core::kPicNoImage));
  // clang-format on
}

void frmAddRoutine::DesignOptions() {
  Panel(Picture7, Picture2, Label19, "ROUTINE OPTIONS", 120, 5100, 6900, 1830);
  // clang-format off
  d(Check1).In(Picture7).Caption("Generate W.O. Automatically").Back(kPanel)
      .At(120, 390, 3000, 255);
  d(Check2).In(Picture7).Caption("Suspend Routine").Back(kPanel).At(120, 690, 3000, 255);
  d(Check4).In(Picture7).Caption("Use Variable Timing").Back(kPanel).At(120, 990, 3000, 255);
  d(Check6).In(Picture7).Caption("Project Request").Back(kPanel).At(3480, 390, 3000, 255);
  d(chkPhantom).In(Picture7).Caption("Phantom").Back(kPanel).At(3480, 690, 3000, 255);
  Marker(p_, picOR, Picture7, "edit", "An assignment override is active.", 3480, 1290);
  Marker(p_, picHdr, Picture7, "filter", "A custom category is set.", 3840, 1290);

  Panel(Picture8, Picture2, Label21, "CASCADING FREQUENCY - ASSOCIATED ITEM", 7140, 1020, 4440, 1080);
  // Disabling the container keeps the mouse and keyboard from everything inside it, so the parent
  // routine cannot be chosen until the panel is enabled. Frame1 is treated the same way for the
  // meter.
  Picture8.SetEnabled(false);
  CaptionLabel(capAssocRout, Picture8, "Associated Routine:", 120, 450);
  d(Combo5).In(Picture8).Style(2).At(1740, 420, 1500, 315);
  IconButton(p_, Command1, Picture8, "routines", "View routine details.", 3300, 420);
  Marker(p_, Picture10, Picture8, "hierarchy", "The task is cascading.", 3960, 420);
  // clang-format on
}

void frmAddRoutine::DesignMeter() {
  // clang-format off
  Panel(Frame1, Picture2, Label16, "METER READING SETUP", 7140, 2190, 4440, 2820);
  // The header label serves as the heading; a caption of the frame's own would be drawn into its
  // top edge as well.
  Frame1.SetCaption("");
  Frame1.SetEnabled(false);
  CaptionLabel(capMeter, Frame1, "Meter Name/Type:", 120, 450);
  d(Combo4).In(Frame1).Style(2).At(1740, 420, 1900, 315);
  IconButton(p_, Command11, Frame1, "search", "Click to display lookup window.", 3690, 420);
  IconButton(p_, cmdHeir, Frame1, "hierarchy", "View meter hierarchy.", 4050, 420);
  CaptionLabel(capCurrent, Frame1, "Current Reading:", 120, 840);
  d(Text3).In(Frame1).At(1740, 810, 1200, 315);
  d(Label13).In(Frame1).Clear().At(3000, 840, 900, 255);
  CaptionLabel(capRollPoint, Frame1, "Rollover Point:", 120, 1230);
  d(Text4).In(Frame1).At(1740, 1200, 1200, 315);
  CaptionLabel(capRollStart, Frame1, "Rollover Start:", 120, 1620);
  d(Text5).In(Frame1).At(1740, 1590, 1200, 315);
  d(Check3).In(Frame1).Caption("Synchronize last schedule date for this routine.").Back(kPanel)
      .At(120, 2010, 4200, 255);
  d(Check5).In(Frame1).Caption("Synchronize all.").Back(kPanel).At(120, 2310, 4200, 255);
  Marker(p_, Picture9, Frame1, "meter", "The task is meter-based.", 3960, 1200);
  Marker(p_, Picture14, Frame1, "meter", "More than one routine uses this meter.", 3960, 1590);
  // clang-format on
}

void frmAddRoutine::DesignInformation() {
  Panel(Picture4, Picture2, Label14, "ROUTINE INFORMATION", 7140, 5100, 4440, 2880);
  // clang-format off
  CaptionLabel(Label6, Picture4, "Times Generated: (System)   Maturity:", 120, 360, 2700);
  // Form_Activate reads this caption back as a number for the maturity; the initial "N/A" counts
  // as 0 there.
  d(Label17).In(Picture4).Clear().Bold().At(2880, 360, 500, 255);
  d(Picture6).In(Picture4).Border(0).Back(kPanel).At(3420, 300, 480, 480);  // the badge's size
  CaptionLabel(capOnTime, Picture4, "On-Time:", 120, 660, 1300);
  d(lblOT).In(Picture4).Clear().Bold().At(1500, 660, 900, 255);
  CaptionLabel(capLastDone, Picture4, "Last Performed On:", 120, 960, 1500);
  d(Label5).In(Picture4).Clear().Bold().Tip("The date this routine was last performed.")
      .At(1680, 960, 1500, 255);
  d(Picture15).In(Picture4).Border(0).Back(kPanel)
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("history")))
      .Tip("View work order history for this routine.").At(3720, 930, 315, 315);
  // A second header within the same panel, so Panel cannot place it. Its width repeats what Panel
  // works out for Label14, 4440 - 60 = 4380, and has to follow the panel's width.
  d(Label25).In(Picture4).Caption("TASK INFORMATION").Bold().Fore(kWhite).Back(kHeaderPlain)
      .At(0, 1290, 4440 - kPanelBorder, 270);
  CaptionLabel(capTaskNum, Picture4, "Task Number:", 120, 1650, 1300);
  d(Label29).In(Picture4).Clear().Bold().Tip("Task number.").At(1500, 1650, 1200, 255);
  IconButton(p_, cmdViewTask, Picture4, "tasks", "View task information.", 3720, 1620);
  CaptionLabel(capTaskType, Picture4, "Task Type:", 120, 1950, 1300);
  d(Label27).In(Picture4).Clear().Bold().At(1500, 1950, 2800, 255);
  CaptionLabel(capTaskStatus, Picture4, "Task Status:", 120, 2250, 1300);
  d(Label24).In(Picture4).Clear().Bold().At(1500, 2250, 2800, 255);
  CaptionLabel(capFrequency, Picture4, "Frequency:", 120, 2550, 1300);
  d(Label22).In(Picture4).Clear().Bold().At(1500, 2550, 2800, 255);
  // clang-format on
}

void frmAddRoutine::Form_Load() {
  core::Guard(p_, [&] {
    const ui::Picture fade = core::FadePicture(p_);
    for (ui::PictureBox* b : {&Picture2, &Picture19, &Picture11, &Picture12, &Picture13})
      b->SetPicture(fade);
  });
  // Large fonts: the logo goes to the top right corner and the information
  // panel to a plain colour, the one the other panels show.
  if (p_.Driver().TwipsPerPixelX() == 12) {
    // Twelve twips to the pixel is 120 dpi (1440 / 12), against 15 at the usual 96. At the design
    // widths the logo box lands at 11790 - 2940 - 200 = 8650, and 300 twips lower than designed.
    core::Guard(p_, [&] { Picture3.Move(Width() - Picture3.Width() - 200, 360); });
    core::Guard(p_, [&] {
      // The picture is cleared first, since a picture is drawn over the back colour and would hide
      // it.
      Picture4.SetPicture(ui::Picture());
      Picture4.SetBackColor(kPanel);
    });
  }
  // The item and task lists open taller than the box and 400 pixels wide.
  struct Drop {
    // A reference, so that the loop sets up the window's own combo box although the Drop entries
    // themselves are const.
    ui::ComboBox& combo;
    int pixels;  // box and list together
  };
  for (const Drop& drop : {Drop{Combo2, 330}, Drop{Combo3, 300}}) {
    core::Guard(p_, [&] {
      // The drop height is that of the list alone, so the box is taken off the total: a box of 315
      // twips is 21 pixels at 15 to the pixel, which leaves 330 - 21 = 309 for the items and 300 -
      // 21 = 279 for the tasks.
      drop.combo.SetDropHeight(drop.pixels - core::TwipsToPixels(p_, drop.combo.Height(), 1));
      core::SetDropWidth(drop.combo, 400);
    });
  }
}

// The mode: a routine shown to look at only has its lists locked and its
// options off.
void frmAddRoutine::Form_Resize() {
  // Read from the shared modes, which SetModes writes, so the locks follow whatever is there when
  // the window is resized. Only the exact text "EDIT" unlocks; an empty mode counts as look only.
  const bool edit = p_.Get<core::WindowModes>().RoutViewMode == "EDIT";
  core::Guard(p_, [&] {
    if (edit) {
      Combo2.SetFocus();
    } else {
      Command2.SetFocus();
    }
  });
  for (ui::ComboBox* c : {&Combo1, &Combo2, &Combo3, &Combo5})
    core::Guard(p_, [&] { c->SetLocked(!edit); });
  // Disabling the panel puts all the option boxes out of reach in one step, and they still show
  // their values.
  core::Guard(p_, [&] { Picture7.SetEnabled(edit); });
}

void frmAddRoutine::Form_Activate() {
  routines::RoutineHooks& hooks = p_.Get<routines::RoutineHooks>();
  core::Guard(p_, [&] {
    // The percentage has to be set before the badge is chosen below, which reads it back from
    // lblOT. An empty answer shows as "NH", which Val turns into 0.
    const std::string onTime = hooks.onTimeText(vb::Trim(Text1.Text()));
    lblOT.SetCaption(onTime.empty() ? "NH" : onTime);
  });
  core::Guard(p_, [&] {
    // A new or copied routine gets level 1 outright, whatever the captions say; otherwise the
    // level comes from the times generated and the on-time percentage as the window shows them.
    const int level = mode_ == "NEW" ? 1
                                     : routines::MaturityLevel(vb::Val(Label17.Caption()),
                                                               vb::Val(lblOT.Caption()));
    Picture6.SetPicture(hooks.maturityBadge(level));
  });
}

// Call this after the window is filled: it takes the stored number from Text1 and the forecast
// state from dateTask_, which is false until a date-based task has been chosen.
void frmAddRoutine::SetModes(const std::string& editMode, const std::string& viewMode) {
  mode_ = editMode;
  const bool stored = editMode == "EDIT";
  // Trimmed and in capitals, so " ab12 " is kept as "AB12". Any mode other than "EDIT" empties it,
  // so a new or copied routine does not carry the number of a stored one.
  storedNum_ = stored ? vb::UCase(vb::Trim(Text1.Text())) : "";
  core::Guard(p_, [&] { Text1.SetLocked(stored); });
  core::WindowModes& modes = p_.Get<core::WindowModes>();
  modes.EditMode = editMode;
  modes.RoutViewMode = viewMode;
  // Only a stored routine can be forecast, and only by date.
  core::Guard(p_, [&] { Command13.SetEnabled(dateTask_ && mode_ == "EDIT"); });
}

void frmAddRoutine::ShowGenerationState() {
  // Suspension outweighs automatic generation: with both boxes ticked the routine shows red, and
  // only Check1 ticked with Check2 not ticked gives grey.
  const bool generating = Check1.Value() == ui::vbChecked && Check2.Value() != ui::vbChecked;
  const ui::Color color = generating ? kGenerating : kNotGenerating;
  core::Guard(p_, [&] {
    Shape2.SetFillColor(color);
    Shape3.SetFillColor(color);
    Text1.SetBackColor(color);
  });
}

void frmAddRoutine::Check6_Click() {
  const ui::Color color = Check6.Value() == ui::vbChecked ? kHeaderProject : kHeaderPlain;
  // These are the headers that Panel colours, and Label25, which is placed by hand. A new panel's
  // header must be added here, or it stays teal when the others turn blue.
  for (ui::Label* l : {&Label18, &Label16, &Label21, &Label14, &Label25, &Label19})
    core::Guard(p_, [&] { l->SetBackColor(color); });
}

void frmAddRoutine::BindKeys() {
  // F2 in a field runs the command beside it.
  auto f2 = [](ui::Control& field, ui::CommandButton& command) {
    // The button is captured by reference, which holds because field and button are members of the
    // same window and go together.
    field.KeyDown = [&command](int& keyCode, int) {
      if (keyCode == ui::vbKeyF2) command.Fire(command.Click);
    };
  };
  f2(Combo2, Command5);
  f2(Combo3, Command6);
  f2(Combo4, Command11);
  f2(Combo5, Command1);
  f2(Text2, Command29);

  // The readings take digits and the control keys below 10 (backspace, tab).
  for (ui::TextBox* t : {&Text3, &Text4, &Text5}) {
    t->KeyPress = [](int& keyAscii) {
      // Setting the key to 0 drops it. A "7" passes, while "." and "-" are dropped, and so are
      // Enter (13) and Ctrl+V (22), since they are not below 10. Texts set by the program, such as
      // "N/A", do not come through here.
      if (keyAscii >= 10 && (keyAscii < '0' || keyAscii > '9')) keyAscii = 0;
    };
  }
  for (ui::TextBox* t : {&Text3, &Text4, &Text5, &txtOC}) {
    // Selecting the whole text on entry lets the first key typed replace it, so "N/A" need not be
    // deleted by hand. The pointer t is captured by value because the loop variable is gone when
    // the handler runs.
    t->GotFocus = [this, t] {
      core::Guard(p_, [&] {
        t->SetSelStart(0);
        t->SetSelLength(static_cast<int>(vb::Len(vb::Trim(t->Text()))));
      });
    };
  }
  // The last occurrence is a number.
  txtOC.Change = [this] {
    core::Guard(p_, [&] {
      // The text is rewritten as the number it starts with: "12a" becomes "12", "007" becomes "7"
      // and an empty box "0". Setting the text can raise Change again; the comparison ends that,
      // as the second pass finds the two equal.
      const std::string number = vb::CStr(vb::Variant(vb::Val(txtOC.Text())));
      if (number != txtOC.Text()) txtOC.SetText(number);
    });
  };
}
