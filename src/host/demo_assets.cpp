// The demo site's assets and the host's own rows: the equipment hierarchy
// (plants, lines, machines, components) with cost centres, states and
// meters; the spare parts with their stock; the contractors; the users with
// their classes and wages; the site's working calendar.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>

#include "host/demo_model.h"
#include "jet/database.h"

namespace host::demo {

namespace {

// Builds the site's equipment and stock in the shared Model, then writes these and the people,
// companies and calendar as database rows. BuildEquipment must run before BuildStock, because it
// fills the warehouse list that the stock locations are drawn from. The Write functions take the
// model as the build steps left it, except that WriteStock still raises quantities that fall short
// of reservations, so reservations must be settled by then. Each Write function also leaves counts
// in m.summary. Random choices come from the Rng passed in, so an added or moved draw shifts the
// ones after it.
constexpr const char* kMaintenanceCC = "9000-MAINTENANCE";
constexpr const char* kContractCC = "9100-CONTRACTED";

// Makes "SN-" plus eight characters from a set without I, O and Q. Nothing checks for repeats, so
// a serial must not be used as a key.
std::string Serial(Rng& rng) {
  static constexpr std::string_view kChars = "ABCDEFGHJKLMNPRSTUVWXYZ0123456789";
  std::string s = "SN-";
  for (int i = 0; i < 8; ++i) s += kChars[rng.Below(kChars.size())];
  return s;
}

// Pads to at least two digits: 7 gives "07", while 100 stays "100". Sixteen bytes hold any 32-bit
// int with its sign and terminator.
std::string Two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

// Appends depth first: a plant, a line, a machine, then that machine's components. Every parent
// therefore stands before its children in m.equipment, and WriteEquipment keeps that order in the
// table.
void BuildEquipment(Model& m, Rng rng) {
  const Scale& s = *m.scale;
  // These must include the meter units of the machine catalogue (HOURS, STROKES, CYCLES) and the
  // IN and LB that WriteEquipment puts on physical items.
  m.units = {"HOURS", "STROKES", "CYCLES", "IN", "FT", "MM", "LB", "KG"};
  m.opStatus = {{"RUNNING", "1"}, {"STANDBY", "1"},      {"LIMITED", "1"},
                {"DOWN", "0"},    {"UNDER REPAIR", "0"}, {"RETIRED", "0"}};
  m.costCenters = {kMaintenanceCC, kContractCC};
  // Plant shutdown days, the same every year.
  m.noDays = {"01/01", "07/04", "12/24", "12/25", "12/26", "12/31"};
  // The first entry is the main store, where each stock item has its first location. BuildStock
  // picks second locations from the rest, so the list needs at least two names.
  m.warehouses = {"MAIN STORES", "TOOL CRIB", "SATELLITE STORES"};

  const std::span<const LineKind> lineKinds = LineKinds();
  std::vector<int> others;
  // Collects every line kind but the last, which is kept aside as the utilities line that each
  // plant gets. Writing i + 1 < size rather than i < size - 1 avoids unsigned wraparound on an
  // empty list.
  for (size_t i = 0; i + 1 < lineKinds.size(); ++i) others.push_back(static_cast<int>(i));
  const int util = static_cast<int>(lineKinds.size()) - 1;

  for (int p = 0; p < s.plants; ++p) {
    Equipment plant;
    plant.id = "P" + std::to_string(p + 1);
    // The names wrap around when there are more plants than names: with 16 names, plant index 16
    // takes the first name again. The id stays unique because it uses the plant number.
    const std::string plantName = PlantNames()[p % PlantNames().size()];
    plant.desc = "PLANT " + std::to_string(p + 1) + " - " + plantName;
    plant.costCenter = std::to_string(p + 1) + "000-PLANT";
    m.costCenters.push_back(plant.costCenter);
    plant.status = "RUNNING";
    plant.location = plantName;
    plant.plant = p;
    m.areas.push_back(plantName);
    m.equipment.push_back(plant);

    rng.Shuffle(others);
    // The front of the freshly shuffled list gives this plant a random set of line kinds without
    // repeats. The utilities line is then added at the end, so it has the highest line number.
    std::vector<int> lines(others.begin(),
                           others.begin() + std::min<size_t>(s.otherLinesPerPlant, others.size()));
    lines.push_back(util);
    for (size_t li = 0; li < lines.size(); ++li) {
      const LineKind& lk = lineKinds[lines[li]];
      Equipment line;
      line.level = 1;
      line.plant = p;
      line.id = plant.id + "-L" + std::to_string(li + 1);
      line.desc = std::string(lk.name) + " " + std::to_string(li + 1);
      line.parent = plant.id;
      // Plant number, line kind position plus one, then "00-" and the kind's code: plant index 0
      // with kind index 0 gives "1100-STAMP", and with kind index 6 "1700-UTIL". The digit follows
      // the kind, not the line's place in the plant.
      line.costCenter =
          std::to_string(p + 1) + std::to_string(lines[li] + 1) + "00-" + std::string(lk.code);
      m.costCenters.push_back(line.costCenter);
      line.status = "RUNNING";
      line.bldg = "BLDG " + std::string(1, static_cast<char>('A' + li % 4));
      line.floor = "1";
      line.line = "LINE " + std::to_string(li + 1);
      line.location = plantName;
      m.equipment.push_back(line);

      // Counts machines per code within one line, across the repeats too. A line with three
      // presses and a repeat of 2 numbers them PRESS-01 to PRESS-06, so ids stay unique.
      std::map<std::string, int> numbers;
      for (int r = 0; r < s.machineRepeat; ++r) {
        for (const char* code : lk.machines) {
          // The result is used without a null check, so every code in a line's machine list must
          // exist in the machine catalogue.
          const MachineKind* kind = FindMachineKind(code);
          const int kindIndex = static_cast<int>(kind - MachineKinds().data());
          Equipment mc;
          mc.level = 2;
          mc.plant = p;
          mc.kind = kindIndex;
          // The machine's own index, taken before it is appended. Components store the same index,
          // so both levels lead to the machine in the same way.
          mc.machine = static_cast<int>(m.equipment.size());
          const int n = ++numbers[code];
          mc.id = "P" + std::to_string(p + 1) + "L" + std::to_string(li + 1) + "-" + code + "-" +
                  Two(n);
          mc.maker = kind->makers[rng.Below(kind->makers.size())];
          mc.desc = std::string(kind->desc) + " " + Two(n) + " - " + mc.maker;
          mc.parent = line.id;
          mc.costCenter = line.costCenter;
          mc.bldg = line.bldg;
          mc.floor = line.floor;
          mc.line = line.line;
          mc.location = "BAY " + std::to_string(1 + rng.Below(12));
          mc.serial = Serial(rng);
          const double roll = rng.Real();
          // Splits the roll into 86% RUNNING, 8% STANDBY and 6% LIMITED. A retirement drawn below
          // overrides the result.
          mc.status = roll < 0.86 ? "RUNNING" : roll < 0.94 ? "STANDBY" : "LIMITED";
          mc.meter = mc.id + " " + kind->meterUnit;
          mc.usage = rng.Real(kind->usageLo, kind->usageHi);
          mc.meterBase = std::round(mc.usage * rng.Real(300, 3000));
          mc.failureRate = rng.Real(kind->failLo, kind->failHi);
          // A few machines were taken out of service during the two years.
          if (rng.Chance(0.03)) {
            mc.retired = Mdy(m.today - rng.Range(30, 600));
            mc.status = "RETIRED";
          }
          m.meters.push_back(mc.meter);
          const int machineIndex = static_cast<int>(m.equipment.size());
          m.equipment.push_back(mc);

          // Chooses a random subset in catalogue order: shuffle the indexes, cut to the wanted
          // number, sort again. Four components shuffled to 2,0,3,1 and cut to two become 0,2. The
          // min keeps resize from adding zero entries, which would repeat component 0.
          std::vector<int> parts(kind->components.size());
          for (size_t k = 0; k < parts.size(); ++k) parts[k] = static_cast<int>(k);
          rng.Shuffle(parts);
          parts.resize(std::min<size_t>(parts.size(), s.componentsPerMachine));
          std::sort(parts.begin(), parts.end());
          for (int k : parts) {
            // Looked up again on each pass, because the push_back at the end of the loop may move
            // the vector's storage and leave an older reference dangling.
            const Equipment& machine = m.equipment[machineIndex];
            Equipment c;
            c.level = 3;
            c.plant = p;
            c.kind = kindIndex;
            c.component = k;
            c.machine = machineIndex;
            c.id = machine.id + "-" + kind->components[k].code;
            c.desc = kind->components[k].desc;
            c.parent = machine.id;
            c.costCenter = machine.costCenter;
            c.bldg = machine.bldg;
            c.floor = machine.floor;
            c.line = machine.line;
            c.location = machine.location;
            c.serial = Serial(rng);
            c.status = machine.retired.empty() ? "RUNNING" : "RETIRED";
            c.retired = machine.retired;
            c.failureRate = machine.failureRate;
            m.equipment.push_back(c);
          }
        }
      }
    }
  }
}

// Fills the stock up to scale->stockItems in three stages: the catalogue's parts, a run of extra
// bearings, then numbered alternates. Each stage stops as soon as the total is reached.
void BuildStock(Model& m, Rng rng) {
  const std::span<const PartTemplate> base = PartTemplates();
  auto add = [&](std::string item, std::string desc, const PartTemplate& t, double cost) {
    StockItem it;
    it.item = std::move(item);
    it.desc = std::move(desc);
    it.category = t.category;
    it.uom = t.uom;
    it.cost = cost;
    it.active = "YES";
    it.stockMeth = "AVERAGE";
    // rfind with position 0 is a prefix test, so OIL-HYD and LUBRICANT count as expiring, while
    // FILTER-OIL does not.
    it.expires = (it.category.rfind("LUB", 0) == 0 || it.category.rfind("OIL", 0) == 0 ||
                  it.category == "GREASE" || it.category == "COOLANT")
                     ? "YES"
                     : "NO";
    it.costCenter = m.warehouses[0];
    const int places = rng.Chance(0.3) ? 2 : 1;
    for (int k = 0; k < places; ++k) {
      StockLocation loc;
      // The first place is the main store. A second one starts from index 1, so an item never has
      // two locations in the main store.
      loc.warehouse = m.warehouses[k == 0 ? 0 : 1 + rng.Below(m.warehouses.size() - 1)];
      loc.bin = std::string(1, static_cast<char>('A' + rng.Below(6))) + "-" +
                Two(rng.Range(1, 24)) + "-" + std::to_string(rng.Range(1, 5));
      loc.onHand = it.uom == "L" ? rng.Range(20, 200) : rng.Range(2, 30);
      it.locations.push_back(loc);
    }
    m.stock.push_back(std::move(it));
  };
  for (size_t i = 0; i < base.size() && static_cast<int>(m.stock.size()) < m.scale->stockItems;
       ++i) {
    add(base[i].item, base[i].desc, base[i], base[i].cost);
  }
  // More bearings, then numbered alternates of the catalogue's items.
  const PartTemplate& brg = *std::find_if(base.begin(), base.end(), [](const PartTemplate& t) {
    return std::string_view(t.category) == "BEARING";
  });
  // Starts at 6206 because the catalogue already holds 6204 and 6205. Prices climb from the first
  // BEARING part: at 7.20, size 6206 costs 7.20 + 1.35 = 8.55 and size 6220 costs 27.45.
  for (int size = 6206; static_cast<int>(m.stock.size()) < m.scale->stockItems && size <= 6220;
       ++size) {
    add("BRG-" + std::to_string(size) + "-2RS", "BALL BEARING " + std::to_string(size) + " 2RS",
        brg, brg.cost + (size - 6205) * 1.35);
  }
  for (int n = 2; static_cast<int>(m.stock.size()) < m.scale->stockItems; ++n) {
    for (size_t i = 0; i < base.size() && static_cast<int>(m.stock.size()) < m.scale->stockItems;
         ++i) {
      // The pass number makes the item unique, as in "BLT-V-B48-2". The price varies between about
      // 80% and 130% of the original and is rounded to cents: 18.90 x 0.87 = 16.443 becomes 16.44.
      add(std::string(base[i].item) + "-" + std::to_string(n),
          std::string(base[i].desc) + " ALTERNATE " + std::to_string(n), base[i],
          std::round(base[i].cost * rng.Real(0.8, 1.3) * 100) / 100);
    }
  }
  // Stored spare motors are inventory items worth a routine of their own.
  for (StockItem& it : m.stock) {
    // Works by category, so alternates of tags and contact tips change from YES to CON as well.
    // Other items, motors included, keep the YES they got in add.
    if (it.category == "SAFETY-TAG" || it.category == "TIP") it.active = "CON";
  }
}

void WriteEquipment(Model& m, jet::Database& db) {
  Inserter equip(db, "Equip",
                 "e_ID, e_Desc, e_DateRetired, e_Status, Image, e_Bldg, e_Floor, e_Line, "
                 "e_Location, e_Serial, ParentItem, e_CostCenter, e_WidthUnit, e_HeightUnit, "
                 "e_DepthUnit, e_WeightUnit");
  for (const Equipment& e : m.equipment) {
    // Only machines (level 2) and components (level 3) get dimension and weight units; plants and
    // lines leave them empty.
    const bool physical = e.level >= 2;
    equip.Add({e.id, e.desc, e.retired, e.status, "", e.bldg, e.floor, e.line, e.location, e.serial,
               e.parent, e.costCenter, physical ? "IN" : "", physical ? "IN" : "",
               physical ? "IN" : "", physical ? "LB" : ""});
    m.summary.retiredItems += !e.retired.empty();
  }
  m.summary.items = static_cast<long>(m.equipment.size());
  Inserter status(db, "OpStatus", "Op_Status, OpState");
  for (const auto& [name, state] : m.opStatus) status.Add({name, state});
  Inserter cc(db, "CostCenters", "Account");
  for (const std::string& a : m.costCenters) cc.Add({a});
  m.summary.costCenters = static_cast<long>(m.costCenters.size());
  Inserter units(db, "Units", "Unit");
  for (const std::string& u : m.units) units.Add({u});
}

void WriteStock(Model& m, jet::Database& db) {
  Inserter wh(db, "qWH", "CostCenter");
  for (const std::string& w : m.warehouses) wh.Add({w});
  Inserter items(db, "qItems",
                 "Item, [Desc], Cost, Currency, ImagePath, ItemType, UnitofMeasure, StockMeth, "
                 "Expires, Active, CostCenter");
  Inserter stock(db, "Inventory", "Item, Warehouse, StockLoc, QtyOnHand");
  for (StockItem& it : m.stock) {
    items.Add({it.item, it.desc, Money(it.cost), "USD", "", it.category, it.uom, it.stockMeth,
               it.expires, it.active, it.costCenter});
    // Enough on hand for what open orders hold, and some to spare.
    double onHand = 0;
    for (const StockLocation& loc : it.locations) onHand += loc.onHand;
    // Puts the whole shortage in the first location, rounded up: 5 on hand against 7.5 reserved
    // adds 3. The model is changed too, so it agrees with the rows written next. It relies on add
    // giving each item at least one location.
    if (onHand < it.reserved) it.locations.front().onHand += std::ceil(it.reserved - onHand);
    for (const StockLocation& loc : it.locations) {
      stock.Add({it.item, loc.warehouse, loc.bin, loc.onHand});
    }
  }
  m.summary.stockItems = items.Rows();
  m.summary.stockLocations = stock.Rows();
}

void WriteContacts(Model& m, jet::Database& db) {
  Inserter listing(db, "Listing",
                   "Company_Name, Logo_Path, Address1, Address2, City, State, ZipCode, Telephone, "
                   "EMail, vendor_number");
  Inserter people(db, "matrix_q", "vnum, [e-mail], Name, Title");
  for (const Company& c : m.companies) {
    listing.Add({c.name, "", c.address, "", c.city, c.state, c.zip, c.phone, c.email, c.vendor});
    // The vendor number is the link from a contact to its company, so it must match the one
    // written to Listing.
    for (const Contact& p : c.contacts) people.Add({c.vendor, p.email, p.name, p.title});
  }
  m.summary.contractors = listing.Rows();
  m.summary.contacts = people.Rows();
}

void WriteUsers(Model& m, jet::Database& users, jet::Database& sites) {
  Inserter classes(users, "uClass", "Class");
  for (const std::string& c : m.classes) classes.Add({c});
  Inserter emps(users, "EMPS", "EmpNo, EmpName, WorkPhone, Rate, EMail, EmpClass, Role");
  Inserter usites(users, "usites", "EmpNo, SiteID, Role");
  for (const Person& p : m.people) {
    emps.Add({p.empNo, p.name, p.phone, p.rate, p.email, p.cls, p.role});
    // The role is text in EMPS but a number here; std::stoi throws when the text does not start
    // with a number. Site 1 is the row added to qSites below.
    usites.Add({p.empNo, int32_t{1}, int32_t{std::stoi(p.role)}});
  }
  // Some tradesmen work in a second class.
  Inserter multi(users, "uMultiClass", "EmpNo, Class");
  for (const Person& p : m.people) {
    if (p.title == "Lead Electrician") multi.Add({p.empNo, std::string("CONTROLS TECH")});
    if (p.title == "Senior Mechanic") multi.Add({p.empNo, std::string("ELECTRICIAN")});
  }
  Inserter qsites(sites, "qSites", "SiteID, SiteName");
  qsites.Add({int32_t{1}, m.companyName});
  m.summary.employees = emps.Rows();
  m.summary.classes = classes.Rows();
}

void WriteParameters(Model& m, jet::Database& db) {
  Inserter wages(db, "ClassWage", "ClassName, AvgWage");
  for (const std::string& cls : m.classes) {
    // A class without a known wage gets no row, rather than a wage of zero.
    if (const std::optional<double> wage = ClassWage(m, cls)) wages.Add({cls, Plain(*wage)});
  }
  Inserter days(db, "NoDay", "NoDays");
  for (const std::string& d : m.noDays) days.Add({d});
  m.summary.nonWorkingDays = days.Rows();
}

}  // namespace host::demo
