// The work request window's design, its key filters and the buttons that
// open other windows: the list editors, the code lookups, the item links and
// the hierarchy picker, the timespan window, safety, parts, attachments and
// the picture zoom.
#include "workorders/frmWorkRequest.h"

#include "core/entry_keys.h"
#include "core/failure.h"
#include "core/frmBigLogo.h"
#include "core/helpers.h"
#include "core/itemlinks.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/picklists.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/transfer_hooks.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"
#include "workorders/attachments.h"
#include "workorders/frmAttach.h"
#include "workorders/frmTools.h"
#include "workorders/request_hooks.h"
#include "workorders/work_request.h"

namespace {

constexpr ui::Color kTeal = ui::RGB(0, 128, 128);
using ui::kYellow;

using vb::Blank;

bool IsDigit(int key) {
  return key >= '0' && key <= '9';
}

// A section header: a shaded strip with its caption.
void Header(ui::PictureBox& strip, ui::Label& caption, const char* text, int left, int top) {
  // The strip is placed on the form, then the caption is put inside it, so the caption's 90, 45
  // counts from the strip's own corner. The strip's shading is not set here: Form_Load lays the
  // fade picture into the strips, and a new section strip has to be added to its list as well.
  d(strip).Border(0).At(left, top, 5760, 300);
  d(caption).In(strip).Caption(text).Clear().Bold().Fore(kTeal).At(90, 45, 5580, 225);
}

// A caption before a field, right-aligned against it.
void FieldLabel(ui::Label& label, ui::Control* panel, const char* text, int left, int top,
                int width) {
  // With a null panel the label stays directly on the form. With a panel, left and top count from
  // the panel's corner, as they do for the field beside it.
  if (panel) d(label).In(*panel);
  // Callers pass the field's own top, and the 45 twips added here bring the caption level with the
  // text inside the field. The "Task Type:" caption, for example, gets 1320 + 45 = 1365 beside a
  // list at 1320.
  d(label).Caption(text).Clear().Align(ui::vbRightJustify).At(left, top + 45, width, 255);
}

// The typing rule of the requester, the phone, the contractor and the
// description: "|" refused, small letters in capitals; `apostrophe` refuses
// the apostrophe too, and `limit` refuses characters once the text is that
// long.
void CapitalKeys(int& key, bool apostrophe, long limit, const std::string& text) {
  // A limit of 0 means no limit here, for boxes whose SetMaxLength already caps them. With a limit
  // of 50 and 50 characters present a letter is refused, while control keys such as Backspace
  // still pass, so a full field can be shortened.
  if (limit > 0 && key >= core::kControlKeysBelow && vb::Len(text) >= limit) key = 0;
  // Setting the key to 0 drops the keystroke. The capital conversion below leaves a 0 alone, so a
  // refused key stays refused.
  if (key == '|' || (apostrophe && key == '\'')) key = 0;
  // Small and capital letters lie 32 apart, so "m" (109) becomes "M" (77). Only a to z are
  // converted; accented letters go through as typed.
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
}

}  // namespace

// Builds the window in two stages: the Design methods create the layout, then BindHandlers and
// BindKeys attach the behaviour. Binding comes last so that setting up a control cannot run a
// handler while other controls are still undesigned. The lists are filled neither here nor in
// Form_Load, so whoever opens the window has to fill them.
frmWorkRequest::frmWorkRequest(core::Program& p) : Form(p.Driver(), "frmWorkRequest"), p_(p) {
  SetCaption("Work Request / Entry Log");
  SetBorderStyle(ui::vbFixedDialog);
  SetStartUpPosition(ui::vbStartUpScreen);
  SetMinButton(false);
  SetMaxButton(false);
  SetShowInTaskbar(false);
  SetKeyPreview(false);
  Move(0, 0, 12120, 8880);
  DesignTop();
  DesignRequest();
  DesignResponsibility();
  DesignTime();
  DesignButtons();
  BindHandlers();
  BindKeys();
}

