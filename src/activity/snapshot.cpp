// The activity snapshot's rows.
#include "activity/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "core/helpers.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/datetime.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace activity {

namespace {

// Values bound in one statement at most.
constexpr size_t kBatch = 500;

std::string SnapshotText(const vb::Variant& v) {
  return core::FieldText(v);
}

// Runs `each` over the rows of `select` + " where <column> in (...)" for
// `keys`, in batches.
template <class F>
void ReadByKeys(jet::Database& db, const std::string& select, const char* columnIn,
                const std::vector<std::string>& keys, F&& each) {
  // 1200 keys make three queries of 500, 500 and 200; no keys make none. Callers pass distinct
  // keys, since a key repeated in two batches would have its rows visited twice.
  for (size_t first = 0; first < keys.size(); first += kBatch) {
    const std::vector<std::string> part(
        keys.begin() + static_cast<long>(first),
        keys.begin() + static_cast<long>(std::min(keys.size(), first + kBatch)));
    jet::Where w;
    // The column text carries its operator, as in "WONum in".
    w.And(columnIn, part);
    jet::Recordset rs = db.OpenRecordset(select + w.Sql(), w.Params());
    for (; !rs.Eof(); rs.MoveNext()) each(rs);
  }
}

void ReadLog(jet::Database& db, const char* table, bool closed, vb::Date since, bool hideSystem,
             std::vector<SnapshotRow>& out) {
  // LogDate is text, so IIf turns a value that is no date into 1900 instead of letting CDate fail
  // the whole query. The date is bound as a parameter and the table name comes from the constants
  // in ReadSnapshot.
  std::string sql =
      std::string("Select WONum, AccountID, LogDate, CmpMin, Downtime, AuditTrail from ") + table +
      " where IIf(IsDate(LogDate), CDate(LogDate), #01/01/1900#) >= ?";
  if (hideSystem) sql += " and AccountID <> 'SYSTEM'";
  jet::Recordset rs = db.OpenRecordset(sql, {vb::Variant(since)});
  for (; !rs.Eof(); rs.MoveNext()) {
    SnapshotRow r;
    r.notes = vb::Trim(SnapshotText(rs.Value(5)));
    // Compares the whole trimmed note in exact case, so a note that merely contains these words
    // stays.
    if (r.notes == "CREATION RECORD") continue;
    r.logDate = vb::Trim(SnapshotText(rs.Value(2)));
    const std::optional<vb::Date> when = core::ColumnDate(r.logDate);
    if (!when || when->serial < since.serial) continue;
    r.closed = closed;
    r.when = *when;
    r.woNum = vb::Trim(SnapshotText(rs.Value(0)));
    r.accountId = vb::Trim(SnapshotText(rs.Value(1)));
    r.cmpMin = vb::Trim(SnapshotText(rs.Value(3)));
    r.downtime = vb::Trim(SnapshotText(rs.Value(4)));
    out.push_back(std::move(r));
  }
}

struct Order {
  std::string type, item, taskDesc;
  bool project = false;
};

std::map<std::string, Order> ReadOrders(jet::Database& db, bool closed,
                                        const std::vector<std::string>& numbers) {
  std::map<std::string, Order> orders;
  // NWOProj is selected from WOC alone, so column 4 exists only for closed orders and must not be
  // read for open ones.
  const std::string select = closed ? "Select WONum, RoutType, RoutItem, TaskDesc, NWOProj from WOC"
                                    : "Select WONum, RoutType, RoutItem, TaskDesc from OpenWO";
  ReadByKeys(db, select, "WONum in", numbers, [&](jet::Recordset& rs) {
    Order o{vb::Trim(SnapshotText(rs.Value(1))), vb::Trim(SnapshotText(rs.Value(2))),
            vb::Trim(SnapshotText(rs.Value(3))), false};
    // The leading "0" gives Val a number to read when the flag is empty: "" becomes "0" and "1"
    // becomes "01", which still reads as 1.
    if (closed) o.project = vb::Val("0" + SnapshotText(rs.Value(4))) == 1;
    // Trimmed and folded like the lookup in ReadSnapshot, so differences in case or outer blanks
    // do not lose the order.
    orders.emplace(vb::FoldCase(vb::Trim(SnapshotText(rs.Value(0)))), std::move(o));
  });
  return orders;
}

// An add-in's descriptions of `items`, by the folded item; none when the
// add-in is not installed.
std::map<std::string, std::string> SnapshotDescriptions(core::Program& p, const std::string& folder,
                                                        const char* file, const char* select,
                                                        const char* columnIn,
                                                        const std::vector<std::string>& items) {
  std::map<std::string, std::string> out;
  // A blank folder means no descriptions, not an error; the items are then shown without one.
  if (items.empty() || vb::Trim(folder).empty()) return out;
  jet::Database db = p.OpenFile(folder, file);
  ReadByKeys(db, select, columnIn, items, [&](jet::Recordset& rs) {
    out.emplace(vb::FoldCase(vb::Trim(SnapshotText(rs.Value(0)))), SnapshotText(rs.Value(1)));
  });
  return out;
}

// The set has already removed the duplicates; this only copies it into the vector ReadByKeys
// takes. Spellings that differ in case remain separate keys.
std::vector<std::string> Distinct(std::set<std::string> values) {
  return {values.begin(), values.end()};
}

}  // namespace

