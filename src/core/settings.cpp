// The settings load: folders from FMAIN.MDB, rights from sysP and every
// option key from eKeys, each key by its own single-row query, read by the
// rule of its kind and stored in the option store; and the colours and
// priority levels read at its end.
#include "core/settings.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/option_store.h"
#include "core/program.h"
#include "core/rights.h"
#include "jet/database.h"
#include "vb/error.h"
#include "vb/strings.h"

namespace core {

namespace {

// A stored value: nullopt when the key has no row.
using Stored = std::optional<vb::Variant>;

// --- How a stored value is read ---

// The leading numeric part of the text; 0 when there is none.
double Number(const vb::Variant& v) {
  return vb::Val(FieldText(v));
}
// Under the strict rules a Null value is a read failure.
void Strict(const Stored& v) {
  // A missing row passes, since it has a default to take; only a row whose value is Null fails. In
  // normal mode that error ends the load attempt, in skipping mode the key is applied again as
  // missing.
  if (v && v->isNull()) throw vb::Error(vb::kErrInvalidNull);
}
int16_t Whole16Of(double d) {
  return vb::CInt(vb::Variant(d));
}
int ByteOf(const vb::Variant& v) {
  // Limits the result to 0 through 255; 256 or -1 raises the overflow error instead of being cut
  // down to a byte.
  int16_t i = vb::CInt(v);
  if (i < 0 || i > 255) throw vb::Error(vb::kErrOverflow);
  return i;
}

// Only the number 1 turns the flag on: "1" and "1.0" do, "2" does not. `missing` stands in for an
// absent row only; a row with an empty or Null value reads as 0 and is off, even where the default
// is on.
bool Flag(const Stored& v, bool missing) {
  return v ? Number(*v) == 1 : missing;
}
bool FlagStrict(const Stored& v, bool missing) {
  Strict(v);
  return Flag(v, missing);
}
// On when the text is exactly "1" (a stored 1.0 is off).
bool One(const Stored& v, bool missing) {
  return v ? vb::UCase(vb::Trim(FieldText(*v))) == "1" : missing;
}
bool Yes(const Stored& v, bool missing) {
  return v ? vb::UCase(vb::Trim(FieldText(*v))) == "YES" : missing;
}
// Looser than Flag: "2" and "-1" also turn the option on.
bool NonZero(const Stored& v, bool missing) {
  return v ? Number(*v) != 0 : missing;
}
bool NonZeroStrict(const Stored& v, bool missing) {
  Strict(v);
  return NonZero(v, missing);
}
// The value converted as it is: Null or a text that is no number fails.
int16_t IntegerAsStored(const Stored& v, int16_t missing) {
  return v ? vb::CInt(*v) : missing;
}
// An empty or Null value gives 0 here, not `missing`; the Strict variant turns the Null case into
// an error.
int16_t Whole16(const Stored& v, int16_t missing) {
  return v ? Whole16Of(Number(*v)) : missing;
}
int16_t Whole16Strict(const Stored& v, int16_t missing) {
  Strict(v);
  return Whole16(v, missing);
}
int32_t Whole32Strict(const Stored& v, int32_t missing) {
  Strict(v);
  return v ? vb::CLng(vb::Variant(Number(*v))) : missing;
}
int WholeByte(const Stored& v, int missing) {
  return v ? ByteOf(vb::Variant(Number(*v))) : missing;
}
// Goes through a number and back, so the stored text is normalised: "8.0" and "8pt" both become
// "8".
std::string NumberText(const Stored& v, const char* missing) {
  return v ? vb::CStr(vb::Variant(Number(*v))) : missing;
}
std::string NumberTextStrict(const Stored& v, const char* missing) {
  Strict(v);
  return NumberText(v, missing);
}
// The number of "0" followed by the stored text, so an empty value gives 0.
double ZeroNumber(const vb::Variant& v) {
  // The "0" in front also stops a minus from being read: "0-5" gives 0, while "012" gives 12.
  return vb::Val("0" + FieldText(v));
}
std::string ZeroNumberText(const Stored& v, const char* missing) {
  return v ? vb::CStr(vb::Variant(ZeroNumber(*v))) : missing;
}
int32_t Whole32OfZeroText(const Stored& v, int32_t missing) {
  return v ? vb::CLng(vb::Variant(ZeroNumber(*v))) : missing;
}
// A row with an empty value stays empty; unlike Upper, this applies the default only when the row
// is absent.
std::string Trimmed(const Stored& v, const char* missing) {
  return v ? vb::Trim(FieldText(*v)) : missing;
}
// Trimmed and upper-cased; an empty result takes the default.
std::string Upper(const Stored& v, const char* missing) {
  std::string s = v ? vb::UCase(vb::Trim(FieldText(*v))) : std::string();
  return s.empty() ? std::string(missing) : s;
}
// A byte of the trimmed text; an empty text gives 1.
int TaxByte(const Stored& v) {
  // Missing and empty both mean 1, but a stored "0" stays 0. A text that is no number fails in the
  // conversion, because Val is not used here.
  if (!v) return 1;
  std::string t = vb::Trim(FieldText(*v));
  return t.empty() ? 1 : ByteOf(vb::Variant(t));
}

// --- The load ---

struct Load {
  Program& p;
  Settings& s;
  OptionStore& admin;
  // Asked once at the start of an attempt, so the answer stays the same for all keys of that
  // attempt.
  bool mainVisible;