// clang-format off
void frmWorkRequest::DesignTop() {
  d(Picture7).Border(0).At(0, 0, 12120, 900);
  d(Image1).In(Picture7).Stretch().Tip("The item's picture; click to enlarge it.")
      .Picture(core::ProgramPicture(p_, core::kPicNoImage)).At(240, 60, 1020, 780);
  // Image3 and Image4 are never meant to be seen. They hold the two placeholder pictures ready, so
  // that Image1 can be switched to one of them.
  d(Image3).In(Picture7).Hidden().Picture(core::ProgramPicture(p_, core::kPicNoImage));
  d(Image4).In(Picture7).Hidden().Picture(core::ProgramPicture(p_, core::kPicBadImage));
  d(Picture3).In(Picture7).Border(0).At(9960, 60, 1920, 780);
  d(Picture1).In(Picture3).Border(0).At(0, 0, 1920, 780);

  Header(Picture15, Label24, "TASK DETAILS", 120, 960);
  FieldLabel(Label1, nullptr, "Task Type:", 120, 1320, 1200);
  // Style 2 makes a drop-down list that accepts only its own entries. The requester (Combo11) and
  // the contractor (Combo8) are left without it because they also take typed text, and that is why
  // those two have key filters in BindKeys.
  d(Combo1).Style(2).Tip("Type of task classification (F2 edits the list).").At(1380, 1320, 3900, 315);
  Combo1.SetSorted(true);
  d(Command3).Caption("...").Tip("Task type lookup (F2).").At(5340, 1320, 420, 315);
  FieldLabel(Label2, nullptr, "Project:", 120, 1665, 1200);
  d(Combo2).Style(2).Tip("Project (F2 edits the list).").At(1380, 1665, 3900, 315);
  Combo2.SetSorted(true);
  d(Command11).Caption("...").Tip("Project lookup (F2).").At(5340, 1665, 420, 315);
  FieldLabel(Label3, nullptr, "Priority:", 120, 2010, 1200);
  d(Combo3).Style(2).Tip("Priority; it sets the due date.").At(1380, 2010, 4160, 315);
  d(Picture27).Border(0).Hidden().Tip("Click to mark this request as a project request.")
      .Picture(core::ProgramPicture(p_, core::kPicViewPR)).At(4340, 2025, 285, 285);
  d(Check1).Caption("Project").Hidden().Tip("Project request.").At(4680, 2010, 1080, 315);
  FieldLabel(Label5, nullptr, "Item Type:", 120, 2355, 1200);
  d(Combo4).Style(2).Tip("Type of item.").At(1380, 2355, 2400, 315);
  d(Picture24).Border(0).Hidden().Tip("This item already has an active downtime timespan.")
      .Picture(core::ProgramPicture(p_, core::kPicTimespanOther)).At(3900, 2370, 285, 285);
  FieldLabel(Label6, nullptr, "Item:", 120, 2700, 1200);
  d(Combo10).Style(2).Tip("The item (F2 shows its details).").At(1380, 2700, 3540, 315);
  d(Command4).Caption("?").Tip("Item details (F2).").At(4980, 2700, 360, 315);
  d(Command16).Style(1).Tip("Select the item from a hierarchy.")
      .Picture(core::ProgramPicture(p_, core::ButtonPicture("hierarchy"))).At(5400, 2700, 360, 315);
}

void frmWorkRequest::DesignRequest() {
  Header(Picture16, Label25, "REQUEST INFORMATION", 120, 3120);
  d(Label4).Caption("Date request needs to be done:").Clear().At(120, 3525, 3960, 255);
  d(Text1).Tip("Due date (F2 opens the calendar).").At(4140, 3480, 1200, 315);
  // The due date cannot be typed. It is shown here in the user's format and kept in Text11 in the
  // stored format, so code that changes one of the two boxes must change the other with it.
  Text1.SetLocked(true);
  d(Command29).Caption("...").Tip("Due date calendar (F2).").At(5400, 3480, 360, 315);
  d(Text11).Hidden().At(0, 0, 1200, 315);
  FieldLabel(Label7, nullptr, "Requested By:", 120, 3825, 1200);
  d(Combo11).Tip("Who requested the work.").At(1380, 3825, 4380, 315);
  FieldLabel(Label8, nullptr, "Phone / Ext. :", 120, 4170, 1200);
  d(Text5).Tip("Phone number or extension of the requester.").At(1380, 4170, 2400, 315);
  Text5.SetMaxLength(50);
  FieldLabel(Label9, nullptr, "Description:", 120, 4515, 1200);
  d(Text6).Tip("Brief description of the work.").At(1380, 4515, 4380, 315);
  Text6.SetMaxLength(150);

  Header(Picture17, Label26, "INSTRUCTIONS / DETAILS", 120, 4935);
  d(Label10).Caption("Details of Work Request:").Clear().At(120, 5280, 3000, 255);
  d(Text4).Tip("What is to be done.").At(120, 5580, 5760, 1860);
  Text4.SetMultiLine(true);
  Text4.SetScrollBars(ui::vbVertical);
}

