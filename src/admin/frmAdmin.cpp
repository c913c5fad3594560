// The administration window's design state (the folder fields, the three
// pages of option boxes from the store's table of boxes with a captioned
// selector each, the functions), the Check57/Check58 pairing, the window as
// a view of the option store, the browse buttons and the function buttons.
#include "admin/frmAdmin.h"

#include <algorithm>
#include <utility>

#include "admin/admin_settings.h"
#include "admin/frmAddinEffects.h"
#include "admin/frmAlerts.h"
#include "admin/frmClassCost.h"
#include "admin/frmDefaults.h"
#include "admin/frmOverride.h"
#include "admin/frmParams.h"
#include "admin/frmPriorEditor.h"
#include "admin/frmSizing.h"
#include "admin/maintenance.h"
#include "admin/report_tags.h"
#include "admin/window_frame.h"
#include "approvals/approver_lists.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmRepHdr.h"
#include "core/frmWOSplash.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/settings.h"
#include "history/frmArchive.h"
#include "history/frmArchiveViewer.h"
#include "history/frmBulkDelete.h"
#include "reports/frmRepEdit.h"
#include "ui/design.h"
#include "ui/driver.h"
#include "vb/error.h"
#include "vb/strings.h"
#include "workorders/frmRCFAReqs.h"

namespace {

// Builds the administration window and keeps it in step with core::OptionStore. Clicks on the
// option boxes and changes in the folder fields go into the store at once, while ShowOptions
// copies the store into the controls with showing_ raised so that the same handlers do not write
// back. Saving is a separate step that Command13 hands to admin::SaveAdministration. The remaining
// buttons browse for a folder, close the window or open other windows.
constexpr int kBoxHeight = 255;

// One control's design on one line (ui/design.h).
constexpr int kPageWidth = 7200;
// Holds 23 rows of boxes: the first starts at 60, and 60 + 23 * 255 is 5925. A page with more
// entries in the store's table needs a greater height, which Frame2 follows.
constexpr int kPageHeight = 6000;
// Three selectors with gaps of 120 start at 120, 2520 and 4920, and the last ends at 7200, inside
// Frame2.
constexpr int kSelectorWidth = 2280;

}  // namespace

