// The start-up sequence, the add-in detection, the retry limit, the
// single-instance rule, and the connection of the main window to the rest
// of the program.
#include "core/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/approval_hooks.h"
#include "core/clsMain.h"
#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmWait.h"
#include "core/helpers.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/pickers.h"
#include "core/pictures.h"
#include "core/program.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/site_lock.h"
#include "core/worklist_view.h"
#include "host/addins.h"
#include "host/automation.h"
#include "host/system.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/collection.h"
#include "vb/strings.h"

namespace core {

namespace {

constexpr const char* kCrLf = "\r\n";

using vb::Blank;

int Msg(Program& p, const std::string& text, int buttons, const char* title) {
  int answer = 0;
  Guard(p, [&] { answer = p.Driver().MsgBox(text, buttons, title); });
  return answer;
}

void CloseWaitWindow(Program& p) {
  Guard(p, [&] { p.Slot<frmWait>().Unload(); });
}

void ShowWaitWindow(Program& p) {
  frmWait& w = p.Form<frmWait>();
  w.Show();
  w.Refresh();
}

// --- The start values and the checks ---

void SetStartValues(Program& p) {
  Guard(p, [&] { p.Get<Settings>().PrintBGColor = "#EBEBEB"; });
  QueueState& q = p.Get<QueueState>();
  q.PrintBusy = false;
  q.ShowWOs = true;
  q.ProjReqWhere = {};
  q.MultiDeleteOn = false;
  p.Get<RoutineValues>().MeterPostValue.clear();
}

// Step 2: false when another instance runs and the user's record forbids it.
bool SingleInstanceAllows(Program& p) {
  StartUpState& st = p.Get<StartUpState>();
  const bool exclusive = vb::Trim(p.UserInfo.MultiInst) == "0";
  if (!st.instanceLock) {
    st.instanceLock =
        std::make_unique<InstanceLock>(st.instanceLockFile.value_or(InstanceLock::DefaultFile()));
  }
  return st.instanceLock->Acquire(exclusive) || !exclusive;
}

// Step 6: false when the workstation's and the host's date orders differ.
bool DateFormatsAgree(Program& p) {
  const std::string shortDate = vb::UCase(vb::Trim(GetShortDateFmt(p)));
  const std::string& hostFmt = p.Flags.DateFmt;
  p.MonthFirst = !shortDate.empty() && shortDate[0] == 'M';
  DateSettings& d = p.Get<DateSettings>();
  if (vb::InStr(shortDate, "/") == 0) {
    d.DateNoSlash = true;
  } else {
    d.DateNoSlash = vb::InStr(hostFmt, "-") != 0;
  }
  const char first = hostFmt.empty() ? '\0' : hostFmt[0];
  if (p.MonthFirst) return first == 'M';
  return first == 'D' || first == 'Y';
}

void NoticeNoAddIns(Program& p) {
  const std::string dot = "\u00B7";
  std::string text =
      "Your system does not have any of the required add-in's installed to "
      "generated work orders.";
  text += std::string(kCrLf) + kCrLf;
  text +=
      "Depending on your requirements, you will need to install at least one of the "
      "following add-in's:";
  text += std::string(kCrLf) + kCrLf;
  text += dot + " To create work orders for assets/equipment, you need the Quenmar installed.";
  text += std::string(kCrLf) + kCrLf;
  text += dot + " To create work orders for inventoried items, you need the Tarvence installed.";
  text += std::string(kCrLf) + kCrLf;
  text += dot + " To create work orders for contacts/contractors, you need the Dastrel installed.";
  text += std::string(kCrLf) + kCrLf;
  text += "You can download any of these add-in's from our web site.";
  Msg(p, text, ui::vbOKOnly | ui::vbInformation, "Notice");
}

// Step 10: the main window's switches from the settings.
void ApplySwitches(Program& p, frmMain& m) {
  const Settings& s = p.Get<Settings>();
  Guard(p, [&] { m.Check1.SetValue(s.StatusLock == 1 ? ui::vbChecked : ui::vbUnchecked); });
  Guard(p, [&] { m.Picture4.SetBackColor(0xE0E0E0); });
  Guard(p, [&] { m.menShowWeeks.SetChecked(s.DeltaInWeeks == 1); });
  Guard(p, [&] { m.menShowdays.SetChecked(s.DeltaInWeeks != 1); });
  Guard(p, [&] { m.Check3.SetValue(s.ShowAuditTab == 1 ? ui::vbChecked : ui::vbUnchecked); });
  Guard(p, [&] {
    m.Picture30.SetPicture(ProgramPicture(p, s.ShowAuditTab == 1 ? kPicCheckYes : kPicCheckNo));
  });
  Guard(p, [&] { m.Check4.SetValue(s.ShowSafetyTab == 1 ? ui::vbChecked : ui::vbUnchecked); });
  Guard(p, [&] {
    m.Picture31.SetPicture(ProgramPicture(p, s.ShowSafetyTab == 1 ? kPicCheckYes : kPicCheckNo));
  });
}

// Step 13: the two lists of the queue and their saved choices.
void FillSortLists(Program& p, frmMain& m) {
  static const char* kSorts[] = {
      "SORT WORK ORDERS BY NUMBER",      "SORT WORK ORDERS BY PRIORITY",
      "SORT WORK ORDERS BY DUE DATE",    "SORT WORK ORDERS BY SCHEDULE DATE",
      "SORT WORK ORDERS BY STATUS",      "SORT WORK ORDERS BY DESCRIPTION",
      "SORT WORK ORDERS BY ITEM",        "SORT WORK ORDERS BY TASK TYPE",
      "SORT WORK ORDERS BY COMPLETION %"};
  static const char* kFormats[] = {
      "WORK ORDER NUMBER & DUE DATE",  "WORK ORDER NUMBER & SCHEDULE DATE",
      "WORK ORDER NUMBER & ITEM",      "WORK ORDER NUMBER & DESCRIPTION",
      "WORK ORDER NUMBER & TASK TYPE", "WORK ORDER NUMBER & MULTI-ITEM TASKS"};
  Guard(p, [&] { m.Combo1.Clear(); });
  for (const char* s : kSorts) Guard(p, [&] { m.Combo1.AddItem(s); });
  Guard(p, [&] { m.Combo2.Clear(); });
  for (const char* s : kFormats) Guard(p, [&] { m.Combo2.AddItem(s); });
  const Settings& s = p.Get<Settings>();
  Guard(p, [&] { m.Combo1.SetText(vb::UCase(s.QueueSort1)); });
  Guard(p, [&] { m.Combo2.SetText(vb::UCase(s.QueueSort2)); });
}

// Step 16: finds the alerted order in the grid.
void AlertJump(Program& p, frmMain& m) {
  ui::FlexGrid& g = m.MF1;
  Guard(p, [&] { g.SetVisible(false); });
  Guard(p, [&] { g.SetCellFontUnderline(false); });
  Guard(p, [&] { m.Picture6.SetVisible(true); });
  Guard(p, [&] { m.VScroll1.SetVisible(false); });
  Guard(p, [&] { m.Command13.SetPicture(m.picNoAttach.GetPicture()); });
  Guard(p, [&] { g.SetCol(0); });
  Guard(p, [&] { g.SetColSel(3); });
  long found = -1;
  for (long r = 0; r < g.Rows(); ++r) {
    Guard(p, [&] { g.SetRow(r); });
    if (g.TextMatrix(r, 0) == p.AlertWONum) {
      found = r;
      break;
    }
    Guard(p, [&] { g.SetCellFontUnderline(false); });
  }
  if (found >= 0) {
    Guard(p, [&] { g.SetCellFontUnderline(true); });
    Guard(p, [&] { g.SetTopRow(found); });
    ShowSelectedWO(p);
  } else {
    Msg(p,
        "The object referenced in this alert / reminder either cannot be located in the current "
        "view, or it no longer exists.",
        ui::vbOKOnly | ui::vbCritical, "Failure to Locate");
  }
}

// Step 21: the preference switches, each read once. A reading that fails
// counts as the first test of its switch holding.
void ReadPreferenceSwitches(Program& p) {
  PrefSwitches& f = p.Get<PrefSwitches>();
  auto read = [&](const char* token) {
    std::optional<double> n;
    Guard(p, [&] { n = vb::Val(ResolvePrefVar(p, token)); });
    return n;
  };
  auto isOne = [&](const char* token) {
    const std::optional<double> n = read(token);
    return !n || *n == 1 ? 1 : 0;
  };
  f.AppButtonHide = isOne("->{_APPBUTTONHIDE}");
  f.WOFilterMenu = isOne("->{_WOFILTERMENU}");
  const std::optional<double> noEdit = read("->{_TASKTYPENOEDIT}");
  f.TaskTypeNoEdit = !noEdit || *noEdit == 1 ? 1 : *noEdit == 10 ? 10 : 0;
  f.ActivityCellMerge = isOne("->{_ACTIVITYCELLMERGE}");
  const std::optional<double> range = read("->{_ACTIVITYDEFRANGE}");
  f.ActivityDefRange = 0;
  for (int n = 1; n <= 4; ++n) {
    if (!range || *range == n) {
      f.ActivityDefRange = n;
      break;
    }
  }
  f.ActivityHideSys = isOne("->{_ACTIVITYHIDESYS}");
  f.CombineWOPR = isOne("->{_COMBINEWOPR}");
  Guard(p, [&] { f.VisEquipField = vb::Trim(ResolvePrefVar(p, "->{_VISEQUIPFIELD}")); });
}

// Step 28: the main window narrowed to the user's work list.
void ShowWorkListAtStart(Program& p, frmMain& m) {
  const std::string& name = p.Get<QueueState>().WorkListName;
  auto step = [&](auto&& fn) { Guard(p, fn); };
  step([&] { m.lblWorkList.SetCaption(name); });
  ShowWorkListView(p, m);
  StartUpHooks& h = p.Get<StartUpHooks>();
  step([&] { h.loadWOQueue(); });
  step([&] { m.Picture17.SetVisible(true); });
  step([&] { m.Picture4.SetVisible(true); });
  step([&] { m.MF1.SetFocus(); });
  step([&] { m.MF1.SetRow(1); });
  step([&] { m.MF1.SetCol(0); });
  step([&] { m.MF1.SetColSel(3); });
  if (!Blank(p.AlertWONum)) {
    Msg(p,
        "Since you are viewing work orders in a work list, reminders links are disabled. You "
        "will need to locate Work Order #" +
            vb::Trim(p.AlertWONum) + " manually.",
        ui::vbOKOnly | ui::vbInformation, "Link Disabled");
  }
}

}  // namespace

void StopAtStart(Program& p, const std::string& title, const std::string& text) {
  p.Get<StartUpState>().refused = true;
  CloseWaitWindow(p);
  if (!text.empty()) Msg(p, text, ui::vbOKOnly | ui::vbCritical, title.c_str());
  EndProgram(p);
}

// --- The single-instance lock ---

InstanceLock::InstanceLock(std::filesystem::path file) : file_(std::move(file)) {}

InstanceLock::~InstanceLock() {
  Release();
}

void InstanceLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  if (exclusiveFd_ >= 0) ::close(exclusiveFd_);
  fd_ = exclusiveFd_ = -1;
}

