// The single-value lookups and the task part cost refresh.
#include "core/lookups.h"

#include <unordered_map>
#include <unordered_set>

#include "core/failure.h"
#include "core/program.h"
#include "jet/database.h"
#include "ui/driver.h"
#include "vb/format.h"
#include "vb/strings.h"

namespace core {

namespace {

// The description lookups bring their keys to one form here, so " ab1 " is looked up as "AB1"; the
// existence checks bind the key as the caller gives it.
std::string KeyText(const std::string& text) {
  return vb::UCase(vb::Trim(text));
}

using vb::Blank;

// The trimmed first field of the first row of a query, "" when there is no
// row; any failure is skipped and answers "".
std::string QuietText(Program& p, jet::Database& db, std::string_view sql,
                      const jet::Params& params) {
  // Declared outside the guarded step, so a failure on opening or reading leaves it empty and the
  // caller gets "" as if no row was found.
  std::string answer;
  Guard(p, [&] {
    jet::Recordset rs = db.OpenRecordset(sql, params);
    if (!rs.Eof()) answer = vb::Trim(FieldText(rs.Value(0)));
  });
  return answer;
}

// Whether a query finds a row in a file of the data folder; false on failure.
bool QuietExists(Program& p, std::string_view sql, const jet::Params& params) {
  bool found = false;
  Guard(p, [&] {
    jet::Database db = p.OpenData(kQTasks);
    // Only the presence of a row counts, so the columns a caller selects do not matter.
    found = !db.OpenRecordset(sql, params).Eof();
  });
  return found;
}

}  // namespace

std::string FieldText(const vb::Variant& value) {
  if (value.isNull() || value.isEmpty()) return {};
  return vb::CStr(value);
}

std::string_view FieldText(const jet::Recordset& rs, int index, std::string& spill) {
  // The view points into the recordset or into `spill`, so it also ends when the same `spill` is
  // filled for another field. A caller that keeps the text copies it, as DistinctTexts does.
  if (const std::optional<std::string_view> text = rs.TextView(index)) return *text;
  spill = FieldText(rs.Value(index));
  return spill;
}

std::vector<std::vector<std::string>> DistinctTexts(jet::Database& db, const char* table,
                                                    std::initializer_list<const char*> columns) {
  // The distinct combinations come in the order the scan meets them, so
  // each column's first texts come in its own DISTINCT's order.
  std::string list;
  // Names cannot be bound as parameters, so table and columns go into the SQL as written; at least
  // one column is needed for a valid statement.
  for (const char* column : columns) list += (list.empty() ? "" : ", ") + std::string(column);
  const std::string sql = "SELECT DISTINCT " + list + " FROM " + table;
  std::vector<std::vector<std::string>> texts(columns.size());
  // One set a column, because the query drops only repeated combinations: rows (A, X), (A, Y), (B,
  // X) give the lists A, B and X, Y.
  std::vector<std::unordered_set<std::string>> seen(columns.size());
  std::string spill;
  for (jet::Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext()) {
    for (size_t i = 0; i < texts.size(); ++i) {
      std::string text(FieldText(rs, static_cast<int>(i), spill));
      if (seen[i].insert(text).second) texts[i].push_back(std::move(text));
    }
  }
  return texts;
}

std::string GetEquipDesc(Program& p, const std::string& equipId) {
  if (Blank(p.EquipDLOC)) return {};
  std::string answer;
  Guard(p, [&] {
    jet::Database db = p.OpenFile(p.EquipDLOC, kEquipDb);
    answer = GetEquipDescOpen(p, db, equipId);
  });
  return answer;
}

std::string GetItemDesc(Program& p, const std::string& item) {
  if (Blank(p.InvDLOC)) return {};
  std::string answer;
  Guard(p, [&] {
    jet::Database db = p.OpenFile(p.InvDLOC, kInvDb);
    answer = GetItemDescOpen(p, db, item);
  });
  return answer;
}

std::string GetEquipDescOpen(Program& p, jet::Database& equipDb, const std::string& equipId) {
  return QuietText(p, equipDb, "Select e_Desc from Equip where e_ID = ?", {KeyText(equipId)});
}

std::string GetItemDescOpen(Program& p, jet::Database& invDb, const std::string& item) {
  return QuietText(p, invDb, "Select Desc from qItems where Item = ?", {KeyText(item)});
}

std::string GetTaskDesc(Program& p, const std::string& taskNum) {
  std::string answer;
  Guard(p, [&] {
    jet::Database db = p.OpenData(kQTasks);
    answer = QuietText(p, db, "Select TaskDesc from qTasks where TaskNum = ?", {KeyText(taskNum)});
  });
  return answer;
}

bool WOExists(Program& p, const std::string& woNum) {
  return QuietExists(p, "Select WONum from OpenWO where WONum = ?", {woNum});
}

bool IsMultiItemRoutine(Program& p, const std::string& routNum) {
  return QuietExists(p, "Select miRoutNum from rMultiItem where miRoutNum = ?", {routNum});
}

bool IsMultiItemWO(Program& p, const std::string& woNum) {
  bool found = false;
  std::string routNum;
  Guard(p, [&] {
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs = db.OpenRecordset("Select RoutNum from OpenWO where WONum = ?", {woNum});
    // This leaves only the guarded step; `found` stays false, so no second query runs with an
    // empty routine number.
    if (rs.Eof()) return;
    routNum = FieldText(rs.Value(0));
    found = true;
  });
  // The routine is checked after the step has ended and its connection is closed, as that check
  // opens its own.
  return found && IsMultiItemRoutine(p, routNum);
}

bool TaskHasAttach(Program& p, const std::string& taskNum) {
  return QuietExists(p, "Select * from Attach where TaskNum = ?", {taskNum});
}

bool IsEmpAtSite(Program& p, const std::string& empName) {
  bool atSite = false;
  Guard(p, [&] {
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, kUserDb);
    jet::Recordset emp = db.OpenRecordset("Select Empno from Emps where EmpName = ?", {empName});
    // Only the first row of the name is followed: where two employees share a name, the second
    // one's sites are not looked at.
    if (emp.Eof()) return;
    const std::string empNo = FieldText(emp.Value(0));
    jet::Recordset site = db.OpenRecordset(
        "Select * from USites where EmpNo = ? and SiteID = ? and Role <>-1", {empNo, p.CurSiteID});
    atSite = !site.Eof();
  });
  return atSite;
}

