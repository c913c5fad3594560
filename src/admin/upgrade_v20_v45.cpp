// Upgrade steps V20 to V45: approvals, custom reports, taxes, routine
// categories and overrides, meters, status indicators, failure codes and
// notifications.
#include "admin/upgrade.h"
#include "admin/upgrade_frame.h"
#include "admin/upgrade_reports.h"
#include "core/settings.h"

namespace admin {

using namespace upgrade;
using core::kQMParm;
using core::kQTasks;
using core::kQWoc;

// Brings existing data files forward one step at a time: each step adds fields or tables, fills
// rows that are already there, seeds reports or settings, and records a marker such as "V31".
// Steps that change data open a file through StepRun, alter it and close it before opening the
// next one, and the settings and marker come after that. Steps with nothing but settings hand
// their list to SettingsStep. The constant arrays at the top of a step are its data, with each
// Fill tying a field name to the SQL that gives old rows a value. V28 and V29 seed reports after
// V20 has created the Reports table, so the steps must run in ascending order.
void UpgradeV20(core::Program& p) {
  // Values are text even where they look like numbers or flags, and SFIL1 and SFIL2 hold whole
  // phrases. Code that reads a key has to convert the text itself.
  static constexpr Setting kSettings[] = {
      {"REFSTART", "1"},
      {"REFWORK", "1"},
      {"ROWRKREQ", "0"},
      {"WINANIMATE", "1"},
      {"COLEMG", "255"},
      {"COLHIH", "65535"},
      {"COLNML", "16777215"},
      {"COLLOW", "61440"},
      {"COLTM", "15461355"},
      {"COLTMF", "64"},
      {"COLRMF", "64"},
      {"COLRM", "15461355"},
      {"RMDEF", "1"},
      {"TMDEF", "1"},
      {"SFIL1", "SORT WORK ORDERS BY DUE DATE"},
      {"SFIL2", "WORK ORDER NUMBER & DUE DATE"},
      {"STLOCK", "0"},
      {"WOAPPROVE", "0"},
      {"WRAPPROVE", "0"},
      {"MAXSCREEN", "0"},
      {"LOGRO", "0"},
      {"AUDITLOCK", "0"},
      {"DISABLELOG", "0"},
      {"FILTERBYUSER", "0"},
      {"VIEWMINE", "0"},
      {"CATBREAK", "0"},
      {"CATXFER", "0"},
      {"MISSIMAGE", "1"},
      {"ADMINSHOWALL", "0"},
      {"DISABLELINX", "0"},
      {"PRINTPREV", "0"},
      {"ADDCR", "1"},
      {"BYPBUBBLE", "0"},
      {"VIEWCHTS", "1"},
      {"OUTFONT", "8"},
      {"OUTCELLWIDTH", "2500"},
      {"OUTBG", "16777215"},
      {"OUTBG2", "16711680"},
      {"OUTFG", "8388608"},
      {"OUTFG2", "16777215"},
      {"REPBG", "16777215"},
  };
  static constexpr Col kInventoried[] = {Integer("Inventoried")};
  // CascRoutine has no Fill, unlike RVariable, which goes into the same table with '0'. Rows that
  // existed before this step therefore get no CascRoutine value from it, and readers must allow
  // for that.
  static constexpr Col kCascRoutine[] = {Text("CascRoutine", 10, kZl)};
  static constexpr Col kRVariable[] = {Text("RVariable", 1, kZl)};
  static constexpr Col kReqApproval[] = {Text("ReqApproval", 1, kNoZl)};
  static constexpr Col kWOApprovers[] = {Text("UserName", 30, kNoZl)};
  static constexpr Col kExtDC[] = {
      Text("Field1", 80, kZl), Text("Field2", 50, kZl), Text("Field3", 50, kZl),
      Text("Field4", 50, kZl), Text("Field5", 30, kZl), Text("Field6", 30, kZl),
      Text("Field7", 10, kZl), Text("Field8", 10, kZl),
  };
  static constexpr Col kReports[] = {
      Text("RepTitle", 80, kZl),
      Memo("RepSQL", kZl),
      Text("MinAccess", 1, kZl),
  };
  // There is no WHERE clause, so every part on file is marked '1', and the fills for WOPARTS and
  // CPARTS do the same. Field names in SQL ignore case, so INVENTORIED is the Inventoried column.
  static constexpr Fill kPartsFill[] = {{"Inventoried", "Update PARTS set INVENTORIED = '1'"}};
  static constexpr Fill kWOPartsFill[] = {{"Inventoried", "Update WOPARTS set INVENTORIED = '1'"}};
  static constexpr Fill kCPartsFill[] = {{"Inventoried", "Update CPARTS set INVENTORIED = '1'"}};
  static constexpr Fill kRTasksFill[] = {{"RVariable", "Update rTasks set RVariable = '0'"}};
  static constexpr Fill kOpenWORVar[] = {{"RVariable", "Update OpenWO set RVariable = '0'"}};
  static constexpr Fill kOpenWOReqAp[] = {{"ReqApproval", "Update OpenWO set ReqApproval = '0'"}};
  static constexpr Fill kWocRVar[] = {{"RVariable", "Update WOC set RVariable = '0'"}};
  static constexpr Fill kWocReqAp[] = {{"ReqApproval", "Update WOC set ReqApproval = '0'"}};

  ShowProgress(p);
  // V20 and V25 use StepMode::Retried and MarkerAt::Start, while the later steps that call RunStep
  // use StepMode::Once. Keep the body repeatable from the top: the delete on Reports, for example,
  // depends on CreateTable having just made the table, so a later pass does not clear it.
  RunStep(p, StepMode::Retried, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "Parts", kInventoried, kPartsFill);
    run.AddFields(tasks, "WOParts", kInventoried, kWOPartsFill);
    run.AddFields(tasks, "rTasks", kCascRoutine);
    run.AddFields(tasks, "rTasks", kRVariable, kRTasksFill);
    run.AddFields(tasks, "OpenWO", kRVariable, kOpenWORVar);
    run.AddFields(tasks, "OpenWO", kReqApproval, kOpenWOReqAp);
    run.CreateTable(tasks, "WOApprovers", kWOApprovers);
    run.CreateTable(tasks, "ExtDC", kExtDC);
    // A new table starts empty; one that exists holds reports users made.
    if (run.CreateTable(tasks, "Reports", kReports)) run.Execute(tasks, "Delete * from Reports");
    // Has to follow the delete above, which would otherwise wipe the seeded reports along with
    // everything else in a new table.
    run.Reports(tasks, kReportsV20, "0");
    tasks.Close();

    // cParts and WOC live in a different file from OpenWO and WOParts, so the same fields are
    // added a second time here. The column arrays are shared and only the fill SQL differs,
    // because each statement names its own table.
    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "cParts", kInventoried, kCPartsFill);
    run.AddFields(woc, "WOC", kRVariable, kWocRVar);
    run.AddFields(woc, "WOC", kReqApproval, kWocReqAp);
    woc.Close();