bool InstanceLock::Acquire(bool exclusive) {
  Release();
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file nothing can be told about other instances.
  if (fd_ < 0) return true;
  if (exclusive) {
    const std::string gate = file_.string() + ".exclusive";
    exclusiveFd_ = ::open(gate.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (exclusiveFd_ < 0) return true;
    // Another instance that forbids others, or any instance present.
    if (::flock(exclusiveFd_, LOCK_EX | LOCK_NB) != 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      Release();
      return false;
    }
    // Present like every instance from now on; the exclusive lock on the
    // second file keeps other instances that forbid others out.
    ::flock(fd_, LOCK_SH | LOCK_NB);
    return true;
  }
  // An instance that forbids others holds the presence file exclusively only
  // while it checks, so the shared lock is waited for a moment.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (::flock(fd_, LOCK_SH | LOCK_NB) == 0) break;
    ::usleep(10000);
  }
  return true;
}

std::filesystem::path InstanceLock::DefaultFile() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    return std::filesystem::path(runtime) / "palveron" / "instance.lock";
  }
  return host::UserConfigFolder() / "instance.lock";
}

// --- The procedures ---

void DetectAddIns(Program& p) {
  struct AddIn {
    std::string_view progId;
    std::string* cloc;
    std::string* dloc;
    bool inventory;
  };
  const AddIn addIns[] = {
      {host::kContactsProgId, &p.ContactCLOC, &p.ContactDLOC, false},
      {host::kPurchasingProgId, &p.PurchCLOC, &p.PurchDLOC, false},
      {host::kEquipmentProgId, &p.EquipCLOC, &p.EquipDLOC, false},
      {host::kInventoryProgId, &p.InvCLOC, &p.InvDLOC, true},
      {host::kMailProgId, &p.MailCLOC, &p.MailDLOC, false},
  };
  for (const AddIn& a : addIns) {
    std::unique_ptr<host::SiblingAddin> addIn;
    Guard(p, [&] { addIn = p.Automation().CreateObjectAs<host::SiblingAddin>(a.progId); });
    if (!addIn) continue;
    if (!Blank(p.Paths.SiteFolder)) {
      Guard(p, [&] { addIn->SetOverride(p.Paths.SiteFolder, p.Profile().constants.overrideKey); });
    }
    Guard(p, [&] { *a.cloc = addIn->CLOC(); });
    Guard(p, [&] { *a.dloc = addIn->DLOC(); });
    if (a.inventory) {
      try {
        auto* inv = dynamic_cast<host::InventoryAddin*>(addIn.get());
        if (!inv) throw vb::Error(438);
        std::string version = vb::CStr(inv->Register().Item(2));
        version = vb::Trim(vb::Replace(vb::Replace(version, "Version", ""), ".", ""));
        p.InvResvDLOC = vb::Val(version) >= 20 ? p.InvDLOC : std::string();
      } catch (...) {
        p.Err.SetFromCurrentException();
        p.InvResvDLOC.clear();
      }
    }
  }
}

