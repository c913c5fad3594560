// A meter reading stored on every routine of its meter, and the work
// orders of the routines it makes due.
//
// The recording decides first, writes second and places last: every
// routine's due decision is made from one read of the meter's routines and
// their tasks; the meter's columns of all those routines are then written
// in one transaction (under the retry convention, PV204), so a stop or a
// failure up to that commit leaves the meter as it was and a retry reads
// the same state again; only then are the due occurrences placed, in task
// order, each in a unit of its own that reports its own failure while the
// others go on. A committed recording is never repeated.
#pragma once

#include <string>

namespace core {
class Program;
}

namespace generation {

// The usage decision of one routine for the reading `reading`.
struct MeterDecision {
  long rollovers = 0;  // roll-overs since the routine's last order, this reading's included
  long usage = 0;
  bool due = false;
};
// c current reading, l the routine's last order reading, point its stored
// roll-over count, m the maximum, s the starting point, amount the usage
// between orders.
MeterDecision DecideMeterRoutine(double reading, double c, double l, double point, double m,
                                 double s, double amount);

// Records `entry` (the reading as typed, trimmed) for the meter type
// `meterType`: opens the generation connections, stores and places, closes
// them. "Missing Reading" when no routine carries the meter, "Missing
// Information" when a routine's task is gone (nothing written in either
// case); "Meter recording saved successfully." unless QuietMode. True when
// the reading was stored.
bool RecordMeterReading(core::Program& p, const std::string& meterType, const std::string& entry);

}  // namespace generation