    SettingsAndMarker(run, "V20", kSettings, MarkerAt::Start);
  });
}

void UpgradeV25(core::Program& p) {
  static constexpr Col kDowntime[] = {Text("Downtime", 10, kNoZl)};
  static constexpr Col kOverrideListing[] = {Text("UserName", 30, kNoZl)};
  // Downtime is a text column, so the unquoted 0 is converted and stored as the text "0".
  // Comparisons in later SQL should treat it as text.
  static constexpr Fill kOpenWOFill[] = {{"Downtime", "Update OpenWO set Downtime = 0"}};
  static constexpr Fill kWocFill[] = {{"Downtime", "Update WOC set Downtime = 0"}};
  static constexpr Setting kSettings[] = {{"CHARTMAX", "10"}};

  ShowProgress(p);
  RunStep(p, StepMode::Retried, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "OpenWO", kDowntime, kOpenWOFill);
    run.CreateTable(tasks, "OverrideListing", kOverrideListing);
    tasks.Close();

    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "WOC", kDowntime, kWocFill);
    woc.Close();

    SettingsAndMarker(run, "V25", kSettings, MarkerAt::Start);
  });
}

namespace {

// V28 and V29: reports only.
void ReportsStep(core::Program& p, const char* marker, std::span<const SeedReport> reports) {
  ShowProgress(p);
  // The marker is written after the reports file is closed, and no settings are passed, so the
  // marker is the one thing the last call records. The two callers differ only in marker and
  // report list; the "2" applies to both, where V20 seeds its reports with "0".
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.Reports(tasks, reports, "2");
    tasks.Close();
    SettingsAndMarker(run, marker);
  });
}

}  // namespace

