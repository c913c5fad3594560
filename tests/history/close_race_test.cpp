// Two workstations closing the same orders at the same time, by the close
// and by the activity log's close: each order is closed by one of them, and
// the other ends at once with the edit window's sentence, without attempts
// that cannot succeed and without a failure in the host log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/processes.h"
#include "history/close_from_log.h"
#include "history/transfer.h"
#include "jet/database.h"
#include "transfer_site.h"
#include "ui/constants.h"

namespace {

using test::Rows;
using test::Strings;
using test::TransferSite;

constexpr const char* kRemoved =
    "Another user has already closed this work order. Cannot close work order.";

// A close as the race runs it: the order prepared, and true when closed.
struct RaceClose {
  const char* name;
  void (*prepare)(TransferSite&, const std::string& wo);
  bool (*close)(TransferSite&, const std::string& wo);
  const char* historyRows;  // of each order, under its number and its item numbers
};

const RaceClose kCloses[] = {
    {"close", [](TransferSite& f, const std::string& wo) { f.Order(wo); },
     [](TransferSite& f, const std::string& wo) {
       return history::CloseWOCore(f.p(), wo, "", f.Day(2025, 3, 20));
     },
     "1"},
    {"close from the activity log",
     [](TransferSite& f, const std::string& wo) {
       f.Order(wo);
       f.LogItems(wo);
     },
     [](TransferSite& f, const std::string& wo) {
       return history::CloseWOFromLog(f.p(), wo, {}) == history::LogCloseResult::Closed;
     },
     "2"},
};

TEST(TransferCloseRace, TwoProcessesCloseTheSameOrders) {
  for (const RaceClose& close : kCloses) {
    SCOPED_TRACE(close.name);
    TransferSite f;
    f.S().QuietMode = true;
    std::vector<std::string> orders;
    for (int i = 0; i < 12; ++i) {
      orders.push_back("0001" + std::to_string(10 + i));
      close.prepare(f, orders.back());
    }
    test_processes::GenerousLockWait wait;
    jet::CloseAllCached();
    const std::vector<int> statuses = test_processes::InChildProcesses(2, [&](int id) {
      std::string outcome;
      f.driver.OnMsgBox([&](const ui::MsgBoxCall& box) -> std::optional<int> {
        outcome += box.Prompt == kRemoved ? "R" : "?";
        return ui::vbOK;
      });
      for (const std::string& wo : orders) {
        const size_t boxes = outcome.size();
        if (close.close(f, wo)) {
          outcome += "C";
        } else if (outcome.size() == boxes) {
          outcome += "-";
        }
      }
      std::ofstream(f.site.root() / ("outcome" + std::to_string(id))) << outcome;
      return 0;
    });
    ASSERT_EQ(statuses, (std::vector<int>{0, 0}));
    std::string outcomes[2];
    for (int id = 0; id < 2; ++id)
      std::getline(std::ifstream(f.site.root() / ("outcome" + std::to_string(id))), outcomes[id]);
    ASSERT_EQ(outcomes[0].size(), orders.size()) << outcomes[0];
    ASSERT_EQ(outcomes[1].size(), orders.size()) << outcomes[1];
    for (size_t i = 0; i < orders.size(); ++i) {
      const std::string pair = std::string(1, outcomes[0][i]) + outcomes[1][i];
      EXPECT_TRUE(pair == "CR" || pair == "RC") << orders[i] << ": " << pair;
    }
    for (const std::string& wo : orders) {
      EXPECT_EQ(f.Open(wo), Strings{});
      EXPECT_EQ(Rows(f.site.qwoc(), "SELECT Count(*) FROM WOC WHERE WONum = ? OR WONum LIKE ?",
                     {wo, wo + "-*"}),
                Strings{close.historyRows});
    }
    EXPECT_EQ(f.LogText().find("ERROR"), std::string::npos) << f.LogText();
  }
}

}  // namespace