// Works in stages: read both logs, sort, collect the keys the rows use, look up orders,
// descriptions and names in bulk, then fill in the rows. Orders come before descriptions because
// the item numbers are known only from the orders.
std::vector<SnapshotRow> ReadSnapshot(core::Program& p, vb::Date since, bool hideSystem) {
  std::vector<SnapshotRow> rows;
  // Kept apart because the two kinds are looked up in different tables, and a number found in one
  // says nothing about the other.
  std::set<std::string> open, closed;
  {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    ReadLog(qtasks, "IND_AUDIT", false, since, hideSystem, rows);
  }
  {
    jet::Database qwoc = p.OpenData(core::kQWoc);
    ReadLog(qwoc, "CAUDIT", true, since, hideSystem, rows);
  }
  // Rows of the same moment keep their reading order, so open orders' rows come before closed
  // ones.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SnapshotRow& a, const SnapshotRow& b) { return a.when > b.when; });
  std::set<std::string> accounts;
  for (const SnapshotRow& r : rows) {
    (r.closed ? closed : open).insert(r.woNum);
    accounts.insert(r.accountId);
  }

  std::map<std::string, Order> openOrders, closedOrders;
  {
    jet::Database qtasks = p.OpenData(core::kQTasks);
    openOrders = ReadOrders(qtasks, false, Distinct(open));
  }
  {
    jet::Database qwoc = p.OpenData(core::kQWoc);
    closedOrders = ReadOrders(qwoc, true, Distinct(closed));
  }
  std::set<std::string> equipment, inventory;
  for (const auto* orders : {&openOrders, &closedOrders}) {
    for (const auto& [wo, o] : *orders) {
      const std::string type = vb::UCase(o.type);
      // Types other than these two need no description and are skipped.
      if (type == "EQUIPMENT") equipment.insert(o.item);
      if (type == "INVENTORY") inventory.insert(o.item);
    }
  }
  const auto equipDesc =
      SnapshotDescriptions(p, p.EquipDLOC, core::kEquipDb, "Select e_ID, e_Desc from Equip",
                           "e_ID in", Distinct(equipment));
  const auto invDesc = SnapshotDescriptions(
      p, p.InvDLOC, core::kInvDb, "Select Item, Desc from qItems", "Item in", Distinct(inventory));
  std::map<std::string, std::string> names;
  {
    jet::Database users = p.OpenFile(p.Paths.UserDbFolder, core::kUserDb);
    ReadByKeys(users, "Select EmpNo, EmpName from EMPS", "EmpNo in", Distinct(accounts),
               [&](jet::Recordset& rs) {
                 names.emplace(vb::FoldCase(vb::Trim(SnapshotText(rs.Value(0)))),
                               vb::Trim(SnapshotText(rs.Value(1))));
               });
  }

  for (SnapshotRow& r : rows) {
    // Tested before the names, so an employee entry with this number could not replace the label.
    if (vb::UCase(r.accountId) == "SYSTEM") {
      r.account = "SYSTEM";
    } else {
      auto it = names.find(vb::FoldCase(r.accountId));
      if (it != names.end() && !it->second.empty()) {
        r.account = it->second;
      } else {
        // The flag lets a caller recognize the case without searching the text for the asterisks.
        r.account = r.accountId + "**";
        r.unknownAccount = true;
      }
    }
    const auto& orders = r.closed ? closedOrders : openOrders;
    auto it = orders.find(vb::FoldCase(r.woNum));
    // The account is already set at this point, so a row whose order is gone still shows who
    // logged it. The remaining order fields keep their defaults, with orderFound false.
    if (it == orders.end()) {
      r.item = "UNKNOWN";
      continue;
    }
    const Order& o = it->second;
    r.orderFound = true;
    r.project = o.project;
    r.routType = o.type;
    r.taskDesc = o.taskDesc;
    const std::string type = vb::UCase(o.type);
    // Any other type also lands on invDesc here, but the test below keeps it from being used.
    const auto& descs = type == "EQUIPMENT" ? equipDesc : invDesc;
    if (type == "EQUIPMENT" || type == "INVENTORY") {
      auto d = descs.find(vb::FoldCase(o.item));
      // Item "P-7" described as "Pump" gives "P-7 : Pump"; without a description the trim leaves
      // "P-7 :".
      r.item = vb::Trim(o.item + " : " + (d == descs.end() ? std::string() : d->second));
    } else {
      r.item = o.item;
    }
  }
  return rows;
}

std::string LogDateKey(vb::Date when) {
  char b[32];
  // The zero padding makes text order equal time order: 9:05:07 in the evening ends the key with
  // "210507", after "090507" for the morning.
  std::snprintf(b, sizeof b, "%04d%02d%02d%02d%02d%02d", vb::Year(when), vb::Month(when),
                vb::Day(when), vb::Hour(when), vb::Minute(when), vb::Second(when));
  return b;
}

std::string TotalText(double minutes) {
  // 100 minutes are 1.666... hours and give "100 (1.67 Hrs)"; 90 give "90 (1.5 Hrs)", as the
  // second decimal is optional.
  return vb::CStr(vb::Variant(minutes)) + " (" + vb::Format(vb::Variant(minutes / 60), "0.0#") +
         " Hrs)";
}

}  // namespace activity
