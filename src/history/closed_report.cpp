// The closed work-order text report and the history viewer's showing of it.
#include "history/closed_report.h"

#include <optional>
#include <utility>

#include "core/failure.h"
#include "core/frmMain.h"
#include "core/frmRepDisplay.h"
#include "core/hours_minutes.h"
#include "core/lookups.h"
#include "core/program.h"
#include "core/registry.h"
#include "core/rights.h"
#include "core/settings.h"
#include "history/viewer_query.h"
#include "history/viewer_state.h"
#include "jet/database.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace history {
namespace {

// "Caption               : " with the colon in column 23.
std::string Caption(std::string_view label) {
  std::string c(label);
  // Labels of 22 characters or more are not cut; their colon would move right of column 23. "Due
  // Date" has 8 characters and gets 14 blanks.
  if (c.size() < 22) c.append(22 - c.size(), ' ');
  return c + ": ";
}

std::string Money(double amount) {
  return vb::Format(vb::Variant(amount), "0.00");
}

// Adds lines, each from a function that may fail: in the history version a
// failing line is left out, in the archive version the failure goes on.
class Lines {
 public:
  Lines(core::Program& p, bool eachAlone) : p_(p), eachAlone_(eachAlone) {}

  template <class F>
  void Add(F&& make) {
    // In the archive version an exception from make() leaves ClosedOrderLines altogether, and the
    // lines gathered so far are lost with it. In both versions make() finishes before the push, so
    // a failure never leaves half a line behind.
    if (!eachAlone_) {
      out_.push_back(make());
      return;
    }
    try {
      out_.push_back(make());
    } catch (...) {
      p_.Err.SetFromCurrentException();
    }
  }
  // A line that stands alone in both versions.
  template <class F>
  void AddAlone(F&& make) {
    try {
      out_.push_back(make());
    } catch (...) {
      p_.Err.SetFromCurrentException();
    }
  }
  void Put(std::string line) { out_.push_back(std::move(line)); }
  // A step that may fail: skipped when it does in the history version.
  template <class F>
  void Step(F&& step) {
    // A skipped step is not undone: whatever it assigned before the failure stays, and variables
    // it did not reach keep their starting values. Callers therefore set usable defaults, such as
    // 0 or an empty text, before the step.
    if (!eachAlone_) return step();
    try {
      step();
    } catch (...) {
      p_.Err.SetFromCurrentException();
    }
  }
  // Moves the lines out, so it is the last call made on the object.
  std::vector<std::string> Take() { return std::move(out_); }

 private:
  core::Program& p_;
  bool eachAlone_;
  std::vector<std::string> out_;
};

// A column of the order's row, trimmed; its number, read as the number at
// the start of the text.
std::string ClosedReportText(jet::Recordset& rs, std::string_view column) {
  return vb::Trim(core::FieldText(rs.Value(column)));
}
double ClosedReportNumber(jet::Recordset& rs, std::string_view column) {
  // Blank text reads as 0, so an empty cost, rate or flag column adds nothing.
  return vb::Val(ClosedReportText(rs, column));
}

// The taxed amount and its mark.
std::pair<double, const char*> Taxed(double amount, bool taxed, double rate) {
  // The rate is a fraction, not a percentage: 100 at 0.08 gives 108 and "*". The mark follows the
  // flag alone, so a taxed amount at rate 0 is still starred. The blank mark keeps the width of
  // the line.
  if (!taxed) return {amount, " "};
  return {amount + amount * rate, "*"};
}

}  // namespace

std::string ReportTime(double minutes) {
  const core::HoursMinutes t = core::SplitMinutes(minutes);
  return std::to_string(t.hours) + " HOURS " + std::to_string(t.minutes) + " MINUTES";
}

