#include "support/save_fill_ins.h"

#include <string>

#include "vb/datetime.h"
#include "vb/format.h"

namespace test {

namespace {

auto Is(std::string value) {
  return [value = "'" + value + "'"](const std::string& written) { return written == value; };
}

// A number as the costs window writes a rate ("0.00" and the like).
bool NumberText(const std::string& written) {
  if (written.size() < 3 || written.front() != '\'' || written.back() != '\'') return false;
  const std::string n = written.substr(1, written.size() - 2);
  return n.find_first_not_of("0123456789.") == std::string::npos &&
         n.find_first_of("0123456789") != std::string::npos;
}

bool Today(const std::string& written) {
  return written == "'" + vb::Format(vb::Variant(vb::Today()), "mm/dd/yyyy") + "'";
}

bool MeterOrCascading(const DumpRow& routine) {
  return !BlankField(FieldOf(routine, "metType")) || !BlankField(FieldOf(routine, "CascRoutine"));
}

}  // namespace

const std::vector<FillIn>& SaveFillIns() {
  static const std::vector<FillIn> fillIns = {
      // The task window: a blank cost centre is saved as "NONE", a blank
      // staff quantity as 1, blank hours and minutes as an estimate of 0.
      {"qTasks.IHCostC", true, Is("NONE")},
      {"qTasks.ConCostC", true, Is("NONE")},
      {"qTasks.StaffQty", true, Is("1")},
      {"qTasks.EstTime", true, Is("0")},
      // The edit window writes the staff quantity's number: 0 for a blank
      // one, 1 for an order assigned to an individual without a class.
      {"OpenWO.StaffQty", true, [](const std::string& w) { return w == "'0'" || w == "'1'"; }},
      // The costs window writes the rate it shows for an in-house order.
      {"OpenWO.RateHR", true, NumberText},
      // A meter or cascading routine starts again on the day of its save.
      {"rTasks.RoutStart", false, Today, MeterOrCascading},
  };
  return fillIns;
}

}  // namespace test