void GetRetryCount(Program& p) {
  static constexpr Failure kRead{"PV144", "Retrieval Error",
                                 "Could not retrieve key from Console."};
  int limit = p.RetryLimit;
  const bool read = Retry(p, kRead, [&] {
    jet::Database db = p.OpenFile(p.Paths.SiteDbFolder, kSiteDb);
    jet::Recordset rs = db.OpenRecordset("Select Value from Keys where Key = 'Retry_Count'");
    if (rs.Eof()) {
      limit = 50;
    } else {
      const double n = vb::Val(FieldText(rs.Value(0)));
      limit = n == 0 ? 0 : vb::CInt(vb::Variant(n));
    }
  });
  if (read) p.RetryLimit = limit;
}

std::string GetShortDateFmt(Program& p) {
  std::string format = host::ShortDateFormat(&p.Profile());
  if (format.size() > 10) format.resize(10);
  return format;
}

void ShowSelectedWO(Program& p) {
  frmMain& m = p.Form<frmMain>();
  QueueState& q = p.Get<QueueState>();
  const Settings& s = p.Get<Settings>();
  q.RowChangeBusy = true;
  Guard(p, [&] { m.MF1.SetCol(0); });
  Guard(p, [&] { m.MF1.SetColSel(3); });
  for (ui::TextBox* t : {&m.Text1, &m.Text2, &m.Text3}) {
    Guard(p, [&] { t->SetFontSize(vb::CDbl(vb::Variant(s.MemoFontSize))); });
  }
  Guard(p, [&] { m.Label22.SetFontSize(vb::CDbl(vb::Variant(s.TaskFontSize))); });
  q.RowChangeBusy = false;
  const StartUpHooks& h = p.Get<StartUpHooks>();
  Guard(p, [&] { h.loadWODetails(m.MF1.Text()); });
}

