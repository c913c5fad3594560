/*
 * Grades a routine by walking a table of rising thresholds.
 */
#include "routines/maturity.h"

#include <limits>

namespace routines {

int MaturityLevel(double timesGenerated, double onTimePercent) {
  struct Rule {
    int level;
    double times;
    double onTime;
  };
  static constexpr Rule kRules[] = {
      {2, 5, std::numeric_limits<double>::lowest()}, {3, 10, 60}, {4, 15, 95}, {5, 20, 98}};
  int level = 1;
  for (const Rule& r : kRules) {
    // 12 times at 50% meets only the first rule and gives 2.
    if (timesGenerated >= r.times && onTimePercent >= r.onTime) level = r.level;
  }
  return level;
}

}  // namespace routines
