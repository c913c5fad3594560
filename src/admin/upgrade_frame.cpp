// Operations of the upgrade steps.
#include "admin/upgrade_frame.h"

#include <algorithm>

#include "admin/frmVersionUpdate.h"
#include "jet/safe_files.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace admin::upgrade {

namespace {

// Carries out the upgrade steps' changes so that a step can run again over work already done.
// StepRun::Open starts a transaction on a data file, the StepRun operations look for a table,
// field or row before adding it, and StepFile::Close commits. Names of tables and fields are
// compared without regard to case. A step finishes with SettingsAndMarker, whose row in eKeys is
// what the upgrade driver later looks for.
bool HasTable(const jet::Database& db, std::string_view table) {
  const auto names = db.TableDefNames();
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return vb::EqualsNoCase(n, table); });
}

bool HasField(const jet::TableDef& def, std::string_view field) {
  return std::any_of(def.Fields.begin(), def.Fields.end(),
                     [&](const jet::FieldDef& f) { return vb::EqualsNoCase(f.Name, field); });
}

jet::FieldDef ToFieldDef(const Col& c) {
  jet::FieldDef f;
  f.Name = c.name;
  f.Type = c.type;
  f.Size = c.size;
  f.AllowZeroLength = c.zeroLength;
  return f;
}

bool UpgradeFrameExists(jet::Database& db, const char* sql, const vb::Variant& key) {
  jet::Recordset rs = db.OpenRecordset(sql, {key});
  return !rs.Eof();
}

}  // namespace

bool Added::Has(std::string_view field) const {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const std::string& f) { return vb::EqualsNoCase(f, field); });
}

void StepFile::Close() {
  // The commit has to come before the close, which rolls back whatever is still uncommitted.
  db_.CommitTrans();
  db_.Close();
  // Where a test may stop the process, between two files of a step.
  jet::AnnounceFileStep("upgrade file committed");
}

void ShowProgress(core::Program& p, bool repaint) {
  frmVersionUpdate& f = p.Form<frmVersionUpdate>();
  // Modeless, so Show returns at once and the step's work can go on.
  f.Show(ui::vbModeless);
  if (repaint) f.Refresh();
  p.Driver().DoEvents();
}

void InsertSettingIfAbsent(jet::Database& qmparm, const char* key, const vb::Variant& value) {
  // A row that exists keeps its value, whatever it is; only its absence leads to an insert.
  if (UpgradeFrameExists(qmparm, "SELECT Variable FROM eKeys WHERE Variable = ?", vb::Variant(key)))
    return;
  qmparm.Execute("Insert into eKeys (Variable, [Value]) values (?, ?)", {vb::Variant(key), value});
}

void SettingsAndMarker(StepRun& run, const char* marker, std::span<const Setting> settings,
                       MarkerAt at) {
  StepFile parm = run.Open(core::kQMParm);
  // The position changes only the order of the rows: both calls fall in the one transaction that
  // Close commits.
  if (at == MarkerAt::Start) run.Marker(parm, marker);
  run.Settings(parm, settings);
  if (at == MarkerAt::End) run.Marker(parm, marker);
  parm.Close();
}

void SettingsStep(core::Program& p, const char* marker, std::span<const Setting> settings) {
  ShowProgress(p);
  // RunStep's answer is not passed on; the driver learns of a failure from the missing marker.
  RunStep(p, StepMode::Once, [&](StepRun& run) { SettingsAndMarker(run, marker, settings); });
}

StepFile StepRun::Open(const char* name) {
  StepFile file;
  file.db_ = p_.OpenData(name);
  // Begun before the caller gets the file, so the step's operations on it all belong to this
  // transaction.
  file.db_.BeginTrans();
  return file;
}

bool StepRun::CreateTable(StepFile& file, const char* table, std::span<const Col> cols) {
  jet::Database& db = file.db();
  // An existing table is not compared with cols; fields it lacks are the business of AddFields.
  if (HasTable(db, table)) return false;
  jet::TableDef def = db.CreateTableDef(table);
  for (const Col& c : cols) def.Fields.push_back(ToFieldDef(c));
  db.AppendTableDef(def);
  return true;
}

Added StepRun::AddFields(StepFile& file, const char* table, std::span<const Col> cols,
                         std::span<const Fill> fills) {
  jet::Database& db = file.db();
  // Read once, before the appends, so a name listed twice in cols would pass the check below
  // twice.
  const jet::TableDef def = db.GetTableDef(table);
  Added added;
  for (const Col& c : cols) {
    if (HasField(def, c.name)) continue;
    db.AppendField(table, ToFieldDef(c));
    added.fields.emplace_back(c.name);
  }
  // Fills wait until all the fields are in place, so their SQL may use any of them. If A exists
  // and B is new, only B's fill runs, and users' values in A stay.
  for (const Fill& f : fills)
    if (added.Has(f.field)) Execute(file, f.sql);
  return added;
}

void StepRun::Execute(StepFile& file, const char* sql) {
  file.db().Execute(sql);
}

void StepRun::Settings(StepFile& file, std::span<const Setting> settings) {
  for (const Setting& s : settings) InsertSettingIfAbsent(file.db(), s.key, vb::Variant(s.value));
}

void StepRun::Marker(StepFile& file, const char* marker) {
  InsertSettingIfAbsent(file.db(), marker, vb::Variant("YES"));
}

void StepRun::InsertUnlessExists(StepFile& file, const char* existsSql, const vb::Variant& key,
                                 const char* insertSql, const jet::Params& values) {
  // The key is bound only to the lookup; the insert takes nothing but values, so the key must
  // appear there again, as the title does in Reports.
  if (!UpgradeFrameExists(file.db(), existsSql, key)) file.db().Execute(insertSql, values);
}

void StepRun::Reports(StepFile& file, std::span<const SeedReport> reports, const char* minAccess) {
  for (const SeedReport& r : reports) {
    InsertUnlessExists(file, "SELECT RepTitle FROM Reports WHERE RepTitle = ?",
                       vb::Variant(r.title),
                       "Insert into Reports (RepTitle, RepSQL, MinAccess) values (?, ?, ?)",
                       {vb::Variant(r.title), vb::Variant(r.sql), vb::Variant(minAccess)});
  }
}

}  // namespace admin::upgrade
