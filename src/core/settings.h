// The program-wide settings: the option variables that LoadSettings fills
// from the eKeys rows of QMPARM, the colours and priority levels loaded at
// its end, and the load itself.
//
// The on/off options shown on the administration window live in the option
// store (core/option_store.h); the others are held here, reached through
// p.Get<core::Settings>(). Everything starts empty or zero, as the program's
// variables do, until the first load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/hooks.h"

namespace core {

class Program;

// What the last load decided for controls of the main window. The main
// window applies it through SettingsHooks::applyMainControls.
struct MainControlOptions {
  bool refreshVisible = true;         // Command12 (REFWORK)
  bool newRequestEnabled = true;      // Command10 (ROWRKREQ)
  bool projectSwitchVisible = false;  // Picture28 and Label83 (NWOPROJ)
  bool mailEnabled = true;            // cmdMail (DISABLML, ALLOWREGML, ALLOWROML)
  bool logEnabled = true;             // cmdLogWork and cmdSnapshot enabled (DISABLELOG)
  bool timespanVisible = false;       // cmdTS (TSPANACT)
  // UWLIST: Command23 hidden (Command29 after Command28), shown in its own
  // place, or shown after the approvals button Command31; Command29 and
  // Command16 follow 660 twips apart.
  enum class WorkList { Hidden, InPlace, AfterApprovals };
  WorkList workList = WorkList::Hidden;
  bool auditHistVisible = false;        // picAuditHist shown and menVAL enabled (INDAUDIT)
  std::optional<bool> snapshotVisible;  // cmdSnapshot shown; unset leaves it as it is
};

struct Settings {
  // --- Option variables, by key ---
  int16_t BalanceDays = 0, BalanceDaysDef = 0;  // wbDH
  int16_t ManualPostDays = 0;                   // mpAhead
  std::string PrintBGColor;                     // PRINTBGCOL
  std::string OutBGColor, OutBGColor2;          // OUTBG, OUTBG2
  std::string OutFGColor, OutFGColor2;          // OUTFG, OUTFG2
  std::string RepBGColor;                       // REPBG
  std::string OutFontSize;                      // OUTFONT
  std::string OutCellWidth;                     // OUTCELLWIDTH
  bool UIFontArialBlack = false;                // UIF_AB
  bool UIFontSegoeUI = false;                   // UIF_SUI
  bool PredictRegular = false;                  // PREDICTREG
  bool EstShowApprovers = false;                // ESTORSHOW
  std::string MemoFontSize;                     // MEMFNT
  std::string TaskFontSize;                     // TASKFONT
  int16_t CloseMsgOn = 0;                       // CM_ENABLE
  int16_t CloseMsgAdminOnly = 0;                // CM_ADMIN
  std::string CloseMsgText;                     // CM_MSG
  bool EstHide = false;                         // ESTHIDE
  int16_t DashStart = 0;                        // DASHSTART: bits 1 admin, 2 regular, 4 read-only
  bool AutoSizeForms = false;                   // FRMAUTO
  bool NewItemInd = false;                      // WNEWIND
  int16_t NewItemDays = 0;                      // WNEWVAL
  bool ProjReqOn = false;                       // NWOPROJ
  bool ProjReqAdminOnly = false;                // NWOPROJADM
  int32_t ChartMaxBars = 0;                     // CHARTMAX
  bool QuietMode = false;                       // CNFBYP
  int RegStatusEdit = 0;                        // REGSTAT (1 or 0)
  bool MailOff = false;                         // DISABLML
  bool MailSuppOff = false;                     // DISABLEMLSUPP
  bool MailAcctOff = false;                     // DISABLEMLACCT
  bool MailFreeOff = false;                     // DISABLEMLFREE
  bool MailRegular = false;                     // ALLOWREGML
  bool MailReadOnly = false;                    // ALLOWROML
  bool MailDefAccount = false;                  // MLDEFACCOUNT
  bool MailDefFree = false;                     // MLDEFFREE
  bool MailDefHTML = false;                     // MLDEFHTML
  bool MailDefAttach = false;                   // MLDEFATTACH
  bool NotifyAssign = false;                    // NOTIFYASSIGN
  bool NotifyBypWO = false;                     // NOTIFYBYPWO
  bool CreateBypSys = false;                    // CREATEBYPSYS
  bool NotifyOrgClose = false;                  // NOTIFYORGCLOSE
  bool NotifyOrgFinish = false;                 // NOTIFYORGFINISH
  bool NotifyOrgSkip = false;                   // NOTIFYORGSKIP
  bool NotifyOrgDel = false;                    // NOTIFYORGDEL
  int OnHoldLimit = 0;                          // OHLIMIT (1 or 0)
  int DeltaShow = 0;                            // DELSHOW (1 or 0)
  int ShowAuditTab = 0;                         // SHWAUDIT (1 or 0)
  int ShowSafetyTab = 0;                        // SHWSAFETY (1 or 0)
  int DeltaInWeeks = 0;                         // DEFDELTA (1 or 0): the queue's due-date delta
  int FilterMine = 0;                           // FILTERBYUSER: the queue's only-mine filter
  int16_t RoutMgrDefSort = 0;                   // RMDEF
  int16_t TaskMgrSort = 0;                      // TMDEF
  std::string QueueSort1;                       // SFIL1
  std::string QueueSort2;                       // SFIL2
  int DefTaxLabor = 0, DefTaxParts = 0, DefTaxMisc = 0;  // TXLAB, TXPTS, TXMISC (byte)
  int TaxLock = 0;                                       // TXLOK (byte)
  int StatusLock = 0;                                    // STLOCK (byte)
  int16_t AttachPrint = 0;                               // ATTACHPRINT: 0 never, 1 always, 2 prompt
  std::string AttachTypes;       // ATTACHTYPES: Word, Excel, PDF, Visio as 0/1
  bool UseConstraints = false;   // USECONSTRAINTS
  bool BalanceNetWork = false;   // REMWKBAL
  bool DueEditOpen = false;      // LOCKDUE
  bool RegularSkip = false;      // SKIPOPT
  bool PastPost = false;         // PASTPOST
  bool TimespanOn = false;       // TSPANACT
  int16_t OnTimeVar = 0;         // OTVAR
  int16_t OnTimeSample = 0;      // OTDAYS
  bool OnTimeExclEarly = false;  // OTXLUDE
  bool FailModeReq = false;      // FMREQ
  bool RootCauseReq = false;     // RCREQ
  bool WorkListOn = false;       // UWLIST
  int16_t Health0 = 0, Health1 = 0, Health2 = 0, Health3 = 0;  // HEALTH0..HEALTH3 (days)
  bool WorkListApprovers = false;                              // UWLISTAPP
  bool ReqEquipFilter = false;                                 // WREQUIPFILT
  bool WorkListAtStart = false;                                // WLLOAD
  bool WorkListNoClear = false;                                // WLNGCLEAR
  bool ReqLogStamp = false;                                    // DSTMPWR
  bool IndLogging = false;                                     // INDAUDIT
  std::string VSStartView, VSDisplay, VSHeadFont, VSDataFont, VSSeparator;  // VS* keys
  int32_t MainHeight = 0, MainWidth = 0;                                    // _HSIZ, _WSIZ (twips)

