// Placing one occurrence of a routine: the scheduler options, the test of
// non-working dates, the seasonal suspension and the move to a working day,
// the issue of the placed occurrence (the routine's new start, its order
// and its cascaded children) and the write of a routine's start date.
//
// They work through a GenContext inside one of its units: PlaceOccurrence
// and the procedures it calls either complete or, after reporting their
// failure (PV050, PV052 to PV055, PV230), throw OccurrenceFailed, and the
// caller drops the unit so that the occurrence leaves nothing.
#pragma once

#include <string>

#include "generation/gen_context.h"
#include "vb/variant.h"

namespace core {
class Program;
}

namespace generation {

// Reads WOCreate of WOpt and the working weekdays of MaintDay from QMPARM
// into SchedOptions. Throws when QMPARM or either row cannot be read.
void LoadSchedOptions(core::Program& p);

// True when the date's month and day are not listed in NoDay. PV050 after
// the attempts, then false.
bool IsWorkingDate(core::Program& p, GenContext& ctx, vb::Date d);

// One occurrence due on `due`: dropped while its task's season suspends
// it, else issued on the due date or, when that is no working day, on the
// nearest working day before or after it (WOpt); after a forward move the
// routine restarts from the day it moved to. PV052; a search that finds no
// working day within 366 days fails.
void PlaceOccurrence(core::Program& p, GenContext& ctx, const std::string& taskNum,
                     const std::string& routNum, vb::Date due, const std::string& suspendWO,
                     const std::string& suspendStart, const std::string& suspendEnd);

// Issues a placed occurrence: dropped when it lies before today without
// past posting or in its task's season; otherwise the routine restarts
// from the computed date and the order and the cascaded children are made.
// PV053.
void IssueOccurrence(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& taskNum,
                     const std::string& routNum, vb::Date computed);

// Writes the routine's RoutStart as "MM/DD/YYYY"; the rows it changed (0
// when the routine is gone). PV054.
long SetRoutStart(core::Program& p, GenContext& ctx, const std::string& routNum, vb::Date d);

}  // namespace generation
