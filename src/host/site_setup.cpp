// The layout of the sites the program makes, and the making of their folders.
#include "host/site_setup.h"

#include <stdexcept>
#include <string>

#include "jet/database.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAddIns[] = {"Inventory", "Equipment", "Contacts", "Purchasing", "Mail"};

void MakeFolders(const fs::path& dir) {
  for (const char* sub : {"app", "data", "backup", "outbox", "docs", "host/log", "host/users",
                          "host/sites", "host/app", "host/one", "host/two", "host/three"}) {
    fs::create_directories(dir / sub);
  }
  for (const char* name : kAddIns) {
    fs::create_directories(dir / "addins" / name);
    fs::create_directories(dir / "addindata" / name);
  }
  // The profile and the databases are for the owner's eyes only.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
  fs::permissions(dir / "outbox", fs::perms::owner_all, fs::perm_options::replace);
}

}  // namespace

fs::path SiteProfilePath(const fs::path& folder) {
  return folder / "profile.ini";
}

SiteLayout SiteLayoutOf(const fs::path& dir) {
  SiteLayout l;
  l.dataFolder = dir / "data";
  l.programFolder = dir / "app";
  l.backupFolder = dir / "backup";
  l.userDbFolder = dir / "host" / "users";
  l.siteDbFolder = dir / "host" / "sites";
  l.equipmentFolder = dir / "addindata" / "Equipment";
  l.inventoryFolder = dir / "addindata" / "Inventory";
  l.contactFolder = dir / "addindata" / "Contacts";
  l.purchasingFolder = dir / "addindata" / "Purchasing";
  return l;
}

IniDocument SiteProfileFolders(const fs::path& folder) {
  IniDocument ini;
  for (const char* section : {"Host", "User", "Flags", "System", "Inventory", "Equipment",
                              "Contacts", "Purchasing", "Mail", "Company", "Support", "Constants"})
    ini.EnsureSection(section);
  const auto at = [&](const char* sub) { return (folder / sub).string(); };
  ini.Set("Host", "HostFolder1", at("host/one"));
  ini.Set("Host", "HostFolder2", at("host/two"));
  ini.Set("Host", "HostFolder3", at("host/three"));
  ini.Set("Host", "HostFolder4", at("host/log"));
  ini.Set("Host", "UserDbFolder", at("host/users"));
  ini.Set("Host", "SiteDbFolder", at("host/sites"));
  ini.Set("Host", "HostAppFolder", at("host/app"));
  ini.Set("Host", "SiteFolder", "");
  ini.Set("Host", "PalveronFolder", at("app"));
  for (const char* addIn : kAddIns) {
    ini.Set(addIn, "ProgramFolder", (folder / "addins" / addIn).string());
    ini.Set(addIn, "DataFolder", (folder / "addindata" / addIn).string());
  }
  ini.Set("Mail", "OutboxFolder", at("outbox"));
  ini.Set("System", "ExportFolder", at("exports"));
  return ini;
}

void SetSiteFlags(IniDocument& ini) {
  for (int i = 1; i <= 4; ++i) ini.Set("Flags", "HostFlag" + std::to_string(i), "");
  ini.Set("Flags", "RemindersOff", "0");
  ini.Set("Flags", "ReadOnlyReminders", "0");
  ini.Set("Flags", "CalStyle", "1");
  ini.Set("Flags", "ReminderDays", "7");
  ini.Set("Flags", "HostFlag9", "");
  ini.Set("Flags", "DateFmt", "MM/DD/YYYY");
  ini.Set("Flags", "CurSiteName", "");
  ini.Set("System", "ShortDateFormat", "M/d/yyyy");
}

SiteUnderConstruction::SiteUnderConstruction(const fs::path& folder, std::string_view what)
    : folder_(fs::absolute(folder).lexically_normal()) {
  const std::string kind(what);
  if (fs::exists(SiteProfilePath(folder_))) {
    throw std::runtime_error(kind + ": " + folder_.string() + " already holds a site");
  }
  if (fs::exists(folder_)) {
    if (!fs::is_directory(folder_) || !fs::is_empty(folder_)) {
      throw std::runtime_error(kind + ": " + folder_.string() +
                               " is not an empty folder; choose a new or empty one");
    }
  } else {
    fs::create_directories(folder_);
    madeFolder_ = true;
  }
  try {
    MakeFolders(folder_);
  } catch (...) {
    Remove();
    throw;
  }
}

SiteUnderConstruction::~SiteUnderConstruction() {
  if (!kept_) Remove();
}

void SiteUnderConstruction::Remove() noexcept {
  CloseConnections();
  std::error_code ec;
  if (madeFolder_) {
    fs::remove_all(folder_, ec);
  } else {
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec))
      fs::remove_all(e.path(), ec);
  }
}

void SiteUnderConstruction::CloseConnections() const noexcept {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder_, ec)) {
    if (e.is_regular_file(ec)) jet::CloseCached(e.path().string());
  }
}

}  // namespace host