  void Box(OptionBox box, bool on) { admin.SetChecked(box, on); }
  bool Admin() const { return IsAdministrator(p); }
  bool Regular() const { return IsRegularAccount(p); }
  bool ReadOnly() const { return IsReadOnlyAccount(p); }
};

// One table row per option. `apply` is a plain function pointer, so its lambda can capture nothing
// and reaches the program, settings and option store through the Load it is given. The table's
// order matters where one key uses what an earlier one stored.
struct Key {
  const char* name;
  void (*apply)(Load&, const Stored&);
};

using L = Load&;
using V = const Stored&;

// Every option key in the order of loading.
const Key kKeys[] = {
    {"wbDH", [](L l, V v) { l.s.BalanceDays = l.s.BalanceDaysDef = IntegerAsStored(v, 14); }},
    {"mpAhead", [](L l, V v) { l.s.ManualPostDays = IntegerAsStored(v, 1); }},
    {"REFSTART", [](L l, V v) { l.Box(kBoxGenerateAtStart, Flag(v, true)); }},
    {"PRINTBGCOL", [](L l, V v) { l.s.PrintBGColor = Trimmed(v, "#EBEBEB"); }},
    {"WOAPPROVE", [](L l, V v) { l.Box(kBoxApproveGenerated, Flag(v, false)); }},
    {"WRAPPROVE", [](L l, V v) { l.Box(kBoxApproveRequests, Flag(v, false)); }},
    {"MAXSCREEN", [](L l, V v) { l.Box(kBoxMaximizeAtStart, Flag(v, false)); }},
    {"OUTBG", [](L l, V v) { l.s.OutBGColor = ZeroNumberText(v, "16777215"); }},
    {"OUTBG2", [](L l, V v) { l.s.OutBGColor2 = ZeroNumberText(v, "16711680"); }},
    {"OUTFG", [](L l, V v) { l.s.OutFGColor = ZeroNumberText(v, "8388608"); }},
    {"OUTFG2", [](L l, V v) { l.s.OutFGColor2 = ZeroNumberText(v, "16777215"); }},
    {"REPBG", [](L l, V v) { l.s.RepBGColor = ZeroNumberText(v, "16777215"); }},
    {"OUTFONT", [](L l, V v) { l.s.OutFontSize = ZeroNumberText(v, "8"); }},
    {"OUTCELLWIDTH", [](L l, V v) { l.s.OutCellWidth = ZeroNumberText(v, "2500"); }},
    {"BYPBUBBLE", [](L l, V v) { l.Box(kBoxNoPendingBalloon, Flag(v, false)); }},
    {"UIF_AB", [](L l, V v) { l.s.UIFontArialBlack = Flag(v, true); }},
    {"UIF_SUI", [](L l, V v) { l.s.UIFontSegoeUI = Flag(v, true); }},
    {"VIEWCHTS", [](L l, V v) { l.Box(kBoxViewCharts, Flag(v, false)); }},
    {"PREDICTREG",
     [](L l, V v) {
       // Many keys keep one answer in two places, a box of the option store and a field of
       // Settings. Both are set from the same `on` so that they cannot disagree after a load.
       bool on = Flag(v, false);
       l.Box(kBoxRegularPredictive, on);
       l.s.PredictRegular = on;
     }},
    {"ESTORSHOW",
     [](L l, V v) {
       // Has to come before ESTHIDE, which may clear this box again; loaded after it, the box
       // could end up ticked while estimates are not hidden.
       bool on = Flag(v, false);
       l.Box(kBoxEstimatesForApprovers, on);
       l.s.EstShowApprovers = on;
     }},
    {"MEMFNT", [](L l, V v) { l.s.MemoFontSize = NumberText(v, "8"); }},
    {"TASKFONT", [](L l, V v) { l.s.TaskFontSize = NumberText(v, "10"); }},
    {"CM_ENABLE", [](L l, V v) { l.s.CloseMsgOn = Whole16(v, 1); }},
    {"CM_ADMIN", [](L l, V v) { l.s.CloseMsgAdminOnly = Whole16(v, 0); }},
    {"CM_MSG", [](L l, V v) { l.s.CloseMsgText = Trimmed(v, ""); }},
    {"ESTHIDE",
     [](L l, V v) {
       // When hiding is off, only the approvers box is cleared and EstShowApprovers keeps its
       // value. That has no effect on EstTimeHidden, since SetEstTimeHide tests EstHide first.
       bool on = Flag(v, false);
       l.Box(kBoxHideEstimates, on);
       l.s.EstHide = on;
       // Showing the estimates to approvers only means something while they
       // are hidden from the others.
       if (!on) l.Box(kBoxEstimatesForApprovers, false);
     }},
    {"REFWORK",
     [](L l, V v) {
       bool on = Flag(v, true);
       l.Box(kBoxRefresh, on);
       // Administrators keep the refresh control even when the option is off.
       l.s.main.refreshVisible = on || l.Admin();
     }},
    {"ROWRKREQ",
     [](L l, V v) {
       bool on = Flag(v, false);
       l.Box(kBoxReadOnlyRequests, on);
       // A missing row and a stored 0 differ here: both leave the box clear, but without a row new
       // requests stay enabled for everyone, while with 0 only administrators have them.
       l.s.main.newRequestEnabled = !v || on || l.Admin();
     }},
    {"LOGRO", [](L l, V v) { l.Box(kBoxReadOnlyLogs, Flag(v, false)); }},
    {"DASHSTART", [](L l, V v) { l.s.DashStart = Whole16Strict(v, 0); }},
    {"ADMINSHOWALL", [](L l, V v) { l.Box(kBoxAdminSeesAll, Flag(v, false)); }},
    {"ADDCR", [](L l, V v) { l.Box(kBoxHtmlLineBreaks, Flag(v, false)); }},
    {"FRMAUTO", [](L l, V v) { l.s.AutoSizeForms = Flag(v, true); }},
    {"WNEWIND", [](L l, V v) { l.s.NewItemInd = Flag(v, true); }},
    {"WNEWVAL", [](L l, V v) { l.s.NewItemDays = Whole16Strict(v, 2); }},
    {"NWOPROJ",
     [](L l, V v) {
       bool on = Flag(v, false);
       l.Box(kBoxProjectRequests, on);
       l.s.ProjReqOn = on;
       l.s.main.projectSwitchVisible = on;
     }},
    {"NWOPROJADM",
     [](L l, V v) {
       bool on = Flag(v, false);
       l.Box(kBoxProjectRequestsAdminOnly, on);
       l.s.ProjReqAdminOnly = on;
     }},
    {"DISABLELINX", [](L l, V v) { l.Box(kBoxNoTaskLinks, Flag(v, false)); }},
    {"PRINTPREV", [](L l, V v) { l.Box(kBoxNoPrintPreview, Flag(v, false)); }},
    {"CHARTMAX", [](L l, V v) { l.s.ChartMaxBars = Whole32OfZeroText(v, 10); }},
    {"AUDITLOCK", [](L l, V v) { l.Box(kBoxLockLogsInEdit, Flag(v, false)); }},
    {"MISSIMAGE", [](L l, V v) { l.Box(kBoxIgnoreMissingImages, Flag(v, false)); }},
    {"PROMPTMETER", [](L l, V v) { l.Box(kBoxMeterPromptOnClose, Flag(v, false)); }},
    {"CNFBYP",
     [](L l, V v) {
       bool on = Yes(v, false);
       // This key is stored as the word YES, in any letter case; a "1" leaves quiet mode off.
       l.Box(kBoxQuietMode, on);
       l.s.QuietMode = on;
     }},
    {"REGSTAT",
     [](L l, V v) {
       bool on = One(v, false);
       l.Box(kBoxRegularStatusEdit, on);
       l.s.RegStatusEdit = on ? 1 : 0;
     }},
    {"DISABLML",
     [](L l, V v) {
       l.s.MailOff = NonZero(v, false);
       // A first answer for all users; ALLOWROML narrows it later for those who are not
       // administrators.
       l.s.main.mailEnabled = !l.s.MailOff;
     }},
    {"DISABLEMLSUPP", [](L l, V v) { l.s.MailSuppOff = NonZero(v, false); }},
    {"DISABLEMLACCT", [](L l, V v) { l.s.MailAcctOff = NonZero(v, false); }},
    {"DISABLEMLFREE", [](L l, V v) { l.s.MailFreeOff = NonZero(v, false); }},
    {"ALLOWREGML", [](L l, V v) { l.s.MailRegular = NonZero(v, true); }},
    {"ALLOWROML",
     [](L l, V v) {
       l.s.MailReadOnly = NonZero(v, true);
       // Needs MailOff from DISABLML and MailRegular from ALLOWREGML, so both keys must stay ahead
       // of this one. A regular user with ALLOWREGML at 0 loses mail here whatever the read-only
       // option says, and an account of neither level gets none.
       if (!l.s.MailOff && !l.Admin())
         l.s.main.mailEnabled =
             (l.Regular() && l.s.MailRegular) || (l.ReadOnly() && l.s.MailReadOnly);
     }},
    {"MLDEFACCOUNT", [](L l, V v) { l.s.MailDefAccount = NonZero(v, false); }},
    {"MLDEFFREE", [](L l, V v) { l.s.MailDefFree = NonZero(v, false); }},
    {"MLDEFHTML", [](L l, V v) { l.s.MailDefHTML = NonZero(v, false); }},
    {"MLDEFATTACH", [](L l, V v) { l.s.MailDefAttach = NonZero(v, false); }},
    {"NOTIFYASSIGN", [](L l, V v) { l.s.NotifyAssign = NonZero(v, false); }},
    {"NOTIFYBYPWO", [](L l, V v) { l.s.NotifyBypWO = NonZero(v, false); }},
    {"CREATEBYPSYS", [](L l, V v) { l.s.CreateBypSys = NonZero(v, false); }},
    {"NOTIFYORGCLOSE", [](L l, V v) { l.s.NotifyOrgClose = NonZero(v, false); }},
    {"NOTIFYORGFINISH", [](L l, V v) { l.s.NotifyOrgFinish = NonZero(v, false); }},
    {"NOTIFYORGSKIP", [](L l, V v) { l.s.NotifyOrgSkip = NonZero(v, false); }},
    {"NOTIFYORGDEL", [](L l, V v) { l.s.NotifyOrgDel = NonZero(v, false); }},
    {"OHLIMIT",
     [](L l, V v) {
       bool on = One(v, false);
       l.Box(kBoxOnHoldLimit, on);
       l.s.OnHoldLimit = on ? 1 : 0;
     }},
    {"DELSHOW",
     [](L l, V v) {
       bool on = One(v, false);
       l.Box(kBoxShowDelta, on);
       l.s.DeltaShow = on ? 1 : 0;
     }},
    {"SHWAUDIT", [](L l, V v) { l.s.ShowAuditTab = One(v, true) ? 1 : 0; }},
    {"SHWSAFETY", [](L l, V v) { l.s.ShowSafetyTab = One(v, true) ? 1 : 0; }},
    {"DEFDELTA", [](L l, V v) { l.s.DeltaInWeeks = One(v, false) ? 1 : 0; }},
    {"DISABLELOG",
     [](L l, V v) {
       bool on = Flag(v, false);
       l.Box(kBoxLogsOff, on);
       // The option states that logs are off, so the control gets the opposite.
       l.s.main.logEnabled = !on;
     }},
    {"WINANIMATE", [](L l, V v) { l.Box(kBoxAnimations, Flag(v, false)); }},
    {"CATBREAK", [](L l, V v) { l.Box(kBoxBreakdown, Flag(v, false)); }},
    {"CATXFER", [](L l, V v) { l.Box(kBoxDateTransfers, Flag(v, false)); }},
    {"FILTERBYUSER",
     [](L l, V v) {
       // A reload while the main window shows keeps the user's own choice.
       if (!Flag(v, false)) {
         // Off is applied on every load, on only while the main window is hidden. With the option
         // on and the window showing, neither the box nor FilterMine is touched.
         l.Box(kBoxOnlyMine, false);
         l.s.FilterMine = 0;
       } else if (!l.mainVisible) {
         l.Box(kBoxOnlyMine, true);
         l.s.FilterMine = 1;
       }
     }},
    {"VIEWMINE", [](L l, V v) { l.Box(kBoxViewOthersWork, Flag(v, false)); }},
    {"RMDEF", [](L l, V v) { l.s.RoutMgrDefSort = Whole16(v, 0); }},
    {"TMDEF", [](L l, V v) { l.s.TaskMgrSort = Whole16(v, 0); }},
    {"SFIL1", [](L l, V v) { l.s.QueueSort1 = Upper(v, "SORT WORK ORDERS BY DUE DATE"); }},
    {"SFIL2", [](L l, V v) { l.s.QueueSort2 = Upper(v, "WORK ORDER NUMBER & DUE DATE"); }},
    {"TXLAB", [](L l, V v) { l.s.DefTaxLabor = TaxByte(v); }},
    {"TXPTS", [](L l, V v) { l.s.DefTaxParts = TaxByte(v); }},
    {"TXMISC", [](L l, V v) { l.s.DefTaxMisc = TaxByte(v); }},
    {"TXLOK", [](L l, V v) { l.s.TaxLock = TaxByte(v); }},
    {"STLOCK", [](L l, V v) { l.s.StatusLock = WholeByte(v, 0); }},
    {"ATTACHPRINT", [](L l, V v) { l.s.AttachPrint = Whole16(v, 0); }},
    {"ATTACHTYPES", [](L l, V v) { l.s.AttachTypes = Trimmed(v, "0000"); }},
    {"USECONSTRAINTS", [](L l, V v) { l.s.UseConstraints = FlagStrict(v, false); }},
    {"REMWKBAL",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxBalanceNetWork, on);
       l.s.BalanceNetWork = on;
     }},
    {"LOCKDUE",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxDueDateEdit, on);
       // A stored 1 opens the due date to editing, although the key's name suggests the reverse.
       l.s.DueEditOpen = on;
     }},
    {"SKIPOPT",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxRegularSkip, on);
       l.s.RegularSkip = on;
     }},
    {"PASTPOST", [](L l, V v) { l.s.PastPost = FlagStrict(v, false); }},
    {"TSPANACT",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxTimespans, on);
       l.s.TimespanOn = on;
       l.s.main.timespanVisible = on;
     }},
    {"OTVAR", [](L l, V v) { l.s.OnTimeVar = Whole16Strict(v, 0); }},
    {"OTDAYS", [](L l, V v) { l.s.OnTimeSample = Whole16Strict(v, 10); }},
    {"OTXLUDE", [](L l, V v) { l.s.OnTimeExclEarly = NonZeroStrict(v, false); }},
    {"FMREQ",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxFailModeRequired, on);
       l.s.FailModeReq = on;
     }},
    {"RCREQ",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxRootCauseRequired, on);
       l.s.RootCauseReq = on;
     }},
    {"UWLIST",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxWorkLists, on);
       l.s.WorkListOn = on;
       using WL = MainControlOptions::WorkList;
       // Without the balancing and scheduler buttons the work-list button
       // takes the place after the approvals button.
       bool noBalancing = l.ReadOnly() || (l.Regular() && l.p.SysRights[11] != "1");
       // Off gives Hidden whoever the user is. On gives AfterApprovals to a read-only account, and
       // InPlace to an administrator or a regular account with right 11.
       l.s.main.workList = !on ? WL::Hidden : noBalancing ? WL::AfterApprovals : WL::InPlace;
     }},
    {"HEALTH0", [](L l, V v) { l.s.Health0 = Whole16Strict(v, 7); }},
    {"HEALTH1", [](L l, V v) { l.s.Health1 = Whole16Strict(v, 14); }},
    {"HEALTH2", [](L l, V v) { l.s.Health2 = Whole16Strict(v, 30); }},
    {"HEALTH3", [](L l, V v) { l.s.Health3 = Whole16Strict(v, 45); }},
    {"UWLISTAPP",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxWorkListApprovers, on);
       l.s.WorkListApprovers = on;
     }},
    {"WREQUIPFILT",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxRequestEquipFilter, on);
       l.s.ReqEquipFilter = on;
     }},
    {"WLLOAD",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxWorkListAtStart, on);
       l.s.WorkListAtStart = on;
     }},
    {"WLNGCLEAR",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxWorkListNoClear, on);
       l.s.WorkListNoClear = on;
     }},
    {"DSTMPWR",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxRequestLogStamp, on);
       l.s.ReqLogStamp = on;
     }},
    {"INDAUDIT",
     [](L l, V v) {
       bool on = FlagStrict(v, false);
       l.Box(kBoxIndividualLogs, on);
       l.s.IndLogging = on;
       l.s.main.auditHistVisible = on;
       // Without a row the snapshot button keeps its visibility.
       if (v) l.s.main.snapshotVisible = on;
     }},
    {"VSSTARTV", [](L l, V v) { l.s.VSStartView = NumberTextStrict(v, "0"); }},
    {"VSDISP", [](L l, V v) { l.s.VSDisplay = NumberTextStrict(v, "0"); }},
    {"VSHFNT", [](L l, V v) { l.s.VSHeadFont = NumberTextStrict(v, "8"); }},
    {"VSDFNT", [](L l, V v) { l.s.VSDataFont = NumberTextStrict(v, "6"); }},
    {"VSSEP", [](L l, V v) { l.s.VSSeparator = NumberTextStrict(v, "0"); }},
    {"_HSIZ", [](L l, V v) { l.s.MainHeight = Whole32Strict(v, 9360); }},
    {"_WSIZ", [](L l, V v) { l.s.MainWidth = Whole32Strict(v, 13875); }},
};

