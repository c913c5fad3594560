// Loading and checking the host profile.
#include "host/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>

#include "host/ini.h"
#include "host/system.h"
#include "host/text.h"
#include "vb/collection.h"
#include "vb/datetime.h"

namespace host {
namespace {

using Setter = std::function<void(HostProfile&, const std::string& value, std::string& error)>;

// One key the profile may hold. `set` either stores the value in the profile or leaves a reason in
// `error`; an error left empty means the value was taken.
struct KeyRule {
  std::string key;
  Setter set;
};

// One section with the keys allowed in it. ParseHostProfile compares both names without regard to
// case and quotes the spelling given here in its messages about a key.
struct SectionRule {
  std::string name;
  std::vector<KeyRule> keys;
};

// Makes a setter that stores the text as it stands and never reports an error. `field` is a
// function that answers a reference to the member to fill, so one template serves plain members,
// array elements and the add-in folders.
template <class F>
Setter Field(F field) {
  return [field](HostProfile& p, const std::string& v, std::string&) { field(p) = v; };
}

// Like Field, for int members that hold a number from 0 to 255. An empty value counts as 0.
template <class F>
Setter ByteField(F field) {
  return [field](HostProfile& p, const std::string& v, std::string& error) {
    if (v.empty()) {
      field(p) = 0;
      return;
    }
    char* end = nullptr;
    // strtol sets errno when the number overflows but does not clear it on success, so an old
    // error would otherwise be taken for one of this value.
    errno = 0;
    long n = std::strtol(v.c_str(), &end, 10);
    // `*end` is the first character strtol did not use: "12x" stops at the x and is refused, as
    // are "-1" and "256".
    if (errno || *end || n < 0 || n > 255) {
      error = "must be a whole number from 0 to 255";
      return;
    }
    field(p) = static_cast<int>(n);
  };
}

// True for a date written yyyy-mm-dd. The numbers are only meaningful when the answer is true: on
// a wrong shape they are not set at all, so callers must test the result before using them.
bool IsIsoDate(const std::string& v, int& y, int& m, int& d) {
  if (v.size() != 10 || v[4] != '-' || v[7] != '-') return false;
  // With every other position known to be a digit, the std::stoi calls below cannot throw.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (v[i] < '0' || v[i] > '9') return false;
  }
  y = std::stoi(v.substr(0, 4));
  m = std::stoi(v.substr(5, 2));
  d = std::stoi(v.substr(8, 2));
  return vb::IsValidYMD(y, m, d);
}

// Builds the table of every section and key the parser accepts, apart from the Register keys of
// [Constants]. A new profile key needs a rule here, since a key without one makes the whole
// profile fail to load.
std::vector<SectionRule> Rules() {
  // The add-in sections share these two keys. The pointer to member picks which AddInFolders of
  // the profile they fill, and the setters keep a copy of it because they outlive this call.
  auto folders = [](AddInFolders HostProfile::*member) {
    return std::vector<KeyRule>{
        {"ProgramFolder",
         Field([member](HostProfile& p) -> std::string& { return (p.*member).programFolder; })},
        {"DataFolder",
         Field([member](HostProfile& p) -> std::string& { return (p.*member).dataFolder; })},
    };
  };
// These macros wrap a member in a lambda that captures nothing. Rules made in a loop call Field
// directly, as their lambda has to capture the index.
#define PV_FIELD(expr) Field([](HostProfile& p) -> std::string& { return expr; })
#define PV_BYTE(expr) ByteField([](HostProfile& p) -> int& { return expr; })
  std::vector<SectionRule> rules;
  rules.push_back({"Host",
                   {{"HostFolder1", PV_FIELD(p.paths.HostFolder1)},
                    {"HostFolder2", PV_FIELD(p.paths.HostFolder2)},
                    {"HostFolder3", PV_FIELD(p.paths.HostFolder3)},
                    {"HostFolder4", PV_FIELD(p.paths.HostFolder4)},
                    {"UserDbFolder", PV_FIELD(p.paths.UserDbFolder)},
                    {"SiteDbFolder", PV_FIELD(p.paths.SiteDbFolder)},
                    {"HostAppFolder", PV_FIELD(p.paths.HostAppFolder)},
                    {"SiteFolder", PV_FIELD(p.paths.SiteFolder)},
                    {"PalveronFolder", PV_FIELD(p.programFolder)}}});
  SectionRule user{"User",
                   {{"AcctID", PV_FIELD(p.user.AcctID)},
                    {"FullName", PV_FIELD(p.user.FullName)},
                    {"JobTitle", PV_FIELD(p.user.JobTitle)},
                    {"UserClass", PV_FIELD(p.user.UserClass)}}};
  // The key numbers start at 5 and the array at 0: Info5 fills Info[0] and Info13 fills Info[8].
  for (int i = 0; i < 9; ++i) {
    user.keys.push_back({"Info" + std::to_string(i + 5),
                         Field([i](HostProfile& p) -> std::string& { return p.user.Info[i]; })});
  }
  user.keys.push_back({"AccessLevel", PV_FIELD(p.user.AccessLevel)});
  // The date is checked here but kept as text; RUser turns it into a date value later. An empty
  // value is allowed and means no date.
  user.keys.push_back({"UserDate", [](HostProfile& p, const std::string& v, std::string& error) {
                         int y, m, d;
                         if (!v.empty() && !IsIsoDate(v, y, m, d)) {
                           error = "must be a date written yyyy-mm-dd";
                           return;
                         }
                         p.user.UserDate = v;
                       }});
  user.keys.push_back({"EMailAddr", PV_FIELD(p.user.EMailAddr)});
  user.keys.push_back({"MultiInst", PV_FIELD(p.user.MultiInst)});
  rules.push_back(std::move(user));
  rules.push_back({"Flags",
                   {{"HostFlag1", PV_FIELD(p.flags.HostFlag1)},
                    {"HostFlag2", PV_FIELD(p.flags.HostFlag2)},
                    {"HostFlag3", PV_FIELD(p.flags.HostFlag3)},
                    {"HostFlag4", PV_FIELD(p.flags.HostFlag4)},
                    {"RemindersOff", PV_BYTE(p.flags.RemindersOff)},
                    {"ReadOnlyReminders", PV_BYTE(p.flags.ReadOnlyReminders)},
                    {"CalStyle", PV_BYTE(p.flags.CalStyle)},
                    {"ReminderDays", PV_FIELD(p.flags.ReminderDays)},
                    {"HostFlag9", PV_FIELD(p.flags.HostFlag9)},
                    {"DateFmt", PV_FIELD(p.flags.DateFmt)},
                    {"CurSiteName", PV_FIELD(p.flags.CurSiteName)}}});
  rules.push_back({"System",
                   {{"ShortDateFormat", PV_FIELD(p.shortDateFormat)},
                    {"ClientReportSet", PV_FIELD(p.clientReportSet)},
                    {"ExportFolder", PV_FIELD(p.exportFolder)},
                    {"HelpPage", PV_FIELD(p.helpPage)}}});
  SectionRule inventory{"Inventory", folders(&HostProfile::inventory)};
  inventory.keys.push_back({"Version", PV_FIELD(p.inventoryVersion)});
  rules.push_back(std::move(inventory));
  rules.push_back({"Equipment", folders(&HostProfile::equipment)});
  rules.push_back({"Contacts", folders(&HostProfile::contacts)});
  rules.push_back({"Purchasing", folders(&HostProfile::purchasing)});
  // [Mail] fills two parts of the profile: the add-in's folders go to mailAddIn, the relay
  // settings to mail.
  SectionRule mail{"Mail", folders(&HostProfile::mailAddIn)};
  mail.keys.push_back({"RelayHost", PV_FIELD(p.mail.relayHost)});
  mail.keys.push_back({"RelayPort", [](HostProfile& p, const std::string& v, std::string& error) {
                         // Empty is taken before the range test, which would refuse it: strtol
                         // reads it as 0, below the lowest port. A stored 0 therefore means that
                         // no port was given.
                         if (v.empty()) {
                           p.mail.relayPort = 0;
                           return;
                         }
                         char* end = nullptr;
                         errno = 0;
                         long n = std::strtol(v.c_str(), &end, 10);
                         if (errno || *end || n < 1 || n > 65535) {
                           error = "must be a port number from 1 to 65535";
                           return;
                         }
                         p.mail.relayPort = static_cast<int>(n);
                       }});
  mail.keys.push_back({"RelayUser", PV_FIELD(p.mail.relayUser)});
  mail.keys.push_back({"RelayPassword", PV_FIELD(p.mail.relayPassword)});
  mail.keys.push_back({"Tls", [](HostProfile& p, const std::string& v, std::string& error) {
                         // Nothing said means the safe form: credentials and
                         // messages never cross the network in plain text.
                         static const std::pair<const char*, MailTls> kModes[] = {
                             {"", MailTls::Required},
                             {"auto", MailTls::Auto},
                             {"required", MailTls::Required},
                             {"implicit", MailTls::Implicit},
                             {"none", MailTls::None}};
                         // The modes are compared without regard to case, so "Required" and
                         // "required" are the same. A word outside the table falls through to the
                         // error.
                         for (const auto& [name, mode] : kModes) {
                           if (SameNoCase(v, name)) {
                             p.mail.tls = mode;
                             return;
                           }
                         }
                         error = "must be auto, required, implicit or none";
                       }});
  mail.keys.push_back({"FromAddress", PV_FIELD(p.mail.fromAddress)});
  mail.keys.push_back({"OutboxFolder", PV_FIELD(p.mail.outboxFolder)});
  rules.push_back(std::move(mail));
  SectionRule company{"Company", {}};
  // Line1 fills companyLines[0] and Line9 companyLines[8]; the support lines below are numbered in
  // the same way.
  for (int i = 0; i < 9; ++i) {
    company.keys.push_back(
        {"Line" + std::to_string(i + 1),
         Field([i](HostProfile& p) -> std::string& { return p.companyLines[i]; })});
  }
  rules.push_back(std::move(company));
  SectionRule support{"Support", {}};
  for (int i = 0; i < 4; ++i) {
    support.keys.push_back(
        {"Line" + std::to_string(i + 1),
         Field([i](HostProfile& p) -> std::string& { return p.supportLines[i]; })});
  }
  rules.push_back(std::move(support));
  // Only the fixed names are listed. Register1, Register2 and so on have no set count, so
  // ParseHostProfile picks them out before it looks in this table.
  SectionRule constants{"Constants",
                        {{"DatabasePassword", PV_FIELD(p.constants.databasePassword)},
                         {"AccessTag", PV_FIELD(p.constants.accessTag)},
                         {"OverrideKey", PV_FIELD(p.constants.overrideKey)},
                         {"ReservationKey", PV_FIELD(p.constants.reservationKey)},
                         {"Identify", PV_FIELD(p.constants.identify)},
                         {"Author1", PV_FIELD(p.constants.author[0])},
                         {"Author2", PV_FIELD(p.constants.author[1])},
                         {"Author3", PV_FIELD(p.constants.author[2])},
                         {"Cert", PV_FIELD(p.constants.cert)},
                         {"CertDet", PV_FIELD(p.constants.certDet)},
                         {"LegalNotice", PV_FIELD(p.constants.legalNotice)},
                         {"ContactLine", PV_FIELD(p.constants.contactLine)}}};
  rules.push_back(std::move(constants));
#undef PV_FIELD
#undef PV_BYTE
  return rules;
}

// "Register<n>" keys of [Constants]: 0 when the key is not one.
int RegisterIndex(std::string_view key) {
  // The bare word "Register" has no number and is not such a key.
  if (key.size() <= 8 || !SameNoCase(key.substr(0, 8), "Register")) return 0;
  int n = 0;
  for (char c : key.substr(8)) {
    // Testing n before it grows keeps it far from overflow: at most 1000 passes, which gives 10009
    // at the highest. "Register12" gives 12; "Register0" gives 0 and so ends as an unknown key.
    if (c < '0' || c > '9' || n > 1000) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Gives the messages of every ProfileError thrown in this code the same beginning.
std::string ProfileFail(const std::string& what) {
  return "host profile: " + what;
}

}  // namespace

// Turns the text into a checked profile or throws ProfileError at the first fault. Each entry is
// stored through its rule first; the checks that concern several keys, or keys that are absent,
// come after the whole text has been read, so the order of sections and keys in the file does not
// matter to them.
HostProfile ParseHostProfile(std::string_view text) {
  IniDocument doc;
  try {
    // A syntax error is thrown on as a ProfileError, so that callers have one type to catch for a
    // bad profile.
    doc = IniDocument::Parse(text);
  } catch (const IniError& e) {
    throw ProfileError(ProfileFail(e.what()));
  }
  const std::vector<SectionRule> rules = Rules();
  HostProfile profile;
  // Keyed by number, so that the items come out in numeric order however the file lists them.
  std::map<int, std::string> registerItems;

  for (const IniSection& section : doc.sections()) {
    const SectionRule* rule = nullptr;
    for (const SectionRule& r : rules) {
      if (SameNoCase(r.name, section.name)) rule = &r;
    }
    if (!rule) {
      throw ProfileError(ProfileFail("line " + std::to_string(section.line) +
                                     ": unknown section [" + section.name + "]"));
    }
    for (const IniEntry& entry : section.entries) {
      // The rule's own spelling is compared, so a section written [constants] gets here too.
      if (rule->name == "Constants") {
        if (int n = RegisterIndex(entry.key)) {
          registerItems[n] = entry.value;
          continue;
        }
      }
      const KeyRule* key = nullptr;
      for (const KeyRule& k : rule->keys) {
        if (SameNoCase(k.key, entry.key)) key = &k;
      }
      if (!key) {
        throw ProfileError(ProfileFail("line " + std::to_string(entry.line) + ": unknown key \"" +
                                       entry.key + "\" in [" + rule->name + "]"));
      }
      std::string error;
      key->set(profile, entry.value, error);
      if (!error.empty()) {
        throw ProfileError(ProfileFail("line " + std::to_string(entry.line) + ": [" + rule->name +
                                       "] " + key->key + " " + error));
      }
    }
  }

  for (const auto& [name, folders] :
       {std::pair<const char*, const AddInFolders*>{"Inventory", &profile.inventory},
        {"Equipment", &profile.equipment},
        {"Contacts", &profile.contacts},
        {"Purchasing", &profile.purchasing},
        {"Mail", &profile.mailAddIn}}) {
    // The two sides differ when exactly one folder is given. Both empty passes.
    if (folders->programFolder.empty() != folders->dataFolder.empty()) {
      // Looked up again only for the line number in the message; 0 is given when the section is
      // not found.
      const IniSection* section = doc.FindSection(name);
      throw ProfileError(ProfileFail("line " + std::to_string(section ? section->line : 0) + ": [" +
                                     name +
                                     "] needs both ProgramFolder and DataFolder, or neither"));
    }
  }

  // Every constant must be given, with a value of the agreed length.
  const HostConstants& c = profile.constants;
  // All missing names are gathered before throwing, so that one message names them together, as in
  // "[Constants] lacks AccessTag, Cert".
  std::string missing;
  for (const auto& [name, value] :
       {std::pair<const char*, const std::string*>{"DatabasePassword", &c.databasePassword},
        {"AccessTag", &c.accessTag},
        {"OverrideKey", &c.overrideKey},
        {"ReservationKey", &c.reservationKey},
        {"Identify", &c.identify},
        {"Author1", &c.author[0]},
        {"Author2", &c.author[1]},
        {"Author3", &c.author[2]},
        {"Cert", &c.cert},
        {"CertDet", &c.certDet},
        {"LegalNotice", &c.legalNotice},
        {"ContactLine", &c.contactLine}}) {
    if (value->empty()) missing += std::string(missing.empty() ? "" : ", ") + name;
  }
  // Only a complete lack of Register keys is caught here; a list that starts at 2 or has a gap is
  // left to the next check.
  if (registerItems.empty()) missing += std::string(missing.empty() ? "" : ", ") + "Register1";
  if (!missing.empty()) throw ProfileError(ProfileFail("[Constants] lacks " + missing));

  int expected = 1;
  for (const auto& [n, value] : registerItems) {
    // The numbers must run from 1 without a gap, because the list built here keeps only the order.
    // With 1, 2 and 4 given, expected is 3 when n is 4, and the message says that Register3 is
    // missing before Register4.
    if (n != expected) {
      throw ProfileError(ProfileFail("[Constants] Register" + std::to_string(expected) +
                                     " is missing before Register" + std::to_string(n)));
    }
    profile.constants.registerItems.push_back(value);
    ++expected;
  }

  for (const auto& [name, value, length] :
       {std::tuple<const char*, const std::string*, size_t>{"AccessTag", &c.accessTag, 5},
        {"OverrideKey", &c.overrideKey, 7},
        {"ReservationKey", &c.reservationKey, 6},
        {"Cert", &c.cert, 7},
        {"CertDet", &c.certDet, 23}}) {
    // CreateNewSite draws its values to these same lengths, so a length changed here must be
    // changed in ProfileText too. The other constants only have to be present.
    if (CountChars(*value) != length) {
      throw ProfileError(ProfileFail(std::string("[Constants] ") + name + " must be " +
                                     std::to_string(length) + " characters long"));
    }
  }
  return profile;
}

// Reads the profile from disk and hands the text to ParseHostProfile. The file is opened first and
// then examined through the descriptor, so the checks and the reading concern the same file even
// if the path is given to another one meanwhile.
HostProfile LoadHostProfile(const std::filesystem::path& path) {
  // Opened without waiting, so that a FIFO or a device is refused as not a
  // regular file instead of blocking the start until someone writes to it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    throw ProfileError(ProfileFail("cannot open " + path.string() + ": " + std::strerror(errno)));
  }
  struct stat st {};
  // A folder can be opened for reading too and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw ProfileError(ProfileFail(path.string() + " is not a regular file"));
  }
  // Any single bit for group or others is enough to refuse: 0640 fails on the group's read bit,
  // while 0600 and 0400 pass.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ::close(fd);
    char mode[8];
    // The mask leaves four octal digits at most, which fit the buffer with the closing zero.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    throw ProfileError(ProfileFail(path.string() + " is open to other users (permissions " + mode +
                                   "); it holds secrets, so make it private with: chmod 600 " +
                                   path.string()));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved because close may change errno before the message is made.
      int err = errno;
      ::close(fd);
      throw ProfileError(ProfileFail("cannot read " + path.string() + ": " + std::strerror(err)));
    }
    if (n == 0) break;
    // Appended by length, since read does not end the bytes with a zero.
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // The descriptor is already closed, so a ProfileError from the parser leaves nothing open.
  return ParseHostProfile(text);
}

