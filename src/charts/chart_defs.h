// The chart definitions behind the catalogue's codes: each is one record of
// its code, the description the catalogue shows, the prompts it asks in
// order, its title and axis caption, the file it reads, its drawing routine
// and its query. Running a definition asks its prompts (a cancel ends the
// run and leaves the chart shown before), leaves its query, title, caption
// and file in ChartState and draws.
#pragma once

#include <string>
#include <vector>

#include "charts/chart_state.h"
#include "jet/where.h"
#include "vb/datetime.h"

namespace core {
class Program;
}
class frmCharts;

namespace charts {

enum class Prompt { Item, DateRange, TaskType, User };
enum class Routine { Bar, Pie, Compliance };

// How a title ends after its fixed text.
enum class TitleEnd {
  Plain,
  Range,      // " (from-to)"
  Answer,     // the chosen value and ")" (the text ends in " (")
  Item,       // " (type-item)"
  ItemRange,  // " (type-item; from-to)"
  Variance,   // the on-time variance and " Days)"
};

// What a definition's query is built from: the window's condition, the
// checked Max Limit and the prompts' answers.
struct ChartContext {
  const jet::Where& filter;  // the project-request condition of the window
  long top = 0;              // the checked Max Limit; 0 for a definition without one
  bool monthFirst = true;    // the workstation's short date begins with the month
  bool dashDates = false;    // the host's date format holds "-"
  std::string selType{}, selValue{};
  vb::Date from{}, to{};  // the chosen range, whole days
  std::string account{};  // code 49's account
  int onTimeVar = 0;
  std::string qtasksPath{};  // QTASKS.MDB of the data folder, for the activity log
};

struct ChartDef {
  int code;
  const char* description;
  std::vector<Prompt> prompts;
  const char* title;
  TitleEnd titleEnd;
  const char* caption;  // nullptr: the month caption
  int db;               // ChartDatabase
  Routine routine;
  bool limited;  // the query keeps the Max Limit's number of rows (TOP N)
  ChartQuery (*query)(const ChartContext&);
};

// The definition of a code; nullptr for codes without one (0, 1, 4, 54 and
// any other).
const ChartDef* FindChartDef(int code);
// The description the catalogue shows for a code ("" for none).
std::string ChartDescription(int code);

// The Max Limit of txtCNT as the chart's row limit: a whole number from 1
// to 32,767, else 0.
long CheckedMaxLimit(const std::string& text);

// Runs a definition from the window: the Max Limit check, the prompts, the
// shared query state and the drawing.
void RunChartDefinition(core::Program& p, frmCharts& f, const ChartDef& def);

}  // namespace charts
