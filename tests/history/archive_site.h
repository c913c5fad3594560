// A history site for archiving, the archive viewer and the bulk deletion:
// the clock on 20 March 2025 at 10:00, closed orders made with one part,
// one attachment and one activity row each, and where each number's rows
// stand.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "history_site.h"
#include "support/site.h"
#include "vb/datetime.h"

namespace history_test {

using Strings = std::vector<std::string>;

inline constexpr const char* kHistoryTables[] = {"WOC", "cParts", "cAttach", "cAudit"};

struct ArchiveSite : HistorySite {
  explicit ArchiveSite(test::SiteOptions o = {}) : HistorySite(std::move(o)) {
    vb::SetClock([] { return vb::Date{vb::DateSerial(2025, 3, 20).serial + 10.0 / 24}; });
  }
  ~ArchiveSite() { vb::ResetClock(); }

  // A closed ("0") or skipped ("1") order with its lines; `desc` defaults to
  // "Task <number>".
  void Closed(const std::string& wo, const std::string& closeDate, const std::string& type = "0",
              const std::string& desc = "") {
    Add(site, test::WOC{.WONum = wo,
                        .RoutNum = "000012",
                        .RoutType = "EQUIPMENT",
                        .RoutItem = "PUMP-7",
                        .TaskNum = "000045",
                        .TaskDesc = desc.empty() ? "Task " + wo : desc,
                        .Project = "NONE",
                        .AuditTrail = "log of " + wo,
                        .CloseType = type,
                        .CloseDate = closeDate,
                        .ReqApproval = "0",
                        .Downtime = "0",
                        .TaxOpt = "3",
                        .TaxMisc = "1",
                        .NWOProj = "0"});
    Add(site, test::cParts{.WONum = wo,
                           .TaskNum = "000045",
                           .Part = "RAG-" + wo,
                           .PartQty = "1",
                           .PartCost = "2.5",
                           .Inventoried = 0});
    Add(site, test::cAttach{.WONum = wo,
                            .TaskNum = "000045",
                            .AttachTitle = "Manual " + wo,
                            .AttachPath = "/docs/" + wo + ".pdf",
                            .AttachPic = "3"});
    Add(site, test::cAudit{.WONum = wo,
                           .AccountID = "E7",
                           .LogDate = closeDate.empty() ? "x" : closeDate,
                           .CmpMin = "30",
                           .Downtime = "0",
                           .AuditTrail = "work on " + wo});
  }

  std::filesystem::path DataFile(const std::string& name) const { return site.dataFolder() / name; }
};

// Each number's rows in one file, table by table, sorted: "WOC: ...".
inline std::map<std::string, Strings> RowsByNumber(const std::filesystem::path& file) {
  std::map<std::string, Strings> out;
  if (!std::filesystem::exists(file)) return out;
  for (const char* table : kHistoryTables) {
    for (const std::string& row : test::Rows(file, std::string("SELECT * FROM ") + table)) {
      const std::string number = row.substr(0, row.find('|'));
      out[number].push_back(std::string(table) + ": " + row);
    }
  }
  for (auto& [number, rows] : out) std::sort(rows.begin(), rows.end());
  jet::CloseAllCached();
  return out;
}

inline Strings Numbers(const std::map<std::string, Strings>& rows) {
  Strings out;
  for (const auto& [number, r] : rows) out.push_back(number);
  return out;
}

// The archive files of the data folder.
inline Strings ArchiveFiles(const std::filesystem::path& folder) {
  Strings out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind("WO_ARCHIVE_", 0) == 0)
      out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace history_test
