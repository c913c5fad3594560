// The benchmark process's resident memory, for the cases whose target is
// what a run keeps or its peak.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// The process's resident memory now ("VmRSS"), or its peak since ResetPeak
// ("VmHWM"), in MB.
inline double StatusMb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return 0;
}

inline void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace bench
