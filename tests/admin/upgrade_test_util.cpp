/*
 * Builds a host site for the upgrade tests and turns its databases into plain strings that can be
 * compared with ==. Rows does the reading; First, Keys and Dump are built on it, and Dump adds the
 * schema that Fields renders. SavedHostSite fills rows and copies the three files aside once, and
 * Restore copies them back so that another run starts from the same state.
 */
#include "upgrade_test_util.h"

#include "admin/frmVersionUpdate.h"
#include "jet/database.h"

namespace admin_test {

HostSite::HostSite() {
  // The handler captures this, so the site must stay at its address while the driver can still
  // call it.
  driver.OnDoEvents([this] { progress.push_back(p().Visible<admin::frmVersionUpdate>()); });
}

void HostSite::AddRowsToFill() {
  const char* rows[][2] = {
      {core::kQTasks, "INSERT INTO OpenWO (WONum) VALUES ('000001')"},
      {core::kQTasks, "INSERT INTO Parts (TaskNum, Part) VALUES ('000001', 'P1')"},
      {core::kQTasks, "INSERT INTO WOParts (WONum, Part) VALUES ('000001', 'P1')"},
      {core::kQTasks, "INSERT INTO qTasks (TaskNum) VALUES ('000001')"},
      {core::kQTasks, "INSERT INTO rTasks (RoutNum, metCurr, metLast) VALUES ('000001', '5', '3')"},
      {core::kQTasks,
       "INSERT INTO Attach (TaskNum, AttachPath, AttachPic) VALUES ('000001', 'a.pdf', '1')"},
      {core::kQTasks,
       "INSERT INTO WOAttach (WONum, AttachPath, AttachPic) VALUES ('000001', 'b.doc', '1')"},
      {core::kQWoc, "INSERT INTO WOC (WONum) VALUES ('000002')"},
      {core::kQWoc, "INSERT INTO cParts (WONum, Part) VALUES ('000002', 'P1')"},
      {core::kQWoc,
       "INSERT INTO cAttach (WONum, AttachPath, AttachPic) VALUES ('000002', 'c.xls', '1')"},
  };
  for (const auto& r : rows) Execute(r[0], r[1]);
}

std::vector<Row> HostSite::Rows(const char* file, std::string_view sql) {
  jet::Database db = p().OpenData(file);
  jet::Recordset rs = db.OpenRecordset(sql);
  std::vector<Row> rows;
  while (!rs.Eof()) {
    Row row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      // Null is tested before the conversion, so that it comes out as "<null>" and not as a text.
      vb::Variant v = rs.Value(i);
      row.push_back(vb::IsNull(v) ? "<null>" : vb::CStr(v));
    }
    rows.push_back(std::move(row));
    rs.MoveNext();
  }
  return rows;
}

Row HostSite::First(const char* file, std::string_view sql) {
  auto rows = Rows(file, sql);
  return rows.empty() ? Row{} : rows.front();
}

void HostSite::Execute(const char* file, std::string_view sql) {
  p().OpenData(file).Execute(sql);
}

std::vector<std::string> HostSite::Keys() {
  std::vector<std::string> out;
  for (const Row& r : Rows(core::kQMParm, "SELECT Variable, [Value] FROM eKeys"))
    out.push_back(r[0] + "=" + r[1]);
  return out;
}

std::vector<std::string> HostSite::Dump() {
  std::vector<std::string> out;
  for (const char* file : {core::kQTasks, core::kQWoc, core::kQMParm}) {
    for (const std::string& table : p().OpenData(file).TableDefNames()) {
      out.push_back(std::string(file) + " " + table);
      for (const std::string& f : Fields(p(), file, table.c_str())) out.push_back(f);
      // The brackets let any table name through as an identifier. A row of two values becomes
      // "|a|b|".
      for (const Row& r : Rows(file, "SELECT * FROM [" + table + "]")) {
        std::string line = "|";
        for (const std::string& v : r) line += v + "|";
        out.push_back(line);
      }
    }
  }
  return out;
}

SavedHostSite::SavedHostSite() {
  AddRowsToFill();
  // Cached connections are closed first, so the copies are taken from files that this process no
  // longer holds open.
  jet::CloseAllCached();
  for (const std::filesystem::path& file : Files())
    std::filesystem::copy_file(file, site.root() / file.filename());
}

std::vector<std::filesystem::path> SavedHostSite::Files() const {
  return {site.qtasks(), site.qwoc(), site.qmparm()};
}

void SavedHostSite::Restore() {
  jet::CloseAllCached();
  for (const std::filesystem::path& file : Files()) {
    // A journal left by a killed run belongs to the old content and must not be applied to the
    // restored file. Removing one that isn't there is no error.
    std::filesystem::remove(file.string() + "-journal");
    std::filesystem::copy_file(site.root() / file.filename(), file,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

std::vector<std::string> Fields(core::Program& p, const char* file, const char* table) {
  std::vector<std::string> out;
  for (const jet::FieldDef& f : p.OpenData(file).GetTableDef(table).Fields) {
    std::string s = f.Name + " ";
    switch (f.Type) {
      case jet::dbText:
        s += "T" + std::to_string(f.Size);
        break;
      case jet::dbMemo:
        s += "M";
        break;
      case jet::dbInteger:
        s += "I";
        break;
      // Other types show their number, for example "type4" for a counter.
      default:
        s += "type" + std::to_string(f.Type);
    }
    // The empty-text rule is shown for text and memo alone.
    if (f.Type == jet::dbText || f.Type == jet::dbMemo) s += f.AllowZeroLength ? "+" : "-";
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace admin_test
