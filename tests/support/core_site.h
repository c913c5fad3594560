// A test site with the tables that the settings load, the rights and the
// automation class read: FMAIN.mPath, QMPARM.sysP and eKeys, the QTASKS and
// QWOC work-order tables, tPrior and the listings, q_udat.uMultiClass and
// q_sdat.qSites. Tables and columns the site already has are kept; missing
// ones are added. Rows are set per test with the small helpers below.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/option_store.h"
#include "core/program.h"
#include "jet/database.h"
#include "jet/path.h"
#include "support/rows.h"
#include "support/site.h"
#include "vb/strings.h"

namespace test {

struct Column {
  const char* name;
  jet::DataType type = jet::dbText;
  int size = 50;
};

// Opens a database file, making an empty one when there is none.
inline jet::Database OpenOrCreate(const std::filesystem::path& path) {
  if (!jet::FindPath(path.string())) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path).flush();
  }
  return jet::Database(path.string(), kDbPassword);
}

// Creates the table, or adds the columns it lacks.
inline void EnsureTable(jet::Database& db, const std::string& name,
                        const std::vector<Column>& columns) {
  bool exists = false;
  for (const std::string& t : db.TableDefNames()) exists = exists || vb::EqualsNoCase(t, name);
  if (!exists) {
    jet::TableDef def = db.CreateTableDef(name);
    for (const Column& c : columns) def.CreateField(c.name, c.type, c.size).AllowZeroLength = true;
    db.AppendTableDef(def);
    return;
  }
  jet::TableDef def = db.GetTableDef(name);
  for (const Column& c : columns) {
    bool has = false;
    for (const jet::FieldDef& f : def.Fields) has = has || vb::EqualsNoCase(f.Name, c.name);
    if (!has) {
      jet::FieldDef f{c.name, c.type, c.size, true, false};
      db.AppendField(name, f);
    }
  }
}

struct CoreSite : ProgramFixture {
  explicit CoreSite(SiteOptions options = {}) : ProgramFixture(std::move(options)) {
    {
      jet::Database db = FMain();
      EnsureTable(db, "mPath", {{"ActiveDB", jet::dbText, 255}, {"BackupDB", jet::dbText, 255}});
    }
    {
      jet::Database db = Data("QMPARM.MDB");
      std::vector<Column> rights;
      static const char* kNames[] = {"sysPar1",  "sysPar2",  "sysPar3",  "sysPar4",
                                     "sysPar5",  "sysPar6",  "sysPar7",  "sysPar8",
                                     "sysPar9",  "sysPar10", "sysPar11", "sysPar12",
                                     "sysPar13", "sysPar14", "sysPar15", "sysPar16"};
      for (const char* n : kNames) rights.push_back({n, jet::dbText, 10});
      EnsureTable(db, "sysP", rights);
      EnsureTable(db, "eKeys", {{"Variable", jet::dbText, 50}, {"Value", jet::dbText, 255}});
    }
    {
      jet::Database db = Data("QTASKS.MDB");
      EnsureTable(db, "tPrior", {{"tPrior"}});  // the one-column form before the upgrades
      EnsureTable(db, "WOApprovers", {{"UserName", jet::dbText, 30}});
      EnsureTable(db, "OverrideListing", {{"UserName", jet::dbText, 30}});
      EnsureTable(db, "OpenWO",
                  {{"WONum", jet::dbText, 6},
                   {"TaskDesc", jet::dbText, 255},
                   {"TSActive", jet::dbText, 1}});
      EnsureTable(db, "WOParts", {{"WONum", jet::dbText, 6}, {"Part"}});
      EnsureTable(db, "WOAttach", {{"WONum", jet::dbText, 6}, {"AttachTitle"}});
      EnsureTable(db, "Ind_Audit", {{"WONum", jet::dbText, 6}, {"TimeMark"}});
    }
    {
      jet::Database db = Data("QWOC.MDB");
      EnsureTable(db, "WOC", {{"WONum", jet::dbText, 6}, {"TaskDesc", jet::dbText, 255}});
      EnsureTable(db, "cParts", {{"WONum", jet::dbText, 6}, {"Part"}});
      EnsureTable(db, "cAttach", {{"WONum", jet::dbText, 6}, {"AttachTitle"}});
    }
    {
      jet::Database db = OpenOrCreate(site.userDbFolder() / "q_udat.mdb");
      EnsureTable(db, "uMultiClass", {{"EmpNo"}, {"Class"}});
    }
    {
      jet::Database db = OpenOrCreate(site.siteDbFolder() / "q_sdat.mdb");
      EnsureTable(db, "qSites", {{"SiteID", jet::dbLong, 0}, {"SiteName"}});
    }
    SetRights("0000000000000000");
    ClearKeys();
  }
  ~CoreSite() { jet::CloseAllCached(); }

  jet::Database FMain() { return OpenOrCreate(site.appFolder() / "FMAIN.MDB"); }
  // A file of the data folder ("QTASKS.MDB").
  jet::Database Data(const std::string& file) { return OpenOrCreate(site.dataFolder() / file); }

  // The one mPath row; Null columns as vb::Null.
  void SetMPath(const vb::Variant& active, const vb::Variant& backup) {
    jet::Database db = FMain();
    db.Execute("DELETE FROM mPath");
    db.Execute("INSERT INTO mPath (ActiveDB, BackupDB) VALUES (?, ?)", {active, backup});
  }
  void ClearMPath() { FMain().Execute("DELETE FROM mPath"); }

  // The sysP row from sixteen one-character texts.
  void SetRights(const std::string& values) {
    jet::Database db = Data("QMPARM.MDB");
    db.Execute("DELETE FROM sysP");
    std::string cols, marks;
    jet::Params params;
    for (int n = 1; n <= 16; ++n) {
      cols += (n > 1 ? ", sysPar" : "sysPar") + std::to_string(n);
      marks += n > 1 ? ", ?" : "?";
      params.push_back(values.substr(n - 1, 1));
    }
    db.Execute("INSERT INTO sysP (" + cols + ") VALUES (" + marks + ")", params);
  }

  void ClearKeys() { Data("QMPARM.MDB").Execute("DELETE FROM eKeys"); }
  // A row "0" for each option key of the administration window, as the
  // upgrade steps leave them: its save updates rows and makes none.
  void SeedOptionKeys() {
    for (const core::OptionBoxDef& d : core::kOptionBoxes) {
      if (d.key) SetKey(d.key, "0");
    }
  }
  void SetKey(const std::string& key, const vb::Variant& value) {
    jet::Database db = Data("QMPARM.MDB");
    db.Execute("DELETE FROM eKeys WHERE Variable = ?", {key});
    db.Execute("INSERT INTO eKeys (Variable, [Value]) VALUES (?, ?)", {key, value});
  }
  vb::Variant Key(const std::string& key) {
    jet::Database db = Data("QMPARM.MDB");
    jet::Recordset rs = db.OpenRecordset("SELECT [Value] FROM eKeys WHERE Variable = ?", {key});
    return rs.Eof() ? vb::Variant() : rs.Value(0);
  }
};

}  // namespace test
