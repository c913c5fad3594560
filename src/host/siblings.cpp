// The inventory, equipment and contact add-in stand-ins.
#include "host/siblings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "host/profile.h"
#include "jet/database.h"
#include "jet/where.h"
#include "ui/constants.h"
#include "ui/driver.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace host {
namespace {

constexpr std::string_view kDot = "\xC2\xB7";  // the middle dot that separates fields

std::string Join(std::string_view folder, std::string_view file) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + std::string(file);
}

jet::Database Open(const std::string& path, const HostProfile& profile) {
  return jet::Database(path, profile.constants.databasePassword);
}

double Number(const vb::Variant& v) {
  if (v.isNull() || v.isEmpty()) return 0;
  return vb::CDbl(v);
}

std::string Text(const vb::Variant& v) {
  return v.isNull() || v.isEmpty() ? "" : vb::CStr(v);
}

std::string NumberText(double d) {
  return vb::NumberToString(d);
}

bool HasField(const jet::Database& db, std::string_view table, std::string_view field) {
  for (const jet::FieldDef& f : db.GetTableDef(table).Fields) {
    if (SameNoCase(f.Name, field)) return true;
  }
  return false;
}

bool HasTable(const jet::Database& db, std::string_view table) {
  for (const std::string& name : db.TableDefNames()) {
    if (SameNoCase(name, table)) return true;
  }
  return false;
}

// The add-in's own column and tables, added to an older qInvm.mdb.
void EnsureInventorySchema(jet::Database& db) {
  if (!HasField(db, "Inventory", "QtyOnHand")) {
    db.AppendField("Inventory", jet::FieldDef{"QtyOnHand", jet::dbDouble});
  }
  auto text = [](jet::TableDef& t, const char* name, int size) {
    t.CreateField(name, jet::dbText, size).AllowZeroLength = true;
  };
  if (!HasTable(db, "Reserved")) {
    jet::TableDef t = db.CreateTableDef("Reserved");
    text(t, "WONum", 50);
    text(t, "Item", 70);
    t.CreateField("Qty", jet::dbDouble);
    text(t, "ReservedOn", 10);
    text(t, "ReservedBy", 100);
    db.AppendTableDef(t);
  }
  // The reservations are found by order, and by order and part.
  db.Execute("CREATE INDEX IF NOT EXISTS [Reserved_WONum_Item] ON [Reserved] (WONum, Item)");
  if (!HasTable(db, "InvTrans")) {
    jet::TableDef t = db.CreateTableDef("InvTrans");
    text(t, "WONum", 50);
    text(t, "Item", 70);
    text(t, "Warehouse", 50);
    text(t, "StockLoc", 50);
    t.CreateField("Qty", jet::dbDouble);
    text(t, "TransDate", 22);
    text(t, "UserName", 100);
    db.AppendTableDef(t);
  }
}

bool ItemExists(jet::Database& db, const std::string& item) {
  return !db.OpenRecordset("SELECT Item FROM qItems WHERE Item = ?", {vb::Variant(item)}).Eof();
}

double OnHand(jet::Database& db, const std::string& item) {
  jet::Recordset rs = db.OpenRecordset("SELECT Sum(QtyOnHand) AS T FROM Inventory WHERE Item = ?",
                                       {vb::Variant(item)});
  return rs.Eof() ? 0 : Number(rs.Value("T"));
}

double ReservedByOthers(jet::Database& db, const std::string& item, const std::string& woNum) {
  jet::Recordset rs =
      db.OpenRecordset("SELECT Sum(Qty) AS T FROM Reserved WHERE Item = ? AND WONum <> ?",
                       {vb::Variant(item), vb::Variant(woNum)});
  return rs.Eof() ? 0 : Number(rs.Value("T"));
}