jet::Recordset FilterRecordset(Program& p, jet::Recordset& rs, const std::string& filter) {
  jet::Recordset filtered;
  Guard(p, [&] {
    // A filter does not change the rows of `rs` itself but those of a recordset opened from it, so
    // it is set first. It stays set on the caller's `rs` afterwards.
    rs.SetFilter(filter);
    filtered = rs.OpenRecordset();
  });
  return filtered;
}

std::string GetStockLocations(Program& p, const std::string& item) {
  if (Blank(p.InvDLOC)) return {};
  std::string list;
  Guard(p, [&] {
    jet::Database db = p.OpenFile(p.InvDLOC, kInvDb);
    jet::Recordset rs = db.OpenRecordset(
        "Select DISTINCT Warehouse, StockLoc from Inventory where Item = ?", {item});
    std::string rows;
    for (; !rs.Eof(); rs.MoveNext()) {
      if (!rows.empty()) rows += ", ";
      rows += "WH: " + vb::Trim(FieldText(rs.Value("Warehouse"))) +
              " - SL: " + vb::Trim(FieldText(rs.Value("StockLoc")));
    }
    // Set only once all rows are read, so a failure halfway answers "" and not a partial list.
    // Rows MAIN, A1 and MAIN, B2 give "(WH: MAIN - SL: A1, WH: MAIN - SL: B2)".
    if (!rows.empty()) list = "(" + rows + ")";
  });
  return list;
}

std::string GetEmpName(Program& p, const std::string& empNo) {
  static constexpr Failure kFail{"PV344", "Retrieval Failure",
                                 "Could not retrieve data from database."};
  std::string name;
  Retry(p, kFail, [&] {
    name.clear();
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, kUserDb);
    jet::Recordset rs = db.OpenRecordset("Select EmpName from EMPS where EmpNo = ?", {empNo});
    if (!rs.Eof()) name = vb::Trim(FieldText(rs.Value(0)));
  });
  return name;
}

std::string GetEmpNo(Program& p, const std::string& empName) {
  static constexpr Failure kFail{"PV348", "Retrieval Failure",
                                 "Could not retrieve data from database."};
  std::string number;
  Retry(p, kFail, [&] {
    number.clear();
    jet::Database db = p.OpenFile(p.Paths.UserDbFolder, kUserDb);
    jet::Recordset rs = db.OpenRecordset("Select EmpNo from EMPS where EmpName = ?", {empName});
    if (!rs.Eof()) number = vb::Trim(FieldText(rs.Value(0)));
  });
  return number;
}

