// On the demo site, the program installed, with the inventory stand-in: an
// order whose requester holds an apostrophe is closed, re-opened and closed
// again; its rows match and none is left behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "history/transfer.h"
#include "history/transfer_move.h"
#include "jet/database.h"
#include "support/demo_program.h"
#include "support/site.h"
#include "ui/constants.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using test::Rows;

TEST(TransferDemoSite, AnApostropheRoundTrip) {
  test::DemoProgramFixture f;
  core::Program& p = f.p();
  const fs::path qtasks = f.site.qtasks();
  const fs::path qwoc = f.site.qwoc();
  f.driver.OnMsgBox([](const ui::MsgBoxCall& box) -> std::optional<int> {
    if (box.Title == "Success") return ui::vbOK;
    return std::nullopt;
  });

  const std::string wo =
      Rows(qtasks,
           "SELECT Top 1 WONum FROM OpenWO AS o WHERE RoutNum <> 'N/A' AND EXISTS (SELECT WONum "
           "FROM WOParts AS w WHERE w.WONum = o.WONum AND Inventoried = 1) AND EXISTS (SELECT "
           "WONum FROM Ind_Audit AS a WHERE a.WONum = o.WONum) AND NOT EXISTS (SELECT miWONum "
           "FROM oMultiItem AS m WHERE m.miWONum = o.WONum) ORDER BY WONum")
          .at(0);
  test::Exec(qtasks, "UPDATE OpenWO SET ReqBy = ? WHERE WONum = ?", {"O'Connor, Fran", wo});
  const std::string shared = "SELECT " + history::detail::OrderColumns();
  auto openRow = [&] { return Rows(qtasks, shared + " FROM OpenWO WHERE WONum = ?", {wo}); };
  auto children = [&](const fs::path& file, std::initializer_list<const char*> tables,
                      const char* logColumns) {
    Strings out;
    for (const char* t : tables) {
      const bool log = std::string(t) == "Ind_Audit" || std::string(t) == "cAudit";
      for (const std::string& r : Rows(file,
                                       std::string("SELECT ") + (log ? logColumns : "*") +
                                           " FROM " + t + " WHERE WONum = ?",
                                       {wo}))
        out.push_back(r);
    }
    return out;
  };
  const char* kLog = "WONum, AccountID, LogDate, CmpMin, Downtime, AuditTrail";
  const Strings open = openRow();
  const Strings openChildren = children(qtasks, {"WOParts", "Ind_Audit", "WOAttach"}, kLog);
  ASSERT_EQ(open.size(), 1u);

  // Every column of the history row but the trail, and the trail.
  std::string columns = history::detail::OrderColumns();
  columns.erase(columns.find("AuditTrail, "), 12);
  const std::string row = "SELECT " + columns +
                          ", CloseType, CloseDate, ClosedBy, ClassWage, IndWage FROM WOC "
                          "WHERE WONum = ?";
  auto trail = [&] { return Rows(qwoc, "SELECT AuditTrail FROM WOC WHERE WONum = ?", {wo}); };

  const vb::Date today = vb::Today();
  history::CloseWO(p, wo, false, "", today);
  const Strings closed = Rows(qwoc, row, {wo});
  const Strings closedTrail = trail();
  const Strings closedChildren = children(qwoc, {"cParts", "cAudit", "cAttach"}, kLog);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(Rows(qwoc, shared + " FROM WOC WHERE WONum = ?", {wo}), open);
  EXPECT_EQ(Rows(qwoc, "SELECT ReqBy FROM WOC WHERE WONum = ?", {wo}), Strings{"O'Connor, Fran"});
  EXPECT_EQ(closedChildren.size(), openChildren.size());

  EXPECT_EQ(history::ReopenWO(p, wo), history::ReopenResult::Reopened);
  EXPECT_EQ(f.driver.MsgBoxes().back().Buttons, ui::vbOKOnly | ui::vbExclamation);  // the NOTICE
  EXPECT_EQ(Rows(qwoc, "SELECT WONum FROM WOC WHERE WONum = ?", {wo}), Strings{});
  EXPECT_EQ(children(qtasks, {"WOParts", "Ind_Audit", "WOAttach"}, kLog), openChildren);
  EXPECT_EQ(Rows(qtasks, "SELECT ReqBy, wStat FROM OpenWO WHERE WONum = ?", {wo}),
            Strings{"O'Connor, Fran|Q"});

  history::CloseWO(p, wo, false, "", today);
  EXPECT_EQ(Rows(qwoc, row, {wo}), closed);
  EXPECT_EQ(children(qwoc, {"cParts", "cAudit", "cAttach"}, kLog), closedChildren);
  const std::string note = "(Work Order Re-Opened on " +
                           vb::Format(vb::Variant(today), p.Flags.DateFmt) + " by " +
                           p.UserInfo.FullName + ")\r\n\r\n";
  EXPECT_EQ(trail(), Strings{vb::Trim(note + closedTrail.at(0))});
  for (const char* t : {"OpenWO", "WOParts", "Ind_Audit", "WOAttach"})
    EXPECT_EQ(Rows(qtasks, std::string("SELECT WONum FROM ") + t + " WHERE WONum = ?", {wo}),
              Strings{})
        << t;
}

}  // namespace
