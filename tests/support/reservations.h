// The part reservations of a test site, read from its files: what its open
// orders need (each order's inventoried part lines, summed by part) and what
// the inventory add-in holds, both as "WONum|Part|Qty" rows in order, so
// that a test compares the two.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/site.h"

namespace test {

// The inventory add-in's file.
inline std::filesystem::path InventoryFile(const Site& site) {
  return site.addInDataFolder("Inventory") / "qInvm.mdb";
}

// The files a part save or a generation run writes: the site's three and
// the add-in's, as a kill test saves and restores them.
inline std::vector<std::filesystem::path> ReservationFiles(const Site& site) {
  return {site.qtasks(), site.qwoc(), site.qmparm(), InventoryFile(site)};
}

inline std::vector<std::string> NeededReservations(const Site& site) {
  return Rows(site.qtasks(),
              "SELECT WONum, Part, CLng(Sum(Val(PartQty))) FROM WOParts WHERE Inventoried = 1 "
              "GROUP BY WONum, Part ORDER BY WONum, Part");
}

// None while the add-in has no file yet.
inline std::vector<std::string> HeldReservations(const Site& site) {
  if (!std::filesystem::exists(InventoryFile(site))) return {};
  return Rows(InventoryFile(site),
              "SELECT WONum, Item, CLng(Qty) FROM Reserved ORDER BY WONum, Item");
}

// What is wrong with the site's reservations, one line each ("" when
// nothing): a reservation held for an order no longer open, or one that is
// not the sum of its order's stored lines of that part (parts compared
// trimmed, in any letter case); and a part the lines ask for (named, above
// 0) that the add-in does not hold although it could: the part is in its
// inventory, its name fits in a reservation line (no "·"), and the open
// orders' lines together ask for no more of it than is on hand. Where they
// ask for more, the add-in refuses what does not fit and keeps what it
// held, so less may be held than asked for, never more.
std::string ReservationFaults(const std::filesystem::path& qtasks,
                              const std::filesystem::path& inventory);
inline std::string ReservationFaults(const Site& site) {
  return ReservationFaults(site.qtasks(), InventoryFile(site));
}

}  // namespace test
