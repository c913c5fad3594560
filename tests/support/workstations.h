// Workstations other than the test's own: a day-first date order for the
// length of a test, and two processes saving the same new numbers at the
// same moments.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/processes.h"
#include "jet/database.h"
#include "jet/error.h"
#include "vb/datetime.h"
#include "vb/error.h"

namespace test {

// The workstation reads and writes dates day first while this object lives.
class DayFirstWorkstation {
 public:
  DayFirstWorkstation() { vb::SetShortDateFormat("dd/MM/yyyy"); }
  ~DayFirstWorkstation() { vb::SetShortDateFormat("M/d/yyyy"); }
  DayFirstWorkstation(const DayFirstWorkstation&) = delete;
  DayFirstWorkstation& operator=(const DayFirstWorkstation&) = delete;
};

// Two processes run `write(id, i)` for i = 0 to count - 1 in step, each
// write tried again while the file is locked by the other; `write` answers
// whether it wrote (else the number was refused as taken). Expects each
// number written by exactly one of them. `folder` takes their outcome files.
inline void ExpectOneWriterPerNumber(const std::filesystem::path& folder, int count,
                                     const std::function<bool(int id, int i)>& write) {
  jet::CloseAllCached();  // no connection crosses the fork
  const std::vector<int> statuses = test_processes::InChildProcesses(2, [&](int id) {
    std::ofstream file(folder / ("outcome" + std::to_string(id)));
    for (int i = 0; i < count; ++i) {
      bool written = false;
      for (int attempt = 0;; ++attempt) {
        try {
          written = write(id, i);
          break;
        } catch (const vb::Error& e) {
          if (e.number() != jet::kErrCouldNotLock || attempt >= 50) throw;
        }
      }
      file << (written ? "W" : "D");
    }
    return file ? 0 : 2;
  });
  EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
  std::array<std::string, 2> outcomes;
  for (int id = 0; id < 2; ++id)
    std::getline(std::ifstream(folder / ("outcome" + std::to_string(id))), outcomes[id]);
  ASSERT_EQ(outcomes[0].size(), static_cast<size_t>(count));
  ASSERT_EQ(outcomes[1].size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) EXPECT_NE(outcomes[0][i], outcomes[1][i]) << "number " << i;
}

}  // namespace test