// What an order still needs of each item it has reserved: the reservation
// less what has been consumed for the order already, so that a consumption
// made again takes nothing more. With the reasons the stock cannot give it
// (empty when it can).
std::vector<std::string> Shortages(jet::Database& db, const std::string& woNum,
                                   std::vector<std::pair<std::string, double>>& needs) {
  std::vector<std::string> reasons;
  jet::Recordset rs = db.OpenRecordset(
      "SELECT Item, Sum(Qty) - (SELECT Nz(Sum(T.Qty), 0) FROM InvTrans AS T WHERE T.WONum = "
      "Reserved.WONum AND T.Item = Reserved.Item) AS Q FROM Reserved WHERE WONum = ? GROUP BY "
      "WONum, Item ORDER BY Item",
      {vb::Variant(woNum)});
  for (; !rs.Eof(); rs.MoveNext()) {
    const double need = Number(rs.Value("Q"));
    if (need > 1e-9) needs.emplace_back(Text(rs.Value("Item")), need);
  }
  rs.Close();
  for (const auto& [item, qty] : needs) {
    if (!ItemExists(db, item)) {
      reasons.push_back("Part " + item + " is no longer in the inventory.");
      continue;
    }
    double available = OnHand(db, item) - ReservedByOthers(db, item, woNum);
    if (qty > available + 1e-9) {
      reasons.push_back("Part " + item + ": " + NumberText(qty) + " needed, " +
                        NumberText(std::max(available, 0.0)) + " available.");
    }
  }
  return reasons;
}

std::string Today() {
  return vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy");
}

// Shows the current row of a recordset, one "Field: value" line per field
// that holds something, and `more` lines after it.
void ShowRecord(ui::Driver* driver, jet::Recordset& rs, const std::string& title,
                const std::vector<std::string>& more = {}) {
  if (!driver) return;
  std::string text;
  for (int i = 0; i < rs.FieldCount(); ++i) {
    std::string value = vb::Trim(Text(rs.Value(i)));
    if (value.empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += rs.Fields(i).Name() + ": " + value;
  }
  for (const std::string& line : more) text += "\r\n" + line;
  driver->MsgBox(text, ui::vbInformation, title);
}

// An order and part as the reservations match them: without letter case.
std::string ReservationKey(std::string_view wo, std::string_view item) {
  return vb::FoldCase(wo) + std::string(kDot) + vb::FoldCase(item);
}

// A column of the current row as text: a text column read in place,
// another through its value into `spill`.
std::string_view TextAt(const jet::Recordset& rs, int index, std::string& spill) {
  if (const std::optional<std::string_view> text = rs.TextView(index)) return *text;
  spill = Text(rs.Value(index));
  return spill;
}

// Beyond this many parts, or orders, in one AddReserved, the stock and the
// reservations are read whole rather than those of the parts, or orders,
// named; orders are named so many a query.
constexpr size_t kNamedAtMost = 300;
constexpr size_t kOrdersNamedAtMost = 20000;
constexpr size_t kOrdersAQuery = 500;

// The stock and the reservations of some parts and orders, in one query
// each: whether each part is in the inventory, its stock on hand, the sum
// of its reservations by every order, and what each of the orders holds of
// it.
class StockOf {
 public:
  struct Item {
    bool known = false;
    double onHand = 0;
    double reserved = 0;  // by every order
  };
  struct Held {
    double qty = 0;
    long rows = 0;
  };

  StockOf(jet::Database& db, const std::vector<std::string>& items,
          const std::vector<std::string>& orders) {
    jet::Where w;
    if (items.size() <= kNamedAtMost) w.And("Item in", items);
    for (jet::Recordset rs = db.OpenRecordset("SELECT Item FROM qItems" + w.Sql(), w.Params());
         !rs.Eof(); rs.MoveNext())
      ItemOf(Text(rs.Value(0))).known = true;
    for (jet::Recordset rs = db.OpenRecordset(
             "SELECT Item, Sum(QtyOnHand) FROM Inventory" + w.Sql() + " GROUP BY Item", w.Params());
         !rs.Eof(); rs.MoveNext())
      ItemOf(Text(rs.Value(0))).onHand += Number(rs.Value(1));
    for (jet::Recordset rs = db.OpenRecordset(
             "SELECT Item, Sum(Qty) FROM Reserved" + w.Sql() + " GROUP BY Item", w.Params());
         !rs.Eof(); rs.MoveNext())
      ItemOf(Text(rs.Value(0))).reserved += Number(rs.Value(1));
    // The orders' reservations, by the orders' index, a slice of orders a
    // query; all of them when the orders are most of a large site's.
    const bool whole = orders.size() > kOrdersNamedAtMost;
    std::string wo, item;
    for (size_t at = 0; at < orders.size() || (whole && at == 0); at += kOrdersAQuery) {
      jet::Where of;
      if (!whole) {
        of.And("WONum in", std::vector<std::string>(
                               orders.begin() + static_cast<long>(at),
                               orders.begin() +
                                   static_cast<long>(std::min(orders.size(), at + kOrdersAQuery))));
      }
      for (jet::Recordset rs =
               db.OpenRecordset("SELECT WONum, Item, Qty FROM Reserved" + of.Sql(), of.Params());
           !rs.Eof(); rs.MoveNext()) {
        Held& h = HeldBy(ReservationKey(TextAt(rs, 0, wo), TextAt(rs, 1, item)));
        h.qty += Number(rs.Value(2));
        ++h.rows;
      }
      if (whole) break;
    }
  }
  Item& ItemOf(const std::string& item) { return items_[vb::FoldCase(item)]; }
  Held& HeldBy(const std::string& key) { return held_[key]; }

 private:
  std::unordered_map<std::string, Item> items_;
  std::unordered_map<std::string, Held> held_;
};
}  // namespace