void UpgradeV28(core::Program& p) {
  ReportsStep(p, "V28", kReportsV28);
}

void UpgradeV29(core::Program& p) {
  ReportsStep(p, "V29", kReportsV29);
}

void UpgradeV30(core::Program& p) {
  // This value is a string with a leading hash, while the colours seeded by V20 are plain decimal
  // digits. The two forms cannot be parsed by the same conversion.
  static constexpr Setting kSettings[] = {{"PRINTBGCOL", "#EBEBEB"}};
  SettingsStep(p, "V30", kSettings);
}

void UpgradeV31(core::Program& p) {
  static constexpr Col kTaxOpt[] = {Text("TaxOpt", 2, kNoZl)};
  static constexpr Col kTaxMisc[] = {Text("TaxMisc", 2, kNoZl)};
  // Every existing task, open order and closed order gets the same pair of values, '3' for TaxOpt
  // and '1' for TaxMisc. If a default changes, change it in all three tables, or tasks and the
  // orders beside them will disagree.
  static constexpr Fill kTasksOpt[] = {{"TaxOpt", "Update qTasks set TaxOpt = '3'"}};
  static constexpr Fill kTasksMisc[] = {{"TaxMisc", "Update qTasks set TaxMisc = '1'"}};
  static constexpr Fill kOpenWOOpt[] = {{"TaxOpt", "Update OpenWO set TaxOpt = '3'"}};
  static constexpr Fill kOpenWOMisc[] = {{"TaxMisc", "Update OpenWO set TaxMisc = '1'"}};
  static constexpr Fill kWocOpt[] = {{"TaxOpt", "Update WOC set TaxOpt = '3'"}};
  static constexpr Fill kWocMisc[] = {{"TaxMisc", "Update WOC set TaxMisc = '1'"}};

  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "qTasks", kTaxOpt, kTasksOpt);
    run.AddFields(tasks, "qTasks", kTaxMisc, kTasksMisc);
    run.AddFields(tasks, "OpenWO", kTaxOpt, kOpenWOOpt);
    run.AddFields(tasks, "OpenWO", kTaxMisc, kOpenWOMisc);
    tasks.Close();

    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "WOC", kTaxOpt, kWocOpt);
    run.AddFields(woc, "WOC", kTaxMisc, kWocMisc);
    woc.Close();

    SettingsAndMarker(run, "V31");
  });
}

void UpgradeV32(core::Program& p) {
  static constexpr Setting kSettings[] = {{"TXLAB", "1"}, {"TXPTS", "1"}, {"TXMISC", "1"}};
  SettingsStep(p, "V32", kSettings);
}

void UpgradeV33(core::Program& p) {
  static constexpr Setting kSettings[] = {{"TXLOK", "0"}};
  SettingsStep(p, "V33", kSettings);
}