void frmWorkRequest::DesignResponsibility() {
  Header(Picture18, Label27, "RESPONSIBILITY", 6120, 960);
  // Both option buttons sit in this box of their own, which makes them one group: choosing
  // in-house staff clears contracted work and the other way round.
  d(Picture9).Border(0).At(6120, 1290, 5760, 330);
  d(Option4).In(Picture9).Caption("In-House Staff").Tip("Select for in-house staff.")
      .At(60, 15, 1800, 285);
  d(Option3).In(Picture9).Caption("Contracted Work").Tip("Select for contracted work.")
      .At(2040, 15, 1800, 285);

  // Frame4 for in-house staff and Frame5 for contracted work each have their own place, 1650 to
  // 2910 and 2940 to 4200, so they can be shown together without overlapping. Each has its own
  // cost centre and tax rate fields.
  d(Frame4).Caption("").At(6120, 1650, 5760, 1260);
  FieldLabel(Label11, &Frame4, "Class:", 60, 180, 1100);
  d(Combo6).In(Frame4).Style(2).Tip("Employee class.").At(1200, 180, 1600, 315);
  Combo6.SetSorted(true);
  FieldLabel(Label12, &Frame4, "Assign To:", 2860, 180, 900);
  d(Combo7).In(Frame4).Style(2).Tip("Assign to an individual.").At(3800, 180, 1860, 315);
  Combo7.SetSorted(true);
  FieldLabel(Label13, &Frame4, "Cost Center:", 60, 540, 1100);
  d(Combo5).In(Frame4).Style(2).Tip("Cost center (F2 edits the list).").At(1200, 540, 1280, 315);
  Combo5.SetSorted(true);
  d(Command9).In(Frame4).Caption("...").Tip("Cost center lookup (F2).").At(2520, 540, 340, 315);
  FieldLabel(Label14, &Frame4, "Quantity of Staff:", 2900, 540, 1500);
  d(Text7).In(Frame4).Align(ui::vbRightJustify).Tip("Quantity of staff members.")
      .At(4460, 540, 600, 315);
  Text7.SetMaxLength(5);
  FieldLabel(Label15, &Frame4, "Tax Rate (%):", 60, 900, 1100);
  d(Text8).In(Frame4).Align(ui::vbRightJustify).Tip("Tax rate %.").At(1200, 900, 720, 315);
  Text8.SetMaxLength(7);
  d(Label16).In(Frame4).Caption("(i.e. 1.5 = 1.5%)").Clear().At(2000, 945, 1800, 255);

  d(Frame5).Caption("").At(6120, 2940, 5760, 1260);
  FieldLabel(Label17, &Frame5, "Contractor:", 60, 180, 1160);
  d(Combo8).In(Frame5).Tip("Name of contractor (F2 shows its details).").At(1260, 180, 3980, 315);
  Combo8.SetSorted(true);
  d(Command6).In(Frame5).Caption("?").Tip("Contractor details (F2).").At(5280, 180, 360, 315);
  FieldLabel(Label18, &Frame5, "Rate (per Hour):", 60, 540, 1160);
  d(Text2).In(Frame5).Align(ui::vbRightJustify).Tip("Charge rate per hour.")
      .At(1260, 540, 1000, 315);
  Text2.SetMaxLength(10);
  FieldLabel(Label19, &Frame5, "Cost Center:", 2260, 540, 1040);
  d(Combo9).In(Frame5).Style(2).Tip("Cost center (F2 edits the list).").At(3360, 540, 1860, 315);
  Combo9.SetSorted(true);
  d(Command10).In(Frame5).Caption("...").Tip("Cost center lookup (F2).").At(5280, 540, 360, 315);
  FieldLabel(Label20, &Frame5, "Tax Rate (%):", 60, 900, 1160);
  d(Text3).In(Frame5).Align(ui::vbRightJustify).Tip("Tax rate %.").At(1260, 900, 720, 315);
  Text3.SetMaxLength(7);
}

