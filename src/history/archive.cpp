// The archiving run's work on the files; frmArchive asks and reports.
//
// Cost: QWOC's other tables are copied once; each batch then reads and deletes
// its numbers' rows by the WONum indexes, four INSERT ... SELECT and four
// DELETE statements (bench/history_archive_bench.cpp).
#include "history/archive.h"

#include <fmt/format.h>

#include "core/cross_file.h"
#include "core/failure.h"
#include "core/lookups.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/where.h"
#include "vb/strings.h"

namespace history {

namespace {

// The history tables, in the order a batch copies them.
constexpr const char* kHistoryTables[] = {"WOC", "cParts", "cAttach", "cAudit"};

// A row is chosen by its close date read month first, as dates are stored.
constexpr const char* kClosedBefore = "StoredDate(CloseDate) < ?";

}  // namespace

std::string ArchiveFileName(const std::string& shownCutOff, vb::Date now) {
  const std::string date = vb::Replace(vb::Replace(shownCutOff, "/", ""), "-", "");
  return fmt::format("WO_ARCHIVE_{}_{:02}{:02}{:02}_{:02}{:02}{:02}.MDB", date, vb::Month(now),
                     vb::Day(now), vb::Year(now) % 100, vb::Hour(now), vb::Minute(now),
                     vb::Second(now));
}

std::vector<std::string> ArchivableNumbers(core::Program& p, vb::Date cutOff) {
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select Distinct WONum from WOC where ") + kClosedBefore, {vb::Variant(cutOff)});
  std::vector<std::string> numbers;
  for (; !rs.Eof(); rs.MoveNext()) numbers.push_back(core::FieldText(rs.Value(0)));
  return numbers;
}

long CountArchivable(core::Program& p, vb::Date cutOff) {
  jet::Database db = p.OpenData(core::kQWoc);
  jet::Recordset rs = db.OpenRecordset(
      std::string("Select Count(*) from WOC where WONum in (Select WONum from WOC where ") +
          kClosedBefore + ")",
      {vb::Variant(cutOff)});
  return rs.Eof() ? 0 : vb::CLng(rs.Value(0));
}

void ArchiveOrders(core::Program& p, vb::Date cutOff, const std::string& path,
                   const std::function<void()>& betweenBatches, size_t batch) {
  const std::vector<std::string> numbers = ArchivableNumbers(p, cutOff);
  // QWOC's tables, the history ones empty, under the archive's name only
  // once it is whole.
  jet::CompactDatabase(core::JoinPath(p.DataFolder, core::kQWoc), path, p.DbPassword(),
                       {std::begin(kHistoryTables), std::end(kHistoryTables)});
  const std::string archive = core::InClause(path);
  if (batch == 0) batch = kArchiveBatch;
  for (size_t first = 0; first < numbers.size(); first += batch) {
    const size_t last = std::min(numbers.size(), first + batch);
    jet::Where these;
    these.And("WONum in",
              std::vector<std::string>(numbers.begin() + first, numbers.begin() + last));
    jet::Database db = p.OpenData(core::kQWoc);
    db.BeginTrans();
    for (const char* table : kHistoryTables)
      db.Execute(
          fmt::format("Insert into {}{} Select * from {}{}", table, archive, table, these.Sql()),
          these.Params());
    for (const char* table : kHistoryTables)
      db.Execute(fmt::format("Delete from {}{}", table, these.Sql()), these.Params());
    db.CommitTrans();
    db.Close();
    if (betweenBatches) betweenBatches();
  }
  jet::CloseCached(path);
}

}  // namespace history