void UpgradeV35(core::Program& p) {
  // One row per category level, keyed by rHdrType. The rows for "1" to "4" are seeded in the loop
  // below, with an empty heading and rEnabled '0', so a level starts switched off until someone
  // sets it up.
  static constexpr Col kRoutineHdr[] = {
      Text("rHdrType", 3, kZl),
      Text("rHeader", 100, kZl),
      Text("rEnabled", 1, kZl),
  };
  // The four lookup tables have one column each, as wide as the rCat1 to rCat4 fields (50).
  // Widening a lookup without its rCat field would allow a choice that does not fit where it is
  // stored.
  static constexpr Col kLookup1[] = {Text("tLookup1", 50, kZl)};
  static constexpr Col kLookup2[] = {Text("tLookup2", 50, kZl)};
  static constexpr Col kLookup3[] = {Text("tLookup3", 50, kZl)};
  static constexpr Col kLookup4[] = {Text("tLookup4", 50, kZl)};
  // Used for both OpenWO and WOC, so open and closed orders keep identical category columns. The
  // two fill lists must be kept in step with it by hand. The rCat fields are filled with an empty
  // string and are declared kZl; keep that flag on a field whose fill is ''.
  static constexpr Col kOrderCats[] = {
      Text("rCat1", 50, kZl), Text("rCat2", 50, kZl), Text("rCat3", 50, kZl),
      Text("rCat4", 50, kZl), Text("RtOR", 1, kZl),
  };
  static constexpr Fill kOpenWOFill[] = {
      {"rCat1", "Update OpenWO set rCat1 = ''"}, {"rCat2", "Update OpenWO set rCat2 = ''"},
      {"rCat3", "Update OpenWO set rCat3 = ''"}, {"rCat4", "Update OpenWO set rCat4 = ''"},
      {"RtOR", "Update OpenWO set RtOR = '0'"},
  };
  static constexpr Fill kWocFill[] = {
      {"rCat1", "Update WOC set rCat1 = ''"}, {"rCat2", "Update WOC set rCat2 = ''"},
      {"rCat3", "Update WOC set rCat3 = ''"}, {"rCat4", "Update WOC set rCat4 = ''"},
      {"RtOR", "Update WOC set RtOR = '0'"},
  };
  // Seventeen columns go into rTasks but only five have a fill: EnableOR and the four rCat fields.
  // The twelve OR columns from ORResp to ORTaxMisc are left without a value on old routines, where
  // EnableOR is '0'.
  static constexpr Col kRoutineOverrides[] = {
      Text("EnableOR", 1, kZl),    Text("ORResp", 1, kZl),        Text("ORClass", 30, kZl),
      Text("ORAssignTo", 50, kZl), Text("ORIHCostC", 20, kZl),    Text("ORStaffQty", 5, kZl),
      Text("ORIHTax", 7, kZl),     Text("ORContractor", 75, kZl), Text("ORRateHR", 10, kZl),
      Text("ORConCostC", 20, kZl), Text("ORConTax", 7, kZl),      Text("ORTaxOpt", 2, kZl),
      Text("ORTaxMisc", 2, kZl),   Text("rCat1", 50, kZl),        Text("rCat2", 50, kZl),
      Text("rCat3", 50, kZl),      Text("rCat4", 50, kZl),
  };
  static constexpr Fill kRTasksFill[] = {
      {"rCat1", "Update rTasks set rCat1 = ''"},        {"rCat2", "Update rTasks set rCat2 = ''"},
      {"rCat3", "Update rTasks set rCat3 = ''"},        {"rCat4", "Update rTasks set rCat4 = ''"},
      {"EnableOR", "Update rTasks set EnableOR = '0'"},
  };

  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, "tRoutineHdr", kRoutineHdr);
    run.CreateTable(tasks, "tRtLookup1", kLookup1);
    run.CreateTable(tasks, "tRtLookup2", kLookup2);
    run.CreateTable(tasks, "tRtLookup3", kLookup3);
    run.CreateTable(tasks, "tRtLookup4", kLookup4);
    // Runs after tRoutineHdr has been created, since both statements need the table. For "3", the
    // SELECT looks for rHdrType '3'; if there is none, the row ('3', '', '0') is inserted. A row
    // that is already there is left alone, so a heading entered earlier survives another run. The
    // key is bound as text because the column is text.
    for (const char* type : {"1", "2", "3", "4"}) {
      run.InsertUnlessExists(
          tasks, "SELECT rHdrType FROM tRoutineHdr WHERE rHdrType = ?", vb::Variant(type),
          "Insert into tRoutineHdr (rHdrType, rHeader, rEnabled) values (?, '', '0')",
          {vb::Variant(type)});
    }
    run.AddFields(tasks, "OpenWO", kOrderCats, kOpenWOFill);
    run.AddFields(tasks, "rTasks", kRoutineOverrides, kRTasksFill);
    tasks.Close();

    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "WOC", kOrderCats, kWocFill);
    woc.Close();

    SettingsAndMarker(run, "V35");
  });
}

