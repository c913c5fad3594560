// The task window's design and its handlers other than the save: class and
// individual, responsibility, status, the multi-item box, the key filters,
// the lookup buttons and the buttons that open other windows.
#include "tasks/frmWOSetup.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmDataZoom.h"
#include "core/frmMain.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/lookups.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "tasks/frmOccurrence.h"
#include "tasks/hooks.h"
#include "tasks/staff.h"
#include "tasks/tasks.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "ui/layout_check.h"
#include "vb/strings.h"

namespace {

using ui::kWhite;
// Builds the task window, wires its events and keeps dependent controls in step. The constructor
// lays out the controls and then binds the handlers; Form_Load adds the pictures, list sizes and
// the limits set by the program's settings. Choosing a class refills the individuals and the other
// way round, unless the shared flag filling shows that a stored task is being loaded.
// Responsibility, status and the multi-item box switch fields on, off or to another colour. The
// lower buttons reach other windows mostly through TaskHooks, passing this window so that its
// controls serve as the working copy of the task.
constexpr ui::Color kWOSetupGrey = ui::RGB(224, 224, 224);
constexpr ui::Color kActive = ui::RGB(128, 64, 64);
constexpr ui::Color kSuspended = ui::RGB(255, 0, 0);
using ui::kNavy;

using vb::Blank;

bool IsDigit(int key) {
  return key >= '0' && key <= '9';
}

// A header strip with its caption.
void Header(ui::PictureBox& strip, ui::Label& caption, const char* text, int left, int top,
            int width) {
  // The caption is inset by 90 on both sides, hence width - 180: a strip of 5400 holds a caption
  // of 5220.
  d(strip).Border(0).At(left, top, width, 300);
  d(caption).In(strip).Caption(text).Clear().Bold().Fore(kNavy).At(90, 45, width - 180, 225);
}

// A caption before a field, in a panel or (without one) on the window.
void FieldLabel(ui::Label& label, ui::Control* panel, const char* text, int top) {
  // Callers pass the field's own top; the extra 45 lowers the caption to the field's text line. It
  // ends at 60 + 1500 = 1560, just short of the fields, which start at 1620. With a null panel the
  // same numbers count from the window's corner.
  if (panel) d(label).In(*panel);
  d(label).Caption(text).Clear().Align(ui::vbRightJustify).At(60, top + 45, 1500, 255);
}

}  // namespace

// Handlers are bound after the four design steps, so nothing that is set during the design can run
// a handler on a half-built window.
frmWOSetup::frmWOSetup(core::Program& p) : Form(p.Driver(), "frmWOSetup"), p_(p) {
  SetCaption("Maintenance Task");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  Move(0, 0, 11490, 9000);
  DesignTop();
  DesignDetails();
  DesignResponsibility();
  DesignButtons();
  BindHandlers();
  BindKeys();
}