// Lays out the controls, ties them to their handlers and fills them last. ShowOptions reaches the
// boxes through boxes_, so it may run only after the loop over the table has entered them.
frmAdmin::frmAdmin(core::Program& p) : Form(p.Driver(), "frmAdmin"), p_(p) {
  SetCaption("Palveron Administration");
  SetBorderStyle(ui::vbFixedDialog);
  SetMaxButton(false);
  SetMinButton(false);
  Move(0, 0, 12000, 9900);

  // clang-format off
  d(Frame1).Caption(" Databases ").At(120, 120, 7500, 1500);
  d(Label1).In(Frame1).Caption("Path of Active Database: (QTASKS.MDB)").At(120, 240, 4000, 240);
  d(Text1).In(Frame1).At(120, 480, 6600, 285);
  d(Command8).In(Frame1).Caption("...").At(6780, 480, 480, 285);
  d(Label2).In(Frame1).Caption("Path of Backup Database: (QTASKS.BAK)").At(120, 840, 4000, 240);
  d(Text2).In(Frame1).At(120, 1080, 6600, 285);
  d(Command9).In(Frame1).Caption("...").At(6780, 1080, 480, 285);

  d(Frame2).Caption("System Parameters").At(120, 1740, 7500, kPageHeight + 840);
  // clang-format on
  // The page selectors say what their page holds and are reached with Tab
  // and Space or their access key; the mark under one, and its bold
  // caption, tell the page shown.
  const char* captions[3] = {"Account &Rights", "&General Options", "&Work Order Options"};
  ui::CommandButton* selectors[3] = {&Picture4, &Picture5, &Picture7};
  ui::Shape* marks[3] = {&Shape2, &Shape3, &Shape4};
  ui::PictureBox* pages[3] = {&Picture3, &Picture6, &Picture8};
  for (int i = 0; i < 3; ++i) {
    const int left = 120 + i * (kSelectorWidth + 120);
    d(*selectors[i]).In(Frame2).Caption(captions[i]).At(left, 240, kSelectorWidth, 300);
    d(*marks[i]).In(Frame2).At(left, 540, kSelectorWidth, 45);
    d(*pages[i]).In(Frame2).Border(0).At(120, 660, kPageWidth, kPageHeight);
  }
  Picture4.Click = [this] { ShowPage(1); };
  Picture5.Click = [this] { ShowPage(2); };
  Picture7.Click = [this] { ShowPage(3); };

  // Check n stands at index n - 1. The order must be kept, as it is what ties a box number in the
  // store's table to its control.
  ui::CheckBox* all[60] = {
      &Check1,  &Check2,  &Check3,  &Check4,  &Check5,  &Check6,  &Check7,  &Check8,  &Check9,
      &Check10, &Check11, &Check12, &Check13, &Check14, &Check15, &Check16, &Check17, &Check18,
      &Check19, &Check20, &Check21, &Check22, &Check23, &Check24, &Check25, &Check26, &Check27,
      &Check28, &Check29, &Check30, &Check31, &Check32, &Check33, &Check34, &Check35, &Check36,
      &Check37, &Check38, &Check39, &Check40, &Check41, &Check42, &Check43, &Check44, &Check45,
      &Check46, &Check47, &Check48, &Check49, &Check50, &Check51, &Check52, &Check53, &Check54,
      &Check55, &Check56, &Check57, &Check58, &Check59, &Check60};
  // Counts the rows used on each page, so the boxes appear in the order of the table, page by
  // page. The third box of a page gets 60 + 2 * 255 = 570 as its top.
  int row[3] = {0, 0, 0};
  for (const core::OptionBoxDef& b : core::kOptionBoxes) {
    ui::CheckBox& box = *all[b.box - 1];
    boxes_[b.box] = &box;
    const int top = 60 + row[b.page - 1]++ * kBoxHeight;
    d(box).In(*pages[b.page - 1]).Caption(b.caption).At(60, top, kPageWidth - 120, kBoxHeight);
    box.Click = [this, n = static_cast<int>(b.box)] { BoxClicked(n); };
  }
  // Showing the estimated time to approvers only means something while it
  // is hidden from the others.
  Check58.SetEnabled(false);
  // Carries each edit to the store, including the separator that SaveAdministration drops through
  // the field just before the store is written. While ShowOptions fills the field, nothing is
  // written back.
  Text1.Change = [this] {
    if (!showing_) p_.Get<core::OptionStore>().activeFolder.text = Text1.Text();
  };
  Text2.Change = [this] {
    if (!showing_) p_.Get<core::OptionStore>().backupFolder.text = Text2.Text();
  };

  d(Picture1).Hidden().AutoSize();
  d(Picture9).Hidden();
  d(Picture2).Border(0).At(9600, 120, 2160, 540);
  DesignFunctions();
  BindFunctions();
  Load = [this] { Form_Load(); };
  // The window is the program's option store: closing it only hides it.
  QueryUnload = [this](bool& cancel, int mode) {
    // Only a close through the window's own menu or close box is turned into hiding; any other
    // unload goes ahead, so the program can still get rid of the form.
    if (mode != ui::vbFormControlMenu) return;
    cancel = true;
    core::Guard(p_, [&] { Hide(); });
  };
  ShowPage(1);
  ShowOptions();
}

void frmAdmin::DesignFunctions() {
  // clang-format off
  d(Frame3).Caption(" Functions ").At(7740, 720, 4080, 8560);
  // clang-format on
  const std::pair<ui::CommandButton*, const char*> buttons[] = {
      {&Command1, "OVERRIDE ACCESS"},
      {&cmdAppUsers, "APPROVAL ACCESS"},
      {&Command3, "TASK TYPE FILTERING"},
      {&Command4, "COST / CLASS ASSOCIATIONS"},
      {&Command5, "REPAIR DATABASES"},
      {&Command6, "CONFIGURABLE PARAMETERS"},
      {&Command7, "BACKUP / RESTORE DB"},
      {&Command10, "REPORTING OPTIONS"},
      {&Command11, "CHECK ADD-IN CONNECTIVITY"},
      {&Command12, "PRIORITY EDITOR"},
      {&Command14, "FM/RC REQUIREMENTS"},
      {&Command15, "ALERT CONDITIONS"},
      {&Command16, "REPORT EDITOR"},
      {&Command17, "SET DEFAULTS"},
      {&Command18, "SUMMARY REPORT"},
      {&Command19, "DATA CLEANUP"},
      {&Command20, "BULK DELETE"},
      {&Command21, "ARCHIVE WORK ORDERS"},
      {&Command22, "VIEW ARCHIVE"},
      {&Command23, "STARTUP SCREEN SIZING"},
      {&Command24, "ADDITIONAL FUNCTIONS"},
      {&Command25, "DELETE ALL OPEN WO'S"},
  };
  // The 22 buttons start every 370; the last one starts at 300 + 21 * 370 = 8070 and ends at 8400,
  // inside the frame's 8560. One more would not fit without a new spacing or height.
  int top = 300;
  for (const auto& [button, caption] : buttons) {
    d(*button).In(Frame3).Caption(caption).At(120, top, 3840, 330);
    top += 370;
  }
  // clang-format off
  d(Command13).Tip("Save the settings.").At(120, 8700, 600, 540);
  d(Command2).Tip("Close without saving.").At(840, 8700, 600, 540);
  core::PictureButton(p_, Command13, "save");
  core::PictureButton(p_, Command2, "exit");
  // clang-format on
}

