// The routine record's columns and the association line.
#include "routines/routine_record.h"

#include <vector>

#include "core/lookups.h"
#include "jet/database.h"
#include "vb/strings.h"
#include "vb/variant.h"

namespace routines {

// Moves routines and their associated items between database rows and plain text structs. One
// table pairs each rTasks column with its struct member, and reading, listing, inserting and
// updating all walk it, so they agree on names and order. Associations work by position instead:
// the column list, the row builder and the key positions must keep the same order. The functions
// that write take the caller's connection and open no transaction themselves.
const std::array<RoutineColumn, 39>& RoutineColumns() {
  using R = RoutineRecord;
  // A new column needs a struct member, an entry here and a higher count in both array types. A
  // count above the entries would leave null names and member pointers at the end, which the loops
  // below would then use.
  static const std::array<RoutineColumn, 39> kColumns{{
      {"RoutNum", &R::RoutNum},
      {"RoutType", &R::RoutType},
      {"RoutItem", &R::RoutItem},
      {"RoutStart", &R::RoutStart},
      {"AutoGen", &R::AutoGen},
      {"RoutSuspend", &R::RoutSuspend},
      {"metCurr", &R::metCurr},
      {"metLast", &R::metLast},
      {"metRollover", &R::metRollover},
      {"metRollStart", &R::metRollStart},
      {"metType", &R::metType},
      {"TaskNum", &R::TaskNum},
      {"RoutedOn", &R::RoutedOn},
      {"RoutedBy", &R::RoutedBy},
      {"TimesGen", &R::TimesGen},
      {"CascRoutine", &R::CascRoutine},
      {"rVariable", &R::rVariable},
      {"rCat1", &R::rCat1},
      {"rCat2", &R::rCat2},
      {"rCat3", &R::rCat3},
      {"rCat4", &R::rCat4},
      {"EnableOR", &R::EnableOR},
      {"ORTaxOpt", &R::ORTaxOpt},
      {"ORTaxMisc", &R::ORTaxMisc},
      {"ORResp", &R::ORResp},
      {"ORClass", &R::ORClass},
      {"ORAssignTo", &R::ORAssignTo},
      {"ORIHCostC", &R::ORIHCostC},
      {"ORStaffQty", &R::ORStaffQty},
      {"ORIHTax", &R::ORIHTax},
      {"ORContractor", &R::ORContractor},
      {"ORRateHR", &R::ORRateHR},
      {"ORConCostC", &R::ORConCostC},
      {"ORConTax", &R::ORConTax},
      {"LastMeterDate", &R::LastMeterDate},
      {"MetPoint", &R::MetPoint},
      {"Phantom", &R::Phantom},
      {"RProj", &R::RProj},
      {"LastCount", &R::LastCount},
  }};
  return kColumns;
}

RoutineRecord ReadRoutineRecord(const jet::Recordset& rs) {
  RoutineRecord r;
  // Values are fetched by name, so the order of the query's columns does not matter, but it must
  // select every column of the table.
  for (const RoutineColumn& c : RoutineColumns()) r.*c.member = core::FieldText(rs.Value(c.name));
  return r;
}

core::FieldValues RecordFields(const RoutineRecord& r) {
  core::FieldValues fields;
  for (const RoutineColumn& c : RoutineColumns()) fields.emplace_back(c.name, r.*c.member);
  return fields;
}

void InsertRoutineRecord(jet::Database& qtasks, const RoutineRecord& r) {
  std::string names, marks;
  jet::Params values;
  for (const RoutineColumn& c : RoutineColumns()) {
    // Names, marks and values grow together, so the nth mark stands for the nth column. Only the
    // fixed column names enter the SQL text.
    names += names.empty() ? "" : ", ";
    names += c.name;
    marks += marks.empty() ? "?" : ", ?";
    values.emplace_back(r.*c.member);
  }
  qtasks.Execute("Insert into rTasks (" + names + ") values (" + marks + ")", values);
}

void UpdateRoutineRecord(jet::Database& qtasks, const RoutineRecord& r,
                         const core::StoredRow& stored) {
  core::FieldValues changed;
  for (const RoutineColumn& c : RoutineColumns()) {
    // The number is the key that finds the row below, so it is not among the values written.
    if (c.member == &RoutineRecord::RoutNum) continue;
    // A stored Null compares as "", so a blank member leaves it Null. A column that `stored` does
    // not have counts as changed and is written.
    if (stored.Find(c.name) && stored.Text(c.name) == r.*c.member) continue;
    changed.emplace_back(c.name, r.*c.member);
  }
  core::WriteFields(qtasks, "rTasks", changed, "RoutNum", r.RoutNum);
}

std::string KeyOf(std::string_view entry) {
  const size_t colon = entry.find(':');
  // Only the first colon splits, so a description may hold more of them; an entry that begins with
  // one gives "".
  return vb::Trim(colon == std::string_view::npos ? entry : entry.substr(0, colon));
}

std::string AssocLine::Text() const {
  // The third field tells the two forms apart: a contracted line has seven fields, an in-house
  // line eight.
  const std::vector<std::string> fields =
      contracted
          ? std::vector<std::string>{type, item, "CW", contractor, rateHR, conCostC, estTime}
          : std::vector<std::string>{type, item, "IH", cls, assignTo, ihCostC, staffQty, estTime};
  return vb::Join(fields, kAssocSeparator);
}

namespace {

// The columns of an rMultiItem row, in the order of AssociationRow.
constexpr std::array<const char*, 12> kAssociationColumns{
    "miRoutNum", "miRoutType", "miRoutItem",   "miResp",   "miClass",    "miAssignTo",
    "miIHCostC", "miStaffQty", "miContractor", "miRateHR", "miConCostC", "miEstTime"};

// An association from the values of its row, `text` giving a column's.
template <typename Text>
AssocLine AssociationFrom(const Text& text) {
  AssocLine line;
  line.type = text("miRoutType");
  line.item = text("miRoutItem");
  // A blank or Null miResp therefore counts as contracted, while " 0 " is in-house.
  line.contracted = vb::Trim(text("miResp")) != "0";
  // Values the row may hold for the other responsibility are not taken over, so they cannot make
  // two otherwise equal associations differ.
  if (line.contracted) {
    line.contractor = text("miContractor");
    line.rateHR = text("miRateHR");
    line.conCostC = text("miConCostC");
  } else {
    line.cls = text("miClass");
    line.assignTo = text("miAssignTo");
    line.ihCostC = text("miIHCostC");
    line.staffQty = text("miStaffQty");
  }
  line.estTime = text("miEstTime");
  return line;
}

}  // namespace

AssocLine AssocLine::FromRecord(const jet::Recordset& rs) {
  return AssociationFrom([&](const char* column) { return core::FieldText(rs.Value(column)); });
}

AssocLine AssocLine::FromStored(const core::Line& row) {
  return AssociationFrom([&](std::string_view column) {
    // Finds the column's place in the row: "miResp" gives 3. The search has no end test, so each
    // name AssociationFrom asks for must be in kAssociationColumns, and the row must hold its
    // values in that order.
    size_t at = 0;
    while (kAssociationColumns[at] != column) ++at;
    return row[at];
  });
}

AssocLine AssocLine::Trimmed() const {
  AssocLine t = *this;
  // The pointers go into the copy, so the original stays as it is. A text field added to AssocLine
  // must be listed here too, or lines differing only in its blanks would compare as different.
  for (std::string* f : {&t.type, &t.item, &t.cls, &t.assignTo, &t.ihCostC, &t.staffQty,
                         &t.contractor, &t.rateHR, &t.conCostC, &t.estTime})
    *f = vb::Trim(*f);
  return t;
}

void InsertAssociation(jet::Database& qtasks, const std::string& routNum, const AssocLine& l) {
  // Only the column names are used here; they and the values of AssociationRow share one order, so
  // the twelve marks meet their own values.
  const core::LineSet set = AssociationLines(routNum);
  std::string names, marks;
  for (const std::string& column : set.columns) {
    names += names.empty() ? "" : ", ";
    names += column;
    marks += marks.empty() ? "?" : ", ?";
  }
  const core::Line row = AssociationRow(routNum, l);
  qtasks.Execute("Insert into rMultiItem (" + names + ") values (" + marks + ")",
                 jet::Params(row.begin(), row.end()));
}

core::LineSet AssociationLines(const std::string& routNum) {
  // The last list names the key columns by position from 0: type, item and responsibility. The
  // same item once in-house and once contracted is thus two associations. Moving a column means
  // changing these positions too.
  return {"rMultiItem",
          {kAssociationColumns.begin(), kAssociationColumns.end()},
          "miRoutNum = ?",
          {vb::Variant(routNum)},
          {1, 2, 3}};
}

core::Line AssociationRow(const std::string& routNum, const AssocLine& l) {
  // A row carries the fields of its own responsibility only.
  const bool in = !l.contracted;
  // The order is that of kAssociationColumns. For a contracted line miResp is "1", the four
  // in-house places are "" and the contractor's three are filled; AssociationFrom reads the same
  // line back, save for any in-house fields it held.
  return {routNum,
          l.type,
          l.item,
          in ? "0" : "1",
          in ? l.cls : "",
          in ? l.assignTo : "",
          in ? l.ihCostC : "",
          in ? l.staffQty : "",
          in ? "" : l.contractor,
          in ? "" : l.rateHR,
          in ? "" : l.conCostC,
          l.estTime};
}

}  // namespace routines
