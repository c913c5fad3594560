// The old site (DemoSize::Old): the small site's model left as years of use
// leave a site. Names that other records copy are changed before those
// records are made, so that every copy agrees; blanks are set in the model
// where the program's records copy them (a task's into its orders); and
// what the model cannot hold (Null beside '', reservations that wait,
// stock below what is reserved) is written into the files before they are
// committed. Every choice is by position, not by chance, so that each kind
// of odd value is there whatever the seed.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <span>
#include <stdexcept>

#include "host/demo_model.h"
#include "host/host_schema.h"
#include "jet/database.h"
#include "vb/strings.h"

namespace host::demo {

namespace {

constexpr std::string_view kDot = "\xC2\xB7";  // the middle dot "·"
// "SHOP RAGS·BOX|10", a line of other parts.
constexpr const char* kRagsBox =
    "SHOP RAGS\xC2\xB7"
    "BOX|10";

bool StartsWith(const std::string& s, const std::string& head) {
  return s.size() >= head.size() && s.compare(0, head.size(), head) == 0;
}

// Gives item `e` the id `id`; its components, children and meter follow.
void RenameItem(Model& m, int e, const std::string& id) {
  const std::string old = m.equipment[e].id;
  auto renamed = [&](std::string& s, char after) {
    if (s == old || StartsWith(s, old + after)) s = id + s.substr(old.size());
  };
  for (Equipment& x : m.equipment) {
    renamed(x.id, '-');
    renamed(x.parent, '-');
    renamed(x.meter, ' ');
  }
  for (std::string& meter : m.meters) renamed(meter, ' ');
}

// The machines in service, in model order.
std::vector<int> Machines(const Model& m) {
  std::vector<int> out;
  for (size_t e = 0; e < m.equipment.size(); ++e) {
    if (m.equipment[e].level == 2 && m.equipment[e].retired.empty())
      out.push_back(static_cast<int>(e));
  }
  return out;
}

// Whether an item id is one AgeNames made odd.
bool OddId(const std::string& id) {
  return id.find(kDot) != std::string::npos || id.find('|') != std::string::npos ||
         std::any_of(id.begin(), id.end(),
                     [](char c) { return static_cast<unsigned char>(c) > 127; });
}

void Rename(Person& p, const char* name, const char* mailbox, const std::string& domain) {
  p.name = name;
  p.email = std::string(mailbox) + "@" + domain;
}

StockItem* FindStock(Model& m, std::string_view item) {
  for (StockItem& s : m.stock) {
    if (s.item == item) return &s;
  }
  return nullptr;
}

// Meters nobody has read since the site's program took the stored form of
// the date: the date of their last reading stands as an older version
// wrote it, in the workstation's short date (ScheduleRoutine writes it).
// Of the meters of routines, by position, the first of every three was read
// on a day of 12 or less other than its month's number (a text that reads
// as another day in the other order), the second on a day after the 12th,
// and the third lately, in the stored form. The older readings lie a week
// or more before today and after every routine was set up (BuildRoutines).
void AgeMeterReadings(Model& m) {
  std::vector<int> meters;  // the machines of meter routines, in routine order
  for (const Routine& r : m.routines) {
    if (r.metType.empty()) continue;
    const int machine = m.equipment[r.equipment].machine;
    if (std::find(meters.begin(), meters.end(), machine) == meters.end()) meters.push_back(machine);
  }
  for (size_t i = 0; i < meters.size(); ++i) {
    if (i % 3 == 2) continue;
    int day = m.today - 7 - static_cast<int>(i);
    for (;; --day) {
      const Ymd t = SplitDay(day);
      if (i % 3 == 0 ? t.d <= 12 && t.d != t.m : t.d > 12) break;
    }
    m.equipment[meters[i]].olderReading = day;
  }
}

}  // namespace

void AgeNames(Model& m) {
  // The crew's posts (demo_people.cpp): 4, 5, 8 mechanics, 10 an
  // electrician, 13 a controls technician, 3 the production supervisor
  // (who asks for work), 2 the plant manager.
  const std::string& domain = m.companyDomain;
  Rename(m.people[4], "Se\xC3\xA1n O'Brien", "sean.obrien", domain);
  Rename(m.people[5], "\xC5\x81ukasz Wi\xC5\x9Bniewski", "lukasz.wisniewski", domain);
  Rename(m.people[8], "Marcel\xC2\xB7l\xC3\xAD Puig", "marcelli.puig", domain);
  Rename(m.people[10],
         "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
         "ivan.petrov", domain);
  Rename(m.people[13], "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E", "yamada", domain);
  Rename(m.people[3], "Karen \xC3\x98rsted", "karen.orsted", domain);
  m.people[2].cls.clear();  // an employee without a class

  const char* companies[] = {"O'MALLEY MECHANICAL", "\xC3\x98RSTED SERVICE A/S",
                             "NORD|S\xC3\x9C"
                             "D ELEKTRO",
                             "PUIG\xC2\xB7SERVEIS",
                             "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xB7\xA5\xE6\xA5\xAD"};
  for (size_t i = 0; i < std::size(companies) && i + 1 < m.companies.size(); ++i) {
    Company& c = m.companies[i + 1];
    c.name = companies[i];
    c.email = "service@" + vb::LCase(c.vendor) + ".example";
  }

  // Items: ids with "·", "|" and non-Latin letters, descriptions with an
  // apostrophe (the equipment add-in's own, as typed) and foreign words,
  // and a machine and a line without a cost centre.
  const std::vector<int> machines = Machines(m);
  auto lastDash = [&](int e, const std::string& with) {
    std::string id = m.equipment[e].id;
    id.replace(id.rfind('-'), 1, with);
    return id;
  };
  RenameItem(m, machines[0], lastDash(machines[0], std::string(kDot)));
  RenameItem(m, machines[1], lastDash(machines[1], "|"));
  RenameItem(m, machines[2], "\xC3\x98" + m.equipment[machines[2]].id.substr(1));
  RenameItem(m, machines[3], "\xE5\xB1\xB1\xE7\x94\xB0-" + m.equipment[machines[3]].id);
  m.equipment[machines[4]].desc = "OPERATOR'S " + m.equipment[machines[4]].desc;
  m.equipment[machines[5]].desc +=
      " \xC2\xB7 \xC3\x96LPUMPE | \xE6\xB2\xB9\xE6\xB3\xB5";  // " · ÖLPUMPE | 油泵"
  m.equipment[machines[6]].desc =
      "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81 " + m.equipment[machines[6]].desc;  // "Насос "
  for (Equipment& e : m.equipment) {
    if (e.machine == machines[7] || e.id == m.equipment[machines[7]].id) e.costCenter.clear();
  }
  for (Equipment& e : m.equipment) {
    if (e.level == 1 && e.plant == 1) {
      e.costCenter.clear();
      break;
    }
  }

  // Stock items: one with "|", one with Polish letters, one with an
  // apostrophe, one described in Russian.
  const std::pair<const char*, const char*> stock[] = {
      {"LUB-EP2-400G", "LUB-EP2|400G"},
      {"BRG-6204-2RS", "\xC5\x81O\xC5\xBBYSKO-6204"},  // ŁOŻYSKO-6204
      {"SEL-ORING-KIT", "O'RING-KIT"},
  };
  for (const auto& [from, to] : stock) {
    if (StockItem* s = FindStock(m, from)) s->item = to;
  }
  if (StockItem* s = FindStock(m, "FLT-HYD-10MIC"))
    s->desc = "\xD0\xA4\xD0\x98\xD0\x9B\xD0\xAC\xD0\xA2\xD0\xA0 10 MICRON \xC2\xB7 HYD";  // ФИЛЬТР
}

void AgeTasks(Model& m) {
  std::vector<Task*> inHouse, contracted, withParts;
  for (Task& k : m.tasks) {
    if (!k.parts.empty()) withParts.push_back(&k);
    if (k.multi == "Y") continue;
    (k.resp == "0" ? inHouse : contracted).push_back(&k);
  }

  // The renamed people each do the work of a task of their class; a task
  // whose class is blank names its individual, as the task window requires.
  const int renamed[] = {4, 5, 8, 10, 13};
  auto isRenamed = [&](int person) {
    return std::find(std::begin(renamed), std::end(renamed), person) != std::end(renamed);
  };
  for (const int person : renamed) {
    for (Task* k : inHouse) {
      if (k->cls != m.people[person].cls || isRenamed(k->assignee)) continue;
      k->assignee = person;
      k->assignTo = vb::UCase(m.people[person].name);
      k->staffQty = "1";
      break;
    }
  }
  int assigned = 0;
  for (size_t i = 0; i < inHouse.size(); ++i) {
    Task& k = *inHouse[i];
    if (k.assignee >= 0 && assigned++ % 3 == 0) k.cls.clear();
    switch (i % 5) {
      case 0:
        k.ihCostC.clear();
        break;
      case 1:
        k.staffQty.clear();
        break;
      case 2:
        k.ihTax.clear();
        break;
      case 3:
        k.ihCostC.clear(), k.staffQty.clear();
        break;
      default:
        break;
    }
  }
  for (size_t i = 0; i < contracted.size(); ++i) {
    Task& k = *contracted[i];
    if (i + 1 < m.companies.size() && i < 5) {
      k.company = static_cast<int>(i) + 1;
      k.contractor = m.companies[k.company].name;
      k.rateHR = m.companies[k.company].rate;
    }
    if (i % 3 == 0) k.conCostC.clear();
    if (i % 3 == 1) k.conTax.clear();
  }

  for (size_t i = 0; i < m.tasks.size(); ++i)
    AgeTexts(m.tasks[i].desc, m.tasks[i].workInst, m.tasks[i].notes, i);

  size_t kind = 0;
  for (Task* k : withParts) kind += AgePartLines(k->parts, kind);
}

void AgeTexts(std::string& desc, std::string& instructions, std::string& notes, size_t kind) {
  // Apostrophes as the windows store them ("`"), "·", "|", Cyrillic and
  // Japanese.
  switch (kind % 8) {
    case 0:
      desc += " - OPERATOR`S ROUND";
      break;
    case 1:
      desc += " \xC2\xB7 WEEKLY";
      break;
    case 2:
      desc += " | LINE 2";
      break;
    case 3:
      desc +=
          " - \xD0\x9F\xD0\xA0\xD0\x9E\xD0\x92\xD0\x95\xD0\xA0\xD0\x9A\xD0\x90";  // " - ПРОВЕРКА"
      break;
    case 4:
      desc += " - \xE7\x82\xB9\xE6\xA4\x9C";  // " - 点検"
      break;
    case 5:
      instructions += "\r\nDon`t skip the lock-out \xC2\xB7 see the maker`s sheet | p. 4.";
      break;
    case 6:
      notes =
          "Maker`s manual: \xC3\x98rsted \xC2\xB7 page 12 | section 4, \xE5\xB1\xB1\xE7\x94\xB0.";
      break;
    default:
      break;
  }
}

bool AgePartLines(std::vector<PartLine>& parts, size_t kind) {
  // An inventory line without a part and a line without a quantity come
  // twice in each round: they are shared out between '' and Null.
  enum Kind { Blank, Spaces, Padded, OtherBlank, NoQuantity, DotAndBar, None };
  static constexpr Kind kRound[] = {Blank,     Spaces, Padded, OtherBlank, NoQuantity,
                                    DotAndBar, Blank,  None,   NoQuantity};
  if (parts.empty()) return false;
  auto firstOf = [&](int inventoried) -> PartLine* {
    for (PartLine& p : parts) {
      if (p.inventoried == inventoried) return &p;
    }
    return nullptr;
  };
  PartLine* stock = firstOf(1);
  switch (kRound[kind % std::size(kRound)]) {
    case Blank:
    case Spaces:
      if (!stock) return false;
      stock->part = kRound[kind % std::size(kRound)] == Blank ? "" : "   ";
      stock->stock = -1;  // the add-in holds nothing for a part without a name
      return true;
    case Padded:
      if (!stock || stock->part != vb::Trim(stock->part)) return false;
      stock->part = " " + stock->part + " ";
      return true;
    case OtherBlank:
      if (PartLine* other = firstOf(0)) {
        other->part.clear();
      } else {
        parts.push_back({"", "1", "2.50", 0, -1, 1});
      }
      return true;
    case NoQuantity:
      parts.front().qty.clear();
      parts.front().quantity = 0;
      return true;
    case DotAndBar:
      parts.push_back({kRagsBox, "1", "4.50", 0, -1, 1});
      return true;
    case None:
      return true;
  }
  return true;
}

void AgeRoutines(Model& m) {
  AgeMeterReadings(m);
  std::vector<int> odd;
  for (int e : Machines(m)) {
    if (OddId(m.equipment[e].id)) odd.push_back(e);
  }
  size_t nextOdd = 0;
  for (size_t i = 0; i < m.routines.size(); ++i) {
    Routine& r = m.routines[i];
    if (i % 4 == 0) r.cat2.clear();
    if (i % 5 == 0) r.cat3.clear();
    if (r.lines.empty()) continue;
    // One item of each round is an odd one; the others lose their class
    // (keeping their individual), cost centre or staff quantity.
    if (!odd.empty()) {
      const int e = odd[nextOdd++ % odd.size()];
      const bool listed = std::any_of(r.lines.begin(), r.lines.end(),
                                      [&](const MultiLine& l) { return l.equipment == e; });
      if (!listed) {
        r.lines.back().item = m.equipment[e].id;
        r.lines.back().equipment = e;
        if (r.lines.back().resp == "0") r.lines.back().ihCostC = m.equipment[e].costCenter;
      }
    }
    for (size_t k = 0; k + 1 < r.lines.size(); ++k) {
      MultiLine& l = r.lines[k];
      if (l.resp != "0") continue;
      if (k % 3 == 0 && l.assignee >= 0) l.cls.clear();
      if (k % 3 == 1) l.ihCostC.clear();
      if (k % 3 == 2) l.staffQty.clear();
    }
  }
}

namespace {

// Columns that hold '' on some rows and Null on others, by table, with the
// key that tells the rows apart and the rows of one kind (a blank cost
// centre of an in-house order of the queue, a blank part of an inventory
// line of an order awaiting approval) that share them out.
struct NullColumns {
  const char* table;
  const char* key;
  std::vector<const char*> columns;
  const char* kind = nullptr;
};

const NullColumns kTaskNulls[] = {
    {"qTasks",
     "TaskNum",
     {"Project", "TaskNotes", "AssignTo", "Contractor", "RateHR", "MeterUnit", "EstTime"}},
    {"qTasks", "TaskNum", {"Class", "IHCostC", "StaffQty", "IHTax"}, "Resp = '0'"},
    {"qTasks", "TaskNum", {"ConCostC", "ConTax"}, "Resp = '1'"},
    {"Parts", "TaskNum", {"Part"}, "Inventoried = 1"},
    {"Parts", "TaskNum", {"Part"}, "Inventoried <> 1"},
    {"Parts", "TaskNum", {"PartQty"}},
    {"rTasks", "RoutNum", {"CascRoutine", "metType",  "rCat1",         "rCat2",
                           "rCat3",       "rCat4",    "ORTaxOpt",      "ORTaxMisc",
                           "ORResp",      "ORClass",  "ORAssignTo",    "ORIHCostC",
                           "ORStaffQty",  "ORIHTax",  "ORContractor",  "ORRateHR",
                           "ORConCostC",  "ORConTax", "LastMeterDate", "LastCount"}},
    {"rMultiItem",
     "miRoutNum",
     {"miClass", "miAssignTo", "miIHCostC", "miStaffQty", "miContractor", "miRateHR",
      "miConCostC"}},
    {"OpenWO",
     "WONum",
     {"Project", "TaskNotes", "AssignTo", "Contractor", "RateHR", "MeterUnit", "rCat1", "rCat2",
      "rCat3", "rCat4", "FailCode", "RCFACode"}},
    {"OpenWO",
     "WONum",
     {"Class", "IHCostC", "StaffQty", "IHTax"},
     "Resp = '0' AND ReqApproval = '0'"},
    {"OpenWO",
     "WONum",
     {"Class", "IHCostC", "StaffQty", "IHTax"},
     "Resp = '0' AND ReqApproval <> '0'"},
    {"OpenWO", "WONum", {"ConCostC", "ConTax"}, "Resp = '1' AND ReqApproval = '0'"},
    {"OpenWO", "WONum", {"ConCostC", "ConTax"}, "Resp = '1' AND ReqApproval <> '0'"},
    {"WOParts",
     "WONum",
     {"Part"},
     "Inventoried = 1 AND WONum IN (SELECT WONum FROM OpenWO WHERE ReqApproval = '0')"},
    {"WOParts",
     "WONum",
     {"Part"},
     "Inventoried = 1 AND WONum NOT IN (SELECT WONum FROM OpenWO WHERE ReqApproval = '0')"},
    {"WOParts", "WONum", {"Part"}, "Inventoried <> 1"},
    {"WOParts",
     "WONum",
     {"PartQty"},
     "WONum IN (SELECT WONum FROM OpenWO WHERE ReqApproval = '0')"},
    {"WOParts",
     "WONum",
     {"PartQty"},
     "WONum NOT IN (SELECT WONum FROM OpenWO WHERE ReqApproval = '0')"},
    {"oMultiItem",
     "miWONum",
     {"miClass", "miAssignTo", "miIHCostC", "miStaffQty", "miContractor", "miRateHR",
      "miConCostC"}},
};

const NullColumns kHistoryNulls[] = {
    {"WOC",
     "WONum",
     {"Project", "TaskNotes", "Class", "AssignTo", "IHCostC", "StaffQty", "Contractor", "RateHR",
      "ConCostC", "rCat1", "rCat2", "rCat3", "rCat4", "FailCode", "RCFACode"}},
    {"cParts", "WONum", {"Part", "PartQty"}},
};

// Every other row (by key) of those blank in a column holds Null instead.
void SetNulls(jet::Database& db, std::span<const NullColumns> tables) {
  for (const NullColumns& t : tables) {
    for (const char* c : t.columns) {
      const std::string table = std::string("[") + t.table + "]",
                        column = std::string("[") + c + "]", key = std::string("[") + t.key + "]",
                        where = " WHERE " + column + " = ''" +
                                (t.kind ? std::string(" AND ") + t.kind : std::string());
      jet::Params keys;
      {
        jet::Recordset rs = db.OpenRecordset("SELECT DISTINCT " + key + " FROM " + table + where +
                                             " ORDER BY " + key);
        for (bool take = false; !rs.Eof(); rs.MoveNext(), take = !take) {
          if (take) keys.push_back(rs.Value(0));
        }
      }
      if (keys.empty()) continue;
      std::string marks;
      for (size_t i = 0; i < keys.size(); ++i) marks += i ? ", ?" : "?";
      db.Execute("UPDATE " + table + " SET " + column + " = NULL" + where + " AND " + key +
                     " IN (" + marks + ")",
                 keys);
    }
  }
}

std::string Text(const vb::Variant& v) {
  return vb::IsNull(v) ? std::string() : vb::CStr(v);
}

struct Line {
  std::string wo, part;
  double qty = 0;
};

}  // namespace

void AgeFiles(Model& m, jet::Database& tasks, jet::Database& history, jet::Database& inventory) {
  // Two in-house tasks whose estimate is blank.
  int blank = 0;
  for (const Task& k : m.tasks) {
    if (k.resp != "0" || k.multi == "Y" || blank >= 2) continue;
    tasks.Execute("UPDATE qTasks SET EstTime = '' WHERE TaskNum = ?", {k.num});
    ++blank;
  }
  SetNulls(tasks, kTaskNulls);
  SetNulls(history, kHistoryNulls);
  // Orders and log rows that other programs wrote without the columns a
  // blank text may not fill (added by upgrades): Null there.
  const char* const everyThird = " WHERE Right(WONum, 1) IN ('2', '5', '8')";
  tasks.Execute(std::string("UPDATE OpenWO SET Downtime = NULL, TaxOpt = NULL, TaxMisc = NULL") +
                everyThird);
  tasks.Execute(std::string("UPDATE Ind_Audit SET CmpMin = NULL, Downtime = NULL") + everyThird);
  history.Execute(std::string("UPDATE WOC SET Downtime = NULL, TaxOpt = NULL, TaxMisc = NULL") +
                  everyThird);
  history.Execute(std::string("UPDATE cAudit SET CmpMin = NULL, Downtime = NULL") + everyThird);

  // The open orders' named inventory lines, by order and part as the
  // add-in holds them (trimmed), of orders not awaiting approval.
  std::set<std::string> items;
  for (const StockItem& s : m.stock) items.insert(s.item);
  std::map<std::pair<std::string, std::string>, double> held;
  {
    jet::Recordset rs = tasks.OpenRecordset(
        "SELECT p.WONum, p.Part, p.PartQty FROM WOParts AS p, OpenWO AS o WHERE p.WONum = "
        "o.WONum AND p.Inventoried = 1 AND o.ReqApproval = '0' ORDER BY p.WONum");
    for (; !rs.Eof(); rs.MoveNext()) {
      const std::string part = vb::Trim(Text(rs.Value(1)));
      const double qty = vb::Val(Text(rs.Value(2)));
      if (!items.count(part) || qty <= 0) continue;
      held[{vb::CStr(rs.Value(0)), part}] += qty;
    }
  }
  std::vector<Line> lines;
  std::set<std::string> orders;
  for (const auto& [key, qty] : held) {
    // One line of each of three orders, their parts all different.
    if (lines.size() == 3 || orders.count(key.first)) continue;
    bool partTaken = false;
    for (const Line& l : lines) partTaken |= l.part == key.second;
    if (partTaken) continue;
    lines.push_back({key.first, key.second, qty});
    orders.insert(key.first);
  }
  if (lines.size() < 3) throw std::runtime_error("demo site: too few reserved lines to age");
  std::string unlisted;  // a stock item none of the three lines names
  for (const StockItem& s : m.stock) {
    if (s.item != lines[0].part && s.item != lines[1].part && s.item != lines[2].part &&
        held.count({lines[2].wo, s.item}) == 0) {
      unlisted = s.item;
      break;
    }
  }

  // The reservations that wait: the add-in holds nothing for the first
  // line, too much for the second (whose row an older program wrote,
  // naming its part only in the line), and a part the third order no
  // longer lists; and a row of an order closed since.
  host::CreateProgramTables(tasks, "QTASKS.MDB");
  const std::string dot(kDot);
  auto pending = [&](const std::string& wo, const vb::Variant& part, const std::string& line) {
    tasks.Execute("INSERT INTO ResvPending (WONum, ResvLine, Part) VALUES (?, ?, ?)",
                  {wo, line, part});
    ++m.summary.pendingReservations;
  };
  auto qtyText = [](double q) { return Plain(q); };
  pending(lines[0].wo, lines[0].part,
          lines[0].wo + dot + lines[0].part + dot + qtyText(lines[0].qty));
  inventory.Execute("DELETE FROM Reserved WHERE WONum = ? AND Item = ?",
                    {lines[0].wo, lines[0].part});
  m.summary.reservations -= inventory.RecordsAffected();
  pending(lines[1].wo, vb::Null, lines[1].wo + dot + lines[1].part + dot + qtyText(lines[1].qty));
  inventory.Execute("UPDATE Reserved SET Qty = Qty + 2 WHERE WONum = ? AND Item = ?",
                    {lines[1].wo, lines[1].part});
  pending(lines[2].wo, unlisted, lines[2].wo + dot + unlisted + dot + "1");
  inventory.Execute(
      "INSERT INTO Reserved (WONum, Item, Qty, ReservedOn, ReservedBy) VALUES (?, ?, ?, ?, ?)",
      {lines[2].wo, unlisted, 1.0, Mdy(m.today - 3), m.Admin().name});
  ++m.summary.reservations;
  {
    jet::Recordset rs = history.OpenRecordset("SELECT Max(WONum) FROM WOC WHERE CloseType = '0'");
    const std::string closed = vb::Left(vb::CStr(rs.Value(0)), 6);
    pending(closed, lines[0].part, closed + dot + lines[0].part + dot + "1");
  }

  // Two stock items, reserved by open orders, of which less is on hand
  // than the orders' lines hold; not the parts of the waiting lines.
  std::vector<StockItem*> reserved;
  for (StockItem& s : m.stock) {
    if (s.reserved > 0 && s.item != lines[0].part && s.item != lines[1].part &&
        s.item != lines[2].part && s.item != unlisted)
      reserved.push_back(&s);
  }
  std::sort(reserved.begin(), reserved.end(),
            [](const StockItem* a, const StockItem* b) { return a->reserved > b->reserved; });
  for (size_t i = 0; i < reserved.size() && i < 2; ++i) {
    StockItem& s = *reserved[i];
    inventory.Execute("UPDATE Inventory SET QtyOnHand = 0 WHERE Item = ?", {s.item});
    inventory.Execute(
        "UPDATE Inventory SET QtyOnHand = ? WHERE Item = ? AND Warehouse = ? AND "
        "StockLoc = ?",
        {std::floor(s.reserved / 2), s.item, s.locations.front().warehouse,
         s.locations.front().bin});
    ++m.summary.shortStockItems;
  }
}

}  // namespace host::demo