// --- Inventory ---

InventoryStandIn::InventoryStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver)
    : SiblingStandIn<InventoryAddin>(profile, profile->inventory), driver_(driver) {}

std::string InventoryStandIn::DatabasePath() const {
  return Join(DataFolder(), "qInvm.mdb");
}

vb::Collection InventoryStandIn::Register() {
  vb::Collection c;
  c.Add(vb::Variant("Inventory"));
  c.Add(vb::Variant(profile().inventoryVersion));
  return c;
}

bool InventoryStandIn::iView(const std::string& item) {
  jet::Database db = Open(DatabasePath(), profile());
  jet::Recordset rs =
      db.OpenRecordset("SELECT * FROM qItems WHERE Item = ?", {vb::Variant(TrimBlanks(item))});
  if (rs.Eof()) return false;
  std::vector<std::string> stock;
  bool counted = HasField(db, "Inventory", "QtyOnHand");
  jet::Recordset loc =
      db.OpenRecordset("SELECT * FROM Inventory WHERE Item = ? ORDER BY Warehouse, StockLoc",
                       {vb::Variant(TrimBlanks(item))});
  for (; !loc.Eof(); loc.MoveNext()) {
    std::string line = "Stock: WH: " + vb::Trim(Text(loc.Value("Warehouse"))) +
                       " - SL: " + vb::Trim(Text(loc.Value("StockLoc")));
    if (counted) line += ", on hand " + NumberText(Number(loc.Value("QtyOnHand")));
    stock.push_back(line);
  }
  ShowRecord(driver_, rs, "Inventory Item", stock);
  return true;
}