void ApplyRights(Program& p) {
  frmMain& m = p.Form<frmMain>();
  const Settings& s = p.Get<Settings>();
  const bool administrator = IsAdministrator(p);
  const bool regular = IsRegularAccount(p);
  const bool readOnly = IsReadOnlyAccount(p);
  auto right = [&](int n) { return p.SysRights[n] == "1"; };
  auto number = [&](int n) { return vb::Val(p.SysRights[n]); };
  auto enable = [&](ui::Control& c, bool on) { Guard(p, [&] { c.SetEnabled(on); }); };
  auto show = [&](ui::Control& c, bool on) { Guard(p, [&] { c.SetVisible(on); }); };

  if (administrator) p.SysRights[15] = "1";
  if (regular || readOnly) {
    enable(m.Command4, right(2));
    enable(m.Command9, right(4));
    show(m.Command16, false);
    enable(m.Command15, number(16) != 0);
    enable(m.Command7, right(15));
    enable(m.Command30, right(15));
  }
  if (regular) {
    enable(m.Command10, right(6));
    enable(m.Command1, true);
    enable(m.Command17, true);
    enable(m.menPrintPrev, true);
    enable(m.Command11, right(7));
    enable(m.Command21, right(9));
    enable(m.Command18, right(8));
    enable(m.Command19, s.RegularSkip);
    show(m.Command24, right(11));
    show(m.Command28, right(11));
    show(m.Command29, s.PredictRegular);
    enable(m.Command6, right(13));
    enable(m.Command5, right(10));
  } else if (readOnly) {
    const bool print = number(12) != 0;
    enable(m.Command1, print);
    enable(m.Command17, print);
    enable(m.menPrintPrev, print);
    enable(m.Command11, false);
    enable(m.Command21, false);
    enable(m.Command18, false);
    enable(m.Command19, false);
    show(m.Command24, false);
    show(m.Command28, false);
    show(m.Command29, false);
    enable(m.Command6, false);
    enable(m.Command5, false);
  }

  const OptionStore& admin = p.Get<OptionStore>();
  bool logOn = true;
  if (admin.IsChecked(kBoxLogsOff)) {
    logOn = false;
  } else if (readOnly && !admin.IsChecked(kBoxReadOnlyLogs)) {
    logOn = false;
  }
  enable(m.cmdLogWork, logOn);
  enable(m.cmdSnapshot, logOn);
}

