// Upgrade steps V50 to V130: activity logs and timespans, preference
// variables, multi-item routines, work lists, the dashboard, filter groups,
// attachment icons, occurrence bypass and asset groups.
#include <string>

#include "admin/upgrade.h"
#include "admin/upgrade_frame.h"
#include "admin/upgrade_reports.h"

namespace admin {

using namespace upgrade;
using core::kQTasks;
using core::kQWoc;

namespace {

// The activity-log fields of Ind_Audit (open orders) and cAudit (closed
// orders), by the step that adds them.
constexpr Col kAuditV50[] = {
    Text("WONum", 50, kNoZl),  Text("AccountID", 10, kNoZl), Text("LogDate", 30, kNoZl),
    Text("CmpMin", 10, kNoZl), Text("Downtime", 10, kNoZl),  Memo("AuditTrail", kZl),
};
// Goes into both Ind_Audit and cAudit, which V50 creates, so this step cannot run before that one.
// No fill is given, so log rows written earlier have no time mark or span.
constexpr Col kAuditV70[] = {Text("TimeMark", 10, kZl), Text("TimeSpan", 50, kZl)};
// The names and widths match the same columns in the rMultiItem and oMultiItem tables that V75
// creates, so a value from either fits in a log row. Log rows from before V75 get no value here.
constexpr Col kAuditV75[] = {
    Text("miRoutItem", 50, kZl),
    Text("miRoutType", 50, kZl),
    Text("miResp", 1, kZl),
};

// A step that creates one table of QTASKS.
void TableStep(core::Program& p, const char* marker, const char* table, std::span<const Col> cols,
               std::span<const Setting> settings = {}) {
  // With the default empty settings list, the last call records just the marker. V54, V97 and V120
  // rely on this, while V96 and V112 pass settings as well.
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, table, cols);
    tasks.Close();
    SettingsAndMarker(run, marker, settings);
  });
}

// A step that adds one field to rTasks and fills it.
void RoutineFieldStep(core::Program& p, const char* marker, const Col& col, const char* fillSql) {
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    // The fill takes its field name from the column, so the two cannot drift apart; only the SQL
    // text repeats the name. Both spans below cover a single object rather than an array, and this
    // one is a local that ends with the lambda.
    const Fill fill{col.name, fillSql};
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "rTasks", std::span<const Col>(&col, 1), std::span<const Fill>(&fill, 1));
    tasks.Close();
    SettingsAndMarker(run, marker);
  });
}

// A step that adds the same fields to the open orders (OpenWO) and
// the closed ones (WOC).
void OrderFieldsStep(core::Program& p, const char* marker, std::span<const Col> cols,
                     std::span<const Setting> settings) {
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    // The same columns go to both files, so open and closed orders stay alike. There is no
    // parameter for fills: orders that already exist get the new fields without a value. V55 and
    // V95 both work this way, and V130 later fills NWOProj on the closed orders.
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "OpenWO", cols);
    tasks.Close();
    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "WOC", cols);
    woc.Close();
    SettingsAndMarker(run, marker, settings);
  });
}

}  // namespace

void UpgradeV50(core::Program& p) {
  static constexpr Setting kSettings[] = {{"INDAUDIT", "0"}};
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    // Both log tables are built from one column list under different names, one in each file.
    // Later additions to the log, as in V70 and V75, have to be made to both to keep them alike.
    run.CreateTable(tasks, "Ind_Audit", kAuditV50);
    tasks.Close();
    StepFile woc = run.Open(kQWoc);
    run.CreateTable(woc, "cAudit", kAuditV50);
    woc.Close();
    SettingsAndMarker(run, "V50", kSettings);
  });
}

void UpgradeV54(core::Program& p) {
  // PrefVar names both the table and its key column. The value column is declared kZl and the key
  // is not.
  static constexpr Col kPrefVar[] = {Text("PrefVar", 20, kNoZl), Text("PrefVal", 255, kZl)};
  TableStep(p, "V54", "PrefVar", kPrefVar);
}

void UpgradeV55(core::Program& p) {
  static constexpr Col kScheduleDate[] = {Text("ScheduleDate", 50, kZl)};
  static constexpr Setting kSettings[] = {{"LOCKDUE", "0"}};
  OrderFieldsStep(p, "V55", kScheduleDate, kSettings);
}

