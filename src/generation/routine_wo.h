// Work orders from routines: the order of one issued occurrence, and the
// occurrences of the routines that cascade from it.
#pragma once

#include <string>

#include "generation/gen_context.h"
#include "vb/variant.h"

namespace core {
class Program;
}

namespace generation {

// Turns an issued occurrence into an open order due on `placed`, after the
// creation rule (WOCreate "1" moves the routine's open orders to the new
// date, "2" keeps them and makes nothing), the count of occurrences
// (TimesGen), the phantom flag and the task's occurrence bypass (LastCount):
// the OpenWO row, the creation record with individual logging, copies of
// the task's attachments and parts and of the routine's multi-item lines.
// A live order's notices and reservation lines wait for the outermost unit
// to commit. One unit per attempt; PV055.
void CreateRoutineWO(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& routNum,
                     const std::string& taskNum);
// The same, the routine restarting from `restart` in the same write (the
// issue of an occurrence, and a cascaded routine, move the start first).
void CreateRoutineWO(core::Program& p, GenContext& ctx, vb::Date placed, const std::string& routNum,
                     const std::string& taskNum, vb::Date restart);

// The routines that cascade from `parentRoutNum` (one level) restart from
// the parent's computed date and get their orders due on its placed date,
// whatever became of the parent's own order. PV230.
void GenCascadeRoutines(core::Program& p, GenContext& ctx, const std::string& parentRoutNum,
                        vb::Date computed, vb::Date placed);

}  // namespace generation