// Lays out the time fields, the failure codes and the row for entering on behalf of another user.
// The two time rows come from one table, so a change to the loop moves both alike.
void frmWorkRequest::DesignTime() {
  Header(Picture19, Label28, "ESTIMATED / ACTUAL TIME TO COMPLETE TASK", 6120, 4305);
  struct TimeRow {
    ui::Label& caption;
    const char* text;
    ui::TextBox& hours;
    ui::Label& hoursLabel;
    ui::TextBox& minutes;
    ui::Label& minutesLabel;
    int top;
  };
  // The downtime row takes Text13 for the hours and Text12 for the minutes, against the order of
  // their numbers. The key filters and the Enter order in BindKeys rely on the same pairing.
  for (const TimeRow& r : {TimeRow{Label21, "Time worked:", Text9, Label22, Text10, Label23, 4665},
                           TimeRow{Label29, "Downtime:", Text13, Label30, Text12, Label31, 5010}}) {
    FieldLabel(r.caption, nullptr, r.text, 6120, r.top, 1200);
    d(r.hours).Align(ui::vbRightJustify).Tip("Hours").At(7380, r.top, 600, 315);
    r.hours.SetMaxLength(3);
    d(r.hoursLabel).Caption("Hours").Clear().At(8040, r.top + 45, 600, 255);
    d(r.minutes).Align(ui::vbRightJustify).Tip("Minutes").At(8700, r.top, 480, 315);
    r.minutes.SetMaxLength(2);
    d(r.minutesLabel).Caption("Minutes").Clear().At(9240, r.top + 45, 800, 255);
  }
  d(chkNewTimespan).Caption("Activate a new Timespan").At(6180, 5355, 2400, 285);
  d(cmdEditTS).Caption("EDIT").Hidden().Tip("Set the start of the new timespan.")
      .At(8640, 5340, 720, 315);
  // A blank caption means that no start has been set for a new timespan. cmdEditTS_Click hands
  // this text to the timespan window and writes the chosen start back.
  d(Label40).Caption("").Clear().At(9420, 5385, 2460, 255);

  d(Picture12).Border(0).At(6120, 5760, 5760, 720);
  FieldLabel(Label32, &Picture12, "Failure Mode:", 0, 0, 1200);
  d(Combo14).In(Picture12).Style(2).Tip("Failure mode (F2 opens the code lookup).")
      .At(1260, 0, 2400, 315);
  d(Command19).In(Picture12).Caption("...").Tip("Failure mode lookup (F2).").At(3700, 0, 360, 315);
  d(Label34).In(Picture12).Caption("(Log Work Only)").Clear().At(4120, 45, 1600, 255);
  FieldLabel(Label33, &Picture12, "Root Cause:", 0, 360, 1200);
  d(Combo13).In(Picture12).Style(2).Tip("Root cause (F2 opens the code lookup).")
      .At(1260, 360, 2400, 315);
  d(Command17).In(Picture12).Caption("...").Tip("Root cause lookup (F2).").At(3700, 360, 360, 315);
  d(Label36).In(Picture12).Caption("(Log Work Only)").Clear().At(4120, 405, 1600, 255);

  // Stays hidden until Form_Load finds that the user may make entries in another user's name.
  d(Picture14).Border(0).Hidden().At(6120, 6540, 5760, 360);
  FieldLabel(Label37, &Picture14, "User:", 0, 0, 1200);
  d(Combo12).In(Picture14).Style(2).Tip("The user in whose name the entry is made.")
      .At(1260, 0, 2400, 315);
  Combo12.SetSorted(true);
  d(Label38).In(Picture14).Caption("Date:").Clear().Align(ui::vbRightJustify).At(3700, 45, 600, 255);
  d(Label35).In(Picture14).Clear().Tip("Date of the entry; click to change it.")
      .At(4380, 45, 1380, 255);
  Label35.SetFontUnderline(true);
}

void frmWorkRequest::DesignButtons() {
  // Never shown: it carries the text of the safety instructions while the request is being
  // entered. Command8_Click passes the box itself to the safety window.
  d(Text17).Hidden().At(0, 0, 1200, 315);
  Text17.SetMultiLine(true);
  d(Picture20).Border(0).At(0, 7500, 12120, 900);
  struct PictureButton {
    ui::CommandButton& button;
    const char* role;
    const char* tip;
    int left;
  };
  // The role selects the button's picture. Command5 has an empty role because its picture depends
  // on whether there are attachments, so the loop leaves it without one and the lines after the
  // loop set it.
  for (const PictureButton& b :
       {PictureButton{Command8, "item", "Safety Instructions", 240},
        PictureButton{Command7, "tools", "Required Tools & Parts", 1170},
        PictureButton{Command5, "", "Attachments", 2100},
        PictureButton{Command1, "setup", "Save work request.", 9000},
        PictureButton{Command12, "logwork", "Save as an entry log (work already done).", 9930},
        PictureButton{Command2, "exit", "Close without saving.", 10860}}) {
    d(b.button).In(Picture20).Style(1).Tip(b.tip).At(b.left, 60, 840, 780);
    if (*b.role) b.button.SetPicture(core::ProgramPicture(p_, core::ButtonPicture(b.role)));
  }
  Command2.SetLeavesWindow(true);  // the exit picture
  // Both faces must be stored before Command5 takes its first one from Picture11.
  // ShowAttachmentFace later copies from the same two boxes, so they have to keep their pictures
  // as long as the window lives.
  core::StorePicture(p_, Picture10, core::kPicHasAttach);
  core::StorePicture(p_, Picture11, core::kPicNoAttach);
  Command5.SetPicture(Picture11.GetPicture());
}
// clang-format on