// The option keys' values by name, read in one pass. Names match in any
// letter case (ASCII, as the file compares them); of two rows of one name
// the first counts, as a lookup by name finds it.
using StoredKeys = std::unordered_map<std::string, vb::Variant>;

// Both the stored names and the looked-up ones pass through here, so "OutBG" and "OUTBG" meet as
// "outbg". Bytes outside A to Z are left alone, which keeps the result independent of the locale.
std::string KeyName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

StoredKeys ReadKeys(jet::Database& db) {
  StoredKeys keys;
  for (jet::Recordset rs = db.OpenRecordset("Select Variable, [Value] from eKeys"); !rs.Eof();
       rs.MoveNext()) {
    const vb::Variant name = rs.Value(0);
    // A row without a name could match no lookup, and converting its Null to text is avoided.
    if (name.isNull()) continue;
    // emplace does nothing when the name is already present, which is what makes the first of two
    // rows count.
    keys.emplace(KeyName(vb::CStr(name)), rs.Value(1));
  }
  return keys;
}

// Keeps two cases apart: no row gives nullopt, a row holding Null gives a Variant that is Null.
// The default rules and Strict depend on that difference.
Stored ReadKey(const StoredKeys& keys, const char* key) {
  const auto it = keys.find(KeyName(key));
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// One attempt settles the folders, then the rights, then the option keys, because the later parts
// use the earlier ones: some keys look at the rights just read. The window hooks follow in any
// case, while the estimate flag, priorities, colours and the write-back of folders require a
// successful load.
void LoadSettings(Program& p) {
  static constexpr Failure kLoad{"PV202", "Retrieval Failure",
                                 "Could not retrieve data from database."};
  Settings& s = p.Get<Settings>();
  const SettingsHooks& hooks = p.Get<SettingsHooks>();
  OptionStore& admin = p.Get<OptionStore>();
  bool saveAdmin = false;
  bool skipping = false;

  // Normal mode lets a failing step end the attempt; skipping mode skips it.
  auto step = [&](auto&& fn) {
    // `skipping` is captured by reference and looked at on each call, so steps change their
    // behaviour as soon as the folder part sets it.
    if (skipping) {
      Guard(p, fn);
    } else {
      fn();
    }
  };

  bool loaded = Retry(p, kLoad, [&] {
    // Both flags live outside the attempt and are reset here, so that a repeated attempt does not
    // inherit what a failed one decided.
    saveAdmin = false;
    skipping = false;
    Load l{p, s, admin, hooks.mainWindowVisible()};
    // Emptied first because INDAUDIT sets it only when its row exists; otherwise the value of an
    // earlier load would remain and pass for a fresh one.
    s.main.snapshotVisible.reset();

    // Folders.
    const std::string& site = p.Paths.SiteFolder;
    // A site folder handed to the program overrides mPath altogether: FMAIN is not opened, data
    // and backup share the folder, and the folder options are locked.
    if (!vb::Trim(site).empty()) {
      p.DataFolder = site;
      p.BackupFolder = site;
      admin.activeFolder.text = site;
      admin.backupFolder.text = site;
      admin.foldersLocked = true;
    } else {
      // Folders keep their letter case: paths on this system tell them apart.
      const std::string app = vb::Trim(p.AppFolder);
      jet::Database fmain = p.OpenFile(p.AppFolder, kFMain);
      jet::Recordset rs = fmain.OpenRecordset("SELECT ActiveDB, BackupDB  FROM mPath");
      std::string active;
      if (rs.Eof()) {
        // Without an mPath row the rest of this attempt tolerates failing rights and keys.
        // `active` stays empty, so the branch for a blank folder below applies as well.
        skipping = true;
      } else {
        active = FieldText(rs.Value("ActiveDB"));
      }
      // Reached for a missing row and for a blank ActiveDB alike, but only the missing row has
      // switched on skipping.
      if (vb::Trim(active).empty()) {
        // The program folder, written back to mPath at the end.
        saveAdmin = true;
        p.DataFolder = app;
        admin.activeFolder.text = app;
        admin.backupFolder.text = app;
      } else {
        // The marker "$APP" is recognised in any letter case and replaced by the program folder
        // for use, while the option store keeps the marker itself.
        if (vb::UCase(vb::Trim(active)) == "$APP") {
          p.DataFolder = app;
          admin.activeFolder = {"$APP", "The path of the active database. $APP = " + p.AppFolder};
        } else {
          p.DataFolder = vb::Trim(active);
          admin.activeFolder = {p.DataFolder, "The path of the active database."};
        }
        // A row certainly exists here, since `active` would be empty without one.
        std::string backup = FieldText(rs.Value("BackupDB"));
        const std::string kept = vb::Trim(backup);
        // A blank backup path is treated as "$APP", so the option window shows the marker and not
        // an empty field.
        if (kept.empty() || vb::UCase(kept) == "$APP") {
          p.BackupFolder = app;
          admin.backupFolder = {
              "$APP", "The path where the backup database will be saved. $APP = " + p.AppFolder};
        } else {
          p.BackupFolder = kept;
          admin.backupFolder = {kept, "The path where the backup database will be saved. "};
        }
      }
    }

    // Rights.
    jet::Database parm;
    // The database is declared outside the step because the rights, the keys and the closing step
    // all share it, each in its own lambda.
    step([&] { parm = p.OpenData(kQMParm); });
    jet::Recordset rights;
    step([&] { rights = parm.OpenRecordset("Select * from sysP"); });
    for (int n = 1; n <= 16; ++n) {
      // Each right is a step of its own, so in skipping mode one unreadable column does not cost
      // the others. Its conversion comes before both assignments finish, so a value that CInt
      // refuses leaves SysRights[n] as it was.
      step([&] {
        vb::Variant v = rights.Value("sysPar" + std::to_string(n));
        // Right numbers double as option box numbers: for n = 3 the column sysPar3 goes to box 3
        // and to SysRights[3].
        admin.SetValue(static_cast<OptionBox>(n), vb::CInt(v));
        p.SysRights[n] = vb::Trim(vb::CStr(v));
      });
    }
    step([&] { rights.Close(); });

    // Options. In skipping mode a key that cannot be read takes its value
    // for a missing row.
    std::optional<StoredKeys> keys;
    // Not a step, because the failure needs its own outcome: in skipping mode `keys` stays empty,
    // and each key below is then applied as if its row were missing.
    try {
      keys = ReadKeys(parm);
    } catch (...) {
      if (!skipping) throw;
      p.Err.SetFromCurrentException();
    }
    for (const Key& k : kKeys) {
      const Stored stored = keys ? ReadKey(*keys, k.name) : std::nullopt;
      if (!skipping) {
        // An error thrown here leaves the loop and ends the attempt, with the remaining keys not
        // applied.
        k.apply(l, stored);
        continue;
      }
      try {
        k.apply(l, stored);
      } catch (...) {
        p.Err.SetFromCurrentException();
        // Applying the key a second time with no value puts its default over whatever the failed
        // call had already stored. The Guard keeps a failure of the default itself from stopping
        // the loop.
        Guard(p, [&] { k.apply(l, std::nullopt); });
      }
    }
    step([&] { parm.Close(); });
  });

  // These run even after a failed load, so the windows are brought in line with the settings as
  // they now stand. Each has its own Guard, so one failing hook does not hold back the next.
  Guard(p, [&] { hooks.applyMainControls(); });
  Guard(p, [&] { hooks.applyDefaultsWindow(); });
  Guard(p, [&] { hooks.showOptions(); });
  if (!loaded) return;

  // Placed after the load because it combines EstHide and EstShowApprovers, and outside the
  // attempt so that a failure here does not repeat the whole load.
  Guard(p, [&] { SetEstTimeHide(p); });
  Guard(p, [&] { LoadPriorityLevels(p); });
  Guard(p, [&] { LoadColors(p); });
  // Reached only after a successful load, so a write-back requested by an attempt that failed is
  // not carried out.
  if (saveAdmin) Guard(p, [&] { SaveOptionStore(p); });
}

void LoadColors(Program& p) {
  static constexpr Failure kLoad{"PV245", "Retrieval Error",
                                 "Could not retrieve data from database."};
  Settings& s = p.Get<Settings>();
  struct Colour {
    const char* key;
    // A pointer to member ties each key to its Settings field, so one loop can fill all the
    // colours.
    std::string Settings::*var;
    const char* missing;
  };
  static const Colour kColours[] = {
      {"COLEMG", &Settings::ColorEmergency, "255"},   {"COLHIH", &Settings::ColorHigh, "65535"},
      {"COLNML", &Settings::ColorNormal, "16777215"}, {"COLLOW", &Settings::ColorLow, "61440"},
      {"COLTM", &Settings::ColorTaskMgr, "15461355"}, {"COLTMF", &Settings::ColorTaskMgrFont, "0"},
      {"COLRM", &Settings::ColorRoutMgr, "15461355"}, {"COLRMF", &Settings::ColorRoutMgrFont, "0"},
  };
  Retry(p, kLoad, [&] {
    jet::Database db = p.OpenData(kQMParm);
    for (const Colour& c : kColours) {
      // The default is stored before the query, so an absent row needs no branch. If the query
      // fails, this colour stays at its default and those after it keep their earlier values.
      s.*c.var = c.missing;
      jet::Recordset rs = db.OpenRecordset("Select [Value] from eKeys where Variable = ?", {c.key});
      if (!rs.Eof()) s.*c.var = vb::CStr(rs.Value(0));
    }
  });
}

void LoadPriorityLevels(Program& p) {
  static constexpr Failure kLoad{"PV319", "Retrieval Failure",
                                 "Could not retrieve data from database."};
  Settings& s = p.Get<Settings>();
  // Both arrays are indexed by level minus 1 and point straight into Settings, so the loop writes
  // the fields themselves.
  std::string* names[4] = {&s.PriorityName1, &s.PriorityName2, &s.PriorityName3, &s.PriorityName4};
  int16_t* days[4] = {&s.PriorityDays1, &s.PriorityDays2, &s.PriorityDays3, &s.PriorityDays4};
  auto defaultNames = [&] {
    *names[0] = "(1) EMERGENCY";
    *names[1] = "(2) HIGH";
    *names[2] = "(3) NORMAL";
    *names[3] = "(4) LOW";
  };
  bool ok = Retry(p, kLoad, [&] {
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select * from tPrior");
    // The old one-column table has no levels of its own.
    if (!rs.Eof() && rs.FieldCount() == 1) {
      // Only the names are set; the days of the four levels keep the values they had.
      defaultNames();
      return;
    }
    while (!rs.Eof()) {
      // Stays 0 when KeyClass cannot be read, which the range test below rejects, so the row is
      // passed over.
      double keyClass = 0;
      Guard(p, [&] { keyClass = vb::Val("0" + FieldText(rs.Value("KeyClass"))); });
      int level = static_cast<int>(keyClass);
      // Accepts whole levels from 1 to 4 only: "3" fills names[2], while "2.5" is cut to 2, no
      // longer equals its own value and is skipped, as is "5". This also keeps the array index in
      // range.
      if (level == keyClass && level >= 1 && level <= 4) {
        // Name and days are guarded separately, so an unreadable DaysOut still lets the name
        // through. Levels that have no row keep their earlier values.
        Guard(p, [&] { *names[level - 1] = vb::UCase(vb::Trim(vb::CStr(rs.Value("tPrior")))); });
        Guard(p, [&] {
          *days[level - 1] = vb::CInt(vb::Variant(vb::Val(vb::CStr(rs.Value("DaysOut")))));
        });
      }
      // Outside the guards above, so the loop moves on even when a row's fields could not be read.
      rs.MoveNext();
    }
  });
  // A failure may have left some names from the table and some from before, so all four are
  // replaced together. The days are not reset.
  if (!ok) defaultNames();
}

}  // namespace core