// clang-format off
void frmWOSetup::DesignTop() {
  d(Picture7).Border(0).At(0, 0, 11490, 1080);
  // Shape2 forms a frame around Text1: it spans 180 to 1920 across and Text1 240 to 1860, which
  // leaves 60 on each side. Both start in the active colour, and StatusColour later changes them
  // together.
  Shape2.SetShape(ui::vbShapeRectangle);
  Shape2.SetFillStyle(0);
  Shape2.SetFillColor(kActive);
  d(Shape2).In(Picture7).Line(kActive).At(180, 300, 1740, 480);
  d(Text1).In(Picture7).Align(ui::vbCenter).Back(kActive).Fore(kWhite).Size(12).Bold()
      .Tip("Task Number").At(240, 360, 1620, 360);
  Text1.SetFontName("Courier New");
  Text1.SetLocked(true);
  Text1.SetMaxLength(10);
  d(Label25).In(Picture7).Caption("  M U L I T I P L E     I T E M   ").Bold().Back(kNavy)
      .Fore(kWhite).Hidden().At(5400, 420, 3600, 255);
  d(Picture3).In(Picture7).Border(0).At(9360, 120, 1920, 840);
  d(Picture1).In(Picture3).Border(0).At(0, 0, 1920, 840);

  d(Label9).Caption("Description:").Clear().Tip("Click to view the whole description.")
      .At(240, 1245, 1020, 255);
  d(Text5).Tip("Brief description of the task.").At(1290, 1200, 7000, 315);
  Text5.SetMaxLength(150);
  d(Picture21).Border(0).Tip("View work order history for this task.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("history"))).At(8400, 1215, 285, 285);
  d(Picture23).Border(0).At(8820, 1200, 2430, 315);
  d(chkMulti).In(Picture23).Caption("Multi-Item Task").At(60, 15, 2300, 285);
}

void frmWOSetup::DesignDetails() {
  Header(Picture15, Label1, "TASK DETAILS", 240, 1680, 5400);
  FieldLabel(Label2, nullptr, "Task Type:", 2040);
  // Style 2 is the drop-down list: the user can pick an entry but not type one. Combo8, the
  // contractor, is the one list here without it, which is why it alone has a KeyPress filter for
  // its text.
  d(Combo1).Style(2).Tip("Type of task classification.").At(1620, 2040, 3480, 315);
  Combo1.SetSorted(true);
  d(Command3).Caption("...").Tip("Task type lookup (F2).").At(5160, 2040, 420, 315);
  FieldLabel(Label3, nullptr, "Priority:", 2460);
  // The only list not sorted, so priorities stay in the order in which they are added.
  d(Combo4).Style(2).Tip("Priority of task.").At(1620, 2460, 3480, 315);
  FieldLabel(Label4, nullptr, "Project:", 2880);
  d(Combo2).Style(2).Tip("Project assigned to this task.").At(1620, 2880, 3480, 315);
  Combo2.SetSorted(true);
  d(Command11).Caption("...").Tip("Project lookup (F2).").At(5160, 2880, 420, 315);

  Header(Picture16, Label5, "ESTIMATED TIME TO COMPLETE", 240, 3360, 5400);
  d(Picture6).Border(0).At(240, 3720, 5400, 420);
  d(Text9).In(Picture6).Align(ui::vbRightJustify).Tip("Hours").At(60, 45, 720, 315);
  Text9.SetMaxLength(3);
  d(Label6).In(Picture6).Caption("Hours").Clear().At(840, 90, 600, 255);
  d(Text10).In(Picture6).Align(ui::vbRightJustify).Tip("Minutes").At(1560, 45, 540, 315);
  Text10.SetMaxLength(2);
  d(Label7).In(Picture6).Caption("Minutes").Clear().At(2160, 90, 800, 255);
  d(Check1).Caption("Update estimated times on open work orders for this task.")
      .At(240, 4200, 5400, 285);

  Header(Picture17, Label8, "TASK STATUS", 240, 4620, 5400);
  d(Picture8).Border(0).At(240, 4980, 5400, 390);
  // The blanks at the start of the caption leave room for the status picture, which is laid over
  // the option at 300. Shortening them narrows the picture in the loop at the end of this method.
  d(Option1).In(Picture8).Caption("      Active").Tip("Task is Active").At(60, 45, 1800, 285);
  d(Picture11).In(Picture8).Border(0).Tip("Task is Active")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("start"))).At(300, 45, 285, 285);
  d(Option2).In(Picture8).Caption("     Suspended").Tip("Task is Suspended")
      .At(2400, 45, 1800, 285);
  d(Picture12).In(Picture8).Border(0).Tip("Task is Suspended")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("pause"))).At(2640, 45, 285, 285);

  Header(Picture18, Label10, "TASK NOTES", 240, 5490, 5400);
  d(Label11).Caption("Task Notes are not printed on the actual work order.").Clear()
      .At(240, 5820, 5400, 255);
  d(Text4).Tip("Non-Printable notes concerning this task.").At(240, 6090, 5400, 1290);
  Text4.SetMultiLine(true);
  Text4.SetScrollBars(ui::vbVertical);
  Text4.SetMaxLength(800);
  // Each status picture lies in the blank its option's caption starts
  // with, never over the caption's first letter.
  for (auto [option, picture] :
       {std::pair{&Option1, &Picture11}, std::pair{&Option2, &Picture12}}) {
    // The room runs from the picture's left edge to the end of the leading blanks. If they end at
    // 480, room is 480 - 300 = 180, less than 285, so the picture is cut to 180; if they end at
    // 600, room is 300 and the width stays. With no blanks reported, or no positive room, the
    // design width also stays.
    if (const auto blanks = ui::CaptionBlanks(*option); !blanks.empty()) {
      const int room = static_cast<int>(blanks.front().right) - picture->Left();
      if (room > 0 && room < picture->Width()) picture->SetWidth(room);
    }
  }
}