// Gives the buttons laid out by DesignFunctions their actions. A button added there also needs its
// line here, or a click on it does nothing.
void frmAdmin::BindFunctions() {
  // Opens a window of another subsystem, guarded.
  auto open = [this](void (*show)(core::Program&)) {
    // The function pointer is copied into the handler, because the parameter is gone by the time
    // the button is clicked.
    return [this, show] { core::Guard(p_, [&] { show(p_); }); };
  };
  Command1.Click = open(admin::ShowOverrideAccess);
  Command4.Click = open(admin::ShowClassCosts);
  Command5.Click = open(admin::RepairDatabases);
  Command7.Click = open(admin::ShowBackup);
  // Needs its own handler because the window also takes the list of report tags, which the
  // helper's signature has no room for. The list is built anew at each click.
  Command10.Click = [this] {
    core::Guard(p_, [&] { core::ShowReportingOptions(p_, admin::ReportTagEntries()); });
  };
  Command18.Click = open(admin::ShowSummary);
  Command19.Click = open(admin::AskCleanupDatabase);
  Command24.Click = open(admin::ShowFunctions);
  Command25.Click = open(admin::AskDeleteAllOpenWOs);
  cmdAppUsers.Click = open(approvals::ShowApprovalAccess);
  Command3.Click = open(approvals::ShowTaskTypeFiltering);
  Command6.Click = open(admin::ShowParams);
  Command11.Click = open(admin::ShowAddinEffects);
  Command12.Click = open(admin::ShowPriorEditor);
  Command14.Click = open(workorders::ShowRCFAReqs);
  Command15.Click = open(admin::ShowAlerts);
  Command16.Click = [this] { core::Guard(p_, [&] { reports::ShowReportEditor(p_); }); };
  Command17.Click = open(admin::ShowDefaults);
  Command20.Click = open(history::ShowBulkDelete);
  Command21.Click = open(history::ShowArchive);
  Command22.Click = open(history::ShowArchiveViewer);
  Command23.Click = open(admin::ShowSizing);
  Command8.Click = [this] { Command8_Click(); };
  Command9.Click = [this] { Command9_Click(); };
  Command13.Click = [this] { admin::SaveAdministration(p_); };
  // Hides the window without writing the settings. Edits made so far are already in the store
  // object, since the handlers put them there at once.
  Command2.Click = [this] { core::Guard(p_, [&] { Hide(); }); };
}

void frmAdmin::Form_Load() {
  admin::PlaceTitle(p_, *this, Picture2);
  core::Guard(p_, [&] {
    // A twip is 1/1440 inch, so 12 twips per pixel means 120 dots per inch, the 125 % display
    // scale; the usual 96 dots give 15. The smaller title box and fonts apply to that scale alone.
    if (p_.Driver().TwipsPerPixelX() != 12) return;
    // Lowered, the title box ends above the functions' frame instead of
    // hiding its top edge.
    Picture2.SetHeight(Frame3.Top() - 60 - Picture2.Top());
    Check5.SetFontSize(8);
    Check41.SetFontSize(8);
    for (ui::CommandButton* b :
         {&Command1, &cmdAppUsers, &Command3, &Command4, &Command5, &Command6, &Command7,
          &Command10, &Command11, &Command12, &Command14, &Command15, &Command16, &Command17,
          &Command18, &Command19, &Command20})
      b->SetFontSize(7);
  });
}

// One browse button's dialog texts.
struct frmAdmin::Browse {
  const char* filter;
  // Serves twice: as the name the dialog starts with, and as the sign that the user left that name
  // unchanged. It must be in upper case, as the result is folded before the comparison.
  const char* pattern;
  const char* title;
  // Must be in upper case and ten characters long, because BrowseFolder compares it with the last
  // ten characters of the chosen path.
  const char* fileName;
  const char* refusal;
};

void frmAdmin::Command8_Click() {
  static constexpr Browse kActive{"Active Database (QTASKS.MDB)", "*.MDB",
                                  "Select Active Database:", "QTASKS.MDB",
                                  "Invalid Database. You must select a QTASKS.MDB file."};
  BrowseFolder(kActive, Text1);
}

void frmAdmin::Command9_Click() {
  static constexpr Browse kBackup{"Backup Database (QTASKS.BAK)", "*.BAK",
                                  "Select Backup Database:", "QTASKS.BAK",
                                  "Invalid Database. You must select a QTASKS.BAK file."};
  BrowseFolder(kBackup, Text2);
}

