// The maturity level of a routine, 1 to 5, from how often it has generated
// work orders and how many of its closed orders were on time.
#pragma once

namespace routines {

// The last of these rules that holds: level 1 below 5 times generated;
// 2 at 5 or more; 3 at 10 or more with at least 60% on time; 4 at 15 or
// more with at least 95%; 5 at 20 or more with at least 98%.
int MaturityLevel(double timesGenerated, double onTimePercent);

}  // namespace routines