void frmWOSetup::DesignResponsibility() {
  Header(Picture19, Label12, "RESPONSIBILITY", 5850, 1680, 5400);
  // Option buttons exclude one another within their container. This pair needs a panel apart from
  // Picture8, or choosing a responsibility would clear the task's status.
  d(Picture9).Border(0).At(5850, 2010, 5400, 360);
  d(Option4).In(Picture9).Caption("In-House Staff").Tip("Select for in-house staff.")
      .At(60, 30, 1800, 285);
  d(Option3).In(Picture9).Caption("Contracted Work").Tip("Select for contracted work.")
      .At(1980, 30, 1800, 285);
  d(chkTaxLabor).Caption("Tax Labor").At(5910, 2400, 1500, 285);
  d(chkTaxParts).Caption("Tax Parts").At(7890, 2400, 1500, 285);

  d(FRAME4).Caption("").At(5850, 2760, 5400, 2280);
  FieldLabel(Label13, &FRAME4, "Class:", 240);
  d(Combo6).In(FRAME4).Style(2).Tip("Employee class.").At(1620, 240, 3600, 315);
  Combo6.SetSorted(true);
  FieldLabel(Label14, &FRAME4, "Assign To:", 660);
  d(Combo7).In(FRAME4).Style(2).Tip("Assign to account.").At(1620, 660, 3600, 315);
  Combo7.SetSorted(true);
  FieldLabel(Label15, &FRAME4, "Cost Center:", 1080);
  d(Combo5).In(FRAME4).Style(2).Tip("Cost Center.").At(1620, 1080, 3120, 315);
  Combo5.SetSorted(true);
  d(Command9).In(FRAME4).Caption("...").Tip("Cost center lookup (F2).").At(4800, 1080, 420, 315);
  FieldLabel(Label16, &FRAME4, "Quantity of Staff:", 1500);
  d(Text7).In(FRAME4).Align(ui::vbRightJustify)
      .Tip("Quantity of staff members assigned to this task.").At(1620, 1500, 600, 315);
  Text7.SetMaxLength(3);
  FieldLabel(Label17, &FRAME4, "Tax Rate (%):", 1920);
  d(Text8).In(FRAME4).Align(ui::vbRightJustify).Tip("Tax rate %.").At(1620, 1920, 720, 315);
  Text8.SetMaxLength(5);
  d(Label18).In(FRAME4).Caption("(i.e. 1.5 = 1.5%)").Clear().At(2460, 1965, 1800, 255);

  d(FRAME5).Caption("").At(5850, 5100, 5400, 1860);
  FieldLabel(Label19, &FRAME5, "Contractor:", 240);
  d(Combo8).In(FRAME5).Tip("Name of contractor.").At(1620, 240, 3120, 315);
  Combo8.SetSorted(true);
  d(Command12).In(FRAME5).Caption("?").Tip("Click to view contractor details.")
      .At(4800, 240, 420, 315);
  FieldLabel(Label20, &FRAME5, "Rate (per Hour):", 660);
  d(Text2).In(FRAME5).Align(ui::vbRightJustify).Tip("Charge rate per hour.")
      .At(1620, 660, 1200, 315);
  Text2.SetMaxLength(10);
  FieldLabel(Label21, &FRAME5, "Cost Center:", 1080);
  d(Combo9).In(FRAME5).Style(2).Tip("Cost Center.").At(1620, 1080, 3120, 315);
  Combo9.SetSorted(true);
  d(Command10).In(FRAME5).Caption("...").Tip("Cost center lookup (F2).").At(4800, 1080, 420, 315);
  FieldLabel(Label22, &FRAME5, "Tax Rate (%):", 1500);
  d(Text3).In(FRAME5).Align(ui::vbRightJustify).Tip("Tax rate %.").At(1620, 1500, 720, 315);
  Text3.SetMaxLength(5);
  d(Label23).In(FRAME5).Caption("(i.e. 1.5 = 1.5%)").Clear().At(2460, 1545, 1800, 255);
}