void ApplyMenuRights(Program& p, bool approver) {
  frmMain& m = p.Form<frmMain>();
  auto show = [&](ui::Control& c, bool on) { Guard(p, [&] { c.SetVisible(on); }); };
  // The items a read-only account never sees; the first nine are the ones
  // the REGSTAT option grants regular accounts.
  ui::Menu* statusItems[] = {&m.menOpt1,  &m.menOpt2,        &m.menOpt3,
                             &m.menOpt4,  &m.menOpt5,        &m.menOptAudit,
                             &m.menParts, &m.menRemShortcut, &m.menDetails};
  if (IsReadOnlyAccount(p)) {
    for (ui::Menu* item : statusItems) show(*item, false);
    show(m.menClearAll, false);
    show(m.menDash, false);
  } else if (IsRegularAccount(p)) {
    if (!m.Command11.Enabled()) return;
    show(m.menUnapprove, approver);
    show(m.menDash, approver);
    show(m.menClearAll, approver);
    show(m.menMultiDelete, approver);
    const bool statusEdit = p.Get<Settings>().RegStatusEdit == 1;
    for (ui::Menu* item : statusItems) show(*item, statusEdit);
  } else if (IsAdministrator(p)) {
    for (ui::Menu* item : statusItems) show(*item, true);
    for (ui::Menu* item : {&m.menClearAll, &m.menDash, &m.menUnapprove, &m.menMultiDelete}) {
      show(*item, true);
    }
  }
}