void UpgradeV56(core::Program& p) {
  static constexpr Setting kSettings[] = {{"SKIPOPT", "1"}};
  SettingsStep(p, "V56", kSettings);
}

void UpgradeV63(core::Program& p) {
  static constexpr Setting kSettings[] = {{"PASTPOST", "0"}};
  SettingsStep(p, "V63", kSettings);
}

void UpgradeV70(core::Program& p) {
  // TSActive is added to open orders alone, while MeterPost goes to open and closed orders, which
  // is why WOC has its own shorter list. Only TSActive has a fill; MeterPost is left without a
  // value on existing orders.
  static constexpr Col kOpenWO[] = {Text("TSActive", 1, kZl), Text("MeterPost", 50, kZl)};
  static constexpr Fill kOpenWOFill[] = {{"TSActive", "Update OpenWO set TSActive = 'N'"}};
  static constexpr Col kWoc[] = {Text("MeterPost", 50, kZl)};
  static constexpr Setting kSettings[] = {
      {"TSPANACT", "0"}, {"OTVAR", "0"}, {"OTXLUDE", "0"}, {"OTDAYS", "10"}};
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "Ind_Audit", kAuditV70);
    run.AddFields(tasks, "OpenWO", kOpenWO, kOpenWOFill);
    run.Reports(tasks, kReportsV70, "0");
    tasks.Close();

    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "cAudit", kAuditV70);
    run.AddFields(woc, "WOC", kWoc);
    woc.Close();

    SettingsAndMarker(run, "V70", kSettings);
  });
}

void UpgradeV72(core::Program& p) {
  // A single Col rather than an array, because RoutineFieldStep takes one by reference. The flag's
  // off value is 'N', as for TSActive and MultiItem, whereas RProj and NWOProj use '0'. Tests on
  // these fields must use the matching form.
  static constexpr Col kPhantom = Text("Phantom", 1, kZl);
  RoutineFieldStep(p, "V72", kPhantom, "Update rTasks set Phantom = 'N'");
}

void UpgradeV75(core::Program& p) {
  // One row per item of a routine, tied to it by miRoutNum. Apart from the missing tax columns and
  // the added miEstTime, the assignment and cost columns have the widths of their OR counterparts
  // in V35, such as 75 for the contractor.
  static constexpr Col kRMultiItem[] = {
      Text("miRoutNum", 10, kNoZl), Text("miRoutType", 50, kZl), Text("miRoutItem", 50, kZl),
      Text("miResp", 1, kZl),       Text("miClass", 30, kZl),    Text("miAssignTo", 50, kZl),
      Text("miIHCostC", 20, kZl),   Text("miStaffQty", 5, kZl),  Text("miContractor", 75, kZl),
      Text("miRateHR", 10, kZl),    Text("miConCostC", 20, kZl), Text("miEstTime", 10, kZl),
  };
  // The same twelve columns as rMultiItem with the order number miWONum in front. A column added
  // or widened in one list needs the same change in the other if rows are to be carried from
  // routine to order.
  static constexpr Col kOMultiItem[] = {
      Text("miWONum", 50, kNoZl),    Text("miRoutNum", 10, kNoZl), Text("miRoutType", 50, kZl),
      Text("miRoutItem", 50, kZl),   Text("miResp", 1, kZl),       Text("miClass", 30, kZl),
      Text("miAssignTo", 50, kZl),   Text("miIHCostC", 20, kZl),   Text("miStaffQty", 5, kZl),
      Text("miContractor", 75, kZl), Text("miRateHR", 10, kZl),    Text("miConCostC", 20, kZl),
      Text("miEstTime", 10, kZl),
  };
  static constexpr Col kMultiItem[] = {Text("MultiItem", 1, kZl)};
  static constexpr Fill kMultiItemFill[] = {{"MultiItem", "Update qTasks set MultiItem = 'N'"}};
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, "rMultiItem", kRMultiItem);
    run.CreateTable(tasks, "oMultiItem", kOMultiItem);
    run.AddFields(tasks, "Ind_Audit", kAuditV75);
    run.AddFields(tasks, "qTasks", kMultiItem, kMultiItemFill);
    tasks.Close();

    StepFile woc = run.Open(kQWoc);
    run.AddFields(woc, "cAudit", kAuditV75);
    woc.Close();

    SettingsAndMarker(run, "V75");
  });
}