void frmWOSetup::DesignButtons() {
  // These boxes only carry values between the windows that edit them and the save, so they are
  // never shown.
  for (ui::TextBox* holder : {&Text6, &Text17, &Text11, &Text12, &Text13, &Text14, &Text15, &Text16})
    holder->SetVisible(false);
  // Instructions can run over several lines, so their two holders are multi-line, unlike the other
  // six.
  Text6.SetMultiLine(true);
  Text17.SetMultiLine(true);
  // Hiding the panel hides the four controls inside it, so they need no setting of their own.
  // Command13_Click reads the bypass rule from them.
  d(picOcc).Border(0).Hidden().At(0, 0, 3000, 1200);
  d(chkOC).In(picOcc).At(0, 0, 285, 285);
  d(lblOCCount).In(picOcc).Caption("0").At(0, 300, 1000, 255);
  d(lblOCTask).In(picOcc).At(0, 600, 1000, 255);
  d(lblOCMessage).In(picOcc).At(0, 900, 3000, 255);

  d(Picture20).Border(0).At(0, 7560, 11490, 1080);
  struct PictureButton {
    ui::CommandButton& button;
    const char* role;
    const char* tip;
  };
  // Array order is screen order, from left to right. Command5 has no role because its picture
  // depends on the attachments and is set at the end of this method.
  const PictureButton buttons[] = {
      {Command4, "calendar", "Task Frequency"},     {Command6, "edit", "Work Instructions"},
      {Command8, "item", "Safety Instructions"},    {Command7, "tools", "Required Tools & Parts"},
      {Command5, "", "Attachments"},                {Command13, "skip", "Occurrence bypass options."},
      {Command16, "analyzer", "Estimation analysis."}};
  // Each button is 840 wide and the step is 930, which leaves gaps of 90: the seven stand at 240,
  // 1170, 2100, 3030, 3960, 4890 and 5820.
  int left = 240;
  for (const PictureButton& b : buttons) {
    d(b.button).In(Picture20).Style(1).Tip(b.tip).At(left, 120, 840, 780);
    if (*b.role) b.button.SetPicture(core::ProgramPicture(p_, core::ButtonPicture(b.role)));
    left += 930;
  }
  // A thin bar under Command13: it has the same left edge, 4890, and width, 840, and starts 30
  // below the button's end at 900. Reordering the buttons above means moving this too.
  d(Picture24).In(Picture20).Border(0).Hidden().Back(kActive)
      .Tip("An occurrence bypass is set for this task.").At(4890, 930, 840, 90);
  d(Command1).In(Picture20).Style(1).Tip("Click to save task.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("setup"))).At(9300, 120, 840, 780);
  d(Command2).In(Picture20).Style(1).Tip("Close task menu.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("exit"))).At(10260, 120, 840, 780);
  Command2.SetLeavesWindow(true);  // the exit picture
  // Both faces must be stored before Command5 takes its first picture from Picture13;
  // ShowAttachmentFace later switches between the two.
  core::StorePicture(p_, Picture13, core::kPicNoAttach);
  core::StorePicture(p_, Picture14, core::kPicHasAttach);
  Command5.SetPicture(Picture13.GetPicture());
}
// clang-format on

void frmWOSetup::BindHandlers() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  // This event member hides the free function of the same name inside the class, so Command2_Click
  // has to write ui::Unload to close the window.
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Command1.Click = [this] { Command1_Click(); };
  Command2.Click = [this] { Command2_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Command13.Click = [this] { Command13_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  Picture21.Click = [this] { Picture21_Click(); };
  Label9.Click = [this] { Label9_Click(); };
  Combo6.Click = [this] { Combo6_Click(); };
  Combo7.Click = [this] { Combo7_Click(); };
  Option1.Click = [this] { Option1_Click(); };
  Option2.Click = [this] { Option2_Click(); };
  Option3.Click = [this] { Option3_Click(); };
  Option4.Click = [this] { Option4_Click(); };
  // The picture covers part of the option, so a click on it has to choose that option itself.
  Picture11.Click = [this] { Option1.SetValue(true); };
  Picture12.Click = [this] { Option2.SetValue(true); };
  chkMulti.Click = [this] { chkMulti_Click(); };
}

void frmWOSetup::BindKeys() {
  // The action is moved into the handler, which owns it from then on; a reference would dangle
  // once BindKeys returns.
  auto f2 = [](ui::ComboBox& list, std::function<void()> action) {
    list.KeyDown = [action = std::move(action)](int& key, int) {
      if (key == ui::vbKeyF2) action();
    };
  };
  f2(Combo1, [this] { Command3_Click(); });
  f2(Combo5, [this] { Command9_Click(); });
  f2(Combo9, [this] { Command10_Click(); });
  f2(Combo8, [this] { Command12_Click(); });
  // The project list needs two keys, so it gets its own handler: assigning KeyDown a second time
  // after f2 would replace the first one.
  Combo2.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command11_Click();
    if (key == ui::vbKeyDelete) tasks::LoadTaskProjects(p_);
  };
  Combo6.KeyDown = [this](int& key, int shift) { Combo6_KeyDown(key, shift); };
  Combo7.KeyDown = [this](int& key, int shift) { Combo7_KeyDown(key, shift); };

  for (ui::TextBox* box : {&Text2, &Text3, &Text5, &Text7, &Text8, &Text9, &Text10})
    core::SelectOnFocus(*box);
  for (ui::TextBox* box : {&Text2, &Text3, &Text8}) core::DecimalKeys(*box);
  core::DigitKeys(Text9);
  // Minutes: a second digit only after one that keeps them below 60.
  Text10.KeyPress = [this](int& key) {
    // Control keys such as Backspace pass untouched. For digits typed in turn, 5 may be followed
    // by 9 to give 59, but after 6 the value is above 5 and a second digit is dropped. An empty
    // box counts as 0, so a first digit from 0 to 9 is accepted.
    if (key < core::kControlKeysBelow) return;
    if (!IsDigit(key) || vb::Val(Text10.Text()) > 5) key = 0;
  };
  // The staff quantity belongs to a class.
  Text7.KeyPress = [this](int& key) {
    // A blank class drops every key, control keys included. That also keeps the quantity of 1 that
    // Combo7_Click sets when an individual replaces the class.
    if (Blank(Combo6.Text()) || !(key < core::kControlKeysBelow || IsDigit(key))) key = 0;
  };
  Text5.KeyPress = [](int& key) {
    if (key == '|') key = 0;
    // Raises only the letters a to z, by 32: 'a' (97) becomes 'A' (65). Accented letters stay as
    // typed.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  };
  Text4.KeyPress = [](int& key) {
    if (key == '|') key = 0;
  };
  Combo8.KeyPress = [this](int& key) {
    // Limits typing to 75 characters. Control keys still pass, so a full box can be shortened.
    if (key >= core::kControlKeysBelow && vb::Len(Combo8.Text()) >= 75) key = 0;
    if (key == '\'' || key == '|') key = 0;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  };
}

void frmWOSetup::Form_Load() {
  core::Guard(p_, [&] {
    // Fetched once and shared by the seven header strips.
    const ui::Picture fade = core::FadePicture(p_);
    for (ui::PictureBox* header :
         {&Picture7, &Picture15, &Picture16, &Picture17, &Picture18, &Picture19, &Picture20})
      header->SetPicture(fade);
  });
  // List heights and drop-down widths, in pixels.
  struct DropSize {
    ui::ComboBox& list;
    int height, width;
  };
  for (const DropSize& s :
       {DropSize{Combo2, 300, 400}, DropSize{Combo1, 180, 300}, DropSize{Combo5, 280, 280},
        DropSize{Combo9, 0, 280}, DropSize{Combo8, 190, 280}, DropSize{Combo6, 330, 0},
        DropSize{Combo7, 330, 0}}) {
    core::Guard(p_, [&] {
      // A zero means that the size is left as it is: Combo9 gets only a width, Combo6 and Combo7
      // only a height.
      if (s.height) s.list.SetDropHeight(s.height);
      if (s.width) core::SetDropWidth(s.list, s.width);
    });
  }
  const core::Settings& settings = p_.Get<core::Settings>();
  core::Guard(p_, [&] {
    // Any TaxLock other than 0 fixes both tax boxes: they still show the task's values but cannot
    // be clicked.
    chkTaxLabor.SetEnabled(settings.TaxLock == 0);
    chkTaxParts.SetEnabled(settings.TaxLock == 0);
  });
  // Without individual logging the user cannot tick this box; chkMulti_Click deals with a tick
  // that arrives from code all the same.
  core::Guard(p_, [&] { chkMulti.SetEnabled(settings.IndLogging); });
  core::Guard(p_, [&] {
    // Twelve twips per pixel is 1440 / 12 = 120 dots per inch, the large-font setting. The return
    // leaves only this lambda, so the logo below is still drawn.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    // Keeps the logo box 200 from the header's right edge: 11490 - 200 - 1920 = 9370.
    Picture3.Move(Picture7.Width() - 200 - Picture3.Width(), 360);
    Label25.SetLeft(Picture3.Left() - 50);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
}

void frmWOSetup::Form_Activate() {
  core::Guard(p_, [&] {
    // Gives an empty list of individuals one entry to choose. The count test matters because
    // activation can happen repeatedly and would otherwise add the entry again.
    if (Combo7.ListCount() == 0) Combo7.AddItem("SYSTEM");
  });
}

void frmWOSetup::Form_Unload(bool&) {
  // Clears the shared flag however the window is closed, not only through Command2. The cancel
  // argument is left alone, so this handler never stops the window from closing.
  p_.Get<core::PickLists>().EmpListBusy = 0;
}

void frmWOSetup::Command2_Click() {
  p_.Get<core::PickLists>().EmpListBusy = 0;
  // Runs before the unload, while this window and its controls are still loaded.
  core::Guard(p_, [&] { p_.Get<tasks::TaskHooks>().closeMIRoutine(); });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// --- Class and individual: a task goes to one or the other ---

void frmWOSetup::Combo6_Click() {
  // While a stored task is loaded, class and individual are set one after the other; without this
  // test the second would wipe out the first.
  if (filling) return;
  tasks::FillEmployees(p_, "PV134", Combo7);
  core::Guard(p_, [&] {
    if (Combo7.ListCount() == 0) Combo7.AddItem("SYSTEM");
  });
}

void frmWOSetup::Combo6_KeyDown(int& key, int) {
  if (key != ui::vbKeyDelete) return;
  tasks::FillClasses(p_, "PV135", Combo6);
  // Called directly so that the individuals are refilled along with the classes, as after a choice
  // of class.
  Combo6_Click();
}

void frmWOSetup::Combo7_Click() {
  if (filling) return;
  tasks::FillClasses(p_, "PV136", Combo6);
  // An individual is one person, so the quantity becomes 1. The class list has just been refilled,
  // and while no class is chosen Text7 takes no typing.
  core::Guard(p_, [&] { Text7.SetText("1"); });
}

void frmWOSetup::Combo7_KeyDown(int& key, int) {
  // Refills only the individuals; the class and the staff quantity stay as they are.
  if (key == ui::vbKeyDelete) tasks::FillEmployees(p_, "PV137", Combo7);
}

// --- Responsibility and status ---

void frmWOSetup::Option4_Click() {
  core::Guard(p_, [&] {
    // A disabled frame blocks the controls inside it without changing their own enabled state,
    // which MultiItemFields sets separately. A field therefore takes input only when both allow
    // it.
    FRAME4.SetEnabled(true);
    FRAME5.SetEnabled(false);
  });
  core::Guard(p_, [&] {
    // A single cost centre leaves nothing to decide, so it is chosen at once. With none or
    // several, the current choice stays.
    if (Combo5.ListCount() == 1) Combo5.SetListIndex(0);
  });
}

void frmWOSetup::Option3_Click() {
  core::Guard(p_, [&] {
    FRAME5.SetEnabled(true);
    FRAME4.SetEnabled(false);
  });
  // The same rule as for in-house staff, applied to the contractor's own cost-centre list.
  core::Guard(p_, [&] {
    if (Combo9.ListCount() == 1) Combo9.SetListIndex(0);
  });
}

void frmWOSetup::StatusColour(ui::Color colour) {
  core::Guard(p_, [&] {
    Text1.SetBackColor(colour);
    Shape2.SetFillColor(colour);
    Shape2.SetBorderColor(colour);
  });
}

void frmWOSetup::Option1_Click() {
  StatusColour(kActive);
}

void frmWOSetup::Option2_Click() {
  StatusColour(kSuspended);
}

// --- Multi-item tasks ---

void frmWOSetup::MultiItemFields(bool multi) {
  core::Guard(p_, [&] {
    Label25.SetVisible(multi);
    Command7.SetEnabled(!multi);
    // Disabling the panel blocks the hours and minutes inside it but does not grey them, so their
    // colours are set separately.
    Picture6.SetEnabled(!multi);
    Text9.SetBackColor(multi ? kWOSetupGrey : kWhite);
    Text10.SetBackColor(multi ? kWOSetupGrey : kWhite);
    // Cleared before the box is disabled, or a tick would remain that the user could not remove.
    // Going back to a single item does not restore it.
    if (multi) Check1.SetValue(ui::vbUnchecked);
    Check1.SetEnabled(!multi);
    // The list type is spelled out because the addresses are of combo boxes and text boxes, from
    // which no common element type can be deduced. The contents of these fields are kept; only
    // access and colour change.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Combo5, &Combo6, &Combo7, &Combo8,
                                                              &Combo9, &Text7, &Text2}) {
      c->SetEnabled(!multi);
      c->SetBackColor(multi ? kWOSetupGrey : kWhite);
    }
    for (ui::CommandButton* b : {&Command9, &Command10, &Command12}) b->SetEnabled(!multi);
  });
}

void frmWOSetup::chkMulti_Click() {
  // There are three outcomes: unticked frees the fields, ticked with logging on locks them, and
  // ticked with logging off explains the conflict and takes the tick away again.
  if (chkMulti.Value() != ui::vbChecked) {
    MultiItemFields(false);
    return;
  }
  if (p_.Get<core::Settings>().IndLogging) {
    MultiItemFields(true);
    return;
  }
  core::Guard(p_, [&] {
    p_.Driver().MsgBox(
        "This task has been designated as a multi-item task. Since you have the Individual "
        "Activity Log Recording option disabled, saving this task will make it a single-item "
        "task.",
        ui::vbOKOnly | ui::vbInformation, "Invalid Option");
  });
  core::Guard(p_, [&] { chkMulti.SetValue(ui::vbUnchecked); });
}

// --- Lookups ---

void frmWOSetup::Lookup(ui::ComboBox& list, const char* kind, void (*refill)(core::Program&)) {
  // The kind is shared state, not an argument of showLookup, so it must be set before
  // LookupIntoList opens the window.
  p_.Get<core::Pickers>().LookupType = kind;
  core::LookupIntoList(
      p_, list, [this] { p_.Get<core::AdminLookupHooks>().showLookup(); },
      [this, refill] { refill(p_); });
}

void frmWOSetup::Command3_Click() {
  Lookup(Combo1, "TY", &tasks::LoadTaskTypes);
}

void frmWOSetup::Command11_Click() {
  Lookup(Combo2, "PJ", &tasks::LoadTaskProjects);
}

// The cost-centre filler refills both lists; the other one keeps its choice.
void frmWOSetup::Command9_Click() {
  core::LookupCostCenter(p_, Combo5, Combo9, [this] { tasks::LoadTaskCostCenters(p_); });
}

void frmWOSetup::Command10_Click() {
  core::LookupCostCenter(p_, Combo9, Combo5, [this] { tasks::LoadTaskCostCenters(p_); });
}

// --- Buttons that open other windows ---

void frmWOSetup::Command4_Click() {
  // The hook receives this window itself, so the window it opens can read and change the holder
  // boxes, as ShowWorkInstructions does with Text6.
  p_.Get<tasks::TaskHooks>().showFrequency(*this);
}

void frmWOSetup::Command6_Click() {
  p_.Get<tasks::TaskHooks>().showWorkInstructions(*this);
}

void frmWOSetup::Command8_Click() {
  p_.Get<tasks::TaskHooks>().showSafety(*this);
}

void frmWOSetup::Command7_Click() {
  p_.Get<tasks::TaskHooks>().showToolsAndParts(*this);
}

void frmWOSetup::Command5_Click() {
  p_.Get<tasks::TaskHooks>().showAttachments(*this);
}

void frmWOSetup::Command16_Click() {
  p_.Get<tasks::TaskHooks>().showEstimation(*this);
}

void frmWOSetup::ShowAttachmentFace(int count) {
  core::Guard(p_, [&] {
    // A count of zero or below shows the face for no attachments.
    Command5.SetPicture(count > 0 ? Picture14.GetPicture() : Picture13.GetPicture());
  });
}

void frmWOSetup::Command13_Click() {
  tasks::LoadBypassTaskList(p_);
  frmOccurrence& f = p_.Form<frmOccurrence>();
  // The hidden chkOC decides what the options window starts with: the stored count, message and
  // task when on, or 0 and an empty message when off.
  const bool on = chkOC.Value() == ui::vbChecked;
  core::Guard(p_, [&] { f.Check1.SetValue(on ? ui::vbChecked : ui::vbUnchecked); });
  core::Guard(p_, [&] { f.Text2.SetText(on ? lblOCCount.Caption() : "0"); });
  // The message is held with grave accents in place of apostrophes and is turned back for display:
  // DON`T is shown as DON'T.
  core::Guard(p_,
              [&] { f.Text4.SetText(on ? vb::Replace(lblOCMessage.Caption(), "`", "'") : ""); });
  if (on) {
    core::Guard(p_, [&] {
      // Builds "number : description": task 1042 described as CHECK BELTS gives "1042 : CHECK
      // BELTS". With the rule off, this method leaves Combo3 alone.
      f.Combo3.SetText(lblOCTask.Caption() + " : " + core::GetTaskDesc(p_, lblOCTask.Caption()));
    });
  }
  core::Guard(p_, [&] { f.Picture2.SetEnabled(f.Check1.Value() == ui::vbChecked); });
  core::Guard(p_, [&] {
    f.Picture1.SetPicture(Picture1.GetPicture());
    f.Picture15.SetPicture(Picture15.GetPicture());
    f.Picture2.SetPicture(Picture15.GetPicture());
  });
  // Accepting there is possible only when the task itself can be saved here. Like the other
  // settings, this has to come before the modal Show, which does not return until the window
  // closes.
  core::Guard(p_, [&] { f.Command1.SetEnabled(Command1.Enabled()); });
  core::Guard(p_, [&] { f.Show(ui::vbModal); });
}

void frmWOSetup::Command12_Click() {
  if (Blank(Combo8.Text())) return;
  core::ShowContactDetails(p_);
}

void frmWOSetup::Picture21_Click() {
  // Without the right, the click does nothing and shows no message.
  if (!core::HasRight(p_, 15)) return;
  const std::string task = vb::UCase(vb::Trim(Text1.Text()));
  core::Guard(p_, [&] { p_.Get<tasks::TaskHooks>().showTaskHistory(task); });
}

void frmWOSetup::Label9_Click() {
  core::Guard(p_, [&] {
    frmDataZoom& z = p_.Form<frmDataZoom>();
    // The zoom window gets a copy of the description; nothing is read back after it closes, so
    // changes made there do not reach Text5.
    z.Text1.SetText(Text5.Text());
    z.Show(ui::vbModal);
  });
}

void frmWOSetup::GraveAccents(ui::TextBox& box) {
  // Writes to the box only if there is something to replace, so other text is not set again
  // needlessly. Command13_Click does the reverse for the bypass message.
  if (box.Text().find('\'') != std::string::npos) box.SetText(vb::Replace(box.Text(), "'", "`"));
}