bool InventoryStandIn::AddReserved(std::vector<std::string>& list, bool&, const std::string& key) {
  struct Line {
    size_t index;
    std::string wo, item, qty, reason;
    double quantity = 0;
  };
  std::vector<Line> lines;
  lines.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string_view text = list[i];
    const size_t first = text.find(kDot);
    const size_t second =
        first == std::string_view::npos ? first : text.find(kDot, first + kDot.size());
    Line line{i, "", "", "", "", 0};
    if (second == std::string_view::npos ||
        text.find(kDot, second + kDot.size()) != std::string_view::npos) {
      line.reason = "The line is not order, part and quantity.";
      line.wo = list[i];
    } else {
      line.wo = vb::Trim(text.substr(0, first));
      line.item = vb::Trim(text.substr(first + kDot.size(), second - first - kDot.size()));
      line.qty = vb::Trim(text.substr(second + kDot.size()));
      const vb::Variant qty(line.qty);
      if (line.wo.empty() || line.item.empty()) {
        line.reason = "The line is not order, part and quantity.";
      } else if (!vb::IsNumeric(qty) || (line.quantity = vb::CDbl(qty)) < 0) {
        line.reason = "The quantity is not a number of zero or more.";
      }
    }
    if (key != profile().constants.reservationKey)
      line.reason = "The reservation key is not valid.";
    lines.push_back(std::move(line));
  }

  // Lines of the same order and part are one reservation, in the order of
  // their first line.
  struct Group {
    std::string wo, item, key;
    double qty = 0;
    std::vector<size_t> members;
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, size_t> groupOf;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].reason.empty()) continue;
    const std::string k = ReservationKey(lines[i].wo, lines[i].item);
    const auto [it, added] = groupOf.try_emplace(k, groups.size());
    if (added) groups.push_back(Group{lines[i].wo, lines[i].item, k, 0, {}});
    Group& g = groups[it->second];
    g.qty += lines[i].quantity;
    g.members.push_back(i);
  }

  if (!groups.empty()) {
    jet::Database db = Open(DatabasePath(), profile());
    EnsureInventorySchema(db);
    std::string by = user_.Count() >= 2 ? Text(user_.Item(2)) : "";
    db.BeginTrans();
    // What the stock and the reservations hold of the parts of these
    // lines, read once; kept up to date below as the groups change them,
    // so that each group is checked against what the groups before it
    // left, as one reservation after another would be.
    std::vector<std::string> items, orders;
    std::unordered_set<std::string> seenItems, seenOrders;
    for (const Group& g : groups) {
      if (seenItems.insert(vb::FoldCase(g.item)).second) items.push_back(g.item);
      if (seenOrders.insert(vb::FoldCase(g.wo)).second) orders.push_back(g.wo);
    }
    StockOf stock(db, items, orders);
    const std::string today = Today();
    for (const Group& g : groups) {
      std::string reason;
      StockOf::Held& held = stock.HeldBy(g.key);
      StockOf::Item& item = stock.ItemOf(g.item);
      if (g.qty <= 0) {
        // Nothing to reserve any more: what the order held goes back.
        if (held.rows > 0) {
          db.Execute("DELETE FROM Reserved WHERE WONum = ? AND Item = ?",
                     {vb::Variant(g.wo), vb::Variant(g.item)});
          item.reserved -= held.qty;
          held = {};
        }
        continue;
      }
      // Only a reservation that grows is checked against the stock: giving
      // back never runs short, and one kept as it was stays as it was.
      if (std::fabs(g.qty - held.qty) <= 1e-9) continue;
      if (g.qty > held.qty) {
        if (!item.known) {
          reason = "The part is not in the inventory.";
        } else {
          const double available = item.onHand - (item.reserved - held.qty);
          if (g.qty > available + 1e-9)
            reason = "Short: " + NumberText(std::max(available, 0.0)) + " available.";
        }
      }
      if (!reason.empty()) {
        for (size_t m : g.members) lines[m].reason = reason;
        continue;
      }
      if (held.rows == 1) {
        db.Execute(
            "UPDATE Reserved SET Qty = ?, ReservedOn = ?, ReservedBy = ? WHERE WONum = ? AND "
            "Item = ?",
            {vb::Variant(g.qty), vb::Variant(today), vb::Variant(by), vb::Variant(g.wo),
             vb::Variant(g.item)});
      } else {
        if (held.rows > 1)
          db.Execute("DELETE FROM Reserved WHERE WONum = ? AND Item = ?",
                     {vb::Variant(g.wo), vb::Variant(g.item)});
        db.Execute(
            "INSERT INTO Reserved (WONum, Item, Qty, ReservedOn, ReservedBy) VALUES (?, ?, ?, ?, "
            "?)",
            {vb::Variant(g.wo), vb::Variant(g.item), vb::Variant(g.qty), vb::Variant(today),
             vb::Variant(by)});
      }
      item.reserved += g.qty - held.qty;
      held = {g.qty, 1};
    }
    db.CommitTrans();
  }

  std::vector<std::string> failed;
  for (const Line& line : lines) {
    if (line.reason.empty()) continue;
    failed.push_back(line.item.empty() && line.qty.empty()
                         ? line.wo + std::string(kDot) + line.reason
                         : line.wo + std::string(kDot) + line.item + std::string(kDot) + line.qty +
                               std::string(kDot) + line.reason);
  }
  bool ok = failed.empty();
  if (!ok) list = std::move(failed);
  return ok;
}

std::string InventoryStandIn::CheckAvailQuantity(const std::string& woNum, const std::string& key,
                                                 bool) {
  if (key != profile().constants.reservationKey) return "The reservation key is not valid.";
  jet::Database db = Open(DatabasePath(), profile());
  EnsureInventorySchema(db);
  std::vector<std::pair<std::string, double>> needs;
  return vb::Join(Shortages(db, vb::Trim(woNum), needs), "\r\n");
}