void UpgradeV76(core::Program& p) {
  // The two keys with a leading underscore hold sizes as text, like the flags beside them. The
  // underscore is part of the key and must be used when looking them up.
  static constexpr Setting kSettings[] = {
      {"CREATEBYPSYS", "0"}, {"NOTIFYORGCLOSE", "0"}, {"NOTIFYORGSKIP", "0"}, {"NOTIFYORGDEL", "0"},
      {"_HSIZ", "9360"},     {"_WSIZ", "13875"},      {"DASHSTART", "0"},
  };
  SettingsStep(p, "V76", kSettings);
}

void UpgradeV80(core::Program& p) {
  // WorkList is a field on open orders and also the name of the table created below. The field is
  // as wide as WL_Name (50), so any list name fits on an order.
  static constexpr Col kOpenWO[] = {Text("WorkList", 50, kZl)};
  static constexpr Col kWorkList[] = {Text("WL_Name", 50, kNoZl)};
  static constexpr Setting kSettings[] = {{"UWLIST", "0"}, {"UWLISTAPP", "0"}};
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "OpenWO", kOpenWO);
    run.CreateTable(tasks, "WorkList", kWorkList);
    tasks.Close();
    SettingsAndMarker(run, "V80", kSettings);
  });
}

void UpgradeV90(core::Program& p) {
  // HEALTH0 to HEALTH3 form a rising series: 3, 14, 60, 9999. Keep them in ascending order if a
  // default is changed.
  static constexpr Setting kSettings[] = {
      {"HEALTH0", "3"},    {"HEALTH1", "14"},        {"HEALTH2", "60"},
      {"HEALTH3", "9999"}, {"NOTIFYORGFINISH", "0"}, {"WREQUIPFILT", "0"},
  };
  SettingsStep(p, "V90", kSettings);
}

void UpgradeV91(core::Program& p) {
  static constexpr Setting kSettings[] = {
      {"VSSTARTV", "0"}, {"VSDISP", "0"}, {"VSHFNT", "8"}, {"VSDFNT", "6"}, {"VSSEP", "0"},
  };
  SettingsStep(p, "V91", kSettings);
}

void UpgradeV92(core::Program& p) {
  static constexpr Col kDash[] = {
      Text("dm_indno", 3, kNoZl),  Text("dm_base", 255, kZl), Text("dm_subtitle", 255, kZl),
      Text("dm_filter", 255, kZl), Text("dm_active", 1, kZl),
  };
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, "Dash", kDash);
    // Seeds twelve slots after the table has been created. The number is turned into text because
    // dm_indno is a text column: slot 7 probes for '7' and, if absent, inserts ('7', '', '', '',
    // '0'), an inactive entry. A slot already present keeps its contents. The keys have no leading
    // zeros, so sorting them as text puts '10' before '2'; sort by numeric value instead.
    for (int slot = 1; slot <= 12; ++slot) {
      const vb::Variant number(std::to_string(slot));
      run.InsertUnlessExists(
          tasks, "SELECT dm_indno FROM Dash WHERE dm_indno = ?", number,
          "insert into Dash (dm_indno, dm_base, dm_subtitle, dm_filter, dm_active) "
          "values (?,'','','','0')",
          {number});
    }
    tasks.Close();
    SettingsAndMarker(run, "V92");
  });
}

void UpgradeV95(core::Program& p) {
  // Added to both order tables without a fill, so existing orders start with no value rather than
  // '0'. V130 settles this for closed orders. The setting NWOPROJ is a separate item that differs
  // from the field name only in case.
  static constexpr Col kNWOProj[] = {Text("NWOProj", 1, kZl)};
  static constexpr Setting kSettings[] = {
      {"FRMAUTO", "1"}, {"WNEWIND", "1"}, {"WNEWVAL", "2"}, {"NWOPROJ", "0"}, {"NWOPROJADM", "0"},
  };
  OrderFieldsStep(p, "V95", kNWOProj, kSettings);
}