std::string GetInvPartQty(Program& p, const std::string& woNum) {
  static constexpr Failure kFail{"PV274", "Retrieval Error",
                                 "Could not retrieve data from database."};
  if (Blank(p.InvDLOC)) return "Not Applicable";
  std::string qty = "0.00";
  const bool ok = Retry(p, kFail, [&] {
    qty = "0.00";
    jet::Database db = p.OpenData(kQTasks);
    // A line without a quantity (blank or Null, as old sites hold them)
    // counts for nothing rather than failing the sum.
    jet::Recordset rs = db.OpenRecordset(
        "Select sum(iif(trim(nz(Partqty, '')) = '', Null, cdbl(Partqty))) as [TTL] from WOParts "
        "where WONum = ? and Inventoried = 1",
        {woNum});
    if (rs.Eof()) return;
    const vb::Variant total = rs.Value("TTL");
    // A sum over no rows, or over lines that all lack a quantity, is one row with Null; `qty` then
    // keeps its "0.00".
    if (total.isNull() || total.isEmpty() || FieldText(total).empty()) return;
    // At least one decimal and at most four: 2.12346 becomes "2.1235". A sum that is zero reads
    // "0.0", unlike the "0.00" of an order without quantities.
    qty = vb::Format(total, "0.0###");
  });
  return ok ? qty : "0.00";
}

namespace {

// qItems compares its Item texts without regard to the case of ASCII letters;
// the cost map keys them the same way.
std::string InventoryCostKey(std::string text) {
  // Only a to z change, and blanks are kept: "Ab-1" becomes "AB-1". Both the filling of the map
  // and the search in it must pass through here, or equal items would miss each other.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Writes `cost` over the task parts of `key` when it differs in value from
// `storedCost`.
void WriteTaskPartCost(jet::Database& tasks, const std::string& key, const std::string& cost,
                       const std::string& storedCost) {
  // Compared as numbers, so "12.50" against "12.5" writes nothing. Text without a leading number
  // counts as 0, so an empty cost leaves a stored "0" alone.
  if (vb::Val(cost) == vb::Val(storedCost)) return;
  tasks.Execute("Update Parts set PartCost = ? where Part = ?", {cost, key});
}

}  // namespace

// The inventory's costs are read once for the whole pass, each item's first
// row counting, rather than once per task part.
void RefreshTaskPartCosts(Program& p) {
  static constexpr Failure kFail{"PV246", "Retrieval Error",
                                 "Could not retrieve data from database."};
  static constexpr Failure kPartFail{"PV247", "Retrieval Error",
                                     "Could not retrieve data from database."};
  Retry(p, kFail, [&] {
    jet::Database db = p.OpenData(kQTasks);
    jet::Recordset rs = db.OpenRecordset("SELECT * from Parts where Inventoried = 1");
    std::unordered_map<std::string, std::string> costs;
    // The inventory is opened only when the first inventoried task part turns up; without one it
    // is never touched.
    bool costsRead = false;
    for (; !rs.Eof(); rs.MoveNext()) {
      // Window events run here while the recordset is open, so their handlers must bear being
      // called in the middle of the pass.
      p.Driver().DoEvents();
      if (!costsRead) {
        costsRead = true;
        // Giving up on the costs ends the pass by a plain return, so the outer retry does not
        // start it again.
        if (!Retry(p, kPartFail, [&] {
              // A repeated attempt must begin with an empty map, since try_emplace keeps what is
              // there and would hold on to costs from the failed read.
              costs.clear();
              jet::Database inv = p.OpenFile(p.InvDLOC, kInvDb);
              for (jet::Recordset items = inv.OpenRecordset("Select Item, Cost from qItems");
                   !items.Eof(); items.MoveNext())
                costs.try_emplace(InventoryCostKey(FieldText(items.Value(0))),
                                  FieldText(items.Value(1)));
            }))
          return;
      }
      const std::string key = vb::UCase(vb::Trim(FieldText(rs.Value("Part"))));
      const auto cost = costs.find(InventoryCostKey(key));
      if (cost == costs.end()) continue;
      const std::string stored = vb::Trim(FieldText(rs.Value("PartCost")));
      // A part that fails is reported under its own code and passed over; the rows after it are
      // still handled.
      Retry(p, kPartFail, [&] { WriteTaskPartCost(db, key, cost->second, stored); });
    }
  });
}

void UpdateTaskPartCost(Program& p, const std::string& part, const std::string& storedCost) {
  static constexpr Failure kFail{"PV247", "Retrieval Error",
                                 "Could not retrieve data from database."};
  Retry(p, kFail, [&] {
    jet::Database tasks = p.OpenData(kQTasks);
    jet::Database inv = p.OpenFile(p.InvDLOC, kInvDb);
    // Put in capitals but not trimmed, so the caller passes the part without surrounding blanks.
    const std::string key = vb::UCase(part);
    jet::Recordset rs = inv.OpenRecordset("Select * from qItems where item = ?", {key});
    if (rs.Eof()) return;
    WriteTaskPartCost(tasks, key, FieldText(rs.Value("Cost")), storedCost);
  });
}

}  // namespace core