bool InventoryStandIn::ConsumeParts(const std::string& woNum, const std::string& key, bool,
                                    const std::string& fullName) {
  if (key != profile().constants.reservationKey) return false;
  std::string wo = vb::Trim(woNum);
  jet::Database db = Open(DatabasePath(), profile());
  EnsureInventorySchema(db);
  db.BeginTrans();
  std::vector<std::pair<std::string, double>> needs;
  if (!Shortages(db, wo, needs).empty()) {
    db.Rollback();
    return false;
  }
  std::string when = vb::Format(vb::Variant(vb::Now()), "mm/dd/yyyy hh:nn:ss");
  for (const auto& [item, qty] : needs) {
    double remaining = qty;
    jet::Recordset rs = db.OpenRecordset(
        "SELECT * FROM Inventory WHERE Item = ? ORDER BY Warehouse, StockLoc", {vb::Variant(item)});
    for (; !rs.Eof() && remaining > 1e-9; rs.MoveNext()) {
      double have = Number(rs.Value("QtyOnHand"));
      if (have <= 0) continue;
      double take = std::min(have, remaining);
      rs.Edit();
      rs.SetValue("QtyOnHand", vb::Variant(have - take));
      rs.Update();
      db.Execute(
          "INSERT INTO InvTrans (WONum, Item, Warehouse, StockLoc, Qty, TransDate, UserName) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)",
          {vb::Variant(wo), vb::Variant(item), vb::Variant(Text(rs.Value("Warehouse"))),
           vb::Variant(Text(rs.Value("StockLoc"))), vb::Variant(take), vb::Variant(when),
           vb::Variant(fullName)});
      remaining -= take;
    }
  }
  db.CommitTrans();
  return true;
}

bool InventoryStandIn::DeleteReserved(const std::string& woNum, const std::string& key,
                                      const std::string&) {
  if (key != profile().constants.reservationKey) return false;
  jet::Database db = Open(DatabasePath(), profile());
  EnsureInventorySchema(db);
  std::string wo = vb::Trim(woNum);
  if (wo == "*") {
    db.Execute("DELETE FROM Reserved");
  } else {
    db.Execute("DELETE FROM Reserved WHERE WONum = ?", {vb::Variant(wo)});
  }
  return true;
}

// --- Equipment ---

EquipmentStandIn::EquipmentStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver)
    : SiblingStandIn<EquipmentAddin>(profile, profile->equipment), driver_(driver) {}

bool EquipmentStandIn::iView(const std::string& item) {
  jet::Database db = Open(Join(DataFolder(), "qEInfo.mdb"), profile());
  jet::Recordset rs =
      db.OpenRecordset("SELECT * FROM Equip WHERE e_ID = ?", {vb::Variant(TrimBlanks(item))});
  if (rs.Eof()) return false;
  ShowRecord(driver_, rs, "Equipment Item");
  return true;
}

// --- Contacts ---

ContactStandIn::ContactStandIn(std::shared_ptr<const HostProfile> profile, ui::Driver* driver)
    : SiblingStandIn<ContactAddin>(profile, profile->contacts), driver_(driver) {}

bool ContactStandIn::cView(const std::string& first, const std::string& second) {
  std::string key = TrimBlanks(second).empty() ? TrimBlanks(first) : TrimBlanks(second);
  if (key.empty()) return false;
  jet::Database db = Open(Join(DataFolder(), "qMatrix.mdb"), profile());
  jet::Recordset rs =
      db.OpenRecordset("SELECT * FROM Listing WHERE Company_Name = ? OR vendor_number = ?",
                       {vb::Variant(key), vb::Variant(key)});
  if (rs.Eof()) return false;
  std::vector<std::string> people;
  std::string vendor = vb::Trim(Text(rs.Value("vendor_number")));
  if (!vendor.empty() && HasTable(db, "matrix_q")) {
    jet::Recordset p =
        db.OpenRecordset("SELECT * FROM matrix_q WHERE vnum = ?", {vb::Variant(vendor)});
    for (; !p.Eof(); p.MoveNext()) {
      std::string line = "Contact: " + vb::Trim(Text(p.Value("Name")));
      std::string title = vb::Trim(Text(p.Value("Title")));
      std::string mail = vb::Trim(Text(p.Value("e-mail")));
      if (!title.empty()) line += ", " + title;
      if (!mail.empty()) line += " <" + mail + ">";
      people.push_back(line);
    }
  }
  ShowRecord(driver_, rs, "Contact", people);
  return true;
}

}  // namespace host
