// The inventory, equipment and contact add-in stand-ins.
#include "host/siblings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "host/profile.h"
#include "jet/database.h"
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

double Held(jet::Database& db, const std::string& item, const std::string& woNum) {
  jet::Recordset rs =
      db.OpenRecordset("SELECT Sum(Qty) AS T FROM Reserved WHERE Item = ? AND WONum = ?",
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
  };
  std::vector<Line> lines;
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<std::string> f = vb::Split(list[i], kDot);
    Line line{i, "", "", "", ""};
    if (f.size() != 3) {
      line.reason = "The line is not order, part and quantity.";
      line.wo = list[i];
    } else {
      line.wo = vb::Trim(f[0]);
      line.item = vb::Trim(f[1]);
      line.qty = vb::Trim(f[2]);
      if (line.wo.empty() || line.item.empty()) {
        line.reason = "The line is not order, part and quantity.";
      } else if (!vb::IsNumeric(vb::Variant(line.qty)) || vb::CDbl(vb::Variant(line.qty)) < 0) {
        line.reason = "The quantity is not a number of zero or more.";
      }
    }
    if (key != profile().constants.reservationKey)
      line.reason = "The reservation key is not valid.";
    lines.push_back(line);
  }

  // Lines of the same order and part are one reservation.
  struct Group {
    std::string wo, item;
    double qty = 0;
    std::vector<size_t> members;
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].reason.empty()) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
      return vb::EqualsNoCase(g.wo, lines[i].wo) && vb::EqualsNoCase(g.item, lines[i].item);
    });
    if (it == groups.end())
      it = groups.insert(groups.end(), Group{lines[i].wo, lines[i].item, 0, {}});
    it->qty += vb::CDbl(vb::Variant(lines[i].qty));
    it->members.push_back(i);
  }

  if (!groups.empty()) {
    jet::Database db = Open(DatabasePath(), profile());
    EnsureInventorySchema(db);
    std::string by = user_.Count() >= 2 ? Text(user_.Item(2)) : "";
    db.BeginTrans();
    for (const Group& g : groups) {
      std::string reason;
      if (g.qty <= 0) {
        // Nothing to reserve any more: what the order held goes back.
        db.Execute("DELETE FROM Reserved WHERE WONum = ? AND Item = ?",
                   {vb::Variant(g.wo), vb::Variant(g.item)});
        continue;
      }
      // Only a reservation that grows is checked against the stock: giving
      // back never runs short, and one kept as it was stays as it was.
      const double held = Held(db, g.item, g.wo);
      if (std::fabs(g.qty - held) <= 1e-9) continue;
      if (g.qty > held) {
        if (!ItemExists(db, g.item)) {
          reason = "The part is not in the inventory.";
        } else {
          double available = OnHand(db, g.item) - ReservedByOthers(db, g.item, g.wo);
          if (g.qty > available + 1e-9)
            reason = "Short: " + NumberText(std::max(available, 0.0)) + " available.";
        }
      }
      if (!reason.empty()) {
        for (size_t m : g.members) lines[m].reason = reason;
        continue;
      }
      db.Execute("DELETE FROM Reserved WHERE WONum = ? AND Item = ?",
                 {vb::Variant(g.wo), vb::Variant(g.item)});
      db.Execute(
          "INSERT INTO Reserved (WONum, Item, Qty, ReservedOn, ReservedBy) VALUES (?, ?, ?, ?, ?)",
          {vb::Variant(g.wo), vb::Variant(g.item), vb::Variant(g.qty), vb::Variant(Today()),
           vb::Variant(by)});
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