void frmWorkRequest::BindHandlers() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  Unload = [this](bool& cancel) { Form_Unload(cancel); };
  Combo4.Click = [this] { Combo4_Click(); };
  Combo10.Click = [this] { Combo10_Click(); };
  Combo3.Click = [this] { Combo3_Click(); };
  Combo6.Click = [this] { Combo6_Click(); };
  Combo7.Click = [this] { Combo7_Click(); };
  Combo11.Click = [this] { Combo11_Click(); };
  Option4.Click = [this] { Option4_Click(); };
  Option3.Click = [this] { Option3_Click(); };
  Check1.Click = [this] { Check1_Click(); };
  Picture27.Click = [this] {
    core::Guard(p_, [&] {
      Check1.SetValue(Check1.Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
    });
  };
  chkNewTimespan.Click = [this] { chkNewTimespan_Click(); };
  Command29.Click = [this] { Command29_Click(); };
  Label35.Click = [this] { Label35_Click(); };
  Command3.Click = [this] { Command3_Click(); };
  Command11.Click = [this] { Command11_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command10.Click = [this] { Command10_Click(); };
  Command19.Click = [this] { Command19_Click(); };
  Command17.Click = [this] { Command17_Click(); };
  Command4.Click = [this] { Command4_Click(); };
  Command6.Click = [this] { Command6_Click(); };
  Command16.Click = [this] { Command16_Click(); };
  cmdEditTS.Click = [this] { cmdEditTS_Click(); };
  Command8.Click = [this] { Command8_Click(); };
  Command7.Click = [this] { Command7_Click(); };
  Command5.Click = [this] { Command5_Click(); };
  Image1.Click = [this] { Image1_Click(); };
  Command1.Click = [this] { Command1_Click(); };
  Command12.Click = [this] { Command12_Click(); };
  Command2.Click = [this] { Command2_Click(); };
}

// Attaches the keyboard rules. A control has a single KeyDown and a single KeyPress handler, and a
// second assignment replaces the first, so everything one field should do with a key belongs in
// one handler.
void frmWorkRequest::BindKeys() {
  // Gives a field the F2 shortcut for the button beside it. The action is moved into the handler
  // because this helper is gone once BindKeys returns. The key is not set to 0, so the field
  // itself still receives it.
  auto f2 = [](ui::Control& field, std::function<void()> action) {
    field.KeyDown = [action = std::move(action)](int& key, int) {
      if (key == ui::vbKeyF2) action();
    };
  };
  f2(Combo1, [this] { Command3_Click(); });
  f2(Combo10, [this] { Command4_Click(); });
  f2(Text1, [this] { Command29_Click(); });
  f2(Combo5, [this] { Command9_Click(); });
  f2(Combo8, [this] { Command6_Click(); });
  f2(Combo9, [this] { Command10_Click(); });
  f2(Combo14, [this] { Command19_Click(); });
  f2(Combo13, [this] { Command17_Click(); });
  // Combo2 handles two keys, so it gets a handler of its own; calling f2 for it as well would drop
  // one of them.
  Combo2.KeyDown = [this](int& key, int) {
    if (key == ui::vbKeyF2) Command11_Click();
    // The list is read again, as the class list's Delete does.
    if (key == ui::vbKeyDelete) workorders::LoadReqProjects(p_);
  };
  // The class list: Delete reads the classes again and runs the class
  // choice; after any key an empty assignee list offers "SYSTEM".
  Combo6.KeyDown = [this](int& key, int) {
    // The classes are read first and Combo6_Click runs afterwards, so that the assignees are
    // worked out from the fresh class list and not from the old one.
    if (key == ui::vbKeyDelete) {
      FillClasses("PV140");
      Combo6_Click();
    }
    core::Guard(p_, [&] {
      if (Combo7.ListCount() == 0) Combo7.AddItem("SYSTEM");
    });
  };

  for (ui::TextBox* box :
       {&Text2, &Text3, &Text5, &Text6, &Text7, &Text8, &Text9, &Text10, &Text12, &Text13})
    core::SelectOnFocus(*box);
  // The handlers below copy this helper, since the local one ends with BindKeys. It holds only the
  // window's pointer, so the copies are good for as long as the window exists.
  auto focus = [this](ui::Control& next) { core::Guard(p_, [&] { next.SetFocus(); }); };

  // Enter leads from the requester to the phone, the description and then the details, where it
  // starts a new line instead. The key is set to 0 before the focus moves, so the Enter is used up
  // and does nothing further.
  Combo11.KeyPress = [this, focus](int& key) {
    if (key == ui::vbKeyReturn) {
      key = 0;
      focus(Text5);
      return;
    }
    // The limit of 50 is passed here because this list has no maximum length of its own. Text5 and
    // Text6 pass 0, as SetMaxLength already holds them to 50 and 150 characters.
    CapitalKeys(key, true, 50, Combo11.Text());
  };
  Text5.KeyPress = [focus, this](int& key) {
    if (key == ui::vbKeyReturn) {
      key = 0;
      focus(Text6);
      return;
    }
    CapitalKeys(key, true, 0, "");
  };
  // The description accepts the apostrophe, unlike the requester, the phone and the contractor.
  Text6.KeyPress = [focus, this](int& key) {
    if (key == ui::vbKeyReturn) {
      key = 0;
      focus(Text4);
      return;
    }
    CapitalKeys(key, false, 0, "");
  };
  // The details keep their small letters and apostrophes; only "|" is refused. Enter passes, which
  // the multi-line box needs for a new line.
  Text4.KeyPress = [](int& key) {
    if (key == '|') key = 0;
  };
  Combo8.KeyPress = [this](int& key) {
    // Enter passes unchanged here and does not move on to another field, unlike in the requester's
    // list.
    if (key == ui::vbKeyReturn) return;
    CapitalKeys(key, true, 75, Combo8.Text());
  };
  for (ui::TextBox* box : {&Text2, &Text3, &Text8}) core::DecimalKeys(*box);
  core::DigitKeys(Text9);
  core::DigitKeys(Text13);
  // Enter goes from the hours worked to the minutes worked, on to the downtime hours and ends at
  // the downtime minutes, which have no step after them.
  core::OnEnter(Text9, [focus, this] { focus(Text10); });
  core::OnEnter(Text13, [focus, this] { focus(Text12); });
  // Minutes: a second digit only after one that keeps them below 60.
  auto minutes = [](ui::TextBox& box) {
    // The handler keeps a reference to the box, not a copy, so it reads the text as it stands at
    // each key. The box is a member of the window and therefore outlives the handler.
    return [&box](int& key) {
      if (key < core::kControlKeysBelow) return;
      // The test looks at the text before the new digit is added. After "5" a 9 is accepted and
      // gives 59; after "6" no further digit is taken, so 60 cannot come about that way. An empty
      // box counts as 0 and takes any digit, and "0" may be followed by 7 for "07".
      if (!IsDigit(key) || vb::Val(box.Text()) > 5) key = 0;
    };
  };
  Text10.KeyPress = minutes(Text10);
  Text12.KeyPress = minutes(Text12);
  core::OnEnter(Text10, [focus, this] { focus(Text13); });
  // The staff quantity belongs to a class.
  Text7.KeyPress = [this](int& key) {
    // Without a class every key press is refused, Backspace included. With a class chosen, digits
    // and control keys pass.
    if (Blank(Combo6.Text()) || !(key < core::kControlKeysBelow || IsDigit(key))) key = 0;
  };
}

// Sets what depends on the settings, the user and the screen, on top of the fixed layout made by
// the constructor. It reads no lists.
void frmWorkRequest::Form_Load() {
  const core::Settings& settings = p_.Get<core::Settings>();
  core::Guard(p_, [&] { Text4.SetFontSize(vb::Val(settings.MemoFontSize)); });
  // The entry date starts as today, in the user's display format, and stays so unless another day
  // is picked by a click on the label.
  core::Guard(p_,
              [&] { Label35.SetCaption(vb::Format(vb::Variant(vb::Today()), p_.Flags.DateFmt)); });
  core::Guard(p_, [&] {
    // The picture is fetched once and shared by all seven strips.
    const ui::Picture fade = core::FadePicture(p_);
    for (ui::PictureBox* strip :
         {&Picture7, &Picture15, &Picture16, &Picture17, &Picture18, &Picture19, &Picture20})
      strip->SetPicture(fade);
  });
  core::Guard(p_, [&] { Picture14.SetVisible(p_.UserOverride); });
  // This sets only the starting state. The rule also looks at the new-timespan box, so it has to
  // be run again whenever that box changes.
  EnableEntryLog();
  core::Guard(p_, [&] { chkNewTimespan.SetEnabled(settings.TimespanOn); });
  core::Guard(p_, [&] {
    // With 1440 twips to the inch, 12 twips per pixel is a screen at 120 dots per inch. The logo
    // box is then set 200 twips from the right edge and lower down: at the designed sizes its left
    // becomes 12120 - 1920 - 200 = 10000, and its top 360 instead of 60.
    if (p_.Driver().TwipsPerPixelX() == 12) Picture3.Move(Width() - Picture3.Width() - 200, 360);
  });
  core::Guard(p_, [&] { core::ShowLogoIn(p_, Picture1); });
  // List heights and drop-down widths, in pixels.
  struct DropSize {
    ui::ComboBox& list;
    int height, width;
  };
  for (const DropSize& s :
       {DropSize{Combo10, 330, 400}, DropSize{Combo1, 180, 300}, DropSize{Combo2, 330, 300},
        DropSize{Combo5, 330, 280}, DropSize{Combo6, 330, 0}, DropSize{Combo7, 330, 0},
        DropSize{Combo8, 210, 280}, DropSize{Combo9, 190, 280}, DropSize{Combo12, 0, 250}}) {
    core::Guard(p_, [&] {
      // A 0 in the table leaves that measure as it is. The class and assignee lists get a height
      // but no width, and the user list gets a width but no height.
      if (s.height) s.list.SetDropHeight(s.height);
      if (s.width) core::SetDropWidth(s.list, s.width);
    });
  }
}

// Makes sure the assignee list has something to offer when no employee was loaded. The entry is
// added but not selected, and a list that already has entries is left alone.
void frmWorkRequest::Form_Activate() {
  core::Guard(p_, [&] {
    if (Combo7.ListCount() == 0) Combo7.AddItem("SYSTEM");
  });
}

// The busy mark lives in the shared pick lists and not in this window. If it were left set, it
// would outlast the window and be met by the next one that uses those lists.
void frmWorkRequest::Form_Unload(bool&) {
  p_.Get<core::PickLists>().EmpListBusy = 0;
}

// Closes without saving. The hook runs while the window still exists, and the unload comes last
// because nothing here may touch the window after it. Form_Unload clears the busy mark again,
// which also covers closing the window by other means.
void frmWorkRequest::Command2_Click() {
  p_.Get<core::PickLists>().EmpListBusy = 0;
  core::Guard(p_, [&] { p_.Get<workorders::RequestHooks>().closeMIRoutine(); });
  core::Guard(p_, [&] { ui::Unload(*this); });
}

// An entry log waits for approval like a request when approval is required,
// unless the user may approve; it never starts a timespan; and without the
// close into history it cannot be made at all.
void frmWorkRequest::EnableEntryLog() {
  bool allowed = true;
  core::Guard(p_, [&] {
    const bool approval = p_.Get<core::OptionStore>().IsChecked(core::kBoxApproveRequests);
    // When approval is not required, anyone may make an entry log. When it is, only an
    // administrator or an approver may.
    allowed = !approval || core::IsAdministrator(p_) || core::IsApprover(p_);
  });
  // This check and the next can only take the permission away. An approver who ticks the
  // new-timespan box therefore loses the button, and being an approver does not help when no close
  // routine has been set.
  if (chkNewTimespan.Value() == ui::vbChecked) allowed = false;
  if (!p_.Get<core::TransferHooks>().closeWO) allowed = false;
  core::Guard(p_, [&] { Command12.SetEnabled(allowed); });
}

void frmWorkRequest::ShowAttachmentFace(int count) {
  core::Guard(p_, [&] {
    Command5.SetPicture(count > 0 ? Picture10.GetPicture() : Picture11.GetPicture());
  });
}

// --- List editors and code lookups ---

void frmWorkRequest::Lookup(ui::ComboBox& list, const char* kind, void (*refill)(core::Program&)) {
  // The editor's call takes no argument and learns from the shared pickers which list to edit, so
  // the kind must be set before it is shown.
  p_.Get<core::Pickers>().LookupType = kind;
  core::LookupIntoList(
      p_, list, [this] { p_.Get<core::AdminLookupHooks>().showLookup(); },
      [this, refill] { refill(p_); });
}

void frmWorkRequest::Command3_Click() {
  Lookup(Combo1, "TY", &workorders::LoadReqTaskTypes);
}

// The kind and the refill function must name the same list: "PJ" opens the editor for the projects
// and LoadReqProjects reads them again. A wrong pair would edit one list and refresh another.
void frmWorkRequest::Command11_Click() {
  Lookup(Combo2, "PJ", &workorders::LoadReqProjects);
}

// The cost-centre filler refills both lists; the other one keeps its choice.
void frmWorkRequest::Command9_Click() {
  core::LookupCostCenter(p_, Combo5, Combo9, [this] { workorders::LoadReqCostCenters(p_); });
}

void frmWorkRequest::Command10_Click() {
  core::LookupCostCenter(p_, Combo9, Combo5, [this] { workorders::LoadReqCostCenters(p_); });
}

// The code lookup refills the code list itself after an edit.
void frmWorkRequest::CodeLookup(ui::ComboBox& list, const char* kind) {
  // The kind travels as an argument here, so the shared LookupType that Lookup uses is left as it
  // was.
  core::LookupIntoList(p_, list,
                       [this, kind] { p_.Get<core::AdminLookupHooks>().showLookup2(kind); });
}

void frmWorkRequest::Command19_Click() {
  CodeLookup(Combo14, "FAIL");
}

void frmWorkRequest::Command17_Click() {
  CodeLookup(Combo13, "CAUSE");
}

// --- Item links and the hierarchy picker ---

void frmWorkRequest::Command4_Click() {
  const std::string type = vb::Trim(Combo4.Text());
  auto missing = [&](const char* kind, const char* addIn) {
    core::Guard(p_, [&] {
      p_.Driver().MsgBox(std::string("To assign ") + kind + " item, you must have\r\nthe " + addIn +
                             " add-in installed.",
                         ui::vbOKOnly | ui::vbCritical, "Missing Add-In");
    });
  };
  // A blank path counts as a missing add-in. These checks come before the one for a blank item, so
  // the user gets the message even when no item has been chosen yet.
  if (type == "INVENTORY" && Blank(p_.InvCLOC)) return missing("an Inventory", "TARVENCE");
  if (type == "CONTACT" && Blank(p_.ContactCLOC)) return missing("a Contact", "DASTREL");
  if (type == "EQUIPMENT" && Blank(p_.EquipCLOC)) return missing("an Equipment", "QUENMAR");
  if (Blank(Combo10.Text())) return;
  if (type == "INVENTORY") core::ShowInvDetails(p_);
  if (type == "CONTACT") {
    // The contact window is opened from two places and is given no field, so ContactSource has to
    // be set first: 0 for the item here, 1 for the contractor in Command6_Click.
    p_.Get<core::ItemLinks>().ContactSource = 0;
    core::ShowContactDetails(p_);
  }
  if (type == "EQUIPMENT") core::ShowEquipDetails(p_);
}

void frmWorkRequest::Command6_Click() {
  p_.Get<core::ItemLinks>().ContactSource = 1;
  if (!Blank(Combo8.Text())) core::ShowContactDetails(p_);
}

void frmWorkRequest::Command16_Click() {
  // Ties each item type to the hierarchy it opens, the path that must be filled in for it and the
  // add-in named in the message. The folder is a pointer to a member, so the path is read from the
  // program at the time of the click. An item type outside this table does nothing.
  static constexpr struct {
    const char* type;
    const char* kind;
    std::string core::Program::*folder;
    const char* addIn;
  } kTrees[] = {{"EQUIPMENT", "1", &core::Program::EquipDLOC, "QUENMAR"},
                {"INVENTORY", "2", &core::Program::InvDLOC, "TARVENCE"},
                {"CONTACT", "3", &core::Program::ContactDLOC, "DASTREL"}};
  const std::string type = vb::Trim(Combo4.Text());
  for (const auto& t : kTrees) {
    if (type != t.type) continue;
    if (Blank(p_.*t.folder)) {
      core::Guard(p_, [&] {
        p_.Driver().MsgBox(
            std::string("You must have the ") + t.addIn + " add-in installed to use this feature.",
            ui::vbOKOnly | ui::vbCritical, "Missing Add-In");
      });
      return;
    }
    std::string picked;
    core::Guard(p_, [&] { picked = p_.Get<workorders::RequestHooks>().showHierarchy(t.kind); });
    // A blank result means that nothing was picked, and the item already chosen then stays.
    if (!Blank(picked)) core::Guard(p_, [&] { Combo10.SetText(picked); });
    return;
  }
}

// --- Timespan, safety, parts, attachments, picture ---

void frmWorkRequest::cmdEditTS_Click() {
  std::string start;
  core::Guard(p_, [&] {
    start = p_.Get<workorders::RequestHooks>().showNewTimespan(vb::Trim(Label40.Caption()));
  });
  // No start came back, so the previous one and the button's colour stay unchanged.
  if (Blank(start)) return;
  core::Guard(p_, [&] { Label40.SetCaption(start); });
  // The yellow button shows that a start has been set through the timespan window.
  core::Guard(p_, [&] { cmdEditTS.SetBackColor(kYellow); });
}

void frmWorkRequest::Command8_Click() {
  core::Guard(p_, [&] { p_.Get<workorders::RequestHooks>().showSafety(Text17); });
}

// The parts stay in the arrays until the request's save.
void frmWorkRequest::Command7_Click() {
  workorders::ShowTools(p_, {});
}

void frmWorkRequest::Command5_Click() {
  workorders::ShowAttach(p_, {.editing = workorders::AttachEditing::Enabled, .saveOrder = false});
  // The count is read only after the attachment window has returned, so the button's picture
  // reflects what was added or removed there.
  ShowAttachmentFace(p_.Get<workorders::AttachArrays>().AttachCount);
}

void frmWorkRequest::Image1_Click() {
  core::Guard(p_, [&] { core::ShowImageZoom(p_, Image1.GetPicture()); });
}