std::string MainWindowTitle(const Program& p) {
  std::string title = "QIVO\u2122 Palveron";
  if (!Blank(p.Paths.SiteFolder)) title += " - " + p.Flags.CurSiteName;
  return title;
}

bool DashboardAtStart(Program& p) {
  const int bits = p.Get<Settings>().DashStart;
  if (IsReadOnlyAccount(p)) return bits > 3;
  if (IsRegularAccount(p)) return bits == 2 || bits == 3 || bits == 6 || bits == 7;
  if (IsAdministrator(p)) return bits == 1 || bits == 3 || bits == 5 || bits == 7;
  return false;
}

// --- The sequence, as its list of steps ---

namespace {

// A check that ends the program at start: its message box.
struct FatalNotice {
  const char* title;
  const char* text;
};

constexpr FatalNotice kLowResolution{
    "Invalid Resolution",
    "The PALVERON add-in does not support your current resolution mode.\r\n\r\n"
    "Please change your resolution to at least 800x600 pixels."};
constexpr FatalNotice kSecondInstance{
    "Multiple Instances Prohibited",
    "The Palveron is already running on this workstation.\r\n\r\n"
    "Your account does not allow more than one instance at a time."};
constexpr FatalNotice kDateFormats{
    "Date Formatting Error",
    "The Palveron as detected a difference between your regional settings and your preferred "
    "date format.\r\n\r\n"
    "Please change the preferred date format setting within your Qivo Console to match your "
    "regional settings."};
constexpr FatalNotice kSystemClosed{
    "System Closed",
    "The System Administrator has closed the\r\nPALVERON from all accounts.\r\n\r\n"
    "Contact your System Administrator for details."};

void StopAtStart(Program& p, const FatalNotice& notice) {
  StopAtStart(p, notice.title, notice.text);
}

// A step that may fail: skipped when it does.

// Step 1: the start values and the wait window.
void StartValuesAndWaitWindow(Program& p) {
  Step(p, [&] { SetStartValues(p); });
  Step(p, [&] { ShowWaitWindow(p); });
}

// Steps 3 to 5: the sibling add-ins, the retry limit and the settings, read
// again when a restore that a killed run left part-way was completed.
void ReadHostAndSettings(Program& p) {
  Step(p, [&] { DetectAddIns(p); });
  p.Get<PrintFlags>().PrintAttachments = false;
  Step(p, [&] { GetRetryCount(p); });
  Step(p, [&] { LoadSettings(p); });
  bool finished = false;
  Step(p, [&] { finished = p.Get<StartUpHooks>().finishInterruptedSets(); });
  if (finished) Step(p, [&] { LoadSettings(p); });
}

// Step 7: no add-in to make work orders for.
void WarnWithoutAddIns(Program& p) {
  if (Blank(p.EquipCLOC) && Blank(p.InvCLOC) && Blank(p.ContactCLOC) && Blank(p.AlertWONum)) {
    NoticeNoAddIns(p);
  }
}

// Steps 8 to 10: the window's size and fonts, the upgrades once per run,
// the user's classes and the switches.
void PrepareMainWindow(Program& p, frmMain& m) {
  const OptionStore& admin = p.Get<OptionStore>();
  if (GuardIf(p, [&] { return admin.IsChecked(kBoxMaximizeAtStart); })) {
    Step(p, [&] { m.SetWindowState(ui::vbMaximized); });
  }
  Step(p, [&] { SetMainFonts(p); });
  StartUpState& st = p.Get<StartUpState>();
  if (!st.upgraded) {
    st.upgraded = true;
    Step(p, [&] { p.Get<StartUpHooks>().upgradeDatabases(); });
    // The upgrade ends the start when it may not run (StopAtStart).
    if (st.refused) return;
  }
  Step(p, [&] { LoadUserClasses(p); });
  ApplySwitches(p, m);
}

// Steps 12 to 14: the detail pane's scroll range, the lists and the first
// queue, generated when the option says so and no alert is pending.
void FirstQueue(Program& p, frmMain& m) {
  Step(p, [&] { m.VScroll1.SetMax(m.Picture6.Height() - m.Picture4.Height() + 200); });
  FillSortLists(p, m);
  const OptionStore& admin = p.Get<OptionStore>();
  StartUpHooks& h = p.Get<StartUpHooks>();
  if (GuardIf(p, [&] { return admin.IsChecked(kBoxGenerateAtStart) && Blank(p.AlertWONum); })) {
    Step(p, [&] { h.runScheduler(); });
  } else {
    Step(p, [&] { h.loadWOQueue(); });
  }
}

// Steps 15 to 19: the rights on the commands, the current row and the alert
// jump, the approver's and the override user's rights, the charts button.
void RightsAndAlert(Program& p, frmMain& m) {
  Step(p, [&] { ApplyRights(p); });
  Step(p, [&] { m.MF1.SetRow(1); });
  if (!Blank(p.AlertWONum)) AlertJump(p, m);
  bool approver = false;
  Step(p, [&] { approver = IsApprover(p); });
  Step(p, [&] { m.Command31.SetEnabled(approver || IsAdministrator(p)); });
  Step(p, [&] { ApplyMenuRights(p, approver); });
  Step(p, [&] { p.UserOverride = IsOverrideUser(p); });
  const OptionStore& admin = p.Get<OptionStore>();
  Step(p, [&] { m.Command25.SetEnabled(IsAdministrator(p) || admin.IsChecked(kBoxViewCharts)); });
}

// Step 20: the tasks' part costs, the history size and the timespan marks;
// and the part reservations an earlier run left to hand over.
void StartRefreshes(Program& p) {
  if (!Blank(p.InvDLOC)) Step(p, [&] { RefreshTaskPartCosts(p); });
  StartUpHooks& h = p.Get<StartUpHooks>();
  if (!Blank(p.InvResvDLOC)) Step(p, [&] { h.handOverReservations(); });
  Step(p, [&] { h.checkHistorySize(); });
  if (p.Get<Settings>().TimespanOn) Step(p, [&] { h.refreshTSLinks(); });
}

// Steps 21 and 22: the preference switches; the quick-button panel starts
// collapsed when its switch says so.
void PreferenceSwitches(Program& p, frmMain& m) {
  ReadPreferenceSwitches(p);
  if (p.Get<PrefSwitches>().WOFilterMenu == 1) {
    Step(p, [&] { m.Picture41.Fire(m.Picture41.Click); });
  }
}

// Step 23: the wait window goes, the grid shows its selected order.
void ShowQueue(Program& p, frmMain& m) {
  CloseWaitWindow(p);
  Step(p, [&] { m.MF1.SetVisible(true); });
  ShowSelectedWO(p);
  Step(p, [&] { m.MF1.SetColSel(3); });
  p.Get<RoutineValues>().RoutMgrSort = 1;
  Step(p, [&] { m.Picture32.SetPicture(ProgramPicture(p, kPicCheckYes)); });
  Step(p, [&] { m.Picture35.SetPicture(ProgramPicture(p, kPicCheckYes)); });
}

// Steps 24 and 25: the title and the saved size.
void TitleAndSize(Program& p, frmMain& m) {
  const Settings& s = p.Get<Settings>();
  Step(p, [&] { m.SetCaption(MainWindowTitle(p)); });
  Step(p, [&] { p.Driver().SetAppTitle(MainWindowTitle(p)); });
  if (!Blank(p.Paths.SiteFolder)) Step(p, [&] { GetSiteID(p, p.Flags.CurSiteName); });
  Step(p, [&] { m.SetWidth(s.MainWidth); });
  Step(p, [&] { m.SetHeight(s.MainHeight); });
}

// Steps 26 to 28: the main window shows, narrowed to the user's work list
// when there is one and the option asks for it.
void ShowMainWindow(Program& p, frmMain& m) {
  Settings& s = p.Get<Settings>();
  QueueState& q = p.Get<QueueState>();
  q.WorkListName.clear();
  Step(p, [&] { q.WorkListName = p.Get<StartUpHooks>().getUserWorkList(); });
  if (vb::Trim(q.WorkListName).empty()) s.WorkListAtStart = false;
  const bool workList = s.WorkListOn && s.WorkListAtStart;
  if (workList) {
    Step(p, [&] { m.Picture17.SetVisible(false); });
    Step(p, [&] { m.Picture4.SetVisible(false); });
  }
  Step(p, [&] { m.Show(); });
  if (workList) ShowWorkListAtStart(p, m);
}

// Steps 29 to 31: the focus, the dashboard, the pending approvals; then
// whoever started the program is told.
void Finish(Program& p, frmMain& m) {
  StartUpHooks& h = p.Get<StartUpHooks>();
  Step(p, [&] { m.MF1.SetFocus(); });
  if (DashboardAtStart(p)) Step(p, [&] { h.showDashboard(); });
  Step(p, [&] { h.checkPendingApprovals(); });
  if (ApprovalHooks& a = p.Get<ApprovalHooks>(); a.resumeQueuedMail)
    Step(p, [&] { a.resumeQueuedMail(); });
  const StartUpState& st = p.Get<StartUpState>();
  Step(p, [&] {
    if (st.started) st.started();
  });
}

}  // namespace