  // --- Colours (LoadColors): Windows colour numbers as decimal texts ---
  std::string ColorEmergency, ColorHigh, ColorNormal, ColorLow;
  std::string ColorTaskMgr, ColorTaskMgrFont, ColorRoutMgr, ColorRoutMgrFont;

  // --- Priority levels 1 to 4 (LoadPriorityLevels) ---
  std::string PriorityName1, PriorityName2, PriorityName3, PriorityName4;
  int16_t PriorityDays1 = 0, PriorityDays2 = 0, PriorityDays3 = 0, PriorityDays4 = 0;

  MainControlOptions main;
};

// The windows that follow each settings load.
struct SettingsHooks : HookGroup<SettingsHooks> {
  // Whether the main window shows.
  Hook<bool()> mainWindowVisible{this, "SettingsHooks::mainWindowVisible"};
  // Applies Settings::main to the main window's controls.
  Hook<void()> applyMainControls{this, "SettingsHooks::applyMainControls"};
  // Sets the defaults window's swatches and size fields from the Out* and
  // RepBGColor variables.
  Hook<void()> applyDefaultsWindow{this, "SettingsHooks::applyDefaultsWindow"};
  // Shows the option store on the administration window while it is loaded.
  Hook<void()> showOptions{this, "SettingsHooks::showOptions"};
};

// Reads the folders, the sixteen rights and every option key into the option
// store, Settings and the controls the options govern, then SetEstTimeHide,
// LoadPriorityLevels and LoadColors. A failure repeats the whole load up to
// the retry limit, then reports PV202; when FMAIN.MDB has no mPath row the
// load instead skips every failing step and ends by saving the option store
// (SaveOptionStore).
void LoadSettings(Program& p);

// COLEMG, COLHIH, COLNML, COLLOW, COLTM, COLTMF, COLRM, COLRMF into the
// Color* variables, a missing row giving its default. Failure PV245.
void LoadColors(Program& p);

// The four required priority levels of tPrior into PriorityName1..4 and
// PriorityDays1..4. Failure PV319, after which the names are the defaults.
void LoadPriorityLevels(Program& p);

}  // namespace core
