// A site for the tests of part reservations through the inventory add-in's
// own stand-in: the whole program installed, two open orders whose
// inventory parts the add-in holds (000041: 2 of OIL and a plain part;
// 000042: 3 of BELT), a third without inventory parts (000043), and what
// the tests do on it: save an order's parts, close, skip or delete it, start
// the program, hold the add-in's file busy. Commits wait until the files
// are on disk, as the program's always do.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/processes.h"
#include "core/frmMain.h"
#include "core/settings.h"
#include "history/transfer.h"
#include "host/siblings.h"
#include "jet/database.h"
#include "support/lookup_site.h"
#include "support/reservations.h"
#include "support/start_site.h"
#include "vb/datetime.h"
#include "workorders/woparts.h"

namespace reservation_test {

using Strings = std::vector<std::string>;

// An order's line as the parts editor keeps it: kind ("1" inventory), part,
// quantity.
struct Line {
  std::string inv, part, qty;
};

struct ReservationSite : test::StartSite {
  ReservationSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(true);
    test::KnowSite(p(), site, true);
    SetKey("REFSTART", "0");  // a start generates nothing
    p().Get<core::Settings>().QuietMode = true;
    for (const char* wo : {"000041", "000042", "000043"}) {
      Add(site, test::OpenWO{.WONum = wo,
                             .DueOn = "03/18/2025",
                             .RoutNum = "N/A",
                             .WOGenDate = "03/01/2025",
                             .PerComp = "0",
                             .TaskNum = "N/A",
                             .TaskDesc = "Grease the feed pump",
                             .TaskType = "PM",
                             .Priority = "(3) NORMAL",
                             .EstTime = "60",
                             .Resp = "0",
                             .AuditTrail = "none",
                             .ReqBy = "SYSTEM",
                             .CmpMin = "30",
                             .RVariable = "0",
                             .ReqApproval = "0",
                             .Downtime = "0",
                             .TaxOpt = "3",
                             .TaxMisc = "1",
                             .NWOProj = "0"});
    }
    Stored("000041", {{"1", "OIL", "2"}, {"0", "RAG", "1"}});
    Stored("000042", {{"1", "BELT", "3"}});
    Stored("000043", {{"0", "RAG", "4"}});
    for (const char* item : {"OIL", "BELT", "GEAR"}) {
      Add(site, test::qItems{.Item = item, .Active = "YES"});
      Add(site,
          test::Inventory{.Item = item, .Warehouse = "MAIN", .StockLoc = "A1", .QtyOnHand = 100.0});
    }
    Reserve({"000041" + Dot() + "OIL" + Dot() + "2", "000042" + Dot() + "BELT" + Dot() + "3"});
    jet::CloseAllCached();
  }
  ~ReservationSite() {
    jet::CloseAllCached();
    jet::SetDurableWrites(false);
  }

  static std::string Dot() { return "\xC2\xB7"; }
  std::filesystem::path inv() const { return test::InventoryFile(site); }

  // Lines stored as they are, beside the order's others.
  void Stored(const std::string& wo, const std::vector<Line>& lines) {
    for (const Line& l : lines) {
      Add(site, test::WOParts{.WONum = wo,
                              .TaskNum = "N/A",
                              .Part = l.part,
                              .PartQty = l.qty,
                              .PartCost = "1",
                              .Inventoried = std::stoi(l.inv)});
    }
  }
  // Reserves straight through the add-in, as an earlier save did.
  void Reserve(std::vector<std::string> lines) {
    host::InventoryStandIn addin(site.sharedProfile(), nullptr);
    bool monthFirst = true;
    EXPECT_TRUE(addin.AddReserved(lines, monthFirst, site.profile().constants.reservationKey));
  }
  void SetOnHand(const std::string& item, double qty) {
    test::Exec(inv(), "UPDATE Inventory SET QtyOnHand = ? WHERE Item = ?", {qty, item});
  }

  // The parts editor's save of the order with `lines` (its lines as read
  // replaced).
  bool Save(const std::string& wo, const std::vector<Line>& lines) {
    workorders::PartArrays& a = p().Get<workorders::PartArrays>();
    a.Clear();
    for (const Line& l : lines) a.Add(l.inv, l.part, l.qty, "1");
    return workorders::SaveWOParts(p(), wo, "N/A");
  }
  bool Close(const std::string& wo) { return history::CloseWOCore(p(), wo, "", vb::Today()); }
  void Skip(const std::string& wo) { history::SkipWO(p(), wo, "", vb::Today()); }
  void Delete(const std::string& wo) { history::DeleteWO(p(), wo); }
  // The program started on another workstation: true when it came up
  // without a message.
  bool StartElsewhere() {
    const size_t boxes = driver.MsgBoxes().size();
    return test_processes::AsAnotherWorkstation([&] {
             Start();
             return p().Visible<frmMain>() && driver.MsgBoxes().size() == boxes ? 0 : 1;
           }) == 0;
  }

  Strings Open() { return test::Rows(site.qtasks(), "SELECT WONum FROM OpenWO ORDER BY WONum"); }
  Strings Needed() { return test::NeededReservations(site); }
  Strings Reserved() { return test::HeldReservations(site); }
  // What the add-in took out of stock, "WONum|Item|Qty" summed.
  Strings Consumed() {
    return test::Rows(inv(),
                      "SELECT WONum, Item, CLng(Sum(Qty)) FROM InvTrans GROUP BY WONum, Item "
                      "ORDER BY WONum, Item");
  }
  // The closed orders' inventory lines, summed as Consumed() is.
  Strings ClosedLines() {
    return test::Rows(site.qwoc(),
                      "SELECT C.WONum, C.Part, CLng(Sum(Val(C.PartQty))) FROM cParts AS C INNER "
                      "JOIN WOC AS W ON W.WONum = C.WONum WHERE C.Inventoried = 1 AND W.CloseType "
                      "= '0' GROUP BY C.WONum, C.Part ORDER BY C.WONum, C.Part");
  }
  // The rows that wait for a hand-over.
  Strings Waiting() {
    Strings rows = test::Rows(site.qtasks(), "SELECT WONum, Part FROM ResvPending");
    for (const std::string& r : test::Rows(site.qtasks(), "SELECT WONum, Settle FROM ResvSettle"))
      rows.push_back(r);
    return rows;
  }
};

// `file` replaced by a copy of itself, as a folder sync tool or a restore
// writes it: `cp -p` beside it, then `mv` over it.
inline void CopiedOver(const std::filesystem::path& file) {
  const std::string copy = file.string() + ".sync";
  const std::string command =
      "cp -p '" + file.string() + "' '" + copy + "' && mv '" + copy + "' '" + file.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("could not copy " + copy);
}

// Another program holds the add-in's file locked while this object lives.
class BusyAddIn {
 public:
  explicit BusyAddIn(const std::filesystem::path& file) : db_(file.string()) {
    db_.BeginTrans();
    db_.Execute("UPDATE Reserved SET Qty = Qty WHERE 1 = 0");
  }
  ~BusyAddIn() { db_.Rollback(); }
  BusyAddIn(const BusyAddIn&) = delete;
  BusyAddIn& operator=(const BusyAddIn&) = delete;

 private:
  jet::Database db_;
};

}  // namespace reservation_test
