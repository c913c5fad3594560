// Pieces shared by the report families over closed and skipped orders
// (work history, downtime, cost and labour): field texts, item
// descriptions read once for the run, the closed-order condition and the
// time texts.
#pragma once

#include <optional>
#include <string>

#include "core/item_descriptions.h"
#include "jet/database.h"
#include "jet/recordset.h"
#include "jet/where.h"
#include "reports/conventions.h"

namespace core {
class Program;
}

namespace reports {

class ReportRun;

// A field's value as text ("" for Null).
std::string FieldOf(jet::Recordset& rs, const char* column);

// The number of rows of a recordset just opened (it stays on the first).
long RowCount(jet::Recordset& rs);

// Descriptions of equipment and inventory items, each add-in's read once
// for the run on first use (core/item_descriptions.h).
class ItemDescriptions : public core::ItemDescriptions {
 public:
  using core::ItemDescriptions::ItemDescriptions;
  // " - " and the description for EQUIPMENT and INVENTORY items (also
  // when it is empty), nothing for other kinds.
  std::string Suffix(const std::string& itemType, const std::string& item);
};

// Suffix for one item alone: looked up by its key, not from a read of the
// add-in's whole table.
std::string OneItemSuffix(core::Program& p, const std::string& itemType, const std::string& item);

// The run's project-request conditions and CloseType = `closeType`
// ("" for both kinds), limited to the picked window when `window` is set.
jet::Where ClosedWhere(core::Program& p, const std::string& closeType,
                       const std::optional<DateWindow>* window = nullptr);

// "N HOURS M MINUTES", " HOUR " and " MINUTE" for 1 (the total rounded to a
// whole minute first, core/hours_minutes.h).
std::string HoursAndMinutesText(double minutes);

}  // namespace reports