void UpgradeV37(core::Program& p) {
  // ATTACHTYPES must stay a string: passed as a number, "0000" would shrink to "0" and lose its
  // four positions.
  static constexpr Setting kSettings[] = {{"ATTACHPRINT", "0"}, {"ATTACHTYPES", "0000"}};
  SettingsStep(p, "V37", kSettings);
}

void UpgradeV40(core::Program& p) {
  // After AppType, the twelve aa columns repeat the OR columns that V35 adds to rTasks, in the
  // same order and with the same widths, for example aaContractor and ORContractor at 75. Keep the
  // widths equal if values are to fit in both.
  static constexpr Col kAutoApprove[] = {
      Text("AppType", 4, kZl),     Text("aaResp", 1, kZl),        Text("aaClass", 30, kZl),
      Text("aaAssignTo", 50, kZl), Text("aaIHCostC", 20, kZl),    Text("aaStaffQty", 5, kZl),
      Text("aaIHTax", 7, kZl),     Text("aaContractor", 75, kZl), Text("aaRateHR", 10, kZl),
      Text("aaConCostC", 20, kZl), Text("aaConTax", 7, kZl),      Text("aaTaxOpt", 2, kZl),
      Text("aaTaxMisc", 2, kZl),
  };
  static constexpr Col kMeters[] = {Text("metPoint", 2, kZl), Text("LastMeterDate", 50, kZl)};
  // LastMeterDate is blanked on every routine, but metPoint is set only where the two readings
  // differ. With metCurr 500 and metLast 400 it becomes '1'; with both at 400 it gets no value. A
  // null reading also gives none, because a comparison with null is not true in SQL.
  static constexpr Fill kMetersFill[] = {
      {"LastMeterDate", "Update rTasks set LastMeterDate = ''"},
      {"metPoint", "Update rTasks set metPoint = '1' where metCurr <> metLast"},
  };
  static constexpr Col kKeyClass[] = {Text("KeyClass", 2, kZl)};
  // Four fills share one field, so this list is not one entry per column. Each matches a complete
  // label: '(2) HIGH' gets 2, stored as text. A priority that has been renamed or added by users
  // matches none of them and is left without a KeyClass, so readers need a fallback.
  static constexpr Fill kKeyClassFill[] = {
      {"KeyClass", "Update tPrior set KeyClass = 1 where tPrior = '(1) EMERGENCY'"},
      {"KeyClass", "Update tPrior set KeyClass = 2 where tPrior = '(2) HIGH'"},
      {"KeyClass", "Update tPrior set KeyClass = 3 where tPrior = '(3) NORMAL'"},
      {"KeyClass", "Update tPrior set KeyClass = 4 where tPrior = '(4) LOW'"},
  };
  static constexpr Setting kSettings[] = {{"PROMPTMETER", "0"}, {"CNFBYP", "NO"}};

  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, "AutoApprove", kAutoApprove);
    run.AddFields(tasks, "rTasks", kMeters, kMetersFill);
    run.AddFields(tasks, "tPrior", kKeyClass, kKeyClassFill);
    tasks.Close();

    SettingsAndMarker(run, "V40", kSettings);
  });
}

void UpgradeV41(core::Program& p) {
  static constexpr Col kStatus[] = {
      Text("wStat", 2, kZl),
      Text("wUser", 50, kZl),
      Text("wDate", 50, kZl),
  };
  static constexpr Fill kStatusFill[] = {
      {"wStat", "Update OpenWO set wStat = ''"},
      {"wUser", "Update OpenWO set wUser = ''"},
      {"wDate", "Update OpenWO set wDate = ''"},
  };
  // The settings are split in two lists so that DELSHOW, which is inserted as a number, falls
  // between them in the table.
  static constexpr Setting kBefore[] = {{"REGSTAT", "1"}, {"OHLIMIT", "1"}};
  static constexpr Setting kAfter[] = {{"SHWAUDIT", "1"}, {"SHWSAFETY", "1"}, {"DEFDELTA", "0"}};

  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "OpenWO", kStatus, kStatusFill);
    tasks.Close();

    // This step opens the settings file itself instead of calling SettingsAndMarker, because it
    // controls the order of the rows: marker, kBefore, DELSHOW, kAfter. Moving any of these calls
    // changes that order.
    StepFile parm = run.Open(kQMParm);
    run.Marker(parm, "V41");  // the first of its rows in eKeys
    run.Settings(parm, kBefore);
    // Seeded as a number; the table keeps it as the text "0".
    InsertSettingIfAbsent(parm.db(), "DELSHOW", vb::Variant(0));
    run.Settings(parm, kAfter);
    parm.Close();
  });
}

