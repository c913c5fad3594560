/*
 * Works out labor, material and miscellaneous cost of closed orders and adds each result to the
 * run's totals. An order is costed either by its number, with the caller's arguments (Cost), or
 * from a row already read (CostRow), which derives them through CostArgsOf. Both bring the order's
 * fields and part sums to CostOf, which does the arithmetic, and end in Finish, which prints and
 * totals. For long lists, LoadPartSums may be called first, so that CostRow looks the parts up in
 * memory.
 */
#include "reports/closed_cost.h"

#include <stdexcept>

#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "reports/closed_common.h"
#include "reports/conventions.h"
#include "reports/run.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace reports {

namespace {

// Both sums of an order's parts in one read: material (every kind but 2)
// and miscellaneous lines (kind 2). A line without a kind is in neither.
constexpr const char* kPartSums =
    "Select Sum(IIf(Inventoried = 2, 0, Val(PartQty) * Val(PartCost))) as Mat, "
    "Sum(IIf(Inventoried = 2, Val(PartQty) * Val(PartCost), 0)) as Misc "
    "from cParts where WONum = ? and Inventoried Is Not Null";

std::string ClosedCostText(jet::Recordset& rs, const char* column) {
  return core::FieldText(rs.Value(column));
}

double ClosedCostNumber(const std::string& text) {
  return vb::Val(vb::Trim(text));
}

CostInputs InputsOf(jet::Recordset& rs) {
  return CostInputs{
      ClosedCostText(rs, "Resp"),      ClosedCostText(rs, "CmpMin"), ClosedCostText(rs, "IndWage"),
      ClosedCostText(rs, "ClassWage"), ClosedCostText(rs, "RateHR"), ClosedCostText(rs, "IHTax"),
      ClosedCostText(rs, "ConTax"),    ClosedCostText(rs, "TaxOpt"), ClosedCostText(rs, "TaxMisc")};
}

using PartSums = ClosedCosting::PartSums;

PartSums ReadPartSums(jet::Database& db, const std::string& woNum) {
  jet::Recordset rs = db.OpenRecordset(kPartSums, {vb::Variant(woNum)});
  PartSums s;
  // A sum over no lines comes back as Null, which reads as empty text and so as 0.
  if (!rs.Eof()) {
    s.material = vb::Val(ClosedCostText(rs, "Mat"));
    s.misc = vb::Val(ClosedCostText(rs, "Misc"));
  }
  return s;
}

// Runs `reads` under the retry rule; after the last failed attempt the
// failure goes on to the runner.
template <class F>
void ReadWithRetry(core::Program& p, F&& reads) {
  if (!core::RetrySilently(p, reads))
    throw std::runtime_error("the cost of a closed work order could not be read: " +
                             p.Err.Description);
}

}  // namespace

CostArgs CostArgsOf(const std::string& resp, const std::string& cls, const std::string& assignTo,
                    const std::string& staffQty, const std::string& contractor) {
  // The first value decides the wage in CostOf: "N/A" there means the class wage, a name means the
  // individual one. An in-house order with a class thus gets its class rate times the staff
  // quantity, and one without a class counts as one person.
  if (vb::Trim(resp) != "0") return {contractor, "N/A", "N/A"};
  if (vb::Trim(cls).empty()) return {assignTo, "N/A", "1"};
  return {"N/A", cls, staffQty};
}

// Example for an in-house order: 90 minutes, staff 2, rate 20 give labor 1.5 * 2 * 20 = 60. With
// IHTax 10 and TaxOpt 3, labor becomes 66 and material 50 becomes 55. When Resp is "1", the hourly
// rate and ConTax come from the row and `args` is not used.
OrderCost CostOf(const CostInputs& row, const CostArgs& args, double material, double misc) {
  const double hours = ClosedCostNumber(row.CmpMin) / 60;
  double labor = 0, tax = 0;
  if (vb::Trim(row.Resp) == "1") {
    tax = ClosedCostNumber(row.ConTax) / 100;
    labor = ClosedCostNumber(row.RateHR) * hours;
  } else {
    const bool byClass = vb::UCase(vb::Trim(args.assignee)) == "N/A";
    const double rate = ClosedCostNumber(byClass ? row.ClassWage : row.IndWage);
    tax = ClosedCostNumber(row.IHTax) / 100;
    labor = ClosedCostNumber(args.staff) * rate * hours;
  }
  // TaxOpt 1 taxes material, 2 labor and 3 both; other values tax neither. Miscellaneous cost
  // follows its own switch, TaxMisc.
  const double taxOpt = ClosedCostNumber(row.TaxOpt);
  if (taxOpt == 2 || taxOpt == 3) labor += labor * tax;
  if (taxOpt == 3 || taxOpt == 1) material += material * tax;
  if (ClosedCostNumber(row.TaxMisc) == 1) misc += misc * tax;
  return OrderCost{labor, material, misc};
}