std::vector<std::string> ClosedOrderLines(core::Program& p, jet::Database& db,
                                          const std::string& woNum, ReportSource source) {
  const bool archive = source == ReportSource::Archive;
  Lines out(p, !archive);
  // Opened outside Lines, so a failure of this query reaches the caller in both versions. The
  // helpers below hold the row by reference and read it at each call.
  jet::Recordset rs = db.OpenRecordset("Select * from WOC where WONum = ?", {woNum});
  auto data = [&](const char* label, const char* column) {
    out.Add([&] { return Caption(label) + ClosedReportText(rs, column); });
  };
  auto date = [&](const char* label, const char* column) {
    out.Add([&] { return Caption(label) + ShownDate(p, ClosedReportText(rs, column)); });
  };
  auto time = [&](const char* label, const char* column) {
    out.Add([&] { return Caption(label) + ReportTime(ClosedReportNumber(rs, column)); });
  };
  auto projectRequest = [&] {
    out.AddAlone([&] {
      const double v = ClosedReportNumber(rs, "NWOProj");
      // The versions read the flag differently: a stored -1 is YES in the archive and NO in the
      // history report. The line's place differs too, which is why the helper is called at two
      // points.
      if (archive) return Caption("Project Request") + (v != 0 ? "YES" : "NO");
      return Caption("Project Request?") + (v == 1 ? "YES" : "NO");
    });
  };

  data("Work Order #", "WONum");
  data("Requested by", "ReqBy");
  data("Phone / Extension", "ReqExt");
  out.Add([&] {
    return Caption("Closure Method") +
           (ClosedReportText(rs, "CloseType") == "0" ? "CLOSED" : "SKIPPED");
  });
  date("Generated On", "WOGenDate");
  date("Due Date", "DueOn");
  date("Schedule Date", "ScheduleDate");
  date("Closed On", "CloseDate");
  data("Closed by", "ClosedBy");
  data("Routine #", "RoutNum");
  data("Routine Type", "RoutType");
  data("Routine Item", "RoutItem");
  out.Add([&] {
    return Caption("Completion %") + vb::CStr(vb::Variant(ClosedReportNumber(rs, "PerComp"))) + "%";
  });
  if (!archive) projectRequest();
  data("Task #", "TaskNum");
  data("Task Description", "TaskDesc");
  data("Task Type", "TaskType");
  data("Project", "Project");
  data("Priority", "Priority");
  if (!archive) data("Meter Reading", "MeterPost");
  data("Failure Mode", "FailCode");
  data("Root Cause", "RCFACode");
  if (archive) projectRequest();
  time("Estimated Time", "EstTime");
  time("Time Worked", "CmpMin");
  time("Downtime", "Downtime");

  std::string resp;
  out.Step([&] { resp = ClosedReportText(rs, "Resp"); });
  // Every value but "0" takes the contracted lines, including the empty text left when the step
  // above fails. The cost section below is stricter and also tells "1" from the rest.
  if (resp == "0") {
    out.Put(Caption("Responsibility") + "IN-HOUSE");
    data("Class", "Class");
    data("Assigned to", "AssignTo");
    data("Cost Center", "IHCostC");
    data("Staff Quantity", "StaffQty");
    data("Tax %", "IHTax");
  } else {
    out.Put(Caption("Responsibility") + "CONTRACTED");
    data("Contractor", "Contractor");
    data("Rate (per hour)", "RateHR");
    data("Cost Center", "ConCostC");
    data("Tax %", "ConTax");
  }
  // Only the four frequency kinds have a line.
  std::string freqType;
  out.Step([&] { freqType = ClosedReportText(rs, "FreqType"); });
  static constexpr const char* kFrequencies[] = {"DAILY", "MONTHLY", "YEARLY", "METER READING"};
  // The stored kinds count from 1 and the array from 0, so "3" gives YEARLY. The comparison is on
  // text: a blank or "03" matches none and adds no line.
  for (int i = 0; i < 4; ++i)
    if (freqType == std::to_string(i + 1)) out.Put(Caption("Frequency") + kFrequencies[i]);
  data("Interval", "FreqAmount");
  data("Unit", "MeterUnit");
  out.Add([&] {
    return Caption("Seasonal?") + (ClosedReportText(rs, "SuspendWO") == "1" ? "YES" : "NO");
  });
  data("Seasonal Start", "SuspendStart");
  data("Seasonal End", "SuspendEnd");
  for (int n = 1; n <= 4; ++n) {
    const std::string column = "rCat" + std::to_string(n);
    const std::string label = "Routine Cat " + std::to_string(n) + " Value";
    out.Add([&] { return Caption(label) + ClosedReportText(rs, column); });
  }
  out.Add([&] {
    return Caption("Assignment Override") + (ClosedReportNumber(rs, "RtOR") != 0 ? "YES" : "NO");
  });
  out.Put(" ");
  // Users without this level or right get the report up to here; the wage, rate and parts columns
  // are not read for them.
  if (!(p.UserInfo.AccessLevel == "2" || core::HasRight(p, 16))) return out.Take();

  // The cost section.
  double hours = 0, labour = 0, rate = 0;
  out.Step([&] { hours = ClosedReportNumber(rs, "CmpMin") / 60; });
  bool markable = true;
  out.Step([&] {
    if (resp == "0") {
      // With nobody assigned, the class wage is multiplied by the staff quantity: 90 minutes, 2
      // staff and a wage of 20 give 1.5 * 2 * 20 = 60. With a name assigned, the individual wage
      // counts once and the staff quantity is ignored.
      labour =
          vb::Trim(ClosedReportText(rs, "AssignTo")).empty()
              ? hours * ClosedReportNumber(rs, "StaffQty") * ClosedReportNumber(rs, "ClassWage")
              : hours * ClosedReportNumber(rs, "IndWage");
      // Stored as a percentage, so 8 becomes 0.08. This one rate also taxes material and
      // miscellaneous costs, not just labour.
      rate = ClosedReportNumber(rs, "IHTax") / 100;
    } else if (resp == "1") {
      labour = hours * ClosedReportNumber(rs, "RateHR");
      rate = ClosedReportNumber(rs, "ConTax") / 100;
    } else {
      // Neither in-house nor contracted: labour and rate stay 0, and the labour line carries no
      // mark.
      markable = false;
    }
  });
  double taxOpt = 0, taxMisc = 0, material = 0, misc = 0;
  // 1 taxes material, 2 labour, 3 both; miscellaneous costs have their own flag, TaxMisc. A failed
  // read in the history version leaves 0, which means untaxed.
  out.Step([&] { taxOpt = ClosedReportNumber(rs, "TaxOpt"); });
  out.Step([&] { taxMisc = ClosedReportNumber(rs, "TaxMisc"); });
  std::vector<std::string> partLines;
  out.Step([&] {
    jet::Recordset parts = db.OpenRecordset(
        "Select Part, PartQty, PartCost, Inventoried from cParts where WONum = ?", {woNum});
    for (; !parts.Eof(); parts.MoveNext()) {
      const std::string part = ClosedReportText(parts, "Part"),
                        qty = ClosedReportText(parts, "PartQty"),
                        cost = ClosedReportText(parts, "PartCost");
      // Added before the kind is checked, so a part without a kind is still listed though it is
      // not costed. Kind 2 goes to miscellaneous and every other kind to material; 3 at 2.50 adds
      // 7.50.
      partLines.push_back(" " + part + " - Q." + qty + " @ " + cost);
      // A row without a kind counts in neither sum.
      const std::string kind = ClosedReportText(parts, "Inventoried");
      if (kind.empty()) continue;
      (vb::Val(kind) == 2 ? misc : material) += vb::Val(qty) * vb::Val(cost);
    }
  });
  if (!markable) rate = 0;
  const auto [labourTaxed, labourMark] = Taxed(labour, taxOpt == 2 || taxOpt == 3, rate);
  const auto [materialTaxed, materialMark] = Taxed(material, taxOpt == 1 || taxOpt == 3, rate);
  const auto [miscTaxed, miscMark] = Taxed(misc, taxMisc == 1, rate);
  const std::string rule(80, '-');
  out.Put(rule);
  // The sum uses unrounded amounts and is rounded once, so it can differ by a cent from the
  // printed breakdown: three amounts of 0.333 print as 0.33 each but total 1.00.
  out.Put("Total Work Order Cost : " + Money(labourTaxed + materialTaxed + miscTaxed));
  out.Put(rule);
  out.Put("Cost Breakdown:");
  // The blanks in these three lines are counted so that, with the one-character mark, each colon
  // stands in column 23 like those of the captions. Changing a label means changing its blanks.
  out.Put(std::string("      Labor") + (markable ? labourMark : "") + "          : " +
          Money(labourTaxed));
  out.Put(std::string("      Material") + materialMark + "       : " + Money(materialTaxed));
  out.Put(std::string("      Misc. Costs") + miscMark + "    : " + Money(miscTaxed));
  out.Put("");
  out.Put("      * = Indicates taxed items.");
  out.Put(rule);
  // The parts are read in both versions for the sums, but listed only for the archive.
  if (archive && !partLines.empty()) {
    out.Put("");
    out.Put("Tool & Parts Breakdown:");
    out.Put(rule);
    for (std::string& line : partLines) out.Put(std::move(line));
  }
  return out.Take();
}