void UpgradeV42(core::Program& p) {
  static constexpr Setting kSettings[] = {{"USECONSTRAINTS", "0"}};
  SettingsStep(p, "V42", kSettings);
}

void UpgradeV43(core::Program& p) {
  // Shared by WOC and OpenWO, with no fill, so orders from before this step have no code. The
  // widths match the key columns of the FailCode and RCFACode tables (10), which lets any listed
  // code fit on an order.
  static constexpr Col kCodes[] = {Text("FailCode", 10, kZl), Text("RCFACode", 10, kZl)};
  // FailCode is the name of a table, of its key column and of a field on the orders, and RCFACode
  // is used the same way. Qualify the column with its table in SQL that joins them.
  static constexpr Col kFailCode[] = {Text("FailCode", 10, kNoZl), Text("FailDesc", 255, kNoZl)};
  static constexpr Col kRcfaCode[] = {Text("RCFACode", 10, kNoZl), Text("RCFADesc", 255, kNoZl)};
  static constexpr Setting kSettings[] = {{"REMWKBAL", "0"}, {"FMREQ", "0"}, {"RCREQ", "0"}};

  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "WOC", kCodes);
    woc.Close();

    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, "FailCode", kFailCode);
    run.CreateTable(tasks, "RCFACode", kRcfaCode);
    run.AddFields(tasks, "OpenWO", kCodes);
    tasks.Close();

    SettingsAndMarker(run, "V43", kSettings);
  });
}

void UpgradeV45(core::Program& p) {
  static constexpr Col kDaysOut[] = {Text("DaysOut", 5, kZl)};
  static constexpr Fill kDaysOutFill[] = {{"DaysOut", "Update tPrior set DaysOut = '0'"}};
  static constexpr Col kRRNotify[] = {Text("WONum", 50, kNoZl)};
  static constexpr Col kRcfaReq[] = {Text("TType", 50, kNoZl), Text("RCFAReq", 1, kNoZl)};
  static constexpr Col kNotifyRules[] = {Text("Account", 255, kNoZl), Text("Rule", 30, kZl)};
  // Most of these start at "0", but NOTIFYBYPWO, ALLOWREGML and ALLOWROML start at "1", so a new
  // key should not be assumed to be off by default.
  static constexpr Setting kSettings[] = {
      {"DSTMPWR", "0"},       {"NOTIFYASSIGN", "0"},  {"NOTIFYBYPWO", "1"},   {"DISABLML", "0"},
      {"DISABLEMLSUPP", "0"}, {"DISABLEMLACCT", "0"}, {"DISABLEMLFREE", "0"}, {"ALLOWREGML", "1"},
      {"ALLOWROML", "1"},     {"MLDEFACCOUNT", "0"},  {"MLDEFFREE", "0"},     {"MLDEFHTML", "0"},
      {"MLDEFATTACH", "0"},
  };

  ShowProgress(p, true);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    // The result is kept because the check on it comes after the file is closed. Has("DaysOut") is
    // true only when this run created the field, which is also when the fill's '0' and the zeros
    // in memory describe the same state.
    Added added = run.AddFields(tasks, "tPrior", kDaysOut, kDaysOutFill);
    run.CreateTable(tasks, "RRNotify", kRRNotify);
    run.CreateTable(tasks, "RCFAReq", kRcfaReq);
    run.CreateTable(tasks, "NotifyRules", kNotifyRules);
    tasks.Close();
    // The day counts in memory follow the field once it is stored: zero
    // when it is new, kept when it was already there with the days users set.
    if (added.Has("DaysOut")) {
      core::Settings& s = p.Get<core::Settings>();
      s.PriorityDays1 = s.PriorityDays2 = s.PriorityDays3 = s.PriorityDays4 = 0;
    }

    SettingsAndMarker(run, "V45", kSettings);
  });
}

}  // namespace admin