// The chosen file's folder goes into the field: the path less the
// separator and the ten characters of the file name, trimmed, in the letter
// case it has (paths on this system tell cases apart).
void frmAdmin::BrowseFolder(const Browse& b, ui::TextBox& field) {
  core::Guard(p_, [&] {
    CommonDialog1.SetFilter(b.filter);
    CommonDialog1.SetFileName(b.pattern);
    CommonDialog1.SetDialogTitle(b.title);
    // "$APP" stands for the program folder and is no path, so the dialog is given the real folder
    // to start in.
    const bool app = vb::UCase(vb::Trim(field.Text())) == "$APP";
    CommonDialog1.SetInitDir(app ? p_.AppFolder : field.Text());
    // Only the path is taken from the dialog; no file is opened or written here.
    CommonDialog1.ShowSave();
    const std::string chosen = CommonDialog1.FileName();
    if (CommonDialog1.Cancelled() || vb::UCase(vb::Trim(chosen)) == b.pattern) return;
    if (vb::UCase(vb::Right(chosen, 10)) != b.fileName) {
      p_.Driver().MsgBox(b.refusal, ui::vbCritical, "Invalid Database");
      return;
    }
    // Eleven is the file name's ten characters and the separator: "/data/site/QTASKS.MDB" has 21,
    // and the first 10 are "/data/site". The lower bound of 0 covers a bare file name, where the
    // length would be -1; the field is then left empty.
    field.SetText(vb::Trim(vb::Left(chosen, std::max(0L, vb::Len(chosen) - 11))));
  });
}

// Numbers run from 1 to 60, as in the store, and others raise the subscript error. The pointer is
// set only for boxes listed in core::kOptionBoxes, so that table has to name each number asked for
// here.
ui::CheckBox& frmAdmin::Check(int n) {
  if (n < 1 || n > 60) throw vb::Error(vb::kErrSubscript);
  return *boxes_[n];
}

// Page, mark and bold caption follow the same comparison, so they cannot disagree. A number
// outside 1 to 3 would hide all three pages.
void frmAdmin::ShowPage(int page) {
  Picture3.SetVisible(page == 1);
  Shape2.SetVisible(page == 1);
  Picture6.SetVisible(page == 2);
  Shape3.SetVisible(page == 2);
  Picture8.SetVisible(page == 3);
  Shape4.SetVisible(page == 3);
  Picture4.SetFontBold(page == 1);
  Picture5.SetFontBold(page == 2);
  Picture7.SetFontBold(page == 3);
}

void frmAdmin::ShowOptions() {
  const core::OptionStore& admin = p_.Get<core::OptionStore>();
  // Setting a control runs its handler. Clearing box 57 makes Check57_Click clear box 58, and
  // without this flag that would overwrite the stored value of 58 before the loop reads it.
  showing_ = true;
  for (int n = 1; n <= core::kOptionBoxCount; ++n)
    Check(n).SetValue(admin.Value(static_cast<core::OptionBox>(n)));
  // Set directly as well, because in VB a box whose value does not change raises no Click, and the
  // pairing would then not run.
  Check58.SetEnabled(admin.IsChecked(core::kBoxHideEstimates));
  Text1.SetText(admin.activeFolder.text);
  Text1.SetToolTipText(admin.activeFolder.toolTip);
  Text2.SetText(admin.backupFolder.text);
  Text2.SetToolTipText(admin.backupFolder.toolTip);
  // The browse buttons are disabled along with the fields, since BrowseFolder sets the text from
  // code, which a locked field does not prevent. Nothing in this method unlocks them again.
  if (admin.foldersLocked) {
    Text1.SetLocked(true);
    Text2.SetLocked(true);
    Command8.SetEnabled(false);
    Command9.SetEnabled(false);
  }
  showing_ = false;
}

// The pairing runs even while the window is being filled, so that Check58 is enabled to match;
// only the write to the store is held back then.
void frmAdmin::BoxClicked(int n) {
  if (n == core::kBoxHideEstimates) Check57_Click();
  if (!showing_)
    p_.Get<core::OptionStore>().SetValue(static_cast<core::OptionBox>(n), Check(n).Value());
}

void frmAdmin::Check57_Click() {
  if (Check57.Value() == ui::vbChecked) {
    Check58.SetEnabled(true);
  } else {
    Check58.SetEnabled(false);
    // Disabling alone would leave the box checked and its option on. Clearing it raises its own
    // Click, which stores the new value through BoxClicked.
    Check58.SetValue(ui::vbUnchecked);
  }
}
