// Operations of the upgrade steps.
#include "admin/upgrade_frame.h"

#include <algorithm>

#include "admin/frmVersionUpdate.h"
#include "ui/driver.h"
#include "vb/strings.h"

namespace admin::upgrade {

namespace {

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

StepFile::StepFile(StepFile&& other) noexcept
    : run_(other.run_), db_(std::move(other.db_)), inTransaction_(other.inTransaction_) {
  other.inTransaction_ = false;
}

StepFile& StepFile::operator=(StepFile&& other) noexcept {
  if (this != &other) {
    Release();
    run_ = other.run_;
    db_ = std::move(other.db_);
    inTransaction_ = other.inTransaction_;
    other.inTransaction_ = false;
  }
  return *this;
}

StepFile::~StepFile() {
  if (run_ && run_->Guarded()) Close();  // Close of a guarded step never throws
  Release();
}

void StepFile::Release() noexcept {
  inTransaction_ = false;
  db_.Close();  // rolls back what was not committed
}

void StepFile::Commit() {
  if (!inTransaction_) return;
  run_->Op([&] {
    db_.CommitTrans();
    db_.BeginTrans();
  });
}

void StepFile::Close() {
  if (inTransaction_) {
    run_->Op([&] {
      inTransaction_ = false;
      db_.CommitTrans();
    });
  }
  Release();
}

void ShowProgress(core::Program& p, bool repaint) {
  frmVersionUpdate& f = p.Form<frmVersionUpdate>();
  f.Show(ui::vbModeless);
  if (repaint) f.Refresh();
  p.Driver().DoEvents();
}

void InsertSettingIfAbsent(jet::Database& qmparm, const char* key, const vb::Variant& value) {
  if (UpgradeFrameExists(qmparm, "SELECT Variable FROM eKeys WHERE Variable = ?", vb::Variant(key)))
    return;
  qmparm.Execute("Insert into eKeys (Variable, [Value]) values (?, ?)", {vb::Variant(key), value});
}

void SettingsAndMarker(StepRun& run, const char* marker, std::span<const Setting> settings) {
  StepFile parm = run.Open(core::kQMParm);
  run.Settings(parm, settings);
  run.Marker(parm, marker);
  parm.Close();
}

void SettingsStep(core::Program& p, const char* marker, std::span<const Setting> settings) {
  ShowProgress(p);
  RunStep(p, StepMode::Guarded, [&](StepRun& run) { SettingsAndMarker(run, marker, settings); });
}

StepFile StepRun::Open(const char* name) {
  StepFile file;
  file.run_ = this;
  Op([&] {
    file.db_ = p_.OpenData(name);
    file.db_.BeginTrans();
    file.inTransaction_ = true;
  });
  return file;
}

void StepRun::Reopen(StepFile& file, const char* name) {
  file.Close();
  file = Open(name);
}

bool StepRun::CreateTable(StepFile& file, const char* table, std::span<const Col> cols) {
  bool created = false;
  Op([&] {
    jet::Database& db = file.db();
    if (HasTable(db, table)) return;
    jet::TableDef def = db.CreateTableDef(table);
    for (const Col& c : cols) def.Fields.push_back(ToFieldDef(c));
    db.AppendTableDef(def);
    created = true;
  });
  return created;
}

Added StepRun::AddFields(StepFile& file, const char* table, std::span<const Col> cols,
                         std::span<const Fill> fills) {
  Added added;
  for (const Col& c : cols) {
    Op([&] {
      jet::Database& db = file.db();
      if (HasField(db.GetTableDef(table), c.name)) return;
      db.AppendField(table, ToFieldDef(c));
      added.fields.emplace_back(c.name);
    });
  }
  for (const Fill& f : fills) FillIfAdded(file, added, f);
  return added;
}

void StepRun::FillIfAdded(StepFile& file, const Added& added, const Fill& fill) {
  if (added.Has(fill.field)) Execute(file, fill.sql);
}

void StepRun::Execute(StepFile& file, const char* sql) {
  Op([&] { file.db().Execute(sql); });
}

void StepRun::Settings(StepFile& file, std::span<const Setting> settings) {
  for (const Setting& s : settings)
    Op([&] { InsertSettingIfAbsent(file.db(), s.key, vb::Variant(s.value)); });
}

void StepRun::Marker(StepFile& file, const char* marker) {
  Op([&] { InsertSettingIfAbsent(file.db(), marker, vb::Variant("YES")); });
}

void StepRun::InsertUnlessExists(StepFile& file, const char* existsSql, const vb::Variant& key,
                                 const char* insertSql, const jet::Params& values) {
  Op([&] {
    if (!UpgradeFrameExists(file.db(), existsSql, key)) file.db().Execute(insertSql, values);
  });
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