void ShowClosedOrderReport(core::Program& p, const std::string& listEntry) {
  // InStr counts from 1 and gives 0 when there is no colon, in which case the whole entry is the
  // number. For "1042-2 : PUMP" the colon is at 8, so the first 7 characters are kept and trimmed
  // to "1042-2".
  const long colon = vb::InStr(listEntry, ":");
  const std::string number =
      vb::UCase(vb::Trim(colon > 0 ? vb::Left(listEntry, colon - 1) : listEntry));
  if (number.empty()) return;
  frmRepDisplay& viewer = p.Form<frmRepDisplay>();
  core::Guard(p, [&] { viewer.List1.Clear(); });
  core::Guard(p, [&] {
    const std::string title = vb::UCase(vb::Trim(p.Get<ViewerHooks>().selectedReportTitle()));
    if (!title.empty()) viewer.List1.AddItem(title);
  });
  core::Guard(p, [&] {
    viewer.List1.AddItem(vb::Format(vb::Variant(vb::Now()), p.Flags.DateFmt + " HH:MM:SS AM/PM"));
  });
  core::Guard(p, [&] {
    jet::Database db = p.OpenData(core::kQWoc);
    viewer.List1.AddItem(" ");
    // The lines arrive only once the whole report is built, so if the order's query fails none of
    // them is added.
    for (std::string& line : ClosedOrderLines(p, db, number, ReportSource::History))
      viewer.List1.AddItem(std::move(line));
  });
  core::Guard(p, [&] {
    // The registry flag wins over automatic sizing; with neither, or without a loaded main window,
    // the viewer keeps its own size.
    if (core::RegFlagIsSet(p, "PV_RPMax")) {
      viewer.SetWindowState(ui::vbMaximized);
    } else if (const frmMain* m = p.IfLoaded<frmMain>();
               m && p.Get<core::Settings>().AutoSizeForms) {
      viewer.SetWidth(m->Width() - 600);
      viewer.SetHeight(m->Height() - 600);
    }
  });
  // Modal, so the list and the size must be settled before this call.
  core::Guard(p, [&] { viewer.Show(ui::vbModal); });
}

}  // namespace history
