/*
 * Holds the report tree as fixed tables and hands out copies of them, so a caller may change its
 * list without touching the catalogue. ClientReportSet reduces the installation's setting to "4",
 * "2" or "0"; that text then goes to CatalogueGroups and CatalogueEntries, which add the matching
 * last group to the common part. Groups and entries are tied only by the key text, such as "N3",
 * and both keep table order. EntryText makes the line the user reads, while CatalogueCodes gathers
 * the codes of both client sets regardless of the installation. The tables are constant, and the
 * one piece of kept state is the code list, built on first use.
 */
#include "reports/catalogue.h"

#include <algorithm>

#include "core/program.h"
#include "host/profile.h"
#include "vb/strings.h"

namespace reports {

namespace {

// The number in each caption is typed text, not counted from kEntries, so adding or removing an
// entry means changing its group's caption too. N3, for example, says 21 and has 21 rows below.
// N13 is left out here because its count depends on the client set; CatalogueGroups appends it.
const CatalogueGroup kGroups[] = {
    {"N1", "History Reports (3)"},
    {"N2", "Maintenance Schedules (12)"},
    {"N3", "Time Worked / Downtime Reports (21)"},
    {"N4", "Failure Mode / Root Cause Reports (8)"},
    {"N5", "Labor Reports (2)"},
    {"N6", "Activity Reports (9)"},
    {"N7", "Cost Reports (6)"},
    {"N8", "Task Reports (12)"},
    {"N9", "Routine Reports (5)"},
    {"N10", "Summary Reports (10)"},
    {"N11", "Completion Reports (2)"},
    {"N12", "Other Reports (2)"},
};

// Each row gives group key, report code, shown number, title and image. Code and shown number are
// separate numberings that overlap: code 35 is shown as 10, while code 10 is shown as 33, so using
// one for the other reaches a different report. The code must match the one the report body is
// registered under, as 80 to 83 are for the open/close matrices. Rows stand in display order,
// which is not code order: in N3, code 92 comes before 90. Keep the rows of a group together and
// the codes unique.
const CatalogueEntry kEntries[] = {
    {"N1", 1, 1, "Work Order Viewer - View all closed & skipped work orders.", 2},
    {"N1", 2, 2, "Work Order Viewer - View all closed & skipped work orders - for a selected item.",
     2},
    {"N1", 3, 3,
     "Work Order Viewer - View all closed & skipped work orders - for a selected item and date "
     "range.",
     2},
    {"N2", 34, 9, "Maintenance Schedule for the upcoming 7 days.", 2},
    {"N2", 35, 10, "Maintenance Schedule for the upcoming 14 days.", 2},
    {"N2", 36, 11, "Maintenance Schedule for the upcoming 30 days.", 2},
    {"N2", 72, 12, "Maintenance Schedule for the upcoming 7 days for scheduled tasks.", 2},
    {"N2", 73, 13, "Maintenance Schedule for the upcoming 14 days for scheduled tasks.", 2},
    {"N2", 74, 14, "Maintenance Schedule for the upcoming 30 days for scheduled tasks.", 2},
    {"N2", 75, 15,
     "Maintenance Schedule for the upcoming 7 days for scheduled tasks - for a selected task type.",
     2},
    {"N2", 76, 16,
     "Maintenance Schedule for the upcoming 14 days for scheduled tasks - for a selected task "
     "type.",
     2},
    {"N2", 77, 17,
     "Maintenance Schedule for the upcoming 30 days for scheduled tasks - for a selected task "
     "type.",
     2},
    {"N2", 52, 18, "Maintenance Schedule - by project, for a selected date range.", 2},
    {"N2", 56, 19,
     "Maintenance Schedule - by assignment (in-house or contractor), for a selected date range.",
     2},
    {"N2", 57, 20, "Maintenance Schedule - by custom category, for a selected date range.", 2},
    {"N3", 25, 39, "Total Downtime by item - sorted by item.", 2},
    {"N3", 26, 40, "Total Downtime by item - sorted by downtime.", 2},
    {"N3", 27, 41, "Total Downtime by item - for a selected date range, sorted by item.", 2},
    {"N3", 28, 42, "Total Downtime by item - for a selected date range, sorted by downtime.", 2},
    {"N3", 29, 43, "Total Downtime - for a selected item.", 2},
    {"N3", 30, 44, "Total Downtime - for a selected item, for a selected date range.", 2},
    {"N3", 31, 45, "Total Downtime by Month - for a selected item.", 2},
    {"N3", 32, 46, "Total Downtime by Month - for a selected date range.", 2},
    {"N3", 33, 47, "Total Downtime by Month - for a selected item, for a selected date range.", 2},
    {"N3", 66, 48,
     "Line/Floor Detail Downtime Report (for Closed Work Orders) - for a selected date range.", 2},
    {"N3", 67, 49, "Line/Floor Detail Downtime Report (for Open Work Orders).", 2},
    {"N3", 68, 68,
     "Line/Floor Detail Time Worked Report (for Closed Work Orders) - for a selected date range.",
     2},
    {"N3", 69, 69, "Line/Floor Detail Time Worked Report (for Open Work Orders).", 2},
    {"N3", 89, 89, "CUR Total Downtime by Month - for a selected date range.", 3},
    {"N3", 92, 92, "CUR Total Downtime by Month - for a selected item, for a selected date range.",
     3},
    {"N3", 90, 90, "CUR Total Downtime by Item - for a selected date range, sorted by item.", 3},
    {"N3", 91, 91, "CUR Total Downtime by Item - for a selected date range, sorted by downtime.",
     3},
    {"N3", 93, 93, "CUR Total Time Worked by Month - for a selected date range.", 3},
    {"N3", 94, 94,
     "CUR Total Time Worked by Month - for a selected item, for a selected date range.", 3},
    {"N3", 95, 95, "CUR Total Time Worked by Item - for a selected date range, sorted by item.", 3},
    {"N3", 96, 96, "CUR Total Time Worked by Item - for a selected date range, sorted by downtime.",
     3},
    {"N4", 58, 50, "Failure Mode Summary - all.", 2},
    {"N4", 59, 51, "Failure Mode Summary for a selected item.", 2},
    {"N4", 60, 52, "Failure Mode Summary for a selected date range.", 2},
    {"N4", 61, 53, "Failure Mode Summary for a selected item and a selected date range.", 2},
    {"N4", 62, 54, "Root Cause Summary - all.", 2},
    {"N4", 63, 55, "Root Cause Summary for a selected item.", 2},
    {"N4", 64, 56, "Root Cause Summary for a selected date range.", 2},
    {"N4", 65, 57, "Root Cause Summary for a selected item and a selected date range.", 2},
    {"N5", 45, 70, "Labor Summary by Individual Assignment.", 2},
    {"N5", 46, 71, "Labor Summary by Individual Assignment - for a selected date range.", 2},
    {"N6", 80, 80, "Work Order Open/Close Matrix by Month - for a selected date range.", 2},
    {"N6", 81, 81, "Work Order Open/Close Matrix by Task Type - for a selected date range.", 2},
    {"N6", 82, 82, "Work Order Open/Close Matrix by Priority - for a selected date range.", 2},
    {"N6", 83, 83, "Work Order Open/Close Matrix by Task Frequency - for a selected date range.",
     2},
    {"N6", 88, 88, "Cumulative Work Order Open/Close Matrix by Month - for a selected date range.",
     2},
    {"N6", 84, 84, "Activity History by user for today & yesterday.", 3},
    {"N6", 85, 85, "Activity History by user - for a selected date range.", 3},
    {"N6", 48, 76, "Assignee Work Load & History - for a selected date range and a selected user.",
     2},
    {"N6", 101, 101, "User Activity - for a selected date range and a selected user.", 2},
    {"N7", 41, 58, "Cost by Equipment Summary - all.", 2},
    {"N7", 42, 59, "Cost by Equipment Summary - for a selected item.", 2},
    {"N7", 43, 60, "Cost by Equipment Summary - for a selected date range.", 2},
    {"N7", 44, 61, "Cost by Equipment Summary - for a selected item and a selected date range.", 2},
    {"N7", 49, 62, "Cost by Project - for a selected project for a selected date range.", 2},
    {"N7", 55, 63, "Cost Summary - for a selected cost center and a selected date range.", 2},
    {"N8", 5, 29, "Tasks summary by item - all.", 2},
    {"N8", 6, 30, "Tasks summary by item - for a selected item.", 2},
    {"N8", 7, 73, "Overdue summary by Task - all.", 2},
    {"N8", 8, 74, "Overdue summary by Task - for a selected item.", 2},
    {"N8", 71, 31, "Task Type Breakdown (for all Work Orders) - for a selected date range.", 2},
    {"N8", 9, 32, "Task closure history - for a selected item.", 2},
    {"N8", 10, 33, "Task closure history - for a selected item and a selected date range.", 2},
    {"N8", 11, 34, "Tasks summary by task type.", 2},
    {"N8", 12, 35, "Tasks summary by contractor.", 2},
    {"N8", 13, 36, "Tasks summary by frequency type.", 2},
    {"N8", 40, 37, "Tasks summary by frequency type - for a selected item.", 2},
    {"N8", 37, 38, "Tasks containing inventoried parts that no longer exist in inventory.", 2},
    {"N9", 78, 78, "On-Time % for all routines.", 2},
    {"N9", 79, 79, "On-Time % by routines - for a selected task type.", 2},
    {"N9", 86, 86, "Last Performed Dates by Routine - sorted by routine.", 2},
    {"N9", 87, 87, "Last Performed Dates by Routine - sorted by task description.", 2},
    {"N9", 39, 75, "View all meter-based routines.", 2},
    {"N10", 19, 23, "Work history summary - for a selected item.", 2},
    {"N10", 20, 24, "Work history summary - for a selected item and date range.", 2},
    {"N10", 21, 25, "Work history shortened summary - for a selected item.", 2},
    {"N10", 22, 26, "Work history shortened summary - for a selected item and date range.", 2},
    {"N10", 23, 27, "Work history shortened (2) summary - for a selected item.", 2},
    {"N10", 24, 28, "Work history shortened (2) summary - for a selected item and date range.", 2},
    {"N10", 14, 64, "Closed work order summary by user.", 2},
    {"N10", 15, 65, "Closed work order summary by user - for a selected date range.", 2},
    {"N10", 16, 66, "Skipped work order summary by user.", 2},
    {"N10", 17, 67, "Skipped work order summary by user - for a selected date range.", 2},
    {"N11", 18, 21, "Work order completion report.", 2},
    {"N11", 50, 22, "Work order completion report - for a selected date range.", 2},
    {"N12", 38, 72,
     "Open Work Orders containing inventoried parts that no longer exist in inventory.", 2},
    {"N12", 70, 77, "Priority Breakdown (for all Work Orders) - for a selected date range.", 3},
};

// Rows added under N13 when the client set is "4". CatalogueGroups writes the count 4 into the
// caption by hand, so a fifth row here needs a change there as well.
const CatalogueEntry kClientSet4[] = {
    {"N13", 700, 700, "Activity Log Summary (Open & Closed Work Orders) for a selected date range.",
     4},
    {"N13", 701, 701, "Accountability Report", 4},
    {"N13", 702, 702, "Accountability Report 2", 4},
    {"N13", 703, 703, "Accountability Report 3", 4},
};

// Rows added under N13 when the client set is "2". They continue the CUR reports of N3, codes 89
// to 96, with codes 97 and 98, but show up in the client-specific group.
const CatalogueEntry kClientSet2[] = {
    {"N13", 97, 97,
     "CUR Total Time Worked by Month with Task Type breakdown - for a selected date range.", 3},
    {"N13", 98, 98, "CUR Downtime by Month with Task Type breakdown - for a selected date range.",
     3},
};

}  // namespace

std::string ClientReportSet(core::Program& p) {
  const std::string set = vb::Trim(p.Profile().clientReportSet);
  // The setting is compared as text after trimming, not as a number: " 4 " gives "4", but "04"
  // gives "0". An unknown value therefore falls back to the common catalogue instead of failing. A
  // new client set has to be let through here before the functions below can receive it.
  return set == "4" || set == "2" ? set : "0";
}

std::vector<CatalogueGroup> CatalogueGroups(std::string_view clientSet) {
  std::vector<CatalogueGroup> groups(std::begin(kGroups), std::end(kGroups));
  // The set's name and its number of reports happen to be the same digit, yet this is the count
  // for the caption. A set named "5" with three reports would need "3" here. Any other text, the
  // empty one included, counts as "0".
  const char* count = clientSet == "4" ? "4" : clientSet == "2" ? "2" : "0";
  // N13 is added for the "0" set too, so the tree then has a last group captioned "Client-Specific
  // Reports (0)" with no entries under it.
  groups.push_back({"N13", std::string("Client-Specific Reports (") + count + ")"});
  return groups;
}

// The client rows go after the common ones, which keeps N13 last, in step with CatalogueGroups.
// Both functions must be given the same set, or the caption's count and the rows disagree. The
// copied entries still point at the string literals of the tables, so they stay valid for the
// whole run.
std::vector<CatalogueEntry> CatalogueEntries(std::string_view clientSet) {
  std::vector<CatalogueEntry> entries(std::begin(kEntries), std::end(kEntries));
  if (clientSet == "4")
    entries.insert(entries.end(), std::begin(kClientSet4), std::end(kClientSet4));
  if (clientSet == "2")
    entries.insert(entries.end(), std::begin(kClientSet2), std::end(kClientSet2));
  return entries;
}

std::string EntryText(const CatalogueEntry& entry) {
  std::string number = std::to_string(entry.shown);
  // The size is unsigned, so the test must come first: for a three-digit number, 2 minus 3 would
  // wrap to a huge count. Shown number 9 becomes "09" and the text "[09] Maintenance Schedule
  // ...", while 101 stays as it is.
  if (number.size() < 2) number.insert(0, 2 - number.size(), '0');
  return "[" + number + "] " + entry.title;
}

const std::vector<long>& CatalogueCodes() {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // returned reference. No Program is needed, because the list does not depend on the
  // installation's setting.
  static const std::vector<long> codes = [] {
    std::vector<long> all;
    // Both client sets are walked so that codes 700 to 703 as well as 97 and 98 are in the list. A
    // further set must be named here too, or its codes will be missing.
    for (const auto* set : {"4", "2"}) {
      for (const CatalogueEntry& e : CatalogueEntries(set)) all.push_back(e.code);
    }
    // Each pass brings in the common entries again, so their codes stand in the list twice.
    // std::unique drops only neighbouring equals, which is why the sort has to come before it: 96
    // and 94 entries, 190 in all, shrink to 98 codes.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return codes;
}

}  // namespace reports