void UpgradeV96(core::Program& p) {
  // One row holds one saved filter. Each Check flag is followed by the selection it governs, and
  // the flags are kNoZl while the selections are kZl, so a criterion that is off can leave its
  // selection blank. Lists that can outgrow a 255-character text field, such as TaskSel, are Memo.
  static constexpr Col kGPFilter[] = {
      Text("GroupName", 30, kNoZl),      Text("ItemCheck", 1, kNoZl),
      Text("ItemType", 100, kZl),        Text("ItemSel", 255, kZl),
      Text("ProjectCheck", 1, kNoZl),    Text("ProjectSel", 255, kZl),
      Text("TaskTypeCheck", 1, kNoZl),   Memo("TaskTypeSel", kZl),
      Text("WOTypeCheck", 1, kNoZl),     Text("WOTypeSel", 1, kZl),
      Text("RoutineCheck", 1, kNoZl),    Memo("RoutineSel", kZl),
      Text("TaskCheck", 1, kNoZl),       Memo("TaskSel", kZl),
      Text("WorkListCheck", 1, kNoZl),   Text("WorkListSel", 255, kZl),
      Text("AssignmentCheck", 1, kNoZl), Text("AssignmentType", 1, kZl),
      Memo("AssignmentSel", kZl),
  };
  static constexpr Setting kSettings[] = {{"PREDICTREG", "1"}};
  TableStep(p, "V96", "GPFilter", kGPFilter, kSettings);
}

void UpgradeV97(core::Program& p) {
  // Similar in shape to GPFilter but not interchangeable with it: ItemType is 50 wide and kNoZl
  // here, against 100 and kZl there. BeginOnDate is text of at most 10 characters, so a date has
  // to be formatted to fit.
  static constexpr Col kPredGPFilter[] = {
      Text("GroupName", 30, kNoZl),      Text("ItemType", 50, kNoZl),
      Text("ItemCheck", 1, kNoZl),       Memo("Items", kZl),
      Text("DateRangeCheck", 1, kNoZl),  Text("BeginOnDate", 10, kZl),
      Text("TaskTypesCheck", 1, kNoZl),  Memo("TaskTypes", kZl),
      Text("PrioritiesCheck", 1, kNoZl), Memo("Priorities", kZl),
      Text("AndOr", 1, kNoZl),
  };
  TableStep(p, "V97", "PredGPFilter", kPredGPFilter);
}

void UpgradeV100(core::Program& p) {
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    // Two tests are needed because the endings differ in length. For a path ending in DOCX the
    // last three characters are 'OCX', so only the four-character test matches. No path can
    // satisfy two of the three groups, so the order of the updates does not matter, and paths with
    // other endings keep their AttachPic. Running them again gives the same result.
    run.Execute(tasks,
                "Update Attach set AttachPic = 8 where right(attachpath,3) = 'DOC' or "
                "right(attachpath,4) = 'DOCX'");
    run.Execute(tasks,
                "Update Attach set AttachPic = 7 where right(attachpath,3) = 'XLS' or "
                "right(attachpath,4) = 'XLSX'");
    run.Execute(tasks, "Update Attach set AttachPic = 6 where right(attachpath,3) = 'PDF'");
    run.Execute(tasks,
                "Update WOAttach set AttachPic = 8 where right(attachpath,3) = 'DOC' or "
                "right(attachpath,4) = 'DOCX'");
    run.Execute(tasks,
                "Update WOAttach set AttachPic = 7 where right(attachpath,3) = 'XLS' or "
                "right(attachpath,4) = 'XLSX'");
    run.Execute(tasks, "Update WOAttach set AttachPic = 6 where right(attachpath,3) = 'PDF'");
    tasks.Close();

    StepFile woc = run.Open(kQWoc);
    // Closed orders keep their attachments in CAttach in the other file, so the three rules are
    // repeated here. A new file type has to be added for Attach, WOAttach and CAttach alike, with
    // the same icon number.
    run.Execute(woc,
                "Update CAttach set AttachPic = 8 where right(attachpath,3) = 'DOC' or "
                "right(attachpath,4) = 'DOCX'");
    run.Execute(woc,
                "Update CAttach set AttachPic = 7 where right(attachpath,3) = 'XLS' or "
                "right(attachpath,4) = 'XLSX'");
    run.Execute(woc, "Update CAttach set AttachPic = 6 where right(attachpath,3) = 'PDF'");
    woc.Close();

    SettingsAndMarker(run, "V100");
  });
}

