// The Routine Manager's list: the grid Flx1 of frmRoutineMgr with one row
// per routine whose task exists, in one of thirteen sort orders, with its
// open-order count, its item text and its highlighted switches, coloured
// red while suspended; the item filter, the category captions and the
// marks of the rows (their cells struck through).
#pragma once

#include <array>
#include <string>

namespace core {
class Program;
}

namespace routines {

// The list's state beside the sort order (core::RoutineValues::RoutMgrSort).
struct RoutineListState {
  // The item filter: while `filtered`, only the routines of this type and
  // item are listed (both compared as bound values).
  bool filtered = false;
  std::string filterType, filterItem;
  // The captions of the four category columns, read when the manager loads.
  std::array<std::string, 4> captions = {"(Disabled Field 1)", "(Disabled Field 2)",
                                         "(Disabled Field 3)", "(Disabled Field 4)"};
};

// The grid's columns.
enum RoutineCol : long {
  kColRoutine = 0,
  kColOWC = 1,
  kColStart = 2,
  kColType = 3,
  kColItem = 4,
  kColTask = 5,
  kColTaskDesc = 6,
  kColTimesGen = 7,
  kColAutoGen = 8,
  kColSuspend = 9,
  kColOverride = 10,
  kColPhantom = 11,
  kColMeter = 12,
  kColUpdatedOn = 13,
  kColUpdatedBy = 14,
  kColCat1 = 15,
  kRoutineCols = 19
};

// The item text of a multi-item routine that has associations.
inline constexpr const char* kMultiItemText = "MULTIPLE ITEM TASK";

// The order clause of a sort order (1 to 13; anything else sorts as 1).
// The dates of sorts 3 (last update) and 11 (start) are read from their
// stored "MM/DD/YYYY" text whatever the workstation's order; a blank or
// unreadable date comes first; equal keys go by routine number.
std::string RoutineListOrder(int sort);

// The captions of the four categories from tRoutineHdr (rHdrType 1 to 4,
// rHeader trimmed); a category without a row keeps "(Disabled Field n)".
// Nothing is reported: a failure keeps the defaults.
void LoadRoutineCaptions(core::Program& p);

// Fills the Routine Manager's grid (loading the window when it is not) in
// the order of RoutMgrSort under the item filter, writes the number of
// routines into label2, and drops every mark. The open-order counts, the
// multi-item flags and the item descriptions are read once per fill. A
// failure is retried and reported as PV192; the grid's panel shows again
// either way.
void LoadRoutineList(core::Program& p);

}  // namespace routines
