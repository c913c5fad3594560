// The cost of a closed work order: labour from its rate, staff and minutes,
// material and miscellaneous lines from its parts, each taxed as the
// order's tax options say; the cost reports and the work histories print
// it and add it to the run's four cost totals.
//
// A report costs many orders in one run, so ClosedCosting keeps QWOC open
// for the run and costs an order from the WOC row the report already holds
// (the columns of kCostColumns), and reads the part sums of all the orders
// it lists in one query beforehand (LoadPartSums). All reads of an order come first: a read that
// fails is tried again up to the retry limit, and only then are its lines written and its amounts
// added, once. When the attempts are used up the failure is thrown on to the runner.
#pragma once

#include <string>
#include <unordered_map>

#include "jet/database.h"
#include "jet/recordset.h"
#include "jet/where.h"

namespace reports {

class ReportRun;

// The WOC columns the cost of an order reads, for a report's select list.
inline constexpr const char* kCostColumns =
    "WONum, Resp, Class, AssignTo, StaffQty, Contractor, CmpMin, IndWage, ClassWage, RateHR, "
    "IHTax, ConTax, TaxOpt, TaxMisc";

// The assignee ("N/A" for a class), class ("N/A" unless a class) and staff
// count an order is costed with, chosen from its row.
struct CostArgs {
  std::string assignee;
  std::string cls;
  std::string staff;
};
CostArgs CostArgsOf(const std::string& resp, const std::string& cls, const std::string& assignTo,
                    const std::string& staffQty, const std::string& contractor);

// What the cost reads from an order's WOC row.
struct CostInputs {
  std::string Resp, CmpMin, IndWage, ClassWage, RateHR, IHTax, ConTax, TaxOpt, TaxMisc;
};

struct OrderCost {
  double labor = 0;
  double material = 0;
  double misc = 0;
  double Total() const { return labor + material + misc; }
  OrderCost& operator+=(const OrderCost& o) {
    labor += o.labor;
    material += o.material;
    misc += o.misc;
    return *this;
  }
};

// The amounts of one order from its row, its arguments and the untaxed
// sums of its parts (`material`) and miscellaneous lines (`misc`).
OrderCost CostOf(const CostInputs& row, const CostArgs& args, double material, double misc);

// The four cost lines of an order ("Labor Cost   : 63.00" ...).
void PutCostLines(ReportRun& r, const OrderCost& cost);

class ClosedCosting {
 public:
  // Opens QWOC for the run (a failure is thrown).
  explicit ClosedCosting(ReportRun& r);

  // The cost of order `woNum`, its row read by number. With printFlag 1
  // the four cost lines are written. Adds to the run's totals.
  OrderCost Cost(const std::string& woNum, const CostArgs& args, int printFlag);
  // The same for the WOC row `row` is on, which holds kCostColumns.
  OrderCost CostRow(jet::Recordset& row, int printFlag);
  // Reads the part sums of every WOC order that `orders` selects in one
  // query, for the CostRow calls of a listing of those orders that
  // follows.
  void LoadPartSums(const jet::Where& orders);

  struct PartSums {
    double material = 0;
    double misc = 0;
  };

 private:
  OrderCost Finish(const OrderCost& cost, int printFlag);

  ReportRun& r_;
  jet::Database db_;
  bool loaded_ = false;
  std::unordered_map<std::string, PartSums> sums_;  // by order number in capitals
};

// GetClosedWOCost: one order costed on its own connection.
void GetClosedWOCost(ReportRun& r, const std::string& woNum, const std::string& assignee,
                     const std::string& cls, const std::string& staff, int printFlag);

}  // namespace reports