void StartTimer(Program& p) {
  frmMain& m = p.Form<frmMain>();
  Guard(p, [&] { m.Timer1.SetEnabled(false); });
  const ui::Driver& d = p.Driver();
  // The limits are twips of a screen at 15 twips per pixel (about 533 by
  // 733 pixels); a screen with large fonts is measured in its pixels, so
  // that the 800x600 pixels the refusal asks for always start.
  const bool small = GuardIf(p, [&] {
    const int x = std::max(1, d.TwipsPerPixelX()), y = std::max(1, d.TwipsPerPixelY());
    return d.ScreenHeight() / y * 15 < 8000 && d.ScreenWidth() / x * 15 < 11000;
  });
  if (small) return StopAtStart(p, kLowResolution);
  StartUp(p);
}

void StartUp(Program& p) {
  frmMain& m = p.Form<frmMain>();
  StartValuesAndWaitWindow(p);
  if (!GuardIf(p, [&] { return SingleInstanceAllows(p); })) return StopAtStart(p, kSecondInstance);
  ReadHostAndSettings(p);
  if (!GuardIf(p, [&] { return DateFormatsAgree(p); })) return StopAtStart(p, kDateFormats);
  WarnWithoutAddIns(p);
  PrepareMainWindow(p, m);
  if (p.Get<StartUpState>().refused) return;
  if (GuardIf(p, [&] { return SystemClosed(p); })) return StopAtStart(p, kSystemClosed);
  {
    // The generation run's hand-overs of part reservations and the start's
    // own wait once in all for another workstation's.
    ShareLockWait oneWait(p);
    FirstQueue(p, m);
    RightsAndAlert(p, m);
    StartRefreshes(p);
  }
  PreferenceSwitches(p, m);
  ShowQueue(p, m);
  TitleAndSize(p, m);
  ShowMainWindow(p, m);
  Finish(p, m);
}

}  // namespace core
