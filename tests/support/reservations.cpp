/*
 * Compares the part lines in one database with the reservations in another and returns the
 * disagreements it finds as lines of text. Both files are read into maps first, under keys of
 * order and part, so that the two sides can be matched whatever order their rows come in. One pass
 * then judges what is held against the lines, and a second looks for lines with nothing held.
 * Faults come out in key order within each pass.
 */
#include "support/reservations.h"

#include <map>
#include <set>
#include <utility>

#include "jet/database.h"
#include "vb/strings.h"

namespace test {

namespace {

std::string Text(const vb::Variant& v) {
  return v.isNull() || v.isEmpty() ? std::string() : vb::CStr(v);
}

using Key = std::pair<std::string, std::string>;  // order and part, trimmed and folded

// Both sides must build their keys here: " ab-1 " in one file and "AB-1" in the other then meet as
// one part.
Key KeyOf(const vb::Variant& wo, const vb::Variant& part) {
  return {vb::FoldCase(vb::Trim(Text(wo))), vb::FoldCase(vb::Trim(Text(part)))};
}

std::string Figure(double q) {
  return vb::CStr(vb::Variant(q));
}

}  // namespace

std::string ReservationFaults(const std::filesystem::path& qtasks,
                              const std::filesystem::path& inventory) {
  std::set<std::string> open;
  std::map<Key, double> asked;
  std::map<std::string, double> askedOfPart;
  std::map<Key, std::string> names;  // as the lines write them
  {
    jet::Database tasks(qtasks.string());
    for (jet::Recordset rs = tasks.OpenRecordset("SELECT WONum FROM OpenWO"); !rs.Eof();
         rs.MoveNext())
      open.insert(vb::FoldCase(vb::Trim(Text(rs.Value(0)))));
    for (jet::Recordset rs =
             tasks.OpenRecordset("SELECT WONum, Part, PartQty FROM WOParts WHERE Inventoried = 1");
         !rs.Eof(); rs.MoveNext()) {
      const Key key = KeyOf(rs.Value(0), rs.Value(1));
      const double qty = vb::Val(Text(rs.Value(2)));
      asked[key] += qty;
      askedOfPart[key.second] += qty;
      // The first spelling met is kept for the messages, since the key itself is folded.
      names.try_emplace(key, vb::Trim(Text(rs.Value(0))) + " " + vb::Trim(Text(rs.Value(1))));
    }
  }
  std::map<Key, double> held;
  std::set<std::string> items;
  std::map<std::string, double> onHand;
  if (std::filesystem::exists(inventory)) {
    jet::Database inv(inventory.string());
    for (jet::Recordset rs = inv.OpenRecordset("SELECT WONum, Item, Qty FROM Reserved"); !rs.Eof();
         rs.MoveNext()) {
      const Key key = KeyOf(rs.Value(0), rs.Value(1));
      held[key] += vb::CDbl(rs.Value(2));
      names.try_emplace(key, vb::Trim(Text(rs.Value(0))) + " " + vb::Trim(Text(rs.Value(1))));
    }
    for (jet::Recordset rs = inv.OpenRecordset("SELECT Item FROM qItems"); !rs.Eof(); rs.MoveNext())
      items.insert(vb::FoldCase(vb::Trim(Text(rs.Value(0)))));
    for (jet::Recordset rs = inv.OpenRecordset("SELECT Item, QtyOnHand FROM Inventory"); !rs.Eof();
         rs.MoveNext())
      onHand[vb::FoldCase(vb::Trim(Text(rs.Value(0))))] += vb::Val(Text(rs.Value(1)));
  }

  std::string out;
  auto fault = [&](const Key& key, const std::string& what) {
    out += names[key] + ": " + what + "\n";
  };
  // Whether the add-in may have refused some of the part's lines.
  auto short_ = [&](const std::string& part) { return askedOfPart[part] > onHand[part] + 1e-9; };
  for (const auto& [key, qty] : held) {
    const auto a = asked.find(key);
    const double lines = a == asked.end() ? 0 : a->second;
    if (!open.count(key.first)) {
      fault(key, "held " + Figure(qty) + " for an order no longer open");
    } else if (qty != lines && !(short_(key.second) && qty < lines)) {
      fault(key, "held " + Figure(qty) + ", the lines ask for " + Figure(lines));
    }
  }
  for (const auto& [key, qty] : asked) {
    // A key that is held was judged in the first pass, so no key is reported twice.
    if (qty <= 0 || key.second.empty() || held.count(key) || !open.count(key.first)) continue;
    const bool holdable =
        items.count(key.second) && key.second.find("\xC2\xB7") == std::string::npos;
    if (holdable && !short_(key.second))
      fault(key, "the lines ask for " + Figure(qty) + ", none held");
  }
  return out;
}

}  // namespace test
