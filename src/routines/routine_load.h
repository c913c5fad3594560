// Filling the routine window from one stored routine: its row, its task's
// status, type and frequency, its associations and the day a work order of
// it was last closed.
#pragma once

#include <optional>
#include <string>

#include "vb/datetime.h"

namespace core {
class Program;
}

namespace routines {

// Fills the routine window (frmAddRoutine) with the routine. The lists are
// filled first, and the controls are set in an order that relies on the
// window's choices (a task chosen arranges its sections before the start
// date is set). False after "Missing Routine" when there is no such
// routine, or after PV194 when it cannot be read; the caller then shows
// nothing. Later steps that fail are skipped.
bool LoadRoutine(core::Program& p, const std::string& routNum);

// The frequency of a task as the window shows it ("EVERY 7 DAYS", "SECOND
// TUESDAY OF EACH MONTH"); nullopt for a frequency type it has no words for.
std::optional<std::string> FrequencyPhrase(const std::string& freqType,
                                           const std::string& freqAmount,
                                           const std::string& meterUnit);

// The day a work order of the routine and task was last closed (skipped
// orders do not count), reading the stored CloseDate texts month first on
// any workstation; a text that is no date is passed over. nullopt when
// there is none. Throws when the history cannot be read.
std::optional<vb::Date> LastClosure(core::Program& p, const std::string& routNum,
                                    const std::string& taskNum);

}  // namespace routines