void UpgradeV101(core::Program& p) {
  static constexpr Setting kSettings[] = {{"ESTHIDE", "0"}, {"ESTORSHOW", "0"}};
  SettingsStep(p, "V101", kSettings);
}

void UpgradeV105(core::Program& p) {
  static constexpr Col kRProj = Text("RProj", 1, kZl);
  RoutineFieldStep(p, "V105", kRProj, "Update rTasks set RProj = '0'");
}

void UpgradeV110(core::Program& p) {
  static constexpr Col kBypassOC[] = {
      Text("TaskNum", 30, kNoZl),
      Text("BypCount", 10, kNoZl),
      Text("AssocTask", 10, kZl),
      Memo("Message", kZl),
  };
  // No fill is given, so existing routines have no LastCount until something writes it. Readers
  // should treat a missing value as a normal case.
  static constexpr Col kLastCount[] = {Text("LastCount", 1, kZl)};
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.CreateTable(tasks, "BypassOC", kBypassOC);
    run.AddFields(tasks, "rTasks", kLastCount);
    tasks.Close();
    SettingsAndMarker(run, "V110");
  });
}

void UpgradeV112(core::Program& p) {
  static constexpr Col kTypeApprv[] = {Text("TaskTypeApprv", 50, kNoZl)};
  static constexpr Setting kSettings[] = {{"MEMFNT", "8"}};
  TableStep(p, "V112", "tTypeApprv", kTypeApprv, kSettings);
}

void UpgradeV120(core::Program& p) {
  // Group is a reserved word in SQL, so queries on this table have to put the column name in
  // brackets. None of the three columns is declared kZl.
  static constexpr Col kGroups[] = {
      Text("Group", 50, kNoZl),
      Text("ItemType", 50, kNoZl),
      Text("gpItem", 70, kNoZl),
  };
  TableStep(p, "V120", "aGroups", kGroups);
}

void UpgradeV125(core::Program& p) {
  static constexpr Col kScope[] = {Text("Scope", 1, kZl), Text("Owner", 50, kZl)};
  // Only Scope gets a value, '0' on every list that already exists; Owner is left unset on them.
  // The table comes from V80, so that step must have run first.
  static constexpr Fill kScopeFill[] = {{"Scope", "Update WorkList set Scope = '0'"}};
  static constexpr Setting kSettings[] = {{"WLLOAD", "0"}, {"WLNGCLEAR", "0"}};
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile tasks = run.Open(kQTasks);
    run.AddFields(tasks, "WorkList", kScope, kScopeFill);
    tasks.Close();
    SettingsAndMarker(run, "V125", kSettings);
  });
}

void UpgradeV130(core::Program& p) {
  // CM_MSG holds a whole sentence meant for display, beside one-digit flags and a font size, so
  // values in this list cannot all be read as numbers.
  static constexpr Setting kSettings[] = {
      {"TASKFONT", "10"}, {"UIF_AB", "1"},   {"UIF_SUI", "0"},
      {"CM_ENABLE", "1"}, {"CM_ADMIN", "0"}, {"CM_MSG", "Work has been completed and verified."},
  };
  ShowProgress(p);
  RunStep(p, StepMode::Once, [&](StepRun& run) {
    StepFile woc = run.Open(kQWoc);
    // Null and the empty string need separate conditions, since a comparison with '' is never true
    // for null. After both updates a closed order has '0' or the value it already held, so a test
    // for '0' finds all the unset ones. The field was added by V95, which must have run before
    // this.
    run.Execute(woc, "Update WOC set NWOProj = '0' where NWOProj is null");
    run.Execute(woc, "Update WOC set NWOProj = '0' where NWOProj = ''");
    woc.Close();
    SettingsAndMarker(run, "V130", kSettings);
  });
}

}  // namespace admin