void PutCostLines(ReportRun& r, const OrderCost& cost) {
  r.Put("Labor Cost   : " + Amount(cost.labor));
  r.Put("Material Cost: " + Amount(cost.material));
  r.Put("Misc. Cost   : " + Amount(cost.misc));
  r.Put("Total Cost   : " + Amount(cost.Total()));
}

ClosedCosting::ClosedCosting(ReportRun& r) : r_(r), db_(r.p.OpenData(core::kQWoc)) {}

OrderCost ClosedCosting::Cost(const std::string& woNum, const CostArgs& args, int printFlag) {
  CostInputs row;
  PartSums parts;
  ReadWithRetry(r_.p, [&] {
    // Emptied on each attempt, so a retry cannot keep fields of a failed one. If the order is not
    // found, the empty fields give a labor cost of 0.
    row = CostInputs{};
    {
      jet::Recordset rs = db_.OpenRecordset(
          "Select Class, AssignTo, ConCostC, IHCostC, IHTax, ConTax, RateHR, StaffQty, Resp, "
          "CmpMin, IndWage, ClassWage, TaxOpt, TaxMisc from WOC where WONum = ?",
          {vb::Variant(woNum)});
      if (!rs.Eof()) row = InputsOf(rs);
    }
    r_.p.Driver().DoEvents();
    parts = ReadPartSums(db_, woNum);
  });
  return Finish(CostOf(row, args, parts.material, parts.misc), printFlag);
}

// The row must carry the wage and tax columns of InputsOf and also Class, AssignTo, StaffQty,
// Contractor and WONum.
OrderCost ClosedCosting::CostRow(jet::Recordset& row, int printFlag) {
  const CostInputs inputs = InputsOf(row);
  const CostArgs args =
      CostArgsOf(inputs.Resp, ClosedCostText(row, "Class"), ClosedCostText(row, "AssignTo"),
                 ClosedCostText(row, "StaffQty"), ClosedCostText(row, "Contractor"));
  const std::string woNum = ClosedCostText(row, "WONum");
  PartSums parts;
  if (loaded_) {
    // Once sums are loaded, an order not among them counts as having no parts and is not read
    // singly. The condition given to LoadPartSums must therefore cover every order costed
    // afterwards.
    const auto it = sums_.find(vb::UCase(woNum));
    if (it != sums_.end()) parts = it->second;
  } else {
    ReadWithRetry(r_.p, [&] { parts = ReadPartSums(db_, woNum); });
  }
  return Finish(CostOf(inputs, args, parts.material, parts.misc), printFlag);
}

void ClosedCosting::LoadPartSums(const jet::Where& orders) {
  ReadWithRetry(r_.p, [&] {
    // Cleared inside the retried part because the loop adds to the sums; rows left from a failed
    // attempt would otherwise count twice.
    sums_.clear();
    jet::Recordset rs = db_.OpenRecordset(
        "Select WONum, Sum(IIf(Inventoried = 2, 0, Val(PartQty) * Val(PartCost))) as Mat, "
        "Sum(IIf(Inventoried = 2, Val(PartQty) * Val(PartCost), 0)) as Misc from cParts "
        "where Inventoried Is Not Null and WONum In (Select WONum from WOC" +
            orders.Sql() + ") Group by WONum",
        orders.Params());
    // Room for every order at once: a table grown as it fills is copied
    // whole at each doubling, which for half a million orders holds the
    // windows.
    sums_.reserve(static_cast<size_t>(RowCount(rs)));
    for (; !rs.Eof(); rs.MoveNext()) {
      PartSums& s = sums_[vb::UCase(ClosedCostText(rs, "WONum"))];
      s.material += vb::Val(ClosedCostText(rs, "Mat"));
      s.misc += vb::Val(ClosedCostText(rs, "Misc"));
    }
  });
  // Set only after a successful read; until then CostRow reads each order's parts on its own.
  loaded_ = true;
}

// The totals grow whether or not the lines are printed, so costing an order twice counts it twice.
OrderCost ClosedCosting::Finish(const OrderCost& cost, int printFlag) {
  if (printFlag == 1) PutCostLines(r_, cost);
  RunState& s = r_.p.Get<RunState>();
  s.LaborCostSum += cost.labor;
  s.MaterialCostSum += cost.material;
  s.MiscCostSum += cost.misc;
  s.TotalCostSum += cost.Total();
  return cost;
}

void GetClosedWOCost(ReportRun& r, const std::string& woNum, const std::string& assignee,
                     const std::string& cls, const std::string& staff, int printFlag) {
  // The result is dropped; what remains is the printed lines and the run's totals. Each call opens
  // the data anew.
  ClosedCosting costing(r);
  costing.Cost(woNum, CostArgs{assignee, cls, staff}, printFlag);
}

}  // namespace reports