std::filesystem::path DefaultProfilePath() {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("PALVERON_PROFILE"); env && *env) return env;
  return UserConfigFolder() / "profile.ini";
}

// The values are added without keys, so their order is what tells them apart and must not change.
// programFolder, though read from [Host] as well, is not among them.
vb::Collection HostProfile::RPath() const {
  vb::Collection c;
  for (const std::string* s :
       {&paths.HostFolder1, &paths.HostFolder2, &paths.HostFolder3, &paths.HostFolder4,
        &paths.UserDbFolder, &paths.SiteDbFolder, &paths.HostAppFolder, &paths.SiteFolder}) {
    c.Add(vb::Variant(*s));
  }
  return c;
}

// Like RPath, told apart by order: a value may be empty but must still be added, or everything
// after it would move up one place.
vb::Collection HostProfile::RUser() const {
  vb::Collection c;
  for (const std::string* s : {&user.AcctID, &user.FullName, &user.JobTitle, &user.UserClass}) {
    c.Add(vb::Variant(*s));
  }
  for (const std::string& s : user.Info) c.Add(vb::Variant(s));
  c.Add(vb::Variant(user.AccessLevel));
  int y, m, d;
  // "2024-03-05" becomes DateSerial(2024, 3, 5). For an empty date the other branch adds an empty
  // Variant to hold the place.
  if (IsIsoDate(user.UserDate, y, m, d)) {
    c.Add(vb::Variant(vb::DateSerial(y, m, d)));
  } else {
    c.Add(vb::Variant());
  }
  c.Add(vb::Variant(user.EMailAddr));
  c.Add(vb::Variant(user.MultiInst));
  return c;
}

// The order again carries the meaning: four texts, three numbers, four texts.
vb::Collection HostProfile::RFlag() const {
  vb::Collection c;
  for (const std::string* s :
       {&flags.HostFlag1, &flags.HostFlag2, &flags.HostFlag3, &flags.HostFlag4}) {
    c.Add(vb::Variant(*s));
  }
  for (int b : {flags.RemindersOff, flags.ReadOnlyReminders, flags.CalStyle}) {
    // The numbers go in as 16-bit integers, not as text; ByteField has kept them within 0 to 255,
    // so the cast loses nothing from a parsed profile.
    c.Add(vb::Variant(static_cast<int16_t>(b)));
  }
  for (const std::string* s :
       {&flags.ReminderDays, &flags.HostFlag9, &flags.DateFmt, &flags.CurSiteName}) {
    c.Add(vb::Variant(*s));
  }
  return c;
}

}  // namespace host
