// The picker dialogs: small modal windows that ask for one value of a known
// kind and leave the answer in the shared answer variables.
//
// A caller shows a picker through its prompt procedure, which returns when
// the window has closed, then reads the answers: SelOK is "x" when the user
// confirmed and " " when the user cancelled. Callers do not reset the
// answers first and treat a blank SelOK, or a blank trimmed main answer, as
// cancelled; a picker closed other than by OK or Cancel leaves them as they
// were.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "ui/picture.h"

namespace ui {
class ComboBox;
class Form;
class PictureBox;
}  // namespace ui

namespace core {

class Program;

// The answers, p.Get<Pickers>(). Texts, trimmed and in capitals unless a
// picker says otherwise.
struct Pickers {
  std::string SelOK;      // "x" confirmed, " " cancelled
  std::string SelValue;   // item, task type, project, cost centre, user, category 2, free value
  std::string SelType;    // item kind, contractor, category 1; "" from single-list pickers
  std::string SelValue3;  // category 3
  std::string SelValue4;  // category 4
  // The chosen range, "MM/DD/YYYY" when MonthFirst is set, else the same
  // dates "DD/MM/YYYY".
  std::string SelFromDate;
  std::string SelToDate;

  // The answers of the lookup windows (frmLookup, frmLookup2): the kind the
  // caller asks for ("TY", "PJ", "CC", "UM", "L1".."L4", "MX"), the picked
  // value (the caller empties it first) and the caller's own text, restored
  // when nothing was picked.
  std::string LookupType;
  std::string LookupPick;
  std::string LookupPrev;
  // For the routine categories ("L1".."L4"): the category's caption in the
  // routine addendum window, which the lookup window's entry label follows.
  std::string LookupCaption;

