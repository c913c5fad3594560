// The catalogue's lines are built from one table of groups and charts, so
// that the middle dot stands at the same character in every line.
#include "charts/catalogue.h"

#include <cmath>

#include "vb/strings.h"

namespace charts {
namespace {

// Turns a static table of groups and charts into the fixed-width lines the catalogue shows, and
// reads a chosen line back into its chart code. The code travels inside the line's text:
// CatalogueLines writes it behind a middle dot, CodeText cuts it out and ChartCode makes it a
// number. Writer and reader must therefore agree on the dot. ProjReqCondition stands apart from
// this and builds the query condition for the window's options.
struct Entry {
  const char* name;
  int code;
};

struct Group {
  const char* heading;
  std::vector<Entry> charts;
};

// Built on the first call and kept, so the reference stays valid. Table order is display order;
// the codes follow no sequence, and each must match the code its chart is looked up by.
const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"WORK ORDER CLOSURES",
       {{"Closed work orders by month.", 2},
        {"Closed work orders by month->date range.", 22},
        {"Closed work orders by month->user.", 13},
        {"Closed work orders by completion %.", 29},
        {"Closed work orders by priority.*", 28},
        {"Closed work orders by project.*", 30},
        {"Closed work orders by requestor.", 31},
        {"Closed work orders by task type.*", 23},
        {"Closed work orders by task.", 32},
        {"Closed work orders by routine.", 50},
        {"Closed work orders by user.", 5}}},
      {"DOWNTIME ANALYSIS",
       {{"Downtime by item.", 12},
        {"Downtime by item->date range.", 14},
        {"Downtime by month.", 11},
        {"Downtime by closing user->date range.", 15},
        {"CUR downtime hours by item->date range.", 45},
        {"CUR downtime hours by month->date range.", 46},
        {"CUR downtime hours by user->date range.*", 21}}},
      {"WORK ACTIVITY ANALYSIS",
       {{"CUR time worked by item.", 47},
        {"CUR time worked by item->date range.", 44},
        {"CUR time worked by item->task type.", 48},
        {"CUR time worked by item->user.", 49},
        {"CUR time worked by user->date range.*", 20},
        {"Work activity by month. (All)", 51},
        {"Work activity by month. (In-House)", 9},
        {"Work activity by month. (Contracted)", 10},
        {"Work activity by project.*", 53},
        {"Work activity by task type.", 52},
        {"Work activity by priority.", 36}}},
      {"SCHEDULE COMPLIANCE",
       {{"Schedule compliance by month.", 40},
        {"Schedule compliance by week.", 39},
        {"Schedule compliance by day.", 42},
        {"Schedule compliance by month->task type.", 41},
        {"Schedule compliance by week->task type.", 38},
        {"Schedule compliance by day->task type.", 43}}},
      {"PEFORMANCE",
       {{"Workload performance analysis", 54},
        {"Average completion percentage by month.", 7},
        {"Time estimate overruns by month.", 8}}},
      {"ROOT CAUSE ANALYSIS",
       {{"Failure mode summary.*", 16},
        {"Failure mode summary->date range.*", 17},
        {"Failure mode summary->item.*", 26},
        {"Failure mode summary->item->date range.*", 27},
        {"Root cause summary.*", 18},
        {"Root cause summary->date range.*", 19},
        {"Root cause summary->item.*", 24},
        {"Root cause summary->item->date range.*", 25}}},
      {"OPEN WORK ORDERS",
       {{"Open work orders by priority.*", 33},
        {"Open work orders by project.*", 35},
        {"Open work orders by task.", 34},
        {"Open work orders by task type.*", 37}}},
      {"SKIPPED WORK ORDERS",
       {{"Skipped work orders by month.", 3}, {"Skipped work orders by user.", 6}}},
  };
  return groups;
}

// `text` followed by `fill` up to `width` characters.
std::string PadTo(std::string text, long width, char fill) {
  const long length = vb::Len(text);
  // The test guards the subtraction, so text already at or beyond the width comes back uncut.
  if (length < width) text.append(static_cast<size_t>(width - length), fill);
  return text;
}

}  // namespace

const std::vector<std::string>& CatalogueLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    const std::vector<Group>& groups = Groups();
    for (size_t g = 0; g < groups.size(); ++g) {
      // Dashes run to character 66 and blanks to 76, which puts the dot at the 77th. "DOWNTIME
      // ANALYSIS " has 18 characters and so gets 48 dashes and 10 blanks.
      out.push_back(PadTo(PadTo(std::string(groups[g].heading) + " ", 66, '-'), 76, ' ') +
                    kCodeDot + "0");
      for (const Entry& e : groups[g].charts)
        out.push_back(PadTo(std::string("  ") + e.name, 76, ' ') + kCodeDot +
                      std::to_string(e.code));
      // A blank line separates groups but none follows the last: 8 headings, 52 charts and 7
      // separators make 67 lines.
      if (g + 1 < groups.size()) out.push_back(std::string(76, ' ') + kCodeDot + "0");
    }
    return out;
  }();
  return lines;
}

std::string CodeText(const std::string& line) {
  const size_t dot = line.find(kCodeDot);
  if (dot == std::string::npos) return {};
  // Skips the dot by its length in bytes, as it takes more than one in UTF-8; a fixed step of 1
  // would leave part of it in the code.
  return vb::Trim(line.substr(dot + std::string(kCodeDot).size()));
}

long ChartCode(const std::string& codeText) {
  const double v = vb::Val(codeText);
  // Checked before rounding, because lrint has no defined result for a value that does not fit a
  // long.
  if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return 0;
  return std::lrint(v);  // halves to even, as the whole-number conversion rounds
}

// Builds up to two conditions, first the kind of order and then its origin. When project requests
// are off or combined and the origin is All, nothing is added and the condition stays empty.
jet::Where ProjReqCondition(bool projReqOn, bool combined, bool showWOs, ChartOrigin origin) {
  jet::Where w;
  if (projReqOn && !combined) {
    if (showWOs) {
      jet::Where workOrders;
      // Null needs its own test, since in SQL a comparison of Null with '1' is not true and would
      // drop those orders. The three alternatives are gathered in their own Where so that they
      // join the rest as one condition.
      workOrders.Or("NWOPROJ <> ?", "1").Or("NWOPROJ Is Null").Or("Trim(NWOPROJ) = ?", "");
      w.And(workOrders);
    } else {
      w.And("NWOPROJ = ?", "1");
    }
  }
  if (origin == ChartOrigin::Scheduled) w.And("ROUTNUM <> ?", "N/A");
  if (origin == ChartOrigin::Requests) w.And("ROUTNUM = ?", "N/A");
  return w;
}

}  // namespace charts
