// The load-balancing windows' public face: the workload chart and its
// openers, the day balancing, the breakdown chart with its date transfer,
// and the work lists (the user's own list at start-up, the selection,
// management, naming and associations windows), with the state they share.
#pragma once

#include <string>
#include <vector>

namespace core {
class Program;
}

namespace calendar {

// What the balancing windows keep between them, p.Get<calendar::Balancing>().
struct Balancing {
  // Per row of the workload chart, from today on: the day as "mm/dd/yyyy"
  // and its number of work orders ("0" for none).
  std::vector<std::string> WorkloadDates, WorkloadCounts;
  // Per bar of the breakdown chart: the group value as read and its count.
  std::vector<std::string> ChartLabels, ChartCounts;
  // Set by a date transfer: closing the breakdown refills the main list.
  bool TransferDone = false;
};

// The work-list windows' shared texts, p.Get<calendar::WorkListState>().
struct WorkListState {
  // The list the management window preselects.
  std::string CurWorkList;
  // The list the naming dialog just created ("" when none); while the
  // associations window is open, "_" when the management window opened it.
  std::string WorkListMark;
};

// Fills the workload chart frmBalance from the open work orders due from
// today on (the forecast copy ForecastDB when set). PV201 when it cannot.
void LoadWorkloadChart(core::Program& p);

// Opens the workload chart modally: BalanceFromWO cleared, ForecastDB set to
// `forecastDb`; from the calendar its calendar and day buttons are hidden.
void ShowWorkload(core::Program& p, const std::string& forecastDb, bool fromCalendar);

// Builds the breakdown chart frmResource of the main list's open work orders
// and shows it modally.
void ShowWOBreakdown(core::Program& p);

// The user's own work list (the first by name that the user owns), "" when
// none or on any failure.
std::string GetUserWorkList(core::Program& p);

// The work-list selection window, its management and associations buttons
// shown when `editButtons`.
void ShowWorkListSelection(core::Program& p, bool editButtons);

// Sets the hooks of the balancing and work-list windows.
void InstallBalancing(core::Program& p);

}  // namespace calendar