  // How a caller prepares the free-value dialog before PromptInput shows
  // it: the box's length limit (0: the dialog's own), the caption, the
  // heading and the prompt label (empty: the dialog's own texts). Set for
  // the one call of PromptInput that takes it, empty otherwise.
  struct InputSetup {
    int maxLength = 0;
    std::string caption;
    std::string heading;
    std::string prompt;
  };
  InputSetup InputDialog;
};

// The windows the pickers take from elsewhere.
struct PickerHooks : HookGroup<PickerHooks> {
  // Shows the free-value dialog frmSelInput of the report subsystem
  // modally; it answers in SelValue, SelType and SelOK.
  Hook<void()> showInputDialog{this, "PickerHooks::showInputDialog"};
  // The main window's fade picture picFade, which the pickers take as their
  // background.
  Hook<ui::Picture()> fadePicture{this, "PickerHooks::fadePicture"};
};

// The lookup windows of the administration subsystem, which the request,
// task, routine, closing, history, activity and approval windows open for
// their pick lists. The caller sets the Lookup* answers of Pickers first and
// reads LookupPick afterwards.
struct AdminLookupHooks : HookGroup<AdminLookupHooks> {
  // frmLookup "Lookup Table" for LookupType, shown modally.
  Hook<void()> showLookup{this, "AdminLookupHooks::showLookup"};
  // frmLookup2 "Code Lookup" for "FAIL" (failure modes) or "CAUSE" (root
  // causes), shown modally.
  Hook<void(const std::string& kind)> showLookup2{this, "AdminLookupHooks::showLookup2"};
};

// The lists of lookup values in windows of other subsystems that the lookup
// editors refill after a value was added or deleted. Each answers the lists
// of one kind ("TY", "PJ", "CC", "L1".."L4", "FAIL", "CAUSE") while its
// window is loaded, and nothing otherwise; it never loads the window.
struct LookupListHooks : HookGroup<LookupListHooks> {
  // frmEditHistory: task type Combo1, project Combo3, failure mode Combo4,
  // root cause Combo10.
  Hook<std::vector<ui::ComboBox*>(const std::string& kind)> editHistory{
      this, "LookupListHooks::editHistory"};
  // frmLog: failure mode Combo5, root cause Combo1.
  Hook<std::vector<ui::ComboBox*>(const std::string& kind)> activityLog{
      this, "LookupListHooks::activityLog"};
  // frmRoutineXtra: cost centres Combo5 and Combo9, categories Combo1..Combo4.
  Hook<std::vector<ui::ComboBox*>(const std::string& kind)> routineXtra{
      this, "LookupListHooks::routineXtra"};
  // frmMIRoutine: cost centres Combo5 and Combo9.
  Hook<std::vector<ui::ComboBox*>(const std::string& kind)> miRoutine{this,
                                                                      "LookupListHooks::miRoutine"};
  // frmCosts: "Charge to Cost Center:" Combo1.
  Hook<std::vector<ui::ComboBox*>(const std::string& kind)> costs{this, "LookupListHooks::costs"};
};

// A lookup window (frmLookup or frmLookup2, opened by `show`) over one
// list of a window: LookupPick is emptied and LookupPrev takes the list's
// text; afterwards `refill`, when given, fills the list again (and `other`,
// a list that refill empties too, gets its own text back), and the list
// takes the pick in capitals, or else its previous text.
void LookupIntoList(Program& p, ui::ComboBox& list, const std::function<void()>& show,
                    const std::function<void()>& refill = {}, ui::ComboBox* other = nullptr);
// The cost-centre editor ("CC") over one of a window's two cost-centre
// lists; without the equipment add-in it is refused ("Missing Add-In").
void LookupCostCenter(Program& p, ui::ComboBox& list, ui::ComboBox& other,
                      const std::function<void()>& refill);

// frmSelItem "Item Selection": SelType the kind, SelValue the item ID.
void PromptItem(Program& p);
// frmSelType "Task Type Selection".
void PromptTaskType(Program& p);
// frmSelCostCenter "Cost Center Selection".
void PromptCostCenter(Program& p);
// frmSelProject "Project Selection".
void PromptProject(Program& p);
// frmSelUser "User Selection".
void PromptUser(Program& p);
// frmSelUserCont "Select User or Contractor": SelValue the user or class,
// SelType the contractor, one of them empty.
void PromptUserCont(Program& p);
// frmSelCustom "Select a Custom Category": SelType, SelValue, SelValue3,
// SelValue4 the categories 1 to 4.
void PromptCustomCat(Program& p);
// The free-value dialog "Variable Input" (PickerHooks::showInputDialog);
// with `setup`, prepared as it says (Pickers::InputDialog) for this call.
void PromptInput(Program& p);
void PromptInput(Program& p, const Pickers::InputSetup& setup);
// frmDateRange "Select a Date Range", preset to today less 30 days
// through today.
void PromptDateRange(Program& p);
// frmDateRange preset to today through today plus 7 days.
void PromptFutureDateRange(Program& p);

// The main window's fade picture, or an empty one.
ui::Picture FadePicture(Program& p);
// The main window's logo (its Picture1), which the windows it opens show;
// the program's own logo file while the main window is not loaded.
ui::Picture LogoPicture(Program& p);

// Makes a window's header box (a logo box or a title box) show the
// program's logo, scaled to the box's height, so that it reads as the
// window's branding and never as an empty rectangle: against the box's
// left edge when the box lies in the left half of its window (a logo box),
// else against its right edge (a title box); on the colour of what lies
// under the box (the white of a banner or of the window's fading picture,
// else the colour of its holder or window). Where a picture lies under it
// (a banner's, a panel's, the window's), the logo's transparent corners show
// that picture's part beneath them, gradient and all. A plain picture box
// that holds the box alone is part of it and takes that colour too, and
// shows the picture beneath it whole. The box keeps its
// place and size and loses any border, but for a box reaching below the
// banner or holder it lies on (a header box moved down on a large-font
// screen), which is shortened to end inside it; a box that sizes itself to
// its picture takes the logo's size, or less where its holder is lower.
// The colour is read when it is called: set the banner or fading picture
// under the box first, and move the box to its place.
void ShowLogoIn(Program& p, ui::PictureBox& box);

// The frame of a small modal dialog: fixed border, centred on the screen,
// no minimise or maximise button, not in the taskbar; its caption and size.
void DesignDialogFrame(ui::Form& form, std::string caption, int width, int height);

}  // namespace core
